// Creation of units, commanders, squad numbers, gangs and items, and the
// emptying of a land (the mercenary bands are in mercbands.cpp).
#include "core/roster.h"
#include "core/squads.h"
#include "core/create.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"

int32_t norandompaths = 0, randompathlevels = 0;

// ---- squad numbers --------------------------------------------------------------

// 1 when no living unit carries squad number snr.
int32_t squadfree(int32_t snr) {
  int32_t taken = 0;
  eachsquadunit(snr, [&](int32_t u) { return taken = unit[u].hp >= 1; });
  return !taken;
}

// A free squad number in side's range of 1000 (19: 6000, above: 7000 from
// 25000), carried by no living unit and held by no commander's slot, tried
// at random 500 times and then in order; -1 when all are taken.
int32_t newsquadnr(int32_t side) {
  fatalif(side < 0, "newsquadnr: bad side");
  if (side > 19) side = 20;
  int32_t start, size;
  if (side < 19) {
    start = side * 1000;
    size = 1000;
  } else if (side == 19) {
    start = 19000;
    size = 6000;
  } else {
    start = 25000;
    size = 7000;
  }
  // Without the squad index one pass marks the numbers in use, so each try
  // below is squadfree's answer without another pass over the units.
  static std::bitset<32768> used;
  const bool indexed = sqindexon;
  if (!indexed) {
    used.reset();
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
      if (unit[u].hp >= 1 && unit[u].snr >= 0) used.set(static_cast<size_t>(unit[u].snr));
  }
  // A number still held in a commander's squad slot is taken too, or the
  // next unit given it would join that commander's squad wherever he is.
  // The held census answers without the walk while it is on.
  static std::bitset<32768> held;
  const bool census = heldcensuson;
  if (!census) {
    held.reset();
    for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
      if (com[c].unr >= 0)
        for (int16_t q : com[c].squads)
          if (q >= 0) held.set(static_cast<size_t>(q));
  }
  auto isfree = [&](int32_t n) {
    if (census ? squadheld(n) != 0 : held.test(static_cast<size_t>(n))) return false;
    return indexed ? squadfree(n) != 0 : !used.test(static_cast<size_t>(n));
  };
  for (int32_t i = 0; i < 500; i++) {
    const int32_t n = rnd(size) + start;
    if (isfree(n)) return n;
  }
  for (int32_t n = start; n < start + size; n++)
    if (isfree(n)) return n;
  dbgprint("***** Warning: out of squads, player %d\n", side);
  return -1;
}

// ---- the allocation floor ------------------------------------------------------------

// Slots at or below these are parked and never handed out; -1 none.
static int32_t unitfloor = -1, comfloor = -1;

// newunit and newcom allocate above the two floors from now on.
void setallocfloor(int32_t ufloor, int32_t cfloor) {
  fatalif(ufloor < -1 || ufloor >= maxunits || cfloor < -1 || cfloor >= maxcoms,
          "setallocfloor: bad floor");
  unitfloor = ufloor;
  comfloor = cfloor;
}

void clearallocfloor() { unitfloor = comfloor = -1; }

allocfloorscope::allocfloorscope(int32_t ufloor, int32_t cfloor)
    : oldunit(unitfloor), oldcom(comfloor) {
  setallocfloor(ufloor, cfloor);
}

allocfloorscope::~allocfloorscope() { setallocfloor(oldunit, oldcom); }

// ---- units ---------------------------------------------------------------------------

// Each of the unit's four ammunition counts set to its missile weapon's ammo.
void fullammo(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "fullammo: bad unr");
  unit_t& u = unit[unr];
  int8_t* am[4] = {&u.am0, &u.am1, &u.am2, &u.am3};
  for (int32_t n = 0; n < 4; n++) {
    const int32_t w = getrangedweapon(unr, n);
    *am[n] = static_cast<int8_t>(w > 0 && w < maxweapons ? weapon[w].ammo : 0);
  }
}

