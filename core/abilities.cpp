// Special abilities and magic items.
#include "core/abilities.h"

#include "core/battlefx.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/numeric.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/tables.h"
#include "tablerows.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int32_t fxitemslot = -9;

// One source's value x joins the running value v: added, or the larger
// wins; a 0 from a source holds nothing.
static int64_t combine(int64_t v, int64_t x, int32_t adding) {
  if (adding) return v + x;
  if (x != 0 && (v == 0 || x > v)) return x;
  return v;
}

// The unit's monster row; fatal msg for a type outside the table.
static const monster_t& typeof_unit(const unit_t& u, const char* msg) {
  fatalif(u.type < 0 || u.type >= maxmonsters, msg);
  return monster[u.type];
}

// Bit i set when kinds[i] == fx, for the first n (4 to 8) of the kinds;
// most lookups find nothing, so this is the hot path of every query.
template <int32_t n, typename K>
static inline uint32_t kindbits(const K* kinds, int32_t fx) {
  static_assert(n >= 4 && n <= 8);
  static_assert(sizeof(K) == 2);
  constexpr int32_t kmin = K(-1) < K(0) ? -32768 : 0;
  constexpr int32_t kmax = K(-1) < K(0) ? 32767 : 65535;
  if (fx < kmin || fx > kmax) return 0;
#if defined(__SSE2__)
  // The first four kinds and those after them, no byte beyond the n kinds.
  uint64_t lo, hi = 0;
  std::memcpy(&lo, kinds, sizeof lo);
  if constexpr (n > 4) std::memcpy(&hi, kinds + 4, sizeof(K) * (n - 4));
  const __m128i k = _mm_set_epi64x(static_cast<int64_t>(hi), static_cast<int64_t>(lo));
  const __m128i eq = _mm_cmpeq_epi16(k, _mm_set1_epi16(static_cast<int16_t>(fx)));
  // Packed to bytes, movemask gives one bit per lane.
  const __m128i bytes = _mm_packs_epi16(eq, _mm_setzero_si128());
  return static_cast<uint32_t>(_mm_movemask_epi8(bytes)) & ((1u << n) - 1);
#else
  uint32_t hit = 0;
  for (int32_t i = 0; i < n; i++) hit |= uint32_t(kinds[i] == fx) << i;
  return hit;
#endif
}

// The sums of the three sources without their argument checks; the
// effect lookups of every unit on every step go through these.
static inline int64_t slotsum(const unit_t& u, int32_t fx, int32_t start, int32_t adding) {
  if (start >= 4) return 0;
  uint32_t hit = kindbits<4>(u.abkind, fx) & (~0u << start);
  int64_t v = 0;
  for (; hit != 0; hit &= hit - 1) v = combine(v, u.abval[__builtin_ctz(hit)], adding);
  return v;
}

// The effect numbers that getcalcfx computes; the rest are 0 there.
static inline bool calculated(int32_t fx) {
  switch (fx) {
    case ab_fear: case ab_regen: case ab_reinvig: case ab_shockres: case ab_poisonres:
    case ab_fireres: case ab_coldres: case ab_airshield: case ab_fireshield: case ab_flying:
    case ab_berserk:
      return true;
    default:
      return false;
  }
}

// The unit's own slots from start on, summed or the largest; 0 for no unit
// or no effect.
int32_t getslotfx(int32_t unr, int32_t fx, int32_t start, int32_t adding) {
  if (unr < 0 || fx < 1) return 0;
  fatalif(unr >= maxunits, "getslotfx: bad unr");
  fatalif(start < 0, "getslotfx: bad start");
  return clamp32(slotsum(unit[unr], fx, start, adding));
}

