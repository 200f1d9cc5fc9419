// Melee: passive defences, trampling, repels and changes of form.
#include "battle/melee.h"

#include "core/abilities.h"
#include "core/combat.h"
#include "tests/battlefield_fixture.h"

class Melee : public BattlefieldTest {
 protected:
  // SetUp arms only atype and dtype, with weapons of equal length; a test that uses btype has to
  // build it with mktype first.
  static constexpr int32_t atype = b2_type, dtype = b2_type + 1, btype = b2_type + 2;
  void SetUp() override {
    BattlefieldTest::SetUp();
    mktype(atype).weapon[0] = b2_weapon;
    mktype(dtype).weapon[0] = b2_weapon + 1;
    mkweapon(b2_weapon).len = 1;
    mkweapon(b2_weapon + 1).len = 1;
  }
};

// A size 4 trampler enters a square holding two smaller units. Each seed gets its own columns, 10
// and 11, then 13 and 14, so the fights stay apart.
TEST_F(Melee, TrampleTakesTheSquare) {
  monster_t& a = monster[atype];
  a.size = 4;
  a.flags |= mf_trample;
  a.hp = 40;
  for (int32_t seed = 0; seed < 5; seed++) {
    seedrnd(seed);
    const int32_t t = put(atype, 1, 10 + 3 * seed, 5, 40);
    const int32_t v1 = put(dtype, 0, 11 + 3 * seed, 5);
    const int32_t v2 = put(dtype, 0, 11 + 3 * seed, 5);
    // Starting from 0 makes the final value purely what the trample gave back. The check
    // multiplies before dividing: a maximum of 10 gives 10 * 2 / 4 = 5, not 4.
    unit[t].ap = 0;
    EXPECT_EQ(atkman(t, 11 + 3 * seed, 5), 0);
    EXPECT_EQ(unit[t].x, 11 + 3 * seed);
    EXPECT_EQ(unit[t].y, 5);
    // Regained action points: a quarter of the maximum per size step, at
    // most three steps (here two).
    EXPECT_EQ(unit[t].ap, getmaxap(t, 0) * 2 / 4);
    for (int32_t v : {v1, v2}) {
      EXPECT_LT(unit[v].hp, 10);
      if (unit[v].hp > 0) {
        EXPECT_FALSE(unit[v].x == unit[t].x && unit[v].y == unit[t].y);
      }
    }
  }
}

// One unit of size 4 is enough to hold the square, although the smaller one was put there first;
// the trampler stays at x 10.
TEST_F(Melee, TrampleRefusedByAnEquallyLargeUnit) {
  monster_t& a = monster[atype];
  a.size = 4;
  a.flags |= mf_trample;
  mktype(btype).size = 4;
  const int32_t t = put(atype, 1, 10, 5);
  put(dtype, 0, 11, 5);
  put(btype, 0, 11, 5);
  atkman(t, 11, 5);
  EXPECT_EQ(unit[t].x, 10);
}

// Awe of 40 is meant to hold on every seed. The three attacks are lost together: action points go
// from 8 to 0 and the target keeps its 10 hit points.
TEST_F(Melee, AweStopsTheWholeAttack) {
  giveability(dtype, ab_awe, 40);
  mkweapon(b2_weapon).nratt = 3;
  for (int32_t seed = 0; seed < 10; seed++) {
    seedrnd(seed);
    const int32_t t = put(atype, 1, 10, 2 + seed);
    const int32_t v = put(dtype, 0, 11, 2 + seed);
    unit[t].ap = 8;
    EXPECT_EQ(atkman(t, 11, 2 + seed), 0);
    EXPECT_EQ(unit[t].ap, 0);
    EXPECT_EQ(unit[v].hp, 10);
    EXPECT_EQ(unit[v].atk, 0);
  }
}

// Length 5 against 1. atkman returns -1 for a repelled attack, which must leave the defender
// unhurt; asking for 8 of 10 leaves room for the dice.
TEST_F(Melee, LongerWeaponRepels) {
  weapon[b2_weapon + 1].len = 5;
  weapon[b2_weapon + 1].att = 30;
  monster[atype].mor = 0;
  monster[atype].def = 0;
  monster[atype].att = 40;
  int32_t repelled = 0;
  for (int32_t seed = 0; seed < 10; seed++) {
    seedrnd(seed);
    const int32_t t = put(atype, 1, 10, 2 + seed, 10);
    const int32_t v = put(dtype, 0, 11, 2 + seed);
    const int32_t r = atkman(t, 11, 2 + seed);
    if (r == -1) {
      repelled++;
      EXPECT_EQ(unit[v].hp, 10);
    }
  }
  EXPECT_GE(repelled, 8);
}

TEST_F(Melee, ShorterWeaponNeverRepels) {
  weapon[b2_weapon].len = 3;
  monster[atype].att = 60;
  monster[atype].def = 30;
  monster[dtype].att = 60;
  monster[dtype].hp = 100;
  for (int32_t seed = 0; seed < 10; seed++) {
    seedrnd(seed);
    const int32_t t = put(atype, 1, 10, 2 + seed);
    put(dtype, 0, 11, 2 + seed, 100);
    EXPECT_EQ(atkman(t, 11, 2 + seed), 1);
  }
}

// Unit a stands at x 10 and b at x 11, so they face each other only when a has facing 0 and b has
// 1. Swapping the arguments must not matter, and unit -1 gives 0.
TEST_F(Melee, FaceEachOther) {
  const int32_t a = put(atype, 1, 10, 5);
  const int32_t b = put(dtype, 0, 11, 5);
  struct {
    uint8_t fa, fb;
    int32_t want;
  } rows[] = {{0, 1, 1}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}};
  for (const auto& r : rows) {
    unit[a].facing = r.fa;
    unit[b].facing = r.fb;
    EXPECT_EQ(faceeachother(a, b), r.want);
  }
  unit[a].facing = 0;
  unit[b].facing = 1;
  EXPECT_EQ(faceeachother(b, a), 1);
  EXPECT_EQ(faceeachother(a, -1), 0);
}

// Ability 193 carries the number of the other form. The loss moves over, not the hit points: 5 -
// 20 leaves nothing, so the change is refused, while 5 - 2 gives 3.
TEST_F(Melee, ShapechangeRefusesAWoundedSmallerForm) {
  monster[atype].hp = 30;
  mktype(btype).hp = 5;
  giveability(atype, 193, btype);
  const int32_t u = put(atype, 1, 10, 5, 10);  // lost 20
  EXPECT_EQ(shapechange(u), 0);
  EXPECT_EQ(unit[u].type, atype);
  unit[u].hp = 28;  // lost 2
  EXPECT_EQ(shapechange(u), 1);
  EXPECT_EQ(unit[u].type, btype);
  EXPECT_EQ(unit[u].hp, 3);
  EXPECT_EQ(fx_fatalmessage([] { shapechange(-1); }), "shapechange: bad unr");
}
