// Weather, weapons and magic path levels.
#include <gtest/gtest.h>

#include "core/abilities.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/spells.h"
#include "core/tables.h"
#include "tests/unitrules.h"

using Paths = UnitRules;

// Lands 4 and 5 get the same enchantments, so their rows differ by terrain alone. Land 3 has none
// and shows what the battle flags do by themselves, and land number -1 answers 0 throughout.
TEST_F(Paths, SeaIsNeverStormyOrMistyButCanBeDark) {
  landgeo[5].terrain = ter_sea;
  btlsnow = 1;
  btlrain = 1;
  for (int32_t l : {4, 5}) {
    newench(1, l, -1, 1);   // Storm
    newench(70, l, -1, 1);  // Mist
    newench(77, l, -1, 1);  // Darkness
  }
  struct row {
    int32_t lnr, storm, snow, rain, mist, dark;
  };
  const row rows[] = {{4, 1, 1, 1, 1, 1}, {5, 0, 0, 0, 0, 1}, {3, 0, 1, 1, 0, 0}, {-1, 0, 0, 0, 0, 0}};
  for (const row& r : rows) {
    EXPECT_EQ(isstorm(r.lnr), r.storm) << r.lnr;
    EXPECT_EQ(issnow(r.lnr), r.snow) << r.lnr;
    EXPECT_EQ(israin(r.lnr), r.rain) << r.lnr;
    EXPECT_EQ(ismist(r.lnr), r.mist) << r.lnr;
    EXPECT_EQ(isdark(r.lnr), r.dark) << r.lnr;
  }
  // The flags must be cleared before the global checks: left set, btlrain would make israin(3)
  // answer 1 below, as it did in the row for land 3.
  btlsnow = 0;
  btlrain = 0;
  // Global weather reaches every land but the sea.
  EXPECT_EQ(isstorm(3), 0);
  // A land number of -1 ties the enchantment to no single land, so isstorm(3) turns from 0 to 1
  // while sea 5 stays at 0.
  newench(16, -1, -1, 1);  // Perpetual Storm
  newench(56, -1, -1, 1);  // Utterdark
  EXPECT_EQ(isstorm(3), 1);
  EXPECT_EQ(isstorm(5), 0);
  EXPECT_EQ(isdark(3), 1);
  // The global storm counts as a storm but brings no rain; it takes enchantment 7 on the land
  // itself to turn israin on.
  EXPECT_EQ(israin(3), 0);
  newench(7, 3, -1, 1);
  EXPECT_EQ(israin(3), 1);
  // The coast.
  EXPECT_EQ(lic(4), 1);  // next to 5
  EXPECT_EQ(lic(5), 0);
  EXPECT_EQ(lic(2), 0);
  EXPECT_EQ(fx_fatalmessage([] { lic(-1); }), "lic: bad lnr");
}

namespace {
constexpr int32_t sword = t_weapon, spear = t_weapon + 1, bite = t_weapon + 2;
constexpr int32_t pike = t_weapon + 3, bow = t_weapon + 4, claw = t_weapon + 5;
constexpr int32_t shield = t_item, swordi = t_item + 1, pikei = t_item + 2, bowi = t_item + 3;
constexpr int32_t kickboot = t_item + 4;
}  // namespace

// The weapons differ in the one property each test needs: length, bonus flag, two hands or missile
// use. Several items carry one of these weapons, so a test can tell a held weapon from a natural
// one by its place in the answers.
class Weapons : public UnitRules {
 protected:
  void SetUp() override {
    UnitRules::SetUp();
    mkweapon(sword);
    mkweapon(spear).len = 4;
    mkweapon(bite).flags = wf_bonus;
    mkweapon(pike).flags = wf_twohanded;
    mkweapon(bow, 30);
    mkweapon(claw);
    mkweapon(wpn_fist);
    mkweapon(wpn_uselesskick);
    mkitem(shield, 4);
    mkitem(swordi, 1).weapon = sword;
    mkitem(pikei, 2).weapon = pike;
    mkitem(bowi, 2).weapon = bow;
    mkitem(kickboot, 7).weapon = claw;
  }
};

