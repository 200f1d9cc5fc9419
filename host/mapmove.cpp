// Map movement rules: the army's capacity tests, its movement bits, the move
// check with its two menus, boat crossings and entering sites.
#include "host/mapmove.h"

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/spells.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/pathfind.h"

namespace {

// Abilities of the capacity tests and of sailing.
constexpr int32_t ab_sneakers = 109;    // units of that size it can hide
constexpr int32_t ab_sailing = 112;     // the army can cross the sea by boat
constexpr int32_t ab_landcarry = 130;   // sea-bound units of that size it can take ashore
constexpr int32_t ench_seaofice = 28;
constexpr int32_t nat_vanheim = 11;
// A flyer with this much carrying capacity gets at least flypoints.
constexpr int32_t flycarrylarge = 10, flypoints = 3;
// Site kinds that a commander enters: summoning, training, void, scrying.
constexpr int32_t sk_summon = 18, sk_train = 22, sk_void = 57, sk_scry = 72;

// The commander's unit; fatal bad when it has none.
int32_t comunit(int32_t cnr, const char* bad) {
  const int32_t u = com[cnr].unr;
  fatalif(u < 0 || u >= maxunits, bad);
  fatalif(unit[u].type < 0 || unit[u].type >= maxmonsters, bad);
  return u;
}

int32_t sizeof_unit(int32_t unr) { return monster[unit[unr].type].size; }

// One capacity test: cap less the size of each member unable(u) holds for,
// the commander's own unit first when own is set. -1 when the commander
// alone makes it negative; 0 at the first member that does (with remove
// that member leaves its squad and the walk goes on); else 1. *left gets
// the capacity left.
template <class Unable>
int32_t capacitytest(int32_t cnr, int32_t cap, bool own, int32_t remove, Unable unable, int32_t* left) {
  const int32_t cu = com[cnr].unr;
  const bool hasunit = cu >= 0 && cu < maxunits;
  if (own && hasunit && unable(cu)) cap -= sizeof_unit(cu);
  *left = cap;
  if (cap < 0) return -1;
  int32_t result = 1;
  for (const int16_t snr : com[cnr].squads) {
    if (snr == -1) continue;
    eachsquadunit(snr, [&](int32_t u) {
      if (u == cu || unit[u].hp < 1) return 0;
      fatalif(unit[u].type < 0 || unit[u].type >= maxmonsters, "capacitytest: bad m");
      if (!unable(u)) return 0;
      const int32_t s = sizeof_unit(u);
      if (cap - s >= 0) {
        cap -= s;
        return 0;
      }
      if (remove) {
        setsnr(u, -1);
        return 0;
      }
      cap -= s;
      result = 0;
      return 1;
    });
    if (result == 0) break;
  }
  *left = cap;
  return result;
}

// The menu of step 6 or 7 of the move check: 1 when the player chose to
// leave the unable units behind. Without ask nothing is shown: "cancel".
bool leavebehind(int32_t cnr, const char* reason, bool ask) {
  if (!ask) return false;
  const bool offer = unit[com[cnr].unr].home != home_merc;
  return svc.askleavebehind(reason, offer ? 1 : 0) == 1 && offer;
}

// The move check of mapmove and askmapmove.
int32_t moverule(int32_t cnr, int32_t lnr, bool ask) {
  fatalif(cnr < 0 || cnr > highestcom || cnr >= maxcoms, "mapmove: bad cnr");
  const int32_t cu = comunit(cnr, "mapmove: bad unr");
  if (monster[unit[cu].type].flags & mf_immobile) {
    dbgprint2("com %d is immobile\n", cnr);
    return 0;
  }
  int32_t water = watermove(cnr, 0);
  const int32_t onland = landmove(cnr, 0);
  if (lnr < 1) return 0;
  fatalif(lnr >= maxlands, "mapmove: bad lnr");
  const int32_t here = unit[cu].lnr, owner = unit[cu].owner;
  if (here < 0) return 0;  // off the map
  fatalif(here >= maxlands, "mapmove: bad land");
  const uint32_t seahere = landgeo[here].terrain & ter_sea, seathere = landgeo[lnr].terrain & ter_sea;
  if (seahere != seathere && findench(ench_seaofice, -1, -1) >= 0) {
    dbgprint2("sea is frozen\n");
    return 0;
  }
  const int32_t sail = getitemfx(cnr, ab_sailing, 1) > 0;
  if (seathere) {
    if (water == 0 && leavebehind(cnr, "this army cannot travel underwater", ask)) water = watermove(cnr, 1);
  } else if (onland == 0 && leavebehind(cnr, "this army cannot travel above the surface", ask)) {
    landmove(cnr, 1);
  }
  int32_t ok = 0;
  findpath(owner, here, lnr, moveclass(cnr), &ok);
  dbgprint2("from %d(sea%d) to %d(sea%d) (water%d boat%d)\n", here, static_cast<int32_t>(seahere), lnr,
            static_cast<int32_t>(seathere), water, sail);
  if (ok) return 1;
  if (sail && !seathere && findench(ench_perpetualstorm, -1, -1) < 0 && findench(ench_seaofice, -1, -1) < 0)
    return boatmove(owner, here, lnr);
  return 0;
}

}  // namespace

int32_t maysneak(int32_t cnr) {
  fatalif(cnr < 0 || cnr > highestcom || cnr >= maxcoms, "maysneak: bad cnr");
  int32_t left = 0;
  const int32_t r = capacitytest(cnr, getitemfx(cnr, ab_sneakers, 1), true, 0,
                                 [](int32_t u) { return getstealth(u) < 1; }, &left);
  return r > 0 ? 1 : 0;
}

