// The rituals that harm what stands in a distant province without a
// battle: the seeking arrow, storms of fire or ice, bolts of fire, plague,
// the lure of the forest, the shattering of a fort and curses.
#include "host/ritualstrikes.h"

#include <algorithm>

#include "battle/aftermath.h"
#include "battle/damage.h"
#include "battle/effects.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/host.h"
#include "host/infolevel.h"
#include "host/rituals.h"
#include "host/scouting.h"

namespace {

constexpr int32_t arrowblown = 75;      // under the storm rnd(100) below it blows an arrow away
constexpr int32_t stormblown = 25;      // and below it a storm or the bolts
constexpr int32_t shieldsaves = 90;     // an air shield turns an arrow for rnd(100) below it
constexpr int32_t halfchance = 50;      // storms, plague and shards strike each unit at it
constexpr uint32_t sf_blizzard = 0x200; // a storm of ice, not of fire
constexpr int32_t coldweight = 2;       // a blizzard's damage per step of Cold
constexpr int32_t boltchance = 25;      // per unit, and the least chance of a bolt
constexpr int32_t lurechance = 100, leastlure = 30;
constexpr int32_t lurestrength = 16;    // the forest's side of the morale test
constexpr int32_t arrowpen = 1, arrowpath = path_air, strikepen = 1;
// The shards of a shattering fort.
constexpr int32_t sharddamage = 3, shardpath = path_earth;
constexpr uint32_t shardflags = ef_dodge | ef_ap;
constexpr int32_t lastspellevent = maxspellevents - 1;

// 1 while Perpetual Storm is in force.
bool storming() { return findench(ench_perpetualstorm, -1, -1) >= 0; }

// The nation the storms, bolts and the lure strike: the target's owner, or
// its fort holder when the caster's nation owns it.
int32_t armyvictim(const ritual& r) {
  const land_t& t = land[r.target];
  return t.owner == r.knr ? t.fortholder : t.owner;
}

// A kind-1 message on the target province to nation k: its number or -1.
int32_t tellland(int32_t k, int32_t lnr) { return newmsg(-1, k, msg_land, lnr); }

// The caster's level in the spell's first path.
int32_t firstlevel(const ritual& r) {
  const int32_t p = spell[r.spellnr].path[0];
  return p >= 0 ? getpathlevel(r.cnr, p) : 0;
}

// The spell's first path as the resisting path of its hits.
int32_t firstpath(const ritual& r) { return spell[r.spellnr].path[0]; }

// 1 when the storm blows the spell off target, reported: rnd drawn only
// under the storm.
bool blownaway(const ritual& r) {
  if (!storming() || rnd(100) >= stormblown) return false;
  t2msg(r.msg, "Mighty storms blew the %s off target. The spell struck an empty location.", spell[r.spellnr].name);
  return true;
}

// Hits and kills of one strike.
struct tally {
  int32_t hit = 0, killed = 0;
};

// Unit u struck by the spell's damage; counts it and whether it died.
void strike(const ritual& r, int32_t u, int32_t dmg, int32_t flags, int32_t path, tally& t) {
  hitunit(r.unr, u, dmg, eff_damage, flags, strikepen, path);
  t.hit++;
  if (unit[u].hp < 1) t.killed++;
}

// 1 when unit u is a living unit of nation k in land lnr.
bool standing(int32_t u, int32_t lnr, int32_t k) {
  return unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == k;
}

// One arrow of effect 40.
void arrow(const ritual& r) {
  const int32_t v = randenmcom(r.target, r.knr, 1);
  if (storming() && rnd(100) < arrowblown) {
    t2msg(r.msg, "Mighty storms blew the arrow of course and it was not able to find any target.");
    return;
  }
  if (v < 0) {
    t2msg(r.msg, "The enchanted arrow did not find any suitable target and plummeted uselessly to the ground.");
    return;
  }
  t2msg(r.msg, "The enchanted arrow found a suitable target and headed for the enemys heart.");
  const int32_t vu = com[v].unr;
  const int32_t vk = unit[vu].owner;
  const char* name = com[v].name;
  if ((unit[vu].ben & ub_airshield) && rnd(100) < shieldsaves) {
    t2msg(newmsg(-1, vk, msg_com, v),
          "Suddenly an arrow appeared out of the sky and headed straight for %s's heart. But %s's magical missile "
          "protection knocked the arrow from its course and %s got away without a scratch.",
          name, name, heshe(vu));
    return;
  }
  const uint32_t aff = unit[vu].aff;
  const int32_t hp = unit[vu].hp;
  hitunit(-1, vu, r.dmg, eff_damage, spell[r.spellnr].flags, arrowpen, arrowpath);
  if (unit[vu].hp < 1) {
    unit[vu].aff = aff | ua_chestwound;
    t2msg(tellland(vk, r.target),
          "Suddenly an arrow appeared out of the sky and struck %s straight in the heart. %s died instantly.", name,
          HeShe(vu));
  } else if (unit[vu].hp == hp) {
    unit[vu].aff = aff;
    t2msg(newmsg(-1, vk, msg_com, v),
          "Suddenly an arrow appeared out of the sky and headed straight for %s's heart. But for some reason %s "
          "managed to escape %s deadly fate and got away with only a scratch.",
          name, name, hisher(vu));
  } else {
    unit[vu].aff = aff | ua_chestwound;
    t2msg(newmsg(-1, vk, msg_com, v),
          "Suddenly an arrow appeared out of the sky and struck %s straight in the heart. %s survived the incident "
          "but got an ugly wound.",
          name, name);
  }
}

}  // namespace

