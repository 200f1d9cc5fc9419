// Monster magic paths, the kinds of raised dead, communions of mages and the
// gems a ritual is cast with.
#include "battle/communion.h"

#include <algorithm>

#include "core/capacity.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/tables.h"
#include "tablerows.h"

#include "battle/damage.h"
#include "battle/setup.h"

// Raised dead of the nations with kinds of their own.
static constexpr int32_t nat_atlantis = 1, nat_ctis = 5, nat_caelum = 7, nat_rirar = 8;
static constexpr int32_t nat_jotunheim = 12, nat_duruv = 13;
// Soldiers' Soulless (each kind with a second form one row on), and the six
// Longdead kinds from mon_longdead on.
static constexpr int32_t mon_soullesswarrior = 914, mon_soullessjotun = 916, mon_soullesscaelum = 918;
static constexpr int32_t mon_soullessatlantis = 919, mon_soullessctis = 921;
static constexpr int32_t mon_longdead = 191, mon_longdeadjotun = 316, mon_longdeadrirar = 186;
static constexpr int32_t mon_longdeadctis = 615;

// The type's level in a path from the magic skill table (0 none); the sums
// path_sum8 and path_priest answer 1 when the type has such a path.
int32_t getmagicskill(int32_t mnr, int32_t path) {
  for (int32_t i = 0; i < maxmagicskills && magicskill[i].mnr >= 0; i++) {
    const magicskill_t& m = magicskill[i];
    if (m.mnr != mnr) continue;
    const bool priest = m.path == path_holy || m.path == path_unholy;
    if (path == path_sum8 && !priest) return 1;
    if (path == path_priest && priest) return 1;
    if (m.path == path) return m.level;
  }
  return 0;
}

// A soldiers' Soulless kind: its first form with 70%, else its second.
static int32_t soldierkind(int32_t first) { return rnd(100) < 70 ? first : first + 1; }

// The Soulless kind a raising in the land gives, taking used corpses from
// the counter it came from (soldiers' or the people's); some nations raise
// kinds of their own with nationchance percent.
int32_t soullesstype(int32_t nation, int32_t lnr, int32_t nationchance, int32_t soldierchance,
                     int32_t used) {
  fatalif(lnr < 0 || lnr >= maxlands, "soullesstype: bad lnr");
  land_t& l = land[lnr];
  const bool chance = rnd(100) < soldierchance;
  const bool soldier = (chance && l.corpses > 0) || l.corpses > l.corpses2;
  int32_t t;
  if (soldier) {
    l.corpses = static_cast<int16_t>(std::max(0, l.corpses - used));
    t = soldierkind(mon_soullesswarrior);
  } else {
    l.corpses2 = static_cast<int16_t>(std::max(0, l.corpses2 - used));
    t = MON_SOULLESS;
  }
  if (rnd(100) < nationchance) {
    switch (nation) {
      case nat_jotunheim:
        if (rnd(100) < 50) t = soldier ? soldierkind(mon_soullessjotun) : MON_SOULLESS_GIANT;
        break;
      case nat_caelum: t = soldier ? mon_soullesscaelum : MON_SOULLESS_OF_CAELUM; break;
      case nat_atlantis: t = soldier ? soldierkind(mon_soullessatlantis) : MON_SOULLESS_OF_ATLANTIS; break;
      case nat_duruv: t = soldier ? mon_soullessatlantis : MON_SOULLESS_OF_ATLANTIS; break;
      case nat_ctis: t = soldier ? soldierkind(mon_soullessctis) : MON_SOULLESS_OF_C_TIS; break;
      default: break;
    }
  }
  return t;
}

// 1 for the Soulless raised from the people's corpses.
int32_t soullesscorpse(int32_t mnr) {
  return mnr == MON_SOULLESS || mnr == MON_SOULLESS_GIANT || mnr == MON_SOULLESS_OF_CAELUM ||
         mnr == MON_SOULLESS_OF_ATLANTIS || mnr == MON_SOULLESS_OF_C_TIS;
}

