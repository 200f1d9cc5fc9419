// The command phase of a side's turn: pre-battle orders, the review of
// orders, default orders, commanders' scripts and own orders (the targets
// are in targets.cpp).
#include "battle/command.h"

#include <algorithm>

#include "core/capacity.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "battle/command_internal.h"
#include "battle/communion.h"
#include "battle/grid.h"
#include "battle/melee.h"
#include "battle/orders.h"
#include "battle/spellchoice.h"
#include "battle/state.h"
#include "battle/view.h"

static int32_t snrof(int32_t u) { return u >= 0 ? unit[u].snr : -1; }

// Every living unit of squad snr gets the order and its arguments.
void setsquadorder(int32_t snr, int32_t order, int32_t a1, int32_t a2, int32_t a3) {
  if (snr < 0) return;
  eachsquadunit(snr, [&](int32_t u) {
    unit_t& v = unit[u];
    if (v.hp < 1) return 0;
    v.order = static_cast<int8_t>(order);
    v.a1 = a1;
    v.a2 = a2;
    v.a3 = a3;
    return 0;
  });
}

// The order for unr's squad, or for unr alone when it is a commander or
// has no squad.
void putgrouporder(int32_t unr, int32_t order, int32_t a1, int32_t a2, int32_t a3) {
  fatalif(unr < 0 || unr > highestunit, "putgrouporder: bad unr");
  dbgprint("putgrouporder %d %d %d %d\n", unr, order, a1, a2);
  unit_t& v = unit[unr];
  if (unit2com(unr) >= 0 || v.snr == -1) {
    v.order = static_cast<int8_t>(order);
    v.a1 = a1;
    v.a2 = a2;
    v.a3 = a3;
  } else {
    setsquadorder(v.snr, order, a1, a2, a3);
  }
}

// The unit's squad, or the unit alone, gets an order without targets.
static void grouporder(int32_t u, int32_t order) {
  if (unit[u].snr != -1) setsquadorder(unit[u].snr, order, -1, -1, -1);
  else unit[u].order = static_cast<int8_t>(order);
}

// ---- pre-battle orders and the review -----------------------------------------

// Pre-battle orders: every squad of the side's commanders gets the battle
// order of its army screen setting, at a target of its target kind.
void po(int32_t side) {
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t cu = comunit(c);
    if (cu < 0 || unit[cu].owner != side || unit[cu].lnr != btlland || unit[cu].hp < 1) continue;
    fatalif(unit[cu].type < 0, "po: bad m");
    for (int32_t i = 0; i < 5 && com[c].squads[i] != -1; i++) {
      const int32_t sq = com[c].squads[i];
      const int32_t f = firstsquadunit(sq);
      const int32_t tk = com[c].sqtarg[i];
      int32_t t;
      switch (com[c].sqord[i]) {
        case cs_attack:
        case cs_attackquiet:
          t = gettarget(side, tk, f, tgm_any);
          if (com[c].sqord[i] == cs_attack)
            dbgprint("preord attack player %d u %d (com %s squad %d)\n", side, t, com[c].name, sq);
          if (t >= 0) setsquadorder(sq, bo_flyattack, t, unit[t].snr, -1);
          break;
        case cs_fire:
          t = gettarget(side, tk, f, tgm_clear);
          dbgprint("preord_fire com%d s%d targ%d\n", c, sq, t);
          if (t >= 0) setsquadorder(sq, bo_fire, t, unit[t].snr, -1);
          break;
        case cs_fireretreat:
          t = gettarget(side, tk, f, tgm_clear);
          if (t >= 0) setsquadorder(sq, bo_fireretreat, t, unit[t].snr, -1);
          break;
        case cs_randomfire:
          t = gettarget(side, tk, f, tgm_any);
          if (t >= 0) setsquadorder(sq, bo_randomfire, t, unit[t].snr, -1);
          break;
        case cs_guard:
          if (btlland != 0) setsquadorder(sq, bo_guard, cu, -1, -1);
          break;
        case cs_retreat: setsquadorder(sq, bo_retreat, cu, -1, -1); break;
        default: break;
      }
    }
  }
}

