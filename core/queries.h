// Common questions about the unit and commander tables, the repairs that keep
// squads consistent, the fatal consistency checks on units, a few shared
// value formulas and the functions that put magic sites into provinces.
//
// In the counting functions land -1 means any land and owner -1 any owner;
// only living units (hp 1 or more) count.
#pragma once

#include <cstdint>

// ---- counting ---------------------------------------------------------------
int32_t nbrofunits(int32_t lnr, int32_t owner);
// Living units in no squad that are not a commander's own unit.
int32_t nbroffreeunits(int32_t lnr, int32_t owner);
// Sum of the monster sizes of the living units.
int32_t sumunitsize(int32_t lnr, int32_t owner);
// Commanders whose unit is alive there (tests apply to the commander's unit).
int32_t nbrofcoms(int32_t lnr, int32_t owner);

// Fills the per-land summary of one owner for lands 1..highestland.
void calclandarmies(int32_t owner);
// The summary's values; 0 for a land outside 1..highestland.
int32_t landunitsize(int32_t lnr);
int32_t landcomcount(int32_t lnr);

// The living units in the commander's land that belong to its five squads:
// undead-led ones (monster flags2 0x4) go to *undead, else magic beings
// (flags2 0x1) to *magic, the rest are the result. Either out may be null.
// Fatal "comunits: bad cnr".
int32_t comunits(int32_t cnr, int32_t* undead, int32_t* magic);
// 1 when any of the commander's five squads is set. Fatal "comhassquads: bad cnr".
int32_t comhassquads(int32_t cnr);

// ---- links ----------------------------------------------------------------------
// The commander whose own unit unr is, or -1. A broken link is logged and
// fatal "unit2com inconsistency".
int32_t unit2com(int32_t unr);

struct unit_t;
struct monster_t;
// A unit with its monster row and its commander (-1 for a plain unit).
struct unitview {
  int32_t unr;
  const unit_t* u;
  const monster_t* m;
  int32_t cnr;
};
// Looks unit unr up: fatal badunr for an index outside the unit table, badm
// for a type outside the monster table.
unitview viewunit(int32_t unr, const char* badunr, const char* badm);
// 1 when the commander is among the first hofsize entries of the hall of
// fame (its unit slot is kept and it is written for every nation), else 0.
int32_t inhalloffame(int32_t cnr);
// The first commander that has unr as its own unit or leads its squad; -1.
int32_t unit2leader(int32_t unr);
// The first commander with a unit that has squad snr in its list; -1.
int32_t findsquadcom(int32_t snr);
// Takes every living unit out of a squad that has no valid leader.
void fixunitsquads();
// Clears the commanders' squad numbers that no living unit carries.
void fixcomsquads();

// ---- army numbers -----------------------------------------------------------------
// 1 when a commander with a unit of that owner has army number n, else 0.
int32_t armynrused(int32_t owner, int32_t n);
// An army number 1..30000 the owner's commanders do not use; fatal
// "getfreearmynr" after 50000 failed draws.
int32_t getfreearmynr(int32_t owner);

// ---- sites --------------------------------------------------------------------------
// The site row of a name (case folded), or -1 with a log warning.
// Fatal "sitename2nr: bad ptr" for a null name.
int32_t sitename2nr(const char* name);
// Puts a site into the land's first free site slot and returns the slot, or
// -1 for a site below 1 or a full land. Fatal "addfeatnr: bad lnr",
// "addfeatnr: bad site".
int32_t addfeatnr(int32_t lnr, int32_t site);
int32_t addfeat(int32_t lnr, const char* name);

// ---- checks -----------------------------------------------------------------------
// When cond holds: dumps the unit to the log, shows "Nagot gick fel\n\n unit
// %d\n\n%s", opens the unit's box unless text-only, then fatal(message).
void unitfatalif(int32_t cond, const char* message, int32_t unr);
// Writes the unit's main fields to the log (level 1).
void dumpunit(int32_t unr);
// Fatal "<caller>: bad unr" outside 0..highestunit; unitfatalif with
// "<caller>: bad owner" or "<caller>: unit dead".
void checkunit(int32_t unr, const char* caller);
// Fatal "<caller>: bad cnr <n>" outside 0..highestcom; else checkunit of its unit.
void checkcom(int32_t cnr, const char* caller);

// ---- shared formulas ------------------------------------------------------------
// Gems of one path to forge an item of that path level: 5, 10, 20, 40 ...
int32_t itemgemcost(int32_t level);
// Sum of min(i, cap) for i = 1..|n|, negative for negative n.
int32_t trisum(int32_t n, int32_t cap);
// Distance between two battlefield squares.
int32_t btldist(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Plays sound n at full volume, centred, once, when a sound driver is set.
void btlsound(int32_t n);
