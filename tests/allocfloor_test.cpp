// The allocation floor: while a battle has the world parked, new units and
// commanders land above the parked slots, the full-table search included.
#include <gtest/gtest.h>

#include <string>

#include "core/create.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t trooper = 1090;  // plain unit type
constexpr int32_t captain = 1091;  // plain commander type

class AllocFloor : public ::testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> mons{monster};
  tableguard<magicskill_t, maxmagicskills> skills{magicskill};
  int32_t oldlevel = dbglevel;

  void SetUp() override {
    setfatalcatch(1);
    resetgame(1);
    clearallocfloor();
    for (int32_t t : {trooper, captain}) {
      monster_t& m = monster[t];
      m.flags = m.flags2 = 0;
      m.hp = 10;
      for (int32_t i = 0; i < 6; i++) m.speck[i] = 0, m.specv[i] = 0;
    }
    for (magicskill_t& s : magicskill)
      if (s.mnr == trooper || s.mnr == captain) s.mnr = 2499;
    setrndstate({0, 0, 0});
  }
  void TearDown() override {
    clearallocfloor();
    dbglevel = oldlevel;
    setfatalcatch(0);
  }
  // The battle's units after parking: units 0..living-1 alive, the rest of
  // the table free, highestunit lowered to the last living one.
  static void parked(int32_t living, int32_t coms) {
    for (int32_t u = 0; u < living; u++) unit[u].hp = 5;
    highestunit = living - 1;
    for (int32_t c = 0; c < coms; c++) {
      com[c].unr = static_cast<int16_t>(c);
      unit[c].cnr = c;
    }
    highestcom = coms - 1;
  }
};

TEST_F(AllocFloor, SmallWorldAllocatesAboveTheFloor) {
  parked(6, 2);
  com[0].unr = -1;  // a free commander slot under the floor
  unit[0].cnr = -1;
  setallocfloor(100, 10);
  EXPECT_EQ(newunit(trooper, 0), 101);
  const int32_t c = newcom(captain, 1);
  EXPECT_EQ(c, 11);
  EXPECT_EQ(com[c].unr, 102);
  EXPECT_EQ(highestunit, 102);
  EXPECT_EQ(highestcom, 11);
  // A gang's units and commander go through the same allocation.
  const int32_t g = popgang(trooper, captain, 3, 2, 7);
  EXPECT_EQ(g, 12);
  for (int32_t u = 0; u <= 100; u++) EXPECT_NE(unit[u].lnr, 7) << u;
  // Without the floor the free slots below come back into use.
  clearallocfloor();
  EXPECT_EQ(newcom(captain, 1), 0);
}

// With the floor at or above the search threshold the search for a free
// slot starts just above the floor, never at 0.
TEST_F(AllocFloor, FullTableSearchStaysAboveTheFloor) {
  parked(50, 0);
  for (int32_t u = 0; u < 50; u++) unit[u].hp = 0;  // every low slot dead
  setallocfloor(10000, -1);
  EXPECT_EQ(newunit(trooper, 0), 10001);
  EXPECT_EQ(newunit(trooper, 0), 10002);
  unit[10001].hp = 0;  // a battle casualty above the floor is reused
  EXPECT_EQ(newunit(trooper, 0), 10001);
  EXPECT_EQ(newunit(trooper, 0), 10003);

  // Full above the floor: no slot, though every one below is free.
  resetgame(1);
  const int32_t floor = maxunits - 3;
  highestunit = maxunits - 1;
  unit[maxunits - 2].hp = unit[maxunits - 1].hp = 5;
  setallocfloor(floor, -1);
  dbglevel = 1;
  EXPECT_EQ(newunit(trooper, 0), -1);
  EXPECT_NE(fx_readlog().find("Warning: Out of units!!!!\n"), std::string::npos);
  EXPECT_EQ(newcom(captain, 0), -1);
  unit[maxunits - 1].hp = 0;
  EXPECT_EQ(newunit(trooper, 0), maxunits - 1);
  setallocfloor(maxunits - 1, -1);
  EXPECT_EQ(newunit(trooper, 0), -1);
  for (int32_t u = 0; u <= floor; u++) ASSERT_LT(unit[u].hp, 1) << u;
}

TEST_F(AllocFloor, FullCommanderTableAboveTheFloor) {
  parked(1, 1);
  setallocfloor(-1, maxcoms - 2);
  EXPECT_EQ(newcom(captain, 0), maxcoms - 1);
  const int32_t before = highestunit;
  EXPECT_EQ(newcom(captain, 0), -1);
  EXPECT_EQ(highestunit, before + 1);  // the unit made for it stays
  EXPECT_EQ(com[1].unr, -1);
}

TEST_F(AllocFloor, ScopeRestoresTheFloorBefore) {
  parked(3, 0);
  {
    allocfloorscope outer(50, -1);
    {
      allocfloorscope inner(80, -1);
      EXPECT_EQ(newunit(trooper, 0), 81);
    }
    highestunit = 2;
    EXPECT_EQ(newunit(trooper, 0), 51);
  }
  highestunit = 2;
  EXPECT_EQ(newunit(trooper, 0), 3);
  EXPECT_EQ(fx_fatalmessage([] { setallocfloor(-2, -1); }), "setallocfloor: bad floor");
  EXPECT_EQ(fx_fatalmessage([] { setallocfloor(maxunits, -1); }), "setallocfloor: bad floor");
  EXPECT_EQ(fx_fatalmessage([] { setallocfloor(-1, maxcoms); }), "setallocfloor: bad floor");
}

}  // namespace
