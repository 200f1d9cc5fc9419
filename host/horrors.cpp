// Monster attacks on one commander, the cost of magic, the horror phase
// and the covert orders (uprisings, seduction, corruption, assassination
// and the siren's lure).
#include "host/horrors.h"

#include <algorithm>
#include <cstdio>

#include "battle/aftermath.h"
#include "battle/damage.h"
#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/battles.h"
#include "host/heroes.h"
#include "host/host.h"
#include "host/phases.h"
#include "host/scouting.h"

namespace {

// Doom Horror, Lesser Horror or Horror for the gems spent (hgu's rolls).
constexpr int32_t gemhorrordie = 35, gemdoomdie = 250, gemlesserdie = 100;
constexpr int32_t markedgems = 25;  // a horror-marked caster counts as 25 gems more
// The horror phase's per mille chance: 5 (6 with the item curse's mark)
// plus Misfortune less Drain, ten times that under the horror enchantment.
constexpr int32_t markchance = 5, cursedmarkchance = 6, enchfactor = 10;
constexpr int32_t biggerhorror = 25;  // percent for each step up from a Lesser Horror

// 1 when the land is a sea province.
int32_t issea(int32_t lnr) { return (landgeo[lnr].terrain & ter_sea) != 0; }


constexpr int32_t maxunrest = 500, uprisingdie = 20;
// Abilities of the covert agents and their victims.
constexpr int32_t ab_seduction = 210, ab_seductionres = 218, ab_corruption = 224, ab_lure = 247;
constexpr int32_t seducesize = 4, corruptsize = 6;  // victims must be smaller
constexpr int32_t mrbonus = 16;                     // the agent's side of the magic contest
constexpr int32_t uninterested = 19;                // morale above it: never tempted

// Who takes part in one attempt.
struct attempt {
  int32_t agent, au;    // the agent's commander and unit
  int32_t victim, vu;   // the victim's, -1 none
  int32_t lnr, p, vo;   // the land, the agent's and the victim's owners
};

int32_t isnation(int32_t k) { return k >= 0 && k < maxplayers; }

// A message to nation k (none for another side).
int32_t tell(int32_t k, int32_t kind, int32_t value) {
  return isnation(k) ? newmsg(-1, k, kind, value) : -1;
}

// 2d6 open-ended.
int32_t contest() { return openrollsum(6, 2); }

// 1 when the victim can be tempted at all: not female, or with negative
// resistance, and in either case resistance below 1.
int32_t susceptible(const attempt& a) {
  const int32_t res = getitemfx(a.victim, ab_seductionres, 1);
  const int32_t female = (monster[unit[a.vu].type].flags & mf_female) != 0;
  return (!female || res < 0) && res < 1;
}

// 1 when the victim fails to resist magically.
int32_t failsmr(const attempt& a) {
  const int32_t v = getmr(a.vu) + contest();
  return v <= contest() + mrbonus;
}

// 1 when the victim's morale fails against the agent's strength.
int32_t failsmorale(const attempt& a, int32_t strength) {
  const int32_t v = getmaxmorale(a.vu) + contest();
  return v <= strength + contest();
}

// 1 when the agent's nation holds its capital's fort.
int32_t holdscapital(int32_t p) {
  const int32_t cap = kingdom[p].capital;
  return cap >= 1 && cap < maxlands && land[cap].fortholder == p;
}

// The single combat in land 0, a copy of the victim's land: the agent
// alone, the victim with its guards (alone at sea). The battle's value.
int32_t duel(const attempt& a, int32_t atsea) {
  holdlandzero(a.lnr, a.vo);
  if (atsea) landgeo[0].terrain |= ter_sea;
  com[a.agent].ordercode = oc_defend;
  const landzerofighter f[2] = {{a.agent, 0}, {a.victim, atsea ? 0 : 1}};
  return landzerobattle(a.lnr, f, 2);
}

// The duel, with both reports' subject its value.
void fight(const attempt& a, int32_t m1, int32_t m2, int32_t atsea) {
  const int32_t v = duel(a, atsea);
  if (m1 >= 0) msg[m1].mvalue = static_cast<uint32_t>(v);
  if (m2 >= 0) msg[m2].mvalue = static_cast<uint32_t>(v);
}

// A taken victim goes to the agent's capital with the agent and serves
// its new nation without its old squads.
void carryoff(const attempt& a) {
  const int32_t cap = kingdom[a.p].capital;
  unit[a.vu].lnr = static_cast<int16_t>(cap);
  unit[a.au].lnr = static_cast<int16_t>(cap);
  unit[a.vu].owner = static_cast<int8_t>(a.p);
  com[a.victim].ordercode = oc_defend;
  com[a.agent].ordercode = oc_defend;
  std::fill(com[a.victim].squads, com[a.victim].squads + 5, static_cast<int16_t>(-1));
  fixunitsquads();
}

const char* landname(const attempt& a) { return land[a.lnr].name; }

void seduce(const attempt& a) {
  const char* sn = com[a.agent].name;
  const char* vn = com[a.victim].name;
  const int32_t willing = susceptible(a);
  int32_t ok = monster[unit[a.vu].type].size < seducesize && willing && holdscapital(a.p);
  ok = ok && failsmr(a);
  ok = ok && failsmorale(a, getitemfx(a.agent, ab_seductionres, 1) + getitemfx(a.agent, ab_seduction, 1));
  if (ok) {
    dbgprint2("  %s succeeded seduction of %s in land %s\n", sn, vn, landname(a));
    t2msg(tell(a.p, msg_com, a.agent),
          "%s successfully seduced an enemy commander called %s. %s has been happily transported to your "
          "home with help of the succubus.",
          sn, vn, HeShe(a.vu));
    t2msg(tell(a.vo, msg_land, a.lnr), "%s disappeared one night and was never seen again.", vn);
    carryoff(a);
    return;
  }
  dbgprint2("  %s failed seduction of %s in land %s\n", sn, vn, landname(a));
  const int32_t m1 = tell(a.vo, msg_battle, 0);
  t2msg(m1, "%s managed to resist an hostile seduction attempt and a battle ensued.", vn);
  const int32_t m2 = tell(a.p, msg_battle, 0);
  if (!willing || getmaxmorale(a.vu) > uninterested)
    t2msg(m2,
          "%s failed to seduce %s and a battle ensued. In fact %s wasn't even remotely interested in the "
          "beauty of the Succubus.",
          sn, vn, vn);
  else
    t2msg(m2, "%s failed to seduce %s and a battle ensued.", sn, vn);
  fight(a, m1, m2, 0);
}

void corrupt(const attempt& a) {
  const char* cn = com[a.agent].name;
  const char* vn = com[a.victim].name;
  int32_t ok = monster[unit[a.vu].type].size < corruptsize && holdscapital(a.p);
  ok = ok && failsmorale(a, getitemfx(a.agent, ab_corruption, 1));
  if (ok) {
    dbgprint2("  %s succeeded corruption of %s in land %s\n", cn, vn, landname(a));
    t2msg(tell(a.p, msg_com, a.agent),
          "%s successfully corrupted an enemy commander called %s. %s has been transported to your home "
          "with help of the demon lord.",
          cn, vn, HeShe(a.vu));
    t2msg(tell(a.vo, msg_land, a.lnr), "%s disappeared one night and was never seen again.", vn);
    carryoff(a);
    return;
  }
  dbgprint2("  %s failed corruption of %s in land %s\n", cn, vn, landname(a));
  const int32_t m1 = tell(a.vo, msg_battle, 0);
  t2msg(m1, "%s managed to resist an hostile corruption attempt and a battle ensued.", vn);
  const int32_t m2 = tell(a.p, msg_battle, 0);
  t2msg(m2, "%s failed to corrupt %s and a battle ensued.", cn, vn);
  fight(a, m1, m2, 0);
}

void assassinate(const attempt& a) {
  const char* an = com[a.agent].name;
  const char* vn = com[a.victim].name;
  dbgprint2("  %s trying to assinate %s in land %s\n", an, vn, landname(a));
  const int32_t m1 = tell(a.vo, msg_battle, 0);
  t2msg(m1, "%s was the victim of an assassination attempt.", vn);
  const int32_t m2 = tell(a.p, msg_battle, 0);
  t2msg(m2, "%s tried to assassinate %s the %s.", an, vn, monster[unit[a.vu].type].name);
  fight(a, m1, m2, 0);
}

void lure(const attempt& a) {
  const char* ln = com[a.agent].name;
  const char* vn = com[a.victim].name;
  const int32_t willing = susceptible(a);
  const int32_t ok = willing && failsmr(a) && failsmorale(a, getitemfx(a.agent, ab_lure, 1));
  if (!ok) {
    dbgprint2("  %s failed luring %s in land %s\n", ln, vn, landname(a));
    t2msg(tell(a.vo, msg_battle, 0), "%s managed to resist a magically alluring song that was heard from the water.",
          vn);
    if (!willing || getmaxmorale(a.vu) > uninterested)
      t2msg(tell(a.p, msg_com, a.agent),
            "%s failed to lure an enemy called %s into the water. In fact %s wasn't attracted at all to this "
            "most beatiful song.",
            ln, vn, vn);
    else
      t2msg(tell(a.p, msg_com, a.agent), "%s failed to lure an enemy called %s into the sea.", ln, vn);
    return;
  }
  dbgprint2("  %s succeeded luring %s in land %s\n", ln, vn, landname(a));
  if (!canenterwater(a.vu)) {
    t2msg(tell(a.p, msg_com, a.agent), "%s successfully lured an enemy commander called %s into the sea where he drowned.",
          ln, vn);
    t2msg(tell(a.vo, msg_land, a.lnr),
          "%s disappeared one night and was never seen again. This night some people heard the most "
          "beautiful song.",
          vn);
    killunit(a.vu);
    fixunitsquads();
    return;
  }
  const int32_t m1 = tell(a.p, msg_battle, 0);
  t2msg(m1,
        "%s successfully lured an enemy commander called %s into the sea. Unfortunatelly he didn't drown and "
        "a battle ensued.",
        ln, vn);
  const int32_t m2 = tell(a.vo, msg_battle, 0);
  t2msg(m2,
        "%s disappeared one night and entered the sea. This night some people heard the most beautiful song. "
        "%s was disappointed to find a fish being instead of the beatiful female he had envisioned. He "
        "attacked her in rage and disappointment.",
        vn, vn);
  fight(a, m1, m2, 1);
}

// The victim of a covert order: a random commander of the land's owner,
// alive and not of the agent's nation; -1 none.
int32_t findvictim(attempt& a) {
  const int32_t v = randcom(a.lnr, land[a.lnr].owner, 0);
  if (v < 0 || v >= maxcoms) return -1;
  const int32_t vu = com[v].unr;
  if (vu < 0 || vu >= maxunits || unit[vu].hp < 1 || unit[vu].owner == a.p) return -1;
  a.victim = v;
  a.vu = vu;
  a.vo = unit[vu].owner;
  return v;
}

}  // namespace



