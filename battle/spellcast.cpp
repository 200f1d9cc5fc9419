// Battle spell casting and the battle's one area routine.
#include "battle/spellcast.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/spells.h"
#include "core/tables.h"
#include "tablerows.h"

#include "battle/communion.h"
#include "battle/damage.h"
#include "battle/effects.h"
#include "battle/grid.h"
#include "battle/missiles.h"
#include "battle/setup.h"
#include "battle/sprites.h"
#include "battle/state.h"

blastsq_t blastsq[maxblastsq];
int32_t nblastsq = 0;
int16_t blastvics[maxblastvics];
int32_t nblastvics = 0;
int32_t blastowner = -1;
int32_t summonsquad = -1;

static constexpr int32_t maxcastsquares = 100, maxchainlinks = 64;
// A random walk that finds no new square within this many steps gives up
// (logged); an open field never needs nearly as many.
static constexpr int32_t maxwalksteps = 100000;

// v, or for v of 1000 and more the level-scaled value (see the header).
int32_t scaledvalue(int32_t v, int32_t level) {
  if (v < scaledfirst) return v;
  // Each step lowers v by 1000 - level; a level of 1000 or more would never
  // end, so the whole count of steps is taken at once.
  if (level >= scaledfirst) return v - scaledfirst + level;
  const int64_t step = scaledfirst - level;
  const int64_t k = (static_cast<int64_t>(v) - scaledfirst) / step + 1;
  return static_cast<int32_t>(v - k * step);
}

// ---- squares chosen around a point -------------------------------------------------

// Squares chosen in the current walk, marked with a running stamp.
static uint32_t chosenmark[bgcols][bgrows];
static uint32_t chosenstamp = 0;

// A new walk: a new stamp (the marks cleared when it wraps).
static void newchoice() {
  if (++chosenstamp == 0) {
    std::memset(chosenmark, 0, sizeof chosenmark);
    chosenstamp = 1;
  }
}
// Whether the square is chosen in this walk, and choosing it.
static bool chosen(int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < bgcols && y < bgrows && chosenmark[x][y] == chosenstamp;
}
static void choose(int32_t x, int32_t y) {
  if (x >= 0 && y >= 0 && x < bgcols && y < bgrows) chosenmark[x][y] = chosenstamp;
}
static bool keepable(int32_t x, int32_t y) { return x >= 1 && y >= 1 && x <= bgw - 2 && y <= bgh - 2; }

// Chooses up to count squares around (x, y): the square itself, then for each
// further square a random walk from (x, y) to a square not chosen yet, kept
// when it lies inside the field's border. Writes at most cap squares.
static int32_t choosesquares(int32_t x, int32_t y, int32_t count, int32_t cap, int16_t (*out)[2]) {
  newchoice();
  int32_t n = 0;
  if (count < 1 || cap < 1) return 0;
  out[n][0] = static_cast<int16_t>(x);
  out[n][1] = static_cast<int16_t>(y);
  n++;
  choose(x, y);
  for (int32_t i = 1; i < count && n < cap; i++) {
    int32_t wx = x, wy = y;
    int32_t steps = 0;
    do {
      wx += rnd(3) - 1;
      wy += rnd(3) - 1;
    } while (chosen(wx, wy) && ++steps < maxwalksteps);
    if (steps >= maxwalksteps) {
      dbgprint("*** Warning: area walk found no new square\n");
      break;
    }
    if (!keepable(wx, wy)) continue;
    choose(wx, wy);
    out[n][0] = static_cast<int16_t>(wx);
    out[n][1] = static_cast<int16_t>(wy);
    n++;
  }
  return n;
}

// ---- castspell -------------------------------------------------------------------

// The caster's levels in the spell's two paths: its own with the
// communion's bonus from the book (0 for no path), the spell's required
// levels for an item's spell.
static void castlevels(int32_t cnr, const spell_t& sp, int32_t mode, int32_t* l1, int32_t* l2) {
  const int32_t p1 = sp.path[0], p2 = sp.path[1];
  if (mode == cast_book) {
    *l1 = p1 >= 0 ? getpathlevel(cnr, p1) + commbonus(cnr, p1) : 0;
    *l2 = p2 >= 0 ? getpathlevel(cnr, p2) + commbonus(cnr, p2) : 0;
  } else {
    *l1 = sp.pathlevel[0];
    *l2 = sp.pathlevel[1];
  }
}

