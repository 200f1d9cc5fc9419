// The tool's fixture game loaded for tests that fight battles in the host:
// the battle maps written into the scratch data directory, the world read
// and its messages cleared, the clock and the generator fixed.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "battle/mapgen.h"
#include "core/msg.h"
#include "core/rnd.h"
#include "tests/hostgame.h"

class BattleGameTest : public HostGameTest {
 protected:
  static constexpr int32_t seed = 7;

  void SetUp() override {
    HostGameTest::SetUp();
    mkdir(path("data").c_str(), 0700);
    ASSERT_GT(writebattlemaps(path("data").c_str()), 0);
    loadworld();
    clearmsgs();
    setrndclock(seed);
    seedrnd(seed);
  }
};
