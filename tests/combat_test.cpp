// A unit's combat values and status predicates.
#include <gtest/gtest.h>

#include <cstring>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/spells.h"
#include "core/tables.h"
#include "tests/unitrules.h"

using Combat = UnitRules;

namespace {
constexpr int32_t plate = t_armor, helm = t_armor + 1, buckler = t_armor + 2;
}

// The expected values follow armour + (natural x (40 - armour) + 20) / 40, cut at 40. Natural
// protection counts for less as armour grows: 10 gives its full 10 without armour but 3 behind
// armour 30.
TEST_F(Combat, ProtectionFormulaAndCap) {
  monster_t& m = mktype(t_mon);
  mkarmor(plate, 5, 30);
  m.armor[0] = plate;
  struct row {
    int16_t armour, natural;
    uint32_t ben, ben2;
    int32_t prot;
  };
  // The bonuses enter before the formula. ub_natprot20 lifts 18 to 21, so 10 + (21 x 30 + 20) / 40
  // = 26. ub_armor3 makes the armour 33, so 33 + (10 x 7 + 20) / 40 = 35, where adding 3 to the
  // finished 33 would give 36.
  const row rows[] = {
      {30, 10, 0, 0, 33},                 // 30 + (10 x 10 + 20) / 40
      {0, 10, 0, 0, 10},                  {0, 0, 0, 0, 0},
      {40, 20, 0, 0, 40},                 {45, 20, 0, 0, 40},  // capped at 40
      {10, 4, ub_natprot10, 0, 18},       // natural raised to 10
      {10, 18, ub_natprot20, 0, 26},      // at least +3
      {0, 0, 0, ub2_prot30, 30},          {30, 10, ub_armor3, 0, 35},
  };
  const int32_t u = fx_unit(t_mon, 4, 0);
  // One unit serves the whole table; each row writes its four inputs anew, so nothing carries
  // over.
  for (const row& r : rows) {
    armor[plate].prot = r.armour;
    m.prot = r.natural;
    unit[u].ben = r.ben;
    unit[u].ben2 = r.ben2;
    EXPECT_EQ(getprot(u), r.prot) << r.armour << " " << r.natural;
  }
}

TEST_F(Combat, WornArmour) {
  monster_t& m = mktype(t_mon);
  mkarmor(plate, 5, 8);
  mkarmor(helm, 6, 3);
  mkarmor(buckler, 4, 1).def = 2;
  m.armor[0] = helm;
  m.armor[1] = plate;
  m.armor[2] = buckler;
  const int32_t u = fx_unit(t_mon, 4, 0);
  EXPECT_EQ(getarmor(u, 0), helm);
  EXPECT_EQ(getarmor(u, 2), buckler);
  EXPECT_EQ(getarmor(u, 3), 0);
  EXPECT_EQ(getshlddef(u), 2);
  unit[u].aff = ua_lostarm;
  EXPECT_EQ(getarmor(u, 2), 0);
  unit[u].aff = ua_brokenarmor;  // a plain unit with broken armour wears nothing
  EXPECT_EQ(getarmor(u, 0), 0);

  // A commander keeps its head item even with broken armour.
  const int32_t c = mkcom(t_mon);
  mkitem(t_item, 6).armor = static_cast<int16_t>(helm);
  mkitem(t_item + 1, 1);  // a one-handed weapon leaves a hand for the type's shield
  com[c].items[2] = t_item;
  com[c].items[0] = t_item + 1;
  // Type and head item both give helm here. After the armour breaks below, the type gives nothing,
  // so there helm can come from the item alone.
  EXPECT_EQ(getarmor(c >= 0 ? com[c].unr : 0, 0), helm);
  EXPECT_EQ(getarmor(com[c].unr, 1), plate);
  EXPECT_EQ(getarmor(com[c].unr, 2), buckler);
  mkitem(t_item + 2, 1);
  // The second one-handed weapon takes the hand that carried the shield, so slot 2 drops to 0
  // although the type still has the buckler.
  com[c].items[1] = t_item + 2;  // both hands busy
  EXPECT_EQ(getarmor(com[c].unr, 2), 0);
  cu(c).aff = ua_brokenarmor;
  EXPECT_EQ(getarmor(com[c].unr, 0), helm);
  EXPECT_EQ(getarmor(com[c].unr, 1), 0);
}

