// The income phase: pillage strength, pillage and its repulse with their
// draws and messages, taxes and unrest, the nations' income, patrol orders;
// and the per-land unit index the economy phases walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/abilities.h"
#include "core/general.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/province.h"
#include "core/rnd.h"
#include "host/income.h"
#include "host/phases.h"
#include "host/stealth.h"
#include "tests/unitrules.h"

namespace {

class Income : public UnitRules {
 protected:
  void SetUp() override {
    UnitRules::SetUp();
    resetgeneral();
    fx_nofeatures();
  }
  // A commander of type t_mon in land 4 for nation 0 leading n units of
  // type t_mon; its cnr.
  int32_t army(int32_t n, int32_t code) {
    const int32_t c = mkcom(t_mon);
    if (n > 0) fx_squad(c, 0, 40, n, t_mon);
    com[c].ordercode = (int8_t)code;
    return c;
  }
  // The texts of nation k's messages in the store.
  static std::vector<std::string> texts(int32_t k) {
    std::vector<std::string> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == k && msg[m].kind != msg_free) out.push_back(msg[m].text);
    return out;
  }
  static bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(Income, UnitPillageStrength) {
  struct row {
    int16_t size;
    int32_t pillage, fear;
    uint32_t flags;
    int16_t ap;
    int32_t want;
  };
  const row rows[] = {
      {2, 0, 0, 0, 12, 2},          {3, 0, 0, 0, 15, 4},  // fast: +1
      {3, 0, 0, 0, 14, 3},          {1, 0, 0, mf_flying, 20, 3},  // flying: +2, not +3
      {2, 3, 0, 0, 12, 8},          {2, 0, 5, 0, 12, 4},  // half the fear, rounded down
      {4, 1, 3, mf_flying, 12, 9},
  };
  for (const row& r : rows) {
    monster_t& m = mktype(t_mon + 1);
    m.size = r.size;
    m.ap = r.ap;
    m.flags = r.flags;
    m.speck[0] = (uint16_t)ab_pillage;
    m.specv[0] = r.pillage;
    m.speck[1] = (uint16_t)ab_fear;
    m.specv[1] = r.fear;
    const int32_t u = fx_unit(t_mon + 1, 4, 0);
    EXPECT_EQ(unitpillstr(u), r.want) << "size " << r.size << " ap " << r.ap;
  }
  EXPECT_EQ(fx_fatalmessage([] { unitpillstr(-1); }), "unitpillstr: bad unr");
  EXPECT_EQ(fx_fatalmessage([] { unitpillstr(highestunit + 1); }), "unitpillstr: bad unr");
}

TEST_F(Income, CommanderStrengthCountsItsSquadsLivingUnitsInItsLand) {
  mktype(t_mon);
  const int32_t c = army(3, oc_pillage);
  const int32_t away = fx_unit(t_mon, 5, 0);
  unit[away].snr = 40;
  const int32_t dead = fx_unit(t_mon, 4, 0, 0);
  unit[dead].snr = 40;
  fx_unit(t_mon, 4, 0);  // no squad: the commander's empty slots hold -1 too
  unit[fx_unit(t_mon, 4, 0)].snr = 41;
  EXPECT_EQ(compillstr(c), 2 + 3 * 2);
  econunits.build();
  EXPECT_EQ(compillstr(c), 2 + 3 * 2);
  econunits.stop();
}

// 42 strength against 800 people: 3 x 42 is below the 300 of the roll, which
// is drawn all the same, before the unrest it causes. (Nation 0 plays as
// the independents do, so that no income, tax or patrol follows.)
TEST_F(Income, PillageKillsTakesGoldAndTellsTheOwner) {
  mktype(t_mon);
  const int32_t c = army(20, oc_pillage);
  land_t& l = land[4];
  l.population = 800;
  l.corpses = 5;
  kingdom[0].controller = ctl_indep;
  const int32_t gold = kingdom[0].gold;
  seedrnd(99);
  const rndstate st = getrndstate();
  roll(50);
  const int32_t unrest = openrollsum(50, 4);
  setrndstate(st);
  h_inc();
  EXPECT_EQ(l.population, 700);
  EXPECT_EQ(l.corpses, 105);
  EXPECT_EQ(l.pillagetally, 50);
  EXPECT_EQ(l.unrest, unrest);
  EXPECT_EQ(kingdom[0].gold, gold + 50);

  EXPECT_TRUE(has(texts(0), std::string(com[c].name) +
                                " has pillaged in Dunmere. 1000 people were killed and 50 gold "
                                "were confiscated."));
}

TEST_F(Income, AWeakPillagerIsRepelled) {
  mktype(t_mon);
  const int32_t c = army(0, oc_pillage);  // strength 2
  land_t& l = land[4];
  l.population = 100;                     // 2 is not above 100 / 50
  kingdom[0].controller = ctl_indep;
  seedrnd(5);
  const rndstate st = getrndstate();
  const int32_t killed = openroll(4);
  setrndstate(st);
  h_inc();
  EXPECT_EQ(l.population, 100 - killed);
  EXPECT_EQ(l.corpses, killed);
  EXPECT_EQ(l.pillagetally, 0);
  EXPECT_TRUE(has(texts(0), std::string(com[c].name) + " tried to pillage Dunmere. " +
                                std::to_string(killed * 10) +
                                " people were killed before they managed to put up defences and "
                                "repel the pillagers."));
}

TEST_F(Income, TaxesMoveUnrestAndPeople) {
  struct row {
    int16_t tax, unrest;
    uint16_t pop;
    int16_t wantunrest;
    uint16_t wantpop;
  };
  const row rows[] = {
      {100, 50, 1000, 50, 1000},  {150, 50, 1000, 60, 985}, {40, 50, 1000, 30, 1000},
      {200, 495, 1000, 500, 970}, {10, 10, 500, 0, 500},   {101, 700, 3333, 500, 3332},
  };
  for (const row& r : rows) {
    land[4].tax = r.tax;
    land[4].unrest = r.unrest;
    land[4].population = r.pop;
    land[6].tax = r.tax;  // the independents' land is left alone
    land[6].unrest = r.unrest;
    land[6].population = r.pop;
    h_inc();
    EXPECT_EQ(land[4].unrest, r.wantunrest) << "tax " << r.tax;
    EXPECT_EQ(land[4].population, r.wantpop) << "tax " << r.tax;
    EXPECT_EQ(land[6].unrest, r.unrest) << "tax " << r.tax;
    EXPECT_EQ(land[6].population, r.pop) << "tax " << r.tax;
  }
}

TEST_F(Income, NationsGetTheirIncomeAndPatrolsStartAfresh) {
  int32_t gold[3], gems[3][8];
  for (int32_t k = 0; k < 3; k++) {
    gold[k] = kingdom[k].gold + getkinc(k);
    for (int32_t i = 0; i < 8; i++) gems[k][i] = kingdom[k].kgems[i] + visinc(k, i);
  }
  const int32_t c = army(0, oc_patrol);
  com[c].hosta1 = 666;
  land[1].lspare = 77;
  h_inc();
  for (int32_t k = 0; k < 3; k++) {
    EXPECT_EQ(kingdom[k].gold, gold[k]) << k;
    for (int32_t i = 0; i < 8; i++) EXPECT_EQ(kingdom[k].kgems[i], gems[k][i]) << k << " " << i;
  }
  EXPECT_EQ(com[c].hosta1, 0);
  EXPECT_EQ(land[1].lspare, 0);
}

// A patrol kills up to its strength of the unrest; the message says
// whether the land is orderly now.
TEST_F(Income, PatrolsKillTheUnruly) {
  mktype(t_mon);
  const int32_t c = army(20, oc_patrol);
  kingdom[1].controller = kingdom[2].controller = ctl_none;
  const int32_t p = destealthstr(4, 0);
  ASSERT_GT(p, 2);
  const std::string still =
      " filthy brigands and trouble makers. There are still many unruly subjects in this land that "
      "have to be eliminated.";
  const std::string safe = " filthy brigands and trouble makers. This land is now safe and orderly.";
  std::set<std::string> seen;
  for (int32_t seed = 0; seed < 60; seed++) {
    land_t& l = land[4];
    l.unrest = 10;
    l.population = 1000;
    l.corpses = 0;
    com[c].ordercode = oc_patrol;
    clearmsgs();
    seedrnd(seed);
    h_inc();
    const int32_t k = 10 - l.unrest;
    EXPECT_LE(k, p);
    EXPECT_EQ(l.corpses, k);
    EXPECT_EQ(l.population, 1000 - (k + 4) / 5);
    EXPECT_EQ(com[c].hosta1, 0);
    const std::vector<std::string> t = texts(0);
    if (k == 0) {
      EXPECT_TRUE(t.empty());
      continue;
    }
    const std::string want = "Patrolling troops in Dunmere have killed " + std::to_string(k) +
                             (l.unrest >= 8 || k < 2 ? still : safe);
    EXPECT_EQ(t, std::vector<std::string>{want}) << "seed " << seed;
    seen.insert(l.unrest >= 8 || k < 2 ? "still" : "safe");
  }
  EXPECT_EQ(seen.size(), 2u);
}

// The index walks exactly the living units of a land in table order, and a
// land marked after units were made there is read again.
TEST_F(Income, LandIndexWalksTheLivingUnitsOfALand) {
  auto walk = [](int32_t l) {
    std::vector<int32_t> v;
    econunits.each(l, [&](int32_t u) { v.push_back(u); });
    return v;
  };
  std::vector<std::vector<int32_t>> plain;
  for (int32_t l = 0; l <= 6; l++) plain.push_back(walk(l));
  const landunitsscope index;
  for (int32_t l = 0; l <= 6; l++) EXPECT_EQ(walk(l), plain[l]) << l;
  const int32_t first = plain[1].front();
  unit[first].hp = 0;
  EXPECT_EQ(walk(1).front(), plain[1][1]);
  const int32_t made = fx_unit(fx_soldier, 1, 0);
  EXPECT_EQ(walk(1).back(), plain[1].back());
  econunits.touch(1);
  EXPECT_EQ(walk(1).back(), made);
  EXPECT_EQ(fx_fatalmessage([&] { walk(maxlands); }), "landunits: bad lnr");
}

}  // namespace
