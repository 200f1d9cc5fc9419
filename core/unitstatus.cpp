// A unit's status predicates, its map moves and its army's, its battle
// order and target settings, and the limbs its type can lose.
#include "core/combat.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/abilities.h"
#include "core/combat_internal.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"

// ---- map moves -------------------------------------------------------------

// "In water": a sea land, or with no land an amphibious or aquatic type.
static int32_t inwater(const who& w) { return w.lnr >= 0 ? w.sea : waterborn(w); }

// Map moves; a flier out of water with fewer than 3 gets one more.
int32_t getmapmove(int32_t unr) {
  const who w = lookup(unr, "getmapmove: bad unr", "getmapmove: bad m");
  int32_t v = w.m->mapmove;
  if (v < 3 && canfly(unr) && !inwater(w)) v++;
  return v;
}

// ---- leader tables ----------------------------------------------------------
// While they are on, the first commander with a unit listing each squad
// number and the first commander with each unit are found once instead of
// in every walk; no squad slot or commander's unit may change meanwhile.
namespace {
struct leadertables {
  int32_t on = 0;
  int32_t usable = 0;  // 0 when some slot holds a number below -1
  std::vector<int32_t> lister = std::vector<int32_t>(sqnumbers, maxcoms);
  std::vector<int32_t> holder = std::vector<int32_t>(maxunits, maxcoms);
  // The entries the last start set; the next start resets only these.
  std::vector<int32_t> listed, held;
};
leadertables leaders;
}  // namespace

int32_t ledtablescheck = 0;

void ledtablesstart() {
  for (const int32_t t : leaders.listed) leaders.lister[t] = maxcoms;
  for (const int32_t x : leaders.held) leaders.holder[x] = maxcoms;
  leaders.listed.clear();
  leaders.held.clear();
  leaders.usable = 1;
  for (int32_t c = std::min(highestcom, maxcoms - 1); c >= 0; c--) {
    const int32_t x = com[c].unr;
    if (x < 0) continue;
    if (x < maxunits) {
      leaders.holder[x] = c;
      leaders.held.push_back(x);
    }
    for (const int16_t t : com[c].squads) {
      if (t >= 0) {
        leaders.lister[t] = c;
        leaders.listed.push_back(t);
      } else if (t != -1) {
        leaders.usable = 0;
      }
    }
  }
  if (ledtablescheck) {
    // Both tables as a fill from scratch makes them.
    std::vector<int32_t> lister(sqnumbers, maxcoms), holder(maxunits, maxcoms);
    for (int32_t c = std::min(highestcom, maxcoms - 1); c >= 0; c--) {
      const int32_t x = com[c].unr;
      if (x < 0) continue;
      if (x < maxunits) holder[x] = c;
      for (const int16_t t : com[c].squads)
        if (t >= 0) lister[t] = c;
    }
    fatalif(lister != leaders.lister || holder != leaders.holder, "leader tables out of step");
  }
  leaders.on = 1;
}

int32_t ledtableslister(int32_t snr) {
  if (!leaders.on || !leaders.usable || snr < 0 || snr >= sqnumbers) return -2;
  const int32_t c = leaders.lister[snr];
  return c < maxcoms ? c : -1;
}

void ledtablesstop() { leaders.on = 0; }

