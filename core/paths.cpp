// Weather, weapons and magic path levels.
#include "core/paths.h"

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"

int32_t btlsnow = 0, btlrain = 0;

// 1 for a sea land.
static int32_t issea(int32_t lnr) { return (landgeo[lnr].terrain & ter_sea) != 0; }

// The weather tests, 0 for lnr < 0; a sea land is never stormy, snowy,
// rainy or misty.
int32_t isstorm(int32_t lnr) {
  if (lnr < 0) return 0;
  fatalif(lnr >= maxlands, "isstorm: bad lnr");
  if (issea(lnr)) return 0;
  return findench(ench_perpetualstorm, -1, -1) >= 0 || findench(ench_storm, lnr, -1) >= 0;
}

int32_t issnow(int32_t lnr) {
  if (lnr < 0) return 0;
  fatalif(lnr >= maxlands, "issnow: bad lnr");
  return !issea(lnr) && btlsnow;
}

int32_t israin(int32_t lnr) {
  if (lnr < 0) return 0;
  fatalif(lnr >= maxlands, "israin: bad lnr");
  if (issea(lnr)) return 0;
  return findench(ench_rain, lnr, -1) >= 0 || btlrain;
}

int32_t ismist(int32_t lnr) {
  if (lnr < 0) return 0;
  fatalif(lnr >= maxlands, "ismist: bad lnr");
  if (issea(lnr)) return 0;
  return findench(ench_mist, lnr, -1) >= 0 || findench(ench_mistsofdeception, lnr, -1) >= 0;
}

int32_t isdark(int32_t lnr) {
  if (lnr < 0) return 0;
  fatalif(lnr >= maxlands, "isdark: bad lnr");
  return findench(ench_darkness, lnr, -1) >= 0 || findench(ench_utterdark, -1, -1) >= 0;
}

// 1 for a coastal land: not sea, with a sea neighbour.
int32_t lic(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "lic: bad lnr");
  if (issea(lnr)) return 0;
  for (int32_t i = 0; i < landnbrs; i++) {
    const int32_t n = landgeo[lnr].nbrs[i];
    if (n == 0) break;
    if (n > 0 && n < maxlands && issea(n)) return 1;
  }
  return 0;
}

// ---- weapons ------------------------------------------------------------------

namespace {

// The weapons of one walk, in order.
struct weaponlist {
  int16_t w[32];
  int32_t n = 0;
  void add(int32_t x) {
    if (n < 32) w[n++] = static_cast<int16_t>(x);
  }
};

// What a walk needs to know about the unit.
struct bearer : unitview {
  int32_t lostarm;
  int32_t shields;  // shield items in its hands
};

}  // namespace

// Weapon row w; fatal msg outside the table.
static const weapon_t& wpn(int32_t w, const char* msg) {
  fatalif(w < 0 || w >= maxweapons, msg);
  return weapon[w];
}

// The weapon an item gives, 0 none; fatal msg outside the item table.
static int32_t itemweapon(int32_t it, const char* msg) {
  fatalif(it < 0 || it >= maxitems, msg);
  return item[it].weapon;
}

// The unit's view with its lost arm and the shields in its hands.
static bearer getbearer(int32_t unr, const char* badunr, const char* badm) {
  bearer b{viewunit(unr, badunr, badm), 0, 0};
  b.lostarm = (b.u->aff & ua_lostarm) != 0;
  if (b.cnr >= 0)
    for (int32_t s = 0; s < comslots; s++) {
      const int32_t it = com[b.cnr].items[s];
      if (it > 0 && it < maxitems && unitslottype(unr, s) == slot_hand && item[it].type == 4)
        b.shields++;
    }
  return b;
}

// The type's four natural weapons after the lost-limb replacement.
static void naturalweapons(const bearer& b, int32_t w[4]) {
  for (int32_t i = 0; i < 4; i++) w[i] = b.m->weapon[i];
  if (b.u->aff & ua_lostlimb) {
    int32_t lost = 0, repl = 0;
    if (uas(b.unr, &lost, &repl, nullptr, nullptr, nullptr) && lost > 0)
      for (int32_t i = 0; i < 4; i++)
        if (w[i] == lost) {
          w[i] = repl;
          break;
        }
  }
}

