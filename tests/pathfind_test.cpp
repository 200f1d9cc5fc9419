// Path finding on the world map: entering costs, the distance flood against
// a literal depth-first flood on random maps, findpath's answers and the
// computer players' walk.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/mapmove.h"
#include "host/pathfind.h"
#include "tests/unitrules.h"

namespace {

class PathFind : public UnitRules {
 protected:
  int savedlevel = 0;
  void SetUp() override {
    UnitRules::SetUp();
    savedlevel = dbglevel;
    for (auto& g : landgeo) g = {};
  }
  void TearDown() override {
    dbglevel = savedlevel;
    UnitRules::TearDown();
  }
  // Land lnr with its owner and terrain, no neighbours yet.
  static void put(int32_t lnr, int32_t owner, uint32_t terrain = 0) {
    fx_land(lnr, "Test Land", owner);
    landgeo[lnr].terrain = terrain;
  }
  static void setnbrs(int32_t lnr, std::initializer_list<int16_t> nbrs) {
    int32_t i = 0;
    for (int16_t n : nbrs) landgeo[lnr].nbrs[i++] = n;
  }
};

// The flood as the rules state it: depth first, a land visited again
// whenever a cheaper distance reaches it.
void depthfirst(int32_t knr, int32_t lnr, uint32_t mb, int32_t dist, int32_t limit, int16_t* t) {
  t[lnr] = static_cast<int16_t>(dist);
  if (dist >= limit) return;
  for (const int16_t n : landgeo[lnr].nbrs) {
    if (n < 1) break;
    const int32_t d = dist + ai_movecost(knr, n, mb);
    const bool enter = (landgeo[n].terrain & ter_sea) ? (mb & mb_sea) != 0 : (mb & mb_land) != 0;
    if (enter && t[n] > d) depthfirst(knr, n, mb, d, limit, t);
  }
}

TEST_F(PathFind, EnteringCosts) {
  put(7, 0);
  put(8, 1);
  struct row {
    uint32_t terrain;
    bool own;
    uint32_t mb;
    bool storm;
    int32_t cost;
  };
  constexpr uint32_t walk2 = mb_land | 2, fly2 = mb_land | mb_fly | 2;
  const row rows[] = {
      {0, true, mb_land, false, 999},  // no move points
      {ter_sea, true, walk2, false, 999},
      {ter_sea, false, walk2 | mb_sea, false, 100},
      {ter_sea, true, fly2 | mb_sea, false, 100},
      {0, true, walk2, false, 50},
      {0, true, mb_land | 3, false, 33},
      {0, true, mb_land | 101, false, 0},
      {ter_waste, true, walk2, false, 50},  // waste is no rough ground
      {ter_forest, true, walk2, false, 100},
      {ter_forest, true, walk2 | mb_forest, false, 50},
      {ter_mountain, true, walk2 | mb_forest, false, 100},
      {ter_mountain, true, walk2 | mb_mountain, false, 50},
      {ter_swamp, true, walk2 | mb_swamp, false, 50},
      {ter_swamp, true, walk2 | mb_forest | mb_mountain | mb_waste, false, 100},
      {ter_forest | ter_mountain, true, walk2 | mb_mountain, false, 50},
      {ter_forest, true, fly2, false, 50},
      {ter_forest, true, fly2, true, 100},  // the storm grounds flyers
      {0, true, fly2, true, 50},
      {0, false, walk2, false, 100},
      {0, false, walk2 | mb_mountain, false, 100},
      {0, false, fly2, false, 50},
      {0, false, fly2, true, 100},
  };
  for (const row& r : rows) {
    for (ench_t& e : ench) e.espell = 0;
    if (r.storm) newench(ench_perpetualstorm, -1, -1, 5);
    const int32_t l = r.own ? 7 : 8;
    landgeo[l].terrain = r.terrain;
    EXPECT_EQ(ai_movecost(0, l, r.mb), r.cost) << "row " << (&r - rows);
  }
  EXPECT_EQ(fx_fatalmessage([] { ai_movecost(0, -1, mb_land | 1); }), "ai_movecost: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { ai_setdist(0, -1, mb_land | 1, 7, 200); }), "ai_setdist: bad lnr");
}

// 1 start; 2 own; 3 own swamp leading to 5; 4 foreign leading to 6 (also
// foreign); 7 sea.
TEST_F(PathFind, FindpathAnswers) {
  put(1, 0);
  put(2, 0);
  put(3, 0, ter_swamp);
  put(4, 1);
  put(5, 0);
  put(6, 1);
  put(7, indepknr, ter_sea);
  fx_link(1, 2);
  fx_link(1, 3);
  fx_link(3, 5);
  fx_link(1, 4);
  fx_link(4, 6);
  fx_link(1, 7);
  constexpr uint32_t walk = mb_land | 2, fly = mb_land | mb_fly | 2;
  struct row {
    const char* what;
    int32_t to;
    uint32_t mb;
    bool storm;
    int32_t step, ok, dist;  // dist: aidist of the step, -1 no search made
  };
  const row rows[] = {
      {"adjacent", 2, walk, false, 2, 1, 7},
      {"own swamp between", 5, walk, false, 3, 0, 107},
      {"own swamp, swamp survival", 5, walk | mb_swamp, false, 3, 1, 57},
      {"foreign two away", 6, walk, false, 0, 0, -1},
      {"foreign two away, flying", 6, fly, false, 4, 1, 57},
      {"foreign two away, flying in the storm", 6, fly, true, 4, 0, 107},
      {"foreign next door", 4, walk, false, 4, 1, 7},
      {"itself", 1, walk, false, 0, 0, -1},
      {"no land", 0, walk, false, 0, 0, -1},
      {"sea without sea", 7, walk, false, 0, 0, -1},
      {"sea", 7, walk | mb_sea, false, 7, 1, 7},
      {"no move points", 2, mb_land, false, 0, 0, -1},
      {"land without land", 2, mb_sea | 2, false, 0, 0, -1},
  };
  for (const row& r : rows) {
    for (ench_t& e : ench) e.espell = 0;
    if (r.storm) newench(ench_perpetualstorm, -1, -1, 5);
    for (int16_t& d : aidist) d = 1234;
    int32_t ok = -1;
    EXPECT_EQ(findpath(0, 1, r.to, r.mb, &ok), r.step) << r.what;
    EXPECT_EQ(ok, r.ok) << r.what;
    if (r.dist < 0)
      EXPECT_EQ(aidist[2], 1234) << r.what << ": searched";
    else
      EXPECT_EQ(aidist[r.step], r.dist) << r.what;
  }

  // A neighbour list ends at its first 0: land 2 behind it is not a way.
  setnbrs(1, {4, 0, 2});
  int32_t ok = -1;
  EXPECT_EQ(findpath(0, 1, 2, walk, &ok), 4);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(fx_fatalmessage([] { findpath(0, maxlands, 2, mb_land | 1, nullptr); }), "findpath: bad from");
  EXPECT_EQ(fx_fatalmessage([] { findpath(0, 1, maxlands, mb_land | 1, nullptr); }), "findpath: bad to");
}

// With 50 points an own land costs 2: a step 47 lands from the destination
// is at 101, out of reach; one land closer it is at 99.
TEST_F(PathFind, ReachEndsBelow101) {
  constexpr int32_t first = 10, last = 60;
  for (int32_t l = first; l <= last; l++) put(l, 0);
  for (int32_t l = first; l < last; l++) fx_link(l, l + 1);
  int32_t ok = -1;
  EXPECT_EQ(findpath(0, last - 48, last, mb_land | 50, &ok), last - 47);
  EXPECT_EQ(aidist[last - 47], 101);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(findpath(0, last - 47, last, mb_land | 50, &ok), last - 46);
  EXPECT_EQ(aidist[last - 46], 99);
  EXPECT_EQ(ok, 1);
}

TEST_F(PathFind, FloodMatchesDepthFirstOnRandomMaps) {
  std::mt19937 gen(20240519);
  auto pick = [&](int32_t n) { return static_cast<int32_t>(gen() % static_cast<uint32_t>(n)); };
  const uint32_t points[] = {0, 1, 2, 3, 4, 7, 33, 50, 100, 101, 255};
  const uint32_t extras[] = {mb_sea, mb_land, mb_fly, mb_forest, mb_mountain, mb_waste, mb_swamp};
  const uint32_t terrains[] = {0, 0, ter_sea, ter_forest, ter_mountain, ter_swamp, ter_waste,
                               ter_forest | ter_swamp, ter_mountain | ter_forest};
  static int16_t literal[maxlands];
  int32_t compared = 0, reached = 0;
  for (int32_t map = 0; map < 40; map++) {
    resetgame(1);
    for (auto& g : landgeo) g = {};
    const int32_t lands = 20 + pick(200);
    for (int32_t l = 1; l <= lands; l++) put(l, pick(4), terrains[pick(9)]);
    for (int32_t l = 1; l <= lands; l++)
      for (int32_t k = pick(5); k > 0; k--) {
        const int32_t other = 1 + pick(lands);
        int32_t a = 0, b = 0;
        while (a < landnbrs && landgeo[l].nbrs[a] != 0) a++;
        while (b < landnbrs && landgeo[other].nbrs[b] != 0) b++;
        if (other != l && a < landnbrs - 1 && b < landnbrs - 1) fx_link(l, other);
      }
    // A few lists end early, which also makes some links one way.
    for (int32_t l = 1; l <= lands; l++)
      if (pick(10) == 0) landgeo[l].nbrs[pick(3)] = 0;
    for (int32_t q = 0; q < 25; q++) {
      for (ench_t& e : ench) e.espell = 0;
      if (pick(5) == 0) newench(ench_perpetualstorm, -1, -1, 5);
      uint32_t mb = points[pick(11)];
      for (uint32_t x : extras)
        if (pick(3) > 0) mb |= x;
      const int32_t knr = pick(4), to = 1 + pick(lands), from = 1 + pick(lands);
      for (int32_t l = 1; l <= lands; l++) aidist[l] = literal[l] = aidist_none;
      ai_setdist(knr, to, mb, 7, 200);
      depthfirst(knr, to, mb, 7, 200, literal);
      // A second flood over the first keeps what is already lower.
      const int32_t again = 1 + pick(lands), start = pick(4) == 0 ? 200 : pick(150);
      ai_setdist(knr, again, mb, start, 200);
      depthfirst(knr, again, mb, start, 200, literal);
      for (int32_t l = 1; l <= lands; l++) {
        ASSERT_EQ(aidist[l], literal[l]) << "map " << map << " query " << q << " land " << l;
        compared++;
        reached += literal[l] != aidist_none;
      }
      // findpath's step is the literal flood's first cheapest neighbour.
      int32_t ok = -1;
      const int32_t step = findpath(knr, from, to, mb, &ok);
      if (step > 0) {
        for (int32_t l = 1; l <= lands; l++) literal[l] = aidist_none;
        depthfirst(knr, to, mb, 7, 200, literal);
        int32_t best = aidist_none, bestland = 0;
        for (const int16_t n : landgeo[from].nbrs) {
          if (n < 1) break;
          if (literal[n] < best) {
            best = literal[n];
            bestland = n;
          }
        }
        EXPECT_EQ(step, bestland);
        EXPECT_EQ(ok, best < 101 ? 1 : 0);
      }
    }
  }
  EXPECT_GT(reached, compared / 10);  // the floods reached a good part of the maps
}

// Own lands 4-5-7-8 in a line; the commander stands in 4.
TEST_F(PathFind, WalkTowardADestination) {
  put(4, 0);
  put(5, 0);
  put(7, 0);
  put(8, 0);
  fx_link(4, 5);
  fx_link(5, 7);
  fx_link(7, 8);
  struct row {
    int16_t points;
    int32_t to;
    int32_t reached;
  };
  const row rows[] = {
      {1, 5, 5},  {1, 7, 5},  // one land a turn
      {2, 7, 7},  {2, 8, 7},  // two
      {3, 8, 8},  {1, 4, 0},  // already there
  };
  for (const row& r : rows) {
    mktype(t_mon).mapmove = r.points;
    const int32_t c = mkcom(t_mon);
    EXPECT_EQ(ai_moveto(c, r.to), r.reached) << r.points << " points to " << r.to;
  }
  const int32_t c = mkcom(t_mon);
  mktype(t_mon).mapmove = 3;
  land[4].fortholder = 1;
  EXPECT_EQ(ai_moveto(c, 8), 0);  // owned but not held
  land[4].fortholder = 0;
  land[4].owner = 1;
  EXPECT_EQ(ai_moveto(c, 8), 0);
}

// With 255 move points every own land costs 0, so the first of equal
// neighbours can lead back: 5 steps to 7 and 7 back to 5.
TEST_F(PathFind, WalkThatGoesBackAndForthIsBounded) {
  for (int32_t l : {4, 5, 7, 8, 9}) put(l, 0);
  setnbrs(4, {5});
  setnbrs(5, {7, 4});
  setnbrs(7, {5, 8});
  setnbrs(8, {7, 9});
  setnbrs(9, {8});
  mktype(t_mon).mapmove = 255;
  const int32_t c = mkcom(t_mon);
  dbglevel = 1;
  EXPECT_EQ(ai_moveto(c, 9), 5);
  EXPECT_NE(fx_readlog().find("*** Warning: ai_moveto: Tester stopped after 9 steps toward 9\n"), std::string::npos);
}

}  // namespace
