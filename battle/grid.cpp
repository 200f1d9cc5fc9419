// The battlefield grid: squares, placement, squad queries and item checks.
#include "battle/grid.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "tablerows.h"

#include "battle/state.h"

int16_t bg[bgcols][bgrows][bgslots];
uint8_t bgobst[bgcols][bgrows];
int32_t bgw = 25, bgh = 20;
int32_t lastplacedsquad = -1, lastplacedh = 0, lastplacedw = 0;

// A walk that has not found a square after this many steps gives up the
// random search and scans the allowed area in order.
static constexpr int32_t maxwalksteps = 20000;


// The size a unit takes in a square (1 for a bad type).
static int32_t unitsize(int32_t unr) {
  const int32_t t = unit[unr].type;
  if (t < 0 || t >= maxmonsters) return 1;
  return monster[t].size;
}

// The size and the number of units in a square, 0 outside the grid.
int32_t squaresize(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= bgcols || y >= bgrows) return 0;
  int32_t s = 0;
  for (int32_t i = 0; i < bgslots && bg[x][y][i] >= 0; i++) s += unitsize(bg[x][y][i]);
  return s;
}

int32_t squareunitcount(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= bgcols || y >= bgrows) return 0;
  int32_t n = 0;
  while (n < bgslots && bg[x][y][n] >= 0) n++;
  return n;
}

// A unit into the first free slot of a square inside the field's border: 1,
// or -2 (another owner), -3 (full), -4 (obstacle), -1 (no slot).
int32_t deploy(int32_t unr, int32_t x, int32_t y) {
  fatalif(unr < 0 || unr > highestunit || unr >= maxunits, "deploy: bad unr");
  fatalif(unit[unr].hp < 0, "deploying dead guy");
  x = std::clamp(x, 1, std::max(1, bgw - 2));
  y = std::clamp(y, 1, std::max(1, bgh - 2));
  const int16_t first = bg[x][y][0];
  if (first >= 0 && unit[first].owner != unit[unr].owner) return -2;
  if (squaresize(x, y) + unitsize(unr) > squarecapacity) return -3;
  if (bgobst[x][y]) return -4;
  for (int32_t i = 0; i < bgslots; i++) {
    const int16_t o = bg[x][y][i];
    if (o < 0 || unit[o].hp < 1) {
      bg[x][y][i] = static_cast<int16_t>(unr);
      unit[unr].x = static_cast<int16_t>(x);
      unit[unr].y = static_cast<int16_t>(y);
      return 1;
    }
  }
  return -1;
}

// The unit out of the square's slots; the later ones move down.
void removefromsquare(int32_t unr, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= bgcols || y >= bgrows) return;
  int16_t* s = bg[x][y];
  for (int32_t i = 0; i < bgslots; i++) {
    if (s[i] != unr) continue;
    for (int32_t j = i; j < bgslots - 1; j++) s[j] = s[j + 1];
    s[bgslots - 1] = -1;
    return;
  }
}

// The unit out of its square and off the field.
void removefrombg(int32_t unr) {
  if (unr < 0 || unr >= maxunits) return;
  removefromsquare(unr, unit[unr].x, unit[unr].y);
  unit[unr].x = -1;
  unit[unr].y = -1;
}

// The last resort of the walks: the first square of the allowed columns,
// in column then row order, that takes the unit.
static int32_t scanplace(int32_t unr, int32_t x0, int32_t x1) {
  for (int32_t x = std::max(1, x0); x <= std::min(bgw - 2, x1); x++)
    for (int32_t y = 1; y <= bgh - 2; y++)
      if (deploy(unr, x, y) == 1) return 1;
  return 0;
}

