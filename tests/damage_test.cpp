// Damage, its negations, death and the effects of hitunit.
#include "battle/damage.h"

#include "core/abilities.h"
#include "core/combat.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/spells.h"
#include "tests/battlefield_fixture.h"

class Damage : public BattlefieldTest {};

static constexpr uint32_t luck = 0x2, paintransfer = 0x200, ethereal = 0x8000000;
static constexpr uint32_t twistfate = 0x1, mistform = 0x10000, innersun = 0x4000000, mirror = 0x1000000;

TEST_F(Damage, KillingHarmSkipsNegationsAndLastResources) {
  mktype(b2_type);
  giveability(b2_type, 194, b2_type);  // a second shape
  const int32_t u = put(b2_type, 0, 5, 5);
  unit[u].ben |= luck;
  unit[u].ben2 |= twistfate | mistform | innersun | mirror;
  EXPECT_EQ(damage(u, 9999, 0), 1);
  EXPECT_LE(unit[u].hp, 0);
  EXPECT_EQ(unit[u].type, b2_type);
  // No negation saved it and no second shape was taken; it left the field.
  EXPECT_EQ(unit[u].x, -1);
  EXPECT_EQ(brokencount[sideindex(0)], 1);

  // 900 still skips the negations, but the second shape saves the unit.
  const int32_t v = put(b2_type, 0, 6, 5);
  unit[v].ben2 |= twistfate;
  EXPECT_EQ(damage(v, 950, 0), 0);
  EXPECT_TRUE(unit[v].ben2 & twistfate);
  EXPECT_GE(unit[v].hp, 1);
}

TEST_F(Damage, UnnegatableHarmIgnoresLuckAndTwistFate) {
  mktype(b2_type);
  for (int32_t seed = 0; seed < 30; seed++) {
    seedrnd(seed);
    const int32_t u = put(b2_type, 0, 3 + seed % 20, 3);
    unit[u].hp = 10;
    unit[u].ben |= luck;
    unit[u].ben2 |= twistfate;
    EXPECT_EQ(damage(u, 4, 0x2000), 0);
    EXPECT_EQ(unit[u].hp, 6);
    EXPECT_TRUE(unit[u].ben2 & twistfate);
  }
  // Luck alone negates about half of ordinary blows.
  int32_t negated = 0;
  for (int32_t seed = 0; seed < 40; seed++) {
    seedrnd(seed);
    const int32_t u = put(b2_type, 0, -1, -1);
    unit[u].ben |= luck;
    damage(u, 4, 0);
    negated += unit[u].hp == 10;
  }
  EXPECT_GT(negated, 5);
  EXPECT_LT(negated, 35);
  // An ethereal body still negates poison that is physical.
  negated = 0;
  for (int32_t seed = 0; seed < 40; seed++) {
    seedrnd(seed);
    const int32_t u = put(b2_type, 0, -1, -1);
    unit[u].ben |= ethereal;
    damage(u, 4, 0x2000 | 0x200000);
    negated += unit[u].hp == 10;
  }
  EXPECT_GT(negated, 15);
}

TEST_F(Damage, TwistFateWithTwoHitPoints) {
  mktype(b2_type);
  const int32_t a = put(b2_type, 0, 4, 4, 2);
  unit[a].ben2 |= twistfate;
  EXPECT_EQ(damage(a, 1, 0), 0);
  EXPECT_EQ(unit[a].hp, 1);
  EXPECT_TRUE(unit[a].ben2 & twistfate);

  const int32_t b = put(b2_type, 0, 5, 4, 2);
  unit[b].ben2 |= twistfate;
  EXPECT_EQ(damage(b, 2, 0), 0);
  EXPECT_EQ(unit[b].hp, 2);
  EXPECT_FALSE(unit[b].ben2 & twistfate);
}

TEST_F(Damage, PainTransferToBloodSlaves) {
  mktype(b2_type);
  const int32_t c = putcom(b2_type, 0, 10, 10);
  const int32_t cu = com[c].unr;
  unit[cu].ben |= paintransfer;
  const int32_t s1 = put(326, 0, 11, 10, 5);
  const int32_t s2 = put(326, 0, 12, 10, 5);
  const int32_t hp = unit[cu].hp;
  // 15 points ask for two slaves; both die and the commander takes nothing,
  // not even a morale loss.
  EXPECT_EQ(damage(cu, 15, 0), 1);
  EXPECT_EQ(unit[cu].hp, hp);
  EXPECT_EQ(unit[cu].mor, 0);
  EXPECT_LE(unit[s1].hp, 0);
  EXPECT_LE(unit[s2].hp, 0);
  // With one slave left the harm falls by 10.
  put(326, 0, 11, 11, 5);
  EXPECT_EQ(damage(cu, 15, 0), 0);
  EXPECT_EQ(unit[cu].hp, hp - 5);
}

TEST_F(Damage, CommanderDeathDropsItemsAndFreesSlot) {
  mktype(b2_type);
  const int32_t c = putcom(b2_type, 1, 8, 8);
  const int32_t cu = com[c].unr;
  com[c].items[0] = 5;
  com[c].gems[2] = 4;
  EXPECT_EQ(damage(cu, 9999, 0), 1);
  EXPECT_EQ(com[c].unr, -1);
  EXPECT_EQ(unit[cu].cnr, -1);
  EXPECT_EQ(com[c].items[0], 0);
  EXPECT_EQ(com[c].gems[2], 0);
  EXPECT_EQ(highestfounditem, 0);
  EXPECT_EQ(founditems[0], 5);
  EXPECT_EQ(brokencount[sideindex(1)], 1);
}

