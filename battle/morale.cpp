// The start of every side's turn and the morale rules of the battle.
#include "battle/morale.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/squads.h"
#include "core/tables.h"
#include "tablerows.h"

#include "battle/aftermath.h"
#include "battle/damage.h"
#include "battle/effects.h"
#include "battle/grid.h"
#include "battle/missiles.h"
#include "battle/setup.h"
#include "battle/spellcast.h"
#include "battle/spellscore.h"
#include "battle/sprites.h"
#include "battle/state.h"
#include "battle/unitfx.h"
#include "battle/view.h"

// Kinds that heal by half their hit points, or wholly, every turn.
static constexpr int32_t mon_lamia = 394, mon_blackserpent = 397, mon_lamiaqueen = 609;
static constexpr int32_t mon_serpentqueen = 610, mon_queenofthesea = 359, mon_undine = 360;
// The battle land's cold scale and whether Rain lies on it.
static int32_t landcold() { return land[btlland].scales[scale_cold]; }
static int32_t rainench() { return findench(ench_rain, btlland, -1) >= 0; }

// Fatigue changed by f, kept in 0..200.
static void addfatigue(unit_t& u, int32_t f) {
  u.fatigue = static_cast<int16_t>(std::clamp(static_cast<int32_t>(u.fatigue) + f, 0, 200));
}

static uint32_t mflags(int32_t u) { return monster[unit[u].type].flags; }
static uint32_t mflags2(int32_t u) { return monster[unit[u].type].flags2; }

// Morale loss 1, 2, 4 or 6 by how far the unit's morale falls short of the
// threat (none from threat + 2 on). 0.
int32_t moraleloss(int32_t unr, int32_t threat) {
  fatalif(unr < 0 || unr >= maxunits, "moraleloss: bad vic");
  const int32_t m = getmaxmorale(unr);
  if (m >= threat + 2) return 0;
  int32_t add = 1;
  if (m < threat - 4) add = 6;
  else if (m < threat - 2) add = 4;
  else if (m < threat) add = 2;
  unit[unr].mor = static_cast<int8_t>(std::min(127, unit[unr].mor + add));
  return 0;
}

// The same for each living unit of the squad, by 1, 2 or 4. 1.
int32_t squadmoraleloss(int32_t snr, int32_t threat) {
  if (snr < 0) return 1;
  eachsquadunit(snr, [&](int32_t u) {
    if (unit[u].hp < 1) return 0;
    const int32_t m = getmaxmorale(u);
    if (m >= threat + 2) return 0;
    const int32_t add = m < threat - 3 ? 4 : (m < threat ? 2 : 1);
    unit[u].mor = static_cast<int8_t>(std::min(127, unit[u].mor + add));
    return 0;
  });
  return 1;
}

// 1 when a commander of the side fights in the battle land, neither routing
// nor retreating, with undead (undead set) or magic leadership.
static int32_t hasleader(int32_t side, int32_t undead) {
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u > highestunit) continue;
    const unit_t& v = unit[u];
    if (v.owner != side || v.lnr != btlland || v.hp < 1) continue;
    if (v.order == bo_routed || v.order == bo_retreat) continue;
    int32_t und = 0, mag = 0;
    maxcomunits(c, &und, &mag);
    if ((undead ? und : mag) > 0) return 1;
  }
  return 0;
}

int32_t hasundeadleader(int32_t side) { return hasleader(side, 1); }
int32_t hasmagicleader(int32_t side) { return hasleader(side, 0); }

// A Phantasmal Warrior or Wolf, one time in ten a Beast or Knight.
int32_t phantasmtype() {
  int32_t t = rnd(2) == 0 ? mon_phantasmalwarrior : mon_phantasmalwolf;
  if (rnd(100) < 10) t = rnd(2) == 0 ? mon_phantasmalbeast : mon_phantasmalknight;
  return t;
}

