// Damage and its negations, wounds and the morale of a blow; the last
// resources, other forms and returns of a fallen unit, and its death with
// the bookkeeping (corpses, losses, the fallen commander's items).
#include "battle/damage.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/battlefx.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/spells.h"
#include "core/squads.h"
#include "core/tables.h"
#include "tablerows.h"
#include "battle/afflictions.h"
#include "battle/damage_internal.h"
#include "battle/effects.h"
#include "battle/grid.h"
#include "battle/melee.h"
#include "battle/morale.h"
#include "battle/setup.h"
#include "battle/spellcast.h"
#include "battle/sprites.h"
#include "battle/state.h"

// Cries of the dying: female voices, the common cries and the last one.
static constexpr int32_t snd_female = 80, snd_cry = 33, snd_lastcry = 82;

// The commander record of a unit's own commander: deaths survived + 1
// (capped at 100 when asked).
static void survived(int32_t c, int32_t capped) {
  if (c < 0) return;
  if (capped && com[c].deaths >= 100) return;
  com[c].deaths = static_cast<int8_t>(std::min(127, com[c].deaths + 1));
}

// A burst of an area effect from the unit's square, then the moving sprites
// played out.
static void burst(int32_t unr, int32_t dmg, int32_t aoe, int32_t effect, uint32_t flags, int32_t spr,
                  int32_t dur, int32_t path) {
  blastsqr(unr, unit[unr].x, unit[unr].y, dmg, aoe, effect, static_cast<int32_t>(flags), spr, dur, 1,
           path);
  tickallspr();
}

// The fallen commander's items go to the found items of its owner; its
// gems and spare slots are emptied.
void looseallitems(int32_t cnr) {
  if (cnr < 0 || cnr >= maxcoms) return;
  com_t& c = com[cnr];
  const int32_t u = c.unr;
  fatalif(u < 0 || u >= maxunits, "looseallitems: bad unr");
  dbgprint("looseallitems: cnr %d(%s) unr %d\n", cnr, c.name, u);
  for (int32_t i = 0; i < comslots; i++) {
    if (c.items[i] > 0) addfounditem(c.items[i], unit[u].owner);
    c.items[i] = 0;
  }
  for (int8_t& g : c.gems) g = 0;
  c.cspare[0] = c.cspare[1] = 0;
}

// Rows of the Soulless table: types (pairs of first and last), the form and
// the dearer form with its resource cost threshold (-1 none).
struct soulrow {
  int16_t first, last;
  int16_t form, dearform, dearcost;
};
static const soulrow soultable[] = {
    {156, 156, 771, -1, 0},  {160, 173, 921, 922, 14}, {177, 177, 921, 922, 14},
    {107, 108, 919, 920, 14}, {110, 111, 919, 920, 14}, {127, 132, 918, -1, 0},
    {202, 205, 918, -1, 0},  {252, 252, 918, -1, 0},  {215, 215, 918, -1, 0},
    {274, 279, 916, 917, 24}, {300, 300, 916, 917, 24},
};
// Types that never rise.
static const int16_t soulnever[][2] = {
    {4, 4},     {27, 27},   {87, 88},   {91, 91},   {109, 109}, {120, 121}, {138, 138},
    {150, 150}, {157, 157}, {210, 210}, {213, 213}, {216, 216}, {227, 239}, {247, 247},
    {265, 266}, {269, 269}, {284, 284}, {294, 295}, {299, 299}, {303, 308}, {330, 333},
    {359, 362}, {366, 366}, {407, 407}, {430, 430}, {438, 438}, {445, 445}, {464, 467},
    {469, 470}, {487, 487}, {490, 490}, {514, 514}, {516, 517}, {521, 521}, {525, 525},
    {540, 540}, {543, 543}, {560, 563}, {592, 592}, {609, 611}, {614, 614}, {627, 627},
    {640, 640}, {660, 660}, {697, 709}, {751, 759}, {769, 770}, {780, 780}, {787, 787},
    {901, 904}, {906, 912},
};
// The Soulless Warrior rows (the name is shared, so no named row exists).
static constexpr int32_t mon_soullesswarrior = 914, mon_soullesswarrior2 = 915;

