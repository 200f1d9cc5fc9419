// The enchantment phase: turn effects in their fixed order, the arena death
// match, expiry and the arena's announcement; the astral cord and vanishing
// items.
#include "host/enchantments.h"

#include "host/battles.h"
#include "host/enchantments_internal.h"
#include "host/phases.h"
#include "host/sanity.h"
#include "host/scouting.h"

#include "core/abilities.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/textutil.h"

int16_t arenawished = 0;
int32_t vanishedfrom = -1;

// Type      buccaneers  name                items                                                               cord  squad offset
const armadaband_t armadabands[narmadabands] = {
    {613, 13, "Torgrin", {"Shield of the Accursed", "Amulet of Antimagic", "The Admiral's Sword"}, 1, -7, 5},
    {190, 19, "Soulplunder", {"Star of Heroes", nullptr, nullptr}, 1, -7, -5},
    {190, 23, "Unjust", {"Flesh Eater", "Enchanted Shield", "Ring of Fire"}, 1, 0, 0},
    {190, 22, "Wornhem Helmsman", {"Ice Pebble Staff", nullptr, nullptr}, 5, 0, 0},
    {190, 21, "Leperbone", {"Knife of the Damned", "Cat Charm", nullptr}, 1, 0, 0},
};
static_assert(sizeof(armadabands) / sizeof(armadabands[0]) == 5, "armadabands: five bands");

// Units  leader  die plus  second group: type die plus
const utterforce_t utterforces[nutterforces] = {
    {88, -1, 0, 1, -1, 0, 0},      // a Fiend of Darkness
    {42, 676, 6, 0, -1, 0, 0},     // Theurgs led by a Shade
    {676, 843, 4, 1, 675, 4, -1},  // Shades led by a Shade Lord, and Shadows
};
static_assert(sizeof(utterforces) / sizeof(utterforces[0]) == 3, "utterforces: three forces");

// Wolves, Cu Sidhe under the Lord of the Hunt, Herne's gear and gems.
const wildhunt_t wildhunt = {284, 17, 851, 780, 7, "Herne", {"Enchanted Spear", "Wall Shaker"}, 2, 1, 5};

// The chance of a cord found per astral level of the finder.
constexpr int32_t cordchance = 40;
// Arena: land 0's death scale, the winner's experience, the prize and its mark.
constexpr int32_t arenadeath = 2, arenaxp = 100, arenaprize = 1, ab_arenaprize = 239;
constexpr int32_t maxchampions = 26, arenaturns = 4, arenachance = 7;
// Rounds of one death match before it is called off.
constexpr int32_t maxarenarounds = 200;

// The turn's enchantment phase.
void host_ench(int32_t turn) {
  dbgprint2("host: enchar\n");
  ench_strandsfx();
  ench_wrathfx();
  ench_lurefx();
  ench_nexusfx();
  ench_forestfx();
  ench_healthfx();
  ench_purgatoryfx();
  ench_hellfx();
  ench_burdenfx();
  ench_foulairfx();
  ench_armadafx();
  ench_wildhuntfx();
  ench_utterdarkfx();
  ench_melancholiafx();
  ench_corruptionfx();
  ench_projectionfx();
  ench_arenafx();
  expireench();
  if (arenawished || (turn > 1 && turn % arenaturns == 0 && rnd(100) < arenachance)) {
    if (newench(ench_arena, 0, -1, 1) >= 0)
      for (int32_t k = 0; k < maxplayers; k++)
        t2msg(newmsg(-1, k, msg_plain, 0),
              "A death match competition is scheduled in the arena. The participants must leave now to get there in time. The winner of the game will receive a powerful magic artifact. Each god can only send one champion to the competition. May the strongest man win!");
  }
  arenawished = 0;
}

// Every enchantment with turns left loses one; those run out end.
void expireench() {
  for (int32_t i = 0; i <= highestench && i < maxench; i++) {
    ench_t& e = ench[i];
    if (e.espell < 1 || e.eturns < 0) continue;
    if (--e.eturns >= 1) continue;
    fatalif(e.eextra < 0 || e.eextra >= maxspells, "expireench: bad spellnr");
    dbgprint2("  enchantment %s has expired\n", spell[e.eextra].name);
    e.espell = 0;
    e.eowner = -1;
  }
}

// The first enemy commander in lnr that finds the scryer's cord cuts it: 1, else 0.
int32_t acc(int32_t cnr, int32_t lnr, int32_t report) {
  fatalif(cnr < 0 || cnr >= maxcoms || com[cnr].unr < 0, "acc: bad unr");
  int32_t su = com[cnr].unr;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    int32_t u = com[c].unr;
    if (u < 0 || unit[u].hp < 1 || unit[u].lnr != lnr || unit[u].owner == unit[su].owner) continue;
    if (rnd(100) >= cordchance * getpathlevel(c, astralpath)) continue;
    unit[su].aff |= ua_feeble;
    if (report < 0) report = newmsg(-1, unit[su].owner, msg_com, cnr);
    t2msg(report, "A hostile mage discovered %s's astral cord and severed it. %s became feeble minded and will probably never fully recover.",
          com[cnr].name, com[cnr].name);
    t2msg(newmsg(-1, unit[u].owner, msg_com, c),
          "%s discovered a hostile mage scrying upon your land. %s severed the astral cord of the mage called %s. This will probably render the enemy insane for life.",
          com[c].name, com[c].name, com[cnr].name);
    return 1;
  }
  return 0;
}

