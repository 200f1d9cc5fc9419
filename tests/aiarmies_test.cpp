// The computer player's army organisation and strength measures: the
// probe of a monster type, army and province strength, sorting into
// squads, battle settings, formations, filling commanders, the army pass
// and the gem passes.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "battle/strength.h"
#include "core/capacity.h"
#include "core/create.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/ai.h"
#include "tests/unitrules.h"

namespace {

constexpr int32_t ab_poisoncloud = 106, ab_assassin = 213;

class AiArmies : public UnitRules {
 protected:
  void SetUp() override {
    UnitRules::SetUp();
    ai_cleargood();
    seedrnd(5);
  }
  void TearDown() override {
    sqindexcheck = 0;
    UnitRules::TearDown();
  }
  // Plain type mnr with ap action points (12 is slow, 20 fast).
  static monster_t& kind(int32_t mnr, int16_t ap) {
    monster_t& m = mktype(mnr);
    m.ap = ap;
    return m;
  }
  // A commander of nation 0 in land 4 leading the given squad numbers.
  static int32_t leader(std::initializer_list<int16_t> squads) {
    const int32_t c = mkcom(t_mon);
    int32_t i = 0;
    for (int16_t s : squads) com[c].squads[i++] = s;
    return c;
  }
  // The squad slot of commander c that unit u is in, -1 none.
  static int32_t slotof(int32_t c, int32_t u) {
    if (unit[u].snr < 0) return -1;
    for (int32_t i = 0; i < 5; i++)
      if (com[c].squads[i] == unit[u].snr) return i;
    return -2;
  }
  // Sets the unit's (and its type's) hit points so that unitstr gives s.
  static void strengthof(int32_t u, int32_t s) {
    unit[u].hp = 100;
    monster[unit[u].type].hp = 100;
    const int32_t hp = 100 + s - unitstr(u);
    unit[u].hp = static_cast<int16_t>(hp);
    monster[unit[u].type].hp = static_cast<int16_t>(hp);
    ASSERT_EQ(unitstr(u), s);
  }
};

// The probe leaves the unit table byte for byte as it was: on top of the
// table, in a recycled slot (squad index kept) and with a full table (10).
TEST_F(AiArmies, MonsterProbeLeavesNoTrace) {
  monster_t& m = kind(t_mon + 1, 12);
  m.hp = 40;
  const int32_t ref = fx_unit(t_mon + 1, 4, 0, 40);
  const int32_t want = unitstr(ref);
  ASSERT_GT(want, 10);
  clearunit(ref);
  highestunit--;

  enum { top, recycled, full };
  for (int32_t row : {top, recycled, full}) {
    SCOPED_TRACE(row);
    const int32_t base = highestunit;
    if (row != top) {
      for (int32_t u = base + 1; u <= (row == full ? maxunits - 1 : 7000); u++) fx_unit(fx_soldier, 6, indepknr);
      if (row == recycled) {
        unit[2].hp = 0;  // a stale dead unit in squad 42
        unit[2].snr = 42;
        unit[2].ben = 0x1234;
      } else {
        for (int32_t u = 0; u <= highestunit; u++) unit[u].hp = std::max<int16_t>(unit[u].hp, 1);
      }
    }
    sqindexcheck = 1;
    sqindexscope on;
    std::vector<unit_t> before(unit, unit + maxunits);
    const int32_t high = highestunit;
    EXPECT_EQ(monsterstr(t_mon + 1), row == full ? 10 : want);
    EXPECT_EQ(highestunit, high);
    EXPECT_EQ(std::memcmp(before.data(), unit, sizeof unit), 0);
    if (row == recycled) sqindexverify(42);
    w = fx_build();
  }
}

// comstr walks the squad index to the same sum as over the whole table:
// the commander's unit and its squads' living units in its land, a squad
// named twice counted once.
TEST_F(AiArmies, ArmyStrengthThroughTheSquadIndex) {
  const int32_t c = leader({200, 201, 200, -1, 202});
  fx_squad(c, 0, 200, 3);
  fx_squad(c, 1, 201, 2);
  com[c].squads[2] = 200;
  const int32_t dead = fx_squad(c, 4, 202, 2);
  unit[dead].hp = 0;
  unit[fx_unit(fx_soldier, 5, 0)].snr = 201;   // elsewhere
  unit[fx_unit(fx_soldier, 4, 0)].snr = 203;   // not led
  const int32_t whole = comstr(c);
  int32_t sum = unitstr(com[c].unr);
  for (int32_t u = 0; u <= highestunit; u++)
    if (u != com[c].unr && unit[u].hp > 0 && unit[u].lnr == 4 && unit[u].snr >= 200 && unit[u].snr <= 202)
      sum += unitstr(u);
  EXPECT_EQ(whole, sum);
  sqindexcheck = 1;
  sqindexscope on;
  EXPECT_EQ(comstr(c), whole);
  com[c].unr = -1;
  EXPECT_EQ(fx_fatalmessage([&] { comstr(c); }), "comstr: bad unr");
}

TEST_F(AiArmies, ProvinceStrength) {
  land[4].defence = 3;
  const int32_t a = fx_unit(fx_soldier, 4, 0), b = fx_unit(fx_soldier, 4, 0, 0);
  fx_unit(fx_soldier, 4, 1);  // a guest
  (void)b;
  EXPECT_EQ(landstr(4), 30 + unitstr(a));
}

// splitsquads sorts by kind: archers (range 20 and more), flyers, mindless,
// slow foot, the fast; squad 1 is never made, so without it slow foot leave
// the army; a poison cloud fills an empty squad 4; empty squads are cleared.
TEST_F(AiArmies, SplitSquadsByKind) {
  mkweapon(t_weapon, 20);
  mkweapon(t_weapon + 1, -1);
  enum { slow, sling, javelin, flyer, mindless, fast, cloud, nkinds };
  for (int32_t k = 0; k < nkinds; k++) kind(t_mon + 10 + k, k == slow || k == javelin ? 12 : 20);
  monster[t_mon + 10 + sling].weapon[0] = t_weapon;
  monster[t_mon + 10 + javelin].weapon[0] = t_weapon + 1;
  monster[t_mon + 10 + flyer].flags |= mf_flying;
  monster[t_mon + 10 + mindless].mor = mor_mindless;
  monster[t_mon + 10 + cloud].speck[0] = ab_poisoncloud;
  monster[t_mon + 10 + cloud].specv[0] = 1;
  struct row {
    int16_t first;                  // the squad in slot 0 (-1 none), the units in slot 1 else
    std::vector<int32_t> kinds;
    std::vector<int32_t> slots;     // expected squad slot per unit, -1 left the army
  };
  const row rows[] = {
      {300, {slow, sling, javelin, flyer, mindless, fast, cloud}, {0, 1, 0, 2, 3, 4, 4}},
      {-1, {slow, sling, fast}, {-1, 1, 4}},
      {300, {slow, cloud}, {0, 3}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.kinds.size());
    w = fx_build();
    const int32_t c = leader({r.first, static_cast<int16_t>(r.first < 0 ? 301 : -1)});
    std::vector<int32_t> units;
    for (int32_t k : r.kinds) units.push_back(fx_squad(c, r.first < 0 ? 1 : 0, r.first < 0 ? 301 : 300, 1, t_mon + 10 + k));
    sqindexcheck = 1;
    sqindexscope on;
    splitsquads(c);
    for (size_t i = 0; i < units.size(); i++) EXPECT_EQ(slotof(c, units[i]), r.slots[i]) << i;
    for (int32_t s = 0; s < 5; s++) {
      const bool used = std::find(r.slots.begin(), r.slots.end(), s) != r.slots.end();
      EXPECT_EQ(com[c].squads[s] >= 0, used) << s;
      if (s > 0 && used && com[c].squads[s] != 301) {
        EXPECT_LT(com[c].squads[s], 1000) << "nation 0's range";
      }
    }
  }
  const int32_t none = leader({});
  for (int16_t& s : com[none].squads) s = -1;
  splitsquads(none);
  for (int16_t s : com[none].squads) EXPECT_EQ(s, -1);
  com[none].unr = -1;
  EXPECT_EQ(fx_fatalmessage([&] { splitsquads(none); }), "splitsquads: bad cnr");
}

// With one squad number of the nation's range left, the second new squad
// does not take it again: it stays -1 and its units leave the army.
TEST_F(AiArmies, AFreshSquadNumberIsNeverTakenTwice) {
  for (int32_t k : {0, 1}) kind(t_mon + 10 + k, 20);
  monster[t_mon + 10].flags |= mf_flying;
  mkweapon(t_weapon, 20);
  monster[t_mon + 11].weapon[0] = t_weapon;
  const int32_t c = leader({300});
  const int32_t flyer = fx_squad(c, 0, 300, 1, t_mon + 10), archer = fx_squad(c, 0, 300, 1, t_mon + 11);
  for (int32_t n = 0; n < 1000; n++)
    if (n != 300 && n != 777) unit[fx_unit(fx_soldier, 5, 0)].snr = static_cast<int16_t>(n);
  sqindexscope on;
  splitsquads(c);
  EXPECT_EQ(unit[archer].snr, 777);
  EXPECT_EQ(unit[flyer].snr, -1);
  for (int32_t i = 0; i < 5; i++)
    for (int32_t j = 0; j < i; j++)
      if (com[c].squads[i] >= 0) {
        EXPECT_NE(com[c].squads[i], com[c].squads[j]);
      }
}

// A commander whose fifth slot names a squad its units have left, every
// other number in use: no new squad takes the held number, no two slots
// name one squad, and the units with no squad left leave the army.
TEST_F(AiArmies, ANewFirstSquadIsNotSharedWithAnEmptiedSlot) {
  kind(t_mon + 12, 12);
  kind(t_mon + 13, 20);
  const int32_t d = leader({-1, -1, -1, -1, 777});
  const int32_t slow = fx_unit(t_mon + 12, 4, 0), fast = fx_unit(t_mon + 13, 4, 0);
  for (int32_t n = 0; n < 1000; n++)
    if (n != 777) unit[fx_unit(fx_soldier, 5, 0)].snr = static_cast<int16_t>(n);
  sqindexcheck = 1;
  sqindexscope on;
  fc(d);
  EXPECT_EQ(unit[slow].snr, -1);  // the one unused number is still held
  EXPECT_EQ(unit[fast].snr, -1);
  for (int32_t i = 0; i < 5; i++)
    for (int32_t j = 0; j < i; j++)
      if (com[d].squads[i] >= 0) {
        EXPECT_NE(com[d].squads[i], com[d].squads[j]);
      }
}

// scpo: the first matching case sets the script and the own settings;
// squads 3 and 5 always get their orders.
TEST_F(AiArmies, BattleScriptsByKind) {
  mkweapon(t_weapon, 10);
  struct row {
    const char* what;
    int32_t type, hp, ap, caster, flags, weapon, assassin;
    int16_t script[3];
    int32_t cord, ctarg;
  };
  const int32_t T = t_mon + 30;
  const row rows[] = {
      {"immobile caster", T, 10, 12, 1, mf_immobile, 0, 0, {-1, -1, -1}, 5, 77},
      {"great sage", 226, 10, 12, 1, 0, 0, 0, {0, -2, -1}, 3, 9},
      {"master druid", 268, 10, 12, 0, 0, 0, 0, {0, -2, -1}, 3, 9},
      {"virtue", 215, 10, 12, 0, 0, 0, 0, {0, 0, 0}, 3, 9},
      {"big flyer", T, 45, 12, 0, mf_flying, 0, 0, {0, -1, -1}, 3, 9},
      {"big flying caster", T, 45, 12, 1, mf_flying, 0, 0, {0, 0, -1}, 3, 9},
      {"big caster", T, 45, 12, 1, 0, 0, 0, {0, 0, -1}, 1, 0},
      {"archer", T, 45, 12, 0, 0, t_weapon, 0, {-1, -1, -1}, 2, 5},
      {"tough foot", T, 20, 12, 0, 0, 0, 0, {0, -1, -1}, 1, 0},
      {"fast foot", T, 20, 20, 0, 0, 0, 0, {-1, -1, -1}, 10, 0},
      {"assassin", T, 20, 12, 0, 0, 0, 1, {-1, -1, -1}, 10, 0},
      {"weak foot", T, 10, 12, 0, 0, 0, 0, {-1, -1, -1}, 10, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    monster_t& m = kind(r.type, static_cast<int16_t>(r.ap));
    m.hp = static_cast<int16_t>(r.hp);
    m.flags = static_cast<uint32_t>(r.flags);
    m.weapon[0] = static_cast<int16_t>(r.weapon);
    if (r.assassin) m.speck[0] = ab_assassin, m.specv[0] = 1;
    const int32_t c = mkcom(r.type);
    com[c].paths[path_fire] = static_cast<int8_t>(r.caster);
    com[c].ctarg = 77;
    for (int16_t& s : com[c].script) s = 55;
    scpo(c);
    for (int32_t i = 0; i < 3; i++) EXPECT_EQ(com[c].script[i], r.script[i]) << i;
    EXPECT_EQ(com[c].script[3], -1);
    EXPECT_EQ(com[c].cord, r.cord);
    EXPECT_EQ(com[c].ctarg, r.ctarg);
    EXPECT_EQ(com[c].sqord[2], 6);
    EXPECT_EQ(com[c].sqtarg[2], 9);
    EXPECT_EQ(com[c].sqord[4], 1);
    EXPECT_EQ(com[c].sqtarg[4], 9);
  }
}

// The formation's fixed columns and random rows, and where the commander
// stands: behind archers for a caster, else foot, mindless, archers.
TEST_F(AiArmies, FormationAndTheCommandersPlace) {
  kind(t_mon, 12);
  kind(t_mon + 1, 12).speck[0] = ab_poisoncloud;
  monster[t_mon + 1].specv[0] = 1;
  struct row {
    int16_t squads[5];
    int32_t caster, cloud, behind;  // behind: the squad slot, -1 none
  };
  const row rows[] = {
      {{10, 11, -1, 13, -1}, 0, 0, 0}, {{10, 11, -1, 13, -1}, 1, 0, 1}, {{-1, 11, -1, 13, -1}, 0, 1, 3},
      {{-1, 11, 12, -1, 14}, 0, 0, 1}, {{-1, -1, 12, -1, 14}, 0, 0, -1},
  };
  for (const row& r : rows) {
    w = fx_build();
    const int32_t c = leader({r.squads[0], r.squads[1], r.squads[2], r.squads[3], r.squads[4]});
    for (int32_t i = 0; i < 5; i++)
      if (r.squads[i] >= 0) fx_squad(c, i, r.squads[i], 1, i == 3 && r.cloud ? t_mon + 1 : t_mon);
    com[c].paths[path_fire] = static_cast<int8_t>(r.caster);
    com[c].cxpos = 33;
    com[c].cypos = 44;
    for (int32_t seed = 1; seed <= 20; seed++) {
      seedrnd(seed);
      ai_formation(c);
      auto x = [&](int32_t i) { return static_cast<int8_t>(com[c].sqx[i]); };
      auto y = [&](int32_t i) { return static_cast<int8_t>(com[c].sqy[i]); };
      EXPECT_EQ(x(0), 1);
      EXPECT_EQ(x(1), -4);
      EXPECT_EQ(x(2), -8);
      EXPECT_EQ(x(3), r.cloud ? 8 : 1);
      EXPECT_EQ(x(4), 3);
      EXPECT_TRUE(y(0) >= -8 && y(0) <= 8) << int(y(0));  // rnd(18) - 9 clamped to -8..9
      EXPECT_TRUE(y(1) >= -7 && y(1) <= 6);
      EXPECT_TRUE(std::abs(y(4)) >= 8 && std::abs(y(4)) <= 10) << int(y(4));
      if (r.behind < 0) {
        EXPECT_EQ(com[c].cxpos, 33);
        EXPECT_EQ(com[c].cypos, 44);
      } else {
        EXPECT_EQ(static_cast<int8_t>(com[c].cxpos), x(r.behind) - 1);
        EXPECT_EQ(static_cast<int8_t>(com[c].cypos), y(r.behind));
      }
    }
  }
}

// fc and cfc take the land's free units of the owner into the first squad
// and sort them; immobile types, other owners, squad members and commanders
// stay; fc leaves units with ability 253, cfc those that disagree on the
// sea; a mercenary commander takes nobody.
TEST_F(AiArmies, FillingCommanders) {
  kind(t_mon, 12);
  kind(t_mon + 1, 12).flags = mf_immobile;
  kind(t_mon + 2, 12).speck[0] = 253;
  monster[t_mon + 2].specv[0] = 1;
  kind(t_mon + 3, 12).flags = mf_aquatic;
  for (int32_t mode = 0; mode < 3; mode++) {
    SCOPED_TRACE(mode);
    w = fx_build();
    const int32_t c = mkcom(t_mon);
    unit[com[c].unr].type = t_mon;
    com[c].paths[path_fire] = 0;
    const int32_t plain = fx_unit(t_mon, 4, 0), fixed = fx_unit(t_mon + 1, 4, 0);
    const int32_t regen = fx_unit(t_mon + 2, 4, 0), fish = fx_unit(t_mon + 3, 4, 0);
    const int32_t guest = fx_unit(t_mon, 4, 1), away = fx_unit(t_mon, 5, 0);
    const int32_t other = mkcom(t_mon);
    if (mode == 2) unit[com[c].unr].home = home_merc;
    sqindexcheck = 1;
    sqindexscope on;
    if (mode == 0) fc(c);
    else cfc(c);
    const bool merc = mode == 2;
    EXPECT_EQ(unit[plain].snr >= 0, !merc);
    EXPECT_EQ(unit[regen].snr >= 0, mode == 1);
    ASSERT_NE(canenterwater(fish) * 2 + maygoonland(fish),
              canenterwater(com[c].unr) * 2 + maygoonland(com[c].unr)) << "the sea divides them";
    EXPECT_EQ(unit[fish].snr >= 0, mode == 0);
    for (int32_t u : {fixed, guest, away, static_cast<int32_t>(com[other].unr)}) EXPECT_EQ(unit[u].snr, -1);
    if (!merc) {
      EXPECT_EQ(slotof(c, plain), 0);
    }
  }
}

// The army pass moves and regroups the god only at army strength 100.
TEST_F(AiArmies, TheGodIsFilledOnlyAtStrength100) {
  constexpr int32_t k = 2;
  research[k].rlevel[1] = 2;
  for (int32_t s : {99, 100}) {
    SCOPED_TRACE(s);
    w = fx_build();
    research[k].rlevel[1] = 2;
    const int32_t god = w.god[k];
    kind(t_mon, 12);
    unit[com[god].unr].type = t_mon;
    strengthof(com[god].unr, s);
    const int32_t free = fx_unit(fx_soldier, w.capital[k], k);
    ai_armies(k);
    EXPECT_EQ(unit[free].snr >= 0, s == 100);
    ai_cleargood();
    ai_patrol(k);
    EXPECT_EQ(com[god].ordercode, s == 100 ? 3 : 0);
  }
}

// Deposits: a path the mage lacks goes whole; otherwise what lies above
// twice the level (blood slaves: above the level) while the treasury holds
// below 300. Top-ups: the need is capped at 20 and paid only when the
// treasury holds it; a surplus goes back.
TEST_F(AiArmies, GemDepositsAndTopUps) {
  const int32_t c = mkcom(t_mon, 1);
  kind(t_mon, 12);
  struct row {
    int32_t path, level, carried, treasury, mult;
    int32_t deposited, toppedup;  // gems carried after each pass
  };
  const row rows[] = {
      {path_fire, 0, 7, 900, 1, 0, 7},        {path_water, 2, 9, 10, 1, 4, 2},
      {path_water, 2, 9, 300, 1, 9, 8},       {path_blood, 2, 9, 10, 1, 2, 2},
      {path_earth, 5, 0, 19, 5, 0, 0},        {path_earth, 5, 0, 20, 5, 0, 20},
      {path_earth, 3, 30, 10, 1, 6, 3},      {path_astral, 1, 0, 60, 2, 0, 4},
      {path_astral, 1, 0, 120, 1, 0, 4},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "path " << r.path << " level " << r.level << " treasury " << r.treasury);
    for (int8_t& p : com[c].paths) p = 0;
    for (int8_t& g : com[c].gems) g = 0;
    com[c].paths[r.path] = static_cast<int8_t>(r.level);
    ASSERT_EQ(getpathlevel(c, r.path), r.level);
    com[c].gems[r.path] = static_cast<int8_t>(r.carried);
    kingdom[0].kgems[r.path] = static_cast<int16_t>(r.treasury);
    ai_depositgems(0);
    EXPECT_EQ(com[c].gems[r.path], r.deposited);
    EXPECT_EQ(kingdom[0].kgems[r.path], r.treasury + r.carried - r.deposited);
    com[c].gems[r.path] = static_cast<int8_t>(r.carried);
    kingdom[0].kgems[r.path] = static_cast<int16_t>(r.treasury);
    ai_topupgems(c, r.mult);
    EXPECT_EQ(com[c].gems[r.path], r.toppedup);
    EXPECT_EQ(kingdom[0].kgems[r.path], r.treasury + r.carried - r.toppedup);
  }
  land[1].lab = 0;
  com[c].gems[path_fire] = 5;
  ai_depositgems(0);
  ai_topupgems(c, 1);
  EXPECT_EQ(com[c].gems[path_fire], 5) << "no laboratory";
}

}  // namespace
