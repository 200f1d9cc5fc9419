// Spell scores: the best target square of a spell, the value of a spell
// striking one unit, and the per-turn answers both lean on. Unit scores
// draw no random numbers and change nothing, so squares' sums are memoised
// within one target scan.
#pragma once

#include <cstdint>

// The best target square (*x, *y) for spellnr and its score.
// Fatal "spellscore: bad caster", "spellscore: bad unr".
int32_t spellscore(int32_t cnr, int32_t spellnr, int32_t round, int32_t* x, int32_t* y);
// Value for the caster's side of spellnr striking unit unr.
// Fatal "spellunitscore: bad unr".
int32_t spellunitscore(int32_t cnr, int32_t spellnr, int32_t unr, int32_t round);

// Forgets the per-turn answers; every side's turn start and the battle start
// call it.
void clearspellaicache();
// Empties the square memo of the target scan.
void clearsquarememo();
// Brackets one pass of weighing spells, within which no unit changes:
// repeated land-wide questions are answered from a memo that the outermost
// endscoring forgets. Nested pairs are allowed.
void beginscoring();
void endscoring();

// Supporting queries over the living units of land lnr.
int32_t enemycasters(int32_t owner, int32_t lnr);
int32_t enemymissiles(int32_t owner, int32_t lnr);
int32_t threatinland(int32_t owner, int32_t lnr, uint32_t mflags, uint32_t benmask, uint32_t ben2mask,
                     int32_t fx, int32_t path);
int32_t ownkindratio(int32_t owner, int32_t lnr, uint32_t mflags, uint32_t benmask);
int32_t enemykindratio(int32_t owner, int32_t lnr, uint32_t mflags, uint32_t benmask);
// Units of unr's owner (unr included) / of other owners within r squares.
int32_t friendsnear(int32_t unr, int32_t r);
int32_t enemiesnear(int32_t unr, int32_t r);
