/*
 * Runs the pass loop that turns input, GUI hooks and a scene number into paced frames. doframe
 * first settles the scene, which may fall back to black, then repeats input, the 3D part, the 2D
 * part, pacing and animation until there is a reason to return. The passes share the globals
 * defined here: framestart and framedt carry the time, the camera variables the view, and
 * pendingclear a clear owed to a later pass. InitGLStuff has to run first, because drawing relies
 * on the GL state and resources it sets up.
 */
#include "gfx/frame.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/battlemap.h"
#include "battle/grid.h"
#include "battle/mapgen.h"
#include "battle/terrain.h"
#include "core/clock.h"
#include "core/config.h"
#include "core/options.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "gfx/font.h"
#include "gfx/models.h"
#include "gfx/particles.h"
#include "gfx/scenery.h"
#include "gfx/sky.h"
#include "gfx/sprites.h"
#include "gfx/terrain.h"
#include "gfx/texture.h"
#include "gfx/video.h"

// curscene is -1 while no scene is running; doframe then takes defscene for scene_current, and
// whatever scene comes next counts as a change.
int curscene = -1, defscene = scene_clouds;
// Both in milliseconds. framestart 0 means that no pass has been timed yet; framedt is capped or
// replaced in places, so it can differ from the real time passed.
uint32_t framestart = 0, framedt = 0;
float vmousex, vmousey;
uint32_t vbuttons;
int vwheel;
int pickx = -1, picky = -1;
float mapbright = 1.0f;
GLuint backtex = 0;
float backtexu, backtexv;
int showterrain = 1, showgrid, showobst, freecam, pausefx, benchmarking;
int fogon;
float fogcolour[4], fogstart, fogend, fogwobble, fogdensity = 0.5f;
int fogperiod = 1024;

uint32_t (*frameclock)() = getticks;
void (*framesleep)(int32_t ms) = mysleep;
// Static storage starts zeroed, so each hook is null until it is set, and the code here tests a
// hook before calling it.
frameguihooks framegui;
framescenehooks framescene;

constexpr uint32_t maxanimms = 500;   // the animation step's cap
constexpr uint32_t presimms = 20;     // the step of a pre-simulated pass
constexpr uint32_t sparkms = 100;     // campfire sparks
constexpr uint32_t cloudms = 1400;    // a new cloud of scene 2
constexpr uint32_t leafms = 200;      // new leaves of scene 5
constexpr float gridalpha = 0.25f;
constexpr int mapstrips = 5;
constexpr float virtw = 800, virth = 600;

// Bits still owed to the other buffer: with double buffering a glClear reaches only the current
// back buffer, so clearpass repeats it after a swap.
static GLbitfield pendingclear = 0;
static int mapstrip = 0;
static uint32_t lastspark = 0;
static uint32_t cloudclock = 0, leafclock = 0;  // ms since the last cloud, the last leaves

// The battle scenes: terrain, scenery and sky.
static int fieldscene(int s) { return s == scene_battle || s == scene_campath || s == scene_campfire; }

void initglstate() {
  glClearColor(0, 0, 0, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // This only sets the threshold; once the alpha test is enabled, fragments with alpha 0.1 or less
  // are dropped.
  glAlphaFunc(GL_GREATER, 0.1f);
  glShadeModel(GL_SMOOTH);
  const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1}, diffuse[] = {0.35f, 0.35f, 0.35f, 1},
                specular[] = {0.15f, 0.15f, 0.15f, 1}, white[] = {1, 1, 1, 1}, dir[] = {0.1f, 1, -1, 0};
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, 0);
  glColorMaterial(GL_FRONT, GL_DIFFUSE);
  glLightfv(GL_LIGHT0, GL_AMBIENT, white);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  glLightfv(GL_LIGHT0, GL_POSITION, dir);
  glEnable(GL_LIGHT0);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  // Normals are brought back to unit length after the modelview transform, so scaling does not
  // change the lighting.
  glEnable(GL_NORMALIZE);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
}

