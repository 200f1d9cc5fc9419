// Supply and starvation: what the land index's supply usage counts, the
// starvation messages for troops that start to starve, starve on or fall
// ill, who never starves, recovery, the pillage tally and the siege counter.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/abilities.h"
#include "core/combat.h"
#include "core/general.h"
#include "core/msg.h"
#include "core/province.h"
#include "core/rnd.h"
#include "host/income.h"
#include "host/phases.h"
#include "host/supply.h"
#include "tests/unitrules.h"

namespace {

const std::string badly =
    "Your troops in Dunmere are starving badly due to lack of supplies. The troops must get more "
    "supplies or they will surely die.";
const std::string starving = "Your troops in Dunmere are starving due to lack of supplies.";
const std::string starting = "Your troops in Dunmere are starting to starve due to lack of supplies.";
const std::string severe =
    "There is a severe lack of supplies in Dunmere. All kind of diseases are flourishing among the "
    "troops and it is probably too late to save them from dying.";
const std::string lack = "There is a lack of supplies in Dunmere. Diseases are afflicting the troops.";

class Supply : public UnitRules {
 protected:
  tableguard<specvyr_t, maxspecvyr> themes{specvyr};
  tableguard<nation_t, maxnations> nations{nation};
  std::vector<int32_t> troops;

  void SetUp() override {
    UnitRules::SetUp();
    resetgeneral();
    fx_nofeatures();
    mktype(t_mon).hp = 30;
    land[4].population = 0;  // nothing to eat in Dunmere
  }
  // n troops of nation 0 in Dunmere, the first marked of them starving.
  void hungry(int32_t n, int32_t marked) {
    troops.clear();
    for (int32_t i = 0; i < n; i++) {
      troops.push_back(fx_unit(t_mon, 4, 0, 30));
      if (i < marked) unit[troops.back()].aff |= ua_starving;
    }
  }
  int32_t newlymarked(int32_t marked) const {
    int32_t n = 0;
    for (size_t i = marked; i < troops.size(); i++) n += (unit[troops[i]].aff & ua_starving) != 0;
    return n;
  }
  // Nation 0's message about Dunmere this turn, "" when none.
  static std::string dunmere() {
    std::string t;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == 0 && msg[m].kind == msg_land && msg[m].mvalue == 4) {
        EXPECT_EQ(t, "") << "a second message";
        t = msg[m].text;
      }
    return t;
  }
  // The world's units and Dunmere kept, for one more turn from the same.
  struct saved {
    std::vector<unit_t> u;
    int32_t hu;
  };
  saved keep() const { return {std::vector<unit_t>(unit, unit + highestunit + 1), highestunit}; }
  static void restore(const saved& s) {
    std::copy(s.u.begin(), s.u.end(), unit);
    highestunit = s.hu;
    clearmsgs();
  }
};

TEST_F(Supply, IndexedUsageIsTheProvinceRule) {
  monster_t& big = mktype(t_mon + 1);
  big.size = 6;
  monster_t& fasting = mktype(t_mon + 2);
  fasting.flags = mf_neednoteat;
  monster_t& forager = mktype(t_mon + 3);
  forager.speck[0] = (uint16_t)ab_supply;
  forager.specv[0] = 3;
  for (int32_t t = 0; t < 4; t++) fx_unit(t_mon + t, 4, 0);
  fx_unit(t_mon + 1, 4, 1);
  fx_unit(t_mon + 3, 5, 1);
  fx_unit(t_mon + 1, 4, 0, 0);  // dead
  for (int32_t l = 0; l <= highestland; l++)
    for (int32_t k = 0; k < maxkingdoms; k++) {
      const int32_t want = supplyusage(l, k);
      EXPECT_EQ(landusage(l, k), want) << l << " " << k;
      const landunitsscope index;
      EXPECT_EQ(landusage(l, k), want) << l << " " << k;
    }
  EXPECT_EQ(supplyusage(4, 0), 1 + 5 + 1 - 3);
}

