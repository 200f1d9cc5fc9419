// The game executable: installs the display, sound and network services,
// then runs the program.
#include "core/runtime.h"
#include "core/services.h"
#include "core/startup.h"
#include "gfx/sound.h"
#include "gfx/video.h"
#include "gui/display.h"
#include "gui/gui.h"
#include "net/tcp.h"

static void installservices() {
  svc.releasegraphics = flushopengl;
  svc.shutdowndisplay = quitsdl;
  svc.openwindow = InitVideo;
  svc.setdisplaysizes = [](int fw, int fh, int ww, int wh) {
    setfullscreensize(fw, fh);
    setwindowsize(ww, wh);
  };
  svc.loadgraphics = InitGLStuff;
  svc.startsound = sound_init;
  svc.setmastervolume = sound_setvolume;
  svc.setguisounds = setguisounds;
  svc.setguivolumes = setguivolumes;
  svc.setdisplaysettings = [](int fade, int fastgrx) {
    guifade = fade;
    guifastgrx = fastgrx;
  };
  svc.setgraphicsquality = SetGraphicsQuality;
  svc.setbattleswitch = [](int which, int on) {
    fatalif(which < 0 || which > 1, "setbattleswitch: bad switch");
    battleswitch[which] = on;
  };
  svc.startnetwork = tcp_init;
}

int main(int argc, char** argv) {
  installservices();
  return vyr2_main(argc, argv);
}
