// The computer player's building and religion tasks: the prophet, labs,
// temples and forts, site searching, calling back the god, reanimating and
// preaching.
#include "host/aibuild.h"

#include <algorithm>

#include "battle/strength.h"
#include "core/capacity.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/aitasks.h"

namespace {

// Nations with their own building prices and ways.
constexpr int32_t knr_man = 3, knr_ctis = 5, knr_arcoscephale = 6, knr_undead = 8, knr_pangaea = 10;
constexpr int32_t buildfull = 200, buildcheap = 100;
// The prophet: the chance a candidate is looked at, the least score, the task value.
constexpr int32_t prophetlook = 75, prophetmin = 36, prophetvalue = 350;
// Score bonuses of a candidate's holy and (nation 8) unholy levels.
constexpr int32_t holyhigh = 4, holythree = 3, holytwo = 2;
constexpr int32_t holyhighbonus = 50, holythreebonus = 20, holytwomalus = -20;
constexpr int32_t noleadermalus = -40, unholyhighbonus = 50, unholylowmalus = -50;
// Labs and temples: the lab's task value, the least province defence for a
// temple, temple values in a quiet land, with a fort, and without the gold.
constexpr int32_t labvalue = 100, templedefence = 2, templequiet = 50, templefort = 200;
constexpr int32_t templenogold = -1000, templestrongdef = 10, templedefmult = 3;
// Forts: the least gold, the gold per turn of build time, the least defence.
constexpr int32_t fortmingold = 300, fortgoldperturn = 150, fortdefence = 2, fortincdiv = 5;
// Searching: the die a weak army beats, the task value.
constexpr int32_t searchdie = 300, searchvalue = 150;
// Calling the god: the chance, the value per priest level.
constexpr int32_t callgodchance = 90, callgodperlevel = 20;
// Reanimating: chances, the corpses for a heap of soulless, the population
// for ghouls, the value (base + per level; nation 10's per level), and the
// unholy levels each kind of dead needs.
constexpr int32_t reanimchance = 90, reanimminor = 75, corpseheap = 50, corpsefew = 5, ghoulpop = 6;
constexpr int32_t reanimbase = 15, reanimperlevel = 5, nativeperlevel = 15;
constexpr int32_t lv_wight = 5, lv_wyrm = 4, lv_horsemen = 4, lv_warriors = 3, lv_soulless = 2;
// Preaching's task value.
constexpr int32_t preachvalue = 7;

// The land commander c of knr stands in, -1 when it is not knr's.
int32_t comland(int32_t c, int32_t knr) { return aicomof(c, knr) ? aicomland(c) : -1; }

// 1 when some neighbour of lnr of the same kind (sea or land) passes test.
template <class F>
bool samekindnbr(int32_t lnr, F test) {
  const uint32_t sea = landgeo[lnr].terrain & ter_sea;
  bool found = false;
  eachneighbour(lnr, [&](int32_t n) {
    found = (landgeo[n].terrain & ter_sea) == sea && test(n);
    return found ? 1 : 0;
  });
  return found;
}

// The task of a building order: its code, the home fort type and the gold.
aitask_t buildtask(int32_t knr, int32_t code, int32_t gold) {
  aitask_t t;
  t.code = code;
  t.a1 = kingdom[knr].homefort;
  t.gold = gold;
  return t;
}

// A prophet candidate's score: its strength and its priesthood.
int32_t prophetscore(int32_t knr, int32_t c) {
  int32_t s = unitstr(com[c].unr);
  const int32_t h = ai_pathlevel(c, path_holy);
  if (h >= holyhigh) s += holyhighbonus;
  else if (h == holythree) s += holythreebonus;
  else if (h == holytwo) s += holytwomalus;
  if (monster[unit[com[c].unr].type].flags2 & mf2_noleader) s += noleadermalus;
  if (knr == knr_undead) {
    const int32_t u = ai_pathlevel(c, path_unholy);
    if (u >= holyhigh) s += unholyhighbonus;
    else if (u < holythree) s += unholylowmalus;
  }
  return s;
}

// 1 when some site slot of land l holds an unknown site whose search level
// commander c's path reaches: the first such slot is the one searched.
bool searchable(int32_t c, int32_t l) {
  for (int32_t s = 0; s < landsites; s++) {
    const int32_t sn = land[l].sites[s];
    if (sn <= 0 || sn >= maxsites || land[l].knownfeature[s] != 0) continue;
    if (getpathlevel(c, site[sn].path) >= site[sn].level) return true;
  }
  return false;
}

}  // namespace

