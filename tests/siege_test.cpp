// The build phase: labs, temples, demolitions, one fort builder per land,
// sea forts finished on land; sieges wearing the walls against repairs with
// both sides' texts; and a fort and a siege over hosted turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/capacity.h"
#include "core/create.h"
#include "core/gamefile.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/turnfiles.h"
#include "host/phases.h"
#include "host/sieges.h"
#include "tests/fixture.h"
#include "tests/hostgame.h"
#include "tests/testutil.h"

namespace {

// The land most tests here build on; the expected texts call it Dunmere.
constexpr int32_t open4 = 4;
constexpr int32_t soldier = 2000;  // strength 10: a siege strength of 10 each

// Drives build() directly on a small fixture world. The tests overwrite fort build times and
// monster flags and morale, so both tables sit in guards for the length of each test.
class Build : public testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> g{monster};
  tableguard<fort_t, maxforts> gf{fort};
  void SetUp() override {
    // Fatal errors are caught while a test runs, because one test expects build() to stop with a
    // message; TearDown switches this off again.
    setfatalcatch(1);
    fx_build();
    fx_type(soldier, 0);
  }
  void TearDown() override { setfatalcatch(0); }

  // Puts a commander in lnr whose order build() will carry out. The fort type travels in hosta1,
  // so lab, temple and demolition orders pass 0 there.
  static int32_t builder(int32_t lnr, int32_t owner, int32_t type, int32_t code = oc_buildfort) {
    const int32_t c = fx_com("Mason", fx_leader, lnr, owner);
    com[c].ordercode = static_cast<int8_t>(code);
    com[c].hosta1 = static_cast<int16_t>(type);
    return c;
  }
  // Gathers nation k's land messages in store order. Comparing the result with a one-element
  // vector therefore also proves that no second land message was sent.
  static std::vector<std::string> texts(int32_t k) {
    std::vector<std::string> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == k && msg[m].kind == msg_land) out.push_back(msg[m].text);
    return out;
  }
};

TEST_F(Build, OneBuilderWorksALandPerTurnTheOtherWaits) {
  const int32_t first = builder(open4, 0, 1), second = builder(open4, 0, 1);
  // The loop below is written for a three-turn fort, so a changed table entry should stop the test
  // here.
  ASSERT_EQ(fort[1].buildtime, 3);
  for (int32_t t = 1; t <= 3; t++) {
    SCOPED_TRACE(t);
    build();
    // A fort under construction is stored as minus the turns worked: -1, then -2, then the type
    // itself, 1. If both builders counted, the first turn would already show -2.
    EXPECT_EQ(land[open4].fort, t < 3 ? -t : 1);
    EXPECT_EQ(land[open4].buildstate, 1);
    EXPECT_EQ(com[first].ordercode, t < 3 ? oc_buildfort : oc_defend);
    // The waiting builder keeps its order while the work goes on, but loses it together with the
    // worker once the fort stands.
    EXPECT_EQ(com[second].ordercode, t < 3 ? oc_buildfort : oc_defend);
  }
  // A new fort starts with its full wall strength, not with 0.
  EXPECT_EQ(land[open4].siegedef, fort[1].def);
}

TEST_F(Build, SeaFortsFinishedOnLandBecomeLandForts) {
  struct kase {
    int32_t type;
    bool sea;
    int32_t becomes;
  };
  // On land, types 16, 17 and 18 turn into 1, 6 and 9. Type 17 in a sea land stays 17, and the
  // ordinary type 6 is kept in both terrains.
  const kase cases[] = {{16, false, 1}, {17, false, 6}, {18, false, 9},
                        {17, true, 17}, {6, false, 6},  {6, true, 6}};
  for (const kase& c : cases) {
    SCOPED_TRACE(c.type);
    // Each case needs a fresh world, since the one before left a finished fort and perhaps the sea
    // flag on the land.
    fx_build();
    // With a build time of 1, a single build() finishes the fort.
    fort[c.type].buildtime = 1;
    if (c.sea) landgeo[open4].terrain |= ter_sea;
    builder(open4, 0, c.type);
    build();
    EXPECT_EQ(land[open4].fort, c.becomes);
    // The walls must come from the type the fort became, not from the type that was ordered.
    EXPECT_EQ(land[open4].siegedef, fort[c.becomes].def);
  }
}

