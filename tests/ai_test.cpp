// The computer player's driver: the task rule, the free-commander test,
// the level bonus and the shared land tests.
#include <gtest/gtest.h>

#include <string>

#include "battle/strength.h"
#include "core/general.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/pathfind.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t ainat = 2;  // the fixture's computer nation

// Each test starts from a freshly built world, so orders, gold and war settings changed in one
// test don't reach the next. The tests call the driver's helpers directly rather than run a whole
// turn, then read back the global tables those helpers write: com, kingdom, aigood and the bonus
// variables.
class AiDriver : public testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> g{monster};
  fxworld w{};
  void SetUp() override {
    setfatalcatch(1);
    w = fx_build();
    resetgeneral();
    fx_nofeatures();
    ai_cleargood();
  }
  void TearDown() override {
    // Tests that log raise dbglevel, so it is put back here even when a failed ASSERT leaves the
    // test early.
    dbglevel = 0;
    setfatalcatch(0);
  }
};

TEST_F(AiDriver, TaskRuleNeedsAHigherValueAndRhoAndPaysTheOrder) {
  const int32_t c = fx_com("Tasked", fx_leader, w.capital[ainat], ainat);
  kingdom[ainat].gold = 100;
  kingdom[ainat].kgems[path_fire] = 5;
  aitask_t t;
  t.code = oc_move;
  t.a1 = 4;
  t.gold = 30;
  t.gems[path_fire] = 2;
  // The order is paid on acceptance: 100 - 30 leaves 70 gold and 5 - 2 leaves 3 Fire gems.
  EXPECT_EQ(ai_settask(c, 50, t, 2, "first %d\n", 50), 1);
  EXPECT_EQ(com[c].ordercode, oc_move);
  EXPECT_EQ(com[c].hosta1, 4);
  EXPECT_EQ(aigood[c], 50);
  EXPECT_EQ(kingdom[ainat].gold, 70);
  EXPECT_EQ(kingdom[ainat].kgems[path_fire], 3);

  // Equal value: the earlier pass keeps the commander; a higher one takes it.
  aitask_t p;
  p.code = oc_patrol;
  EXPECT_EQ(ai_settask(c, 50, p, 2, "tie\n"), 0);
  EXPECT_EQ(com[c].ordercode, oc_move);
  EXPECT_EQ(ai_settask(c, 51, p, 2, "higher\n"), 1);
  EXPECT_EQ(com[c].ordercode, oc_patrol);

  // rho refuses a computer nation's fort under way: order and gold stay.
  land[w.capital[ainat]].fort = -1;
  // Written straight into the record, so aigood keeps the patrol's 51. The value 99 below beats
  // that, which leaves rho's refusal as the only reason for the 0.
  com[c].ordercode = oc_buildfort;
  t.gold = 10;
  EXPECT_EQ(ai_settask(c, 99, t, 2, "refused\n"), 0);
  EXPECT_EQ(com[c].ordercode, oc_buildfort);
  // Still the 70 left by the move order: neither the free patrol nor the refused call changed it.
  EXPECT_EQ(kingdom[ainat].gold, 70);
  EXPECT_EQ(aigood[c], 51);
  EXPECT_EQ(fx_fatalmessage([] { ai_settask(-1, 1, aitask_t{}, 2, "x"); }), "ai_settask: bad cnr");
}

TEST_F(AiDriver, LevelBonusByLevel) {
  // b is the percentage of one turn's income added to gold and gems, negative for a loss. Level 7
  // stands for an unknown level: it logs a warning and gets no bonus.
  struct row {
    int16_t level;
    int32_t richness, b, resbonus, researchbonus;
    const char* line;
  } rows[] = {
      {1, 3, -25, 0, 0, "AI 2 b-25 r0 r0\n"},
      {2, 3, 0, 0, 0, "AI 2 b0 r0 r0\n"},
      {3, 3, 30, 30, 2, "AI 2 b30 r30 r2\n"},
      {4, 2, 70, 46, 4, "AI 2 b70 r46 r4\n"},
      {7, 3, 0, 0, 0, "***** Warning: bad AI level!!!\nAI 2 b0 r0 r0\n"},
  };
  // A site that gives Fire gems in the capital.
  const int32_t cap = w.capital[ainat];
  land[cap].knownfeature[0] = 1;
  // The condition is tested again after each write, so the loop ends with the first site that
  // yields Fire still in slot 0. If none does, the ASSERT on fireinc stops the test.
  for (int32_t st = 1; st < shippedsites && visinc(ainat, path_fire) < 1; st++) land[cap].sites[0] = static_cast<int16_t>(st);
  const int32_t inc = getkinc(ainat), fireinc = visinc(ainat, path_fire);
  ASSERT_GT(fireinc, 0);
  ASSERT_GT(inc, 0);
  for (const row& r : rows) {
    SCOPED_TRACE(r.level);
    kingdom[ainat].ailevel = r.level;
    gameinfo.richness = static_cast<uint8_t>(r.richness);
    kingdom[ainat].gold = 100;
    kingdom[ainat].kgems[path_fire] = 10;
    // Read again once the row's level and richness are set, because the expected gold must use the
    // income under those settings.
    const int32_t inc = getkinc(ainat);
    ASSERT_GT(inc, 0);
    kingdom[ainat].kgems[path_blood] = 10;
    clearlog();
    // Logging is on for this one call, after clearlog, so the log can be compared as a whole line.
    dbglevel = 1;
    ai_levelbonus(ainat);
    dbglevel = 0;
    EXPECT_EQ(airesbonus, r.resbonus);
    EXPECT_EQ(airesearchbonus, r.researchbonus);
    EXPECT_EQ(fx_readlog(), r.line);
    EXPECT_EQ(kingdom[ainat].kgems[path_blood], 10) << "blood slaves get no bonus";
    // Integer division drops the fraction toward zero: an income of 50 at -25 gives -1250 / 100 =
    // -12, so 88 gold.
    EXPECT_EQ(kingdom[ainat].gold, 100 + inc * r.b / 100);
    EXPECT_EQ(kingdom[ainat].kgems[path_fire], 10 + visinc(ainat, path_fire) * r.b / 100);
  }
  // Gems clamp at 0 for a level-1 nation and saturate at 32767 for level 4.
  kingdom[ainat].ailevel = 1;
  // A fifth of the income is less than the quarter taken away: with an income of 20, 4 gems face a
  // loss of 5 and must stop at 0, not -1.
  kingdom[ainat].kgems[path_fire] = static_cast<int16_t>(fireinc / 5);
  ai_levelbonus(ainat);
  EXPECT_EQ(kingdom[ainat].kgems[path_fire], 0);
  kingdom[ainat].ailevel = 4;
  kingdom[ainat].kgems[path_fire] = 32767;
  ai_levelbonus(ainat);
  EXPECT_EQ(kingdom[ainat].kgems[path_fire], 32767);
}

