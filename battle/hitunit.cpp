// hitunit, the one way an effect reaches a unit: the checks, the effect's
// value, the resistance and armour rolls, and each effect carried out.
#include "battle/damage.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/squads.h"
#include "core/tables.h"
#include "battle/damage_internal.h"
#include "battle/effects.h"
#include "battle/grid.h"
#include "battle/morale.h"
#include "battle/sprites.h"
#include "battle/state.h"
#include "battle/unitfx.h"

static constexpr uint32_t ub_sacred = ub_prophet;  // sacred: counts as blessed

// A kill for the attacker's commander when the victim is dead.
void creditkill(int32_t att, int32_t vic) {
  if (att < 0 || vic < 0 || att >= maxunits || vic >= maxunits) return;
  if (unit[vic].hp > 0) return;
  const int32_t c = unit2com(att);
  if (c >= 0) com[c].kills++;
}

// With flag and a dead victim, a failed magic resistance roll curses the
// attacker.
void bloodcurse(int32_t att, int32_t vic, int32_t flag) {
  if (!flag || att < 0 || vic < 0 || att >= maxunits || vic >= maxunits) return;
  if (unit[vic].hp > 0) return;
  const int32_t a = getmr(att) + openrollsum(6, 2);
  const int32_t b = openrollsum(6, 2) + 15;
  if (a < b) unit[att].aff |= ua_cursed;
}

static bool isundead(int32_t unr) { return (mon(unr).flags & mf_undead) != 0; }
static bool isdemon(int32_t unr) { return (mon(unr).flags & mf_demon) != 0; }

// Burning or numbness of a fire or cold blow, by a die of n.
static void burnornumb(int32_t vic, int32_t value, uint32_t flags, int32_t n) {
  unit_t& v = unit[vic];
  if (flags & ef_fire) {
    if (rnd(n) < value && canburn(vic)) v.aff |= ua_burning;
  } else if (flags & ef_cold) {
    if (rnd(n) < value && canfreeze(vic)) v.aff |= ua_frozen;
  }
}

// The harm of a damage-like effect, with kill credit and blood curse.
static void harm(int32_t att, int32_t vic, int32_t h, uint32_t flags, int32_t bc) {
  damage(vic, h, static_cast<int32_t>(flags));
  creditkill(att, vic);
  bloodcurse(att, vic, bc);
}

// Hit points + h, up to the type's base hit points.
static void heal(int32_t vic, int32_t h) {
  unit_t& v = unit[vic];
  const int32_t top = basehp(v.type);
  if (v.hp < top) v.hp = clamp16(std::min<int64_t>(top, static_cast<int64_t>(v.hp) + h));
  rosteradd(vic);
}

// Fatigue of eff_fatigue and eff_sizefatigue.
static void tire(int32_t vic, int32_t h) {
  unit_t& v = unit[vic];
  const int64_t f = static_cast<int64_t>(v.fatigue) + h;
  if (f > 200) {
    v.fatigue = 200;
    damage(vic, roll(2), 0);
  } else {
    v.fatigue = clamp16(f);
  }
}

// Drain life (kill drain with kill set: no healing from an inanimate
// victim): the victim tires and takes h, the drainer heals and rests by
// what was there to take; returns that amount, 0 for no drain.
static int32_t drain(int32_t att, int32_t vic, int32_t h, uint32_t flags, int32_t bc, bool kill) {
  if (att == vic || unit[att].hp <= 0) return 0;
  unit_t& v = unit[vic];
  const bool lifeless = (mon(vic).flags & mf_inanimate) != 0;
  const int32_t a = std::min<int32_t>(h, v.hp);
  v.fatigue = clamp16(std::min<int64_t>(200, static_cast<int64_t>(v.fatigue) + h / 2));
  damage(vic, h, static_cast<int32_t>(flags));
  unit_t& d = unit[att];
  if (d.hp > 0) {
    const int32_t cap = getmaxhp(att) * 3 / 2 + 10;
    if (d.hp < cap && (!kill || !lifeless))
      d.hp = clamp16(std::min<int64_t>(cap, static_cast<int64_t>(d.hp) + std::max(1, a / 2)));
    d.fatigue = clamp16(std::max<int64_t>(0, static_cast<int64_t>(d.fatigue) - 2 * a));
  }
  creditkill(att, vic);
  bloodcurse(att, vic, bc);
  dbgprint(kill ? "%d killdrained %d from %d\n" : "%d drained %d from %d\n", att, a, vic);
  return a;
}

