// The computer player's value of one ritual for one caster: its points, the
// gems it is cast with and its target province.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "battle/aftermath.h"
#include "battle/spellcast.h"
#include "battle/strength.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/squads.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "host/ai.h"
#include "host/airituals.h"
#include "host/rituals.h"

namespace {

// Families valued here beyond those named in host/rituals.h.
constexpr int32_t fam_seekingarrow = 40, fam_armystorm = 41, fam_curse = 42, fam_earthattack = 50;
constexpr int32_t fam_nightmare = 52, fam_vengeance = 53, fam_mindhunt = 57, fam_melancholia = 86;
constexpr int32_t fam_firesafar = 91, fam_beckoning = 94;

// A summons of damage below 0 brings this monster type.
constexpr int32_t defaultsummon = 193;
// Treasury gems of the first path from which a value grows in proportion.
constexpr int32_t richpath = 100;
// A summoned commander grows with each path whose treasury holds more.
constexpr int32_t commanderpathgems = 75, commanderpathdiv = 225;
// A global enchantment is worth at least this; its extra gems are rolled
// when the treasury holds this many more than the cost.
constexpr int32_t globalworth = 1000, globalextra = 50;
// Remote rituals: tries, and the populations the first tries insist on.
constexpr int32_t remotetries = 250, huntertries = 150;
constexpr int32_t firstpoptries = 10, firstpop = 750, laterpoptries = 25, laterpop = 500;
constexpr int32_t cheapremote = 1000;  // fatigue cost up to which a remote ritual rolls lower
// The blessings a caster may give itself.
constexpr int32_t twicebornmaxhp = 19, innersunmaxstr = 50;
constexpr int32_t nat_ctis = 5, nat_rirar = 8, nat_jotunheim = 12, nat_mictlan = 14;

// Nations 0..31 as a mask.
constexpr uint32_t nations(std::initializer_list<int32_t> ks) {
  uint32_t m = 0;
  for (const int32_t k : ks) m |= 1u << k;
  return m;
}
// Who may cast a global enchantment: exactly the nations of the mask, or
// everyone but them.
struct globalrule_t {
  int32_t ench;
  uint32_t mask;
  bool only;
};
constexpr globalrule_t globalrules[] = {
    {10, nations({0, 5, 6, 8, 10, 14}), true},  // Foul Air
    {16, nations({1, 8, 13}), true},            // Perpetual Storm
    {18, nations({1, 8, 13}), true},            // Wrath of the Sea
    {26, nations({0, 5, 8, 14}), false},        // Purgatory
    {28, 0, true},                              // Sea of Ice
    {29, nations({0, 5, 6, 8, 10, 14}), true},  // Burden of Time
    {41, nations({0, 5, 8, 16}), true},         // Second Sun
    {44, nations({7, 8, 11, 12}), true},        // Mirethorn
    {59, nations({1, 13, 17}), false},          // Thetis' Blessing: not under water
};

// 1 when nation knr may cast global enchantment d.
bool globalallowed(int32_t d, int32_t knr) {
  const uint32_t bit = knr >= 0 && knr < 32 ? 1u << knr : 0;
  for (const globalrule_t& r : globalrules)
    if (r.ench == d) return r.only ? (r.mask & bit) != 0 : (r.mask & bit) == 0;
  return true;
}

int64_t clamp32(int64_t v) { return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }

// Treasury gems of path p of kingdom knr; 0 for paths without gems.
int32_t treasurygems(int32_t knr, int32_t p) {
  if (knr < 0 || knr >= maxkingdoms || p < 0 || p >= 8) return 0;
  return kingdom[knr].kgems[p];
}

// The spell row named name, -1 none.
int32_t findspell(const char* name) {
  for (int32_t s = 0; s < maxspells; s++)
    if (spell[s].name && mystricmp(spell[s].name, name) == 0) return s;
  return -1;
}

// 1 when knr's spellbook holds spell s.
bool inbook(int32_t knr, int32_t s) {
  if (s < 0 || knr < 0 || knr >= maxkingdoms) return false;
  for (int32_t i = 0; i < spellbooklen && spellbook[knr][i] != -1; i++)
    if (spellbook[knr][i] == s) return true;
  return false;
}

// A commander made only to be measured: on leaving the scope its unit and
// commander slots hold what they held before and the table counters and
// randompathlevels are back.
class comprobe {
 public:
  // The slots newunit and newcom fill next (no allocation floor outside
  // battles).
  explicit comprobe(int32_t type)
      : oldunit(highestunit), oldcom(highestcom), oldpaths(randompathlevels),
        pu(freeunitslot()), pc(freecomslot()) {
    if (pu < maxunits) std::memcpy(&savedunit, &unit[pu], sizeof savedunit);
    if (pc < maxcoms) std::memcpy(&savedcom, &com[pc], sizeof savedcom);
    cnr = newcom(type, indepknr);
  }
  ~comprobe() {
    const int32_t u = cnr >= 0 ? com[cnr].unr : -1;
    if (pu < maxunits && (u == pu || std::memcmp(&unit[pu], &savedunit, sizeof savedunit) != 0)) {
      // The squad index files the slot under its old number again.
      std::memcpy(&unit[pu], &savedunit, sizeof savedunit);
      unit[pu].snr = -1;
      if (pu <= oldunit)
        setsnr(pu, savedunit.snr);
      else
        unit[pu].snr = savedunit.snr;
    } else if (u >= 0) {
      clearunit(u);
    }
    if (cnr >= 0) {
      if (cnr == pc)
        std::memcpy(&com[pc], &savedcom, sizeof savedcom);
      else
        clearcom(cnr);
    }
    highestunit = oldunit;
    highestcom = oldcom;
    randompathlevels = oldpaths;
  }
  comprobe(const comprobe&) = delete;
  comprobe& operator=(const comprobe&) = delete;
  int32_t cnr = -1;  // the probe, -1 none made

