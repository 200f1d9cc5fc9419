// Independent garrisons of a new world: the terrain choosers, their lists of
// templates and population types, and the templates themselves.
//
// placegarrison() picks a chooser by the land's terrain; the chooser draws a
// common, uncommon or rare entry, stores the entry's population type in the
// land and runs its template when the strength is above 0. Every template
// builds with the gang functions of core/create.h for the independents.
#pragma once

#include <cstdint>

// ---- counts -------------------------------------------------------------------
// k open-ended dice of n sides plus add, where k = (ka x s + kb) / kc and
// n = (na x s + nb) / nc of the strength s (truncating). nc == 0 means no
// dice: the count is k + add.
struct gcount_t {
  int16_t ka, kb, kc;
  int16_t na, nb, nc;
  int16_t add;
};

// ---- template steps ---------------------------------------------------------
enum : uint8_t {
  gs_end = 0,    // ends a template
  gs_gang,       // mon under com (count): popgang, the commander becomes current
  gs_com,        // commander com without troops: popcom
  gs_eq,         // addequip (a)
  gs_guards,     // addbodyguards (mon, count)
  gs_squad,      // addgangsquad (mon, count)
  gs_units,      // addgangunits (mon, count)
  gs_item,       // additem (text, a percent)
  gs_name,       // the current commander's name becomes text
  gs_path,       // path a of the current commander set to level b
  gs_order,      // the current commander's own battle order becomes a
  gs_site,       // addfeat (land, text)
  gs_knownsite,  // the same, and the slot it lands in is known
  gs_roll,       // the template's roll becomes rnd (a)
};

// One step. A step with lo >= 0 runs only when the template's last roll lies
// in lo..hi. A unit type with spread above 0 is mon + rnd (spread), drawn
// before the count.
struct gstep_t {
  uint8_t op;
  int16_t lo, hi;
  int16_t mon, spread, com;
  int16_t a, b;
  gcount_t n;
  const char* text;
};

// The templates and choosers below are the rows of data/garrisons.txt; tablegen
// checks them against this layout.
constexpr int32_t garrisontemplates = 73;  // templates 1..72; 0 unused
// Step lists of the templates outside the three families below; nullptr for
// family templates (6..16, 18..23) and for 0.
extern const gstep_t* const garrisonsteps[garrisontemplates];

// Templates 6..16: with chance p a priest with guards G, then A, B and D under C.
struct gmilitia_t {
  int8_t p;
  int16_t guard, com, a, b, d;
};
constexpr int32_t gmilitiafirst = 6, gmilitiarows = 11;
extern const gmilitia_t garrisonmilitia[gmilitiarows];

// Templates 18..20 (mounted) and 21..23 (foot and horse): with chance 25 a
// priest guarded by militia m; then the gangs under commander c.
struct ghorse_t {
  int16_t militia, com, light, heavy;  // light: light cavalry or heavy infantry
};
constexpr int32_t ghorsefirst = 18, ghorsefootfirst = 21, ghorserows = 3;
extern const ghorse_t garrisonhorse[ghorserows];      // 18..20: m, c, light cavalry, heavy cavalry
extern const ghorse_t garrisonhorsefoot[ghorserows];  // 21..23: m, c, heavy infantry, heavy cavalry

// ---- choosers ---------------------------------------------------------------
struct gentry_t {
  int8_t tmpl;     // template 1..72
  int8_t poptype;  // population type stored in the land
};

struct gchooser_t {
  const char* name;
  int16_t commonlimit;  // rnd (100) below it: common
  int8_t ncommon, nuncommon, uncommondraw, nrare;
  gentry_t common[15];
  gentry_t uncommon[9];
  gentry_t rare[5];
};

constexpr int32_t gch_sea = 0, gch_farm = 1, gch_forest = 2, gch_mountain = 3;
constexpr int32_t gch_swamp = 4, gch_waste = 5, gch_plain = 6, garrisonchoosers = 7;
extern const gchooser_t garrisonchooser[garrisonchoosers];

// The coast chooser's template and population type, and the template whose
// drawing quarters the land's population.
constexpr int32_t gcoasttemplate = 27, gcoastpoptype = 65, gdeadtemplate = 38;

// ---- placement ----------------------------------------------------------------
// Garrison of strength s for land lnr, by its terrain.
// Fatal "placegarrison: bad lnr" outside 1..499.
void placegarrison(int32_t lnr, int32_t s);
// One terrain chooser (gch_*) for land lnr. Fatal "choosegarrison: bad
// chooser", "choosegarrison: bad lnr".
void choosegarrison(int32_t chooser, int32_t lnr, int32_t s);
// The coast chooser. Fatal "coastgarrison: bad lnr".
void coastgarrison(int32_t lnr, int32_t s);
// Runs template t (1..72) in land lnr with strength s, whatever s is.
// Fatal "garrisontemplate: bad template", "garrisontemplate: bad lnr".
void garrisontemplate(int32_t t, int32_t lnr, int32_t s);
// The count c stands for at strength s.
int32_t garrisoncount(const gcount_t& c, int32_t s);
