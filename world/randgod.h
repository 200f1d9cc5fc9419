// Random pretender gods for the nations without a player's god, and the
// creation of a god commander of a chosen form.
#pragma once

#include <cstdint>

// Draws of a random form or castle before the first allowed row is taken.
constexpr int32_t randgoddraws = 100000;
// Passes of the path buying.
constexpr int32_t randgodpasses = 300;

// Why the last randgod refused ("" after none).
extern char randgoderror[200];

// A new god commander of form m for owner 0 (some forms are made as their
// other shape); *newpathcost the price of a new path. Fatal "cgu: bad type",
// "bad godunit".
int32_t cgu(int32_t m, int32_t* newpathcost);

// A random god of the given design points made kingdom k's god: its
// commander, or -1 when no form or castle is open to the nation
// (randgoderror names it). Fatal "randgod: failed to created god unit",
// "aigod: bad sd".
int32_t randgod(int32_t k, int32_t points);
