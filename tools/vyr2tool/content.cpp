// vyr2tool content: which reachable rows are still placeholders, and what each
// nation can recruit, at what cost and with what strength.
#include "tools/vyr2tool/content.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/tables.h"

namespace {

// Monster rows that rule code names by number.
const int rulerows[][2] = {
    {0, 0}, {2, 2}, {11, 13}, {17, 26}, {28, 40}, {42, 42}, {44, 50}, {53, 56}, {58, 61}, {73, 73}, {75, 75},
    {81, 82}, {85, 89}, {91, 99}, {102, 103}, {105, 105}, {107, 107}, {109, 112}, {115, 115}, {118, 119},
    {121, 126}, {128, 130}, {135, 145}, {147, 148}, {150, 150}, {156, 156}, {158, 160}, {163, 163}, {166,
    171}, {174, 179}, {182, 199}, {201, 208}, {210, 210}, {213, 213}, {215, 218}, {221, 221}, {226, 226},
    {228, 232}, {235, 235}, {239, 241}, {244, 245}, {250, 250}, {252, 252}, {255, 255}, {259, 260}, {263,
    263}, {265, 269}, {271, 274}, {277, 279}, {284, 287}, {291, 291}, {295, 295}, {297, 300}, {302, 321},
    {323, 330}, {335, 337}, {341, 341}, {344, 344}, {349, 357}, {359, 362}, {366, 366}, {368, 374}, {376,
    388}, {392, 392}, {394, 395}, {397, 403}, {406, 406}, {408, 413}, {415, 419}, {422, 423}, {426, 427},
    {429, 432}, {436, 438}, {440, 443}, {445, 446}, {449, 449}, {452, 463}, {465, 472}, {474, 475}, {484,
    484}, {486, 490}, {492, 501}, {505, 509}, {511, 512}, {514, 514}, {517, 524}, {528, 534}, {536, 550},
    {555, 558}, {560, 561}, {563, 574}, {576, 591}, {600, 601}, {603, 619}, {621, 622}, {625, 625}, {628,
    628}, {631, 631}, {633, 633}, {635, 637}, {641, 642}, {644, 653}, {655, 657}, {659, 664}, {668, 668},
    {671, 678}, {681, 684}, {686, 686}, {689, 689}, {691, 691}, {693, 697}, {699, 699}, {701, 701}, {712,
    723}, {730, 731}, {741, 743}, {750, 759}, {762, 762}, {766, 768}, {770, 780}, {782, 782}, {786, 786},
    {788, 788}, {792, 792}, {794, 794}, {797, 797}, {805, 805}, {810, 810}, {812, 812}, {815, 816}, {818,
    829}, {831, 836}, {843, 843}, {851, 851}, {857, 857}, {860, 861}, {863, 868}, {873, 874}, {878, 881},
    {892, 892}, {896, 896}, {900, 900}, {905, 912}, {914, 922}, {924, 924}, {927, 927}, {930, 930}, {932,
    934}, {936, 936}, {938, 938}, {942, 946}, {952, 982}, {984, 985}, {987, 987}, {992, 992}, {994, 997},
    {1005, 1009}, {1013, 1016}, {1021, 1021}, {1024, 1026}, {1028, 1028}, {1035, 1035}, {1058, 1058}, {1060,
    1060}, {1062, 1065}, {1067, 1067}, {1073, 1073}, {1084, 1084}, {1089, 1089}, {1093, 1093}
};

// Weapon rows that rule code names by number.
const int ruleweapons[] = {0,   4,   20,  21,  22,  23,  24,  25,  26,  27,  30,  38,  63,  68,  71,  85,  86,
                           92,  144, 152, 154, 167, 206, 209, 210, 211, 212, 213, 214, 215, 217, 240, 264, 271,
                           273, 291, 292, 346, 356, 358, 359, 360};

// Population types that the garrisons hand out.
bool usedpoptype(int n) {
  return (n >= 25 && n <= 39) || (n >= 41 && n <= 43) || (n >= 45 && n <= 65) || n == 72 || n == 73;
}

bool isunused(const char* name) { return strcmp(name, "Unused") == 0; }

// Ability kinds whose value is a monster number.
bool monab(int k) { return k == 139 || k == 143 || k == 146 || (k >= 164 && k <= 168) || (k >= 193 && k <= 196); }

// Feature kinds whose value is a monster number.
bool monfeat(int k) { return k == 11 || k == 12 || k == 29 || k == 30 || k == 51 || (k >= 90 && k <= 93 && k != 92); }

// Notes the first reason a monster row is reached.
void markmon(std::vector<std::string>& why, int m, const std::string& from) {
  if (m < 0 || m >= nbrofmonsters()) return;
  if (why[m].empty()) why[m] = from;
}

// Entries of a nation's recruitment list.
int reclistlen_of(int nat) {
  int n = 0;
  for (int i = 0; i < reclistlen && reclist[nat][i] != -1; i++) n++;
  return n;
}

// true when the type has a magic skill that is priestly (priest set) or
// not.
bool hasskill(int mnr, bool priest) {
  for (int i = 0; i < maxmagicskills && magicskill[i].mnr >= 0; i++) {
    if (magicskill[i].mnr != mnr || magicskill[i].level <= 0) continue;
    bool p = magicskill[i].path == 8 || magicskill[i].path == 9 || magicskill[i].path == 54;
    if (p == priest) return true;
  }
  return false;
}

// The type's magic skills as "path level" pairs.
std::string skills(int mnr) {
  std::string s;
  for (int i = 0; i < maxmagicskills && magicskill[i].mnr >= 0; i++) {
    if (magicskill[i].mnr != mnr || magicskill[i].level <= 0) continue;
    int p = magicskill[i].path;
    const char* pn = p <= 9 ? pathname[p] : p == 50 ? "any" : p == 51 ? "elemental" : p == 52 ? "sorcery" : "priest";
    char buf[48];
    snprintf(buf, sizeof buf, "%s%s %d", s.empty() ? "" : ", ", pn, magicskill[i].level);
    s += buf;
  }
  return s;
}

// The type's value of ability kind, 0 without it.
int getab(const monster_t& m, int kind) {
  for (int i = 0; i < 6; i++)
    if (m.speck[i] == kind) return m.specv[i];
  return 0;
}

}  // namespace