 private:
  int32_t oldunit, oldcom, oldpaths, pu, pc;
  unit_t savedunit{};
  com_t savedcom{};
};

// Points of summoning a commander of type m for nation knr (G the cost).
int64_t commandervalue(int32_t m, int32_t knr, int32_t g) {
  comprobe probe(m);
  if (probe.cnr < 0) return 0;
  const int32_t c = probe.cnr;
  int64_t s = int64_t(unitstr(com[c].unr)) - 3 * g + 10 + 25 * int64_t(getpathlevel(c, path_sum8)) +
              25 * int64_t(getpathlevel(c, path_unholy));
  for (int32_t q = 0; q < 8; q++) {
    const int32_t gems = treasurygems(knr, q);
    if (gems > commanderpathgems) s = clamp32(s + getpathlevel(c, q) * int64_t(gems) * s / commanderpathdiv);
  }
  return s;
}

// Points of blessing bit d on the caster, 0 when it may not have it.
int64_t blessingvalue(int32_t cnr, int32_t knr, uint32_t d) {
  const unit_t& u = unit[com[cnr].unr];
  const monster_t& m = monster[u.type];
  if (u.ben2 & d) return 0;
  if (d == ub2_autoreturn && (m.flags & (mf_immobile | mf_immortal))) return 0;
  if (d == ub2_twiceborn) {
    if (m.flags & (mf_immobile | mf_immortal | mf_undead | mf_inanimate)) return 0;
    if ((u.ben2 & ben2_god) && m.hp > twicebornmaxhp) return 0;
  }
  if (d == ub2_innersun) {
    if (knr == nat_ctis || knr == nat_rirar || knr == nat_jotunheim || knr == nat_mictlan) return 0;
    if (unitstr(com[cnr].unr) > innersunmaxstr) return 0;
  }
  if (d == ub2_twiceborn || d == ub2_autoreturn) return 25 * int64_t(getpathlevel(cnr, path_sum8)) - m.hp;
  return openroll(100);
}

// Up to tries draws of a hostile land that ok accepts; a draw finding none
// declares war. The land, 0 none.
template <class F>
int32_t findremote(int32_t knr, int32_t tries, F ok) {
  if (knr < 0 || knr >= maxplayers) return 0;
  for (int32_t i = 0; i < tries; i++) {
    const int32_t t = ai_randenemyland(knr);
    if (t < 1) {
      ai_declarewar(knr);
      continue;
    }
    if (ok(t, i)) return t;
  }
  return 0;
}

// A remote ritual that strikes or summons in the land: a populous one in the
// first tries.
int32_t strikeland(int32_t cnr, int32_t splnr, int32_t knr) {
  return findremote(knr, remotetries, [&](int32_t t, int32_t i) {
    const int32_t pop = land[t].population;
    if (i < firstpoptries && pop < firstpop) return false;
    if (i < laterpoptries && pop < laterpop) return false;
    return stc(cnr, splnr, t, 0) >= 0;
  });
}

// A remote ritual aimed at the commanders of the land's owner.
int32_t huntland(int32_t cnr, int32_t splnr, int32_t knr, int32_t e) {
  const int32_t mindburn = e == fam_mindhunt ? findspell("Mind Burn") : -1;
  const int32_t soulslay = e == fam_mindhunt ? findspell("Soul Slay") : -1;
  return findremote(knr, huntertries, [&](int32_t t, int32_t) {
    if (nbrofcoms(t, land[t].owner) < 1 || stc(cnr, splnr, t, 0) < 0) return false;
    if (e == fam_mindhunt) {
      if (!inbook(knr, mindburn)) return false;
      if (!inbook(knr, soulslay) && rnd(100) < 75) return false;
      const int32_t victim = randenmcom(t, knr, 0);
      return victim >= 0 && getpathlevel(victim, path_astral) < 1;
    }
    if (e == fam_vengeance) {
      const int32_t victim = randenmcom(t, knr, 0);
      return victim >= 0 && com[victim].kills > 0;
    }
    return true;
  });
}

bool strikefamily(int32_t e) {
  return e == fam_fararmy || e == fam_sendhorrors || e == fam_curse || e == fam_convert;
}

bool huntfamily(int32_t e) {
  switch (e) {
    case fam_seekingarrow: case fam_armystorm: case fam_snatch: case fam_earthattack:
    case fam_nightmare: case fam_vengeance: case fam_mindhunt: case fam_melancholia:
    case fam_firesafar: case fam_beckoning: return true;
    default: return false;
  }
}

}  // namespace

