// Turn effects of the global enchantments, each acting when findench finds it.
#include <algorithm>

#include "host/battles.h"
#include "host/enchantments.h"
#include "host/enchantments_internal.h"
#include "host/host.h"
#include "host/scouting.h"

#include "battle/afflictions.h"
#include "battle/damage.h"
#include "battle/effects.h"
#include "battle/noncombat.h"
#include "battle/setup.h"
#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"

// Monster types the turn effects make.
constexpr int32_t mon_vineman = 361, mon_devil = 304, mon_buccaneer = 536;
// Gem kinds.
constexpr int32_t gem_earth = 3, gem_astral = 4, gem_nature = 6;
constexpr int32_t maxunrest = 500, maxsides = 17;

// The slot of global enchantment nr in force (its log line written), -1 none.
static int32_t inforce(int32_t nr, const char* logline) {
  int32_t e = findench(nr, -1, -1);
  if (e < 0) return -1;
  dbgprint2("%s", logline);
  return e;
}

// 1 when province lnr carries owner's Vyrlance of strength above 0.
static int32_t ownvyr(int32_t lnr, int32_t owner) {
  // The strength test matters because a land can still name an owner at strength 0. Callers also
  // rely on a result of 1 meaning strength is at least 1.
  return land[lnr].vyrowner == owner && land[lnr].vyrstrength > 0;
}

// The resistance contests below set one such sum against another, and a tie goes to the defender.
static int32_t dice2d6() { return openrollsum(6, 2); }

// ---- Strands of Arcane Power ---------------------------------------------------

// Site searches of the strands in owner's Vyrlance forts; sites found.
static int32_t strandsites(int32_t c, int32_t owner) {
  int32_t found = 0;
  for (int32_t l = 1; l <= highestland; l++) {
    if (land[l].fortholder != owner || !ownvyr(l, owner)) continue;
    // Each of the ten paths gets its own search in every qualifying fort, and paths the caster
    // lacks are skipped.
    for (int32_t p = 0; p < 10; p++) {
      int32_t lv = getpathlevel(c, p);
      if (lv <= 0) continue;
      int32_t t = lv + openroll(10);
      // Totals of 11, 16 and 21 open search levels 1, 2 and 3. A caster of path level 3 who rolls
      // 8 reaches 11 and searches at level 1; a roll of 7 finds nothing.
      int32_t level = t >= 21 ? 3 : t >= 16 ? 2 : t >= 11 ? 1 : 0;
      if (level > 0) found += searchsites(owner, l, p, level);
    }
  }
  return found;
}