// The Soulless type unr rises as: a table row, none for gods, animals,
// undead and the types that never rise, else by size and resource cost; -1.
int32_t soullessform(int32_t unr) {
  if (unr < 0) return -1;
  fatalif(unr >= maxunits, "soullessform: bad unr");
  const unit_t& u = unit[unr];
  if (u.ben2 & ben2_god) return -1;
  fatalif(u.type < 0 || u.type >= maxmonsters, "soullessform: bad m");
  const monster_t& m = monster[u.type];
  if (m.flags & (mf_animal | mf_undead)) return -1;
  if (m.flags & (mf_inanimate | mf_ethereal | mf_demon | mf_immortal)) return -1;
  const int32_t t = u.type;
  for (const soulrow& r : soultable)
    if (t >= r.first && t <= r.last) return (r.dearform >= 0 && m.rcost > r.dearcost) ? r.dearform : r.form;
  for (const auto& r : soulnever)
    if (t >= r[0] && t <= r[1]) return -1;
  if (m.size > 3) return MON_SOULLESS_GIANT;
  if (m.rcost > 2) return m.rcost > 14 ? mon_soullesswarrior2 : mon_soullesswarrior;
  return MON_SOULLESS;
}

void killunit(int32_t unr) { damage(unr, 9999, 0); }

// The die of the death cry, drawn in hidden and shown battles alike.
static void deathcry(int32_t unr) {
  const monster_t& m = mon(unr);
  int32_t s;
  if (m.flags & mf_female) {
    s = snd_female + rnd(2);
  } else if (rnd(100) < 50) {
    s = snd_cry + rnd(5);
  } else {
    s = snd_lastcry;
  }
  if (showbattle && m.mor < mor_mindless && !(m.flags & mf_undead)) svc.playsound(s, 255, 128, 0);
}

// The negations of step 2; returns the harm left, or -1 when blood slaves
// took all of it.
static int32_t negations(int32_t unr, int32_t c, int32_t d, uint32_t flags) {
  unit_t& u = unit[unr];
  const bool nonegate = (flags & ef_nonegate) != 0;
  if (d > 0 && d < 900 && (u.ben & ub_paintransfer)) {
    const int32_t s = (d + 9) / 10;
    // Only a commander carries slaves; a plain unit has none to give.
    const int32_t k = c >= 0 ? killslaves(c, s) : 0;
    if (k >= s) return -1;
    d -= 10 * k;
  }
  if (d > 0 && d < 900 && (u.ben2 & ub2_mirror) && !nonegate) {
    const int32_t k = std::max(1, 2 * (c >= 0 ? getpathlevel(c, path_air) : 0));
    if (rnd(100) > 100 / (k + 1)) {
      dbgprint2("Mirror Image negated %d pnts of dmg\n", d);
      d = 0;
    }
  }
  if (d < 900 && ((mon(unr).flags & mf_ethereal) || (u.ben & ub_ethereal)) && (flags & ef_physical)) {
    if (rnd(100) < 75) {
      dbgprint2("Etheral negated %d pnts of dmg\n", d);
      d = 0;
    } else {
      dbgprint2("Etheral failed\n");
    }
  }
  if (d < 900 && (u.ben & ub_luck)) {
    if (rnd(100) < 50 && !nonegate) {
      dbgprint2("Luck negated %d pnts of dmg\n", d);
      d = 0;
    }
  }
  if (d > 0 && d < 900 && (u.ben2 & ub2_mistform) && !nonegate) {
    dbgprint2("Mistform negated %d pnts of dmg\n", d - 1);
    const bool physical = (flags & ef_physical) != 0;
    bool ends = !physical;
    if (!ends) ends = rnd(100) < 1;
    if (!ends) ends = d > 25;
    if (ends) {
      dbgprint2("Mistform expired (dmg %d)\n", d);
      u.ben2 &= ~ub2_mistform;
    }
    d = 1;
  }
  // Twist fate spends itself on a blow of more than 1, or on one that
  // would kill.
  if (d > 0 && d < 900 && (u.ben2 & ub2_twistfate) && !nonegate && (d > 1 || u.hp < 2)) {
    dbgprint2("Onesave negated %d pnts of dmg\n", d);
    u.ben2 &= ~ub2_twistfate;
    d = 0;
  }
  // Not a negation: the avenger strikes back whatever the size of the harm.
  if (d > 0 && (u.ben & ub_avenger) && !nonegate) {
    dbgprint2("Holy Avenger activated\n");
    avengerstrikes[u.owner == btlattacker ? 0 : 1]++;
  }
  return d;
}

