// Battle replays ("%s/%d_%d.vcr" in the temporary directory) and the
// temporary forces file that parks the units a battle does not involve.
//
// Readers return 1 (or a count), 0 or a negative value when the file is
// damaged, with readfail (serial.h) naming the section; they never stop the
// program on file content, because replays arrive inside turn files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/records.h"

// The battle's checksum table: the set-up checksum, then one per round.
// Kept here until the battle driver holds it.
constexpr int maxbtlchecks = 75;
extern int32_t btlchecks[maxbtlchecks];

// The eight battle values stored at the head of a replay.
struct vcrparams {
  int32_t land, defender, attacker, castle, seed, laststandatt, laststanddef, eighth;
};

constexpr int32_t vcrcheckmagic = 88288;  // opens the checksum block
constexpr int32_t vcrcheckend = 123678;   // closes it
constexpr int32_t tmpflmagic = 5533;      // opens the parked forces

// Creates p's next free replay file and writes the battle's start state.
// Returns the open file (finish it with writechecksums and then
// closegamefile(f, 0)), or null when all 999 names are taken.
// Fatal "crvcr: bad vcrgod" for p outside 0..16, "crvcr: can't open PATH:
// REASON" when the file cannot be created. The file is written for keeps:
// the name appears only when it is finished.
FILE* crvcr(int32_t p, int32_t land, int32_t defender, int32_t attacker, int32_t castle,
            int32_t seed, int32_t laststandatt, int32_t laststanddef, int32_t eighth);

// Writes the checksum block from btlchecks (its leading non-zero entries),
// then the block of the turn and the hall of fame.
void writechecksums(FILE* f);

// Moves past the n-th whole marker (n from 0) found from the stream's
// position, leaving the stream at its second half. 1 found, 0 not found.
// Callers start after the turn body (turnbodyend), so no text inside the
// body can shift the count.
int findvcr(int32_t n, FILE* f);

// After findvcr: the first three battle values. 1, or 0 when damaged.
int readvcrheader(int32_t* land, int32_t* defender, int32_t* attacker, FILE* f);

// After findvcr: the eight values and the lands, and with whole set also
// the kingdoms, spellbooks, units, commanders and enchantments. 1 or 0.
int readvcr(vcrparams* out, int whole, FILE* f);

// Reads the checksum block into btlchecks: the count, -1 for a replay
// without checksums (table cleared), -2 for a damaged block (table cleared).
int32_t readchecksums(FILE* f);

// What a battle reads besides the records of a replay: the turn (seasonal
// hit points) and the hall of fame (a famous commander who falls keeps his
// slot). Written after the checksum block; a replay without it reads as
// before (present 0) and fights with the reader's own values.
constexpr int32_t vcrextramagic = 61777;  // opens the block
constexpr int32_t vcrextraend = 61778;    // closes it
struct vcrextra {
  int32_t present = 0;
  int32_t turn = 0;
  int32_t hofsize = 0;
  int16_t hof[15] = {};
};

// After readchecksums: reads the block when it follows, else leaves the
// stream where it stood. 1 read, 0 none (out->present 0).
int readvcrextra(FILE* f, vcrextra* out);

// Puts a read block's turn and hall of fame in force (nothing when not
// present) and returns what was in force before, for putting back after
// the battle with the same call.
vcrextra usevcrextra(const vcrextra& x);

// Removes the replay files of every nation from the temporary directory.
void deletevcrs();

// The forces not fighting in land: written by sf, laid back by loadfor.
// sf's write error is fatal "sf: Write error! Disc full?".
void sf(int32_t land, FILE* f);
int loadfor(FILE* f);

// The records sf wrote, as they were, in the file's order.
struct parkedforces {
  std::vector<int32_t> unr, cnr;
  std::vector<unit_t> units;
  std::vector<com_t> coms;
};
// sf that also keeps a copy of what it wrote in keep.
void sfcopy(int32_t land, FILE* f, parkedforces* keep);
// loadfor from the copy instead of the file: the same tables, highest
// counters and refusals as reading the file sf wrote.
int loadforcopy(const parkedforces& p);
