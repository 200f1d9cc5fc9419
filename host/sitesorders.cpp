// The commanders' other one-turn orders: blood hunts, forging, empowerment
// and the call of a fallen god; and the recount of magic items in play.
#include "battle/afflictions.h"
#include "battle/damage.h"
#include "battle/unitfx.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/horrors.h"
#include "host/phases.h"
#include "host/sites.h"


// ---- blood hunts -----------------------------------------------------------

constexpr int32_t lastowner = 26;       // the highest owner a hunter may have
constexpr int32_t ab_bloodhunt = 116;   // item bonus to the hunter's blood level
constexpr int32_t maxcarried = 39;      // gems and slaves a commander can carry
constexpr int32_t huntbase = 10, huntperlevel = 40;
constexpr int32_t huntpopdie = 500, huntunrestdie = 400, huntminpop = 10;
constexpr int32_t heavyunrest = 51, upsetpop = 26, veryupset = 6, upset = 2;

constexpr const char* huntfull =
    "%s found good blood slaves in %s but couldn't handle any more magic resources and had to let "
    "them go. ";
constexpr const char* huntcatch = "%s has captured %d good blood slaves in %s. ";
constexpr const char* huntnone = "%s did not find any suitable blood slaves in %s. ";
constexpr const char* huntheavy =
    "The slave hunt is facing heavy opposition and the hunting has become both dangerous and "
    "difficult.";
constexpr const char* huntveryupset = "The province is very upset by the slave hunt and demands it to stop.";
constexpr const char* huntupset = "Many villagers have got quite upset by this slave hunt.";

// One blood hunt by commander c in land L: slaves caught or not, and the
// unrest it stirs.
static void bloodhunt(int32_t c, int32_t L) {
  const int32_t p = unit[com[c].unr].owner;
  fatalif(p < 0 || p > lastowner, "host_b: bad p");
  land_t& l = land[L];
  const int32_t u0 = l.unrest;
  int32_t b = getpathlevel(c, path_blood);
  if (b > 0) b += getitemfx(c, ab_bloodhunt, 1);
  const int32_t m = newmsg(-1, p, msg_com, c);
  int32_t x = 0, n = 0;
  bool caught = rnd(100) < huntperlevel * b + huntbase && rnd(huntpopdie) < l.population &&
                rnd(huntunrestdie) > u0 && l.population > huntminpop;
  if (caught) {
    n = openroll(6) + b;
    caught = n >= 1;
  }
  if (caught) {
    x = openroll(3 * n) + b;
    const int32_t room = maxcarried - comgemsum(c);
    if (n > room) n = room > 0 ? room : 0;
    if (n == 0) {
      t2msg(m, huntfull, com[c].name, l.name);
    } else {
      t2msg(m, huntcatch, com[c].name, n, l.name);
    }
    com[c].gems[path_blood] = static_cast<int8_t>(com[c].gems[path_blood] + n);
    const int32_t lost = (n + 4) / 5;
    l.population = static_cast<uint16_t>(l.population > lost ? l.population - lost : 0);
  } else {
    x = openroll(6) - 1;
    t2msg(m, huntnone, com[c].name, l.name);
  }
  l.unrest = static_cast<int16_t>(l.unrest + x);
  const int32_t y = x + l.scales[scale_turmoil];
  if (u0 >= heavyunrest) t2msg(m, "%s", huntheavy);
  else if (y >= veryupset && l.population >= upsetpop) t2msg(m, "%s", huntveryupset);
  else if (y >= upset && l.population >= upsetpop) t2msg(m, "%s", huntupset);
}

// Every living blood hunter in a land hunts; the order stays.
void host_b() {
  dbgprint2("host: blood\n");
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].hp < 1 || com[c].ordercode != oc_bloodhunt) continue;
    const int32_t L = unit[u].lnr;
    if (L < 1) continue;
    fatalif(L >= maxlands, "host_b: bad lnr");
    bloodhunt(c, L);
  }
}

// ---- forging ---------------------------------------------------------------

constexpr int32_t ab_jinnbane = 155;    // an item's first ability: every Djinn vanishes
constexpr int32_t mon_djinn = 490;
constexpr int32_t uniquelevel = 4;      // items of this construction level and up are unique
constexpr int32_t maxinplay = 125;      // the count itemsinplay holds at most

// Every living Djinn in the world dies; the owners of those that lead hear of it.
static void banishjinn() {
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    if (unit[u].hp < 1 || unit[u].type != mon_djinn) continue;
    const int32_t c = unit[u].cnr;
    if (c >= 0 && c < maxcoms && com[c].unr == u)
      t2msg(newmsg(-1, unit[u].owner, msg_land, unit[u].lnr), "%s the Jinn vanished in a puff of smoke.",
            com[c].name);
    killunit(u);
  }
}

