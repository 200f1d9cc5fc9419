// Strength measures of units and armies, used to compare forces.
#pragma once

#include <cstdint>

// A unit's strength, at least 5.
int32_t unitstr(int32_t unr);
// The commander's unit and the living units of its five squads in its land.
// Fatal "comstr: bad unr".
int32_t comstr(int32_t cnr);
