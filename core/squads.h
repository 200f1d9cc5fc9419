// Squad queries: a squad is the living units carrying its number, led by the
// commander whose five squad slots hold that number. -1 is no squad.
#pragma once

#include <cstdint>

#include "core/records.h"

// The slot 0..4 in which the last squad2com found its squad, -1 when none.
extern int32_t squadslot;

// The commander with a unit whose squad slots hold snr, -1 none; sets
// squadslot. The commander found last is tried first.
int32_t squad2com(int32_t snr);

// Between squadmapstart and squadmapstop squad2com looks squads up in a map
// of the commander table made at the start: only for spans in which no
// commander's unit, squad slots or highestcom change.
void squadmapstart();
void squadmapstop();
// Keeps the squad map on for a scope.
struct squadmapscope {
  squadmapscope() { squadmapstart(); }
  ~squadmapscope() { squadmapstop(); }
  squadmapscope(const squadmapscope&) = delete;
  squadmapscope& operator=(const squadmapscope&) = delete;
};

// The number of the squad's living units, -1 for squad -1.
int32_t nbrofsquadunits(int32_t snr);

// The squad's first living unit in table order, -1 none (and for -1).
int32_t firstsquadunit(int32_t snr);

// The sum of the monster sizes of the squad's living units.
int32_t sumsquadsize(int32_t snr);

// ---- the squad index ----------------------------------------------------------
// While a battle runs the squads' units are also kept in one list per squad
// number, in table order, so that squad queries walk a squad instead of the
// whole unit table. While it is on, every change of a unit's squad goes
// through setsnr.

constexpr int32_t sqnumbers = 32768;
extern int32_t sqhead[sqnumbers];  // first unit filed under the number, -1 none
extern int32_t sqnext[maxunits];   // the next unit of the same number, -1 none
extern int32_t sqindexon;
// Tests set it: every walk is compared with a walk over the whole table and
// a difference stops the program ("squad index out of step").
extern int32_t sqindexcheck;
// Tests set it: sqindexstart leaves the index off, so walks go over the
// table (to compare a run with the index against one without).
extern int32_t sqindexoff;

// Files every unit 0..highestunit under its squad number and turns the index
// on; sqindexstop turns it off. Nested starts count.
void sqindexstart();
void sqindexstop();
// Sets a unit's squad number, keeping the index when it is on.
void setsnr(int32_t unr, int32_t snr);
// With sqindexcheck: stops the program when the list of snr differs from
// the table.
void sqindexverify(int32_t snr);

// Calls f(u) for the units 0..highestunit whose squad number is snr, in
// table order, until f returns nonzero; whatever their hit points. f may
// take u itself out of the squad.
template <class F>
void eachsquadunit(int32_t snr, F f) {
  if (sqindexon && snr >= 0 && snr < sqnumbers) {
    if (sqindexcheck) sqindexverify(snr);
    for (int32_t u = sqhead[snr], next; u >= 0 && u <= highestunit; u = next) {
      next = sqnext[u];
      if (f(u)) return;
    }
    return;
  }
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].snr == snr && f(u)) return;
}

// Keeps the index on for a scope (a battle); off again however it is left.
struct sqindexscope {
  sqindexscope() { sqindexstart(); }
  ~sqindexscope() { sqindexstop(); }
  sqindexscope(const sqindexscope&) = delete;
  sqindexscope& operator=(const sqindexscope&) = delete;
};

// ---- the census of held squad numbers -------------------------------------------
// Between heldcensusstart and heldcensusstop squadheld answers from counts of
// the numbers in the living commanders' squad slots made at the start,
// instead of a walk over the commander table. Only for spans in which no
// commander's unit or highestcom changes and the slots of only one commander
// at a time change: that commander is opened with heldcensusopen (its slots
// are then read as they are) and closed with heldcensusclose, which counts
// its slots again. Nested starts are not allowed.
void heldcensusstart();
void heldcensusstop();
void heldcensusopen(int32_t cnr);
void heldcensusclose(int32_t cnr);
extern int32_t heldcensuson;
// Tests set it: every answer is compared with a walk over the commander
// table and a difference stops the program ("held census out of step").
extern int32_t heldcensuscheck;
// Tests set it: heldcensusstart leaves the census off.
extern int32_t heldcensusoff;
// 1 when the slots of a commander with a unit, 0..highestcom, hold snr.
int32_t squadheld(int32_t snr);

// Keeps the census on for a scope; off again however it is left.
struct heldcensusscope {
  heldcensusscope() { heldcensusstart(); }
  ~heldcensusscope() { heldcensusstop(); }
  heldcensusscope(const heldcensusscope&) = delete;
  heldcensusscope& operator=(const heldcensusscope&) = delete;
};
// Opens a commander of the census for a scope (nothing when it is off).
struct heldcensusopening {
  explicit heldcensusopening(int32_t cnr) : c(cnr) { heldcensusopen(c); }
  ~heldcensusopening() { heldcensusclose(c); }
  heldcensusopening(const heldcensusopening&) = delete;
  heldcensusopening& operator=(const heldcensusopening&) = delete;
  const int32_t c;
};
