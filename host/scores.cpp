// Scores, the hall of fame, victory and elimination: the phases that keep
// score and end the game.
#include "host/scores.h"

#include <algorithm>

#include "battle/damage.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/tables.h"
#include "host/phases.h"
#include "host/scouting.h"

namespace {

constexpr int32_t scorecap = 32000;      // a stored score value, at most
constexpr int32_t candidate = maxhof - 1;  // the hall's last slot, filled while it is rebuilt
constexpr uint8_t nowinner = 255;
constexpr int32_t finalhostmode = 2;     // hostonly in the final-host mode
constexpr uint16_t vpmask = 0x7;         // a land's victory points

// Victory conditions.
constexpr int16_t vc_points = 1, vc_vyrlance = 2, vc_provinces = 3, vc_research = 4;

// Hero abilities with a condition, the start level and the level steps.
constexpr int32_t ha_healer = 7, ha_missile = 9, ha_burden = 10;
constexpr int32_t ha_dark = 102, ha_mage = 103;
constexpr int32_t ha_rarebase = 100, herostartlevel = 100;
constexpr int32_t heroabtries = 1000;    // draws before the fall-back ability

// Score value indices.
constexpr int sc_lands = 0, sc_forts = 1, sc_vyrlance = 2, sc_army = 3, sc_gems = 4;
constexpr int sc_research = 5, sc_gold = 6, sc_vyrlands = 7, sc_vp = 8;

int16_t capped(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, scorecap)); }

int32_t playing(int32_t k) {
  const int32_t c = kingdom[k].controller;
  return c == ctl_human || c == ctl_computer;
}

// 1 when the game has its winner.
int32_t haswinner() { return gameinfo.winner < maxplayers; }

// The god's commander of nation k, fatal with what when there is none.
int32_t godof(int32_t k, const char* what) {
  const int32_t g = kingdom[k].king_cnr;
  fatalif(g < 0 || g > highestcom || g >= maxcoms, what);
  return g;
}

// Score value 7: lands in knr's Vyrlance, twice when knr also holds the fort.
int32_t vyrlands(int32_t knr) {
  int32_t n = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    const land_t& d = land[l];
    if (d.vyrowner != knr || d.vyrstrength < 1) continue;
    n += d.fortholder == knr && d.fort > 0 ? 2 : 1;
  }
  return n;
}

// Nation k's nine score values.
void setscores(int32_t k) {
  int64_t forts = 0, army = 0, gems = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (land[l].fortholder == k && land[l].fort > 0) forts++;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp > 0 && unit[u].owner == k) army += monster[unit[u].type].size;
  for (int32_t p = 0; p < 8; p++) gems += visinc(k, p);
  int16_t* s = kingdom[k].scores;
  s[sc_lands] = capped(nbroflands(k));
  s[sc_forts] = capped(forts);
  s[sc_vyrlance] = capped(vyrscore(k));
  s[sc_army] = capped(army);
  s[sc_gems] = capped(gems);
  s[sc_research] = capped(totresearch(k));
  s[sc_gold] = capped(getkinc(k));
  s[sc_vyrlands] = capped(vyrlands(k));
  s[sc_vp] = capped(getvp(k));
}

// 1 when nation k meets the victory condition with its victory points vp.
int32_t meetsvictory(int32_t k, int32_t vp) {
  const int32_t target = gameinfo.victoryvalue;
  switch (gameinfo.victorykind) {
    case vc_points: return vp >= target;
    case vc_vyrlance: return vyrscore(k) >= target;
    case vc_provinces: return nbroflands(k) >= target;
    case vc_research: return totresearch(k) >= target;
    default: return 0;
  }
}

// Everyone told of the winner w; humans other than w knocked out.
void proclaimwinner(int32_t w) {
  for (int32_t j = 0; j < maxplayers; j++) {
    if (kingdom[j].controller == ctl_human && j != w) {
      kingdom[j].controller = ctl_eliminatednow;
      killallunits(j);
    }
    const int32_t g = godof(w, "bad wingod");
    const int32_t u = com[g].unr;
    fatalif(u < 0 || u >= maxunits, "bad winunr");
    fatalif(unit[u].type < 0 || unit[u].type >= maxmonsters, "bad winmnr");
    t2msg(newmsg(-1, j, msg_plain, 0),
          "Rejoice! A true god has ascended!\n\n%s, %s, great ruler of %s, has led %s people to "
          "victory!\n\nIn all the temples of this world, hymns are sung to %s's glory, offerings "
          "made to the great God of All. This world is now at peace. One being rules supreme and "
          "has banished the false pretenders to places of darkness and eternal suffering.",
          com[g].name, vyr[w].godtitle, nation[w].name, hisher(u), com[g].name);
  }
}

