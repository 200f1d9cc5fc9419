// Strength measures of units and commanders' armies.
#include "battle/strength.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/combat.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"

// Hit points, attack and defence, doubled for an ethereal type, with bonuses
// for regeneration, fear and heavy protection; at least 5.
int32_t unitstr(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "unitstr: bad unr");
  const unit_t& u = unit[unr];
  const int32_t hp = u.hp;
  int32_t v = hp + 2 * getatt(unr) - 20 + 2 * getdef(unr, 1) - 20;
  const int32_t t = u.type;
  if (t >= 0 && t < maxmonsters && (monster[t].flags & mf_ethereal)) v *= 2;
  if (t >= 0 && t < maxmonsters && getmonfx(t, ab_regen, u.lnr) > 0) v += hp;
  const int32_t p = getprot(unr);
  v += getunitfx(unr, ab_fear, 1) + p - 10;
  if (p >= 18) {
    v += hp;
    if (p >= 25) v *= 2;
  }
  return std::max(v, 5);
}

// The commander's strength and its squads' living units' in its land; with
// the squad index on it walks the squads instead of the unit table.
int32_t comstr(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "comstr: bad cnr");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu >= maxunits, "comstr: bad unr");
  const int16_t* sq = com[cnr].squads;
  const int32_t l = unit[cu].lnr;
  int32_t s = unitstr(cu);
  if (sqindexon) {
    for (int32_t i = 0; i < 5; i++) {
      int32_t seen = sq[i] < 0;
      for (int32_t j = 0; j < i && !seen; j++) seen = sq[j] == sq[i];
      if (seen) continue;
      eachsquadunit(sq[i], [&](int32_t u) {
        if (u != cu && unit[u].hp > 0 && unit[u].lnr == l) s += unitstr(u);
        return 0;
      });
    }
    return s;
  }
  rosterwalk walk(l);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    if (u == cu || unit[u].hp <= 0 || unit[u].lnr != l || unit[u].snr < 0) continue;
    for (int32_t i = 0; i < 5; i++)
      if (sq[i] >= 0 && sq[i] == unit[u].snr) {
        s += unitstr(u);
        break;
      }
  }
  return s;
}
