// A unit's combat values and status predicates.
#include "core/combat.h"

#include <cstdio>
#include <limits>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/numeric.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/squads.h"
#include "core/tables.h"

namespace {

// What the getters read about one unit, looked up once.
struct who : unitview {
  int32_t lnr;   // its land, -1 off the map
  int32_t cold;  // the land's cold scale, 0 off the map
  int32_t sea;   // 1 in a sea land
};

// The worn armours, in getarmor order.
struct armorlist {
  int16_t a[32];
  int32_t n = 0;
  void add(int32_t x) {
    if (x > 0 && n < 32) a[n++] = static_cast<int16_t>(x);
  }
};

}  // namespace

// The unit's view with its land, the land's cold scale and whether it is
// sea; fatal badunr / badm for a bad unit or type.
static who lookup(int32_t unr, const char* badunr, const char* badm) {
  who w{viewunit(unr, badunr, badm), 0, 0, 0};
  w.lnr = w.u->lnr >= 0 && w.u->lnr < maxlands ? w.u->lnr : -1;
  if (w.lnr >= 0) {
    w.cold = land[w.lnr].scales[2];
    w.sea = (landgeo[w.lnr].terrain & ter_sea) != 0;
  }
  return w;
}

// Short forms for the getters: summed ability, hero level of one hero
// ability (0 else), path level, god path level, and the unit's states.
static int32_t fx(const who& w, int32_t n) { return getunitfx(w.unr, n, 1); }
static int32_t hero(const who& w, int32_t kind) {
  return w.cnr >= 0 && com[w.cnr].heroab == kind ? com[w.cnr].hlvl : 0;
}
static int32_t L(const who& w, int32_t p) { return w.cnr >= 0 ? getpathlevel(w.cnr, p) : 0; }
static int32_t G(const who& w, int32_t p) { return godpathlevel(w.u->owner, p); }
static int32_t isgod(const who& w) { return (w.u->ben2 & ben2_god) != 0; }
static int32_t isprophet(const who& w) { return (w.u->ben & ub_prophet) != 0; }
static int32_t berserk(const who& w) { return (w.u->ben & ub_berserk) != 0; }
static int32_t waterborn(const monster_t& m) { return (m.flags & (mf_amphibian | mf_aquatic)) != 0; }
static int32_t waterborn(const who& w) { return waterborn(*w.m); }

// +1 for each of the experience thresholds 15, 50, 100, 200 and 400 passed.
static int32_t xpsteps(const who& w) {
  const int32_t xp = w.u->xp;
  return (xp > 14) + (xp > 49) + (xp > 99) + (xp > 199) + (xp > 399);
}

// Vyrlance term: the land's strength in the owner's own Vyrlance, else minus
// it (at most cap below 0 when cap >= 0).
static int32_t vterm(const who& w, int32_t cap) {
  if (w.lnr < 0) return 0;
  const land_t& l = land[w.lnr];
  if (l.vyrowner == w.u->owner) return l.vyrstrength;
  const int32_t s = l.vyrstrength;
  return cap >= 0 && s > cap ? -cap : -s;
}

// The weather and cold terms shared by several getters.
static int64_t weatherterms(const who& w) {
  int64_t v = 0;
  if (isstorm(w.lnr)) v += fx(w, ab_stormpower);
  v += int64_t(w.cold) * fx(w, ab_coldpower);
  v -= int64_t(w.cold) * fx(w, ab_heatpower);
  return v;
}

// The eye rules: 1 when the unit cannot see to fight.
static int32_t eyeless(const who& w) {
  if (fx(w, ab_blind) >= 1) return 0;
  const int32_t eyes = fx(w, ab_eyes);
  if ((w.u->aff & ua_losteye) && eyes == -1) return 1;
  if (eyes < -1) return 1;
  return (w.u->aff & ua_blind) != 0;
}

// 1 when a lost eye costs the unit (it does not fight blind).
static int32_t losteyepenalty(const who& w) {
  return (w.u->aff & ua_losteye) && fx(w, ab_blind) < 1;
}

// 1 in darkness for a unit that is not undead and does not fight blind.
static int32_t indarkness(const who& w) {
  return isdark(w.lnr) && !(w.m->flags & mf_undead) && fx(w, ab_blind) < 1;
}

