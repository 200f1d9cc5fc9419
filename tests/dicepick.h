// Puts the game generator where the next draws come out as a test wants:
// the rule's dice become inputs of a table row instead of luck.
#pragma once

#include <cstdint>

#include "core/rnd.h"

constexpr int32_t dicetabsize = 500;  // entries of the generator's table
constexpr int32_t dicemaxshift = 16;
constexpr int32_t dicexorwords = 4096;  // only the low 12 bits reach a result

// Walks generator states in a fixed order until draws() (which makes the
// draws the rule will make, in its order) answers true, and leaves the
// generator in that state. false when no state does.
template <class F>
bool pickdice(F draws) {
  for (int32_t xw = 0; xw < dicexorwords; xw++)
    for (int32_t sh = 0; sh <= dicemaxshift; sh++)
      for (int32_t i = 0; i < dicetabsize; i++) {
        const rndstate s{i, sh, xw};
        setrndstate(s);
        if (draws()) {
          setrndstate(s);
          return true;
        }
      }
  return false;
}