TEST_F(Build, LabsTemplesAndDemolitionsOnlyByTheEntitled) {
  const int32_t lab = builder(open4, 0, 0, oc_buildlab);
  const int32_t temple = builder(open4, 0, 0, oc_buildtemple);
  land[open4].fort = 1;
  build();
  EXPECT_EQ(land[open4].lab, 1);
  EXPECT_EQ(land[open4].temple, 1);
  EXPECT_EQ(com[lab].ordercode, oc_defend);
  EXPECT_EQ(com[temple].ordercode, oc_defend);
  // Nation 0 holds the fort but another owns the land: the lab goes, the fort stays.
  land[open4].owner = 1;
  const int32_t fortd = builder(open4, 0, 0, oc_demolishfort);
  const int32_t labd = builder(open4, 0, 0, oc_demolishlab);
  const int32_t stranger = builder(open4, 1, 0, oc_demolishlab);
  build();
  EXPECT_EQ(land[open4].fort, 1);
  EXPECT_EQ(land[open4].lab, 0);
  // A demolition order ends after one turn whether or not it achieved anything: the refused fort
  // demolition falls back to Defend as well.
  for (int32_t c : {fortd, labd, stranger}) EXPECT_EQ(com[c].ordercode, oc_defend);
  // With nation 0 owner as well as holder, its fort demolition can now succeed. The lab is put
  // back so that nation 1's order, the only one against it, can be seen to fail.
  land[open4].owner = 0;
  land[open4].lab = 1;
  builder(open4, 1, 0, oc_demolishlab);
  builder(open4, 0, 0, oc_demolishfort);
  build();
  EXPECT_EQ(land[open4].lab, 1) << "not the holder's";
  EXPECT_EQ(land[open4].fort, 0);
  // Type 0 is not a fort that can be built. The demolition above left the land without a fort, and
  // build() stops on the bad type.
  builder(open4, 0, 0);
  EXPECT_EQ(fatalof([] { build(); }), "build: bad f");
}

TEST_F(Build, TheSiegeWearsTheWallsDownAgainstTheRepairs) {
  struct kase {
    const char* what;
    int32_t besiegers, repairers, before, after;
    const char *att, *def;  // "" none
  };
  // Each strength 10 soldier moves the walls by one point. Gaining: 25 - 20 + 5 = 10. Held: 20 -
  // 10 + 10 = 20. Repaired to full: 20 - 10 + 30 would be 40 but stops at the full 25. Breached:
  // 25 - 40 stops at 0.
  const kase cases[] = {
      {"gaining", 20, 5, 25, 10,
       "We have started to destroy the gate at the fort in Dunmere. But we need more time to succeed.",
       "We are under siege in Dunmere and our walls are damaged."},
      {"held", 10, 10, 20, 20,
       "The defenders of the fort in Dunmere are repairing the fort faster than we can tear it down. "
       "We need more men in order to breach it.",
       "We are under siege in Dunmere and our walls are damaged."},
      {"repaired to full", 10, 30, 20, 25,
       "The fortification in Dunmere is unharmed, we need more men to breach it.",
       "We are under siege in Dunmere, but the enemy cannot harm our walls."},
      {"breached", 40, 0, 25, 0,
       "The entrance to the fortification in Dunmere has been breached. We can storm the fort any "
       "time now.",
       "The entrance to the fortification in Dunmere has been breached. The enemy might storm the "
       "fort any time now."},
  };
  for (const kase& c : cases) {
    SCOPED_TRACE(c.what);
    fx_build();
    fx_type(soldier, 0);
    land_t& l = land[open4];
    // A siege needs the land's owner and the fort's holder to differ: nation 1 owns and besieges,
    // nation 0 holds and repairs.
    l.owner = 1;
    l.fortholder = 0;
    l.fort = 1;
    l.siegedef = static_cast<int16_t>(c.before);
    // The besiegers: a Defend commander's squad; the repairers stand loose.
    const int32_t leader = fx_com("Sapper", soldier, open4, 1);
    // The leader besieges too, so the squad is one short of the wanted number.
    fx_squad(leader, 0, 900, c.besiegers - 1, soldier);
    const int32_t idle = fx_com("Idler", soldier, open4, 1);
    com[idle].ordercode = oc_move;  // does not besiege
    for (int32_t i = 0; i < c.repairers; i++) fx_unit(soldier, open4, 0);
    clearmsgs();
    build();
    EXPECT_EQ(l.siegedef, c.after);
    EXPECT_EQ(texts(1), std::vector<std::string>{c.att});
    EXPECT_EQ(texts(0), std::vector<std::string>{c.def});
  }
  // Owner and holder alike again: whole at once, nobody told.
  land[open4].owner = 0;
  // Damaged walls with no siege going on: the repair must jump from 3 to full in one call.
  land[open4].siegedef = 3;
  clearmsgs();
  build();
  EXPECT_EQ(land[open4].siegedef, fort[1].def);
  // The store was cleared just before, so -1 means it is still empty.
  EXPECT_EQ(highestmsg, -1);
}

