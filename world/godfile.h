// The pretender-god file: "%s/newlords/%s.2h" (the save directory, the
// nation's stem), written by the designer and vyr2tool god and read by new
// game creation. Header ("newlords", game -1, turn 0, orders kind, realm
// the nation, the design's password), the god's unit, its commander, the
// vyr record, i32 home fort, i32 123, checksum.
#pragma once

#include <cstdint>

constexpr const char* goddir = "newlords";
constexpr int32_t godfilegame = -1;
constexpr int32_t godfilemark = 123;

// The three refusals of a god file, and why the last read refused.
constexpr const char* godnofile = "failed to load god";
constexpr const char* godbadcrc = "2h God-file for %s is corrupted";
constexpr const char* godcorrupt = "corrupted newlord file";
extern char godfileerror[300];

// Writes nation's god file from commander cnr (its unit), vyr record v and
// the castle fort, with password (null none), in directory dir of the save
// directory (goddir for a local game). Fatal on a write failure.
void writegodfile(const char* dir, int32_t nation, int32_t cnr, int32_t v, int32_t fort,
                  const char* password);

// Reads nation k's god file from directory dir into new unit and commander
// slots (linked, unit owner k) and vyr record k; *fortout the home fort,
// passwords[k] the file's password. Refuses a file that does not open,
// fails its checksum, ends early or lacks the 123, and a design out of its
// ranges (form, strength, paths, scales, theme, castle, items or squads on
// the god): the commander, or -1 with godfileerror set and the world's
// counters as before.
int32_t readgodfile(const char* dir, int32_t k, int32_t* fortout);