// The first of the type's six slots holding fx; a resistance flag gives 100
// and regeneration in a sea land adds sea regeneration.
static inline int32_t monsum(int32_t mnr, int32_t fx, int32_t lnr) {
  const monster_t& m = monster[mnr];
  const uint32_t hit = kindbits<6>(m.speck, fx);
  const int32_t v = hit != 0 ? m.specv[__builtin_ctz(hit)] : 0;
  static_assert(ab_regen < ab_fireres && ab_fireres < ab_coldres && ab_shockres < ab_coldres &&
                ab_poisonres < ab_coldres);
  if (fx < ab_regen || fx > ab_coldres) return v;
  switch (fx) {
    case ab_fireres:
      if (m.flags & mf_fireres) return 100;
      break;
    case ab_coldres:
      if (m.flags & mf_coldres) return 100;
      break;
    case ab_shockres:
      if (m.flags & mf_shockres) return 100;
      break;
    case ab_poisonres:
      if (m.flags & mf_poisonres) return 100;
      break;
    case ab_regen:
      if (lnr >= 0 && (landgeo[lnr].terrain & ter_sea))
        return clamp32(int64_t(v) + getmonfx(mnr, ab_searegen, lnr));
      break;
    default:
      break;
  }
  return v;
}

// The monster type's value of fx; fatal for a bad type or land.
int32_t getmonfx(int32_t mnr, int32_t fx, int32_t lnr) {
  fatalif(mnr < 0 || mnr >= maxmonsters, "getmonfx: bad mnr");
  fatalif(lnr >= maxlands, "getmonfx: bad lnr");
  if (fx < 1) return 0;
  return monsum(mnr, fx, lnr);
}

// Values computed from the unit's blessing, god paths and enchantments, for
// the effects calculated() lists; 0 for the others (adding is unused).
int32_t getcalcfx(int32_t unr, int32_t fx, int32_t adding) {
  (void)adding;
  if (unr < 0 || fx < 1) return 0;
  fatalif(unr >= maxunits, "getcalcfx: bad unr");
  const unit_t& u = unit[unr];
  if (u.type < 0) return 0;
  const monster_t& m = typeof_unit(u, "getcalcfx: bad mnr");
  if (!calculated(fx)) return 0;
  const int32_t blessed = isblessed(unr);
  auto god = [&](int32_t p) { return blessed ? godpathlevel(u.owner, p) : 0; };
  int64_t v = 0;
  switch (fx) {
    case ab_fear: {
      const int32_t death = god(5);
      if (u.ben2 & ub2_fear) v += 5;
      if (blessed && (m.flags & mf_undead) && death >= 9) v += 5;
      if (blessed && death >= 4) v += (death - 4) / 2 + 2;
      break;
    }
    case ab_regen: {
      if (u.ben & ub_regen) v += 10;
      if (blessed && god(6) >= 9) v += 10;
      if (v > 0) {
        const int32_t c = unit2com(unr);
        const int32_t nature = c >= 0 ? getpathlevel(c, 6) : 0;
        const int32_t hp = getmaxhp(unr);
        v += int64_t(100) * nature / (hp > 0 ? hp : 1);
      }
      if (m.flags & mf_inanimate) v = 0;
      if (u.ben2 & ub2_regen) v += 10;
      break;
    }
    case ab_reinvig:
      if (blessed && god(3) >= 4) v = god(3) / 2;
      break;
    case ab_shockres:
      if (blessed && god(1) >= 9) v += 75;
      if (u.ben & ub_shockres) v += 50;
      break;
    case ab_poisonres:
      if (blessed && god(6) >= 9) v += 50;
      if (u.ben & ub_poisonres) v += 50;
      break;
    case ab_fireres:
      if (u.ben & ub_fireres) v += 50;
      if (u.ben & ub_natprot10) v -= 25;
      break;
    case ab_coldres:
      if (u.ben & ub_coldres) v = 50;
      break;
    case ab_airshield:
      if (u.ben & ub_airshield) v = 80;
      if (blessed && god(1) >= 4 && v < int64_t(god(1) - 2) * 10) v = int64_t(god(1) - 2) * 10;
      break;
    case ab_fireshield:
      if (u.ben2 & ub2_fireshield) v = 7;
      break;
    case ab_flying:
      if (blessed && getunitfx(unr, ab_blessfly, 0) >= 1) v = 1;
      break;
    case ab_berserk:
      if (blessed && god(6) >= 4) v = god(6) / 2 - 1;
      break;
    default:
      break;
  }
  return clamp32(v);
}

