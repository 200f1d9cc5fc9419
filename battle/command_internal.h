// What the command phase files share.
#pragma once

#include <cstdint>

#include "core/records.h"

// The unit of commander c, or -1.
inline int32_t comunit(int32_t c) {
  const int32_t u = com[c].unr;
  return (u >= 0 && u <= highestunit) ? u : -1;
}