// The unit a fire order aims at: a random unit of squad a2, else a1.
static int32_t firetarget(const unit_t& v, int32_t randomly) {
  if (v.a2 != -1) {
    const int32_t t = randomly ? randsquadunit(v.a2) : snapfirst(v.a2);
    if (t >= 0) return t;
  }
  return (v.a1 >= 0 && v.a1 <= highestunit) ? v.a1 : -1;
}

// The review of the side's orders: late orders change, and orders whose
// target is gone, fled, friendly or out of ammunition are dropped.
void roo(int32_t side) {
  // Orders change here, never hit points or squads.
  snapsquadfirsts();
  rosterwalk walk(btlland);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    unit_t& v = unit[u];
    if (v.owner != side || v.lnr != btlland || v.hp < 1 || v.order <= 0) continue;
    fatalif(v.type < 0, "roo: bad mnr");
    if (v.order == bo_fireretreat && btlround >= 2) {
      grouporder(u, bo_retreat);
      v.order = bo_retreat;
    } else if (v.order == bo_holdfirst && btlround >= 2) {
      grouporder(u, bo_hold);
      v.order = bo_hold;
    } else if (v.order == bo_randomfire && btlround >= 2 && v.snr != -1) {
      setsquadorder(v.snr, bo_flyattack, v.a1, v.a2, -1);
    }
    const int32_t o = v.order;
    if (o == bo_attack || o == bo_fire || o == bo_flyattack || (o == bo_fireretreat && btlround < 2)) {
      int32_t counts = 0;
      if (v.a1 >= 0 && v.a1 <= highestunit && unit[v.a1].hp > 0 && unit[v.a1].owner != side) counts = 1;
      if (!counts) {
        const int32_t f = snapfirst(v.a2);
        if (f >= 0 && unit[f].owner != side) counts = 1;
      }
      if (!counts) {
        dbgprint("Removing flyatt order for %d %s (%d %d)\n", u, monster[v.type].name, v.a1, v.a2);
        grouporder(u, bo_hold);
        v.order = bo_hold;
      }
    }
    if ((v.order == bo_fire || v.order == bo_fireretreat) && unit2com(u) < 0 && v.am0 == 0 && v.am1 == 0 &&
        v.am2 == 0 && v.am3 == 0) {
      grouporder(u, v.order == bo_fireretreat ? bo_retreat : bo_hold);
      v.order = bo_hold;
    }
    if (v.order == bo_fire || v.order == bo_fireretreat) {
      const int32_t t = firetarget(v, 1);
      if (t >= 0 && (unit[t].order == bo_routed || unit[t].order == bo_retreat)) {
        grouporder(u, bo_hold);
        v.order = bo_hold;
      }
    }
    if (v.order == bo_fire || v.order == bo_fireretreat) {
      const int32_t t = firetarget(v, 0);
      if (t >= 0 && (unit[t].owner == side || !notoutnumbered(t))) {
        dbgprint("Too high friendly fire for %s (unit%d snr%d)\n", monster[v.type].name, v.a1, v.a2);
        grouporder(u, bo_hold);
        v.order = bo_hold;
      }
    }
    const int32_t o2 = v.order;
    if (o2 == bo_attack || o2 == bo_fire || o2 == bo_fireretreat || o2 == bo_flyattack || o2 == bo_randomfire) {
      const int32_t tk = ubptarg(u);
      if (tk == tk_closest || (tk == tk_rearmost && btlround < 2) || (tk == tk_rearmost && o2 == bo_fire)) {
        v.a1 = -1;
        v.a2 = -1;
        dbgprint("Removing target for unit %d (%s)\n", u, monster[v.type].name);
      }
    }
  }
}

// A target for a unit whose order needs one (else no order), or a default
// order for a unit without one.
void ensureorder(int32_t unr) {
  fatalif(unr < 0 || unr > highestunit, "ensureorder: bad unr");
  unit_t& v = unit[unr];
  if (v.ap <= 0 || v.hp <= 0 || v.fatigue >= 100) return;
  const int32_t o = v.order;
  if ((o == bo_fire || o == bo_fireretreat || o == bo_attack || o == bo_flyattack || o == bo_randomfire) &&
      v.a1 == -1 && v.a2 == -1) {
    dbgprint("Ensure order for %d %s, ord %d\n", unr, monster[v.type].name, o);
    const int32_t mode = (o == bo_fire || o == bo_fireretreat) ? tgm_clear : tgm_any;
    const int32_t t = gettarget(v.owner, ubptarg(unr), unr, mode);
    if (t >= 0) putgrouporder(unr, o, t, unit[t].snr, -1);
    else putgrouporder(unr, bo_hold, -1, -1, -1);
  } else if (o < 1) {
    dbgprint("Get an order for %d %s, ord %d\n", unr, monster[v.type].name, o);
    cro(unr);
  }
}

