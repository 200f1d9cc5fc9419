#include "battle/spellscore.h"

#include <algorithm>
#include <cstring>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "battle/grid.h"
#include "battle/setup.h"
#include "battle/spellcast.h"
#include "battle/state.h"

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
static int32_t scoringdepth = 0;

void clearspellaicache() {
  enemycastersans = -1;
  enemymissilesans = -1;
  ownkindans = -1;
  ownkindmflags = 0;
  ownkindbenmask = 0;
  nthreatmemo = 0;
  nkindmemo = 0;
}


static void clearunitfacts();

// Raised at the start of every outermost scoring pass; the unit facts below
// hold only for the pass that wrote them.
static uint32_t passstamp = 0;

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
void endscoring() {
  if (scoringdepth > 0 && --scoringdepth == 0) {
    nthreatmemo = 0;
    nkindmemo = 0;
  }
}

static bool alivein(const unit_t& v, int32_t lnr) { return v.hp > 0 && v.lnr == lnr; }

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

int32_t enemymissiles(int32_t owner, int32_t lnr) {
  if (enemymissilesans >= 0) return enemymissilesans;
  int32_t r = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits && !r; u++)
    if (alivein(unit[u], lnr) && unit[u].owner != owner && getrangedweapon(u, 0) > 0) r = 1;
  enemymissilesans = r;
  return r;
}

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
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& v = unit[u];
    if (!alivein(v, lnr)) continue;
    if ((monster[v.type].flags & mflags) || (v.ben & benmask) || (v.ben2 & ben2mask)) return 1;
    if (fx > 0 && getunitfx(u, fx, 1) > 0) return 1;
  }
  return 0;
}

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

// The kind ratio among the units in lnr of owner (mine set) or of others.
static int32_t kindratio(int32_t owner, int32_t lnr, uint32_t mflags, uint32_t benmask, bool mine) {
  int32_t kind = 0, others = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& v = unit[u];
    if (!alivein(v, lnr) || (v.owner == owner) != mine) continue;
    const bool k = (mflags != 0 && (monster[v.type].flags & mflags)) || (benmask != 0 && (v.ben & benmask));
    if (k) kind++;
    else others++;
  }
  if (others == 0) return 2;
  return kind > 3 * others ? 1 : 0;
}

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

// ---- unit facts within a pass ---------------------------------------------------

// What the unit scores ask about a unit, kept for one scoring pass: the
// units do not change while spells are weighed, and most of these values
// walk the unit's items and abilities.
enum factnr { f_prot, f_fire, f_cold, f_poison, f_shock, f_para, f_regen, f_blind, f_fireshield, f_burn,
              f_water, f_com, nfacts };
struct unitfacts_t {
  uint32_t stamp;
  uint32_t have;
  int32_t v[nfacts];
};
static unitfacts_t unitfacts[maxunits];
static void clearunitfacts() { std::memset(unitfacts, 0, sizeof unitfacts); }

static int32_t computefact(int32_t unr, int32_t f) {
  switch (f) {
    case f_prot: return getprot(unr);
    case f_fire: return getunitfx(unr, ab_fireres, 1);
    case f_cold: return getunitfx(unr, ab_coldres, 1);
    case f_poison: return getunitfx(unr, ab_poisonres, 1);
    case f_shock: return getunitfx(unr, ab_shockres, 1);
    case f_para: return getunitfx(unr, ab_paralysed, 1);
    case f_regen: return getunitfx(unr, 189, 1);
    case f_blind: return getunitfx(unr, ab_blind, 1);
    case f_fireshield: return getunitfx(unr, ab_fireshield, 1);
    case f_burn: return canburn(unr);
    case f_water: return canenterwater(unr);
    case f_com: return unit2com(unr);
    default: return 0;
  }
}

