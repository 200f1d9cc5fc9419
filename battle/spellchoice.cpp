// The computer's battle spell choice.
#include "battle/spellchoice.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "tablerows.h"

#include "battle/communion.h"
#include "battle/effects.h"
#include "battle/setup.h"
#include "battle/spellcast.h"
#include "battle/spellscore.h"
#include "battle/view.h"

static constexpr int32_t maxitemspells = 50, maxsummonchain = 100;

// The n-th spell the commander's items name (in slot order), 0 none.
int32_t gispl(int32_t cnr, int32_t n) {
  fatalif(cnr < 0 || cnr >= maxcoms, "gispl: bad cnr");
  int32_t k = 0;
  for (int32_t slot = 0; slot < comslots; slot++) {
    const int32_t it = com[cnr].items[slot];
    if (it <= 0 || it >= maxitems) continue;
    const char* name = item[it].spell;
    if (!name || !name[0]) continue;
    const int32_t s = name2spell(name);
    if (s <= 0) continue;
    if (k == n) return s;
    k++;
  }
  return 0;
}


// The commander's carried gems of a gem path, 0 for other paths.
static int32_t carriedgems(int32_t cnr, int32_t path) {
  return path >= 0 && path < 8 ? com[cnr].gems[path] : 0;
}

// The score of a battle enchantment by its number.
static int32_t enchscore(int32_t cu, int32_t nr, int32_t owner, int32_t lnr, bool* straight) {
  switch (nr) {
    case ench_rigormortis: return (monster[unit[cu].type].flags & mf_undead) ? openroll(1000) + 150 : 1;
    case ench_wailingwinds: return openroll(1000) + 100;
    case ench_foulair: return openroll(1000) + 75;
    case ench_souldrain: return openroll(1000) + 200;
    case ench_heatfromhell:
      return ownkindratio(owner, lnr, mf_fireres, ub_fireres) > 0 ? openroll(1000) + 100 : openroll(5);
    case ench_foulvapors:
      return ownkindratio(owner, lnr, mf_poisonres, ub_poisonres) < 1 ? openroll(5) : openroll(1000) + 75;
    case ench_firestorm:
      return ownkindratio(owner, lnr, mf_fireres, ub_fireres) < 1 ? openroll(5) : openroll(1000) + 200;
    case ench_gripofwinter:
      return ownkindratio(owner, lnr, mf_coldres, ub_coldres) > 0 ? openroll(1000) + 100 : openroll(5);
    case ench_wrathfulskies:
      return ownkindratio(owner, lnr, mf_shockres, ub_shockres) < 1 ? openroll(5) : openroll(1500) + 75;
    case ench_growingfury: return openroll(1000) + 75;
    case ench_solarbrilliance:
    case ench_acidstorm:
    case ench_astraltempest: return openroll(5);
    case ench_friendlycurrents: return openroll(1000) + 50;
    case ench_rain:
      if (btlrain) {
        *straight = true;
        return 0;
      }
      return openroll(5);
    case ench_bloodrain: return ownkindratio(owner, lnr, mf_undead, 0) < 1 ? openroll(5) : openroll(1500) + 75;
    default: return 1;
  }
}

// Moves the target ahead of the caster by up to m squares and sideways by up
// to min(m, 2).
static void shifttarget(int32_t cu, int32_t m, int32_t* x, int32_t* y) {
  const int32_t dx = rnd(m + 1);
  *x += unit[cu].facing != 0 ? -dx : dx;
  const int32_t r = std::min(m, 2);
  *y += rnd(2 * r + 1) - r;
}

// The level and fatigue of casting a book spell: 0, or -1 when the levels
// fall short even with a gem, -3 when the gems are lacking or may not be
// spent.
static int32_t bookcost(int32_t cnr, const spell_t& sp, int32_t mayusegems, int32_t* lvl, int32_t* f) {
  const int32_t p1 = sp.path[0];
  const int32_t own = getpathlevel(cnr, p1);
  const int32_t extra = carriedgems(cnr, p1) >= 1 && mayusegems >= 1 && sp.fatiguecost / 100 < own ? 1 : 0;
  *lvl = own + commbonus(cnr, p1);
  const int32_t a = extra - sp.pathlevel[0] + *lvl;
  if (a < 0) return -1;
  if (sp.fatiguecost >= 100 && mayusegems == 0) {
    dbgprint2("Don't waste  vis for %s\n", sp.name);
    return -3;
  }
  int32_t available = p1 == path_blood ? nofslaves(cnr) : carriedgems(cnr, p1);
  if (sp.pathlevel[0] > *lvl) available--;
  if (sp.fatiguecost / 100 > available) {
    dbgprint2("Not enough vis for %s\n", sp.name);
    return -3;
  }
  *f = sp.fatiguecost / (a + 1);
  return 0;
}