// The hurts attack and defence both take, in this order: a lost eye,
// feebleness, a crippled or limping leg, slime (halves), and the sea for a
// unit that is not at home in water.
static int64_t hurtterms(const who& w, int64_t v) {
  if (losteyepenalty(w)) v -= 2;
  if (w.u->aff & ua_feeble) v -= 1;
  if (w.u->aff & ua_crippled)
    v -= 4;
  else if (w.u->aff & ua_limp)
    v -= 1;
  if (w.u->aff & ua_slimed) v /= 2;
  if (w.sea && !waterborn(w)) v -= 3;
  return v;
}

// The last terms of attack and defence: darkness costs half the type's own
// value base, and a paralysed or sightless unit has none.
static int32_t blindterms(const who& w, int64_t v, int32_t base) {
  if (indarkness(w)) v -= base / 2;
  if (fx(w, ab_paralysed) > 0) v = 0;
  if (eyeless(w)) v = 0;
  return clamp32(v);
}

// Armour row a; fatal outside the table.
static const armor_t& arm(int32_t a) {
  fatalif(a < 0 || a >= maxarmors, "getarmor: bad armor");
  return armor[a];
}

// The armour an item gives, 0 none; fatal outside the item table.
static int32_t itemarmor(int32_t it) {
  fatalif(it < 0 || it >= maxitems, "getarmor: bad item");
  return item[it].armor;
}

// The type's own armours of one armour type.
static void typearmors(const who& w, int32_t type, armorlist& out) {
  for (int32_t i = 0; i < 3; i++) {
    const int32_t a = w.m->armor[i];
    if (a > 0 && arm(a).type == type) out.add(a);
  }
}

// A commander's head and body armour: the first head slot's item or else
// the type's helmets, the other head items, then the body item or else the
// type's body armour (a broken armour leaves only the items).
static void headbodyarmors(const who& w, int32_t broken, armorlist& out) {
  const com_t& c = com[w.cnr];
  int32_t heads[comslots], nheads = 0, body = -1;
  for (int32_t s = 0; s < comslots; s++) {
    const int32_t k = unitslottype(w.unr, s);
    if (k == slot_head) heads[nheads++] = s;
    if (k == slot_body && body < 0) body = s;
  }
  if (nheads > 0 && c.items[heads[0]] != 0)
    out.add(itemarmor(c.items[heads[0]]));
  else if (!broken)
    typearmors(w, 6, out);
  for (int32_t h = 1; h < nheads && h < 3; h++)
    if (c.items[heads[h]] != 0) out.add(itemarmor(c.items[heads[h]]));
  if (body >= 0 && c.items[body] != 0)
    out.add(itemarmor(c.items[body]));
  else if (!broken)
    typearmors(w, 5, out);
}

// A commander's shields: those among its hand items, or the type's own when
// its hands are free and whole.
static void shieldarmors(const who& w, int32_t broken, int32_t lostarm, armorlist& out) {
  const com_t& c = com[w.cnr];
  int32_t shielditem = 0, hands = 0;
  for (int32_t s = 0; s < comslots; s++) {
    if (unitslottype(w.unr, s) != slot_hand) continue;
    const int32_t it = c.items[s];
    if (it == 0) continue;
    const int32_t a = itemarmor(it);
    const int32_t type = item[it].type;
    if (type == 4) {
      shielditem = 1;
      out.add(a);
    }
    hands += (type == 2 || type == 3) ? 2 : 1;
  }
  if (!shielditem && hands < 2 && !broken && !lostarm) typearmors(w, 4, out);
}

// A commander's miscellaneous items up to the first empty slot.
static void miscarmors(const who& w, armorlist& out) {
  const com_t& c = com[w.cnr];
  for (int32_t s = 0; s < comslots; s++) {
    if (unitslottype(w.unr, s) != slot_misc) continue;
    const int32_t it = c.items[s];
    if (it == 0) break;
    out.add(itemarmor(it));
  }
}

// The unit's worn armours in getarmor order: a plain unit's type armours
// (none when broken, no shield without an arm), a commander's by slot kind.
static void wornarmors(const who& w, armorlist& out) {
  const int32_t broken = (w.u->aff & ua_brokenarmor) != 0;
  const int32_t lostarm = (w.u->aff & ua_lostarm) != 0;
  if (w.cnr < 0) {
    if (broken) return;
    for (int32_t i = 0; i < 3; i++) {
      const int32_t a = w.m->armor[i];
      if (a <= 0) continue;
      if (lostarm && arm(a).type == 4) continue;
      out.add(a);
    }
    return;
  }
  headbodyarmors(w, broken, out);
  shieldarmors(w, broken, lostarm, out);
  miscarmors(w, out);
}

