// The table behind the game's random generator and the file checksum.
#pragma once

#include <cstdint>

// The first 500 outputs of the GNU C library's random() after srandom(1),
// then 0xffffffff (-1) as the end mark.
constexpr int32_t randtabsize = 500;
extern const uint32_t randtab[randtabsize + 1];
