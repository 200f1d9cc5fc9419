#include "app/services.h"

#include "core/services.h"
#include "host/progress.h"
#include "gfx/sound.h"
#include "gfx/sprites.h"
#include "gfx/video.h"
#include "gui/display.h"

// Sounds and fades through the mixer.
static int playsample(int n, int volume, int pan, int loop) { return sound_play(n, volume, pan, loop); }
static void fadeall(float rate) { sound_fade(-1, -1, 0, rate); }

// Graphics resources first, then the video and audio layer.
static void closeclient() {
  flushopengl();
  quitsdl();
}

void installservices() {
  // The display's boxes, screens and battle view are not built yet: those
  // entries stay headless.
  const services& h = headlessservices;
  svc = services{
      .showerror = h.showerror,
      .closedisplay = closeclient,
      .showmessage = h.showmessage,
      .playsound = playsample,
      .showunitbox = h.showunitbox,
      .chooseunit = h.chooseunit,
      .askleavebehind = h.askleavebehind,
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
