// The rules of the event table: what a land must have for an event
// (validevent) and what the event's effects do to it (processevent).
#include <algorithm>

#include "battle/aftermath.h"
#include "battle/damage.h"
#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/battles.h"
#include "host/events.h"
#include "host/heroes.h"
#include "host/movement.h"

namespace {

constexpr int32_t eventslots = 5;         // requirements and effects per event
constexpr int32_t minpopulation = 10;     // tens of people for any event
constexpr int32_t maxunrest = 500, maxdefence = 125, maxvyrstrength = 10;
constexpr int32_t scalemin = -3, scalemax = 3, scales = 6;
constexpr int32_t gempaths = 8, gemkinds = 7;  // gem rows; the seven kinds of "all gems"
constexpr int32_t allgems = 53;                // effect 53's value for every kind
constexpr int32_t otherdraws = 999;            // draws for a random other nation
constexpr int32_t lastside = indepknr;         // owners 0..25 have events

int32_t issea(int32_t lnr) { return (landgeo[lnr].terrain & ter_sea) != 0; }
int32_t hasterrain(int32_t lnr, uint32_t bit) { return (landgeo[lnr].terrain & bit) != 0; }
int32_t held(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }

// ---- requirements ---------------------------------------------------------------
// What a requirement reads: the land and its owner.
struct reqctx {
  int32_t lnr, p;
  const land_t& l;
};
using reqtest = int32_t (*)(const reqctx& c, int32_t kind, int32_t v);

struct reqrow_t {
  int8_t first, last;  // the kinds the row covers
  reqtest test;        // 1 when the land meets it
};

// Free site slots of the land.
int32_t emptysites(const land_t& l) {
  int32_t n = 0;
  for (int32_t i = 0; i < landsites; i++) n += l.sites[i] == 0;
  return n;
}

// clang-format off
const reqrow_t reqrows[] = {
  // kinds   the land must have
  {  2,  2, [](const reqctx& c, int32_t, int32_t v) { return int32_t(c.l.lab == v); } },
  {  3,  3, [](const reqctx& c, int32_t, int32_t v) { return int32_t(c.l.population >= v); } },
  {  4,  4, [](const reqctx& c, int32_t, int32_t v) { return int32_t(lic(c.lnr) == v); } },
  {  5,  5, [](const reqctx& c, int32_t, int32_t v) { return int32_t(c.l.unrest >= v); } },
  {  6,  6, [](const reqctx& c, int32_t, int32_t v) { return int32_t(c.l.temple == v); } },
  {  7,  7, [](const reqctx& c, int32_t, int32_t v) { return int32_t((issea(c.lnr) ? 0 : 1) == v); } },
  {  8,  8, [](const reqctx& c, int32_t, int32_t v) { return int32_t(c.l.unrest <= v); } },
  {  9,  9, [](const reqctx& c, int32_t, int32_t v) { return int32_t(nbrofunits(c.lnr, c.p) <= v); } },
  { 10, 10, [](const reqctx& c, int32_t, int32_t v) {
      return int32_t(c.p >= 0 && c.p <= lastside && v >= 0 && v < gempaths && kingdom[c.p].kgems[v] >= 1); } },
  { 11, 11, [](const reqctx& c, int32_t, int32_t v) { return int32_t((randcom(c.lnr, c.p, 0) >= 0) == v); } },
  { 12, 12, [](const reqctx& c, int32_t, int32_t v) { return int32_t(c.l.vyrstrength >= v && c.l.vyrowner == c.p); } },
  { 13, 13, [](const reqctx& c, int32_t, int32_t v) { return int32_t(hasterrain(c.lnr, ter_mountain) == v); } },
  { 14, 14, [](const reqctx& c, int32_t, int32_t v) { return int32_t(hasterrain(c.lnr, ter_forest) == v); } },
  { 15, 15, [](const reqctx& c, int32_t, int32_t v) { return int32_t((c.l.fort > 0) == v); } },
  { 16, 16, [](const reqctx& c, int32_t, int32_t v) { return int32_t(c.l.vyrstrength <= v || c.l.vyrowner != c.p); } },
  { 17, 17, [](const reqctx& c, int32_t, int32_t) { return int32_t(issea(c.lnr) == isseanation(c.p)); } },
  { 18, 18, [](const reqctx&, int32_t, int32_t v) {
      fatalif(v < 0 || v > lastside, "bad req_nation");
      return int32_t(kingdom[v].controller >= ctl_human); } },
  { 19, 19, [](const reqctx& c, int32_t, int32_t v) {
      return int32_t((c.l.vyrstrength > 0 && c.l.vyrowner == c.p) == v); } },
  { 20, 20, [](const reqctx&, int32_t, int32_t v) { return int32_t(turnnbr >= v); } },
  { 21, 21, [](const reqctx& c, int32_t, int32_t v) {
      fatalif(v < 0 || v > lastside, "bad req_fullowner");
      return int32_t(c.l.owner == v && c.l.fortholder == v && c.l.vyrowner == v && c.l.vyrstrength >= 1); } },
  { 22, 22, [](const reqctx&, int32_t, int32_t v) { return int32_t(mc(v, -1, -1, 1) == 0); } },
  { 24, 24, [](const reqctx& c, int32_t, int32_t v) { return int32_t(hasterrain(c.lnr, ter_swamp) == v); } },
  { 25, 25, [](const reqctx& c, int32_t, int32_t v) { return int32_t(hasterrain(c.lnr, ter_waste) == v); } },
  { 26, 26, [](const reqctx& c, int32_t, int32_t v) { return int32_t(mc(v, c.lnr, -1, 1) >= 1); } },
  { 27, 27, [](const reqctx&, int32_t, int32_t v) { return int32_t(getseason() == v); } },
  { 28, 28, [](const reqctx&, int32_t, int32_t v) { return int32_t(getseason() != v); } },
  { 29, 29, [](const reqctx& c, int32_t, int32_t v) { return int32_t(emptysites(c.l) >= v); } },
  { 30, 30, [](const reqctx& c, int32_t, int32_t v) { return int32_t(hasterrain(c.lnr, ter_freshwater) == v); } },
  { 40, 44, [](const reqctx& c, int32_t k, int32_t v) { return int32_t(c.l.scales[k - 40] >= v); } },
  { 50, 54, [](const reqctx& c, int32_t k, int32_t v) { return int32_t(c.l.scales[k - 50] <= -v); } },
};
// clang-format on
static_assert(sizeof reqrows / sizeof reqrows[0] == 30);

// ---- effects ------------------------------------------------------------------------
// What the effects share: the land, its owner p, a random other nation q,
// the owner o of the troops made, the groups made and p's units afflicted.
struct evctx {
  int32_t lnr, p, q, o;
  int32_t groups, cursed, diseased;
};
using effect = void (*)(evctx& e, int32_t kind, int32_t v);

struct effrow_t {
  int8_t first, last;
  effect run;
};

// The kingdom an effect value names: q for -1, p below -1, else the value.
int32_t target(const evctx& e, int32_t v) { return v == -1 ? e.q : v < -1 ? e.p : v; }

// A monster of type v attacks one of p's commanders in the scratch land 0.
void monsterattack(evctx& e, int32_t, int32_t v) {
  const int32_t victim = randcom(e.lnr, e.p, 0);
  if (victim < 0) return;
  const int32_t att = popcom(v, e.lnr);
  if (att < 0) return;
  repland(e.lnr);
  land[0].owner = land[0].fortholder = unit[com[victim].unr].owner;
  movetoland(victim, e.lnr, 0, 0);
  movetoland(att, e.lnr, 0, 1);
  host_battle(0, hb_field, 1, e.lnr);
  movetoland(victim, 0, e.lnr, 0);
  killand(0);
}

// Every living unit in the land without bit gets it with chance v; p's are counted.
int32_t afflict(const evctx& e, int32_t v, uint32_t bit) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    unit_t& x = unit[u];
    if (x.hp < 1 || x.lnr != e.lnr || (x.aff & bit) || rnd(100) >= v) continue;
    x.aff |= bit;
    n += x.owner == e.p;
  }
  return n;
}