// The n-th worn armour, 0 past the last.
int32_t getarmor(int32_t unr, int32_t n) {
  const who w = lookup(unr, "getarmor: bad unr", "getarmor: bad m");
  armorlist l;
  wornarmors(w, l);
  return n >= 0 && n < l.n ? l.a[n] : 0;
}

// Protection 0..40: worn armour and ice protection, then natural
// protection scaled to what the armour leaves uncovered.
int32_t getprot(int32_t unr) {
  const who w = lookup(unr, "getprot: bad unr", "getprot: bad m");
  armorlist l;
  wornarmors(w, l);
  int64_t a = 0;
  for (int32_t i = 0; i < l.n && i < 10; i++) a += armor[l.a[i]].prot;
  const int32_t ice = fx(w, ab_iceprot);
  if (ice > 0 && !(w.u->aff & ua_brokenarmor)) a += int64_t(w.cold) * ice;
  if (w.u->ben & ub_armor3) a += 3;
  if (isblessed(unr) && G(w, 3) > 8) a += 4;
  if (a < 1) a = 0;

  int64_t n = w.m->prot;
  if (w.cnr >= 0) n += L(w, 3) + hero(w, 6) / 33;
  if (w.u->ben & ub_natprot20)
    n += n < 17 ? 20 - n : 3;
  else if (w.u->ben & ub_natprot15)
    n += n < 13 ? 15 - n : 2;
  else if (w.u->ben & ub_natprot10)
    n += n < 9 ? 10 - n : 1;
  if (w.u->ben2 & ub2_hellpower) n += 4;
  if (berserk(w)) {
    const int32_t b = fx(w, ab_berserk);
    n += b > 1 ? b : 1;
  }

  int64_t p = a + ((40 - a) * n + 20) / 40;
  if ((w.u->ben2 & ub2_prot30) && p < 30) p = 30;
  if (p > 39) p = 40;
  return clamp32(p);
}

// Precision: halved in a storm (without storm power) or mist, quartered in
// darkness; 0 when sightless, never below 0.
int32_t getprec(int32_t unr) {
  const who w = lookup(unr, "getprec: bad unr", "getprec: bad m");
  int64_t v = w.m->prec;
  v += hero(w, 9) / 50;
  v += fx(w, ab_precision);
  if (isprophet(w)) v += 2;
  if (w.u->ben2 & ub2_might) v += 10;
  if (losteyepenalty(w)) v -= 3;
  if (w.u->ben & ub_precision) v += 5;
  if (w.u->aff & ua_feeble) v -= 1;
  if (w.u->ben2 & ub2_hellpower) v += 4;
  if (indarkness(w)) v /= 4;
  if (isstorm(w.lnr) && fx(w, ab_stormpower) < 1 && fx(w, ab_stormimmune) < 1) v /= 2;
  if (ismist(w.lnr)) v /= 2;
  v += L(w, 1);
  v += xpsteps(w);
  if (eyeless(w)) v = 0;
  return v < 1 ? 0 : clamp32(v);
}

// Magic resistance: the type's plus half the land's magic scale, hero,
// items and the god's blessing; a god or prophet adds half its Vyrlance term.
int32_t getmr(int32_t unr) {
  const who w = lookup(unr, "getmr: bad unr", "getmr: bad m");
  int64_t v = w.m->mr;
  if (w.lnr >= 0) v += land[w.lnr].scales[5] / 2;
  v += hero(w, 4) / 50;
  v += fx(w, ab_mr);
  if (w.u->ben & ub_mrboost) v += 4;
  if (w.u->ben2 & ub2_hellpower) v += 2;
  if (isblessed(unr) && G(w, 4) > 3 && v < 18) {
    v += (G(w, 4) - 1) / 2;
    if (v > 18) v = 18;
  }
  if (isgod(w)) v += vterm(w, -1) / 2;
  if (isprophet(w)) v += vterm(w, -1) / 2;
  if (w.u->aff & ua_feeble) v -= 5;
  return clamp32(v);
}

