// Recruitment from the lands' queues: resources, sacred units and the
// Vyrlance limit, unrest, who may recruit, the armour mended with what is
// left; the hybrids of nation 13; and a queue recruited over hosted turns.
#include <gtest/gtest.h>

#include <vector>

#include "core/combat.h"
#include "core/gamefile.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/turnfiles.h"
#include "host/phases.h"
#include "host/recruit.h"
#include "tests/fixture.h"
#include "tests/hostgame.h"
#include "tests/testutil.h"

namespace {

// Entries of the monster table that SetUp fills. The dear ones cost 1000, more than any test here
// has to spend; the others cost 4.
constexpr int32_t plainU = 2000, holyU = 2001, dearU = 2002, leaderC = 2010, dearC = 2011;
constexpr int32_t open4 = 4;

class Recruit : public testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> g{monster};
  tableguard<nation_t, maxnations> gn{nation};
  tableguard<specvyr_t, maxspecvyr> gs{specvyr};
  fxworld w{};

  void SetUp() override {
    setfatalcatch(1);
    w = fx_build();
    fx_nofeatures();
    for (int32_t m : {plainU, holyU, dearU, leaderC, dearC}) fx_type(m, 0).rcost = 4;
    monster[holyU].flags = mf_holy;
    monster[dearU].rcost = monster[dearC].rcost = 1000;
  }
  void TearDown() override { setfatalcatch(0); }

  // The land's queue, with the stored resources set so that the phase has
  // exactly stored to spend.
  static void queue(int32_t lnr, int32_t qcom, int32_t comtype, std::vector<int32_t> units,
                    int32_t stored) {
    land_t& l = land[lnr];
    l.qcom = static_cast<int16_t>(qcom);
    l.qcomtype = static_cast<int16_t>(comtype);
    l.qlen = static_cast<int16_t>(units.size());
    for (size_t i = 0; i < units.size(); i++) l.queue[i] = static_cast<int16_t>(units[i]);
    // The phase adds the land's yield, gr(), before it spends, so that is taken off here: for 20
    // to spend and a yield of 7 the field gets 13. gr() is asked for the fort's holder, so
    // fortholder must be set before this call.
    l.airesources = static_cast<int16_t>(stored - gr(lnr, l.fortholder));
  }
  static std::vector<int32_t> queued(int32_t lnr) {
    return std::vector<int32_t>(land[lnr].queue, land[lnr].queue + land[lnr].qlen);
  }
  static int32_t count(int32_t lnr, int32_t type, int32_t owner) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      n += unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].type == type && unit[u].owner == owner;
    return n;
  }
};

using V = std::vector<int32_t>;

TEST_F(Recruit, QueuesRecruitInOrderWhileResourcesAndVyrlanceLast) {
  struct kase {
    const char* what;
    int32_t vyr;            // the god's Vyrlance strength (no five temples)
    int32_t qcom, comtype;  // queued commanders
    V units;
    int32_t stored;
    V left;                 // the queue afterwards
    int32_t qcomleft, plain, holy, coms;
    int32_t storedafter;
  };
  // Each recruit that comes costs 4. A sacred unit over the Vyrlance limit is passed over, but an
  // entry that costs too much stops the queue, even if a cheaper one follows. What is left is kept
  // while entries wait and dropped when the queue is empty: 20 - 12 = 8 becomes 0 in the first
  // case, while the last has 13 - 4 - 4 - 4 = 1 left and a unit still waiting.
  const kase cases[] = {
      {"everything paid, the rest is lost", 3, 1, leaderC, {plainU, holyU}, 20, {}, 0, 1, 1, 1, 0},
      {"Vyrlance 0: the sacred unit is skipped, the one behind it comes", 0, 0, 0,
       {holyU, plainU, holyU}, 20, {holyU, holyU}, 0, 1, 0, 0, 16},
      {"Vyrlance 1: one sacred unit", 1, 0, 0, {holyU, holyU, plainU}, 20, {holyU}, 0, 1, 1, 0, 12},
      {"short of resources: recruitment stops at the entry", 3, 0, 0, {plainU, dearU, plainU}, 20,
       {dearU, plainU}, 0, 1, 0, 0, 16},
      {"a dear commander keeps the units waiting", 3, 1, dearC, {plainU}, 20, {plainU}, 1, 0, 0, 0, 20},
      {"two commanders, then units", 3, 2, leaderC, {plainU, plainU}, 13, {plainU}, 0, 1, 0, 2, 1},
  };
  // This number comes from SetUp's build and is used after each rebuild below, so fx_build must
  // hand out the same numbers each time.
  const int32_t god = w.god[0];
  for (const kase& c : cases) {
    SCOPED_TRACE(c.what);
    fx_build();
    com[god].vyrstr = static_cast<int8_t>(c.vyr);
    queue(open4, c.qcom, c.comtype, c.units, c.stored);
    const int32_t comsbefore = highestcom;
    host_buildarmies();
    EXPECT_EQ(queued(open4), c.left);
    EXPECT_EQ(land[open4].qcom, c.qcomleft);
    EXPECT_EQ(count(open4, plainU, 0), c.plain);
    EXPECT_EQ(count(open4, holyU, 0), c.holy);
    EXPECT_EQ(highestcom - comsbefore, c.coms);
    for (int32_t k = comsbefore + 1; k <= highestcom; k++) {
      EXPECT_EQ(unit[com[k].unr].lnr, open4);
      EXPECT_EQ(unit[com[k].unr].home, open4);
    }
    EXPECT_EQ(land[open4].airesources, c.storedafter);
  }
}

