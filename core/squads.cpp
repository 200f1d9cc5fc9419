// Squad queries over the unit and commander tables.
#include "core/squads.h"

#include <algorithm>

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

// While the squad map is on: per squad number (as uint16) the first
// commander in table order whose slots hold it and the slot, valid when
// its stamp is the map's.
static int32_t sqmapon = 0;
static uint32_t sqmapstampnow = 0;
static uint32_t sqmapstamp[65536];
static int32_t sqmapcom[65536];
static int8_t sqmapslot[65536];

// Files every commander's squads, the first in table order winning.
void squadmapstart() {
  if (++sqmapstampnow == 0) {
    for (uint32_t& s : sqmapstamp) s = 0;
    sqmapstampnow = 1;
  }
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (com[c].unr < 0) continue;
    for (int32_t i = 0; i < 5; i++) {
      const uint16_t k = static_cast<uint16_t>(com[c].squads[i]);
      if (sqmapstamp[k] == sqmapstampnow) continue;
      sqmapstamp[k] = sqmapstampnow;
      sqmapcom[k] = c;
      sqmapslot[k] = static_cast<int8_t>(i);
    }
  }
  sqmapon = 1;
}

void squadmapstop() { sqmapon = 0; }

// The commander whose squad slots hold snr (the last one found is tried
// first): its cnr with squadslot set, or -1.
int32_t squad2com(int32_t snr) {
  squadslot = -1;
  if (snr == -1) return -1;
  if (snr == lastsquad && lastcom <= highestcom) {
    squadslot = comsquadslot(lastcom, snr);
    if (squadslot >= 0) return lastcom;
  }
  if (sqmapon) {
    squadslot = -1;
    if (snr < -32768 || snr > 32767) return -1;
    const uint16_t k = static_cast<uint16_t>(snr);
    if (sqmapstamp[k] != sqmapstampnow) return -1;
    squadslot = sqmapslot[k];
    lastsquad = snr;
    lastcom = sqmapcom[k];
    return lastcom;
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

// The squad's living units, -1 for squad -1.
int32_t nbrofsquadunits(int32_t snr) {
  if (snr == -1) return -1;
  int32_t n = 0;
  eachsquadunit(snr, [&](int32_t u) {
    if (unit[u].hp >= 1) n++;
    return 0;
  });
  return n;
}

// The squad's first living unit in table order, -1 none.
int32_t firstsquadunit(int32_t snr) {
  if (snr == -1) return -1;
  int32_t first = -1;
  eachsquadunit(snr, [&](int32_t u) {
    if (unit[u].hp >= 1) first = u;
    return first >= 0;
  });
  return first;
}

// Monster sizes of the squad's living units summed.
int32_t sumsquadsize(int32_t snr) {
  if (snr == -1) return 0;
  int32_t sum = 0;
  eachsquadunit(snr, [&](int32_t u) {
    const unit_t& x = unit[u];
    if (x.hp < 1) return 0;
    fatalif(x.type < 0 || x.type >= maxmonsters, "sumsquadsize: bad type");
    sum += monster[x.type].size;
    return 0;
  });
  return sum;
}

// ---- the squad index ----------------------------------------------------------

int32_t sqhead[sqnumbers];
int32_t sqnext[maxunits];
int32_t sqindexon = 0, sqindexcheck = 0, sqindexoff = 0;
static int32_t sqprev[maxunits];
static int16_t sqfiled[maxunits];  // the number a unit is filed under, -1 none
static int32_t sqdepth = 0;

// Takes u out of the list it is filed in.
static void squnfile(int32_t u) {
  const int32_t s = sqfiled[u];
  if (s < 0) return;
  if (sqprev[u] >= 0) sqnext[sqprev[u]] = sqnext[u];
  else sqhead[s] = sqnext[u];
  if (sqnext[u] >= 0) sqprev[sqnext[u]] = sqprev[u];
  sqfiled[u] = -1;
  sqnext[u] = sqprev[u] = -1;
}

// Files u under s in table order (s a valid number).
static void sqfile(int32_t u, int32_t s) {
  int32_t before = -1, at = sqhead[s];
  while (at >= 0 && at < u) {
    before = at;
    at = sqnext[at];
  }
  sqprev[u] = before;
  sqnext[u] = at;
  if (before >= 0) sqnext[before] = u;
  else sqhead[s] = u;
  if (at >= 0) sqprev[at] = u;
  sqfiled[u] = static_cast<int16_t>(s);
}

// Files every unit under its squad number and turns the index on; nested
// starts only count.
void sqindexstart() {
  if (sqdepth++ > 0) return;
  for (int32_t& h : sqhead) h = -1;
  for (int32_t u = 0; u < maxunits; u++) {
    sqnext[u] = sqprev[u] = -1;
    sqfiled[u] = -1;
  }
  // Filed from the top down, each at the front: the lists come out in order.
  for (int32_t u = (highestunit < maxunits ? highestunit : maxunits - 1); u >= 0; u--) {
    const int32_t s = unit[u].snr;
    if (s < 0) continue;
    sqnext[u] = sqhead[s];
    if (sqhead[s] >= 0) sqprev[sqhead[s]] = u;
    sqhead[s] = u;
    sqfiled[u] = static_cast<int16_t>(s);
  }
  sqindexon = !sqindexoff;
}

// Turns the index off when the last nested start ends.
void sqindexstop() {
  if (sqdepth > 0 && --sqdepth > 0) return;
  sqindexon = 0;
}

// Sets the unit's squad number, refiling it while the index is on.
void setsnr(int32_t unr, int32_t snr) {
  fatalif(unr < 0 || unr >= maxunits, "setsnr: bad unr");
  unit[unr].snr = static_cast<int16_t>(snr);
  if (!sqindexon) return;
  squnfile(unr);
  if (unit[unr].snr >= 0) sqfile(unr, unit[unr].snr);
}

// Fatal when the list of snr differs from the units that carry it.
void sqindexverify(int32_t snr) {
  int32_t at = sqhead[snr];
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    if (unit[u].snr != snr) continue;
    fatalif(at != u, "squad index out of step");
    at = sqnext[at];
  }
  fatalif(at >= 0 && at <= highestunit, "squad index out of step");
}

// ---- the census of held squad numbers -------------------------------------------

int32_t heldcensuson = 0, heldcensuscheck = 0, heldcensusoff = 0;
static int32_t heldcount[sqnumbers];        // slots counted per number; all 0 while off
static int16_t heldfiled[maxcoms][5];       // each commander's slots as counted
static uint8_t heldin[maxcoms];             // 1 when the commander is counted
static int32_t heldhighest = -1;            // highestcom at the start
static int32_t heldopened = -1;             // the open commander, -1 none

// The slots of c with a unit are counted as they are now (or not at all).
static void heldfile(int32_t c) {
  heldin[c] = com[c].unr >= 0;
  if (!heldin[c]) return;
  for (int32_t i = 0; i < 5; i++) {
    const int16_t q = com[c].squads[i];
    heldfiled[c][i] = q;
    if (q >= 0 && q < sqnumbers) heldcount[q]++;
  }
}

// Takes c's slots as counted out of the counts.
static void heldunfile(int32_t c) {
  if (!heldin[c]) return;
  for (int16_t q : heldfiled[c])
    if (q >= 0 && q < sqnumbers) heldcount[q]--;
  heldin[c] = 0;
}

// Counts the slots of every commander 0..highestcom with a unit.
void heldcensusstart() {
  fatalif(heldcensuson, "heldcensusstart: nested");
  if (heldcensusoff) return;
  heldhighest = std::min<int32_t>(highestcom, maxcoms - 1);
  for (int32_t c = 0; c <= heldhighest; c++) heldfile(c);
  heldopened = -1;
  heldcensuson = 1;
}

// Takes every commander out of the counts again, leaving them all 0.
void heldcensusstop() {
  if (!heldcensuson) return;
  for (int32_t c = 0; c <= heldhighest; c++) heldunfile(c);
  heldopened = -1;
  heldcensuson = 0;
}

// From now on c's slots are read as they are.
void heldcensusopen(int32_t cnr) {
  if (!heldcensuson) return;
  fatalif(cnr < 0 || cnr > heldhighest || heldopened >= 0, "heldcensusopen: bad cnr");
  heldunfile(cnr);
  heldopened = cnr;
}

// Counts c's slots again as they are now.
void heldcensusclose(int32_t cnr) {
  if (!heldcensuson) return;
  fatalif(cnr != heldopened, "heldcensusclose: bad cnr");
  heldfile(cnr);
  heldopened = -1;
}

// 1 when commander c has a unit and a slot holding snr.
static int32_t comholds(int32_t c, int32_t snr) {
  if (com[c].unr < 0) return 0;
  for (int16_t q : com[c].squads)
    if (q == snr) return 1;
  return 0;
}

// Fatal when the counts differ from the commander table (the open
// commander left out) or held is not the table's answer for snr.
static void heldverify(int32_t snr, int32_t held) {
  static int32_t fresh[sqnumbers];
  for (int32_t& n : fresh) n = 0;
  int32_t walk = 0;
  for (int32_t c = 0; c <= heldhighest; c++) {
    walk |= comholds(c, snr);
    if (c == heldopened || com[c].unr < 0) continue;
    for (int16_t q : com[c].squads)
      if (q >= 0 && q < sqnumbers) fresh[q]++;
  }
  fatalif(walk != held, "held census out of step");
  for (int32_t n = 0; n < sqnumbers; n++) fatalif(fresh[n] != heldcount[n], "held census out of step");
}

// Whether some living commander's slot holds snr.
int32_t squadheld(int32_t snr) {
  if (snr < 0) return 0;
  if (!heldcensuson) {
    for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
      if (comholds(c, snr)) return 1;
    return 0;
  }
  fatalif(std::min<int32_t>(highestcom, maxcoms - 1) != heldhighest, "held census out of step");
  int32_t held = snr < sqnumbers && heldcount[snr] > 0;
  if (!held && heldopened >= 0) held = comholds(heldopened, snr);
  if (heldcensuscheck) heldverify(snr, held);
  return held;
}