// One affliction drawn for the unit: an eye (a second lost eye may blind),
// leg or chest, weakness, fright, a never-healing wound or a lost limb.
void randaffliction(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "randaffliction: bad unr");
  unit_t& x = unit[unr];
  fatalif(x.type < 0 || x.type >= maxmonsters, "randaffliction: bad type");
  const monster_t& m = monster[x.type];
  int32_t r = rnd(7);
  if (r == 6) {
    int32_t lost = 0;
    if (!(uas(unr, &lost, nullptr, nullptr, nullptr, nullptr) && lost != 0)) r = rnd(6);
  }
  switch (r) {
    case 0: {
      const int32_t eyes = getunitfx(unr, ab_eyes, 1);
      if (eyes < -1) break;
      if (eyes > 0 && openroll(10) <= eyes + 2) break;
      if (x.aff & ua_losteye) {
        if (rnd(100) < 50) x.aff |= ua_losteye | ua_blind;
      } else {
        x.aff |= ua_losteye;
      }
      break;
    }
    case 1: x.aff |= (m.flags & mf_mounted) ? ua_chestwound : ua_limp; break;
    case 2: x.aff |= ua_weakened; break;
    case 3:
      if (m.mor < 25) x.aff |= ua_fright;
      break;
    case 4: x.aff |= ua_chestwound; break;
    case 5: x.aff |= ua_neverheal; break;
    default: x.aff |= ua_lostlimb; break;
  }
}

constexpr int32_t ab_innateaff = 226, ab_afflictchance = 185;
// Below this highest unit a new unit goes on top, else the table is searched.
constexpr int32_t unitsearchfrom = 6552;

// Above the counter while it is below 6552, else the first free slot (a
// dead unit that is no god and no hall-of-fame hero's); under a floor the
// floor counts as the highest unit and the search starts above it.
// While a freeslotscope lives: the slot the last search gave and the floor
// it searched above; no slot below it can have come free.
static int32_t freeslotscopes = 0, freeslothint = -1, freeslotfloor = -1;

freeslotscope::freeslotscope() {
  if (freeslotscopes++ == 0) freeslothint = -1;
}

freeslotscope::~freeslotscope() { freeslotscopes--; }

int32_t freeunitslot() {
  const int32_t top = std::max(highestunit, unitfloor);
  int32_t u = top < unitsearchfrom ? top + 1 : unitfloor + 1;
  const bool hinted = freeslotscopes > 0 && top >= unitsearchfrom;
  if (hinted && freeslothint > u && freeslotfloor == unitfloor) u = freeslothint;
  for (; u < maxunits; u++) {
    if (u > top) break;
    const unit_t& x = unit[u];
    if (x.hp < 1 && !(x.ben2 & ben2_god) && !(x.cnr >= 0 && x.cnr < maxcoms && inhalloffame(x.cnr)))
      break;
  }
  if (hinted) {
    freeslothint = u;
    freeslotfloor = unitfloor;
  }
  return std::min(u, maxunits);
}

// The first commander slot above the floor without a unit.
int32_t freecomslot() {
  int32_t c = comfloor + 1;
  while (c <= highestcom && c < maxcoms && com[c].unr >= 0) c++;
  return c;
}

// A new unit of type for owner, above the counter while it is below 6552,
// else in the first free slot; with its innate and chance afflictions and
// full hit points. Under a floor the floor counts as the highest unit and
// the search starts above it. Its unr, or -1 when the table is full.
int32_t newunit(int32_t type, int32_t owner) {
  fatalif(type < 0 || type >= maxmonsters, "newunit: bad mnr");
  fatalif(owner < 0 || owner >= maxkingdoms, "newunit: bad owner");
  const int32_t u = freeunitslot();
  if (u >= maxunits) {
    dbgprint("Warning: Out of units!!!!\n");
    return -1;
  }
  unit_t& x = unit[u];
  x.aff = x.ben = x.ben2 = 0;
  x.type = static_cast<int16_t>(type);
  x.owner = static_cast<int8_t>(owner);
  x.facing = static_cast<uint8_t>(owner & 1);
  x.hp = monster[type].hp;
  x.mor = 0;
  x.fatigue = 0;
  x.xp = 0;
  x.atk = 0;
  x.psn = 0;
  x.tmp = 0;
  x.acted = 0;
  x.path = 0;
  x.anim = 0;
  x.anim2 = 0;
  x.order = 0;
  x.ap = 0;
  for (int32_t i = 0; i < 4; i++) x.abkind[i] = x.abval[i] = 0;
  x.x = x.y = -1;
  x.lnr = x.home = -1;
  setsnr(u, -1);
  x.a1 = x.a2 = x.a3 = -1;
  x.cnr = -1;
  if (u > highestunit) highestunit = u;
  fullammo(u);

  x.aff |= static_cast<uint32_t>(getmonfx(type, ab_innateaff, -1));
  const int32_t chance = getmonfx(type, ab_afflictchance, -1);
  if (chance > 0 && rnd(100) < chance) {
    randaffliction(u);
    if (rnd(100) < 5) randaffliction(u);
  }
  x.hp = static_cast<int16_t>(getmaxhp(u));
  rosteradd(u);
  return u;
}

