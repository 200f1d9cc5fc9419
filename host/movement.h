// The movement phase: friendly moves, armies that meet on the way, attack
// moves with their war declarations and the battles they cause; the units
// that fled a battle finding a new land; counting units. host_move, the
// phase itself, is declared in host/phases.h.
#pragma once

#include <cstdint>

// a1 of a patrol that began this turn through Move and Patrol: it does not
// search its land until the next turn.
constexpr int16_t newpatrol = 666;

// Places every living unit that fled a battle (land -10) in a random own
// neighbour of the land it fled (its a1); one with none dies.
void fleeunits();

// 1 when fleeing unit unr may flee into land lnr: an own land, a sea land
// only for a unit that can enter the sea, a land one never for a sea-bound
// type. Fatal "canfleeto: bad unr" / "canfleeto: bad lnr" outside the tables.
int32_t canfleeto(int32_t unr, int32_t lnr);

// The living units of monster type mnr (< 0 any) in land lnr (-1 any) of
// owner knr (-1 any); unless all is 1 without non-combatants and illusions.
// Fatal "mc: bad m" for a counted unit with a type outside the table.
int32_t mc(int32_t mnr, int32_t lnr, int32_t knr, int32_t all);
