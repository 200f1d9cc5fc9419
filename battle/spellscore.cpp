// Spell scores: the best target square of a spell or its worth over the
// whole field, and the per-turn and per-pass answers the scores lean on.
#include "battle/spellscore.h"

#include <algorithm>
#include <cstring>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/numeric.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "battle/effects.h"
#include "battle/grid.h"
#include "battle/spellcast.h"
#include "battle/spellscore_internal.h"

// ---- per-turn answers ------------------------------------------------------------

static int32_t enemycastersans = -1, enemymissilesans = -1;
static int32_t ownkindans = -1;
static uint32_t ownkindmflags = 0, ownkindbenmask = 0;

// Answers of threatinland within one scoring pass (see beginscoring): the
// units' states do not change while spells are weighed.
struct threatmemo_t {
  int32_t owner, lnr, fx, path;
  uint32_t mflags, benmask, ben2mask;
  int32_t answer;
};
static constexpr int32_t maxthreatmemo = 32;
static threatmemo_t threatmemo[maxthreatmemo];
static int32_t nthreatmemo = 0;
static int32_t nkindmemo = 0;

// Forgets the per-turn answers and the pass memos.
void clearspellaicache() {
  enemycastersans = -1;
  enemymissilesans = -1;
  ownkindans = -1;
  ownkindmflags = 0;
  ownkindbenmask = 0;
  nthreatmemo = 0;
  nkindmemo = 0;
}

int32_t scoringdepth = 0;
uint32_t passstamp = 0;

// Enters a scoring pass; the outermost one starts the memos afresh.
void beginscoring() {
  if (scoringdepth++ == 0) {
    nthreatmemo = 0;
    nkindmemo = 0;
    if (++passstamp == 0) {
      clearunitfacts();
      passstamp = 1;
    }
  }
}
// Leaves a scoring pass; the outermost one forgets the memos.
void endscoring() {
  if (scoringdepth > 0 && --scoringdepth == 0) {
    nthreatmemo = 0;
    nkindmemo = 0;
  }
}

static bool alivein(const unit_t& v, int32_t lnr) { return v.hp > 0 && v.lnr == lnr; }

// 1 when a living commander of another owner in lnr can cast, else 0
// (kept for the turn).
int32_t enemycasters(int32_t owner, int32_t lnr) {
  if (enemycastersans >= 0) return enemycastersans;
  int32_t r = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms && !r; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits) continue;
    if (alivein(unit[u], lnr) && unit[u].owner != owner && iscaster(c)) r = 1;
  }
  enemycastersans = r;
  return r;
}

// 1 when a living unit of another owner in lnr has a missile weapon, else
// 0 (kept for the turn).
int32_t enemymissiles(int32_t owner, int32_t lnr) {
  if (enemymissilesans >= 0) return enemymissilesans;
  int32_t r = 0;
  rosterwalk walk(lnr);
  for (int32_t u = walk.next(); u >= 0 && !r; u = walk.next())
    if (alivein(unit[u], lnr) && unit[u].owner != owner && getrangedweapon(u, 0) > 0) r = 1;
  enemymissilesans = r;
  return r;
}

// 1 when an enemy commander in lnr has a level in path (path >= 0), or any
// living unit there has a type flag of mflags, a ben or ben2 bit of the
// masks or ability fx; else 0.
static int32_t threatscan(int32_t owner, int32_t lnr, uint32_t mflags, uint32_t benmask, uint32_t ben2mask,
                          int32_t fx, int32_t path) {
  if (path >= 0 && enemycasters(owner, lnr) == 1) {
    for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
      const int32_t u = com[c].unr;
      if (u < 0 || u >= maxunits) continue;
      if (alivein(unit[u], lnr) && unit[u].owner != owner && getpathlevel(c, path) > 0) return 1;
    }
  }
  if (benmask == 0 && ben2mask == 0 && fx == 0) return 0;
  rosterwalk walk(lnr);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    const unit_t& v = unit[u];
    if (!alivein(v, lnr)) continue;
    if ((monster[v.type].flags & mflags) || (v.ben & benmask) || (v.ben2 & ben2mask)) return 1;
    if (fx > 0 && getunitfx(u, fx, 1) > 0) return 1;
  }
  return 0;
}

