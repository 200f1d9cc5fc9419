// The computer player's military tasks: sieges, the attack with its
// supporters, the front, wandering, sneaking, leaderless commanders,
// assassins and the arena.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "battle/strength.h"
#include "core/general.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/pathfind.h"
#include "tests/unitrules.h"

namespace {

// The fixture's ring: nation 0 holds 1 (its capital), 4 and 5; 6 is the
// independents'; 5's neighbours are 4 and 6.
constexpr int32_t own4 = 4, own5 = 5, indep6 = 6;

class AiTasks : public UnitRules {
 protected:
  void SetUp() override {
    UnitRules::SetUp();
    reset();
  }
  // The fixture world without nation 0's god and hero and the
  // independents of 6; plain test types.
  void reset() {
    w = fx_build();
    for (int32_t& g : aigood) g = 0;
    unit[com[w.god[0]].unr].hp = 0;
    unit[com[w.hero].unr].hp = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].lnr == indep6) unit[u].hp = 0;
    for (int32_t t = 0; t < 4; t++) mktype(t_mon + t);
  }
  void TearDown() override {
    dbglevel = 0;
    UnitRules::TearDown();
  }
  // A commander of type t_mon + t for owner in lnr whose army strength is s.
  int32_t army(int32_t lnr, int32_t s, int32_t t = 0, int32_t owner = 0) {
    const int32_t c = mkcom(t_mon + t, lnr, owner);
    const int32_t u = com[c].unr;
    monster[t_mon + t].hp = 100;
    unit[u].hp = 100;
    const int32_t hp = 100 + s - unitstr(u);
    unit[u].hp = static_cast<int16_t>(hp);
    monster[t_mon + t].hp = static_cast<int16_t>(hp);
    EXPECT_EQ(comstr(c), s);
    return c;
  }
  // The first seed whose first draws of rnd(100) are below the limits.
  static int32_t seedbelow(std::initializer_list<int32_t> limits) {
    for (int32_t seed = 1;; seed++) {
      seedrnd(seed);
      bool ok = true;
      for (int32_t l : limits) ok = ok && rnd(100) < l;
      if (ok) {
        seedrnd(seed);
        return seed;
      }
    }
  }
};