int32_t ai_labcost(int32_t knr) { return knr == knr_arcoscephale ? buildcheap : buildfull; }
int32_t ai_templecost(int32_t knr) { return knr == knr_man || knr == knr_pangaea ? buildcheap : buildfull; }

int32_t nbrlandorder(int32_t lnr, int32_t order) { return nbrofcomorder(-1, lnr, order); }

// Makes the best of a few looked-at commanders the prophet when the nation
// has none.
void ai_prophet(int32_t knr) {
  const kingdom_t& k = kingdom[knr];
  if (k.prophet != -1) return;
  int32_t best = -1, bestscore = -1;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (comland(c, knr) < 1 || c == k.king_cnr || unit[com[c].unr].home == home_merc) continue;
    if (rnd(100) >= prophetlook) continue;
    const int32_t s = prophetscore(knr, c);
    if (s > bestscore) {
      best = c;
      bestscore = s;
    }
  }
  if (best < 0 || bestscore < prophetmin || aigood[best] >= prophetvalue) return;
  aitask_t t;
  t.code = oc_prophet;
  ai_settask(best, prophetvalue, t, 1, "%s becoming prophet (good %d)\n", com[best].name, prophetvalue);
}

// A mage in a land of the nation with a fort and no lab builds one.
void ai_buildlab(int32_t knr) {
  const int32_t cost = ai_labcost(knr);
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t l = comland(c, knr);
    if (l < 1 || !aiownsholds(knr, l) || !ai_ismage(c)) continue;
    if (land[l].fort < 1 || land[l].lab > 0 || nbrlandorder(l, oc_buildlab) > 0) continue;
    if (kingdom[knr].gold < cost || aigood[c] >= labvalue) continue;
    ai_settask(c, labvalue, buildtask(knr, oc_buildlab, cost), 2, "%s building lab (good %d)\n", com[c].name,
               labvalue);
  }
}

// A priest in a defended land of the nation without a temple builds one,
// the more gladly behind a fort and away from hostile castles.
void ai_buildtemple(int32_t knr) {
  const int32_t cost = ai_templecost(knr);
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t l = comland(c, knr);
    if (l < 1 || !aiownsholds(knr, l) || !(ai_ispriest(c) || ai_isunholy(c))) continue;
    const land_t& L = land[l];
    if (L.temple > 0 || L.defence < templedefence || nbrlandorder(l, oc_buildtemple) > 0) continue;
    int32_t v = templequiet;
    if (samekindnbr(l, [&](int32_t n) { return ai_hostileland(knr, n) != 0; }))
      v = L.defence >= templestrongdef ? templedefmult * L.defence : 0;
    if (L.fort > 0) v += templefort;
    if (kingdom[knr].gold < cost) v += templenogold;
    ai_settask(c, v, buildtask(knr, oc_buildtemple, cost), 2, "%s building tmpl (good %d)\n", com[c].name, v);
  }
}

// A commander in a safe land of the nation without a fort starts one. It
// pays what cancelling the order gives back: the home fort type's build
// time at 150 gold a turn.
void ai_buildfort(int32_t knr) {
  const int32_t ft = kingdom[knr].homefort;
  if (ft < 1 || ft >= maxforts) return;
  const int32_t cost = fort[ft].buildtime * fortgoldperturn;
  const int32_t v = getkinc(knr) / fortincdiv;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t l = comland(c, knr);
    if (l < 1 || !aiownsholds(knr, l)) continue;
    const land_t& L = land[l];
    if (L.fort != 0 || L.defence < fortdefence || nbrlandorder(l, oc_buildfort) > 0) continue;
    if (kingdom[knr].gold < std::max(fortmingold, cost)) continue;
    const bool exposed =
        samekindnbr(l, [&](int32_t n) { return ai_hostileland(knr, n) != 0 || land[n].fort > 0; });
    if (exposed && !(L.lab > 0 && L.temple > 0)) continue;
    ai_settask(c, v, buildtask(knr, oc_buildfort, cost), 2, "%s building fort (good %d)\n", com[c].name, v);
  }
}

