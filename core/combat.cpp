// A unit's combat values: protection, precision, magic resistance, action
// points, attack, defence, encumbrance, hit points, strength, morale and
// stealth, and whether it is blessed (status predicates: unitstatus.cpp).
#include "core/combat.h"

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat_internal.h"
#include "core/numeric.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"

namespace {

// The worn armours, in getarmor order.
struct armorlist {
  int16_t a[32];
  int32_t n = 0;
  void add(int32_t x) {
    if (x > 0 && n < 32) a[n++] = static_cast<int16_t>(x);
  }
};

}  // namespace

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

// ---- blessing ----------------------------------------------------------------

// 1 for a blessed unit or a prophet, never the god itself.
int32_t isblessed(int32_t unr) {
  if (unr < 0 || unr > highestunit || unr >= maxunits) return 0;
  const unit_t& u = unit[unr];
  if (u.ben2 & ben2_god) return 0;
  return (u.ben & (ub_blessed | ub_prophet)) != 0;
}