// "In water": a sea land, or with no land an amphibious or aquatic type.
static int32_t inwater(const who& w) { return w.lnr >= 0 ? w.sea : waterborn(w); }

// Map moves; a flier out of water with fewer than 3 gets one more.
int32_t getmapmove(int32_t unr) {
  const who w = lookup(unr, "getmapmove: bad unr", "getmapmove: bad m");
  int32_t v = w.m->mapmove;
  if (v < 3 && canfly(unr) && !inwater(w)) v++;
  return v;
}

// Calls f for the living units the commander leads in its land.
template <class F>
static int32_t foreachled(int32_t cnr, const char* msg, F f) {
  fatalif(cnr < 0 || cnr >= maxcoms, msg);
  const int32_t cu = com[cnr].unr;
  if (cu < 0 || cu >= maxunits || unit[cu].hp < 1) return 0;
  const int32_t lnr = unit[cu].lnr;
  f(cu);
  for (int32_t i = 0; i <= highestunit && i < maxunits; i++) {
    const unit_t& u = unit[i];
    if (i == cu || u.hp < 1 || u.lnr != lnr || u.snr == -1) continue;
    int32_t mine = 0;
    for (int32_t s = 0; s < 5; s++)
      if (com[cnr].squads[s] == u.snr) mine = 1;
    if (mine && unit2leader(i) == cnr) f(i);
  }
  return 1;
}

// The lowest map move of the commander and the units it leads; 0 without
// a living unit.
int32_t armymapmove(int32_t cnr) {
  int32_t low = std::numeric_limits<int32_t>::max();
  if (!foreachled(cnr, "armymapmove: bad cnr", [&](int32_t u) {
        const int32_t m = getmapmove(u);
        if (m < low) low = m;
      }))
    return 0;
  return low;
}

// The monster flags common to the commander and the units it leads; 0
// without a living unit.
uint32_t armyflags(int32_t cnr) {
  uint32_t flags = 0xffffffffu;
  if (!foreachled(cnr, "armyflags: bad cnr", [&](int32_t u) {
        fatalif(unit[u].type < 0 || unit[u].type >= maxmonsters, "armyflags: bad m");
        flags &= monster[unit[u].type].flags;
      }))
    return 0;
  return flags;
}

// Action points per round, at least 2; full adds the hero, quickness or
// blessing and frozen steps.
int32_t getmaxap(int32_t unr, int32_t full) {
  const who w = lookup(unr, "getmaxap: bad unr", "getmaxap: bad m");
  int64_t v = w.m->ap;
  if (!(w.m->flags & mf_mounted)) {
    armorlist l;
    wornarmors(w, l);
    for (int32_t i = 0; i < l.n; i++) v -= armor[l.a[i]].enc;
  }
  v += weatherterms(w);
  if (w.u->ben2 & ub2_frenzy) v += 4;
  if (w.u->aff & ua_slimed) v /= 2;
  if (w.u->aff & ua_limp) v /= 2;
  if ((w.u->aff & ua_blind) && fx(w, ab_blind) < 1) v /= 2;
  if (full) {
    v += int64_t(hero(w, 8)) * v / 200;
    if (w.u->ben & ub_quickness)
      v *= 2;
    else if (isblessed(unr) && G(w, 2) > 8)
      v = v * 3 / 2;
    if (w.u->aff & ua_frozen) v /= 2;
  }
  if (w.sea) {
    if (!waterborn(w)) v /= 2;
    if (findench(2, w.lnr, w.u->owner) >= 0)
      v += 4;
    else if (findench(2, w.lnr, -1) >= 0)
      v -= 4;
  }
  if (w.u->aff & ua_crippled) v = 2;
  if (v < 3) v = 2;
  return clamp32(v);
}

// Attack skill: the type's plus fire path, hero, experience, weather,
// abilities and states, less the hurts; 0 when paralysed or sightless.
int32_t getatt(int32_t unr) {
  const who w = lookup(unr, "getatt: bad unr", "getatt: bad m");
  int64_t v = w.m->att;
  v += L(w, 0) + hero(w, 2) / 50;
  v += xpsteps(w);
  v += weatherterms(w);
  v += fx(w, ab_attack);
  if (isprophet(w)) v += 2;
  if (berserk(w)) {
    const int32_t b = fx(w, ab_berserk);
    v += b > 1 ? b : 1;
  }
  if (w.u->ben2 & ub2_hellpower) v += 4;
  if (w.u->ben2 & ub2_might) v += 10;
  if (w.u->ben2 & ub2_frenzy) v += 4;
  if (w.u->ben & ub_quickness) v += 3;
  if (w.u->aff & ua_frozen) v -= 3;
  if (isblessed(unr) && G(w, 0) > 3) v += G(w, 0) / 2;
  v = hurtterms(w, v);
  return blindterms(w, v, w.m->att);
}