// count units standing in land with squad squad; the last unr, -1 none.
int32_t newunits(int32_t type, int32_t owner, int32_t count, int32_t land, int32_t squad) {
  int32_t last = -1;
  for (int32_t i = 0; i < count; i++) {
    const int32_t u = newunit(type, owner);
    if (u < 0) break;
    unit[u].lnr = static_cast<int16_t>(land);
    rosteradd(u);
    unit[u].home = static_cast<int16_t>(land);
    setsnr(u, squad);
    last = u;
  }
  return last;
}

// ---- commanders ----------------------------------------------------------------------

// Adds the magic skills of the commander's type to its paths: fixed, one
// random path of a range (or summed with norandompaths), or holy / unholy.
void ccm(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "ccm: bad cnr");
  com_t& c = com[cnr];
  fatalif(c.unr < 0 || c.unr >= maxunits, "ccm: bad unr");
  const unit_t& x = unit[c.unr];
  for (int32_t i = 0; i < maxmagicskills && magicskill[i].mnr >= 0; i++) {
    const magicskill_t& s = magicskill[i];
    if (s.mnr != x.type) continue;
    int32_t p = -1;
    if (s.path < 10) {
      p = s.path;
    } else if (s.path == 50 || s.path == 51 || s.path == 52) {
      if (norandompaths) {
        randompathlevels += s.level;
        continue;
      }
      p = s.path == 50 ? rnd(8) : s.path == 51 ? rnd(4) : rnd(4) + 4;
    } else if (s.path == 54) {
      p = x.owner == 8 ? 9 : 8;
    }
    if (p >= 0) c.paths[p] = static_cast<int8_t>(c.paths[p] + s.level);
  }
}

// A new commander of type with its own unit, a random name and its type's
// paths, in the first free slot above the floor: its cnr, or -1 when either
// table is full.
int32_t newcom(int32_t type, int32_t owner) {
  randompathlevels = 0;
  const int32_t u = newunit(type, owner);
  if (u < 0) return -1;
  const int32_t c = freecomslot();
  if (c >= maxcoms) return -1;
  com_t& k = com[c];
  k.unr = static_cast<int16_t>(u);
  unit[u].cnr = c;
  k.ordercode = 0;
  k.hosta1 = k.hosta2 = k.hosta3 = 0;
  k.kills = 0;
  k.deaths = 0;
  k.heroab = 0;
  k.hlvl = 0;
  k.armynr = 0;
  k.cxpos = k.cypos = 0;
  k.cord = k.ctarg = 0;
  k.spellpos = 0;
  randomname(type, k.name);
  for (int32_t i = 0; i < 5; i++) {
    k.squads[i] = -1;
    k.sqx[i] = k.sqy[i] = k.sqord[i] = k.sqtarg[i] = 0;
    k.script[i] = -1;
  }
  memset(k.paths, 0, sizeof k.paths);
  memset(k.gems, 0, sizeof k.gems);
  memset(k.cspare, 0, sizeof k.cspare);
  for (int16_t& it : k.items) it = 0;
  if (c > highestcom) highestcom = c;
  ccm(c);
  return c;
}

// ---- the current gang -------------------------------------------------------------------

int32_t gangcom = -1, gangsquad = -1, gangowner = 0, gangland = 0, gangslots = 0;
static int32_t gangtemp = 0;  // units of the current gang vanish after the battle

// count units of the gang in its land and squad snr; the last unr.
static int32_t gangunits(int32_t type, int32_t count, int32_t snr) {
  int32_t last = -1;
  for (int32_t i = 0; i < count; i++) {
    const int32_t u = newunits(type, gangowner, 1, gangland, snr);
    if (u < 0) break;
    if (gangtemp) unit[u].tmp = 1;
    last = u;
  }
  return last;
}

