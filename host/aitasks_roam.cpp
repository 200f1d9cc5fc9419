// The computer player's tasks for single commanders and idle armies:
// leaderless commanders sent to free troops, wandering, sneaking,
// patrolling, assassins and seducers, and the arena.
#include "host/aitasks.h"

#include <algorithm>
#include <vector>

#include "battle/aftermath.h"
#include "battle/strength.h"
#include "core/abilities.h"
#include "core/capacity.h"
#include "core/ordercodes.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/income.h"
#include "host/mapmove.h"
#include "host/pathfind.h"
#include "host/stealth.h"

// ai_movetoarmies: leadership / 3, at most this.
constexpr int32_t maxarmiesvalue = 9;
// ai_randmove: a commander in a land with a fort stays with this chance in
// percent; the lowest value; the draws of a walk that leaves the land.
constexpr int32_t staychance = 25, minwandervalue = 3, wanderdraws = 20, wandersteps = 2;
// ai_sneak: the stealth a sneak needs and the strength it must stay below.
constexpr int32_t sneakstealth = 15, sneakbelow = 150;
// ai_patrol: unrest from which a patrol is worth more.
constexpr int32_t patrolunrest = 10;
// ai_assassins: the chance in percent and the two task values.
constexpr int32_t assassinchance = 50, seducevalue = 150, assassinvalue = 50;
// ai_arena: the arena's enchantment (on the scratch land 0), the chance in
// percent that a commander is considered and the task value.
constexpr int32_t ench_arena = 38, arenachance = 25, arenavalue = 300;

// Living units in lnr of the land's owner in no squad and not commanders.
int32_t landfreeunits(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "landfreeunits: bad lnr");
  int32_t n = 0;
  econunits.each(lnr, [&](int32_t u) {
    n += unit[u].owner == land[lnr].owner && unit[u].snr == -1 && unit[u].cnr < 0;
  });
  return n;
}

// The first of knr's lands with the most free units (at least one), 0 none;
// landfreeunits of every land in one walk of the unit table.
static int32_t mostfreeunits(int32_t knr) {
  std::vector<int32_t> n(maxlands, 0);
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp > 0 && x.lnr >= 1 && x.lnr < maxlands && x.owner == land[x.lnr].owner && x.snr == -1 && x.cnr < 0)
      n[x.lnr]++;
  }
  int32_t best = 0, most = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (aiownsholds(knr, l) && n[l] > most) {
      most = n[l];
      best = l;
    }
  return best;
}

// Sends commanders without squads toward the nation's land with the most
// free units.
void ai_movetoarmies(int32_t knr) {
  int32_t b = -1;  // found on first use: the pass changes no squad
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr) || aicomland(c) < 1) continue;
    if (!ai_comfree(c) || comhassquads(c)) continue;
    const int32_t v = std::min(aimaxcomunits(c, nullptr, nullptr) / 3, maxarmiesvalue);
    if (aigood[c] >= v) continue;
    if (b < 0) b = mostfreeunits(knr);
    if (b == 0) continue;
    const int32_t r = ai_moveto(c, b);
    if (r <= 0 || land[r].owner != knr) continue;
    aitask_t t;
    t.code = oc_move;
    t.a1 = r;
    ai_settask(c, v, t, 2, "%s movetoarmies to %d (good %d)\n", com[c].name, b, v);
  }
}

// A random walk of up to steps through lands of lnr's owner the army may
// enter; a land with one way on is left only every other time.
int32_t ai_randwalk(int32_t lnr, int32_t steps, uint32_t mb) {
  fatalif(lnr < 0 || lnr >= maxlands, "ai_randwalk: bad lnr");
  if (steps < 1) return lnr;
  int32_t way[landnbrs], count = 0;
  eachneighbour(lnr, [&](int32_t n) {
    if (land[n].owner == land[lnr].owner && ai_canenter(n, mb)) way[count++] = n;
    return 0;
  });
  if (count == 0) return lnr;
  if (count == 1 && rnd(100) < 50) return lnr;
  return ai_randwalk(way[rnd(count)], steps - 1, mb);
}

