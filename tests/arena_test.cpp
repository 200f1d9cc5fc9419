// The arena death match fought through the host's battles on the fixture game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "battle/mapgen.h"
#include "core/tables.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/records.h"
#include "core/rnd.h"
#include "host/battles.h"
#include "host/enchantments.h"
#include "tests/hostgame.h"

namespace {

constexpr int32_t championtype = 34;

class ArenaGame : public HostGameTest {
 protected:
  void SetUp() override {
    HostGameTest::SetUp();
    mkdir(path("data").c_str(), 0700);
    ASSERT_GT(writebattlemaps(path("data").c_str()), 0);
    loadworld();
    clearmsgs();
    setrndclock(7);
    seedrnd(7);
  }
  // A champion of owner standing in lnr.
  static int32_t champion(int32_t owner, int32_t lnr) {
    int32_t c = newcom(championtype, owner);
    unit[com[c].unr].lnr = unit[com[c].unr].home = static_cast<int16_t>(lnr);
    com[c].ordercode = ord_arena;
    return c;
  }
};

// Two champions of nation 0 and one of nation 1: the fights and the
// one-nation rule leave one winner, land 0 empty and everybody home.
TEST_F(ArenaGame, ChampionsFightUntilOneIsLeftAndWalkHome) {
  const int32_t champs[3] = {champion(0, 1), champion(1, 2), champion(0, 3)};
  int32_t xp[3];
  for (int32_t i = 0; i < 3; i++) xp[i] = unit[com[champs[i]].unr].xp;
  ench_arenafx();
  int32_t winners = 0, winner = -1;
  for (int32_t i = 0; i < 3; i++) {
    int32_t c = champs[i], u = com[c].unr;
    EXPECT_NE(com[c].ordercode, ord_arena);
    if (u < 0 || unit[u].hp < 1) continue;
    EXPECT_NE(unit[u].lnr, 0);
    if (unit[u].xp >= xp[i] + 100) winners++, winner = c;
  }
  for (int32_t u = 0; u <= highestunit; u++) EXPECT_FALSE(unit[u].hp > 0 && unit[u].lnr == 0) << u;
  ASSERT_EQ(winners, 1);
  int32_t told = 0;
  const std::string won = std::string("The death match was won by ") + com[winner].name;
  for (int32_t m = 0; m <= highestmsg; m++) told += std::string(msg[m].text).find(won) != std::string::npos;
  EXPECT_GE(told, 1);
}
}  // namespace
