// Steps on the grid, detours round obstacles and flights of battle units.
#include "battle/orders.h"

#include <algorithm>
#include <cstdlib>

#include "core/abilities.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"

#include "battle/grid.h"
#include "battle/state.h"

// -1, 0 or 1 by the sign of v.
static int32_t sgn(int32_t v) { return (v > 0) - (v < 0); }

// 1 for a square off the field or with an obstacle.
static int32_t blocked(int32_t x, int32_t y) { return !onfield(x, y) || bgobst[x][y]; }

// 1 for a square of the field's outer ring.
static int32_t onring(int32_t x, int32_t y) { return x <= 0 || y <= 0 || x >= bgw - 1 || y >= bgh - 1; }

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