// popgang and poptempgang: count units and the commander in lnr for owner;
// a berserk commander, an immortal non-caster and a strong independent
// non-caster get battle order 1, target 0. gangcom, or -1.
static int32_t startgang(int32_t unittype, int32_t comtype, int32_t count, int32_t owner,
                         int32_t lnr, int32_t temp) {
  int32_t snr = -1;
  if (comtype >= 0 && count > 0) {
    snr = newsquadnr(owner);
    if (snr < 0) count = 0;
  }
  if (count < 0) count = 0;
  gangcom = -1;
  gangowner = owner;
  gangland = lnr;
  gangsquad = snr;
  gangslots = count > 0 ? 1 : 0;
  gangtemp = temp;
  gangunits(unittype, count, snr);
  if (comtype >= 0) {
    const int32_t c = newcom(comtype, owner);
    if (c >= 0) {
      gangcom = c;
      const int32_t u = com[c].unr;
      fatalif(u < 0 || u >= maxunits, "popgang: bad u");
      unit[u].lnr = static_cast<int16_t>(lnr);
      rosteradd(u);
      if (temp) unit[u].tmp = 1;
      const monster_t& m = monster[comtype];
      const int32_t caster = iscaster(c);
      if (getmonfx(comtype, ab_berserk, -1) > 0 || ((m.flags & mf_immortal) && !caster)) {
        com[c].cord = 1;
        com[c].ctarg = 0;
      }
      if (owner == indepknr && !caster && (comtype == 22 || comtype == 23 || m.hp > 24)) {
        com[c].cord = 1;
        com[c].ctarg = 0;
      }
      com[c].squads[0] = static_cast<int16_t>(snr);
    }
  }
  if (highestunit > 32714) dbgprint("*** Warning: popgang, many units %d\n", highestunit);
  return gangcom;
}

// A lasting gang, and one made for one battle.
int32_t popgang(int32_t unittype, int32_t comtype, int32_t count, int32_t owner, int32_t lnr) {
  return startgang(unittype, comtype, count, owner, lnr, 0);
}

int32_t poptempgang(int32_t unittype, int32_t comtype, int32_t count, int32_t owner, int32_t lnr) {
  return startgang(unittype, comtype, count, owner, lnr, 1);
}

// An independent commander without troops in lnr; its cnr or -1.
int32_t popcom(int32_t comtype, int32_t lnr) {
  fatalif(lnr < 1 || lnr >= maxlands, "popcom: bad lnr");
  popgang(0, comtype, 0, indepknr, lnr);
  return gangcom;
}

// A further squad of the gang commander: its number, or -1 (no count, four
// squads, no number or no commander).
int32_t addgangsquad(int32_t type, int32_t count) {
  const int32_t snr = newsquadnr(gangowner);
  if (count < 1 || gangslots >= 4 || snr < 0) return -1;
  if (gangcom < 0 || gangcom >= maxcoms || com[gangcom].unr < 0) return -1;
  gangunits(type, count, snr);
  com[gangcom].squads[gangslots] = static_cast<int16_t>(snr);
  gangslots++;
  return snr;
}

// count more units in the gang's first squad; that squad's number.
int32_t addgangunits(int32_t type, int32_t count) {
  gangunits(type, count, gangsquad);
  return gangsquad;
}

// addgangsquad with the squad ordered to guard the commander; its number or -1.
int32_t addbodyguards(int32_t type, int32_t count) {
  fatalif(gangcom < 0 || gangcom >= maxcoms || com[gangcom].unr < 0, "addbodyguards: bad cnr");
  const int32_t snr = addgangsquad(type, count);
  if (snr < 0) return -1;
  int32_t slot = -1;
  for (int32_t i = 0; i < 5 && slot < 0; i++)
    if (com[gangcom].squads[i] == snr) slot = i;
  fatalif(slot < 0, "addbodyguards: bad osq");
  com[gangcom].sqord[slot] = 4;
  return snr;
}

// The gang commander's own battle order and target.
void setgangorder(int32_t order, int32_t target) {
  fatalif(gangcom < 0 || gangcom >= maxcoms, "setgangorder: bad cnr");
  com[gangcom].cord = static_cast<uint8_t>(order);
  com[gangcom].ctarg = static_cast<uint8_t>(target);
}