// The melee or missile weapons of the commander's items of one slot kind.
static void itemweapons(const bearer& b, int32_t kind, int32_t melee, int32_t stopatempty,
                        weaponlist& out, const char* msg) {
  for (int32_t s = 0; s < comslots; s++) {
    if (unitslottype(b.unr, s) != kind) continue;
    const int32_t it = com[b.cnr].items[s];
    if (it == 0) {
      if (stopatempty) return;
      continue;
    }
    const int32_t w = itemweapon(it, msg);
    if (w <= 0) continue;
    if ((wpn(w, msg).range == 0) == (melee != 0)) out.add(w);
  }
}

// The unit's melee weapons in order: hand items (a two-handed one is a fist
// without an arm) with the type's bonus weapons, or the type's weapons less
// those shields and a lost arm displace; then misc, feet and head items.
static void meleewalk(const bearer& b, weaponlist& out) {
  const char* msg = "gmw: bad m";
  weaponlist hand;  // the melee weapons of the hand items, in slot order
  if (b.cnr >= 0)
    for (int32_t s = 0; s < comslots; s++) {
      if (unitslottype(b.unr, s) != slot_hand) continue;
      const int32_t it = com[b.cnr].items[s];
      if (it == 0) continue;
      const int32_t w = itemweapon(it, msg);
      if (w > 0 && wpn(w, msg).range == 0) hand.add(w);
    }

  int32_t nat[4];
  naturalweapons(b, nat);
  if (hand.n > 0) {
    for (int32_t i = 0; i < hand.n; i++) {
      const int32_t w = hand.w[i];
      out.add(b.lostarm && (weapon[w].flags & wf_twohanded) ? wpn_fist : w);
    }
    for (int32_t i = 0; i < 4; i++)
      if (nat[i] > 0 && wpn(nat[i], msg).range == 0 && (weapon[nat[i]].flags & wf_bonus))
        out.add(nat[i]);
  } else {
    // Shields and a lost arm displace natural weapons by position.
    static const int32_t order[4] = {1, 0, 2, 3};
    int32_t gone[4] = {0, 0, 0, 0};
    for (int32_t k = 0; k < 4 && k < b.shields; k++) gone[order[k]] = 1;
    if (b.lostarm) {
      gone[1] = 1;
      if (b.shields > 0) gone[0] = 1;
    }
    for (int32_t i = 0; i < 4; i++) {
      const int32_t w = nat[i];
      if (w <= 0 || wpn(w, msg).range != 0) continue;
      const int32_t bonus = (weapon[w].flags & wf_bonus) != 0;
      if (gone[i] && !bonus) continue;
      if ((weapon[w].flags & wf_twohanded) && (b.shields > 0 || b.lostarm))
        out.add(wpn_fist);
      else
        out.add(w);
    }
  }
  if (b.cnr >= 0) {
    itemweapons(b, slot_misc, 1, 1, out, msg);
    itemweapons(b, slot_feet, 1, 1, out, msg);
    itemweapons(b, slot_head, 1, 1, out, msg);
  }
}

// The n-th melee weapon, 0 past the last; with none at all a fist, or a
// useless kick when shields fill the hands and the type's item-slots
// ability, if any, has a feet slot (mask bit 0x800).
int32_t gmw(int32_t unr, int32_t n) {
  const bearer b = getbearer(unr, "gmw: bad unr", "gmw: bad m");
  weaponlist list;
  meleewalk(b, list);
  if (n >= 0 && n < list.n) return list.w[n];
  if (list.n > 0 || n != 0 || (b.m->flags & mf_immobile)) return 0;
  const int32_t mask = getmonfx(b.u->type, ab_itemslots, -1);
  if ((b.shields >= 2 || (b.shields == 1 && b.lostarm)) && (mask == 0 || (mask & 0x800)))
    return wpn_uselesskick;
  return wpn_fist;
}

