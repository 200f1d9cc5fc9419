// Recruitment from the queues and the hybrids of nation 13.
#include "host/recruit.h"

#include <algorithm>

#include "core/combat.h"
#include "core/create.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/income.h"
#include "host/phases.h"

namespace {

// Fort holders that recruit: the nations 0..16.
constexpr int32_t lastrecruiter = 16;
// Unrest at which a land's queues wait.
constexpr int16_t unrestlimit = 100;
// A nation whose priests come as unholy priests, and the feature that does
// the same for any nation with its level offset.
constexpr int32_t unholynation = 8, feat_unholypriests = 56;

constexpr int32_t hybridnation = 13;
constexpr int32_t mon_hybrid = 967, hybridtypes = 3;
constexpr int32_t hybridrolls = 2, hybriddie = 10;

constexpr int32_t maxstored = 32767;

// A new commander's priest levels become unholy ones for nation 8 and for
// nations with feature 56.
void unholypriest(int32_t cnr, int32_t k) {
  const int32_t f = getfeat(k, feat_unholypriests);
  if (f <= 0 && k != unholynation) return;
  int8_t* p = com[cnr].paths;
  if (p[path_holy] <= 0) return;
  p[path_unholy] = static_cast<int8_t>(f > 0 ? p[path_holy] - f + 1 : p[path_holy] - 1);
  p[path_holy] = 0;
}

// Commanders, then units, as far as stored resources reach; 0 when
// recruitment in the land stopped for the turn. h is the holy units left.
bool recruitqueues(int32_t L, int32_t k, int32_t& stored, int32_t& h) {
  land_t& l = land[L];
  while (l.qcom > 0) {
    const int32_t t = l.qcomtype;
    fatalif(t < 0 || t >= maxmonsters, "host_buildarmies: bad qcomtype");
    if (stored < monster[t].rcost) return false;
    const int32_t c = newcom(t, k);
    if (c < 0) return false;
    dbgprint2("  new com %s in %s (%d)\n", monster[t].name, l.name, c);
    unit_t& u = unit[com[c].unr];
    u.lnr = u.home = static_cast<int16_t>(L);
    unholypriest(c, k);
    l.qcom--;
    stored -= monster[t].rcost;
  }
  int32_t i = 0;
  while (i < l.qlen) {
    const int32_t t = l.queue[i];
    fatalif(t < 0 || t >= maxmonsters, "host_buildarmies: bad queue");
    const bool holy = (monster[t].flags & mf_holy) != 0;
    if (holy && h < 1) {
      i++;
      continue;
    }
    if (stored < monster[t].rcost) return false;
    const int32_t u = newunits(t, k, 1, L, -1);
    if (u < 0) return false;
    dbgprint2("  new unit %s in %s (%d) for player %d\n", monster[t].name, l.name, u, k);
    stored -= monster[t].rcost;
    if (holy) h--;
    std::copy(l.queue + i + 1, l.queue + l.qlen, l.queue + i);
    l.qlen--;
  }
  return true;
}

// What is left after the queues emptied mends broken armour of k's units in
// the land, in unit order.
void repairarmour(int32_t L, int32_t k, int32_t left) {
  econunits.each(L, [&](int32_t x) {
    unit_t& u = unit[x];
    if (u.owner != k || !(u.aff & ua_brokenarmor)) return;
    const int32_t cost = (monster[u.type].rcost + 1) / 2;
    if (cost > left) return;
    u.aff &= ~ua_brokenarmor;
    left -= cost;
  });
}

}  // namespace

int32_t randhybrid() { return mon_hybrid + rnd(hybridtypes); }

// Every land's queues recruited for its fort holder from the stored
// resources (the land's airesources), which carry over while anything waits.
void host_buildarmies() {
  dbgprint2("host: buildarmies\n");
  const landunitsscope index;
  const freeslotscope slots;
  for (int32_t L = 1; L <= highestland && L < maxlands; L++) {
    land_t& l = land[L];
    const int32_t k = l.fortholder;
    const bool godless = k >= 0 && k < maxkingdoms &&
                         (kingdom[k].king_cnr < 0 || kingdom[k].king_cnr >= maxcoms);
    if (k < 0 || k > lastrecruiter || godless) l.qcom = l.qlen = 0;
    if (l.unrest >= unrestlimit) continue;
    int32_t stored = l.airesources;
    if (l.qcom > 0 || l.qlen > 0) {
      stored = std::min(maxstored, stored + gr(L, k));
      int32_t h = getvyrstr(k);
      recruitqueues(L, k, stored, h);
    }
    if (l.qcom == 0 && l.qlen == 0) {
      if (k >= 0) repairarmour(L, k, stored);
      stored = 0;
    }
    l.airesources = static_cast<int16_t>(stored);
  }
}

// Nation 13's coastal forts inside its own Vyrlance breed Hybrids: one when
// it also owns the land, and one more for each of two rolls under the
// Vyrlance strength.
void host_hybrids() {
  dbgprint2("host: hybrids\n");
  for (int32_t L = 1; L <= highestland && L < maxlands; L++) {
    const land_t& l = land[L];
    if (l.fortholder != hybridnation || l.vyrowner != hybridnation || l.fort <= 0 || !lic(L))
      continue;
    if (l.owner == hybridnation) popgang(randhybrid(), -1, 1, hybridnation, L);
    for (int32_t r = 0; r < hybridrolls; r++)
      if (rnd(hybriddie) < l.vyrstrength) popgang(randhybrid(), -1, 1, hybridnation, L);
  }
}
