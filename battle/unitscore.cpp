// Unit scores: the value for the caster's side of a spell striking one
// unit, from what is asked about the unit once per scoring pass.
#include "battle/spellscore.h"

#include <algorithm>
#include <cstring>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/numeric.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "tablerows.h"
#include "battle/damage.h"
#include "battle/effects.h"
#include "battle/setup.h"
#include "battle/spellcast.h"
#include "battle/spellscore_internal.h"
#include "battle/state.h"

// ---- unit facts within a pass ---------------------------------------------------

// What the unit scores ask about a unit, kept for one scoring pass: the
// units do not change while spells are weighed, and most of these values
// walk the unit's items and abilities.
enum factnr { f_prot, f_fire, f_cold, f_poison, f_shock, f_para, f_regen, f_blind, f_fireshield, f_burn,
              f_water, f_com, nfacts };
struct unitfacts_t {
  uint32_t stamp;
  uint32_t have;
  int32_t v[nfacts];
};
static unitfacts_t unitfacts[maxunits];
void clearunitfacts() { std::memset(unitfacts, 0, sizeof unitfacts); }

// Fact f of unit unr, asked of the unit.
static int32_t computefact(int32_t unr, int32_t f) {
  switch (f) {
    case f_prot: return getprot(unr);
    case f_fire: return getunitfx(unr, ab_fireres, 1);
    case f_cold: return getunitfx(unr, ab_coldres, 1);
    case f_poison: return getunitfx(unr, ab_poisonres, 1);
    case f_shock: return getunitfx(unr, ab_shockres, 1);
    case f_para: return getunitfx(unr, ab_paralysed, 1);
    case f_regen: return getunitfx(unr, ab_regen, 1);
    case f_blind: return getunitfx(unr, ab_blind, 1);
    case f_fireshield: return getunitfx(unr, ab_fireshield, 1);
    case f_burn: return canburn(unr);
    case f_water: return canenterwater(unr);
    case f_com: return unit2com(unr);
    default: return 0;
  }
}

// Fact f of unit unr, kept for the scoring pass.
static int32_t fact(int32_t unr, int32_t f) {
  if (scoringdepth == 0) return computefact(unr, f);
  unitfacts_t& t = unitfacts[unr];
  if (t.stamp != passstamp) {
    t.stamp = passstamp;
    t.have = 0;
  }
  const uint32_t bit = 1u << f;
  if (!(t.have & bit)) {
    t.v[f] = computefact(unr, f);
    t.have |= bit;
  }
  return t.v[f];
}

// The caster's level in a path, kept for the pass.
static int32_t casterlevel(int32_t cnr, int32_t path) {
  static uint32_t stamp = 0;
  static int32_t lastcnr = -1, lastpath = -1, lastlevel = 0;
  if (scoringdepth > 0 && stamp == passstamp && lastcnr == cnr && lastpath == path) return lastlevel;
  lastlevel = getpathlevel(cnr, path);
  lastcnr = cnr;
  lastpath = path;
  stamp = scoringdepth > 0 ? passstamp : 0;
  return lastlevel;
}

// ---- spellunitscore ------------------------------------------------------------

// Effects whose damage is a mask or a number, not scaled by level.
static bool masknoscale(int32_t e) {
  return e == eff_summon || e == eff_enchant || e == eff_afflict || e == eff_summoncom || e == eff_enchant2 ||
         e == eff_horror || e == eff_edgesummon;
}

struct unitctx {
  int32_t cnr, cu, vic, s, hp, basehp, prot, lvl, land;
  int64_t w1, w2;
  const unit_t* v;
  const monster_t* m;
};

// Whether the victim is a mage commander.
static bool vicmage(const unitctx& c) {
  const int32_t vc = fact(c.vic, f_com);
  return vc >= 0 && ismage(vc);
}