// The commander's item values of fx joined to v; a second copy of the item
// that contributed last adds nothing. *slot gets the slot that contributed
// last and is left alone when none did.
static int64_t itemsum(const com_t& c, int32_t fx, int32_t adding, int64_t v, int32_t* slot) {
  int32_t last = -1;  // the item that contributed last
  for (int32_t s = 0; s < comslots; s++) {
    const int32_t it = c.items[s];
    if (it == 0) continue;
    fatalif(it < 0 || it >= maxitems, "getitemfx: bad item");
    const item_t& t = item[it];
    for (int32_t k = 0; k < 3; k++) {
      if (t.speck[k] != fx) continue;
      if (v != 0 && it == last) continue;
      const int64_t x = t.specv[k];
      if (adding) {
        v += x;
      } else if (v == 0 || x > v) {
        v = x;
      } else {
        continue;
      }
      *slot = s;
      last = it;
    }
  }
  return v;
}

// What terror and the commander's nature and water paths add to v as if
// they were items.
static int64_t itemextras(int32_t cnr, int32_t fx, int32_t adding, int64_t v) {
  switch (fx) {
    case ab_fear:
      if (getitemfx(cnr, ab_terror, adding) > 1) v += 10;
      break;
    case ab_strength:
      if (getitemfx(cnr, ab_terror, adding) > 1) v += 5;
      break;
    case ab_mr:
      if (getitemfx(cnr, ab_terror, adding) > 1) v += 2;
      break;
    case ab_supply:
      v = combine(v, int64_t(getpathlevel(cnr, 6)) * 5, adding);
      break;
    case ab_seacarry:
      v = combine(v, int64_t(getpathlevel(cnr, 2)) * 2, adding);
      break;
    case ab_waterbreathing:
      v = combine(v, getpathlevel(cnr, 2) > 0 ? 1 : 0, adding);
      break;
    default:
      break;
  }
  return v;
}

// The last terms of getitemfx: hero abilities, the commander's own paths
// and the boosts of its unit's enchantments.
static int64_t herofx(int32_t cnr, const unit_t& u, int32_t fx, int32_t adding, int64_t v) {
  const com_t& c = com[cnr];
  const int32_t hlvl = c.hlvl;
  switch (fx) {
    case ab_standard:
      if (c.heroab == 5) v += hlvl / 10;
      break;
    case ab_awe: {
      if (c.heroab == 100) v += (hlvl - 75) / 25;
      const int32_t lead = getitemfx(cnr, ab_leader, adding);
      if (lead >= 100) v += (lead - 75) / 25;
      break;
    }
    case ab_fear:
      if (c.heroab == 101) v += hlvl / 20;
      v += getpathlevel(cnr, 5) + getpathlevel(cnr, 9);
      break;
    case ab_reinvig:
      if (c.heroab == 10) v += hlvl / 50;
      if (u.ben2 & ub2_earthboost) v += 4;
      if (u.ben2 & ub2_hellpower) v += 5;
      break;
    case ab_fireshield:
      if (v > 0 && v < int64_t(getpathlevel(cnr, 0)) + 6) v = int64_t(getpathlevel(cnr, 0)) + 6;
      break;
    default:
      break;
  }
  return v;
}