// The worth of a summoning of n monsters: their kind's fighting values (and
// those of the shapes it turns into), more for lasting summons, scattered by
// chance; the target moves ahead of the caster. A worthless one sets
// *straight.
static int64_t summonscore(int32_t cu, const spell_t& sp, int32_t n, int32_t range, int32_t* tx, int32_t* ty,
                           bool* straight) {
  const int32_t lnr = unit[cu].lnr, owner = unit[cu].owner;
  int32_t t;
  if (sp.damage == -1) {
    t = lnr >= 0 && lnr < maxlands ? soullesstype(owner, lnr, 10, 100, 0) : MON_SOULLESS;
    if (lnr >= 0 && lnr < maxlands) {
      dbgprint2("deadsoldiers %d\n", land[lnr].corpses);
      n = std::min<int32_t>(n, land[lnr].corpses);
    }
  } else if (sp.damage == -2) {
    t = longdeadtype(owner, 10);
  } else {
    t = sp.damage;
  }
  int64_t w = 0;
  for (int32_t i = 0; i < maxsummonchain && t > 0 && t < maxmonsters; i++) {
    const monster_t& m = monster[t];
    w += 2 * (static_cast<int64_t>(m.att) + m.def + m.str + 2 * m.hp);
    if (m.flags & mf_ethereal) w += 4 * m.hp;
    if ((m.flags & mf_trample) || m.speck[0] == ab_fireshield) w += 4 * m.hp;
    t = getmonfx(t, ab_secondshape, lnr);
  }
  int64_t score = n * w;
  if (sp.effect >= cloud(4, 0)) score *= 3;
  else if (sp.effect >= cloud(2, 0)) score *= 2;
  if (score < 1) {
    *straight = true;
  } else {
    score = std::max<int64_t>(10, (roll(120) + 40) * score / 100);
    shifttarget(cu, std::min(range / 2, 5), tx, ty);
  }
  return score;
}

// evalspell within a scoring pass: the refusals first (rituals, water,
// levels, gems), then the score by the kind of effect, weighed against the
// fatigue.
static int32_t evalspell1(int32_t cnr, int32_t spellnr, int32_t isitem, int32_t round, int32_t mayusegems,
                          int32_t* x, int32_t* y) {
  fatalif(cnr < 0 || cnr >= maxcoms, "evalspell: bad cnr");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu >= maxunits, "evalspell: bad unr");
  fatalif(unit[cu].type < 0 || unit[cu].type >= maxmonsters, "evalspell: bad monster");
  fatalif(spellnr < 0 || spellnr >= maxspells, "evalspell: bad spell");
  const spell_t& sp = spell[spellnr];
  const unit_t& u = unit[cu];
  int32_t tx = u.x, ty = u.y;
  if (x) *x = tx;
  if (y) *y = ty;
  const int32_t lnr = u.lnr, owner = u.owner;
  if (sp.effect >= eff_ritualfirst) return -4;
  const bool sea = lnr >= 0 && lnr < maxlands && (landgeo[lnr].terrain & ter_sea);
  if (!(sp.flags & sf_underwater) && sea) return -5;
  if ((sp.flags & sf_onlyunderwater) && !sea) return -6;
  const int32_t p2 = sp.path[1];
  if (!isitem && p2 >= 0 && commbonus(cnr, p2) + getpathlevel(cnr, p2) < sp.pathlevel[1]) return -2;

  int32_t lvl, f;
  if (isitem) {
    lvl = sp.pathlevel[0];
    f = 5;
  } else {
    const int32_t refused = bookcost(cnr, sp, mayusegems, &lvl, &f);
    if (refused) return refused;
  }
  const int32_t range = scaledvalue(sp.range, lvl);
  int32_t n = scaledvalue(sp.nreff, lvl);
  int32_t e = sp.effect;
  while (e >= eff_cloudstep && e < eff_ritualfirst) e -= eff_cloudstep;

  int64_t score = 0;
  bool straight = false;
  if (e == eff_battleench) {
    if (findench(sp.damage, lnr, owner) >= 0) straight = true;
    else score = enchscore(cu, sp.damage, owner, lnr, &straight);
  } else if (e == eff_summon || e == eff_edgesummon || e == eff_summoncom) {
    score = summonscore(cu, sp, n, range, &tx, &ty, &straight);
  } else if (e == eff_horror) {
    score = openroll(10);
    shifttarget(cu, std::min(range, 7), &tx, &ty);
  } else {
    score = spellscore(cnr, spellnr, round, &tx, &ty);
  }

  if (!straight && score > 0) {
    score = score * 100 / (f + 90);
    if (u.fatigue + f >= 100 && e != eff_drain) {
      const int64_t old = score;
      score /= 3;
      dbgprint2("Spell punished for excessive fatigue %d -> %d\n", static_cast<int32_t>(old),
                static_cast<int32_t>(score));
    }
    score = std::max<int64_t>(1, score);
  }
  const int32_t r = static_cast<int32_t>(std::min<int64_t>(score, INT32_MAX));
  if (x) *x = tx;
  if (y) *y = ty;
  // The battle view keeps drawing while a long spellbook is weighed.
  drawbattle_due();
  dbgprint2("Eval: %s score %d (fat %d)\n", sp.name, r, f);
  return r;
}

