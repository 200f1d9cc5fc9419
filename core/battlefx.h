// Clearing a unit's battle states.
#pragma once

#include <cstdint>

// Keeps only the lasting bits of the unit's three state words and removes
// the resistances a battle gave it from its own ability slots.
void clearbattlefx(int32_t unr);
