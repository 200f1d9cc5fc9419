// What a battle in the host leaves behind: conquest, killed immortals, the
// combatant reports and the result messages.
#include "host/conquest.h"

#include <algorithm>
#include <cstring>

#include "core/capacity.h"
#include "core/msg.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/battles.h"

int32_t combatants[4][4];

namespace {

constexpr int32_t maxunrest = 500;
constexpr int32_t fulltax = 100;
// Unrest after a battle: 2d6 (open ended) plus 5 at least in a conquered
// land, 2d6 - 5 more where the defender held.
constexpr int32_t unrestdie = 6, unrestdice = 2, conquestunrest = 5, heldunrest = -5;

// A nation's name in the reports: the nation table's row of its number.
const char* sidename(int32_t k) { return nation[k].name; }

int32_t isnation(int32_t k) { return k >= 0 && k < maxplayers; }

// 1 when the land has a standing fortress (a negative fort is being built).
int32_t hasfortress(int32_t lnr) { return land[lnr].fort > 0; }

// Battle message slot for recipient: the reserved slot when there is one,
// else a new one; -1 for a side that is no nation.
int32_t battlemsg(int32_t slot, int32_t recipient, const battlereport& r) {
  if (!isnation(recipient)) return -1;
  if (slot < 0) slot = newmsg(-1, recipient, msg_battle, r.seed);
  if (slot < 0) return -1;
  msg_t& m = msg[slot];
  m.sender = -1;
  m.recipient = static_cast<int8_t>(recipient);
  m.kind = msg_battle;
  m.mvalue = static_cast<uint32_t>(r.seed);
  m.mquality = static_cast<uint32_t>(r.showland);
  m.mthird = 0;
  m.text[0] = 0;
  return slot;
}

// The class of a living unit for the counts.
int32_t unitclass(int32_t u) {
  if (unit[u].cnr >= 0) return cc_commander;
  const monster_t& m = monster[unit[u].type];
  if (m.flags & mf_undead) return cc_undead;
  if (m.flags2 & mf2_magicbeing) return cc_magic;
  return cc_regular;
}

// The class lines of one group: count before and killed.
void grouplines(int32_t msgnr, int32_t before, const char* commanderline) {
  static const char* const lines[4] = {nullptr, "regular units %d, killed %d\n\n",
                                       "magic beings %d, killed %d\n\n",
                                       "undead beings %d, killed %d\n\n"};
  for (int32_t c = 0; c < 4; c++) {
    const int32_t n = combatants[before][c];
    if (n <= 0) continue;
    const int32_t killed = n - combatants[before + 1][c];
    if (c == cc_commander) t2msg(msgnr, commanderline, n, killed);
    else t2msg(msgnr, lines[c], n, killed);
  }
}

int32_t anyone(int32_t group) {
  const int32_t* g = combatants[group];
  return g[0] + g[1] + g[2] + g[3] > 0;
}

// The land's unrest moved by delta, held within its range.
void addunrest(int32_t lnr, int32_t delta) {
  land[lnr].unrest = static_cast<int16_t>(std::clamp(land[lnr].unrest + delta, 0, maxunrest));
}

}  // namespace

// knr takes the land; without a fortress the fort and temple go too.
void conquest(int32_t lnr, int32_t knr) {
  fatalif(lnr < 0 || lnr >= maxlands, "conquest: bad lnr");
  land_t& l = land[lnr];
  l.owner = static_cast<int8_t>(knr);
  l.defence = 0;
  if (!hasfortress(lnr)) {
    l.fortholder = static_cast<int8_t>(knr);
    l.temple = 0;
    l.fort = 0;
    l.buildstate = 0;
  }
  const int32_t least = openrollsum(unrestdie, unrestdice) + conquestunrest;
  if (l.unrest < least) l.unrest = static_cast<int16_t>(std::min(least, maxunrest));
  l.qcom = 0;
  l.qlen = 0;
  l.tax = fulltax;
}

// Units sent home by the battle rise in the capital or stay dead.
void killedimmortals() {
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    unit_t& x = unit[u];
    if (x.lnr != lnr_returned || x.hp <= 0) continue;
    if (x.cnr >= 0 && x.cnr < maxcoms) com[x.cnr].ordercode = 0;
    const int32_t k = x.owner;
    const int32_t cap = isnation(k) ? kingdom[k].capital : -1;
    const int32_t hascapital = cap > 0 && cap < maxlands;
    if (hascapital && land[cap].fortholder == k && land[cap].vyrowner == k && land[cap].vyrstrength > 0 &&
        (!(landgeo[cap].terrain & ter_sea) || canenterwater(u))) {
      x.lnr = static_cast<int16_t>(cap);
      dbgprint("Killed Immortal has been repositioned in %d\n", cap);
      continue;
    }
    x.hp = 0;
    x.lnr = -1;
    if (hascapital) dbgprint("Killed Immortal stayed dead\n");
  }
}

// knr's living units into group, by class.
void countcombatants(int32_t knr, int32_t lnr, int32_t group) {
  (void)lnr;
  fatalif(group < 0 || group >= 4, "countcombatants: bad group");
  int32_t* g = combatants[group];
  g[0] = g[1] = g[2] = g[3] = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp > 0 && unit[u].owner == knr) g[unitclass(u)]++;
}

