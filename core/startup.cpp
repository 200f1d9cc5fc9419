/*
 * Brings the program up in one fixed sequence: settings, random seeds and ticks, window, sound,
 * network, then start(). The stored config and the command line fill shared globals, which the
 * later steps read to decide what to open. Work outside the core goes through svc, so that table
 * must be filled beforehand.
 */
#include "core/startup.h"

#include "core/clock.h"
#include "core/config.h"
#include "core/general.h"
#include "core/options.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/start.h"
#include "core/tempdir.h"

// The first-start measurement: detail level, filtering and animated
// backgrounds from the frames per second, then stored so it runs once.
static void firststart() {
  double f = svc.measurefps();
  // A negative rate leaves before writeconfig, so the settings stay as they were.
  if (f < 0) return;
  dbgprint("Benchmark, fps %f\n", f);
  if (f < 5.0) animback = 0;
  if (f < 15.0) {
    gfxdetail = 8;
  } else {
    // At 30 fps detail becomes 10 and filtering 3; at 17 fps detail is also 10 but filtering keeps
    // its value.
    gfxdetail = f >= 50.0 ? 12 : 10;
  }
  if (f >= 20.0) filtering = 3;
  writeconfig();
}

int vyr2_main(int argc, char** argv) {
  dbglevel = 0;
  fullscreen = 1;
  clearlog();
  setpaths();
  readconfig();

  for (int& c : nationctl) c = 0;
  // Comes after readconfig so that options given here win over stored ones.
  scanargs(argc, argv);
  // The order matters: verify forces textonly, which then clears sounddriver, so a verify run
  // opens neither window nor sound.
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

  if (!textonly) {
    int w = fullscreen ? fsw : winw;
    int h = fullscreen ? fsh : winh;
    if (svc.openwindow("Zazeroved UZ", w, h, bitplanes, 1, 1, fullscreen) == 0) {
      fatal("Failed to init OpenGL");
    }
    svc.setdisplaysizes(fsw, fsh, winw, winh);
    svc.loadgraphics();
  }

  if (sounddriver != 0) {
    dbgprint("-- sound_init --\n");
    svc.startsound(sounddriver, datapath);
  }

  svc.startnetwork();
  svc.setmastervolume(50);
  svc.setguisounds(-1, 6, 5);
  svc.setguivolumes(clickvol, clickvol, clickvol);
  svc.setdisplaysettings(fade, fastgrx);
  resetgeneral();
  svc.setgraphicsquality(gfxdetail);
  if (fastgrx == 1) svc.setbattleswitch(0, 1);
  if (fastgrx > 0) svc.setbattleswitch(1, 0);

  if (textonly && tcpmode != 1 && !superhost && !verify) {
    fatal("Text only mode can only be used with --tcpserver");
  }
  if (doperftest) {
    svc.runperftest();
    fatal("");
  }

  general_init();

  if (!fastgrx && !textonly && gfxdetail == -1) firststart();

  start();
  return 0;
}