// evalspell1 as a scoring pass of its own.
int32_t evalspell(int32_t cnr, int32_t spellnr, int32_t isitem, int32_t round, int32_t mayusegems,
                  int32_t* x, int32_t* y) {
  beginscoring();
  const int32_t r = evalspell1(cnr, spellnr, isitem, round, mayusegems, x, y);
  endscoring();
  return r;
}

// The gems a commander puts into a spell: its cost (one more below the
// level), and when the spell would tire it much, more while each lowers the
// fatigue enough or keeps the caster awake (at most its level with the
// communion's bonus).
static int32_t gemstospend(int32_t cnr, const spell_t& sp) {
  const int32_t cu = com[cnr].unr;
  const unit_t& u = unit[cu];
  const int32_t p = sp.path[0];
  const int32_t lvl = getpathlevel(cnr, p);
  const int32_t fc = sp.fatiguecost;
  int32_t g = fc / 100 + (lvl < sp.pathlevel[0] ? 1 : 0);
  int32_t t = std::max(1, sp.pathlevel[0] - lvl + 1);
  if (fc / t + u.fatigue > 70) {
    while (((fc / t >= 20 && t < 2) || (fc / t >= 40 && t < 4)) && g < carriedgems(cnr, p) - 1) {
      g++;
      t++;
    }
    while (getenc(cu, 1) + fc / t + u.fatigue >= 96 && t < 8) {
      g++;
      t++;
    }
    g = std::max(g, 0);
  }
  return std::min(g, commbonus(cnr, p) + lvl);
}

// Every spell of the book and of the items weighed, the best (the script's
// spell whenever it scores) cast with the gems it is worth.
int32_t com_castspl(int32_t cnr, int32_t favspell, int32_t sound, int32_t round, int32_t mayusegems) {
  fatalif(cnr < 0 || cnr >= maxcoms, "com_castspl: bad cnr");
  const int32_t cu = com[cnr].unr;
  if (cu < 0 || cu >= maxunits) return -9;
  const unit_t& u = unit[cu];
  if (u.fatigue >= 100 || u.ap < 1 || u.hp < 1 || u.lnr < 0) return -9;
  if (!iscaster(cnr) && gispl(cnr, 0) < 1) return -9;
  const int32_t fav = favspell >= 0 && favspell < maxspells ? favspell : 0;
  dbgprint("com %s cast spell (favspell %s) (mayusegems %d)\n", com[cnr].name, spell[fav].name, mayusegems);

  beginscoring();
  int32_t best = 0, bestspell = 0, bx = u.x, by = u.y;
  bool itemspell = false;
  const int32_t owner = u.owner;
  // Weighs one spell from the book or from an item and keeps the best.
  auto consider = [&](int32_t s, int32_t fromitem, int32_t gems) {
    int32_t x, y;
    int32_t score = evalspell(cnr, s, fromitem, round, gems, &x, &y);
    if (score >= 1 && s == favspell) score += 100000;
    if (score > best) {
      best = score;
      bestspell = s;
      bx = x;
      by = y;
      itemspell = fromitem != 0;
      if (fromitem) {
        dbgprint("best spl so far (item) %s (score%d)\n", spell[s].name, score);
      } else {
        dbgprint("best spell so far  %s (score%d)\n", spell[s].name, score);
      }
    } else if (score > 0) {
      if (fromitem) {
        dbgprint2("looser spell (item) %s (score %d)\n", spell[s].name, score);
      } else {
        dbgprint2("looser spell %s (score %d)\n", spell[s].name, score);
      }
    }
  };
  for (int32_t i = 0; i < spellbooklen && owner >= 0 && owner < maxkingdoms; i++) {
    const int32_t s = spellbook[owner][i];
    if (s == -1) break;
    if (s < 0 || s >= maxspells) continue;
    if (spell[s].fatiguecost >= 100 && mayusegems == 0) continue;
    consider(s, 0, mayusegems);
  }
  for (int32_t n = 0; n < maxitemspells; n++) {
    const int32_t s = gispl(cnr, n);
    if (s < 1) break;
    consider(s, 1, 0);
  }
  endscoring();
  if (best <= 0) return -9;
  const spell_t& sp = spell[bestspell];
  battlemsg("%s casts %s", com[cnr].name, sp.name);

  const int32_t g = mayusegems > 0 ? gemstospend(cnr, sp) : 0;
  const int32_t r = castspell(cnr, bestspell, g, bx, by, itemspell ? cast_item : cast_book, sound);
  if (r >= 0) return bestspell;
  dbgprint("Spell casted (returned %d)\n", r);
  return -10;
}

