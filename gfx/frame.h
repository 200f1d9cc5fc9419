// The frame function every screen runs on, its ten background scenes and
// pacing, the camera with its scripted paths and keyboard control, the
// default OpenGL state and projections, and the graphics start-up.
#pragma once

#include <cstdint>

#include <GL/gl.h>

// ---- scenes ------------------------------------------------------------------
constexpr int scene_current = 0, scene_battle = 1, scene_clouds = 2, scene_campath = 3,
              scene_black = 4, scene_leaves = 5, scene_map = 6, scene_frozen = 7,
              scene_mapdark = 8, scene_campfire = 9;
constexpr int nscenes = 10;
constexpr int cloudpresim = 1200, leafpresim = 200;  // passes simulated before drawing

extern int curscene, defscene;
extern uint32_t framestart, framedt;
extern float vmousex, vmousey;
extern uint32_t vbuttons;
extern int vwheel;
extern int pickx, picky;
extern float mapbright;
extern GLuint backtex;
extern float backtexu, backtexv;
extern int showterrain, showgrid, showobst, freecam, pausefx, benchmarking;
// Fog of the campfire scene.
extern int fogon;
extern float fogcolour[4], fogstart, fogend, fogwobble, fogdensity;
extern int fogperiod;
// Camera.
extern float camx, camy, camz, camheight, camrx, camry, camrz, camlookx, camlookz;
extern int visx0, visz0, visx1, visz1;

// ---- the tick source (a test replaces it with a fake clock) ------------------
extern uint32_t (*frameclock)();
extern void (*framesleep)(int32_t ms);

// ---- what the GUI toolkit (above this library) gives the frame function -------
struct frameguihooks {
  // The input step: seconds since the last pass, pointer, wheel, buttons,
  // right-press flag; the activated id or 0.
  int (*events)(float dt, float x, float y, int wheel, int buttons, int rightflag);
  void (*draw)();
  // The help popup's rectangle (800, 600, 0, 0 when none), and forgetting it.
  void (*popuprect)(float* r);
  void (*forgetpopup)();
  // Whether a virtual point lies over the last box.
  int (*insidebox)(float x, float y);
  // The GUI part of the graphics start-up: textures from the data directory
  // and colours.
  void (*start)(const char* datadir);
};
extern frameguihooks framegui;

// ---- what the views above this library give the scenes: the battle
// view's flash and the world map view; a null entry is not drawn -----------------
struct framescenehooks {
  void (*battleflash)(float dt);
  void (*drawmap)(int strip);        // the world map, -1 whole, else one strip
  int (*mapscroll)(float dt);        // 1 when keys or dragging scrolled the map
};
extern framescenehooks framescene;

// ---- the frame function ---------------------------------------------------------
// Passes over events, the GUI step and drawing until something is
// activated (wait 1) or once (wait 0): the id, negative for a right click,
// 0 for nothing (also after a window re-creation or a map scroll).
int doframe(int wait, int scene);
// Makes the scene the default and restarts it at the next doframe.
void setscene(int scene);
// One pass's pacing: sleeps out the rest of framems and sets framedt.
void pacedframe();

// ---- GL state ------------------------------------------------------------------------
// Loads the graphics resources after InitVideo; 1.
int InitGLStuff();
void initglstate();
void setperspective();
void setortho();
void clearscreen();
void checkglerror();
void setscissor(float x, float y, float w);
void noscissor();

// ---- camera ----------------------------------------------------------------------------
void setcampath(int path);
void resetcampath();
void followcampath(float dt);
void keycamera(float dt);
void movecam(float dx, float dy, float dz);
float clampcamx(float x, float z);
// Where the view ray through a window point meets the plane y = h.
void groundpoint(float x, float y, float h, float* gx, float* gz);
void visiblerect(float low, float high);

// The frozen screen's texture side for a window: 512, 1024 or 2048, the
// first larger than both sides, else the larger side; at most maxtex.
int backtexside(int width, int height, int maxtex);
