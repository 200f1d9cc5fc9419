// The build phase: building orders first, then every siege.
#include "host/sieges.h"

#include <algorithm>
#include <vector>

#include "battle/noncombat.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/income.h"
#include "host/phases.h"
#include "host/recruit.h"

namespace {

constexpr int32_t ab_siegebonus = 125, ab_repairbonus = 215;
constexpr int32_t flyingbonus = 10, abilitybonus = 10;

// Lands the build phase remembers as worked this turn; later ones are not
// remembered, so there every builder works.
constexpr size_t maxworked = 25;

// The sea forts finished on land, and what they become there.
struct landform {
  int32_t sea, land;
};
constexpr landform landforms[] = {{16, 1}, {17, 6}, {18, 9}};

// Calls f(u) for the units standing in lnr: from the per-land index while
// it is on, else from the whole table.
template <class F>
void eachinland(int32_t lnr, F f) {
  if (econunits.active()) {
    econunits.each(lnr, f);
    return;
  }
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].lnr == lnr) f(u);
}

int32_t sqr10(int32_t s) { return static_cast<int32_t>(static_cast<int64_t>(s) * s / 10); }

bool flies(int32_t unr) { return (monster[unit[unr].type].flags & mf_flying) != 0; }

// The unit's own commander, else its squad's; -1 none.
int32_t leaderof(int32_t unr) {
  if (unit[unr].cnr >= 0) return unit[unr].cnr;
  return unit[unr].snr >= 0 ? squad2com(unit[unr].snr) : -1;
}

int32_t siegestrin(int32_t lnr) {
  int64_t sum = 0;
  const int32_t owner = land[lnr].owner;
  eachinland(lnr, [&](int32_t u) {
    if (unit[u].hp < 1 || unit[u].owner != owner) return;
    const int32_t c = leaderof(u);
    if (c >= 0 && c < maxcoms && com[c].ordercode == oc_defend) sum += unitsiegestr(u);
  });
  const int32_t s = static_cast<int32_t>(sum / 10);
  dbgprint2("  siege str in land %s = %d\n", land[lnr].name, s);
  return s;
}

int32_t desiegestrin(int32_t lnr) {
  int64_t sum = 0;
  const int32_t holder = land[lnr].fortholder;
  eachinland(lnr, [&](int32_t u) {
    if (unit[u].hp < 1 || unit[u].owner != holder) return;
    const int32_t c = unit[u].cnr;
    if (c < 0 || (c < maxcoms && com[c].ordercode == oc_defend)) sum += unitdefstr(u);
  });
  const int32_t d = static_cast<int32_t>(sum / 10);
  dbgprint2("  desiege str in land %s = %d\n", land[lnr].name, d);
  return d;
}

int32_t defendersin(int32_t lnr) {
  int32_t n = 0;
  const int32_t owner = land[lnr].owner;
  eachinland(lnr, [&](int32_t u) {
    n += unit[u].hp > 0 && unit[u].owner == owner && !noncombatant(u);
  });
  return n;
}

const fort_t& fortrow(int32_t f, const char* bad) {
  fatalif(f < 0 || f >= maxforts, bad);
  return fort[f];
}

// The fort of type f in land L stands: its walls whole, its builders free.
void finishfort(int32_t L, int32_t f) {
  if (!(landgeo[L].terrain & ter_sea))
    for (const landform& x : landforms)
      if (f == x.sea) f = x.land;
  land[L].fort = static_cast<int8_t>(f);
  land[L].siegedef = fortrow(f, "build: bad f").def;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u >= 0 && unit[u].hp > 0 && unit[u].lnr == L && com[c].ordercode == oc_buildfort)
      com[c].ordercode = oc_defend;
  }
}

// One turn of work on a fort by commander c in L; only the first builder of
// a remembered land works.
void buildfort(int32_t c, int32_t L, std::vector<int32_t>& worked) {
  const int32_t f = com[c].hosta1;
  fatalif(f < 1 || f >= maxforts, "build: bad f");
  if (std::find(worked.begin(), worked.end(), L) != worked.end()) return;
  land_t& l = land[L];
  if (l.fort < 0) {
    l.fort--;
  } else {
    l.fort = -1;
    l.buildstate = static_cast<uint8_t>(f);
  }
  if (worked.size() < maxworked) worked.push_back(L);
  if (l.fort <= -fort[f].buildtime) finishfort(L, f);
}

