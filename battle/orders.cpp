// A side's action phase: the turn's ticks, uncontrolled behaviour and the
// order handlers (the steps and flights are in battle/movement.cpp).
#include "battle/orders.h"

#include <algorithm>
#include <cstdlib>

#include "core/combat.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"

#include "battle/command.h"
#include "battle/damage.h"
#include "battle/grid.h"
#include "battle/melee.h"
#include "battle/missiles.h"
#include "battle/morale.h"
#include "battle/sprites.h"
#include "battle/state.h"
#include "battle/view.h"

// 1 for a living unit in the battle land.
static int32_t alivehere(int32_t u) {
  return u >= 0 && u <= highestunit && unit[u].hp > 0 && unit[u].lnr == btlland;
}

// A frame after a tick: every tick at normal speed, when due when faster.
static void drawtick() {
  if (btlspeed <= 100) drawbattle();
  else drawbattle_due();
}

// Ticks of the side's turn (side -1: everyone's) until nothing acts or 100
// ticks have passed: each tick the units attacking or moving act first, then
// the others, then the missiles fly.
void sideturn(int32_t side) {
  clearms();
  btltick = 0;
  for (;;) {
    int32_t any = 0;
    for (int32_t pass = 0; pass < 2; pass++) {
      rosterwalk walk(btlland);
      for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
        unit_t& v = unit[u];
        if (v.lnr != btlland || v.hp < 1 || v.ap <= 0 || v.fatigue >= 100 || v.acted) continue;
        if (side != -1 && v.owner != side) continue;
        if (pass == 0 && v.order != bo_attack && v.order != bo_move) continue;
        if (exeord(u)) any = 1;
        setacted(u);
      }
      if (pass == 0) {
        if (any) drawtick();
        drawbattle_due();
      }
    }
    if (tickallspr()) any = 1;
    if (!any) {
      btltick = 999;
      break;
    }
    drawtick();
    clearacted();
    btltick++;
    if (btltick > 99) {
      drawbattle();
      break;
    }
  }
}

// One action of the unit: confusion, its type's own mind and berserk rage
// come before its order; nonzero when it did something.
int32_t exeord(int32_t unr) {
  unitfatalif(unr < 0 || unr > highestunit, "exeord: bad unr", unr < 0 ? 0 : unr);
  ensureorder(unr);
  unit_t& v = unit[unr];
  const uint32_t f2 = monster[v.type].flags2;
  if ((v.aff & ua_confused) && rnd(100) < 75) return ord_s(unr, os_confused);
  if (f2 & mf2_horrorhunt) return ord_s(unr, os_hunt);
  if (f2 & mf2_wander) return ord_s(unr, os_wander);
  if ((v.ben & ub_berserk) || (f2 & mf2_frenzied)) return ord_s(unr, os_berserk);
  if (v.order == bo_routed) return ord_b(unr);
  if (v.order == bo_retreat) return ord_r(unr);
  if (f2 & mf2_selfstrike) return ord_s(unr, os_strike);
  switch (v.order) {
    case bo_move: return ord_m(unr, v.a1, v.a2);
    case bo_flyattack: return ord_flyatt(unr, v.a1, v.a2);
    case bo_fly: return ord_fly(unr, v.a1, v.a2);
    case bo_attack: return ord_a(unr, v.a1, v.a2);
    case bo_guard: return ord_g(unr, v.a1);
    case bo_fire:
    case bo_fireretreat: return order_fire(unr, v.a1, v.a2);
    case bo_rear: return ord_rear(unr);
    case bo_randomfire: return o_fat(unr);
    default: return ord_n(unr);
  }
}

// Behaviour beyond control: wandering and confusion step at random and
// strike anyone near; the others go for their target (a horror-marked one for
// the hunters) and strike an enemy near. 1 when something happened.
int32_t ord_s(int32_t unr, int32_t kind) {
  fatalif(unr < 0 || unr > highestunit, "ord_s: bad unr");
  unit_t& v = unit[unr];
  fatalif(v.lnr != btlland, "ord_s: bad lnr");
  if (kind == os_wander || kind == os_confused) {
    const int32_t ny = v.y + rnd(3) - 1;
    const int32_t nx = v.x + rnd(3) - 1;
    const int32_t a = oneautomove(unr, nx, ny, 1);
    const int32_t b = automelee2(unr);
    return a || b;
  }
  int32_t t = alivehere(v.a2) ? v.a2 : -1;
  if (t < 0) {
    t = gettarget(v.owner, kind == os_hunt ? tk_horrormarked : tk_any, unr, 0);
    v.a2 = t;
  }
  if (kind == os_hunt) {
    if (t < 0) return 0;
    int32_t did;
    if (canfly(unr)) did = flyunit(unr, unit[t].x, unit[t].y) || oneautomove(unr, unit[t].x, unit[t].y, 1);
    else did = oneautomove(unr, unit[t].x, unit[t].y, 1);
    return automelee2(unr) || did;
  }
  int32_t did = automeele(unr);
  if (kind == os_strike && v.ap > 0 && rnd(100) < 10) v.ap = 0;
  if (!did && t >= 0) {
    if (canfly(unr)) did = flyunit(unr, unit[t].x, unit[t].y);
    if (!did) did = oneautomove(unr, unit[t].x, unit[t].y, 0);
  }
  return did;
}

