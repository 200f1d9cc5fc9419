// The computer player's military tasks that weigh forces: breaking and
// storming sieges, the attack on a neighbouring province, the pull toward
// the nation's target lands and the move to the front.
#include "host/aitasks.h"

#include <vector>

#include "battle/strength.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/mapmove.h"
#include "host/pathfind.h"

// Task values of the siege orders.
constexpr int32_t breaksiegevalue = 2000, stormvalue = 1000;
// ai_attack: a mercenary's bonus, the strength an attack needs, the
// strength below which every supporter joins, and the most supporters.
constexpr int32_t mercbonus = 500, attackneeds = 150, joinbelow = 250, maxsupporters = 100;
// Chances in percent: a commander looks for an attack, a supporter joins
// a strong force, a neighbour is looked at, a stronger province is attacked.
constexpr int32_t attackchance = 90, joinchance = 50, lookchance = 75, rashchance = 3;
// ai_findfront: tries of a random way on, and the depth searched.
constexpr int32_t fronttries = 5, frontdepth = 2;

// The summed army strength in land lnr of knr's free commanders (*own)
// and of every other side's commanders (*other).
static void siegeforces(int32_t knr, int32_t lnr, int32_t* own, int32_t* other) {
  *own = *other = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].hp <= 0 || unit[u].lnr != lnr) continue;
    if (unit[u].owner != knr) *other += aicomstr(c);
    else if (ai_comfree(c)) *own += aicomstr(c);
  }
}

// Calls f(c) for knr's free commanders in land lnr below task value below.
template <class F>
static void eachsiegecom(int32_t knr, int32_t lnr, int32_t below, F f) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (aicomof(c, knr) && aicomland(c) == lnr && ai_comfree(c) && aigood[c] < below) f(c);
}

// Breaks out of the nation's besieged castles: everybody when the
// defenders are stronger, else only immortals in the nation's own Vyrlance.
void ai_breaksiege(int32_t knr) {
  aitask_t t;
  t.code = oc_breaksiege;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    if (land[l].fortholder != knr || land[l].owner == knr) continue;
    int32_t own, other;
    siegeforces(knr, l, &own, &other);
    if (own > other) {
      eachsiegecom(knr, l, breaksiegevalue, [&](int32_t c) {
        if (ai_settask(c, breaksiegevalue, t, 2, nullptr)) ai_topupgems(c, 2);
      });
    } else if (land[l].vyrowner == knr) {
      eachsiegecom(knr, l, breaksiegevalue, [&](int32_t c) {
        if (!(monster[unit[com[c].unr].type].flags & mf_immortal)) return;
        if (ai_settask(c, breaksiegevalue, t, 2, nullptr)) ai_topupgems(c, 1);
      });
    }
  }
}

// Storms the castles in the nation's provinces whose walls are down, when
// the nation's free armies there are the stronger.
void ai_stormcastle(int32_t knr) {
  aitask_t t;
  t.code = oc_stormcastle;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    if (land[l].owner != knr || land[l].fortholder == knr || land[l].siegedef > 0) continue;
    int32_t own, other;
    siegeforces(knr, l, &own, &other);
    if (own <= other) continue;
    eachsiegecom(knr, l, stormvalue, [&](int32_t c) { ai_settask(c, stormvalue, t, 2, nullptr); });
  }
}

// landstr of each land, found on first use; the pass changes no unit.
struct landstrcache {
  std::vector<int32_t> v = std::vector<int32_t>(maxlands, -1);
  int32_t get(int32_t lnr) {
    if (v[lnr] < 0) v[lnr] = landstr(lnr);
    return v[lnr];
  }
};

// moveclass and comstr of each commander, found on first use; the pass
// changes no army.
struct movebitscache {
  std::vector<int64_t> v = std::vector<int64_t>(maxcoms, -1);
  uint32_t get(int32_t c) {
    if (v[c] < 0) v[c] = aimoveclass(c);
    return static_cast<uint32_t>(v[c]);
  }
};
struct comstrcache {
  std::vector<int32_t> v = std::vector<int32_t>(maxcoms, -1);
  int32_t get(int32_t c) {
    if (v[c] < 0) v[c] = aicomstr(c);
    return v[c];
  }
};

