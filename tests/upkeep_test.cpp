// Upkeep and desertion, terrain forms, drowning, fort holders and the
// aftermath's releases and cancelled orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/combat.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/phases.h"
#include "host/sieges.h"
#include "host/upkeep.h"
#include "tests/fixture.h"
#include "tests/testutil.h"

namespace {

constexpr int32_t paid = 2000, holy = 2001, free0 = 2002;  // gold 30, 31 holy, 0
constexpr int32_t open4 = 4, nation1 = 1;

class Upkeep : public testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> g{monster};
  fxworld w{};
  void SetUp() override {
    setfatalcatch(1);
    w = fx_build();
    // The row is filled in first, and the costs and flags are set afterwards on top of it.
    for (int32_t m : {paid, holy, free0}) fx_type(m, 0);
    monster[paid].gcost = 30;
    monster[holy].gcost = 31;
    monster[holy].flags = mf_holy;
    monster[free0].gcost = 0;
    // Nation 1 alone pays in these tests: its own units cost nothing.
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].owner == nation1) unit[u].hp = 0;
    kingdom[nation1].controller = ctl_human;
  }
  void TearDown() override { setfatalcatch(0); }

  // Returns the texts in slot order, so back() is the message in the highest used slot. Callers
  // run clearmsgs() first to keep older messages out.
  static std::vector<std::string> inbox(int32_t k) {
    std::vector<std::string> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == k && msg[m].kind != msg_free) out.push_back(msg[m].text);
    return out;
  }
};

TEST_F(Upkeep, GodsProphetsAndMercenariesCostNothingHolyUnitsHalf) {
  for (int32_t i = 0; i < 3; i++) fx_unit(paid, open4, nation1);  // 90
  for (int32_t i = 0; i < 4; i++) fx_unit(holy, open4, nation1);  // 4 x 15
  // Each of the next four units would add 30 to the sum, or 2 gold to the result, if it were
  // wrongly charged.
  unit[fx_unit(paid, open4, nation1)].ben2 |= ben2_god;
  unit[fx_unit(paid, open4, nation1)].ben |= ub_prophet;
  unit[fx_unit(paid, open4, nation1)].home = home_merc;
  fx_unit(paid, open4, nation1, 0);  // dead
  // Half of 31 is rounded down to 15, so the sum is 90 + 60 = 150, and the upkeep is 10 gold.
  EXPECT_EQ(calcupkeep(nation1), 150 / 15);
  EXPECT_EQ(fatalof([] { calcupkeep(26); }), "calcupkeep: bad knr");
}

TEST_F(Upkeep, AShortfallBelowATwentyFifthLosesNobodyButAngersTheTroops) {
  for (int32_t i = 0; i < 50; i++) fx_unit(paid, open4, nation1);  // upkeep 100
  // The division drops the remainder: 75 / 100 is 0. A shortfall of 4 would be the first to reach
  // 1 percent.
  kingdom[nation1].gold = 97;  // short by 3: 3 x 25 / 100 = 0 percent
  clearmsgs();
  seedrnd(5);
  // The first draw after seed 5 is noted and the generator is seeded again. If host_upkeep drew
  // anything, the draw made after it would come from a later place in the sequence.
  const int32_t next = rnd(100);
  seedrnd(5);
  host_upkeep();
  // The treasury stops at 0 and does not go to -3.
  EXPECT_EQ(kingdom[nation1].gold, 0);
  EXPECT_EQ(inbox(nation1), std::vector<std::string>{
                                "Upkeep cost for the troops was 100 gold this season. You couldn't "
                                "afford this and the troops are getting angry."});
  EXPECT_EQ(rnd(100), next) << "no desertion draws";
  int32_t alive = 0;
  for (int32_t u = 0; u <= highestunit; u++) alive += unit[u].hp > 0 && unit[u].owner == nation1;
  EXPECT_EQ(alive, 50);
  // A kingdom that can pay is charged and told nothing.
  kingdom[nation1].gold = 150;
  clearmsgs();
  host_upkeep();
  // The upkeep is still 100 because nobody left, so 150 - 100 leaves 50.
  EXPECT_EQ(kingdom[nation1].gold, 50);
  EXPECT_TRUE(inbox(nation1).empty());
}

