// Effect sprites and moving sprites.
#include "battle/sprites.h"

#include <vector>

#include "tests/battlefield_fixture.h"

class Sprites : public BattlefieldTest {};

TEST_F(Sprites, MissileArrivesAfterThirtyTwoStepsASquare) {
  mkweapon(b2_weapon);
  const int32_t s = addmw(2, 2, 5, 6, 0, 1, 1, -1, 0, -1, b2_weapon, 0, 0);
  ASSERT_EQ(s, 0);
  for (int32_t i = 0; i < 223; i++) EXPECT_EQ(tickspr(s, 1, 0), 1);
  EXPECT_LT(ms[s].progress, 10000);
  EXPECT_EQ(tickspr(s, 1, 0), 1);
  EXPECT_EQ(ms[s].progress, 10000);  // arrived: it strikes in the next step
  EXPECT_EQ(tickspr(s, 1, 0), 1);
  EXPECT_EQ(ms[s].progress, -1);
  EXPECT_EQ(tickspr(s, 1, 0), 0);
}

TEST_F(Sprites, OwnSquareAndNoFlightSprite) {
  const int32_t a = addmw(3, 3, 3, 3, 0, 1, 1, -1, 0, -1, 0, 0, 0);
  EXPECT_EQ(ms[a].progress, 0);
  tickspr(a, 1, 0);
  EXPECT_EQ(ms[a].progress, 10000);
  const int32_t b = addms(3, 3, 9, 9, 0, -1, 0, 5, 2);
  EXPECT_EQ(ms[b].progress, 10000);
  tickspr(b, 1, 0);
  EXPECT_EQ(ms[b].progress, 10001);  // lingers 2 x 20 units
  for (int32_t i = 0; i < 39; i++) tickspr(b, 1, 0);
  EXPECT_GT(ms[b].progress, 10000);
  tickspr(b, 1, 0);
  EXPECT_EQ(ms[b].progress, -1);
  EXPECT_EQ(tickallspr(), 1);
  EXPECT_EQ(highestms, -1);
  EXPECT_EQ(tickallspr(), 0);
}

TEST_F(Sprites, CreationDrawsTheJitter) {
  const rndstate before = getrndstate();
  addsqspr(4, 4, 7, 0);  // no linger: nothing made, nothing drawn
  addsqspr(-1, 4, 7, 3);
  EXPECT_EQ(highestms, -1);
  const rndstate after = getrndstate();
  EXPECT_EQ(before.index, after.index);
  EXPECT_EQ(before.xorword, after.xorword);
  seedrnd(77);
  const int32_t x = rnd(7) - 3, y = rnd(7) - 3;
  seedrnd(77);
  addsqspr(4, 4, 7, 3);
  ASSERT_EQ(highestms, 0);
  EXPECT_EQ(ms[0].dx, x);
  EXPECT_EQ(ms[0].dy, y);
}

TEST_F(Sprites, OutOfSlots) {
  for (int32_t i = 0; i < maxms; i++) ASSERT_EQ(addms(1, 1, 2, 2, 0, 1, 1, -1, 0), i);
  EXPECT_EQ(addms(1, 1, 2, 2, 0, 1, 1, -1, 0), -1);
  EXPECT_EQ(addmw(1, 1, 2, 2, 0, 1, 1, -1, 0, -1, 1, 0, 0), -1);
  EXPECT_EQ(fx_fatalmessage([] { tickspr(maxms, 1, 0); }), "tickspr: bad ms");
  EXPECT_EQ(fx_fatalmessage([] { addmvspl(-1, 1, 1, 2, 2, 0); }), "addmvspl: bad unr");
  const int32_t u = put(b2_type, 0, 3, 3);
  EXPECT_EQ(fx_fatalmessage([u] { addmvspl(u, maxspells, 1, 2, 2, 0); }), "addmvspl: bad spellnr");
}