// Enslave and charm: the victim changes sides where it stands (an enslaved
// commander loses its command); 1 when it did.
static int32_t takeover(int32_t att, int32_t vic, bool charm) {
  unit_t& v = unit[vic];
  if (v.ben2 & ben2_god) return 0;
  if (charm && (v.ben & ub_sacred)) return 0;
  const int32_t x = v.x, y = v.y;
  removefrombg(vic);
  if (!charm) {
    const int32_t c = unit2com(vic);
    if (c >= 0) {
      com[c].unr = -1;
      v.cnr = -1;
    }
  }
  v.owner = unit[att].owner;
  setsnr(vic, newsquadnr(v.owner));
  v.order = bo_hold;
  if (x >= 0) placeanywhere(vic, x, y);
  return 1;
}

// A duel with a commander of astral magic: a die plus the astral level
// each; the loser (both on a tie) takes h. 1 when fought.
static int32_t duel(int32_t att, int32_t vic, int32_t h, int32_t bc) {
  const int32_t vc = unit2com(vic);
  if (vc < 0 || getpathlevel(vc, path_astral) <= 0) return 0;
  const int32_t ac = unit2com(att);
  const int32_t a = roll(6) + (ac >= 0 ? getpathlevel(ac, path_astral) : 0);
  const int32_t b = roll(6) + getpathlevel(vc, path_astral);
  if (a >= b) harm(att, vic, h, 0, bc);
  if (a <= b) harm(vic, att, h, 0, bc);
  return 1;
}

// eff_battleench: battle enchantment value in the land (storm brings snow or
// rain, sharks restart their count); 1 when new.
static int32_t battleench(int32_t att, int32_t vic, int32_t value) {
  dbgprint2("Enchantment\n");
  const int32_t l = att >= 0 ? unit[att].lnr : unit[vic].lnr;
  const int32_t o = att >= 0 ? unit[att].owner : -1;
  if (findench(value, l, o) >= 0) {
    dbgprint2("unessecary enchantment\n");
    return 0;
  }
  if (value == ench_storm) {
    const int32_t vl = unit[vic].lnr;
    if (vl >= 0 && vl < maxlands && land[vl].scales[scale_cold] > 0)
      btlsnow = 1;
    else
      btlrain = 1;
  }
  if (value == ench_sharks) sharkround = 0;
  if (newench(value, l, att, 0) < 0) dbgprint("hitunit: out of ench\n");
  return 1;
}

// The index checks of hitunit; 1 when there is a living victim on a land.
static int32_t hitcheck(int32_t att, int32_t vic, int32_t value, int32_t effect) {
  fatalif(vic >= maxunits, "hitunit: bad vic");
  fatalif(att >= maxunits, "hitunit: bad unr");
  if (vic < 0 || effect == 0) return 0;
  const unit_t& v = unit[vic];
  fatalif(v.type < 0 || v.type >= maxmonsters, "hitunit: bad m");
  if (v.hp <= 0 || v.lnr < 0) return 0;
  fatalif(effect == eff_drain && att < 0, "drain without drainer");
  fatalif(effect == eff_killdrain && att < 0, "killdrain without drainer");
  fatalif(effect == eff_duel && att < 0, "duel without dueler");
  fatalif(effect == eff_enslave && (att < 0 || att > highestunit), "eff_enslave: no enslaver");
  fatalif(effect == eff_charm && (att < 0 || att > highestunit), "eff_charm: no enslaver");
  fatalif(effect == eff_polymorph && (value < 0 || value >= maxmonsters), "hitunit: bad m");
  return 1;
}