// Value for the caster's side of the affliction bits of mask given to the
// victim: the sum of the bits' terms.
static int64_t affscore(const unitctx& c, uint32_t mask) {
  const int64_t s = c.s, hp = c.hp, prot = c.prot;
  const bool undead = c.m->flags & mf_undead;
  const bool slave = c.v->type == MON_BLOOD_SLAVE;
  struct term {
    uint32_t bit;
    int64_t value;
  };
  const term terms[] = {
      {ua_diseased, undead ? 0 : -s * hp},
      {ua_cursed, slave ? 0 : -s * hp},
      {ua_plague, -10 * s * hp},
      {ua_stonecurse, slave ? 0 : -3 * s * hp},
      {ua_entangled, -2 * s * hp},
      {ua_confused, -7 * s * hp},
      {ua_decaying, -7 * s * hp},
      {ua_brokenarmor, -2 * s * prot},
      {ua_rusted, -s * prot},
      {ua_blind, -5 * s * hp},
      {ua_chestwound, -2 * s * hp},
      {ua_horrormark, -s * hp},
      {ua_earthgrip, 0},
      {ua_firebonds, -3 * s * hp},
      {ua_fettered, -2 * s * hp},
      {ua_slimed, -s * hp},
      {ua_burning, -3 * s * prot},
      {ua_frozen, -(prot + hp) * s},
  };
  int64_t score = 0;
  for (const term& t : terms) {
    if (!(mask & t.bit)) continue;
    if (t.bit == ua_earthgrip) score += getstr(c.vic) < 16 ? -4 * s * hp : -2 * s * hp;
    else score += t.value;
  }
  return score;
}

// A resistance ben bit: worth most where an enchantment of its element
// rules the land (ench1, or ench2 when 0 or more), less where an enemy
// threat of it is present, 0 for a victim already resisting above 50%.
static int64_t resistterm(const unitctx& c, int32_t f, int64_t mult, int32_t ench1, int32_t ench2,
                          uint32_t mflags, uint32_t benmask, uint32_t ben2mask, int32_t fx, int32_t path) {
  if (fact(c.vic, f) > 50) return 0;
  const int64_t s = c.s, hp = c.hp, w1 = c.w1, w2 = c.w2;
  const int32_t land = c.land;
  if (findench(ench1, land, -1) >= 0 || (ench2 >= 0 && findench(ench2, land, -1) >= 0))
    return mult * hp * s * w2 * w1;
  if (threatinland(unit[c.cu].owner, land, mflags, benmask, ben2mask, fx, path) == 1) return hp * s * w2 * w1;
  return s;
}

// A skin ben bit (none under a stronger skin or invulnerability): much for
// a type of protection below limit (k x hit points), little above (alt).
static int64_t skinterm(const unitctx& c, bool covered, int32_t limit, int64_t k, int64_t alt) {
  if (covered) return 0;
  const int64_t s = c.s, hp = c.hp, w1 = c.w1, w2 = c.w2;
  return (c.m->prot < limit ? k * hp : std::max<int64_t>(1, alt)) * s * w2 * w1;
}