// getrangedweapon's full walk: hand items, the type's (only bonus ones
// beside a hand missile), then misc and feet items.
[[gnu::noinline]] static int32_t rangedwalk(int32_t unr, int32_t n) {
  const char* msg = "getrangedweapon: bad m";
  const bearer b = getbearer(unr, "getrangedweapon: bad unr", msg);
  weaponlist list;
  if (b.cnr >= 0)
    for (int32_t s = 0; s < comslots; s++) {
      if (unitslottype(unr, s) != slot_hand) continue;
      const int32_t it = com[b.cnr].items[s];
      if (it == 0) continue;
      const int32_t w = itemweapon(it, msg);
      if (w <= 0 || wpn(w, msg).range == 0) continue;
      if (b.lostarm && (weapon[w].flags & wf_twohanded)) continue;
      list.add(w);
    }
  const int32_t handmissile = list.n > 0;
  int32_t nat[4];
  naturalweapons(b, nat);
  for (int32_t i = 0; i < 4; i++) {
    const int32_t w = nat[i];
    if (w <= 0 || wpn(w, msg).range == 0) continue;
    if (handmissile && !(weapon[w].flags & wf_bonus)) continue;
    if (!handmissile && b.lostarm && (weapon[w].flags & wf_twohanded)) continue;
    list.add(w);
  }
  if (b.cnr >= 0) {
    itemweapons(b, slot_misc, 0, 0, list, msg);
    itemweapons(b, slot_feet, 0, 0, list, msg);
  }
  return n >= 0 && n < list.n ? list.w[n] : 0;
}

// The n-th missile weapon, 0 past the last. A unit without a commander and
// with its limbs has only its type's, in order.
int32_t getrangedweapon(int32_t unr, int32_t n) {
  fatalif(unr < 0 || unr >= maxunits, "getrangedweapon: bad unr");
  const unit_t& u = unit[unr];
  if (u.cnr >= 0 || (u.aff & (ua_lostarm | ua_lostlimb))) return rangedwalk(unr, n);
  const char* msg = "getrangedweapon: bad m";
  fatalif(u.type < 0 || u.type >= maxmonsters, msg);
  const monster_t& m = monster[u.type];
  int32_t k = 0, found = 0;
  for (int32_t i = 0; i < 4; i++) {
    const int32_t w = m.weapon[i];
    if (w <= 0 || wpn(w, msg).range == 0) continue;
    if (k++ == n) found = w;
  }
  return found;
}

// The shortest melee weapon length, 100 without one.
int32_t minweaponlen(int32_t unr) {
  const bearer b = getbearer(unr, "minweaponlen: bad unr", "minweaponlen: bad m");
  weaponlist list;
  meleewalk(b, list);
  int32_t best = 100;
  for (int32_t i = 0; i < list.n; i++)
    if (weapon[list.w[i]].len < best) best = weapon[list.w[i]].len;
  return best;
}

// ---- magic paths -----------------------------------------------------------------

// Level v of path p with the commander's item bonuses; a copy of the item
// examined just before counts once, and nothing is added once v is 0.
static int32_t itempaths(const com_t& c, int32_t p, int32_t v) {
  int32_t last = -1;
  for (int32_t s = 0; s < comslots && v > 0; s++) {
    const int32_t it = c.items[s];
    if (it == 0) continue;
    fatalif(it < 0 || it >= maxitems, "getpathlevel: bad item");
    if (it == last) continue;
    last = it;
    const item_t& t = item[it];
    for (int32_t k = 0; k < 3 && v > 0; k++) {
      const int32_t kind = t.speck[k];
      const int32_t val = t.specv[k];
      if (kind >= ab_pathfire && kind <= ab_pathfire + 9) {
        if (p == kind - ab_pathfire) v += val;
      } else if (kind == ab_pathall) {
        if (p != 8) v += val;
      } else if (kind == ab_elemental) {
        if (p <= 3) v += val;
      } else if (kind == ab_sorcery) {
        if (p >= 4 && p <= 7) v += val;
      } else if (kind == ab_fireastral) {
        if (p == 0 || p == 4) v += 2;
      } else if (kind == ab_onepath) {
        if (p == val) v += 1;
      }
    }
  }
  return v;
}