TEST_F(Upkeep, OnlyPlainPaidTroopsDesertAndTheCountIsTold) {
  std::vector<int32_t> loyal, plain;
  for (int32_t i = 0; i < 300; i++) plain.push_back(fx_unit(paid, open4, nation1));
  for (int32_t i = 0; i < 100; i++) {
    // Four kinds must stay: holy units, units without a cost, mercenaries and commanders. There
    // are a hundred of each, so at 10 percent about ten of a kind would go missing if its
    // exemption were lost.
    loyal.push_back(fx_unit(holy, open4, nation1));
    loyal.push_back(fx_unit(free0, open4, nation1));
    const int32_t m = fx_unit(paid, open4, nation1);
    unit[m].home = home_merc;
    loyal.push_back(m);
    loyal.push_back(com[fx_com("Captain", paid, open4, nation1)].unr);
  }
  kingdom[nation1].gold = -1000;  // at most 10 percent
  // Asked before host_upkeep, since the message names the cost of the troops as they were before
  // any left.
  const int32_t cost = calcupkeep(nation1);
  clearmsgs();
  host_upkeep();
  int32_t gone = 0;
  for (int32_t u : plain) gone += unit[u].hp < 1;
  for (int32_t u : loyal) EXPECT_GT(unit[u].hp, 0) << u;
  // Ten percent of 300 is about 30. No seed is set in this test, so the accepted range, 6 to 59,
  // is wide around that.
  EXPECT_GT(gone, 5);
  EXPECT_LT(gone, 60);
  EXPECT_EQ(kingdom[nation1].gold, 0);
  EXPECT_EQ(inbox(nation1),
            std::vector<std::string>{"Upkeep cost for the troops was " + std::to_string(cost) +
                                     " gold this season. You couldn't afford this and " +
                                     std::to_string(gone) + " units have deserted"});
}

TEST_F(Upkeep, TerrainFormsKeepTheWoundsAndDeadCommandersAreReleased) {
  fx_type(2003, 0).hp = 30;
  monster[paid].speck[0] = 245;  // on land it becomes 2003
  monster[paid].specv[0] = 2003;
  const int32_t u = fx_unit(paid, open4, nation1, 4);  // lost 6 of 10
  terrainshapes();
  EXPECT_EQ(unit[u].type, 2003);
  // The wounds carry over as points lost, not as a share: 30 - 6 = 24, where keeping four tenths
  // would give 12.
  EXPECT_EQ(unit[u].hp, 24);
  // A dead commander goes; a dead god and a dead hero of the hall of fame stay.
  const int32_t dead = fx_com("Fallen", paid, open4, nation1);
  unit[com[dead].unr].hp = 0;
  // Saved now, because releasing the commander sets its unr to -1 and the unit could no longer be
  // found through it.
  const int32_t deadunit = com[dead].unr;
  unit[com[w.god[0]].unr].hp = 0;
  host_aftermath(1);
  EXPECT_EQ(com[dead].unr, -1);
  EXPECT_EQ(unit[deadunit].cnr, -1);
  EXPECT_GE(com[w.god[0]].unr, 0);
  EXPECT_GE(com[w.fallen].unr, 0);
}

// The form comes from the type (every unit of it, the first changed before
// the others are met), from a unit's own slot, or a commander's type.
TEST_F(Upkeep, TerrainFormsComeFromTypeSlotsAndCommanders) {
  fx_type(2003, 0).hp = 30;
  // Slot 2 is used here and slot 0 in the test above, so the search has to look past the first
  // slot.
  monster[paid].speck[2] = 245;
  monster[paid].specv[2] = 2003;
  const int32_t a = fx_unit(paid, open4, nation1);
  const int32_t b = fx_unit(paid, open4, nation1);
  const int32_t own = fx_unit(free0, open4, nation1);
  unit[own].abkind[3] = 245;
  unit[own].abval[3] = 2003;
  // The same type as own but without the ability in its slots. It shows that a form held by one
  // unit does not spread to others of its type.
  const int32_t none = fx_unit(free0, open4, nation1);
  const int32_t captain = com[fx_com("Captain", paid, open4, nation1)].unr;
  terrainshapes();
  for (int32_t u : {a, b, own, captain}) EXPECT_EQ(unit[u].type, 2003) << u;
  EXPECT_EQ(unit[none].type, free0);
}