// half: 0 none, 1 left (x at most bgw/2), 2 right (x at least bgw/2).
static int32_t walkplace(int32_t unr, int32_t x, int32_t y, int32_t half) {
  int32_t cx = x, cy = y;
  int32_t failed = 0;
  while (deploy(unr, cx, cy) != 1) {
    if (failed >= maxwalksteps) {
      dbgprint("*** Warning: placement walk for unit %d gave up at %d %d\n", unr, x, y);
      int32_t ok = 0;
      if (half == 1) ok = scanplace(unr, 1, bgw / 2);
      else if (half == 2) ok = scanplace(unr, bgw / 2, bgw - 2);
      else ok = scanplace(unr, 1, bgw - 2);
      if (!ok) {
        dbgprint("*** Warning: no room on the field for unit %d\n", unr);
        unit[unr].x = -1;
        unit[unr].y = -1;
      }
      return ok;
    }
    cx += rnd(3) - 1;
    cy += rnd(3) - 1;
    cx = std::clamp(cx, 1, std::max(1, bgw - 2));
    cy = std::clamp(cy, 1, std::max(1, bgh - 2));
    if (half == 1) cx = std::min(cx, bgw / 2);
    if (half == 2) cx = std::max(cx, bgw / 2);
    failed++;
    if (failed == 3 || failed == 6 || failed == 9 || failed == 12) {
      cx = x;
      cy = y;
    }
  }
  return 1;
}

// The walks on the unit's own half, or anywhere.
int32_t placenear(int32_t unr, int32_t x, int32_t y, int32_t rightside) {
  return walkplace(unr, x, y, rightside ? 2 : 1);
}

int32_t placeanywhere(int32_t unr, int32_t x, int32_t y) { return walkplace(unr, x, y, 0); }

// A unit into a block around (x, y) on its own half that grows until a
// square takes it; wide blocks are remembered for the rest of the squad.
void placeinformation(int32_t unr, int32_t x, int32_t y, int32_t rightside) {
  int32_t w = 2, h = 2;
  const int32_t snr = unit[unr].snr;
  if (snr >= 0 && snr == lastplacedsquad) {
    w = lastplacedw;
    h = lastplacedh;
  }
  int32_t growheight = 1;
  for (;;) {
    const int32_t m = std::min(2, w / 10);
    for (int32_t c = 0; c < w; c++) {
      for (int32_t r = 0; r < h; r++) {
        const int32_t xx = rightside ? x + c - w / 2 : x + w / 2 - c;
        const int32_t yy = y + r - h / 2;
        if (!rightside && xx > bgw / 2 + m) continue;
        if (rightside && xx < bgw / 2 - m) continue;
        if (deploy(unr, xx, yy) != 1) continue;
        if (w > 6) {
          lastplacedsquad = snr;
          lastplacedw = w;
          lastplacedh = h;
        }
        return;
      }
    }
    if (w < 7) {
      if (growheight) h++;
      else w++;
      growheight = !growheight;
    } else {
      w += 2;
      h += 2;
    }
    fatalif(w > 430, "no space left on bg");
  }
}

// Over the 3 x 3 squares around the unit, the first living unit of each
// square counts for its owner or the others: 0 when the others have more.
int32_t notoutnumbered(int32_t unr) {
  if (unr < 0) return 1;
  fatalif(unr >= maxunits, "notoutnumbered: bad unr");
  const int32_t ux = unit[unr].x, uy = unit[unr].y, owner = unit[unr].owner;
  int32_t own = 0, other = 0;
  for (int32_t dx = -1; dx <= 1; dx++) {
    for (int32_t dy = -1; dy <= 1; dy++) {
      const int32_t x = ux + dx, y = uy + dy;
      if (!onfield(x, y)) continue;
      for (int32_t i = 0; i < bgslots && bg[x][y][i] >= 0; i++) {
        const int32_t o = bg[x][y][i];
        if (unit[o].hp < 1) continue;
        if (unit[o].owner == owner) own++;
        else other++;
        break;
      }
    }
  }
  return own < other ? 0 : 1;
}

int32_t squarevolume(int32_t, int32_t) { return 255; }
int32_t squarepan(int32_t, int32_t) { return 128; }

