// Squad queries: a squad is the living units carrying its number, led by the
// commander whose five squad slots hold that number. -1 is no squad.
#pragma once

#include <cstdint>

// The slot 0..4 in which the last squad2com found its squad, -1 when none.
extern int32_t squadslot;

// The commander with a unit whose squad slots hold snr, -1 none; sets
// squadslot. The commander found last is tried first.
int32_t squad2com(int32_t snr);

// The number of the squad's living units, -1 for squad -1.
int32_t nbrofsquadunits(int32_t snr);

// The squad's first living unit in table order, -1 none (and for -1).
int32_t firstsquadunit(int32_t snr);

// The sum of the monster sizes of the squad's living units.
int32_t sumsquadsize(int32_t snr);