// A commander's value of fx from its unit, type, items, computed values and
// hero ability; 0 without a unit. Sets fxitemslot.
int32_t getitemfx(int32_t cnr, int32_t fx, int32_t adding) {
  fxitemslot = -9;
  fatalif(cnr >= maxcoms, "getitemfx: bad cnr");
  if (cnr < 0 || fx < 1) return 0;
  const com_t& c = com[cnr];
  const int32_t unr = c.unr;
  if (unr < 0) return 0;
  fatalif(unr >= maxunits, "getitemfx: bad unr");
  const unit_t& u = unit[unr];
  const monster_t& m = typeof_unit(u, "getitemfx: bad mnr");
  const int32_t lnr = u.lnr >= 0 ? u.lnr : -1;
  // Nested calls below set fxitemslot themselves; ours is kept here.
  int32_t slot = -9;

  int64_t v = getslotfx(unr, fx, 0, adding);
  v = combine(v, getmonfx(u.type, fx, lnr), adding);
  if (!(fx == ab_regen && (m.flags & mf_inanimate))) {
    v = itemsum(c, fx, adding, v, &slot);
    v = itemextras(cnr, fx, adding, v);
  }
  if (calculated(fx)) v = combine(v, getcalcfx(unr, fx, adding), adding);
  v = herofx(cnr, u, fx, adding, v);
  fxitemslot = slot;
  return clamp32(v);
}

// Any unit's value of fx (a commander's through getitemfx); regeneration is
// 0 away from home for a type that only regenerates there.
int32_t getunitfx(int32_t unr, int32_t fx, int32_t adding) {
  if (unr < 0 || fx < 1) return 0;
  fatalif(unr >= maxunits, "getunitfx: bad unr");
  const unit_t& u = unit[unr];
  if (u.cnr >= 0) {
    // unit2com's answer; it is only called when the tables disagree.
    const int32_t uc = u.cnr;
    const bool agree = uc <= highestcom && uc < maxcoms && com[uc].unr == unr;
    const int32_t c = agree ? uc : unit2com(unr);
    if (c >= 0) return getitemfx(c, fx, adding);
  }
  fxitemslot = -9;
  typeof_unit(u, "getunitfx: bad mnr");
  const int32_t lnr = u.lnr >= 0 ? u.lnr : -1;
  fatalif(lnr >= maxlands, "getmonfx: bad lnr");
  int64_t v = slotsum(u, fx, 0, adding);
  v = combine(v, monsum(u.type, fx, lnr), adding);
  if (calculated(fx)) v = combine(v, getcalcfx(unr, fx, adding), adding);
  if (fx == ab_regen && monsum(u.type, ab_homeregen, -1) != 0 && u.lnr != u.home) return 0;
  return clamp32(v);
}

// getunitfx summed over the living units in lnr of owner (-1 all).
int32_t sumunitfx(int32_t lnr, int32_t owner, int32_t fx) {
  int64_t sum = 0;
  for (int32_t i = 0; i <= highestunit && i < maxunits; i++) {
    const unit_t& u = unit[i];
    if (u.hp < 1 || u.lnr != lnr) continue;
    if (owner != -1 && u.owner != owner) continue;
    sum += getunitfx(i, fx, 1);
  }
  return clamp32(sum);
}

// ORs the item bit words into the commander's unit; two eye-taking items
// blind it unless it has extra eyes.
void getiba(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "getiba: bad cnr");
  const int32_t unr = com[cnr].unr;
  if (unr < 0) return;
  fatalif(unr >= maxunits, "getiba: bad unr");
  unit_t& u = unit[unr];
  int32_t eyeitems = 0;
  for (int32_t s = 0; s < comslots; s++) {
    const int32_t it = com[cnr].items[s];
    if (it == 0) continue;
    fatalif(it < 0 || it >= maxitems, "getiba: bad item");
    const item_t& t = item[it];
    u.ben |= t.ben;
    u.ben2 |= t.ben2;
    u.aff |= t.aff;
    if (t.aff & ua_losteye) {
      eyeitems++;
      if (eyeitems == 2 && getitemfx(cnr, ab_eyes, 1) < 1) u.aff |= ua_blind;
    }
  }
}

// 1 for an item of a two-handed type.
static int32_t istwohanded(int32_t it) {
  return it > 0 && it < maxitems && (item[it].type == 2 || item[it].type == 3);
}