static constexpr int32_t snapsquads = 32768;
static int32_t snapunit[snapsquads];
static uint32_t snapstamp[snapsquads];
static uint32_t snapgen = 0;

// Starts a new snapshot: each squad's first living unit is looked up once,
// when first asked, and kept under the new stamp.
void snapsquadfirsts() {
  if (++snapgen == 0) {
    for (uint32_t& m : snapstamp) m = 0;
    snapgen = 1;
  }
}

// The first unit of a squad as of the snapshot, -1 none (squads out of range
// asked afresh).
int32_t snapfirst(int32_t snr) {
  if (snr < 0 || snr >= snapsquads) return firstsquadunit(snr);
  if (snapstamp[snr] != snapgen) {
    snapstamp[snr] = snapgen;
    snapunit[snr] = firstsquadunit(snr);
  }
  return snapunit[snr];
}

// One of the squad's first 20 living units in the battle land, -1 none.
int32_t randsquadunit(int32_t snr) {
  if (snr < 0) return -1;
  int32_t found[20];
  int32_t n = 0;
  eachsquadunit(snr, [&](int32_t u) {
    if (unit[u].hp > 0 && unit[u].lnr == btlland) found[n++] = u;
    return n >= 20;
  });
  if (n == 0) return -1;
  return found[rnd(n)];
}

// Marks the squad's living units tested this turn.
void marksquadacted(int32_t snr) {
  if (snr < 0) return;
  eachsquadunit(snr, [](int32_t u) {
    if (unit[u].hp > 0) setacted(u);
    return 0;
  });
}

// The squad's summed morale loss, each unit's at most 50.
int32_t sumsquadmor(int32_t snr) {
  if (snr < 0) return -1;
  int32_t s = 0;
  eachsquadunit(snr, [&](int32_t u) {
    if (unit[u].hp > 0) s += std::min<int32_t>(unit[u].mor, 50);
    return 0;
  });
  return s;
}

// The side's commanders at their own set-up places, then every other unit
// beside its squad's first placed unit, or at its squad's place, or on the
// deployment line. 1.
int32_t autoplacement(int32_t side, int32_t lnr, int32_t rightside) {
  dbgprint("auto placement player %d\n", side);
  const int32_t scale = (bgh < 30 || bgw < 30) ? 2 : 1;
  const int32_t line = rightside ? deployright : deployleft;
  const int32_t xsign = rightside ? -1 : 1;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u > highestunit) continue;
    if (unit[u].owner != side || unit[u].hp < 1 || unit[u].lnr != lnr || unit[u].x >= 0) continue;
    unit[u].facing = rightside ? 1 : 0;
    const int32_t x = line + xsign * static_cast<int8_t>(com[c].cxpos) / scale;
    const int32_t y = bgh / 2 + static_cast<int8_t>(com[c].cypos) / scale;
    dbgprint("deploycom %s at %d %d\n", com[c].name, x, y);
    placenear(u, x, y, rightside);
  }
  snapsquadfirsts();
  rosterwalk walk(lnr);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    unit_t& v = unit[u];
    if (v.owner != side || v.hp < 1 || v.lnr != lnr || v.x >= 0) continue;
    v.facing = rightside ? 1 : 0;
    if (v.snr >= 0) {
      const int32_t f = snapfirst(v.snr);
      if (f >= 0 && unit[f].x > 0) {
        placeinformation(u, unit[f].x, unit[f].y, rightside);
        continue;
      }
    }
    int32_t x = line, y = bgh / 2;
    if (v.type == MON_BLOOD_SLAVE && v.order == bo_guard) {
      const int32_t g = v.a1;
      const int32_t c = (g >= 0 && g <= highestunit) ? unit2com(g) : -1;
      if (c >= 0) {
        x += xsign * static_cast<int8_t>(com[c].cxpos) / scale;
        y += static_cast<int8_t>(com[c].cypos) / scale;
      }
    } else if (v.snr >= 0) {
      // Squads made for the battle (loose units) have no leader and stand
      // on the line itself.
      const int32_t c = squad2com(v.snr);
      if (c >= 0) {
        fatalif(squadslot < 0 || squadslot > 4, "a.plcmnt: bad sqd");
        x += xsign * static_cast<int8_t>(com[c].sqx[squadslot]) / scale;
        y += static_cast<int8_t>(com[c].sqy[squadslot]) / scale;
      }
    }
    dbgprint("deploy %s at %d %d (squad %d)\n", monster[v.type].name, x, y, v.snr);
    placenear(u, x, y, rightside);
  }
  return 1;
}

