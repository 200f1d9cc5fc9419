// Room in the unit table for the host phases that create units.
#pragma once

#include <cstdint>

// 1 when n more units can be made: the slots above highestunit, or else the
// dead units at or below it, number at least n; else 0.
int32_t roomforunits(int32_t n);