// The strands search the owner's Vyrlance forts for sites and attack enemy mages there.
void ench_strandsfx() {
  int32_t e = inforce(ench_strands, "  strands of arcane power\n");
  if (e < 0) return;
  int32_t owner = ench[e].eowner, u = ench[e].ecaster;
  // The range test must come before unit[u] is read. A dead or missing caster leaves c at -1,
  // which skips this turn's effect but does not end the enchantment.
  int32_t c = u >= 0 && u < maxunits && unit[u].hp > 0 ? unit2com(u) : -1;
  if (c < 0) {
    dbgprint("*** Warning: strands of arcane power have no living caster\n");
    return;
  }
  int32_t A = getpathlevel(c, astralpath), pen = getitemfx(c, ab_penetration, 1);
  // The site search comes before the mental attacks, so a caster who loses his mind below has
  // already finished searching.
  int32_t sites = strandsites(c, owner);
  int32_t mages = 0, killed = 0, feeble = 0;
  // Both loops test the caster's own ua_feeble flag, so the attacks stop as soon as one enemy mage
  // beats him, and later nations are spared.
  for (int32_t k = 0; k < maxkingdoms && !(unit[u].aff & ua_feeble); k++) {
    if (!ench_isenemy(k, owner)) continue;
    int32_t kf = 0, kk = 0, kfm = 0;
    for (int32_t m = 0; m <= highestcom && m < maxcoms && !(unit[u].aff & ua_feeble); m++) {
      int32_t mu = com[m].unr;
      if (mu < 0 || unit[mu].hp < 1 || unit[mu].owner != k || !ismage(m)) continue;
      int32_t ml = unit[mu].lnr;
      // The range check protects the land lookup. A mage is exposed only while standing under the
      // owner's Vyrlance, whoever rules the province.
      if (ml < 1 || ml > highestland || !ownvyr(ml, owner)) continue;
      int32_t def = getmr(mu) + dice2d6();
      int32_t att = dice2d6() + 10;
      // Mages who resist are dropped before kf is raised, so the reports count only those whose
      // resistance failed. With resistance 12 and both dice sums at 7, 19 beats 17 and the mage is
      // left alone.
      if (def >= att || monster[unit[mu].type].mor == mor_mindless) continue;
      kf++;
      int32_t al = getpathlevel(m, astralpath);
      // Mages without astral skill but with other magic take damage, while astral mages fight a
      // duel of minds in the other branch.
      if (al <= 0 && getpathlevel(m, path_sum7) > 0) {
        hitunit(-1, mu, 10, eff_damage, int32_t(ef_nomindless | ef_mrneg | ef_an), A / 2 + pen, astralpath);
        if (unit[mu].hp < 1) kk++;
      } else if (al > 0) {
        int32_t mine = al + roll(6);
        int32_t theirs = A + roll(6);
        // The caster wins ties. With A at 5 against an astral level of 3, rolls of 2 and 4 give 7
        // against 7 and the enemy mage is ruined; a roll of 5 for the mage would ruin the caster
        // instead.
        if (theirs < mine) {
          unit[u].aff |= ua_feeble;
        } else {
          unit[mu].aff |= ua_feeble;
          kfm++;
        }
      }
    }
    mages += kf, killed += kk, feeble += kfm;
    if (kf == 0) continue;
    int32_t n = newmsg(-1, k, msg_plain, 0);
    t2msg(n, "A powerful astral mage has been attacking our troops mentally from a great distance. %d units were attacked and of these %d were killed and %d were feeble minded.",
          kf, kk, kfm);
    // Since the loops end once the flag is set, the only nation told of the retaliation is the one
    // whose mage managed it.
    if (unit[u].aff & ua_feeble)
      t2msg(n, "\n\nOne of our highly talented astral mages managed to retaliate at the hostile presence and ruin his mind. Hopefully this threat is over now.");
  }
  int32_t n = newmsg(-1, owner, msg_plain, 0);
  const char* name = com[c].name;
  if (sites == 0 && mages == 0)
    t2msg(n, "%s didn't find any new magic sites or any enemy mages to attack.", name);
  else if (sites == 0)
    t2msg(n, "%s found %d enemy mages with the help of his arcane power strands. %d enemy mages were killed and %d were feeble minded. No new magic sites were found.",
          name, mages, killed, feeble);
  else if (mages == 0)
    t2msg(n, "%s found %d new magic sites with the help of %s arcane power strands. No enemy mages were found.", name, sites, hisher(u));
  else
    t2msg(n, "%s found %d new magic sites and %d enemy mages with the help of his arcane power strands. The mages were mentally attacked by %s, %d were killed and %d were feeble minded.",
          name, sites, mages, name, killed, feeble);
  if (unit[u].aff & ua_feeble)
    t2msg(n, "\n\nOne of our highly talented astral mages managed to retaliate at the hostile presence and ruin his mind. Hopefully this threat is over now.");
}

// ---- effects on enemy units ----------------------------------------------------

// Hits of one effect on one enemy nation.
struct tally_t {
  // In the lightning and holy fire effects hit includes the dead, so the wounded are hit minus
  // killed: 7 hits with 2 deaths are reported as 5 wounded.
  int32_t hit = 0, killed = 0;
};

// Lightning on enemy units, more often under the owner's Vyrlance.
void ench_wrathfx() {
  int32_t e = inforce(ench_wrathofgod, "  wrath of god\n");
  if (e < 0) return;
  int32_t owner = ench[e].eowner, hits = 0, kills = 0;
  for (int32_t k = 0; k < maxkingdoms; k++) {
    if (!ench_isenemy(k, owner)) continue;
    tally_t t;
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
      // ench_inprovince has to pass before the next line, since it proves that the unit lives and
      // that its lnr is a valid province index.
      if (unit[u].owner != k || !ench_inprovince(u)) continue;
      const land_t& l = land[unit[u].lnr];
      // The base chance is 2 in 100, plus 2 for each point of the owner's strength, so strength 5
      // gives 12. Another nation's Vyrlance neither helps nor hinders.
      int32_t chance = l.vyrowner == owner ? 2 + 2 * l.vyrstrength : 2;
      if (rnd(100) >= chance) continue;
      hitunit(-1, u, 8, eff_damage, int32_t(ef_shock | ef_an), 1, 1);
      t.hit++;
      // Deaths are read from the hit points after the strike, so this must follow hitunit.
      if (unit[u].hp < 1) t.killed++;
    }
    hits += t.hit, kills += t.killed;
    if (t.hit > 0)
      t2msg(newmsg(-1, k, msg_plain, 0), "Lightning from a malicious pretender god has been striking our troops. %d units were wounded and %d units were killed.",
            t.hit - t.killed, t.killed);
  }
  // The owner gets this report even when nothing was struck.
  t2msg(newmsg(-1, owner, msg_plain, 0), "The wrath of god has wounded %d heretics and killed %d.", hits - kills, kills);
}

