// The supply phase.
#include "host/supply.h"

#include <algorithm>

#include "battle/damage.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/province.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/income.h"
#include "host/phases.h"

namespace {

constexpr int32_t maxhunger = 90;        // percent chance of starving at worst
constexpr int32_t nativeodds = 400;      // the die of a unit in its own terrain
constexpr int32_t foreignodds = 100;
constexpr uint32_t hungerharm = ef_poison;  // starvation's damage flags
constexpr int32_t manystarving = 5;

// One kingdom's hungry troops in the land: some start to starve, the
// starving fall ill and take harm; the kingdom is told.
void starve(int32_t lnr, int32_t knr, int32_t supply, int32_t usage) {
  // The shortfall as a percentage of the supply: supply 40 against usage 50 gives 25, while supply
  // 0 hits the cap of 90. max(supply, 1) avoids dividing by zero, and a gap under one percent
  // rounds to 0, so nobody is struck.
  const int32_t c = std::min<int64_t>((int64_t)(usage - supply) * 100 / std::max(supply, 1), maxhunger);
  int32_t total = 0, before = 0, newly = 0, suffering = 0;
  econunits.each(lnr, [&](int32_t u) {
    unit_t& x = unit[u];
    // Commanders are passed over here although landusage counts what they eat, so they add to a
    // shortage without starving from it.
    if (x.owner != knr || (monster[x.type].flags & mf_neednoteat) || unit2com(u) >= 0) return;
    total++;
    // Must be read before the roll sets new marks; it only chooses between the two milder messages
    // below.
    if (x.aff & ua_starving) before = 1;
    // With c at 25, a unit starves with 25 percent chance on foreign terrain but 6.25 percent on
    // its own.
    const int32_t d = nativeter(u) ? nativeodds : foreignodds;
    if (rnd(d) >= c) return;
    if (!(x.aff & ua_starving)) {
      x.aff |= ua_starving;
      if (rnd(100) < 10) {
        x.aff |= ua_diseased;
        damage(u, rnd(2), (int32_t)hungerharm);
      }
      newly++;
    } else {
      // A unit already marked loses 0 to 2, then half the time falls ill or, if ill already, takes
      // up to 4 more.
      damage(u, rnd(3), (int32_t)hungerharm);
      if (rnd(100) < 50) {
        if (!(x.aff & ua_diseased))
          x.aff |= ua_diseased;
        else
          damage(u, rnd(5), (int32_t)hungerharm);
      }
      suffering++;
    }
  });
  const char* text = nullptr;
  // Near-total starvation is tested first: of 7 eaters 5 are enough, of 8 it takes 6. A mix of new
  // and older victims falls through to the last two texts.
  if (newly >= manystarving && newly >= total - 2 && suffering == 0)
    text = "Your troops in %s are starving badly due to lack of supplies. The troops must get "
           "more supplies or they will surely die.";
  else if (newly >= 1 && suffering == 0)
    text = before ? "Your troops in %s are starving due to lack of supplies."
                  : "Your troops in %s are starting to starve due to lack of supplies.";
  else if (suffering >= manystarving && suffering >= total - 2)
    text = "There is a severe lack of supplies in %s. All kind of diseases are flourishing among "
           "the troops and it is probably too late to save them from dying.";
  else if (suffering >= 1 || newly >= 1)
    text = "There is a lack of supplies in %s. Diseases are afflicting the troops.";
  // When every roll spared the troops, text is still null and no message is created.
  if (text) t2msg(newmsg(-1, knr, msg_land, lnr), text, land[lnr].name);
  dbgprint2("  land %s sup%d usage%d c%d starv%d affs%d\n", land[lnr].name, supply, usage, c, newly,
            suffering);
}

// Every starvation mark of knr's units in the land taken away.
void recover(int32_t lnr, int32_t knr) {
  int32_t n = 0;
  econunits.each(lnr, [&](int32_t u) {
    if (unit[u].owner != knr || !(unit[u].aff & ua_starving)) return;
    // Only the starvation mark goes; a disease caught while starving stays.
    unit[u].aff &= ~ua_starving;
    n++;
  });
  if (n > 0) dbgprint2("  %d troops recovered in %s\n", n, land[lnr].name);
}

}  // namespace

int32_t landusage(int32_t lnr, int32_t knr) {
  if (!econunits.active()) return supplyusage(lnr, knr);
  int64_t n = 0, fed = 0;
  econunits.each(lnr, [&](int32_t u) {
    const unit_t& x = unit[u];
    if (x.owner != knr) return;
    fatalif(x.type < 0 || x.type >= maxmonsters, "supplyusage: bad type");
    const monster_t& m = monster[x.type];
    // Sizes 1 and 2 both eat 1, size 4 eats 3.
    if (!(m.flags & mf_neednoteat)) n += std::max(1, m.size - 1);
    // Counted even for units that need no food, so the result can be negative.
    fed += getunitfx(u, ab_supply, 1);
  });
  return (int32_t)std::clamp<int64_t>(n - std::clamp<int64_t>(fed, INT32_MIN, INT32_MAX), INT32_MIN,
                                      INT32_MAX);
}

// The supply phase: the owner's and the fort holder's troops in every land
// fed or starved, then the siege turn counters.
void host_starve() {
  dbgprint2("host: starve\n");
  // Held for the whole phase because starve and recover walk econunits directly, without the
  // fallback landusage has.
  const landunitsscope index;
  for (int32_t lnr = 1; lnr <= highestland && lnr < maxlands; lnr++) {
    land_t& l = land[lnr];
    for (int32_t pass = 0; pass < 2; pass++) {
      const int32_t k = pass == 0 ? l.owner : l.fortholder;
      // One kingdom holding both land and fort is handled once, or its troops would roll for
      // hunger twice.
      if (pass == 1 && k == l.owner) continue;
      if (k < 0 || k >= maxplayers) continue;
      int32_t supply = gs(lnr, k, 1);
      if (pass == 0) {
        // Pillaged supplies feed only the owner, and are cleared whether or not they were needed.
        supply = (int32_t)std::min<int64_t>((int64_t)supply + l.pillagetally, INT32_MAX);
        l.pillagetally = 0;
      }
      const int32_t usage = landusage(lnr, k);
      if (supply < usage)
        starve(lnr, k, supply, usage);
      else
        recover(lnr, k);
    }
  }
  // A separate loop, so the counters do not move until every land has been fed.
  for (int32_t lnr = 1; lnr <= highestland && lnr < maxlands; lnr++) {
    land_t& l = land[lnr];
    // The cap of 99 also keeps the count within int8_t.
    l.siegeturns = l.owner == l.fortholder ? 0 : (int8_t)std::min<int32_t>(l.siegeturns + 1, maxsiegeturns);
  }
}
