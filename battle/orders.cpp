// A side's action phase: battle orders, steps, flight and strikes.
#include "battle/orders.h"

#include <algorithm>
#include <cstdlib>

#include "core/abilities.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/spells.h"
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

// -1, 0 or 1 by the sign of v.
static int32_t sgn(int32_t v) { return (v > 0) - (v < 0); }

// 1 for a living unit in the battle land.
static int32_t alivehere(int32_t u) {
  return u >= 0 && u <= highestunit && unit[u].hp > 0 && unit[u].lnr == btlland;
}

// 1 for a square off the field or with an obstacle.
static int32_t blocked(int32_t x, int32_t y) { return !onfield(x, y) || bgobst[x][y]; }

// 1 for a square of the field's outer ring.
static int32_t onring(int32_t x, int32_t y) { return x <= 0 || y <= 0 || x >= bgw - 1 || y >= bgh - 1; }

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
        unit[u].acted = 1;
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
    for (int32_t u = 0; u <= highestunit; u++) unit[u].acted = 0;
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

// One step as move makes it. *stuck caches cantmove across the tries of one
// search (-1 not asked yet): a failed step changes nothing cantmove reads.
static int32_t step(int32_t unr, int32_t dx, int32_t dy, int32_t strikefull, int32_t* stuck) {
  fatalif(unr < 0 || unr > highestunit, "move: bad unr");
  unit_t& v = unit[unr];
  const int32_t nx = v.x + dx, ny = v.y + dy;
  if (!onfield(nx, ny)) return -1;
  if (v.ap <= 0) return -3;
  if (v.fatigue >= 100) return -4;
  if (bgobst[nx][ny]) return -5;
  if (*stuck < 0) *stuck = cantmove(unr) ? 1 : 0;
  if (*stuck) return -6;
  if (dx > 0) v.facing = 0;
  if (dx < 0) v.facing = 1;
  const int32_t ox = v.x, oy = v.y;
  const int32_t cx = std::clamp(nx, 1, bgw - 2), cy = std::clamp(ny, 1, bgh - 2);
  if (cx != ox || cy != oy) {
    const int32_t r = deploy(unr, cx, cy);
    if (r == -2 || (r == -3 && strikefull)) {
      strike(unr, cx, cy);
      return 2;
    }
    if (r != 1) return -2;
    removefromsquare(unr, ox, oy);
  }
  int32_t cost = (dx != 0 && dy != 0) ? 3 : 2;
  if (v.ben2 & ub2_haste) cost = 1;
  if (v.aff & ua_stonecurse) {
    cost += 1;
    v.fatigue = static_cast<int16_t>(std::min(200, v.fatigue + roll(4)));
  }
  v.ap = static_cast<int16_t>(v.ap - cost);
  return 1;
}

