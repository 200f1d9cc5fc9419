// The end of a battle: closing turns, temporary units and squads removed,
// experience, the units that left the field, shapes reverted, blood slaves
// home, found items handed out, spent enchantments ended. And the random
// pickers of commanders and units in a land.
#pragma once

#include <cstdint>

// Closing turns and the clean-up after the battle; btlland -1 after.
void battleaftermath();
// A random commander with a living unit in the land, of owner (any when
// owner < 0); noncombatants only with takenoncombatants set. -1 none.
// Fatal "randcom: bad lnr".
int32_t randcom(int32_t lnr, int32_t owner, int32_t takenoncombatants);
// The same among commanders not of owner. Fatal "randenmcom: bad lnr".
int32_t randenmcom(int32_t lnr, int32_t owner, int32_t takenoncombatants);
// A random living unit in the land not of owner. Fatal "randenmunit: bad lnr".
int32_t randenmunit(int32_t lnr, int32_t owner);
// A random living unit in the land of owner (-1 any). Fatal "randomunit: bad lnr".
int32_t randomunit(int32_t lnr, int32_t owner);
