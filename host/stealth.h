// Stealth: how well an army sneaks, how well a land's owner searches it, and
// the phase in which patrols and militia find the sneakers in their lands.
// host_destealth, the phase itself, is declared in host/phases.h.
#pragma once

#include <cstdint>

// 1 when a patrolling commander took part in the last destealthstr.
extern int16_t patrolfound;

// The sneaking strength of commander cnr's army: its stealth and stealth
// items, less for each unit of its squads beside it (little for a stealthy
// type). Fatal "stealthstr: bad cnr" outside 0..2499.
int32_t stealthstr(int32_t cnr);

// The strength with which the owner of land lnr searches it: its patrols
// (not those begun this turn), with militia set the local defence above 10,
// and the Eyes of God where their caster's Vyrlance rules; divided by 20.
// Fatal "destealthstr: bad lnr".
int32_t destealthstr(int32_t lnr, int32_t militia);

// The search of land lnr as the phase rolls it: destealthstr with militia
// and an open roll when above 0, less half the unrest above 5 (at most 50).
int32_t searchstr(int32_t lnr);
