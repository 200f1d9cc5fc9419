// Unit and commander queries, squad repairs, consistency checks, shared
// formulas and magic sites in provinces.
#include "core/queries.h"

#include <cstdio>
#include <cstdlib>

#include "core/combat.h"
#include "core/options.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/squads.h"
#include "core/tables.h"
#include "core/textutil.h"

// ---- helpers ------------------------------------------------------------------

// A monster type's size; fatal for a type outside the table.
static int32_t typesize(int32_t type) {
  fatalif(type < 0 || type >= maxmonsters, "sumunitsize: bad type");
  return monster[type].size;
}

// A monster type's name for log lines ("?" outside the table).
static const char* typename_of(int32_t type) {
  return type >= 0 && type < maxmonsters ? monster[type].name : "?";
}

// A living unit standing in lnr (-1 any) that belongs to owner (-1 any).
static bool livingthere(const unit_t& u, int32_t lnr, int32_t owner) {
  return u.hp >= 1 && (lnr == -1 || u.lnr == lnr) && (owner == -1 || u.owner == owner);
}

// The commander's own unit record when it has one, else null.
static const unit_t* comunit(int32_t c) {
  const int32_t u = com[c].unr;
  return u >= 0 && u < maxunits ? &unit[u] : nullptr;
}

// true when squad snr is in commander c's list.
static bool leadssquad(int32_t c, int32_t snr) {
  for (int16_t s : com[c].squads)
    if (s == snr) return true;
  return false;
}

// ---- counting ---------------------------------------------------------------------

// Living units in lnr (-1 any) of owner (-1 any).
int32_t nbrofunits(int32_t lnr, int32_t owner) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (livingthere(unit[u], lnr, owner)) n++;
  return n;
}

// Living units there in no squad that are not a commander's own unit.
int32_t nbroffreeunits(int32_t lnr, int32_t owner) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (livingthere(unit[u], lnr, owner) && unit[u].snr == -1 && unit2com(u) < 0) n++;
  return n;
}

// Monster sizes of the living units there summed.
int32_t sumunitsize(int32_t lnr, int32_t owner) {
  int32_t sum = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (livingthere(unit[u], lnr, owner)) sum += typesize(unit[u].type);
  return sum;
}

// Commanders whose unit is alive in lnr (-1 any) of owner (-1 any).
int32_t nbrofcoms(int32_t lnr, int32_t owner) {
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const unit_t* u = comunit(c);
    if (u && livingthere(*u, lnr, owner)) n++;
  }
  return n;
}

static int32_t armysize[maxlands];
static int16_t armycoms[maxlands];

// One pass over the tables gives the same sums as sumunitsize and nbrofcoms
// per land.
void calclandarmies(int32_t owner) {
  for (int32_t l = 0; l < maxlands; l++) {
    armysize[l] = 0;
    armycoms[l] = 0;
  }
  const int32_t top = highestland < maxlands ? highestland : maxlands - 1;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (livingthere(x, -1, owner) && x.lnr >= 1 && x.lnr <= top) armysize[x.lnr] += typesize(x.type);
  }
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const unit_t* x = comunit(c);
    if (x && livingthere(*x, -1, owner) && x->lnr >= 1 && x->lnr <= top) armycoms[x->lnr]++;
  }
}

// The summary's unit size and commander count of a land; 0 outside
// 1..highestland.
int32_t landunitsize(int32_t lnr) {
  return lnr >= 1 && lnr <= highestland && lnr < maxlands ? armysize[lnr] : 0;
}

int32_t landcomcount(int32_t lnr) {
  return lnr >= 1 && lnr <= highestland && lnr < maxlands ? armycoms[lnr] : 0;
}

