// Model drawing: textures, state lists, display lists and their cache.
#include "gfx/models.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/clock.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "gfx/texture.h"

// Counts of real state and texture changes; requests answered by the cache below are not counted.
long qstatecalls = 0, qtexbinds = 0;
static GLuint qstatelists = 0;
// The class and texture that GL is believed to have. Code that changes either directly must reset
// them, or setqstate and setqtexture skip a change that is needed. -1 stands for no known class.
static int32_t curclass = -1;
static GLuint curtex = 0;
// One display list per state class, reached as qstatelists + class, so the class values must stay
// within 0 to 2.
constexpr int32_t nqstates = 3;

// The editor's triangle selection for DUR (none here).
static int32_t selectedtri = -1;

int32_t LoadQuorvel(const char* path) {
  const uint32_t start = getticks();
  // Old models and textures are freed before the new file is read. That also deletes the state
  // lists, so they are made again here; on a first load the caller must have made them.
  if (highestqmod >= 0 || highestqtex >= 0) {
    DeinitQuorvelModel();
    InitQmodStates();
  }
  readq3f(path);
  dbgprint("LoadQuorvel, time %d\n", static_cast<int>(getticks() - start));
  return 1;
}

void createqtex(int32_t t) {
  qtex_t& q = qtex[t];
  // A slot without a width is empty and keeps its gltex, which OptimizeQmod later checks.
  if (q.w <= 0) return;
  dbgprint("Create Texture %d, w%d h%d data%d alpha%d\n", t, q.w, q.h, q.pix ? 1 : 0, q.alpha);
  q.gltex = makegltex(q.w, q.h, q.pix, q.alpha, 1);
  fatalif(q.gltex == 0, "failed to created texture object");
}

void CreateTexObjs() {
  const uint32_t start = getticks();
  for (int32_t t = 0; t <= highestqtex; t++) createqtex(t);
  dbgprint("CreateTexObjs, time %d\n", static_cast<int>(getticks() - start));
}

void createmodtex(int32_t m) {
  for (int32_t i = 0; i < qmod[m].ntri; i++) {
    const int32_t t = qmod[m].tex[i];
    // Only textures this model uses and that have no GL object yet are made. A negative number
    // marks a triangle without a texture.
    if (t >= 0 && t <= highestqtex && qtex[t].gltex == 0) createqtex(t);
  }
}

void drawtexpart(int32_t m, int32_t t, int normals) {
  const qmod_t& q = qmod[m];
  glBegin(GL_TRIANGLES);
  // Each triangle has 9 floats of positions and normals and 6 of texture coordinates: corner 1 of
  // triangle 2 starts at 21 and at 14.
  for (int32_t i = 0; i < q.ntri; i++) {
    if (q.tex[i] != t) continue;
    for (int k = 0; k < 3; k++) {
      if (normals) glNormal3fv(q.norm + i * 9 + k * 3);
      glTexCoord2fv(q.uv + i * 6 + k * 2);
      glVertex3fv(q.pos + i * 9 + k * 3);
    }
  }
  glEnd();
}

// The material of a lit state class.
static void qmaterial(float amb, float dif, float spec, float shine) {
  const float a[4] = {amb, amb, amb, 1}, d[4] = {dif, dif, dif, 1}, s[4] = {spec, spec, spec, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT, a);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, d);
  glMaterialfv(GL_FRONT, GL_SPECULAR, s);
  glMaterialf(GL_FRONT, GL_SHININESS, shine);
}

void InitQmodStates() {
  if (qstatelists) glDeleteLists(qstatelists, nqstates);
  qstatelists = glGenLists(nqstates);
  for (int32_t c = 0; c < nqstates; c++) {
    // GL_COMPILE records the commands without running them, so building the lists leaves the
    // current state as it was.
    glNewList(qstatelists + c, GL_COMPILE);
    // Double-sided parts show both faces, with alpha test and blending and without lighting, so
    // they need neither material nor normals.
    if (c == static_cast<int32_t>(qs_double)) {
      glDisable(GL_CULL_FACE);
      glEnable(GL_ALPHA_TEST);
      glEnable(GL_BLEND);
      glDisable(GL_LIGHTING);
    } else {
      glEnable(GL_CULL_FACE);
      glDisable(GL_ALPHA_TEST);
      glDisable(GL_BLEND);
      glEnable(GL_LIGHTING);
      if (c == static_cast<int32_t>(qs_matte)) qmaterial(0.5f, 0.4f, 0.1f, 0);
      else qmaterial(0.5f, 0.25f, 0.25f, 75);
    }
    glEndList();
  }
}