TEST_F(Weapons, NaturalWeaponsAndFallBacks) {
  monster_t& m = mktype(t_mon);
  const int32_t u = fx_unit(t_mon, 4, 0);
  EXPECT_EQ(gmw(u, 0), wpn_fist);
  EXPECT_EQ(gmw(u, 1), 0);
  EXPECT_EQ(minweaponlen(u), 100);  // the fall-backs are no weapons of its own
  m.flags = mf_immobile;
  EXPECT_EQ(gmw(u, 0), 0);
  m.flags = 0;
  // Melee and missile weapons are numbered apart: with the bow in the middle slot, gmw counts
  // spear 0 and bite 1 without a gap, and the bow is number 0 of getrangedweapon.
  m.weapon[0] = spear;
  m.weapon[1] = bow;
  m.weapon[2] = bite;
  EXPECT_EQ(gmw(u, 0), spear);
  EXPECT_EQ(gmw(u, 1), bite);
  EXPECT_EQ(gmw(u, 2), 0);
  EXPECT_EQ(getrangedweapon(u, 0), bow);
  EXPECT_EQ(getrangedweapon(u, 1), 0);
  EXPECT_EQ(minweaponlen(u), 2);
  m.weapon[0] = pike;  // two hands needed
  EXPECT_EQ(gmw(u, 0), pike);
  unit[u].aff |= ua_lostarm;
  EXPECT_EQ(gmw(u, 0), wpn_fist);
  EXPECT_EQ(fx_fatalmessage([] { gmw(-1, 0); }), "gmw: bad unr");
  // An index one past the last type. This comes last because the unit has no valid type
  // afterwards.
  unit[u].type = maxmonsters;
  EXPECT_EQ(fx_fatalmessage([u] { gmw(u, 0); }), "gmw: bad m");
}

// Shields cost natural weapons in the order claw, sword, spear. The bite has wf_bonus and survives
// even four shields, moving down to index 0.
TEST_F(Weapons, ShieldsDisplaceNaturalWeapons) {
  monster_t& m = mktype(t_mon);
  m.speck[0] = ab_itemslots;
  m.specv[0] = 0x2 | 0x4 | 0x8 | 0x10 | 0x800;  // four hands and feet
  m.weapon[0] = sword;
  m.weapon[1] = claw;
  m.weapon[2] = spear;
  m.weapon[3] = bite;
  const int32_t c = mkcom(t_mon);
  const int32_t u = com[c].unr;
  struct row {
    int32_t shields;
    int32_t expect[4];
  };
  const row rows[] = {
      {0, {sword, claw, spear, bite}},
      {1, {sword, spear, bite, 0}},
      {2, {spear, bite, 0, 0}},
      {3, {bite, 0, 0, 0}},
      {4, {bite, 0, 0, 0}},
  };
  for (const row& r : rows) {
    // The same commander serves every row, so the slots beyond the row's shield count are emptied
    // too.
    for (int32_t s = 0; s < 4; s++) com[c].items[s] = s < r.shields ? shield : 0;
    for (int32_t n = 0; n < 4; n++) EXPECT_EQ(gmw(u, n), r.expect[n]) << r.shields << " " << n;
  }
}

// When shields displace both natural weapons, one fall-back takes index 0 and index 1 stays empty.
// Which fall-back it is depends on whether the body has feet.
TEST_F(Weapons, DoubleShieldsKickUselessly) {
  monster_t& m = mktype(t_mon);  // two hands, head, body, feet, two misc
  m.weapon[0] = sword;
  m.weapon[1] = claw;
  const int32_t c = mkcom(t_mon);
  const int32_t u = com[c].unr;
  com[c].items[0] = shield;
  com[c].items[1] = shield;
  EXPECT_EQ(gmw(u, 0), wpn_uselesskick);
  EXPECT_EQ(gmw(u, 1), 0);
  // One shield and a lost arm is as bad (the first hand is gone).
  com[c].items[0] = 0;
  unit[u].aff |= ua_lostarm;
  EXPECT_EQ(gmw(u, 0), wpn_uselesskick);
  // The arm is healed and both shields go back, so the missing foot slot is what turns the kick
  // into a fist.
  unit[u].aff = 0;
  com[c].items[0] = shield;
  // Without feet the bearer falls back on his fists.
  m.speck[0] = ab_itemslots;
  m.specv[0] = 0x2 | 0x4 | 0x80;
  com[c].items[1] = shield;
  EXPECT_EQ(gmw(u, 0), wpn_fist);
}

