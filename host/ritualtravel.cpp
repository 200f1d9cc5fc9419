// The travel rituals: the caster alone or with its army to a distant
// province, and the army's journey through the realm of death. The target
// was checked, domes included, by the dispatch.
#include "battle/damage.h"
#include "battle/effects.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/rituals.h"

namespace {

// The two hits of the realm of death: a touch that ignores armour, then a
// deadly one that magic resistance may stop.
constexpr int32_t touchdamage = 1, touchpen = 1;
constexpr uint32_t touchflags = ef_an;
constexpr int32_t deathdamage = 999, deathpen = -1;
constexpr uint32_t deathflags = ef_mrneg | ef_an;
// rnd(100) at or above this: a stealthy unit slips past the deadly hit.
constexpr int32_t stealthescape = 20;

// The caster's unit stands in the target province and its order ends.
void movecaster(const ritual& r) {
  com[r.cnr].ordercode = 0;
  unit[r.unr].lnr = static_cast<int16_t>(r.target);
}

// Unit u takes the realm of death's two hits; a stealthy one that may
// escape draws for it. 1 when it is dead afterwards.
int32_t deathhits(int32_t u, bool mayescape) {
  const bool stealthy =
      mayescape && (viewunit(u, "realmofdeath: bad unr", "realmofdeath: bad m").m->flags & mf_stealthy);
  hitunit(-1, u, touchdamage, eff_damage, int32_t(touchflags), touchpen, path_death);
  if (!(stealthy && rnd(100) >= stealthescape))
    hitunit(-1, u, deathdamage, eff_damage, int32_t(deathflags), deathpen, path_death);
  return unit[u].hp < 1;
}

}  // namespace

// Effects 19 and 95: the caster travels alone; the units it led stay
// behind without a leader.
void teleportcaster(ritual& r) {
  movecaster(r);
  for (int16_t& s : com[r.cnr].squads) s = -1;
  fixunitsquads();
}

// Effects 77..80: the caster and the mobile units of its squads that stood
// with it; those elsewhere lose their leader.
void armytravel(ritual& r) {
  const int32_t from = unit[r.unr].lnr;
  movecaster(r);
  for (const int16_t s : com[r.cnr].squads) {
    if (s == -1) continue;
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
      unit_t& x = unit[u];
      if (x.hp < 1 || x.snr != s || x.lnr != from) continue;
      if (viewunit(u, "armytravel: bad unr", "armytravel: bad m").m->flags & mf_immobile) continue;
      x.lnr = static_cast<int16_t>(r.target);
    }
  }
  fixunitsquads();
}

// Effect 90: every unit of the caster's squads, wherever it stands, and
// then the caster go through the realm of death to the target; the report
// counts the dead.
void realmofdeath(ritual& r) {
  int32_t lost = 0;
  for (const int16_t s : com[r.cnr].squads) {
    if (s == -1) continue;
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
      if (unit[u].hp < 1 || unit[u].snr != s) continue;
      unit[u].lnr = static_cast<int16_t>(r.target);
      lost += deathhits(u, true);
    }
  }
  movecaster(r);
  lost += deathhits(r.unr, false);
  if (lost == 0)
    t2msg(r.msg, "The journey through the realm of death wwnt unexpectedly well. No one was lost.");
  else
    t2msg(r.msg, "%d units were lost during the journey through the realm of death.", lost);
}
