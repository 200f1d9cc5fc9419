// The computer player's magic tasks: forging, summoning allies, slave
// taking, research and its shares, blood hunts, empowerment and entering
// magic sites.
#include <algorithm>

#include "battle/aftermath.h"
#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/aibuild.h"
#include "host/aitasks.h"
#include "host/mapmove.h"

namespace {

// Nations with a way of their own: the two blood nations and the undead.
constexpr int32_t knr_abysia = 0, knr_undead = 8, knr_mictlan = 14;
// Research schools the passes name, and the highest level.
constexpr int32_t sch_construction = 3, sch_blood = 6, topschool = 9;
constexpr int32_t plainschools = 6, allschools = 7;
// Forging: the least Construction level, the treasury size that stops it,
// the chance, the draws, the value die per level, the refusal die per level.
constexpr int32_t forgelevel = 2, forgeitems = 5, forgechance = 90, forgedraws = 8;
constexpr int32_t forgedieperlevel = 15, forgepassperlevel = 25, cheapweaponrefuse = 50;
// Item abilities and afflictions a forged item must not have.
constexpr int32_t ab_undeaditem = 102;
constexpr int32_t refusedabs[] = {132, 116, 124, 152, 184};
constexpr uint32_t refusedaff = ua_diseased | ua_feeble;
// Abilities: allies summoned (1, 2 and 3 times the strength), slave taking,
// blood magic bonus, continued void summoning and the void's call.
constexpr int32_t ab_allies1 = 164, ab_allies2 = 165, ab_allies3 = 166, ab_slaver = 197;
constexpr int32_t ab_bloodbonus = 116, ab_voidsum = 206, ab_voidcall = 207;
// Chances of a summoning and a research task.
constexpr int32_t summonchance = 90, researchchance = 92;
// Slave taking: the least population, the value die and base.
constexpr int32_t slavepop = 11, slavedie = 30, slavebase = 5;
// Research: the least value, the school draws.
constexpr int32_t researchmin = 7, researchfloor = 6, researchdraws = 26;
// Research shares: the draws, the counter's start, where Blood Magic joins.
constexpr int32_t sharedraws = 100, sharestart = 7, shareallfrom = -18, fullshare = 100;
// Research shares: the counter that is still the wanted level, nation 0's
// chance to take Blood Magic directly.
constexpr int32_t sharecountdown = 3, bloodfirst = 50;
// Blood hunts: population, unrest, hunters per land, the value die.
constexpr int32_t huntpop = 501, huntunrest = 35, hunters = 2, huntdie = 40;
// Empowerment: the gems it needs, the levels that keep a caster training.
constexpr int32_t traingems = 150, trainlow = 4, trainhigh1 = 9, trainhigh2 = 7;
// Entering sites: the void's feature kind and value, summoning sites.
constexpr int32_t sk_summon = 18, sk_void = 57, voidvalue = 75, voidsumbase = 5, voidsummult = 20;
constexpr int32_t sitefeats = 5;

// The land commander c of knr stands in, -1 when it is not knr's.
int32_t comland(int32_t c, int32_t knr) { return aicomof(c, knr) ? aicomland(c) : -1; }

// 1 when knr holds land l and it has a lab.
bool heldlab(int32_t knr, int32_t l) { return l >= 1 && land[l].fortholder == knr && land[l].lab > 0; }

// Item rows 1.. before the end record.
int32_t itemrows() {
  int32_t n = 0;
  while (n + 1 < maxitems && item[n + 1].constlevel < itemendlevel) n++;
  return n;
}

// 1 when knr's treasury holds item i.
bool intreasury(int32_t knr, int32_t i) {
  for (const int16_t t : kingdom[knr].treasury)
    if (t == i) return true;
  return false;
}

// 1 when commander c of knr may forge item row i (drawing the refusal dice).
bool forgeable(int32_t knr, int32_t c, int32_t i) {
  const item_t& it = item[i];
  if (forgepassperlevel * std::max<int32_t>(1, it.constlevel) < rnd(100)) return false;
  if (it.type == itype_onehand && it.constlevel <= 1 && rnd(100) < cheapweaponrefuse) return false;
  if (it.speck[0] == ab_undeaditem && knr != knr_undead) return false;
  if (it.aff & refusedaff) return false;
  for (const int32_t a : refusedabs)
    if (it.speck[0] == a) return false;
  if (intreasury(knr, i)) return false;
  return canforge(c, i) == 1;
}

// monsterstr of a summoned type, 0 when there is none.
int32_t summonstr(int32_t m) { return m >= 1 && m < maxmonsters ? monsterstr(m) : 0; }

// The value of entering site s for commander c; voidonly counts only the
// continued void summoning.
int32_t sitevalue(int32_t c, int32_t s, bool voidonly) {
  const bool call = getitemfx(c, ab_voidcall, 0) >= 1;
  const int32_t vs = getitemfx(c, ab_voidsum, 0);
  int32_t v = 0;
  for (int32_t f = 0; f < sitefeats; f++) {
    const int32_t k = site[s].featk[f];
    if (voidonly) {
      if (k == sk_void && call) v += voidsummult * (vs + voidsumbase);
    } else if (k == sk_summon) {
      v += summonstr(site[s].featv[f]);
    } else if (k == sk_void && call) {
      v += voidvalue;
    }
  }
  return v;
}

// One sweep of ai_entersite over commander c's land: every known site it
// may enter whose value beats its task value takes it.
void entersweep(int32_t c, bool voidonly) {
  const int32_t l = aicomland(c);
  for (int32_t s = 0; s < landsites; s++) {
    const int32_t sn = land[l].sites[s];
    if (sn <= 0 || sn >= maxsites || land[l].knownfeature[s] < 1 || ces(c, s) != 1) continue;
    const int32_t v = sitevalue(c, sn, voidonly);
    aitask_t t;
    t.code = oc_entersite;
    t.a1 = s;
    if (voidonly) ai_settask(c, v, t, 1, "%s entersite (cont. voidsum) (good %d)\n", com[c].name, v);
    else ai_settask(c, v, t, 1, "%s entersite (good %d)\n", com[c].name, v);
  }
}

}  // namespace

