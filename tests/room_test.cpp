// The host's test for room in the unit table: free slots above the highest
// unit first, else the dead units at or below it.
#include <gtest/gtest.h>

#include "core/records.h"
#include "host/room.h"

namespace {

struct roomcase {
  int32_t above;  // free slots above highestunit
  int32_t dead;   // dead units among 0..highestunit (the lowest ones)
  int32_t n;
  int32_t want;
};

// A full table up to highestunit, so that above slots stay free, with the
// first dead units dead.
void filltable(int32_t above, int32_t dead) {
  resetgame(1);
  highestunit = maxunits - 1 - above;
  for (int32_t u = 0; u <= highestunit; u++) unit[u].hp = u < dead ? 0 : 5;
}

TEST(RoomForUnits, SlotsAboveThenDeadUnits) {
  const roomcase cases[] = {
      {10, 0, 10, 1},              // exactly n above
      {10, 0, 11, 0},              // one short above, nobody dead
      {9, 9, 10, 0},               // the two counts are not added
      {9, 10, 10, 1},              // n dead in the walk
      {0, 0, 1, 0},                // every slot used, no unit dead
      {0, 1, 1, 1},                // one dead unit is room for one
      {0, 0, 0, 1},                // nothing asked for
      {maxunits, 0, maxunits, 1},  // empty table: all slots above
      {maxunits, 0, maxunits + 1, 0},
  };
  for (const roomcase& c : cases) {
    filltable(c.above, c.dead);
    EXPECT_EQ(roomforunits(c.n), c.want)
        << "above " << c.above << " dead " << c.dead << " n " << c.n;
  }
  resetgame(1);
}

// Dead units anywhere up to highestunit count, and a negative hit point count
// as dead; a living unit at the top does not.
TEST(RoomForUnits, WalkCountsEveryDeadUnitUpToTheHighest) {
  filltable(0, 0);
  unit[0].hp = -3;
  unit[maxunits / 2].hp = 0;
  unit[maxunits - 2].hp = 0;
  EXPECT_EQ(roomforunits(3), 1);
  EXPECT_EQ(roomforunits(4), 0);
  unit[maxunits - 2].hp = 1;
  EXPECT_EQ(roomforunits(3), 0);
  resetgame(1);
}

}  // namespace