// An army of 140 alone does not attack; with a supporter of 20 (160) it
// does, the supporter tagging along. A mercenary counts 500 more. A fort
// holder below 0 is hostile; an ally's is not.
TEST_F(AiTasks, AttackNeedsMoreThan150) {
  struct row {
    const char* what;
    int32_t support, merc, holder;
    bool attacks;
  };
  const row rows[] = {
      {"140 alone", 0, 0, indepknr, false},  {"140 and 20", 20, 0, indepknr, true},
      {"mercenary", 0, 1, indepknr, true},   {"no fort holder", 20, 0, -1, true},
      {"an ally's fort", 20, 0, 2, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    reset();
    land[indep6].fortholder = static_cast<int8_t>(r.holder);
    const int32_t c = army(own5, 140);
    const int32_t d = r.support ? army(own5, r.support, 1) : -1;
    if (r.merc) unit[com[c].unr].home = home_merc;
    seedbelow({90, 75});
    clearlog();
    dbglevel = 2;
    ai_attack(0);
    dbglevel = 0;
    const std::string log = fx_readlog();
    const int32_t s = 140 + r.support + (r.merc ? 500 : 0);
    EXPECT_EQ(com[c].ordercode, r.attacks ? oc_move : oc_defend);
    if (r.attacks) {
      EXPECT_EQ(com[c].hosta1, indep6);
      EXPECT_EQ(aigood[c], s / 5);
      const std::string line =
          "Tester (str" + std::to_string(s) + ") attacking Far Wastes (str0) (good " + std::to_string(s / 5 - r.support / 5) + ")\n";
      EXPECT_NE(log.find(line), std::string::npos) << log;
    }
    if (d >= 0) {
      EXPECT_EQ(com[d].ordercode, r.attacks ? oc_move : oc_defend);
      EXPECT_EQ(aigood[d], r.attacks ? 4 : 0);
      EXPECT_EQ(log.find("Tester tag (good 4)\n") != std::string::npos, r.attacks) << log;
    }
  }
}

// Each besieged castle compares its own forces; weaker defenders break out
// only as immortals in their own Vyrlance. A castle with its walls down is
// stormed by the stronger besiegers.
TEST_F(AiTasks, SiegesAreWeighedLandByLand) {
  for (int32_t l : {own4, own5}) land[l].owner = 1;
  const int32_t strong = army(own4, 300), besieger4 = army(own4, 200, 1, 1);
  const int32_t weak = army(own5, 100, 2), besieger5 = army(own5, 200, 3, 1);
  land[own5].vyrowner = 1;
  ai_breaksiege(0);
  EXPECT_EQ(com[strong].ordercode, oc_breaksiege);
  EXPECT_EQ(aigood[strong], 2000);
  EXPECT_EQ(com[weak].ordercode, oc_defend) << "another nation's Vyrlance";
  land[own5].vyrowner = 0;
  ai_breaksiege(0);
  EXPECT_EQ(com[weak].ordercode, oc_defend) << "not immortal";
  monster[t_mon + 2].flags |= mf_immortal;
  ai_breaksiege(0);
  EXPECT_EQ(com[weak].ordercode, oc_breaksiege);

  // Nation 1 owns 4 and 5 around nation 0's castles: it storms where the
  // walls are down and it is the stronger.
  ai_cleargood();
  land[own4].siegedef = 0;
  land[own5].siegedef = 0;
  for (int32_t c : {besieger4, besieger5}) com[c].ordercode = oc_defend;
  ai_stormcastle(1);
  EXPECT_EQ(com[besieger4].ordercode, oc_defend) << "weaker than the defenders";
  EXPECT_EQ(com[besieger5].ordercode, oc_stormcastle);
  EXPECT_EQ(aigood[besieger5], 1000);
}

// A sneaking commander goes to a neighbour it may enter; with none it
// stays in its own land at openroll(10).
TEST_F(AiTasks, SneakersAndTheirTargets) {
  monster[t_mon].flags |= mf_stealthy;
  monster[t_mon].speck[0] = 108;  // stealth
  monster[t_mon].specv[0] = 40;
  const int32_t c = army(own5, 50);
  ai_sneak(0);
  EXPECT_EQ(com[c].ordercode, oc_sneak);
  EXPECT_TRUE(com[c].hosta1 == own4 || com[c].hosta1 == indep6);
  EXPECT_GT(aigood[c], 0);

  for (int32_t i = 0; i < landnbrs; i++) landgeo[own5].nbrs[i] = 0;
  for (int32_t seed = 1; seed < 30; seed++) {
    seedrnd(seed);
    const int32_t want = openroll(10);
    seedrnd(seed);
    ai_cleargood();
    com[c].ordercode = oc_defend;
    ai_sneak(0);
    EXPECT_EQ(com[c].ordercode, oc_sneak);
    EXPECT_EQ(com[c].hosta1, own5);
    EXPECT_EQ(aigood[c], want);
  }
}

// Leaderless commanders go toward the land with the most free units; with
// no free units anywhere nobody moves.
TEST_F(AiTasks, LeaderlessCommandersFindTheTroops) {
  const int32_t c = army(own5, 20);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].owner == 0 && unit[u].cnr < 0) unit[u].hp = 0;
  ai_movetoarmies(0);
  EXPECT_EQ(com[c].ordercode, oc_defend);
  EXPECT_EQ(landfreeunits(own4), 0);
  fx_unit(fx_soldier, own4, 0);
  fx_unit(fx_soldier, own4, 0);
  fx_unit(fx_soldier, w.capital[0], 0);
  EXPECT_EQ(landfreeunits(own4), 2);
  ai_movetoarmies(0);
  EXPECT_EQ(com[c].ordercode, oc_move);
  EXPECT_EQ(com[c].hosta1, own4);
  EXPECT_EQ(aigood[c], 8) << "leadership 25 / 3";
}