// threatscan, answered from the memo within a scoring pass.
int32_t threatinland(int32_t owner, int32_t lnr, uint32_t mflags, uint32_t benmask, uint32_t ben2mask,
                     int32_t fx, int32_t path) {
  if (scoringdepth == 0) return threatscan(owner, lnr, mflags, benmask, ben2mask, fx, path);
  for (int32_t i = 0; i < nthreatmemo; i++) {
    const threatmemo_t& m = threatmemo[i];
    if (m.owner == owner && m.lnr == lnr && m.mflags == mflags && m.benmask == benmask &&
        m.ben2mask == ben2mask && m.fx == fx && m.path == path)
      return m.answer;
  }
  const int32_t r = threatscan(owner, lnr, mflags, benmask, ben2mask, fx, path);
  if (nthreatmemo < maxthreatmemo) threatmemo[nthreatmemo++] = {owner, lnr, fx, path, mflags, benmask, ben2mask, r};
  return r;
}

// The kind ratio among the living units in lnr of owner (mine set) or of
// the others: 2 when none is of another kind, 1 above three to one, else 0.
static int32_t kindratio(int32_t owner, int32_t lnr, uint32_t mflags, uint32_t benmask, bool mine) {
  int32_t kind = 0, others = 0;
  rosterwalk walk(lnr);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    const unit_t& v = unit[u];
    if (!alivein(v, lnr) || (v.owner == owner) != mine) continue;
    const bool k = (mflags != 0 && (monster[v.type].flags & mflags)) || (benmask != 0 && (v.ben & benmask));
    if (k) kind++;
    else others++;
  }
  if (others == 0) return 2;
  return kind > 3 * others ? 1 : 0;
}

// kindratio of owner's own units, kept for the turn for one kind.
int32_t ownkindratio(int32_t owner, int32_t lnr, uint32_t mflags, uint32_t benmask) {
  if (ownkindans >= 0 && mflags == ownkindmflags && benmask == ownkindbenmask) return ownkindans;
  ownkindans = kindratio(owner, lnr, mflags, benmask, true);
  ownkindmflags = mflags;
  ownkindbenmask = benmask;
  return ownkindans;
}

// Within a scoring pass the answers are kept (a handful of questions).
struct kindmemo_t {
  int32_t owner, lnr;
  uint32_t mflags, benmask;
  int32_t answer;
};
static constexpr int32_t maxkindmemo = 16;
static kindmemo_t kindmemo[maxkindmemo];

// kindratio of the other owners' units, answered from the memo within a
// scoring pass.
int32_t enemykindratio(int32_t owner, int32_t lnr, uint32_t mflags, uint32_t benmask) {
  if (scoringdepth == 0) return kindratio(owner, lnr, mflags, benmask, false);
  for (int32_t i = 0; i < nkindmemo; i++) {
    const kindmemo_t& m = kindmemo[i];
    if (m.owner == owner && m.lnr == lnr && m.mflags == mflags && m.benmask == benmask) return m.answer;
  }
  const int32_t r = kindratio(owner, lnr, mflags, benmask, false);
  if (nkindmemo < maxkindmemo) kindmemo[nkindmemo++] = {owner, lnr, mflags, benmask, r};
  return r;
}

// Units within r squares of unr (itself included) of its owner (friends)
// or of other owners; 0 for a bad unit or radius.
static int32_t countnear(int32_t unr, int32_t r, bool friends) {
  if (unr < 0 || r < 0 || unr >= maxunits) return 0;
  const unit_t& c = unit[unr];
  int32_t n = 0;
  for (int32_t x = c.x - r; x <= c.x + r; x++)
    for (int32_t y = c.y - r; y <= c.y + r; y++) {
      if (!onfield(x, y)) continue;
      for (int32_t s = 0; s < bgslots && bg[x][y][s] >= 0; s++)
        if ((unit[bg[x][y][s]].owner == c.owner) == friends) n++;
    }
  return n;
}

int32_t friendsnear(int32_t unr, int32_t r) { return countnear(unr, r, true); }
int32_t enemiesnear(int32_t unr, int32_t r) { return countnear(unr, r, false); }

// ---- spellscore ------------------------------------------------------------------

// The square memo of one target scan: 64 entries, square (x, y) in entry
// (x + 4y) mod 64. A hit reuses the sum without scoring the units again.
struct squarememo_t {
  int64_t sum;
  int32_t x, y;
};
static squarememo_t squarememo[64];

// Empties the 64 entries of the square memo.
void clearsquarememo() {
  for (squarememo_t& m : squarememo) {
    m.sum = 0;
    m.x = m.y = -1;
  }
}