// The slot kind an item type needs, 0 for none.
static int32_t neededkind(int32_t type) {
  switch (type) {
    case 1: case 2: case 3: case 4: return slot_hand;
    case 6: return slot_head;
    case 5: return slot_body;
    case 7: return slot_feet;
    case 8: return slot_misc;
    default: return 0;
  }
}

// 1 when slot s of the unit is a hand slot holding a two-handed item.
static int32_t twohander_at(int32_t cnr, int32_t unr, int32_t s) {
  return s >= 0 && unitslottype(unr, s) == slot_hand && istwohanded(com[cnr].items[s]);
}

// Equips item inr in the first free fitting slot (a two-handed item needs
// the next hand free too): the slot, -20 when the type cannot wear it,
// -10 - s when the first fitting slot s is taken.
int32_t getitem(int32_t cnr, int32_t inr) {
  fatalif(inr < 1 || inr >= maxitems, "getitem: bad item");
  fatalif(cnr < 0 || cnr >= maxcoms || com[cnr].unr < 0 || com[cnr].unr >= maxunits,
          "getitem: bad cnr");
  com_t& c = com[cnr];
  const int32_t unr = c.unr;
  const monster_t& m = typeof_unit(unit[unr], "getitem: bad mnr");
  const item_t& t = item[inr];

  // Who may wear it at all.
  if (t.pic == 27 && !(m.flags & mf_coldblood) && unit[unr].type != MON_SAUROLICH) return -20;
  if ((t.pic == 26 || t.pic == 40) && (m.flags & mf_inanimate)) return -20;
  for (int32_t k = 0; k < 3; k++)
    if (t.speck[k] == ab_restrict && (static_cast<uint32_t>(t.specv[k]) & m.flags)) return -20;

  const int32_t kind = neededkind(t.type);
  if (kind == 0) return -20;
  const int32_t two = istwohanded(inr);
  int32_t first = -1;
  for (int32_t s = 0; s < comslots; s++) {
    if (unitslottype(unr, s) != kind) continue;
    if (first < 0) first = s;
    if (c.items[s] != 0) continue;
    if (kind == slot_hand) {
      // A hand right after a two-handed item is that item's second hand.
      if (twohander_at(cnr, unr, s - 1)) continue;
      if (two && !(s + 1 < comslots && unitslottype(unr, s + 1) == slot_hand && c.items[s + 1] == 0))
        continue;
    }
    c.items[s] = static_cast<int16_t>(inr);
    getiba(cnr);
    dbgprint(two ? "cnr %d got twohand %s\n" : "cnr %d got onehand %s\n", cnr, t.name ? t.name : "");
    return s;
  }
  return first >= 0 ? -10 - first : -20;
}

// getitem by force: the item in the first fitting slot (and the second hand
// for a two-handed one) goes to the treasury or is lost. The slot or -20.
int32_t getitemf(int32_t cnr, int32_t inr, int32_t mode) {
  fatalif(cnr < 0 || cnr >= maxcoms, "getitemf: bad cnr");
  const int32_t r = getitem(cnr, inr);
  if (r == -20 || r >= 0) return r;
  const int32_t s = -10 - r;
  com_t& c = com[cnr];
  const unit_t& u = unit[c.unr];
  int32_t keep = mode == 2;
  if (mode == 1 && u.lnr >= 0 && u.lnr < maxlands) {
    const land_t& l = land[u.lnr];
    keep = l.fortholder == u.owner && l.lab;
  }
  auto drop = [&](int32_t slot) {
    const int32_t old = c.items[slot];
    if (old > 0 && keep) addtreasury(u.owner, old, 0);
    c.items[slot] = 0;
  };
  drop(s);
  c.items[s] = static_cast<int16_t>(inr);
  if (istwohanded(inr) && s + 1 < comslots && unitslottype(c.unr, s + 1) == slot_hand) drop(s + 1);
  return s;
}

