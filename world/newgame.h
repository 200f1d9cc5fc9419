// New game creation: the world built from the chosen map, every played
// nation's start province, god and start, the scenario pass, and the world
// file and first turn files written into a new game directory.
//
// Without screens the nation selection, the map description and the
// settings dialogs are not run: the caller sets the controllers, the map is
// "--mapfile" and the settings come from the options. A bad map or god file
// refuses the game (nothing is written); an inconsistency is fatal.
#pragma once

#include <cstdint>

// cng's results.
constexpr int32_t ng_refused = -1, ng_cancelled = 0, ng_written = 1;

constexpr int32_t newgamenamelen = 99;   // characters of a game name, at most
constexpr int32_t maxsetupunits = 32764; // highestunit must stay below it
constexpr int32_t capitaldefence = 25;
constexpr int32_t capitalresbonus = 40;
constexpr int32_t capitalpopbase = 2950;  // + d100, in tens
constexpr int32_t startgoldper = 200;     // x richness
constexpr int32_t startwalk = 1000;       // steps of the walk to an extra province
constexpr int32_t starttries = 10000;     // tries of a start province before refusing
constexpr int32_t mon_archmage = 244;     // a cheater's god becomes one

// Why the last cng refused ("" after none).
extern char newgameerror[600];
// 1 while the world is being built.
extern uint16_t creatingworld;

// 1 when name may name a new game: 1..99 letters, digits, '_' and '-', not
// "." or "..", nor (in any case) "newlords", "rawsound", "doc", "debug",
// "maps", "mods".
int32_t newgamename(const char* name);
// 1 when a world or turn file of game name opens in the save directory.
int32_t gameexists(const char* name);

// Creates game name (network game: net 1, the gods come from the game's
// directory and an old game is not removed). The kingdoms' controllers and
// AI levels are set by the caller. ng_written, ng_cancelled (no name: the
// nation selection needs the screens; or no map chosen), ng_refused with
// newgameerror. An old game of the name is removed only once the new one
// is complete; a refusal leaves the save directory as it was.
int32_t cng(const char* name, int32_t net);

// 1 when lnr, or a province reachable from it in at most depth steps through
// provinces of kind (0 land, 1 sea, other both), is owned by a nation or
// the special side; lnr itself must be of the kind. 0 for lnr below 1.
int32_t startreach(int32_t lnr, int32_t depth, int32_t kind);
// The capital's population (d100 + 2950, in tens) and resource bonus 40.
// Fatal "capitalpop: bad lnr".
void capitalpop(int32_t lnr);
// Fatal "unit overflow" when highestunit reached 32764; with flag >= 1 also
// "damn inconsistency!" when a commander's unit does not point back.
void unitcheck(int32_t flag);
// The god's ten path levels into the kingdom's pretender levels.
// Fatal "copygodpaths: bad knr".
void copygodpaths(int32_t knr);

// ---- the steps of one nation (newgamestart.cpp) ----------------------------------
// Chooses and takes kingdom k's start province: 1, or 0 with newgameerror.
int32_t setupstartland(int32_t k);
// Makes kingdom k's god (human: its god file from dir; computer: randgod):
// 1, or 0 with newgameerror.
int32_t setupgod(int32_t k, const char* dir);
// The capital's fort, spellbook, sites, start forces and home sites.
void setupstart(int32_t k);
// The extra start provinces of the start-provinces setting.
void extrastartlands();
// Gold, capital scales, gems and the two start messages of every nation.
void startstores();
// The god check of the human nations (unless cheat prevention is off).
void cheatcheck();