TEST_F(Damage, SoullessForms) {
  const int32_t u = put(1, 0, -1, -1);
  struct {
    int16_t type, size, rcost;
    uint32_t flags;
    int32_t want;
  } rows[] = {
      {156, 2, 1, 0, 771},  {160, 2, 10, 0, 921}, {160, 2, 20, 0, 922},  {4, 2, 1, 0, -1},
      {b2_type, 4, 1, 0, 315}, {b2_type, 2, 3, 0, 914}, {b2_type, 2, 15, 0, 915}, {b2_type, 2, 1, 0, 197},
      {b2_type, 2, 1, 0x20, -1}, {b2_type, 2, 1, 0x8000, -1},
  };
  for (const auto& r : rows) {
    monster_t& m = mktype(r.type);
    m.size = r.size;
    m.rcost = r.rcost;
    m.flags = r.flags;
    unit[u].type = r.type;
    EXPECT_EQ(soullessform(u), r.want) << r.type;
  }
  unit[u].ben2 |= 0x400;
  EXPECT_EQ(soullessform(u), -1);
  EXPECT_EQ(soullessform(-1), -1);
}

TEST_F(Damage, HitunitStates) {
  mktype(b2_type);
  const int32_t v = put(b2_type, 0, 4, 4);
  // A second lost eye blinds.
  EXPECT_EQ(hitunit(-1, v, 0x80000, 11, 0, 0, -1), 1);
  EXPECT_FALSE(unit[v].aff & 0x1000);
  EXPECT_EQ(hitunit(-1, v, 0x80000, 11, 0, 0, -1), 1);
  EXPECT_TRUE(unit[v].aff & 0x1000);
  // An undead victim of a type that is not holy loses the blessing but keeps
  // the other bits of the same value.
  monster[b2_type].flags |= 0x20;
  EXPECT_EQ(hitunit(-1, v, 0x1 | 0x80, 10, 0, 0, -1), 1);
  EXPECT_FALSE(unit[v].ben & 0x1);
  EXPECT_TRUE(unit[v].ben & 0x80);
  // Stoneskin drops plain protection.
  unit[v].ben |= 0x10;
  hitunit(-1, v, 0x10000, 10, 0, 0, -1);
  EXPECT_FALSE(unit[v].ben & 0x10);
  // Effects the victim is immune to do nothing.
  EXPECT_EQ(hitunit(-1, v, 20, 2, 0x80000, 1, -1), 0);
  EXPECT_EQ(unit[v].hp, 10);
  // Unknown effects and dead or absent victims.
  EXPECT_EQ(hitunit(-1, v, 20, 999, 0, 1, -1), 0);
  EXPECT_EQ(hitunit(-1, -1, 20, 2, 0, 1, -1), 0);
}

TEST_F(Damage, HitunitBattleEnchantmentOnlyOnce) {
  mktype(b2_type);
  const int32_t a = put(b2_type, 0, 4, 4);
  const int32_t v = put(b2_type, 1, 8, 4);
  EXPECT_EQ(hitunit(a, v, 1, 81, 0, 0, -1), 1);
  EXPECT_GE(findench(1, b2_land, 0), 0);
  EXPECT_EQ(btlrain + btlsnow, 1);
  EXPECT_EQ(hitunit(a, v, 1, 81, 0, 0, -1), 0);
  EXPECT_EQ(nbrofench(1, b2_land, 0), 1);
}

TEST_F(Damage, HarmRoll) {
  monster_t& m = mktype(b2_type);
  m.hp = 200;
  const int32_t v = put(b2_type, 0, 4, 4, 200);
  // Unarmoured, untired: the harm is the value plus 2d6 open less the armour
  // roll, so a value of 30 always harms and a value of 0 never does.
  for (int32_t seed = 0; seed < 20; seed++) {
    seedrnd(seed);
    unit[v].hp = 200;
    const int32_t before = unit[v].hp;
    const int32_t h = hitunit(-1, v, 30, 2, 0x80, 1, -1);
    EXPECT_GE(h, 1);
    EXPECT_EQ(unit[v].hp, before - h);
    EXPECT_EQ(hitunit(-1, v, 0, 2, 0x80, 1, -1), 0);
  }
}

TEST_F(Damage, Fatals) {
  mktype(b2_type);
  const int32_t v = put(b2_type, 0, 4, 4);
  EXPECT_EQ(fx_fatalmessage([] { damage(maxunits, 5, 0); }), "damage: bad vic");
  EXPECT_EQ(fx_fatalmessage([] { hitunit(-1, maxunits, 5, 2, 0, 1, -1); }), "hitunit: bad vic");
  EXPECT_EQ(fx_fatalmessage([v] { hitunit(-1, v, 5, 5, 0, 1, -1); }), "drain without drainer");
  EXPECT_EQ(fx_fatalmessage([v] { hitunit(-1, v, 5, 55, 0, 1, -1); }), "killdrain without drainer");
  EXPECT_EQ(fx_fatalmessage([v] { hitunit(-1, v, 5, 27, 0, 1, -1); }), "duel without dueler");
  EXPECT_EQ(fx_fatalmessage([v] { hitunit(-1, v, 5, 28, 0, 1, -1); }), "eff_enslave: no enslaver");
  EXPECT_EQ(damage(-1, 5, 0), 0);
}
