// Melee: one unit's attack into an adjacent square, and changes of form.
#include "battle/melee.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/tables.h"

#include "battle/damage.h"
#include "battle/effects.h"
#include "battle/grid.h"
#include "battle/spellcast.h"
#include "battle/sprites.h"
#include "battle/state.h"

static constexpr int32_t wpn_lance = 4, wpn_blessstrike = 291, wpn_blessfire = 292;
static constexpr int32_t maxchain = 32;  // links followed in one weapon chain

// The unit's summed ability fx.
static int32_t abil(int32_t unr, int32_t fx) { return getunitfx(unr, fx, 1); }
// A value kept in the range of an i16 field.
static int16_t clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// 1 when a and b share a column or look toward each other.
int32_t faceeachother(int32_t a, int32_t b) {
  if (a < 0 || b < 0 || a >= maxunits || b >= maxunits) return 0;
  const unit_t& ua = unit[a];
  const unit_t& ub = unit[b];
  if (ua.x == ub.x) return 1;
  if (ua.x < ub.x && ua.facing == 0 && ub.facing == 1) return 1;
  if (ua.x > ub.x && ua.facing == 1 && ub.facing == 0) return 1;
  return 0;
}

// The unit turns into the type of its ability 193 keeping its lost hit
// points, unless a weaker form would not survive them: 1 changed, 0 not.
int32_t shapechange(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "shapechange: bad unr");
  unit_t& u = unit[unr];
  const int32_t t = abil(unr, ab_shapechange);
  if (t < 1 || t >= maxmonsters) return 0;
  const int32_t lost = getmaxhp(unr) - u.hp;
  const int16_t old = u.type;
  u.type = static_cast<int16_t>(t);
  if (monster[t].hp < monster[old].hp && getmaxhp(unr) - lost < 1) {
    u.type = old;
    return 0;
  }
  u.hp = clamp16(std::max(1, getmaxhp(unr) - lost));
  rosteradd(unr);
  return 1;
}

// The trampling sound of a type, -1 none.
static int32_t tramplesound(int32_t mnr) {
  if (mnr == 150 || mnr == 419) return 48;
  if (mnr == 452) return 49;
  if (mnr == 463 || mnr == 924) return 51;
  if (mnr == 490 || (mnr >= 567 && mnr <= 572)) return 52;
  if (mnr >= 493 && mnr <= 498) return 45;
  if (mnr == 531) return 86;
  return -1;
}

// The units of a square, in slot order; the count.
static int32_t squareunits(int32_t x, int32_t y, int32_t* out) {
  int32_t n = 0;
  for (int32_t i = 0; i < bgslots; i++) {
    const int32_t u = bg[x][y][i];
    if (u < 0) break;
    out[n++] = u;
  }
  return n;
}

// The passive defences of the square's units: 1 when the attack goes on.
static int32_t passivedefences(int32_t unr, int32_t x, int32_t y) {
  unit_t& a = unit[unr];
  int32_t defs[bgslots];
  const int32_t n = squareunits(x, y, defs);
  const bool animal = (monster[a.type].flags & mf_animal) != 0;
  for (int32_t i = 0; i < n; i++) {
    const int32_t d = defs[i];
    const int32_t gaze = abil(d, ab_gaze);
    if (gaze > 0 && (faceeachother(unr, d) || rnd(100) < 25))
      hitunit(d, unr, 999, eff_damage, ef_mrneg, gaze, path_earth);
    const int32_t eye = abil(d, ab_eyeloss);
    if (eye > 0) hitunit(d, unr, ua_losteye, eff_afflict, ef_mrneg, eye, path_nature);
    const int32_t tangle = abil(d, ab_entangle);
    if (tangle > 0) hitunit(d, unr, ua_entangled, eff_afflict, ef_mrneg, tangle, path_nature);
    const int32_t horror = abil(d, ab_horrormark);
    if (horror > 0) hitunit(d, unr, ua_horrormark, eff_afflict, ef_mrneg, horror, path_astral);
    const int32_t awe = abil(d, ab_awe);
    const int32_t animalawe = abil(d, ab_animalawe);
    if (awe > 0 || (animalawe > 0 && animal)) {
      int32_t v = awe;
      if (animal && animalawe >= v) v = animalawe;
      const int32_t mor = getmaxmorale(unr);
      dbgprint2("Trying to strike agains Awe %d (mor %d)\n", v, mor);
      const int32_t m = mor + openrollsum(6, 2);
      const int32_t t = openrollsum(6, 2) + 10 + v;
      if (m < t) {
        dbgprint2("Awe negated attack\n");
        a.ap = 0;
        a.anim = 1;
        a.anim2 = 50;
        return 0;
      }
    }
    const int32_t blind = abil(d, ab_blinding);
    if (blind > 0) hitunit(d, unr, ua_blind, eff_afflict, ef_mrneg, blind, path_fire);
    if (a.hp <= 0) return 0;
  }
  return 1;
}