int32_t watermove(int32_t cnr, int32_t remove) {
  fatalif(cnr < 0 || cnr > highestcom || cnr >= maxcoms, "watermove: bad cnr");
  if (findench(ench_thetis, -1, -1) >= 0) return 1;
  int32_t left = 0;
  return capacitytest(cnr, getitemfx(cnr, ab_seacarry, 1), true, remove,
                      [](int32_t u) { return !canenterwater(u); }, &left);
}

int32_t landmove(int32_t cnr, int32_t remove) {
  fatalif(cnr < 0 || cnr > highestcom || cnr >= maxcoms, "landmove: bad cnr");
  int32_t left = 0;
  const bool own = getitemfx(cnr, ab_goonland, 1) <= 0;
  return capacitytest(cnr, getitemfx(cnr, ab_landcarry, 1), own, remove,
                      [](int32_t u) { return (monster[unit[u].type].flags & mf_aquatic) != 0; }, &left);
}

int32_t flymove(int32_t cnr, int32_t remove) {
  fatalif(cnr < 0 || cnr > highestcom || cnr >= maxcoms, "flymove: bad cnr");
  const int32_t cu = comunit(cnr, "flymove: bad u");
  int32_t left = 0;
  auto grounded = [](int32_t u) { return !(monster[unit[u].type].flags & mf_flying); };
  const bool own = grounded(cu) && !(unit[cu].ben & ub_flying);
  const int32_t r = capacitytest(cnr, getitemfx(cnr, ab_flying, 1), own, remove, grounded, &left);
  dbgprint("flymove %d %d\n", cnr, left);
  if (left < 0) dbgprint("No flymove %d\n", cnr);
  return r;
}

// Move points (a heavy-carrying flyer gets at least 3), what the army may
// enter, and the survival flags every member shares.
uint32_t moveclass(int32_t cnr) {
  fatalif(cnr < 0 || cnr > highestcom || cnr >= maxcoms, "moveclass: bad cnr");
  int32_t mp = 0;
  uint32_t f = 0;
  armymove(cnr, &mp, &f);
  if (mp > static_cast<int32_t>(mb_points)) mp = mb_points;
  if (mp < 0) mp = 0;
  const bool flies = flymove(cnr, 0) > 0;
  if (flies && getitemfx(cnr, ab_flying, 1) >= flycarrylarge && mp <= flypoints) mp = flypoints;
  uint32_t mb = static_cast<uint32_t>(mp);
  if (watermove(cnr, 0) > 0) mb |= mb_sea;
  if (landmove(cnr, 0) > 0) mb |= mb_land;
  if (flies) mb |= mb_fly;
  const int32_t cu = com[cnr].unr;
  if (cu >= 0 && cu < maxunits && unit[cu].owner == nat_vanheim) mb |= mb_vanheim;
  if (f & mf_forestsurvival) mb |= mb_forest;
  if (f & mf_mountainsurvival) mb |= mb_mountain;
  if (f & mf_wastesurvival) mb |= mb_waste;
  if (f & mf_swampsurvival) mb |= mb_swamp;
  return mb;
}

int32_t mapmove(int32_t cnr, int32_t lnr) { return moverule(cnr, lnr, false); }

int32_t askmapmove(int32_t cnr, int32_t lnr) { return moverule(cnr, lnr, true); }

// A crossing from a coast over one sea land to another coast.
int32_t boatmove(int32_t knr, int32_t from, int32_t to) {
  (void)knr;
  fatalif(from < 0 || from >= maxlands, "boatmove: bad from");
  fatalif(to < 0 || to >= maxlands, "boatmove: bad to");
  if (from == to || (landgeo[to].terrain & ter_sea)) return 0;
  for (const int16_t s : landgeo[from].nbrs) {
    if (s < 1) break;
    fatalif(s >= maxlands, "boatmove: bad neighbour");
    if (!(landgeo[s].terrain & ter_sea)) continue;
    for (const int16_t n : landgeo[s].nbrs) {
      if (n < 1) break;
      if (n == to) return 1;
    }
  }
  return 0;
}

int32_t siteusers(int32_t lnr, int32_t slot) {
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].lnr != lnr) continue;
    if (com[c].ordercode == oc_entersite && com[c].hosta1 == slot) n++;
  }
  return n;
}

// Summoning, void and scrying sites need the site's path; a training site
// does not. One commander at a time.
int32_t ces(int32_t cnr, int32_t slot) {
  fatalif(slot < 0 || slot >= landsites, "ces: bad sitenr");
  fatalif(cnr < 0 || cnr >= maxcoms, "ces: bad cnr");
  const int32_t cu = com[cnr].unr;
  if (cu < 0 || cu >= maxunits) return 0;
  const int32_t lnr = unit[cu].lnr;
  if (lnr < 1 || lnr >= maxlands) return 0;
  const int32_t s = land[lnr].sites[slot];
  if (s < 0 || land[lnr].knownfeature[slot] < 1) return 0;
  fatalif(s >= maxsites, "ces: bad site");
  const int32_t kind = site[s].featk[0];
  if (kind != sk_summon && kind != sk_train && kind != sk_void && kind != sk_scry) return 0;
  if (siteusers(lnr, slot) != 0) return -2;
  if (kind != sk_train && getpathlevel(cnr, site[s].path) < 1) return -1;
  return 1;
}
