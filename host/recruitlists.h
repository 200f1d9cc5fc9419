// Recruitment lists: the monster types a land can recruit, by the nation
// that holds its fort (its national list and theme), its population type,
// its known sites and its buildings; and the check of a land's queues that
// the orders intake makes against them.
#pragma once

#include <cstdint>

#include "core/records.h"

// The list csl fills: monster types, valid until the next csl call.
constexpr int32_t slistlen = 50;
extern int16_t slist[slistlen];
extern int32_t highestslist;  // -1 empty

// csl modes: below cm_coms units, from it on commanders.
constexpr int32_t cm_units = 0;          // units that can be recruited
constexpr int32_t cm_needtemple = 2;     // sacred units that cannot for lack of a temple
constexpr int32_t cm_coms = 10;          // commanders that can be recruited (the screen)
constexpr int32_t cm_aicoms = 11;        // the same as the computer player sees them
constexpr int32_t cm_needbuilding = 12;  // commanders that cannot for lack of a lab or temple

// Fills slist for land lnr in mode. Fatal "csl: bad lnr", "csl: bad player"
// (the fort holder), "slist overflow".
void csl(int32_t lnr, int32_t mode);
// Appends unit type mnr when the mode admits it. Fatal "slau: bad lnr",
// "slau: bad mnr".
void slau(int32_t lnr, int32_t mnr, int32_t mode);
// Appends commander type mnr when the mode admits it; mode 11 draws for a
// scout-like commander. Fatal "slac: bad lnr", "slac: bad mnr".
void slac(int32_t lnr, int32_t mnr, int32_t mode);
// 1 when kingdom knr's Vyrlance theme forbids type mnr. Fatal "forbunit: bad player".
int32_t forbunit(int32_t knr, int32_t mnr);

// 1 when land lnr's queues as an orders file left them may stand: counts
// 0..50, and a changed queue holds only types csl offers there (modes 0 and
// 10) with the land as the world has it (was). Draws nothing.
int32_t queuesok(int32_t lnr, const land_t& was);
