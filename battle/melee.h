// Melee: one unit's attack into an adjacent square, changes of form and
// whether two units face each other.
#pragma once

#include <cstdint>

// One melee attack of unr into square (x, y): the defenders' passive
// defences, trampling, then every melee weapon with its attacks, repels,
// chained and area weapons and the victims' retaliations. Returns the
// number of attacks that hit; -1 repelled before any hit; -2 hurt by a
// repel before any hit; 0 nothing hit (also when awe stopped it).
// Fatal "atkman: bad unr", "atkman: bad m1", "attackman: bad vic".
int32_t atkman(int32_t unr, int32_t x, int32_t y);

// Turns the unit into its other form (ability 193): 1 done, 0 refused.
// Fatal "shapechange: bad unr" for a negative unit.
int32_t shapechange(int32_t unr);

// 1 when a and b stand in one column or face each other across columns;
// 0 otherwise or when either is negative.
int32_t faceeachother(int32_t a, int32_t b);
