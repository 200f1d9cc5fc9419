// Enchantments in force: their turn effects (the phase host_ench in
// host/phases.h), the arena death match, expiry, the astral cord and the
// vanishing of unique items.
#pragma once

#include <cstdint>

// Set by the arena wish: the next enchantment phase opens an arena.
extern int16_t arenawished;
// The nation that last lost an item to vanishitem, -1 none.
extern int32_t vanishedfrom;

// Enchantment numbers of the turn effects.
constexpr int32_t ench_wrathofgod = 14, ench_arcanenexus = 19, ench_enchantedforest = 24;
constexpr int32_t ench_purgatory = 26, ench_seaofice = 28, ench_burdenoftime = 29;
constexpr int32_t ench_giftofhealth = 30, ench_astralprojection = 37, ench_arena = 38;
constexpr int32_t ench_loominghell = 42, ench_armada = 43, ench_lureofdeep = 50;
constexpr int32_t ench_melancholia = 72, ench_wildhunt = 75, ench_strands = 79;

// Order code of a champion in the arena.
constexpr int32_t ord_arena = 49;

// One band of the Ghost Ship Armada.
struct armadaband_t {
  int32_t comtype;      // its commander's monster type
  int32_t count;        // buccaneers
  const char* name;
  const char* items[3]; // nullptr ends
  int32_t cord;         // the commander's own battle order
  int32_t sqx, sqy;     // first squad offset; 0 0 keeps the default
};
constexpr int32_t narmadabands = 5;
extern const armadaband_t armadabands[narmadabands];

// One of the forces Utterdark sends: r = rnd(3) picks the row.
struct utterforce_t {
  int32_t type, comtype;    // units and their leader (-1 none)
  int32_t die, plus;        // count openroll(die) + plus; die 0: plus alone
  int32_t type2, die2, plus2;  // a second leaderless group, type2 -1 none
};
constexpr int32_t nutterforces = 3;
extern const utterforce_t utterforces[nutterforces];

// The Wild Hunt's pack and its leader.
struct wildhunt_t {
  int32_t wolftype, wolves;
  int32_t houndtype, leadertype, hounds;
  const char* name;
  const char* items[2];
  int32_t naturegems, earthgems, cord;
};
extern const wildhunt_t wildhunt;

// 1 when an enemy in lnr found and cut scrying commander cnr's astral cord,
// else 0. report is a message to append to, -1 to open one when needed.
// Fatal "acc: bad unr" when cnr has no unit.
int32_t acc(int32_t cnr, int32_t lnr, int32_t report);
// Takes unique item inr from whoever holds it: the commander that lost it,
// -2 a treasury, -1 nobody. With report set the loser is told.
int32_t vanishitem(int32_t inr, int32_t report);

// The turn effects of the global enchantments, in phase order
// (host/enchantments_globals.cpp).
void ench_strandsfx();
void ench_wrathfx();
void ench_lurefx();
void ench_nexusfx();
void ench_forestfx();
void ench_healthfx();
void ench_purgatoryfx();
void ench_hellfx();
void ench_burdenfx();
void ench_foulairfx();
void ench_armadafx();
void ench_wildhuntfx();
void ench_utterdarkfx();
// The province enchantments' turn effects (host/enchantments_land.cpp).
void ench_melancholiafx();
void ench_corruptionfx();
void ench_projectionfx();
// The arena death match.
void ench_arenafx();
// Counts every enchantment down and ends those run out.
void expireench();
