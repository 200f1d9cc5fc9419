// The reset of every unit's battle fields before a battle.
#include "battle/setup.h"

#include <cstring>

#include "core/abilities.h"
#include "core/battlefx.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/records.h"
#include "core/tables.h"

#include "battle/state.h"

// One unit's battle fields to their start (guard orders of special sides
// kept), its battle states cleared but its blessing, an illusion's mirror
// image.
static void resetbattleunit(int32_t i) {
  unit_t& u = unit[i];
  if (!(u.order == bo_guard && u.owner >= maxplayers)) u.order = bo_hold;
  u.fatigue = 0;
  u.mor = 0;
  u.ap = 0;
  u.atk = 0;
  u.facing = 0;
  u.a2 = 0;
  u.a3 = 0;
  u.x = -1;
  u.y = -1;
  if (u.type >= 0 && u.type < maxmonsters) fullammo(i);
  u.psn = 0;
  u.acted = 0;
  u.path = 0;
  u.anim = 0;
  u.anim2 = 0;
  const uint32_t blessed = u.ben & ub_blessed;
  clearbattlefx(i);
  u.ben |= blessed;
  if (u.hp > 0 && u.type >= 0 && u.type < maxmonsters && (monster[u.type].flags & mf_illusion))
    u.ben2 |= ub2_mirror;
}

// Every unit reset for the battle; commanders start their scripts and wear
// their items' bits.
void resetbattleunits() {
  actedunknown();
  // The reset of a unit that leads no commander and has lost no limb of its
  // type reads its own record and the fixed tables only, so a record equal
  // byte for byte to an earlier one (the cleared slots while the world is
  // parked) takes that one's result.
  unit_t lastin{}, lastout{};
  bool havelast = false;
  for (int32_t i = 0; i <= highestunit; i++) {
    unit_t& u = unit[i];
    const bool plain = u.cnr < 0 && !(u.aff & ua_lostlimb);
    if (plain && havelast && std::memcmp(&u, &lastin, sizeof u) == 0) {
      std::memcpy(&u, &lastout, sizeof u);
      continue;
    }
    if (plain) std::memcpy(&lastin, &u, sizeof u);
    resetbattleunit(i);
    if (plain) {
      std::memcpy(&lastout, &u, sizeof u);
      havelast = true;
    }
  }
  for (int32_t c = 0; c <= highestcom; c++) {
    com[c].spellpos = 0;
    if (com[c].unr >= 0) getiba(c);
  }
}
