/*
 * Keeps a short scroll of battle messages and a queue of sounds waiting for their tick, and passes
 * display requests on to svc. A sound takes two steps: delaysound stamps it with a due tick, and
 * later calls of playdelayedsounds hand it to svc once that tick is reached. Both share
 * highestdelayed, which bounds every scan of the queue.
 */
#include "battle/view.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/clock.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "battle/grid.h"
#include "battle/state.h"

static char msglines[battlemsglines][battlemsglen + 1];

void battlemsg(const char* format, ...) {
  char buf[battlemsglen + 1];
  va_list ap;
  va_start(ap, format);
  vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  // The test is on the formatted text, so "%s" with an empty string clears the list too.
  if (buf[0] == 0) {
    std::memset(msglines, 0, sizeof msglines);
    return;
  }
  for (int32_t i = 0; i < battlemsglines - 1; i++) std::memcpy(msglines[i], msglines[i + 1], sizeof msglines[i]);
  std::memcpy(msglines[battlemsglines - 1], buf, sizeof buf);
}

const char* battlemsgline(int32_t i) {
  if (i < 0 || i >= battlemsglines) return "";
  return msglines[i];
}

struct delayedsound {
  int32_t sound;  // -1 free
  int32_t volume, pan;
  uint32_t due;   // tick time to play at
};
static delayedsound soundq[maxdelayedsounds];
// Highest slot in use, -1 when the queue is empty. Entries above it are stale and are written
// before they are read again, so clearing only has to reset this mark.
static int32_t highestdelayed = -1;
static int32_t skiptoggle = 0;

void delaysound(int32_t n, int32_t volume, int32_t pan) {
  // A draw of 200 at btlspeed 50 gives 400 ms; a speed of zero or less counts as 100.
  const int32_t delay = rnd(275) * 100 / (btlspeed > 0 ? btlspeed : 100);
  // The mark is tested, not the number of waiting sounds, so freed slots below it still count.
  // After a reset the first request over the limit is dropped and the next one queued.
  if (highestdelayed >= 1) {
    skiptoggle = !skiptoggle;
    if (skiptoggle) return;
  }
  int32_t slot = 0;
  while (slot <= highestdelayed && soundq[slot].sound >= 0) slot++;
  if (slot >= maxdelayedsounds) return;
  if (slot > highestdelayed) highestdelayed = slot;
  soundq[slot] = {n, volume, pan, getticks() + static_cast<uint32_t>(delay)};
}

void cleardelayedsounds() {
  highestdelayed = -1;
  skiptoggle = 0;
}

int32_t nbrofdelayedsounds() { return highestdelayed + 1; }

void playdelayedsounds() {
  if (!showbattle) return;
  const uint32_t now = getticks();
  for (int32_t i = 0; i <= highestdelayed; i++) {
    delayedsound& d = soundq[i];
    // The signed difference keeps the order right when the tick counter wraps: now 0xFFFFFFF0
    // against due 5 gives -21, so the sound still waits.
    if (d.sound < 0 || static_cast<int32_t>(now - d.due) < 0) continue;
    svc.playsound(d.sound, d.volume, d.pan, 0);
    d.sound = -1;
  }
  while (highestdelayed >= 0 && soundq[highestdelayed].sound < 0) highestdelayed--;
}

void drawbattle() {
  if (showbattle) svc.drawbattle();
}

void drawbattle_due() {
  if (showbattle) svc.drawbattledue(1);
}

void drawbattle_ms(int32_t ms) {
  if (showbattle && ms > 0) svc.drawbattlefor(ms);
}

void setbattlefog() {
  if (showbattle) svc.setbattlefog();
}

void battleintro(int32_t attacker, int32_t defender, int32_t titleland) {
  if (showbattle) svc.battleintro(attacker, defender, titleland);
}

void startbattlemusic(int32_t lnr) {
  if (showbattle) svc.playbattlemusic(lnr);
}

void placescenery(int32_t lnr) {
  if (showbattle) svc.placescenery(lnr);
}

void resetbattleleaves() { svc.resetleaves(); }

void clearterrmarks() { svc.clearterrainmarks(); }

void updwaitscreen() {
  if (!showbattle) svc.refreshwait();
}

void showsquareunits(int32_t x, int32_t y) {
  fatalif(!onfield(x, y), "showsquareunits: bad square");
  svc.showsquarebox(bg[x][y], bgslots);
}