TEST_F(Combat, ActionPointsNeverBelowTwo) {
  monster_t& m = mktype(t_mon);
  const int32_t u = fx_unit(t_mon, 4, 0);
  struct row {
    int16_t ap;
    uint32_t aff;
    int32_t expect;
  };
  // ua_limp halves and drops the remainder: 12 gives 6 and 5 gives 2. The floor lifts 0 and 1 to
  // 2.
  const row rows[] = {{0, 0, 2},  {1, 0, 2},         {2, 0, 2},          {3, 0, 3},
                      {12, 0, 12}, {12, ua_limp, 6}, {12, ua_crippled, 2}, {5, ua_limp, 2}};
  for (const row& r : rows) {
    m.ap = r.ap;
    unit[u].aff = r.aff;
    EXPECT_EQ(getmaxap(u, 1), r.expect) << r.ap << " " << r.aff;
  }
  unit[u].aff = 0;
  m.ap = 12;
  unit[u].ben = ub_quickness;
  // The second argument decides whether quickness counts: with 1 it doubles 12 to 24, with 0 it is
  // left out.
  EXPECT_EQ(getmaxap(u, 1), 24);
  EXPECT_EQ(getmaxap(u, 0), 12);
  // At sea: halved, and Friendly Currents of its own side or another's.
  unit[u].ben = 0;
  landgeo[4].terrain = ter_sea;
  EXPECT_EQ(getmaxap(u, 0), 6);
  // The side comes from the unit passed as caster. God 1's enchantment cuts the halved 6 of nation
  // 0's unit to 2; after god 0's the same unit has 10.
  newench(2, 4, com[w.god[1]].unr, 1);
  EXPECT_EQ(getmaxap(u, 0), 2);
  newench(2, 4, com[w.god[0]].unr, 1);
  EXPECT_EQ(getmaxap(u, 0), 10);
}

TEST_F(Combat, HighBaseMoraleIsFinal) {
  monster_t& m = mktype(t_mon);
  const int32_t u = fx_unit(t_mon, 4, 0);
  // Two bonuses and two penalties are set, yet bases of 30 and 50 come back unchanged; from a base
  // of 10 the terms count.
  unit[u].ben = ub_blessed | ub_morale5;
  unit[u].aff = ua_starving | ua_fright;
  m.mor = 30;
  EXPECT_EQ(getmaxmorale(u), 30);
  m.mor = 50;
  EXPECT_EQ(getmaxmorale(u), 50);
  m.mor = 10;
  // Each term alone, then together: + 1 at home, + 3 blessed, + 5, - 4
  // starving, - 5 fright.
  struct row {
    bool home;
    uint32_t ben, aff;
    int32_t morale;
  };
  // The last row adds up to its own base: 10 + 1 + 3 + 5 - 4 - 5 = 10.
  const row rows[] = {
      {false, 0, 0, 10},           {true, 0, 0, 11},           {false, ub_blessed, 0, 13},
      {false, ub_morale5, 0, 15},  {false, 0, ua_starving, 6}, {false, 0, ua_fright, 5},
      {true, ub_blessed | ub_morale5, ua_starving | ua_fright, 10},
  };
  for (const row& r : rows) {
    unit[u].home = static_cast<int16_t>(r.home ? 4 : 5);
    unit[u].ben = r.ben;
    unit[u].aff = r.aff;
    EXPECT_EQ(getmaxmorale(u), r.morale) << r.home << " " << r.ben << " " << r.aff;
  }
  unit[u].ben |= ub_berserk;
  EXPECT_EQ(getmaxmorale(u), 99);
}