// 1 when hero ability a suits commander c.
int32_t heroabfits(int32_t c, int32_t a) {
  const int32_t u = com[c].unr;
  const int32_t k = unit[u].owner;
  switch (a) {
    case ha_missile: return getrangedweapon(u, 0) != 0 || iscaster(c);
    case ha_burden: return monster[unit[u].type].enc != 0;
    case ha_dark:
      if (k == 9) return 0;
      return com[c].paths[path_death] > 0 || com[c].paths[path_unholy] > 0 ||
             com[c].paths[path_blood] > 0 || k == 0 || k == 5 || k == 8 || k == 12;
    case ha_mage: return ismage(c);
    default: return 1;
  }
}

}  // namespace

// The hall-of-fame score of a commander with a unit.
int32_t comscore(int32_t cnr) {
  if (cnr < 0 || cnr > highestcom || cnr >= maxcoms) return -1;
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= maxunits) return -1;
  return (4 * com[cnr].deaths + com[cnr].kills) * 2 + unit[u].xp;
}

// The n-th nation in play other than knr.
int32_t nthothernation(int32_t knr, int32_t n) {
  for (int32_t k = 0; k < maxplayers; k++) {
    if (k == knr || kingdom[k].controller == ctl_none) continue;
    if (n-- == 0) return k;
  }
  return -1;
}

// Every living unit of knr killed, twice when it survives the first.
void killallunits(int32_t knr) {
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    if (unit[u].hp < 1 || unit[u].owner != knr) continue;
    killunit(u);
    if (unit[u].hp > 0) killunit(u);
  }
}

// Nation knr out: lands, forts and Vyrlance given up, its units killed.
void eliminate(int32_t knr) {
  kingdom[knr].controller = kingdom[knr].controller == ctl_human ? ctl_eliminatednow : ctl_eliminated;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    land_t& d = land[l];
    if (d.owner == knr) {
      d.owner = -1;
      d.defence = 0;
    }
    if (d.fortholder == knr) {
      d.fortholder = -1;
      d.temple = 0;
    }
    if (d.vyrowner == knr) {
      d.vyrowner = -1;
      d.vyrstrength = 0;
      d.qcom = 0;
      d.qlen = 0;
    }
  }
  killallunits(knr);
}

// Is the game already over? Quits the program where it is.
void host_winners() {
  dbgprint2("host: winners\n");
  int32_t humans = 0, computers = 0;
  for (int32_t k = 0; k < maxplayers; k++) {
    humans += kingdom[k].controller == ctl_human;
    computers += kingdom[k].controller == ctl_computer;
  }
  if (humans > 0 && !haswinner()) return;
  if (superhost && humans + computers >= 2) {
    dbgprint("Game Over!\n");
    return;
  }
  if (textonly) {
    dbgprint("The true God has ascended!\n");
  } else {
    msgbox("Game Over!");
  }
  fatal("");
}

