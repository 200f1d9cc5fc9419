// Built-in battle scenarios for the battle tool and the tests: a fresh world
// with two nations fighting in land 1, fought hidden from a seed. Battles in
// a land of a saved game, and battles written to a replay and fought again
// from it.
#pragma once

#include <cstdint>

constexpr int32_t scenattacker = 0, scendefender = 1, scenland = 1;

// Builds the named scenario ("skirmish", "archers", "dense", "huge",
// "stalemate", "castle", "rout", "mages", "stress") into a reset world: 1, or 0 for an unknown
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

// Reads the world file of game (its name must pass validgamename) in
// savedir into a reset world. 1, or 0 with the reason in *why.
int32_t loadgameworld(const char* savedir, const char* game, const char** why);

// The two sides of a battle in land lnr of the loaded world: the land's owner
// defends when it has a living unit there (else the owner of the first one
// does), the owner of the first living unit of another owner attacks. Units
// of any other owner stand aside (land -8) for the battle, and highestunit
// and highestcom become the last ones in use, as before a host's battle
// (dead units above the last living one fall out of the tables' range, so
// the world is for fighting only, not for saving).
// 1, or 0 when the land is outside 0..499 or does not hold two sides.
int32_t gamebattle(int32_t lnr, int32_t* defender, int32_t* attacker);

// fightbattle with a replay written first, as the host writes one for its
// watcher (0..16): the replay goes into temppath and its path into path.
// 0 when no replay file could be made (nothing is fought).
int32_t recordbattle(int32_t lnr, int32_t defender, int32_t attacker, int32_t castlemode, int32_t seed,
                     int32_t watcher, char* path, int32_t pathsize, battleresult* out);

// Fights the first replay of the file again as a player's replay does (reset
// world, stored checksums, the replay's seed, its turn and hall of fame when
// stored, shown and abortable) into *out; the reader's turn and hall of
// fame are put back afterwards. -1 when every stored checksum matched and the battle stored as many
// as it had rounds for; else the first round whose checksum differed or was
// missing on one side; -2 when the file cannot be read or holds no usable
// replay (the world is then reset).
int32_t replaybattle(const char* path, battleresult* out);