TEST_F(Combat, BlindOrParalysedCannotFight) {
  monster_t& m = mktype(t_mon);
  const int32_t u = fx_unit(t_mon, 4, 0);
  EXPECT_EQ(getatt(u), 10);
  EXPECT_EQ(getdef(u, 0), 10);
  EXPECT_EQ(getprec(u), 10);
  struct row {
    uint32_t aff;
    int16_t kind, val;  // an own ability slot
    int32_t zero;
  };
  // An ab_eyes of -2 blinds by itself, while -1 does so together with a lost eye. A lost eye alone
  // costs 2 attack, 2 defence and 3 precision. The paralysed row is checked apart from the others
  // because its precision stays.
  const row rows[] = {
      {ua_blind, 0, 0, 1},
      {0, ab_paralysed, 1, 1},
      {ua_losteye, ab_eyes, -1, 1},  // a one-eyed type that lost its eye
      {0, ab_eyes, -2, 1},
      {ua_losteye, 0, 0, 0},
  };
  for (const row& r : rows) {
    unit[u].aff = r.aff;
    unit[u].abkind[0] = r.kind;
    unit[u].abval[0] = r.val;
    const int32_t a = getatt(u), d = getdef(u, 0), p = getprec(u);
    if (r.kind == ab_paralysed) {
      EXPECT_EQ(a, 0);
      EXPECT_EQ(d, 0);
      EXPECT_EQ(p, 10);  // paralysis does not touch precision
    } else if (r.zero) {
      EXPECT_EQ(a, 0) << r.aff;
      EXPECT_EQ(d, 0) << r.aff;
      EXPECT_EQ(p, 0) << r.aff;
    } else {
      EXPECT_EQ(a, 8);
      EXPECT_EQ(d, 8);
      EXPECT_EQ(p, 7);
    }
  }
  // A type blind by nature is unaffected by blindness and lost eyes.
  m.speck[0] = ab_blind;
  m.specv[0] = 1;
  unit[u].abkind[0] = 0;
  unit[u].aff = ua_blind | ua_losteye;
  EXPECT_EQ(getatt(u), 10);
  EXPECT_EQ(getdef(u, 0), 10);
  EXPECT_EQ(getprec(u), 10);
}

TEST_F(Combat, ModifiersInOrder) {
  monster_t& m = mktype(t_mon);
  const int32_t u = fx_unit(t_mon, 4, 0);
  unit[u].xp = 60;  // two steps
  EXPECT_EQ(getatt(u), 12);
  EXPECT_EQ(getdef(u, 0), 12);
  EXPECT_EQ(getprec(u), 12);
  // Half of 12 is 6; halving the base first would give 5 + 2 = 7.
  unit[u].aff = ua_slimed;  // halves after the additions
  EXPECT_EQ(getatt(u), 6);
  unit[u].aff = 0;
  // Attack loses half of its base 10 but keeps the 2 from experience: 12 - 5 = 7. Precision
  // quarters the base first, 10 / 4 = 2, and then adds 2, giving 4; a quarter of 12 would be 3.
  newench(77, 4, -1, 1);  // darkness: half the base attack off, precision / 4
  EXPECT_EQ(getatt(u), 7);
  EXPECT_EQ(getprec(u), 4);
  // The undead are spared, so attack is 12 again with the darkness still in force.
  m.flags = mf_undead;
  EXPECT_EQ(getatt(u), 12);
  // Retreating or broken units defend worse, unless berserk.
  unit[u].order = 5;
  EXPECT_EQ(getdef(u, 0), 8);
  // Weapons add to defence and attack; two long weapons cost attack.
  m.flags = 0;
  unit[u].order = 0;
  // Clearing espell ends the darkness, which would otherwise lower the attack sums below.
  ench[findench(77, 4, -1)].espell = 0;
  mkweapon(t_weapon).len = 3;
  mkweapon(t_weapon + 1).len = 2;
  m.weapon[0] = t_weapon;
  m.weapon[1] = t_weapon + 1;
  EXPECT_EQ(getdef(u, 1), 14);
  // The penalty is both lengths together, 3 + 2 = 5. An ambidextrous value of 3 leaves 2 of it,
  // and 9 leaves 0 instead of turning into a bonus.
  EXPECT_EQ(gwa(u, 0), 12 + 1 - 5);
  unit[u].abkind[0] = ab_ambidextrous;
  unit[u].abval[0] = 3;
  EXPECT_EQ(gwa(u, 0), 12 + 1 - 2);
  unit[u].abval[0] = 9;
  EXPECT_EQ(gwa(u, 1), 13);
  // Strength and hit points.
  EXPECT_EQ(getstr(u), 10);
  unit[u].aff = ua_weakened | ua_chestwound;
  EXPECT_EQ(getstr(u), 5);
  m.str = 0;
  EXPECT_EQ(getstr(u), 0);
  EXPECT_EQ(getmaxhp(u), 10);
  unit[u].aff = ua_neverheal;
  EXPECT_EQ(getmaxhp(u), 8);
  unit[u].ben2 = ub2_might;
  // 8 after the wound, plus 50 for might.
  EXPECT_EQ(getmaxhp(u), 58);
  m.hp = 0;
  unit[u].ben2 = 0;
  EXPECT_EQ(getmaxhp(u), 1);
}