// Effect 40: count arrows, each at a random enemy commander in the target.
// An air shield that turns one leaves the later arrows their damage.
void seekingarrow(ritual& r) {
  for (int32_t i = 0; i < r.nreff; i++) arrow(r);
}

// Effect 41: every unit of the victim nation there, each at even odds.
void firestorm(ritual& r) {
  if (blownaway(r)) return;
  const spell_t& sp = spell[r.spellnr];
  const bool blizzard = (sp.flags & sf_blizzard) != 0;
  const int32_t dmg = blizzard ? r.dmg + coldweight * land[r.target].scales[scale_cold] : r.dmg;
  const char* phrase = blizzard ? "an enormous blizzard" : "a storm of fireballs";
  const int32_t k = armyvictim(r);
  tally t;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (standing(u, r.target, k) && rnd(100) < halfchance) strike(r, u, dmg, sp.flags, firstpath(r), t);
  const char* where = land[r.target].name;
  if (t.hit == 0) {
    t2msg(r.msg, "The was no suitable target for the %s. The spell struck an empty location.", sp.name);
    return;
  }
  t2msg(tellland(k, r.target),
        "A report from %s\n\nSuddenly %s appeared out of nowhere and struck the army located here. %d units were hit "
        "and of these %d units were killed.",
        where, phrase, t.hit, t.killed);
  t2msg(r.msg, "The %s hit an army in %s. %d units were killed.", sp.name, where, t.killed);
}

// Effect 91: up to count bolts at random units of the victim nation.
void flamebolts(ritual& r) {
  if (blownaway(r)) return;
  const spell_t& sp = spell[r.spellnr];
  const int32_t k = armyvictim(r);
  const int32_t n = nbrofunits(r.target, k);
  const int32_t bolts = std::min(r.nreff, n);
  const int32_t chance = std::max(boltchance, n * boltchance / std::max(bolts, 1));
  tally t;
  for (int32_t i = 0; i < bolts; i++) {
    const int32_t u = randomunit(r.target, k);
    if (u >= 0 && rnd(100) < chance) strike(r, u, r.dmg, sp.flags, firstpath(r), t);
  }
  const char* where = land[r.target].name;
  const char* phrase = "a small number of flame bolts";
  if (t.hit > 0 && t.killed == 0)
    t2msg(tellland(k, r.target),
          "A report from %s\n\nSuddenly %s appeared out of nowhere and struck the army located here. %d units were "
          "hit but no one was killed.",
          where, phrase, t.hit);
  else if (t.killed > 0)
    t2msg(tellland(k, r.target),
          "A report from %s\n\nSuddenly %s appeared out of nowhere and struck the army located here. %d units were "
          "hit and of these %d units were killed.",
          where, phrase, t.hit, t.killed);
  if (!(infolevel(r.target, r.knr, 0) & il_defence))
    t2msg(r.msg,
          "The spell struck the intended target properly, but there is currently no way of knowing what damage it "
          "caused.");
  else if (t.killed > 0)
    t2msg(r.msg, "The %s hit an army in %s. %d units were hit and of these %d were killed.", sp.name, where, t.hit,
          t.killed);
  else if (t.hit > 0)
    t2msg(r.msg, "The %s hit an army in %s. %d units were hit but no one was killed.", sp.name, where, t.hit);
  else
    t2msg(r.msg, "No one was hit by the spell.");
}

// Effect 64: the affliction of the spell's damage field on the owner's
// units that lack it, each at even odds.
void plague(ritual& r) {
  const spell_t& sp = spell[r.spellnr];
  const uint32_t m = static_cast<uint32_t>(sp.damage);
  const int32_t k = land[r.target].owner;
  const int32_t pen = firstlevel(r) / 2 + getitemfx(r.cnr, ab_penetration, 1);
  int32_t struck = 0, diseased = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    if (!standing(u, r.target, k) || (unit[u].aff & m) || rnd(100) >= halfchance) continue;
    hitunit(r.unr, u, static_cast<int32_t>(m), eff_afflict, sp.flags, pen, firstpath(r));
    struck++;
    if ((unit[u].aff & m) == m) diseased++;
  }
  const char* where = land[r.target].name;
  if (struck == 0) {
    t2msg(r.msg, "The was no suitable target for the %s. The spell hit an empty location.", sp.name);
    return;
  }
  if (landgeo[r.target].terrain & ter_sea)
    t2msg(tellland(k, r.target),
          "A report from %s\n\nSuddenly a great wasting whirlpool of disease appeared out of nowhere and struck the "
          "army located here. %d units were hit and of these %d units are now diseased and will die shortly.",
          where, struck, diseased);
  else
    t2msg(tellland(k, r.target),
          "A report from %s\n\nSuddenly a great wasting cloud of disease appeared out of nowhere and struck the army "
          "located here. %d units were hit and of these %d units are now diseased and will die shortly.",
          where, struck, diseased);
  t2msg(r.msg, "The %s hit an army in %s. %d units were diseased.", sp.name, where, diseased);
}