// Attack with melee weapon n: attack skill plus the weapon's, less the
// two-weapon penalty (summed lengths less ambidexterity).
int32_t gwa(int32_t unr, int32_t n) {
  const who w = lookup(unr, "gwa: bad unr", "gwa: bad mnr");
  const int32_t wn = gmw(unr, n);
  fatalif(wn < 0 || wn >= maxweapons, "gwa: bad weapon");
  int64_t v = int64_t(getatt(unr)) + weapon[wn].att;
  if (wn > 0 && !(weapon[wn].flags & wf_bonus) && nbrofslots(w.u->type, slot_hand) >= 2) {
    int32_t wielded = 0;
    int64_t len = 0;
    for (int32_t i = 0; i < 10; i++) {
      const int32_t x = gmw(unr, i);
      if (x <= 0) break;
      if (weapon[x].flags & wf_bonus) continue;
      wielded++;
      len += weapon[x].len;
    }
    if (wielded >= 2) {
      const int64_t pen = len - fx(w, ab_ambidextrous);
      if (pen > 0) v -= pen;
    }
  }
  return clamp32(v);
}

// Defence of the worn shields.
int32_t getshlddef(int32_t unr) {
  const who w = lookup(unr, "getshlddef: bad unr", "getshlddef: bad m");
  armorlist l;
  wornarmors(w, l);
  int64_t v = 0;
  for (int32_t i = 0; i < l.n; i++)
    if (armor[l.a[i]].type == 4) v += armor[l.a[i]].def;
  return clamp32(v);
}

// Defence skill, with the melee weapons' defence when withweapons is set;
// each helpless state quarters it.
int32_t getdef(int32_t unr, int32_t withweapons) {
  const who w = lookup(unr, "getdef: bad unr", "gd: bad m");
  int64_t v = w.m->def;
  if (w.m->flags & mf_mounted) v += 3;
  armorlist l;
  wornarmors(w, l);
  for (int32_t i = 0; i < l.n; i++) v += armor[l.a[i]].def;
  if (withweapons)
    for (int32_t i = 0; i < 10; i++) {
      const int32_t x = gmw(unr, i);
      if (x <= 0) break;
      v += weapon[x].def;
    }
  v += hero(w, 3) / 50;
  v += xpsteps(w);
  if (isprophet(w)) v += 2;
  if (w.u->ben & ub_quickness) v += 3;
  if (w.u->aff & ua_frozen) v -= 3;
  if (w.u->ben2 & ub2_hellpower) v += 4;
  if ((w.u->ben2 & ub2_seadef) && w.sea) v += 5;
  if (w.u->ben2 & ub2_might) v += 10;
  v += weatherterms(w);
  if (berserk(w)) {
    const int32_t b = fx(w, ab_berserk);
    v -= b > 1 ? b : 1;
  }
  if ((w.u->order == 3 || w.u->order == 5) && !berserk(w) && !(w.m->flags & mf_immobile)) v -= 4;
  if (isblessed(unr) && G(w, 2) > 3) v += G(w, 2) / 2;
  v = hurtterms(w, v);
  static const uint32_t stops[5] = {ua_stop20000000, ua_stop40, ua_stop4000, ua_stop10000,
                                    ua_stop20000};
  for (uint32_t bit : stops)
    if (w.u->aff & bit) v /= 4;
  return blindterms(w, v, w.m->def);
}

