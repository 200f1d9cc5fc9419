// Room in the unit table for the host phases that create units.
#include "host/room.h"

#include "core/records.h"

// The free slots above highestunit suffice, or the walk up to it finds n
// dead units (the two counts are not added): 1, else 0.
int32_t roomforunits(int32_t n) {
  if (maxunits - 1 - highestunit >= n) return 1;
  int32_t dead = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp < 1 && ++dead >= n) return 1;
  return 0;
}
