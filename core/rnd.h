// The game's deterministic random generator, its dice, and the C library's
// generator for cosmetic choices.
//
// Game rules draw only from rnd() and the dice; display code draws only from
// crnd()/crndf(), so a battle replayed from its stored seed re-runs exactly.
#pragma once

#include <cstdint>

// Seeds the game generator: xor word 0, index from the low 9 bits (taken
// modulo 500), shift from bits 10..13.
void seedrnd(int32_t v);

// seedrnd() of the calendar time in seconds plus one rand() value.
void seedrndtime();

// Next game random number: 0..n-1 for n >= 1, 0 for n = 0, n+1..0 for n < 0.
int32_t rnd(int32_t n);

// Moves the generator on by k draws, as k calls of rnd would.
void rndskip(int32_t k);
// What rnd(n) would return now, without advancing the state.
int32_t rndpeek(int32_t n);
// Draws on until one whose low 12 bits r (those rnd(n) scales to
// r * n / 4096) have hit[r] set, at most k draws: how many were made, the
// last being the hit, with *raw = r; or -1 after k draws without one. The
// state moves on as by that many calls of rnd.
int32_t rndscan(const uint8_t* hit, int32_t k, int32_t* raw);

// Dice on the game generator. roll: one n-sided die (1..n). rollsum: the sum
// of k dice (0 when k < 1). openroll: an open-ended die whose highest face
// counts one less and rolls again. openrollsum: the sum of k open-ended dice.
int32_t roll(int32_t n);
int32_t rollsum(int32_t n, int32_t k);
int32_t openroll(int32_t n);
int32_t openrollsum(int32_t n, int32_t k);

// The C library's generator, for graphics and cosmetic choices only.
void seedcrand();        // srand(calendar time + one rand() value)
int32_t crnd(int32_t n);  // ((rand() & 4095) * n) / 4096
double crndf();           // (rand() & 4095) / 4096, in [0, 1)

// Test seams. The generator's three state words can be read and set, and the
// calendar time that seedrndtime() and seedcrand() read can be fixed, so a
// hosted turn (which re-seeds after every battle) is reproducible.
struct rndstate {
  int32_t index;    // 0..499, next table entry
  int32_t shift;    // 0..16, right shift of the entry
  int32_t xorword;  // mixed into every result
};
rndstate getrndstate();
void setrndstate(const rndstate& s);
// t >= 0: seedrndtime()/seedcrand() see t as the time; t < 0: the real clock.
void setrndclock(int64_t t);
