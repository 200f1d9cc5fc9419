// Clearing a unit's battle states.
#include "core/battlefx.h"

#include "core/abilities.h"
#include "core/combat.h"
#include "core/records.h"
#include "core/runtime.h"

// Bits that outlast a battle: lasting afflictions and wounds, the sacred
// state, and godhood with the enchantments a unit carries between battles.
constexpr uint32_t keepaff = ua_diseased | ua_cursed | ua_starving | ua_brokenarmor | ua_blind | ua_horrormark |
                             ua_limp | ua_losteye | ua_weakened | ua_fright | ua_mute | ua_chestwound |
                             ua_crippled | ua_feeble | ua_neverheal | ua_lostarm | ua_losthead;
constexpr uint32_t keepben = ub_prophet;
constexpr uint32_t keepben2 = ub2_might | ben2_god | ub2_twiceborn | ub2_autoreturn | ub2_innersun;
static_assert(keepaff == 0xc7fc3407u && keepben2 == 0x4c00408u);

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
  static const int16_t given[5] = {ab_bloodvengeance, ab_fireres, ab_poisonres, ab_coldres, ab_shockres};
  // The five are the numbers ab_fireres..ab_bloodvengeance: a slot outside
  // that span holds none of them.
  static_assert(ab_shockres == ab_fireres + 1 && ab_poisonres == ab_fireres + 2 &&
                ab_coldres == ab_fireres + 3 && ab_bloodvengeance == ab_fireres + 4);
  bool any = false;
  for (int32_t i = 0; i < 4; i++) any |= u.abkind[i] >= ab_fireres && u.abkind[i] <= ab_bloodvengeance;
  if (!any) return;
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