void holdlandzero(int32_t lnr, int32_t owner) {
  repland(lnr);
  land[0].owner = static_cast<int8_t>(owner);
  land[0].fortholder = static_cast<int8_t>(owner);
}

// In, the battle, out in the same order, then land 0 emptied.
int32_t landzerobattle(int32_t lnr, const landzerofighter* f, int32_t n) {
  for (int32_t i = 0; i < n; i++) movetoland(f[i].cnr, lnr, 0, f[i].guards);
  const int32_t v = host_battle(0, hb_field, 0, lnr);
  for (int32_t i = 0; i < n; i++) movetoland(f[i].cnr, 0, lnr, f[i].guards);
  killand(0);
  return v;
}

// nbr attackers of type mnr for the independents in land 0, a copy of the
// commander's land; the commander fights them there with its squads.
void Monsterassassination(int32_t cnr, int32_t mnr, int32_t nbr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "Monsterassassination: bad cnr");
  const int32_t cu = com[cnr].unr;
  if (cu < 0 || cu >= maxunits || unit[cu].hp < 1) return;
  const int32_t lnr = unit[cu].lnr;
  if (lnr < 1 || lnr > highestland) return;
  const int32_t p = unit[cu].owner;
  dbgprint2("Monsterassassination cnr %d mnr %d nbr %d lnr %d player %d\n", cnr, mnr, nbr, lnr, p);
  repland(lnr);
  int32_t last = -1;
  for (int32_t i = 0; i < nbr; i++) {
    const int32_t c = newcom(mnr, indepknr);
    if (c < 0) break;
    last = com[c].unr;
    unit[last].lnr = 0;
  }
  if (last < 0) return;
  land[0].owner = static_cast<int8_t>(p);
  land[0].fortholder = static_cast<int8_t>(p);
  if (issea(lnr) && !canenterwater(last)) {
    killand(0);
    return;
  }
  const int32_t m = newmsg(-1, p, msg_battle, 0);
  if (nbr == 1) {
    t2msg(m, "%s was suddenly attacked by a %s.", com[cnr].name, monster[mnr].name);
  } else {
    char plural[pluralnamelen];
    t2msg(m, "%s was suddenly attacked by %d %s.", com[cnr].name, nbr,
          pluralname(nbr, monster[mnr].name, plural));
  }
  const landzerofighter f{cnr, 1};
  const int32_t v = landzerobattle(lnr, &f, 1);
  if (m >= 0) msg[m].mvalue = static_cast<uint32_t>(v);
}