// Encumbrance, at least 0; casting counts armour twice.
int32_t getenc(int32_t unr, int32_t casting) {
  const who w = lookup(unr, "getenc: bad unr", "get: bad m");
  const int32_t base = w.m->enc;
  if (!casting && base == 0) return 0;
  int64_t e = base;
  const int32_t times = casting ? 2 : ((w.m->flags & mf_mounted) ? 0 : 1);
  if (times) {
    armorlist l;
    wornarmors(w, l);
    for (int32_t i = 0; i < l.n; i++) e += int64_t(times) * armor[l.a[i]].enc;
  }
  if (w.lnr >= 0 && (w.m->flags & mf_coldblood) && w.cold >= 0) e += w.cold * 3 + 1;
  if (w.u->aff & ua_chestwound) e += 5;
  if (w.u->xp > 199) e -= 1;
  if (base > 0 && ((w.cold == 3 && fx(w, ab_coldres) < 1) || (w.cold == -3 && fx(w, ab_fireres) < 1)))
    e += 2;
  if (w.sea) {
    e += waterborn(w) ? -1 : 1;
    e += findench(2, w.lnr, w.u->owner) >= 0 ? -2 : 2;
  }
  return e < 1 ? 0 : clamp32(e);
}

// Maximum hit points: the type's raised by hero, a god's or prophet's
// Vyrlance, seasons and enchantments; at least 1.
int32_t getmaxhp(int32_t unr) {
  const who w = lookup(unr, "getmaxhp: bad unr", "getmaxhp: bad m");
  int64_t hp = w.m->hp;
  hp += int64_t(hero(w, 7)) * hp / 200;
  const int32_t vcap = vterm(w, 4);
  if (isgod(w)) hp = (vcap + 5) * hp * 2 / 10;
  if (isprophet(w)) hp = (vcap + 5) * hp * 2 / 10;
  if (w.u->aff & ua_neverheal) hp -= hp / 5 > 2 ? hp / 5 : 2;
  if (w.u->xp > 199) hp += 2;
  if (w.u->ben2 & ub2_might) hp += 50;
  // Seasonal modifiers: each ability adds in one season, takes in the opposite one.
  const int32_t season = getseason();
  for (int32_t k = 0; k < 4; k++) {
    const int32_t p = fx(w, 231 + k);
    if (p == 0) continue;
    if (season == k) hp = (100 + int64_t(p)) * hp / 100;
    if (season == (k + 2) % 4) hp = (100 - int64_t(p)) * hp / 100;
  }
  const int32_t f237 = fx(w, 237);
  if (f237 > 0) hp += int64_t(fx(w, 238)) * f237;
  if (vcap > 0 && findench(30, -1, w.u->owner) >= 0) hp = (vcap + 10) * hp / 10;
  if (vcap > 0 && (w.m->flags & mf_inanimate) && !(w.m->flags & mf_undead) && w.m->mor == 50)
    hp += int64_t(getlandfeat(w.lnr, feat_lifelesshp, 1, 0)) * hp * vcap / 100;
  if (hp < 2) hp = 1;
  return clamp32(hp);
}

// Strength; 0 for a type without strength.
int32_t getstr(int32_t unr) {
  const who w = lookup(unr, "getstr: bad unr", "getstr: bad m");
  const int32_t base = w.m->str;
  if (base == 0) return 0;
  int64_t v = base + int64_t(hero(w, 1)) * base / 200;
  v += weatherterms(w);
  v += fx(w, ab_strength);
  if (w.u->ben & ub_strength4) v += 4;
  if (berserk(w)) {
    const int32_t b = fx(w, ab_berserk);
    v += b > 1 ? b : 1;
  }
  if (w.u->ben2 & ub2_hellpower) v += 4;
  if (w.u->ben2 & ub2_might) v += 20;
  if (isblessed(unr) && G(w, 7) > 3) v += G(w, 7) / 2;
  if (isgod(w)) v += vterm(w, -1);
  if (isprophet(w)) v += vterm(w, -1);
  if (w.u->xp > 99) v += 1;
  if (w.u->xp > 399) v += 1;
  if (w.u->aff & ua_weakened) v -= 4;
  if (w.u->aff & ua_chestwound) v -= 1;
  if (w.u->aff & ua_lostarm) v -= 1;
  return clamp32(v);
}