// A unit of an impossible owner goes to the special side and takes a
// killing blow; returns the harm to deal.
static int32_t fixowner(int32_t unr, int32_t dmg) {
  unit_t& u = unit[unr];
  if (u.owner < 0 || u.owner > 25) {
    dbgprint("*** Warning: damage: bad owner, unit %d owner %d\n", unr, u.owner);
    fatalif(dbglevel > 0, "damage: bad o");
    u.owner = specialknr;
    dmg = 9999;
  }
  return dmg;
}

// A wound of d > 0: mirror image ends, an affliction may follow (at times a
// grave one that may cost item slots), and an auto-returning unit goes home.
static void wounded(int32_t unr, int32_t d) {
  unit_t& u = unit[unr];
  u.ben2 &= ~ub2_mirror;
  int64_t a = static_cast<int64_t>(d) * 1000 / getmaxhp(unr);
  if (u.aff & ua_cursed) a += 250;
  if (abil(unr, ab_regen) > 0 && !(mon(unr).flags & mf_inanimate)) a /= 5;
  a = std::max<int64_t>(a, 2);
  if (rnd(1000) < a) {
    if (rnd(1500) < std::min<int64_t>(a, 333)) {
      randaffliction2(unr);
      checkitemslots(unr, 1);
    } else {
      randaffliction(unr);
    }
  }
  if (u.ben2 & ub2_autoreturn) {
    dbgprint("auto returning (hp left %d)\n", u.hp);
    sendhome(unr);
    u.ben2 &= ~ub2_autoreturn;
  }
}

// The morale loss of a blow in battle (more below 80% hit points), and for
// real harm the blood sprite and a chance of berserk rage.
static void blowmorale(int32_t unr, int32_t d) {
  unit_t& u = unit[unr];
  if (u.hp < getmaxhp(unr) * 8 / 10) {
    if (d > 0) {
      const int32_t t = rollsum(6, 3);
      moraleloss(unr, t + d * 5 / std::max<int32_t>(1, basehp(u.type)));
    } else {
      moraleloss(unr, rollsum(6, 3) - 3);
    }
  } else {
    moraleloss(unr, rollsum(6, 3) - 5);
  }
  if (d > 0) {
    addunitspr(unr, 10163, 1);
    if (abil(unr, ab_berserk) > 0 && openrollsum(6, 3) < getmaxmorale(unr)) u.ben |= ub_berserk;
  }
}

// What fires as a unit falls: the inner sun's and the pyre's bursts (the
// pyre may raise the unit again), the Crystal Heart, bursting items and a
// paralysing burst.
static void lastresources(int32_t unr, int32_t c) {
  unit_t& u = unit[unr];
  if (u.ben2 & ub2_innersun) {
    u.ben2 &= ~ub2_innersun;
    burst(unr, 15, 35, eff_damage, ef_undeaddemon | ef_an | ef_mrneg, 10183, 9, 0);
  }
  if (u.ben2 & ub2_pyre) {
    u.ben2 &= ~ub2_pyre;
    burst(unr, 15, 50, eff_damage, ef_ap, 10133, 9, 0);
    if (u.fatigue < 100) {
      u.ben2 |= ub2_pyre;
      const int32_t f = openroll(20);
      u.fatigue = clamp16(static_cast<int64_t>(u.fatigue) + f + 30);
      u.hp = clamp16(getmaxhp(unr));
      rosteradd(unr);
      survived(c, 0);
      hitunit(unr, unr, 1, eff_teleport, ef_an | ef_self, 1, 0);
    }
  }
  if (c >= 0 && getitemfx(c, ab_deathsave, 0) > 0 && fxitemslot >= 0) {
    dbgprint("Crystal Heart com %d pos %d\n", c, fxitemslot);
    com[c].items[fxitemslot] = 0;
    u.hp = clamp16(getmaxhp(unr));
    rosteradd(unr);
    u.fatigue = 0;
    survived(c, 0);
  }
  for (int32_t i = 0; i < 2 && c >= 0; i++) {
    const int32_t area = getitemfx(c, ab_vengeance, 0);
    if (area <= 0 || fxitemslot < 0) continue;
    com[c].items[fxitemslot] = 0;
    burst(unr, 20, area, eff_damage, ef_fire | ef_ap, 10133, 5, 0);
  }
  const int32_t para = abil(unr, ab_paralysisburst);
  if (para > 0) burst(unr, 20, para, eff_paralyse, ef_mrneg | ef_an, 10153, 5, path_astral);
}