// Call this before a run of drawqmod calls that follows other drawing: it forgets the cached class
// and texture, so the first model sets its own. It also turns off the two-sided lighting that
// initglstate turns on.
void ResetQmodStates() {
  fatalif(qstatelists == 0, "ResetQmodStates: call Init first");
  unbindtex();
  glColor4f(1, 1, 1, 1);
  curclass = -1;
  curtex = 0;
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_2D);
}

void setqstate(uint32_t cls) {
  if (static_cast<int32_t>(cls) == curclass) return;
  glCallList(qstatelists + cls);
  qstatecalls++;
  curclass = static_cast<int32_t>(cls);
}

void setqtexture(uint32_t tex) {
  if (tex == curtex) return;
  glBindTexture(GL_TEXTURE_2D, tex);
  qtexbinds++;
  curtex = tex;
}

// A negative nused marks a model not yet compiled, so later calls return at once. Textures must
// exist and trimming must be done before the lists are built, because a list keeps the coordinates
// it was compiled with.
void OptimizeQmod(int32_t m) {
  if (m < 0 || qmod[m].nused >= 0) return;
  qmod_t& q = qmod[m];
  createmodtex(m);
  trimmod(m);
  const int32_t n = counttex(m);
  dbgprint("Optimizing Model %d, %d textures\n", m, n);
  q.nused = n;
  // Without textures the arrays stay unallocated, and drawqmod loops over nothing.
  if (n == 0) return;
  q.cls = static_cast<uint32_t*>(mymalloc(n * 4));
  q.gltex = static_cast<uint32_t*>(mymalloc(n * 4));
  q.lists = static_cast<uint32_t*>(mymalloc(n * 4));
  int32_t k = 0;
  // Lists follow ascending texture numbers: a model using textures 3 and 7 gets entry 0 for 3 and
  // entry 1 for 7. Triangles with a negative texture go into no list.
  for (int32_t t = 0; t <= highestqtex; t++) {
    if (!usestex(m, t)) continue;
    fatalif(k >= n, "OptimizeQmod: error");
    fatalif(qtex[t].gltex == 0, "OptimizeQmod: tex not created");
    q.gltex[k] = qtex[t].gltex;
    // The double-sided flag wins over the specular value; otherwise the first specular component
    // decides between matte and shiny.
    q.cls[k] = (q.flags & qf_doublesided) ? qs_double : qtex[t].spec[0] < shinyspecular ? qs_matte : qs_shiny;
    q.lists[k] = glGenLists(1);
    glNewList(q.lists[k], GL_COMPILE);
    drawtexpart(m, t, q.cls[k] != qs_double);
    glEndList();
    k++;
  }
}

// Compiling all models ahead avoids a pause when drawqmod meets one for the first time.
void OptimizeQmods() {
  const uint32_t start = getticks();
  for (int32_t m = 0; m <= highestqmod; m++) OptimizeQmod(m);
  dbgprint("OptimizeQmods, time %d\n", static_cast<int>(getticks() - start));
}

void drawqmod(int32_t m) {
  if (m < 0 || m > highestqmod) {
    dbgprint2("*** Failed to draw qmod %d\n", m);
    return;
  }
  // The first draw may compile lists, and GL does not allow one list to be begun inside another,
  // so a model drawn while recording must be compiled beforehand.
  OptimizeQmod(m);
  const qmod_t& q = qmod[m];
  for (int32_t k = 0; k < q.nused; k++) {
    setqstate(q.cls[k]);
    setqtexture(q.gltex[k]);
    glCallList(q.lists[k]);
  }
}

void delmod(int32_t m) {
  // The limit is the size of the store and not highestqmod, because copyqmod also clears slots
  // above the highest model.
  fatalif(m < 0 || m >= maxqmods, "delmod: bad nr");
  qmod_t& q = qmod[m];
  if (q.lists)
    for (int32_t k = 0; k < q.nused; k++) {
      fatalif(q.lists[k] == 0, "delmod: trying to delete dl 0");
      glDeleteLists(q.lists[k], 1);
    }
  if (q.flattex) glDeleteTextures(1, &q.flattex);
  if (q.flatlist) glDeleteLists(q.flatlist, 1);
  // Comes last, since the list and texture names deleted above are read from this data.
  freeqmoddata(m);
}

