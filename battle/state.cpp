// The battle's global state.
#include "battle/state.h"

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
