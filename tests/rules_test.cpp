// Squads, deployment positions, hiring, forging, empowering, research and
// ritual targets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/general.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/tables.h"
#include "tests/fixture.h"

namespace {

std::string lastbox;
void keepbox(const char* text, int) { lastbox = text; }

class Rules : public ::testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> mons{monster};
  tableguard<item_t, maxitems> items{item};
  tableguard<spell_t, maxspells> spells{spell};
  tableguard<specvyr_t, maxspecvyr> themes{specvyr};
  tableguard<nation_t, maxnations> nations{nation};
  fxworld w{};

  void SetUp() override {
    setfatalcatch(1);
    resetgeneral();
    memset(landgeo, 0, sizeof landgeo);  // the map outlives a game reset
    w = fx_build();
    fx_nofeatures();
    // Plain types: the soldier eats 2 size points, the leader leads 25.
    for (int32_t t : {fx_soldier, fx_leader}) {
      monster_t& m = monster[t];
      m.size = 2;
      m.flags = m.flags2 = 0;
      for (int32_t i = 0; i < 6; i++) m.speck[i] = 0, m.specv[i] = 0;
    }
    // Commander slots keep their paths and gems through a reset.
    for (com_t& k : com) {
      memset(k.paths, 0, sizeof k.paths);
      memset(k.gems, 0, sizeof k.gems);
    }
    for (land_t& l : land) l.vyrowner = -1;
    lastbox.clear();
    svc.showmessage = keepbox;
  }
  void TearDown() override {
    memset(landgeo, 0, sizeof landgeo);
    resetservices();
    setfatalcatch(0);
  }
};

TEST_F(Rules, IntegerSquareRoot) {
  const int32_t cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {11, 4}, {624, 25}, {625, 25}, {626, 26},
                              {-7, 0}, {99980001, 9999}, {99980002, 10000}};
  for (const auto& c : cases) EXPECT_EQ(intsqrt(c[0]), c[1]) << c[0];
}

TEST_F(Rules, PositionsAreClampedToTheDeploymentArea) {
  const int32_t c = w.hero;  // squad of 4 soldiers: 8 size points, side 2
  com_t& k = com[c];
  k.sqx[0] = static_cast<uint8_t>(-20);
  k.sqy[0] = 30;
  enfpos(c, 0);
  EXPECT_EQ(static_cast<int8_t>(k.sqx[0]), -8);
  EXPECT_EQ(static_cast<int8_t>(k.sqy[0]), 9);
  // 60 size points: side intsqrt(11) = 4, so -7..8.
  fx_squad(c, 1, 77, 30);
  k.sqx[1] = static_cast<uint8_t>(-8);
  k.sqy[1] = 9;
  enfpos(c, 1);
  EXPECT_EQ(static_cast<int8_t>(k.sqx[1]), -7);
  EXPECT_EQ(static_cast<int8_t>(k.sqy[1]), 8);
  // The commander's own position and a missing squad use side 2.
  k.cxpos = static_cast<uint8_t>(-9);
  k.cypos = 5;
  enfpos(c, -1);
  EXPECT_EQ(static_cast<int8_t>(k.cxpos), -8);
  EXPECT_EQ(static_cast<int8_t>(k.cypos), 5);
  k.sqx[3] = 12;
  enfpos(c, 3);
  EXPECT_EQ(static_cast<int8_t>(k.sqx[3]), 9);
  EXPECT_EQ(fx_fatalmessage([] { enfpos(-1, 0); }), "enfpos");
  EXPECT_EQ(fx_fatalmessage([&] { enfpos(c, 5); }), "enfpos");
}