// Commander c's forge order: the item enters its nation's treasury unless
// the treasury is full or the unique item is in play; the gems spent may
// call a horror either way.
static void forge(int32_t c) {
  const int32_t p = unit[com[c].unr].owner;
  fatalif(p < 0 || p >= maxkingdoms, "host_makeitems: bad p");
  const int32_t it = com[c].hosta1;
  fatalif(it < 1 || it >= maxitems || it >= maxitemcount, "host_makeitems: bad item");
  const item_t& item = ::item[it];
  int16_t* treasury = kingdom[p].treasury;
  int32_t slot = 0;
  while (slot < treasurylen && treasury[slot] > 0) slot++;
  if (slot < treasurylen) {
    if (item.constlevel < uniquelevel || itemsinplay[it] == 0) {
      if (itemsinplay[it] < maxinplay) itemsinplay[it]++;
      treasury[slot] = static_cast<int16_t>(it);
      if (item.speck[0] == ab_jinnbane) banishjinn();
    } else {
      t2msg(newmsg(-1, p, msg_com, c), "%s failed in the creation of %s.", com[c].name, item.name);
    }
  }
  hgu(c, item.mainpath, com[c].hosta2);
  if (item.secpath >= 0) hgu(c, item.secpath, com[c].hosta3);
}

// The forge orders, in ascending or descending commander order by one draw.
void host_makeitems() {
  dbgprint2("host: makeitems\n");
  const bool up = rnd(100) < 50;
  const int32_t last = highestcom < maxcoms ? highestcom : maxcoms - 1;
  for (int32_t i = 0; i <= last; i++) {
    const int32_t c = up ? i : last - i;
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || com[c].ordercode != oc_forge) continue;
    forge(c);
    com[c].ordercode = oc_defend;
  }
}

// ---- empowerment -----------------------------------------------------------

// Every empowered commander gains a level in the path it paid for.
void h_train() {
  dbgprint2("host: train\n");
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || com[c].ordercode != oc_empower) continue;
    const int32_t path = com[c].hosta1;
    fatalif(path < 0 || path > path_blood, "h_train: bad school");
    com[c].paths[path]++;
    com[c].ordercode = oc_defend;
  }
}

// ---- the god's rebirth -----------------------------------------------------

constexpr int32_t rebirthat = 40;  // the counter that brings the god back

// Kingdom p's dead god comes back in its capital, healed, and a level
// weaker in each of its eight magic paths.
static void rebirth(int32_t p, int32_t god) {
  const int32_t g = com[god].unr;
  unit_t& x = unit[g];
  x.lnr = kingdom[p].capital;
  x.hp = static_cast<int16_t>(getmaxhp(g));
  healafflictions(g);
  const int32_t para = getunitfx(g, ab_paralysed, 0);
  if (para > 0) addunitfx(g, ab_paralysed, -para, 1);
  for (int32_t i = 0; i <= path_blood; i++)
    if (com[god].paths[i] > 0) com[god].paths[i]--;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u >= 0 && u < maxunits && unit[u].owner == p && com[c].ordercode == oc_callgod)
      com[c].ordercode = oc_defend;
  }
}

// The priests who call their dead god add their levels to the kingdom's
// rebirth counter; a full counter brings the god back.
void host_reb() {
  dbgprint2("host: rebirth\n");
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || com[c].ordercode != oc_callgod) continue;
    const int32_t p = unit[u].owner;
    fatalif(p < 0 || p >= maxkingdoms, "host_reb: bad p");
    const int32_t god = kingdom[p].king_cnr;
    if (god < 0) continue;
    fatalif(god >= maxcoms || com[god].unr < 0 || com[god].unr >= maxunits,
            "host_reb: bad god unr");
    if (unit[com[god].unr].hp >= 1) continue;
    kingdom_t& k = kingdom[p];
    k.rebirth = static_cast<int16_t>(k.rebirth + getpathlevel(c, path_holy) +
                                     getpathlevel(c, path_unholy));
    if (k.rebirth < rebirthat || k.capital < 1) continue;
    k.rebirth = 0;
    rebirth(p, god);
  }
}

// ---- items in play ---------------------------------------------------------

// One more of item it in the world, at most maxinplay.
static void countitem(int32_t it) {
  if (it > 0 && it < maxitemcount && itemsinplay[it] < maxinplay) itemsinplay[it]++;
}

// itemsinplay counted again: the items commanders carry and the items in
// the treasuries of the nations in play.
void host_upditemsinplay() {
  dbgprint2("host: upditemsinplay\n");
  for (uint8_t& n : itemsinplay) n = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (com[c].unr >= 0)
      for (const int16_t it : com[c].items) countitem(it);
  for (int32_t k = 0; k < maxplayers; k++)
    if (kingdom[k].controller >= ctl_human)
      for (const int16_t it : kingdom[k].treasury) countitem(it);
}