// The gems the caster can put in, at most those asked for: blood slaves in
// reach for a Blood spell, else its carried gems of the path.
static int32_t payablegems(int32_t cnr, int32_t path, int32_t gems) {
  if (path == path_blood) {
    const int32_t got = nofslaves(cnr);
    if (gems > got) {
      dbgprint("Only got %d blood slaves\n", got);
      gems = got;
    }
  } else {
    const int32_t got = path >= 0 && path < 8 ? com[cnr].gems[path] : 0;
    if (gems > got) {
      dbgprint("Only got %d mg\n", got);
      gems = got;
    }
  }
  return gems;
}

// The cost in fatigue and time: an item's spell tires by 5 and takes the
// unit's turn; a book spell's fatigue falls with the levels above the need
// and the extra gems, grows with the land's drain, the encumbrance and, for
// a fire spell in rain, twice; the communion shares it.
static void castfatigue(int32_t cnr, const spell_t& sp, int32_t mode, int32_t l1, int32_t extra) {
  const int32_t cu = com[cnr].unr;
  unit_t& u = unit[cu];
  const int32_t p1 = sp.path[0];
  if (mode == cast_item) {
    u.fatigue = static_cast<int16_t>(u.fatigue + 5);
    u.ap = static_cast<int16_t>(u.ap - getmaxap(cu, 0));
  } else if (mode == cast_book) {
    int32_t s = l1 - sp.pathlevel[0];
    if (extra > 1) s += extra - 1;
    int64_t f = sp.fatiguecost / (s + 1);
    f = f * (land[u.lnr].scales[scale_drain] + 10) * 10 / 100 + getenc(cu, 1);
    if (p1 == path_fire && !(sp.flags & sf_underwater) && (findench(ench_rain, u.lnr, -1) >= 0 || btlrain))
      f *= 2;
    f = std::clamp<int64_t>(f, 1, 1000000);
    draincommunion(cnr, p1, static_cast<int32_t>(f));
  }
}

// n spell missiles, each scattered around the target by the caster's
// precision (less for many effects) and sent to up to area squares chosen
// around where it lands.
static void sendmissiles(int32_t cu, int32_t spellnr, int32_t l1, int32_t n, int32_t x, int32_t y,
                         int32_t range) {
  const spell_t& sp = spell[spellnr];
  const unit_t& u = unit[cu];
  int32_t area = sp.aoe;
  if ((area >= aoe_singlefirst && area <= aoe_singlelast) || area >= aoe_onarrival) area = 1;
  area = std::max(1, scaledvalue(area, l1));
  static int16_t squares[maxcastsquares][2];
  for (int32_t i = 0; i < n; i++) {
    int32_t p = getprec(cu) + sp.precision;
    if (p >= 2) p = std::max(p - std::min(n, 5), 2);
    hitwhere(p, u.x, u.y, x, y, range);
    const int32_t k = choosesquares(hitx, hity, std::min(area, maxcastsquares), maxcastsquares, squares);
    for (int32_t j = 0; j < k; j++) addmvspl(cu, spellnr, l1, squares[j][0], squares[j][1], u.owner);
  }
}

