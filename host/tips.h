// Tips shown on the waiting screen while a turn is hosted.
#pragma once

#include <cstdint>

constexpr int32_t nkeyboardtips = 10;  // real entries, before "end"
constexpr int32_t nplaytips = 88;

// Hints on keys and mouse; the entry after the last is "end".
extern const char* const keyboardtips[nkeyboardtips + 1];

// Hints on the rules of play; the entry after the last is "end".
extern const char* const playtips[nplaytips + 1];