// The living units of the commander's squads in its land: undead-led ones
// to *undead, magic beings to *magic, the rest returned (outs may be null).
int32_t comunits(int32_t cnr, int32_t* undead, int32_t* magic) {
  fatalif(cnr < 0 || cnr >= maxcoms, "comunits: bad cnr");
  int32_t plain = 0, und = 0, mag = 0;
  const unit_t* cu = comunit(cnr);
  auto count = [&](int32_t u) {
    const unit_t& x = unit[u];
    if (!livingthere(x, cu->lnr, -1)) return 0;
    const uint32_t f2 = x.type >= 0 && x.type < maxmonsters ? monster[x.type].flags2 : 0;
    if (f2 & mf2_undeadleader)
      und++;
    else if (f2 & mf2_magicbeing)
      mag++;
    else
      plain++;
    return 0;
  };
  if (cu && sqindexon) {
    // Each listed squad once: the same sums as the table walk.
    const int16_t* sq = com[cnr].squads;
    for (int32_t s = 0; s < 5; s++) {
      int32_t seen = sq[s] == -1;
      for (int32_t t = 0; t < s && !seen; t++) seen = sq[t] == sq[s];
      if (!seen) eachsquadunit(sq[s], count);
    }
  } else if (cu) {
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
      if (unit[u].snr != -1 && leadssquad(cnr, unit[u].snr)) count(u);
  }
  if (undead) *undead = und;
  if (magic) *magic = mag;
  return plain;
}

// 1 when any of the commander's squads is set.
int32_t comhassquads(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "comhassquads: bad cnr");
  for (int16_t s : com[cnr].squads)
    if (s != -1) return 1;
  return 0;
}

// ---- links ---------------------------------------------------------------------------

// Unit unr with its monster row and commander; fatal badunr / badm.
unitview viewunit(int32_t unr, const char* badunr, const char* badm) {
  fatalif(unr < 0 || unr >= maxunits, badunr);
  unitview v{};
  v.unr = unr;
  v.u = &unit[unr];
  fatalif(v.u->type < 0 || v.u->type >= maxmonsters, badm);
  v.m = &monster[v.u->type];
  v.cnr = unit2com(unr);
  return v;
}

// The commander whose own unit unr is, -1 none; a link the tables disagree
// on is logged and fatal.
int32_t unit2com(int32_t unr) {
  if (unr < 0) return -1;
  fatalif(unr >= maxunits, "unit2com: bad unr");
  const unit_t& u = unit[unr];
  const int32_t c = u.cnr;
  if (c < 0) return -1;
  if (c <= highestcom && c < maxcoms && com[c].unr == unr) return c;

  // The tables disagree; the commander's fields only for a real slot.
  const bool real = c < maxcoms;
  const int32_t deaths = real ? com[c].deaths : 0;
  const int32_t cu = real ? com[c].unr : -1;
  const bool cuok = cu >= 0 && cu < maxunits;
  dbgprint("---------- unit2com -----------\n");
  dbgprint("unr%d cnr%d (deaths%d) unr%d\n", unr, c, deaths, cu);
  dbgprint("highestunit %d highestcom %d\n", highestunit, highestcom);
  dbgprint("unr%d (hp%d) type %s -> cnr%d\n", unr, u.hp, typename_of(u.type), c);
  dbgprint("cnr%d unr%d (hp%d) type %s\n", c, cu, cuok ? unit[cu].hp : 0,
           cuok ? typename_of(unit[cu].type) : "?");
  fatal("unit2com inconsistency");
  return -1;
}

// The first commander that has unr as its unit or leads its squad; -1.
int32_t unit2leader(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "unit2leader: bad unr");
  const int32_t snr = unit[unr].snr;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (com[c].unr == unr) return c;
    if (com[c].unr >= 0 && snr != -1 && leadssquad(c, snr)) return c;
  }
  return -1;
}

