// A unit's own four special-ability slots as battle effects change them.
#pragma once

#include <cstdint>

// Puts ability fx into one of the unit's slots: a slot already holding fx
// gets value added (add 1) or keeps the larger (add 0); else the first slot
// whose kind or value is 0 takes it. The slot, or -1 when the unit is
// negative or all four slots are busy.
int32_t addunitfx(int32_t unr, int32_t fx, int32_t value, int32_t add);