// The squad (or the unit alone) gets an order at a target.
static void orderat(int32_t u, int32_t order, int32_t t) {
  if (unit[u].snr != -1) setsquadorder(unit[u].snr, order, t, snrof(t), -1);
  else {
    unit[u].order = static_cast<int8_t>(order);
    unit[u].a1 = t;
    unit[u].a2 = snrof(t);
    unit[u].a3 = -1;
  }
}

// The default order: fire at or attack the closest enemy, by the unit's
// reach and its squad's setting.
void cro(int32_t unr) {
  fatalif(unr < 0 || unr > highestunit, "cro: bad unr");
  unit_t& v = unit[unr];
  fatalif(v.type < 0 || v.type >= maxmonsters, "cro: bad m");
  if (v.lnr != btlland || v.ap <= 0 || v.hp <= 0 || v.fatigue > 99 || v.order > 0) return;
  const int32_t c = squad2com(v.snr);
  const int32_t s = squadslot;
  const int32_t t = gettarget(v.owner, tk_closest, unr, tgm_any);
  if (t < 0) return;
  int32_t reach = 0;
  const int8_t ammo[4] = {v.am0, v.am1, v.am2, v.am3};
  for (int32_t n = 0; n < 4; n++) {
    const int32_t w = getrangedweapon(unr, n);
    if (w <= 0 || w >= maxweapons || ammo[n] <= 0) continue;
    int32_t r = weapon[w].range;
    if (r < 0) r = monster[v.type].str / -r;
    reach = std::max(reach, r);
  }
  int32_t ft = t;
  if (reach > 2) {
    const int32_t f = gettarget(v.owner, tk_closest, unr, tgm_missile);
    if (f >= 0) ft = f;
  }
  if (c >= 0 && s >= 0 && com[c].sqord[s] == cs_fireretreat && reach > 2) orderat(unr, bo_fireretreat, ft);
  else if (c >= 0 && s >= 0 && com[c].sqord[s] == cs_attack) orderat(unr, bo_flyattack, t);
  else if (reach > 2) orderat(unr, bo_fire, ft);
  else orderat(unr, bo_flyattack, t);
}

// The commander's unit's own order by its setting: retreat, fire, attack,
// or else stay behind (bo_rear); 1.
int32_t giveselford(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "giveselford: bad cnr");
  const int32_t u = com[cnr].unr;
  if (u < 0 || u > highestunit) return 1;
  unit_t& v = unit[u];
  if (v.order >= 1) return 1;
  const int32_t cord = com[cnr].cord, ctarg = com[cnr].ctarg;
  if (cord == cs_retreat) {
    v.order = bo_retreat;
  } else if ((cord == cs_fire || cord == cs_none || cord == cs_fireretreat) && getrangedweapon(u, 0) > 0 &&
             v.am0 != 0) {
    const int32_t t = gettarget(v.owner, ctarg, u, tgm_missile);
    if (t >= 0) {
      v.order = static_cast<int8_t>(cord == cs_fireretreat ? bo_fireretreat : bo_fire);
      v.a1 = t;
      v.a2 = unit[t].snr;
      v.a3 = -1;
    }
  } else if (cord == cs_attackquiet || cord == cs_attack) {
    const int32_t t = gettarget(v.owner, ctarg, u, tgm_any);
    if (t >= 0) {
      v.order = bo_flyattack;
      v.a1 = t;
      v.a2 = unit[t].snr;
      v.a3 = -1;
    }
  }
  if (cord == cs_stay || v.order < 1) v.order = bo_rear;
  return 1;
}

// Free casting: up to two spells, each after a 50% strike.
static void freecast(int32_t c, int32_t u, int32_t mayusegems, int32_t times) {
  for (int32_t k = 0; k < times && unit[u].ap > 0; k++) {
    if (rnd(100) < 50) automeele(u);
    if (unit[u].ap > 0) com_castspl(c, 0, showbattle, btlround, mayusegems);
  }
}