TEST_F(Rules, JoiningSquads) {
  const int32_t c = w.hero;
  const int32_t u = fx_unit(fx_soldier, 1, 0);
  // A new squad in the first free slot, with the default settings.
  defsqord = 3;
  ASSERT_EQ(addtosquad(u, c, -1, 0), 1);
  EXPECT_EQ(com[c].squads[1], unit[u].snr);
  EXPECT_EQ(com[c].sqord[1], 3);
  EXPECT_GE(unit[u].snr, 0);
  EXPECT_LT(unit[u].snr, 1000);
  defsqord = 0;
  // All five slots in use: a new squad means the first one.
  for (int32_t s = 2; s < 5; s++) com[c].squads[s] = static_cast<int16_t>(100 + s);
  ASSERT_EQ(addtosquad(u, c, -1, 0), 1);
  EXPECT_EQ(unit[u].snr, w.squad);
  // A squad the commander does not lead: refused, the old squad kept or,
  // with dropoff, none.
  EXPECT_EQ(addtosquad(u, c, 999, 0), 0);
  EXPECT_EQ(unit[u].snr, w.squad);
  EXPECT_EQ(addtosquad(u, c, 999, 1), 0);
  EXPECT_EQ(unit[u].snr, -1);
  EXPECT_EQ(addtosquad(u, -1, w.squad, 0), 0);
  EXPECT_EQ(unit[u].snr, -1);
  // A mercenary commander takes nobody.
  unit[com[c].unr].home = home_merc;
  EXPECT_EQ(addtosquad(u, c, w.squad, 0), 0);
  EXPECT_EQ(unit[u].snr, -1);
  unit[com[c].unr].home = 1;
  // A sneaking army joined by a unit without stealth moves openly.
  com[c].ordercode = 2;
  EXPECT_EQ(addtosquad(u, c, w.squad, 0), 1);
  EXPECT_EQ(com[c].ordercode, 1);
}

// A number the commander still holds for an emptied squad is never drawn
// for a new one: no two slots name one number.
TEST_F(Rules, ANewSquadNeverRepeatsAHeldNumber) {
  const int32_t c = fx_com("Lone", fx_leader, 1, 0);
  const int32_t u = fx_unit(fx_soldier, 1, 0);
  seedrnd(3);
  const int32_t drawn = rnd(1000);  // nation 0's numbers are 0..999
  seedrnd(3);
  com[c].squads[2] = static_cast<int16_t>(drawn);
  ASSERT_EQ(addtosquad(u, c, -1, 0), 1);
  EXPECT_NE(unit[u].snr, drawn);
  EXPECT_EQ(com[c].squads[0], unit[u].snr);
  EXPECT_EQ(com[c].squads[2], drawn);
}

TEST_F(Rules, LeadershipCapAndFreedSlot) {
  const int32_t c = fx_com("Lone", fx_leader, 1, 0);
  fx_squad(c, 0, 50, 25);  // the ordinary cap of 25 is reached
  const int32_t u = fx_unit(fx_soldier, 1, 0);
  EXPECT_EQ(addtosquad(u, c, -1, 0), 0);
  EXPECT_EQ(com[c].squads[1], -1);  // the slot made for it is freed again
  EXPECT_EQ(unit[u].snr, -1);
  // A magic being counts against the magic cap (0 for a plain leader).
  monster[fx_soldier].flags2 = mf2_magicbeing;
  EXPECT_EQ(addtosquad(u, w.hero, w.squad, 0), 0);
  EXPECT_EQ(unit[u].snr, -1);
}

TEST_F(Rules, MercenaryBandsAndTheSea) {
  EXPECT_EQ(mercok(w.mercband, 1), 1);
  landgeo[2].terrain = ter_sea;
  EXPECT_EQ(mercok(w.mercband, 2), 0);
  monster[fx_leader].flags = mf_aquatic;
  EXPECT_EQ(mercok(w.mercband, 2), 1);
  // A dead band commander empties the slot.
  unit[com[w.mercenary].unr].hp = 0;
  EXPECT_EQ(mercok(w.mercband, 1), 0);
  EXPECT_EQ(merc[w.mercband].mcnr, -1);
  EXPECT_EQ(mercok(w.mercband, 1), 0);
}

