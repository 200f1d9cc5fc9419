// Scouting reports: who reports on which foreign land, and what a report says.
#include "host/scouting.h"

#include <cstdio>
#include <cstring>

#include "battle/noncombat.h"
#include "battle/strength.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/movement.h"
#include "host/phases.h"

namespace {

// Abilities and enchantments the reports read.
constexpr int32_t ab_spy = 214;
constexpr int32_t ench_eyesofgod = 15, ench_farsight = 36, ench_astralprojection = 37;
// The nation whose priestesses scry where its Vyrlance rules.
constexpr int32_t priestessnation = 6;

// What a report shows: the local defence below this inaccuracy, the magic
// sites below the other.
constexpr int32_t defencelimit = 45, sitelimit = 11;
// Local defence bands.
constexpr int32_t defencefew = 6, defencegood = 20;
// The count is rounded to tens above this.
constexpr int32_t roundabove = 10;

// What the army picture is made of.
constexpr int32_t maxgroups = 49, maxmain = 5;
constexpr int32_t hugesize = 3, hugechance = 15;   // size above 3; rnd(100) < size x 15
constexpr int32_t powerfulfrom = 100;              // scoutvalue above 100; rnd(200) < value
constexpr int32_t flyingfrom = 1;                  // rnd(100) < count x value
constexpr int32_t commanderdie = 30;               // rnd(30) > q names the commander
constexpr int32_t radiatesabove = 100;

// A group of seen units with one monster name.
struct group_t {
  const char* name;
  int32_t type;    // its first unit's type
  int32_t count;
  int32_t first;   // its first unit
};

// 1 when land lnr is foreign to nation knr: knr does not both own it and
// hold its fortress.
int32_t foreign(int32_t lnr, int32_t knr) {
  return !(land[lnr].owner == knr && land[lnr].fortholder == knr);
}

// 1 when knr's Vyrlance rules land lnr.
int32_t vyrrules(int32_t lnr, int32_t knr) {
  return land[lnr].vyrowner == knr && land[lnr].vyrstrength > 0;
}

// 1 for a human nation 0..16.
int32_t humannation(int32_t knr) {
  return knr >= 0 && knr < maxplayers && kingdom[knr].controller == ctl_human;
}

// The estimate of a true count n at inaccuracy q: off by up to q percent
// and rounded to tens above ten; exact at 0.
int32_t estimate(int32_t n, int32_t q) {
  if (q <= 0) return n;
  n += ((rnd(200) - 100) * n * q) / 10000;
  if (n > roundabove) n = (n + 5) / 10 * 10;
  return n;
}

// What the observer sees of an army: its groups, its best commander and the
// groups that catch the eye. -1 in every pick that found nothing.
struct sighting_t {
  group_t groups[maxgroups];
  int32_t ngroups = 0;
  int32_t mains[maxmain];
  int32_t nmains = 0;
  int32_t huge = -1, powerful = -1, flying = -1;
  int32_t cnr = -1;      // the most powerful commander
  int32_t value = 0;     // its value
  int32_t type = -1;     // its unit's type

  int32_t ismain(int32_t g) const {
    for (int32_t i = 0; i < nmains; i++)
      if (mains[i] == g) return 1;
    return 0;
  }
  // 1 when group g is of the commander's type.
  int32_t ofcommander(int32_t g) const { return g >= 0 && groups[g].type == type; }
};

// Groups h's living combatants in lnr by monster name (at most maxgroups
// names) and finds the commander with the highest strength and magic.
void collect(sighting_t& s, int32_t lnr, int32_t h) {
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& un = unit[u];
    if (un.hp < 1 || un.lnr != lnr || un.owner != h) continue;
    fatalif(un.type < 0, "asi: bad uni type");
    if (monster[un.type].flags & mf_illusion) continue;
    if (noncombatant(u)) continue;
    const char* name = monster[un.type].name;
    int32_t g = 0;
    while (g < s.ngroups && std::strcmp(s.groups[g].name, name) != 0) g++;
    if (g < s.ngroups) {
      s.groups[g].count++;
    } else if (s.ngroups < maxgroups) {
      s.groups[s.ngroups++] = group_t{name, un.type, 1, u};
    }
    if (un.cnr >= 0 && un.cnr < maxcoms) {
      const int32_t v = unitstr(u) + 10 * getpathlevel(un.cnr, path_sum10);
      if (s.cnr < 0 || v > s.value) {
        s.cnr = un.cnr;
        s.value = v;
        s.type = un.type;
      }
    }
  }
}