// With chance percent, forces item name onto the gang commander: the item
// number, or 0 (logged when no item has that name).
int32_t additem(const char* name, int32_t chance) {
  fatalif(gangcom < 0 || gangcom >= maxcoms || com[gangcom].unr < 0, "additem: bad cnr");
  if (rnd(100) >= chance) return 0;
  const int32_t n = name2item(name);
  if (n == 0) {
    dbgprint("*** Warning: additem, No item called %s\n", name);
    return 0;
  }
  getitemf(gangcom, n, 0);
  return n;
}

// One random item of construction level level into a free slot.
static void equipone(int32_t level) {
  const int32_t n = randomitem(level);
  if (n > 0) getitem(gangcom, n);
}

// Open-rolled gems for each path the gang commander has (more blood
// slaves), then random items of levels 0..2 with chances rising with level.
void addequip(int32_t level) {
  fatalif(gangcom < 0 || gangcom >= maxcoms || com[gangcom].unr < 0, "addequip: bad cnr");
  com_t& c = com[gangcom];
  for (int32_t p = 0; p < 8; p++) {
    const int32_t l = c.paths[p];
    if (l <= 0) continue;
    int32_t gain = std::max(0, openrollsum(level + 4, l) - 4);
    if (p == 7) gain += std::max(0, openroll(6) - 1);
    // Gems are a signed byte: a large roll fills up to the top, never wraps.
    c.gems[p] = static_cast<int8_t>(std::min<int32_t>(127, c.gems[p] + gain));
  }
  if (rnd(100) < level * 10) equipone(0);
  if (rnd(100) < level * 5) equipone(1);
  if (rnd(100) < (level * 5 - 10) * 4) equipone(1);
  if (rnd(100) < (level - 3) * 50) equipone(1);
  if (rnd(100) < (level * 5 - 10) * 2) equipone(2);
}

// ---- items ------------------------------------------------------------------------------

// A random item of construction level level, 0 when none.
int32_t randomitem(int32_t level) {
  int32_t count = 0;
  for (int32_t i = 1; i < maxitems && item[i].name && item[i].constlevel < itemendlevel; i++)
    if (item[i].constlevel == level) count++;
  if (count == 0) return 0;
  int32_t k = rnd(count);
  for (int32_t i = 1; i < maxitems && item[i].name && item[i].constlevel < itemendlevel; i++)
    if (item[i].constlevel == level && k-- == 0) return i;
  return 0;
}

// ---- lands -------------------------------------------------------------------------------

static void markdead(int32_t unr) { unit[unr].hp = 0; }

unitkiller_t unitkiller = markdead;

// Kills every living unit in lnr through unitkiller; land 0 is also
// cleared of fort, Vyrlance, scales and terrain.
void killand(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "killand: bad lnr");
  fatalif(highestunit > maxunits - 1, "killand: unit overflow");
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp >= 1 && unit[u].lnr == lnr) unitkiller(u);
  if (lnr == 0) {
    land_t& l = land[0];
    l.fort = 0;
    l.defence = 0;
    l.vyrowner = -1;
    l.vyrstrength = 0;
    for (int8_t& s : l.scales) s = 0;
    landgeo[0].terrain = 0;
  }
}

// ---- garrison templates -------------------------------------------------------------

struct garrison_t {
  int16_t weight, kind;
  int16_t comtype[5], unittype[5], dice[5], sides[5];
};
// The program ships no template rows.
static const garrison_t* const garrison = nullptr;
static const int32_t highestgarrison = -1;

// The template row of kind whose running weight passes roll, -1 none.
int32_t pickgarrison(int32_t roll, int32_t kind) {
  int32_t sum = 0;
  for (int32_t i = 0; i <= highestgarrison; i++) {
    if (garrison[i].kind != kind) continue;
    sum += garrison[i].weight;
    if (sum > roll) return i;
  }
  return -1;
}

// The row's commanders (equipped) and squads in lnr, mult times the dice.
void popgarrison(int32_t lnr, int32_t mult, int32_t row) {
  fatalif(row < 0 || row > highestgarrison, "popgarrison: bad row");
  const garrison_t& g = garrison[row];
  for (int32_t i = 0; i < 5; i++)
    if (g.comtype[i] >= 0) {
      popcom(g.comtype[i], lnr);
      addequip(1);
    }
  for (int32_t i = 0; i < 5; i++)
    if (g.unittype[i] >= 0) addgangsquad(g.unittype[i], openrollsum(g.sides[i], g.dice[i]) * mult);
}
