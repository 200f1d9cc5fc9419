// Terrain drawing: client arrays in 8 x 8 patches by level of detail, the
// square grid, picking, the ground tile and the editor's height images.
#include "gfx/terrain.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/tga.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "gfx/texture.h"
#include "gfx/video.h"

// Distances in grid squares, measured as |dx| + |dz| from (cx, cz) to a patch's centre.
// drawterrain shifts the three level thresholds by ch.
float viewdist = 600, terrlod0 = 300, terrlod1 = 200, terrlod2 = 125;
// 0 means no tile: the ground then shows its lit vertex colours alone.
uint32_t tiletex = 0;
// Patches drawn by the latest drawterrain, plus any drawpatch calls since.
long terrpatches = 0;

namespace {

// The longest strip, at level 3: 9 columns of 2 indices, 18 in all.
constexpr int32_t maxstrip = (patchside + 1) * 2;
constexpr float gridlift = 0.1f;   // the square grid's lines above the ground
constexpr float pickreach = 90;    // pickterr's score of a point right under the ray
constexpr float pickcamweight = 0.1f;

// The index of grid point (x, z) in the four arrays.
uint32_t gi(int32_t x, int32_t z) { return static_cast<uint32_t>(z * terrw + x); }

// The ground material and lit, colour-material state of the terrain.
void terrstate() {
  glColor4f(1, 1, 1, 1);
  unbindtex();
  glEnable(GL_CULL_FACE);
  // Normals go to the lighting as stored, so terrnorm has to hold unit vectors.
  glDisable(GL_NORMALIZE);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glEnable(GL_LIGHTING);
  // Ambient and diffuse follow the vertex colour, which lets terrcol show under lighting. Face and
  // parameters are chosen before the enable, because enabling makes the chosen ones take the
  // current colour at once.
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  if (tiletex) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tiletex);
    glEnable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    // The tile's colour is multiplied with the lit vertex colour, so shading shows through it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
  const float amb[4] = {0.5f, 0.5f, 0.5f, 1}, dif[4] = {0.4f, 0.4f, 0.4f, 1}, spec[4] = {0.1f, 0.1f, 0.1f, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT, amb);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, dif);
  glMaterialfv(GL_FRONT, GL_SPECULAR, spec);
  glMaterialf(GL_FRONT, GL_SHININESS, 0);
}

// What drawing leaves: blending and colour material off, normalising on.
void terrdone() {
  glDisable(GL_BLEND);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_NORMALIZE);
  // Left on, these arrays would make later array drawing by other code read the terrain's
  // pointers.
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  unbindtex();
}

}  // namespace

void terrvertsall() { terrverts(0, 0, terrw, terrd); }

void buildterrarrays() {
  // LHF comes first because the two fills below write into the arrays; a null terrpos means there
  // are none to fill.
  LHF();
  if (!terrpos) return;
  terruv();
  terrvertsall();
}

int32_t LoadMap(const char* path) {
  FILE* f = openforreading(path);
  fatalif(f == nullptr, "LoadMap: can't open file");
  if (!f) return 0;
  readterrain(f);
  fclose(f);
  return 1;
}

int32_t SaveMap(const char* path) {
  FILE* f = openforkeeps(path);
  fatalif(f == nullptr, "SaveMap: can't open file");
  if (!f) return 0;
  writeterrain(f);
  // Each path ends in abandonkeeps or commitkeeps, so the file is not closed here; a write error
  // never reaches the commit.
  if (ferror(f)) {
    abandonkeeps(f);
    return 0;
  }
  return commitkeeps(f);
}

void planenormal(const float* a, const float* b, float* x, float* y, float* z) {
  // The cross product a x b, so swapping a and b flips the normal: a = (0, 0, 1) and b = (1, 0, 0)
  // give (0, 1, 0), upward. Parallel or zero vectors have no normal and also yield straight up,
  // which avoids dividing by 0.
  const float cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2], cz = a[0] * b[1] - a[1] * b[0];
  const float l = std::sqrt(cx * cx + cy * cy + cz * cz);
  *x = l > 0 ? cx / l : 0;
  *y = l > 0 ? cy / l : 1;
  *z = l > 0 ? cz / l : 0;
}