// The main groups (the k-th the largest not yet picked above 2k + 1 units),
// then the huge, the powerful and the flying group, each by its own die.
void pick(sighting_t& s) {
  for (int32_t k = 0; k < maxmain; k++) {
    int32_t best = -1;
    for (int32_t g = 0; g < s.ngroups; g++) {
      if (s.ismain(g) || s.groups[g].count <= 2 * k + 1) continue;
      if (best < 0 || s.groups[g].count > s.groups[best].count) best = g;
    }
    if (best < 0) break;
    s.mains[s.nmains++] = best;
  }
  int32_t bestsize = hugesize;
  for (int32_t g = 0; g < s.ngroups; g++) {
    const int32_t size = monster[s.groups[g].type].size;
    if (size > bestsize && rnd(100) < size * hugechance) {
      s.huge = g;
      bestsize = size;
    }
  }
  int32_t bestvalue = powerfulfrom;
  for (int32_t g = 0; g < s.ngroups; g++) {
    const int32_t v = scoutvalue(s.groups[g].first);
    if (v > bestvalue && rnd(200) < v) {
      s.powerful = g;
      bestvalue = v;
    }
  }
  bestvalue = flyingfrom;
  for (int32_t g = 0; g < s.ngroups; g++) {
    if (g == s.powerful || g == s.huge) continue;
    const int32_t v = scoutvalue(s.groups[g].first);
    if (v > bestvalue && rnd(100) < s.groups[g].count * v && canfly(s.groups[g].first)) {
      s.flying = g;
      bestvalue = v;
    }
  }
}

// The picture of a force of one unit.
void describeone(int32_t m, const sighting_t& s) {
  if (s.cnr >= 0 && s.ofcommander(s.powerful)) {
    const char* name = com[s.cnr].name;
    t2msg(m, "The enemy force appears to consist of only %s the %s. But %s appears to be very powerful none then less. ",
          name, monster[s.type].name, name);
  } else if (s.ngroups > 0) {
    t2msg(m, "The enemy force appears to consist of a single %s. ", s.groups[0].name);
  }
}

// The picture of an army: its main troops, what caught the eye and who
// commands it.
void describearmy(int32_t m, const sighting_t& s, int32_t q) {
  char plural[pluralnamelen];
  if (s.nmains > 0) t2msg(m, "The army consists of mainly ");
  for (int32_t i = 0; i < s.nmains; i++) {
    const char* sep = ", ";
    if (i == maxmain - 1 || i + 1 >= s.nmains) {
      sep = ". ";
    } else if (i == maxmain - 2 || i + 2 >= s.nmains) {
      sep = " and ";
    }
    t2msg(m, "%s%s", pluralname(10, s.groups[s.mains[i]].name, plural), sep);
  }
  if (s.huge >= 0 && !s.ismain(s.huge) && !s.ofcommander(s.huge)) {
    const group_t& g = s.groups[s.huge];
    if (g.count == 1) {
      t2msg(m, "A huge %s was seen towering over the army. ", g.name);
    } else {
      t2msg(m, "%d huge %s were seen towering over the army. ", g.count, pluralname(g.count, g.name, plural));
    }
  }
  if (s.powerful >= 0 && !s.ismain(s.powerful) && s.powerful != s.huge && !s.ofcommander(s.powerful))
    t2msg(m, "A %s was also seen in the army, it radiated power. ", s.groups[s.powerful].name);
  if (s.flying >= 0 && !s.ismain(s.flying) && !s.ofcommander(s.flying)) {
    const group_t& g = s.groups[s.flying];
    if (g.count == 1) {
      t2msg(m, "Sometimes a %s could be seen flying over the army camp. ", g.name);
    } else {
      t2msg(m, "Several %s could also be seen flying over the army camp. ", pluralname(g.count, g.name, plural));
    }
  }
  if (s.cnr >= 0 && (rnd(commanderdie) > q || s.ofcommander(s.powerful)) && com[s.cnr].unr >= 0) {
    if (s.value <= radiatesabove) {
      t2msg(m, "The army appears to be commanded by %s the %s. ", com[s.cnr].name, monster[s.type].name);
    } else {
      t2msg(m, "The army appears to be commanded by %s the %s who radiates power. ", com[s.cnr].name,
            monster[s.type].name);
    }
  }
}

