// The commanders' per-turn powers: gem items (copies side by side count
// once, the carrying cap), experience items and the mindless, raising the
// dead within the corpses, an Enter-site order on an empty slot, and the
// Eater of the Dead's stages.
#include <gtest/gtest.h>

#include <string>

#include "battle/unitfx.h"
#include "core/abilities.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/rnd.h"
#include "host/phases.h"
#include "host/powers.h"
#include "tests/unitrules.h"

namespace {

class Powers : public UnitRules {
 protected:
  void SetUp() override {
    UnitRules::SetUp();
    mktype(t_mon);
  }
  // Only the first effect slot is filled: kind 30 with value 2 makes an item that yields 2 fire
  // gems per call of host_magicitems. The item number is returned so that the call can sit inside
  // an assignment.
  int32_t itemwith(int32_t inr, int16_t kind, int32_t value) {
    item_t& i = mkitem(inr, 8);
    i.speck[0] = kind;
    i.specv[0] = value;
    return inr;
  }
};

TEST_F(Powers, GemItemsSideBySideCountOnceAndStopAtThirtyGems) {
  const int32_t c = mkcom(t_mon);
  const int32_t fire = itemwith(t_item, 30, 2), water = itemwith(t_item + 1, 32, 3);
  com[c].items[0] = com[c].items[1] = static_cast<int16_t>(fire);
  com[c].items[2] = static_cast<int16_t>(water);
  com[c].items[3] = static_cast<int16_t>(fire);  // within three of the first: skipped too
  host_magicitems();
  EXPECT_EQ(com[c].gems[path_fire], 2);
  EXPECT_EQ(com[c].gems[path_water], 3);
  // The 2 fire and 3 water gems gained above plus these 29 make 34, so the next call must add
  // nothing. Using earth shows that the total over the paths counts, not the fire gems alone.
  com[c].gems[path_earth] = 29;
  host_magicitems();
  EXPECT_EQ(com[c].gems[path_fire], 2) << "34 gems carried: no more";
}

TEST_F(Powers, ExperienceItemsTeachOnlyMindsThatAreNotAnimal) {
  const int32_t xp = itemwith(t_item, 114, 5);
  struct {
    int16_t mor;
    uint32_t flags;
    int32_t gained;
  } rows[] = {{10, 0, 5}, {mor_mindless, 0, 0}, {10, mf_animal, 0}};
  for (const auto& r : rows) {
    monster_t& m = mktype(t_mon);
    m.mor = r.mor;
    m.flags = r.flags;
    const int32_t c = mkcom(t_mon);
    com[c].items[0] = static_cast<int16_t>(xp);
    host_magicitems();
    EXPECT_EQ(cu(c).xp, r.gained) << r.mor << " " << r.flags;
    // Commanders of earlier rows stay in the game, so the item is taken off again; otherwise they
    // would still carry it in the later rows.
    com[c].items[0] = 0;
  }
}

TEST_F(Powers, ZombiesNeverOutnumberTheCorpses) {
  const int32_t c = mkcom(t_mon);
  com[c].paths[path_unholy] = 5;
  com[c].ordercode = oc_reanimsoulless;
  land[4].corpses = 2;
  land[4].corpses2 = 1;
  const int32_t before = highestunit;
  comstuff();
  int32_t raised = 0;
  // New units get numbers above the old highest one, so this counts the living ones among them
  // that stand in land 4.
  for (int32_t u = before + 1; u <= highestunit; u++) raised += unit[u].hp > 0 && unit[u].lnr == 4;
  EXPECT_GE(raised, 1);
  EXPECT_LE(raised, 3);
  // Each raised unit uses up one corpse from either count: if 2 rise from the 3 corpses, 1 must be
  // left.
  EXPECT_EQ(land[4].corpses + land[4].corpses2, 3 - raised);
}

TEST_F(Powers, AnEmptySiteSlotDoesNothingAndOtherPowersStillAct) {
  const int32_t a = mkcom(t_mon);
  com[a].ordercode = oc_entersite;
  com[a].hosta1 = 2;
  land[4].sites[2] = 0;
  const int32_t b = mkcom(t_mon);
  com[b].items[0] = static_cast<int16_t>(itemwith(t_item, 139, t_mon));  // one unit each turn
  const int32_t before = highestunit;
  comstuff();
  EXPECT_EQ(highestunit, before + 1);
  EXPECT_EQ(unit[highestunit].type, t_mon);
  EXPECT_EQ(com[a].ordercode, oc_entersite);
  // Slot 2 was valid but empty and was passed over quietly; slot 4 is no valid slot and ends in a
  // fatal stop.
  com[a].hosta1 = 4;
  EXPECT_EQ(fx_fatalmessage([] { comstuff(); }), "comstuff: bad site slot");
}

TEST_F(Powers, TheEaterOfTheDeadGrowsByWhatItHasEaten) {
  const int32_t u = fx_unit(994, 4, 1);
  // Effect 236 holds how many corpses are eaten per call and 238 the running total. The 5 eaten
  // are all 3 of corpses and then 2 of corpses2, which leaves 0 and 8 and lifts the total from 46
  // to 51.
  addunitfx(u, 236, 5, 1);
  addunitfx(u, 238, 46, 1);
  land[4].corpses = 3;
  land[4].corpses2 = 10;
  clearmsgs();
  host_deadeater();
  EXPECT_EQ(unit[u].type, 995) << "46 + 5 eaten is past 50";
  EXPECT_EQ(land[4].corpses, 0);
  EXPECT_EQ(land[4].corpses2, 8);
  EXPECT_EQ(getslotfx(u, 238, 0, 1), 51);
  ASSERT_EQ(highestmsg, 0);
  EXPECT_EQ(msg[0].recipient, 1);
  EXPECT_STREQ(msg[0].text, "The eater of the dead is growing in power and it is starting to look really promising.");
  land[4].corpses2 = 0;
  host_deadeater();
  EXPECT_EQ(unit[u].type, 995) << "nothing eaten, 51 is not past 100";
}

}  // namespace
