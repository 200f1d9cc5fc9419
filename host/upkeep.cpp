// Upkeep, forms and drowning, fort holders and the aftermath phase.
#include "host/upkeep.h"

#include <algorithm>
#include <initializer_list>

#include "battle/grid.h"
#include "battle/damage.h"
#include "battle/melee.h"
#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/conquest.h"
#include "host/income.h"
#include "host/mapmove.h"
#include "host/orders.h"
#include "host/phases.h"
#include "host/recruit.h"
#include "host/sieges.h"
#include "tablerows.h"

namespace {

constexpr int64_t upkeepdivisor = 15;
// Desertion: percent per 1/25 of the upkeep unpaid, at most 10.
constexpr int64_t shortfallsteps = 25, maxdesertpct = 10;

constexpr int32_t ab_landform = 245, ab_seaform = 246;
// Item abilities that keep a commander alive out of its element: on land
// for an aquatic type, at sea for the others (the second carries a size).
constexpr int32_t ab_landcarry = 130;

// What a kingdom that could not pay its upkeep hears.
constexpr const char* upkeep_one =
    "Upkeep cost for the troops was %d gold this season. You couldn't afford this and one unit "
    "has deserted";
constexpr const char* upkeep_many =
    "Upkeep cost for the troops was %d gold this season. You couldn't afford this and %d units "
    "have deserted";
constexpr const char* upkeep_none =
    "Upkeep cost for the troops was %d gold this season. You couldn't afford this and the troops "
    "are getting angry.";

// The arena's enchantment on land 0.
constexpr int32_t ench_arena = 38;

bool issealand(int32_t lnr) { return (landgeo[lnr].terrain & ter_sea) != 0; }

bool onmap(const unit_t& u) { return u.hp > 0 && u.lnr >= 1 && u.lnr < maxlands; }

// One unit's share of its owner's upkeep before the division.
int64_t unitupkeep(const unit_t& u) {
  if (u.home == home_merc || (u.ben & ub_prophet) || (u.ben2 & ben2_god)) return 0;
  const monster_t& m = monster[u.type];
  return (m.flags & mf_holy) ? m.gcost / 2 : m.gcost;
}

// Every kingdom's upkeep in one pass over the units.
void allupkeeps(int64_t out[maxkingdoms]) {
  std::fill(out, out + maxkingdoms, 0);
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp < 1 || x.owner < 0 || x.owner >= maxkingdoms) continue;
    fatalif(x.type < 0 || x.type >= maxmonsters, "calcupkeep: bad mnr");
    out[x.owner] += unitupkeep(x);
  }
  for (int32_t k = 0; k < maxkingdoms; k++) out[k] /= upkeepdivisor;
}

// The troops of knr that may desert: plain, not mercenaries, not holy, not free.
bool maydesert(const unit_t& u, int32_t knr) {
  if (u.hp < 1 || u.owner != knr || u.cnr >= 0 || u.home == home_merc) return false;
  const monster_t& m = monster[u.type];
  return !(m.flags & mf_holy) && m.gcost > 0;
}

// Each of knr's troops that may desert does with pct percent; the count.
int32_t desert(int32_t knr, int64_t pct) {
  int32_t n = 0;
  for (int32_t x = 0; x <= highestunit && x < maxunits; x++) {
    if (!maydesert(unit[x], knr)) continue;
    if (rnd(100) < pct) {
      killunit(x);
      n++;
    }
  }
  return n;
}

// The unit's form for where it stands, 0 none (or outside the monster table).
int32_t terrainform(int32_t unr) {
  const int32_t f = getunitfx(unr, issealand(unit[unr].lnr) ? ab_seaform : ab_landform, 0);
  return f < maxmonsters ? f : 0;
}

// 1 when the unit would die where it stands unless it is carried.
bool outofelement(int32_t unr) {
  const unit_t& u = unit[unr];
  const bool aquatic = (monster[u.type].flags & mf_aquatic) != 0;
  if (issealand(u.lnr)) return !canenterwater(unr);
  return aquatic;
}

// A commander whose items let it live out of its element.
bool itemssave(int32_t unr) {
  const unit_t& u = unit[unr];
  if (u.cnr < 0) return false;
  const int32_t size = monster[u.type].size;
  if (monster[u.type].flags & mf_aquatic)
    return getitemfx(u.cnr, ab_goonland, 1) > 0 || getitemfx(u.cnr, ab_landcarry, 1) > size;
  return getitemfx(u.cnr, ab_waterbreathing, 1) > 0 || getitemfx(u.cnr, ab_seacarry, 1) > size;
}

// Armies that may not stand where they are: their squads are broken up.
void breakstrandedsquads() {
  const sqindexscope squadindex;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || !onmap(unit[u])) continue;
    const int32_t r = issealand(unit[u].lnr) ? watermove(c, 1) : landmove(c, 1);
    if (r != -1) continue;
    for (int16_t snr : com[c].squads) {
      if (snr < 0) continue;
      eachsquadunit(snr, [&](int32_t x) {
        if (unit[x].hp > 0 && squad2com(snr) == c) setsnr(x, -1);
        return 0;
      });
    }
  }
}

// A commander with a living unit on the map: its owner's order that no
// longer fits its land is cancelled (refunded); the tests run in turn.
void cancelunfit(int32_t c) {
  const unit_t& u = unit[com[c].unr];
  const land_t& l = land[u.lnr];
  const int32_t p = u.owner;
  auto cancel = [&](bool when, std::initializer_list<int32_t> codes) {
    if (when && std::find(codes.begin(), codes.end(), com[c].ordercode) != codes.end()) rho(c);
  };
  cancel(!l.lab, {oc_research, oc_cast, oc_castmonthly});
  cancel(l.fortholder == p, {oc_uprising});
  cancel(l.owner != p || l.fortholder != p, {oc_pillage});
  cancel(l.owner != p, {oc_reanimghouls, oc_reanimsoulless, oc_reanimwarriors, oc_reanimhorsemen,
                        oc_reanimwight, oc_reanimwyrm, oc_reanimate, oc_search, oc_bloodhunt,
                        oc_captureslaves});
  cancel(l.owner != p && l.fortholder != p, {oc_research});
}

}  // namespace

