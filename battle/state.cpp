// The battle's global state.
#include "battle/state.h"

#include "core/records.h"
#include "core/runtime.h"

int32_t btlland = -1;
int32_t btldefender = -1, btlattacker = -1;
int32_t laststand_def = 0, laststand_att = 0;
int32_t btlfort = 0;
int32_t btlround = 0;
int32_t btltick = 0;
int32_t btlspeed = 100;
int32_t showbattle = 0, btlabortable = 0, btlabort = 0, showfromround = 0;
int32_t btlwater = 0;
int32_t deployleft = 0, deployright = 0;
int16_t overkill[btlsides];
int32_t routedside = -1;
int32_t brokencount[2];
int32_t avengerstrikes[2];
int32_t sharkround = 0;
int32_t blastland = -1;
int32_t btlshapes[maxbtlshapes];
int32_t highestbtlshape = -1;
int16_t founditems[maxfounditems];
int16_t foundowner[maxfounditems];
int16_t highestfounditem = -1;

// 0 for the attacker, 1 for the defender, -1 for any other side.
int32_t sideindex(int32_t side) {
  if (side == btlattacker) return 0;
  if (side == btldefender) return 1;
  return -1;
}

static int32_t actedlist[maxunits];  // units whose acted may be 1
static uint8_t actedlisted[maxunits];
static int32_t actedcount = 0;
static int32_t actedknown = 0;  // 0: units off the list may have it set

// Sets the unit's acted flag and lists it.
void setacted(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "setacted: bad unr");
  unit[unr].acted = 1;
  if (actedlisted[unr]) return;
  actedlisted[unr] = 1;
  actedlist[actedcount++] = unr;
}

// Clears the listed units 0..highestunit (the whole table up to it when
// the list is not known to be complete); those above stay listed.
void clearacted() {
  if (!actedknown) {
    for (int32_t u = 0; u <= highestunit; u++) unit[u].acted = 0;
    actedknown = 1;
  }
  int32_t w = 0;
  for (int32_t i = 0; i < actedcount; i++) {
    const int32_t u = actedlist[i];
    if (u <= highestunit) {
      unit[u].acted = 0;
      actedlisted[u] = 0;
    } else {
      actedlist[w++] = u;
    }
  }
  actedcount = w;
}

void actedunknown() { actedknown = 0; }