// Counts the gems into magicused and, under the horror enchantment, may
// send a horror after the caster.
void hgu(int32_t cnr, int32_t path, int32_t gems) {
  fatalif(cnr < 0 || cnr >= maxcoms, "hgu: bad cnr");
  const int32_t cu = com[cnr].unr;
  if (cu < 0 || cu >= maxunits) return;
  if (path != path_blood && path != path_astral) magicused = static_cast<int16_t>(magicused + gems);
  if (path == path_blood || findench(ench_horrors, -1, -1) < 0) return;
  const int32_t v = gems + (unit[cu].aff & ua_horrormark ? markedgems : 0);
  if (openroll(gemhorrordie) > v) return;
  int32_t type = mon_horror;
  if (openroll(gemdoomdie) <= v)
    type = mon_doomhorror;
  else if (openroll(gemlesserdie) > v)
    type = mon_lesserhorror;
  Monsterassassination(cnr, type, 1);
}

// Per mille: 0 for an unmarked unit.
int32_t horrorchance(int32_t unr, int32_t lnr, int32_t ench57) {
  fatalif(unr < 0 || unr >= maxunits, "horrorchance: bad unr");
  fatalif(lnr < 0 || lnr >= maxlands, "horrorchance: bad lnr");
  const uint32_t aff = unit[unr].aff;
  if (!(aff & ua_horrormark)) return 0;
  int32_t c = (aff & ua_itemcurse ? cursedmarkchance : markchance) + land[lnr].scales[scale_misfortune] -
              land[lnr].scales[scale_drain];
  if (ench57) c *= enchfactor;
  return c;
}

