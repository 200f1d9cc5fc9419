// The census of the squad numbers held in commanders' squad slots: its
// answers match the commander table.
#include <gtest/gtest.h>

#include <vector>

#include "core/records.h"
#include "core/runtime.h"
#include "core/squads.h"

namespace {

struct HeldCensus : ::testing::Test {
  void SetUp() override {
    resetgame(1);
    setfatalcatch(1);
    // Commanders 0..2 with one number each; 2 has no unit.
    for (int32_t c = 0; c < 3; c++) {
      com[c].unr = c;
      for (int16_t& q : com[c].squads) q = -1;
    }
    com[0].squads[0] = 100;
    com[1].squads[4] = 101;
    com[2].squads[2] = 102;
    com[2].unr = -1;
    highestcom = 2;
  }
  void TearDown() override {
    heldcensusstop();
    heldcensuscheck = 0;
    setfatalcatch(0);
    resetgame(1);
  }
  // squadheld of the numbers 99..103.
  static std::vector<int32_t> held() {
    std::vector<int32_t> v;
    for (int32_t n = 99; n <= 103; n++) v.push_back(squadheld(n));
    return v;
  }
};

// The open commander's slots are read as they are and counted again when
// it is closed; a dead commander's slots hold nothing; a slot changed
// without opening its commander stops a checked answer.
TEST_F(HeldCensus, FollowsTheOpenCommander) {
  const std::vector<int32_t> walked = held();
  EXPECT_EQ(walked, (std::vector<int32_t>{0, 1, 1, 0, 0}));
  heldcensuscheck = 1;
  heldcensusstart();
  EXPECT_EQ(heldcensuson, 1);
  EXPECT_EQ(held(), walked);
  {
    heldcensusopening open(1);
    com[1].squads[4] = 103;
    com[1].squads[0] = 100;  // also held by commander 0
    EXPECT_EQ(held(), (std::vector<int32_t>{0, 1, 0, 0, 1}));
    com[1].squads[0] = -1;
  }
  EXPECT_EQ(held(), (std::vector<int32_t>{0, 1, 0, 0, 1}));
  com[0].squads[0] = -1;  // not opened
  try {
    squadheld(100);
    ADD_FAILURE() << "no stop";
  } catch (const fatal_stop& e) {
    EXPECT_STREQ(e.what(), "held census out of step");
  }
  heldcensusstop();
  EXPECT_EQ(held(), (std::vector<int32_t>{0, 0, 0, 0, 1}));
  // A census stopped while a commander is open leaves nothing behind for
  // the next one.
  heldcensusstart();
  heldcensusopen(1);
  heldcensusstop();
  heldcensusclose(1);
  heldcensusstart();
  EXPECT_EQ(held(), (std::vector<int32_t>{0, 0, 0, 0, 1}));
}

}  // namespace