// Each free commander in a land of the nation gathers the free commanders
// after it there and attacks a hostile neighbour it may enter and is not
// much weaker than, with the supporters.
void ai_attack(int32_t knr) {
  dbgprint2("  ai_attack\n");
  landstrcache ls;
  movebitscache mbs;
  comstrcache cs;
  std::vector<int32_t> bc;
  // knr's commanders in table order, listed once: the pass changes no
  // commander's unit, no unit's owner or hit points, and makes no commander.
  std::vector<int32_t> own;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (aicomof(c, knr)) own.push_back(c);
  for (size_t i = 0; i < own.size(); i++) {
    const int32_t c = own[i];
    const int32_t l = aicomland(c);
    if (l < 1 || !aiownsholds(knr, l) || !ai_comfree(c)) continue;
    const int32_t merc = unit[com[c].unr].home == home_merc;
    if (!(rnd(100) < attackchance || merc)) continue;
    int32_t s = cs.get(c) + (merc ? mercbonus : 0);
    const int32_t g = s / 5;
    if (aigood[c] >= g) continue;
    bc.clear();
    for (size_t j = i + 1; j < own.size() && bc.size() < maxsupporters; j++) {
      const int32_t d = own[j];
      if (aicomland(d) != l || !ai_comfree(d)) continue;
      const int32_t sd = cs.get(d);
      if (aigood[d] >= sd / 5 || !(s < joinbelow || rnd(100) < joinchance)) continue;
      bc.push_back(d);
      s += sd;
    }
    if (s <= attackneeds) continue;
    uint32_t m = mbs.get(c);
    for (int32_t d : bc) m &= mbs.get(d);
    eachneighbour(l, [&](int32_t n) {
      if (!ai_hostileland(knr, n) || !ai_canenter(n, m) || rnd(100) >= lookchance) return 0;
      const int32_t ns = ls.get(n);
      if (!(3 * ns < 2 * s || rnd(100) < rashchance)) return 0;
      aitask_t t;
      t.code = oc_move;
      t.a1 = n;
      if (!ai_settask(c, s / 5, t, 1, "%s (str%d) attacking %s (str%d) (good %d)\n", com[c].name, s,
                      land[n].name, ns, g))
        return 0;
      ai_topupgems(c, 1);
      for (int32_t d : bc) {
        fatalif(d < 0 || d >= maxcoms, "ai_attack: bad bc");
        const int32_t gd = cs.get(d) / 5;
        if (ai_settask(d, gd, t, 2, "%s tag (good %d)\n", com[d].name, gd)) ai_topupgems(d, 1);
      }
      return 1;
    });
  }
}

// lnr when it borders a hostile land the army may enter; else a search
// depth steps on through the nation's lands, 5 random tries a step; -1 none.
int32_t ai_findfront(int32_t knr, int32_t lnr, int32_t depth, uint32_t mb) {
  fatalif(lnr < 0 || lnr >= maxlands, "ai_findfront: bad lnr");
  int32_t front = 0;
  eachneighbour(lnr, [&](int32_t n) { return front = ai_hostileland(knr, n) && ai_canenter(n, mb); });
  if (front) return lnr;
  if (depth < 1) return -1;
  int32_t way[landnbrs], count = 0;
  eachneighbour(lnr, [&](int32_t n) {
    if (land[n].owner == knr && ai_canenter(n, mb)) way[count++] = n;
    return 0;
  });
  if (count == 0) return -1;
  for (int32_t i = 0; i < fronttries; i++) {
    const int32_t r = ai_findfront(knr, way[rnd(count)], depth - 1, mb);
    if (r > 0) return r;
  }
  return -1;
}

// Sends the nation's free armies to a land next to the front.
void ai_movetofront(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr)) continue;
    const int32_t l = aicomland(c);
    if (l < 1 || !aiownsholds(knr, l) || !ai_comfree(c)) continue;
    const int32_t v = aicomstr(c) / 10;
    if (v <= aigood[c]) continue;
    const int32_t d = ai_findfront(knr, l, frontdepth, aimoveclass(c));
    if (d < 1 || d == l) {
      dbgprint2("%s move to front failed (%d)\n", com[c].name, d);
      continue;
    }
    aitask_t t;
    t.code = oc_move;
    t.a1 = d;
    if (ai_settask(c, v, t, 2, "%s move to front (good %d)\n", com[c].name, v)) ai_topupgems(c, 1);
  }
}

// Draws the nation's free armies toward target land tl, with the value of
// their strength / div; they take gems before the order is given.
void ai_magnet(int32_t knr, int32_t tl, int32_t div) {
  if (tl < 1) return;
  fatalif(div < 1, "ai_magnet: bad div");
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr)) continue;
    const int32_t l = aicomland(c);
    if (l < 1 || l == tl || !aiownsholds(knr, l) || !ai_comfree(c)) continue;
    const int32_t r = ai_moveto(c, tl);
    const int32_t v = aicomstr(c) / div;
    if (r <= 0 || v <= aigood[c]) continue;
    ai_topupgems(c, 1);
    aitask_t t;
    t.code = oc_move;
    t.a1 = r;
    ai_settask(c, v, t, 2, "%s magnet to %d (good %d)\n", com[c].name, tl, v);
  }
}