int32_t sh(const char* path, float maximum) {
  std::vector<uint8_t> img(static_cast<size_t>(terrw) * terrd * 3);
  for (int32_t z = 0; z < terrd; z++)
    for (int32_t x = 0; x < terrw; x++) {
      // Scales the height to 0..255, with maximum above 0. Red and green take the whole part, blue
      // the fraction in 256ths: height 50 of 100 gives 127.5, so 127, 127 and 128.
      const float v = std::min(terrheights[x][z], maximum) * 255 / maximum;
      uint8_t* p = &img[(static_cast<size_t>(z) * terrw + x) * 3];
      const int32_t iv = std::clamp(static_cast<int32_t>(v), 0, 255);
      p[0] = p[1] = static_cast<uint8_t>(iv);
      p[2] = static_cast<uint8_t>(std::clamp(static_cast<int32_t>((v - std::floor(v)) * 256), 0, 255));
    }
  // Row z = 0 goes to the bottom of the top-down file.
  std::vector<uint8_t> flipped(img.size());
  for (int32_t z = 0; z < terrd; z++)
    std::copy_n(&img[static_cast<size_t>(z) * terrw * 3], terrw * 3, &flipped[static_cast<size_t>(terrd - 1 - z) * terrw * 3]);
  savetga24(flipped.data(), terrw, terrd, path);
  return 1;
}

int32_t lhf(const char* path, float maximum) {
  // The arrays go before the image is read, so an image that does not decode returns 0 with the
  // old ones already gone.
  freeterrarrays();
  uint8_t* file = static_cast<uint8_t*>(myloadmalloc(path));
  const int32_t len = loadedsize;
  int w = 0, h = 0, start, bu;
  std::vector<uint8_t> px;
  if (tgainfo(file, len, &w, &h, &start, &bu) >= 0) {
    px.resize(static_cast<size_t>(w) * h * 4);  // sized from the image header
    if (tga2rgba32(file, len, px.data(), 0, &w, &h) < 0) px.clear();
  }
  myfree(file);
  if (px.empty()) return 0;
  // Sides are cut down to a multiple of 16 and capped at maxterrain: 100 becomes 96, and anything
  // under 16 becomes 0. LHF needs the new size, so this precedes it.
  terrw = w >= maxterrain ? maxterrain : w / 16 * 16;
  terrd = h >= maxterrain ? maxterrain : h / 16 * 16;
  dbgprint("Creating Heightfield %d %d\n", terrw, terrd);
  LHF();
  if (!terrpos) return 1;
  for (int32_t z = 0; z < terrd; z++)
    for (int32_t x = 0; x < terrw; x++) {
      // Image rows keep their full width w, even where terrw is smaller.
      const uint8_t* p = &px[(static_cast<size_t>(z) * w + x) * 4];
      // Red and green add maximum / 512 per step, blue a 256th of that: 127, 127, 128 at maximum
      // 100 gives about 49.7. terrheights is indexed [x][z], while the drawing arrays run row by
      // row through gi.
      terrheights[x][z] = (p[0] + p[1]) * maximum / 512 + p[2] * maximum / 512 / 256;
      uint8_t* c = terrcol + gi(x, z) * 4;
      c[0] = p[1];
      c[1] = c[2] = 0;
      c[3] = 255;
    }
  terruv();
  terrvertsall();
  return 1;
}

int32_t patchstrips(int32_t x, int32_t z, int32_t level, uint32_t* idx, int32_t* striplen) {
  // A patch also uses the grid points at x + 8 and z + 8. With terrw 96 the last column is 95, so
  // x = 88 would reach column 96 and is refused.
  if (x < 0 || z < 0 || x >= terrw - patchside || z >= terrd - patchside || level < 0 || level > 3) return 0;
  const int32_t st = patchside >> level;  // 8, 4, 2, 1
  const int32_t nstrips = patchside / st;
  *striplen = (patchside / st + 1) * 2;
  // Each strip runs along x and alternates between rows zz and zz + st. Level 1 steps by 4: two
  // strips of 6 indices, 12 in all.
  int32_t k = 0;
  for (int32_t zz = z; zz < z + patchside; zz += st)
    for (int32_t xx = x; xx <= x + patchside; xx += st) {
      idx[k++] = gi(xx, zz);
      idx[k++] = gi(xx, zz + st);
    }
  return nstrips;
}

void drawpatch(int32_t x, int32_t z, int32_t level) {
  // Sized for level 3, the largest case: 8 strips of 18 indices. A refused patch gives n = 0 and
  // is neither drawn nor counted.
  uint32_t idx[patchside * maxstrip];
  int32_t len = 0;
  const int32_t n = patchstrips(x, z, level, idx, &len);
  for (int32_t i = 0; i < n; i++) glDrawElements(GL_TRIANGLE_STRIP, len, GL_UNSIGNED_INT, idx + i * len);
  if (n) terrpatches++;
}

