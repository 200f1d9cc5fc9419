#include "battle/afflictions.h"

#include <algorithm>

#include "core/roster.h"
#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"

void randaffliction2(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "randaffliction2: bad unr");
  unit_t& u = unit[unr];
  const int32_t t = u.type;
  fatalif(t < 0 || t >= maxmonsters, "randaffliction2: bad mnr");
  const uint32_t f = monster[t].flags;
  int32_t r = rnd(8);
  if (r == 7) {
    int32_t lost = 0;
    if (!(uas(unr, &lost, nullptr, nullptr, nullptr, nullptr) && lost != 0 && lost != 1)) r = rnd(7);
  }
  switch (r) {
    case 0:
      if (f & 0x4000) break;
      if (!(f & 0x2)) u.aff |= 0x1000000;
      else u.aff |= 0x100000;
      break;
    case 1:
      if (u.aff & 0x80000) u.aff |= 0x1000;
      else u.aff |= 0x80000;
      break;
    case 2: u.aff |= 0x2000000; break;
    case 3: u.aff |= 0x400000; break;
    case 4: u.aff |= 0x1; break;
    case 5: {
      const int32_t heads = nbrofslots(t, 2);
      if (heads > 1) {
        u.aff |= 0x80000000u;
        break;
      }
      if (heads == 1 && monster[t].mor == 50 && (f & 0x40000000)) {
        u.aff |= 0x80000000u | 0x2000000 | 0x400000;
        if (getunitfx(unr, 178, 1) >= -1) u.aff |= 0x1000;
        break;
      }
      if (nbrofslots(t, 1) > 0) u.aff |= 0x40000000;
      break;
    }
    case 6:
      if (nbrofslots(t, 1) > 0) u.aff |= 0x40000000;
      break;
    default: u.aff |= 0x10; break;
  }
}

int32_t cureoneaffliction(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "cureoneaffliction: bad unr");
  unit_t& u = unit[unr];
  struct cure {
    uint32_t bit;
    int32_t chance;
  };
  static const cure table[] = {{0x200000, 50}, {0x2000000, 25}, {0x1, 50},    {0x1000000, 25}, {0x1000, 25},
                               {0x80000, 50},  {0x100000, 50},  {0x400000, 25}, {0x10, 25},    {0x40000000, 25},
                               {0x80000000u, 15}, {0x800000, 50}, {0x40000, 50}, {0x4000000, 10}};
  for (const cure& c : table) {
    if (!(u.aff & c.bit)) continue;
    if (c.bit == 0x80000 && (u.aff & 0x1000)) continue;
    if (rnd(100) >= c.chance) continue;
    u.aff &= ~c.bit;
    const int32_t cn = unit2com(unr);
    if (cn >= 0) getiba(cn);
    return 1;
  }
  return 0;
}

void healafflictions(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "healafflictions: bad unr");
  unit_t& u = unit[unr];
  const uint32_t a = u.aff;
  u.aff &= ~(0x200000u | 0x2000000u);
  if ((a & 0x1) && rnd(100) < 90) u.aff &= ~0x1u;
  if (a & 0x1000000) {
    if (rnd(100) < 75) u.aff = (u.aff & ~0x1000000u) | 0x40000;
  } else if ((a & 0x40000) && rnd(100) < 25) {
    u.aff &= ~0x40000u;
  }
  if (a & 0x1000) {
    if (rnd(100) < 75) u.aff = (u.aff & ~0x1000u) | 0x80000;
  } else if ((a & 0x80000) && rnd(100) < 25) {
    u.aff &= ~0x80000u;
  }
  static const uint32_t bits[] = {0x100000, 0x400000, 0x800000, 0x40000000, 0x10, 0x80000000u};
  static const int32_t chance[] = {50, 75, 50, 50, 75, 75};
  for (int32_t i = 0; i < 6; i++)
    if ((a & bits[i]) && rnd(100) < chance[i]) u.aff &= ~bits[i];
}

void cureafflictions(int32_t unr) {
  healafflictions(unr);
  for (int32_t i = 0; i < 64 && cureoneaffliction(unr); i++) {
  }
}

void revertshape(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "revertshape: bad unr");
  unit_t& u = unit[unr];
  if (u.hp < 1) return;
  const int32_t t = getunitfx(unr, 195, 0);
  if (t <= 0 || t >= maxmonsters) return;
  const int32_t oldmax = getmaxhp(unr);
  const int32_t loss = u.hp > oldmax ? 0 : oldmax - u.hp;
  u.type = static_cast<int16_t>(t);
  u.hp = static_cast<int16_t>(std::max(1, getmaxhp(unr) - loss / 2));
  rosteradd(unr);
}