void setperspective() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The cast avoids an integer division in the aspect ratio. sqrt(3) is the diagonal of a unit
  // cube: a viewdist of 100 puts the far plane at about 173.
  gluPerspective(60, static_cast<double>(screenwidth) / screenheight, 1, viewdist * sqrt(3.0));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

// Units become window pixels with the origin at the lower left, so callers scale from the virtual
// 800 by 600 space themselves. Without the depth test later drawing covers earlier, and without
// culling a quad shows whichever way it winds.
void setortho() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, screenwidth, 0, screenheight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
}

void clearscreen() {
  glViewport(0, 0, screenwidth, screenheight);
  setperspective();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFlush();
  swapbuffers();
}

void checkglerror() {
  // Each call hands out one recorded error and clears it, so further errors of the same pass may
  // be reported later.
  const GLenum e = glGetError();
  if (e != GL_NO_ERROR) dbgprint("**** OpenGL Error: %s\n", reinterpret_cast<const char*>(gluErrorString(e)));
}

void setscissor(float x, float y, float w) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(x * screenwidth / virtw), static_cast<GLint>(y * screenheight / virth),
            static_cast<GLsizei>(w * screenwidth / virtw), static_cast<GLsizei>(y * screenheight / virth));
}

void noscissor() { glDisable(GL_SCISSOR_TEST); }

int backtexside(int width, int height, int maxtex) {
  const int big = width > height ? width : height;
  int side = big;
  for (int s : {512, 1024, 2048}) {
    // The test is strict: 512 gives 1024, and so does 800. From 2048 up no entry is larger and the
    // longer side itself stays, so 2560 gives 2560 unless maxtex is lower.
    if (s > big) {
      side = s;
      break;
    }
  }
  return side > maxtex ? maxtex : side;
}

// Scene 7: the back buffer as a square texture.
static void freezescreen() {
  GLint maxtex = 2048;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxtex);
  const int side = backtexside(screenwidth, screenheight, maxtex);
  const int w = screenwidth < side ? screenwidth : side, h = screenheight < side ? screenheight : side;
  std::vector<uint8_t> buf(static_cast<size_t>(side) * side * 4, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // A buffer row is side pixels long but only w of them are read, hence one call per row. With
  // side 1024 rows start 4096 bytes apart, and the part beyond the screen stays zero.
  for (int row = 0; row < h; row++)
    glReadPixels(0, row, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, buf.data() + static_cast<size_t>(row) * side * 4);
  backtex = makegltex(side, side, buf.data(), 0, 0);
  dbgprint("Backtex = %d (%dx%d)\n", static_cast<int>(backtex), screenwidth, screenheight);
  // The share of the texture that the screen fills, used by draw2d as the far texture corner: 800
  // by 600 in a side of 1024 gives 0.78125 and 0.5859375.
  backtexu = static_cast<float>(screenwidth) / side;
  backtexv = static_cast<float>(screenheight) / side;
}

// The start of a scene (step 2); the scene it becomes and its passes
// without drawing.
static int startscene(int scene, int* presim) {
  clearleaves();
  clearparticles();
  cloudclock = leafclock = 0;
  fogon = 0;
  mapbright = scene == scene_mapdark ? 0.9f : 1.0f;
  if (scene == scene_campfire) {
    // The campfire needs fastgrx 0 and animback. Otherwise the scene turns black, so the caller
    // must go on with the returned scene and not with the one it passed.
    if (fastgrx == 0 && animback) {
      showbattlemap("campfire.v3m");
      setcampath(3);
      fogon = 1;
      fogcolour[0] = fogcolour[1] = fogcolour[2] = 0, fogcolour[3] = 1;
      fogstart = 25, fogend = 100, fogwobble = 0;
    } else {
      scene = scene_black;
    }
  }
  // The old texture goes before freezescreen can store a new name. A backtex of 0 also tells
  // draw2d that there is no frozen screen to draw.
  if (backtex) glDeleteTextures(1, &backtex);
  backtex = 0;
  // The battle scene keeps its position here, so restarting it through setscene does not move the
  // camera away.
  if (scene != scene_battle) camx = 0, camy = 10, camz = 0;
  camheight = camlookx = camlookz = camrx = camry = camrz = 0;
  if (scene == scene_clouds) *presim = cloudpresim;
  if (scene == scene_leaves) {
    setleaves(10, leafsprite, 0.01f, -0.5f, 0, 20);
    *presim = leafpresim;
    camy = 5;
  }
  // The back buffer must be read now, before a clear in doframe or clearpass wipes it.
  if (scene == scene_frozen && fastgrx == 0) freezescreen();
  return scene;
}

