// The turn host: one game taken from turn N to N+1. It reads the world file,
// takes in the orders files, runs the phases in their fixed order and
// writes every nation's turn file, the statistics and, last, the world file.
#pragma once

#include <cstdint>

#include "core/records.h"

// ---- the host's own state, valid during one call of host -------------------------
// Random events the turn's rituals trigger, run first by the events phase.
constexpr int32_t maxspellevents = 100;
struct spellevent_t {
  int16_t event;
  int16_t land;
};
extern spellevent_t spellevents[maxspellevents];
extern int32_t highestspellevent;  // -1 empty

// The turn's sum of magic power used.
extern int16_t magicused;

// Per nation: 1 when its orders file was taken this turn.
extern int16_t orderstaken[maxplayers];
// Per human nation: its kingdom value before any orders file was laid over.
extern int32_t kdvbefore[maxplayers];

// Battles fought in the host this turn.
extern int32_t battlesfought;

// Nanoseconds the turn spent planning for the computer players, fighting
// battles and writing the next turn's files (read by the host benchmark).
struct hosttime_t {
  int64_t ai, battles, files;
};
extern hosttime_t hosttime;

// The fixed word in the world file header's password field; no reader checks it.
constexpr const char* worldfileword = "hearth";

// ---- host.cpp ------------------------------------------------------------------------
// Resolves one turn of game gamename in the save directory. turn is the turn
// the caller read (-1 from the server); the world file's own turn is used.
// A missing, foreign or damaged world file is fatal and changes no file.
void host(const char* gamename, int32_t turn);

// ---- intake.cpp ----------------------------------------------------------------------
// Takes in nation knr's orders file, or sends it the message that says why
// not: 1 taken, 0 refused (the world is then exactly as before).
int32_t takeorders(const char* gamename, int32_t gamenbr, int32_t knr);

// ---- smallphases.cpp -----------------------------------------------------------------
void host_init();
void host_cheatcheck();
void host_ai();
void host_messages();
// Delivers letter slot slot of sender to recipient.
void deliverpmsg(int32_t sender, int32_t slot, int32_t recipient);
void host_addstats(const char* gamename);
// The statistics file "stats.txt" of the game; fatal "error creating statfile".
void writestatfile(const char* gamename);
