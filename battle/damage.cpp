// Damage and its negations, the last resources and death of a unit, and
// hitunit, the one way an effect reaches a unit.
#include "battle/damage.h"

#include <algorithm>

#include "core/roster.h"
#include "core/squads.h"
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
#include "core/runtime.h"
#include "core/services.h"
#include "core/spells.h"
#include "core/tables.h"
#include "tablerows.h"
#include "battle/afflictions.h"
#include "battle/effects.h"
#include "battle/grid.h"
#include "battle/melee.h"
#include "battle/spellcast.h"
#include "battle/morale.h"
#include "battle/setup.h"
#include "battle/sprites.h"
#include "battle/state.h"
#include "battle/unitfx.h"

static constexpr uint32_t ub_sacred = ub_prophet;  // sacred: counts as blessed


static int32_t abil(int32_t unr, int32_t fx) { return getunitfx(unr, fx, 1); }
static const monster_t& mon(int32_t unr) { return monster[unit[unr].type]; }
static int32_t basehp(int32_t mnr) { return monster[mnr].hp; }
static int16_t clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// Cries of the dying: female voices, the common cries and the last one.
static constexpr int32_t snd_female = 80, snd_cry = 33, snd_lastcry = 82;

// Takes a unit off the field and out of the battle's states.
static void offfield(int32_t unr) {
  removefrombg(unr);
  clearbattlefx(unr);
}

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

// Off the field and out of its squad for home, order none.
static void sendhome(int32_t unr) {
  unit_t& u = unit[unr];
  offfield(unr);
  u.lnr = lnr_returned;
  setsnr(unr, -1);
  u.order = bo_hold;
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

// ---- hitunit ------------------------------------------------------------------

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
