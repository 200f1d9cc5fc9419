// The battlefield grid: squares of up to six units of one owner, putting a
// unit into a square and taking it out, the placement of both armies at the
// start of a battle, the squad queries of orders and morale, ammunition and
// the item check after a change of form.
#pragma once

#include <cstdint>

constexpr int32_t bgcols = 80, bgrows = 200, bgslots = 6;
constexpr int32_t squarecapacity = 6;  // size points per square

// Unit numbers per square, -1 empty; the slots of a square fill from the
// first and all its units have one owner. Only bgw x bgh is in use.
extern int16_t bg[bgcols][bgrows][bgslots];
// 1 for an obstacle square (from the battle map).
extern uint8_t bgobst[bgcols][bgrows];
extern int32_t bgw, bgh;

// The squad placed last in a wide formation block and that block's size.
extern int32_t lastplacedsquad, lastplacedh, lastplacedw;

// 1 when (x, y) lies inside the field in use.
inline int32_t onfield(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < bgw && y < bgh; }

// Puts a unit into square (x, y), clamped to 1..bgw-2, 1..bgh-2: 1 placed;
// -2 another owner's square; -3 too much size; -4 obstacle; -1 no free slot.
// Fatal "deploy: bad unr", "deploying dead guy".
int32_t deploy(int32_t unr, int32_t x, int32_t y);
// Takes the unit out of its square (later slots move down); position -1, -1.
void removefrombg(int32_t unr);
// Takes the unit out of square (x, y) only, leaving its position fields.
void removefromsquare(int32_t unr, int32_t x, int32_t y);

// Random walks from (x, y) until a square takes the unit; placenear keeps it
// on its own half. 1 placed, 0 when no square of the allowed area could
// take it (the unit stays off the field; logged).
int32_t placenear(int32_t unr, int32_t x, int32_t y, int32_t rightside);
int32_t placeanywhere(int32_t unr, int32_t x, int32_t y);
// Places the unit into a growing block around (x, y) on its own side.
// Fatal "no space left on bg".
void placeinformation(int32_t unr, int32_t x, int32_t y, int32_t rightside);

// Sum of monster sizes / number of units in the square (up to the first
// empty slot).
int32_t squaresize(int32_t x, int32_t y);
int32_t squareunitcount(int32_t x, int32_t y);
// 0 when fewer squares of the 3 x 3 block around the unit hold its owner's
// units than other owners'; else 1 (also for unr -1).
int32_t notoutnumbered(int32_t unr);
// Volume and pan of a sound on a square.
int32_t squarevolume(int32_t x, int32_t y);
int32_t squarepan(int32_t x, int32_t y);

// Squads (sumsquadsize, firstsquadunit, nbrofsquadunits and squad2com are in
// core/squads.h).
// firstsquadunit from a snapshot: snapsquadfirsts records every squad's
// first living unit; snapfirst answers from it until the next snapshot (valid
// while no unit's hit points, squad or highestunit change).
void snapsquadfirsts();
int32_t snapfirst(int32_t snr);
// One of the squad's first 20 living units in the battle land, by rnd; -1.
int32_t randsquadunit(int32_t snr);
void marksquadacted(int32_t snr);
// Sum of the living units' morale loss, each at most 50; -1 for squad -1.
int32_t sumsquadmor(int32_t snr);

// Places one side's living units in the land by their formations; 1.
int32_t autoplacement(int32_t side, int32_t lnr, int32_t rightside);

// Checks the commander's items against the unit's current item slots; an
// item that no longer fits is re-equipped elsewhere or, when that fails,
// dropped on the field (mode 1), put into the treasury (mode 2) or lost.
void checkitemslots(int32_t unr, int32_t mode);
// Clears the item's flag words from the commander's unit.
void removeitemflags(int32_t cnr, int32_t inr);
// Drops an item (1..399) among the battle's found items for owner. It is
// lost to anyone (owner -1) with 90% when it curses its bearer, or with
// (construction level + 1) x 15 percent, unless it can never be lost. 1 when
// stored.
int32_t addfounditem(int32_t inr, int32_t owner);