// Two steps of a commander's battle script (none for a broken or
// uncontrolled unit): a spell by number, free casting (0), a change of
// shape (-2), two strikes (-3), or on the second step strikes and a fire
// (-4) or attack (-5) order at the closest enemy; an entry -1 or the end of
// the five ends the script. 1 when the script gave the unit its order.
static int32_t runscript(int32_t c, int32_t u, int32_t side, int32_t mayusegems) {
  unit_t& v = unit[u];
  int32_t noorder = 0;
  for (int32_t step = 0; step < 2; step++) {
    if (v.order == bo_routed || (v.ben & ub_berserk)) continue;
    fatalif(com[c].spellpos < 0, "bad spellpos");
    if (com[c].spellpos > 4 || com[c].script[com[c].spellpos] == -1) {
      v.order = bo_hold;
      com[c].spellpos = 100;
      break;
    }
    if (v.ap <= 0) continue;
    const int32_t e = com[c].script[com[c].spellpos];
    if (e > 0) {
      if (rnd(100) < 50) automeele(u);
      if (v.ap > 0) {
        com_castspl(c, e, showbattle, btlround, mayusegems);
        com[c].spellpos++;
      }
    } else if (e == 0) {
      freecast(c, u, mayusegems, 2);
      v.ap = static_cast<int16_t>(std::min<int32_t>(v.ap, 0));
      com[c].spellpos++;
    } else if (e == -2) {
      if (shapechange(u)) {
        if (highestbtlshape < maxbtlshapes - 1) btlshapes[++highestbtlshape] = u;
        fullammo(u);
        checkitemslots(u, 1);
        v.ap = static_cast<int16_t>(v.ap - getmaxap(u, 0));
      }
      com[c].spellpos++;
    } else if (e == -3) {
      automeele(u);
      if (v.ap > 0) automeele(u);
      v.ap = static_cast<int16_t>(std::min<int32_t>(v.ap, 0));
      com[c].spellpos++;
    } else if (e == -4 || e == -5) {
      if (step == 0) continue;
      automeele(u);
      if (v.ap > 0) automeele(u);
      const int32_t t = gettarget(side, tk_closest, u, e == -4 ? tgm_missile : tgm_any);
      if (t >= 0) {
        v.order = static_cast<int8_t>(e == -4 ? bo_fire : bo_flyattack);
        v.a1 = t;
        v.a2 = unit[t].snr;
        v.a3 = -1;
      }
      com[c].spellpos++;
      noorder = 1;
    } else {
      com[c].spellpos++;
    }
  }
  return noorder;
}

// The review of orders, default orders for squads without one, then each
// commander's script, free casting and own order; 1.
int32_t compturn(int32_t side) {
  fatalif(side < 0 || side >= maxkingdoms, "compturn: bad p");
  roo(side);
  int32_t mayusegems = 1;
  if (routedside != -1 && routedside != side) mayusegems = 0;
  if (overkill[side] && btlround < 8) mayusegems = 0;
  rosterwalk walk(btlland);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    const unit_t& v = unit[u];
    if (v.owner == side && v.lnr == btlland && v.order < 1 && v.snr != -1 && v.hp > 0) ensureorder(u);
  }
  drawbattle_due();
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = comunit(c);
    if (u < 0 || unit[u].owner != side || unit[u].lnr != btlland || unit[u].hp < 1) continue;
    unit_t& v = unit[u];
    if ((v.ben & ub_comslave) && commasters(c) > 0 && v.ap < 0) v.ap = 0;
    if (com[c].spellpos < 100) {
      if (v.ap <= 0) continue;
      if (runscript(c, u, side, mayusegems)) continue;
    }
    if (v.ap > 0) {
      const int32_t cord = com[c].cord;
      if ((iscaster(c) || gispl(c, 0) >= 1) && (cord == cs_cast || cord == cs_none || cord == cs_stay) &&
          v.order != bo_routed && !(v.ben & ub_berserk))
        freecast(c, u, mayusegems, 2);
      if (v.ap > 0 && v.order != bo_routed) giveselford(c);
    }
  }
  return 1;
}
