// Targets: an enemy for a unit by target kind and mode, by random picks
// with a fallback search, for orders and pre-battle orders.
#include "battle/command.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "core/capacity.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "battle/command_internal.h"
#include "battle/grid.h"
#include "battle/state.h"

namespace {
struct targetask {
  int32_t side, unr, mode, range, nomindless;
};

// 1 when u is a living enemy of the side in the battle land (and not
// mindless where the weapon spares the mindless), else 0.
int32_t basicok(const targetask& a, int32_t u) {
  if (u < 0 || u > highestunit) return 0;
  const unit_t& v = unit[u];
  if (v.lnr != btlland || v.hp < 1 || v.owner == a.side) return 0;
  if (a.nomindless && v.type >= 0 && monster[v.type].mor == mor_mindless) return 0;
  return 1;
}

// The kind-specific searches apply only tgm_clear's condition.
int32_t kindok(const targetask& a, int32_t u) {
  if (!basicok(a, u)) return 0;
  if (a.mode == tgm_clear && !notoutnumbered(u)) return 0;
  return 1;
}

// 1 when u is within the weapon's range of the asker, else 0.
int32_t inrange(const targetask& a, int32_t u) {
  if (a.unr < 0 || a.unr > highestunit) return 0;
  const int64_t dx = unit[u].x - unit[a.unr].x, dy = unit[u].y - unit[a.unr].y;
  return dx * dx + dy * dy <= static_cast<int64_t>(a.range) * a.range;
}

// The fallback applies every mode's condition: not outnumbered (tgm_clear,
// tgm_clearinrange), within range (tgm_clearinrange, tgm_inrange); 1 when
// u passes.
int32_t fallbackok(const targetask& a, int32_t u) {
  if (!basicok(a, u)) return 0;
  if ((a.mode == tgm_clear || a.mode == tgm_clearinrange) && !notoutnumbered(u)) return 0;
  if ((a.mode == tgm_clearinrange || a.mode == tgm_inrange) && !inrange(a, u)) return 0;
  return 1;
}

// Answers of one search, by the drawn value: nothing in the world changes
// while a search draws, so each value is judged once.
uint32_t memostamp[maxunits];
uint8_t memoyes[maxunits];
uint32_t memogen = 0;

// Starts a search: no drawn value is judged yet.
void newmemo() {
  if (++memogen == 0) {
    for (uint32_t& m : memostamp) m = 0;
    memogen = 1;
  }
}

// Failed tries after which drawuntil takes the rest in one scan.
constexpr int32_t scanafter = 256;
constexpr int32_t rawvalues = 4096;  // the 12 bits rnd scales from
static_assert(int64_t(maxunits) * rawvalues < (int64_t(1) << 31));
uint8_t rawhit[rawvalues];

// Marks the draws that give the value v of rnd(n), the r with r * n / 4096 == v.
void markraws(int32_t n, int32_t v) {
  int32_t r = static_cast<int32_t>(int64_t(v) * rawvalues / n);
  while (r < rawvalues && r * n / rawvalues < v) r++;
  for (; r < rawvalues && r * n / rawvalues == v; r++) rawhit[r] = 1;
}

// The last k tries of drawuntil at once: every value a draw can give is
// judged (ok only reads the tables, which no search changes), then the
// generator runs on to the first draw giving a true one; -1 after k. When
// ok holds only for units alive in the battle land (inland) and the roster
// is on there, only the roster's units are judged: it files all of them.
template <class Ok>
int32_t scanrest(int32_t n, int32_t k, bool inland, Ok ok) {
  bool any = false;
  if (inland && rosteron && rosterland == btlland) {
    std::fill(std::begin(rawhit), std::end(rawhit), uint8_t(0));
    for (int32_t i = 0; i < rostercount; i++) {
      const int32_t v = rosterunits[i];
      if (v >= n) break;  // ascending
      if (memostamp[v] != memogen) {
        memostamp[v] = memogen;
        memoyes[v] = ok(v) ? 1 : 0;
      }
      if (!memoyes[v]) continue;
      markraws(n, v);
      any = true;
    }
  } else {
    for (int32_t r = 0; r < rawvalues; r++) {
      const int32_t v = r * n / rawvalues;
      if (memostamp[v] != memogen) {
        memostamp[v] = memogen;
        memoyes[v] = ok(v) ? 1 : 0;
      }
      rawhit[r] = memoyes[v];
      any = any || memoyes[v];
    }
  }
  if (!any) {
    rndskip(k);
    return -1;
  }
  int32_t raw = 0;
  if (rndscan(rawhit, k, &raw) < 0) return -1;
  return raw * n / rawvalues;
}

// Draws rnd(n) for tries i = from..to-1 until ok(value) holds: the value,
// or -1 after every try failed; the draws made are those of the plain loop.
// Once every value has been judged false the rest are skipped; after
// scanafter failed tries the rest are scanned.
template <class Ok>
int32_t drawuntil(int32_t n, int32_t from, int32_t to, int32_t* judged, bool inland, Ok ok) {
  for (int32_t i = from; i < to; i++) {
    if (n >= 1 && *judged >= n) {
      rndskip(to - i);
      return -1;
    }
    if (i - from == scanafter && n >= 1 && n <= maxunits) return scanrest(n, to - i, inland, ok);
    const int32_t v = rnd(n);
    fatalif(v < 0 || v >= maxunits, "drawuntil: bad n");
    if (memostamp[v] != memogen) {
      memostamp[v] = memogen;
      memoyes[v] = ok(v) ? 1 : 0;
      ++*judged;
    }
    if (memoyes[v]) return v;
  }
  return -1;
}

// 1 when u's type is of target kind tk_archer, tk_fast, tk_flyer or
// tk_large (after 5000 picks a size of 4 will do), else 0.
int32_t haskind(int32_t u, int32_t kind, int32_t picks) {
  const int32_t t = unit[u].type;
  if (t < 0 || t >= maxmonsters) return 0;
  switch (kind) {
    case tk_archer:
      for (int32_t i = 0; i < 4; i++) {
        const int32_t w = monster[t].weapon[i];
        if (w > 0 && w < maxweapons && weapon[w].range > 0) return 1;
      }
      return 0;
    case tk_fast: return monster[t].ap > 19 || (monster[t].flags & mf_mounted);
    case tk_flyer: return canfly(u);
    case tk_large: return monster[t].size > 4 || (picks >= 5000 && monster[t].size > 3);
    default: return 0;
  }
}

// The search's conditions for unit unr (asker, or -1 when not a unit): a
// strong missile weapon of the asker turns tgm_clear and tgm_clearinrange
// into tgm_missile and tgm_inrange;
// with a mode its range and whether it spares the mindless.
targetask makeask(int32_t side, int32_t unr, int32_t asker, int32_t mode) {
  targetask a{side, unr, mode, 0, 0};
  if (asker < 0) return a;
  const int32_t w = getrangedweapon(asker, 0);
  if (w > 0 && w < maxweapons && weapon[w].att > 20) {
    if (a.mode == tgm_clear) a.mode = tgm_missile;
    if (a.mode == tgm_clearinrange) a.mode = tgm_inrange;
  }
  if (a.mode > tgm_any && w > 0 && w < maxweapons) {
    a.range = weapon[w].range;
    a.nomindless = (weapon[w].flags & wf_nomindless) != 0;
  }
  return a;
}

// Random commander picks for one whose unit passes kindok and ok(c); its
// unit or -1.
template <class Ok>
int32_t drawcommander(const targetask& a, int32_t tries, Ok ok) {
  int32_t judged = 0;
  newmemo();
  const int32_t c = drawuntil(highestcom + 1, 0, tries, &judged, false, [&](int32_t c) {
    const int32_t u = comunit(c);
    return u >= 0 && kindok(a, u) && ok(c);
  });
  return c >= 0 ? comunit(c) : -1;
}

// tk_mage: an enemy mage by random picks, else a caster, else the last
// caster in table order; -1.
int32_t findcaster(const targetask& a) {
  int32_t found = drawcommander(a, 1500, [](int32_t c) { return ismage(c); });
  if (found < 0) found = drawcommander(a, 1500, [](int32_t c) { return iscaster(c) != 0; });
  if (found < 0)
    for (int32_t c = 0; c <= highestcom; c++) {
      const int32_t u = comunit(c);
      if (u >= 0 && kindok(a, u) && iscaster(c)) found = u;
    }
  return found;
}

// tk_archer, tk_fast, tk_flyer and tk_large by random unit picks (tk_large
// takes smaller units from the 5000th pick on); -1.
int32_t findkind(const targetask& a, int32_t kind) {
  const int32_t split = kind == tk_large ? 5000 : 15000;
  int32_t judged = 0;
  newmemo();
  int32_t found = drawuntil(highestunit + 1, 0, split, &judged, true,
                            [&](int32_t u) { return kindok(a, u) && haskind(u, kind, 0); });
  if (found < 0 && split < 15000) {
    judged = 0;
    newmemo();
    found = drawuntil(highestunit + 1, split, 15000, &judged, true,
                      [&](int32_t u) { return kindok(a, u) && haskind(u, kind, split); });
  }
  return found;
}

// tk_rearmost: the defender's rightmost or the attacker's leftmost unit, the
// fleeing last; -1.
int32_t findrearmost(const targetask& a) {
  dbgprint("Rearmost enemy (for unr %d)\n", a.unr);
  int32_t found = -1, best = -9999;
  eachalive(btlland, [&](int32_t u) {
    if (!kindok(a, u)) return 0;
    int32_t v;
    if (unit[u].owner == btldefender) v = unit[u].x;
    else if (unit[u].owner == btlattacker) v = -unit[u].x;
    else return 0;
    if (unit[u].order == bo_routed) v -= 50;
    if (v > best) {
      best = v;
      found = u;
    }
    return 0;
  });
  return found;
}

// tk_closest: the closest unit to the asker by distance plus a die of 3, the
// fleeing last; -1.
int32_t findclosest(const targetask& a, int32_t asker) {
  dbgprint("Closest enemy (for unr %d)\n", a.unr);
  int32_t found = -1, best = 9999;
  eachalive(btlland, [&](int32_t u) {
    if (!kindok(a, u)) return 0;
    int32_t d = std::abs(unit[u].x - unit[asker].x) + std::abs(unit[u].y - unit[asker].y) / 2 + rnd(3);
    if (unit[u].order == bo_routed) d += 50;
    if (d < best) {
      best = d;
      found = u;
    }
    return 0;
  });
  return found;
}

// tk_horrormarked: a marked enemy (ua_horrormark) by random picks, else the last in
// table order; only land, hit points and side count. -1.
int32_t findmarked(int32_t side) {
  const auto marked = [&](int32_t u) {
    const unit_t& v = unit[u];
    return v.lnr == btlland && v.hp > 0 && v.owner != side && (v.aff & ua_horrormark);
  };
  int32_t judged = 0;
  newmemo();
  int32_t found = drawuntil(highestunit + 1, 0, 15000, &judged, true, marked);
  if (found < 0)
    for (int32_t u = 0; u <= highestunit; u++)
      if (marked(u)) found = u;
  return found;
}

// The fallback of every kind: random picks for a unit that is not
// temporary, else the last in table order that passes fallbackok; -1.
// After a full scan found nothing (scanned) only the draws are made.
int32_t findany(const targetask& a, int32_t scanned) {
  if (scanned) {
    // fallbackok holds only where kindok holds, and kindok held nowhere:
    // the fallback's draws are made and find nothing.
    rndskip(15000);
    return -1;
  }
  int32_t judged = 0;
  newmemo();
  int32_t found = drawuntil(highestunit + 1, 0, 15000, &judged, true,
                            [&](int32_t u) { return fallbackok(a, u) && !unit[u].tmp; });
  if (found < 0)  // the last unit in table order that would do
    eachalive(btlland, [&](int32_t u) {
      if (fallbackok(a, u)) found = u;
      return 0;
    });
  return found;
}
}  // namespace

// The search of the kind (tk_mage falls back to tk_commander), then the
// fallback.
int32_t gettarget(int32_t side, int32_t kind, int32_t unr, int32_t mode) {
  const int32_t asker = (unr >= 0 && unr <= highestunit) ? unr : -1;
  const targetask a = makeask(side, unr, asker, mode);
  int32_t found = -1;
  int32_t scanned = 0;  // every unit was judged by kindok
  if (kind == tk_mage) {
    found = findcaster(a);
    if (found < 0) kind = tk_commander;
  }
  if (kind == tk_commander && found < 0) {
    found = drawcommander(a, 2500, [](int32_t) { return true; });
  } else if (kind == tk_archer || kind == tk_fast || kind == tk_flyer || kind == tk_large) {
    found = findkind(a, kind);
  } else if (kind == tk_rearmost) {
    found = findrearmost(a);
  } else if (kind == tk_closest) {
    if (asker >= 0) {
      scanned = 1;
      found = findclosest(a, asker);
    }
  } else if (kind == tk_horrormarked) {
    found = findmarked(side);
  }
  if (found < 0) found = findany(a, scanned);
  dbgprint("gettarget player %d targtype %d unr %d eu %d mode %d\n", side, kind, unr, found, mode);
  return found;
}