// The clear of one pass (step 7.5).
static void clearpass(int scene, int pass) {
  // The owed clear replaces the normal one of this pass. It waits for a pass number above 1, by
  // which time the buffers have normally been swapped.
  if (pass > 1 && pendingclear) {
    glClear(pendingclear);
    pendingclear = 0;
    return;
  }
  GLbitfield bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  // Terrain and sky paint over the old colours, so clearing depth is enough. With fog the sky is
  // left out, and without terrain both are, so the colours must then be cleared too.
  if (fieldscene(scene)) bits = fogon || !showterrain ? bits : GL_DEPTH_BUFFER_BIT;
  if (scene == scene_black) bits = fastgrx == 0 ? GL_COLOR_BUFFER_BIT : 0;
  // The map is painted over the old picture; in strip mode a clear here would wipe the four strips
  // that this pass does not redraw.
  if (scene == scene_map || scene == scene_mapdark) bits = 0;
  if (bits) glClear(bits);
}

// The battlefield's square grid in faint white.
static void drawsquaregrid() {
  glDisable(GL_LIGHTING);
  unbindtex();
  glEnable(GL_BLEND);
  glColor4f(1, 1, 1, gridalpha);
  drawgrid(static_cast<int32_t>(mapoffx) + 1, static_cast<int32_t>(mapoffz) + 1, bgw - 2, bgh - 2, 1, -0.5f);
  glColor4f(1, 1, 1, 1);
}

// A red particle over every obstacle square, in place of all others.
static void showobstacles() {
  // The markers are rebuilt in each drawn pass; without this clear they would pile up.
  clearparticles();
  for (int32_t x = 0; x <= bgw && x < bgcols; x++)
    for (int32_t y = 0; y < bgh; y++) {
      if (!bgobst[x][y]) continue;
      const float px = mapoffx + x, pz = mapoffz + y;
      addparticle(px, terrheight(px, pz) + 0.5f, pz, 0, 0, 1, 0.5f, 0, 1, 0.2f, 0.2f);
    }
}

// One spark rising from the campfire.
static void campfirespark() {
  const float x = static_cast<float>(campfirex + (crndf() - 0.5) * 0.1);
  const float z = static_cast<float>(campfirez + (crndf() - 0.5) * 0.1);
  const float y = static_cast<float>(terrheight(x, z) + crndf() * 0.4);
  addparticle(x, y, z, 0.1f, -1, 0.5f, 0.5f, 0, 1, 0.5f, 0.2f);
}

// Scene 2's clouds: those the camera passed freed, the rest faded in by
// distance, and a new cloud ahead every 1400 ms.
static void driftclouds() {
  const float c = camz;
  for (int32_t i = 0; i <= highparticle; i++) {
    particle_t& p = particles[i];
    if (p.size == 0) continue;
    // The camera moves toward lower z, so clouds ahead have z below c. Alpha falls from 1 at c -
    // 2.25 to 0 at c - 1.25, where the particle is freed, so it does not vanish abruptly.
    if (p.z >= c - 1.25f) freeparticle(i);
    else if (p.z > c - 2.25f) p.a = std::max(0.0f, c - 1.25f - p.z);
    else if (p.z > c - 12) p.a = 1;
    else p.a = (p.z - (c - 14.01f)) * 0.5f;
  }
  cloudclock += framedt;
  if (cloudclock < cloudms) return;
  // Subtracting keeps the remainder, so the average spacing stays at 1400 ms whatever the pass
  // length.
  cloudclock -= cloudms;
  const float x = static_cast<float>(camx + (crndf() - 0.5) * 4);
  const float y = static_cast<float>(camy + (crndf() - 0.5) * 4);
  const float r = static_cast<float>(0.4 + crndf() * 0.25);
  const float g = static_cast<float>(0.4 + crndf() * 0.25);
  const float b = static_cast<float>(0.4 + crndf() * 0.25);
  addcloud(x, y, camz - 14, r, g, b, 15, 1);
}