// Morale; a type's 30 or more stands as it is.
int32_t getmaxmorale(int32_t unr) {
  const who w = lookup(unr, "getmaxmorale: bad unr", "getmaxmorale: bad m");
  const int32_t base = w.m->mor;
  if (base >= 30) return base;
  int64_t v = base + hero(w, 5) / 25 + xpsteps(w);
  if (w.u->home > 0 && w.u->lnr == w.u->home) v += 1;
  if (w.u->ben2 & ub2_hellpower) v += 4;
  if (w.lnr >= 0) {
    const land_t& l = land[w.lnr];
    if (l.vyrstrength > 0 && l.vyrowner >= 0) v += l.vyrowner == w.u->owner ? 1 : -1;
    if (l.vyrowner >= 0 && l.vyrowner != w.u->owner && findench(32, -1, l.vyrowner) >= 0)
      v -= l.vyrstrength;
  }
  if (isblessed(unr)) v += 3;
  if (w.u->ben & ub_morale5) v += 5;
  if (w.u->aff & ua_starving) v -= 4;
  if (w.u->aff & ua_fright) v -= 5;
  if (isgod(w) || isprophet(w)) v = 30;
  if (berserk(w)) v = 99;
  return clamp32(v);
}

// Stealth: 25 each for a stealthy and an illusory type, plus the ability.
int32_t getstealth(int32_t unr) {
  const who w = lookup(unr, "gs: bad unr", "gs: bad m");
  int64_t v = 0;
  if (w.m->flags & mf_stealthy) v += 25;
  if (w.m->flags & mf_illusion) v += 25;
  v += fx(w, ab_stealth);
  return clamp32(v);
}

// ---- predicates ------------------------------------------------------------

// 1 for an unconscious, helpless or paralysed unit.
int32_t cantmove(int32_t unr) {
  // Asked on every step: the unit's record alone, not the whole view.
  fatalif(unr < 0 || unr >= maxunits, "cantmove: bad unr");
  const unit_t& u = unit[unr];
  fatalif(u.type < 0 || u.type >= maxmonsters, "cantmove: bad m");
  if (u.fatigue >= 100) return 1;
  if (u.aff & ua_helpless) return 1;
  return getunitfx(unr, ab_paralysed, 1) > 0;
}

// 1 when the unit may fly here: not in a storm without storm power or
// immunity; at sea only a flying waterborn type.
int32_t canfly(int32_t unr) {
  // Asked before every flight and step: the records alone, not the whole view.
  fatalif(unr < 0 || unr >= maxunits, "canfly: bad unr");
  const unit_t& u = unit[unr];
  fatalif(u.type < 0 || u.type >= maxmonsters, "canfly: bad m");
  if (u.cnr >= 0) unit2com(unr);  // a broken link is reported as the view would
  const monster_t& m = monster[u.type];
  const int32_t lnr = u.lnr >= 0 && u.lnr < maxlands ? u.lnr : -1;
  const int32_t flying = (m.flags & mf_flying) != 0;
  if (lnr >= 0 && (landgeo[lnr].terrain & ter_sea)) return flying && waterborn(m);
  if (isstorm(lnr) && getunitfx(unr, ab_stormpower, 1) < 1 && getunitfx(unr, ab_stormimmune, 1) < 1) return 0;
  return flying || (u.ben & ub_flying) || getunitfx(unr, ab_flying, 1) > 0;
}

// 1 for a blessed unit or a prophet, never the god itself.
int32_t isblessed(int32_t unr) {
  if (unr < 0 || unr > highestunit || unr >= maxunits) return 0;
  const unit_t& u = unit[unr];
  if (u.ben2 & ben2_god) return 0;
  return (u.ben & (ub_blessed | ub_prophet)) != 0;
}

// 1 when fire can burn the unit (0 at sea or with fire protection).
int32_t canburn(int32_t unr) {
  const who w = lookup(unr, "canburn: bad unr", "canburn: bad m");
  if (w.u->ben & (ub_ethereal | ub_fireres | ub_noburn)) return 0;
  if (w.m->flags & (mf_ethereal | mf_cold | mf_fireres)) return 0;
  if (w.u->ben2 & ub2_mistform) return 0;
  return !w.sea;
}

// 1 when cold can freeze the unit (0 with cold protection or a fire shield).
int32_t canfreeze(int32_t unr) {
  const who w = lookup(unr, "canfreeze: bad unr", "canfreeze: bad m");
  if (w.u->ben & (ub_ethereal | ub_coldres | ub_noburn)) return 0;
  if (w.m->flags & (mf_ethereal | mf_heat | mf_coldres)) return 0;
  if (w.u->ben2 & ub2_mistform) return 0;
  return !(w.u->ben2 & ub2_fireshield);
}

