// The monthly health of units: who heals (diseased undead, never-healing
// types and labs, demons), recuperation and immortality, disease deaths and
// the experience of the health phase.
#include <gtest/gtest.h>

#include <string>

#include "battle/afflictions.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/rnd.h"
#include "host/healing.h"
#include "host/phases.h"
#include "tests/unitrules.h"

namespace {

// Checks healunit on single units and then hallelujah, the health phase, over two of them. Each
// test sets up the type t_mon, puts a unit of it in land 4 and reads the unit or the messages
// afterwards. Cures are random, so they are checked by replay: the same generator state goes once
// through healunit and once through a known number of plain cures, and the afflictions left must
// be equal.
class Healing : public UnitRules {};

TEST_F(Healing, WhoHealsThisMonth) {
  struct {
    const char* what;
    uint32_t flags, flags2, aff;
    int8_t lab;
    // The maximum is 10 here, so 20 hit points are 10 too many and half of those go: 15.
    int32_t hp, hpafter;
    uint32_t affafter;
  } rows[] = {
      {"a wounded unit", 0, 0, 0, 0, 4, 10, 0},
      {"a surplus halves toward the maximum", 0, 0, 0, 0, 20, 15, 0},
      {"a diseased undead heals and stays diseased", mf_undead, 0, ua_diseased, 0, 4, 10, ua_diseased},
      {"a diseased inanimate", mf_inanimate, 0, ua_diseased, 0, 4, 10, ua_diseased},
      {"a diseased demon shakes it off, unhealed", mf_demon, 0, ua_diseased, 0, 4, 4, 0},
      {"never heals", mf_noheal, 0, 0, 1, 4, 4, 0},
      {"a magic being that never heals, with a lab", mf_noheal, mf2_magicbeing, 0, 1, 4, 10, 0},
      {"a magic being that never heals, without a lab", mf_noheal, mf2_magicbeing, 0, 0, 4, 4, 0},
  };
  for (const auto& r : rows) {
    monster_t& m = mktype(t_mon);
    // Flags and lab are assigned afresh in each row, so that none inherits them from the row
    // before.
    m.flags = r.flags;
    m.flags2 = r.flags2;
    land[4].lab = r.lab;
    const int32_t u = fx_unit(t_mon, 4, 0, r.hp);
    unit[u].aff = r.aff;
    healunit(u);
    EXPECT_EQ(unit[u].hp, r.hpafter) << r.what;
    EXPECT_EQ(unit[u].aff, r.affafter) << r.what;
  }
}

// The afflictions left after healunit from generator state s, and after a
// given number of plain cures from the same state.
uint32_t healed(int32_t u, uint32_t aff, const rndstate& s) {
  unit[u].aff = aff;
  // The state is restored right before the call; a draw healunit made ahead of its cures would
  // shift the picks.
  setrndstate(s);
  healunit(u);
  return unit[u].aff;
}
uint32_t cured(int32_t u, uint32_t aff, const rndstate& s, int32_t times) {
  unit[u].aff = aff;
  setrndstate(s);
  for (int32_t i = 0; i < times; i++) cureoneaffliction(u);
  return unit[u].aff;
}

TEST_F(Healing, RecuperationCuresOnceAndAnImmortalRecuperatorTwice) {
  // Seven afflictions outlast the three cures that are the most made from one state.
  const uint32_t many = ua_fright | ua_feeble | ua_crippled | ua_weakened | ua_mute | ua_chestwound | ua_limp;
  struct {
    uint32_t flags;
    int32_t cures;
  } rows[] = {{0, 0}, {mf_heal, 1}, {mf_heal | mf_immortal, 2}, {mf_immortal, 0}};
  for (const auto& r : rows) {
    mktype(t_mon).flags = r.flags;
    const int32_t u = fx_unit(t_mon, 4, 0);
    int32_t differs = 0;
    for (int32_t seed = 1; seed <= 20; seed++) {
      seedrnd(seed);
      const rndstate s = getrndstate();
      EXPECT_EQ(healed(u, many, s), cured(u, many, s, r.cures)) << r.flags << " seed " << seed;
      // A further cure need not show for every seed, but if it showed for none, the equality above
      // would say nothing about the number of cures.
      differs += cured(u, many, s, r.cures) != cured(u, many, s, r.cures + 1);
    }
    EXPECT_GT(differs, 0) << "one cure more would show";
  }
}

TEST_F(Healing, ACommanderDyingOfDiseaseIsReported) {
  mktype(t_mon);
  const int32_t c = mkcom(t_mon);
  unit_t& x = cu(c);
  // With one hit point left, any loss to the disease kills.
  x.hp = 1;
  x.aff = ua_diseased;
  clearmsgs();
  healunit(com[c].unr);
  EXPECT_LT(x.hp, 1);
  // highestmsg is an index, so 0 means exactly one message.
  ASSERT_EQ(highestmsg, 0);
  EXPECT_EQ(msg[0].kind, msg_land);
  EXPECT_EQ(msg[0].mvalue, 4u);
  const std::string name = com[c].name, land4 = land[4].name;
  EXPECT_EQ(std::string(msg[0].text), name + " the Test Type 2000 died from a disease.\n\n" + name +
                                          " was located in " + land4 + " during the incident.");
}

TEST_F(Healing, TheHealthPhaseGivesExperienceToAllButTheMindless) {
  mktype(t_mon);
  monster_t& mindless = mktype(t_mon + 1);
  mindless.mor = mor_mindless;
  const int32_t a = fx_unit(t_mon, 4, 0), b = fx_unit(t_mon + 1, 4, 0);
  hallelujah();
  EXPECT_EQ(unit[a].xp, 1);
  EXPECT_EQ(unit[b].xp, 0);
  EXPECT_EQ(fx_fatalmessage([] { healunit(-1); }), "healunit: bad unr");
}

}  // namespace