TEST_F(Weapons, CommanderHandItemsComeFirst) {
  monster_t& m = mktype(t_mon);
  m.weapon[0] = claw;
  m.weapon[1] = bite;
  m.weapon[2] = bow;
  const int32_t c = mkcom(t_mon);
  const int32_t u = com[c].unr;
  com[c].items[0] = swordi;
  com[c].items[4] = kickboot;
  EXPECT_EQ(gmw(u, 0), sword);
  // The held sword drops the natural claw, which would otherwise come before the bite.
  EXPECT_EQ(gmw(u, 1), bite);  // only bonus natural weapons follow
  EXPECT_EQ(gmw(u, 2), claw);  // the boots' weapon
  EXPECT_EQ(gmw(u, 3), 0);
  EXPECT_EQ(getrangedweapon(u, 0), bow);
  // A held bow leaves only bonus missile weapons of the type.
  com[c].items[0] = bowi;
  EXPECT_EQ(getrangedweapon(u, 0), bow);
  EXPECT_EQ(getrangedweapon(u, 1), 0);
  // Claw at index 0, ahead of the bite, is the natural one: a held bow does not displace natural
  // melee weapons as the sword did.
  EXPECT_EQ(gmw(u, 0), claw);
  // A lost arm: a two-handed hand weapon becomes a fist, a two-handed bow is dropped.
  com[c].items[0] = 0;
  com[c].items[1] = pikei;
  unit[u].aff |= ua_lostarm;
  EXPECT_EQ(gmw(u, 0), wpn_fist);
}

TEST_F(Weapons, LostLimbReplacesTheNaturalWeapon) {
  // Type 138's lost limb is weapon 38, replaced by 358.
  monster_t& m = mktype(138);
  mkweapon(38);
  mkweapon(358);
  m.weapon[0] = sword;
  m.weapon[1] = 38;
  const int32_t u = fx_unit(138, 4, 0);
  EXPECT_EQ(gmw(u, 1), 38);
  // The replacement keeps its position: index 1 changes from 38 to 358 and the sword at index 0 is
  // untouched.
  unit[u].aff |= ua_lostlimb;
  EXPECT_EQ(gmw(u, 0), sword);
  EXPECT_EQ(gmw(u, 1), 358);
}

class PathLevels : public UnitRules {
 protected:
  int32_t c = -1;
  void SetUp() override {
    UnitRules::SetUp();
    mktype(t_mon);
    c = mkcom(t_mon);
  }
  // Looks the unit up afresh from the commander, so changes made through it reach the unit that
  // getpathlevel reads.
  unit_t& u() { return cu(c); }
};

TEST_F(PathLevels, BoostsOnlyRaiseAPathItHas) {
  item_t& boost = mkitem(t_item, 8);
  boost.speck[0] = 10;  // fire
  boost.specv[0] = 2;
  item_t& other = mkitem(t_item + 1, 8);
  other.speck[0] = ab_elemental;
  other.specv[0] = 1;
  com[c].items[5] = t_item;
  EXPECT_EQ(getpathlevel(c, 0), 0);
  com[c].paths[0] = 1;
  EXPECT_EQ(getpathlevel(c, 0), 3);
  com[c].items[6] = t_item;  // a copy right after counts once
  EXPECT_EQ(getpathlevel(c, 0), 3);
  com[c].items[6] = t_item + 1;
  com[c].items[7] = t_item;  // separated by another item it counts again
  // Own level 1, plus 2 for each of the two separated boosts, plus 1 from the elemental item,
  // makes 6.
  EXPECT_EQ(getpathlevel(c, 0), 6);
  EXPECT_EQ(getpathlevel(c, 1), 0);
  com[c].paths[1] = 2;
  EXPECT_EQ(getpathlevel(c, 1), 3);  // the elemental item
  EXPECT_EQ(getpathlevel(c, 4), 0);
}