// Gods that lost everything eliminated; the winner decided and proclaimed.
void hl() {
  dbgprint2("host: loosers\n");
  for (int32_t k = 0; k < maxplayers; k++) {
    if (!playing(k)) continue;
    int32_t lands = 0, vyrl = 0;
    for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
      lands += land[l].fortholder == k;
      vyrl += land[l].vyrowner == k && land[l].vyrstrength > 0;
    }
    if (lands > 0 && vyrl > 0) continue;
    for (int32_t j = 0; j < maxplayers; j++) {
      const int32_t g = godof(k, "hl: bad king cnr");
      const int32_t u = com[g].unr;
      if (vyrl == 0)
        t2msg(newmsg(-1, j, msg_plain, 0),
              "%s the God of %s has been permanently vanquished. At the end %s vyrlance did not "
              "touch a single province and %s lifeforce died with his vyrlance.",
              com[g].name, nation[k].name, hisher(u), hisher(u));
      else
        t2msg(newmsg(-1, j, msg_plain, 0),
              "%s the God of %s has been permanently vanquished. At the end %s did not rule a "
              "single province and %s now has nowhere to return.",
              com[g].name, nation[k].name, heshe(u), heshe(u));
    }
    eliminate(k);
    dbgprint(" %s is out! (lands %d) (vyr %d)", nation[k].name, lands, vyrl);
  }
  int32_t players = 0, vp[maxplayers] = {};
  for (int32_t k = 0; k < maxplayers; k++) players += playing(k);
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    const int32_t h = land[l].fortholder;
    if ((land[l].victorypoints & vpmask) && h >= 0 && h < maxplayers) vp[h] += land[l].victorypoints & vpmask;
  }
  if (!haswinner()) {
    int32_t w = -1;
    for (int32_t k = 0; k < maxplayers; k++) {
      if (!playing(k)) continue;
      if (players == 1 || (kingdom[k].canwin && meetsvictory(k, vp[k]))) w = k;
    }
    if (w < 0) return;
    gameinfo.winner = static_cast<uint8_t>(w);
  }
  proclaimwinner(gameinfo.winner);
}

// The hall of fame rebuilt and each nation's score values.
void host_scorelist() {
  dbgprint2("host: scorelist\n");
  std::fill(hof, hof + maxhof, -1);
  int32_t best = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (com[c].unr < 0 || comscore(c) <= best) continue;
    hof[candidate] = static_cast<int16_t>(c);
    for (int32_t swapped = 1; swapped;) {
      swapped = 0;
      for (int32_t i = candidate; i >= 1; i--)
        if (comscore(hof[i]) > comscore(hof[i - 1])) {
          std::swap(hof[i], hof[i - 1]);
          swapped = 1;
        }
    }
    best = comscore(hof[candidate]);
  }
  for (int32_t k = 0; k < maxplayers; k++)
    if (kingdom[k].controller > ctl_none) setscores(k);
}

// The final score messages, in the final-host mode only.
void host_finalscores() {
  if (hostonly != finalhostmode) return;
  for (int32_t j = 0; j < maxplayers; j++) {
    const int32_t m = newmsg(-1, j, msg_plain, 0);
    t2msg(m, "The game has come to an end!\n\n");
    t2msg(m, "Final Scores\n\n");
    for (int32_t k = 0; k < maxplayers; k++) {
      if (kingdom[k].controller <= ctl_none) continue;
      const int32_t g = kingdom[k].king_cnr;
      const char* god = g >= 0 && g < maxcoms ? com[g].name : kingdom[k].godname;
      t2msg(m, "%s of %s %d points\n\n", god, nation[k].name, kingdom[k].scores[sc_vyrlands]);
    }
  }
}

// Hall-of-fame commanders grow their hero abilities or gain one.
void host_becomehero() {
  dbgprint2("host: becomehero\n");
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    com_t& x = com[c];
    if (x.unr < 0 || x.heroab == 0 || !inhalloffame(c)) continue;
    const int32_t step = x.hlvl < 200 ? roll(20) : x.hlvl < 300 ? roll(10) : roll(5);
    x.hlvl = capped(x.hlvl + step);
  }
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].hp < 1 || !inhalloffame(c)) continue;
    if (com[c].heroab != 0 || (unit[u].ben2 & ben2_god)) continue;
    randheroab(c);
  }
}

// A fitting hero ability drawn: common 95 in 100, else a rare one.
int32_t randheroab(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms || com[cnr].unr < 0 || com[cnr].unr >= maxunits,
          "randheroab: bad cnr");
  const int32_t common = rnd(100) >= 5;
  int32_t a = 0, tries = 0;
  do {
    if (++tries > heroabtries) {
      a = common ? 1 : ha_rarebase;
      dbgprint("randheroab: no fitting ability for %s, given %d\n", com[cnr].name, a);
      break;
    }
    a = common ? rnd(10) + 1 : rnd(4) + ha_rarebase;
  } while (!heroabfits(cnr, a));
  com[cnr].heroab = static_cast<int16_t>(a);
  com[cnr].hlvl = herostartlevel;
  const int32_t u = com[cnr].unr;
  if (a == ha_healer && unit[u].hp > 0 && unit[u].hp < getmaxhp(u)) unit[u].hp = static_cast<int16_t>(getmaxhp(u));
  return a;
}
