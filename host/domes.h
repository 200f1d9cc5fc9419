// Province enchantments and the domes that guard a province against rituals.
// The casts are the family landench and the test passdome (host/rituals.h).
#pragma once

#include <cstdint>

// The domes passdome tries, in the order it tries them.
struct dome_t {
  int32_t ench;       // enchantment number
  const char* spell;  // the compiled-in spell that lays it
};
constexpr int32_t ndomes = 6;
extern const dome_t domes[ndomes];

// Enchantment numbers of the domes.
constexpr int32_t ench_firedome = 60, ench_solidairdome = 61, ench_frostdome = 62;
constexpr int32_t ench_astraldome = 64, ench_forestdome = 66, ench_corruptiondome = 67;

// One ritual family that lays a province enchantment.
struct landenchfamily_t {
  int32_t effect;     // effect - 10000
  int32_t turns;      // turns it lasts
  int32_t pergem;     // 1: each extra gem adds a turn
  const char* kind;   // "land", "qland" or "pland" in the bad-target line
  const char* made;   // "land ", "qland" or "pland" in the creation line
};
constexpr int32_t nlandenchfamilies = 6;
extern const landenchfamily_t landenchfamilies[nlandenchfamilies];