TEST_F(Upkeep, OrdersThatNoLongerFitTheirLandAreCancelled) {
  struct kase {
    const char* what;
    // The worker always belongs to nation 0, so owner and holder 0 mean its own side and 1 means a
    // foreign one. The last field, left, is the order expected after the aftermath.
    int32_t code, owner, holder, lab;
    int32_t left;
  };
  const kase cases[] = {
      {"research without lab", oc_research, 0, 0, 0, oc_defend},
      {"research with a lab", oc_research, 0, 0, 1, oc_research},
      {"research in a land neither owned nor held", oc_research, 1, 1, 1, oc_defend},
      {"pillage where another holds the fort", oc_pillage, 0, 1, 1, oc_defend},
      {"pillage at home", oc_pillage, 0, 0, 1, oc_pillage},
      {"uprising against its own fort", oc_uprising, 1, 0, 1, oc_defend},
      {"search abroad", oc_search, 1, 0, 1, oc_defend},
      {"reanimate abroad", oc_reanimwyrm, 1, 1, 1, oc_defend},
      {"blood hunt at home", oc_bloodhunt, 0, 0, 0, oc_bloodhunt},
  };
  for (const kase& c : cases) {
    SCOPED_TRACE(c.what);
    // The world is built anew for each case, so no worker or land setting is carried over from the
    // one before.
    fx_build();
    land_t& l = land[open4];
    l.owner = static_cast<int8_t>(c.owner);
    l.fortholder = static_cast<int8_t>(c.holder);
    l.lab = static_cast<int8_t>(c.lab);
    const int32_t k = fx_com("Worker", fx_leader, open4, 0);
    com[k].ordercode = static_cast<int8_t>(c.code);
    host_aftermath(1);
    EXPECT_EQ(com[k].ordercode, c.left);
  }
}

TEST_F(Upkeep, AFortHolderTakesBackALandItsOwnerNoLongerDefends) {
  land[open4].owner = nation1;
  land[open4].fortholder = 0;
  land[open4].fort = 1;
  const int32_t sneak = fx_com("Shadow", paid, open4, nation1);
  com[sneak].ordercode = oc_sneak;
  // Shadow stands in the land but does not count as a defender while sneaking. SetUp has already
  // killed nation 1's fixture units, so nobody else is left to count.
  EXPECT_EQ(nbrdefenders(open4), 0);
  host_fortholders();
  EXPECT_EQ(land[open4].owner, 0);
  // One fighting unit keeps it.
  land[open4].owner = nation1;
  fx_unit(paid, open4, nation1);
  // Only the new unit is counted. Shadow is still there and still sneaking.
  EXPECT_EQ(nbrdefenders(open4), 1);
  host_fortholders();
  EXPECT_EQ(land[open4].owner, nation1);
}

TEST_F(Upkeep, AnArmyAtSeaThatCannotSwimLosesItsSquadsAndItsLandUnitsDrown) {
  landgeo[open4].terrain |= ter_sea;
  fx_type(2004, 0).flags = mf_aquatic;
  const int32_t c = fx_com("Admiral", paid, open4, nation1);
  // The squad's two units lie in neighbouring slots, and the first index is returned, hence first
  // + 1 below.
  const int32_t first = fx_squad(c, 0, 700, 2, paid);
  const int32_t fish = fx_unit(2004, open4, nation1);
  // The fish joins squad 700 by number. It can live in the sea, but the squad goes with its
  // drowned commander, so it must end up alive with snr -1.
  unit[fish].snr = 700;
  const int32_t ashore = fx_unit(2004, 5, nation1);  // aquatic on land
  const int32_t admiral = com[c].unr;  // a drowned commander lets its unit go
  clearmsgs();
  drownings();
  EXPECT_LT(unit[admiral].hp, 1);
  EXPECT_LT(unit[first].hp, 1);
  EXPECT_LT(unit[first + 1].hp, 1);
  EXPECT_GT(unit[fish].hp, 0);
  EXPECT_EQ(unit[fish].snr, -1);
  // Drowning works both ways: an aquatic unit dies in land 5 just as a land unit dies at sea.
  EXPECT_LT(unit[ashore].hp, 1);
  EXPECT_EQ(inbox(nation1).back(), "Admiral the Test Type 2000 drowned in Dunmere.");
}

}  // namespace