static int32_t fact(int32_t unr, int32_t f) {
  if (scoringdepth == 0) return computefact(unr, f);
  unitfacts_t& t = unitfacts[unr];
  if (t.stamp != passstamp) {
    t.stamp = passstamp;
    t.have = 0;
  }
  const uint32_t bit = 1u << f;
  if (!(t.have & bit)) {
    t.v[f] = computefact(unr, f);
    t.have |= bit;
  }
  return t.v[f];
}

// The caster's level in a path, kept for the pass.
static int32_t casterlevel(int32_t cnr, int32_t path) {
  static uint32_t stamp = 0;
  static int32_t lastcnr = -1, lastpath = -1, lastlevel = 0;
  if (scoringdepth > 0 && stamp == passstamp && lastcnr == cnr && lastpath == path) return lastlevel;
  lastlevel = getpathlevel(cnr, path);
  lastcnr = cnr;
  lastpath = path;
  stamp = scoringdepth > 0 ? passstamp : 0;
  return lastlevel;
}

// ---- spellunitscore ------------------------------------------------------------

static int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
static bool masknoscale(int32_t e) {
  return e == 1 || e == 10 || e == 11 || e == 21 || e == 23 || e == 31 || e == 43;
}

struct unitctx {
  int32_t cnr, cu, vic, s, hp, basehp, prot, lvl, land;
  int64_t w1, w2;
  const unit_t* v;
  const monster_t* m;
};

static bool vicmage(const unitctx& c) {
  const int32_t vc = fact(c.vic, f_com);
  return vc >= 0 && ismage(vc);
}

static int64_t affscore(const unitctx& c, uint32_t mask) {
  const int64_t s = c.s, hp = c.hp, prot = c.prot;
  const bool undead = c.m->flags & mf_undead;
  const bool slave = c.v->type == 326;
  struct term {
    uint32_t bit;
    int64_t value;
  };
  const term terms[] = {
      {0x1, undead ? 0 : -s * hp},
      {0x2, slave ? 0 : -s * hp},
      {0x8, -10 * s * hp},
      {0x20, slave ? 0 : -3 * s * hp},
      {0x40, -2 * s * hp},
      {0x80, -7 * s * hp},
      {0x100, -7 * s * hp},
      {0x400, -2 * s * prot},
      {0x800, -s * prot},
      {0x1000, -5 * s * hp},
      {0x800000, -2 * s * hp},
      {0x2000, -s * hp},
      {0x4000, 0},
      {0x10000, -3 * s * hp},
      {0x20000, -2 * s * hp},
      {0x8000000, -s * hp},
      {0x200, -3 * s * prot},
      {0x10000000, -(prot + hp) * s},
  };
  int64_t score = 0;
  for (const term& t : terms) {
    if (!(mask & t.bit)) continue;
    if (t.bit == 0x4000) score += getstr(c.vic) < 16 ? -4 * s * hp : -2 * s * hp;
    else score += t.value;
  }
  return score;
}

