// Squad queries over the unit and commander tables.
#include "core/squads.h"

#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"

int32_t squadslot = -1;

static int32_t lastsquad = -1;  // what squad2com found last
static int32_t lastcom = -1;

// The slot of commander c's squad list that holds snr, -1 when none (or when
// the commander has no unit).
static int32_t comsquadslot(int32_t c, int32_t snr) {
  if (c < 0 || c >= maxcoms || com[c].unr < 0) return -1;
  for (int32_t i = 0; i < 5; i++)
    if (com[c].squads[i] == snr) return i;
  return -1;
}

int32_t squad2com(int32_t snr) {
  squadslot = -1;
  if (snr == -1) return -1;
  if (snr == lastsquad && lastcom <= highestcom) {
    squadslot = comsquadslot(lastcom, snr);
    if (squadslot >= 0) return lastcom;
  }
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    squadslot = comsquadslot(c, snr);
    if (squadslot >= 0) {
      lastsquad = snr;
      lastcom = c;
      return c;
    }
  }
  return -1;
}

int32_t nbrofsquadunits(int32_t snr) {
  if (snr == -1) return -1;
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp >= 1 && unit[u].snr == snr) n++;
  return n;
}

int32_t firstsquadunit(int32_t snr) {
  if (snr == -1) return -1;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp >= 1 && unit[u].snr == snr) return u;
  return -1;
}

int32_t sumsquadsize(int32_t snr) {
  if (snr == -1) return 0;
  int32_t sum = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp < 1 || x.snr != snr) continue;
    fatalif(x.type < 0 || x.type >= maxmonsters, "sumsquadsize: bad type");
    sum += monster[x.type].size;
  }
  return sum;
}