// Takes item inr from the first commander holding it and from the first treasury.
int32_t vanishitem(int32_t inr, int32_t report) {
  int32_t result = -1;
  vanishedfrom = -1;
  if (inr <= 0) return -1;
  for (int32_t c = 0; c <= highestcom && c < maxcoms && result == -1; c++) {
    if (com[c].unr < 0) continue;
    for (int16_t& it : com[c].items)
      if (it == inr) {
        it = 0;
        result = c;
        vanishedfrom = unit[com[c].unr].owner;
        break;
      }
  }
  for (int32_t k = 0; k < maxplayers; k++) {
    int32_t slot = -1;
    for (int32_t s = 0; s < treasurylen && slot < 0; s++)
      if (kingdom[k].treasury[s] == inr) slot = s;
    if (slot < 0) continue;
    kingdom[k].treasury[slot] = -1;
    result = -2;
    vanishedfrom = k;
    if (report) t2msg(newmsg(-1, k, msg_plain, 0), "Suddenly %s was not found in the laboratory any more.", item[inr].name);
    break;
  }
  if (report && result >= 0 && ench_inprovince(com[result].unr))
    t2msg(newmsg(-1, unit[com[result].unr].owner, msg_com, result), "Suddenly %s's %s disappered in a puff of smoke.",
          com[result].name, item[inr].name);
  return result;
}

// Fills champ with the commanders that compete (living, order 49); their count.
static int32_t champions(int32_t* champ) {
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms && n < maxchampions; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].hp > 0 && com[c].ordercode == ord_arena) champ[n++] = c;
  return n;
}

// Pairs of champions fight in land 0 until fewer than two are left; the last wins the trident.
void ench_arenafx() {
  int32_t champ[maxchampions];
  int32_t round = 0;
  for (;;) {
    host_bugcheck(dbglevel);
    int32_t n = champions(champ);
    if (n < 2) break;
    if (round == maxarenarounds) {
      dbgprint("*** Warning: death match called off after %d rounds\n", round);
      break;
    }
    round++;
    int32_t a = rnd(n), b = rnd(n);
    // A bounded redraw: n >= 2, so each draw differs with chance at least 1/2.
    for (int32_t tries = 0; b == a && tries < 1000; tries++) b = rnd(n);
    if (b == a) {
      dbgprint("*** Warning: arena draw kept one champion twice; taking the next\n");
      b = (a + 1) % n;
    }
    int32_t ca = champ[a], cb = champ[b];
    dbgprint("  Arena fight %d vs %d\n", ca, cb);
    int32_t ka = unit[com[ca].unr].owner, kb = unit[com[cb].unr].owner;
    if (ka == kb) {
      dbgprint("***** Warning: nation %d has two champs\n", ka);
      com[ca].ordercode = 0;
      continue;
    }
    killand(0);
    land[0].scales[scale_death] = arenadeath;
    snprintf(land[0].name, namelen, "The Arena (%d)", round);
    land[0].owner = static_cast<int8_t>(ka);
    land[0].fortholder = static_cast<int8_t>(ka);
    int32_t la = unit[com[ca].unr].lnr, lb = unit[com[cb].unr].lnr;
    movetoland(ca, la, 0, 0);
    movetoland(cb, lb, 0, 0);
    arenafight = 1;
    host_battle(0, 0, 1, 0);
    arenafight = 0;
    movetoland(ca, 0, la, 0);
    movetoland(cb, 0, lb, 0);
    killand(0);
  }
  dbgprint("Death match resolved\n");
  host_bugcheck(dbglevel);
  if (champions(champ) == 1) {
    int32_t w = champ[0];
    fatalif(w < 0 || w >= maxcoms, "arena: bad winner com");
    int32_t u = com[w].unr;
    fatalif(u < 0 || u >= maxunits, "arena: bad winner unit");
    int32_t k = unit[u].owner;
    fatalif(k < 0 || k >= maxplayers, "bad winner p");
    dbgprint("  %s won the death match\n", com[w].name);
    unit[u].xp = static_cast<int16_t>(unit[u].xp + arenaxp);
    if (getitemfx(w, ab_arenaprize, 0) <= 0) {
      vanishitem(arenaprize, 1);
      getitemf(w, arenaprize, 2);
    }
    for (int32_t p = 0; p < maxplayers; p++)
      if (kingdom[p].controller == ctl_human)
        t2msg(newmsg(-1, p, msg_plain, 0), "Arena Death Match result\n\nThe death match was won by %s fighting for %s. Congratulations!",
              com[w].name, nation[k].name);
  }
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (com[c].ordercode == ord_arena) com[c].ordercode = 0;
}
