// The battle roster: while a battle runs, the units that may be alive in
// the battle land, in table order, so that searches over the fighting
// units skip the rest of the table. Entries that are no longer alive there
// are dropped as walks meet them; whatever brings a unit to life or into
// the land (rosteradd) files it again.
#pragma once

#include <cstdint>

#include "core/records.h"

extern int32_t rosteron;
extern int32_t rosterland;
// Tests set it: every walk is compared with the unit table and a unit
// alive in the land but missing stops the program ("roster out of step").
extern int32_t rostercheck;

// Files every unit 0..highestunit alive in lnr and turns the roster on;
// rosterstop turns it off. Nested starts count.
void rosterstart(int32_t lnr);
void rosterstop();
// The unit may have come to life or into the battle land.
void rosteradd(int32_t unr);

void rosterverify();

inline int32_t aliveinbattle(const unit_t& u, int32_t lnr) { return u.lnr == lnr && u.hp >= 1; }

extern int32_t rosterunits[maxunits];  // ascending
extern int32_t rostercount;
extern uint8_t rosterfiled[maxunits];

// Calls f(u) for the units 0..highestunit alive in lnr (the battle land
// while the roster is on), in table order, until f returns nonzero. f must
// not change units. With the roster on, the walk drops what it passes that
// is no longer alive there.
template <class F>
void eachalive(int32_t lnr, F f) {
  if (rosteron && lnr == rosterland) {
    if (rostercheck) rosterverify();
    int32_t w = 0, r = 0;
    for (; r < rostercount; r++) {
      const int32_t u = rosterunits[r];
      if (!aliveinbattle(unit[u], lnr)) {
        rosterfiled[u] = 0;
        continue;
      }
      rosterunits[w++] = u;
      if (u <= highestunit && f(u)) {
        r++;
        break;
      }
    }
    while (r < rostercount) rosterunits[w++] = rosterunits[r++];
    rostercount = w;
    return;
  }
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (aliveinbattle(unit[u], lnr) && f(u)) return;
}

struct rosterscope {
  explicit rosterscope(int32_t lnr) { rosterstart(lnr); }
  ~rosterscope() { rosterstop(); }
  rosterscope(const rosterscope&) = delete;
  rosterscope& operator=(const rosterscope&) = delete;
};