static int64_t benscore(const unitctx& c, uint32_t mask) {
  const unit_t& v = *c.v;
  const int64_t s = c.s, hp = c.hp, w1 = c.w1, w2 = c.w2, bhp = c.basehp;
  const int32_t tprot = c.m->prot, land = c.land, vo = v.owner;
  const int32_t co = unit[c.cu].owner;
  const bool invuln = v.ben2 & 0x2;
  const bool iron = v.ben & 0x10000000;
  const bool stone = v.ben & 0x10000;
  static const uint32_t order[] = {0x1,      0x2,       0x4,      0x8,        0x10,       0x10000,  0x10000000,
                                   0x20,     0x40,      0x80,     0x100,      0x200,      0x1000000, 0x400,
                                   0x800,    0x1000,    0x2000,   0x20000000, 0x40000000, 0x20000,  0x40000,
                                   0x80000,  0x100000,  0x200000, 0x400000,   0x800000,   0x4000000, 0x8000000};
  int64_t score = 0;
  for (uint32_t bit : order) {
    if (!(mask & bit)) continue;
    switch (bit) {
      case 0x1:
        if (!isblessed(c.vic)) score += s * hp * w1;
        break;
      case 0x2: score += 4 * hp * s * w2 * w1; break;
      case 0x4:
        if (v.fatigue >= 71) score += 1;
        else if (vicmage(c) && v.fatigue < 70) score += 30 * s * w1;
        else score += 5 * s * w1;
        break;
      case 0x8:
        if (isstorm(land)) score += (hp / 2) * s * w2 * w1;
        else if (enemymissiles(vo, land) == 1) score += 4 * hp * s * w2 * w1;
        else score += s;
        break;
      case 0x10:
        if (!stone && !iron && !invuln)
          score += (tprot < 8 ? 2 * hp : std::max<int64_t>(1, hp / 10)) * s * w2 * w1;
        break;
      case 0x10000:
        if (!iron && !invuln) score += (tprot < 13 ? 4 * hp : std::max<int64_t>(1, hp / 2)) * s * w2 * w1;
        break;
      case 0x10000000:
        if (!invuln) score += (tprot < 17 ? 8 * hp : std::max<int64_t>(1, 2 * hp)) * s * w2 * w1;
        break;
      case 0x20:
        if (fact(c.vic, f_regen) < 100) score += 3 * bhp * s * w1;
        break;
      case 0x40:
        if (!invuln) score += (hp + 2 * c.prot) * s * w1;
        break;
      case 0x80: score += hp * s * w1; break;
      case 0x100: {
        const int32_t vc = fact(c.vic, f_com);
        if (vc < 0 || !iscaster(vc)) score += 3 * hp * s * w1;
        break;
      }
      case 0x200: {
        const int32_t vc = fact(c.vic, f_com);
        const int64_t slaves = vc >= 0 ? nofslaves(vc) : 0;
        score += std::max<int64_t>(1, 3 * slaves - 15) * s * w2 * w1;
        if (c.lvl == 1) score = (score + 1) / 2;
        break;
      }
      case 0x1000000:
        if (fact(c.vic, f_poison) <= 50) {
          if (findench(45, land, -1) >= 0) score += 3 * hp * s * w2 * w1;
          else if (threatinland(co, land, 0, 0, 0, 106, 6) == 1) score += hp * s * w2 * w1;
          else score += s;
        }
        break;
      case 0x400:
        if (fact(c.vic, f_fire) <= 50) {
          if (findench(6, land, -1) >= 0 || findench(25, land, -1) >= 0) score += 4 * hp * s * w2 * w1;
          else if (threatinland(co, land, 0x80, 0, 0x8000, 163, 0) == 1) score += hp * s * w2 * w1;
          else score += s;
        }
        break;
      case 0x800:
        if (fact(c.vic, f_shock) <= 50) {
          if (findench(34, land, -1) >= 0) score += 4 * hp * s * w2 * w1;
          else if (threatinland(co, land, 0, 0, 0, 0, 1) == 1) score += hp * s * w2 * w1;
          else score += s;
        }
        break;
      case 0x1000:
        if (fact(c.vic, f_cold) <= 50) {
          if (findench(9, land, -1) >= 0) score += 4 * hp * s * w2 * w1;
          else if (threatinland(co, land, 0, 0x2000, 0, 0, 2) == 1) score += hp * s * w2 * w1;
          else score += s;
        }
        break;
      case 0x2000:
        if (enemykindratio(vo, land, 0x40, 0x1000) == 0)
          score += ownkindratio(vo, land, 0x40, 0x1000) == 0 ? (hp * s) / 2 : 4 * hp * s * w1;
        else score += 1;
        break;
      case 0x20000000:
        if (!(mask & 0x40000000)) score += 2;
        break;
      case 0x40000000:
        if (!(mask & 0x20000000)) score += 1;
        break;
      case 0x20000:
        if (!(c.m->flags & mf_flying)) score += 1;
        break;
      case 0x40000: score += 15 * hp * s * w2 * w1; break;
      case 0x80000:
        if (gmw(c.vic, 0) > 0) score += (getatt(c.vic) + hp) * s * w1;
        break;
      case 0x100000:
        if (gmw(c.vic, 0) > 0) score += (hp + 2 * static_cast<int64_t>(getatt(c.vic))) * s * w1;
        break;
      case 0x200000: score += 60 * s; break;
      case 0x400000: score += 5 * hp * s * w1; break;
      case 0x800000:
        if (getrangedweapon(c.vic, 0) > 0) score += 2 * hp * s * w1;
        break;
      case 0x4000000:
        score += enemycasters(vo, land) == 1 ? hp * s * w2 * w1 : 2 * s * w2 * w1;
        break;
      case 0x8000000:
        if (!(c.m->flags & mf_ethereal)) score += 10 * hp * s * w2 * w1;
        break;
      default: break;
    }
  }
  return score;
}