// The value of one ben bit of the mask for the victim; 0 where it brings
// nothing.
static int64_t benterm(const unitctx& c, uint32_t mask, uint32_t bit) {
  const unit_t& v = *c.v;
  const int64_t s = c.s, hp = c.hp, w1 = c.w1, w2 = c.w2, bhp = c.basehp;
  const int32_t land = c.land, vo = v.owner;
  const bool invuln = v.ben2 & ub2_prot30;
  const bool iron = v.ben & ub_natprot20;
  const bool stone = v.ben & ub_natprot15;
  switch (bit) {
    case ub_blessed: return isblessed(c.vic) ? 0 : s * hp * w1;
    case ub_luck: return 4 * hp * s * w2 * w1;
    case ub_precision:
      if (v.fatigue >= 71) return 1;
      if (vicmage(c) && v.fatigue < 70) return 30 * s * w1;
      return 5 * s * w1;
    case ub_airshield:
      if (isstorm(land)) return (hp / 2) * s * w2 * w1;
      if (enemymissiles(vo, land) == 1) return 4 * hp * s * w2 * w1;
      return s;
    case ub_natprot10: return skinterm(c, stone || iron || invuln, 8, 2, hp / 10);
    case ub_natprot15: return skinterm(c, iron || invuln, 13, 4, hp / 2);
    case ub_natprot20: return skinterm(c, invuln, 17, 8, 2 * hp);
    case ub_regen: return fact(c.vic, f_regen) < 100 ? 3 * bhp * s * w1 : 0;
    case ub_armor3: return invuln ? 0 : (hp + 2 * c.prot) * s * w1;
    case ub_strength4: return hp * s * w1;
    case ub_berserk: {
      const int32_t vc = fact(c.vic, f_com);
      return (vc < 0 || !iscaster(vc)) ? 3 * hp * s * w1 : 0;
    }
    case ub_paintransfer: {
      const int32_t vc = fact(c.vic, f_com);
      const int64_t slaves = vc >= 0 ? nofslaves(vc) : 0;
      return std::max<int64_t>(1, 3 * slaves - 15) * s * w2 * w1;
    }
    case ub_poisonres:
      return resistterm(c, f_poison, 3, ench_foulvapors, -1, 0, 0, 0, ab_poisoncloud, path_nature);
    case ub_fireres:
      return resistterm(c, f_fire, 4, ench_heatfromhell, ench_firestorm, mf_heat, 0, ub2_fireshield,
                        ab_fireshield, path_fire);
    case ub_shockres: return resistterm(c, f_shock, 4, ench_wrathfulskies, -1, 0, 0, 0, 0, path_air);
    case ub_coldres: return resistterm(c, f_cold, 4, ench_gripofwinter, -1, 0, ub_noburn, 0, 0, path_water);
    case ub_noburn:
      if (enemykindratio(vo, land, mf_coldres, ub_coldres) != 0) return 1;
      return ownkindratio(vo, land, mf_coldres, ub_coldres) == 0 ? (hp * s) / 2 : 4 * hp * s * w1;
    case ub_commaster: return (mask & ub_comslave) ? 0 : 2;
    case ub_comslave: return (mask & ub_commaster) ? 0 : 1;
    case ub_flying: return (c.m->flags & mf_flying) ? 0 : 1;
    case ub_quickness: return 15 * hp * s * w2 * w1;
    case ub_sharpness: return gmw(c.vic, 0) > 0 ? (getatt(c.vic) + hp) * s * w1 : 0;
    case ub_astralweapon:
      return gmw(c.vic, 0) > 0 ? (hp + 2 * static_cast<int64_t>(getatt(c.vic))) * s * w1 : 0;
    case ub_lifeafterdeath: return 60 * s;
    case ub_avenger: return 5 * hp * s * w1;
    case ub_flamingarrows: return getrangedweapon(c.vic, 0) > 0 ? 2 * hp * s * w1 : 0;
    case ub_mrboost: return enemycasters(vo, land) == 1 ? hp * s * w2 * w1 : 2 * s * w2 * w1;
    case ub_ethereal: return (c.m->flags & mf_ethereal) ? 0 : 10 * hp * s * w2 * w1;
    default: return 0;
  }
}

// The order in which the ben bits are weighed.
static const uint32_t benorder[] = {
    ub_blessed,    ub_luck,         ub_precision,    ub_airshield,   ub_natprot10,      ub_natprot15,
    ub_natprot20,  ub_regen,        ub_armor3,       ub_strength4,   ub_berserk,        ub_paintransfer,
    ub_poisonres,  ub_fireres,      ub_shockres,     ub_coldres,     ub_noburn,         ub_commaster,
    ub_comslave,   ub_flying,       ub_quickness,    ub_sharpness,   ub_astralweapon,   ub_lifeafterdeath,
    ub_avenger,    ub_flamingarrows, ub_mrboost,     ub_ethereal};

// Value for the caster's side of the ben bits of mask given to the victim:
// the sum of the bits' terms in their order, the sum so far halved after
// the slave bit at level 1.
static int64_t benscore(const unitctx& c, uint32_t mask) {
  int64_t score = 0;
  for (uint32_t bit : benorder) {
    if (!(mask & bit)) continue;
    score += benterm(c, mask, bit);
    if (bit == ub_paintransfer && c.lvl == 1) score = (score + 1) / 2;
  }
  return score;
}

// The term of the shield bits by hit points and protection.
static int64_t shieldterm(const unitctx& c) {
  const int64_t hp = c.hp, prot = c.prot;
  return std::max<int64_t>(1, 7 * std::max<int64_t>(7 * (hp - 6), prot - 3)) * c.s * c.w1;
}

