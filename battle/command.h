// The command phase of a side's turn: pre-battle orders from the army
// screen's settings, the review of orders, default orders, commanders'
// battle scripts and own orders, and the choice of targets.
#pragma once

#include <cstdint>

// Pre-battle orders of the side's squads. Fatal "po: bad m".
void po(int32_t side);
// The side's command phase; 1. Fatal "compturn: bad p".
int32_t compturn(int32_t side);
// Review of the side's orders. Fatal "roo: bad mnr".
void roo(int32_t side);
// A target for a unit whose order needs one, or a default order.
void ensureorder(int32_t unr);
// The default order of a unit without one. Fatal "cro: bad m".
void cro(int32_t unr);
// The commander's unit's own order; 1. Fatal "giveselford: bad cnr".
int32_t giveselford(int32_t cnr);
// The order for the unit's squad, or the unit alone for a commander or a
// unit without squad.
void putgrouporder(int32_t unr, int32_t order, int32_t a1, int32_t a2, int32_t a3);
// Every living unit of the squad gets the order.
void setsquadorder(int32_t snr, int32_t order, int32_t a1, int32_t a2, int32_t a3);

// ---- targets (targets.cpp) ----------------------------------------------------

// Target modes of gettarget: the conditions a target must meet (the kind
// searches apply only tgm_clear's, the fallback every mode's). A missile
// weapon of attack above 20 turns tgm_clear into tgm_missile and
// tgm_clearinrange into tgm_inrange; from tgm_clear on, a weapon that spares
// the mindless passes them over.
constexpr int32_t tgm_any = 0;           // any enemy
constexpr int32_t tgm_clear = 1;         // not outnumbered where it stands: a shot that spares friends
constexpr int32_t tgm_missile = 2;       // any enemy for the asker's missile weapon
constexpr int32_t tgm_clearinrange = 3;  // tgm_clear and within the weapon's range
constexpr int32_t tgm_inrange = 4;       // within the weapon's range

// An enemy of side for unit unr by target kind (tk_*) and mode (tgm_*), -1.
int32_t gettarget(int32_t side, int32_t kind, int32_t unr, int32_t mode);