// Troops of type v for o: a new group when none was made, else a squad of it.
void troops(evctx& e, int32_t kind, int32_t v) {
  const int32_t n = openrollsum(6, kind - 23);
  if (e.groups == 0) {
    popgang(v, -1, n, e.o, e.lnr);
    e.groups++;
  } else {
    addgangsquad(v, n);
  }
}

// The commanders of the fixed party of effect 60, each with its items.
struct partyrow_t {
  int16_t mnr;
  int8_t order, target;  // battle order and target, -1 the default
  const char* items[5];
};
// clang-format off
const partyrow_t party[] = {
  // commander         order target items
  { 646 /* Troll Raider */,  1, 0, { "Wraith Sword", "Precious", "Greenstone Armor" } },
  { 647 /* Dark Knight */,   1, 1, { "Cat Charm", "Faithful", "Black Steel Full Plate", "Black Steel Kite Shield",
                                     "Horror Helmet" } },
  { 648 /* Troll Archer */,  2, 7, { "Longbow of Accuracy", "Boots of Quickness" } },
  { 649 /* Troll Mage */,   -1, -1, { "Ice Pebble Staff", "Bracers of Protection" } },
  { 650 /* Warrior Mage */, -1, -1, { "Rune Smasher", "Bracers of Protection" } },
};
// clang-format on