// The land's local defence, its fortress and its known sites.
void describeland(int32_t m, int32_t lnr, int32_t knr, int32_t q) {
  const land_t& l = land[lnr];
  if (l.owner >= 0 && l.owner < maxplayers && q < defencelimit) {
    if (l.defence == 0) {
      t2msg(m, "\n\nThe province has not organized any local defence. ");
    } else if (l.defence < defencefew) {
      t2msg(m, "\n\nThe local defence of this province only consists of one officer and a few loyal henchmen. ");
    } else if (l.defence < defencegood) {
      t2msg(m, "\n\nThe local defence of this province appears to be quite well organized. ");
    } else {
      t2msg(m, "\n\nThe local defence of this province appears to be exceptionally strong and well organized. ");
    }
  }
  if (l.fort > 0 && l.fortholder != knr) {
    fatalif(l.fort >= maxforts, "addscoutinfo: bad fort");
    const char* name = fort[l.fort].name;
    if (l.fortholder == l.owner) {
      t2msg(m, "\n\nThere is a %s located in this province. The %s must be sieged and conquered if we are to take full control of this province. ",
            name, name);
    } else {
      t2msg(m, "\n\nThe army is besieging a %s. ", name);
    }
  }
  if (q < sitelimit) {
    for (int32_t i = 0; i < landsites; i++) {
      if (!l.knownfeature[i] || l.sites[i] <= 0) continue;
      fatalif(l.sites[i] >= maxsites, "addscoutinfo: bad site");
      t2msg(m, "The extraordinary %s is located here. ", site[l.sites[i]].name);
    }
  }
}

// One report: its message, its title line and its text.
void report(int32_t knr, int32_t lnr, int32_t q, const char* title, const char* who) {
  const int32_t m = scoutmsg(knr, lnr, q);
  if (m < 0) return;
  if (who) {
    t2msg(m, title, who, land[lnr].name);
  } else {
    t2msg(m, title, land[lnr].name);
  }
  addscoutinfo(m, lnr, knr, q);
}

}  // namespace

// The nation's old report on the land when less accurate, emptied; else a new one.
int32_t scoutmsg(int32_t knr, int32_t lnr, int32_t q) {
  fatalif(knr < 0 || knr >= maxplayers, "scoutmsg: bad player");
  fatalif(lnr < 0 || lnr >= maxlands, "scoutmsg: bad lnr");
  int32_t m = sctmsg(knr, static_cast<uint32_t>(lnr));
  if (m >= 0) {
    if (static_cast<int64_t>(msg[m].mquality) <= q) return -1;
    msg[m].text[0] = 0;
  } else {
    m = newmsg(-1, knr, msg_scout, lnr);
    if (m < 0) return -1;
  }
  msg[m].mquality = static_cast<uint32_t>(q);
  return m;
}

// The count, the army picture and the land's defences, as seen by knr.
void addscoutinfo(int32_t m, int32_t lnr, int32_t knr, int32_t q) {
  fatalif(lnr < 0 || lnr >= maxlands, "addscoutinfo: bad lnr");
  fatalif(knr < 0 || knr >= maxplayers, "addscoutinfo: bad player");
  const int32_t h = land[lnr].owner == knr ? land[lnr].fortholder : land[lnr].owner;

  const int32_t n = estimate(mc(-1, lnr, h, 0), q);
  if (m >= 0 && m < maxmsgs) msg[m].mthird = static_cast<uint32_t>(n);

  if (n >= 1) {
    if (q == 0) {
      t2msg(m, "The province contains %d hostile units. ", n);
    } else if (n == 1) {
      t2msg(m, "The province seems to contain only one hostile unit. ");
    } else {
      t2msg(m, "The province contains about %d hostile units. ", n);
    }
    sighting_t s;
    collect(s, lnr, h);
    pick(s);
    if (n == 1) {
      describeone(m, s);
    } else {
      describearmy(m, s, q);
    }
  } else {
    t2msg(m, "The province is free from hostile military units. ");
  }
  describeland(m, lnr, knr, q);
}