// One turn of the unit's lasting effects: the healing of the serpent and
// water kinds, the paralysis wearing off, poison, decay, fire, numbness, desiccation, plague
// and regeneration; in the closing turns decay and plague bite harder.
void unitroundfx(int32_t unr, int32_t closing) {
  if (unr < 0 || unr >= maxunits || unit[unr].hp <= 0) return;
  unit_t& u = unit[unr];
  const int32_t t = u.type;
  fatalif(t < 0 || t >= maxmonsters, "unitroundfx: bad mnr");
  const int32_t basehp = monster[t].hp;
  const bool serpent =
      t == mon_lamia || t == mon_blackserpent || t == mon_lamiaqueen || t == mon_serpentqueen;
  if (serpent && u.hp < basehp) u.hp = static_cast<int16_t>(std::min(basehp, u.hp + basehp / 2));
  if ((t == mon_queenofthesea || t == mon_undine) && u.hp < basehp) u.hp = static_cast<int16_t>(basehp);
  if (getunitfx(unr, ab_paralysed, 1) > 0) addunitfx(unr, ab_paralysed, -1, 1);
  if (u.psn > 0 && u.hp > 0) {
    const int32_t d = std::min<int32_t>(u.psn / 10 + 1 + closing, u.psn);
    damage(unr, d, ef_nonegate);
    u.psn = static_cast<int8_t>(u.psn - d);
    addunitspr(unr, 177, 8);
  }
  const int32_t cold = landcold();
  if ((u.aff & ua_decaying) && u.hp > 0) {
    addfatigue(u, openroll(6));
    damage(unr, rnd(2), ef_nonegate);
  }
  if ((u.aff & ua_burning) && u.hp > 0) {
    damage(unr, roll(2), ef_nonegate);
    if (rainench() || btlrain || !canburn(unr)) u.aff &= ~ua_burning;
    else if (rnd(100) < getunitfx(unr, ab_fireres, 1) + 5 * (cold + 5)) u.aff &= ~ua_burning;
  }
  if ((u.aff & ua_frozen) && u.hp > 0) {
    addfatigue(u, rollsum(6, 2));
    if (!canfreeze(unr) || rnd(100) < 25 - 6 * cold) u.aff &= ~ua_frozen;
  }
  const int32_t desic = getunitfx(unr, ab_desiccation, 1);
  if (desic > 0 && u.hp > 0 && getenc(unr, 0) > 0) {
    addfatigue(u, openrollsum(8, 2));
    if (getmr(unr) + openrollsum(6, 2) > 22) addunitfx(unr, ab_desiccation, -desic, 1);
    addunitspr(unr, 289, 8);
  }
  const int32_t undeadordemon = (monster[t].flags & (mf_undead | mf_demon)) != 0;
  if ((u.aff & ua_plague) && !undeadordemon && u.hp > 0) {
    addfatigue(u, openroll(4));
    damage(unr, rnd(2), ef_nonegate);
  }
  if (u.hp <= 0) return;
  const int32_t regen = getunitfx(unr, ab_regen, 1);
  if (regen > 0) {
    const int32_t maxhp = getmaxhp(unr);
    if (u.hp > 0 && u.hp < maxhp)
      u.hp = static_cast<int16_t>(std::min(maxhp, u.hp + (regen * maxhp + 99) / 100));
  } else if (closing) {
    const int32_t maxhp = getmaxhp(unr);
    if (u.aff & ua_decaying) damage(unr, maxhp / 4 + 1, ef_nonegate);
    if ((u.aff & ua_plague) && !undeadordemon && u.hp > 0) damage(unr, maxhp / 4 + 1, ef_nonegate);
  }
}

// The auras of one unit at the start of its side's turn.
static void auras(int32_t u) {
  const unit_t& v = unit[u];
  const int32_t x = v.x, y = v.y, cold = landcold();
  const uint32_t f = mflags(u);
  if ((f & mf_heat) && !btlwater) {
    const int32_t area = 3 - cold - ((rainench() || btlrain) ? 3 : 0);
    if (area > 0) blastsqr(u, x, y, 4, area, cloud(1, eff_fatigue), ef_fire | ef_an, 10155, 9, 1, -1);
  }
  const int32_t coldaura = getunitfx(u, ab_coldaura, 1);
  if ((f & mf_cold) || coldaura > 0) {
    const int32_t area = std::max(3, coldaura) + cold + (btlsnow ? 2 : 0);
    if (area > 0) blastsqr(u, x, y, 5, area, cloud(1, eff_fatigue), ef_cold | ef_an, 10157, 9, 1, -1);
  }
  const int32_t poison = getunitfx(u, ab_poisoncloud, 1);
  if (poison > 0) blastsqr(u, x, y, 2, poison, cloud(2, eff_poison), ef_poison | ef_an, 10156, 9, 1, -1);
  const int32_t standard = getunitfx(u, ab_standard, 1);
  if (standard > 0) blastsqr(u, x, y, 1, standard, eff_hearten, ef_friends, -1, 0, 1, -1);
  if (v.ben & ub_noburn) {
    const int32_t area = 2 * cold + 6 + (btlsnow ? 6 : 0);
    if (area > 0) blastsqr(u, x, y, 3, area, cloud(2, eff_damage), ef_cold | ef_an, 10158, 9, 1, -1);
  }
  if (v.ben2 & ub2_drainaura)
    blastsqr(u, x, y, 1, 8, eff_drain, ef_noinanimate | ef_mrneg | ef_an, 10229, 5, 1, path_death);
  const int32_t fear = getunitfx(u, ab_fear, 1);
  if (fear > 0) blastsqr(u, x, y, fear / 5 + 3, fear + 6, eff_fear, ef_enemies | ef_an, -1, 0, 1, -1);
  const int32_t disease = getunitfx(u, ab_diseasecloud, 1);
  if (disease > 0) blastsqr(u, x, y, ua_diseased, disease, eff_afflict, ef_mrneg, 10222, 5, 1, path_death);
  if (v.aff & ua_plague)
    blastsqr(u, x, y, ua_plague, 2, eff_afflict, ef_noinanimate | ef_mrneg, 10212, 9, 1, -1);
}