TEST_F(Build, StrengthsOfBesiegersAndRepairers) {
  const int32_t u = fx_unit(soldier, open4, 0);
  EXPECT_EQ(unitsiegestr(u), 10);
  EXPECT_EQ(unitdefstr(u), 10);
  // Flying doubles the siege strength from 10 to 20. The flag stays set, which is why the last
  // check still expects 20.
  monster[soldier].flags |= mf_flying;
  EXPECT_EQ(unitsiegestr(u), 20);
  // Morale 50 cuts the repair strength from 10 to 1 but leaves the siege strength alone.
  monster[soldier].mor = 50;
  EXPECT_EQ(unitdefstr(u), 1) << "mindless";
  EXPECT_EQ(unitsiegestr(u), 20);
}

// ---- hosted -----------------------------------------------------------------

class HostedBuild : public HostGameTest {
 protected:
  // The world file written from the loaded world, and nation 0's orders from it.
  void keep() {
    FILE* f = createfileheader(game, gamenbr, turn, 1, -1, worldfileword, 0);
    putfather(f);
    closegamefile(f, 0);
    writeorders(0);
  }
  // Adds a nation 0 commander with an order and, if n is above 0, a squad of n units of type 1
  // under a new squad number. With n at 0 the commander stands alone.
  static int32_t army(const char* name, int32_t lnr, int32_t n, int32_t code, int32_t a1) {
    const int32_t c = fx_com(name, 2, lnr, 0);
    com[c].ordercode = static_cast<int8_t>(code);
    com[c].hosta1 = static_cast<int16_t>(a1);
    if (n > 0) fx_squad(c, 0, newsquadnr(0), n, 1);
    return c;
  }
  // Nation k's texts about forts, scouting reports left out.
  std::vector<std::string> landtexts(int32_t k) {
    std::vector<std::string> out;
    // Searching for "fort" also finds "fortification", so the breach text passes this filter.
    for (const std::string& t : messages(k))
      if (t.find("fort") != std::string::npos && t.find("military strength") == std::string::npos)
        out.push_back(t);
    return out;
  }
};

TEST_F(HostedBuild, AFortRisesOverThreeTurnsWithItsWallsWhole) {
  constexpr int32_t redcliff = 4;
  loadworld();
  army("Mason", redcliff, 0, oc_buildfort, 1);
  // Orders are written only once, before the first turn. The later turns go on building because
  // the order stays with the commander in the world.
  keep();
  for (int32_t t = 1; t <= 3; t++) {
    SCOPED_TRACE(t);
    hostturn();
    loadworld();
    EXPECT_EQ(land[redcliff].fort, t < 3 ? -t : 1);
  }
  EXPECT_EQ(land[redcliff].siegedef, fort[1].def);
  // No nation 0 commander in the land may still hold the build order once the fort is done.
  EXPECT_EQ(findcomorder(0, redcliff, oc_buildfort), -1);
}

TEST_F(HostedBuild, BesiegedWallsFallThenTheGateIsBreached) {
  constexpr int32_t ashen = 6;
  loadworld();
  land_t& l = land[ashen];
  l.owner = 0;
  l.fortholder = indepknr;
  l.fort = 1;
  l.siegedef = 25;
  army("Sapper", ashen, 20, oc_defend, 0);
  // Both strengths are measured on the loaded world before hosting, so the expected walls follow
  // from the units really standing there.
  const int32_t s = siegestr(ashen), d = desiegestr(ashen);
  // The net wear must lie between 1 and 24, or the first turn would show no damage or already a
  // breach. The breach on the second turn needs at least 13 if the strengths stay the same: 25 -
  // 13 - 13 is below 0, while 25 - 12 - 12 leaves 1.
  ASSERT_GT(s - d, 0);
  ASSERT_LT(s - d, 25);
  keep();
  hostturn();
  loadworld();
  EXPECT_EQ(land[ashen].siegedef, 25 - s + d);
  EXPECT_EQ(landtexts(0), std::vector<std::string>{
                              "We have started to destroy the gate at the fort in Ashen Barrens. "
                              "But we need more time to succeed."});
  hostturn();
  loadworld();
  EXPECT_EQ(land[ashen].siegedef, 0);
  EXPECT_EQ(landtexts(0), std::vector<std::string>{
                              "The entrance to the fortification in Ashen Barrens has been "
                              "breached. We can storm the fort any time now."});
}

}  // namespace