static int64_t shieldterm(const unitctx& c) {
  const int64_t hp = c.hp, prot = c.prot;
  return std::max<int64_t>(1, 7 * std::max<int64_t>(7 * (hp - 6), prot - 3)) * c.s * c.w1;
}

static int64_t ben2score(const unitctx& c, uint32_t mask) {
  const int64_t s = c.s, hp = c.hp, w1 = c.w1, w2 = c.w2, bhp = c.basehp;
  static const uint32_t order[] = {0x1,    0x2,     0x80,    0x800,      0x4000, 0x8000,   0x10000000,
                                   0x20,   0x10000, 0x4,     0x20000,    0x40000, 0x80000, 0x1000,
                                   0x20000000, 0x2000, 0x100000, 0x2000000, 0x10, 0x8000000, 0x1000000};
  int64_t score = 0;
  for (uint32_t bit : order) {
    if (!(mask & bit)) continue;
    switch (bit) {
      case 0x1: score += 15 * s * w2 * w1; break;
      case 0x2: score += std::min<int64_t>(45000, 50 * hp * s * w2 * w1); break;
      case 0x80:
        if (vicmage(c)) score += 25 * s * w2 * w1;
        else score = 0;
        break;
      case 0x800:
        if (enemiesnear(c.vic, 2) == 0 && friendsnear(c.vic, 2) > 0) score += s;
        else score += 9 * hp * s * w2 * w1;
        break;
      case 0x4000: score += 30 * s; break;
      case 0x8000:
        if (fact(c.vic, f_fireshield) <= 0) {
          const int32_t r = enemykindratio(c.v->owner, c.land, 0x200, 0);
          if (r == 2) score += s;
          else if (r == 1) score += hp * s * w1;
          else score += shieldterm(c);
        }
        break;
      case 0x10000000: score += shieldterm(c); break;
      case 0x20: score += 3 * hp * s * w1; break;
      case 0x10000: score += 5 * hp * s * w1; break;
      case 0x4: score += ((hp + 1) * s * w1) / 2; break;
      case 0x20000: score += hp * s * w1; break;
      case 0x40000:
      case 0x80000: score += 20 * s * w2 * w1; break;
      case 0x1000: score += 30 * s * w2 * w1; break;
      case 0x20000000: score += 4 * bhp * s * w1; break;
      case 0x2000:
        if (findench(1, c.land, -1) >= 0 || findench(16, -1, -1) >= 0) score += 20 * s * w2 * w1;
        break;
      case 0x100000: score += 10 * hp * s * w1; break;
      case 0x2000000: score += hp * s * w1; break;
      case 0x10: score += 4 * hp * s * w1; break;
      case 0x8000000: score += 150 * s * w1; break;
      case 0x1000000: score += std::max<int64_t>(5, 50 - hp) * s * w1; break;
      default: break;
    }
  }
  return score;
}