// One of the six Longdead kinds, or a nation's own with nationchance percent.
int32_t longdeadtype(int32_t nation, int32_t nationchance) {
  int32_t t = mon_longdead + rnd(6);
  if (rnd(100) < nationchance) {
    if (nation == nat_jotunheim) {
      if (rnd(100) < 50) t = mon_longdeadjotun;
    } else if (nation == nat_rirar) {
      t = mon_longdeadrirar + rnd(2);
    } else if (nation == nat_ctis) {
      t = mon_longdeadctis + rnd(5);
    }
  }
  return t;
}

// The commander's unit, -1 when it has none.
static int32_t comunit(int32_t cnr) {
  const int32_t u = com[cnr].unr;
  return u >= 0 && u < maxunits ? u : -1;
}

// The other living communion masters in the commander's land.
int32_t commasters(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "commasters: bad cnr");
  const int32_t cu = comunit(cnr);
  if (cu < 0) return 0;
  const int32_t lnr = unit[cu].lnr;
  int32_t n = 0;
  rosterwalk walk(lnr);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    const unit_t& v = unit[u];
    if (u != cu && v.hp > 0 && v.lnr == lnr && (v.ben & ub_commaster)) n++;
  }
  return n;
}


// 1 when commander c (with a living unit in lnr of owner) takes part in a
// communion; self is the caster, who takes part as a mage without the state.
static bool member(int32_t c, int32_t lnr, int32_t owner, int32_t self) {
  const int32_t u = comunit(c);
  if (u < 0) return false;
  const unit_t& v = unit[u];
  if (v.hp <= 0 || v.lnr != lnr || v.owner != owner) return false;
  const bool communicant = v.type == MON_THEURG_COMMUNICANT;
  if (!communicant && !ismage(c)) return false;
  return communicant || (v.ben & ub_comslave) || c == self;
}

// The members of a master's communion, itself not counted; 0 for others.
int32_t commbrs(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "commbrs: bad cnr");
  const int32_t cu = comunit(cnr);
  if (cu < 0 || !(unit[cu].ben & ub_commaster)) return 0;
  const int32_t lnr = unit[cu].lnr, owner = unit[cu].owner;
  int32_t m = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (c != cnr && member(c, lnr, owner, -1)) m++;
  dbgprint("%s communion members %d\n", com[cnr].name, m);
  return m;
}

// The path levels a communion adds: one per doubling of its members from 2,
// at most 6; 0 for a path the commander lacks.
int32_t commbonus(int32_t cnr, int32_t path) {
  if (getpathlevel(cnr, path) < 1) return 0;
  const int32_t m = commbrs(cnr);
  if (m >= 64) return 6;
  if (m >= 32) return 5;
  if (m >= 16) return 4;
  if (m >= 8) return 3;
  if (m >= 4) return 2;
  if (m >= 2) return 1;
  return 0;
}

// Fatigue beyond 200 costs one hit point for every 50 it falls by.
static void overtire(int32_t unr, int64_t fatigue) {
  if (fatigue > 200) {
    while (fatigue > 200 && unit[unr].hp > 0) {
      fatigue -= 50;
      damage(unr, 1, ef_nonegate);
    }
    fatigue = 200;
  }
  unit[unr].fatigue = static_cast<int16_t>(std::max<int64_t>(fatigue, -32768));
}