// The front: a land of the nation next to a hostile one it may enter.
TEST_F(AiTasks, MovingToTheFront) {
  const int32_t c = army(own4, 100);
  const uint32_t walk = mb_land | 1;
  EXPECT_EQ(ai_findfront(0, own5, 2, walk), own5);
  EXPECT_EQ(ai_findfront(0, own4, 0, walk), -1);
  EXPECT_EQ(ai_findfront(0, own4, 2, walk), own5);
  EXPECT_EQ(ai_findfront(0, own4, 2, mb_sea | 1), -1);
  ai_movetofront(0);
  EXPECT_EQ(com[c].ordercode, oc_move);
  EXPECT_EQ(com[c].hosta1, own5);
  EXPECT_EQ(aigood[c], 10);
}

// Seducers and assassins in a foreign land with a hostile fort go for a
// commander of the land's owner.
TEST_F(AiTasks, SeducersAndAssassins) {
  army(2, 50, 3, 1);  // a victim of nation 1 in its capital
  const int32_t seducer = army(2, 30, 0), killer = army(2, 30, 1);
  monster[t_mon].speck[0] = 210;
  monster[t_mon].specv[0] = 1;
  monster[t_mon + 1].speck[0] = 213;
  monster[t_mon + 1].specv[0] = 1;
  for (int32_t i = 0; i < 20 && (aigood[seducer] == 0 || aigood[killer] == 0); i++) ai_assassins(0);
  EXPECT_EQ(com[seducer].ordercode, oc_seduce);
  EXPECT_EQ(aigood[seducer], 150);
  EXPECT_EQ(com[killer].ordercode, oc_assassinate);
  EXPECT_EQ(aigood[killer], 50);
}

// The arena takes the strongest of the commanders drawn, unless one of the
// nation's commanders already fights there.
TEST_F(AiTasks, TheArena) {
  const int32_t a = army(own4, 50), b = army(own5, 80, 1);
  ai_arena(0);
  EXPECT_EQ(com[a].ordercode + com[b].ordercode, 0) << "no arena";
  ench[1] = ench_t{38, 0, -1, 0, 0, 5, 10};
  highestench = 1;
  seedbelow({25, 25});
  ai_arena(0);
  EXPECT_EQ(com[b].ordercode, oc_deathmatch);
  EXPECT_EQ(aigood[b], 300);
  ai_cleargood();
  for (int32_t i = 0; i < 40; i++) ai_arena(0);
  EXPECT_EQ(com[a].ordercode, oc_defend) << "one already fights there";
}

// Wandering stays in the nation's lands; patrols are worth 2 where the
// unrest is 10 or more.
TEST_F(AiTasks, WanderingAndPatrols) {
  const uint32_t walk = mb_land | 1;
  for (int32_t seed = 1; seed < 20; seed++) {
    seedrnd(seed);
    const int32_t d = ai_randwalk(own5, 2, walk);
    EXPECT_TRUE(d == own4 || d == own5) << d;
  }
  EXPECT_EQ(ai_randwalk(own5, 0, walk), own5);
  const int32_t c = army(own5, 90), p = army(own4, 10, 1);
  land[own4].unrest = 10;
  ai_patrol(0);
  EXPECT_EQ(com[p].ordercode, oc_patrol);
  EXPECT_EQ(aigood[p], 2);
  EXPECT_EQ(com[c].ordercode, oc_patrol);
  EXPECT_EQ(aigood[c], 1);
  seedrnd(3);
  ai_randmove(0);
  EXPECT_EQ(com[c].ordercode, oc_move) << "a walk of 6 beats a patrol of 1";
  EXPECT_EQ(com[c].hosta1, own4);
  EXPECT_EQ(aigood[c], 6);
}

}  // namespace