// Scene 5's leaves: moved, and every 200 ms one more near the eye and
// twenty farther.
static void fallleaves(float dt) {
  moveleaves(dt);
  leafclock += framedt;
  if (leafclock < leafms) return;
  // One batch at most is added per pass and the rest is carried over: after a pass of 500 ms, 300
  // remain and the next pass adds another batch.
  leafclock -= leafms;
  addleaves(1, -5, 9.5f, -2.5f, 10, 1, -4.5f);
  setleaves(10, leafsprite, 0.01f, -0.5f, 0, 24);
  addleaves(20, -12, 12, -7, 24, 1, -5);
}

// The 3D part of a pass.
static void draw3d(int scene, int pass) {
  glViewport(0, 0, screenwidth, screenheight);
  setperspective();
  glPushMatrix();
  if (framescene.battleflash) framescene.battleflash(framedt / 1000.0f);
  if (fogon && fastgrx == 0) {
    glFogfv(GL_FOG_COLOR, fogcolour);
    glFogf(GL_FOG_DENSITY, fogdensity);
    glFogf(GL_FOG_START, fogstart);
    // The mask works as a remainder only while fogperiod is a power of two. With 1024, a
    // framestart of 1280 gives 256, a quarter turn, so the fog ends at fogend + fogwobble.
    const float wobble = sinf(static_cast<float>((fogperiod - 1) & framestart) * 6.283f / fogperiod);
    glFogf(GL_FOG_END, fogend + wobble * fogwobble);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glEnable(GL_FOG);
    // glClear uses this colour, so it has to be set before clearpass; distant fog then blends into
    // the background.
    glClearColor(fogcolour[0], fogcolour[1], fogcolour[2], fogcolour[3]);
  } else {
    glDisable(GL_FOG);
    glClearColor(0, 0, 0, 0);
  }
  clearpass(scene, pass);
  glRotatef(camrx, 1, 0, 0);
  glRotatef(camry, 0, 1, 0);
  glTranslatef(-camx, -(camy + camheight), -camz);
  const int field = fieldscene(scene) && terrw > 0;
  if (field) visiblerect(terrlow, terrhigh);
  const GLfloat dir[] = {0.1f, 1, -1, 0};
  // GL transforms a light position by the current modelview matrix, so it is set again after the
  // camera transform to keep the light fixed in the world. The last component 0 makes it a
  // direction.
  glLightfv(GL_LIGHT0, GL_POSITION, dir);
  if (field) {
    if (showterrain) drawterrain(camx, camheight, camz, visx0, visz0, visx1, visz1);
    if (showgrid) drawsquaregrid();
    if (showobst) showobstacles();
    const uint32_t now = frameclock();
    if (scene == scene_campfire && fastgrx == 0 && now - lastspark >= sparkms) {
      lastspark = now;
      campfirespark();
    }
  }
  glEnable(GL_LIGHTING);
  if (field) {
    if (showterrain) drawscenery(camx, camheight, camz, visx0, visz0, visx1, visz1);
    drawbillboards();
    if (showterrain && !fogon) drawsky(0.5f);
  }
  drawparticles();
  if (showterrain) drawleaves();
  // Cleared in each drawn pass, so that no square of an earlier pass stays picked when the pointer
  // is over a box or the scene has no terrain.
  pickx = picky = -1;
  if (scene == scene_battle && !(vbuttons & 4) && field &&
      !(framegui.insidebox && framegui.insidebox(vmousex, vmousey)))
    pickterr(camx, camz, vmousex, vmousey, &pickx, &picky);
  unbindtex();
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glPopMatrix();
}