// The victim's protection against the blow: halved by armour piercing, 0
// when negated.
static int32_t blowprot(int32_t vic, uint32_t flags) {
  int32_t prot = getprot(vic);
  if (flags & ef_ap) prot /= 2;
  if (flags & ef_an) prot = 0;
  return prot;
}

// The effect's value against the victim before any roll: 999 for the state
// effects, the attacker's strength, the size and kind multipliers and the
// resistances; 0 where the flags leave the victim out.
static int64_t effectvalue(int32_t att, int32_t vic, const monster_t& vm, int32_t value, int32_t effect,
                           uint32_t flags, int32_t attside) {
  const unit_t& v = unit[vic];
  int64_t x = value;
  const bool stateeffect = effect == eff_fear || effect == eff_enchant || effect == eff_afflict ||
                           effect == eff_returnhome || effect == eff_hearten || effect == eff_enchant2 ||
                           effect == eff_duel || effect == eff_polymorph || effect == eff_battleench ||
                           (effect >= eff_grantfirst && effect <= eff_grantlast);
  if (stateeffect) x = 999;
  if ((flags & ef_str) && att >= 0) x += getstr(att);
  if ((flags & ef_sacred) && !(vm.flags & mf_holy) && !(v.ben & ub_sacred)) x = 0;
  if (att >= 0) {
    if (effect == eff_vslarger && vm.size > mon(att).size) x *= 3;
    if (effect == eff_vssmaller && vm.size < mon(att).size) x *= 2;
  }
  static const struct {
    uint32_t flag;
    int32_t ab;
  } resist[] = {{ef_poison, ab_poisonres}, {ef_fire, ab_fireres}, {ef_cold, ab_coldres},
                {ef_shock, ab_shockres}};
  for (const auto& r : resist) {
    if (!(flags & r.flag)) continue;
    const int32_t rv = abil(vic, r.ab);
    if (rv != 0) x -= rv * x / 100;
  }
  if ((flags & ef_nomindless) && vm.mor == mor_mindless) x = 0;
  if ((flags & ef_nowater) && canenterwater(vic)) x = 0;
  if (effect == eff_holyfire && (isundead(vic) || isdemon(vic))) x *= 3;
  if (effect == eff_moon && (vm.flags2 & mf2_magicbeing)) x *= 2;
  if (effect == eff_shatter && !(vm.flags & mf_inanimate)) x = 0;
  if ((flags & ef_notundead) && isundead(vic)) x = 0;
  if ((flags & ef_onlyundead) && !isundead(vic)) x = 0;
  if ((flags & ef_undeaddemon) && !isundead(vic) && !isdemon(vic)) x = 0;
  if ((flags & ef_noinanimate) && (vm.flags & mf_inanimate)) x = 0;
  if ((flags & ef_magicbeing) && !(vm.flags2 & mf2_magicbeing)) x = 0;
  if ((flags & ef_enemies) && v.owner == attside) x = 0;
  if ((flags & ef_friends) && v.owner != attside) x = 0;
  return x;
}