// Enemy units on the coasts may wander into the sea and drown.
void ench_lurefx() {
  int32_t e = inforce(ench_lureofdeep, "  lure of the deep\n");
  if (e < 0) return;
  int32_t owner = ench[e].eowner;
  // Either of two other global enchantments makes this one idle for the turn. It stays in force
  // and works again once they are gone.
  if (findench(ench_seaofice, -1, -1) >= 0) {
    t2msg(newmsg(-1, owner, msg_plain, 0), "The Lure of the Deep is of no use as all seas are frozen.");
    return;
  }
  if (findench(ench_thetis, -1, -1) >= 0) {
    t2msg(newmsg(-1, owner, msg_plain, 0), "The Lure of the Deep is of no use as the people lured into the depths do no longer drown.");
    return;
  }
  int32_t total = 0;
  for (int32_t k = 0; k < maxkingdoms; k++) {
    if (!ench_isenemy(k, owner)) continue;
    int32_t died = 0;
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
      if (unit[u].owner != k || !ench_inprovince(u) || !lic(unit[u].lnr)) continue;
      const land_t& l = land[unit[u].lnr];
      // Under the owner's Vyrlance the chance is 20 at strength 0 and reaches 100 at strength 4.
      // Elsewhere it is 20 at strength 0 and falls to 0 at strength 1, so any other nation's
      // Vyrlance shields the province completely.
      int32_t chance = l.vyrowner == owner ? (l.vyrstrength + 1) * 20 : (1 - l.vyrstrength) * 20;
      if (rnd(100) >= chance) continue;
      hitunit(-1, u, 999, eff_damage, int32_t(ef_mreasy | ef_nowater), 3, 2);
      // The drowned are counted by their hit points afterwards, because a hit that fails to kill
      // must not be reported.
      if (unit[u].hp < 1) died++;
    }
    total += died;
    if (died > 0)
      t2msg(newmsg(-1, k, msg_plain, 0), "Our units have felt the great lure of the sea. %d units have wandered into the depths and died.", died);
  }
  t2msg(newmsg(-1, owner, msg_plain, 0), "The Lure of the Deep has drowned %d enemy units.", total);
}

// A quarter of the magic used this turn becomes the owner's astral gems.
void ench_nexusfx() {
  int32_t e = inforce(ench_arcanenexus, "  arcane nexus\n");
  if (e < 0) return;
  int32_t owner = ench[e].eowner;
  // The owner indexes kingdom on the next line, so a bad value has to stop the host here.
  fatalif(owner < 0 || owner >= maxkingdoms, "host_ench: no one owns nexus");
  // Integer division drops the remainder: 103 magic used yields 25 gems.
  kingdom[owner].kgems[gem_astral] = static_cast<int16_t>(kingdom[owner].kgems[gem_astral] + magicused / 4);
  t2msg(newmsg(-1, owner, msg_plain, 0), "The Arcane Nexus has absorbed magic power equal to %d astral gems.", magicused);
}

// Vine Men grow in the owner's provinces under its Vyrlance.
void ench_forestfx() {
  int32_t e = inforce(ench_enchantedforest, "  enchanted forest\n");
  if (e < 0) return;
  int32_t owner = ench[e].eowner;
  for (int32_t l = 1; l <= highestland; l++) {
    if (land[l].owner != owner || !ownvyr(l, owner)) continue;
    // Strength 6 draws 0 to 5. A death scale of 2 lowers that to at most 3 vine men, while a scale
    // of -2 raises it to 2 to 7. The ownvyr test above keeps the argument of rnd above 0.
    int32_t n = rnd(land[l].vyrstrength) - land[l].scales[scale_death];
    if (n > 0) popgang(mon_vineman, -1, n, owner, l);
  }
}