// 1 when the unit's land has a terrain its type survives in.
int32_t nativeter(int32_t unr) {
  const who w = lookup(unr, "nativeter: bad unr", "nativeter: bad mnr");
  const int32_t l = w.u->lnr;
  if (l < 0 || l > highestland || l >= maxlands) return 0;
  const uint32_t t = landgeo[l].terrain, f = w.m->flags;
  return ((t & ter_waste) && (f & mf_wastesurvival)) || ((t & ter_swamp) && (f & mf_swampsurvival)) ||
         ((t & ter_forest) && (f & mf_forestsurvival)) ||
         ((t & ter_mountain) && (f & mf_mountainsurvival));
}

// The commander's eight gem counts summed.
int32_t totalgems(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "totalgems: bad cnr");
  int32_t sum = 0;
  for (int32_t g = 0; g < 8; g++) sum += com[cnr].gems[g];
  return sum;
}

// A unit's battle order (target 0) or target kind (target 1): its
// commander's own or its leader's setting for the squad; 0 without leader.
static int32_t battlesetting(int32_t unr, int32_t target) {
  fatalif(unr < 0 || unr >= maxunits, "ubp: bad unr");
  const int32_t c = unit2com(unr);
  if (c >= 0) return target ? com[c].ctarg : com[c].cord;
  const int32_t snr = unit[unr].snr;
  if (snr == -1) return 0;
  const int32_t lead = squad2com(snr);
  if (lead < 0 || squadslot < 0 || squadslot > 4) return 0;
  return target ? com[lead].sqtarg[squadslot] : com[lead].sqord[squadslot];
}

// The unit's battle order and battle target.
int32_t ubp(int32_t unr) { return battlesetting(unr, 0); }
int32_t ubptarg(int32_t unr) { return battlesetting(unr, 1); }

// ---- lost limbs -------------------------------------------------------------------

namespace {
struct limbrow {
  int16_t mnr;
  const char* text;
  int16_t lost, replacement, whole;
};
}  // namespace

static const limbrow limbtable[] = {
    // mnr  text                                   lost repl whole
    {91, "Lost some heads", 30, 0, 0},
    {766, "Lost some heads", 30, 0, 0},
    {138, "Lost a few snakes", 38, 358, 0},
    {438, "Lost a tentacle", 85, 0, 1},
    {462, "Lost his stinger", 144, 0, 0},
    {521, "Lost some tentacles", 63, 0, 1},
    {608, "Beak chopped off", 20, 346, 0},
    {621, "Lost some good attack branches", 240, 0, 0},
    {980, "Lost some good attack branches", 240, 0, 0},
    {981, "Lost some good attack branches", 240, 0, 0},
    {652, "Lost his life draining tentacle", 271, 0, 0},
    {655, "Lost his pincers", 273, 0, 0},
    {719, "Lost a head", 30, 359, 1},
    {767, "Lost a head", 30, 359, 1},
    {973, "Lost a few tentacles", 85, 0, 1},
};

// The lost-limb entry of the unit's type: the table row, else a tail or
// sleep vines; 1 and the outs filled, else 0 with zero outs (any may be null).
int32_t uas(int32_t unr, int32_t* lost, int32_t* replacement, int32_t* whole, int32_t* spare,
            char* text) {
  fatalif(unr < 0 || unr >= maxunits, "uas: bad unr");
  const int32_t mnr = unit[unr].type;
  fatalif(mnr < 0 || mnr >= maxmonsters, "uas: bad mnr");
  const monster_t& m = monster[mnr];
  const char* t = nullptr;
  int32_t l = 0, r = 0, f = 0;
  for (const limbrow& row : limbtable)
    if (row.mnr == mnr) {
      t = row.text;
      l = row.lost;
      r = row.replacement;
      f = row.whole;
      break;
    }
  if (!t && (m.weapon[1] == 68 || m.weapon[2] == 68)) {
    t = "Tail chopped off";
    l = 68;
    f = 1;
  }
  if (!t && m.weapon[0] == 71 && m.weapon[1] != 0) {
    t = "Lost some sleep vines";
    l = 71;
    f = 1;
  }
  if (lost) *lost = l;
  if (replacement) *replacement = r;
  if (whole) *whole = f;
  if (spare) *spare = 0;
  if (text) std::snprintf(text, 100, "%s", t ? t : "");
  return t != nullptr;
}
