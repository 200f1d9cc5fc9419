// The battle roster: the units that may be alive in the battle land.
#include "core/roster.h"

#include <algorithm>

#include "core/runtime.h"

int32_t rosteron = 0, rosterland = -1, rostercheck = 0;

int32_t rosterunits[maxunits];
int32_t rostercount = 0;
uint8_t rosterfiled[maxunits];
uint32_t rosterchanges = 0;
static int32_t depth = 0;

// Files the units alive in lnr in table order and turns the roster on;
// nested starts only count.
void rosterstart(int32_t lnr) {
  if (depth++ > 0) return;
  rostercount = 0;
  std::fill(std::begin(rosterfiled), std::end(rosterfiled), uint8_t(0));
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (aliveinbattle(unit[u], lnr)) {
      rosterunits[rostercount++] = u;
      rosterfiled[u] = 1;
    }
  rosterland = lnr;
  rosteron = 1;
  rosterchanges++;
}

// Turns the roster off when the last nested start ends.
void rosterstop() {
  if (depth > 0 && --depth > 0) return;
  rosteron = 0;
  rosterland = -1;
}

// Files the unit in table order unless it is filed (or the roster is off).
void rosteradd(int32_t unr) {
  if (!rosteron || unr < 0 || unr >= maxunits || rosterfiled[unr]) return;
  int32_t* at = std::lower_bound(rosterunits, rosterunits + rostercount, unr);
  std::copy_backward(at, rosterunits + rostercount, rosterunits + rostercount + 1);
  *at = unr;
  rostercount++;
  rosterchanges++;
  rosterfiled[unr] = 1;
}

// Fatal when a unit alive in the battle land is not filed.
void rosterverify() {
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    fatalif(aliveinbattle(unit[u], rosterland) && !rosterfiled[u], "roster out of step");
}