// The magic resistance rolls (hard and easy) and the dodge roll, each drawn
// when its flag is set; 1 when any of them negates the effect.
static int32_t resisted(int32_t att, int32_t vic, int64_t x, int32_t effect, uint32_t flags, int32_t pen,
                        int32_t path) {
  int32_t negated = 0;
  const int32_t vc = unit2com(vic);
  const int32_t pathcut = (path >= 0 && vc >= 0) ? getpathlevel(vc, path) / 2 : 0;
  if (flags & ef_mrneg) {
    const int32_t p = pen + 11 - pathcut;
    const int32_t mr = getmr(vic);
    dbgprint2("  spec_mr pen %d mr %d (unr %d vic %d dmg %d eff %d)\n", p, mr, att, vic,
              static_cast<int32_t>(x), effect);
    const int32_t a = openrollsum(6, 2) + p;
    const int32_t b = mr + openrollsum(6, 2);
    if (a < b) {
      negated = 1;
      dbgprint2("   resisted\n");
    }
  }
  if (flags & ef_mreasy) {
    const int32_t p = pen + 7 - pathcut;
    const int32_t a = openrollsum(6, 2) + p;
    const int32_t b = getmr(vic) + openrollsum(6, 2);
    if (a < b) negated = 1;
  }
  if (flags & ef_dodge) {
    if (openrollsum(6, 3) < getdef(vic, 0)) negated = 1;
  }
  return negated;
}

// The armour roll: the harm of value x through protection prot (a tired
// victim rolls lower, a poor roll halves prot); 1 at least for x > 0, and
// within 0..1000000.
static int32_t harmroll(const unit_t& v, int32_t prot, int64_t x) {
  int32_t r = openrollsum(6, 2) - v.fatigue / 15;
  if (r <= 2) {
    prot /= 2;
    if (r < 0) r = 0;
  }
  prot = std::max(0, prot + r);
  int64_t h64;
  if (x > 0) {
    h64 = x + openrollsum(6, 2) - prot;
    if (h64 == 0) h64 = 1;
  } else {
    h64 = x;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(h64, 0, 1000000));
}

// A victim with damage shift may turn the harm h > 0 of a damaging effect
// back on a present attacker (magic resistance roll); the harm left.
static int32_t damageshift(int32_t att, int32_t vic, int32_t h, int32_t effect) {
  const int32_t shift = abil(vic, ab_bloodvengeance);
  if (shift > 0 && att >= 0 && unit[att].lnr >= 0 && unit[att].hp >= 0 &&
      (effect == eff_damage || effect == eff_holyfire || effect == eff_killdrain || effect == eff_drain ||
       effect == eff_killraise)) {
    const int32_t a = getmr(att) + openrollsum(6, 2);
    const int32_t b = openrollsum(6, 2) + 11 + shift;
    if (a <= b) {
      dbgprint2("damage shift negated %d pnts of dmg\n", h);
      hitunit(vic, att, h, eff_damage, ef_an, 1, path_blood);
      h = 0;
      unitvisfx(att, 216);
    }
  }
  return h;
}

// eff_enchant: bits into ben (a blessing from an astral god brings twist fate);
// the stronger natural protection replaces the weaker, and undead not of a
// holy type lose the blessing.
static void addben(int32_t vic, const monster_t& vm, int32_t value) {
  unit_t& v = unit[vic];
  const uint32_t bits = static_cast<uint32_t>(value);
  if ((bits & ub_blessed) && !isblessed(vic) && godpathlevel(v.owner, path_astral) >= 9) v.ben2 |= ub2_twistfate;
  v.ben |= bits;
  const uint32_t now = v.ben;
  if (now & (ub_natprot15 | ub_natprot20)) v.ben &= ~ub_natprot10;
  if (now & ub_natprot20) v.ben &= ~ub_natprot15;
  if (isundead(vic) && !(vm.flags & mf_holy)) v.ben &= ~ub_blessed;
}

// eff_afflict: bits into aff (a second lost eye blinds); a lost arm needs a
// hand slot. 1 when it took hold.
static int32_t addaff(int32_t vic, int32_t value) {
  unit_t& v = unit[vic];
  const uint32_t bits = static_cast<uint32_t>(value);
  if ((bits & ua_losteye) && (v.aff & ua_losteye)) v.aff |= ua_blind;
  if (bits == ua_lostarm) {
    if (nbrofslots(v.type, slot_hand) <= 0) return 0;
  }
  v.aff |= bits;
  return 1;
}

