/*
 * Checks the table-driven random generator by pinning its state (table index, shift, xor word) and
 * comparing draws with values worked out from the table. The state is global and outlives a test,
 * so tests that need exact draws first set it with setrndstate or seedrnd. Ranges and rough
 * frequencies cover the dice and the C library draws. The last two tests play a plain loop of rnd
 * calls against the bulk routines and demand the same end state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "core/randtab.h"
#include "core/rnd.h"

// Read before any test draws: the generator starts all zero.
static const rndstate stateatload = getrndstate();

static void expectstate(int32_t index, int32_t shift, int32_t xorword) {
  rndstate s = getrndstate();
  EXPECT_EQ(s.index, index);
  EXPECT_EQ(s.shift, shift);
  EXPECT_EQ(s.xorword, xorword);
}

TEST(Rnd, TableMatchesCLibraryRandom) {
  srandom(1);
  for (int i = 0; i < randtabsize; i++) ASSERT_EQ(randtab[i], static_cast<uint32_t>(random())) << "entry " << i;
  // One more entry follows the compared ones and holds all ones, not a random() value.
  EXPECT_EQ(randtab[randtabsize], 0xffffffffu);
  // The random() sequence is shared by the whole process, so it is not left on the fixed seed.
  srandom(static_cast<unsigned>(time(nullptr)));
}

TEST(Rnd, UnseededFirstDraw) {
  EXPECT_EQ(stateatload.index, 0);
  EXPECT_EQ(stateatload.shift, 0);
  EXPECT_EQ(stateatload.xorword, 0);
  setrndstate({0, 0, 0});
  // The first entry's low twelve bits are 1383, and 1383 * 50000 / 4096 = 16882 after truncation.
  EXPECT_EQ(rnd(50000), 16882);
  expectstate(1, 0, 0);
}

// The cases fit an index of the low nine bits modulo 500 and a shift of bits 10 to 13. 70000 is
// 136 * 512 + 368, giving index 368, and 70000 >> 10 = 68, whose low four bits give shift 4. For
// -1 the nine bits are 511, so the index is 11.
TEST(Rnd, Seeding) {
  struct Case {
    int32_t v, index, shift;
  } cases[] = {
      {70000, 368, 4}, {500, 0, 0},  {511, 11, 0},     {499, 499, 0},
      {0, 0, 0},       {1024, 0, 1}, {15 * 1024, 0, 15}, {16 * 1024 + 3, 3, 0},
      {-1, 11, 15},    {INT32_MIN, 0, 0},
  };
  for (const Case& c : cases) {
    // Starts from a used state, so a seeding that left the old shift or xor word in place would
    // show.
    setrndstate({7, 16, 4113 * 3});
    seedrnd(c.v);
    SCOPED_TRACE(c.v);
    expectstate(c.index, c.shift, 0);
  }
}

// A pass is 500 draws, after which the index returns to 0 and the shift grows by one. Shifts run 0
// to 16, so after 17 passes, 8500 draws, the shift is 0 again and the xor word has grown by 4113.
TEST(Rnd, WalkShiftsAndXorWord) {
  seedrnd(0);
  EXPECT_EQ(rndpeek(4096), static_cast<int32_t>(randtab[0] & 4095));
  for (int i = 0; i < 500; i++) rnd(100);
  expectstate(0, 1, 0);
  EXPECT_EQ(rnd(4096), static_cast<int32_t>((randtab[0] >> 1) & 4095));
  // Starts at 1 because the rnd(4096) above already took this stretch's first draw; the loop at
  // shift 16 does the same.
  for (int i = 1; i < 15 * 500; i++) rnd(7);
  expectstate(0, 16, 0);  // shift 16 is reached during the walk
  EXPECT_EQ(rnd(4096), static_cast<int32_t>((randtab[0] >> 16) & 4095));
  for (int i = 1; i < 500; i++) rnd(7);
  expectstate(0, 0, 4113);
  EXPECT_EQ(rnd(4096), static_cast<int32_t>((randtab[0] ^ 4113u) & 4095));
  seedrnd(5);
  expectstate(5, 0, 0);
}

TEST(Rnd, SmallNegativeAndHugeArguments) {
  setrndstate({0, 0, 0});
  // A zero range still uses up a draw, unlike openroll(0).
  EXPECT_EQ(rnd(0), 0);
  expectstate(1, 0, 0);
  for (int i = 0; i < 50; i++) EXPECT_EQ(rnd(1), 0);
  expectstate(51, 0, 0);
  for (int i = 0; i < 50; i++) EXPECT_EQ(roll(1), 1);

  seedrnd(123);
  for (int i = 0; i < 1000; i++) {
    rndstate s = getrndstate();
    int32_t pos = rnd(10);
    // Going back to the saved state gives both signs the same raw draw.
    setrndstate(s);
    int32_t neg = rnd(-10);
    EXPECT_EQ(neg, -pos);  // truncation toward zero
    EXPECT_GE(neg, -9);
    EXPECT_LE(neg, 0);
  }

  // The 32-bit product wraps; 1383 is the low twelve bits of the first entry.
  struct Case {
    // For INT32_MAX the product wraps to 2^31 - 1383, and that over 4096 is 524287. INT32_MIN
    // wraps to itself, since 1383 is odd, and gives -524288.
    int32_t n, want;
  } cases[] = {{INT32_MAX, 524287}, {INT32_MIN, -524288}, {50000, 16882}, {4096, 1383}, {-4096, -1383}};
  for (const Case& c : cases) {
    setrndstate({0, 0, 0});
    EXPECT_EQ(rndpeek(c.n), c.want) << c.n;
    EXPECT_EQ(rnd(c.n), c.want) << c.n;
  }
}

TEST(Rnd, PeekDoesNotAdvance) {
  seedrnd(4321);
  // Seed 4321 starts at index 225, so the 600 draws also cross the table's end.
  for (int i = 0; i < 600; i++) {
    rndstate before = getrndstate();
    int32_t a = rndpeek(1000);
    int32_t b = rndpeek(1000);
    rndstate after = getrndstate();
    EXPECT_EQ(before.index, after.index);
    EXPECT_EQ(before.shift, after.shift);
    EXPECT_EQ(a, b);
    ASSERT_EQ(rnd(1000), a);
  }
}

TEST(Rnd, DiceRangesAndEmptySums) {
  seedrnd(99);
  for (int i = 0; i < 2000; i++) {
    int32_t r = roll(6);
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 6);
    int32_t s = rollsum(6, 3);
    EXPECT_GE(s, 3);
    EXPECT_LE(s, 18);
  }
  rndstate s = getrndstate();
  EXPECT_EQ(rollsum(6, 0), 0);
  EXPECT_EQ(rollsum(6, -2), 0);
  EXPECT_EQ(openrollsum(6, 0), 0);
  EXPECT_EQ(openrollsum(6, -1), 0);
  EXPECT_EQ(openroll(0), 0);
  EXPECT_EQ(openroll(-6), 0);
  // A one-sided die always shows its highest face, so it must return at once instead of rolling on
  // for ever.
  EXPECT_EQ(openroll(1), 1);
  EXPECT_EQ(getrndstate().index, s.index);  // none of these drew
}

TEST(Rnd, OpenEndedDie) {
  // Find a place in the table where a six-sided die shows 6 then 3.
  int found = -1;
  // Stopping at 498 keeps both draws, at most entries 498 and 499, within the first pass at shift
  // 0.
  for (int i = 0; i < 499 && found < 0; i++) {
    setrndstate({i, 0, 0});
    if (rnd(6) == 5 && rnd(6) == 2) found = i;
  }
  ASSERT_GE(found, 0);
  setrndstate({found, 0, 0});
  // A 6 counts as 5 plus the next roll, so 6 then 3 makes 8, and 6 then 1 still makes 6.
  EXPECT_EQ(openroll(6), 8);
  expectstate(found + 2, 0, 0);

  seedrnd(7);
  int seen[64] = {};
  for (int i = 0; i < 20000; i++) {
    int32_t r = openroll(6);
    ASSERT_GE(r, 1);
    // The last slot gathers every result of 63 or more, as an open roll has no upper limit.
    seen[r < 63 ? r : 63]++;
    int32_t s = openrollsum(6, 2);
    ASSERT_GE(s, 2);
  }
  // Each face is expected about 20000 / 6 = 3333 times; the bounds leave room for chance.
  for (int f = 1; f <= 5; f++) EXPECT_GT(seen[f], 2900) << f;
  int high = 20000 - (seen[1] + seen[2] + seen[3] + seen[4] + seen[5]);  // first face was a 6
  EXPECT_GT(high, 2900);
  EXPECT_LT(high, 3800);
}

TEST(Rnd, TimeSeedUsesFixedClock) {
  setrndclock(1000000);
  srand(77);
  int32_t x = rand();
  // The same srand seed makes the rand() call inside seedrndtime return x again, so the expected
  // seed is clock plus x.
  srand(77);
  seedrndtime();
  rndstate got = getrndstate();
  // Added as unsigned because the sum may pass INT32_MAX, which would be undefined for signed
  // numbers.
  seedrnd(static_cast<int32_t>(1000000u + static_cast<uint32_t>(x)));
  rndstate want = getrndstate();
  EXPECT_EQ(got.index, want.index);
  EXPECT_EQ(got.shift, want.shift);
  setrndclock(-1);
}

TEST(Rnd, LibraryGeneratorRanges) {
  seedcrand();
  for (int i = 0; i < 2000; i++) {
    int32_t c = crnd(10);
    EXPECT_GE(c, 0);
    EXPECT_LT(c, 10);
    double f = crndf();
    EXPECT_GE(f, 0.0);
    EXPECT_LT(f, 1.0);
    EXPECT_LT(crnd(INT32_MAX), 524288);  // wraps, never overflows
  }
}

// Skipping draws leaves the generator where as many draws would, across the
// table's end, the shift's wrap and the xor word's step.
TEST(Rnd, SkippedDrawsMatchDrawnOnes) {
  // The third seed gives index 498 and shift 15: two draws reach shift 16, and 500 more step the
  // xor word.
  const int32_t seeds[] = {1, 499, 15 << 10 | 498, 7777};
  // The counts sit on both sides of a pass (500) and of a full shift cycle (8500); 40000 runs
  // through four whole cycles and part of a fifth.
  const int32_t counts[] = {0, 1, 2, 499, 500, 501, 8499, 8500, 15000, 40000};
  for (int32_t seed : seeds)
    for (int32_t k : counts) {
      seedrnd(seed);
      for (int32_t i = 0; i < k; i++) rnd(10);
      const rndstate drawn = getrndstate();
      // One further draw is compared too, so equal states must also continue alike.
      const int32_t next = rnd(1000);
      seedrnd(seed);
      rndskip(k);
      const rndstate skipped = getrndstate();
      EXPECT_EQ(skipped.index, drawn.index) << seed << " " << k;
      EXPECT_EQ(skipped.shift, drawn.shift) << seed << " " << k;
      EXPECT_EQ(skipped.xorword, drawn.xorword) << seed << " " << k;
      EXPECT_EQ(rnd(1000), next) << seed << " " << k;
    }
}

// A scan for marked draws stops where rnd calls would first give a marked
// value, across the wraps; without one it moves on by every draw it made.
TEST(Rnd, ScanStopsAtTheFirstMarkedDraw) {
  static uint8_t hit[4096];
  // Being above 4096, this range gives every raw value its own result, so v tells which raw value
  // was drawn: 3 gives 5, 123 gives 210, 4095 gives 6999.
  const int32_t n = 7001;
  const int32_t seeds[] = {1, 15 << 10 | 498, 7777};
  const int32_t wanted[] = {3, 4095, 123};  // raw values 3, 4095 and 123 marked
  // With 0 marks nothing can match, so the scan must return -1 and leave the state k draws on.
  for (int32_t marks : {3, 0})
    for (int32_t seed : seeds)
      for (int32_t k : {0, 1, 500, 8600, 40000}) {
        for (uint8_t& h : hit) h = 0;
        for (int32_t j = 0; j < marks; j++) hit[wanted[j]] = 1;
        seedrnd(seed);
        int32_t made = -1, value = -1;
        for (int32_t i = 0; i < k && made < 0; i++) {
          const int32_t v = rnd(n);
          for (int32_t j = 0; j < marks; j++)
            if (v == wanted[j] * n / 4096) {
              // Counted from 1, and the marked draw itself is used up, so the scan must end just
              // past it.
              made = i + 1;
              value = v;
            }
        }
        const rndstate drawn = getrndstate();
        seedrnd(seed);
        int32_t raw = -1;
        const int32_t got = rndscan(hit, k, &raw);
        EXPECT_EQ(got, made) << seed << " " << k;
        // raw is compared only after a hit; otherwise there is no drawn value to hold it against.
        if (made > 0) EXPECT_EQ(raw * n / 4096, value) << seed << " " << k;
        const rndstate scanned = getrndstate();
        EXPECT_EQ(scanned.index, drawn.index) << seed << " " << k;
        EXPECT_EQ(scanned.shift, drawn.shift) << seed << " " << k;
        EXPECT_EQ(scanned.xorword, drawn.xorword) << seed << " " << k;
      }
}