// The owner's units under its own Vyrlance may lose an affliction.
void ench_healthfx() {
  int32_t e = inforce(ench_giftofhealth, "  gift of health\n");
  if (e < 0) return;
  int32_t owner = ench[e].eowner;
  for (int32_t l = 1; l <= highestland; l++) {
    if (land[l].owner != owner || !ownvyr(l, owner)) continue;
    // A unit stands in one province, so the scan per province reaches it at most once a turn.
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
      if (unit[u].owner == owner && unit[u].hp > 0 && unit[u].lnr == l) cureoneaffliction(u);
  }
}

// Holy fire on enemy undead under the owner's Vyrlance.
void ench_purgatoryfx() {
  int32_t e = inforce(ench_purgatory, "  purgatory\n");
  if (e < 0) return;
  int32_t owner = ench[e].eowner, hits = 0;
  for (int32_t k = 0; k < maxkingdoms; k++) {
    if (!ench_isenemy(k, owner)) continue;
    tally_t t;
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
      if (unit[u].owner != k || !ench_inprovince(u) || !(monster[unit[u].type].flags & mf_undead)) continue;
      const land_t& l = land[unit[u].lnr];
      // Each point of strength adds 10 to the chance, so strength 3 burns 30 in 100. Outside the
      // owner's Vyrlance it is 0 and the next test skips the unit.
      int32_t chance = l.vyrowner == owner ? 10 * l.vyrstrength : 0;
      if (rnd(100) >= chance) continue;
      hitunit(-1, u, 6, eff_holyfire, int32_t(ef_fire | ef_ap), 1, 0);
      t.hit++;
      if (unit[u].hp < 1) t.killed++;
    }
    hits += t.hit;
    if (t.hit > 0)
      t2msg(newmsg(-1, k, msg_plain, 0), "Holy fire from a malicious pretender god has been striking our troops. %d unit(s) was wounded and %d unit(s) was killed.",
            t.hit - t.killed, t.killed);
  }
  if (hits == 1)
    t2msg(newmsg(-1, owner, msg_plain, 0), "The Purgatory has struck one undead creature.");
  else if (hits > 1)
    t2msg(newmsg(-1, owner, msg_plain, 0), "The Purgatory has struck %d undead creatures.", hits);
}

// ---- the Looming Hell ------------------------------------------------------------

// Unit u turns to owner's side and fights its commander c in a copy of its province.
static void hellconvert(int32_t u, int32_t c, int32_t owner) {
  // The province is saved first because the convert's own lnr is set to 0 below, and the commander
  // must be sent back here.
  int32_t p = unit[u].lnr;
  // Both messages are made before the battle, and their numbers are kept so that its result can be
  // attached at the end.
  int32_t m1 = newmsg(-1, unit[com[c].unr].owner, msg_battle, 0);
  t2msg(m1, "%s was the victim of an assassination attempt made by a mad devil worshipper from our own ranks.", com[c].name);
  int32_t m2 = newmsg(-1, owner, msg_battle, 0);
  t2msg(m2, "The looming devils managed to convert an enemy soldier in %s.", land[p].name);
  repland(p);
  int32_t d = newcom(mon_devil, owner);
  if (d < 0) return;
  unit[com[d].unr].lnr = 0;
  // The convert needs a commander on his new side, so he and the devil are joined through a fresh
  // squad number written to both.
  int32_t snr = newsquadnr(owner);
  com[d].squads[0] = static_cast<int16_t>(snr);
  unit[u].owner = static_cast<int8_t>(owner);
  unit[u].snr = static_cast<int16_t>(snr);
  unit[u].lnr = 0;
  movetoland(c, p, 0, 1);
  int32_t r = host_battle(0, 0, 0, p);
  // The surviving side of the story continues in the real province, so the commander is moved back
  // before killand is called on the scratch land.
  movetoland(c, 0, p, 1);
  killand(0);
  if (m1 >= 0) msg[m1].mvalue = static_cast<uint32_t>(r);
  if (m2 >= 0) msg[m2].mvalue = static_cast<uint32_t>(r);
}