// What one caster's spell brings to every unit it is weighed against: the
// same for all the units of one target scan.
struct spellctx {
  int32_t cnr, cu, round, lvl, above, e, owner;
  uint32_t fl;
  int64_t d;  // the damage before the unit's own terms
  const spell_t* sp;
};

static spellctx makespellctx(int32_t cnr, int32_t cu, int32_t spellnr, int32_t round) {
  const spell_t& sp = spell[spellnr];
  spellctx k;
  k.cnr = cnr;
  k.cu = cu;
  k.round = round;
  k.sp = &sp;
  k.fl = sp.flags;
  k.owner = unit[cu].owner;
  k.lvl = casterlevel(cnr, sp.path[0]);
  k.above = k.lvl - sp.pathlevel[0];
  k.e = sp.effect % 1000;
  k.d = masknoscale(k.e) ? sp.damage : scaledvalue(sp.damage, k.lvl);
  return k;
}

static int32_t unitscore(const spellctx& k, int32_t unr);

int32_t spellunitscore(int32_t cnr, int32_t spellnr, int32_t unr, int32_t round) {
  fatalif(cnr < 0 || cnr >= maxcoms, "spellunitscore: bad cnr");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu >= maxunits, "spellunitscore: bad unr");
  fatalif(unr < 0 || unr >= maxunits, "spellunitscore: bad vic");
  fatalif(spellnr < 0 || spellnr >= maxspells, "spellunitscore: bad spell");
  return unitscore(makespellctx(cnr, cu, spellnr, round), unr);
}