void DeinitQuorvelModel() {
  dbgprint("DeinitQuorvelModel %d %d\n", highestqmod, highestqtex);
  // The upper bound is held below maxqmods so that the range check in delmod cannot stop the
  // shutdown.
  for (int32_t m = std::min(highestqmod, maxqmods - 1); m >= 0; m--) delmod(m);
  for (int32_t t = 0; t <= highestqtex; t++)
    if (qtex[t].gltex) glDeleteTextures(1, &qtex[t].gltex);
  // The texture names are kept in the store, so it is cleared only after the GL textures are
  // deleted.
  clearqstore();
  if (qstatelists) glDeleteLists(qstatelists, nqstates);
  qstatelists = 0;
  curclass = -1;
  curtex = 0;
}

void copyqmod(int32_t src, int32_t dst) {
  dbgprint("CopyQmod %d to %d (highestqmod %d)\n", src, dst, highestqmod);
  // The target is emptied before the copy, so src and dst must differ.
  delmod(dst);
  if (dst < maxqmods - 1 && dst > highestqmod) highestqmod = dst;
  copyqmoddata(src, dst);
}

void trimmod(int32_t m) {
  fatalif(m < 0, "trimmod: bad nr");
  const qmod_t& q = qmod[m];
  // Only small double-sided models qualify. Triangles 0 and 1 form one rectangle, 2 and 3 the
  // other; both are measured with the texture of triangle 0, and triangles 4 and 5 are left alone.
  if (!(q.flags & qf_doublesided) || q.ntri < 4 || q.ntri > 6 || q.tex[0] < 0) return;
  trimmodrect(m, 0, q.tex[0]);
  trimmodrect(m, 2, q.tex[0]);
}

// Fully transparent columns x0..x1 (rows y0..y1) of an RGBA texture.
static int clearcolumn(const qtex_t& t, int x, int y0, int y1) {
  for (int y = y0; y <= y1; y++)
    if (t.pix[(static_cast<size_t>(y) * t.w + x) * 4 + 3]) return 0;
  return 1;
}
static int clearrow(const qtex_t& t, int y, int x0, int x1) {
  for (int x = x0; x <= x1; x++)
    if (t.pix[(static_cast<size_t>(y) * t.w + x) * 4 + 3]) return 0;
  return 1;
}

// Cuts fully transparent borders off a rectangle of two triangles, so less empty area is blended.
// It takes the bounding box of the six corners, counts clear texels inward from three sides, then
// moves the corners and their texture coordinates together. Low u is taken to lie at low x and z,
// and high v at high y.
void trimmodrect(int32_t m, int32_t first, int32_t t) {
  fatalif(m < 0, "trimmodrect: bad nr");
  fatalif(first < 0, "trimmodrect: bad trioffs");
  fatalif(t < 0, "trimmodrect: bad rt");
  qmod_t& q = qmod[m];
  const qtex_t& tx = qtex[t];
  if (first + 1 >= q.ntri || !tx.pix || tx.w <= 0) return;
  float lo[5] = {1e30f, 1e30f, 1e30f, 1e30f, 1e30f}, hi[5] = {-1e30f, -1e30f, -1e30f, -1e30f, -1e30f};
  for (int c = 0; c < 6; c++) {
    const float* uv = q.uv + first * 6 + c * 2;
    const float* p = q.pos + first * 9 + c * 3;
    const float v[5] = {uv[0], uv[1], p[0], p[1], p[2]};
    for (int k = 0; k < 5; k++) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
  }
  const int x0 = std::clamp(static_cast<int>(tx.w * lo[0]), 0, tx.w - 1);
  // The upper edge is rounded up and then held inside the texture: with a width of 64, u 1 gives
  // 64 and is clamped to 63.
  const int x1 = std::clamp(static_cast<int>(tx.w * hi[0] + 0.99f), 0, tx.w - 1);
  const int y0 = std::clamp(static_cast<int>(tx.h * lo[1]), 0, tx.h - 1);
  const int y1 = std::clamp(static_cast<int>(tx.h * hi[1] + 0.99f), 0, tx.h - 1);
  // The loops stop with one column and one row left, so a fully transparent texture does not
  // shrink the range to nothing.
  int left = 0, right = 0, top = 0;
  while (x0 + left < x1 && clearcolumn(tx, x0 + left, y0, y1)) left++;
  while (x1 - right > x0 + left && clearcolumn(tx, x1 - right, y0, y1)) right++;
  while (y1 - top > y0 && clearrow(tx, y1 - top, x0, x1)) top++;
  dbgprint("Trimqmod%d left %d right %d top %d\n", m, left, right, top);
  // The trim as a share of the whole texture, which fits the positions when u and v run from 0 to
  // 1. With 16 clear columns of 64, u moves from 0 to 0.25 and an x range of 0 to 8 starts at 2.
  const float fl = static_cast<float>(left) / tx.w, fr = static_cast<float>(right) / tx.w;
  const float ft = static_cast<float>(top) / tx.h;
  for (int c = 0; c < 6; c++) {
    float* uv = q.uv + first * 6 + c * 2;
    float* p = q.pos + first * 9 + c * 3;
    // The old values are copied first, so each test sees the original corner. Exact comparison
    // works because the limits were taken from these same floats; an axis with no extent has a
    // range of 0 and does not move.
    const float u = uv[0], v = uv[1], x = p[0], y = p[1], z = p[2];
    if (u == lo[0]) uv[0] += fl;
    if (u == hi[0]) uv[0] -= fr;
    if (v == hi[1]) uv[1] -= ft;
    if (x == lo[2]) p[0] += fl * (hi[2] - lo[2]);
    if (x == hi[2]) p[0] -= fr * (hi[2] - lo[2]);
    if (z == lo[4]) p[2] += fl * (hi[4] - lo[4]);
    if (z == hi[4]) p[2] -= fr * (hi[4] - lo[4]);
    if (y == hi[3]) p[1] -= ft * (hi[3] - lo[3]);
  }
}

