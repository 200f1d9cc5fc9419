// Helpers of the enchantment tests: a global enchantment put in force, the
// texts a nation was told and a comparison of generator states.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/rnd.h"
#include "core/spells.h"

// Global enchantment n of owner in force for turns with might (made by
// spell 1); its slot.
inline int32_t fx_globalench(int32_t n, int32_t owner, int32_t turns = 1000, int32_t might = 0) {
  const int32_t e = newench(n, -1, -1, turns);
  ench[e].eowner = static_cast<int16_t>(owner);
  ench[e].emight = static_cast<int16_t>(might);
  ench[e].eextra = 1;
  return e;
}

// The texts of nation k's messages, in order.
inline std::vector<std::string> fx_texts(int32_t k) {
  std::vector<std::string> v;
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].recipient == k) v.push_back(msg[m].text);
  return v;
}

// 1 when the generator states a and b are the same.
inline bool fx_samestate(const rndstate& a, const rndstate& b) {
  return a.index == b.index && a.shift == b.shift && a.xorword == b.xorword;
}