// The item's blessing words taken from the commander's unit.
void removeitemflags(int32_t cnr, int32_t inr) {
  if (cnr < 0 || cnr >= maxcoms) return;
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= maxunits || inr <= 0 || inr >= maxitems) return;
  unit[u].ben &= ~item[inr].ben;
  unit[u].ben2 &= ~item[inr].ben2;
}

// An item among the found items, lost to anyone by chance unless it is
// never lost; 1 when stored.
int32_t addfounditem(int32_t inr, int32_t owner) {
  if (inr < 1 || inr >= maxitems) return 0;
  int32_t lost = 0;
  if (!(item[inr].ben2 & ub2_neverlost)) {
    if (item[inr].aff & ua_itemcurse) lost = rnd(100) < 90;
    if (!lost) lost = rnd(100) < (item[inr].constlevel + 1) * 15;
  }
  if (lost) owner = -1;
  else if (owner < 0) return 0;
  if (highestfounditem >= maxfounditems - 1) return 0;
  highestfounditem++;
  founditems[highestfounditem] = static_cast<int16_t>(inr);
  foundowner[highestfounditem] = static_cast<int16_t>(owner);
  return 1;
}

// Every item whose slot no longer fits the unit is taken off and worn
// elsewhere, or dropped (mode 1), or stored (mode 2, in a land with the
// owner's fort and laboratory), or lost.
void checkitemslots(int32_t unr, int32_t mode) {
  fatalif(unr < 0 || unr >= maxunits, "checkitemslots: bad unr");
  const int32_t c = unit[unr].cnr;
  if (c < 0 || c >= maxcoms || com[c].unr != unr || unit[unr].lnr < 0) return;
  const int32_t owner = unit[unr].owner;
  for (int32_t a = 0; a < comslots; a++) {
    const int32_t it = com[c].items[a];
    if (it <= 0) continue;
    fatalif(it >= maxitems, "bad magic item");
    const int32_t k = unitslottype(unr, a);
    const int32_t ik = item[it].type;
    int32_t code = 0;
    switch (k) {
      case 0: code = 1; break;
      case slot_hand:
        if (ik < itype_onehand || ik > itype_shield) {
          code = 2;
        } else if (a > 0 && unitslottype(unr, a - 1) == slot_hand) {
          // The hand slot after a two-handed item's is taken by it.
          const int32_t prev = com[c].items[a - 1];
          fatalif(prev < 0 || prev >= maxitems, "bad magic item");
          if (prev > 0 && (item[prev].type == itype_twohand || item[prev].type == itype_twohand2)) code = 3;
        }
        break;
      case slot_head: if (ik != itype_helmet) code = 4; break;
      case slot_body: if (ik != itype_body) code = 5; break;
      case slot_feet: if (ik != itype_boots) code = 6; break;
      default: if (ik != itype_misc) code = 7; break;
    }
    if (!code) continue;
    dbgprint("Item violation %d (a%d it%d)\n", code, a, k);
    com[c].items[a] = 0;
    removeitemflags(c, it);
    if (getitem(c, it) >= 0) continue;
    const int32_t l = unit[unr].lnr;
    if (mode == 1) {
      addfounditem(it, owner);
    } else if (mode == 2 && l > 0 && l < maxlands && land[l].lab && land[l].fortholder == owner) {
      addtreasury(owner, it, 0);
    }
  }
  getiba(c);
}