// Strength, morale or magic resistance plus an open 2d6 against a target.
static int32_t breakfree(int32_t value, int32_t target) { return value + openrollsum(6, 2) >= target; }

// The tries to break free of each hold, each cleared by its own roll.
static void freeunit(int32_t u) {
  unit_t& v = unit[u];
  if (v.aff & ua_entangled) {
    if (breakfree(getstr(u), 19)) v.aff &= ~ua_entangled;
  }
  if (v.aff & ua_held) {
    if (breakfree(getstr(u), 21)) v.aff &= ~ua_held;
  }
  if (v.aff & ua_earthgrip) {
    if (breakfree(getstr(u), 23)) v.aff &= ~ua_earthgrip;
  }
  if (v.aff & ua_firebonds) {
    if (breakfree(getmaxmorale(u), 21)) {
      v.aff &= ~ua_firebonds;
      hitunit(-1, u, roll(4), eff_damage, ef_fire | ef_an, 1, -1);
    }
  }
  if (v.aff & ua_fettered) {
    if (breakfree(getmr(u), 21)) v.aff &= ~ua_fettered;
  }
  if (v.aff & ua_slimed) {
    if (breakfree(getmr(u), 22)) v.aff &= ~ua_slimed;
  }
}

// 1 for a living unit of the side in the battle land.
static int32_t inbattle(int32_t u, int32_t side) {
  return unit[u].owner == side && unit[u].lnr == btlland && unit[u].hp > 0;
}

// Foul Air: outside the sea every wounded unit in the land that is not
// undead falls diseased.
static void foulair() {
  if (btlwater) return;
  rosterwalk walk(btlland);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    unit_t& v = unit[u];
    if (v.lnr != btlland || v.hp < 1 || (mflags(u) & mf_undead)) continue;
    if (v.hp < getmaxhp(u)) v.aff |= ua_diseased;
  }
}

// Growing Fury: the owner's units that are not mindless go berserk when they
// are berserkers, are wounded, or with 5%.
static void growingfury(int32_t owner) {
  rosterwalk walk(btlland);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    unit_t& v = unit[u];
    if (v.lnr != btlland || v.hp < 1 || v.owner != owner) continue;
    if (monster[v.type].mor == mor_mindless) continue;
    if (getunitfx(u, ab_berserk, 1) > 0 || rnd(100) < 5 || v.hp < getmaxhp(u)) v.ben |= ub_berserk;
  }
}

// Mists of Deception: a phantasm at a random square for each Air level of
// the caster's commander.
static void mistsofdeception(int32_t c) {
  const int32_t cc = (c >= 0 && c <= highestunit) ? unit2com(c) : -1;
  const int32_t k = cc >= 0 ? getpathlevel(cc, path_air) : 0;
  for (int32_t i = 0; i < k; i++) {
    const int32_t t = phantasmtype();
    const int32_t x = rnd(bgw);
    const int32_t y = rnd(bgh);
    blastsqr(c, x, y, t, 0, eff_summon, 0, -1, 0, 1, path_air);
  }
}