// "Friendly Combatants" and "Enemy Combatants" with their class lines.
void combatantreport(int32_t msgnr, int32_t owngroup, int32_t enemygroup) {
  fatalif(owngroup != cg_attbefore && owngroup != cg_defbefore, "combatantreport: bad group");
  fatalif(enemygroup != cg_attbefore && enemygroup != cg_defbefore, "combatantreport: bad group");
  if (!anyone(owngroup)) return;
  t2msg(msgnr, "\n\n");
  t2msg(msgnr, "Friendly Combatants\n\n");
  grouplines(msgnr, owngroup, "commanders %d, killed %d.\n\n");
  if (!anyone(enemygroup)) return;
  t2msg(msgnr, "\n");
  t2msg(msgnr, "Enemy Combatants\n\n");
  grouplines(msgnr, enemygroup, "commanders %d, killed %d\n\n");
}

void clearbtlchecks() { std::memset(btlchecks, 0, sizeof btlchecks); }

// The case of the result table, its texts, its land change and the reports.
void battleresults(const battlereport& r) {
  const int32_t lnr = r.lnr, att = r.attacker, def = r.defender;
  const char* name = land[lnr].name;
  int32_t am = -1, dm = -1;  // the two messages
  if (r.report) {
    am = battlemsg(r.attslot, att, r);
    dm = battlemsg(r.defslot, def, r);
  }
  int32_t reports = 1;
  if (r.winner == att && r.mode == hb_storm) {
    t2msg(am, "There was a battle at the fortress of %s.\n\n\nWe captured the fortress!\n", name);
    t2msg(dm, "There was a battle at our fortress in %s.\n\n\nThe Enemy captured our fortress!\n", name);
    land[lnr].fortholder = static_cast<int8_t>(att);
    land[lnr].temple = 0;
    reports = 0;
  } else if (r.winner == att && lnr == 0) {
    t2msg(am, "There was a battle in %s.\n", name);
    t2msg(dm, "There was a battle in %s.\n", name);
    conquest(lnr, att);
  } else if (r.winner == att && hasfortress(lnr) && land[lnr].fortholder != att) {
    t2msg(am,
          "There was a battle in %s.\n\n\nMost of the province has been conquered by our forces, but "
          "there is a strong fortress that is still held by the enemy.\n",
          name);
    t2msg(dm,
          "There was a battle in %s.\n\n\nOur patrolling forces have been beaten by the enemy, but we "
          "still have our fortress.\n",
          name);
    conquest(lnr, att);
  } else if (r.winner == att && hasfortress(lnr)) {
    t2msg(am, "There was a battle in %s.\n\n\nThe siegeing force has been beaten by our forces.\n", name);
    t2msg(dm,
          "There was a battle in %s.\n\n\nOur sieging force has been beaten by a stronger enemy force. "
          "The enemy is now in full control of this province.\n",
          name);
    conquest(lnr, att);
  } else if (r.winner == att) {
    t2msg(am,
          "There was a battle in %s.\n\n\nThe province previously owned by %s has been conquered by our "
          "forces. \n",
          name, sidename(def));
    if (land[lnr].temple) t2msg(am, "An enemy Temple was found and it was swiftly razed.\n");
    if (isnation(att))
      t2msg(dm,
            "There was a battle in %s.\n\n\nOur military force has been beaten by a stronger force from "
            "%s. The enemy now controls our province.\n",
            name, sidename(att));
    else
      t2msg(dm,
            "There was a battle in %s.\n\n\nOur military force has been beaten by a stronger independent "
            "force. The enemy now controls our province.\n",
            name);
    conquest(lnr, att);
  } else if (lnr > 0) {
    if (isnation(def))
      t2msg(am, "There was a battle in %s.\n\n\nOur forces were beaten by the defending forces of %s.\n", name,
            sidename(def));
    else
      t2msg(am, "There was a battle in %s.\n\n\nOur forces did not manage to capture the independent province.\n",
            name);
    if (isnation(att))
      t2msg(dm, "There was a battle in %s.\n\n\nOur forces defeated the attacking force from %s.\n", name,
            sidename(att));
    else
      t2msg(dm, "There was a battle in %s.\n\n\nOur forces defeated the independent attacking force.\n", name);
    addunrest(lnr, openrollsum(unrestdie, unrestdice) + heldunrest);
  } else {
    t2msg(am, "There was a battle in %s.\n", name);
    t2msg(dm, "There was a battle in %s.\n", name);
  }
  if (reports) {
    if (am >= 0) combatantreport(am, cg_attbefore, cg_defbefore);
    if (dm >= 0) combatantreport(dm, cg_defbefore, cg_attbefore);
  }
  if (!r.report) return;
  for (int32_t k = 0; k < maxplayers; k++)
    if (r.watchers[k] && k != att && k != def) {
      const int32_t m = battlemsg(-1, k, r);
      t2msg(m, "There was a battle in %s.\n\n%s attacked %s.", name, sidename(att), sidename(def));
    }
}