// The first commander with a unit that lists squad snr; -1. The leader
// tables answer while they are on.
int32_t findsquadcom(int32_t snr) {
  if (snr == -1) return -1;
  const int32_t t = ledtableslister(snr);
  if (t != -2 && !ledtablescheck) return t;
  int32_t r = -1;
  for (int32_t c = 0; c <= highestcom && c < maxcoms && r < 0; c++)
    if (com[c].unr >= 0 && leadssquad(c, snr)) r = c;
  fatalif(t != -2 && t != r, "leader tables out of step");
  return r;
}

// Takes each living unit out of a squad without a living leader of its
// owner in its land (or in land 0).
void fixunitsquads() {
  const squadmapscope map;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    unit_t& x = unit[u];
    if (x.hp < 1 || x.snr == -1) continue;
    const int32_t c = squad2com(x.snr);
    const unit_t* lead = c >= 0 ? comunit(c) : nullptr;
    const bool valid = lead && lead->hp >= 1 && lead->owner == x.owner &&
                       (lead->lnr == x.lnr || lead->lnr == 0);
    if (!valid) setsnr(u, -1);
  }
}

// Clears the squad numbers no living unit carries.
void fixcomsquads() {
  // Living units per squad number, counted once for all commanders.
  static int32_t members[65536];
  for (int32_t& m : members) m = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp >= 1) members[static_cast<uint16_t>(unit[u].snr)]++;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (com[c].unr < 0) continue;
    for (int16_t& s : com[c].squads)
      if (s != -1 && members[static_cast<uint16_t>(s)] == 0) s = -1;
  }
}

// ---- army numbers ------------------------------------------------------------------------

// 1 when a commander of owner has army number n.
int32_t armynrused(int32_t owner, int32_t n) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const unit_t* u = comunit(c);
    if (u && u->owner == owner && com[c].armynr == n) return 1;
  }
  return 0;
}

// An unused army number 1..30000 by random draws; fatal after 50000.
int32_t getfreearmynr(int32_t owner) {
  for (int32_t i = 0; i < 50000; i++) {
    const int32_t n = rnd(30000) + 1;
    if (!armynrused(owner, n)) return n;
  }
  fatal("getfreearmynr");
  return -1;
}

// ---- sites -----------------------------------------------------------------------------

// The site row of a name (case folded), or -1 with a warning.
int32_t sitename2nr(const char* name) {
  fatalif(name == nullptr, "sitename2nr: bad ptr");
  for (int32_t s = 0; s < maxsites && site[s].path < siteendpath; s++)
    if (site[s].name && mystricmp(site[s].name, name) == 0) return s;
  dbgprint("***** Warning: no site called %s\n", name);
  return -1;
}

// Puts site s in the land's first free slot (known when its level is 0):
// the slot, or -1 for no site or a full land.
int32_t addfeatnr(int32_t lnr, int32_t s) {
  fatalif(lnr < 0 || lnr >= maxlands, "addfeatnr: bad lnr");
  if (s < 1) return -1;
  fatalif(s >= maxsites, "addfeatnr: bad site");
  land_t& l = land[lnr];
  for (int32_t i = 0; i < landsites; i++) {
    if (l.sites[i] > 0) continue;
    l.sites[i] = static_cast<int16_t>(s);
    l.knownfeature[i] = site[s].level > 0 ? 0 : 1;
    return i;
  }
  return -1;
}

// addfeatnr by site name.
int32_t addfeat(int32_t lnr, const char* name) { return addfeatnr(lnr, sitename2nr(name)); }

// ---- checks ----------------------------------------------------------------------------

// The unit's owner, type, place and order to the log.
void dumpunit(int32_t unr) {
  dbgprint("--------- Unit nbr %d ------------\n", unr);
  if (unr >= 0 && unr < maxunits) {
    const unit_t& u = unit[unr];
    if (u.owner >= 0 && u.owner <= indepknr)
      dbgprint("owner: %d (%s)\n", u.owner, nation[u.owner].name);
    else
      dbgprint("owner: %d\n", u.owner);
    if (u.type >= 1 && u.type < maxmonsters) {
      dbgprint("type: %d (%s)\n", u.type, monster[u.type].name);
      dbgprint("hp: %d  lnr: %d  snr: %d  order: %d\n", u.hp, u.lnr, u.snr, u.order);
      dbgprint("x:%d  y:%d\n", u.x, u.y);
    }
  }
  dbgprint("\n");
}