// Every square's sum and whether scoring it found an enemy with the sum
// above 0, computed at most once per scan (unit scores change nothing and
// draw nothing, so a second computation would give the same). Which squares
// count as memo hits still follows the 64-entry memo above.
static uint32_t sqstamp[bgcols][bgrows];
static int64_t sqsum[bgcols][bgrows];
static uint8_t sqenemy[bgcols][bgrows];
static uint8_t sqcount[bgcols][bgrows];
static uint32_t scanstamp = 0;

// Starts a target scan: every square's value is unknown again.
static void newscan() {
  if (++scanstamp == 0) {
    std::memset(sqstamp, 0, sizeof sqstamp);
    scanstamp = 1;
  }
}

// The sum of the unit scores on square (x, y), whether an enemy of owner
// came with the sum above 0, and the units counted; computed once a scan.
static void squarevalue(const spellctx& k, int32_t x, int32_t y, int32_t owner, int64_t* sum, bool* enemy,
                        int32_t* count) {
  if (sqstamp[x][y] != scanstamp) {
    int64_t s = 0;
    bool en = false;
    int32_t i = 0;
    for (; i < bgslots && bg[x][y][i] >= 0; i++) {
      const int32_t u = bg[x][y][i];
      s += unitscore(k, u);
      if (unit[u].owner != owner && s > 0) en = true;
    }
    sqstamp[x][y] = scanstamp;
    sqsum[x][y] = s;
    sqenemy[x][y] = en;
    sqcount[x][y] = static_cast<uint8_t>(i);
  }
  *sum = sqsum[x][y];
  *enemy = sqenemy[x][y];
  *count = sqcount[x][y];
}

// The weights of an area centred on a square at distance d: the centre's
// (*wc), the ring's (*wr) and the ring's radius (*k).
static void areaweights(const spell_t& sp, int32_t a, int32_t n, int32_t d, int64_t* wc, int64_t* wr,
                        int32_t* k) {
  if (a < 11 && (n < 16 || d < 6)) {
    if (a < 2 && n < 2) {
      if (sp.precision < 20) {
        *wc = 36;
        *wr = 8;
        *k = 1;
      } else {
        *wc = 100;
        *wr = 0;
        *k = 0;
      }
    } else {
      const int64_t mm = a < 2 ? 1 : a;
      *wc = mm * n * 100 / 9;
      *wr = static_cast<int64_t>(std::max(a, 1)) * n * 100 / 9;
      *k = 1;
    }
  } else {
    *wc = *wr = static_cast<int64_t>(std::max(a, 1)) * n * 100 / 25;
    *k = 2;
  }
}

// The score of a target square at distance d from its area's total (in
// hundredths) with a die of 10 less 5 added: raised near enemies, lowered
// far off; at least 1 for a total above 0, else the total.
static int64_t squarescore(const spell_t& sp, int64_t total, bool enemy, int32_t d) {
  if (total < 1) return total;
  int64_t score;
  const int64_t t = std::max<int64_t>(1, roll(10) + total / 100 - 5);
  if (enemy && d < 10) score = t * 10 / std::max(d, 2);
  else if (sp.precision < 20) score = t * 10 / std::max(d, 10);
  else if (d < 16) score = t * 15 / 15;
  else score = t * 15 / d;
  return std::max<int64_t>(1, score);
}

