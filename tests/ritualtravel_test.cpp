// The travel rituals: the caster alone, the caster with its army, and the
// army's journey through the realm of death with its losses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/general.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/rituals.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t castertype = 1091, troop = 1090, rooted = 1089, shade = 1088;
constexpr int32_t travelspell = 700;
constexpr int32_t home = 1, target = 2, elsewhere = 3;
constexpr int32_t squada = 40, squadb = 41;
constexpr int32_t ordercast = 9;

class RitualTravel : public ::testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> mons{monster};
  tableguard<spell_t, maxspells> spells{spell};
  int32_t caster = -1, me = -1;  // the caster and its unit

  void SetUp() override {
    setfatalcatch(1);
    resetgame(1);
    resetgeneral();
    for (int32_t t : {castertype, troop, rooted, shade}) fx_type(t, 0);
    monster[rooted].flags = mf_immobile;
    monster[shade].flags = mf_stealthy;
    for (int32_t l = 1; l <= 3; l++) fx_land(l, "Field", 0);
    caster = fx_com("Ilona", castertype, home, 0);
    me = com[caster].unr;
    com[caster].paths[path_death] = 3;
    com[caster].ordercode = ordercast;
    clearmsgs();
    setrndstate({0, 0, 0});
  }
  void TearDown() override {
    memset(landgeo, 0, sizeof landgeo);
    setfatalcatch(0);
  }

  // The test ritual of family fam cast by the caster on at, with a report.
  void cast(int32_t fam, int32_t at = target) {
    spell_t& s = spell[travelspell];
    s = spell_t{};
    s.name = "Test Journey";
    s.path[0] = path_death;
    s.path[1] = -1;
    s.effect = static_cast<int16_t>(ritualfirst + fam);
    com[caster].hosta3 = static_cast<int16_t>(at);
    castlabspell(caster, travelspell, 0);
  }
  // The caster's unit, also once it is dead and its commander gone.
  const unit_t& self() const { return unit[me]; }
  static std::string report() { return highestmsg >= 0 ? msg[highestmsg].text : ""; }
};

// Teleport and the cloud trapeze move the caster alone; its squads stay
// in place without a leader. Aimed off the map, nothing moves.
TEST_F(RitualTravel, TeleportLeavesTheSquadsLeaderless) {
  for (int32_t fam : {fam_teleport, fam_cloudtrapeze}) {
    SetUp();
    const int32_t first = fx_squad(caster, 0, squada, 3, troop);
    cast(fam);
    EXPECT_EQ(self().lnr, target) << fam;
    EXPECT_EQ(com[caster].ordercode, 0) << fam;
    for (int16_t s : com[caster].squads) EXPECT_EQ(s, -1) << fam;
    for (int32_t u = first; u < first + 3; u++) {
      EXPECT_EQ(unit[u].lnr, home) << fam;
      EXPECT_EQ(unit[u].snr, -1) << fam;
    }
  }
  SetUp();
  fx_squad(caster, 0, squada, 1, troop);
  cast(fam_teleport, 9);
  EXPECT_EQ(self().lnr, home);
  EXPECT_EQ(com[caster].squads[0], squada);
  EXPECT_EQ(com[caster].ordercode, ordercast);
}

// Each army travel takes the mobile units of every squad that stand with
// the caster; those elsewhere and the immobile stay and lose their leader.
TEST_F(RitualTravel, ArmyTravelLeavesTheImmobileAndTheElsewhere) {
  for (int32_t fam : {fam_astraltravel, fam_stygianwalk, fam_faerytrod, fam_gateway}) {
    SetUp();
    const int32_t a = fx_squad(caster, 0, squada, 2, troop);
    const int32_t b = fx_squad(caster, 3, squadb, 1, troop);
    const int32_t stuck = fx_unit(rooted, home, 0);
    unit[stuck].snr = squada;
    const int32_t away = fx_unit(troop, elsewhere, 0);
    unit[away].snr = squada;
    const int32_t dead = fx_unit(troop, home, 0, 0);
    unit[dead].snr = squada;
    cast(fam);
    EXPECT_EQ(self().lnr, target) << fam;
    EXPECT_EQ(com[caster].ordercode, 0) << fam;
    EXPECT_EQ(com[caster].squads[0], squada) << fam;
    for (int32_t u : {a, a + 1, b}) {
      EXPECT_EQ(unit[u].lnr, target) << fam;
      EXPECT_NE(unit[u].snr, -1) << fam;
    }
    EXPECT_EQ(unit[stuck].lnr, home) << fam;
    EXPECT_EQ(unit[stuck].snr, -1) << fam;
    EXPECT_EQ(unit[away].lnr, elsewhere) << fam;
    EXPECT_EQ(unit[away].snr, -1) << fam;
    EXPECT_EQ(unit[dead].lnr, home) << fam;
  }
}

// The realm of death brings the caster's squads from wherever they stand;
// the report counts the dead, the caster among them.
TEST_F(RitualTravel, RealmOfDeathReportsItsLosses) {
  // Hardy and resistant: no one dies.
  monster[troop].hp = 200;
  monster[troop].mr = 99;
  monster[castertype].mr = 99;
  unit[com[caster].unr].hp = 200;
  const int32_t a = fx_squad(caster, 0, squada, 2, troop);
  unit[a].hp = unit[a + 1].hp = 200;
  const int32_t away = fx_unit(troop, elsewhere, 0, 200);
  unit[away].snr = squada;
  const int32_t loose = fx_unit(troop, home, 0, 200);
  cast(fam_realmofdeath);
  for (int32_t u : {a, a + 1, away}) {
    EXPECT_EQ(unit[u].lnr, target);
    EXPECT_GT(unit[u].hp, 0);
  }
  EXPECT_EQ(unit[loose].lnr, home);
  EXPECT_EQ(self().lnr, target);
  EXPECT_EQ(com[caster].ordercode, 0);
  EXPECT_EQ(report(),
            "Ilona has cast Test Journey.\n\nThe journey through the realm of death wwnt "
            "unexpectedly well. No one was lost.");

  // Without magic resistance the deadly hit kills the squads and the caster.
  SetUp();
  monster[troop].mr = 0;
  monster[castertype].mr = 0;
  fx_squad(caster, 0, squada, 3, troop);
  cast(fam_realmofdeath);
  EXPECT_LT(self().hp, 1);
  EXPECT_LT(com[caster].unr, 0);  // the commander went with its unit
  EXPECT_EQ(
      report(),
      "Ilona has cast Test Journey.\n\n4 units were lost during the journey through the realm of death.");
}

// Stealthy units without magic resistance escape the deadly hit about four
// times in five; the others hardly ever do.
TEST_F(RitualTravel, RealmOfDeathSparesMostStealthyUnits) {
  constexpr int32_t n = 100;
  monster[shade].mr = 0;
  monster[troop].mr = 0;
  monster[shade].hp = 500;
  monster[troop].hp = 500;
  const int32_t s = fx_squad(caster, 0, squada, n, shade);
  const int32_t t = fx_squad(caster, 1, squadb, n, troop);
  for (int32_t u = s; u < t + n; u++) unit[u].hp = 500;
  cast(fam_realmofdeath);
  int32_t shades = 0, troops = 0;
  for (int32_t u = s; u < s + n; u++) shades += unit[u].hp > 0;
  for (int32_t u = t; u < t + n; u++) troops += unit[u].hp > 0;
  EXPECT_GE(shades, 65) << troops;
  EXPECT_LE(shades, 92);
  EXPECT_LE(troops, 10) << shades;
}

}  // namespace