// Trampling over a square of smaller units; 1 when it happened.
static int32_t trample(int32_t unr, int32_t x, int32_t y) {
  unit_t& a = unit[unr];
  const monster_t& am = monster[a.type];
  if (!(am.flags & mf_trample) && !(a.ben2 & ub2_tramples)) return 0;
  int32_t vics[bgslots];
  const int32_t n = squareunits(x, y, vics);
  if (n == 0) return 0;
  int32_t mindiff = 99;
  for (int32_t i = 0; i < n; i++) {
    const int32_t s = monster[unit[vics[i]].type].size;
    if (s >= am.size) return 0;
    mindiff = std::min(mindiff, am.size - s);
  }
  if (showbattle) {
    const int32_t s = tramplesound(a.type);
    if (s >= 0) svc.playsound(s, 255, 128, 0);
  }
  for (int32_t i = 0; i < n; i++) removefrombg(vics[i]);
  removefrombg(unr);
  placeanywhere(unr, x, y);
  const int32_t ac = unit2com(unr);
  for (int32_t i = 0; i < n; i++) {
    const int32_t t = vics[i];
    const int32_t atk = openrollsum(6, 2) + 8 + 2 * am.size;
    const int32_t p = getprot(t) / 2 + openrollsum(6, 2);
    const int32_t dv = getdef(t, 0) - unit[t].fatigue / 10;
    const int32_t h = dv < openrollsum(6, 3) ? std::max(1, atk - p) : 1;
    damage(t, h, ef_physical);
    if (unit[t].hp <= 0) {
      if (ac >= 0) com[ac].kills++;
    } else if (unit[t].lnr == btlland) {
      placeanywhere(t, x, y);
    }
  }
  const int32_t k = std::min(3, std::min(6, mindiff));
  a.ap = clamp16(static_cast<int64_t>(a.ap) + getmaxap(unr, 0) * k / 4);
  return 1;
}

// The victim's try to repel a blow of weapon w; the attacker's defence roll
// is r. Returns 1 when the blow was repelled; *result is updated.
static int32_t repel(int32_t unr, int32_t vic, int32_t w, int32_t r, int32_t* result) {
  unit_t& v = unit[vic];
  if (v.order == bo_routed || v.order == bo_retreat || cantmove(vic)) return 0;
  for (int32_t j = 0; j < 4; j++) {
    const int32_t vw = gmw(vic, j);
    if (vw == 0) break;
    int32_t p = 0;
    if (weapon[vw].len > weapon[w].len && vw != wpn_lance)
      p = getatt(vic) + openrollsum(6, 2) + 1 + weapon[vw].att - v.fatigue / 20 - 2 * v.atk;
    if (p < r) continue;
    v.anim = 4;
    v.anim2 = static_cast<int16_t>(25 + rnd(25));
    dbgprint2("%s repells %s (%s repelled with %s)\n", monster[v.type].name, monster[unit[unr].type].name,
              weapon[w].name, weapon[vw].name);
    const int32_t m = getmaxmorale(unr) + openrollsum(6, 2);
    const int32_t t = openrollsum(6, 2) + 10 + (p - r);
    if (m <= t) {
      if (*result <= 0) *result = -1;
      return 1;
    }
    dbgprint2("morale negated repell\n");
    const int32_t s = getstr(vic) + openrollsum(6, 2) + weapon[vw].dmg;
    const int32_t q = getprot(unr) + openrollsum(6, 2);
    if (s > q) {
      dbgprint2("attacker damaged by repell\n");
      if (*result == 0) *result = -2;
      damage(unr, 1, ef_physical);
      if (unit[unr].hp <= 0) return 0;
    }
  }
  return 0;
}

