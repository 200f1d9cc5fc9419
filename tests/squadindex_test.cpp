// The squad index kept while a battle runs: its walks match the unit table.
#include <gtest/gtest.h>

#include <vector>

#include "core/records.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/squads.h"

namespace {

// Every test of the suite walks squads and the roster with the checks on,
// so a battle that changes a unit behind their back stops the test.
struct squadcheck : ::testing::Environment {
  void SetUp() override {
    sqindexcheck = 1;
    rostercheck = 1;
  }
};
const auto* const squadcheckenv = ::testing::AddGlobalTestEnvironment(new squadcheck);

struct SquadIndex : ::testing::Test {
  void SetUp() override {
    sqindexcheck = 1;  // other suites' teardowns may have turned it off
    resetgame(1);
    setfatalcatch(1);
    // Units 0..9: squads 7 and 8 alternate, unit 4 is dead, 9 has none.
    for (int32_t u = 0; u < 10; u++) {
      unit[u].hp = u == 4 ? 0 : 5;
      unit[u].snr = static_cast<int16_t>(u == 9 ? -1 : 7 + u % 2);
    }
    highestunit = 9;
  }
  void TearDown() override {
    while (sqindexon) sqindexstop();
    setfatalcatch(0);
    resetgame(1);
  }
  static std::vector<int32_t> walk(int32_t snr) {
    std::vector<int32_t> v;
    eachsquadunit(snr, [&](int32_t u) {
      v.push_back(u);
      return 0;
    });
    return v;
  }
};

TEST_F(SquadIndex, WalksMatchTheTableAsNumbersChange) {
  const std::vector<int32_t> plain7 = walk(7);
  sqindexstart();
  EXPECT_EQ(walk(7), plain7);
  EXPECT_EQ(walk(7), (std::vector<int32_t>{0, 2, 4, 6, 8}));
  EXPECT_EQ(firstsquadunit(8), 1);
  EXPECT_EQ(nbrofsquadunits(7), 4);  // the dead unit is filed, not counted

  setsnr(1, 7);   // moves into the middle of squad 7
  setsnr(9, 8);   // joins from no squad, at the end
  setsnr(0, -1);  // leaves
  EXPECT_EQ(walk(7), (std::vector<int32_t>{1, 2, 4, 6, 8}));
  EXPECT_EQ(walk(8), (std::vector<int32_t>{3, 5, 7, 9}));
  EXPECT_EQ(firstsquadunit(8), 3);
  clearunit(2);
  EXPECT_EQ(walk(7), (std::vector<int32_t>{1, 4, 6, 8}));

  // Units above highestunit are not walked; a walk stops when told.
  highestunit = 6;
  EXPECT_EQ(walk(7), (std::vector<int32_t>{1, 4, 6}));
  int32_t seen = 0;
  eachsquadunit(7, [&](int32_t) { return ++seen == 2; });
  EXPECT_EQ(seen, 2);
  sqindexstop();
  EXPECT_EQ(walk(7), (std::vector<int32_t>{1, 4, 6}));
}

TEST_F(SquadIndex, NestedStartsAndAChangeBehindItsBack) {
  sqindexstart();
  sqindexstart();
  sqindexstop();
  EXPECT_EQ(sqindexon, 1);
  unit[3].snr = 7;  // not through setsnr
  try {
    walk(7);
    ADD_FAILURE() << "no stop";
  } catch (const fatal_stop& e) {
    EXPECT_STREQ(e.what(), "squad index out of step");
  }
  sqindexstop();
  EXPECT_EQ(sqindexon, 0);
  EXPECT_EQ(walk(7), (std::vector<int32_t>{0, 2, 3, 4, 6, 8}));
}

// A walk that takes each unit it meets out of the squad goes on to the next
// one, as the walk over the table does.
TEST_F(SquadIndex, AWalkMayTakeItsUnitOutOfTheSquad) {
  for (const int32_t indexed : {0, 1}) {
    SetUp();
    if (indexed) sqindexstart();
    std::vector<int32_t> left;
    eachsquadunit(7, [&](int32_t u) {
      left.push_back(u);
      setsnr(u, -1);
      return 0;
    });
    EXPECT_EQ(left, (std::vector<int32_t>{0, 2, 4, 6, 8})) << indexed;
    EXPECT_TRUE(walk(7).empty()) << indexed;
    EXPECT_EQ(walk(8), (std::vector<int32_t>{1, 3, 5, 7})) << indexed;
    while (sqindexon) sqindexstop();
  }
}

}  // namespace