// Effect 94: random units of the victim nation that fail a morale test
// walk into the forest.
void forestlure(ritual& r) {
  if (!(landgeo[r.target].terrain & ter_forest)) {
    t2msg(r.msg, "The spell wasn't targeted at a forest and had no effect.");
    return;
  }
  const spell_t& sp = spell[r.spellnr];
  const int32_t k = armyvictim(r);
  const int32_t n = nbrofunits(r.target, k);
  const int32_t draws = std::min(r.nreff, n);
  const int32_t chance = std::max(leastlure, n * lurechance / std::max(draws, 1));
  int32_t lured = 0, lost = 0;
  for (int32_t i = 0; i < draws; i++) {
    const int32_t u = randomunit(r.target, k);
    if (u < 0 || rnd(100) >= chance || (monster[unit[u].type].flags & mf_forestsurvival)) continue;
    const int32_t own = openrollsum(6, 2) + getmaxmorale(u);
    if (own >= openrollsum(6, 2) + lurestrength) continue;
    hitunit(r.unr, u, r.dmg, eff_damage, sp.flags, strikepen, firstpath(r));
    lured++;
    if (unit[u].hp < 1) lost++;
  }
  const char* where = land[r.target].name;
  if (lured > 0 && lost == 0)
    t2msg(tellland(k, r.target),
          "A report from %s\n\nParts of our army were lured into the wild forest. %d units went into the forest but "
          "they were returned safely.",
          where, lured);
  else if (lured > 0 && lost == lured)
    t2msg(tellland(k, r.target),
          "A report from %s\n\nParts of our army were lured in the wild forest and never seen again. %d units went "
          "into the forest and no one has returned.",
          where, lured);
  else if (lost > 0)
    t2msg(tellland(k, r.target),
          "A report from %s\n\nParts of our army were lured in the wild forest and never seen again. %d units went "
          "into the forest and of these %d units were never seen again.",
          where, lured, lost);
  if (lured > 0)
    t2msg(r.msg, "The %s hit an army in %s. %d units were lured into the forest and they will never be seen again.",
          sp.name, where, lured);
  else
    t2msg(r.msg, "No one was hit by the spell.");
}

// Effect 70: the fort's defence falls by the damage and shards strike its
// holder's units at even odds.
void shatterfort(ritual& r) {
  land_t& t = land[r.target];
  if (t.fort <= 0 || t.fort >= maxforts) {
    t2msg(r.msg, "The spell did not find a suitable target fortification and was ineffectual.");
    return;
  }
  t.siegedef = static_cast<int16_t>(std::clamp<int32_t>(t.siegedef + r.dmg, 0, fort[t.fort].def));
  const int32_t k = t.fortholder;
  tally s;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (standing(u, r.target, k) && rnd(100) < halfchance)
      strike(r, u, sharddamage, static_cast<int32_t>(shardflags), shardpath, s);
  t2msg(tellland(k, r.target),
        "Suddenly the fortress in %s started to shatter and sharp shards of stone flew all over the place. Both the "
        "castle and its inhabitants have been damaged. %d of our units were killed and %d were wounded.",
        t.name, s.killed, s.hit - s.killed);
  if (t.siegedef == 0)
    t2msg(r.msg, "The fortification in this province was temporarily breached by the spell.");
  else
    t2msg(r.msg, "The fortification was heavily damaged but the gate still holds.");
}

// Effect 42: the event of the spell's damage field, queued for the
// random-events phase on the target.
void curseland(ritual& r) {
  if (highestspellevent >= lastspellevent) {
    dbgprint("*** Warning: curseland: %d spell events queued, %s on land %d not queued\n", highestspellevent + 1,
             spell[r.spellnr].name, r.target);
    return;
  }
  highestspellevent++;
  spellevents[highestspellevent].event = static_cast<int16_t>(spell[r.spellnr].damage);
  spellevents[highestspellevent].land = static_cast<int16_t>(r.target);
}

// The family of effect e; other effects do nothing.
void strikefamily(ritual& r, int32_t e) {
  switch (e) {
    case fam_arrow: seekingarrow(r); break;
    case fam_storm: firestorm(r); break;
    case fam_curse: curseland(r); break;
    case fam_plague: plague(r); break;
    case fam_shatter: shatterfort(r); break;
    case fam_bolts: flamebolts(r); break;
    case fam_forestlure: forestlure(r); break;
    case fam_monsterattack: monsterattack(r); break;
    case fam_nightmare: nightmare(r); break;
    case fam_vengeance: vengeance(r); break;
    case fam_mindhunt: mindhunt(r); break;
    case fam_manifest: manifestation(r); break;
    default: break;
  }
}