// The ritual's points by its family, scaled by the treasury's gems of its
// first path, with the gems and target the order would carry.
int32_t evallabspell(int32_t cnr, int32_t splnr, int32_t& gems, int32_t& target, int32_t& extra) {
  fatalif(cnr < 0 || cnr >= maxcoms || com[cnr].unr < 0 || com[cnr].unr >= maxunits,
          "evallabspell: bad cnr");
  fatalif(splnr < 0 || splnr >= maxspells, "evallabspell: bad spellnr");
  gems = target = extra = 0;
  const spell_t& sp = spell[splnr];
  const int32_t p = sp.path[0];
  if (sp.effect < ritualfirst || p < 0) return 0;
  const int32_t e = sp.effect - ritualfirst;
  const int32_t d = sp.damage;
  const int32_t g = ritcost(splnr);
  const int32_t k = scaledvalue(sp.nreff, getpathlevel(cnr, p));
  const unit_t& u = unit[com[cnr].unr];
  const int32_t knr = u.owner;
  const int32_t store = treasurygems(knr, p);
  int64_t v = 0;
  if (e == fam_summon) {
    v = std::max<int64_t>(1, int64_t(monsterstr(d < 0 ? defaultsummon : d)) * k - 3 * g - 15 + openroll(30));
    gems = g;
  } else if (e == fam_summoncom) {
    v = std::max<int64_t>(1, commandervalue(d < 0 ? defaultsummon : d, knr, g) - 15 + openroll(30));
    gems = g;
  } else if (e == fam_blessing) {
    v = blessingvalue(cnr, knr, static_cast<uint32_t>(d));
    gems = g;
  } else if (e == fam_globalench) {
    if (findench(d, -1, knr) < 0 && globalallowed(d, knr)) {
      gems = g;
      if (g + globalextra < store) gems += roll(globalextra);
      v = globalworth + openroll(100);
    }
  } else if (e == fam_ownench || e == fam_ownench1 || e == fam_ownench900) {
    if (findench(d, u.lnr, knr) < 0 && stc(cnr, splnr, u.lnr, 0) >= 0) {
      gems = g;
      // The extra gems of a lasting dome go no further than the treasury.
      if (e == fam_ownench) gems += std::min(openrollsum(6, 3), std::max(0, store - g));
      target = u.lnr;
      v = openroll(100);
    }
  } else if (strikefamily(e)) {
    const int32_t t = strikeland(cnr, splnr, knr);
    if (t > 0) {
      gems = g;
      target = t;
      v = openroll(sp.fatiguecost <= cheapremote ? 75 : 125);
    }
  } else if (huntfamily(e)) {
    const int32_t t = huntland(cnr, splnr, knr, e);
    if (t > 0) {
      gems = g;
      target = t;
      v = openroll(100);
    }
  }
  if (v > 0 && store > richpath) v = v * store / richpath;
  const int32_t value = static_cast<int32_t>(clamp32(v));
  dbgprint2("%s evaluating %s %dpts (%d vis)\n", com[cnr].name, sp.name, value, gems);
  return value;
}
