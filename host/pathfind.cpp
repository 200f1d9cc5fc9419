// Path finding on the world map: the cost of entering a land, the distance
// flood from a destination and the walk of a computer player's army.
#include "host/pathfind.h"

#include <algorithm>
#include <functional>

#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "host/mapmove.h"

int16_t aidist[maxlands];

namespace {

constexpr int32_t cost_turn = 100;      // a whole turn of movement
constexpr int32_t cost_barred = 999;    // no move points, or sea without mb_sea
constexpr int32_t dist_start = 7;       // the destination's own distance
constexpr int32_t dist_limit = 200;     // lands at or above it do not spread
constexpr int32_t dist_reach = 101;     // below it: in reach this turn
constexpr uint32_t ter_rough = ter_forest | ter_mountain | ter_swamp;

// 1 when an army with movebits mb may enter land lnr (sea or land).
bool mayenter(int32_t lnr, uint32_t mb) {
  return (landgeo[lnr].terrain & ter_sea) ? (mb & mb_sea) != 0 : (mb & mb_land) != 0;
}

// ai_movecost with the Perpetual Storm's presence given.
int32_t movecost(int32_t knr, int32_t lnr, uint32_t mb, bool storm) {
  const int32_t mp = static_cast<int32_t>(mb & mb_points);
  if (mp == 0) return cost_barred;
  const uint32_t t = landgeo[lnr].terrain;
  if (t & ter_sea) return (mb & mb_sea) ? cost_turn : cost_barred;
  const int32_t quick = cost_turn / mp;
  if ((mb & mb_fly) && !storm) return quick;
  if (land[lnr].owner != knr) return cost_turn;
  if (((t & ter_forest) && (mb & mb_forest)) || ((t & ter_mountain) && (mb & mb_mountain)) ||
      ((t & ter_swamp) && (mb & mb_swamp)))
    return quick;
  return (t & ter_rough) ? cost_turn : quick;
}

bool stormraging() { return findench(ench_perpetualstorm, -1, -1) >= 0; }

// The flood's queue: (distance << 16 | land), smallest first. A land is
// pushed once per lowering of its distance, so the neighbour links bound it.
constexpr int32_t queuecap = maxlands * landnbrs + 1;
uint32_t queue[queuecap];

}  // namespace

int32_t ai_movecost(int32_t knr, int32_t lnr, uint32_t mb) {
  fatalif(lnr < 0 || lnr >= maxlands, "ai_movecost: bad lnr");
  return movecost(knr, lnr, mb, stormraging());
}

// Cheapest-first flood. It gives the table that a depth-first flood which
// revisits a land whenever a cheaper distance reaches it would give: every
// land below limit spreads exactly once, with its final distance.
void ai_setdist(int32_t knr, int32_t lnr, uint32_t mb, int32_t dist, int32_t limit) {
  fatalif(lnr < 0 || lnr >= maxlands, "ai_setdist: bad lnr");
  fatalif(dist < 0 || dist >= aidist_none || limit >= aidist_none, "ai_setdist: bad dist");
  aidist[lnr] = static_cast<int16_t>(dist);
  if (dist >= limit) return;
  const bool storm = stormraging();
  const std::greater<uint32_t> later;
  int32_t n = 0;
  queue[n++] = static_cast<uint32_t>(dist) << 16 | static_cast<uint32_t>(lnr);
  while (n > 0) {
    std::pop_heap(queue, queue + n, later);
    const uint32_t top = queue[--n];
    const int32_t l = static_cast<int32_t>(top & 0xffff), d = static_cast<int32_t>(top >> 16);
    if (d != aidist[l]) continue;  // lowered since it was queued
    for (const int16_t nb : landgeo[l].nbrs) {
      if (nb < 1) break;
      fatalif(nb >= maxlands, "ai_setdist: bad neighbour");
      if (!mayenter(nb, mb)) continue;
      const int32_t nd = d + movecost(knr, nb, mb, storm);
      if (aidist[nb] <= nd) continue;
      aidist[nb] = static_cast<int16_t>(nd);
      if (nd >= limit) continue;
      fatalif(n >= queuecap, "ai_setdist: queue full");
      queue[n++] = static_cast<uint32_t>(nd) << 16 | static_cast<uint32_t>(nb);
      std::push_heap(queue, queue + n, later);
    }
  }
}

// Steps 1..7 of the search: the quick refusals, the flood from the
// destination, and the cheapest neighbour of from (the first of equals).
int32_t findpath(int32_t knr, int32_t from, int32_t to, uint32_t mb, int32_t* ok) {
  fatalif(from < 0 || from >= maxlands, "findpath: bad from");
  fatalif(to >= maxlands, "findpath: bad to");
  int32_t reach = 0;
  if (ok) *ok = 0;
  if (to == from || to < 1 || !mayenter(to, mb) || (mb & mb_points) == 0) return 0;
  if (land[to].owner != knr && !(mb & mb_fly)) {
    bool next = false;
    for (const int16_t nb : landgeo[from].nbrs) {
      if (nb < 1) break;
      if (nb == to) next = true;
    }
    if (!next) return 0;
  }
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) aidist[l] = aidist_none;
  ai_setdist(knr, to, mb, dist_start, dist_limit);
  int32_t best = aidist_none, bestland = 0;
  for (const int16_t nb : landgeo[from].nbrs) {
    if (nb < 1) break;
    fatalif(nb >= maxlands, "findpath: bad neighbour");
    if (aidist[nb] < best) {
      best = aidist[nb];
      bestland = nb;
    }
  }
  reach = best < dist_reach;
  if (ok) *ok = reach;
  dbgprint2("  findpath from %d to %d... distance %d ms %d bestland %d ok %d\n", from, to, best,
            static_cast<int32_t>(mb), bestland, reach);
  return bestland;
}

// Walks toward lnr as long as the move rule accepts each step, at most
// highestland steps (equal distances can make it step back and forth).
int32_t ai_moveto(int32_t cnr, int32_t lnr) {
  fatalif(cnr < 0 || cnr > highestcom || cnr >= maxcoms, "ai_moveto: bad cnr");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu >= maxunits, "ai_moveto: bad unr");
  const int32_t here = unit[cu].lnr, k = unit[cu].owner;
  fatalif(here >= maxlands, "ai_moveto: bad lnr");
  if (here < 1 || !ai_comfree(cnr)) return 0;
  if (land[here].owner != k || land[here].fortholder != k) return 0;
  const uint32_t mb = aimoveclass(cnr);
  int32_t step = here, last = 0, ok = 0;
  for (int32_t n = 0;; n++) {
    if (n >= highestland) {
      dbgprint("*** Warning: ai_moveto: %s stopped after %d steps toward %d\n", com[cnr].name, n, lnr);
      break;
    }
    step = findpath(k, step, lnr, mb, &ok);
    if (!mapmove(cnr, step)) break;
    last = step;
    if (step == lnr) break;
  }
  return last;
}