// A melee attack on square (x, y) with its animation; it spends the unit's
// turn. The attack's result.
int32_t strike(int32_t unr, int32_t x, int32_t y) {
  fatalif(unr < 0 || unr > highestunit, "strike: bad unr");
  unit_t& v = unit[unr];
  v.anim = 4;
  v.anim2 = static_cast<int16_t>(rnd(25) + 60);
  drawtick();
  const int32_t r = atkman(unr, x, y);
  v.ap = static_cast<int16_t>(v.ap - getmaxap(unr, 0));
  if (v.aff & ua_stonecurse) v.fatigue = static_cast<int16_t>(std::min(200, v.fatigue + roll(6)));
  if (showbattle) drawbattle_ms(12500 / btlspeed);
  return r;
}

// Takes a unit off the field out of sight: a mercenary dies; any other has
// five closing turns of its lasting effects and stands away fighting, out of
// its squad. Items dropped meanwhile are not kept.
void leavefield(int32_t unr) {
  fatalif(unr < 0 || unr > highestunit, "leavefield: bad unr");
  const int32_t shown = showbattle;
  const int16_t found = highestfounditem;
  showbattle = 0;
  unit_t& v = unit[unr];
  if (v.home == home_merc) {
    dbgprint("retreating merc %d was killed\n", unr);
    damage(unr, 9999, 0);
  } else {
    for (int32_t i = 0; i < 5; i++) unitroundfx(unr, 1);
    removefrombg(unr);
    v.lnr = lnr_away;
    setsnr(unr, -1);
  }
  highestfounditem = found;
  showbattle = shown;
}

// Hold: strike an enemy near.
int32_t ord_n(int32_t unr) {
  fatalif(unr < 0 || unr > highestunit, "ord_n: bad unr");
  return automeele(unr);
}

// Move to a square, striking an enemy near first.
int32_t ord_m(int32_t unr, int32_t x, int32_t y) {
  fatalif(unr < 0 || unr > highestunit, "ord_m: bad unr");
  if (automeele(unr)) return 1;
  return oneautomove(unr, x, y, 0);
}

// The unit, or the first living unit of its squad, when in the battle land.
static int32_t attacktarget(int32_t target, int32_t squad) {
  if (alivehere(target)) return target;
  const int32_t f = firstsquadunit(squad);
  if (f >= 0 && unit[f].lnr == btlland) return f;
  return -1;
}

// Attack on foot; the order ends when the target and its squad are gone.
int32_t ord_a(int32_t unr, int32_t target, int32_t squad) {
  fatalif(unr < 0 || unr > highestunit, "ord_a: bad unr");
  const int32_t t = attacktarget(target, squad);
  if (t < 0) {
    unit[unr].order = bo_hold;
    return 0;
  }
  if (automeele(unr)) return 1;
  return oneautomove(unr, unit[t].x, unit[t].y, 0);
}

// Attack, flying to the target when able.
int32_t ord_flyatt(int32_t unr, int32_t target, int32_t squad) {
  fatalif(unr < 0 || unr > highestunit, "ord_flyatt: bad unr");
  if (automeele(unr)) return 1;
  const int32_t t = attacktarget(target, squad);
  if (t < 0) {
    unit[unr].order = bo_hold;
    return 0;
  }
  if (!canfly(unr)) return oneautomove(unr, unit[t].x, unit[t].y, 0);  // automeele just found nothing
  if (flyunit(unr, unit[t].x, unit[t].y)) return 1;
  return ord_m(unr, unit[t].x, unit[t].y);
}

// Fly to a square, then attack the follow-up target (or hold).
int32_t ord_fly(int32_t unr, int32_t x, int32_t y) {
  fatalif(unr < 0 || unr > highestunit, "ord_fly: bad unr");
  if (automeele(unr)) return 1;
  if (!canfly(unr)) return oneautomove(unr, x, y, 0);  // ord_m's automeele would find nothing again
  unit_t& v = unit[unr];
  int32_t r = 0;
  if (x >= 0 && y >= 0) r = flyunit(unr, x, y);
  if (!r) r = oneautomove(unr, x, y, 0);
  if (v.a3 >= 0) {
    v.order = bo_flyattack;
    v.a1 = -1;
    v.a2 = v.a3;
    v.a3 = -1;
  } else {
    v.order = bo_hold;
  }
  return r;
}

