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
extern uint32_t rosterchanges;  // counts every change of the list's layout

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
    if (w != rostercount) rosterchanges++;
    rostercount = w;
    return;
  }
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (aliveinbattle(unit[u], lnr) && f(u)) return;
}

// Steps through the units 0..highestunit alive in lnr in table order while
// the step's own work may file or drop units: with the roster on it keeps
// its place in the list and finds it again after a change; the caller tests
// each unit (dropped entries may still be met).
struct rosterwalk {
  int32_t u = -1, p = -1;
  uint32_t seen = 0;
  bool filed;
  explicit rosterwalk(int32_t land) : filed(rosteron && land == rosterland) {
    if (filed && rostercheck) rosterverify();
  }
  int32_t next() {
    if (!filed) {
      u = u + 1 <= highestunit && u + 1 < maxunits ? u + 1 : -1;
      return u;
    }
    if (p < 0 || seen != rosterchanges) {
      int32_t lo = 0, hi = rostercount;  // the first entry above u
      while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (rosterunits[mid] <= u) lo = mid + 1;
        else hi = mid;
      }
      p = lo;
      seen = rosterchanges;
    } else {
      p++;
    }
    u = p < rostercount && rosterunits[p] <= highestunit ? rosterunits[p] : -1;
    return u;
  }
};

struct rosterscope {
  explicit rosterscope(int32_t lnr) { rosterstart(lnr); }
  ~rosterscope() { rosterstop(); }
  rosterscope(const rosterscope&) = delete;
  rosterscope& operator=(const rosterscope&) = delete;
};