// A rough strength figure of a type for the reports: hit points, armour,
// skills, best melee and missile damage, morale and speed; at least 1.
int content_strength(int mnr) {
  if (mnr < 0 || mnr >= nbrofmonsters()) return 0;
  const monster_t& m = monster[mnr];
  int prot = m.prot, adef = 0;
  for (int a : m.armor) {
    if (a <= 0 || a >= shippedarmors) continue;
    prot += armor[a].prot;
    adef += armor[a].def;
  }
  int melee = m.str / 2, missile = -1;
  for (int w : m.weapon) {
    if (w <= 0 || w >= shippedweapons) continue;
    int d = weapon[w].dmg + ((weapon[w].flags & wf_str) ? m.str : 0);
    if (weapon[w].range == 0) {
      if (d > melee) melee = d;
    } else if (weapon[w].dmg > missile) {
      missile = weapon[w].dmg;
    }
  }
  int s = m.hp + 2 * prot + 2 * (m.att - 10) + 2 * (m.def + adef - 10) + melee + (m.mor - 10);
  if (missile >= 0) s += missile + m.prec - 10;
  // C++ division truncates toward zero, the authoring figure floors: the same for ap >= 12
  s += (m.ap - 12) / 2;
  return s < 1 ? 1 : s;
}

// Monster rows something reaches (rules, recruitment lists, features of
// nations, themes and sites, magic skills, unique names, abilities) that are
// still "Unused", appended to out with the first reason found.
static void monsterplaceholders(std::vector<std::string>& out) {
  int nm = nbrofmonsters();
  std::vector<std::string> why(nm);
  for (const auto& r : rulerows)
    for (int m = r[0]; m <= r[1]; m++) markmon(why, m, "named by a rule");
  for (int n = 0; n < maxnations; n++) {
    for (int i = 0; i < reclistlen && reclist[n][i] != -1; i++)
      markmon(why, reclist[n][i], "recruitment list " + std::to_string(n));
    for (int i = 0; i < 15; i++)
      if (monfeat(nation[n].featk[i])) markmon(why, nation[n].featv[i], "feature of nation " + std::to_string(n));
  }
  for (int s = 0; s < maxspecvyr && specvyr[s].points != -1; s++)
    for (int i = 0; i < 18; i++)
      if (monfeat(specvyr[s].featk[i])) markmon(why, specvyr[s].featv[i], "theme " + std::to_string(s));
  for (int s = 0; s < maxsites && site[s].path < siteendpath; s++)
    for (int i = 0; i < 5; i++)
      if (monfeat(site[s].featk[i])) markmon(why, site[s].featv[i], "site " + std::to_string(s));
  for (int i = 0; i < maxmagicskills && magicskill[i].mnr >= 0; i++) markmon(why, magicskill[i].mnr, "magic skill");
  for (int i = 0; i < maxuniquenames && uniquename[i].mnr >= 0; i++) markmon(why, uniquename[i].mnr, "unique name");
  for (int m = 0; m < nm; m++) {
    if (isunused(monster[m].name)) continue;
    for (int i = 0; i < 6; i++)
      if (monab(monster[m].speck[i])) markmon(why, monster[m].specv[i], "ability of monster " + std::to_string(m));
  }
  for (int m = 0; m < nm; m++)
    if (!why[m].empty() && isunused(monster[m].name)) out.push_back("monster " + std::to_string(m) + " (" + why[m] + ")");
}

