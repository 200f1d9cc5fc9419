// Helpers shared by damage.cpp and hitunit.cpp: short forms of a unit's
// ability, type and base hit points, and a unit sent home.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/abilities.h"
#include "core/battlefx.h"
#include "core/records.h"
#include "core/squads.h"
#include "core/tables.h"
#include "battle/grid.h"

// The unit's summed ability fx.
inline int32_t abil(int32_t unr, int32_t fx) { return getunitfx(unr, fx, 1); }
// The unit's monster row.
inline const monster_t& mon(int32_t unr) { return monster[unit[unr].type]; }
// The base hit points of type mnr.
inline int32_t basehp(int32_t mnr) { return monster[mnr].hp; }
// v held within the range of i16.
inline int16_t clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// Off the field, out of the battle's states and out of its squad for home,
// order none.
inline void sendhome(int32_t unr) {
  unit_t& u = unit[unr];
  removefrombg(unr);
  clearbattlefx(unr);
  u.lnr = lnr_returned;
  setsnr(unr, -1);
  u.order = bo_hold;
}