// The best square within range of the caster at (cx, cy) for a spell of
// area a and n effects, row by row; its score (0 for none above 0) and the
// square in (*bx, *by), left alone for none.
static int64_t scansquares(const spellctx& sk, int32_t range, int32_t a, int32_t n, int32_t cx, int32_t cy,
                           int32_t* bx, int32_t* by) {
  const spell_t& sp = *sk.sp;
  const int32_t owner = sk.owner;
  int64_t best = 0;
  clearsquarememo();
  newscan();
  const int32_t se = sp.effect;
  const bool notownfirst = (se == eff_damage || se == eff_holyfire || se == eff_fear || se == eff_drain ||
                            se == eff_poison || se == eff_afflict || se == eff_fatigue) &&
                           sp.aoe < 4;
  const bool ownfirst = se == eff_heal || se == eff_reinvigorate;
  for (int32_t y = std::max(0, cy - range); y <= std::min(bgh - 1, cy + range); y++) {
    for (int32_t x = std::max(0, cx - range); x <= std::min(bgw - 1, cx + range); x++) {
      const int32_t first = bg[x][y][0];
      if (first < 0) continue;
      if (notownfirst && unit[first].owner == owner) continue;
      if (ownfirst && unit[first].owner != owner) continue;
      const int32_t d = btldist(cx, cy, x, y);
      if (d > range) continue;
      int64_t wc, wr;
      int32_t k;
      areaweights(sp, a, n, d, &wc, &wr, &k);
      // The weighted sum of the area through the square memo (kept in this
      // loop: the hot path); enemy when a square scored afresh found one
      // with its sum above 0. Without area a crowded square is shared out.
      int64_t total = 0;
      bool enemy = false;
      for (int32_t yy = y - k; yy <= y + k; yy++) {
        for (int32_t xx = x - k; xx <= x + k; xx++) {
          if (!onfield(xx, yy)) continue;
          squarememo_t& mm = squarememo[(xx + 4 * yy) % 64];
          int64_t value, fresh;
          bool en;
          int32_t cnt;
          squarevalue(sk, xx, yy, owner, &fresh, &en, &cnt);
          if (mm.x == xx && mm.y == yy) {
            value = mm.sum;
          } else {
            value = fresh;
            if (cnt > 0) {
              mm.sum = value;
              mm.x = xx;
              mm.y = yy;
            }
            if (en) enemy = true;
          }
          if (cnt >= 2 && a == 0 && value >= 1) value = std::max<int64_t>(1, value / cnt);
          total += value * (xx == x && yy == y ? wc : wr);
        }
      }
      const int64_t score = squarescore(sp, total, enemy, d);
      if (score > best) {
        best = score;
        *bx = x;
        *by = y;
        dbgprint2("best %s this far, %d %d (%d pnts)\n", sp.name, x, y, clamp32(score));
      }
    }
  }
  return best;
}

// The sum of the unit scores of every living unit in the caster's land,
// with an open die of 10 added when *nonzero (a partial sum was not 0).
static int64_t fieldscore(const spellctx& sk, bool* nonzero) {
  const int32_t lnr = unit[sk.cu].lnr;
  int64_t best = 0;
  rosterwalk walk(lnr);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    if (unit[u].hp <= 0 || unit[u].lnr != lnr) continue;
    best += unitscore(sk, u);
    if (best != 0) *nonzero = true;
  }
  if (*nonzero) best += openroll(10);
  return best;
}

// The final boost: a positive score is scaled by 80% plus an open die of
// 40%, with an open die of 10 less 5 added, at least 1.
static int64_t boostscore(const spell_t& sp, int64_t best) {
  const int64_t b = openroll(40) + 80;
  if (best > 0) best = std::max<int64_t>(1, openroll(10) + b * best / 100 - 5);
  dbgprint2("spellscore, %s score %d (boost %d)\n", sp.name, clamp32(best), static_cast<int32_t>(b));
  return best;
}

// The caster itself, the best square in range, or the whole field by the
// spell's range and area, then the boost; 1 for a whole-field spell whose
// units scored but came to 0.
int32_t spellscore(int32_t cnr, int32_t spellnr, int32_t round, int32_t* ox, int32_t* oy) {
  fatalif(cnr < 0 || cnr >= maxcoms, "spellscore: bad caster");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu >= maxunits, "spellscore: bad unr");
  fatalif(spellnr < 0 || spellnr >= maxspells, "spellscore: bad spell");
  beginscoring();
  const spell_t& sp = spell[spellnr];
  const spellctx sk = makespellctx(cnr, cu, spellnr, round);
  const int32_t lvl = sk.lvl;
  const int32_t range = scaledvalue(sp.range, lvl);
  int32_t a = sp.aoe;
  if (a >= 10000) a %= 10000;
  a = scaledvalue(a, lvl);
  const int32_t n = scaledvalue(sp.nreff, lvl);
  const int32_t cx = unit[cu].x, cy = unit[cu].y;
  int32_t bx = cx, by = cy;
  int64_t best = 0;
  bool wholefield = false, nonzero = false;

  if (range == 0 && a == 0) {
    best = spellunitscore(cnr, spellnr, cu, round);
  } else if (a < 601) {
    best = scansquares(sk, range, a, n, cx, cy, &bx, &by);
  } else {
    wholefield = true;
    best = fieldscore(sk, &nonzero);
  }

  best = boostscore(sp, best);
  if (ox) *ox = bx;
  if (oy) *oy = by;
  endscoring();
  if (wholefield && nonzero && best == 0) return 1;
  return clamp32(best);
}
