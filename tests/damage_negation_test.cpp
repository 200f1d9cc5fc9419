// The negations of damage at their thresholds: the size limits of harm,
// ethereal bodies, luck, mirror images, mistform, twist fate, pain transfer
// and the Holy Avenger, and the harm that skips the last resources.
#include <gtest/gtest.h>

#include <vector>

#include "battle/damage.h"
#include "battle/grid.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "tests/battlefield_fixture.h"
#include "tests/dicepick.h"

namespace {

constexpr uint32_t b_luck = 0x2, b_paintransfer = 0x200, b_avenger = 0x400000, b_ethereal = 0x8000000;
constexpr uint32_t b2_twistfate = 0x1, b2_mistform = 0x10000, b2_mirror = 0x1000000;
constexpr uint32_t mf_etherealtype = 0x2000000;
constexpr int32_t f_nonegate = 0x2000, f_physical = 0x200000;
constexpr int32_t path_air = 1;
constexpr int32_t mon_bloodslave = 326;
constexpr int32_t ab_secondshape = 194, ab_deathsave = 115;
constexpr int32_t heartitem = 390;
constexpr int32_t bighp = 2000;

class DamageNegation : public BattlefieldTest {
 protected:
  void SetUp() override {
    BattlefieldTest::SetUp();
    mktype(b2_type).hp = bighp;
    mktype(b2_type + 1).flags = mf_etherealtype;
    monster[b2_type + 1].hp = bighp;
  }
};

// One blow on a unit with hit points hp; dice are the rnd (100) draws the
// negations make, in their order.
struct blowrow {
  const char* what;
  int32_t type;       // 0 the plain type, 1 an ethereal type
  uint32_t ben, ben2;
  int32_t air;        // Air level of the unit's commander, -1 a plain unit
  int32_t hp, dmg, flags;
  std::vector<int32_t> dice;
  int32_t wantloss;   // hit points lost
  uint32_t wantben2;  // the tested ben2 bits afterwards
};

TEST_F(DamageNegation, NegationsAtTheirDice) {
  const uint32_t all2 = b2_twistfate | b2_mistform | b2_mirror;
  const blowrow rows[] = {
      // Ethereal: physical harm negated when rnd (100) < 75.
      {"ethereal, die 74", 0, b_ethereal, 0, -1, 100, 10, f_physical, {74}, 0, 0},
      {"ethereal, die 75", 0, b_ethereal, 0, -1, 100, 10, f_physical, {75}, 10, 0},
      {"ethereal type, die 74", 1, 0, 0, -1, 100, 10, f_physical, {74}, 0, 0},
      {"ethereal, harm not physical", 0, b_ethereal, 0, -1, 100, 10, 0, {}, 10, 0},
      {"ethereal, physical poison", 0, b_ethereal, 0, -1, 100, 10, f_physical | f_nonegate, {74}, 0, 0},
      // Luck: negated when rnd (100) < 50, never for flag 0x2000.
      {"luck, die 49", 0, b_luck, 0, -1, 100, 10, 0, {49}, 0, 0},
      {"luck, die 50", 0, b_luck, 0, -1, 100, 10, 0, {50}, 10, 0},
      {"luck, poison", 0, b_luck, 0, -1, 100, 10, f_nonegate, {0}, 10, 0},
      {"ethereal fails, luck holds", 0, b_ethereal | b_luck, 0, -1, 100, 10, f_physical, {75, 49}, 0, 0},
      // Mirror image: negated when rnd (100) > 100 / (k + 1), k = 2 x Air
      // of the unit's commander, at least 1; it ends with harm that gets
      // through.
      {"mirror, no commander, die 51", 0, 0, b2_mirror, -1, 100, 10, 0, {51}, 0, b2_mirror},
      {"mirror, no commander, die 50", 0, 0, b2_mirror, -1, 100, 10, 0, {50}, 10, 0},
      {"mirror, Air 0, die 51", 0, 0, b2_mirror, 0, 100, 10, 0, {51}, 0, b2_mirror},
      {"mirror, Air 0, die 50", 0, 0, b2_mirror, 0, 100, 10, 0, {50}, 10, 0},
      {"mirror, Air 1, die 34", 0, 0, b2_mirror, 1, 100, 10, 0, {34}, 0, b2_mirror},
      {"mirror, Air 1, die 33", 0, 0, b2_mirror, 1, 100, 10, 0, {33}, 10, 0},
      {"mirror, Air 2, die 21", 0, 0, b2_mirror, 2, 100, 10, 0, {21}, 0, b2_mirror},
      {"mirror, Air 2, die 20", 0, 0, b2_mirror, 2, 100, 10, 0, {20}, 10, 0},
      {"mirror, poison", 0, 0, b2_mirror, 2, 100, 10, f_nonegate, {}, 10, 0},
      // Mistform: harm becomes 1; it ends for harm that is not physical,
      // with rnd (100) < 1, or for harm above 25.
      {"mistform, 25, die 1", 0, 0, b2_mistform, -1, 100, 25, f_physical, {1}, 1, b2_mistform},
      {"mistform, 26, die 1", 0, 0, b2_mistform, -1, 100, 26, f_physical, {1}, 1, 0},
      {"mistform, 10, die 0", 0, 0, b2_mistform, -1, 100, 10, f_physical, {0}, 1, 0},
      {"mistform, not physical", 0, 0, b2_mistform, -1, 100, 10, 0, {}, 1, 0},
      {"mistform, poison", 0, 0, b2_mistform, -1, 100, 10, f_physical | f_nonegate, {}, 10, b2_mistform},
      // Twist fate: spent on harm above 1, or on a unit of 1 hit point.
      {"twist fate, 2", 0, 0, b2_twistfate, -1, 100, 2, 0, {}, 0, 0},
      {"twist fate, 1", 0, 0, b2_twistfate, -1, 100, 1, 0, {}, 1, b2_twistfate},
      {"twist fate, 1 on 3 hit points", 0, 0, b2_twistfate, -1, 3, 1, 0, {}, 1, b2_twistfate},
      {"twist fate, 1 on 1 hit point", 0, 0, b2_twistfate, -1, 1, 1, 0, {}, 0, 0},
      {"twist fate, no harm", 0, 0, b2_twistfate, -1, 100, 0, 0, {}, 0, b2_twistfate},
      {"twist fate, poison", 0, 0, b2_twistfate, -1, 100, 5, f_nonegate, {}, 5, b2_twistfate},
      // Negations stop at 900.
      {"twist fate, 899", 0, 0, b2_twistfate, -1, bighp, 899, 0, {}, 0, 0},
      {"twist fate, 900", 0, 0, b2_twistfate, -1, bighp, 900, 0, {}, 900, b2_twistfate},
      {"luck, 899, die 0", 0, b_luck, 0, -1, bighp, 899, 0, {0}, 0, 0},
      {"luck, 900", 0, b_luck, 0, -1, bighp, 900, 0, {}, 900, 0},
      {"mistform, 900", 0, 0, b2_mistform, -1, bighp, 900, f_physical, {}, 900, b2_mistform},
      // In order: the mirror's die, then luck's, then twist fate.
      {"mirror fails, luck fails, twist fate", 0, b_luck, b2_mirror | b2_twistfate, -1, 100, 10, 0, {50, 50},
       0, b2_mirror},
  };
  for (const blowrow& r : rows) {
    const int32_t type = b2_type + r.type;
    int32_t u;
    if (r.air >= 0) {
      const int32_t c = putcom(type, 0, -1, -1);
      com[c].paths[path_air] = static_cast<int8_t>(r.air);
      ASSERT_EQ(getpathlevel(c, path_air), r.air) << r.what;
      u = com[c].unr;
    } else {
      u = put(type, 0, -1, -1);
    }
    unit[u].hp = static_cast<int16_t>(r.hp);
    unit[u].ben = r.ben;
    unit[u].ben2 = r.ben2;
    ASSERT_TRUE(pickdice([&] {
      for (int32_t d : r.dice)
        if (rnd(100) != d) return false;
      return true;
    })) << r.what;
    EXPECT_EQ(damage(u, r.dmg, r.flags), 0) << r.what;
    EXPECT_EQ(unit[u].hp, r.hp - r.wantloss) << r.what;
    EXPECT_EQ(unit[u].ben2 & all2, r.wantben2) << r.what;
  }
}

// Pain transfer asks (d + 9) / 10 blood slaves; when all of them die the
// unit takes nothing, otherwise 10 less per slave that died.
TEST_F(DamageNegation, PainTransferSlaves) {
  const struct {
    int32_t slaves, dmg, wantresult, wantloss, wantleft;
  } rows[] = {{1, 10, 1, 0, 0}, {1, 11, 0, 1, 0}, {2, 11, 1, 0, 0}, {2, 20, 1, 0, 0},
              {3, 20, 1, 0, 1}, {2, 25, 0, 5, 0}, {0, 5, 0, 5, 0},  {5, 0, 0, 0, 5},
              {1, 899, 0, 889, 0}, {1, 900, 0, 900, 1}};
  for (const auto& r : rows) {
    const int32_t c = putcom(b2_type, 0, 5, 5);
    const int32_t cu = com[c].unr;
    unit[cu].ben |= b_paintransfer;
    std::vector<int32_t> slaves;
    for (int32_t i = 0; i < r.slaves; i++) slaves.push_back(put(mon_bloodslave, 0, 6 + i, 5, 5));
    EXPECT_EQ(damage(cu, r.dmg, 0), r.wantresult) << r.slaves << " slaves, harm " << r.dmg;
    EXPECT_EQ(unit[cu].hp, bighp - r.wantloss) << r.slaves << " slaves, harm " << r.dmg;
    int32_t left = 0;
    for (int32_t s : slaves) left += unit[s].hp > 0;
    EXPECT_EQ(left, r.wantleft) << r.slaves << " slaves, harm " << r.dmg;
    // Clear the field for the next row.
    slaves.push_back(cu);
    for (int32_t s : slaves) {
      removefrombg(s);
      unit[s].hp = 0;
    }
  }
}

// The Holy Avenger counts a strike for the bearer's side whenever harm
// remains, whatever its size, except for harm that cannot be negated.
TEST_F(DamageNegation, HolyAvengerStrikes) {
  const struct {
    const char* what;
    int32_t owner, dmg, flags;
    uint32_t ben;
    std::vector<int32_t> dice;
    int32_t wantatt, wantdef;
  } rows[] = {
      {"attacker's unit", 1, 5, 0, 0, {}, 1, 0},
      {"defender's unit", 0, 5, 0, 0, {}, 0, 1},
      {"no harm", 0, 0, 0, 0, {}, 0, 0},
      {"poison", 0, 5, f_nonegate, 0, {}, 0, 0},
      {"negated by luck", 0, 5, 0, b_luck, {0}, 0, 0},
      {"luck fails", 0, 5, 0, b_luck, {50}, 0, 1},
      {"harm of 899", 0, 899, 0, 0, {}, 0, 1},
      {"harm of 900, past every negation", 0, 900, 0, 0, {}, 0, 1},
      {"a killing blow", 1, 9999, 0, 0, {}, 1, 0},
      {"a killing blow that cannot be negated", 1, 9999, f_nonegate, 0, {}, 0, 0},
  };
  for (const auto& r : rows) {
    avengerstrikes[0] = avengerstrikes[1] = 0;
    const int32_t u = put(b2_type, r.owner, -1, -1, 100);
    unit[u].ben = b_avenger | r.ben;
    ASSERT_TRUE(pickdice([&] {
      for (int32_t d : r.dice)
        if (rnd(100) != d) return false;
      return true;
    })) << r.what;
    damage(u, r.dmg, r.flags);
    EXPECT_EQ(avengerstrikes[sideindex(1)], r.wantatt) << r.what;
    EXPECT_EQ(avengerstrikes[sideindex(0)], r.wantdef) << r.what;
  }
}

// A second shape or a death-saving item saves a slain unit from harm below
// 9000, not from more.
TEST_F(DamageNegation, LastResourcesBelow9000) {
  tableguard<item_t, maxitems> keepitems(item);
  item_t& heart = item[heartitem];
  heart = item_t{};
  heart.name = "Test Heart";
  heart.spell = "";
  heart.text = "";
  heart.type = 8;
  heart.secpath = -1;
  heart.speck[0] = ab_deathsave;
  heart.specv[0] = 1;
  monster_t& m = mktype(b2_type + 2);
  m.hp = 10;
  giveability(b2_type + 2, ab_secondshape, b2_type);
  mktype(b2_type + 3);
  const struct {
    int32_t dmg, wantresult;
  } rows[] = {{8999, 0}, {9000, 1}, {9999, 1}};
  for (const auto& r : rows) {
    const int32_t u = put(b2_type + 2, 0, -1, -1, 10);
    EXPECT_EQ(damage(u, r.dmg, 0), r.wantresult) << "second shape, " << r.dmg;
    if (r.wantresult == 0) {
      EXPECT_EQ(unit[u].type, b2_type) << r.dmg;
      EXPECT_GE(unit[u].hp, 1) << r.dmg;
    } else {
      EXPECT_LE(unit[u].hp, 0) << r.dmg;
    }
    const int32_t c = putcom(b2_type + 3, 0, -1, -1);
    com[c].items[0] = heartitem;
    const int32_t cu = com[c].unr;
    unit[cu].hp = 10;
    EXPECT_EQ(damage(cu, r.dmg, 0), r.wantresult) << "death-saving item, " << r.dmg;
    if (r.wantresult == 0) {
      EXPECT_EQ(unit[cu].hp, 10) << r.dmg;
      EXPECT_EQ(com[c].items[0], 0) << r.dmg;
    } else {
      EXPECT_LE(unit[cu].hp, 0) << r.dmg;
    }
  }
}

}  // namespace