TEST_F(Recruit, TurmoilWaitsAndGathersNothing) {
  queue(open4, 0, 0, {plainU}, 20);
  // Taken after queue() has lowered the field by the yield, so an equal value later shows that the
  // yield was not added.
  const int16_t stored = land[open4].airesources;
  land[open4].unrest = 100;
  host_buildarmies();
  EXPECT_EQ(queued(open4), V{plainU});
  EXPECT_EQ(land[open4].airesources, stored);
  // 100 is the limit: at 99 the same queue and the same store pay for the unit at once.
  land[open4].unrest = 99;
  host_buildarmies();
  EXPECT_EQ(land[open4].qlen, 0);
}

TEST_F(Recruit, ResourcesLeftMendBrokenArmourInUnitOrderThenGo) {
  // Three broken units whose mending costs 2, 3 and 2; 4 left after one unit.
  std::vector<int32_t> broken;
  // Mending costs half the recruiting cost, rounded up: 4, 6 and 3 give 2, 3 and 2. Of the 8
  // stored, 4 go to the queued unit; the first mending leaves 2, the second does not fit and is
  // passed over, the third uses the rest.
  for (int32_t cost : {4, 6, 3}) {
    const int32_t t = plainU + 10 + static_cast<int32_t>(broken.size());
    fx_type(t, 0).rcost = static_cast<int16_t>(cost);
    broken.push_back(fx_unit(t, open4, 0));
    unit[broken.back()].aff |= ua_brokenarmor;
  }
  const int32_t foreign = fx_unit(plainU, open4, 1);
  unit[foreign].aff |= ua_brokenarmor;
  queue(open4, 0, 0, {plainU}, 8);
  host_buildarmies();
  EXPECT_FALSE(unit[broken[0]].aff & ua_brokenarmor);
  EXPECT_TRUE(unit[broken[1]].aff & ua_brokenarmor) << "3 did not fit into the 2 left";
  EXPECT_FALSE(unit[broken[2]].aff & ua_brokenarmor);
  EXPECT_TRUE(unit[foreign].aff & ua_brokenarmor) << "only the recruiter's units";
  EXPECT_EQ(land[open4].airesources, 0);
}

TEST_F(Recruit, OnlyANationWithAGodRecruitsOtherHoldersLoseTheirQueues) {
  for (int32_t holder : {17, 24, 25, -1, 0}) {
    SCOPED_TRACE(holder);
    fx_build();
    land[open4].fortholder = static_cast<int8_t>(holder);
    // Holder 0 is a nation that could recruit, so here the missing god is the only reason for the
    // refusal.
    if (holder == 0) kingdom[0].king_cnr = -1;
    land[open4].qcom = 1, land[open4].qcomtype = leaderC;
    land[open4].qlen = 1, land[open4].queue[0] = plainU;
    land[open4].airesources = 500;
    const int32_t units = highestunit;
    host_buildarmies();
    EXPECT_EQ(land[open4].qcom, 0);
    EXPECT_EQ(land[open4].qlen, 0);
    EXPECT_EQ(highestunit, units);
    EXPECT_EQ(land[open4].airesources, 0);
  }
}

TEST_F(Recruit, UnholyNationsRecruitTheirPriestsAsUnholyOnes) {
  tableguard<magicskill_t, maxmagicskills> skills{magicskill};
  int32_t e = 0;
  while (magicskill[e].mnr >= 0) e++;
  // The new skill overwrites the end mark, an mnr below 0, and the next line sets a new mark
  // behind it.
  magicskill[e] = {static_cast<int16_t>(leaderC), 8, 2};  // priest level 2
  magicskill[e + 1].mnr = -1;
  struct kase {
    const char* what;
    int32_t holder, feature;
    int32_t holy, unholy;
  };
  // An ordinary nation gets the level 2 in path 8. Feature 56 moves it to path 9, at value 2 with
  // one level less and at value 1 in full; nation 8 without the feature gets path 9 with one level
  // less.
  const kase cases[] = {
      {"an ordinary nation", 0, 0, 2, 0},
      {"feature 56 at 2", 0, 2, 0, 1},
      {"feature 56 at 1", 0, 1, 0, 2},
      {"nation 8 without it: one level less", 8, 0, 0, 1},
  };
  for (const kase& c : cases) {
    SCOPED_TRACE(c.what);
    fx_build();
    // Nation 8 needs a god to recruit at all, so it borrows nation 0's.
    kingdom[8].king_cnr = static_cast<int16_t>(w.god[0]);
    nation[c.holder].featk[0] = c.feature ? 56 : 0;
    nation[c.holder].featv[0] = c.feature;
    land[open4].fortholder = static_cast<int8_t>(c.holder);
    queue(open4, 1, leaderC, {}, 10);
    host_buildarmies();
    // Without a recruit highestcom would name some older commander, so the test stops here.
    ASSERT_EQ(land[open4].qcom, 0);
    EXPECT_EQ(com[highestcom].paths[8], c.holy);
    EXPECT_EQ(com[highestcom].paths[9], c.unholy);
    nation[c.holder].featk[0] = 0, nation[c.holder].featv[0] = 0;
  }
}

