// The income phase: pillage, gold and gem income, taxes, unrest and
// patrols; and the per-land unit index the economy phases share.
//
// The phases themselves (h_inc here, h_sd and host_scales in
// host/vyrlance.h, host_vyrlancefx and host_featfx in host/sitefx.h,
// host_starve in host/supply.h) are declared in host/phases.h.
#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"
#include "core/runtime.h"

// ---- the per-land unit index -----------------------------------------------------
// The units alive in each land 1..maxlands-1 when the index was built, in
// table order, so that a phase that asks about the units of every land walks
// each land once instead of the whole table per land. An entry may have died
// or left since: walkers test each unit. Units made in a land afterwards are
// not filed until the land is marked (touch) and walked again.
class landunits {
 public:
  // Files every living unit 0..highestunit by its land and turns the index on.
  void build();
  // Turns the index off: walks go over the whole table again.
  void stop() { on = 0; }
  // Units may have been made in land lnr: the next walk of it refiles it.
  void touch(int32_t lnr);
  // Calls f(u) for the units 0..highestunit alive in land lnr, in table
  // order (over the whole table while the index is off). Fatal
  // "landunits: bad lnr" outside 0..499.
  template <class F>
  void each(int32_t lnr, F f) {
    fatalif(lnr < 0 || lnr >= maxlands, "landunits: bad lnr");
    if (!on) {
      for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
        if (unit[u].hp >= 1 && unit[u].lnr == lnr) f(u);
      return;
    }
    if (stale[lnr]) refile(lnr);
    for (const int32_t u : lists[lnr])
      if (u <= highestunit && unit[u].hp >= 1 && unit[u].lnr == lnr) f(u);
  }
  int32_t active() const { return on; }

 private:
  void refile(int32_t lnr);
  int32_t on = 0;
  std::vector<int32_t> lists[maxlands];
  uint8_t stale[maxlands] = {};
};
extern landunits econunits;

// The index on for the life of a scope.
struct landunitsscope {
  landunitsscope() { econunits.build(); }
  ~landunitsscope() { econunits.stop(); }
  landunitsscope(const landunitsscope&) = delete;
  landunitsscope& operator=(const landunitsscope&) = delete;
};

// ---- pillage ---------------------------------------------------------------------
// Ability numbers the pillage strength reads.
constexpr int32_t ab_pillage = 131;

// The pillage strength of one unit: size, twice ability 131, half of its
// fear, and +2 for a flying type, else +1 for action points 15 or more.
// Fatal "unitpillstr: bad unr".
int32_t unitpillstr(int32_t unr);
// The commander's own pillage strength plus that of its squads' living
// units in its land. Fatal "compillstr: bad cnr".
int32_t compillstr(int32_t cnr);