// A fallen unit takes its other shape, or its next or temporary form; 1
// when it lives on so.
static int32_t changeform(int32_t unr) {
  unit_t& u = unit[unr];
  const int32_t other = abil(unr, ab_shapechange);
  if (other > 0 && other < maxmonsters && basehp(other) > basehp(u.type) && shapechange(unr)) {
    if (highestbtlshape < maxbtlshapes - 2) btlshapes[++highestbtlshape] = unr;
    fullammo(unr);
    checkitemslots(unr, 1);
    return 1;
  }
  int32_t f = abil(unr, ab_secondshape);
  const int32_t temp = abil(unr, ab_secondtmpshape);
  if (f == 0) f = temp;
  if (f > 0 && f < maxmonsters) {
    if (temp > 0) u.tmp = 1;
    u.type = static_cast<int16_t>(f);
    u.hp = clamp16(std::max<int64_t>(1, static_cast<int64_t>(u.hp) + basehp(f)));
    rosteradd(unr);
    u.mor = 0;
    cureafflictions(unr);
    fullammo(unr);
    checkitemslots(unr, 1);
    return 1;
  }
  return 0;
}

// An immortal or twice-born unit leaves the field; where its owner holds
// the vyr of its land it rises at home (the twice-born as a Wight Mage), 1.
// Else 0, and it dies.
static int32_t immortalreturn(int32_t unr, int32_t c, int32_t entryland, bool inbattle) {
  unit_t& u = unit[unr];
  if (!(mon(unr).flags & mf_immortal) && !(u.ben2 & ub2_twiceborn)) return 0;
  dbgprint("Immortal/Twiceborn %s perished\n", mon(unr).name);
  if (inbattle) removefrombg(unr);
  clearbattlefx(unr);
  const int32_t l = std::min(entryland, maxlands - 1);
  if (land[l].vyrowner != u.owner || land[l].vyrstrength <= 0) return 0;
  dbgprint("immortal resurected\n");
  if (c >= 0) {
    survived(c, 1);
    looseallitems(c);
  }
  u.hp = 1;
  u.lnr = lnr_returned;
  setsnr(unr, -1);
  u.order = bo_hold;
  const uint32_t nottwice = mf_undead | mf_inanimate | mf_demon;
  if ((u.ben2 & ub2_twiceborn) && !(mon(unr).flags & nottwice)) {
    u.ben2 &= ~ub2_twiceborn;
    u.type = MON_WIGHT_MAGE;
    if (c >= 0 && com[c].paths[path_death] > 0 && rnd(100) < 20) {
      com[c].paths[path_death]++;
      if (!btlabortable) {
        const int32_t m = newmsg(-1, u.owner, msg_com, c);
        t2msg(m, "The death of %s has greatly increased his understanding of death.", com[c].name);
      }
    }
  }
  return 1;
}

// Life after death (or the blessing of a death god) raises a living unit
// as its Soulless form; 1 when it does.
static int32_t lifeafterdeath(int32_t unr) {
  unit_t& u = unit[unr];
  if (mon(unr).flags & mf_undead) return 0;
  if (!(u.ben & ub_lifeafterdeath) && !(isblessed(unr) && godpathlevel(u.owner, path_death) >= 9)) return 0;
  const int32_t t = soullessform(unr);
  if (t < 0) return 0;
  u.type = static_cast<int16_t>(t);
  u.hp = clamp16(std::max<int64_t>(1, static_cast<int64_t>(u.hp) + basehp(t)));
  rosteradd(unr);
  u.fatigue = 0;
  fullammo(unr);
  u.aff &= ~ua_plague;
  u.ben &= ~(ub_blessed | ub_berserk);
  u.psn = 0;
  return 1;
}

