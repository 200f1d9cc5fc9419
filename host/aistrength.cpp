// Strength measures of the computer player: a monster type's and a
// province's. A unit's and an army's are in battle/strength.
#include "host/ai.h"

#include <algorithm>
#include <vector>

#include "battle/damage.h"
#include "battle/strength.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "host/income.h"
#include "host/mapmove.h"

// The strength of a unit of type mnr, measured on an independent probe that
// is made and killed again; the slot it used and the unit counter are given
// back. 10 when the unit table is full.
int32_t monsterstr(int32_t mnr) {
  const int32_t oldhighest = highestunit;
  const int32_t p = freeunitslot();  // no allocation floor outside battles
  unit_t saved{};
  if (p < maxunits) saved = unit[p];
  const int32_t u = newunit(mnr, indepknr);
  if (u < 0) return 10;
  const int32_t s = unitstr(u);
  killunit(u);
  if (u == p) {
    unit[p] = saved;
    unit[p].snr = -1;
    if (p <= oldhighest) setsnr(p, saved.snr);
    else unit[p].snr = saved.snr;
  }
  highestunit = oldhighest;
  return s;
}

// Province defence x 10 plus the strength of the living units of the
// land's owner standing there. Fatal "landstr: bad lnr".
int32_t landstr(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "landstr: bad lnr");
  const int32_t owner = land[lnr].owner;
  int32_t s = land[lnr].defence * 10;
  econunits.each(lnr, [&](int32_t u) {
    if (unit[u].owner == owner) s += unitstr(u);
  });
  return s;
}

// ---- the army cache -----------------------------------------------------------------

int32_t aicacheoff = 0, aicachecheck = 0;

namespace {

// Per commander the stamp of each answer; 0 none. The stamp changes with
// each scope, so a new scope empties the cache.
struct armycache {
  int32_t leaderson = 0, on = 0;
  int32_t stamp = 0;
  std::vector<int32_t> leadstamp = std::vector<int32_t>(maxcoms, 0);
  std::vector<int32_t> lead = std::vector<int32_t>(3 * maxcoms, 0);  // plain, undead, magic
  std::vector<int32_t> strstamp = std::vector<int32_t>(maxcoms, 0);
  std::vector<int32_t> str = std::vector<int32_t>(maxcoms, 0);
  std::vector<int32_t> mbstamp = std::vector<int32_t>(maxcoms, 0);
  std::vector<uint32_t> mb = std::vector<uint32_t>(maxcoms, 0);
};
armycache cache;

}  // namespace

aicachescope::aicachescope() {
  if (++cache.stamp == 0) {
    std::fill(cache.leadstamp.begin(), cache.leadstamp.end(), 0);
    std::fill(cache.strstamp.begin(), cache.strstamp.end(), 0);
    std::fill(cache.mbstamp.begin(), cache.mbstamp.end(), 0);
    cache.stamp = 1;
  }
}

aicachescope::~aicachescope() {
  if (cache.leaderson) leadershipcap = nullptr;
  if (cache.on) ledtablesstop();
  cache.leaderson = cache.on = 0;
}

// Joins ask the cache for leadership too while it is valid.
void aicachescope::startleaders() {
  cache.leaderson = !aicacheoff;
  if (cache.leaderson) leadershipcap = aimaxcomunits;
}

void aicachescope::start() {
  cache.on = !aicacheoff;
  if (cache.on) ledtablesstart();
}

int32_t aimaxcomunits(int32_t cnr, int32_t* undead, int32_t* magic) {
  if (!cache.leaderson || cnr < 0 || cnr >= maxcoms) return maxcomunits(cnr, undead, magic);
  int32_t* v = &cache.lead[3 * cnr];
  if (cache.leadstamp[cnr] != cache.stamp) {
    v[0] = maxcomunits(cnr, &v[1], &v[2]);
    cache.leadstamp[cnr] = cache.stamp;
  } else if (aicachecheck) {
    int32_t u = 0, m = 0;
    fatalif(maxcomunits(cnr, &u, &m) != v[0] || u != v[1] || m != v[2], "ai cache out of step");
  }
  if (undead) *undead = v[1];
  if (magic) *magic = v[2];
  return v[0];
}

int32_t aicomisfull(int32_t cnr) {
  if (cnr < 0) return 1;
  int32_t cu = 0, cm = 0, mu = 0, mm = 0;
  const int32_t cn = comunits(cnr, &cu, &cm);
  const int32_t mn = aimaxcomunits(cnr, &mu, &mm);
  return cn >= mn && cu >= mu && cm >= mm;
}

int32_t aicomstr(int32_t cnr) {
  if (!cache.on || cnr < 0 || cnr >= maxcoms) return comstr(cnr);
  if (cache.strstamp[cnr] != cache.stamp) {
    cache.str[cnr] = comstr(cnr);
    cache.strstamp[cnr] = cache.stamp;
  } else if (aicachecheck) {
    fatalif(comstr(cnr) != cache.str[cnr], "ai cache out of step");
  }
  return cache.str[cnr];
}

// moveclass logs its flying capacity: with a log it is asked every time.
uint32_t aimoveclass(int32_t cnr) {
  if (!cache.on || dbglevel >= 1 || cnr < 0 || cnr >= maxcoms) return moveclass(cnr);
  if (cache.mbstamp[cnr] != cache.stamp) {
    cache.mb[cnr] = moveclass(cnr);
    cache.mbstamp[cnr] = cache.stamp;
  } else if (aicachecheck) {
    fatalif(moveclass(cnr) != cache.mb[cnr], "ai cache out of step");
  }
  return cache.mb[cnr];
}
