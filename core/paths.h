// Weather and light in a land, the weapons a unit fights with, and a
// commander's effective level in a magic path.
#pragma once

#include <cstdint>

// The battle's weather flags, set when a battle is set up.
extern int32_t btlsnow, btlrain;

// Weather tests; never true for lnr < 0. A sea land is never stormy, snowy,
// rainy or misty, but can be dark.
int32_t isstorm(int32_t lnr);
int32_t issnow(int32_t lnr);
int32_t israin(int32_t lnr);
int32_t ismist(int32_t lnr);
int32_t isdark(int32_t lnr);
// 1 when the land is on the coast: not sea, with a sea neighbour.
int32_t lic(int32_t lnr);

// Fall-back melee weapons.
constexpr int32_t wpn_fist = 92, wpn_uselesskick = 346;

// Weapon number of the unit's n-th melee weapon (from 0), 0 past the last;
// a Fist or a Useless Kick when it has none.
int32_t gmw(int32_t unr, int32_t n);
// Weapon number of the unit's n-th missile weapon, 0 past the last.
int32_t getrangedweapon(int32_t unr, int32_t n);
// The shortest length among the unit's melee weapons, 100 with none.
int32_t minweaponlen(int32_t unr);

// The ten magic paths; gems exist for 0..7 (blood: blood slaves).
constexpr int32_t path_fire = 0, path_air = 1, path_water = 2, path_earth = 3, path_astral = 4;
constexpr int32_t path_death = 5, path_nature = 6, path_blood = 7, path_holy = 8, path_unholy = 9;
// Path numbers beyond the ten paths: sums and the better priest path.
constexpr int32_t path_sum8 = 53, path_priest = 54, path_sum10 = 55, path_sum7 = 56;

// Effective level of commander cnr in path p (0..9: fire, air, water, earth,
// astral, death, nature, blood, holy, unholy), or the sums 53 (paths 0..7),
// 55 (all ten), 56 (paths 0..6) and 54 (the higher of holy and unholy).
// Boosts and items only raise a path the commander has. At least 0.
int32_t getpathlevel(int32_t cnr, int32_t p);
// The kingdom's pretender level in path p as recorded at game creation;
// 0 outside kingdoms 0..16.
int32_t godpathlevel(int32_t knr, int32_t p);
// The highest getpathlevel in p among the kingdom's commanders with a living
// unit in the land; 0 when none.
int32_t bestpathinland(int32_t knr, int32_t lnr, int32_t p);
