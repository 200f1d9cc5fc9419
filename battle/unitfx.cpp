// The abilities battle effects put into a unit's own four slots.
#include "battle/unitfx.h"

#include <algorithm>

#include "core/records.h"
#include "core/runtime.h"

// The slot holding fx, else the first empty one, takes the value (added or
// the larger kept): the slot, or -1 without a unit or a free slot.
int32_t addunitfx(int32_t unr, int32_t fx, int32_t value, int32_t add) {
  if (unr < 0) return -1;
  fatalif(unr >= maxunits, "addunitfx: bad unr");
  dbgprint("addunitfx: unr%d fx%d fxattr%d\n", unr, fx, value);
  unit_t& u = unit[unr];
  int32_t slot = -1;
  for (int32_t i = 0; i < 4 && slot < 0; i++)
    if (u.abkind[i] == fx) slot = i;
  for (int32_t i = 0; i < 4 && slot < 0; i++)
    if (u.abkind[i] == 0 || u.abval[i] == 0) slot = i;
  if (slot < 0) return -1;
  const int32_t held = u.abval[slot];
  const int32_t v = add ? held + value : std::max(held, value);
  u.abkind[slot] = static_cast<int16_t>(fx);
  u.abval[slot] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
  return slot;
}
