// Built-in battle scenarios for the battle tool and the tests: a fresh world
// with two nations fighting in land 1, fought hidden from a seed.
#pragma once

#include <cstdint>

constexpr int32_t scenattacker = 0, scendefender = 1, scenland = 1;

// Builds the named scenario ("skirmish", "archers", "dense", "huge",
// "stalemate", "castle", "rout") into a reset world: 1, or 0 for an unknown
// name. *castlemode is set for the battle.
int32_t buildscenario(const char* name, int32_t* castlemode);
// Undoes the scenario's changes to the game tables.
void endscenario();

struct battleresult {
  int32_t start[2];      // attacker, defender: living units in the land at set-up
  int32_t survivors[2];  // the same after the battle
  int32_t winner;
  int32_t rounds;
};
// Seeds the generator (seed 1..), sets the battle up and fights it hidden.
// Fatal "fightbattle: bad seed" for seed 0.
battleresult fightbattle(int32_t lnr, int32_t defender, int32_t attacker, int32_t castlemode,
                         int32_t seed);