TEST_F(Combat, SeasonalHitPoints) {
  monster_t& m = mktype(t_mon);
  m.hp = 100;
  m.speck[0] = 231;
  m.specv[0] = 20;
  const int32_t u = fx_unit(t_mon, 4, 0);
  struct row {
    int32_t turn, hp;
  };
  // The year is a cycle of 12 turns: the ability's 20 is added in full at turn 0, gone at 3,
  // subtracted at 6 and gone again at 9, and turn 12 matches turn 0.
  const row rows[] = {{0, 120}, {3, 100}, {6, 80}, {9, 100}, {12, 120}};
  for (const row& r : rows) {
    turnnbr = r.turn;
    EXPECT_EQ(getmaxhp(u), r.hp) << r.turn;
  }
  turnnbr = 0;
}

TEST_F(Combat, EncumbranceAtSea) {
  monster_t& m = mktype(t_mon);
  m.enc = 2;
  landgeo[4].terrain = ter_sea;
  const int32_t mine = fx_unit(t_mon, 4, 0), theirs = fx_unit(t_mon, 4, 1);
  EXPECT_EQ(getenc(mine, 0), 5);
  EXPECT_EQ(getenc(theirs, 0), 5);
  newench(2, 4, com[w.god[0]].unr, 1);
  // The enchantment helps its own side: mine drops from 5 to 1, theirs stays at 5. Being amphibian
  // then cuts the sea's share from 3 to 1, so theirs becomes 2 + 1.
  EXPECT_EQ(getenc(mine, 0), 1);
  EXPECT_EQ(getenc(theirs, 0), 5);
  m.flags = mf_amphibian;
  EXPECT_EQ(getenc(theirs, 0), 3);
  // A type without encumbrance stays at 0 in melee.
  m.enc = 0;
  EXPECT_EQ(getenc(theirs, 0), 0);
  // Asked with 1, the amphibian's 1 for the sea counts even from a base of 0.
  EXPECT_EQ(getenc(theirs, 1), 1);
}

TEST_F(Combat, Predicates) {
  monster_t& m = mktype(t_mon);
  const int32_t u = fx_unit(t_mon, 4, 0);
  EXPECT_EQ(cantmove(u), 0);
  unit[u].fatigue = 100;
  EXPECT_EQ(cantmove(u), 1);
  unit[u].fatigue = 0;
  unit[u].aff = ua_stop4000;
  EXPECT_EQ(cantmove(u), 1);
  unit[u].aff = 0;
  EXPECT_EQ(canfly(u), 0);
  unit[u].ben = ub_flying;
  EXPECT_EQ(canfly(u), 1);
  // The storm lasts until its espell is cleared near the end, which is why the flying type first
  // has a map move of 1 and then 2.
  newench(1, 4, -1, 1);  // storm grounds it
  EXPECT_EQ(canfly(u), 0);
  unit[u].ben = 0;
  EXPECT_EQ(isblessed(u), 0);
  unit[u].ben = ub_blessed;
  EXPECT_EQ(isblessed(u), 1);
  // ben2_god overrides the blessing although ub_blessed is still set.
  unit[u].ben2 = ben2_god;
  EXPECT_EQ(isblessed(u), 0);
  EXPECT_EQ(isblessed(highestunit + 1), 0);
  unit[u].ben2 = 0;
  EXPECT_EQ(canburn(u), 1);
  m.flags = mf_fireres;
  EXPECT_EQ(canburn(u), 0);
  EXPECT_EQ(canfreeze(u), 1);
  unit[u].ben2 = ub2_fireshield;
  EXPECT_EQ(canfreeze(u), 0);
  landgeo[4].terrain = ter_forest;
  EXPECT_EQ(nativeter(u), 0);
  m.flags = mf_forestsurvival;
  EXPECT_EQ(nativeter(u), 1);
  m.flags = mf_stealthy | mf_illusion;
  EXPECT_EQ(getstealth(u), 50);
  EXPECT_EQ(getmapmove(u), 1);
  m.flags = mf_flying;
  EXPECT_EQ(getmapmove(u), 1);  // grounded by the storm
  ench[findench(1, 4, -1)].espell = 0;
  EXPECT_EQ(getmapmove(u), 2);
}