void drawterrain(float cx, float ch, float cz, int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
  // Reset before the null test, so a call without terrain reports 0.
  terrpatches = 0;
  if (!terrpos) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  // OpenGL reads these arrays from our memory at each glDrawElements, so they must stay allocated
  // until the patches are drawn.
  glVertexPointer(3, GL_FLOAT, 0, terrpos);
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, terrcol);
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, terrnorm);
  if (tiletex) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, terrtc);
  }
  terrstate();
  int32_t xa = static_cast<int32_t>(std::max(static_cast<float>(x0), cx - viewdist));
  const int32_t xb = static_cast<int32_t>(std::min(static_cast<float>(x1), cx + viewdist));
  int32_t za = static_cast<int32_t>(std::max(static_cast<float>(z0), cz - viewdist));
  const int32_t zb = static_cast<int32_t>(std::min(static_cast<float>(z1), cz + viewdist));
  // Starts fall on multiples of 8 (37 becomes 32), so patches keep their places as the view moves.
  // Starts still below 0 are refused by patchstrips.
  xa = xa / patchside * patchside;
  za = za / patchside * patchside;
  for (int32_t z = za; z <= zb; z += patchside)
    for (int32_t x = xa; x <= xb; x += patchside) {
      const float d = std::abs(cx - (x + 4)) + std::abs(cz - (z + 4));
      if (d > viewdist) continue;
      // Level 0 is the coarsest. With the default thresholds and ch = 50, level 0 begins beyond
      // 400, level 1 beyond 250 and level 2 beyond 75, with level 3 nearer: d = 260 gives level 1.
      // A larger ch pushes the first two outward and shrinks the level 3 area.
      const int32_t level = d > 2 * ch + terrlod0 ? 0 : d > ch + terrlod1 ? 1 : d > terrlod2 - ch ? 2 : 3;
      drawpatch(x, z, level);
    }
  terrdone();
}

void drawterrainquads(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
  if (!terrpos) return;
  terrstate();
  x0 = std::max(x0, 0);
  z0 = std::max(z0, 0);
  // Each square also reads the points at x + 1 and z + 1, so the last square starts one short of
  // the last point.
  x1 = std::min(x1, terrw - 1);
  z1 = std::min(z1, terrd - 1);
  glBegin(GL_QUADS);
  for (int32_t z = z0; z < z1; z++)
    for (int32_t x = x0; x < x1; x++) {
      // Counterclockwise seen from above, so under OpenGL's default winding the top is the front
      // face and survives culling.
      const int32_t cx[4] = {x, x, x + 1, x + 1}, cz[4] = {z, z + 1, z + 1, z};
      for (int k = 0; k < 4; k++) {
        const uint32_t i = gi(cx[k], cz[k]);
        glColor4ubv(terrcol + i * 4);
        // The tile spans 8 squares. The far edge of its last square needs 1 rather than the 0 that
        // the remainder gives: square 7 runs from 0.875 to 1, square 8 from 0 to 0.125.
        const float u = cx[k] % 8 == 0 && cx[k] != x ? 1.0f : (cx[k] % 8) / 8.0f;
        const float v = cz[k] % 8 == 0 && cz[k] != z ? 1.0f : (cz[k] % 8) / 8.0f;
        glTexCoord2f(u, v);
        glNormal3fv(terrnorm + i * 3);
        glVertex3fv(terrpos + i * 3);
      }
    }
  glEnd();
  glDisable(GL_BLEND);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_NORMALIZE);
}

void drawgrid(int32_t x0, int32_t z0, int32_t nx, int32_t nz, int32_t step, float o) {
  auto h = [](int32_t x, int32_t z) { return terrheight(static_cast<float>(x), static_cast<float>(z)) + gridlift; };
  glBegin(GL_LINES);
  // Each cell draws only its edges at low z and low x, so shared edges are drawn once; the two
  // loops below close the far sides. A 2 x 2 grid takes 8 + 2 + 2 = 12 lines. The offset o moves
  // the lines sideways, but heights are taken at the unshifted points.
  for (int32_t l = 0; l < nz; l++)
    for (int32_t k = 0; k < nx; k++) {
      const int32_t x = x0 + k * step, z = z0 + l * step;
      glVertex3f(x + o, h(x, z), z + o);
      glVertex3f(x + step + o, h(x + step, z), z + o);
      glVertex3f(x + o, h(x, z), z + o);
      glVertex3f(x + o, h(x, z + step), z + step + o);
    }
  const int32_t zf = z0 + nz * step, xf = x0 + nx * step;
  for (int32_t k = 0; k < nx; k++) {
    const int32_t x = x0 + k * step;
    glVertex3f(x + o, h(x, zf), zf + o);
    glVertex3f(x + step + o, h(x + step, zf), zf + o);
  }
  for (int32_t l = 0; l < nz; l++) {
    const int32_t z = z0 + l * step;
    glVertex3f(xf + o, h(xf, z), z + o);
    glVertex3f(xf + o, h(xf, z + step), z + step + o);
  }
  glEnd();
}

