// The commanders' battle scripts.
#include "battle/command.h"

#include "core/roster.h"

#include "tests/battlefield_fixture.h"

class BattleScript : public BattlefieldTest {};

TEST_F(BattleScript, FireAtClosestWaitsForTheSecondStep) {
  mktype(b2_type);
  const int32_t c = putcom(b2_type, 0, 3, 5);
  const int32_t cu = com[c].unr;
  const int32_t e = put(b2_type, 1, 20, 5);
  const int16_t script[5] = {-4, 7, -1, -1, -1};
  for (int32_t i = 0; i < 5; i++) com[c].script[i] = script[i];
  com[c].spellpos = 0;
  unit[cu].ap = 10;
  EXPECT_EQ(compturn(0), 1);
  // The first step did nothing; the second ran entry -4, so the spell entry
  // was not reached.
  EXPECT_EQ(com[c].spellpos, 1);
  EXPECT_EQ(unit[cu].order, 4);
  EXPECT_EQ(unit[cu].a1, e);
}

// A search that finds nothing still takes its full 15000 draws; one that
// finds an enemy takes draws until it picks it, and then nothing more.
TEST_F(BattleScript, TargetSearchDrawsAsManyAsItsTries) {
  mktype(b2_type);
  const int32_t own = put(b2_type, 0, 3, 5);
  for (int32_t i = 0; i < 30; i++) put(b2_type, 0, 4 + i % 10, 2 + i / 10);
  seedrnd(321);
  EXPECT_EQ(gettarget(0, 0, own, 0), -1);
  const rndstate after = getrndstate();
  seedrnd(321);
  rndskip(15000);
  const rndstate expect = getrndstate();
  EXPECT_EQ(after.index, expect.index);
  EXPECT_EQ(after.shift, expect.shift);
  EXPECT_EQ(after.xorword, expect.xorword);

  const int32_t e = put(b2_type, 1, 20, 5);
  seedrnd(321);
  int32_t draws = 0;
  while (rnd(highestunit + 1) != e) draws++;
  const int32_t next = rnd(1000);
  seedrnd(321);
  EXPECT_EQ(gettarget(0, 0, own, 0), e);
  EXPECT_EQ(rnd(1000), next) << draws;
}

// A search among a big unit table, with and without the battle roster,
// picks the enemy the plain draws would pick and leaves the generator
// where they would (or 15000 draws on, when the fallback scan finds it).
TEST_F(BattleScript, LongTargetSearchMatchesThePlainDraws) {
  mktype(b2_type);
  const int32_t own = put(b2_type, 0, 3, 5);
  for (int32_t i = 0; i < 3000; i++) fx_unit(b2_type, b2_land + 1, 1);  // elsewhere
  const int32_t e = put(b2_type, 1, 20, 5);
  for (int32_t i = 0; i < 2000; i++) fx_unit(b2_type, b2_land + 1, 1);
  const int32_t n = highestunit + 1;
  int32_t found = 0;  // seeds whose draws pick e
  for (int32_t roster : {0, 1})
    for (int32_t seed : {1, 321, 4242, 9999}) {
      seedrnd(seed);
      int32_t draws = 0;
      while (draws < 15000 && rnd(n) != e) draws++;
      if (draws == 15000) {
        seedrnd(seed);
        rndskip(15000);
      } else {
        found += draws > 256;
      }
      const int32_t next = rnd(1000);
      if (roster) rosterstart(btlland);
      seedrnd(seed);
      EXPECT_EQ(gettarget(0, 0, own, 0), e) << roster << " " << seed;
      EXPECT_EQ(rnd(1000), next) << roster << " " << seed << " " << draws;
      if (roster) rosterstop();
    }
  EXPECT_GT(found, 0);
}
