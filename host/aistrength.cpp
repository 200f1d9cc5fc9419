// Strength measures of the computer player: a monster type's and a
// province's. A unit's and an army's are in battle/strength.
#include "host/ai.h"

#include "battle/damage.h"
#include "battle/strength.h"
#include "core/create.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "host/income.h"

// Below this highest unit newunit appends; from it on it takes the first free slot.
constexpr int32_t probeappendbelow = 6552;

// The slot newunit will fill next (no allocation floor is set outside
// battles), maxunits when the table is full.
static int32_t probeslot() {
  if (highestunit < probeappendbelow) return highestunit + 1;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp < 1 && !(x.ben2 & ben2_god) && !(x.cnr >= 0 && x.cnr < maxcoms && inhalloffame(x.cnr)))
      return u;
  }
  return highestunit + 1;
}

// The strength of a unit of type mnr, measured on an independent probe that
// is made and killed again; the slot it used and the unit counter are given
// back. 10 when the unit table is full.
int32_t monsterstr(int32_t mnr) {
  const int32_t oldhighest = highestunit;
  const int32_t p = probeslot();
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