// The checks, levels, range and gems, the payment and fatigue, then the
// missiles, played out at once. 0 when cast, else the refusal (see the
// header).
int32_t castspell(int32_t cnr, int32_t spellnr, int32_t gems, int32_t x, int32_t y, int32_t mode,
                  int32_t sound) {
  fatalif(cnr < 0 || spellnr < 0 || cnr >= maxcoms || spellnr >= maxspells, "castspell");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu > highestunit || cu >= maxunits, "castspell: bad unr");
  unit_t& u = unit[cu];
  fatalif(u.lnr < 0 || u.lnr >= maxlands, "castspell: bad lnr");
  fatalif(u.type < 0 || u.type >= maxmonsters, "castspell: bad mnr");
  const spell_t& sp = spell[spellnr];
  dbgprint("castspell: cnr%d spl%d (%s) vis%d x%d y%d spldmg%d\n", cnr, spellnr, sp.name ? sp.name : "", gems,
           x, y, sp.damage);
  x = std::clamp(x, 1, std::max(1, bgw - 1));
  y = std::clamp(y, 1, std::max(1, bgh - 1));
  if (u.hp <= 0) return -6;
  if (u.ap < 1) return -1;
  if (u.fatigue >= 100) return -2;
  // A caster that found no square cannot aim (the scatter needs its square).
  if (!onfield(u.x, u.y)) {
    dbgprint("*** Warning: castspell: caster %d off the field\n", cu);
    return -1;
  }

  const int32_t p1 = sp.path[0];
  int32_t l1, l2;
  castlevels(cnr, sp, mode, &l1, &l2);
  const int32_t range = scaledvalue(sp.range, l1);
  if (btldist(u.x, u.y, x, y) > range) return -3;

  gems = payablegems(cnr, p1, gems);
  const int32_t extra = gems - sp.fatiguecost / 100;
  dbgprint2("vis %d xvis %d\n", gems, extra);
  if (mode == cast_book && extra < 0) return -5;
  if (extra > 0) {
    l1++;
    if (l2 > 0) l2++;
  }
  if (l1 < sp.pathlevel[0] || l2 < sp.pathlevel[1]) return -4;

  if (gems > 0) {
    if (p1 == path_blood) killslaves(cnr, gems);
    else if (p1 >= 0 && p1 < 8) com[cnr].gems[p1] = static_cast<int8_t>(com[cnr].gems[p1] - gems);
  }
  castfatigue(cnr, sp, mode, l1, extra);

  int32_t n = scaledvalue(sp.nreff, l1);
  if (sp.name && strcasecmp(sp.name, "Howl") == 0 && (landgeo[u.lnr].terrain & (ter_forest | ter_mountain)))
    n *= 2;

  clearms();
  if (mode != cast_itemauto) {
    u.anim = 4;
    u.anim2 = static_cast<int16_t>(100 + rnd(150));
  }
  summonsquad = newsquadnr(battlesquadside);
  sendmissiles(cu, spellnr, l1, n, x, y, range);

  const int32_t snd = sp.disp[4];
  if (sound && snd > 0) svc.playsound(snd, squarevolume(u.x, u.y), squarepan(u.x, u.y), 0);

  tickallspr();
  summonsquad = -1;
  return 0;
}


// ---- spellarrive -----------------------------------------------------------------

// Effects whose damage value is a bit mask or a monster type, never scaled.
static bool unscaleddamage(int32_t e) {
  return e == eff_summon || e == eff_enchant || e == eff_afflict || e == eff_summoncom || e == eff_enchant2 ||
         e == eff_horror || e == eff_edgesummon;
}

// Each link of the spell's chain strikes the square: its damage and area
// scaled by the caster's level (the first link's area one square), the
// penetration from the caster's level above the need and its items.
void spellarrive(int32_t cnr, int32_t spellnr, int32_t level, int32_t x, int32_t y) {
  const bool valid = cnr >= 0 && cnr <= highestcom && cnr < maxcoms;
  const int32_t u = valid ? com[cnr].unr : -1;
  int32_t s = spellnr;
  for (int32_t k = 0; k < maxchainlinks && s >= 1 && s < maxspells && x >= 1 && y >= 1; k++) {
    const spell_t& sp = spell[s];
    const int32_t e = sp.effect;
    const int32_t dmg = unscaleddamage(e % eff_cloudstep) ? sp.damage : scaledvalue(sp.damage, level);
    int32_t a = sp.aoe;
    if (a >= aoe_onarrival) {
      a = scaledvalue(a - aoe_onarrival, level);
    } else if ((a >= 1 && a <= aoe_squareslast) || a >= scaledfirst) {
      a = k == 0 ? 1 : scaledvalue(a, level);
    }
    int32_t pen = 1;
    if (valid) {
      pen = (getpathlevel(cnr, sp.path[0]) + 1 - std::max<int32_t>(sp.pathlevel[0], 0)) / 2 +
            getitemfx(cnr, ab_penetration, 1);
      pen = std::max(0, pen);
    }
    blastsqr(u, x, y, dmg, a, e, static_cast<int32_t>(sp.flags), sp.disp[2], sp.disp[3], pen, sp.path[0]);
    s = sp.next;
  }
}

// ---- blastsqr --------------------------------------------------------------------