// One path 0..9 of a commander that passed the checks of getpathlevel: its
// own level with enchantment boosts, items and its type's bonuses, halved
// for a mute unit and scaled; at least 0. Nothing raises a path it lacks.
static int32_t pathlevel1(int32_t cnr, const unit_t& u, int32_t p) {
  const com_t& c = com[cnr];
  int32_t v = c.paths[p];
  if (v <= 0) return 0;
  if (p == 3 && (u.ben2 & ub2_earthboost)) v += 1;
  if (u.ben2 & ub2_hellpower) v += 2;
  if (u.ben2 & ub2_allpaths) v += 1;
  if (p == 0 && (u.ben2 & ub2_fireboost)) v += 1;
  if (p == 2 && (u.ben2 & ub2_waterboost)) v += 1;
  if (p == 6 && (u.ben2 & ub2_natureboost)) v += 1;
  const int32_t lnr = u.lnr >= 0 && u.lnr < maxlands ? u.lnr : -2;
  if (p == 1 && (u.ben2 & ub2_stormboost) &&
      ((lnr >= 0 && findench(ench_storm, lnr, -1) >= 0) || findench(ench_perpetualstorm, -1, -1) >= 0))
    v += 1;
  if (p == 4 && lnr >= 0 && findench(ench_astralboost, lnr, -1) >= 0) v += 1;

  v = itempaths(c, p, v);

  if (v > 0) {
    v += getmonfx(u.type, ab_pathall, -1);
    if (p <= 3) v += getmonfx(u.type, ab_pathfire + p, -1);
  }
  if (u.aff & ua_mute) v = (v + 1) / 2;
  const int32_t scale = getitemfx(cnr, ab_pathscale, 0);
  if (scale > 0) v = static_cast<int32_t>(int64_t(scale) * v / 100);
  return v > 0 ? v : 0;
}

// Commander cnr's level in path p or one of the path sums; 0 for no
// commander, a feeble or anti-magic one and an unknown path.
int32_t getpathlevel(int32_t cnr, int32_t p) {
  if (cnr < 0) return 0;
  fatalif(cnr >= maxcoms, "getpathlevel: bad cnr");
  const int32_t unr = com[cnr].unr;
  if (unr < 0) return 0;
  fatalif(unr >= maxunits, "getpathlevel: bad unr");
  const unit_t& u = unit[unr];
  fatalif(u.type < 0 || u.type >= maxmonsters, "getpathlevel: bad mnr");
  if (u.aff & ua_feeble) return 0;
  if ((p < 0 || p > 9) && p != path_sum8 && p != path_sum10 && p != path_sum7 && p != path_priest)
    return 0;
  if (getitemfx(cnr, ab_nomagic, 0) > 0) return 0;
  switch (p) {
    case path_sum8: case path_sum10: case path_sum7: {
      const int32_t top = p == path_sum8 ? 7 : (p == path_sum10 ? 9 : 6);
      int32_t sum = 0;
      for (int32_t i = 0; i <= top; i++) sum += pathlevel1(cnr, u, i);
      return sum;
    }
    case path_priest: {
      const int32_t h = pathlevel1(cnr, u, 8), x = pathlevel1(cnr, u, 9);
      return h > x ? h : x;
    }
    default:
      return pathlevel1(cnr, u, p);
  }
}

// The kingdom's pretender level in path p; 0 outside the nations.
int32_t godpathlevel(int32_t knr, int32_t p) {
  if (knr < 0 || knr >= maxplayers) return 0;
  fatalif(p < 0 || p > 9, "godpathlevel: bad path");
  return kingdom[knr].godpaths[p];
}

// The best level in path p among knr's living commanders in lnr.
int32_t bestpathinland(int32_t knr, int32_t lnr, int32_t p) {
  int32_t best = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t unr = com[c].unr;
    if (unr < 0 || unr >= maxunits) continue;
    const unit_t& u = unit[unr];
    if (u.hp < 1 || u.owner != knr || u.lnr != lnr) continue;
    const int32_t v = getpathlevel(c, p);
    if (v > best) best = v;
  }
  return best;
}
