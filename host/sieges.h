// Sieges and building: labs, temples, forts and demolitions from the
// commanders' orders, and every siege's wear on the walls against the
// holders' repairs. build, the phase, is declared in host/phases.h.
#pragma once

#include <cstdint>

// A besieging unit's strength: strength squared / 10, +10 flying, +10 per
// point of ability 125.
int32_t unitsiegestr(int32_t unr);
// The land owner's units on Defend (by their own or their squad's
// commander) in the land: their unitsiegestr summed, / 10. Logged.
int32_t siegestr(int32_t lnr);
// A defending unit's repair: 1 when mindless, else strength squared / 10
// (+10 flying); +10 per point of ability 215.
int32_t unitdefstr(int32_t unr);
// The fort holder's plain units and commanders on Defend in the land:
// their unitdefstr summed, / 10. Logged.
int32_t desiegestr(int32_t lnr);
// The land owner's living units in the land that fight (not noncombatant),
// found through the per-land index while it is on. Fatal "nbrdefenders: bad lnr".
int32_t nbrdefenders(int32_t lnr);
