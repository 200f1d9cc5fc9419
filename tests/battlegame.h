// The tool's fixture game loaded for tests that fight battles in the host:
// the battle maps written into the scratch data directory, the world read
// and its messages cleared, the clock and the generator fixed.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "battle/mapgen.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/rnd.h"
#include "tests/hostgame.h"

// A commander of owner in lnr on order, with n spearmen in its first squad
// (attacking).
inline int32_t testarmy(int32_t owner, int32_t lnr, int32_t n, int32_t order = oc_defend) {
  constexpr int32_t spearman = 1, leadertype = 34;
  const int32_t c = newcom(leadertype, owner);
  const int32_t cu = com[c].unr;
  unit[cu].lnr = unit[cu].home = static_cast<int16_t>(lnr);
  com[c].ordercode = static_cast<int8_t>(order);
  const int32_t s = newsquadnr(owner);
  com[c].squads[0] = static_cast<int16_t>(s);
  com[c].sqord[0] = cs_attack;
  newunits(spearman, owner, n, lnr, s);
  return c;
}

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