// Hit points, doubled for an ethereal type, plus awe, fear and a
// commander's magic in the eight gem paths.
int32_t scoutvalue(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "scoutvalue: bad unr");
  const unit_t& u = unit[unr];
  fatalif(u.type < 0 || u.type >= maxmonsters, "scoutvalue: bad type");
  int32_t v = u.hp;
  if (monster[u.type].flags & mf_ethereal) v *= 2;
  v += 5 * getunitfx(unr, ab_awe, 0);
  v += 10 * getunitfx(unr, ab_fear, 1);
  if (u.cnr >= 0) v += 15 * getpathlevel(u.cnr, path_sum8);
  return v;
}

// Phase 40: every nation's reports on the foreign lands it observes, the
// most accurate source kept per land.
void host_spy() {
  dbgprint2("host: spy\n");

  dbgprint2("  godeye\n");
  const int32_t eyes = findench(ench_eyesofgod, -1, -1);
  if (eyes >= 0) {
    const int32_t k = ench[eyes].eowner;
    if (k >= 0 && k < maxplayers) {
      for (int32_t l = 1; l <= highestland && l < maxlands; l++)
        if (foreign(l, k) && vyrrules(l, k)) report(k, l, sq_exact, "The Eyes of God have looked at %s.\n\n", nullptr);
    }
  }

  dbgprint2("  priestesses\n");
  if (kingdom[priestessnation].controller == ctl_human) {
    for (int32_t l = 1; l <= highestland && l < maxlands; l++)
      if (foreign(l, priestessnation) && vyrrules(l, priestessnation))
        report(priestessnation, l, sq_priest, "The priestesses have scryed upon %s.\n\n", nullptr);
  }

  dbgprint2("  neighbour\n");
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    const int32_t k = land[l].owner;
    if (!humannation(k)) continue;
    for (int32_t i = 0; i < landnbrs && landgeo[l].nbrs[i] != 0; i++) {
      const int32_t nb = landgeo[l].nbrs[i];
      fatalif(nb < 0 || nb >= maxlands, "host_spy: bad neighbour");
      if (land[nb].owner != k)
        report(k, nb, sq_border, "This is what we know about the military strength of %s.\n\n", nullptr);
    }
  }

  dbgprint2("  scrying\n");
  for (int32_t e = 0; e <= highestench && e < maxench; e++) {
    const ench_t& en = ench[e];
    if (en.espell != ench_farsight && en.espell != ench_astralprojection) continue;
    const int32_t k = en.eowner;
    if (en.eland <= 0 || en.eland >= maxlands || k < 0 || k >= maxplayers) continue;
    if (foreign(en.eland, k)) report(k, en.eland, sq_exact, "You are scrying at %s\n\n", nullptr);
  }

  dbgprint2("  scout/spy\n");
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].hp < 1) continue;
    const int32_t l = unit[u].lnr, k = unit[u].owner;
    if (l <= 0 || l >= maxlands || !humannation(k) || !foreign(l, k)) continue;
    const int32_t spy = getitemfx(c, ab_spy, 0) > 0;
    if (!spy && land[l].owner == k) continue;
    dbgprint("  %s scouting in (%d)%s\n", com[c].name, l, land[l].name);
    if (spy) {
      report(k, l, sq_spy, "A report from %s who is spying in %s\n\n", com[c].name);
    } else {
      report(k, l, sq_scout, "A report from %s who is scouting in %s\n\n", com[c].name);
    }
  }

  dbgprint2("  sieging\n");
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    const int32_t k = land[l].fortholder;
    if (humannation(k) && land[l].owner != k)
      report(k, l, sq_siege, "This is what we know about the army that is besieging us in %s.\n\n", nullptr);
  }
}