// A fallen commander: its deaths, items and enchantments, its squads; it
// leaves its unit unless the hall of fame (or godhood) keeps it.
static void fallencommander(int32_t unr, int32_t c) {
  unit_t& u = unit[unr];
  com_t& k = com[c];
  survived(c, 0);
  looseallitems(c);
  for (int32_t e = 0; e <= highestench && e < maxench; e++)
    if (ench[e].espell > 0 && ench[e].ecaster == unr) ench[e].espell = 0;
  k.ordercode = 0;
  while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
  for (int16_t& s : k.squads) s = -1;
  if (!inhalloffame(c) && !(u.ben2 & ben2_god)) {
    k.unr = -1;
    u.cnr = -1;
  } else {
    u.lnr = lnr_kept;
  }
}

// Death: the cry, a corpse, the side's losses, the squad's morale, a
// Manikin of a haunted forest where it fell, and the commander's fall.
static void die(int32_t unr, int32_t c, int32_t d, bool inbattle) {
  unit_t& u = unit[unr];
  deathcry(unr);
  const monster_t& m = mon(unr);
  if (!(m.flags & (mf_animal | mf_undead)) && !(m.flags & (mf_inanimate | mf_ethereal | mf_neednoteat)) && btlland >= 0 &&
      btlland < maxlands)
    land[btlland].corpses++;
  if (!u.tmp && u.type != MON_BLOOD_SLAVE) {
    const int32_t s = sideindex(u.owner);
    if (s >= 0) brokencount[s]++;
  }
  unlinkbattlespr(unr);
  if (inbattle) {
    squadmoraleloss(u.snr, rollsum(6, 3));
    const int32_t x = u.x, y = u.y;
    removefrombg(unr);
    if (d < 900 && !(m.flags & (mf_undead | mf_inanimate))) {
      const int32_t e = findench(ench_hauntedforest, -1, -1);
      if (e >= 0 && btlland < maxlands && land[btlland].vyrowner == ench[e].eowner && x >= 0)
        newtempunit(MON_MANIKIN, x, y, ench[e].eowner, -1);
    }
  }
  clearbattlefx(unr);
  setsnr(unr, -1);
  if (c >= 0) fallencommander(unr, c);
}

// Negations, the loss of hit points and its wounds and morale, then for a
// fallen unit its last resources, other forms and returns before death.
int32_t damage(int32_t unr, int32_t dmg, int32_t flagword) {
  const uint32_t flags = static_cast<uint32_t>(flagword);
  if (unr < 0) return 0;
  unitfatalif(unr >= maxunits, "damage: bad vic", unr);
  unit_t& u = unit[unr];
  if (u.hp <= 0) return 0;
  unitfatalif(u.type < 0 || u.type >= maxmonsters, "damage: bad m", unr);
  dmg = fixowner(unr, dmg);
  const int32_t c = unit2com(unr);
  const int32_t entryland = u.lnr;
  const bool inbattle = btlland >= 0;

  const int32_t d = negations(unr, c, dmg, flags);
  if (d < 0) return 1;
  u.hp = clamp16(static_cast<int64_t>(u.hp) - d);
  if (d > 0) wounded(unr, d);
  if (inbattle) blowmorale(unr, d);
  if (u.hp > 0) return 0;

  if (d < 9000) lastresources(unr, c);
  if (u.hp <= 0 && d < 9000 && changeform(unr)) return 0;
  if (u.hp <= 0 && entryland >= 0 && immortalreturn(unr, c, entryland, inbattle)) return 0;
  if (u.hp <= 0 && d < 9000 && lifeafterdeath(unr)) return 0;
  if (u.hp > 0) return 0;
  die(unr, c, d, inbattle);
  return 1;
}