// When cond holds: the unit to the log and its box (unless text-only), a
// message box, then fatal(message).
void unitfatalif(int32_t cond, const char* message, int32_t unr) {
  if (!cond) return;
  if (!message) message = "";
  dumpunit(unr);
  if (!textonly) svc.showunitbox(unr);
  msgbox("Nagot gick fel\n\n unit %d\n\n%s", unr, message);
  fatal(message);
}

static char checktext[200];  // error text of checkunit and checkcom

// Fatal for a unit outside 0..highestunit, with a bad owner or dead.
void checkunit(int32_t unr, const char* caller) {
  if (!caller) caller = "";
  if (unr < 0 || unr > highestunit || unr >= maxunits) {
    std::snprintf(checktext, sizeof checktext, "%s: bad unr", caller);
    fatal(checktext);
    return;
  }
  const unit_t& u = unit[unr];
  std::snprintf(checktext, sizeof checktext, "%s: bad owner", caller);
  unitfatalif(u.owner < 0 || u.owner > indepknr, checktext, unr);
  std::snprintf(checktext, sizeof checktext, "%s: unit dead", caller);
  unitfatalif(u.hp < 0, checktext, unr);
}

// Fatal for a commander outside 0..highestcom, else checkunit of its unit.
void checkcom(int32_t cnr, const char* caller) {
  if (!caller) caller = "";
  if (cnr < 0 || cnr > highestcom || cnr >= maxcoms) {
    std::snprintf(checktext, sizeof checktext, "%s: bad cnr %d", caller, cnr);
    fatal(checktext);
    return;
  }
  checkunit(com[cnr].unr, caller);
}

// ---- shared formulas ---------------------------------------------------------------------

// 5 gems at level 1, doubled for each level above; held to INT32_MAX.
int32_t itemgemcost(int32_t level) {
  int64_t cost = 5;
  for (int32_t l = 2; l <= level && cost < INT32_MAX; l++) cost *= 2;
  return cost < INT32_MAX ? static_cast<int32_t>(cost) : INT32_MAX;
}

// Sum of min(i, cap) for i = 1..|n|, negative for negative n; held to the
// int32_t range.
int32_t trisum(int32_t n, int32_t cap) {
  const int64_t m = std::llabs(static_cast<int64_t>(n));
  const int64_t c = cap;
  int64_t sum;
  if (c >= m)
    sum = m * (m + 1) / 2;
  else if (c <= 0)
    sum = m * c;
  else
    sum = c * (c + 1) / 2 + (m - c) * c;
  if (n < 0) sum = -sum;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

// Battlefield distance: dx + dy, one less for each of 0, 3, 6, 9 both
// exceed.
int32_t btldist(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t dx = std::llabs(static_cast<int64_t>(x2) - x1);
  const int64_t dy = std::llabs(static_cast<int64_t>(y2) - y1);
  int64_t d = dx + dy;
  for (int64_t step : {0, 3, 6, 9})
    if (dx > step && dy > step) d--;
  return d > INT32_MAX ? INT32_MAX : static_cast<int32_t>(d);
}

// Sound n at full volume, centred, once, when a sound driver is set.
void btlsound(int32_t n) {
  if (sounddriver == 0) return;
  svc.playsound(n, 255, 128, 0);
}

// 1 when the commander is among the first hofsize hall-of-fame entries.
int32_t inhalloffame(int32_t cnr) {
  int n = gameinfo.hofsize;
  if (cnr < 0 || n < 1) return 0;
  if (n > maxhof) n = maxhof;
  for (int i = 0; i < n; i++)
    if (hof[i] == cnr) return 1;
  return 0;
}