void DUR(int32_t m) {
  fatalif(m < 0 || m > highestqmod, "DUR: bad nr");
  const qmod_t& q = qmod[m];
  const float amb[4] = {0.5f, 0.5f, 0.5f, 1}, dif[4] = {0.35f, 0.35f, 0.35f, 1}, spec[4] = {0.15f, 0.15f, 0.15f, 1};
  const float red[4] = {1, 0.1f, 0.1f, 1};
  glInitNames();
  // glLoadName replaces the top of the name stack, so one entry must be pushed first. In selection
  // mode each hit then reports its triangle number.
  glPushName(0);
  glMaterialfv(GL_FRONT, GL_AMBIENT, amb);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, dif);
  glMaterialfv(GL_FRONT, GL_SPECULAR, spec);
  glMaterialf(GL_FRONT, GL_SHININESS, 0);
  glColor4f(0.75f, 0.75f, 0.75f, 1);
  if (q.flags & qf_doublesided) glDisable(GL_CULL_FACE);
  // Differs from -1 and from real texture numbers, so the first triangle sets up its material.
  int32_t last = -2;
  for (int32_t i = 0; i < q.ntri; i++) {
    const int32_t t = q.tex[i];
    fatalif(t > highestqtex, "DUR: bad rt");
    glLoadName(static_cast<GLuint>(i));
    // Set for each triangle, outside the texture check, because a selected triangle can share its
    // texture with its neighbours.
    glMaterialfv(GL_FRONT, GL_AMBIENT, i == selectedtri ? red : t >= 0 ? qtex[t].amb : amb);
    if (t != last) {
      if (t >= 0) {
        glMaterialfv(GL_FRONT, GL_DIFFUSE, qtex[t].dif);
        glMaterialfv(GL_FRONT, GL_SPECULAR, qtex[t].spec);
        glMaterialf(GL_FRONT, GL_SHININESS, qtex[t].shine);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, qtex[t].gltex);
      } else {
        glDisable(GL_TEXTURE_2D);
      }
      last = t;
    }
    // Each triangle needs its own glBegin, since names and bindings cannot change inside one.
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3; k++) {
      glNormal3fv(q.norm + i * 9 + k * 3);
      glTexCoord2fv(q.uv + i * 6 + k * 2);
      glVertex3fv(q.pos + i * 9 + k * 3);
    }
    glEnd();
  }
  glPopName();
  glEnable(GL_CULL_FACE);
  // Textures were bound here without setqtexture, so the cached one no longer holds.
  curtex = 0;
}

void drawnormals(int32_t m) {
  const qmod_t& q = qmod[m];
  // Texturing stays off afterwards until something enables it again, as ResetQmodStates does.
  glDisable(GL_TEXTURE_2D);
  glColor3f(1, 1, 0.1f);
  glBegin(GL_LINES);
  // One line per triangle corner, from the vertex to vertex plus normal, so corners shared by
  // several triangles show several lines.
  for (int32_t i = 0; i < q.ntri * 3; i++) {
    const float* p = q.pos + i * 3;
    const float* n = q.norm + i * 3;
    glVertex3fv(p);
    glVertex3f(p[0] + n[0], p[1] + n[1], p[2] + n[2]);
  }
  glEnd();
}