// Value for the caster's side of the ben2 bits of mask given to the
// victim: the bits' terms in their order (the mage bit on a non-mage
// wipes the sum so far).
static int64_t ben2score(const unitctx& c, uint32_t mask) {
  const int64_t s = c.s, hp = c.hp, w1 = c.w1, w2 = c.w2, bhp = c.basehp;
  static const uint32_t order[] = {
      ub2_twistfate, ub2_prot30,       ub2_allpaths,    ub2_drainaura,  ub2_charged,   ub2_fireshield,
      ub2_astralshield, ub2_seadef,    ub2_mistform,    ub2_haste,      ub2_hellpower, ub2_fireboost,
      ub2_waterboost, ub2_earthboost,  ub2_regen,       ub2_stormboost, ub2_natureboost, ub2_frenzy,
      ub2_fear,      ub2_pyre,         ub2_mirror};
  int64_t score = 0;
  for (uint32_t bit : order) {
    if (!(mask & bit)) continue;
    switch (bit) {
      case ub2_twistfate: score += 15 * s * w2 * w1; break;
      case ub2_prot30: score += std::min<int64_t>(45000, 50 * hp * s * w2 * w1); break;
      case ub2_allpaths:
        if (vicmage(c)) score += 25 * s * w2 * w1;
        else score = 0;
        break;
      case ub2_drainaura:
        if (enemiesnear(c.vic, 2) == 0 && friendsnear(c.vic, 2) > 0) score += s;
        else score += 9 * hp * s * w2 * w1;
        break;
      case ub2_charged: score += 30 * s; break;
      case ub2_fireshield:
        if (fact(c.vic, f_fireshield) <= 0) {
          const int32_t r = enemykindratio(c.v->owner, c.land, mf_fireres, 0);
          if (r == 2) score += s;
          else if (r == 1) score += hp * s * w1;
          else score += shieldterm(c);
        }
        break;
      case ub2_astralshield: score += shieldterm(c); break;
      case ub2_seadef: score += 3 * hp * s * w1; break;
      case ub2_mistform: score += 5 * hp * s * w1; break;
      case ub2_haste: score += ((hp + 1) * s * w1) / 2; break;
      case ub2_hellpower: score += hp * s * w1; break;
      case ub2_fireboost:
      case ub2_waterboost: score += 20 * s * w2 * w1; break;
      case ub2_earthboost: score += 30 * s * w2 * w1; break;
      case ub2_regen: score += 4 * bhp * s * w1; break;
      case ub2_stormboost:
        if (findench(ench_storm, c.land, -1) >= 0 || findench(ench_perpetualstorm, -1, -1) >= 0)
          score += 20 * s * w2 * w1;
        break;
      case ub2_natureboost: score += 10 * hp * s * w1; break;
      case ub2_frenzy: score += hp * s * w1; break;
      case ub2_fear: score += 4 * hp * s * w1; break;
      case ub2_pyre: score += 150 * s * w1; break;
      case ub2_mirror: score += std::max<int64_t>(5, 50 - hp) * s * w1; break;
      default: break;
    }
  }
  return score;
}

// The caster's level, the effect and its damage for spellnr.
spellctx makespellctx(int32_t cnr, int32_t cu, int32_t spellnr, int32_t round) {
  const spell_t& sp = spell[spellnr];
  spellctx k;
  k.cnr = cnr;
  k.cu = cu;
  k.round = round;
  k.sp = &sp;
  k.fl = sp.flags;
  k.owner = unit[cu].owner;
  k.lvl = casterlevel(cnr, sp.path[0]);
  k.above = k.lvl - sp.pathlevel[0];
  k.e = sp.effect % 1000;  // a cloud's own effect (eff_cloudstep)
  k.d = masknoscale(k.e) ? sp.damage : scaledvalue(sp.damage, k.lvl);
  return k;
}

// unitscore with the checks of the caster, the unit and the spell.
int32_t spellunitscore(int32_t cnr, int32_t spellnr, int32_t unr, int32_t round) {
  fatalif(cnr < 0 || cnr >= maxcoms, "spellunitscore: bad cnr");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu >= maxunits, "spellunitscore: bad unr");
  fatalif(unr < 0 || unr >= maxunits, "spellunitscore: bad vic");
  fatalif(spellnr < 0 || spellnr >= maxspells, "spellunitscore: bad spell");
  return unitscore(makespellctx(cnr, cu, spellnr, round), unr);
}

// A unit that flees or routs.
static bool routing(const unit_t& v) { return v.order == bo_routed || v.order == bo_retreat; }

// The unit's side (1 the caster's, -1 another), hit points and the round's
// weights (early rounds count double, the caster itself twice in them).
static unitctx makeunitctx(const spellctx& k, int32_t unr) {
  const unit_t& v = unit[unr];
  const monster_t& m = monster[v.type];
  unitctx c;
  c.cnr = k.cnr;
  c.cu = k.cu;
  c.vic = unr;
  c.v = &v;
  c.m = &m;
  c.s = v.owner == k.owner ? 1 : -1;
  c.hp = v.hp;
  c.basehp = m.hp;
  c.prot = 0;  // set once the unit is still in question
  c.lvl = k.lvl;
  c.land = btlland;
  if (k.round == 0 || k.round == 1) {
    c.w1 = (2 - k.round) * 2;
    c.w2 = unr == k.cu ? 2 : 1;
  } else {
    c.w1 = c.w2 = 1;
  }
  return c;
}