int32_t calcupkeep(int32_t knr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "calcupkeep: bad knr");
  int64_t all[maxkingdoms];
  allupkeeps(all);
  return static_cast<int32_t>(all[knr]);
}

// Every playing kingdom pays its upkeep; one that cannot ends at 0 gold and
// may lose troops, and is told.
void host_upkeep() {
  dbgprint2("host: upkeep\n");
  int64_t all[maxkingdoms];
  allupkeeps(all);
  for (int32_t k = 0; k < maxkingdoms; k++) {
    kingdom_t& kd = kingdom[k];
    if (kd.controller != ctl_human && kd.controller != ctl_computer) continue;
    const int64_t u = all[k];
    int64_t gold = static_cast<int64_t>(kd.gold) - u;
    kd.gold = static_cast<int32_t>(std::max<int64_t>(gold, INT32_MIN));
    if (gold >= 0 || u <= 0) continue;
    const int64_t pct = std::min(maxdesertpct, -gold * shortfallsteps / u);
    kd.gold = 0;
    const int32_t n = pct >= 1 ? desert(k, pct) : 0;
    const int32_t m = newmsg(-1, k, msg_plain, 0);
    const int32_t cost = static_cast<int32_t>(u);
    if (n == 1) t2msg(m, upkeep_one, cost);
    else if (n > 1) t2msg(m, upkeep_many, cost, n);
    else t2msg(m, upkeep_none, cost);
  }
}

static bool isform(int32_t k) { return k == ab_landform || k == ab_seaform; }

// Per monster type, for one pass over the units: -1 not yet looked at, else
// 1 when its slots hold either form.
static int8_t typeforms[maxmonsters];

// 1 when getunitfx of either form is 0 for the unit by its own sums: not a
// commander (no items, no hero terms), neither form in its slots nor its
// type's (the forms are not computed effects).
static bool lacksforms(const unit_t& x) {
  if (x.cnr >= 0 || x.type < 0 || x.type >= maxmonsters) return false;
  for (int16_t k : x.abkind)
    if (isform(k)) return false;
  int8_t& t = typeforms[x.type];
  if (t < 0) t = std::any_of(std::begin(monster[x.type].speck), std::end(monster[x.type].speck), isform);
  return t == 0;
}

void terrainshapes() {
  // The monster table stays as it is through the pass; only units change.
  std::fill(std::begin(typeforms), std::end(typeforms), int8_t(-1));
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    unit_t& x = unit[u];
    if (x.hp < 1 || x.lnr < 0 || x.lnr >= maxlands) continue;
    if (lacksforms(x)) continue;
    const int32_t f = terrainform(u);
    if (f <= 0) continue;
    const int32_t lost = getmaxhp(u) - x.hp;
    x.type = static_cast<int16_t>(f);
    x.hp = static_cast<int16_t>(std::max(1, getmaxhp(u) - lost));
  }
}

void revertforms() {
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp < 1 || x.cnr >= 0) continue;
    const int32_t f = getunitfx(u, ab_shapechange, 0);
    if (f > 0 && f < maxmonsters && monster[f].hp < monster[x.type].hp) shapechange(u);
  }
}

void drownings() {
  int32_t atrisk = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    atrisk += onmap(unit[u]) && outofelement(u);
  if (atrisk == 0) return;
  breakstrandedsquads();
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (!onmap(x) || x.snr != -1 || !outofelement(u) || itemssave(u)) continue;
    const char* type = monster[x.type].name;
    dbgprint2("  %s drowned\n", type);
    if (x.cnr >= 0)
      t2msg(newmsg(-1, x.owner, msg_plain, 0), "%s the %s drowned in %s.", com[x.cnr].name, type,
            land[x.lnr].name);
    killunit(u);
  }
  fixunitsquads();
}

// Every province whose owner has no fighting troops left in it goes back to
// the holder of its fort.
void host_fortholders() {
  const landunitsscope index;
  for (int32_t L = 1; L <= highestland && L < maxlands; L++) {
    const land_t& l = land[L];
    if (l.fortholder == l.owner) continue;
    const int32_t d = nbrdefenders(L);
    dbgprint2("  land %s has %d defenders\n", l.name, d);
    if (d == 0) conquest(L, l.fortholder);
  }
}

// The end of the turn: forms, the immortals' return, item slots, battle
// orders, drowning, dead commanders released, unfit orders cancelled and
// the arena's champions called.
void host_aftermath(int32_t turn) {
  (void)turn;
  dbgprint2("host: aftermath\n");
  revertforms();
  killedimmortals();
  terrainshapes();
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (com[c].unr >= 0 && com[c].unr < maxunits) checkitemslots(com[c].unr, 2);
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) unit[u].order = 0;
  drownings();
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].hp > 0) continue;
    if (inhalloffame(c) || (unit[u].ben2 & ben2_god)) continue;
    unit[u].cnr = -1;
    com[c].unr = -1;
  }
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u >= 0 && u < maxunits && onmap(unit[u])) cancelunfit(c);
  }
  if (findench(ench_arena, 0, -1) >= 0)
    for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
      if (com[c].unr >= 0 && hasitem(c, ITEM_CHAMPIONS_TRIDENT)) com[c].ordercode = oc_deathmatch;
}