// Muting takes a level off 3 but leaves 1 at 1. A scale of 50 halves 4 to 2, and with muting as
// well the result is 1. Feebleness and ab_nomagic each bring 5 down to 0.
TEST_F(PathLevels, MuteScaledAndSilenced) {
  struct row {
    int32_t fire;
    uint32_t aff;
    int32_t scale;
    int32_t nomagic;
    int32_t level;
  };
  const row rows[] = {
      {3, ua_mute, 0, 0, 2}, {4, ua_mute, 50, 0, 1}, {4, 0, 50, 0, 2}, {1, ua_mute, 0, 0, 1},
      {5, ua_feeble, 0, 0, 0}, {5, 0, 0, 1, 0},     {5, 0, 0, 0, 5},
  };
  for (const row& r : rows) {
    com[c].paths[0] = static_cast<int8_t>(r.fire);
    u().aff = r.aff;
    // Kinds are written back to 0 when a row does not use them, so no effect carries over from the
    // row before.
    u().abkind[0] = r.scale ? ab_pathscale : 0;
    u().abval[0] = static_cast<int16_t>(r.scale);
    u().abkind[1] = r.nomagic ? ab_nomagic : 0;
    u().abval[1] = static_cast<int16_t>(r.nomagic);
    EXPECT_EQ(getpathlevel(c, 0), r.level) << r.fire << " " << r.aff << " " << r.scale;
  }
}

TEST_F(PathLevels, StateBoostsAndSums) {
  const int8_t levels[10] = {1, 2, 3, 1, 1, 1, 1, 1, 2, 4};
  for (int32_t p = 0; p < 10; p++) com[c].paths[p] = levels[p];
  // The first eight levels add up to 11, all ten to 17 and the first seven to 10. The priest level
  // is the last entry, 4.
  EXPECT_EQ(getpathlevel(c, path_sum8), 11);
  EXPECT_EQ(getpathlevel(c, path_sum10), 17);
  EXPECT_EQ(getpathlevel(c, path_sum7), 10);
  EXPECT_EQ(getpathlevel(c, path_priest), 4);
  EXPECT_EQ(getpathlevel(c, 10), 0);
  EXPECT_EQ(getpathlevel(c, -1), 0);
  EXPECT_EQ(getpathlevel(-1, 0), 0);

  u().ben2 = ub2_earthboost | ub2_fireboost;
  EXPECT_EQ(getpathlevel(c, 3), 2);
  EXPECT_EQ(getpathlevel(c, 0), 2);
  EXPECT_EQ(getpathlevel(c, 2), 3);
  // Plain assignment drops the earth and fire boosts, so path 8 rises from 2 to 4 by this flag
  // alone.
  u().ben2 = ub2_hellpower;
  EXPECT_EQ(getpathlevel(c, 8), 4);
  u().ben2 = ub2_stormboost;
  // The flag does nothing until a storm is in the unit's land: path 1 stays at 2 here and becomes
  // 3 after the enchantment below.
  EXPECT_EQ(getpathlevel(c, 1), 2);
  newench(1, u().lnr, -1, 1);
  EXPECT_EQ(getpathlevel(c, 1), 3);
  newench(40, u().lnr, -1, 1);
  EXPECT_EQ(getpathlevel(c, 4), 2);
  // The type's own boosts: ability 22 to every path, 10..13 to one.
  monster[t_mon].speck[0] = ab_pathall;
  monster[t_mon].specv[0] = 1;
  monster[t_mon].speck[1] = 12;
  monster[t_mon].specv[1] = 2;
  EXPECT_EQ(getpathlevel(c, 8), 3);
  // Own level 3, plus 1 for every path, plus 2 from ability 12, which belongs to path 2.
  EXPECT_EQ(getpathlevel(c, 2), 6);
  com[c].paths[7] = 0;
  // Even the boost to every path gives nothing to a path whose own level is 0.
  EXPECT_EQ(getpathlevel(c, 7), 0);
}

TEST_F(PathLevels, GodAndBestInLand) {
  kingdom[1].godpaths[3] = 6;
  EXPECT_EQ(godpathlevel(1, 3), 6);
  EXPECT_EQ(godpathlevel(17, 3), 0);
  EXPECT_EQ(godpathlevel(-1, 3), 0);
  EXPECT_EQ(bestpathinland(0, 4, 5), 0);
  com[c].paths[5] = 2;
  const int32_t d = mkcom(t_mon);
  com[d].paths[5] = 3;
  const int32_t e = mkcom(t_mon, 4, 1);
  com[e].paths[5] = 5;
  // The answer is the highest level, not the sum of 2 and 3, and kingdom 1's commander with 5 in
  // the same land does not count for kingdom 0.
  EXPECT_EQ(bestpathinland(0, 4, 5), 3);
  // A dead commander drops out, which leaves the first one's level 2 as the best.
  cu(d).hp = 0;
  EXPECT_EQ(bestpathinland(0, 4, 5), 2);
  EXPECT_EQ(bestpathinland(1, 4, 5), 5);
}
