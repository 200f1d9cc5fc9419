// Magic sites found by search, and the making of a commander for a unit.
#include "host/sites.h"

#include "core/abilities.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/orders.h"
#include "host/phases.h"

// The type of the commander record Commanderize makes.
constexpr int32_t mon_hoplitecommander = 13;

// ---- magic sites -----------------------------------------------------------

// The site row in slot slot of land lnr, fatal when it is outside the table.
static const site_t& slotsite(int32_t lnr, int32_t slot, const char* bad) {
  const int32_t s = land[lnr].sites[slot];
  fatalif(s < 1 || s >= maxsites, bad);
  return site[s];
}

void revealsite(int32_t lnr, int32_t slot) {
  fatalif(lnr < 0 || lnr >= maxlands, "revealsite: bad lnr");
  fatalif(slot < 0 || slot >= landsites, "revealsite: bad slot");
  land_t& l = land[lnr];
  const site_t& s = slotsite(lnr, slot, "revealsite: bad site");
  l.knownfeature[slot] = 1;
  for (int32_t i = 0; i < 5; i++) {
    if (s.featk[i] == sk_lab) l.lab = 1;
    if (s.featk[i] == sk_temple) l.temple = 1;
    if (s.featk[i] == sk_fort && l.fort == 0) l.fort = static_cast<int8_t>(s.featv[i]);
  }
}

int32_t searchsites(int32_t knr, int32_t lnr, int32_t path, int32_t level) {
  fatalif(lnr < 0 || lnr >= maxlands, "searchsites: bad lnr");
  fatalif(path < 0 || path > 9, "searchsites: bad path");
  land_t& l = land[lnr];
  if (knr >= 0 && knr < maxplayers && l.knowledge[knr][path] < level)
    l.knowledge[knr][path] = static_cast<uint8_t>(level);
  int32_t found = 0;
  for (int32_t i = 0; i < landsites && l.sites[i] >= 1; i++) {
    const site_t& s = slotsite(lnr, i, "searchsites: bad site");
    if (l.knownfeature[i] || s.path != path || s.level > level) continue;
    revealsite(lnr, i);
    found++;
  }
  return found;
}

// ---- commanders ------------------------------------------------------------

int32_t Commanderize(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "Commanderize: bad unr");
  const int32_t had = unit2com(unr);
  if (had >= 0) return had;
  const int32_t c = newcom(mon_hoplitecommander, unit[unr].owner);
  if (c < 0) return -1;
  unit_t& placeholder = unit[com[c].unr];
  placeholder.hp = -1;
  placeholder.lnr = -1;
  placeholder.cnr = -1;
  com[c].unr = static_cast<int16_t>(unr);
  unit[unr].snr = -1;
  unit[unr].cnr = c;
  ccm(c);
  return c;
}

// ---- site search -----------------------------------------------------------

// What a searcher reports: nothing, one site, or count sites.
constexpr const char* searchnone =
    "%s has searched %s for magic sites, but none was found.\n\nEither there are no more "
    "magic sites here, or a more skilled mage is required to reveal them.";
constexpr const char* searchone = "%s has found a magic site in %s.";
constexpr const char* searchmany = "%s has found %d magic sites in %s.";

// Every searcher records the levels it searched its land at and reveals the
// sites its paths reach; its order ends.
void host_se() {
  dbgprint2("host: search\n");
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || com[c].ordercode != oc_search) continue;
    const int32_t L = unit[u].lnr, p = unit[u].owner;
    fatalif(L < 0 || L >= maxlands, "host_se: bad lnr");
    fatalif(p < 0 || p >= maxkingdoms, "host_se: bad p");
    land_t& l = land[L];
    if (p < maxplayers)
      for (int32_t path = 0; path < 10; path++) {
        const int32_t lv = getpathlevel(c, path);
        if (l.knowledge[p][path] < lv) l.knowledge[p][path] = static_cast<uint8_t>(lv);
      }
    int32_t found = 0;
    for (int32_t i = 0; i < landsites && l.sites[i] >= 1; i++) {
      const site_t& s = slotsite(L, i, "host_se: bad site");
      if (l.knownfeature[i] || getpathlevel(c, s.path) < s.level) continue;
      revealsite(L, i);
      found++;
    }
    const int32_t m = newmsg(-1, p, msg_com, c);
    if (found == 0) t2msg(m, searchnone, com[c].name, l.name);
    else if (found == 1) t2msg(m, searchone, com[c].name, l.name);
    else t2msg(m, searchmany, com[c].name, found, l.name);
    rho(c);
  }
}

// ---- prophets --------------------------------------------------------------

constexpr int32_t knr_rirar = 8;  // its prophets serve as unholy priests
// Nation features: heroes count as feared killers; prophets as unholy priests.
constexpr int32_t feat_fearedheroes = 56, feat_unholyprophet = 53;
constexpr int32_t prophetpriest = 3;  // a prophet's priest level at least