// eff_teleport: off the field and placed near a random square.
static void teleport(int32_t vic) {
  removefrombg(vic);
  const int32_t nx = 1 + rnd(bgw - 2);
  const int32_t ny = 1 + rnd(bgh - 2);
  placeanywhere(vic, nx, ny);
}

// eff_unholytouch: harm, disease and blindness, not on holy units of the
// attacker's own side; 1 when it struck.
static int32_t unholytouch(int32_t vic, const monster_t& vm, int32_t h, uint32_t flags, int32_t attside) {
  unit_t& v = unit[vic];
  if (v.owner == attside && (vm.flags & mf_holy)) return 0;
  damage(vic, h, static_cast<int32_t>(flags));
  if (rnd(100) < 20) v.aff |= ua_diseased;
  if (rnd(100) < 20) v.aff |= ua_blind;
  return 1;
}

// eff_paralyse: paralysis by the harm beyond the victim's size, hurting one
// already paralysed; 1 when it took hold.
static int32_t paralyse(int32_t vic, const monster_t& vm, int32_t h) {
  const int32_t p = (h - vm.size) / 2;
  if (p < 1) return 0;
  const int32_t q = std::min(p, abil(vic, ab_paralysed));
  addunitfx(vic, ab_paralysed, p, 0);
  if (q >= 2) damage(vic, std::min(q / 2, 5), 0);
  return 1;
}

// eff_streamoflife: death with a chance of h%, else healing; either way berserk
// strength.
static void streamoflife(int32_t att, int32_t vic, int32_t h, int32_t bc) {
  if (rnd(100) < h) {
    harm(att, vic, 999, 0, bc);
  } else {
    heal(vic, h);
  }
  unit[vic].ben |= ub_berserk | ub_strength4;
}

// eff_killraise: harm, and a victim it kills rises for the attacker as its
// Soulless form where it stood; the harm.
static int32_t killandraise(int32_t att, int32_t vic, int32_t h, uint32_t flags, int32_t bc) {
  unit_t& v = unit[vic];
  const int32_t t = soullessform(vic);
  const int32_t l = v.lnr, sx = v.x, sy = v.y;
  damage(vic, h, static_cast<int32_t>(flags));
  if (v.hp <= 0 && att >= 0 && t >= 0) {
    dbgprint("%d killandraised %d\n", att, vic);
    const int32_t o = unit[att].owner;
    const int32_t n = newunits(t, o, 1, l, newsquadnr(o));
    if (n >= 0) {
      unit[n].order = bo_hold;
      if (sx >= 0) placeanywhere(n, sx, sy);
    }
  }
  creditkill(att, vic);
  bloodcurse(att, vic, bc);
  return h;
}

// Carries out a state effect with harm h > 0 (fear, enchantments and
// afflictions, moves, changes of side or type, and abilities); 1 when it
// took hold, 0 for none or an unknown effect.
static int32_t stateeffect(int32_t att, int32_t vic, const monster_t& vm, int32_t value, int32_t effect,
                           uint32_t flags, int32_t h, int32_t bc, int32_t attside) {
  unit_t& v = unit[vic];
  switch (effect) {
    case eff_fear:
      moraleloss(vic, rollsum(6, 3) + value);
      return 1;
    case eff_reinvigorate:
      v.fatigue = clamp16(std::max<int64_t>(0, static_cast<int64_t>(v.fatigue) - h));
      return 1;
    case eff_enchant:
      addben(vic, vm, value);
      return 1;
    case eff_afflict: return addaff(vic, value);
    case eff_returnhome:
      dbgprint("unr %d returning\n", vic);
      sendhome(vic);
      return 1;
    case eff_hearten:
      v.mor = static_cast<int8_t>(std::max(0, v.mor - value));
      return 1;
    case eff_teleport:
      teleport(vic);
      return 1;
    case eff_enchant2:
      v.ben2 |= static_cast<uint32_t>(value);
      return 1;
    case eff_duel: return duel(att, vic, h, bc);
    case eff_enslave: return takeover(att, vic, false);
    case eff_charm: return takeover(att, vic, true);
    case eff_polymorph:
      if (v.type != value) {
        v.type = static_cast<int16_t>(value);
        v.hp = clamp16(getmaxhp(vic));
        rosteradd(vic);
      }
      return 1;
    case eff_unholytouch: return unholytouch(vic, vm, h, flags, attside);
    case eff_paralyse: return paralyse(vic, vm, h);
    case eff_weaken:
      addunitfx(vic, ab_strength, -value, 1);
      return 1;
    case eff_streamoflife:
      streamoflife(att, vic, h, bc);
      return 1;
    default: break;
  }
  if (effect >= eff_grantfirst && effect <= eff_grantlast) {
    addunitfx(vic, value, effect - 99, 0);
    return 1;
  }
  return 0;
}

