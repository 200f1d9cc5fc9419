#include "app/services.h"

#include "core/services.h"
#include "host/progress.h"
#include "gfx/video.h"
#include "gui/display.h"

// Graphics resources first, then the video and audio layer.
static void closeclient() {
  flushopengl();
  quitsdl();
}

void installservices() {
  // The display's boxes, sounds, screens and battle view are not built
  // yet: those entries stay headless.
  const services& h = headlessservices;
  svc = services{
      .showerror = h.showerror,
      .closedisplay = closeclient,
      .showmessage = h.showmessage,
      .playsound = h.playsound,
      .showunitbox = h.showunitbox,
      .chooseunit = h.chooseunit,
      .askleavebehind = h.askleavebehind,
      .showprogress = h.showprogress,
      .fadesounds = h.fadesounds,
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
  };
}
