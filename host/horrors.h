// Single combats away from the armies: monsters that attack one commander,
// the horrors drawn by magic and by horror marks, and void summoning. The
// phases host_horrorattacks and host_assassin are declared in host/phases.h.
#pragma once

#include <cstdint>

// Monster types the horrors and the void bring.
constexpr int32_t mon_lesserhorror = 307, mon_horror = 308, mon_doomhorror = 651;

// Global enchantment that makes horrors and the void more dangerous.
constexpr int32_t ench_horrors = 57;

// A commander that fights in land 0, with or without its guards.
struct landzerofighter {
  int32_t cnr;
  int32_t guards;
};
// Land 0 made a copy of land lnr (repland) held by nation owner, its fort
// holder too, for one battle against a commander.
void holdlandzero(int32_t lnr, int32_t owner);
// The battle in land 0 for land lnr: the n fighters come from lnr in order,
// fight it (no result reports, lnr on screen) and go back in the same
// order; land 0 is emptied after. The battle's value (host_battle's).
int32_t landzerobattle(int32_t lnr, const landzerofighter* f, int32_t n);

// nbr monsters of type mnr attack commander cnr alone in land 0, a copy of
// its land; the battle report (kind 4) goes to the commander's owner. Does
// nothing when the commander stands in no land 1..highestland, and calls
// the attack off when the attackers cannot enter a sea land.
void Monsterassassination(int32_t cnr, int32_t mnr, int32_t nbr);

// The cost of magic: gems of path spent by commander cnr count into
// magicused (not astral or blood) and may call a horror. Fatal "hgu: bad cnr".
void hgu(int32_t cnr, int32_t path, int32_t gems);

// One turn of void summoning by commander cnr standing in a void site.
// Fatal "h_vs: bad cnr".
void h_vs(int32_t cnr);

// The per mille chance that commander cnr's unit in land lnr is attacked by a
// horror this turn; ench57 is 1 while the horror enchantment is in force.
int32_t horrorchance(int32_t unr, int32_t lnr, int32_t ench57);

// The void creature for summoning strength s, its count die (n = roll(die),
// die 0 for exactly one) and its danger chance in percent.
struct voidrow {
  int32_t minstrength;  // the row holds s from here up to the next row's
  int32_t mnr;
  int32_t die;
  int32_t danger;
};
const voidrow& voidcreature(int32_t s);