int32_t pickterr(float cx, float cz, float px, float py, int32_t* ox, int32_t* oz) {
  *ox = *oz = -1;
  if (terrw < 1 || terrd < 1) return 0;
  GLdouble mv[16], pr[16];
  GLint vp[4];
  // The matrices are those current at the call, so the 3D view must still be loaded.
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  const double wx = screenwidth * px / 800.0, wy = static_cast<int>(screenheight * py / 600.0);
  double n[3], f[3];
  // Depth 0 gives the ray's point on the near plane, depth 1 the one on the far plane.
  // gluUnProject counts window y from the bottom, and so does py.
  gluUnProject(wx, wy, 0, mv, pr, vp, &n[0], &n[1], &n[2]);
  gluUnProject(wx, wy, 1, mv, pr, vp, &f[0], &f[1], &f[2]);
  // Only points in the box around the ray's ground track are searched, widened a little and kept
  // on the grid.
  const int32_t xa = std::clamp(static_cast<int32_t>(std::min(n[0], f[0]) - 0.4), 0, terrw - 1);
  const int32_t xb = std::clamp(static_cast<int32_t>(std::max(n[0], f[0]) + 1.4), 0, terrw - 1);
  const int32_t za = std::clamp(static_cast<int32_t>(std::min(n[2], f[2]) - 0.4), 0, terrd - 1);
  const int32_t zb = std::clamp(static_cast<int32_t>(std::max(n[2], f[2]) + 1.4), 0, terrd - 1);
  // The ray's point at a height.
  auto ray = [&](float hgt, double* rx, double* rz) {
    // How far along the ray the height lies: from 100 down to -100, height 50 is at t = 0.25.
    const double t = (hgt - n[1]) / (f[1] - n[1]);
    *rx = n[0] + t * (f[0] - n[0]);
    *rz = n[2] + t * (f[2] - n[2]);
  };
  float best = -1;
  for (int32_t z = za; z < zb; z += patchside)
    for (int32_t x = xa; x < xb; x += patchside) {
      double rx, rz;
      ray(terrheights[x][z], &rx, &rz);
      // A coarse test skips whole patches by the height of their first corner. Patches close to
      // (cx, cz) are searched regardless.
      const int near = std::abs(cx - (x + 4)) + std::abs(cz - (z + 4)) < 50;
      if (!near && !(std::abs(rz - (z + 4)) < 40 && std::abs(rx - (x + 4)) < 40)) continue;
      for (int32_t zz = z; zz < std::min(z + patchside, terrd); zz++)
        for (int32_t xx = x; xx < std::min(x + patchside, terrw); xx++) {
          ray(terrheights[xx][zz], &rx, &rz);
          const float e = static_cast<float>(pickreach - std::abs(rz - zz) - std::abs(rx - xx));
          // The distance penalty only lowers a score, so a point that cannot win without it is
          // skipped.
          if (e <= best) continue;
          // Among points near the ray the closer one is preferred: 2 squares off at distance 100
          // scores 90 - 2 - 10 = 78 and beats an exact hit at 130, which scores 77.
          const float e2 = e - pickcamweight * (std::abs(cx - xx) + std::abs(cz - zz));
          if (e2 > best) {
            best = e2;
            *ox = xx;
            *oz = zz;
          }
        }
    }
  // A score between -1 and 0 has already set a point, so the outputs are reset here.
  if (best < 0) {
    *ox = *oz = -1;
    return 0;
  }
  return 1;
}

void loadtiletex(const char* datapath, int trilinear) {
  char path[2200];
  snprintf(path, sizeof path, "%s/tile.tga", datapath);
  // CrTex takes its filtering from this global, so it is changed for this one texture and then put
  // back.
  const int old = textrilinear;
  textrilinear = trilinear;
  tiletex = CrTex(path, 0, 100, 1);
  textrilinear = old;
}

void freetiletex() {
  if (tiletex) glDeleteTextures(1, &tiletex);
  // Zero returns drawing to untextured ground and makes a second call harmless.
  tiletex = 0;
}