// The 2D part of a pass: the map or frozen screen, the GUI, the swap.
static void draw2d(int scene, const float* lastpopup, const float* popup) {
  setortho();
  // clearpass leaves the colours alone in this mode, so black is painted using the smaller corner
  // and larger size of the last two popup rectangles. A missing popup is 800, 600, 0, 0, which
  // lets the other rectangle win each minimum and maximum.
  if (scene == scene_black && fastgrx > 0 && (popup[2] > 0 || lastpopup[2] > 0)) {
    const float x = fminf(popup[0], lastpopup[0]), y = fminf(popup[1], lastpopup[1]);
    const float w = fmaxf(popup[2], lastpopup[2]), h = fmaxf(popup[3], lastpopup[3]);
    bindtex(0, 0);
    glColor4f(0, 0, 0, 1);
    const float sx = screenwidth / virtw, sy = screenheight / virth;
    glRectf(x * sx, y * sy, (x + w) * sx, (y + h) * sy);
    glColor4f(1, 1, 1, 1);
  }
  if ((scene == scene_map || scene == scene_mapdark) && framescene.drawmap) {
    // Slow graphics redraw one strip per pass, so the whole map takes five passes.
    if (fastgrx >= 2) {
      framescene.drawmap(mapstrip);
      mapstrip = (mapstrip + 1) % mapstrips;
    } else {
      framescene.drawmap(-1);
    }
  }
  if (scene == scene_frozen && backtex) {
    bindtex(backtex, 0);
    glColor4f(1, 1, 1, 1);
    const float sx = screenwidth / virtw, sy = screenheight / virth;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(0, 0);
    glTexCoord2f(backtexu, 0), glVertex2f(virtw * sx, 0);
    glTexCoord2f(backtexu, backtexv), glVertex2f(virtw * sx, virth * sy);
    glTexCoord2f(0, backtexv), glVertex2f(0, virth * sy);
    glEnd();
  }
  if (framegui.draw) framegui.draw();
  glFlush();
  if (!benchmarking) swapbuffers();
  checkglerror();
}

void pacedframe() {
  // Unsigned subtraction stays right when the millisecond counter wraps. The clock is read again
  // after sleeping because a sleep may last longer than asked.
  framedt = frameclock() - framestart;
  if (framedt < static_cast<uint32_t>(framems)) {
    framesleep(static_cast<int32_t>(framems - framedt));
    framedt = frameclock() - framestart;
  }
  // The full time is added before the cap, so a stall is not carried into the next pass: after 800
  // ms framestart moves by 800 but the animation by 500.
  framestart += framedt;
  if (framedt > maxanimms) framedt = maxanimms;
}

// The animation after a pass (step 7.8); 1 when the map scrolled.
static int animate(int scene, int wheelatentry) {
  const float dt = framedt / 1000.0f;
  if (!pausefx) {
    movefountains(dt);
    moveparticles(dt);
  }
  switch (scene) {
    case scene_mapdark:
      // From the 0.9 set by startscene the map darkens to 0.6 in about 1050 ms, or at once when
      // fade is off.
      mapbright -= framedt / 3500.0f;
      if (mapbright < 0.6f || !fade) mapbright = 0.6f;
      break;
    case scene_clouds:
      camz -= framedt * 0.0005f;
      driftclouds();
      break;
    case scene_battle:
      keycamera(dt);
      break;
    case scene_map: {
      const int scrolled = framescene.mapscroll ? framescene.mapscroll(dt) : 0;
      // A wheel position other than the one at entry also counts as a scroll, which makes doframe
      // return 0.
      return scrolled || vwheel != wheelatentry;
    }
    case scene_leaves:
      fallleaves(dt);
      break;
    case scene_campath:
    case scene_campfire:
      followcampath(dt);
      break;
    default:
      break;
  }
  return 0;
}