// Sends idle armies on a short walk through the nation's lands.
void ai_randmove(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr)) continue;
    const int32_t l = aicomland(c);
    if (l < 1 || !ai_comfree(c) || !aiownsholds(knr, l)) continue;
    if (land[l].fort > 0 && rnd(100) >= 100 - staychance) continue;
    const int32_t v = std::max(aicomstr(c) / 15, minwandervalue);
    if (v <= aigood[c]) continue;
    const uint32_t mb = aimoveclass(c);
    int32_t d = l;
    for (int32_t i = 0; i < wanderdraws && d == l; i++) d = ai_randwalk(l, wandersteps, mb);
    if (d < 1 || d == l) continue;
    aitask_t t;
    t.code = oc_move;
    t.a1 = d;
    if (ai_settask(c, v, t, 2, "%s rand move to %d (good %d)\n", com[c].name, d, v)) ai_topupgems(c, 1);
  }
}

// A random neighbour of lnr the army may enter, hostile ones three times
// as likely; lnr when there is none.
int32_t ai_sneaktarget(int32_t knr, int32_t lnr, uint32_t mb) {
  fatalif(lnr < 0 || lnr >= maxlands, "ai_sneaktarget: bad lnr");
  int32_t list[3 * landnbrs], count = 0;
  eachneighbour(lnr, [&](int32_t n) {
    if (!ai_canenter(n, mb)) return 0;
    list[count++] = n;
    if (ai_hostileland(knr, n)) {
      list[count++] = n;
      list[count++] = n;
    }
    return 0;
  });
  return count ? list[rnd(count)] : lnr;
}

// Sends weak stealthy commanders sneaking into a neighbour, abroad for a
// higher value. Casters go only when they are assassins.
void ai_sneak(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr)) continue;
    const int32_t l = aicomland(c);
    if (l < 1 || !(monster[unit[com[c].unr].type].flags & mf_stealthy)) continue;
    if (stealthstr(c) < sneakstealth || aicomstr(c) >= sneakbelow || !ai_comfree(c)) continue;
    if (iscaster(c) && getitemfx(c, ab_assassin, 0) <= 0) continue;
    const int32_t tl = ai_sneaktarget(knr, l, aimoveclass(c));
    int32_t v = land[tl].owner != knr ? openroll(50) + 10 : openroll(10);
    if (tl < 1) v = 0;
    aitask_t t;
    t.code = oc_sneak;
    t.a1 = tl;
    if (ai_settask(c, v, t, 2, "%s sneaking to %d (good %d)\n", com[c].name, tl, v)) ai_topupgems(c, 1);
  }
}

// Sets the nation's free commanders in its lands patrolling, worth more
// where the unrest is high.
void ai_patrol(int32_t knr) {
  aitask_t t;
  t.code = oc_patrol;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr)) continue;
    const int32_t l = aicomland(c);
    if (l < 1 || !aiownsholds(knr, l) || !ai_comfree(c)) continue;
    const int32_t v = land[l].unrest >= patrolunrest ? 2 : 1;
    ai_settask(c, v, t, 2, "%s patrolling (good %d)\n", com[c].name, v);
  }
}

// Seducers and assassins standing in a foreign land whose fort is hostile
// go for one of the land owner's commanders, every other turn.
void ai_assassins(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr)) continue;
    const int32_t l = aicomland(c);
    if (l < 1 || l >= maxlands || land[l].owner == knr || !ai_hostileland(knr, l)) continue;
    const int32_t seducer = getitemfx(c, ab_seduction, 0) >= 1;
    if (!seducer && getitemfx(c, ab_assassin, 0) < 1) continue;
    const int32_t value = seducer ? seducevalue : assassinvalue;
    if (rnd(100) >= assassinchance || randcom(l, land[l].owner, 0) < 0 || aigood[c] >= value) continue;
    aitask_t t;
    t.code = seducer ? oc_seduce : oc_assassinate;
    ai_settask(c, value, t, 2, seducer ? "%s seducing (good %d)\n" : "%s assassinating (good %d)\n",
               com[c].name, value);
  }
}

// While the arena is open, sends the strongest of a random quarter of the
// nation's free commanders, unless one of them already fights there.
void ai_arena(int32_t knr) {
  if (findench(ench_arena, 0, -1) < 0) return;
  int32_t best = -1, beststr = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr) || aicomland(c) < 1 || !ai_comfree(c) || rnd(100) >= arenachance) continue;
    const int32_t s = unitstr(com[c].unr);
    if (s > beststr) {
      beststr = s;
      best = c;
    }
  }
  if (best < 0 || findcomorder(knr, -1, oc_deathmatch) >= 0 || aigood[best] >= arenavalue) return;
  aitask_t t;
  t.code = oc_deathmatch;
  t.a1 = 0;
  ai_settask(best, arenavalue, t, 2, "%s going to arena (good %d)\n", com[best].name, arenavalue);
}