TEST_F(Rules, ForgingCosts) {
  const int32_t c = w.hero;
  const int32_t inr = 1;
  item[inr].mainpath = 0;
  item[inr].mainlevel = 3;
  item[inr].secpath = -1;
  item[inr].seclevel = 0;
  item[inr].constlevel = 0;
  for (int32_t i = 0; i < 3; i++) item[inr].speck[i] = 0;
  com[c].paths[0] = 3;
  kingdom[0].kgems[0] = 100;
  EXPECT_EQ(canforge(c, inr), 1);
  EXPECT_EQ(forgecost1, 20);
  EXPECT_EQ(forgecost2, 0);
  // Forge of the Ancients halves the cost and lends a level.
  ench[1] = ench_t{20, 0, static_cast<int16_t>(com[w.god[0]].unr), 0, -1, 5, 10};
  highestench = 1;
  com[c].paths[0] = 2;
  EXPECT_EQ(canforge(c, inr), 1);
  EXPECT_EQ(forgecost1, 10);
  // A 20% bonus from the commander as well: 8.
  unit[com[c].unr].abkind[0] = 118;
  unit[com[c].unr].abval[0] = 20;
  EXPECT_EQ(canforge(c, inr), 1);
  EXPECT_EQ(forgecost1, 8);
  kingdom[0].kgems[0] = 7;
  EXPECT_EQ(canforge(c, inr), -3);
  // A secondary path needs its level and its gems.
  kingdom[0].kgems[0] = 100;
  item[inr].secpath = 5;
  item[inr].seclevel = 2;
  EXPECT_EQ(canforge(c, inr), -1);
  com[c].paths[5] = 1;
  EXPECT_EQ(canforge(c, inr), -3);
  EXPECT_EQ(forgecost2, 4);  // 10, halved, less 20%
  kingdom[0].kgems[5] = 4;
  EXPECT_EQ(canforge(c, inr), 1);
}

TEST_F(Rules, ForgingLimits) {
  const int32_t c = w.hero;
  const int32_t inr = 1;
  item[inr].mainpath = 4;
  item[inr].mainlevel = 1;
  item[inr].secpath = -1;
  item[inr].constlevel = 4;
  for (int32_t i = 0; i < 3; i++) item[inr].speck[i] = 0;
  kingdom[0].kgems[4] = 50;
  com[c].paths[4] = 1;
  EXPECT_EQ(canforge(c, inr), -1);  // Construction 8 needed
  research[0].rlevel[3] = 8;
  EXPECT_EQ(canforge(c, inr), 1);
  itemsinplay[inr] = 1;
  EXPECT_EQ(canforge(c, inr), -2);
  item[inr].constlevel = 3;
  EXPECT_EQ(canforge(c, inr), 1);
}

TEST_F(Rules, EmpowermentCost) {
  const int32_t c = w.hero;
  const int32_t cases[][2] = {{0, 50}, {1, 30}, {2, 45}, {3, 60}};
  for (const auto& k : cases) {
    com[c].paths[2] = static_cast<int8_t>(k[0]);
    EXPECT_EQ(empowercost(c, 2), k[1]) << "level " << k[0];
  }
}

TEST_F(Rules, ResearchPointsAndShares) {
  const int32_t c = w.hero;
  com[c].ordercode = 4;
  com[c].hosta2 = 10;  // no paths: only the bonus counts
  int16_t* sh = research[0].rshare;
  sh[0] = 33, sh[1] = 33, sh[2] = 34;
  EXPECT_EQ(researchpts(0, 0), 4);
  EXPECT_EQ(researchpts(0, 1), 3);
  EXPECT_EQ(researchpts(0, 2), 3);
  EXPECT_EQ(researchpts(0, 3), 0);
  EXPECT_EQ(researchpts(0, 7), 10);
  unit[com[c].unr].hp = 0;
  EXPECT_EQ(researchpts(0, 7), 0);
}

