// The monthly health of units: experience, healing, disease, recuperation,
// blessings and reverting shapes. The phase hallelujah is declared in
// host/phases.h.
#pragma once

#include <cstdint>

// The monthly health of one living unit (a dead one is left alone).
// Fatal "healunit: bad unr".
void healunit(int32_t unr);
