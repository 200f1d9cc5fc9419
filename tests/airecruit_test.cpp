// The computer player's recruitment, defence, tax and gem passes.
#include <gtest/gtest.h>

#include "core/general.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/recruitlists.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t ainat = 2;

class AiEconomy : public testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> g{monster};
  fxworld w{};
  void SetUp() override {
    setfatalcatch(1);
    w = fx_build();
    resetgeneral();
    fx_nofeatures();
    airesbonus = 0;
  }
  void TearDown() override { setfatalcatch(0); }
};

TEST_F(AiEconomy, TaxByFeatureAndUnrest) {
  const int32_t cap = w.capital[ainat];
  struct row {
    int32_t unrest, tax;
  } rows[] = {{0, 100}, {5, 100}, {6, 90}, {20, 90}, {21, 80}, {50, 80}, {51, 50}};
  for (const row& r : rows) {
    land[cap].unrest = static_cast<int16_t>(r.unrest);
    ai_tax(ainat);
    EXPECT_EQ(land[cap].tax, r.tax) << r.unrest;
  }
}

TEST_F(AiEconomy, GemSalesAndNationEightsConversions) {
  kingdom_t& k = kingdom[ainat];
  k.gold = 0;
  k.kgems[path_fire] = 130;
  k.kgems[path_earth] = 126;
  ai_sellgems(ainat);
  EXPECT_EQ(k.kgems[path_fire], 90);
  EXPECT_EQ(k.kgems[path_earth], 90);
  EXPECT_EQ(k.gold, 40 * 15 + 36 * 10);

  // Nation 8: 40 Fire and 100 Death gems; a seed whose first draw converts.
  kingdom_t& u = kingdom[8];
  int32_t seed = 0;
  for (; seed < 1000; seed++) {
    seedrnd(seed);
    if (rnd(100) < 10) break;
  }
  for (int32_t death : {100, 160}) {
    for (int16_t& gm : u.kgems) gm = 0;
    u.kgems[path_fire] = 40;
    u.kgems[path_death] = static_cast<int16_t>(death);
    u.gold = 0;
    seedrnd(seed);
    ai_sellgems(8);
    EXPECT_EQ(u.gold, death == 100 ? 525 : 0) << death;
    EXPECT_EQ(u.kgems[path_fire], death == 100 ? 5 : 40) << death;
  }
}

TEST_F(AiEconomy, DefenceCostsItsNewLevelInGold) {
  const int32_t cap = w.capital[ainat];
  land[cap].defence = 0;
  kingdom[ainat].gold = 30;
  for (int32_t s = 0; s < 50; s++) {
    seedrnd(s);
    const int32_t before = land[cap].defence, gold = kingdom[ainat].gold;
    ai_landdefence(ainat);
    int32_t cost = 0;
    for (int32_t d = before + 1; d <= land[cap].defence; d++) cost += d;
    EXPECT_EQ(kingdom[ainat].gold, gold - cost);
    EXPECT_GE(kingdom[ainat].gold, 0);
  }
  EXPECT_GT(land[cap].defence, 0);
}

// A type of resource cost 10: max(2, resources / 10) units a call.
TEST_F(AiEconomy, UnitBatchesFollowTheLandsResources) {
  const int32_t cap = w.capital[ainat];
  kingdom[ainat].gold = 100000;
  land[cap].qlen = 0;
  csl(cap, cm_units);
  ASSERT_GE(highestslist, 0);
  for (int32_t i = 0; i <= highestslist; i++) {
    monster[slist[i]].rcost = 10;
    monster[slist[i]].gcost = 1;
    monster[slist[i]].flags &= ~mf_aquatic;
  }
  const int32_t n = std::max(2, (gr(cap, ainat) + airesbonus) / 10);
  seedrnd(1);
  ai_recruit(ainat, land[cap].fort > 0 ? 1 : 0, 100, 50);
  EXPECT_EQ(land[cap].qlen, n);
}

}  // namespace
