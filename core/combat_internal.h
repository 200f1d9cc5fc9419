// What the combat value files share: the view of one unit that the
// getters and the status predicates read.
#pragma once

#include <cstdint>

#include "core/queries.h"
#include "core/records.h"
#include "core/tables.h"

// What the getters read about one unit, looked up once.
struct who : unitview {
  int32_t lnr;   // its land, -1 off the map
  int32_t cold;  // the land's cold scale, 0 off the map
  int32_t sea;   // 1 in a sea land
};

// The unit's view with its land, the land's cold scale and whether it is
// sea; fatal badunr / badm for a bad unit or type.
inline who lookup(int32_t unr, const char* badunr, const char* badm) {
  who w{viewunit(unr, badunr, badm), 0, 0, 0};
  w.lnr = w.u->lnr >= 0 && w.u->lnr < maxlands ? w.u->lnr : -1;
  if (w.lnr >= 0) {
    w.cold = land[w.lnr].scales[scale_cold];
    w.sea = (landgeo[w.lnr].terrain & ter_sea) != 0;
  }
  return w;
}

// 1 for an amphibious or aquatic type (or the viewed unit's type).
inline int32_t waterborn(const monster_t& m) { return (m.flags & (mf_amphibian | mf_aquatic)) != 0; }
inline int32_t waterborn(const who& w) { return waterborn(*w.m); }
