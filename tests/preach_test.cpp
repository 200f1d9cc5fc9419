// The preaching phase: the power a priest preaches with, when it draws, and
// how its own Vyrlance grows and a foreign one wears down.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/general.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/phases.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t priesttype = 1091, inquisition = 211, path_holy = 8;
constexpr int32_t lnr = 2, own = 0, foreign = 1, none = -1;

// Numbers drawn from the game generator since state a.
int32_t drawssince(const rndstate& a) {
  // The index runs through 500 values before shift goes up by one. Going from index 499 to index 0
  // of the next shift gives 500 - 499, which is 1 draw.
  const rndstate b = getrndstate();
  return (b.shift - a.shift) * 500 + (b.index - a.index);
}

class Preach : public ::testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> mons{monster};
  // Read when the fixture is built, before SetUp changes the level, so TearDown can put the old
  // value back.
  int32_t oldlevel = dbglevel;

  void SetUp() override {
    setfatalcatch(1);
    resetgame(1);
    resetgeneral();
    fx_type(priesttype, 0);
    for (int32_t l = 1; l <= 3; l++) fx_land(l, "Field", 0);
    fx_nofeatures();
    dbglevel = 1;
  }
  void TearDown() override {
    memset(landgeo, 0, sizeof landgeo);
    dbglevel = oldlevel;
    setfatalcatch(0);
  }
};

// One priest per row; chance is the percent it succeeds with (-1: no draw).
TEST_F(Preach, PowerChanceAndOutcome) {
  struct row {
    const char* what;
    int32_t order, holy, undead, temple, inquisitor, owner, strength, chance;
    int32_t wonowner, wonstrength;  // after a success
  };
  // The chances fit 20 percent per point of power, less 5 per point of foreign strength. Holy 3
  // against strength 4 gives 60 - 20 = 40, the inquisitor's doubled power gives 120 - 20 = 100,
  // and holy 1 against 9 would fall below zero and is held at 1. A success adds one point to the
  // priest's own Vyrlance, or takes one from a foreign one.
  const row rows[] = {
      {"unclaimed land", oc_preach, 3, 0, 0, 0, none, 0, 60, own, 1},
      {"own, at its power", oc_preach, 3, 0, 0, 0, own, 3, -1, own, 3},
      {"own, below its power", oc_preach, 3, 0, 0, 0, own, 2, 60, own, 3},
      {"own, a temple adds one", oc_preach, 3, 0, 1, 0, own, 3, 80, own, 4},
      {"hidden preaching loses one", oc_preachabroad, 3, 0, 0, 0, own, 2, -1, own, 2},
      {"hidden preaching has no temple", oc_preachabroad, 3, 0, 1, 0, own, 2, -1, own, 2},
      {"undead preach with nothing", oc_preach, 5, 1, 0, 0, none, 0, -1, none, 0},
      {"foreign", oc_preach, 3, 0, 0, 0, foreign, 4, 40, foreign, 3},
      {"foreign, inquisitor doubles", oc_preach, 3, 0, 0, 1, foreign, 4, 100, foreign, 3},
      {"foreign, at least 1 in 100", oc_preach, 1, 0, 0, 0, foreign, 9, 1, foreign, 8},
      {"foreign, hidden", oc_preachabroad, 3, 0, 0, 0, foreign, 2, 30, foreign, 1},
      {"foreign at 0 is taken over", oc_preach, 3, 0, 0, 0, foreign, 0, 60, own, 1},
  };
  // Each row is tried with six seeds, so the same chance meets different draws.
  for (int32_t seed = 1; seed <= 6; seed++)
    for (const row& r : rows) {
      const int32_t c = fx_com("Priest", priesttype, lnr, own);
      com[c].paths[path_holy] = static_cast<int8_t>(r.holy);
      com[c].ordercode = static_cast<int8_t>(r.order);
      monster[priesttype].flags = r.undead ? mf_undead : 0;
      unit[com[c].unr].abkind[0] = static_cast<int16_t>(r.inquisitor ? inquisition : 0);
      unit[com[c].unr].abval[0] = static_cast<int16_t>(r.inquisitor);
      // The land is shared by all rows, so its temple, owner and strength are set anew each time;
      // the previous row may have changed them.
      land[lnr].temple = static_cast<int8_t>(r.temple);
      land[lnr].vyrowner = static_cast<int8_t>(r.owner);
      land[lnr].vyrstrength = static_cast<int16_t>(r.strength);
      seedrnd(seed * 37);
      // This looks at the number the phase will draw without using it up, which lets the test
      // predict the outcome. A chance of 40 wins on 0 to 39.
      const int32_t peek = rndpeek(100);
      const rndstate before = getrndstate();
      host_preach();
      EXPECT_EQ(drawssince(before), r.chance < 0 ? 0 : 1) << r.what;
      const bool won = r.chance >= 0 && peek < r.chance;
      EXPECT_EQ(land[lnr].vyrowner, won ? r.wonowner : r.owner) << r.what << " seed " << seed;
      EXPECT_EQ(land[lnr].vyrstrength, won ? r.wonstrength : r.strength) << r.what << " seed " << seed;
      // The priest and its unit are removed by hand before the next row. If they stayed, they
      // would preach again, and both the draw count and the land's strength would be off.
      com[c].unr = -1;
      unit[highestunit].hp = 0;
      highestcom--;
      highestunit--;
    }
}

// Only the two preaching orders on a land take part; the log names each
// preacher and the successes.
TEST_F(Preach, OnlyPreachersInALandTakePart) {
  // Remembers how long the log already is, so that only the text written by this phase is searched
  // below.
  const size_t start = fx_readlog().size();
  const int32_t a = fx_com("Brother Anselm", priesttype, 1, own);
  const int32_t b = fx_com("Idle", priesttype, 2, own);
  const int32_t c = fx_com("Away", priesttype, 3, own);
  // All three get the same high holy level, so only the order and the whereabouts can decide who
  // takes part.
  for (int32_t k : {a, b, c}) com[k].paths[path_holy] = 9;
  com[a].ordercode = oc_preach;
  com[b].ordercode = oc_search;
  com[c].ordercode = oc_preach;
  // This priest has the right order, but its unit stands in no land, so it must be left out of
  // both the preaching and the log.
  unit[com[c].unr].lnr = lnr_away;
  host_preach();
  EXPECT_EQ(land[1].vyrstrength, 1);
  EXPECT_EQ(land[2].vyrstrength, 0);
  const std::string log = fx_readlog().substr(start);
  EXPECT_NE(log.find("  Brother Anselm is preaching in Field\n  1 successful preachings\n"),
            std::string::npos);
  EXPECT_EQ(log.find("Idle"), std::string::npos);
  EXPECT_EQ(log.find("Away"), std::string::npos);
}

}  // namespace