// The types that take another form as prophets.
struct prophetform {
  int16_t from, to;
};
static const prophetform prophetforms[] = {
    // type                           prophet form
    {170, 321},  // Shaman             Shaman
    {119, 118},  // Warlord            War Master
    {87, 121},   // Demonbred          Demonbred
    {85, 327},   // Anathemant Salamander  Anathemant Warlock
    {86, 327},   // Anathemant Dragon  Anathemant Warlock
    {89, 327},   // Warlock            Anathemant Warlock
    {160, 328},  // High Priest of C'tis  Lizard King
    {177, 328},  // Lizard King        Lizard King
    {274, 436},  // Jotun Jarl         Jotun Jarl
    {112, 374},  // Coral Queen        Queen Mother
    {202, 415},  // Seraph             High Seraph
    {203, 415},  // High Seraph        High Seraph
    {204, 416},  // Seraphine          Seraphine
    {311, 382},  // Mystic             Mystic
    {323, 324},  // Dwarven Smith      Dwarf Elder
};
static_assert(sizeof prophetforms / sizeof prophetforms[0] == 15);

static int32_t prophetformof(int32_t type) {
  for (const prophetform& f : prophetforms)
    if (f.from == type) return f.to;
  return -1;
}

// How the world hears of a new prophet: no hero, a feared killer, a hero.
constexpr const char* proclaimplain =
    "A proclamation from %s!\n\n%s the %s shall hereby be known as the prophet of %s.";
constexpr const char* proclaimkiller =
    "A proclamation from %s!\n\n%s the %s, the world's most feared killer of men, shall hereby "
    "be known as the prophet of %s.";
constexpr const char* proclaimhero =
    "A proclamation from %s!\n\n%s the %s, the world's most beloved hero, shall hereby be "
    "known as the prophet of %s.";
constexpr const char* prophetgone =
    "The remnants of the dead prophet's power have left this world. You can now appoint a new "
    "prophet among your followers.";
constexpr int32_t fearedfear = 4, fearedkills = 25;

// The proclamation that fits commander c of kingdom k.
static const char* proclamation(int32_t k, int32_t c) {
  if (com[c].heroab < 1) return proclaimplain;
  if (k == knr_rirar || getitemfx(c, ab_fear, 1) > fearedfear || com[c].kills > fearedkills ||
      getfeat(k, feat_fearedheroes) > 0)
    return proclaimkiller;
  return proclaimhero;
}

// Commander c becomes kingdom k's prophet: the world is told, it gains the
// prophet's blessing and priesthood, and some types change form.
static void appoint(int32_t k, int32_t c) {
  dbgprint("appointing %d as prophet\n", c);
  unit_t& x = unit[com[c].unr];
  fatalif(x.hp < 0, "host_app: prophet is dead");
  fatalif(x.type < 0 || x.type >= maxmonsters, "host_app: bad type");
  const int32_t god = kingdom[k].king_cnr;
  const char* godname = god >= 0 && god < maxcoms ? com[god].name : "";
  const char* text = proclamation(k, c);
  for (int32_t n = 0; n < maxplayers; n++)
    t2msg(newmsg(-1, n, msg_plain, 0), text, nation[k].name, com[c].name, monster[x.type].name,
          godname);
  x.ben |= ub_prophet;
  int8_t* paths = com[c].paths;
  const bool holy =
      getfeat(k, feat_unholyprophet) == 0 && k != knr_rirar && paths[path_unholy] < 1;
  int8_t& lv = paths[holy ? path_holy : path_unholy];
  lv = static_cast<int8_t>(lv < prophetpriest ? prophetpriest : lv + 1);
  if (!holy) paths[path_holy] = 0;
  kingdom[k].prophet = static_cast<int16_t>(c);
  const int32_t to = prophetformof(x.type);
  if (to >= 0) {
    x.type = static_cast<int16_t>(to);
    x.hp = monster[to].hp;
  }
}

// Each kingdom's new prophet, the highest commander ordered so; and the
// dead prophet's power fading a turn at a time.
void host_app() {
  dbgprint2("host: appoint\n");
  for (int32_t k = 0; k < maxkingdoms; k++) {
    int32_t chosen = -1;
    for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
      const int32_t u = com[c].unr;
      if (u < 0 || u >= maxunits || unit[u].owner != k || com[c].ordercode != oc_prophet) continue;
      com[c].ordercode = oc_defend;
      if (unit[u].hp >= 1) chosen = c;
    }
    if (chosen >= 0) appoint(k, chosen);
  }
  for (int32_t k = 0; k < maxkingdoms; k++) {
    int16_t& p = kingdom[k].prophet;
    if (p >= -1) continue;
    p++;
    if (p == -1) t2msg(newmsg(-1, k, msg_plain, 0), "%s", prophetgone);
  }
}
