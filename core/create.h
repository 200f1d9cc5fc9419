// Creation of units, commanders, squad numbers, gangs, items and mercenary
// bands, and the emptying of a land.
//
// A gang is the force being built: popgang (or poptempgang) starts it with a
// commander and a first squad in a land; the add... functions then add to
// that current gang. The monster, armour, weapon and item look-ups by name
// are in core/tables.h.
#pragma once

#include <cstdint>

// ---- units, commanders and squad numbers ---------------------------------
// Random magic paths: with norandompaths set a new commander's random path
// levels are not rolled but summed into randompathlevels.
extern int32_t norandompaths, randompathlevels;

// The slot newunit fills next under the current floor; maxunits when the
// table is full.
int32_t freeunitslot();
// The slot newcom fills next under the current floor; maxcoms or more when
// the table is full.
int32_t freecomslot();
// While one lives the searches of freeunitslot start after the slot the last
// one gave: only for spans in which no unit dies, is cleared or loses its
// god or hall-of-fame standing (recruitment).
struct freeslotscope {
  freeslotscope();
  ~freeslotscope();
  freeslotscope(const freeslotscope&) = delete;
  freeslotscope& operator=(const freeslotscope&) = delete;
};
// A new unit of monster type type for owner: its unr, or -1 (logged) when the
// table is full. Fatal "newunit: bad mnr".
int32_t newunit(int32_t type, int32_t owner);
// A new commander of type for owner with its own unit: cnr or -1.
int32_t newcom(int32_t type, int32_t owner);

// While a battle has the rest of the world parked in the forces file, the
// parked slots must not be reused: newunit and newcom then allocate only
// above unitfloor and comfloor (the highest indices before parking), as if
// those were still the highest in use. -1 is no floor (the default).
// Fatal "setallocfloor: bad floor".
void setallocfloor(int32_t unitfloor, int32_t comfloor);
// Back to no floor.
void clearallocfloor();
// The floor for the life of a scope; the one before it comes back after.
struct allocfloorscope {
  allocfloorscope(int32_t unitfloor, int32_t comfloor);
  ~allocfloorscope();
  allocfloorscope(const allocfloorscope&) = delete;
  allocfloorscope& operator=(const allocfloorscope&) = delete;
  int32_t oldunit, oldcom;
};
// The magic paths of a new commander from its type. Fatal "ccm: bad unr".
void ccm(int32_t cnr);
// count plain units standing in land with squad squad; the last unr, -1 none.
int32_t newunits(int32_t type, int32_t owner, int32_t count, int32_t land, int32_t squad);
// A free squad number of side's range (sides above 19 count as 20): no
// living unit carries it and no commander's slot holds it; -1 (logged) when
// none is free.
int32_t newsquadnr(int32_t side);
// 1 when no living unit carries squad number snr.
int32_t squadfree(int32_t snr);
// Refills the unit's four ammunition counts. Fatal "fullammo: bad unr".
void fullammo(int32_t unr);
// One common affliction at random.
void randaffliction(int32_t unr);

// ---- the current gang ----------------------------------------------------------
extern int32_t gangcom;    // the gang's commander, -1 none
extern int32_t gangsquad;  // its first squad number, -1 none
extern int32_t gangowner, gangland;
extern int32_t gangslots;  // squad slots of gangcom in use

// A new gang: a commander of comtype (-1 none) with count units of unittype
// in its first squad, in land lnr for owner. gangcom, or -1.
int32_t popgang(int32_t unittype, int32_t comtype, int32_t count, int32_t owner, int32_t lnr);
// The same with units that vanish after the battle.
int32_t poptempgang(int32_t unittype, int32_t comtype, int32_t count, int32_t owner, int32_t lnr);
// An independent commander without troops in lnr. Fatal "popcom: bad lnr".
int32_t popcom(int32_t comtype, int32_t lnr);
// A further squad of count units of type for the gang commander (at most four
// squads): its number, or -1.
int32_t addgangsquad(int32_t type, int32_t count);
// count more units in the gang's first squad; the squad number.
int32_t addgangunits(int32_t type, int32_t count);
// addgangsquad whose squad guards the commander. Fatal
// "addbodyguards: bad cnr", "addbodyguards: bad osq".
int32_t addbodyguards(int32_t type, int32_t count);
// The gang commander's own battle order and target.
void setgangorder(int32_t order, int32_t target);
// With chance percent, forces item name onto the gang commander: the item
// number, or 0. Fatal "additem: bad cnr".
int32_t additem(const char* name, int32_t chance);
// Random gems and items of construction level around level for the gang
// commander. Fatal "addequip: bad cnr".
void addequip(int32_t level);

// ---- items ------------------------------------------------------------------------
// A random item number of construction level level, 0 when none.
int32_t randomitem(int32_t level);

// ---- mercenary bands ---------------------------------------------------------------
constexpr int32_t mercbandrows = 50;

struct mercband_t {
  int8_t set;              // 0 at game creation, else drawn by the host
  const char* band;        // band name
  const char* leader;      // leader name, "" for a random one
  int16_t unittype, comtype, count;
  int16_t breakup, price;  // b1, b2
  int16_t xp;
  int16_t favkingdom, favpercent;  // b3, b4
  const char* items[2];    // named items for the leader, null none
  int8_t itemchance[2];    // percent chance of each
  int8_t equip;            // addequip level, 0 none
};
extern mercband_t mercband[mercbandrows];

// A band in the first free merc slot, owner 24 in land 499: its commander,
// or -1 when all five slots are in use.
int32_t newmerc(const char* bandname, const char* leadername, int32_t unittype, int32_t comtype,
                int32_t count, int32_t b1, int32_t b2, int32_t xp, int32_t b3, int32_t b4);
// Creates an unused band of set set: its row, or -1 when 100 draws found none.
int32_t randommerc(int32_t set);

// ---- lands ------------------------------------------------------------------------
// Kills one unit outright; the battle engine installs its own (with the
// battle display off). The default only marks the unit dead.
using unitkiller_t = void (*)(int32_t unr);
extern unitkiller_t unitkiller;
// Kills every living unit in lnr; the scratch land 0 is also cleared.
// Fatal "killand: unit overflow".
void killand(int32_t lnr);

// ---- garrison templates ---------------------------------------------------------
// The template row of kind whose running weight passes roll, -1 none.
int32_t pickgarrison(int32_t roll, int32_t kind);
// Makes the row's commanders and squads in lnr. Fatal "popgarrison: bad row".
void popgarrison(int32_t lnr, int32_t mult, int32_t row);