// ---- wording -------------------------------------------------------------------

namespace {

// Titles whose noun before "of" takes the plural, in the order they are tried.
constexpr const char* pluraltitles[] = {
    "Knight of", "Arch Bishop of", "Commander of", "Daughter of", "Initiate of", "Acolyte of", "Warden of",
    "Bishop of", "Mother of",      "Master of",    "Wizard of",   "Fiend of",    "Crone of",   "Slave of",
    "Queen of",  "Angel of",       "King of",      "Lord of",     "Adept of",
};
constexpr const char* samepluraltitle = "Soulless of";
// A title keeps at most this much of the rest of the name.
constexpr int32_t titlerest = 80;

// 1 when name is longer than prefix and starts with it.
int32_t hastitle(const char* name, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return std::strlen(name) > n && std::strncmp(name, prefix, n) == 0;
}

// 1 when name is longer than suffix and ends with it.
int32_t hasending(const char* name, const char* suffix) {
  const size_t n = std::strlen(name), s = std::strlen(suffix);
  return n > s && std::strcmp(name + n - s, suffix) == 0;
}

// name without its last cut characters, then tail.
char* replaceending(const char* name, int32_t cut, const char* tail, char* buf) {
  const int32_t keep = static_cast<int32_t>(std::strlen(name)) - cut;
  std::snprintf(buf, pluralnamelen, "%.*s%s", keep, name, tail);
  return buf;
}

// The female flag of the unit's type; 0 for a negative unit or type.
int32_t female(int32_t unr, const char* what) {
  fatalif(unr >= maxunits, what);
  if (unr < 0) return 0;
  const int32_t t = unit[unr].type;
  if (t < 0) return 0;
  fatalif(t >= maxmonsters, what);
  return (monster[t].flags & mf_female) != 0;
}

// 1 when the word starts with a vowel of either case.
int32_t vowelfirst(const char* word) { return word && word[0] && std::strchr("aeiouAEIOU", word[0]); }

}  // namespace

// The first matching rule: the titles, then the exceptions, then the endings.
char* pluralname(int32_t count, const char* name, char* buf) {
  if (count == 1) {
    std::snprintf(buf, pluralnamelen, "%s", name);
    return buf;
  }
  for (const char* title : pluraltitles) {
    if (!hastitle(name, title)) continue;
    const int32_t noun = static_cast<int32_t>(std::strlen(title)) - 3;  // before " of"
    std::snprintf(buf, pluralnamelen, "%.*ss of%.*s", noun, title, titlerest, name + std::strlen(title));
    return buf;
  }
  if (hastitle(name, samepluraltitle)) return replaceending(name, 0, "", buf);
  if (std::strcmp(name, "Man at Arms") == 0) {
    std::snprintf(buf, pluralnamelen, "Men at Arms");
    return buf;
  }
  if (hasending(name, "less")) return replaceending(name, 0, "", buf);
  if (hasending(name, "ess")) return replaceending(name, 0, "es", buf);
  if (hasending(name, "man")) return replaceending(name, 3, "men", buf);
  if (hasending(name, "Man")) return replaceending(name, 3, "Men", buf);
  if (hasending(name, "lf")) return replaceending(name, 2, "lves", buf);
  if (hasending(name, "y")) return replaceending(name, 1, "ies", buf);
  if (hasending(name, "s")) return replaceending(name, 0, "", buf);
  return replaceending(name, 0, "s", buf);
}

const char* HeShe(int32_t unr) { return female(unr, "HeShe: bad unr") ? "She" : "He"; }
const char* heshe(int32_t unr) { return female(unr, "heshe: bad unr") ? "she" : "he"; }
const char* hisher(int32_t unr) { return female(unr, "hisher: bad unr") ? "her" : "his"; }
const char* himher(int32_t unr) { return female(unr, "himher: bad unr") ? "her" : "him"; }

const char* indefart_cap(const char* word) { return vowelfirst(word) ? "An" : "A"; }
const char* indefart(const char* word) { return vowelfirst(word) ? "an" : "a"; }

const char* waswere(int32_t count) { return count == 1 ? "was" : "were"; }
