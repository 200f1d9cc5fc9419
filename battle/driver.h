// The battle driver: the round loop with its order of sides, the seed draws
// that keep shown and hidden runs in step, the per-round checksums, the end
// test, the choice of the battle map, castle towers and the overkill test.
#pragma once

#include <cstdint>

// Fights the battle set up by initbtl: the winning side, -2 when nobody is
// left, -1 when the viewer aborted.
int32_t dobatl(int32_t defender, int32_t attacker, int32_t hidden, int32_t abortable, int32_t titleland);
// The first round whose checksum disagreed with a stored one during the
// last dobatl, -1 when none did.
extern int32_t btlinconsistent;
// Checksum of the battle state (units, commanders, the generator's next value).
uint32_t battlechecksum();
// The one owner left on the field, -1 while several are, -2 when none.
int32_t battlewinner();
// 1 when the side overwhelms its enemies in the battle land.
int32_t calcoverkill(int32_t side);
// Registers the castle's towers from the map's tower cells.
void placetowers(int32_t defender);
// At debug level 2: every unit's commander link must point back. Fatal
// "damn inconsistency!".
void battle_incheck();
// The battle map file for the battle land and btlfort.
const char* battlemapfile(int32_t lnr);
