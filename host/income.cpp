// The income phase and the per-land unit index of the economy phases.
#include "host/income.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/province.h"
#include "core/rnd.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/phases.h"
#include "host/stealth.h"

landunits econunits;

namespace {

constexpr int32_t gemkinds = 8;       // fire..nature, then blood slaves
constexpr int32_t normaltax = 100;    // percent
constexpr int32_t maxunrest = 500;
constexpr int32_t fastap = 15;        // action points of a fast pillager
constexpr int32_t pillagebase = 300;  // per mille killed, before roll(50)
constexpr int32_t calmunrest = 8;     // unrest left below which a land is orderly
constexpr int32_t newpatrol = 666;    // a1 of a patrol started this turn, not counted

// v held to lo..hi.
int32_t held(int64_t v, int64_t lo, int64_t hi) { return (int32_t)std::clamp(v, lo, hi); }

// The land's population less n people (tens), not below 0.
void killpop(land_t& l, int64_t n) { l.population = (uint16_t)held(l.population - n, 0, 65535); }
// n more corpses on the land's first counter.
void addcorpses(land_t& l, int64_t n) { l.corpses = (int16_t)held(l.corpses + n, -32768, 32767); }
// n more unrest, within the field.
void addunrest(land_t& l, int64_t n) { l.unrest = (int16_t)held(l.unrest + n, -32768, 32767); }

// Lands where a patrol may stand this turn: those of the patrolling
// commanders (a patrol started this turn aside) and of their squads' units.
// Elsewhere the patrol strength is 0 without being asked.
std::vector<uint8_t> patrolled(maxlands);

void markpatrols() {
  std::fill(patrolled.begin(), patrolled.end(), 0);
  std::vector<uint8_t> squads(sqnumbers, 0);
  int32_t any = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const com_t& k = com[c];
    if (k.ordercode != oc_patrol || k.hosta1 == newpatrol || k.unr < 0 || k.unr >= maxunits) continue;
    any = 1;
    for (const int16_t q : k.squads)
      if (q >= 0 && q < sqnumbers) squads[q] = 1;
    const int32_t l = unit[k.unr].lnr;
    if (l >= 0 && l < maxlands) patrolled[l] = 1;
  }
  if (!any) return;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp >= 1 && x.snr >= 0 && x.snr < sqnumbers && squads[x.snr] && x.lnr >= 0 && x.lnr < maxlands)
      patrolled[x.lnr] = 1;
  }
}

// The strength with which the land's owner patrols it, without the defence
// bonus: destealthstr where a patrol may stand; elsewhere its answer, 0,
// with its log line, without its walk over the units.
int32_t patrolstr(int32_t lnr) {
  if (patrolled[lnr]) return destealthstr(lnr, 0);
  patrolfound = 0;
  dbgprint2("  destealth str in land %s = %d\n", land[lnr].name, 0);
  return 0;
}

// One pillaging commander: the land's people killed, their gold taken and
// the owner told; a strength of at most a fiftieth of the population is
// repelled.
void pillage(int32_t cnr) {
  const int32_t u = com[cnr].unr;
  fatalif(u < 0 || u >= maxunits || unit[u].hp < 1, "bad pillager");
  const int32_t lnr = unit[u].lnr;
  fatalif(lnr < 0 || lnr >= maxlands, "bad pillager");
  const int32_t p = unit[u].owner;
  land_t& l = land[lnr];
  const int32_t s = compillstr(cnr);
  const int32_t pop = l.population;
  int32_t rate = -1;
  int64_t killed;
  if (s > pop / 50) {
    rate = std::min(3 * s, roll(50) + pillagebase);
    killed = (int64_t)pop * rate / 1000;
    killpop(l, killed);
    addcorpses(l, killed);
    if (p >= 0 && p < maxkingdoms) kingdom[p].gold += (int32_t)(killed / 2);
    addunrest(l, openrollsum(50, 4));
    t2msg(newmsg(-1, p, msg_land, lnr),
          "%s has pillaged in %s. %d people were killed and %d gold were confiscated.",
          com[cnr].name, l.name, (int32_t)killed * 10, (int32_t)(killed / 2));
    l.pillagetally = (uint16_t)held(l.pillagetally + killed / 2, 0, 65535);
    dbgprint2("  %s is pillaging in %s. pstr %d (%d/1000) kills %d (p%d)\n", com[cnr].name,
              l.name, s, rate, (int32_t)killed, p);
  } else {
    killed = openroll(2 * s);
    killpop(l, killed);
    addcorpses(l, killed);
    addunrest(l, openrollsum(50, 4));
    t2msg(newmsg(-1, p, msg_land, lnr),
          "%s tried to pillage %s. %d people were killed before they managed to put up defences "
          "and repel the pillagers.",
          com[cnr].name, l.name, (int32_t)killed * 10);
    dbgprint2("  %s failed to pillage %s. pstr %d (%d/1000) kills %d (p%d)\n", com[cnr].name,
              l.name, s, rate, (int32_t)killed, p);
  }
}