// The building orders of every commander, in commander order.
void buildorders() {
  std::vector<int32_t> worked;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].hp < 1) continue;
    const int32_t L = unit[u].lnr, p = unit[u].owner;
    if (L < 1 || L >= maxlands) continue;
    land_t& l = land[L];
    switch (com[c].ordercode) {
      case oc_buildlab: l.lab = 1; com[c].ordercode = oc_defend; break;
      case oc_buildtemple: l.temple = 1; com[c].ordercode = oc_defend; break;
      case oc_demolishfort:
        if (l.fortholder == p && l.owner == p) l.fort = 0;
        com[c].ordercode = oc_defend;
        break;
      case oc_demolishlab:
        if (l.fortholder == p) l.lab = 0;
        com[c].ordercode = oc_defend;
        break;
      case oc_buildfort: buildfort(c, L, worked); break;
      default: break;
    }
  }
}

// What the besieger (_att) and the fort holder (_def) hear of the walls.
constexpr const char* breached_att =
    "The entrance to the fortification in %s has been breached. We can storm the fort any time "
    "now.";
constexpr const char* breached_def =
    "The entrance to the fortification in %s has been breached. The enemy might storm the fort "
    "any time now.";
constexpr const char* unharmed_att =
    "The fortification in %s is unharmed, we need more men to breach it.";
constexpr const char* unharmed_def = "We are under siege in %s, but the enemy cannot harm our walls.";
constexpr const char* gaining_att =
    "We have started to destroy the gate at the fort in %s. But we need more time to succeed.";
constexpr const char* repaired_att =
    "The defenders of the fort in %s are repairing the fort faster than we can tear it down. We "
    "need more men in order to breach it.";
constexpr const char* damaged_def = "We are under siege in %s and our walls are damaged.";

// Both sides of a siege told how the walls stand.
void tell(int32_t L, int32_t knr, const char* text) {
  t2msg(newmsg(-1, knr, msg_land, L), text, land[L].name);
}

// The besiegers wear the walls down, the holders mend them; a fort its
// owner holds is whole again.
void siege(int32_t L) {
  land_t& l = land[L];
  const int32_t full = fortrow(l.fort, "build: bad fort").def;
  if (l.owner == l.fortholder) {
    l.siegedef = static_cast<int16_t>(full);
    return;
  }
  const int32_t s = siegestrin(L), d = desiegestrin(L);
  const int32_t left = std::clamp(l.siegedef - s + d, 0, full);
  l.siegedef = static_cast<int16_t>(left);
  const int32_t att = l.owner, def = l.fortholder;
  if (left == 0 && defendersin(L) > 0) {
    tell(L, att, breached_att);
    tell(L, def, breached_def);
  } else if (left == full) {
    tell(L, att, unharmed_att);
    tell(L, def, unharmed_def);
  } else if (defendersin(L) > 0) {
    tell(L, att, d < s ? gaining_att : repaired_att);
    tell(L, def, damaged_def);
  }
}

}  // namespace

int32_t unitsiegestr(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "unitsiegestr: bad unr");
  int32_t s = sqr10(getstr(unr));
  if (flies(unr)) s += flyingbonus;
  return s + abilitybonus * getunitfx(unr, ab_siegebonus, 1);
}

int32_t unitdefstr(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "unitdefstr: bad unr");
  int32_t s = 1;
  if (monster[unit[unr].type].mor != mor_mindless) {
    s = sqr10(getstr(unr));
    if (flies(unr)) s += flyingbonus;
  }
  return s + abilitybonus * getunitfx(unr, ab_repairbonus, 1);
}

int32_t siegestr(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "siegestr: bad lnr");
  return siegestrin(lnr);
}

int32_t desiegestr(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "desiegestr: bad lnr");
  return desiegestrin(lnr);
}

int32_t nbrdefenders(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "nbrdefenders: bad lnr");
  return defendersin(lnr);
}

// The building orders, then the sieges of every land with a fort.
void build() {
  dbgprint2("host: build\n");
  buildorders();
  const landunitsscope index;
  for (int32_t L = 1; L <= highestland && L < maxlands; L++)
    if (land[L].fort > 0) siege(L);
}