// Guard: strike an enemy near, else keep within two squares of the guarded
// unit (holding when it is gone).
int32_t ord_g(int32_t unr, int32_t guarded) {
  fatalif(unr < 0 || unr > highestunit, "ord_g: bad unr");
  unit_t& v = unit[unr];
  const int32_t ok = alivehere(guarded);
  if (!ok) {
    dbgprint("Guarding a corpse unr%d vicunr%d\n", unr, guarded);
    v.order = bo_hold;
  }
  if (automeele(unr)) return 1;
  if (!ok || unit[guarded].x <= 0) return 0;
  const int32_t gx = unit[guarded].x, gy = unit[guarded].y;
  if (canfly(unr) && (std::abs(gx - v.x) > 2 || std::abs(gy - v.y) > 2)) return flyunit(unr, gx, gy);
  return oneautomove(unr, gx, gy, 0);
}

static int32_t owncolumn(int32_t unr) { return unit[unr].owner == btldefender ? bgw - 2 : 1; }

// Retreat to the own edge and off the field.
int32_t ord_r(int32_t unr) {
  fatalif(unr < 0 || unr > highestunit, "ord_r: bad unr");
  const unit_t& v = unit[unr];
  if (canfly(unr) || v.x <= 1 || v.x >= bgw - 2) {
    dbgprint("retreating unit %d removed from bg\n", unr);
    leavefield(unr);
    return 1;
  }
  return oneautomove(unr, owncolumn(unr), v.y, 0);
}

// Broken: a mindless unit falls apart or strikes; any other flees off the
// field like a retreat.
int32_t ord_b(int32_t unr) {
  fatalif(unr < 0 || unr > highestunit, "ord_b: bad unr");
  unit_t& v = unit[unr];
  if (monster[v.type].mor == mor_mindless) {
    int32_t r;
    if (v.ap > 0 && rnd(100) < 33) r = damage(unr, 9999, 0);
    else r = automeele(unr);
    v.ap = 0;
    return r || 1;
  }
  if (canfly(unr) || v.x <= 1 || v.x >= bgw - 2) {
    dbgprint("broken unit %d removed from bg\n", unr);
    leavefield(unr);
    return 1;
  }
  return oneautomove(unr, owncolumn(unr), v.y, (monster[v.type].flags & mf_trample) ? 1 : 0);
}

// Fire at the target (a random unit of its squad) on every fourth tick, else
// step toward it. At a target outnumbered where it stands a plain unit closes
// in while farther than half its aim (missile attack + precision), and a
// commander fires only from within its aim.
int32_t order_fire(int32_t unr, int32_t target, int32_t squad) {
  fatalif(unr < 0 || unr > highestunit, "order_fire: bad unr");
  unit_t& v = unit[unr];
  fatalif(v.type < 0 || v.type >= maxmonsters, "order_fire: bad m");
  int32_t t;
  if (squad != -1) t = randsquadunit(squad);
  else t = (target >= 0 && target <= highestunit && unit[target].hp > 0) ? target : -1;
  if (t < 0 || unit[t].lnr != btlland) {
    v.order = bo_hold;
    return 0;
  }
  if (automeele(unr)) return 1;
  const int32_t w = getrangedweapon(unr, 0);
  const int32_t r = (w > 0 ? weapon[w].att : 0) + monster[v.type].prec;
  const int32_t ordinary = unit2com(unr) < 0;
  const int32_t surrounded = !notoutnumbered(t);
  const int32_t dist = btldist(v.x, v.y, unit[t].x, unit[t].y);
  if (ordinary && surrounded && dist > r / 2) {
    dbgprint("avoid ff\n");
    return oneautomove(unr, unit[t].x, unit[t].y, 0);
  }
  if ((ordinary || !surrounded || w <= 0 || dist <= r) && btltick % 4 == 0 && w > 0) {
    if (shoot(unr, unit[t].x, unit[t].y) >= 0) {
      v.ap = static_cast<int16_t>(v.ap - getmaxap(unr, 0));
      return 1;
    }
  }
  return oneautomove(unr, unit[t].x, unit[t].y, 0);
}

// Fire at a random enemy in range every fourth tick.
int32_t o_fat(int32_t unr) {
  fatalif(unr < 0 || unr > highestunit, "o_fat: bad unr");
  unit_t& v = unit[unr];
  fatalif(v.type < 0 || v.type >= maxmonsters, "o_fat: bad m");
  if (automeele(unr)) return 1;
  if (getrangedweapon(unr, 0) > 0 && v.ap > 0 && btltick % 4 == 0) {
    const int32_t t = gettarget(v.owner, tk_any, unr, 3);
    dbgprint("Random fire target for unr%d = x%d y%d\n", unr, t >= 0 ? unit[t].x : -1, t >= 0 ? unit[t].y : -1);
    if (t >= 0 && shoot(unr, unit[t].x, unit[t].y) >= 0) {
      v.ap = static_cast<int16_t>(v.ap - getmaxap(unr, 0));
      return 1;
    }
  }
  return 0;
}