// A square (and the unit shown there) and a victim added to the area's
// lists while they have room; the first unit of a square.
static void addsquare(int32_t x, int32_t y, int32_t unr) {
  if (nblastsq >= maxblastsq) return;
  blastsq[nblastsq].x = static_cast<int16_t>(x);
  blastsq[nblastsq].y = static_cast<int16_t>(y);
  blastsq[nblastsq].unr = static_cast<int16_t>(unr);
  nblastsq++;
}
static void addvictim(int32_t unr) {
  if (nblastvics < maxblastvics) blastvics[nblastvics++] = static_cast<int16_t>(unr);
}
static int32_t firstunit(int32_t x, int32_t y) { return onfield(x, y) ? bg[x][y][0] : -1; }

namespace {
// A whole-field area: the percent of the land's units it strikes, and how
// many empty squares per 25 columns of the field it shows besides.
struct fieldarea {
  int32_t aoe, share, shown;
};
const fieldarea fieldareas[] = {
    {aoe_field50, 50, 75}, {aoe_field10, 10, 20}, {aoe_field25, 25, 50}, {aoe_fieldall, 100, 100}};
}  // namespace

// Whole-field areas: each living unit of the land by its share (with the
// friends flag only the owner's), their squares, and random empty squares
// for the display (none for friends only).
static void wholefield(int32_t lnr, int32_t owner, int32_t aoe, uint32_t flags) {
  const bool friendsonly = (flags & ef_friends) != 0;
  int32_t share = 100, shown = 100;
  for (const fieldarea& f : fieldareas)
    if (f.aoe == aoe) {
      share = f.share;
      shown = f.shown;
    }
  bool full = false;
  rosterwalk walk(lnr);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    const unit_t& v = unit[u];
    if (v.hp <= 0 || v.lnr != lnr) continue;
    if (friendsonly && v.owner != owner) continue;
    if (aoe != aoe_fieldall && rnd(100) >= share) continue;
    if (nblastvics >= maxblastvics || nblastsq >= maxblastsq) {
      if (!full) dbgprint("bs: out of blastvics (aoe %d)\n", aoe);
      full = true;
      continue;
    }
    addvictim(u);
    bool seen = false;
    for (int32_t i = std::max(0, nblastsq - 5); i < nblastsq; i++)
      if (blastsq[i].x == v.x && blastsq[i].y == v.y) seen = true;
    if (!seen) addsquare(v.x, v.y, u);
  }
  const int32_t c = friendsonly ? 0 : shown;
  const int32_t extra = bgw * c / 25;
  for (int32_t i = 0; i < extra; i++) {
    const int32_t sx = rnd(bgw), sy = rnd(bgh);
    if (onfield(sx, sy) && bg[sx][sy][0] < 0) addsquare(sx, sy, -1);
  }
}

// An area of aoe squares around (x, y): every unit in them.
static void areasquares(int32_t x, int32_t y, int32_t aoe) {
  static int16_t squares[maxblastsq][2];
  const int32_t k = choosesquares(x, y, aoe, maxblastsq, squares);
  for (int32_t j = 0; j < k; j++) {
    const int32_t sx = squares[j][0], sy = squares[j][1];
    addsquare(sx, sy, firstunit(sx, sy));
    if (!onfield(sx, sy)) continue;
    for (int32_t s = 0; s < bgslots && bg[sx][sy][s] >= 0; s++) addvictim(bg[sx][sy][s]);
  }
}