// Calls f for the living units the commander leads in its land.
template <class F>
static int32_t foreachled(int32_t cnr, const char* msg, F f) {
  fatalif(cnr < 0 || cnr >= maxcoms, msg);
  const int32_t cu = com[cnr].unr;
  if (cu < 0 || cu >= maxunits || unit[cu].hp < 1) return 0;
  const int32_t lnr = unit[cu].lnr;
  f(cu);
  if (sqindexon && leaders.on && leaders.usable) {
    // As below, with the earlier commanders looked up in the tables.
    if (cnr > highestcom) return 1;
    const int16_t* sq = com[cnr].squads;
    std::vector<int32_t> led;
    for (int32_t s = 0; s < 5; s++) {
      int32_t skip = sq[s] < 0 || leaders.lister[sq[s]] < cnr;
      for (int32_t t = 0; t < s && !skip; t++) skip = sq[t] == sq[s];
      if (skip) continue;
      eachsquadunit(sq[s], [&](int32_t i) {
        const unit_t& u = unit[i];
        if (i != cu && u.hp >= 1 && u.lnr == lnr && leaders.holder[i] >= cnr) led.push_back(i);
        return 0;
      });
    }
    std::sort(led.begin(), led.end());
    for (const int32_t i : led) f(i);
    return 1;
  }
  if (sqindexon) {
    // unit2leader(i) is cnr unless an earlier commander has unit i or,
    // with a unit, lists i's squad: one pass over the earlier commanders.
    static int32_t earlier[maxunits];  // stamp: an earlier commander's unit
    static int32_t mine[sqnumbers];    // stamp: a squad cnr lists
    static int32_t taken[sqnumbers];   // stamp: an earlier commander lists it
    static int32_t stamp = 0;
    if (++stamp == 0) {
      for (int32_t& e : earlier) e = 0;
      for (int32_t& e : mine) e = 0;
      for (int32_t& e : taken) e = 0;
      stamp = 1;
    }
    const int16_t* sq = com[cnr].squads;
    int32_t skip[5] = {0, 0, 0, 0, 0};
    for (int32_t s = 0; s < 5; s++) {
      skip[s] = sq[s] == -1;
      for (int32_t t = 0; t < s && !skip[s]; t++) skip[s] = sq[t] == sq[s];
      if (sq[s] >= 0) mine[sq[s]] = stamp;
    }
    if (cnr > highestcom) return 1;
    for (int32_t c = 0; c < cnr; c++) {
      const int32_t x = com[c].unr;
      if (x < 0) continue;
      if (x < maxunits) earlier[x] = stamp;
      for (const int16_t t : com[c].squads) {
        if (t >= 0) {
          if (mine[t] == stamp) taken[t] = stamp;
        } else if (t != -1) {
          for (int32_t s = 0; s < 5; s++)
            if (sq[s] == t) skip[s] = 1;
        }
      }
    }
    for (int32_t s = 0; s < 5; s++)
      if (sq[s] >= 0 && taken[sq[s]] == stamp) skip[s] = 1;
    std::vector<int32_t> led;
    for (int32_t s = 0; s < 5; s++) {
      if (skip[s]) continue;
      eachsquadunit(sq[s], [&](int32_t i) {
        const unit_t& u = unit[i];
        if (i != cu && u.hp >= 1 && u.lnr == lnr && earlier[i] != stamp) led.push_back(i);
        return 0;
      });
    }
    // f in table order, as the walk below.
    std::sort(led.begin(), led.end());
    for (const int32_t i : led) f(i);
    return 1;
  }
  for (int32_t i = 0; i <= highestunit && i < maxunits; i++) {
    const unit_t& u = unit[i];
    if (i == cu || u.hp < 1 || u.lnr != lnr || u.snr == -1) continue;
    int32_t mine = 0;
    for (int32_t s = 0; s < 5; s++)
      if (com[cnr].squads[s] == u.snr) mine = 1;
    if (mine && unit2leader(i) == cnr) f(i);
  }
  return 1;
}

// The lowest map move of the commander and the units it leads; 0 without
// a living unit.
int32_t armymapmove(int32_t cnr) {
  int32_t low = std::numeric_limits<int32_t>::max();
  if (!foreachled(cnr, "armymapmove: bad cnr", [&](int32_t u) {
        const int32_t m = getmapmove(u);
        if (m < low) low = m;
      }))
    return 0;
  return low;
}

// The monster flags common to the commander and the units it leads; 0
// without a living unit.
uint32_t armyflags(int32_t cnr) {
  uint32_t flags = 0xffffffffu;
  if (!foreachled(cnr, "armyflags: bad cnr", [&](int32_t u) {
        fatalif(unit[u].type < 0 || unit[u].type >= maxmonsters, "armyflags: bad m");
        flags &= monster[unit[u].type].flags;
      }))
    return 0;
  return flags;
}

