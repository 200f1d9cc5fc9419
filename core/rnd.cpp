// The game's random generator: a walk over randtab, shifted and xored.
#include "core/rnd.h"

#include <cstdlib>
#include <ctime>

#include "core/randtab.h"
#include "core/runtime.h"

static int32_t rndindex = 0;  // next randtab entry, 0..499
static int32_t rndshift = 0;  // right shift of the entry, 0..16
static int32_t rndxor = 0;    // mixed into every result
static int64_t fixedclock = -1;

// ((r & 4095) * n) / 4096 with a wrapping 32-bit product, truncated toward zero.
static int32_t scale12(uint32_t r, int32_t n) {
  int32_t prod = static_cast<int32_t>(static_cast<uint32_t>(r & 4095) * static_cast<uint32_t>(n));
  return prod / 4096;
}

// The current table entry shifted and xored, before scaling.
static uint32_t drawraw() {
  return (randtab[rndindex] >> rndshift) ^ static_cast<uint32_t>(rndxor);
}

// One draw from the state given, which moves on: the index wraps into the
// next shift, the shift wraps into a new xor word.
static inline uint32_t step(int32_t& index, int32_t& shift, int32_t& xorword) {
  const uint32_t r = (randtab[index] >> shift) ^ static_cast<uint32_t>(xorword);
  if (++index >= randtabsize) {
    index = 0;
    if (++shift > 16) {
      shift = 0;
      xorword = static_cast<int32_t>(static_cast<uint32_t>(xorword) + 4113u);
    }
  }
  return r;
}

// The fixed clock when set, else the calendar time in seconds.
static int64_t calendartime() {
  return fixedclock >= 0 ? fixedclock : static_cast<int64_t>(time(nullptr));
}

// Index from the low 9 bits (modulo 500), shift from bits 10..13, xor 0.
void seedrnd(int32_t v) {
  rndxor = 0;
  rndindex = v & 511;
  if (rndindex >= randtabsize) rndindex -= randtabsize;
  rndshift = (v >> 10) & 15;
}

// seedrnd of the calendar time plus one rand() value.
void seedrndtime() {
  seedrnd(static_cast<int32_t>(static_cast<uint32_t>(calendartime()) + static_cast<uint32_t>(rand())));
}

// 0..n-1 from the current entry.
int32_t rnd(int32_t n) { return scale12(step(rndindex, rndshift, rndxor), n); }

// The draws of rnd with the state kept in locals until a marked one.
int32_t rndscan(const uint8_t* hit, int32_t k, int32_t* raw) {
  int32_t index = rndindex, shift = rndshift, xorword = rndxor, found = -1;
  for (int32_t i = 0; i < k; i++) {
    const uint32_t r = step(index, shift, xorword) & 4095u;
    if (hit[r]) {
      *raw = static_cast<int32_t>(r);
      found = i + 1;
      break;
    }
  }
  rndindex = index;
  rndshift = shift;
  rndxor = xorword;
  return found;
}

// The state k draws on, without drawing.
void rndskip(int32_t k) {
  if (k <= 0) return;
  const int64_t idx = static_cast<int64_t>(rndindex) + k;
  const int64_t shifts = rndshift + idx / randtabsize;
  rndindex = static_cast<int32_t>(idx % randtabsize);
  rndshift = static_cast<int32_t>(shifts % 17);
  rndxor = static_cast<int32_t>(static_cast<uint32_t>(rndxor) + 4113u * static_cast<uint32_t>(shifts / 17));
}

// What rnd(n) would give now, the state left as it is.
int32_t rndpeek(int32_t n) { return scale12(drawraw(), n); }

int32_t roll(int32_t n) { return rnd(n) + 1; }

// The sum of k n-sided dice, 0 for k < 1.
int32_t rollsum(int32_t n, int32_t k) {
  uint32_t sum = 0;
  for (int32_t i = 0; i < k; i++) sum += static_cast<uint32_t>(roll(n));
  return static_cast<int32_t>(sum);
}

// The highest face counts one less and the die is rolled again, without limit.
int32_t openroll(int32_t n) {
  if (n < 1) return 0;
  if (n == 1) return 1;
  uint32_t sum = 0;
  for (;;) {
    int32_t r = rnd(n) + 1;
    if (r != n) return static_cast<int32_t>(sum + static_cast<uint32_t>(r));
    sum += static_cast<uint32_t>(n - 1);
  }
}

// k open-ended dice summed.
int32_t openrollsum(int32_t n, int32_t k) {
  uint32_t sum = 0;
  for (int32_t i = 0; i < k; i++) sum += static_cast<uint32_t>(openroll(n));
  return static_cast<int32_t>(sum);
}

// The cosmetic generator: seeded from the clock, then scaled as rnd.
void seedcrand() {
  srand(static_cast<unsigned>(static_cast<uint32_t>(calendartime()) + static_cast<uint32_t>(rand())));
}

int32_t crnd(int32_t n) { return scale12(static_cast<uint32_t>(rand()), n); }

double crndf() { return (rand() & 4095) / 4096.0; }

// The test seams: the state words and a fixed calendar clock.
rndstate getrndstate() { return {rndindex, rndshift, rndxor}; }

void setrndstate(const rndstate& s) {
  fatalif(s.index < 0 || s.index >= randtabsize || s.shift < 0 || s.shift > 16, "setrndstate: bad state");
  rndindex = s.index;
  rndshift = s.shift;
  rndxor = s.xorword;
}

void setrndclock(int64_t t) { fixedclock = t; }
