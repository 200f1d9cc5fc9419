// Minimal forms of the engine's spell functions, so that a battle sets up
// and runs to its end while spell casting is still being built. Each keeps
// the final interface; what it leaves out is said beside it.
#pragma once

#include <cstdint>

// Area effect around a square. Leaves out: the effect (0).
int32_t blastsqr(int32_t unr, int32_t x, int32_t y, int32_t dmg, int32_t aoe, int32_t effect,
                 int32_t flags, int32_t sprite, int32_t duration, int32_t pen, int32_t path);
// Spells: casting (refused: -1), the commander's choice (-9: nothing worth
// casting), scoring (0) and the per-turn answers.
int32_t castspell(int32_t cnr, int32_t spellnr, int32_t gems, int32_t x, int32_t y, int32_t mode,
                  int32_t sound);
int32_t com_castspl(int32_t cnr, int32_t favspell, int32_t sound, int32_t round, int32_t mayusegems);
int32_t evalspell(int32_t cnr, int32_t spellnr, int32_t isitem, int32_t round, int32_t mayusegems,
                  int32_t* x, int32_t* y);
void clearspellaicache();
// Communion masters standing in a land (none yet) and the item spells a
// commander can cast (none yet).
int32_t commasters(int32_t lnr);
int32_t gispl(int32_t cnr, int32_t n);
