// Small integer helpers shared by the rules.
#pragma once

#include <cstdint>
#include <limits>

// A 64-bit intermediate held to the int32_t range (the rules sum in 64 bits
// and store 32).
inline int32_t clamp32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
