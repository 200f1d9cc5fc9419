// Turn effects of province enchantments: Melancholia, the Dome of
// Corruption and astral projections.
#include "host/enchantments.h"
#include "host/enchantments_internal.h"

#include "battle/damage.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"

// Applies the turn effects of enchantments tied to a province or its caster. Each effect scans all
// enchantment slots for its own spell, so several copies in force each act in turn. The slot
// supplies the target province, and landcaster must find a commander for the caster before
// anything happens. Melancholia and the Dome then change the province and roll for units standing
// in it, while projections hand the commander and target to acc.
constexpr int32_t ench_domeofcorruption = 67;

constexpr int32_t maxmoraleroll = 18;

// The caster's commander of enchantment slot e acting on a province, -1 none.
static int32_t landcaster(int32_t e) {
  int32_t u = ench[e].ecaster;
  // Province 0 and below are refused, and the caster number is checked before it is used to look
  // up a commander.
  if (ench[e].eland < 1 || u < 0 || u >= maxunits) return -1;
  return unit2com(u);
}

// Melancholia makes its province slothful, drains its Vyrlance and makes soldiers desert.
void ench_melancholiafx() {
  for (int32_t e = 0; e <= highestench && e < maxench; e++) {
    if (ench[e].espell != ench_melancholia || ench[e].eland < 0) continue;
    dbgprint2("  melancholia\n");
    if (landcaster(e) < 0) continue;
    int32_t l = ench[e].eland;
    land_t& p = land[l];
    p.scales[scale_sloth] = 3;
    p.vyrstrength = static_cast<int16_t>(p.vyrstrength - roll(2));
    // Strength 1 less a roll of 2 would be -1, so it is held at 0 and the owner cleared, leaving
    // no owner on a land without Vyrlance.
    if (p.vyrstrength <= 0) {
      p.vyrstrength = 0;
      p.vyrowner = -1;
    }
    int32_t deserters = 0;
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
      if (unit[u].hp < 1 || unit[u].lnr != l || unit[u].owner != p.owner) continue;
      int32_t m = openrollsum(6, 2);
      m = m < maxmoraleroll ? openrollsum(6, 2) : maxmoraleroll;
      if (getmaxmorale(u) >= m) continue;
      int32_t def = getmr(u) + openrollsum(6, 2);
      int32_t att = openrollsum(6, 2) + 9;
      // A soldier who failed the morale test can still resist: with both dice sums at 7,
      // resistance 9 ties at 16 and he stays, while 8 deserts.
      if (def >= att) continue;
      killunit(u);
      deserters++;
    }
    int32_t n = newmsg(-1, p.owner, msg_plain, 0);
    if (deserters > 0)
      t2msg(n, "The population of %s has become depressed and listless. Peasants doesn't care about harvesting, craftsmen seldom work and %d of our soldiers have deserted. Even the temples are left untended.",
            p.name, deserters);
    else
      t2msg(n, "The population of %s has become depressed and listless. Peasants doesn't care about harvesting, craftsmen seldom work. Even the temples are left untended.",
            p.name);
  }
}

// The Dome of Corruption drains magic and horror-marks the fort holder's units.
void ench_corruptionfx() {
  for (int32_t e = 0; e <= highestench && e < maxench; e++) {
    if (ench[e].espell != ench_domeofcorruption || ench[e].eland < 0) continue;
    dbgprint2("  dome of corruption\n");
    if (landcaster(e) < 0) continue;
    int32_t l = ench[e].eland;
    land_t& p = land[l];
    // The scale drops by one in about one turn of ten and stops at -3.
    if (rnd(100) < 10 && p.scales[scale_drain] > -3) p.scales[scale_drain]--;
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
      if (unit[u].hp < 1 || unit[u].lnr != l || unit[u].owner != p.fortholder) continue;
      int32_t c = unit[u].cnr;
      // The commander's link back to this unit is checked, so only the mage himself counts.
      int32_t mage = c >= 0 && c < maxcoms && com[c].unr == u && ismage(c);
      if (rnd(100) < (mage ? 7 : 2)) unit[u].aff |= ua_horrormark;
      // A mark gained on the line above counts at once, as do marks from earlier turns.
      if (!mage || !(unit[u].aff & ua_horrormark)) continue;
      if (rnd(100) >= 20) continue;
      // Of marked mages, 20 in 100 are attacked. The greater horror comes in 25 of 100 attacks
      // while Astral Corruption is in force, otherwise in 1.
      int32_t chance = findench(ench_astralcorruption, -1, -1) >= 0 ? 25 : 1;
      int32_t type = rnd(100) < chance ? mon_horror : mon_lesserhorror;
      Monsterassassination(c, type, 1);
    }
  }
}

// Every astral projection risks its caster's astral cord.
void ench_projectionfx() {
  for (int32_t e = 0; e <= highestench && e < maxench; e++) {
    if (ench[e].espell != ench_astralprojection) continue;
    int32_t c = landcaster(e);
    if (c >= 0) acc(c, ench[e].eland, -1);
  }
}
