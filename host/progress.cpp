// The waiting screen's state and pacing, and the sound fade-out.
#include "host/progress.h"

#include <algorithm>
#include <cstring>

#include "core/clock.h"
#include "core/options.h"
#include "core/rnd.h"
#include "core/services.h"
#include "core/textutil.h"
#include "host/tips.h"

constexpr float opacitylow = 0.2f, opacityhigh = 1.0f;
constexpr float opacityrate = 0.4f;  // change per second
constexpr float fadeoutrate = -0.2f;  // volume per second

waitscreen_t waitscreen = {0, 0, "", "", 0, 0.75f, opacityrate};

static int64_t fixedticks = -1;

void setwaitticks(int64_t t) { fixedticks = t; }

// The tick count the screen paces itself by.
static uint32_t waitticks() {
  return fixedticks >= 0 ? static_cast<uint32_t>(fixedticks) : getticks();
}

// The entries of a tip list before its "end"; cap is the list's real size.
static int32_t counttips(const char* const* list, int32_t cap) {
  int32_t n = 0;
  while (n < cap && std::strcmp(list[n], "end") != 0) n++;
  return n;
}

// A random tip from the display generator: keyboardtipshare percent from
// the keyboard list, the rest from the play list.
static const char* picktip() {
  const int32_t nk = counttips(keyboardtips, nkeyboardtips);
  const int32_t np = counttips(playtips, nplaytips);
  if (crnd(100) < keyboardtipshare) return keyboardtips[crnd(nk)];
  return playtips[crnd(np)];
}

void startwaitscreen(const char* title, int32_t withtip) {
  if (textonly) return;
  waitscreen_t& w = waitscreen;
  if (withtip) mystrncpy(w.tip, picktip(), sizeof w.tip);
  svc.showprogress(progress_begin, nullptr, nullptr, w.opacity);
  mystrncpy(w.title, title ? title : "", sizeof w.title);
  w.lastdraw = static_cast<int32_t>(waitticks() - (waitinterval + 1));
  w.active = 1;
  w.withtip = withtip;
}

void refreshwaitscreen() {
  waitscreen_t& w = waitscreen;
  if (!w.active || textonly) return;
  const int32_t passed = static_cast<int32_t>(waitticks() - static_cast<uint32_t>(w.lastdraw));
  if (passed <= waitinterval) return;

  // The title pulses between opacitylow and opacityhigh.
  const int32_t d = std::min(passed, waitmaxstep);
  w.opacity = static_cast<float>(w.opacity + d * w.rate * 0.001);
  if (w.opacity > opacityhigh) {
    w.opacity = opacityhigh;
    w.rate = -opacityrate;
  }
  if (w.opacity < opacitylow) {
    w.opacity = opacitylow;
    w.rate = opacityrate;
  }
  svc.showprogress(progress_frame, w.title, w.withtip ? w.tip : nullptr, w.opacity);
  w.lastdraw = static_cast<int32_t>(static_cast<uint32_t>(w.lastdraw) + static_cast<uint32_t>(d));
}

void endwaitscreen() {
  if (!textonly) svc.showprogress(progress_end, nullptr, nullptr, waitscreen.opacity);
  waitscreen.active = 0;
}

void fadeoutall() {
  if (sounddriver) svc.fadesounds(fadeoutrate);
}

void fadeoutall2() { fadeoutall(); }