int doframe(int wait, int scene) {
  if (scene == scene_current) scene = curscene >= 0 ? curscene : defscene;
  int presim = 0;
  const int previous = curscene;
  if (scene != curscene) scene = startscene(scene, &presim);
  if (scene == scene_battle && previous != scene_battle) {
    // Other scenes leave the position at or near zero, so a fixed start is used then; the negated
    // test also catches NaN.
    if (!(camx > 0) || !(camz > 0)) camx = 270, camz = 300;
    camy = terrw > 0 ? terrheight(camx, camz) : 0;
    camheight = 7;
    camrx = 21;
  }
  if (scene == scene_clouds) camy = 100;
  // Dropping presim as well keeps a black screen from running hundreds of undrawn passes.
  if ((scene == scene_clouds || scene == scene_leaves) && !animback) scene = scene_black, presim = 0;
  if ((scene == scene_frozen || scene == scene_mapdark) && fastgrx > 0) scene = scene_black;
  if (scene == scene_black) {
    const GLbitfield bits = GL_COLOR_BUFFER_BIT | (previous != scene_black ? GL_DEPTH_BUFFER_BIT : 0);
    glClear(bits);
    pendingclear = bits;
    if (framegui.forgetpopup) framegui.forgetpopup();
  }
  // Map scenes clear nothing per pass, so depth values left by a 3D scene are cleared once here
  // and once more through pendingclear. Black already cleared depth when it was entered.
  const int wasmap = previous == scene_black || previous == scene_map || previous == scene_mapdark;
  if ((scene == scene_map || scene == scene_mapdark) && !wasmap) {
    glClear(GL_DEPTH_BUFFER_BIT);
    pendingclear = GL_DEPTH_BUFFER_BIT;
  }
  curscene = scene;
  const int wheelatentry = mousewheel();
  if (framestart == 0) framestart = frameclock();
  float popup[4] = {800, 600, 0, 0}, lastpopup[4];
  for (int pass = 1;; pass++) {
    doevents();
    // Window pixels become virtual units: x 512 in a window 1024 wide gives 400.
    vmousex = mousex() * virtw / screenwidth;
    vmousey = mousey() * virth / screenheight;
    vwheel = mousewheel();
    vbuttons = static_cast<uint32_t>(mousebuttons());
    for (int i = 0; i < 4; i++) lastpopup[i] = popup[i];
    if (framegui.popuprect) framegui.popuprect(popup);
    int result = 0;
    // A simulated pass skips GUI input, drawing and sleeping and counts as 20 ms. The 1200 passes
    // of the clouds thus cover 24 s, enough for 17 clouds to be spread along the path.
    const int presimpass = presim > 0;
    if (presimpass) {
      presim--;
    } else if (framegui.events) {
      result = framegui.events(framedt / 1000.0f, vmousex, vmousey, vwheel, static_cast<int>(vbuttons), 1);
    }
    if (result != 0) {
      // With a time step of 0 the animate call below moves nothing on before the id is returned.
      framedt = 0;
    } else if (!windowactive) {
      // An inactive window is not drawn, but the pacing still sleeps, so the loop does not use up
      // the processor.
      pacedframe();
    } else if (presimpass) {
      framedt = presimms;
    } else {
      draw3d(scene, pass);
      draw2d(scene, lastpopup, popup);
      pacedframe();
    }
    const int scrolled = animate(scene, wheelatentry);
    if (result != 0) return result;
    if (scrolled) return 0;
    if (videoreset) {
      videoreset = 0;
      return 0;
    }
    // Even with wait 0 the simulated passes run to their end, and one real pass follows.
    if (!wait && !presimpass) return 0;
  }
}

void setscene(int scene) {
  defscene = scene;
  // Forgetting the running scene makes the next doframe start it anew even if the number is the
  // same.
  curscene = -1;
}

int InitGLStuff() {
  dbgprint("-- InitGLStuff --\n");
  initglstate();
  setfiltering(filtering);
  clearscreen();
  dbgprint("vyrdata_path = %s\n", datapath);
  if (framegui.start) framegui.start(datapath);
  if (dispgamma > 0) setgamma(dispgamma);
  initsprites(datapath);
  loadexpltex(datapath);
  // The filter level has to be in place before InitPrint makes the glyph textures.
  fontfilter = filtering;
  InitPrint(datapath);
  // The state lists must exist before models are drawn; LoadQuorvel rebuilds them itself only when
  // it replaces loaded data.
  InitQmodStates();
  char path[pathlen + 100];
  snprintf(path, sizeof path, "%s/%s", datapath, "vyr2mod.q3f");
  LoadQuorvel(path);
  clearscenery();
  initterrain();
  loadtiletex(datapath, filtering >= 2);
  loadskybox(datapath);
  return 1;
}