// A single unit at (x, y): the caster (or its whole communion) on its own
// square, else a random unit of the square, which the strike may miss.
static void singleunit(int32_t unr, int32_t x, int32_t y, int32_t owner, int32_t lnr, int32_t effect,
                       uint32_t flags) {
  if (unr >= 0 && unit[unr].x == x && unit[unr].y == y) {
    if (unit[unr].ben & ub_commaster) {
      dbgprint("blast communion\n");
      for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
        const int32_t cu = com[c].unr;
        if (cu < 0 || cu >= maxunits) continue;
        const unit_t& v = unit[cu];
        if (v.owner != owner || v.lnr != lnr || v.type == MON_THEURG_COMMUNICANT || !ismage(c)) continue;
        if (!(v.ben & ub_comslave) && cu != unr) continue;
        dbgprint("communion member(?) %d\n", cu);
        addvictim(cu);
      }
      rosterwalk walk(lnr);
      for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
        const unit_t& v = unit[u];
        if (v.type == MON_THEURG_COMMUNICANT && v.hp > 0 && v.owner == owner && v.lnr == lnr) addvictim(u);
      }
    } else {
      addvictim(unr);
    }
  } else if (onfield(x, y)) {
    const int32_t n = squareunitcount(x, y);
    if (n > 0) addvictim(bg[x][y][rnd(n)]);
  }
  if (nblastvics >= 1) {
    const int32_t v = blastvics[0];
    addsquare(unit[v].x, unit[v].y, v);
  }
  if (nblastvics != 1) return;
  const int32_t v = blastvics[0];
  unitfatalif(unit[v].lnr < 0, "blastsquare: bad land", v);
  const int32_t vx = unit[v].x, vy = unit[v].y;
  int32_t a = (onfield(vx, vy) ? squaresize(vx, vy) : 0) + openrollsum(6, 2);
  if ((flags & ef_self) || effect == eff_battleench) a += 999;
  if (!(flags & ef_physical)) a += 2;
  int32_t b = openrollsum(6, 2) + 2 - unit[v].fatigue / 20;
  if (!(flags & ef_noshield)) b += getshlddef(v);
  if (rnd(100) < getunitfx(v, ab_airshield, 1)) b += 100;
  if (b > a) nblastvics = 0;
}

// The kind a summon of type t becomes in land lnr.
static int32_t summontype(int32_t t, int32_t lnr) {
  if (t >= MON_WATER_ELEMENTAL && t <= MON_WATER_ELEMENTAL_413 && lnr >= 0 && lnr < maxlands &&
      land[lnr].scales[scale_cold] >= 2)
    t += MON_ICE_ELEMENTAL - MON_WATER_ELEMENTAL;
  return t;
}

// A summoned unit near (x, y) in the cast's squad; an illusion gets its
// mirror image.
static void summon(int32_t t, int32_t x, int32_t y, int32_t owner) {
  if (t < 0 || t >= maxmonsters) return;
  const int32_t u = newtempunit(t, x, y, owner, summonsquad);
  if (u >= 0 && (monster[t].flags & mf_illusion)) unit[u].ben2 |= ub2_mirror;
}

// The area's squares shown with the sprite (on the unit standing there, or
// on the square); a sprite below -1 flashes the screen.
static void showarea(int32_t sprite, int32_t duration) {
  if (sprite >= 0 && duration > 0) {
    for (int32_t i = 0; i < nblastsq; i++) {
      if (blastsq[i].unr >= 0) addunitspr(blastsq[i].unr, sprite, duration);
      else addsqspr(blastsq[i].x, blastsq[i].y, sprite, duration);
    }
  }
  if (sprite < -1) blastflash(sprite);
}

// The effects that make units instead of striking them: a summon (dmg the
// type, -1 a Soulless from the land's corpses, -2 a Longdead), a summon at
// the field's edge, a horror for the special side (grown by Astral
// Corruption) and a temporary commander. 1 when the effect was one of them.
static int32_t summons(int32_t effect, int32_t dmg, int32_t x, int32_t y, int32_t owner, int32_t lnr) {
  if (effect == eff_summon) {
    if (owner < 0) {
      dbgprint("***** Warning: summon without owner!!!\n");
      return 1;
    }
    int32_t t = dmg;
    if (dmg == -1) {
      if (lnr < 0 || lnr >= maxlands || land[lnr].corpses + land[lnr].corpses2 < 1) return 1;
      t = soullesstype(owner, lnr, 10, 100, 1);
    } else if (dmg == -2) {
      t = longdeadtype(owner, 10);
    }
    summon(summontype(t, lnr), x, y, owner);
    return 1;
  }
  if (effect == eff_edgesummon) {
    if (owner < 0) {
      dbgprint("***** Warning bordsummon without owner!!!\n");
      return 1;
    }
    const int32_t bx = 2 + rnd(bgw - 4);
    const int32_t by = rnd(100) < 50 ? 1 : bgh - 2;
    summon(dmg, bx, by, owner);
    return 1;
  }
  if (effect == eff_horror) {
    int32_t t = dmg;
    if ((t == MON_LESSER_HORROR || t == MON_HORROR) && findench(ench_astralcorruption, -1, -1) >= 0 &&
        rnd(100) < 25)
      t = t == MON_LESSER_HORROR ? MON_HORROR : MON_DOOM_HORROR;
    if (t >= 0 && t < maxmonsters) newtempunit(t, x, y, specialknr, -1);
    return 1;
  }
  if (effect == eff_summoncom) {
    if (dmg >= 0 && dmg < maxmonsters) ntc(dmg, x, y, owner);
    return 1;
  }
  return 0;
}

