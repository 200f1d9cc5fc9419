// Casting costs and refusals: gems and blood slaves exactly enough and one
// short, the levels an extra gem buys, the fatigue paid, and the caster's
// state and range at their limits.
#include <gtest/gtest.h>

#include <vector>

#include "battle/grid.h"
#include "battle/spellcast.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/tables.h"
#include "tests/battlefield_fixture.h"

namespace {

constexpr int32_t path_air = 1, path_blood = 7;
constexpr int32_t mon_bloodslave = 326;
constexpr int32_t testspell = 790;
constexpr int32_t cast_ok = 0, cast_dead = -6, cast_noap = -1, cast_unconscious = -2;
constexpr int32_t cast_range = -3, cast_gems = -5, cast_level = -4;
constexpr int32_t mode_book = 0, mode_item = 1, mode_auto = 2;
constexpr int32_t casterx = 5, castery = 5, fullap = 12;

class SpellCost : public BattlefieldTest {
 protected:
  tableguard<spell_t, maxspells> keepspells{spell};
  int32_t c = -1, cu = -1;

  void SetUp() override {
    BattlefieldTest::SetUp();
    mktype(b2_type).hp = 100;
    c = putcom(b2_type, 0, casterx, castery);
    cu = com[c].unr;
    ASSERT_EQ(land[b2_land].scales[5], 0);
  }
  // A spell of path at level that does nothing where it lands.
  static spell_t& mkspell(int32_t path, int32_t level, int32_t cost) {
    spell_t& s = spell[testspell];
    s = spell_t{};
    s.name = "Test Cost";
    s.school = -1;
    s.path[0] = static_cast<int8_t>(path);
    s.path[1] = -1;
    s.pathlevel[0] = static_cast<int8_t>(level);
    s.fatiguecost = static_cast<int16_t>(cost);
    s.effect = 10;  // a state bit of value 0
    s.range = 10;
    s.precision = 100;
    s.nreff = 1;
    for (int16_t& d : s.disp) d = -1;
    return s;
  }
  // The caster ready to cast, with level in path and gems of it.
  void ready(int32_t path, int32_t level, int32_t gems) {
    for (int8_t& p : com[c].paths) p = 0;
    for (int8_t& g : com[c].gems) g = 0;
    com[c].paths[path] = static_cast<int8_t>(level);
    if (path < path_blood) com[c].gems[path] = static_cast<int8_t>(gems);
    unit[cu].hp = 100;
    unit[cu].ap = fullap;
    unit[cu].fatigue = 0;
    ASSERT_EQ(getpathlevel(c, path), level);
  }
};

// A spell of fatigue cost 300 needs 3 gems; one more raises the caster's
// level by one.
TEST_F(SpellCost, GemsExactAndShort) {
  mkspell(path_air, 2, 300);
  const struct {
    const char* what;
    int32_t level, carried, asked, mode, want, wantleft;
  } rows[] = {
      {"exactly enough", 2, 3, 3, mode_book, cast_ok, 0},
      {"carries one short", 2, 2, 3, mode_book, cast_gems, 2},
      {"asks one short", 2, 3, 2, mode_book, cast_gems, 3},
      {"asks none", 2, 9, 0, mode_book, cast_gems, 9},
      {"asks more than it carries", 2, 4, 9, mode_book, cast_ok, 0},
      {"exact gems, level one short", 1, 3, 3, mode_book, cast_level, 3},
      {"an extra gem makes up the level", 1, 4, 4, mode_book, cast_ok, 0},
      {"many extra gems, one level only", 0, 9, 9, mode_book, cast_level, 9},
      {"an item's spell needs no gems", 0, 0, 0, mode_item, cast_ok, 0},
      {"an item's automatic spell", 0, 0, 0, mode_auto, cast_ok, 0},
  };
  for (const auto& r : rows) {
    ready(path_air, r.level, r.carried);
    EXPECT_EQ(castspell(c, testspell, r.asked, casterx + 3, castery, r.mode, 0), r.want) << r.what;
    EXPECT_EQ(com[c].gems[path_air], r.wantleft) << r.what;
    if (r.want != cast_ok) {
      EXPECT_EQ(unit[cu].fatigue, 0) << r.what;
      EXPECT_EQ(unit[cu].ap, fullap) << r.what;
    }
  }
}

// Blood spells are paid with blood slaves within reach, one per gem.
TEST_F(SpellCost, BloodSlavesExactAndShort) {
  mkspell(path_blood, 1, 200);
  const struct {
    int32_t slaves, asked, want, wantleft;
  } rows[] = {{2, 2, cast_ok, 0}, {1, 2, cast_gems, 1}, {3, 2, cast_ok, 1}, {2, 1, cast_gems, 2}};
  for (const auto& r : rows) {
    ready(path_blood, 1, 0);
    std::vector<int32_t> slaves;
    for (int32_t i = 0; i < r.slaves; i++) slaves.push_back(put(mon_bloodslave, 0, casterx - 1 - i, castery, 5));
    EXPECT_EQ(castspell(c, testspell, r.asked, casterx + 3, castery, mode_book, 0), r.want)
        << r.slaves << " slaves, " << r.asked << " asked";
    int32_t left = 0;
    for (int32_t s : slaves) left += unit[s].hp > 0;
    EXPECT_EQ(left, r.wantleft) << r.slaves << " slaves, " << r.asked << " asked";
    for (int32_t s : slaves) {
      removefrombg(s);
      unit[s].hp = 0;
    }
  }
}

// f := cost / (s + 1) (+ encumbrance), s := levels above the required one,
// plus extra gems beyond the first.
TEST_F(SpellCost, FatiguePaid) {
  mkspell(path_air, 2, 150);
  const int32_t enc = getenc(cu, 1);
  const struct {
    int32_t level, gems, want;
  } rows[] = {{2, 1, 150}, {3, 1, 75}, {2, 2, 75}, {2, 3, 50}, {2, 4, 37}, {4, 1, 50}, {3, 2, 50}};
  for (const auto& r : rows) {
    ready(path_air, r.level, r.gems);
    ASSERT_EQ(castspell(c, testspell, r.gems, casterx + 3, castery, mode_book, 0), cast_ok);
    EXPECT_EQ(unit[cu].fatigue, r.want + enc) << "level " << r.level << ", gems " << r.gems;
    EXPECT_EQ(unit[cu].ap, fullap - getmaxap(cu, 0));
  }
}

// The caster's state and the range at their limits; the checks in their
// order (dead, action points, unconscious, range, gems, levels).
TEST_F(SpellCost, Refusals) {
  const struct {
    const char* what;
    int32_t hp, ap, fatigue, dist, level, gems, want;
  } rows[] = {
      {"1 hit point", 1, fullap, 0, 3, 2, 0, cast_ok},
      {"dead", 0, fullap, 0, 3, 2, 0, cast_dead},
      {"1 action point", 100, 1, 0, 3, 2, 0, cast_ok},
      {"no action points", 100, 0, 0, 3, 2, 0, cast_noap},
      {"fatigue 99", 100, fullap, 99, 3, 2, 0, cast_ok},
      {"fatigue 100", 100, fullap, 100, 3, 2, 0, cast_unconscious},
      {"at the range", 100, fullap, 0, 5, 2, 0, cast_ok},
      {"one past the range", 100, fullap, 0, 6, 2, 0, cast_range},
      {"an extra gem does not lengthen the range", 100, fullap, 0, 6, 2, 1, cast_range},
      {"a higher level does", 100, fullap, 0, 6, 3, 0, cast_ok},
      {"dead and no action points", 0, 0, 100, 9, 0, 0, cast_dead},
      {"no action points and unconscious", 100, 0, 100, 9, 0, 0, cast_noap},
      {"unconscious and out of range", 100, fullap, 100, 9, 0, 0, cast_unconscious},
  };
  spell_t& s = mkspell(path_air, 2, 0);
  s.range = 1003;  // 3 + level
  for (const auto& r : rows) {
    ready(path_air, r.level, r.gems);
    unit[cu].hp = static_cast<int16_t>(r.hp);
    unit[cu].ap = static_cast<int16_t>(r.ap);
    unit[cu].fatigue = static_cast<int16_t>(r.fatigue);
    EXPECT_EQ(castspell(c, testspell, r.gems, casterx + r.dist, castery, mode_book, 0), r.want) << r.what;
  }
  // Out of range with too few gems says range; too few gems with too low a
  // level says gems.
  s.fatiguecost = 100;
  ready(path_air, 1, 0);
  EXPECT_EQ(castspell(c, testspell, 0, casterx + 9, castery, mode_book, 0), cast_range);
  EXPECT_EQ(castspell(c, testspell, 0, casterx + 3, castery, mode_book, 0), cast_gems);
}

}  // namespace
