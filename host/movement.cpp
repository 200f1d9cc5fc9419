// The movement phase, fleeing units and the unit count of reports and events.
#include "host/movement.h"

#include <algorithm>
#include <vector>

#include "battle/damage.h"
#include "battle/noncombat.h"
#include "battle/strength.h"
#include "core/capacity.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/phases.h"
#include "host/upkeep.h"

namespace {

// Two armies passing each other meet when each passes rnd(meetdie) < its strength.
constexpr int32_t meetdie = 350;
// Attack moves raise a war entry 0..lastraised by one, to at least warfloor.
constexpr int32_t warfloor = 5, lastraised = 74;
constexpr int32_t fleedeath = 9999;  // the damage that kills a unit with nowhere to run


// 1 for the orders that move a commander to its a1: move, sneak, attack, move and patrol.
int32_t moving(int32_t order) {
  return order == oc_move || order == oc_sneak || order == oc_attack || order == oc_movepatrol;
}

// 1 for the two orders whose armies can meet on the way: move, move and patrol.
int32_t passing(int32_t order) { return order == oc_move || order == oc_movepatrol; }

// The commander's move target, 0 for none. A target outside the map is the
// program's own fault: the intake refuses it.
int32_t target(int32_t cnr) {
  const int32_t t = com[cnr].hosta1;
  fatalif(t > highestland || t >= maxlands, "host_move: bad target");
  return t > 0 ? t : 0;
}

// The commander's unit, checked.
unit_t& comunit(int32_t cnr) {
  const int32_t u = com[cnr].unr;
  fatalif(u < 0 || u >= maxunits, "host_move: bad unr");
  return unit[u];
}

// The commander's squads go along to lnr: from the land from only, or
// (from -1) wherever they stand; a unit left behind leaves its squad. Each
// unit's fate depends on itself alone, so the squads are walked one by one
// (a number held in two slots once).
void movesquads(int32_t cnr, int32_t from, int32_t lnr) {
  std::vector<int32_t> members;
  const int16_t* q = com[cnr].squads;
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(com[cnr].squads)); i++) {
    if (q[i] < 0 || std::find(q, q + i, q[i]) != q + i) continue;
    eachsquadunit(q[i], [&](int32_t u) {
      if (u != com[cnr].unr) members.push_back(u);
      return 0;
    });
  }
  for (int32_t u : members) {
    if (from < 0 || unit[u].lnr == from)
      unit[u].lnr = static_cast<int16_t>(lnr);
    else
      setsnr(u, -1);
  }
}

// Pass 1: moves into the mover's own lands.
void friendlymoves() {
  const sqindexscope squadindex;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (com[c].unr < 0 || !moving(com[c].ordercode)) continue;
    unit_t& cu = comunit(c);
    const int32_t t = target(c);
    if (t == 0 || land[t].owner != cu.owner) continue;
    const int32_t from = cu.lnr;
    dbgprint2("  friendly move: %s moving from %d to %d\n", com[c].name, from, t);
    cu.lnr = static_cast<int16_t>(t);
    switch (com[c].ordercode) {
      case oc_sneak: com[c].hosta1 = 0; break;
      case oc_movepatrol:
        com[c].ordercode = oc_patrol;
        com[c].hosta1 = newpatrol;
        break;
      default: com[c].ordercode = oc_defend;
    }
    movesquads(c, from, t);
  }
}

// Every move from land from to land to stops: a patrol when the start land
// has a fort its owner holds, else no order.
void stopmoves(int32_t from, int32_t to) {
  dbgprint2("  Move interrupted from %d to %d\n", from, to);
  const land_t& l = land[from];
  const int32_t stay = l.fort > 0 && l.fortholder == l.owner ? oc_patrol : oc_defend;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (com[c].unr < 0 || !passing(com[c].ordercode)) continue;
    if (comunit(c).lnr != from || com[c].hosta1 != to) continue;
    com[c].hosta1 = 0;
    com[c].ordercode = static_cast<int8_t>(stay);
  }
}

// Pass 2: armies that try to pass each other may meet, and the weaker
// (by an open roll on each side's strength) is stopped.
void interruptedmoves() {
  for (int32_t a = 0; a <= highestcom && a < maxcoms; a++) {
    if (com[a].unr < 0 || !passing(com[a].ordercode)) continue;
    const int32_t from = comunit(a).lnr, to = target(a);
    if (to == 0) continue;
    for (int32_t b = 0; b <= highestcom && b < maxcoms && passing(com[a].ordercode); b++) {
      if (com[b].unr < 0 || !passing(com[b].ordercode)) continue;
      if (comunit(b).lnr != to || com[b].hosta1 != from) continue;
      const int32_t sa = comstr(a), sb = comstr(b);
      if (rnd(meetdie) >= sa || rnd(meetdie) >= sb) continue;
      if (openroll(sa) < openroll(sb))
        stopmoves(from, to);
      else
        stopmoves(to, from);
    }
  }
}

