// Checks of the record readers against the tables the rules index.
#include "core/readcheck.h"

#include <cstdio>
#include <cstring>

#include "core/ordercodes.h"
#include "core/records.h"
#include "core/serial.h"
#include "core/tables.h"

// 1 when lo <= v <= hi, else a refusal naming the field.
static int within(int32_t v, int32_t lo, int32_t hi, const char* what) {
  if (v >= lo && v <= hi) return 1;
  char r[120];
  snprintf(r, sizeof r, "%s %d out of range", what, (int)v);
  return refuse(r);
}

// ---- table ends -------------------------------------------------------------------

static tableends ends;
// While this is 0 the counts in ends are stale; tablerows fills them on its next call and sets it
// to 1.
static int endsknown = 0;

void forgettableends() { endsknown = 0; }

// The reference is to the one static record, so counts held through it change in place when the
// tables are counted again.
const tableends& tablerows() {
  if (endsknown) return ends;
  ends.monsters = nbrofmonsters();
  // Row 0 counts as real without a look at its constlevel, so the item count is at least 1.
  int i = 1;
  while (i < maxitems && item[i].constlevel < itemendlevel) i++;
  ends.items = i;
  // A null name ends the count as well as "end", and is tested first because strcmp needs a real
  // string.
  for (i = 0; i < maxspells && spell[i].name && strcmp(spell[i].name, "end") != 0;) i++;
  ends.spells = i;
  for (i = 0; i < maxsites && site[i].path < siteendpath;) i++;
  ends.sites = i;
  for (i = 0; i < maxspecvyr && specvyr[i].name && specvyr[i].points != -1;) i++;
  ends.themes = i;
  endsknown = 1;
  return ends;
}

// The count less 1 is the last real row: with 10 monsters, 0..9 pass and 10 is refused.
int montype(int32_t v, const char* what) { return within(v, 0, tablerows().monsters - 1, what); }
int itemrow(int32_t v, int32_t lo, const char* what) { return within(v, lo, tablerows().items - 1, what); }
int spellrow(int32_t v, int32_t lo, const char* what) { return within(v, lo, tablerows().spells - 1, what); }

// ---- lists -----------------------------------------------------------------------------

int nodouble(const int16_t* v, int n, int32_t skip, const char* what) {
  // Each value is compared with those before it, so the refusal names the first value that repeats
  // an earlier one.
  for (int i = 0; i < n; i++)
    for (int j = 0; j < i; j++)
      if (v[i] == v[j] && v[i] != skip) {
        char r[120];
        snprintf(r, sizeof r, "%s %d named twice", what, (int)v[i]);
        return refuse(r);
      }
  return 1;
}

int bookentries(const int16_t* book, int n) {
  int end = 0;
  while (end < n && book[end] != -1) end++;
  if (end == n) return refuse("spellbook without an end");
  // Indexed by spell number; the spellrow test must come first in the loop, as it keeps the index
  // inside the array.
  bool inbook[maxspells] = {};
  for (int i = 0; i < end; i++) {
    if (!spellrow(book[i], 0, "spellbook entry")) return 0;
    // The repeat lies within the first i + 1 entries, so nodouble finds it again and words the
    // refusal: for 4, 9, 4 this happens at i = 2.
    if (inbook[book[i]]) return nodouble(book, i + 1, -1, "spellbook entry");
    inbook[book[i]] = true;
  }
  // Starts at the end mark itself, hence the lower bound -1.
  for (int i = end; i < n; i++)
    if (!within(book[i], -1, maxspells - 1, "spellbook entry")) return 0;
  return 1;
}

// ---- fields read through another -----------------------------------------------------

// The orders whose first argument is a row: empowerment, the two ritual
// casts, forging, building a fort, entering a site.
int orderargs(const com_t& c) {
  switch (c.ordercode) {
    case oc_empower: return within(c.hosta1, 0, 7, "empowerment path");
    case oc_cast:
    case oc_castmonthly: return spellrow(c.hosta1, 0, "ritual spell");
    case oc_forge: return itemrow(c.hosta1, 0, "forged item");
    case oc_buildfort: return within(c.hosta1, 1, maxforts - 1, "fort to build");
    case oc_entersite: return within(c.hosta1, 0, landsites - 1, "site slot");
    default: return 1;
  }
}

// The global sites whose owner the gem income takes as a kingdom.
static const int16_t ownedglobals[] = {ench_eternalpyre, ench_wellofmisery, ench_motheroak, ench_maelstrom,
                                       ench_earthblood,  ench_galegate,     ench_stellarfocus};

int enchowner(const ench_t& e) {
  // -1 lets an enchantment have no owner; a match in ownedglobals raises the bound to 0.
  int32_t lo = -1;
  for (int16_t g : ownedglobals)
    if (e.espell == g) lo = 0;
  return within(e.eowner, lo, maxkingdoms - 1, "enchantment owner");
}

int checkcomlinks() {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    // The range test on u comes before unit[u] is read. If commanders 3 and 5 both name unit 7,
    // its single cnr can match only one, so the other is refused.
    if (u < 0 || (u < maxunits && unit[u].cnr == c)) continue;
    char r[120];
    snprintf(r, sizeof r, "commander %d: its unit %d is not linked to it", (int)c, (int)u);
    return refuse(r);
  }
  return 1;
}
