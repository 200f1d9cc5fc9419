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
// An enemy of side for unit unr by target kind (0..9) and mode (0..4), -1.
int32_t gettarget(int32_t side, int32_t kind, int32_t unr, int32_t mode);
