/*
 * Brings the program up in a fixed sequence and leaves through start(), which does not return. The
 * services table is filled and checked first, the stored configuration is read before the command
 * line, and the display opens before the sound and GUI settings. Text-only mode runs through all
 * of it: it keeps the window, the sound driver and the benchmark out of the run. Two static
 * functions are handed to the video layer as hooks, so that graphics resources can be dropped and
 * loaded again around a window re-creation.
 */
#include "app/startup.h"

#include <GL/gl.h>

#include <cstdio>

#include "app/services.h"
#include "app/start.h"
#include "core/clock.h"
#include "core/config.h"
#include "core/general.h"
#include "core/options.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/tempdir.h"
#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/models.h"
#include "gfx/particles.h"
#include "gfx/sky.h"
#include "gfx/sound.h"
#include "gfx/sprites.h"
#include "gfx/terrain.h"
#include "gfx/texture.h"
#include "gfx/video.h"
#include "gui/display.h"
#include "gui/gui.h"
#include "net/tcp.h"

int isfirststart() { return !fastgrx && !textonly && gfxdetail == -1; }

void storemeasurement(double f) {
  if (f < 0) return;
  dbgprint("Benchmark, fps %f\n", f);
  if (f < 5.0) animback = 0;
  // Detail has three steps: 8 below 15 fps, 10 from 15 up to 50, and 12 from 50. A rate of 30
  // gives detail 10 and filtering 3 and leaves animback as it was.
  if (f < 15.0) {
    gfxdetail = 8;
  } else {
    gfxdetail = f >= 50.0 ? 12 : 10;
  }
  if (f >= 20.0) filtering = 3;
  writeconfig();
}

// Every graphics resource released before the window is re-created.
static void releasegraphics() {
  flushopengl();
  if (textonly) return;
  unbindtex();
  DeinitQuorvelModel();
  freeguitex();
  DeinitPrint();
  freeexpltex();
  freeskybox();
  flushsprites();
  freetiletex();
  glFlush();
}

// The default GL state and the resources again after the re-creation;
// sprite textures come back on first use.
static void reloadgraphics() {
  if (textonly) return;
  dbgprint("reloadopengl\n");
  glFlush();
  initglstate();
  loadexpltex(datapath);
  loadskybox(datapath);
  InitPrint(datapath);
  loadguitex(datapath);
  loadtiletex(datapath, filtering >= 2);
  InitQmodStates();
  char path[pathlen + 100];
  snprintf(path, sizeof path, "%s/%s", datapath, "vyr2mod.q3f");
  LoadQuorvel(path);
}

// The window, its OpenGL context and the graphics resources.
static void opendisplay() {
  const int w = fullscreen ? fsw : winw;
  const int h = fullscreen ? fsh : winh;
  if (InitVideo("Zazeroved UZ", w, h, bitplanes, 1, 1, fullscreen) == 0) fatal("Failed to init OpenGL");
  setfullscreensize(fsw, fsh);
  setwindowsize(winw, winh);
  InitGLStuff();
  // The hooks are set once the first window and its GL state exist, so they serve later
  // re-creations.
  videoflush = releasegraphics;
  videoreload = reloadgraphics;
}

// Sound, the network layer and the settings the GUI and the battle view
// take from the options.
static void startclient() {
  if (sounddriver != 0) {
    dbgprint("-- sound_init --\n");
    sound_init(sounddriver, datapath);
  }
  tcp_init();
  sound_setvolume(50);
  setguisounds(-1, 6, 5);
  setguivolumes(clickvol, clickvol, clickvol);
  guifade = fade;
  guifastgrx = fastgrx;
  resetgeneral();
  SetGraphicsQuality(gfxdetail);
  // A fastgrx of 1 changes both switches; a higher value only clears the second.
  if (fastgrx == 1) battleswitch[0] = 1;
  if (fastgrx > 0) battleswitch[1] = 0;
}

int vyr2_main(int argc, char** argv) {
  installservices();
  checkservices();

  dbglevel = 0;
  fullscreen = 1;
  clearlog();
  setpaths();
  usebuiltdata();
  // Read before scanargs, so that a switch can override a stored value.
  readconfig();

  for (int& c : nationctl) c = 0;
  scanargs(argc, argv);
  // The order matters: --verify implies text-only, and text-only clears the sound driver, so
  // startclient skips sound_init.
  if (verify) textonly = 1;
  if (textonly) sounddriver = 0;

  dbgprint("\n-------------------------\n");
  dbgprint("----- DUZOVODOZ ---------\n");
  dbgprint("-------------------------\n\n");
  dbgprint("dbglevel %d", dbglevel);
  dbgprint(" pc_endian");
  dbgprint("\n");

  seedcrand();
  seedrndtime();
  initticks();

  dbgprint("datapath='%s'\n", datapath);
  dbgprint("savepath='%s'\n", savepath);
  dbgprint("temppath='%s'\n", temppath);
  createmoddir();

  if (!textonly) opendisplay();
  startclient();

  if (textonly && tcpmode != 1 && !superhost && !verify) {
    fatal("Text only mode can only be used with --tcpserver");
  }
  if (doperftest) {
    // The performance test screen is not built yet.
    fatal("The performance test needs the display, which is not built yet");
    quitgame();
  }

  general_init();

  if (isfirststart()) storemeasurement(benchmark(500, 1));

  start();
}