// The victim's answers to a hit; the attacker's final weapon is w. 0 when
// the attack must end.
static int32_t retaliate(int32_t unr, int32_t vic, uint32_t noted, int32_t w) {
  unit_t& v = unit[vic];
  const int32_t len = weapon[w].len;
  if (noted & ub2_charged) {
    hitunit(vic, unr, 20, eff_damage, ef_shock | ef_an, 1, path_air);
    if (v.hp > 0) hitunit(vic, vic, 20, eff_damage, ef_shock | ef_an, 1, path_air);
    v.ben2 &= ~ub2_charged;
  }
  if (((noted & ub2_barbs) || abil(vic, ab_poisonarmor) > 0) && len <= 1)
    hitunit(vic, unr, 5, eff_poison, ef_poison | ef_an, 0, path_fire);
  if (v.hp <= 0) {
    const int32_t curse = abil(vic, ab_deathcurse);
    if (curse > 0) hitunit(vic, unr, ua_cursed, eff_afflict, ef_mrneg, curse, path_astral);
  } else if ((v.aff & ua_rusted) && rnd(100) < 50) {
    v.aff |= ua_brokenarmor;
  }
  if (noted & ub2_astralshield) {
    const int32_t ac = unit2com(unr);
    const int32_t s = (ac >= 0 ? getpathlevel(ac, path_astral) : 0) + 12 - 2 * len;
    if (s > 0) {
      hitunit(vic, unr, s, eff_paralyse, ef_nomindless | ef_mrneg | ef_an, 0, path_astral);
      if (abil(unr, ab_paralysed) > 0) return 0;
    }
  }
  const int32_t fs = abil(vic, ab_fireshield) - len;
  if (fs > 0) {
    hitunit(vic, unr, fs, eff_damage, ef_fire | ef_ap, 1, path_fire);
    if (unit[unr].hp <= 0) return 0;
  }
  const int32_t rot = abil(vic, ab_banefire) - len;
  if (rot > 0) {
    hitunit(vic, unr, rot, eff_damage, ef_ap, 1, path_death);
    if (unit[unr].hp <= 0) return 0;
    hitunit(vic, unr, ua_decaying, eff_afflict, ef_mrneg, 0, path_death);
  }
  return 1;
}

// After a blow: the weapons that always follow the last one used strike the
// whole area when they have one.
static void areachain(int32_t unr, int32_t x, int32_t y, int32_t last) {
  int32_t w = last;
  for (int32_t i = 0; i < maxchain && weapon[w].range == 0 && weapon[w].next < 0; i++) {
    w = -weapon[w].next;
    if (w <= 0 || w >= maxweapons) return;
    const weapon_t& n = weapon[w];
    if (n.aoe > 0) {
      dbgprint("NextWeapon %s has aoe %d anim %d %d\n", n.name, n.aoe, n.hitspr, n.hitdur);
      blastsqr(unr, x, y, n.dmg, n.aoe, n.effect, static_cast<int32_t>(n.flags), n.hitspr, n.hitdur, 1, -1);
      if (n.hitspr >= 0) tickallspr();
    }
  }
}

// The blows of one hit on vic: weapon w and the weapons it chains to (a
// positive link after harm, a negative one always), then once the fire
// blessing's strike of a blessed attacker whose god is a fire master. A kill
// of a thinking victim earns a Death gem to a commander with ability 134 and
// fewer than 30 gems. The last weapon struck with.
static int32_t hitchain(int32_t unr, int32_t vic, int32_t w, int32_t bonus, uint32_t sharp, int32_t ac, int32_t x,
                        int32_t y) {
  const unit_t& a = unit[unr];
  const unit_t& v = unit[vic];
  int32_t wc = w, h = 0;
  bool blessdone = false;
  for (int32_t link = 0; link < maxchain; link++) {
    const weapon_t& C = weapon[wc];
    if (v.hp > 0) {
      h = hitunit(unr, vic, C.dmg + bonus, C.effect, static_cast<int32_t>(C.flags | sharp), 1, -1);
      if (v.hp <= 0 && ac >= 0 && monster[v.type].mor != mor_mindless && abil(unr, ab_deathgem) > 0 &&
          totalgems(ac) < 30)
        com[ac].gems[path_death]++;
    }
    if (C.hitspr >= 0) addsqspr(x, y, C.hitspr, C.hitdur);
    bonus = 0;
    int32_t nx = 0;
    if (C.next > 0 && h > 0)
      nx = C.next;
    else if (C.next < 0 && -C.next < maxweapons && weapon[-C.next].aoe <= 0)
      nx = -C.next;
    if (nx <= 0 || nx >= maxweapons) {
      if (!blessdone && wc != wpn_blessstrike && wc != wpn_blessfire && isblessed(unr) &&
          godpathlevel(a.owner, path_fire) >= 9) {
        blessdone = true;
        nx = wpn_blessfire;
      } else {
        break;
      }
    }
    wc = nx;
  }
  return wc;
}

