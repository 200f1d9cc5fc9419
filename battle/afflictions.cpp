// Severe battle wounds, the healing of afflictions and the return to a unit's
// own shape.
#include "battle/afflictions.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/tables.h"

// One severe affliction at random: crippled or weakened, an eye, feeble
// mind, muteness, disease, a head, an arm or the limb of its type.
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
      if (f & mf_immobile) break;
      if (!(f & mf_mounted)) u.aff |= ua_crippled;
      else u.aff |= ua_weakened;
      break;
    case 1:
      if (u.aff & ua_losteye) u.aff |= ua_blind;
      else u.aff |= ua_losteye;
      break;
    case 2: u.aff |= ua_feeble; break;
    case 3: u.aff |= ua_mute; break;
    case 4: u.aff |= ua_diseased; break;
    case 5: {
      const int32_t heads = nbrofslots(t, slot_head);
      if (heads > 1) {
        u.aff |= ua_losthead;
        break;
      }
      if (heads == 1 && monster[t].mor == mor_mindless && (f & mf_inanimate)) {
        u.aff |= ua_losthead | ua_feeble | ua_mute;
        if (getunitfx(unr, ab_eyes, 1) >= -1) u.aff |= ua_blind;
        break;
      }
      if (nbrofslots(t, slot_hand) > 0) u.aff |= ua_lostarm;
      break;
    }
    case 6:
      if (nbrofslots(t, slot_hand) > 0) u.aff |= ua_lostarm;
      break;
    default: u.aff |= ua_lostlimb; break;
  }
}

namespace {
// A curable affliction and its chance in percent.
struct cure_t {
  uint32_t bit;
  int32_t chance;
};
}  // namespace

// Cures at most one affliction by chance, trying them in a fixed order: 1
// when one was cured, else 0.
int32_t cureoneaffliction(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "cureoneaffliction: bad unr");
  unit_t& u = unit[unr];
  static const cure_t table[] = {
      {ua_fright, 50},     {ua_feeble, 25},     {ua_diseased, 50}, {ua_crippled, 25},   {ua_blind, 25},
      {ua_losteye, 50},    {ua_weakened, 50},   {ua_mute, 25},     {ua_lostlimb, 25},   {ua_lostarm, 25},
      {ua_losthead, 15},   {ua_chestwound, 50}, {ua_limp, 50},     {ua_neverheal, 10}};
  for (const cure_t& c : table) {
    if (!(u.aff & c.bit)) continue;
    if (c.bit == ua_losteye && (u.aff & ua_blind)) continue;
    if (rnd(100) >= c.chance) continue;
    u.aff &= ~c.bit;
    const int32_t cn = unit2com(unr);
    if (cn >= 0) getiba(cn);
    return 1;
  }
  return 0;
}

// The healing pass: battle fright and feeble mind go, disease mostly, the
// other wounds heal or lessen by chance.
void healafflictions(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "healafflictions: bad unr");
  unit_t& u = unit[unr];
  const uint32_t a = u.aff;
  u.aff &= ~(ua_fright | ua_feeble);
  if ((a & ua_diseased) && rnd(100) < 90) u.aff &= ~ua_diseased;
  // Crippled heals to a limp and blind to a lost eye; a limp or a lost eye
  // alone may heal away.
  if (a & ua_crippled) {
    if (rnd(100) < 75) u.aff = (u.aff & ~ua_crippled) | ua_limp;
  } else if ((a & ua_limp) && rnd(100) < 25) {
    u.aff &= ~ua_limp;
  }
  if (a & ua_blind) {
    if (rnd(100) < 75) u.aff = (u.aff & ~ua_blind) | ua_losteye;
  } else if ((a & ua_losteye) && rnd(100) < 25) {
    u.aff &= ~ua_losteye;
  }
  static const cure_t table[] = {{ua_weakened, 50}, {ua_mute, 75}, {ua_chestwound, 50},
                                 {ua_lostarm, 50},  {ua_lostlimb, 75}, {ua_losthead, 75}};
  for (const cure_t& c : table)
    if ((a & c.bit) && rnd(100) < c.chance) u.aff &= ~c.bit;
}

// Heals what healing heals, then cures one affliction after another until a
// try fails (at most 64).
void cureafflictions(int32_t unr) {
  healafflictions(unr);
  for (int32_t i = 0; i < 64 && cureoneaffliction(unr); i++) {
  }
}

// Back to the type of ability 195 (first shape) with half the lost hit
// points made good.
void revertshape(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "revertshape: bad unr");
  unit_t& u = unit[unr];
  if (u.hp < 1) return;
  const int32_t t = getunitfx(unr, ab_firstshape, 0);
  if (t <= 0 || t >= maxmonsters) return;
  const int32_t oldmax = getmaxhp(unr);
  const int32_t loss = u.hp > oldmax ? 0 : oldmax - u.hp;
  u.type = static_cast<int16_t>(t);
  u.hp = static_cast<int16_t>(std::max(1, getmaxhp(unr) - loss / 2));
  rosteradd(unr);
}
