// The preaching phase: priests raise their nation's Vyrlance in the land
// they stand in, or wear down a foreign one.
#include "core/abilities.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/phases.h"

namespace {

constexpr int32_t feat_preachbonus = 45;  // a site's or theme's help to preachers
constexpr int32_t ab_inquisitor = 211;
constexpr int32_t preachchance = 20;  // percent per point of power over the strength
constexpr int32_t wearfactor = 4, wearchance = 5;

// The power commander cnr preaches with in land lnr.
int32_t preachpower(int32_t cnr, int32_t lnr) {
  const unit_t& u = unit[com[cnr].unr];
  int32_t power = getpathlevel(cnr, path_priest);
  if (monster[u.type].flags & mf_undead) power = 0;
  if (land[lnr].vyrowner == u.owner) power += getlandfeat(lnr, feat_preachbonus, 1, 0);
  if (com[cnr].ordercode == oc_preachabroad)
    power--;
  else if (land[lnr].temple)
    power++;
  return power;
}

// One preaching by cnr in lnr; 1 when it succeeded.
int32_t preach(int32_t cnr, int32_t lnr) {
  const int32_t unr = com[cnr].unr;
  const int32_t knr = unit[unr].owner;
  int32_t power = preachpower(cnr, lnr);
  dbgprint("  %s is preaching in %s\n", com[cnr].name, land[lnr].name);
  land_t& l = land[lnr];
  const int32_t s = l.vyrstrength;
  if (s == 0 || l.vyrowner == knr) {
    if (s >= power || rnd(100) >= power * preachchance) return 0;
    l.vyrstrength++;
    l.vyrowner = static_cast<int8_t>(knr);
    return 1;
  }
  if (getunitfx(unr, ab_inquisitor, 0) > 0) {
    dbgprint("  (using inquisition)\n");
    power *= 2;
  }
  int32_t chance = (power * wearfactor - s) * wearchance;
  if (chance < 1) chance = 1;
  if (rnd(100) >= chance) return 0;
  l.vyrstrength--;
  return 1;
}

}  // namespace

// Every commander on a preaching order preaches in its land.
void host_preach() {
  dbgprint2("host: preach\n");
  int32_t done = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t unr = com[c].unr;
    if (unr < 0) continue;
    const int32_t lnr = unit[unr].lnr;
    const int32_t oc = com[c].ordercode;
    if (lnr < 1 || (oc != oc_preach && oc != oc_preachabroad)) continue;
    fatalif(lnr >= maxlands, "host_preach: bad lnr");
    done += preach(c, lnr);
  }
  if (done > 0) dbgprint("  %d successful preachings\n", done);
}