// The treasury slot item inr went into, -1 when none was free (overwrite
// replaces the last one).
int32_t addtreasury(int32_t knr, int32_t inr, int32_t overwrite) {
  if (knr < 0 || inr < 1) return -1;
  fatalif(knr >= maxkingdoms, "addtreasury: bad knr");
  fatalif(inr >= maxitems, "addtreasury: bad item");
  int16_t* t = kingdom[knr].treasury;
  for (int32_t i = 0; i < treasurylen; i++)
    if (t[i] <= 0) {
      t[i] = static_cast<int16_t>(inr);
      return i;
    }
  if (!overwrite) return -1;
  t[treasurylen - 1] = static_cast<int16_t>(inr);
  return treasurylen - 1;
}

// Empties a commander's item slot and refreshes its unit's item bits.
static void takeitemfrom(int32_t cnr, int32_t slot) {
  com[cnr].items[slot] = 0;
  clearbattlefx(com[cnr].unr);
  getiba(cnr);
}

// Asks the picker where the item goes (a unit, the treasury with a lab, or
// away): 1 when something changed, 0 when cancelled.
int32_t giveitem(int32_t cnr, int32_t lnr, int32_t slot) {
  fatalif(lnr < 1 || lnr > 499, "giveitem: bad lnr");
  fatalif(slot < 0 || slot > 49, "giveitem: bad itemnr");
  int32_t owner, it;
  if (cnr >= 0) {
    fatalif(cnr >= maxcoms || com[cnr].unr < 0 || com[cnr].unr >= maxunits, "giveitem: bad cnr");
    fatalif(slot >= comslots, "giveitem: bad itemnr");
    owner = unit[com[cnr].unr].owner;
    it = com[cnr].items[slot];
  } else {
    owner = land[lnr].fortholder;
    if (owner < 0 || owner >= maxkingdoms) return 0;
    it = kingdom[owner].treasury[slot];
  }
  if (it <= 0) return 0;
  fatalif(it >= maxitems, "giveitem: bad item");
  const int32_t lab = cnr >= 0 && land[lnr].fortholder == owner && land[lnr].lab;

  // A picker that keeps answering nonsense is taken as a cancel.
  for (int32_t tries = 0; tries < 100; tries++) {
    const int32_t choice = svc.chooseunit("Transfer item to", owner, lnr, 1, cnr, 0, 1, lab, 1);
    if (choice == -1) return 0;
    if (choice == -2 && lab) {
      if (addtreasury(owner, it, 0) < 0) return 1;
      takeitemfrom(cnr, slot);
      return 1;
    }
    if (choice == -3) {
      if (cnr >= 0)
        takeitemfrom(cnr, slot);
      else
        kingdom[owner].treasury[slot] = -1;
      return 1;
    }
    if (choice < 0 || choice >= maxunits) continue;
    const int32_t to = unit2com(choice);
    if (to < 0 || to == cnr) continue;
    if (getitem(to, it) >= 0) {
      if (cnr >= 0)
        takeitemfrom(cnr, slot);
      else
        kingdom[owner].treasury[slot] = -1;
    }
    getiba(to);
    return 1;
  }
  dbgprint("*** Warning: giveitem: no answer from the picker\n");
  return 0;
}

// The n-th ritual spell of the commander's item spells, 0 when none.
int32_t itemritual(int32_t cnr, int32_t n) {
  fatalif(cnr < 0 || cnr >= maxcoms, "itemritual: bad cnr");
  int32_t count = 0;
  for (int32_t s = 0; s < comslots; s++) {
    const int32_t it = com[cnr].items[s];
    if (it == 0) continue;
    fatalif(it < 0 || it >= maxitems, "itemritual: bad item");
    const char* name = item[it].spell;
    if (!name || !name[0]) continue;
    const int32_t sp = name2spell(name);
    fatalif(sp < 0 || sp >= maxspells, "itemritual: bad spell");
    if (spell[sp].effect < 10000) continue;
    if (count == n) return sp;
    count++;
  }
  return 0;
}