// Whether the spell cannot touch the unit: the wrong side, or a flag, a
// resistance above 70 or a state that leaves it out (the cheapest tests
// first).
static bool immune(const spellctx& k, const unitctx& c) {
  const uint32_t fl = k.fl;
  const int32_t unr = c.vic, e = k.e;
  const spell_t& sp = *k.sp;
  const unit_t& v = *c.v;
  const monster_t& m = *c.m;
  const bool undead = m.flags & mf_undead, demon = m.flags & mf_demon;
  const bool inanimate = m.flags & mf_inanimate, magicbeing = m.flags2 & mf2_magicbeing;
  if ((fl & ef_friends) && c.s == -1) return true;
  if ((fl & ef_enemies) && c.s == 1) return true;
  bool immune = false;
  if ((fl & ef_sacred) && !(m.flags & mf_holy) && !(v.ben & ub_prophet)) immune = true;
  if ((fl & ef_fire) && fact(unr, f_fire) > 70) immune = true;
  if ((fl & ef_cold) && fact(unr, f_cold) > 70) immune = true;
  if ((fl & ef_poison) && fact(unr, f_poison) > 70) immune = true;
  if ((fl & ef_shock) && fact(unr, f_shock) > 70) immune = true;
  if ((fl & ef_nomindless) && m.mor == mor_mindless) immune = true;
  if ((fl & ef_onlyundead) && !undead) immune = true;
  if ((fl & ef_undeaddemon) && !undead && !demon) immune = true;
  if ((fl & ef_notundead) && undead) immune = true;
  if ((fl & ef_noinanimate) && inanimate) immune = true;
  if ((fl & ef_magicbeing) && !magicbeing) immune = true;
  if ((fl & ef_nowater) && fact(unr, f_water)) immune = true;
  if (e == eff_fatigue && m.enc == 0) immune = true;
  if (e == eff_afflict && sp.damage == static_cast<int32_t>(ua_burning) && !fact(unr, f_burn)) immune = true;
  if (e == eff_afflict && sp.damage == static_cast<int32_t>(ua_blind) && fact(unr, f_blind) > 0) immune = true;
  if (e == eff_enslave && (v.ben2 & ben2_god)) immune = true;
  if (e == eff_charm && ((v.ben2 & ben2_god) || (v.ben & ub_prophet))) immune = true;
  return immune;
}

// The spell's damage against this unit: the kind multipliers of holy fire
// and moon damage, 0 where the effect cannot work on it.
static int64_t effectdamage(const spellctx& k, const unitctx& c) {
  const unit_t& v = *c.v;
  const monster_t& m = *c.m;
  int64_t d = k.d;
  switch (k.e) {
    case eff_holyfire:
      if ((m.flags & mf_undead) || (m.flags & mf_demon)) d *= 3;
      break;
    case eff_moon:
      if (m.flags2 & mf2_magicbeing) d *= 2;
      break;
    case eff_shatter:
      if (!(m.flags & mf_inanimate)) d = 0;
      break;
    case eff_duel: {
      const int32_t vc = fact(c.vic, f_com);
      if (vc < 0 || getpathlevel(vc, path_astral) <= 0) d = 0;
      break;
    }
    case eff_fear:
      if (m.mor >= 20) d = 0;
      break;
    case eff_fatigue:
      if (v.fatigue >= 151) d /= 2;
      break;
    case eff_polymorph:
      if (v.type == k.sp->damage) d = 0;
      break;
    default: break;
  }
  return d;
}

// The expected harm of damage d through the unit's protection, capped near
// its base hit points and cut by its magic resistance and a single target,
// plus its strength beyond 10; at least 1.
static int64_t expectedharm(const spellctx& k, const unitctx& c, int64_t d) {
  const uint32_t fl = k.fl;
  const int32_t above = k.above;
  const monster_t& m = *c.m;
  int64_t h;
  if (fl & ef_an) h = d + 1;
  else h = d + 1 - ((fl & ef_ap) ? c.prot / 2 : c.prot);
  h = std::min<int64_t>(h, c.basehp + 5);
  bool mr = false;
  if (fl & ef_mrneg) {
    if (m.mr >= above / 2 + 15) {
      h /= 3;
      mr = true;
    } else if (m.mr >= above / 2 + 11) {
      h /= 2;
      mr = true;
    } else if (m.mr >= above / 2 + 7) {
      h = 2 * h / 3;
      mr = true;
    }
  }
  if (!mr && (fl & ef_mreasy)) h /= 3;
  if ((fl & ef_dodge) || (!(fl & ef_self) && k.sp->aoe == 0)) h = 2 * h / 3;
  return std::max<int64_t>(1, h + m.str - 10);
}