// armymapmove and armyflags in one walk of the led units.
void armymove(int32_t cnr, int32_t* mapmove, uint32_t* flags) {
  int32_t low = std::numeric_limits<int32_t>::max();
  uint32_t common = 0xffffffffu;
  if (!foreachled(cnr, "armymove: bad cnr", [&](int32_t u) {
        const int32_t m = getmapmove(u);
        if (m < low) low = m;
        fatalif(unit[u].type < 0 || unit[u].type >= maxmonsters, "armyflags: bad m");
        common &= monster[unit[u].type].flags;
      })) {
    *mapmove = 0;
    *flags = 0;
    return;
  }
  *mapmove = low;
  *flags = common;
}

// ---- predicates ------------------------------------------------------------

// 1 for an unconscious, helpless or paralysed unit.
int32_t cantmove(int32_t unr) {
  // Asked on every step: the unit's record alone, not the whole view.
  fatalif(unr < 0 || unr >= maxunits, "cantmove: bad unr");
  const unit_t& u = unit[unr];
  fatalif(u.type < 0 || u.type >= maxmonsters, "cantmove: bad m");
  if (u.fatigue >= 100) return 1;
  if (u.aff & ua_helpless) return 1;
  return getunitfx(unr, ab_paralysed, 1) > 0;
}

// 1 when the unit may fly here: not in a storm without storm power or
// immunity; at sea only a flying waterborn type.
int32_t canfly(int32_t unr) {
  // Asked before every flight and step: the records alone, not the whole view.
  fatalif(unr < 0 || unr >= maxunits, "canfly: bad unr");
  const unit_t& u = unit[unr];
  fatalif(u.type < 0 || u.type >= maxmonsters, "canfly: bad m");
  if (u.cnr >= 0) unit2com(unr);  // a broken link is reported as the view would
  const monster_t& m = monster[u.type];
  const int32_t lnr = u.lnr >= 0 && u.lnr < maxlands ? u.lnr : -1;
  const int32_t flying = (m.flags & mf_flying) != 0;
  if (lnr >= 0 && (landgeo[lnr].terrain & ter_sea)) return flying && waterborn(m);
  if (isstorm(lnr) && getunitfx(unr, ab_stormpower, 1) < 1 && getunitfx(unr, ab_stormimmune, 1) < 1) return 0;
  return flying || (u.ben & ub_flying) || getunitfx(unr, ab_flying, 1) > 0;
}

// 1 when fire can burn the unit (0 at sea or with fire protection).
int32_t canburn(int32_t unr) {
  const who w = lookup(unr, "canburn: bad unr", "canburn: bad m");
  if (w.u->ben & (ub_ethereal | ub_fireres | ub_noburn)) return 0;
  if (w.m->flags & (mf_ethereal | mf_cold | mf_fireres)) return 0;
  if (w.u->ben2 & ub2_mistform) return 0;
  return !w.sea;
}

// 1 when cold can freeze the unit (0 with cold protection or a fire shield).
int32_t canfreeze(int32_t unr) {
  const who w = lookup(unr, "canfreeze: bad unr", "canfreeze: bad m");
  if (w.u->ben & (ub_ethereal | ub_coldres | ub_noburn)) return 0;
  if (w.m->flags & (mf_ethereal | mf_heat | mf_coldres)) return 0;
  if (w.u->ben2 & ub2_mistform) return 0;
  return !(w.u->ben2 & ub2_fireshield);
}

// 1 when the unit's land has a terrain its type survives in.
int32_t nativeter(int32_t unr) {
  const who w = lookup(unr, "nativeter: bad unr", "nativeter: bad mnr");
  const int32_t l = w.u->lnr;
  if (l < 0 || l > highestland || l >= maxlands) return 0;
  const uint32_t t = landgeo[l].terrain, f = w.m->flags;
  return ((t & ter_waste) && (f & mf_wastesurvival)) || ((t & ter_swamp) && (f & mf_swampsurvival)) ||
         ((t & ter_forest) && (f & mf_forestsurvival)) ||
         ((t & ter_mountain) && (f & mf_mountainsurvival));
}

