// The summoning rituals: units, a commander, unique lords and monsters, the
// Tartarian gate, freaks and animals into the caster's province.
#include <iterator>

#include "battle/afflictions.h"
#include "battle/communion.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/movement.h"
#include "host/rituals.h"
#include "host/summonrows.h"

namespace {

constexpr int32_t waterelemfirst = 408, waterelemlast = 413, iceelemoffset = 423;
constexpr int32_t icecold = 2;  // the cold scale that freezes water elementals
constexpr int32_t corpsetype = -1, longdead = -2;
constexpr int32_t djinntype = 490, ab_lamp = 155;
constexpr int32_t lordtries = 1000;
constexpr int32_t tartariancom = 20;     // percent made a commander
constexpr int32_t tartarianfeeble = 50;  // percent feeble minded, and each further affliction
constexpr int32_t freakdraw = 1000, freakcommon = 983, freakmisfortune = 5;
constexpr int32_t mountainforest = 50;  // percent a mountain forest uses the mountain row

// A new unit of type for the caster in its province; its unr or -1.
int32_t summonunit(const ritual& r, int32_t type) {
  if (type < 0 || type >= maxmonsters) return -1;
  return newunits(type, r.knr, 1, r.lnr, -1);
}

// A new commander of type for the caster, standing in lnr; its cnr or -1.
int32_t summoncom(const ritual& r, int32_t type, int32_t lnr) {
  if (type < 0 || type >= maxmonsters) return -1;
  const int32_t c = newcom(type, r.knr);
  if (c >= 0) unit[com[c].unr].lnr = static_cast<int16_t>(lnr);
  return c;
}

// The count bonus of the caster's abilities for summoned type.
int32_t bonuscount(const ritual& r, int32_t type) {
  int32_t n = 0;
  for (const auto& b : summonbonusrows)
    if (b.type == type) n += getitemfx(r.cnr, b.ability, 1);
  return n;
}

// The row of a unique lord class, or nullptr.
const lordclass* lordrow(int32_t cls) {
  for (const auto& l : lordrows)
    if (l.cls == cls) return &l;
  return nullptr;
}

// One animal of the caster's province's terrain.
int32_t animaltype(int32_t lnr) {
  const uint32_t t = landgeo[lnr].terrain;
  int32_t row = animal_other;
  if (t & ter_swamp)
    row = animal_swamp;
  else if (t & ter_sea)
    row = animal_sea;
  else if (t & ter_waste)
    row = animal_waste;
  else if ((t & ter_mountain) && (t & ter_forest))
    row = rnd(100) < mountainforest ? animal_mountain : animal_forest;
  else if (t & ter_mountain)
    row = animal_mountain;
  else if (t & ter_forest)
    row = animal_forest;
  const int32_t k = rnd(animalrows[row].n);
  if (row == animal_waste && k == 0) return (t & ter_mountain) ? blackhawk : giantspider;
  if (row == animal_waste && k == 2) return land[lnr].scales[scale_cold] > 0 ? wolf : greatlion;
  return animalrows[row].result[k];
}

}  // namespace

// Effect 1: count units of the spell's type in the caster's province.
void summonunits(ritual& r) {
  int32_t type = spell[r.spellnr].damage;
  const int32_t count = r.nreff + bonuscount(r, type);
  if (type >= waterelemfirst && type <= waterelemlast && land[r.lnr].scales[scale_cold] >= icecold)
    type += iceelemoffset;
  for (int32_t i = 0; i < count; i++) {
    int32_t t = type;
    if (type == corpsetype) t = soullesstype(r.knr, r.lnr, 100, 90, 1);
    if (type == longdead) t = longdeadtype(r.knr, 100);
    const int32_t u = summonunit(r, t);
    if (u >= 0) unit[u].hp = static_cast<int16_t>(getmaxhp(u));
  }
}

// Effect 21: one commander of the spell's type; a Djinn takes its lamp.
void summoncommander(ritual& r) {
  const int32_t type = spell[r.spellnr].damage;
  summoncom(r, type, r.lnr);
  if (type != djinntype) return;
  getitemfx(r.cnr, ab_lamp, 0);
  const int32_t slot = fxitemslot;
  dbgprint("Jinn made, remove lamp (%d)\n", slot);
  if (slot >= 0 && slot < 8) com[r.cnr].items[slot] = 0;
}

// Effect 89: a lord of the spell's class whose type lives nowhere yet.
void uniquelord(ritual& r) {
  const lordclass* row = lordrow(spell[r.spellnr].damage);
  bool alive[6] = {};
  if (row)
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
      if (unit[u].hp > 0)
        for (int32_t k = 0; k < row->n; k++)
          if (unit[u].type == row->types[k]) alive[k] = true;
  int32_t type = -1, tries = 0;
  while (type < 0 && tries < lordtries) {
    tries++;
    if (!row) continue;
    const int32_t k = row->n > 1 ? rnd(row->n) : 0;
    if (!alive[k]) type = row->types[k];
  }
  dbgprint("uniquecom %d tries %d\n", type, tries);
  if (type < 0) {
    t2msg(r.msg, "No one answered the spell.");
    return;
  }
  const int32_t c = summoncom(r, type, r.lnr);
  if (c >= 0) t2msg(r.msg, "%s answered the spell.", com[c].name);
}

// Effect 93: the spell's unique monster, unless one lives.
void uniquemonster(ritual& r) {
  const int32_t type = spell[r.spellnr].damage;
  if (mc(type, -1, -1, 1) > 0) {
    t2msg(r.msg, "No one answered the spell.");
    return;
  }
  summonunit(r, type);
}

// Effect 76: a Tartarian, maybe a commander, maybe of broken mind.
void tartariangate(ritual& r) {
  const int32_t type = tartarianrows[rnd(static_cast<int32_t>(std::size(tartarianrows)))];
  int32_t unr = -1;
  if (rnd(100) < tartariancom) {
    const int32_t c = summoncom(r, type, r.lnr);
    if (c >= 0) unr = com[c].unr;
  } else {
    unr = summonunit(r, type);
  }
  if (unr < 0) return;
  if (rnd(100) < tartarianfeeble) unit[unr].aff |= ua_feeble;
  while (rnd(100) < tartarianfeeble) {
    if (rnd(100) < 50)
      randaffliction(unr);
    else
      randaffliction2(unr);
  }
}

// Effect 35: count freaks, rare ones more often where misfortune reigns.
void crossbreed(ritual& r) {
  for (int32_t i = 0; i < r.nreff; i++) {
    int32_t type;
    if (rnd(freakdraw) < freakcommon + freakmisfortune * land[r.lnr].scales[scale_misfortune])
      type = commonfreakrows[rnd(static_cast<int32_t>(std::size(commonfreakrows)))];
    else
      type = rarefreakrows[rnd(static_cast<int32_t>(std::size(rarefreakrows)))];
    summonunit(r, type);
  }
}

// Effect 68: count animals of the caster's terrain.
void summonanimals(ritual& r) {
  for (int32_t i = 0; i < r.nreff; i++) summonunit(r, animaltype(r.lnr));
}