static int32_t unitscore(const spellctx& k, int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "spellunitscore: bad vic");
  const int32_t cnr = k.cnr, cu = k.cu, round = k.round;
  const spell_t& sp = *k.sp;
  const unit_t& v = unit[unr];
  const monster_t& m = monster[v.type];
  const uint32_t fl = k.fl;
  unitctx c;
  c.cnr = cnr;
  c.cu = cu;
  c.vic = unr;
  c.v = &v;
  c.m = &m;
  c.s = v.owner == k.owner ? 1 : -1;
  c.hp = v.hp;
  c.basehp = m.hp;
  c.lvl = k.lvl;
  c.land = btlland;
  const int32_t above = k.above;
  if (round == 0 || round == 1) {
    c.w1 = (2 - round) * 2;
    c.w2 = unr == cu ? 2 : 1;
  } else {
    c.w1 = c.w2 = 1;
  }
  const int32_t e = k.e;
  const bool undead = m.flags & mf_undead, demon = m.flags & mf_demon;
  const bool inanimate = m.flags & mf_inanimate, magicbeing = m.flags2 & mf2_magicbeing;
  const bool routing = v.order == 5 || v.order == 3;
  // Immune units score 0 whatever the damage: the cheapest tests first.
  if ((fl & 0x400000) && c.s == -1) return 0;
  if ((fl & 0x40000) && c.s == 1) return 0;
  bool immune = false;
  if ((fl & 0x8000) && !(m.flags & mf_holy) && !(v.ben & 0x2000000)) immune = true;
  if ((fl & 0x20) && fact(unr, f_fire) > 70) immune = true;
  if ((fl & 0x200) && fact(unr, f_cold) > 70) immune = true;
  if ((fl & 0x2000) && fact(unr, f_poison) > 70) immune = true;
  if ((fl & 0x800) && fact(unr, f_shock) > 70) immune = true;
  if ((fl & 0x20000) && m.mor == 50) immune = true;
  if ((fl & 0x4000000) && !undead) immune = true;
  if ((fl & 0x8) && !undead && !demon) immune = true;
  if ((fl & 0x80000) && undead) immune = true;
  if ((fl & 0x20000000) && inanimate) immune = true;
  if ((fl & 0x10) && !magicbeing) immune = true;
  if ((fl & 0x10000) && fact(unr, f_water)) immune = true;
  if (e == 3 && m.enc == 0) immune = true;
  if (e == 11 && sp.damage == 512 && !fact(unr, f_burn)) immune = true;
  if (e == 11 && sp.damage == 4096 && fact(unr, f_blind) > 0) immune = true;
  if (e == 28 && (v.ben2 & 0x400)) immune = true;
  if (e == 29 && ((v.ben2 & 0x400) || (v.ben & 0x2000000))) immune = true;
  if (immune) return 0;
  int64_t d = k.d;

  switch (e) {
    case 24:
      if (undead || demon) d *= 3;
      break;
    case 73:
      if (magicbeing) d *= 2;
      break;
    case 96:
      if (!inanimate) d = 0;
      break;
    case 27: {
      const int32_t vc = fact(unr, f_com);
      if (vc < 0 || getpathlevel(vc, 4) <= 0) d = 0;
      break;
    }
    case 4:
      if (m.mor >= 20) d = 0;
      break;
    case 3:
      if (v.fatigue >= 151) d /= 2;
      break;
    case 54:
      if (v.type == sp.damage) d = 0;
      break;
    default: break;
  }

  if (d == 0) return 0;
  if (e == 54 || e == 29 || e == 28) d = 999;
  c.prot = fact(unr, f_prot);  // only the units still in question need it

  int64_t h;
  if (fl & 0x80) h = d + 1;
  else h = d + 1 - ((fl & 0x40) ? c.prot / 2 : c.prot);
  h = std::min<int64_t>(h, c.basehp + 5);
  bool mr = false;
  if (fl & 0x1000) {
    if (m.mr >= above / 2 + 15) {
      h /= 3;
      mr = true;
    } else if (m.mr >= above / 2 + 11) {
      h /= 2;
      mr = true;
    } else if (m.mr >= above / 2 + 7) {
      h = 2 * h / 3;
      mr = true;
    }
  }
  if (!mr && (fl & 0x1000000)) h /= 3;
  if ((fl & 0x100000) || (!(fl & 0x4000) && sp.aoe == 0)) h = 2 * h / 3;
  const int64_t val = std::max<int64_t>(1, h + m.str - 10);
  const int64_t s = c.s, hp = c.hp;

  int64_t score = 0;
  switch (e) {
    case 2:
    case 24:
    case 73:
    case 96: score = -10 * s * val; break;
    case 27: score = -std::min<int64_t>(10, val) * s; break;
    case 5: {
      const unit_t& cv = unit[cu];
      score = cv.fatigue - 10 * s * val;
      const int64_t lost = static_cast<int64_t>(getmaxhp(cu)) - cv.hp;
      if (lost >= 0) score += 10 * lost;
      break;
    }
    case 4: score = routing ? 0 : -5 * s * val; break;
    case 7: score = -8 * s * val; break;
    case 3: score = -(c.basehp * s * val) / 10; break;
    case 66: {
      const int32_t para = fact(unr, f_para);
      score = (para < 10 && para <= val / 2) ? -(hp * s * val) / 4 : 2;
      break;
    }
    case 72: score = -7 * s * hp; break;
    case 28:
    case 29: score = -20 * s * val; break;
    case 54: score = -10 * s * std::max<int64_t>(1, val - 5); break;
    case 13: score = 10 * s * std::max<int64_t>(0, c.basehp - hp); break;
    case 8: score = (std::min<int64_t>(v.fatigue, val) * s) / 2; break;
    case 17: score = routing ? 0 : 3 * s * v.mor; break;
    case 15:
    case 20: score = 1; break;
    case 11: {
      const uint32_t mask = static_cast<uint32_t>(sp.damage);
      score = (v.aff & mask) == mask ? 0 : affscore(c, mask);
      break;
    }
    case 10: {
      const uint32_t mask = static_cast<uint32_t>(sp.damage);
      score = (v.ben & mask) == mask ? 0 : benscore(c, mask);
      break;
    }
    case 23: {
      const uint32_t mask = static_cast<uint32_t>(sp.damage);
      score = (v.ben2 & mask) == mask ? 0 : ben2score(c, mask);
      break;
    }
    default:
      if (e >= 100 && e <= 199) {
        if (getunitfx(unr, sp.damage, 1) > 0) score = 0;
        else if (sp.damage == 202) score = 15 * s * hp;
        else if (sp.damage == 250) score = -2 * s * hp;
        else score = 1;
      }
      break;
  }

  if (routedside >= 0) {
    if (score > 0 && v.owner != unit[cu].owner) score *= 3;
  } else if (score > 3 && routing) {
    score = std::max<int64_t>(3, score / 4);
  }
  return clamp32(score);
}