// Mages in the nation's labs forge an item the treasury lacks, the
// Construction research permitting.
void ai_forge(int32_t knr) {
  const int32_t cl = research[knr].rlevel[sch_construction];
  if (cl < forgelevel || nbrtreasury(knr, -1) >= forgeitems) return;
  const int32_t n = itemrows();
  if (n < 1) return;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr) || !ai_ismage(c)) continue;
    const int32_t v = openroll(forgedieperlevel * cl);
    if (!heldlab(knr, aicomland(c)) || v <= aigood[c] || rnd(100) >= forgechance) continue;
    for (int32_t d = 0; d < forgedraws; d++) {
      const int32_t i = 1 + rnd(n);
      if (!forgeable(knr, c, i)) continue;
      aitask_t t;
      t.code = oc_forge;
      t.a1 = i;
      t.a2 = forgecost1;
      t.a3 = forgecost2;
      t.gems[item[i].mainpath] += forgecost1;
      if (item[i].secpath >= 0) t.gems[item[i].secpath] += forgecost2;
      ai_settask(c, v, t, 2, "%s forging (good %d)\n", com[c].name, v);
      break;
    }
  }
}

// Commanders who can summon allies do, valued by what comes.
void ai_makemonster(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (comland(c, knr) < 1 || rnd(100) >= summonchance) continue;
    const int32_t v = summonstr(getitemfx(c, ab_allies1, 0)) + 2 * summonstr(getitemfx(c, ab_allies2, 0)) +
                      3 * summonstr(getitemfx(c, ab_allies3, 0));
    aitask_t t;
    t.code = oc_summonallies;
    ai_settask(c, v, t, 1, "%s makemonster (good %d)\n", com[c].name, v);
  }
}

// Slavers take slaves in the nation's peopled lands.
void ai_captureslaves(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t l = comland(c, knr);
    if (l < 1 || !aiownsholds(knr, l) || getitemfx(c, ab_slaver, 0) < 1) continue;
    if (land[l].population < slavepop) continue;
    const int32_t v = openroll(slavedie) + slavebase;
    aitask_t t;
    t.code = oc_captureslaves;
    ai_settask(c, v, t, 2, "%s capture slaves (good %d)\n", com[c].name, v);
  }
}

// Puts the whole research share on one school that is not yet done and is
// about as far as the wanted level, which falls with every draw.
void ai_researchshares(int32_t knr) {
  research_t& r = research[knr];
  for (int32_t t = 0; t < sharedraws; t++) {
    const int32_t c = sharestart - t;
    const int32_t n = c < shareallfrom || knr == knr_mictlan || knr == knr_abysia ? allschools : plainschools;
    int32_t s;
    if (knr == knr_abysia && r.rlevel[sch_blood] == 0 && rnd(100) < bloodfirst) s = sch_blood;
    else s = rnd(n);
    const int32_t w = c >= sharecountdown ? c : std::max(0, sharestart - t / 2);
    const int32_t have = r.rlevel[s] + (r.rpoints[s] > 0 ? 1 : 0);
    if (r.rlevel[s] >= topschool || have < w) continue;
    for (int16_t& sh : r.rshare) sh = 0;
    r.rshare[s] = fullshare;
    return;
  }
}

