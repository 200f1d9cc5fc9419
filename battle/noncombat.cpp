// Units that keep out of their land's battles.
#include "battle/noncombat.h"

#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"

// 1 for a commander on an order that keeps it out of battle.
static int32_t sneakorder(int32_t c) {
  const int32_t o = com[c].ordercode;
  return o == 2 || o == 34 || o == 43 || o == 48 || o == 57;
}

// A commander on such an order, or a stealthy unit whose squad leader is.
int32_t noncombatant(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "noncombatant: bad unr");
  const int32_t c = unit2com(unr);
  if (c >= 0) return sneakorder(c);
  const int32_t t = unit[unr].type;
  if (t < 0 || t >= maxmonsters || !(monster[t].flags & mf_stealthy)) return 0;
  const int32_t l = findsquadcom(unit[unr].snr);
  return (l >= 0 && sneakorder(l)) ? 1 : 0;
}