// ---- spellscore ------------------------------------------------------------------

// The square memo of one target scan: 64 entries, square (x, y) in entry
// (x + 4y) mod 64. A hit reuses the sum without scoring the units again.
struct squarememo_t {
  int64_t sum;
  int32_t x, y;
};
static squarememo_t squarememo[64];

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

static void newscan() {
  if (++scanstamp == 0) {
    std::memset(sqstamp, 0, sizeof sqstamp);
    scanstamp = 1;
  }
}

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
  const int32_t cx = unit[cu].x, cy = unit[cu].y, owner = unit[cu].owner;
  int32_t bx = cx, by = cy;
  int64_t best = 0;
  bool wholefield = false, nonzero = false;

  if (range == 0 && a == 0) {
    best = spellunitscore(cnr, spellnr, cu, round);
  } else if (a < 601) {
    clearsquarememo();
    newscan();
    const int32_t se = sp.effect;
    const bool notownfirst = (se == 2 || se == 24 || se == 4 || se == 5 || se == 7 || se == 11 || se == 3) &&
                             sp.aoe < 4;
    const bool ownfirst = se == 13 || se == 8;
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
        if (a < 11 && (n < 16 || d < 6)) {
          if (a < 2 && n < 2) {
            if (sp.precision < 20) {
              wc = 36;
              wr = 8;
              k = 1;
            } else {
              wc = 100;
              wr = 0;
              k = 0;
            }
          } else {
            const int64_t mm = a < 2 ? 1 : a;
            wc = mm * n * 100 / 9;
            wr = static_cast<int64_t>(std::max(a, 1)) * n * 100 / 9;
            k = 1;
          }
        } else {
          wc = wr = static_cast<int64_t>(std::max(a, 1)) * n * 100 / 25;
          k = 2;
        }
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
        int64_t score;
        if (total >= 1) {
          const int64_t t = std::max<int64_t>(1, roll(10) + total / 100 - 5);
          if (enemy && d < 10) score = t * 10 / std::max(d, 2);
          else if (sp.precision < 20) score = t * 10 / std::max(d, 10);
          else if (d < 16) score = t * 15 / 15;
          else score = t * 15 / d;
          score = std::max<int64_t>(1, score);
        } else {
          score = total;
        }
        if (score > best) {
          best = score;
          bx = x;
          by = y;
          dbgprint2("best %s this far, %d %d (%d pnts)\n", sp.name, x, y, clamp32(score));
        }
      }
    }
  } else {
    wholefield = true;
    const int32_t lnr = unit[cu].lnr;
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
      if (unit[u].hp <= 0 || unit[u].lnr != lnr) continue;
      best += unitscore(sk, u);
      if (best != 0) nonzero = true;
    }
    if (nonzero) best += openroll(10);
  }

  const int64_t b = openroll(40) + 80;
  if (best > 0) best = std::max<int64_t>(1, openroll(10) + b * best / 100 - 5);
  dbgprint2("spellscore, %s score %d (boost %d)\n", sp.name, clamp32(best), static_cast<int32_t>(b));
  if (ox) *ox = bx;
  if (oy) *oy = by;
  endscoring();
  if (wholefield && nonzero && best == 0) return 1;
  return clamp32(best);
}
