// Battles in the host: who attacks and who defends in a land, the world
// parked around the battle, the seeds and replays, the battle fought by the
// engine, and the phase that fights every battle left in every land.
// host_battles, the phase itself, is declared in host/phases.h.
#pragma once

#include <cstdint>

// Modes of host_battle.
constexpr int32_t hb_field = 0;   // an ordinary battle
constexpr int32_t hb_storm = 1;   // the storming of the land's fortress
constexpr int32_t hb_forced = 2;  // forced by a ritual or a monster: a third party attacks besiegers

// A nation that may watch the next battle although it takes no part (-1
// none); host_battle reads it and sets it back to -1 at once.
extern int16_t battlewatcher;
// While set every nation watches (the arena's death matches).
extern int16_t arenafight;

// Fights the battle in land lnr (0..499, else fatal "host_battle: bad lnr").
// report 0 writes no result messages (the caller writes its own); showland
// is the land named on screen and in the replays. Returns 0 when nobody
// attacks, else the battle's seed, or -1 when the land was taken without a
// fight or no seed was drawn (replays off).
int32_t host_battle(int32_t lnr, int32_t mode, int32_t report, int32_t showland);

// Seeds of the last 40 battles of this process, and the next slot written.
constexpr int32_t seedring = 40;
extern int32_t lastseeds[seedring];
extern int32_t lastseedpos;
// A battle seed for the next battle: non-zero and none of lastseeds; it
// goes into the ring.
int32_t drawbattleseed();