// The five commanders of the fixed party for o, equipped.
void fixedparty(evctx& e, int32_t, int32_t) {
  for (const partyrow_t& r : party) {
    e.groups++;
    if (popgang(0, r.mnr, 0, e.o, e.lnr) < 0) continue;
    for (const char* name : r.items)
      if (name) additem(name, 100);
    if (r.order >= 0) setgangorder(r.order, r.target);
  }
}

// Gems of path v of kingdom k changed by d, held to 0 and the field.
void addgems(int32_t k, int32_t v, int32_t d) {
  if (k < 0 || k > lastside || v < 0 || v >= gempaths) return;
  kingdom[k].kgems[v] = static_cast<int16_t>(held(kingdom[k].kgems[v] + d, 0, 32767));
}

// The land's scale v moved by d, held to -3..3.
void addscale(const evctx& e, int32_t v, int32_t d) {
  if (v < 0 || v >= scales) return;
  int8_t& s = land[e.lnr].scales[v];
  s = static_cast<int8_t>(held(s + d, scalemin, scalemax));
}

// The event's land.
land_t& here(const evctx& e) { return land[e.lnr]; }

// clang-format off
const effrow_t effrows[] = {
  // kinds   effect
  {  1,  1, [](evctx& e, int32_t, int32_t v) { e.o = target(e, v); } },
  {  2,  2, monsterattack },
  {  8,  8, [](evctx& e, int32_t, int32_t v) { here(e).incbonus = static_cast<int16_t>(here(e).incbonus + v); } },
  { 10, 10, [](evctx& e, int32_t, int32_t v) {
      land_t& l = here(e);
      const int32_t dead = held(l.population * v / 100, 0, l.population);
      l.population = static_cast<uint16_t>(l.population - dead);
      l.corpses = static_cast<int16_t>(held(l.corpses + dead, -32768, 32767)); } },
  { 11, 11, [](evctx& e, int32_t, int32_t v) { migrate(e.lnr, v); } },
  { 12, 12, [](evctx& e, int32_t, int32_t v) { here(e).unrest = static_cast<int16_t>(held(here(e).unrest + v, 0, maxunrest)); } },
  { 13, 13, [](evctx& e, int32_t, int32_t v) { here(e).lab = static_cast<int8_t>(v); } },
  { 16, 19, [](evctx& e, int32_t k, int32_t v) { addgems(e.p, v, openrollsum(6, k - 15)); } },
  { 20, 23, [](evctx& e, int32_t k, int32_t v) {
      const int32_t counts[] = {1, 2, 4, 5};
      for (int32_t i = 0; i < counts[k - 20]; i++) {
        popgang(0, v, 0, e.o, e.lnr);
        e.groups++;
      } } },
  { 24, 33, troops },
  { 41, 41, [](evctx& e, int32_t, int32_t v) {
      const int32_t inr = randomitem(rnd(v + 1));
      if (inr > 0) addtreasury(e.p, inr, 0); } },
  { 42, 42, [](evctx& e, int32_t, int32_t v) { kingdom[e.p].gold = std::max(0, kingdom[e.p].gold + v); } },
  { 43, 43, [](evctx& e, int32_t, int32_t v) {
      here(e).vyrowner = static_cast<int8_t>(e.o);
      here(e).vyrstrength = static_cast<int16_t>(roll(v)); } },
  { 44, 44, [](evctx& e, int32_t, int32_t v) { if (e.groups > 0 && gangcom >= 0) addequip(v); } },
  { 47, 47, [](evctx& e, int32_t, int32_t v) { if (here(e).fort <= 0) here(e).fort = static_cast<int8_t>(v); } },
  { 48, 48, [](evctx& e, int32_t, int32_t v) {
      here(e).vyrowner = static_cast<int8_t>(target(e, v));
      here(e).vyrstrength = std::max<int16_t>(1, here(e).vyrstrength); } },
  { 50, 50, [](evctx& e, int32_t, int32_t v) { here(e).defence = static_cast<int8_t>(held(here(e).defence + v, 0, maxdefence)); } },
  { 51, 51, [](evctx& e, int32_t, int32_t v) { here(e).temple = static_cast<int8_t>(v); } },
  { 52, 52, [](evctx& e, int32_t, int32_t) {
      here(e).owner = here(e).fortholder = indepknr;
      here(e).defence = 0; } },
  { 53, 53, [](evctx& e, int32_t, int32_t v) {
      if (v != allgems) {
        addgems(e.p, v, -openrollsum(6, 3));
        return;
      }
      for (int32_t g = 0; g < gemkinds; g++) addgems(e.p, g, -openrollsum(6, 3)); } },
  { 54, 56, [](evctx& e, int32_t k, int32_t v) { addscale(e, v, k - 53); } },
  { 57, 59, [](evctx& e, int32_t k, int32_t v) { addscale(e, v, -(k - 56)); } },
  { 60, 60, fixedparty },
  { 61, 61, [](evctx& e, int32_t, int32_t v) { e.cursed += afflict(e, v, ua_cursed); } },
  { 62, 62, [](evctx& e, int32_t, int32_t v) { e.diseased += afflict(e, v, ua_diseased); } },
  { 63, 63, [](evctx& e, int32_t, int32_t v) {
      for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
        if (unit[u].hp >= 1 && unit[u].lnr == e.lnr && unit[u].type == v && unit[u].cnr < 0) {
          killunit(u);
          return;
        } } },
  { 64, 64, [](evctx& e, int32_t, int32_t v) {
      here(e).vyrstrength = static_cast<int16_t>(held(here(e).vyrstrength + v, 0, maxvyrstrength));
      if (here(e).vyrstrength == 0) here(e).vyrowner = -1; } },
  { 65, 65, [](evctx& e, int32_t, int32_t v) {
      const int32_t slot = addfeatnr(e.lnr, v);
      if (slot >= 0) here(e).knownfeature[slot] = 1; } },
};
// clang-format on
static_assert(sizeof effrows / sizeof effrows[0] == 28);