TEST_F(Sprites, EffectSpritesAgeAndRepeat) {
  const int32_t a = addbattlespr(3, 3, 10, 1, 1);
  const int32_t b = addbattlespr(4, 3, 10, 1, 1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  battlespr[a].value2 = 3;
  battlespr[b].value2 = 1;
  agebattlesprs();
  EXPECT_EQ(battlespr[a].sprite, 10);
  EXPECT_EQ(battlespr[b].sprite, -1);
  EXPECT_EQ(highestbattlespr, 0);
  EXPECT_EQ(addbattlespr(5, 5, 11, 1, 0), 1);
  unlinkbattlespr(-5);
  battlespr[a].ownerunit = 7;
  unlinkbattlespr(7);
  EXPECT_EQ(battlespr[a].ownerunit, -1);
  // A record that strikes again must loop.
  battlespr[1].side = 3;
  battlespr[1].blastvalue = 10;
  battlespr[1].blast = 2;
  repeatbattlesprs(2);
  EXPECT_EQ(fx_fatalmessage([] { repeatbattlesprs(3); }), "non repeating effect sprite");
  // Drawing frees the record that does not loop after its last frame.
  drawbattlesprs(60);
  EXPECT_EQ(battlespr[1].sprite, -1);
  EXPECT_EQ(battlespr[0].sprite, 10);
  EXPECT_EQ(fx_fatalmessage([] { drawvisfx(300, 0, 0, 0); }), "drawvisfx: bad vf");
}

// A missile whose strike kills a unit that bursts on death: the burst plays
// the moving sprites out from inside the arrival and empties the list; the
// outer play-out must stop cleanly, with every other missile having struck.
TEST_F(Sprites, DeathBurstPlaysOutInsideAnArrival) {
  mktype(b2_type);
  weapon_t& w = mkweapon(b2_weapon);
  w.dmg = 50;
  w.flags = 0x80 | 0x4000;  // never misses, ignores armour
  const int32_t shooter = put(b2_type, 0, 1, 1, 1000);
  const int32_t near = put(b2_type, 1, 5, 5, 1), far = put(b2_type, 1, 15, 12, 1);
  unit[near].ben2 |= 0x4000000;  // bursts when it dies
  ASSERT_EQ(addmw(1, 1, 5, 5, 0, 1, 1, -1, 0, shooter, b2_weapon, 0, 0), 0);
  ASSERT_EQ(addmw(1, 1, 15, 12, 0, 1, 1, -1, 3, shooter, b2_weapon, 0, 0), 1);
  EXPECT_EQ(tickallspr(), 1);
  EXPECT_LE(unit[near].hp, 0);
  EXPECT_EQ(unit[near].ben2 & 0x4000000, 0u);  // it burst
  EXPECT_LE(unit[far].hp, 0);                   // struck by the nested play-out
  EXPECT_EQ(highestms, -1);
  EXPECT_EQ(tickallspr(), 0);
}

// A looping effect sprite of side 3 strikes after side 3's turns only.
TEST_F(Sprites, SideThreeSpriteStrikesAfterSideThree) {
  mktype(b2_type);
  const int32_t victim = put(b2_type, 1, 8, 8, 1000);
  const int32_t e = addbattlespr(8, 8, 10, 1, 1);
  ASSERT_GE(e, 0);
  battlespr[e].side = 3;
  battlespr[e].blast = 2;
  battlespr[e].blastvalue = 5;
  battlespr[e].blastextra = 0x80 | 0x4000;
  battlespr[e].value2 = 30;
  std::vector<int32_t> struck;
  const int32_t sides[] = {1, 3, 24};
  for (int32_t round = 0; round < 3; round++)
    for (int32_t side : sides) {
      const int32_t before = unit[victim].hp;
      repeatbattlesprs(side);
      if (unit[victim].hp != before) struck.push_back(side);
    }
  EXPECT_EQ(struck, (std::vector<int32_t>{3, 3, 3}));
}