TEST_F(Recruit, HybridsComeToNation13sCoastalFortsInItsVyrlance) {
  // Land 4 on the coast of sea land 5, held by nation 13 inside its Vyrlance.
  landgeo[5].terrain |= ter_sea;
  land_t& l = land[open4];
  l.owner = l.fortholder = l.vyrowner = 13;
  l.fort = 1;
  l.vyrstrength = 10;  // both rolls succeed
  host_hybrids();
  int32_t hybrids = 0;
  for (int32_t u = 0; u <= highestunit; u++)
    hybrids += unit[u].lnr == open4 && unit[u].owner == 13 && unit[u].type >= 967 && unit[u].type <= 969;
  EXPECT_EQ(hybrids, 3);
  // The owner now differs from the holder of the fort, which is what besieged means here.
  l.owner = 0;  // besieged: only the rolls
  l.vyrstrength = 0;
  const int32_t before = highestunit;
  host_hybrids();
  EXPECT_EQ(highestunit, before);
  landgeo[5].terrain &= ~ter_sea;  // inland: nothing
  l.owner = 13;
  host_hybrids();
  EXPECT_EQ(highestunit, before);
}

// ---- hosted -----------------------------------------------------------------

using HostedRecruit = HostGameTest;

TEST_F(HostedRecruit, AQueuedCommanderComesFirstItsUnitOnceTheYieldsCoverIt) {
  // Thornhold (2), nation 1's capital: a Standard Bearer (5 resources) and a
  // Peasant (3). The first turn pays exactly the commander; the resources
  // gather while the unit waits.
  constexpr int32_t thornhold = 2, bearer = 2, peasant = 3;
  loadworld();
  land_t& l = land[thornhold];
  l.qcom = 1, l.qcomtype = bearer, l.qlen = 1, l.queue[0] = peasant;
  const int32_t yield = gr(thornhold, 1);
  ASSERT_LT(yield, monster[bearer].rcost + monster[peasant].rcost);
  ASSERT_GT(yield, 0);
  // The first turn adds yield to this, giving exactly the bearer's cost of 5 and leaving nothing
  // for the peasant.
  l.airesources = static_cast<int16_t>(monster[bearer].rcost - yield);
  // The change is only in memory; it has to be saved, as loadworld below reads the tables anew.
  FILE* f = createfileheader(game, gamenbr, turn, 1, -1, worldfileword, 0);
  putfather(f);
  closegamefile(f, 0);
  writeorders(1);
  auto bearers = [] {
    int32_t n = 0;
    for (int32_t c = 0; c <= highestcom; c++)
      n += com[c].unr >= 0 && unit[com[c].unr].type == bearer && unit[com[c].unr].owner == 1 &&
           unit[com[c].unr].lnr == thornhold;
    return n;
  };
  auto peasants = [] {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      n += unit[u].hp > 0 && unit[u].type == peasant && unit[u].lnr == thornhold && unit[u].cnr < 0;
    return n;
  };
  // The commander in the first turn; the unit once the later yields cover it.
  const int32_t unitturn = 1 + (monster[peasant].rcost + yield - 1) / yield;
  loadworld();
  // Bearers may stand there already, so only the difference counts; the peasants are compared with
  // a plain number, so none may be there at the start.
  const int32_t before = bearers();
  // unitturn is 1 plus the peasant's cost divided by the yield, rounded up: with a cost of 3 and a
  // yield of 2 that is 1 + 2 = 3. Turn 2 then ends with 2 stored; turn 3 has 4, pays 3 and drops
  // the last 1 because the queue is empty.
  for (int32_t t = 1; t <= unitturn; t++) {
    SCOPED_TRACE(t);
    hostturn();
    loadworld();
    EXPECT_EQ(bearers(), before + 1);
    EXPECT_EQ(land[thornhold].qcom, 0);
    EXPECT_EQ(peasants(), t == unitturn ? 1 : 0);
    EXPECT_EQ(land[thornhold].qlen, t == unitturn ? 0 : 1);
    EXPECT_EQ(land[thornhold].airesources, t == unitturn ? 0 : (t - 1) * yield);
  }
}

}  // namespace