// None starved before: the message follows how many start now; the
// commander's own unit and a type that needs no food never starve.
TEST_F(Supply, TroopsStartToStarve) {
  hungry(6, 0);
  const int32_t lead = mkcom(t_mon);
  monster_t& fasting = mktype(t_mon + 1);
  fasting.flags = mf_neednoteat;
  const int32_t ghost = fx_unit(t_mon + 1, 4, 0);
  const saved s = keep();
  std::set<std::string> seen;
  for (int32_t seed = 0; seed < 100; seed++) {
    restore(s);
    seedrnd(seed);
    host_starve();
    const int32_t n = newlymarked(0);
    const std::string want = n >= 5 ? badly : n >= 1 ? starting : "";
    EXPECT_EQ(dunmere(), want) << "seed " << seed << ", " << n << " starving";
    EXPECT_FALSE(unit[com[lead].unr].aff & ua_starving);
    EXPECT_FALSE(unit[ghost].aff & ua_starving);
    seen.insert(want);
  }
  EXPECT_TRUE(seen.count(badly) && seen.count(starting));
}

// Troops that starved before suffer; one already starving words a newly
// starving one's message so.
TEST_F(Supply, StarvingTroopsSuffer) {
  hungry(6, 6);
  saved s = keep();
  std::set<std::string> seen;
  for (int32_t seed = 0; seed < 100; seed++) {
    restore(s);
    seedrnd(seed);
    host_starve();
    const std::string t = dunmere();
    EXPECT_TRUE(t == severe || t == lack || t == "") << t;
    for (const int32_t u : troops) EXPECT_TRUE(unit[u].aff & ua_starving);
    seen.insert(t);
  }
  EXPECT_TRUE(seen.count(severe) && seen.count(lack));

  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].lnr == 4) unit[u].hp = 0;
  hungry(3, 1);
  s = keep();
  seen.clear();
  for (int32_t seed = 0; seed < 100; seed++) {
    restore(s);
    seedrnd(seed);
    host_starve();
    const std::string t = dunmere();
    EXPECT_NE(t, starting);
    if (t == starving) {
      EXPECT_GE(newlymarked(1), 1);
    }
    seen.insert(t);
  }
  EXPECT_TRUE(seen.count(starving));
}

// Enough supplies take every mark of the kingdom's troops there; the
// pillage tally feeds the owner once.
TEST_F(Supply, FedTroopsRecoverAndThePillageTallyFeeds) {
  hungry(4, 4);
  const int32_t other = fx_unit(t_mon, 4, 1);
  unit[other].aff |= ua_starving;
  land[4].pillagetally = 4;  // what four troops eat
  host_starve();
  for (const int32_t u : troops) EXPECT_FALSE(unit[u].aff & ua_starving);
  EXPECT_TRUE(unit[other].aff & ua_starving);  // neither owner nor fort holder
  EXPECT_EQ(land[4].pillagetally, 0);
  EXPECT_EQ(dunmere(), "");
}

TEST_F(Supply, TheIndependentsNeitherStarveNorRecover) {
  land[6].population = 0;
  std::vector<int32_t> guards;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].lnr == 6 && unit[u].hp > 0) guards.push_back(u);
  ASSERT_FALSE(guards.empty());
  unit[guards[0]].aff |= ua_starving;
  for (int32_t seed = 0; seed < 20; seed++) {
    seedrnd(seed);
    host_starve();
    for (size_t i = 0; i < guards.size(); i++)
      EXPECT_EQ((unit[guards[i]].aff & ua_starving) != 0, i == 0) << guards[i];
  }
}

TEST_F(Supply, SiegeTurnsCountUpToNinetyNine) {
  land[4].fortholder = 1;
  land[4].siegeturns = 97;
  land[5].siegeturns = 12;  // owner holds the fort: 0
  const int8_t want[] = {98, 99, 99};
  for (const int8_t w : want) {
    host_starve();
    EXPECT_EQ(land[4].siegeturns, w);
    EXPECT_EQ(land[5].siegeturns, 0);
  }
}

}  // namespace