// Shark Attack: each wounded living body in the land may call a shark onto
// its square for the caster's owner, less likely every round.
static void sharkattack(int32_t c, int32_t owner) {
  if (c < 0) return;
  rosterwalk walk(btlland);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    const unit_t& v = unit[u];
    if (v.lnr != btlland || v.hp < 1 || v.type == MON_SHARK) continue;
    if (mflags(u) & (mf_inanimate | mf_undead)) continue;
    if (v.hp >= getmaxhp(u)) continue;
    if (rnd(100) < (10 - sharkround) * 2) newtempunit(MON_SHARK, v.x, v.y, owner, -1);
  }
  sharkround++;
}

// The battle-wide enchantments on the special side's turn, each striking the
// whole battlefield from square (1, 1) with its caster (Soul Drain from the
// caster's own land).
static void battleenchantments() {
  const int32_t cold = landcold();
  for (int32_t e = 0; e <= highestench && e < maxench; e++) {
    const ench_t& en = ench[e];
    if (en.espell == 0 || (en.eland != btlland && en.eland != -1)) continue;
    const int32_t c = en.ecaster;
    const int32_t nr = en.espell;
    if (nr != ench_souldrain) blastland = btlland;
    switch (nr) {
      case ench_astraltempest:
        blastsqr(c, 1, 1, 1, aoe_field50, eff_damage, ef_nomindless | ef_mrneg | ef_an, 10204, 9, 3,
                 path_astral);
        break;
      case ench_rigormortis:
        blastsqr(c, 1, 1, 10, aoe_field50, eff_fatigue, ef_notundead | ef_an, 10234, 9, 1, path_death);
        break;
      case ench_souldrain:
        blastsqr(c, 1, 1, 2, aoe_field50, eff_drain, ef_noinanimate | ef_mrneg | ef_an, 10165, 9, 2,
                 path_astral);
        break;
      case ench_heatfromhell: {
        const int32_t d = 5 - cold - ((rainench() || btlrain || btlsnow) ? 3 : 0);
        blastsqr(c, 1, 1, d, aoe_field50, eff_fatigue, ef_fire | ef_an, 10227, 5, 1, path_fire);
        break;
      }
      case ench_gripofwinter:
        blastsqr(c, 1, 1, cold + 4 + (btlsnow ? 2 : 0), aoe_field50, eff_fatigue, ef_cold | ef_an, 10228, 5,
                 1, path_water);
        break;
      case ench_foulair: foulair(); break;
      case ench_acidstorm:
        blastsqr(c, 1, 1, 4, aoe_field50, eff_damage, ef_ap, 10180, 9, 1, -1);
        blastsqr(c, 1, 1, ua_brokenarmor, aoe_fieldall, eff_afflict, 0, -1, 0, 1, -1);
        break;
      case ench_wailingwinds:
        blastsqr(c, 1, 1, 1, aoe_fieldall, eff_fear, ef_enemies | ef_an, 10060, 9, 1, path_death);
        break;
      case ench_growingfury: growingfury(en.eowner); break;
      case ench_solarbrilliance:
        blastsqr(c, 1, 1, 5, aoe_field50, eff_damage, ef_mreasy | ef_ap | ef_undeaddemon, -1, 0, 3,
                 path_astral);
        blastsqr(c, 1, 1, ua_blind, aoe_field50, eff_afflict, ef_mreasy, -1, 0, 1, path_astral);
        break;
      case ench_firestorm:
        blastsqr(c, 1, 1, 6, aoe_field50, eff_damage, ef_fire | ef_ap, 10175, 9, 1, path_fire);
        break;
      case ench_wrathfulskies:
        blastsqr(c, 1, 1, 15, isstorm(btlland) ? aoe_field25 : aoe_field10, eff_damage, ef_shock | ef_an,
                 10219, 9, 1, path_air);
        break;
      case ench_foulvapors:
        blastsqr(c, 1, 1, 5, aoe_field10, eff_poison, ef_poison | ef_an, 10059, 5, 1, path_nature);
        break;
      case ench_ark:
        blastsqr(c, 1, 1, 2, aoe_field50, eff_unholytouch, ef_mrneg | ef_an, -1, 0, 1, path_fire);
        break;
      case ench_mistsofdeception: mistsofdeception(c); break;
      case ench_sharks: sharkattack(c, en.eowner); break;
      default: break;
    }
  }
}