// Mages in the nation's labs research, the more gladly the more they bring.
void ai_research(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr) || !heldlab(knr, aicomland(c)) || !ai_ismage(c)) continue;
    if (rnd(100) >= researchchance) continue;
    int32_t v = 3 * (2 * getresearch(c, 0) - research[knr].rlevel[rnd(plainschools)]);
    if (v < researchmin) v = researchfloor;
    if (v <= aigood[c]) continue;
    bool open = false;
    for (int32_t d = 0; d < researchdraws && !open; d++) open = research[knr].rlevel[rnd(plainschools)] < topschool;
    if (!open) continue;
    aitask_t t;
    t.code = oc_research;
    t.a2 = airesearchbonus;
    ai_settask(c, v, t, 2, "%s researching (good %d)\n", com[c].name, v);
  }
}

// The blood nations hunt slaves in their peopled, quiet lands with a lab.
void ai_bloodhunt(int32_t knr) {
  if (knr != knr_mictlan && !(knr == knr_abysia && research[knr].rlevel[sch_blood] >= 1)) return;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t l = comland(c, knr);
    if (l < 1 || !aiownsholds(knr, l)) continue;
    const int32_t b = ai_pathlevel(c, path_blood);
    if (b < 1 || land[l].lab <= 0 || land[l].population < huntpop || land[l].unrest >= huntunrest) continue;
    if (nbrlandorder(l, oc_bloodhunt) >= hunters) continue;
    const int32_t v = 5 * (b + getitemfx(c, ab_bloodbonus, 1)) + openroll(huntdie);
    aitask_t t;
    t.code = oc_bloodhunt;
    ai_settask(c, v, t, 2, "%s bloodhunt (good %d)\n", com[c].name, v);
  }
}

int32_t ai_bestcaster(int32_t knr, int32_t p, int32_t except) {
  int32_t best = -1, bestlevel = -1;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (c == except || !aicomof(c, knr) || !heldlab(knr, aicomland(c))) continue;
    if ((unit[com[c].unr].aff & ua_feeble) || !ai_iscaster(c)) continue;
    const int32_t lv = ai_pathlevel(c, p);
    if (lv > bestlevel) {
      best = c;
      bestlevel = lv;
    }
  }
  return best;
}

// Spends large gem stocks on empowering the best casters of the path, the
// weaker first, else a commander in the capital.
void ai_train(int32_t knr) {
  for (int32_t p = 0; p <= path_blood; p++) {
    const int32_t gems = kingdom[knr].kgems[p];
    if (gems < traingems) continue;
    const int32_t c1 = ai_bestcaster(knr, p, -1), c2 = ai_bestcaster(knr, p, c1);
    const int32_t v = 2 * gems;
    dbgprint2("maybe train %d or %d (good %d)\n", c1, c2, v);
    auto fits = [&](int32_t c, int32_t below) { return c >= 0 && ai_pathlevel(c, p) < below && v > aigood[c]; };
    int32_t who = -1;
    if (fits(c1, trainlow)) who = c1;
    else if (fits(c2, trainlow)) who = c2;
    else if (fits(c1, trainhigh1)) who = c1;
    else if (fits(c2, trainhigh2)) who = c2;
    else {
      const int32_t cap = kingdom[knr].capital;
      if (cap >= 1 && cap < maxlands && heldlab(knr, cap)) {
        const int32_t r = randcom(cap, knr, 0);
        if (r >= 0 && v > aigood[r]) who = r;
      }
    }
    if (who < 0) continue;
    aitask_t t;
    t.code = oc_empower;
    t.a1 = p;
    t.gems[p] = empowercost(who, p);
    ai_settask(who, v, t, 2, "%s training (good %d)\n", com[who].name, v);
  }
}

// Mages enter the known sites of their land they may use: first those who
// keep up a void summoning, then everybody for summoning and void sites.
void ai_entersite(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (comland(c, knr) >= 1 && ai_ismage(c) && getitemfx(c, ab_voidsum, 0) >= 1)
      entersweep(c, true);
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (comland(c, knr) >= 1 && ai_ismage(c) && rnd(100) < summonchance)
      entersweep(c, false);
}