// A playing nation's gems, blood slaves and gold of the turn.
void income(int32_t knr) {
  kingdom_t& k = kingdom[knr];
  for (int32_t i = 0; i < gemkinds; i++)
    k.kgems[i] = (int16_t)held((int64_t)k.kgems[i] + visinc(knr, i), -32768, 32767);
  k.gold = held((int64_t)k.gold + getkinc(knr), INT32_MIN, INT32_MAX);
}

// Taxes move a land's unrest and people; patrols kill the unruly.
void province(int32_t lnr) {
  land_t& l = land[lnr];
  const int32_t owner = l.owner;
  if (l.tax > normaltax) {
    addunrest(l, (l.tax - normaltax) / 5);
    killpop(l, ((int64_t)(l.tax - normaltax) * l.population + 1666) / 3333);
  } else if (l.tax < normaltax) {
    addunrest(l, -((normaltax - l.tax) / 3));
  }
  l.unrest = (int16_t)held(l.unrest, 0, maxunrest);

  const int32_t pstr = patrolstr(lnr);
  if (pstr + 25 < openroll(50)) return;
  const int32_t k = std::min<int32_t>(rnd(pstr + 1), l.unrest);
  if (k <= 0) return;
  l.unrest = (int16_t)(l.unrest - k);
  addcorpses(l, std::min<int64_t>(k, (int64_t)l.population * 10));
  killpop(l, (k + 4) / 5);
  const int32_t m = newmsg(-1, owner, msg_land, lnr);
  if (l.unrest >= calmunrest || k < 2)
    t2msg(m,
          "Patrolling troops in %s have killed %d filthy brigands and trouble makers. There are "
          "still many unruly subjects in this land that have to be eliminated.",
          l.name, k);
  else
    t2msg(m,
          "Patrolling troops in %s have killed %d filthy brigands and trouble makers. This land "
          "is now safe and orderly.",
          l.name, k);
}

}  // namespace

// ---- the per-land unit index -------------------------------------------------------

void landunits::build() {
  for (int32_t l = 0; l < maxlands; l++) {
    lists[l].clear();
    stale[l] = 0;
  }
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp >= 1 && x.lnr >= 0 && x.lnr < maxlands) lists[x.lnr].push_back(u);
  }
  on = 1;
}

void landunits::touch(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "landunits: bad lnr");
  stale[lnr] = 1;
}

// The land's list read again from the whole table.
void landunits::refile(int32_t lnr) {
  lists[lnr].clear();
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp >= 1 && unit[u].lnr == lnr) lists[lnr].push_back(u);
  stale[lnr] = 0;
}

// ---- pillage strength ----------------------------------------------------------------

int32_t unitpillstr(int32_t unr) {
  fatalif(unr < 0 || unr > highestunit || unr >= maxunits, "unitpillstr: bad unr");
  const int32_t t = unit[unr].type;
  fatalif(t < 0 || t >= maxmonsters, "unitpillstr: bad type");
  const monster_t& m = monster[t];
  int32_t s = m.size + 2 * getunitfx(unr, ab_pillage, 1) + getunitfx(unr, ab_fear, 1) / 2;
  if (m.flags & mf_flying)
    s += 2;
  else if (m.ap >= fastap)
    s += 1;
  return s;
}

int32_t compillstr(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "compillstr: bad cnr");
  const com_t& c = com[cnr];
  fatalif(c.unr < 0 || c.unr >= maxunits, "compillstr: bad cnr");
  const int32_t lnr = unit[c.unr].lnr;
  int32_t s = unitpillstr(c.unr);
  if (lnr < 0 || lnr >= maxlands) return s;
  econunits.each(lnr, [&](int32_t u) {
    const int32_t q = unit[u].snr;
    if (u == c.unr || q < 0) return;
    for (const int16_t sq : c.squads)
      if (sq == q) {
        s += unitpillstr(u);
        return;
      }
  });
  return s;
}

// ---- the phase -------------------------------------------------------------------------

// Pillage, the nations' income, taxes and patrols, in that order; every
// patrol's first argument cleared.
void h_inc() {
  dbgprint2("host: inc\n");
  const landunitsscope index;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (com[c].ordercode == oc_pillage) pillage(c);
  for (int32_t k = 0; k < maxplayers; k++) {
    const int32_t ctl = kingdom[k].controller;
    if (ctl == ctl_human || ctl == ctl_computer) income(k);
  }
  markpatrols();
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    const int32_t owner = land[l].owner;
    fatalif(owner >= maxkingdoms, "h_inc: bad land owner");
    if (owner >= 0 && kingdom[owner].controller != ctl_indep) province(l);
    land[l].lspare = 0;
  }
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (com[c].ordercode == oc_patrol) com[c].hosta1 = 0;
}