// The break tests of the side's shaken units: a loose unit retreats or
// routs alone; a squad whose summed morale loss exceeds half its size may
// rout as a whole and counts as broken.
static void breaktests(int32_t side) {
  rosterwalk walk(btlland);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    unit_t& v = unit[u];
    if (!inbattle(u, side) || v.acted || v.mor <= 0) continue;
    if (v.snr == -1) {
      if (btlland == 0) continue;
      const int32_t a = 2 * v.mor + openrollsum(6, 2);
      const int32_t b = openrollsum(6, 2) + 10;
      setacted(u);
      if (v.mor >= 2 && a > b) {
        const int32_t c = unit2com(u);
        if (c >= 0) {
          battlemsg("%s is retreating", com[c].name);
          dbgprint("hero %d failed breaktest mor%d\n", c, v.mor);
        } else {
          dbgprint("Single monster failed breaktest\n");
        }
        v.order = static_cast<int8_t>(monster[v.type].mor >= mor_mindless ? bo_retreat : bo_routed);
      }
      continue;
    }
    const int32_t snr = v.snr;
    marksquadacted(snr);
    const int32_t m = sumsquadmor(snr);
    const int32_t s = nbrofsquadunits(snr);
    if (s < 1 || 2 * m <= s) continue;
    dbgprint2("Squad morale test m=%d size=%d\n", m, s);
    const int32_t r1 = openrollsum(6, 2), r2 = openrollsum(6, 2);
    if (r1 + (m / s - (3 * s) / 4) > r2) {
      eachsquadunit(snr, [](int32_t w) {
        if (unit[w].hp > 0) unit[w].order = bo_routed;
        return 0;
      });
      dbgprint("squad %d failed break test m=%d size=%d\n", snr, m, s);
      const int32_t i = sideindex(side);
      if (i >= 0) brokencount[i]++;
    }
  }
}

// Undead without an undead leader and magic beings without a magic leader
// rout (commanders and horror hunters excepted).
static void leadership(int32_t side) {
  if (!hasundeadleader(side)) {
    rosterwalk walk(btlland);
    for (int32_t u = walk.next(); u >= 0; u = walk.next())
      if (inbattle(u, side) && unit2com(u) < 0 && (mflags2(u) & mf2_undeadleader) &&
          !(mflags2(u) & mf2_horrorhunt))
        unit[u].order = bo_routed;
  }
  if (!hasmagicleader(side)) {
    rosterwalk walk(btlland);
    for (int32_t u = walk.next(); u >= 0; u = walk.next())
      if (inbattle(u, side) && unit2com(u) < 0 && (mflags2(u) & mf2_magicbeing) &&
          !(mflags2(u) & mf2_undeadleader) && !(mflags2(u) & mf2_horrorhunt))
        unit[u].order = bo_routed;
  }
}

// The battle messages of a routed army.
static void routmessages(int32_t side) {
  battlemsg("%s", "");
  if (side == indepknr) battlemsg("The Independent armies are routed");
  else battlemsg("The armies of %s are routed", nation[side].name);
}

// The side's rout level this turn: above 100 the whole army routs, from 50
// its commanders do. good counts the squads' units still fighting and the
// immobile commanders.
static int32_t routlevel(int32_t side, int32_t* good) {
  int32_t ab = 125;
  int32_t comsleft = 0;
  *good = 0;
  rosterwalk walk(btlland);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    const unit_t& v = unit[u];
    if (!inbattle(u, side)) continue;
    const bool fighting =
        v.order != bo_routed && v.order != bo_fled && v.order != bo_retreat && v.order != bo_guard;
    if (v.snr != -1 && fighting) (*good)++;
  }
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u > highestunit || !inbattle(u, side)) continue;
    if (unit[u].order == bo_routed || unit[u].order == bo_retreat) continue;
    comsleft = 1;
    if (mflags(u) & mf_immobile) (*good)++;
  }
  if (comsleft) ab = 0;
  if (side == btlattacker && *good == 0 && brokencount[0] > 0 && !laststand_att) ab = 50;
  if (side == btldefender && *good == 0 && brokencount[1] > 0 && !laststand_def) ab = 50;
  if (routedside != -1 && routedside != side) ab = -40;
  if (side == btlattacker) {
    if (btlround > 40) ab = 130;
    if (btlround > 50) ab = 140;
  } else if (side == btldefender) {
    if (btlround > 60) ab = 130;
    if (btlround > 70) ab = 140;
  }
  if (side == specialknr && btlround < 40) ab = 0;
  return ab;
}

