// Permanent wounds of units: the severe random affliction, cures, and the
// return of a changed shape to the unit's own form (randaffliction, the
// common one, is with the unit creation in core/create.h).
#pragma once

#include <cstdint>

// One severe affliction at random. Fatal "randaffliction2: bad unr",
// "randaffliction2: bad mnr".
void randaffliction2(int32_t unr);
// Cures at most one affliction by chance; 1 when one was cured.
int32_t cureoneaffliction(int32_t unr);
// The full healing pass.
void healafflictions(int32_t unr);
// healafflictions, then cureoneaffliction until it fails.
void cureafflictions(int32_t unr);
// A living unit with ability 195 becomes that type, keeping half of the hit
// points it had lost.
void revertshape(int32_t unr);
