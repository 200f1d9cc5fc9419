// Information levels: what a nation may know about a land.
#include "host/infolevel.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"

// What each source of knowledge shows.
static constexpr int32_t il_owned = 0xafb;        // the land is the nation's
static constexpr int32_t il_fortheld = 0xff;      // the nation holds its fortress
static constexpr int32_t il_eyes = 0xab;          // the Eyes of God
static constexpr int32_t il_eyesvyr = 0x8af;      // the Eyes of God where its Vyrlance rules
static constexpr int32_t il_scried = 0x87f;       // a scrying enchantment of the nation
static constexpr int32_t il_vyrruled = 0xcb;      // its Vyrlance rules the land
static constexpr int32_t il_commander = 0x347;    // one of its commanders stands there
static constexpr int32_t il_spy = 0xa38;          // ... and one of them is a spy
static constexpr int32_t il_all = -1;

// Enchantments that show a nation lands: the global Eyes of God, and the two
// scrying enchantments that lie on one land.
static constexpr int32_t ench_eyesofgod = 15, ench_farsight = 36, ench_astralprojection = 37;
static constexpr int32_t ab_spy = 214;
static constexpr uint8_t nowinner = 255;

// Set while the neighbour step runs, so that the inner calls do not look at
// their own neighbours.
static int32_t inneighbourstep = 0;

namespace {
// Marks the neighbour step as running for its lifetime, even through a
// caught fatal stop.
struct neighbourstep {
  neighbourstep() { inneighbourstep = 1; }
  ~neighbourstep() { inneighbourstep = 0; }
};
}  // namespace

// 1 when knr's Vyrlance rules land lnr (with a strength above 0).
static int32_t vyrrules(int32_t lnr, int32_t knr) {
  return land[lnr].vyrowner == knr && land[lnr].vyrstrength > 0;
}

// The commanders per land in table order while an infolevelscope lives.
static int32_t comlandon = 0;
static int32_t comlandhead[maxlands];
static int32_t comlandnext[maxcoms];

infolevelscope::infolevelscope() {
  for (int32_t& h : comlandhead) h = -1;
  for (int32_t c = std::min(highestcom, maxcoms - 1); c >= 0; c--) {
    const int32_t unr = com[c].unr;
    if (unr < 0 || unr >= maxunits) continue;
    const int32_t l = unit[unr].lnr;
    if (l < 0 || l >= maxlands) continue;
    comlandnext[c] = comlandhead[l];
    comlandhead[l] = c;
  }
  comlandon = 1;
}

infolevelscope::~infolevelscope() { comlandon = 0; }

// Calls f(c, u) for the commanders whose unit stands in lnr, in table order,
// until f returns nonzero.
template <class F>
static void eachcominland(int32_t lnr, F f) {
  if (comlandon) {
    for (int32_t c = comlandhead[lnr]; c >= 0; c = comlandnext[c])
      if (f(c, unit[com[c].unr])) return;
    return;
  }
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t unr = com[c].unr;
    if (unr < 0 || unr >= maxunits || unit[unr].lnr != lnr) continue;
    if (f(c, unit[unr])) return;
  }
}

// Spies are counted only alive; any commander of knr in lnr counts as one.
int32_t comsinland(int32_t lnr, int32_t knr) {
  int32_t found = 0;
  eachcominland(lnr, [&](int32_t c, const unit_t& u) {
    if (u.owner != knr) return 0;
    if (u.hp >= 1 && getitemfx(c, ab_spy, 0) >= 1) return found = 2;
    found = 1;
    return 0;
  });
  return found;
}

// The highest level in path p of knr's living commanders in lnr.
static int32_t bestpathhere(int32_t knr, int32_t lnr, int32_t p) {
  if (!comlandon) return bestpathinland(knr, lnr, p);
  int32_t best = 0;
  eachcominland(lnr, [&](int32_t c, const unit_t& u) {
    if (u.hp < 1 || u.owner != knr) return 0;
    best = std::max(best, getpathlevel(c, p));
    return 0;
  });
  return best;
}

// What a nation that does not own the land knows from its fortress, the
// Eyes of God, scrying, its Vyrlance and its commanders there.
static int32_t foreignlevel(int32_t lnr, int32_t knr, int32_t m) {
  if (land[lnr].fortholder == knr) m |= il_fortheld;
  if (findench(ench_eyesofgod, -1, knr) >= 0) {
    const int32_t before = m;
    m |= il_eyes;
    if (vyrrules(lnr, knr)) m = before | il_eyesvyr;
  }
  if (findench(ench_farsight, lnr, knr) >= 0 || findench(ench_astralprojection, lnr, knr) >= 0) m |= il_scried;
  if (vyrrules(lnr, knr)) m |= il_vyrruled;
  const int32_t coms = comsinland(lnr, knr);
  if (coms > 0) m |= il_commander;
  if (coms > 1) m |= il_spy;
  return m;
}

// What the neighbours add: a neighbour whose neighbours' names the nation
// knows gives this land's name, a neighbour its Vyrlance rules gives
// il_vyrlance.
static int32_t neighbourlevel(int32_t lnr, int32_t knr, int32_t m) {
  neighbourstep running;
  for (int32_t i = 0; i < landnbrs; i++) {
    const int32_t n = landgeo[lnr].nbrs[i];
    if (n == 0) break;
    if (infolevel(n, knr, 1) & il_neighbours) m |= il_name;
    if (n >= 0 && n < maxlands && vyrrules(n, knr)) m |= il_vyrlance;
  }
  return m;
}

// Everything after a win; the owner's fixed mask; else what each source
// shows, then the neighbour step unless one is already running.
int32_t infolevel(int32_t lnr, int32_t knr, int32_t flag) {
  fatalif(lnr < 0 || lnr >= maxlands, "infolevel: bad lnr");
  if (knr < 0 || lnr == 0) return 0;
  if (gameinfo.winner != nowinner) return il_all;
  int32_t m = 0;
  if (flag == 0 && (bestpathhere(knr, lnr, path_death) > 0 || bestpathhere(knr, lnr, path_unholy) != 0))
    m = il_deathmage;
  if (land[lnr].owner == knr) return m | il_owned;
  m = foreignlevel(lnr, knr, m);
  if (!inneighbourstep && (!(m & il_name) || !(m & il_vyrlance))) m = neighbourlevel(lnr, knr, m);
  return m;
}