// Horrors come for the horror-marked commanders.
void host_horrorattacks() {
  dbgprint2("host: horror attacks\n");
  const int32_t ench57 = findench(ench_horrors, -1, -1) >= 0;
  static const int32_t attackers[3] = {mon_lesserhorror, mon_horror, mon_doomhorror};
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].hp < 1 || unit[u].lnr < 1) continue;
    const int32_t chance = horrorchance(u, unit[u].lnr, ench57);
    if (rnd(1000) >= chance) continue;
    int32_t k = rnd(100) < biggerhorror ? 1 : 0;
    if (ench57 && rnd(100) < biggerhorror) k++;
    Monsterassassination(c, attackers[k], 1);
  }
}


// Every commander's covert order in its land.
void host_assassin() {
  dbgprint2("host: assassin\n");
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].hp < 1 || unit[u].lnr < 1) continue;
    attempt a{c, u, -1, -1, unit[u].lnr, unit[u].owner, -1};
    const int32_t order = com[c].ordercode;
    if (order == oc_uprising) {
      land_t& l = land[a.lnr];
      l.unrest = static_cast<int16_t>(std::min(maxunrest, l.unrest + openroll(uprisingdie)));
      t2msg(tell(l.fortholder, msg_land, a.lnr),
            "The unrest in %s is increasing. This could be the work of enemy spies.", l.name);
      continue;
    }
    if (order != oc_seduce && order != oc_corrupt && order != oc_assassinate && order != oc_lure) continue;
    if (findvictim(a) >= 0) {
      if (order == oc_seduce) seduce(a);
      if (order == oc_corrupt) corrupt(a);
      if (order == oc_assassinate) assassinate(a);
      if (order == oc_lure) lure(a);
    }
    com[c].ordercode = oc_sneak;
    com[c].hosta1 = 0;
  }
}
