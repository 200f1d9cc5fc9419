// Millisecond clocks and sleeping. Both clocks are monotonic wall clocks.
#pragma once

#include <cstdint>

// Remembers the current tick count as the base of getticks(); called once.
void initticks();

// Milliseconds since initticks(), wrapping like a 32-bit tick counter.
uint32_t getticks();

// Milliseconds since the program started.
int32_t clockms();

// Sleeps ms milliseconds; a negative value sleeps 0.
void mysleep(int32_t ms);