// The other fighting units of the owner on the field: not commanders, not
// retreating, routing or guarding.
static int32_t frontfriend(int32_t self, int32_t u) {
  if (u == self) return 0;
  const unit_t& v = unit[u];
  return v.owner == unit[self].owner && v.hp > 0 && v.lnr == btlland && v.x >= 0 && unit2com(u) < 0 &&
         v.order != bo_retreat && v.order != bo_routed && v.order != bo_guard;
}

// 1 when the unit's owner has front friends (see frontfriend).
int32_t hasfrontline(int32_t unr) {
  int32_t any = 0;
  eachalive(btlland, [&](int32_t u) { return any = frontfriend(unr, u); });
  return any;
}

// The front friend furthest left (or right), the first in table order among
// equals, by walking the fighting units.
static int32_t edgefriendwalk(int32_t unr, bool left) {
  int32_t best = -1;
  eachalive(btlland, [&](int32_t u) {
    if (frontfriend(unr, u) &&
        (best < 0 || (left ? unit[u].x < unit[best].x : unit[u].x > unit[best].x)))
      best = u;
    return 0;
  });
  return best;
}

// The same from the field's columns, starting at that edge: a unit on the
// field (x 0 or more) is listed on its square, so the first column holding
// a front friend holds the answer. Asked by every rear commander on every
// tick, this stops at the rear instead of passing every unit.
static int32_t edgefriend(int32_t unr, bool left) {
  int32_t found = -1;
  for (int32_t i = 0; i < bgw && i < bgcols && found < 0; i++) {
    const int32_t x = left ? i : std::min(bgw, bgcols) - 1 - i;
    for (int32_t y = 0; y < bgh && y < bgrows; y++)
      for (int32_t k = 0; k < bgslots && bg[x][y][k] >= 0; k++) {
        const int32_t o = bg[x][y][k];
        if (unit[o].x == x && (found < 0 || o < found) && frontfriend(unr, o)) found = o;
      }
  }
  if (rostercheck) fatalif(found != edgefriendwalk(unr, left), "front line search out of step");
  return found;
}

int32_t leftmostfriend(int32_t unr) { return edgefriend(unr, true); }
int32_t rightmostfriend(int32_t unr) { return edgefriend(unr, false); }

// 1 when a unit of the side that is not routing stands in columns x0..x1.
int32_t sidebetween(int32_t side, int32_t x0, int32_t x1) {
  int32_t any = 0;
  eachalive(btlland, [&](int32_t u) {
    const unit_t& v = unit[u];
    return any = v.owner == side && v.order != bo_routed && v.x >= x0 && v.x <= x1;
  });
  return any;
}

// Stay behind: at the column of the side's rearmost front friend (one behind
// it when no unit of the side stands beyond), firing when armed; without a
// front line, attack the closest enemy.
int32_t ord_rear(int32_t unr) {
  fatalif(unr < 0 || unr > highestunit, "ord_rear: bad unr");
  unit_t& v = unit[unr];
  const int32_t side = v.owner;
  int32_t f = -1, c = 0;
  // The leftmost or rightmost front friend exists exactly when there is a
  // front line, so each search stands for that test too.
  if (side == btlattacker) {
    f = leftmostfriend(unr);
    if (f >= 0) c = unit[f].x - (sidebetween(side, unit[f].x + 1, bgw - 1) ? 0 : 1);
  } else if (side == btldefender) {
    f = rightmostfriend(unr);
    if (f >= 0) c = unit[f].x + (sidebetween(side, 0, unit[f].x - 1) ? 0 : 1);
  }
  if (f < 0) {
    const int32_t t = gettarget(side, tk_closest, unr, 0);
    return ord_flyatt(unr, t, -1);
  }
  c = std::clamp(c, 0, bgw - 1);
  const int32_t row = unit[f].y;
  if (automeele(unr)) return 1;
  if (getrangedweapon(unr, 0) > 0) {
    const int32_t t = gettarget(side, tk_closest, unr, 2);
    if (t >= 0) return order_fire(unr, t, unit[t].snr);
  }
  if (c > 0) {
    if (canfly(unr) && (std::abs(c - v.x) > 2 || std::abs(row - v.y) > 2)) return flyunit(unr, c, row);
    return oneautomove(unr, c, row, 0);
  }
  return 0;
}
