// Small tests shared by the computer player's army and task passes.
#pragma once

#include <cstdint>

#include "core/records.h"

// Abilities the task passes read.
constexpr int32_t ab_seduction = 210, ab_assassin = 213;

// 1 when commander slot c has a living unit owned by knr.
inline int32_t aicomof(int32_t c, int32_t knr) {
  if (c < 0 || c >= maxcoms) return 0;
  const int32_t u = com[c].unr;
  return u >= 0 && u < maxunits && unit[u].hp > 0 && unit[u].owner == knr;
}

// The land commander c stands in (c must have a unit).
inline int32_t aicomland(int32_t c) { return unit[com[c].unr].lnr; }

// 1 when knr both owns land lnr and holds its fort.
inline int32_t aiownsholds(int32_t knr, int32_t lnr) {
  return lnr >= 0 && lnr < maxlands && land[lnr].owner == knr && land[lnr].fortholder == knr;
}

// Calls f(n) for the neighbours of lnr in list order; a value below 1 ends.
template <class F>
void eachneighbour(int32_t lnr, F f) {
  for (int32_t i = 0; i < landnbrs; i++) {
    const int32_t n = landgeo[lnr].nbrs[i];
    if (n < 1 || n >= maxlands) return;
    if (f(n)) return;
  }
}