// Carries out the effect with harm h > 0; vm is the victim's type as the
// blow was weighed. The harm effects return the harm (drained, healed)
// done, the rest go to stateeffect.
static int32_t applyeffect(int32_t att, int32_t vic, const monster_t& vm, int32_t value, int32_t effect,
                           uint32_t flags, int32_t h, int32_t bc, int32_t attside) {
  unit_t& v = unit[vic];
  switch (effect) {
    case eff_damage:
    case eff_holyfire:
    case eff_moon:
    case eff_shatter:
      burnornumb(vic, value, flags, 25);
      harm(att, vic, h, flags, bc);
      return h;
    case eff_vslarger:
    case eff_vssmaller:
      harm(att, vic, h, flags, bc);
      return h;
    case eff_sizefatigue:
      if (vm.size > 2) h = 2 * h / vm.size;
      [[fallthrough]];
    case eff_fatigue:
      burnornumb(vic, value, flags, 100);
      tire(vic, h);
      return h;
    case eff_drain: return drain(att, vic, h, flags, bc, false);
    case eff_killdrain: return drain(att, vic, h, flags, bc, true);
    case eff_poison:
      v.psn = static_cast<int8_t>(std::clamp<int64_t>(static_cast<int64_t>(v.psn) + h, 0, 100));
      return h;
    case eff_heal: {
      const int32_t before = v.hp;
      heal(vic, h);
      return v.hp > before ? h : 0;
    }
    case eff_killraise: return killandraise(att, vic, h, flags, bc);
    default: return stateeffect(att, vic, vm, value, effect, flags, h, bc, attside);
  }
}

// The checks, the effect's value, the resistance and armour rolls, damage
// shift and the blood curse flag, then the effect itself.
int32_t hitunit(int32_t att, int32_t vic, int32_t value, int32_t effect, int32_t flagword, int32_t pen,
                int32_t path) {
  const uint32_t flags = static_cast<uint32_t>(flagword);
  if (!hitcheck(att, vic, value, effect)) return 0;
  const unit_t& v = unit[vic];
  const monster_t& vm = mon(vic);
  const int32_t attside = att >= 0 ? unit[att].owner : -1;
  const int32_t prot = blowprot(vic, flags);
  int64_t x = effectvalue(att, vic, vm, value, effect, flags, attside);
  if (resisted(att, vic, x, effect, flags, pen, path)) x = 0;
  int32_t h = harmroll(v, prot, x);
  if (h > 0) h = damageshift(att, vic, h, effect);
  const int32_t bc = (h > 0 && isblessed(vic) && godpathlevel(v.owner, path_blood) >= 9) ? 1 : 0;
  if (effect == eff_battleench) return battleench(att, vic, value);
  if (h <= 0) return 0;
  return applyeffect(att, vic, vm, value, effect, flags, h, bc, attside);
}