// One blow of weapon w at a random unit of the square: attack against
// defence, the charge bonus, repels, the hit's chain of weapons and the
// victim's answers. *last is the weapon struck with last. 0 when the attack
// must end (empty square, the attacker dead), else 1.
static int32_t blow(int32_t unr, int32_t x, int32_t y, int32_t w, int32_t ac, uint32_t sharp, int32_t* result,
                    int32_t* last) {
  unit_t& a = unit[unr];
  const weapon_t& W = weapon[w];
  const int32_t cnt = squareunitcount(x, y);
  if (cnt == 0) return 0;
  const int32_t vic = bg[x][y][rnd(cnt)];
  fatalif(vic < 0 || vic >= maxunits, "attackman: bad vic");
  unit_t& v = unit[vic];
  const int32_t att = getatt(unr) + openrollsum(6, 2) + W.att - a.fatigue / 20;
  int32_t def = getdef(vic, 1);
  if (W.flags & ef_noshield) def -= getshlddef(vic);
  def += openrollsum(6, 2) - 2 * v.atk - v.fatigue / 10;
  const int32_t r = getdef(unr, 1) + openrollsum(6, 2);
  int32_t bonus = 0;
  if ((W.flags & wf_charge) && !(a.ben2 & ub2_hascharged)) {
    bonus = getmaxap(unr, 1) / 3;
    a.ben2 |= ub2_hascharged;
  }
  const int32_t repelled = repel(unr, vic, w, r, result);
  if (a.hp <= 0) return 0;
  if (att > def && !repelled) {
    *result = std::max(*result, 0) + 1;
    const uint32_t noted = v.ben2;
    const int32_t wc = hitchain(unr, vic, w, bonus, sharp, ac, x, y);
    *last = wc;
    if (!retaliate(unr, vic, noted, wc)) return 0;
  }
  v.atk = static_cast<int8_t>(std::min(127, v.atk + 1));
  return a.hp > 0;
}

// The attacker's fatigue and experience, the defenders' passive defences,
// trampling, then each melee weapon's attacks (area weapons strike the
// square) with the chained area weapons after each. The hits; -1 or -2 when
// a repel stopped or hurt it before any hit.
int32_t atkman(int32_t unr, int32_t x, int32_t y) {
  fatalif(unr < 0 || unr > highestunit || unr >= maxunits, "atkman: bad unr");
  unit_t& a = unit[unr];
  fatalif(a.type < 0, "atkman: bad m1");
  if (!onfield(x, y)) return 0;
  a.fatigue = clamp16(static_cast<int64_t>(a.fatigue) + getenc(unr, 0));
  if (monster[a.type].mor != mor_mindless) a.xp = clamp16(static_cast<int64_t>(a.xp) + 1);
  const uint32_t sharp = (a.ben & ub_sharpness) ? ef_ap : 0;

  if (!passivedefences(unr, x, y)) return 0;
  if (trample(unr, x, y)) return 0;

  int32_t result = 0;
  const int32_t ac = unit2com(unr);
  for (int32_t k = 0; k < 10; k++) {
    const int32_t w = gmw(unr, k);
    if (w == 0) break;
    const weapon_t& W = weapon[w];
    int32_t n = W.range != 0 ? 0 : W.nratt;
    // A weapon of one use a battle (ammunition 1) is marked used in am3.
    if (W.ammo == 1 && n > 0) {
      if (a.am3 != 0)
        n = 0;
      else
        a.am3 = 1;
    }
    if (showbattle && n > 0 && W.sound >= 0) svc.playsound(W.sound, 255, 128, 0);
    for (int32_t i = 0; i < n; i++) {
      int32_t last = w;
      if (W.aoe > 0) {
        dbgprint2("Weapon %s has an aoe %d\n", W.name, W.aoe);
        blastsqr(unr, x, y, W.dmg, W.aoe, W.effect, static_cast<int32_t>(W.flags), W.hitspr, W.hitdur, 1, -1);
      } else if (!blow(unr, x, y, w, ac, sharp, &result, &last)) {
        return result;
      }
      areachain(unr, x, y, last);
    }
  }
  return result;
}