// Casters with weak armies search the first unknown site of their land
// their path reaches. The army's strength is only weighed when there is
// such a site (the die is rolled either way).
void ai_search(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t l = comland(c, knr);
    if (l < 1 || !aiownsholds(knr, l) || !ai_iscaster(c)) continue;
    const int32_t r = rnd(searchdie);
    if (!searchable(c, l) || comstr(c) > r) continue;
    if (nbrlandorder(l, oc_search) > 0 || aigood[c] >= searchvalue) continue;
    aitask_t t;
    t.code = oc_search;
    ai_settask(c, searchvalue, t, 2, "%s searching (good %d)\n", com[c].name, searchvalue);
  }
}

// While the god is dead its priests call it back.
void ai_callgod(int32_t knr) {
  const int32_t g = kingdom[knr].king_cnr;
  if (g < 0 || g >= maxcoms || com[g].unr < 0 || com[g].unr >= maxunits || unit[com[g].unr].hp > 0) return;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr) || rnd(100) >= callgodchance) continue;
    const int32_t s = ai_pathlevel(c, path_holy) + ai_pathlevel(c, path_unholy);
    const int32_t v = callgodperlevel * s;
    if (aicomland(c) < 1 || s < 1) continue;
    aitask_t t;
    t.code = oc_callgod;
    ai_settask(c, v, t, 2, "%s calling god (good %d)\n", com[c].name, v);
  }
}

// Unholy priests raise the dead: each nation's own kind, soulless where
// corpses lie in heaps, else the strongest their level allows.
void ai_reanimate(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t l = comland(c, knr);
    if (l < 1) continue;
    const int32_t u = ai_pathlevel(c, path_unholy);
    if (u < 1) continue;
    const bool sea = (landgeo[l].terrain & ter_sea) != 0;
    const int32_t corpses = land[l].corpses + land[l].corpses2;
    int32_t v = reanimperlevel * u + reanimbase, o = -1;
    if (knr == knr_pangaea) {
      if (sea) continue;
      o = oc_reanimate;
      v = nativeperlevel * u;
    } else if (knr == knr_ctis && u >= lv_wyrm && rnd(100) < reanimchance) {
      o = oc_reanimwyrm;
    } else if (knr != knr_ctis && u >= lv_wight && rnd(100) < reanimchance) {
      o = oc_reanimwight;
    } else if (u >= lv_soulless && !sea && corpses >= corpseheap) {
      o = oc_reanimsoulless;
      v *= 2;
    } else if (u >= lv_horsemen && rnd(100) < reanimminor && knr != knr_ctis) {
      o = oc_reanimhorsemen;
    } else if (u >= lv_warriors && rnd(100) < reanimminor) {
      o = oc_reanimwarriors;
    } else if (u >= lv_soulless && !sea && corpses >= corpsefew) {
      o = oc_reanimsoulless;
    } else if (land[l].population >= ghoulpop) {
      o = oc_reanimghouls;
    }
    if (o < 0) continue;
    aitask_t t;
    t.code = o;
    ai_settask(c, v, t, 2, "%s reanimating %d (good %d)\n", com[c].name, o, v);
  }
}

// Priests preach where the nation's Vyrlance is missing or weaker than
// their level: abroad in a land the nation neither owns nor holds.
void ai_preach(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t l = comland(c, knr);
    if (l < 1) continue;
    const int32_t h = ai_pathlevel(c, path_holy);
    if (h < 1) continue;
    if (land[l].vyrowner == knr && land[l].vyrstrength >= h) continue;
    if (aigood[c] >= preachvalue) continue;
    aitask_t t;
    t.code = land[l].owner != knr && land[l].fortholder != knr ? oc_preachabroad : oc_preach;
    ai_settask(c, preachvalue, t, 2, "%s preaching (good %d)\n", com[c].name, preachvalue);
  }
}