// Weapon and armour rows reached by rules, monsters, items or a weapon's
// follow-up that are still "Unused", appended to out.
static void gearplaceholders(std::vector<std::string>& out) {
  const int nm = nbrofmonsters();
  std::vector<std::string> wwhy(shippedweapons), awhy(shippedarmors);
  for (int w : ruleweapons) wwhy[w] = "named by a rule";
  for (int m = 0; m < nm; m++) {
    for (int w : monster[m].weapon)
      if (w > 0 && w < shippedweapons && wwhy[w].empty()) wwhy[w] = "monster " + std::to_string(m);
    for (int a : monster[m].armor)
      if (a > 0 && a < shippedarmors && awhy[a].empty()) awhy[a] = "monster " + std::to_string(m);
  }
  for (int i = 1; i < maxitems && item[i].constlevel < itemendlevel; i++) {
    if (item[i].weapon > 0 && item[i].weapon < shippedweapons && wwhy[item[i].weapon].empty())
      wwhy[item[i].weapon] = "item " + std::to_string(i);
    if (item[i].armor > 0 && item[i].armor < shippedarmors && awhy[item[i].armor].empty())
      awhy[item[i].armor] = "item " + std::to_string(i);
  }
  for (int w = 0; w < shippedweapons; w++) {
    int n = weapon[w].next < 0 ? -weapon[w].next : weapon[w].next;
    if (!wwhy[w].empty() && n > 0 && n < shippedweapons && wwhy[n].empty()) wwhy[n] = "weapon " + std::to_string(w);
  }
  for (int w = 0; w < shippedweapons; w++)
    if (!wwhy[w].empty() && isunused(weapon[w].name)) out.push_back("weapon " + std::to_string(w) + " (" + wwhy[w] + ")");
  for (int a = 0; a < shippedarmors; a++)
    if (!awhy[a].empty() && isunused(armor[a].name)) out.push_back("armor " + std::to_string(a) + " (" + awhy[a] + ")");
}

// Every placeholder a game can reach: monsters, weapons and armours, then
// nations without name or recruits, empty population lists and unnamed forts.
std::vector<std::string> content_placeholders() {
  std::vector<std::string> out;
  monsterplaceholders(out);
  gearplaceholders(out);
  for (int n = 0; n <= 17; n++) {
    if (nation[n].name[0] == 0) out.push_back("nation " + std::to_string(n) + " (no name)");
    if (reclistlen_of(n) <= 1) out.push_back("recruitment " + std::to_string(n) + " (empty national list)");
  }
  for (int n = 25; n < maxnations; n++)
    if (usedpoptype(n) && reclistlen_of(n) <= 1) out.push_back("population type " + std::to_string(n) + " (empty list)");
  for (int f = 0; f < maxforts; f++)
    if (!fort[f].name || !fort[f].name[0]) out.push_back("fort " + std::to_string(f) + " (no name)");
  return out;
}

// One nation's recruits with cost, strength and tags, and which of
// commander, mage, priest, scout and sacred unit it lacks.
std::string content_nationreport(int nat) {
  std::string s;
  char buf[256];
  if (nat < 0 || nat >= maxnations) return s;
  snprintf(buf, sizeof buf, "nation %d %s\n", nat, nation[nat].name);
  s += buf;
  bool mage = false, priest = false, scout = false, sacred = false, cmdrs = false;
  bool iscmdr = false;
  for (int i = 0; i < reclistlen && reclist[nat][i] != -1; i++) {
    int m = reclist[nat][i];
    if (m == -2) {
      iscmdr = true;
      continue;
    }
    if (m < 0 || m >= nbrofmonsters()) continue;
    const monster_t& t = monster[m];
    std::string tags;
    if (t.flags & mf_holy) {
      tags += " sacred";
      sacred = true;
    }
    if (iscmdr) {
      cmdrs = true;
      if (hasskill(m, false)) mage = true, tags += " mage";
      if (hasskill(m, true)) priest = true, tags += " priest";
      if (getab(t, 213)) tags += " assassin";
      if (getab(t, 214)) tags += " spy";
      if ((t.flags & mf_stealthy) && !getab(t, 213) && !getab(t, 214)) scout = true, tags += " scout";
      std::string sk = skills(m);
      if (!sk.empty()) tags += " (" + sk + ")";
    }
    snprintf(buf, sizeof buf, "  %-9s %4d %-28s gold %3d res %3d strength %3d%s\n", iscmdr ? "commander" : "unit", m,
             t.name, t.gcost, t.rcost, content_strength(m), tags.c_str());
    s += buf;
  }
  std::string missing;
  if (!cmdrs) missing += " commander";
  if (!mage) missing += " mage";
  if (!priest) missing += " priest";
  if (!scout) missing += " scout";
  if (!sacred) missing += " sacred";
  s += missing.empty() ? "  complete\n" : "  lacks:" + missing + "\n";
  return s;
}

// vyr2tool content: the placeholders (exit 1 when any) or the nation
// reports; 2 for usage.
int tool_content(int argc, char** argv) {
  if (argc >= 2 && strcmp(argv[1], "--placeholders") == 0) {
    std::vector<std::string> p = content_placeholders();
    for (const std::string& l : p) printf("%s\n", l.c_str());
    return p.empty() ? 0 : 1;
  }
  if (argc >= 2 && strcmp(argv[1], "--report") == 0) {
    for (int n = 0; n <= 17; n++) printf("%s\n", content_nationreport(n).c_str());
    return 0;
  }
  fprintf(stderr, "usage: vyr2tool content --placeholders | --report\n");
  return 2;
}
