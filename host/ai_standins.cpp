// Empty passes of army organisation and military tasks, until they are built.
#include "host/ai.h"

// These definitions let ai_turn run its full pass list: the void ones return without touching
// aigood, orders or gold, so a commander stays available to later passes, and the strength and
// unit counts are 0.
int32_t monsterstr(int32_t) { return 0; }
int32_t landstr(int32_t) { return 0; }
void splitsquads(int32_t) {}
void scpo(int32_t) {}
void fc(int32_t) {}
void cfc(int32_t) {}
void ai_formation(int32_t) {}
void ai_armies(int32_t) {}
void ai_depositgems(int32_t) {}
void ai_topupgems(int32_t, int32_t) {}

void ai_breaksiege(int32_t) {}
void ai_stormcastle(int32_t) {}
void ai_attack(int32_t) {}
void ai_movetofront(int32_t) {}
void ai_assassins(int32_t) {}
void ai_sneak(int32_t) {}
void ai_randmove(int32_t) {}
void ai_movetoarmies(int32_t) {}
void ai_patrol(int32_t) {}
void ai_arena(int32_t) {}
void ai_magnet(int32_t, int32_t, int32_t) {}
// -1 is no valid land index; ai_hostileland and ai_canenter stop fatally on it, so test the result
// first.
int32_t ai_findfront(int32_t, int32_t, int32_t, uint32_t) { return -1; }
// Returning the starting land keeps a valid lnr valid.
int32_t ai_randwalk(int32_t lnr, int32_t, uint32_t) { return lnr; }
int32_t ai_sneaktarget(int32_t, int32_t lnr, uint32_t) { return lnr; }
int32_t landfreeunits(int32_t) { return 0; }