TEST_F(Rules, NormalisingShares) {
  int16_t* sh = research[0].rshare;
  auto set = [&](std::initializer_list<int16_t> v) {
    int32_t i = 0;
    for (int16_t x : v) sh[i++] = x;
    while (i < 8) sh[i++] = 0;
  };
  set({50, 50, 50});
  normresearch(0, -1);
  EXPECT_EQ(sh[0], 33);
  EXPECT_EQ(sh[1], 33);
  EXPECT_EQ(sh[2], 34);
  set({80, 30, 30});
  normresearch(0, 0);
  EXPECT_EQ(sh[0], 80);
  EXPECT_EQ(sh[1], 10);
  EXPECT_EQ(sh[2], 10);
  set({0, 0, 0, 20, 10});  // the smallest share above 0 gains
  normresearch(0, 3);
  EXPECT_EQ(sh[3], 20);
  EXPECT_EQ(sh[4], 80);
  set({120, 0, 0, 0, 0, 0, -5});  // clamped first
  normresearch(0, 0);
  EXPECT_EQ(sh[0], 100);
  EXPECT_EQ(sh[6], 0);
  set({30});  // no other share above 0, keep 0: school 1 gains
  normresearch(0, 0);
  EXPECT_EQ(sh[1], 70);
  // All zero: one draw picks a school 0..5.
  set({});
  setrndstate({10, 0, 0});
  const int32_t pick = rndpeek(6);
  normresearch(0, -1);
  EXPECT_EQ(getrndstate().index, 11);
  EXPECT_EQ(sh[pick], 100);
}

TEST_F(Rules, CarriedGems) {
  const int32_t c = w.hero;
  for (int32_t p = 0; p < 8; p++) com[c].gems[p] = static_cast<int8_t>(p + 1);
  EXPECT_EQ(comgemsum(c), 36);
}

TEST_F(Rules, RitualTargets) {
  const int32_t c = w.god[0];  // nation 0's god in land 1
  const int32_t s = 1;
  spell_t& sp = spell[s];
  sp.name = "Dread Fog";
  sp.flags = 0;
  sp.effect = 10001;
  landgeo[2].terrain = ter_sea;
  struct rule {
    int32_t lnr;
    uint32_t flags;
    int32_t effect;
    const char* name;
    const char* text;
  };
  const rule cases[] = {
      {2, 0, 10001, "Dread Fog", "You can not choose an underwater province"},
      {1, 0x2000000, 10001, "Dread Fog", "You can not choose a province above the surface"},
      {4, 0, 10001, "Tidal Wave", "You must choose a coastal province"},
      {3, 0x40000000, 10001, "Dread Fog", "You can not choose an enemy province"},
      {4, 0, 10078, "Dread Fog", "That province is not under your vyrlance."},
      {4, 0, 10080, "Dread Fog", "The destination must contain a friendly lab"},
      {4, 0, 10079, "Dread Fog", "That province is not a forest."},
      {4, 0, 10094, "Dread Fog", "That province is not a forest."},
  };
  for (const rule& r : cases) {
    sp.flags = r.flags;
    sp.effect = static_cast<int16_t>(r.effect);
    sp.name = r.name;
    lastbox.clear();
    EXPECT_EQ(stc(c, s, r.lnr, 1), -1) << r.text;
    EXPECT_EQ(lastbox, r.text);
    lastbox.clear();
    EXPECT_EQ(stc(c, s, r.lnr, 0), -1);
    EXPECT_EQ(lastbox, "");
  }
  // The same rules passed.
  sp.effect = 10001;
  sp.flags = 0x10000000;
  EXPECT_EQ(stc(c, s, 2, 1), 2);  // under water allowed
  sp.name = "Tidal Wave";
  EXPECT_EQ(stc(c, s, 1, 1), 1);  // coastal beside land 2
  sp.name = "Dread Fog";
  sp.effect = 10080;
  EXPECT_EQ(stc(c, s, 1, 1), 1);  // its capital's fort and lab
  sp.effect = 10078;
  land[5].vyrowner = 0;
  EXPECT_EQ(stc(c, s, 5, 1), 5);
  sp.effect = 10079;
  landgeo[5].terrain = ter_forest;
  EXPECT_EQ(stc(c, s, 5, 1), 5);
  EXPECT_EQ(lastbox, "");
  EXPECT_EQ(stc(c, s, 0, 1), -1);
  EXPECT_EQ(stc(c, s, 7, 1), -1);  // above highestland
  EXPECT_EQ(fx_fatalmessage([&] { stc(-1, s, 1, 0); }), "stc: bad cnr");
  com[c].unr = -1;
  EXPECT_EQ(fx_fatalmessage([&] { stc(c, s, 1, 0); }), "stc: bad u");
}

}  // namespace
