// The health phase: monthly experience and every unit's healing, disease,
// recuperation, blessing and return to its own shape.
#include "host/healing.h"

#include "battle/afflictions.h"
#include "battle/damage.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/phases.h"

namespace {

// Disease: the chance of a new affliction, higher for a unit that cannot
// regenerate (it also loses a hit point), much higher with the item curse.
constexpr int32_t diseasechance = 10, weakdiseasechance = 15, cursedisease = 50;
constexpr int32_t diseasedamage = 1;
constexpr int32_t twistfategod = 8;  // astral level above it: the blessed get Twist Fate

// Who a unit was before it died: its commander, owner, type and land.
struct victim {
  int32_t cnr, owner, type, lnr;
};

// The owner of a commander's unit hears that it died of disease.
void diseasedeath(const victim& v) {
  if (v.cnr < 0 || v.cnr >= maxcoms || v.owner < 0 || v.owner >= maxplayers) return;
  const char* name = com[v.cnr].name;
  const char* where = v.lnr >= 0 && v.lnr < maxlands ? land[v.lnr].name : "";
  t2msg(newmsg(-1, v.owner, msg_land, v.lnr), "%s the %s died from a disease.\n\n%s was located in %s during the incident.",
        name, monster[v.type].name, name, where);
}

// Hit points back to the maximum (a surplus halves toward it), or the harm
// of a unit that weakens away from home; nothing for a type that never
// heals, unless it is a magic being in a land with a lab.
void heal(int32_t unr) {
  unit_t& u = unit[unr];
  const monster_t& m = monster[u.type];
  const int32_t homeloss = getunitfx(unr, ab_homeregen, 1);
  if (homeloss > 0 && u.home != u.lnr) {
    damage(unr, m.hp * homeloss / 100, static_cast<int32_t>(ef_poison));
    return;
  }
  const int32_t lab = u.lnr > 0 && u.lnr < maxlands && land[u.lnr].lab;
  if ((m.flags & mf_noheal) && !((m.flags2 & mf2_magicbeing) && lab)) return;
  const int32_t maxhp = getmaxhp(unr);
  if (u.hp < maxhp)
    u.hp = static_cast<int16_t>(maxhp);
  else if (u.hp > maxhp)
    u.hp = static_cast<int16_t>((maxhp + u.hp) / 2);
}

// The disease's harm: a hit point without regeneration, and perhaps a new
// affliction. 1 when the unit died of it.
int32_t suffer(int32_t unr) {
  const victim was{unit[unr].cnr, unit[unr].owner, unit[unr].type, unit[unr].lnr};
  int32_t c = diseasechance;
  if (getunitfx(unr, ab_regen, 1) < 1) {
    damage(unr, diseasedamage, static_cast<int32_t>(ef_poison));
    c = weakdiseasechance;
    if (unit[unr].hp < 1) {
      diseasedeath(was);
      return 1;
    }
  }
  if (unit[unr].aff & ua_itemcurse) c += cursedisease;
  if (rnd(100) < c) {
    if (rnd(100) < c)
      randaffliction2(unr);
    else
      randaffliction(unr);
  }
  if (unit[unr].hp < 1) {
    diseasedeath(was);
    return 1;
  }
  return 0;
}

}  // namespace

// Disease or healing, then recuperation, Twist Fate for the blessed of a
// great astral god, and the return to the unit's own shape.
void healunit(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "healunit: bad unr");
  unit_t& u = unit[unr];
  if (u.hp < 1) return;
  fatalif(u.type < 0 || u.type >= maxmonsters, "healunit: bad m");
  const monster_t& m = monster[u.type];
  if ((u.aff & ua_diseased) && (m.flags & mf_demon)) {
    u.aff &= ~ua_diseased;
  } else if (!(u.aff & ua_diseased) || (m.flags & (mf_undead | mf_inanimate))) {
    heal(unr);
  } else if (suffer(unr)) {
    return;
  }
  if (u.hp >= 1 && (m.flags & mf_heal)) {
    cureoneaffliction(unr);
    if (u.hp >= 1 && (m.flags & mf_immortal)) cureoneaffliction(unr);
  }
  if (isblessed(unr) && godpathlevel(u.owner, path_astral) > twistfategod) u.ben2 |= ub2_twistfate;
  revertshape(unr);
}

// Every living unit: a month's experience unless mindless, then its health.
void hallelujah() {
  dbgprint2("host: heal\n");
  for (int32_t i = 0; i <= highestunit && i < maxunits; i++) {
    if (unit[i].hp < 1) continue;
    fatalif(unit[i].type < 0 || unit[i].type >= maxmonsters, "hallelujah: bad m");
    if (monster[unit[i].type].mor != mor_mindless) unit[i].xp++;
    healunit(i);
  }
  fixunitsquads();
}