// The commander's eight gem counts summed.
int32_t totalgems(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "totalgems: bad cnr");
  int32_t sum = 0;
  for (int32_t g = 0; g < 8; g++) sum += com[cnr].gems[g];
  return sum;
}

// A unit's battle order (target 0) or target kind (target 1): its
// commander's own or its leader's setting for the squad; 0 without leader.
static int32_t battlesetting(int32_t unr, int32_t target) {
  fatalif(unr < 0 || unr >= maxunits, "ubp: bad unr");
  const int32_t c = unit2com(unr);
  if (c >= 0) return target ? com[c].ctarg : com[c].cord;
  const int32_t snr = unit[unr].snr;
  if (snr == -1) return 0;
  const int32_t lead = squad2com(snr);
  if (lead < 0 || squadslot < 0 || squadslot > 4) return 0;
  return target ? com[lead].sqtarg[squadslot] : com[lead].sqord[squadslot];
}

// The unit's battle order and battle target.
int32_t ubp(int32_t unr) { return battlesetting(unr, 0); }
int32_t ubptarg(int32_t unr) { return battlesetting(unr, 1); }

// ---- lost limbs -------------------------------------------------------------------

namespace {
struct limbrow {
  int16_t mnr;
  const char* text;
  int16_t lost, replacement, whole;
};
}  // namespace

static const limbrow limbtable[] = {
    // mnr  text                                   lost repl whole
    {91, "Lost some heads", 30, 0, 0},
    {766, "Lost some heads", 30, 0, 0},
    {138, "Lost a few snakes", 38, 358, 0},
    {438, "Lost a tentacle", 85, 0, 1},
    {462, "Lost his stinger", 144, 0, 0},
    {521, "Lost some tentacles", 63, 0, 1},
    {608, "Beak chopped off", 20, 346, 0},
    {621, "Lost some good attack branches", 240, 0, 0},
    {980, "Lost some good attack branches", 240, 0, 0},
    {981, "Lost some good attack branches", 240, 0, 0},
    {652, "Lost his life draining tentacle", 271, 0, 0},
    {655, "Lost his pincers", 273, 0, 0},
    {719, "Lost a head", 30, 359, 1},
    {767, "Lost a head", 30, 359, 1},
    {973, "Lost a few tentacles", 85, 0, 1},
};

// The lost-limb entry of the unit's type: the table row, else a tail or
// sleep vines; 1 and the outs filled, else 0 with zero outs (any may be null).
int32_t uas(int32_t unr, int32_t* lost, int32_t* replacement, int32_t* whole, int32_t* spare,
            char* text) {
  fatalif(unr < 0 || unr >= maxunits, "uas: bad unr");
  const int32_t mnr = unit[unr].type;
  fatalif(mnr < 0 || mnr >= maxmonsters, "uas: bad mnr");
  const monster_t& m = monster[mnr];
  const char* t = nullptr;
  int32_t l = 0, r = 0, f = 0;
  for (const limbrow& row : limbtable)
    if (row.mnr == mnr) {
      t = row.text;
      l = row.lost;
      r = row.replacement;
      f = row.whole;
      break;
    }
  if (!t && (m.weapon[1] == 68 || m.weapon[2] == 68)) {
    t = "Tail chopped off";
    l = 68;
    f = 1;
  }
  if (!t && m.weapon[0] == 71 && m.weapon[1] != 0) {
    t = "Lost some sleep vines";
    l = 71;
    f = 1;
  }
  if (lost) *lost = l;
  if (replacement) *replacement = r;
  if (whole) *whole = f;
  if (spare) *spare = 0;
  if (text) std::snprintf(text, 100, "%s", t ? t : "");
  return t != nullptr;
}
