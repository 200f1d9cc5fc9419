#include "battle/view.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/rnd.h"
#include "battle/state.h"

static char msglines[battlemsglines][battlemsglen + 1];

void battlemsg(const char* format, ...) {
  char buf[battlemsglen + 1];
  va_list ap;
  va_start(ap, format);
  vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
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
  int32_t sound, volume, pan, delay;
};
static delayedsound soundq[maxdelayedsounds];
static int32_t highestdelayed = -1;
static int32_t skiptoggle = 0;

void delaysound(int32_t n, int32_t volume, int32_t pan) {
  const int32_t delay = rnd(275) * 100 / (btlspeed > 0 ? btlspeed : 100);
  if (highestdelayed >= 1) {
    skiptoggle = !skiptoggle;
    if (skiptoggle) return;
  }
  if (highestdelayed >= maxdelayedsounds - 1) return;
  highestdelayed++;
  soundq[highestdelayed] = {n, volume, pan, delay};
}

void cleardelayedsounds() {
  highestdelayed = -1;
  skiptoggle = 0;
}

int32_t nbrofdelayedsounds() { return highestdelayed + 1; }

void playdelayedsounds() {
  if (!showbattle) return;
}

void drawbattle() {}
void drawbattle_due() {}
void drawbattle_ms(int32_t) {}
void setbattlefog() {}