// The caster alone tires and spends its action points; a communion shares the
// fatigue out by each member's level in the path and every member spends its
// action points. The number of members.
int32_t draincommunion(int32_t cnr, int32_t path, int32_t fatigue) {
  fatalif(cnr < 0 || cnr >= maxcoms, "draincommunion: bad cnr");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu >= maxunits, "draincommunion: bad unr");
  const int32_t m = commbrs(cnr);
  if (m == 0) {
    unit_t& v = unit[cu];
    v.fatigue = static_cast<int16_t>(std::min<int64_t>(200, static_cast<int64_t>(v.fatigue) + fatigue));
    v.ap = static_cast<int16_t>(v.ap - getmaxap(cu, 0));
    return 0;
  }
  dbgprint("Drain communion %d mbrs\n", m);
  const int32_t s = std::max(1, fatigue / m);
  const int32_t lvl = getpathlevel(cnr, path);
  const int32_t lnr = unit[cu].lnr, owner = unit[cu].owner;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!member(c, lnr, owner, cnr)) continue;
    const int32_t u = com[c].unr;
    const int32_t l = getpathlevel(c, path);
    int32_t add;
    if (l < lvl / 2) add = 4 * s;
    else if (l < lvl) add = 2 * s;
    else if (l == lvl) add = s;
    else add = std::max(1, s / 2);
    overtire(u, static_cast<int64_t>(unit[u].fatigue) + add);
    const int32_t full = getmaxap(u, 0);
    unit[u].ap = static_cast<int16_t>(std::max(unit[u].ap - full, 2 - full));
  }
  return m;
}

// The gem boost dialog of a ritual. Without a display it accepts what is
// offered: the cost and nothing more. Returns the gems put in, -1 cancelled.
static int32_t gemboostdialog(const char* line, int32_t put, int32_t left, int32_t limit,
                              const char* gem) {
  (void)line;
  (void)left;
  (void)limit;
  (void)gem;
  return put;
}

// The gems a ritual or spell is cast with, taken from the treasury when own
// is 0: the cost, or what the boost dialog adds; 0 for a holy spell, -1 when
// the gems are lacking (told) or the dialog was cancelled.
int32_t choosevis(int32_t cnr, int32_t spellnr, int32_t own) {
  fatalif(cnr < 0 || cnr >= maxcoms, "choosevis: bad cnr");
  const int32_t cu = com[cnr].unr;
  unitfatalif(cu < 0 || cu > highestunit, "choosevis: bad unr", cu);
  fatalif(spellnr < 0 || spellnr >= maxspells, "choosevis: bad spell");
  const spell_t& sp = spell[spellnr];
  const int32_t path = sp.path[0];
  int32_t cost = sp.fatiguecost / 100 + (getpathlevel(cnr, path) < sp.pathlevel[0] ? 1 : 0);
  if (path == path_holy) return 0;
  const bool gempath = path >= 0 && path <= path_blood;
  int32_t available, limit;
  if (own == 0) {
    const int32_t k = unit[cu].owner;
    available = gempath && k >= 0 && k < maxkingdoms ? kingdom[k].kgems[path] : 0;
    limit = 999;
  } else {
    available = !gempath ? 0 : path == path_blood ? nofslaves(cnr) : com[cnr].gems[path];
    limit = getpathlevel(cnr, path);
  }
  const bool ritual = sp.effect >= 10000;
  if (ritual && sp.school >= 0 && sp.school <= 6) {
    const int32_t c = getlandfeat(unit[cu].lnr, 60 + sp.school, 1, 0);
    cost -= c * cost / 100;
  }
  if (available < cost) {
    msgbox("You do not have enough\n magic gems to\n cast this spell");
    return -1;
  }
  int32_t put = cost;
  const int32_t e = sp.effect - 10000;
  if (!ritual || e == 81 || e == 82 || e == 85 || e == 30) {
    const char* line = "";
    if (ritual && e == 81) line = "Extra magic gems will make the enchantment harder to dispel";
    if (ritual && (e == 82 || e == 85))
      line = "Extra magic gems will make the enchantment last longer (one turn per gem)";
    if (ritual && e == 30) line = "Extra magic gems will increase the chance of a successful dispel";
    put = gemboostdialog(line, put, available - cost, limit, gempath ? gemname[path] : "");
    if (put < 0) return -1;
  }
  if (own == 0 && gempath) {
    const int32_t k = unit[cu].owner;
    kingdom[k].kgems[path] = static_cast<int16_t>(kingdom[k].kgems[path] - put);
  }
  return put;
}