// A random playing nation other than p, p itself when 999 draws found none.
int32_t othernation(int32_t p) {
  for (int32_t n = 0; n < otherdraws; n++) {
    const int32_t q = rnd(maxplayers);
    if (q != p && kingdom[q].controller > 0) return q;
  }
  dbgprint2("  no other nation for an event in %d draws\n", otherdraws);
  return p;
}

}  // namespace

// 1 when the land has people and meets every requirement of the event.
int32_t validevent(int32_t lnr, int32_t evtnr) {
  fatalif(lnr < 1 || lnr > highestland || lnr >= maxlands, "validevent: bad lnr");
  fatalif(evtnr < 0 || evtnr >= maxevents, "validevent: bad evtnr");
  dbgprint2("  checking if event %d is valid\n", evtnr);
  const land_t& l = land[lnr];
  if (l.population < minpopulation) return 0;
  const reqctx c{lnr, l.owner, l};
  const event_t& ev = event[evtnr];
  for (int32_t i = 0; i < eventslots && ev.reqk[i] > 0; i++)
    for (const reqrow_t& r : reqrows)
      if (ev.reqk[i] >= r.first && ev.reqk[i] <= r.last && !r.test(c, ev.reqk[i], ev.reqv[i])) return 0;
  return 1;
}

// The event's effects in order, then the owner's message.
void processevent(int32_t lnr, int32_t evtnr) {
  fatalif(lnr < 1 || lnr > highestland || lnr >= maxlands, "processevent: bad lnr");
  fatalif(evtnr < 0 || evtnr >= maxevents, "processevent: bad evtnr");
  const int32_t p = land[lnr].owner;
  if (p < 0 || p > lastside) {
    dbgprint("***** Warning: Land %d is owned by player %d\n", lnr, p);
    return;
  }
  evctx e{lnr, p, othernation(p), indepknr, 0, 0, 0};
  const event_t& ev = event[evtnr];
  for (int32_t i = 0; i < eventslots && ev.effk[i] > 0; i++)
    for (const effrow_t& r : effrows)
      if (ev.effk[i] >= r.first && ev.effk[i] <= r.last) r.run(e, ev.effk[i], ev.effv[i]);
  const int32_t m = newmsg(-1, p, msg_land, lnr);
  t2msg(m, "An unexpected event has occured in %s.\n\n%s", land[lnr].name, ev.text ? ev.text : "");
  if (e.cursed > 0) t2msg(m, "\n\n%d of your military units have been cursed for the rest of their lives.", e.cursed);
  if (e.diseased > 0) t2msg(m, "\n\n%d of your military units have been diseased by festering toads.", e.diseased);
}
