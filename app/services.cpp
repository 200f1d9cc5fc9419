#include "app/services.h"

#include "core/services.h"
#include "host/progress.h"
#include "gfx/sound.h"
#include "gfx/sprites.h"
#include "gfx/video.h"
#include "gui/dialogs.h"
#include "gui/display.h"
#include "gui/gui.h"

// Sounds and fades through the mixer.
static int playsample(int n, int volume, int pan, int loop) { return sound_play(n, volume, pan, loop); }
static void fadeall(float rate) { sound_fade(-1, -1, 0, rate); }

// The text dialog; a video reset that leaves no choice counts as Cancel.
static int asktextline(const char* prompt, char* buffer, int n, int cancel) {
  const int r = asktext(prompt, buffer, n, cancel);
  if (r == 1) return 1;
  if (n > 0) buffer[0] = 0;
  return 0;
}

// Graphics resources first, then the video and audio layer.
static void closeclient() {
  flushopengl();
  quitsdl();
}

void installservices() {
  // The unit boxes, the progress screen and the battle view are not built
  // yet: those entries stay headless. The frame function runs the GUI.
  attachgui();
  const services& h = headlessservices;
  svc = services{
      .showerror = guierror,
      .closedisplay = closeclient,
      .showmessage = guimessage,
      .playsound = playsample,
      .showunitbox = h.showunitbox,
      .chooseunit = h.chooseunit,
      .askleavebehind = h.askleavebehind,
      .asktext = asktextline,
      .showprogress = h.showprogress,
      .fadesounds = fadeall,
      .drawbattle = h.drawbattle,
      .drawbattledue = h.drawbattledue,
      .drawbattlefor = h.drawbattlefor,
      .setbattlefog = h.setbattlefog,
      .resetleaves = h.resetleaves,
      .clearterrainmarks = h.clearterrainmarks,
      .placescenery = h.placescenery,
      .battleintro = h.battleintro,
      .playbattlemusic = h.playbattlemusic,
      .showsquarebox = h.showsquarebox,
      .refreshwait = refreshwaitscreen,
      .replacedsprites = flushsprites,
  };
}
