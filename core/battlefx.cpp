// Clearing a unit's battle states.
#include "core/battlefx.h"

#include "core/abilities.h"
#include "core/combat.h"
#include "core/records.h"
#include "core/runtime.h"

// Bits that outlast a battle.
constexpr uint32_t keepaff = 0xc7fc3407u, keepben = ub_prophet, keepben2 = 0x4c00408u;

// Keeps a unit's lasting state bits and takes back the resistances a battle
// put into its own ability slots.
void clearbattlefx(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "clearbattlefx: bad unr");
  unit_t& u = unit[unr];
  u.aff &= keepaff;
  u.ben &= keepben;
  u.ben2 &= keepben2;
  // The resistances a battle gave: the first own slot holding one takes
  // minus the slots' whole value.
  static const int16_t given[5] = {202, ab_fireres, ab_poisonres, ab_coldres, ab_shockres};
  for (int16_t fx : given) {
    const int32_t v = getslotfx(unr, fx, 0, 1);
    if (v == 0) continue;
    for (int32_t i = 0; i < 4; i++)
      if (u.abkind[i] == fx) {
        u.abval[i] = static_cast<int16_t>(u.abval[i] - v);
        break;
      }
  }
}