// One step (dx, dy); see step.
int32_t move(int32_t unr, int32_t dx, int32_t dy, int32_t strikefull) {
  int32_t stuck = -1;
  return step(unr, dx, dy, strikefull, &stuck);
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

// Strikes the first enemy beside the unit. When it returns 0 it has changed
// nothing (a step onto an enemy square either strikes or fails before any
// change), which lets the orders skip asking twice.
int32_t automeele(int32_t unr) {
  fatalif(unr < 0 || unr > highestunit, "automeele: bad unr");
  const unit_t& v = unit[unr];
  if (v.hp < 1 || v.lnr != btlland || onring(v.x, v.y)) return 0;
  int32_t stuck = -1;
  static const int32_t rows[3] = {0, -1, 1};
  for (int32_t dy : rows) {
    for (int32_t dx = -1; dx <= 1; dx++) {
      if (dx == 0 && dy == 0) continue;
      const int32_t f = bg[v.x + dx][v.y + dy][0];
      if (f < 0) continue;
      if (unit[f].hp < 1) {
        dbgprint("attacker\n");
        dumpunit(unr);
        dbgprint("victim\n");
        dumpunit(f);
        fatal("automeele: molesting the dead");
        return 0;
      }
      if (unit[f].lnr != btlland) {
        dbgprint("automeele: x%d y%d dx%d dy%d\n", v.x, v.y, dx, dy);
        fatal("automeele: vic in a.c.");
        return 0;
      }
      if (unit[f].owner == v.owner) continue;
      if (step(unr, dx, dy, 0, &stuck) > 0) return 1;
    }
  }
  return 0;
}

// Strikes the first horror-marked neighbour square, else the first occupied
// one, friend or foe: 1 when it struck.
int32_t automelee2(int32_t unr) {
  fatalif(unr < 0 || unr > highestunit, "automelee2: bad unr");
  const unit_t& v = unit[unr];
  if (v.lnr != btlland || v.hp < 1) return 0;
  int32_t fx = -9, fy = -9;
  for (int32_t pass = 0; pass < 2 && fx == -9; pass++)
    for (int32_t dy = -1; dy <= 1 && fx == -9; dy++)
      for (int32_t dx = -1; dx <= 1 && fx == -9; dx++) {
        if (dx == 0 && dy == 0) continue;
        const int32_t x = v.x + dx, y = v.y + dy;
        if (!onfield(x, y)) continue;
        const int32_t f = bg[x][y][0];
        if (f < 0) continue;
        if (pass == 0 && !(unit[f].aff & ua_horrormark)) continue;
        fx = x;
        fy = y;
      }
  if (fx == -9) return 0;
  strike(unr, fx, fy);
  return 1;
}

// One step toward (x, y): straight ahead or aslant, side steps round what
// blocks, the detour search behind an obstacle. 1 when the unit stepped or
// struck.
int32_t oneautomove(int32_t unr, int32_t x, int32_t y, int32_t strikefull) {
  fatalif(unr < 0 || unr > highestunit, "oneautomove: bad unr");
  unit_t& v = unit[unr];
  fatalif(v.hp <= 0, "oneautomove: dead cannot move");
  fatalif(v.lnr != btlland, "oneautomove: unit is in another country");
  if (monster[v.type].flags & mf_immobile) return 0;
  x = std::clamp(x, 1, bgw - 2);
  y = std::clamp(y, 1, bgh - 2);
  const int32_t sx = sgn(x - v.x), sy = sgn(y - v.y);
  if (sx == 0 && sy == 0) return 0;  // already there
  const int32_t d = std::abs(x - v.x);
  const int32_t syp = y > v.y + d / 3 ? 1 : (y < v.y - d / 3 ? -1 : 0);
  int32_t r = 0, moved = 0, stuck = -1;
  // A step that failed changed nothing but the facing (when it got as far
  // as the square, -2), so the same step tried again fails the same way.
  uint16_t failed = 0;
  int8_t why[9] = {};
  auto step1 = [&](int32_t dx, int32_t dy) {
    const bool near = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
    const int32_t k9 = near ? (dx + 1) * 3 + dy + 1 : 0;
    if (near && (failed & (1u << k9))) {
      if (why[k9] == -2) {
        if (dx > 0) v.facing = 0;
        if (dx < 0) v.facing = 1;
      }
      return static_cast<int32_t>(why[k9]);
    }
    const int32_t k = step(unr, dx, dy, strikefull, &stuck);
    if (near && k <= 0) {
      failed = static_cast<uint16_t>(failed | (1u << k9));
      why[k9] = static_cast<int8_t>(k);
    }
    return k;
  };
  if ((v.order == bo_attack || v.order == bo_flyattack) && v.path == 0 && btlround <= 9 && sx != 0 && d > 2 &&
      ubptarg(unr) == tk_rearmost) {
    r = step1(sx, 0);
    moved = r > 0;
  }
  if (!moved && v.path == 0) {
    r = step1(sx, syp);
    moved = r > 0;
  }
  if (!moved) {
    r = step1(sx, sy);
    if (r > 0) {
      moved = 1;
      v.path = 0;
    } else if (v.path == 0) {
      if (sx && sy) {
        r = step1(sx, 0);
        if (r <= 0) r = step1(0, sy);
        if (r <= 0) r = step1(sx, -sy);
      } else if (sx) {
        r = step1(sx, rnd(3) - 1);
      } else {
        r = step1(rnd(3) - 1, sy);
      }
      moved = r > 0;
    }
  }
  if (!moved && onfield(v.x + sx, v.y + sy) && bgobst[v.x + sx][v.y + sy]) {
    dbgprint("pathfinding required from %d %d to %d %d\n", v.x, v.y, x, y);
    int32_t dx = 0, dy = 0;
    const int32_t k = fbp(unr, x, y, &dx, &dy);
    dbgprint("findbattlepath ret %d (%d %d)\n", k, dx, dy);
    if (k) r = step1(dx, dy);
  }
  return r > 0;
}

// 1 when a probe from (x, y) reaches (tx, ty) stepping straight, aslant or
// sideways (up for mode 1, down otherwise) within 100 steps off the ring.
int32_t pathclear(int32_t steps, int32_t x, int32_t y, int32_t tx, int32_t ty, int32_t mode) {
  for (;;) {
    if (x == tx && y == ty) return 1;
    if (steps > 100 || onring(x, y)) return 0;
    const int32_t sx = sgn(tx - x), sy = sgn(ty - y);
    int32_t nx = x + sx, ny = y + sy;
    if (blocked(nx, ny)) {
      nx = x + sx;
      ny = y;
      if (sx == 0 || blocked(nx, ny)) {
        nx = x;
        ny = y + (mode == 1 ? -1 : 1);
        if (blocked(nx, ny)) return 0;
      }
    }
    x = nx;
    y = ny;
    steps++;
  }
}

// The next step of a detour round an obstacle toward (x, y) in *dx, *dy:
// 2 the direct step, 1 a detour step (the unit keeps its detour side), 0
// none.
int32_t fbp(int32_t unr, int32_t x, int32_t y, int32_t* dx, int32_t* dy) {
  fatalif(unr < 0 || unr > highestunit, "fbp: bad unr");
  unit_t& v = unit[unr];
  const int32_t sx = sgn(x - v.x), sy = sgn(y - v.y);
  if (onring(v.x, v.y)) return 0;
  auto step = [&](int32_t a, int32_t b, int32_t res) {
    *dx = a;
    *dy = b;
    return res;
  };
  if (!blocked(v.x + sx, v.y + sy)) {
    v.path = 0;
    return step(sx, sy, 2);
  }
  switch (v.path) {
    case 0:
      if (sx == 0 || !blocked(v.x + sx, v.y)) return 0;
      if (pathclear(0, v.x, v.y, x, y, 1)) {
        v.path = 1;
        return step(0, -1, 1);
      }
      if (pathclear(0, v.x, v.y, x, y, 2)) {
        v.path = 2;
        return step(0, 1, 1);
      }
      return 0;
    case 1:
    case 2: {
      if (sx == 0) return 0;
      if (!blocked(v.x + sx, v.y)) return step(sx, 0, 1);
      const int32_t up = v.path == 1 ? -1 : 1;
      if (!blocked(v.x, v.y + up)) return step(0, up, 1);
      return 0;
    }
    default: return 0;
  }
}

// Flies to the square (or back to its own when none takes it) for half its
// full action points, tiring by the distance, twice as much in rain or snow
// without storm power or immunity. 1 when it flew.
int32_t flyunit(int32_t unr, int32_t x, int32_t y) {
  fatalif(unr < 0 || unr > highestunit, "flyunit: bad unr");
  fatalif(x < 0 || y < 0, "flyunit: bad dest");
  unit_t& v = unit[unr];
  fatalif(v.hp <= 0, "flyunit: dead cannot fly");
  fatalif(v.lnr != btlland, "flyunit: unit is in another country");
  if (v.ap <= 0 || !canfly(unr)) return 0;
  const int32_t ox = v.x, oy = v.y;
  removefrombg(unr);
  if (!placeanywhere(unr, x, y)) deploy(unr, ox, oy);
  v.ap = static_cast<int16_t>(v.ap - (getmaxap(unr, 1) + 1) / 2);
  const int32_t wet = (findench(ench_rain, btlland, -1) >= 0 || btlrain || btlsnow) &&
                      getunitfx(unr, ab_stormpower, 1) <= 0 && getunitfx(unr, ab_stormimmune, 1) <= 0;
  const int32_t dist = std::abs(v.x - ox) + std::abs(v.y - oy);
  v.fatigue = static_cast<int16_t>(std::min(200, v.fatigue + getenc(unr, 0) * dist / (wet ? 10 : 20)));
  return 1;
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
