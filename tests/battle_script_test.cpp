// The commanders' battle scripts.
#include "battle/command.h"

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