// The army rout: by the side's rout level every unit, or every commander
// that is not mindless nor an immortal in its own Vyrlance, routs.
static void autobreak(int32_t side) {
  int32_t good = 0;
  const int32_t ab = routlevel(side, &good);
  if (ab > 100) {
    routmessages(side);
    routedside = side;
    dbgprint("Army rout 100 for %s\n", nation[side].name);
    rosterwalk walk(btlland);
    for (int32_t u = walk.next(); u >= 0; u = walk.next())
      if (inbattle(u, side)) unit[u].order = bo_routed;
  } else if (ab >= 50) {
    routmessages(side);
    routedside = side;
    dbgprint2("Army rout 50 for %s (no units left)\n", nation[side].name);
    for (int32_t c = 0; c <= highestcom; c++) {
      const int32_t u = com[c].unr;
      if (u < 0 || u > highestunit || !inbattle(u, side)) continue;
      const int32_t t = unit[u].type;
      fatalif(t < 0, "newround: bad type");
      if (monster[t].mor == mor_mindless) continue;
      const land_t& l = land[btlland];
      if ((monster[t].flags & mf_immortal) && l.vyrowner == side && l.vyrstrength >= 1) continue;
      unit[u].order = bo_routed;
    }
  }
  if (side == btlattacker)
    dbgprint2("Mrlreport (left): good%d broken%d autobreak%d turn%d\n", good, brokencount[1], ab, btlround);
  else if (side == btldefender)
    dbgprint2("Mrlreport (right): good%d broken%d autobreak%d turn%d\n", good, brokencount[1], ab, btlround);
}

// One unit's start of its side's turn: death from the final round on (but
// for the defender), action points, fatigue, morale, auras and the hell
// power's horrors (not in the closing turns), lasting effects, breaking free.
static void unitturnstart(int32_t u, int32_t side, int32_t closing) {
  unit_t& v = unit[u];
  if (side != btldefender && btlround >= finalround) {
    damage(u, 9999, 0);
    return;
  }
  v.acted = 0;
  v.atk = 0;
  const int32_t maxap = getmaxap(u, 1);
  v.ap = static_cast<int16_t>(std::min(v.ap + maxap, maxap));
  if (v.ben & ub_berserk) addfatigue(v, 2);
  v.fatigue = static_cast<int16_t>(std::max(0, v.fatigue - getunitfx(u, ab_reinvig, 1)));
  if (v.fatigue >= 100) {
    v.fatigue = static_cast<int16_t>(v.fatigue - 5);
    v.ben &= ~ub_berserk;
    v.ap = static_cast<int16_t>(std::min<int32_t>(v.ap, 0));
  }
  if (v.mor > 0 && rnd(100) < 20) v.mor--;
  if (!closing) {
    auras(u);
    if ((v.ben2 & ub2_hellpower) && rnd(100) < 20) {
      const int32_t t = rnd(100) < 5 ? MON_HORROR : MON_LESSER_HORROR;
      newtempunit(t, v.x, v.y, specialknr, -1);
    }
  }
  unitroundfx(u, closing);
  if (v.hp <= 0) return;
  if (cantmove(u)) v.ap = 0;
  freeunit(u);
}

// A pending Holy Avenger strike of the side falls on a random enemy.
static void avengerstrike(int32_t side) {
  int32_t picked = -1;
  if (side == btlattacker && avengerstrikes[0] > 0) {
    picked = randenmunit(btlland, side);
    avengerstrikes[0]--;
  } else if (side == btldefender && avengerstrikes[1] > 0) {
    picked = randenmunit(btlland, side);
    avengerstrikes[1]--;
  }
  if (picked >= 0)
    blastsqr(-1, unit[picked].x, unit[picked].y, 20, 0, eff_damage, ef_self | ef_mrneg | ef_an, 1317, 4, 1,
             path_holy);
}

// The start of a side's turn: sprites aged, every unit's turn start, towers
// and item spells (not in set-up or closing turns), Holy Avenger, the
// battle-wide enchantments on the special side's turn, fog, break tests
// while no other army has routed, leadership and the army rout.
void newround(int32_t side, int32_t setup, int32_t closing) {
  clearms();
  clearspellaicache();
  agebattlesprs();
  rosterwalk walk(btlland);
  for (int32_t u = walk.next(); u >= 0; u = walk.next())
    if (inbattle(u, side)) unitturnstart(u, side, closing);
  if (!setup && !closing) {
    if (side == btldefender) towerfire();
    itemautospells(side, 1);
  }
  avengerstrike(side);
  if (side == specialknr) battleenchantments();
  setbattlefog();
  drawbattle_due();
  if (routedside == -1 || routedside == side) breaktests(side);
  leadership(side);
  if (side != standinknr) autobreak(side);
  clearacted();
  tickallspr();
  clearms();
}
