// Province-to-province path finding on the world map: which neighbour an
// army steps into toward a destination, and whether the destination is in
// reach this turn. Distances are in move cost units, 100 a whole turn's
// movement; a destination is in reach when its distance stays below 101.
#pragma once

#include <cstdint>

#include "core/records.h"

// ---- movement bits: what an army can do, as the path finder reads it -----
constexpr uint32_t mb_points = 0xff;      // map move points 0..255
constexpr uint32_t mb_sea = 0x100;        // may enter the sea
constexpr uint32_t mb_land = 0x200;       // may move on land
constexpr uint32_t mb_fly = 0x400;        // flies
constexpr uint32_t mb_vanheim = 0x800;    // owner is nation 11
constexpr uint32_t mb_forest = 0x1000;    // forest survival
constexpr uint32_t mb_mountain = 0x2000;  // mountain survival
constexpr uint32_t mb_waste = 0x4000;     // waste survival (no cost rule reads it)
constexpr uint32_t mb_swamp = 0x8000;     // swamp survival

// A land the flood did not reach.
constexpr int16_t aidist_none = 9999;

// Distance of each land to the destination of the last findpath; valid
// until the next search.
extern int16_t aidist[maxlands];

// Cost for an army of kingdom knr with movebits mb of entering land lnr:
// 999 without move points or at sea without mb_sea, 100 / points where it
// moves freely, else 100. Fatal "ai_movecost: bad lnr".
int32_t ai_movecost(int32_t knr, int32_t lnr, uint32_t mb);

// Sets aidist[lnr] = dist and floods outward: a land the army may enter
// gets the cheapest distance through lands below limit, where it lowers the
// table's value. Fatal "ai_setdist: bad lnr".
void ai_setdist(int32_t knr, int32_t lnr, uint32_t mb, int32_t dist, int32_t limit);

// The neighbour of from to step into toward to (0 none); *ok = 1 when to is
// in reach this turn. A foreign destination that is not a neighbour is
// searched for flyers only. Fatal "findpath: bad from" / "findpath: bad to".
int32_t findpath(int32_t knr, int32_t from, int32_t to, uint32_t mb, int32_t* ok);

// The farthest land on the way to lnr that the move rule accepts for
// commander cnr this turn, 0 none. The walk stops after highestland steps.
int32_t ai_moveto(int32_t cnr, int32_t lnr);

// 1 when the computer player may move or regroup commander cnr.
int32_t ai_comfree(int32_t cnr);
// moveclass(cnr), from the computer player's army cache while it is on.
uint32_t aimoveclass(int32_t cnr);