// Up to five enemy soldiers under the owner's Vyrlance may turn on their commander.
void ench_hellfx() {
  int32_t e = inforce(ench_loominghell, "  looming hell\n");
  if (e < 0 || highestunit < 1) return;
  int32_t owner = ench[e].eowner, candidates = 0;
  // The draw limit ends the search when few units qualify. A candidate counts toward the five even
  // if he then resists.
  for (int32_t i = 0; i < 10000 && candidates < 5; i++) {
    int32_t u = rnd(highestunit);
    // Any other side's units qualify here, not just those of playing nations. A squad number is
    // required, since the squad leads to the commander who becomes the victim.
    if (unit[u].owner == owner || !ench_inprovince(u) || unit[u].snr < 0) continue;
    int32_t c = findsquadcom(unit[u].snr);
    if (c < 0 || (monster[unit[u].type].flags & mf_undead) || !ownvyr(unit[u].lnr, owner)) continue;
    candidates++;
    int32_t bonus = (getitemfx(c, ab_fear, 0) > 0 ? 4 : 0) + ((monster[unit[u].type].flags & mf_holy) ? 1 : 0);
    int32_t morale = getmaxmorale(u);
    int32_t def = dice2d6() + bonus + morale;
    int32_t att = dice2d6() + 10 + land[unit[u].lnr].vyrstrength;
    // With morale 12, strength 5 and both dice sums at 7, 19 against 22 converts the soldier. A
    // commander with a fear item adds 4, and 23 holds.
    if (def < att) hellconvert(u, c, owner);
  }
}

// ---- effects on provinces ----------------------------------------------------------

// Every province ages; enemy units may die or fall ill of old age.
void ench_burdenfx() {
  int32_t e = inforce(ench_burdenoftime, "  burden of time\n");
  if (e < 0) return;
  int32_t owner = ench[e].eowner, struck = 0;
  // This part spares no one: the owner's provinces and the seas age too.
  for (int32_t l = 1; l <= highestland; l++) {
    land_t& p = land[l];
    int32_t r = roll(4);
    p.unrest = static_cast<int16_t>(std::min(maxunrest, p.unrest + r));
    // Two percent, rounded up: 120 loses 3 and 1 loses 1, while 0 loses 0. The loss can therefore
    // never exceed the population, which is stored unsigned.
    int32_t lost = (p.population * 2 + 99) / 100;
    p.population = static_cast<uint16_t>(p.population - lost);
    p.corpses = static_cast<int16_t>(p.corpses + lost);
  }
  for (int32_t k = 0; k < maxkingdoms; k++) {
    if (!ench_isenemy(k, owner)) continue;
    tally_t t;
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
      if (unit[u].owner != k || !ench_inprovince(u)) continue;
      if (monster[unit[u].type].flags & (mf_undead | mf_inanimate | mf_demon)) continue;
      int32_t death = land[unit[u].lnr].scales[scale_death];
      // The chance is 7 in 100, plus 2 per point of a positive death scale, so scale 3 gives 13.
      // Negative scales do not lower it.
      if (rnd(100) >= (death > 0 ? 7 + 2 * death : 7)) continue;
      t.hit++;
      if (rnd(100) < 5) {
        damage(u, 999, int32_t(ef_poison));
        t.killed++;
      } else if (rnd(100) < 10) {
        randaffliction2(u);
      } else {
        randaffliction(u);
      }
    }
    struck += t.hit;
    if (t.hit == 0) continue;
    if (t.killed > 0)
      t2msg(newmsg(-1, k, msg_plain, 0), "Old age plagues our troops. %d units have suffered badly. %d units were killed.", t.hit, t.killed);
    else
      t2msg(newmsg(-1, k, msg_plain, 0), "Old age plagues our troops. %d units have suffered badly.", t.hit);
  }
  if (struck > 0) t2msg(newmsg(-1, owner, msg_plain, 0), "The burden of time has struck %d units.", struck);
}

// Unrest rises in every land province.
void ench_foulairfx() {
  // The slot itself is not needed, as the effect ignores ownership and troubles the owner's lands
  // as well.
  if (inforce(ench_foulair, "  foul air\n") < 0) return;
  for (int32_t l = 1; l <= highestland; l++) {
    if (landgeo[l].terrain & ter_sea) continue;
    int32_t r = roll(4);
    // The cap is applied before narrowing to 16 bits: 498 plus 4 is stored as 500.
    land[l].unrest = static_cast<int16_t>(std::min(maxunrest, land[l].unrest + r));
  }
}