// An attack raises a war entry at peace or at war below 75 by one, to at least 5.
void raisewar(int8_t& w) {
  if (w >= war_peace && w <= lastraised) w = static_cast<int8_t>(std::max<int32_t>(w + 1, warfloor));
}

// Pass 3: moves into foreign lands; all but sneakers declare war.
void attackmoves() {
  const sqindexscope squadindex;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (com[c].unr < 0 || !moving(com[c].ordercode)) continue;
    unit_t& cu = comunit(c);
    const int32_t t = target(c);
    if (t == 0 || land[t].owner == cu.owner) continue;
    dbgprint2("  attack move: %s moving from %d to %d\n", com[c].name, cu.lnr, t);
    const int32_t mover = cu.owner, owner = land[t].owner;
    if (com[c].ordercode != oc_sneak && mover >= 0 && mover < maxplayers && owner >= 0 && owner < maxplayers) {
      raisewar(warmatrix[owner][mover]);
      raisewar(warmatrix[mover][owner]);
    }
    cu.lnr = static_cast<int16_t>(t);
    if (com[c].ordercode == oc_sneak)
      com[c].hosta1 = 0;
    else if (land[t].fort > 0)
      com[c].ordercode = oc_breaksiege;
    movesquads(c, -1, t);
  }
}

}  // namespace

// The four passes of moves, then the battles they cause and the units that fled.
void host_move() {
  dbgprint2("host: move\n");
  friendlymoves();
  interruptedmoves();
  attackmoves();
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (com[c].unr >= 0 && com[c].ordercode == oc_movepatrol) {
      com[c].ordercode = oc_patrol;
      com[c].hosta1 = newpatrol;
    }
  terrainshapes();
  host_battles();
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t o = com[c].ordercode;
    if (com[c].unr >= 0 && (o == oc_move || o == oc_attack || o == oc_stormcastle || o == oc_breaksiege))
      com[c].ordercode = oc_defend;
  }
  fleeunits();
}

// An own land, and sea or land as the unit can stand it.
int32_t canfleeto(int32_t unr, int32_t lnr) {
  fatalif(unr >= maxunits, "canfleeto: bad unr");
  fatalif(lnr >= maxlands, "canfleeto: bad lnr");
  if (unr < 0 || lnr <= 0 || land[lnr].owner != unit[unr].owner) return 0;
  const int32_t sea = (landgeo[lnr].terrain & ter_sea) != 0;
  if (sea && !canenterwater(unr)) return 0;
  const int32_t type = unit[unr].type;
  fatalif(type < 0 || type >= maxmonsters, "canfleeto: bad m");
  if ((monster[type].flags & mf_aquatic) && !sea) return 0;
  return 1;
}

// Each fled unit to a random land it may flee into, or to its death.
void fleeunits() {
  dbgprint2("host: fleeunits\n");
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    unit_t& x = unit[u];
    if (x.lnr != lnr_fleeing || x.hp <= 0) continue;
    fatalif(x.a1 < 0 || x.a1 >= maxlands, "fleeunits: bad a1");
    const int16_t* nbrs = landgeo[x.a1].nbrs;
    int32_t n = 0;
    for (int32_t i = 0; i < landnbrs && nbrs[i] != 0; i++) n += canfleeto(u, nbrs[i]);
    const int32_t c = x.cnr;
    fatalif(c >= maxcoms, "fleeunits: bad cnr");
    if (n > 0) {
      int32_t pick = rnd(n);
      for (int32_t i = 0; i < landnbrs && nbrs[i] != 0; i++)
        if (canfleeto(u, nbrs[i]) && pick-- == 0) {
          x.lnr = nbrs[i];
          break;
        }
      x.order = bo_hold;
      x.a1 = 0;
    } else {
      if (c >= 0) t2msg(newmsg(-1, x.owner, msg_plain, 0), "%s died when retreating into enemy territory.", com[c].name);
      dbgprint2("  broken unit %d has been killed (nowhere to run)\n", u);
      damage(u, fleedeath, 0);
    }
    if (c >= 0) com[c].ordercode = oc_defend;
  }
}

// Counts living units by type, land and owner; combatants only unless all.
int32_t mc(int32_t mnr, int32_t lnr, int32_t knr, int32_t all) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp <= 0 || (lnr != -1 && x.lnr != lnr) || (knr != -1 && x.owner != knr)) continue;
    fatalif(x.type < 0 || x.type >= maxmonsters, "mc: bad m");
    if (mnr >= 0 && x.type != mnr) continue;
    if (all != 1 && ((monster[x.type].flags & mf_illusion) || noncombatant(u))) continue;
    n++;
  }
  return n;
}
