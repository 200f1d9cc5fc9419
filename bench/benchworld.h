// The made-up world of the host benchmarks: lands dealt round the nations,
// a god for each nation, and armies of spearmen.
#pragma once

#include <chrono>
#include <cstdio>

#include "core/create.h"
#include "core/records.h"

namespace benchworld {

constexpr int32_t spearman = 1, leadertype = 34, godtype = 3;

inline double nowms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A commander of owner in lnr with n spearmen in squads of at most 100.
inline void army(int32_t owner, int32_t lnr, int32_t n) {
  const int32_t c = newcom(leadertype, owner);
  if (c < 0) return;
  unit[com[c].unr].lnr = unit[com[c].unr].home = static_cast<int16_t>(lnr);
  for (int32_t slot = 0; n > 0 && slot < 5; slot++) {
    const int32_t s = newsquadnr(owner);
    const int32_t k = n > 100 ? 100 : n;
    com[c].squads[slot] = static_cast<int16_t>(s);
    com[c].sqord[slot] = cs_attack;
    newunits(spearman, owner, k, lnr, s);
    n -= k;
  }
}

// A fresh game of lands 1..lands dealt round the nations, each nation human
// with its god in the capital capitalof(k).
template <class F>
void nationsandgods(int32_t lands, int32_t nations, F capitalof) {
  resetgame(1);
  highestland = lands;
  for (int32_t l = 1; l <= lands; l++) {
    snprintf(land[l].name, namelen, "Land %d", l);
    land[l].owner = land[l].fortholder = static_cast<int8_t>(l % nations);
  }
  for (int32_t k = 0; k < nations; k++) {
    kingdom[k].nation = static_cast<int16_t>(k);
    kingdom[k].controller = ctl_human;
    kingdom[k].capital = static_cast<int16_t>(capitalof(k));
    const int32_t god = newcom(godtype, k);
    unit[com[god].unr].lnr = kingdom[k].capital;
    unit[com[god].unr].ben2 |= ben2_god;
    kingdom[k].king_cnr = static_cast<int16_t>(god);
  }
}

}  // namespace benchworld