// The effect's value for the caster's side with expected harm val: harm to
// enemies and help to friends count positive.
static int64_t effectscore(const spellctx& k, const unitctx& c, int64_t val) {
  const spell_t& sp = *k.sp;
  const unit_t& v = *c.v;
  const int32_t unr = c.vic, cu = k.cu;
  const int64_t s = c.s, hp = c.hp;
  switch (k.e) {
    case eff_damage:
    case eff_holyfire:
    case eff_moon:
    case eff_shatter: return -10 * s * val;
    case eff_duel: return -std::min<int64_t>(10, val) * s;
    case eff_drain: {
      const unit_t& cv = unit[cu];
      int64_t score = cv.fatigue - 10 * s * val;
      const int64_t lost = static_cast<int64_t>(getmaxhp(cu)) - cv.hp;
      if (lost >= 0) score += 10 * lost;
      return score;
    }
    case eff_fear: return routing(v) ? 0 : -5 * s * val;
    case eff_poison: return -8 * s * val;
    case eff_fatigue: return -(c.basehp * s * val) / 10;
    case eff_paralyse: {
      const int32_t para = fact(unr, f_para);
      return (para < 10 && para <= val / 2) ? -(hp * s * val) / 4 : 2;
    }
    case eff_streamoflife: return -7 * s * hp;
    case eff_enslave:
    case eff_charm: return -20 * s * val;
    case eff_polymorph: return -10 * s * std::max<int64_t>(1, val - 5);
    case eff_heal: return 10 * s * std::max<int64_t>(0, c.basehp - hp);
    case eff_reinvigorate: return (std::min<int64_t>(v.fatigue, val) * s) / 2;
    case eff_hearten: return routing(v) ? 0 : 3 * s * v.mor;
    case eff_returnhome:
    case eff_teleport: return 1;
    case eff_afflict: {
      const uint32_t mask = static_cast<uint32_t>(sp.damage);
      return (v.aff & mask) == mask ? 0 : affscore(c, mask);
    }
    case eff_enchant: {
      const uint32_t mask = static_cast<uint32_t>(sp.damage);
      return (v.ben & mask) == mask ? 0 : benscore(c, mask);
    }
    case eff_enchant2: {
      const uint32_t mask = static_cast<uint32_t>(sp.damage);
      return (v.ben2 & mask) == mask ? 0 : ben2score(c, mask);
    }
    default:
      if (k.e >= eff_grantfirst && k.e <= eff_grantlast) {
        if (getunitfx(unr, sp.damage, 1) > 0) return 0;
        if (sp.damage == ab_bloodvengeance) return 15 * s * hp;
        if (sp.damage == ab_desiccation) return -2 * s * hp;
        return 1;
      }
      return 0;
  }
}

// With a side routed, gains against enemies count triple; else gains from
// a unit that routs count a quarter (at least 3).
static int64_t routeweight(const spellctx& k, const unitctx& c, int64_t score) {
  if (routedside >= 0) {
    if (score > 0 && c.v->owner != unit[k.cu].owner) score *= 3;
  } else if (score > 3 && routing(*c.v)) {
    score = std::max<int64_t>(3, score / 4);
  }
  return score;
}

// Value for the caster's side of the spell striking unit unr; 0 for a unit
// it cannot touch.
int32_t unitscore(const spellctx& k, int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "spellunitscore: bad vic");
  unitctx c = makeunitctx(k, unr);
  if (immune(k, c)) return 0;
  int64_t d = effectdamage(k, c);
  if (d == 0) return 0;
  if (k.e == eff_polymorph || k.e == eff_charm || k.e == eff_enslave) d = 999;
  c.prot = fact(unr, f_prot);  // only the units still in question need it
  const int64_t val = expectedharm(k, c, d);
  return clamp32(routeweight(k, c, effectscore(k, c, val)));
}