// A cloud on every square of the area: a lingering sprite (202 for 4 when
// none is given) that strikes with the cloud's effect for its rounds.
static void laycloud(int32_t unr, int32_t effect, int32_t dmg, int32_t flagword, int32_t sprite,
                     int32_t duration, int32_t owner) {
  const int32_t e = effect % eff_cloudstep, rounds = effect / eff_cloudstep;
  int32_t spr = sprite, dur = duration;
  if (spr < 0 || dur <= 0) {
    spr = 202;
    dur = 4;
  }
  for (int32_t i = 0; i < nblastsq; i++) {
    const int32_t b = addbattlespr(blastsq[i].x, blastsq[i].y, spr, dur, 1);
    if (b < 0) break;
    battlespr_t& r = battlespr[b];
    r.blast = static_cast<int16_t>(e);
    r.blastvalue = dmg;
    r.blastextra = flagword;
    r.value2 = static_cast<int16_t>(std::min(3 * rounds, 32767));
    r.ownerunit = static_cast<int16_t>(unr);
    r.side = static_cast<int16_t>(owner);
  }
}

// The effect on every victim of the area in order: the largest result.
static int32_t hitvictims(int32_t unr, int32_t dmg, int32_t effect, int32_t flagword, int32_t pen, int32_t path) {
  // A victim's death may set off another area (a death burst), which fills
  // the lists again: this area works from its own copy.
  int16_t vics[maxblastvics];
  const int32_t nv = nblastvics;
  std::memcpy(vics, blastvics, sizeof(int16_t) * static_cast<size_t>(nv));
  int32_t best = 0;
  for (int32_t i = 0; i < nv; i++) {
    const int32_t v = vics[i];
    const int32_t h = hitunit(unr, v, dmg, effect, flagword, pen, path);
    dbgprint2("  affectvic vic%d hv%d\n", v, h);
    best = std::max(best, h);
  }
  return best;
}

// The land and owner (the overrides, else the caster's), the victims of
// the area, the display, then a summoning, a cloud or the effect on each
// victim.
int32_t blastsqr(int32_t unr, int32_t x, int32_t y, int32_t dmg, int32_t aoe, int32_t effect,
                 int32_t flagword, int32_t sprite, int32_t duration, int32_t pen, int32_t path) {
  fatalif(unr >= maxunits, "blastsquare: bad unr");
  const uint32_t flags = static_cast<uint32_t>(flagword);
  const int32_t lnr = blastland >= 0 ? blastland : unr >= 0 ? unit[unr].lnr : -1;
  const int32_t owner = blastowner >= 0 ? blastowner : unr >= 0 ? unit[unr].owner : -1;
  blastland = -1;
  blastowner = -1;
  nblastsq = 0;
  nblastvics = 0;
  dbgprint2("blastsqr: unr%d x%d y%d aoe%d dmg%d eff%d spc%d as%d al%d\n", unr, x, y, aoe, dmg, effect, sprite,
            duration, lnr);

  if (aoe >= aoe_field50 && aoe <= aoe_fieldall) {
    if (lnr >= 0) wholefield(lnr, owner, aoe, flags);
  } else if ((aoe >= 1 && aoe <= aoe_squareslast) || aoe >= scaledfirst) {
    areasquares(x, y, aoe);
  } else if (aoe == 0) {
    singleunit(unr, x, y, owner, lnr, effect, flags);
    if (nblastsq == 0) addsquare(x, y, -1);
  }
  // Any other area (negative, 600..662, 667..999) strikes nothing.

  showarea(sprite, duration);
  if (summons(effect, dmg, x, y, owner, lnr)) return 0;
  if (effect >= eff_cloudstep) {
    laycloud(unr, effect, dmg, flagword, sprite, duration, owner);
    return 0;
  }
  return hitvictims(unr, dmg, effect, flagword, pen, path);
}