TEST_F(AiDriver, FreeCommanders) {
  const int32_t c = fx_com("Free", fx_leader, w.capital[ainat], ainat);
  EXPECT_EQ(ai_comfree(c), 1);
  EXPECT_EQ(ai_comfree(-1), 0);
  com[c].ordercode = oc_buildfort;
  EXPECT_EQ(ai_comfree(c), 0);
  // Each refusal is undone before the next is tried, so only one condition at a time can make the
  // commander unfree.
  com[c].ordercode = oc_defend;
  monster[fx_leader].flags |= mf_immobile;
  EXPECT_EQ(ai_comfree(c), 0);
  monster[fx_leader].flags &= ~mf_immobile;
  com[c].unr = -1;
  EXPECT_EQ(ai_comfree(c), 0);
}

// The god moves at army strength 100 with one research threshold reached,
// not at 99, and never for nation 8.
TEST_F(AiDriver, TheGodMovesWhenStrongAndLearned) {
  const int32_t god = w.god[ainat];
  const int32_t unr = com[god].unr;
  research[ainat].rlevel[1] = 2;  // Alteration 2
  int32_t found99 = 0, found100 = 0;
  // Searches for the hit points that give the wanted strength instead of assuming comstr's
  // formula. Unit and type are raised together. Strength 99 may be skipped without failing the
  // test, but 100 must be found.
  for (int32_t hp = 1; hp < 3000 && !(found99 && found100); hp++) {
    unit[unr].hp = static_cast<int16_t>(hp);
    monster[unit[unr].type].hp = static_cast<int16_t>(hp);
    const int32_t s = comstr(god);
    if (s == 99 && !found99) {
      found99 = 1;
      EXPECT_EQ(ai_comfree(god), 0);
    }
    if (s == 100 && !found100) {
      found100 = 1;
      EXPECT_EQ(ai_comfree(god), 1);
      // Same strength, one research level less: this shows that strength alone does not free the
      // god. The level is then restored for the remaining steps.
      research[ainat].rlevel[1] = 1;
      EXPECT_EQ(ai_comfree(god), 0) << "no threshold reached";
      research[ainat].rlevel[1] = 2;
    }
    if (s > 100) break;
  }
  EXPECT_TRUE(found100) << "no hit points give strength 100";
}

TEST_F(AiDriver, HostileLandsAndEntry) {
  const int32_t l = 4;
  // Between nations only a war value above 0 makes a land hostile; 0 and -1 do not. Independents
  // and the negative holders are hostile even with the matrix at 0.
  struct row {
    int32_t holder, war, hostile;
  } rows[] = {{ainat, 0, 0}, {0, 0, 0}, {0, 10, 1}, {0, -1, 0}, {indepknr, 0, 1}, {-1, 0, 1}, {-2, 0, 1}};
  for (const row& r : rows) {
    land[l].fortholder = static_cast<int8_t>(r.holder);
    warmatrix[ainat][0] = static_cast<int8_t>(r.war);
    EXPECT_EQ(ai_hostileland(ainat, l), r.hostile) << r.holder << " " << r.war;
  }
  landgeo[l].terrain = ter_sea;
  EXPECT_EQ(ai_canenter(l, mb_sea), 1);
  EXPECT_EQ(ai_canenter(l, mb_land), 0);
  landgeo[l].terrain = 0;
  EXPECT_EQ(ai_canenter(l, mb_land), 1);
  EXPECT_EQ(ai_canenter(l, mb_sea), 0);
}

}  // namespace