TEST_F(Combat, BattleSettingsOfSquadMembers) {
  // The leader's unit answers with cord and ctarg, a squad member with the sqord and sqtarg of its
  // squad's slot, here slot 0.
  com[w.hero].cord = 2;
  com[w.hero].ctarg = 3;
  com[w.hero].sqord[0] = 4;
  com[w.hero].sqtarg[0] = 1;
  EXPECT_EQ(ubp(com[w.hero].unr), 2);
  EXPECT_EQ(ubptarg(com[w.hero].unr), 3);
  // A loose unit is alive but has neither squad nor commander, so there is no setting to read and
  // ubp gives 0.
  int32_t member = -1, loose = -1;
  for (int32_t i = 0; i <= highestunit; i++) {
    if (unit[i].snr == w.squad && member < 0) member = i;
    if (unit[i].snr == -1 && unit[i].cnr < 0 && unit[i].hp > 0 && loose < 0) loose = i;
  }
  ASSERT_GE(member, 0);
  EXPECT_EQ(ubp(member), 4);
  EXPECT_EQ(ubptarg(member), 1);
  EXPECT_EQ(ubp(loose), 0);
  EXPECT_EQ(fx_fatalmessage([] { ubp(-1); }), "ubp: bad unr");
  const int32_t a = getmapmove(com[w.hero].unr), b = getmapmove(member);
  EXPECT_EQ(armymapmove(w.hero), a < b ? a : b);
  // The flags every member shares: the leader's type and the squad's differ.
  ASSERT_NE(unit[com[w.hero].unr].type, unit[member].type);
  monster[unit[com[w.hero].unr].type].flags = mf_flying | mf_undead | mf_stealthy;
  monster[unit[member].type].flags = mf_flying | mf_stealthy | mf_animal;
  EXPECT_EQ(armyflags(w.hero), mf_flying | mf_stealthy);
  monster[unit[member].type].flags = mf_animal;
  EXPECT_EQ(armyflags(w.hero), 0u);
  com[w.god[0]].gems[0] = 3;
  com[w.god[0]].gems[7] = 2;
  EXPECT_EQ(totalgems(w.god[0]), 5);
}

TEST_F(Combat, LostLimbTable) {
  struct row {
    int32_t mnr;
    const char* text;
    int32_t lost, repl, whole;
  };
  const row rows[] = {
      {91, "Lost some heads", 30, 0, 0},       {138, "Lost a few snakes", 38, 358, 0},
      {438, "Lost a tentacle", 85, 0, 1},      {608, "Beak chopped off", 20, 346, 0},
      {767, "Lost a head", 30, 359, 1},        {981, "Lost some good attack branches", 240, 0, 0},
      {t_mon, "Tail chopped off", 68, 0, 1},   {t_mon + 1, "Lost some sleep vines", 71, 0, 1},
      {t_mon + 2, "", 0, 0, 0},
  };
  mktype(t_mon).weapon[2] = 68;
  monster_t& vines = mktype(t_mon + 1);
  vines.weapon[0] = 71;
  // With another weapon beside it, 71 can be lost; a type that has 71 alone gives an empty text.
  vines.weapon[1] = 5;
  mktype(t_mon + 2).weapon[0] = 71;  // vines alone are not lost
  for (const row& r : rows) {
    const int32_t u = fx_unit(r.mnr, 4, 0);
    // Preset to -1, so a 0 found afterwards was written by uas, even on the row where nothing is
    // lost.
    int32_t lost = -1, repl = -1, whole = -1, spare = -1;
    char text[100];
    EXPECT_EQ(uas(u, &lost, &repl, &whole, &spare, text), r.text[0] != 0) << r.mnr;
    EXPECT_STREQ(text, r.text);
    EXPECT_EQ(lost, r.lost);
    EXPECT_EQ(repl, r.repl);
    EXPECT_EQ(whole, r.whole);
    EXPECT_EQ(spare, 0);
  }
  const int32_t u = fx_unit(1, 4, 0);
  unit[u].type = -1;
  // The outputs are null, so the stop has to come before uas writes to them.
  EXPECT_EQ(fx_fatalmessage([u] { uas(u, nullptr, nullptr, nullptr, nullptr, nullptr); }),
            "uas: bad mnr");
}
