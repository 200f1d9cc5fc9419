// The magic content: spells, rituals, items, sites, events, themes, magic
// skills and epithets hold together as the rules read them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/create.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"

namespace {

// A null name counts as no match, so rows without a name can be passed in.
bool startswith(const char* s, const char* prefix) {
  return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}
// The number of rows before the "end" row, a null name or the table's limit, so loops that stay
// below it never meet a null name.
int32_t spellcount() {
  int32_t i = 0;
  while (i < maxspells && spell[i].name && std::strcmp(spell[i].name, "end") != 0) i++;
  return i;
}
// Row 0 is not looked at, and the result is the index of the end row. Loops therefore run from 1
// to below it: a result of 5 means items 1 to 4.
int32_t itemcount() {
  int32_t i = 1;
  while (i < maxitems && item[i].name && item[i].constlevel < itemendlevel) i++;
  return i;
}
// Unlike the other two, this table is ended by its path field alone; row 0 is counted.
int32_t sitecount() {
  int32_t i = 0;
  while (i < maxsites && site[i].path < siteendpath) i++;
  return i;
}
// Schools 0 to 6 at levels 1 to 9. Level 0 spells, the divine school 7 and the national spells,
// whose school is -2, all fall outside.
bool researchable(int32_t s) {
  return spell[s].school >= 0 && spell[s].school <= 6 && spell[s].researchlevel >= 1 &&
         spell[s].researchlevel <= 9;
}
// The range is tested before the name, so end marks and special values such as -1 and -2 give
// false without touching the table.
bool realmonster(int32_t m) { return m >= 0 && m < nbrofmonsters() && std::strcmp(monster[m].name, "Unused") != 0; }

// The highest fixed level of every path (0..9) among a nation's recruitable
// commanders; random paths count as one more level in every path they can roll.
std::vector<int32_t> nationpaths(int32_t n) {
  // Each entry is a maximum and not a sum: commanders with levels 2 and 3 in one path give 3. Two
  // entries may come from different commanders.
  std::vector<int32_t> best(10, 0);
  bool commanders = false;
  for (int32_t i = 0; i < reclistlen && reclist[n][i] != -1; i++) {
    const int32_t m = reclist[n][i];
    // The entry -2 divides the list: types before it are skipped, and those after it are the
    // commanders. In a list of 12, 30, -2, 45, -1 only type 45 is looked up.
    if (m == -2) {
      commanders = true;
      continue;
    }
    if (!commanders || m < 0) continue;
    // The search goes on after a match, because a type has one row for each path it holds.
    for (int32_t k = 0; k < maxmagicskills && magicskill[k].mnr >= 0; k++) {
      if (magicskill[k].mnr != m) continue;
      const int32_t p = magicskill[k].path, l = magicskill[k].level;
      if (p <= 9) best[p] = std::max(best[p], l);
      // Path code 54 counts toward path 8. Other codes above 9 add nothing to the result.
      if (p == 54) best[8] = std::max(best[8], l);
    }
  }
  return best;
}

}  // namespace

// Anything a rule, research, a forge, a search or an event roll can reach must
// be real content, not an inert filler row.
TEST(MagicContent, NoReachablePlaceholderRows) {
  // Offenders are gathered into one string, so a single run names them all instead of stopping at
  // the first.
  std::ostringstream left;
  // A filler spell passes only when it is out of reach in both ways: school -1 and no first path.
  for (int32_t s = 0; s < spellcount(); s++)
    if (startswith(spell[s].name, "Unused spell") && (spell[s].school != -1 || spell[s].path[0] >= 0))
      left << "spell " << s << "; ";
  for (int32_t i = 1; i < itemcount(); i++)
    if (startswith(item[i].name, "Unused item") && item[i].constlevel < 6) left << "item " << i << "; ";
  // The low eight flag bits are the terrains a site can stand in. A filler site with none of them
  // set cannot be placed.
  for (int32_t i = 0; i < sitecount(); i++)
    if (startswith(site[i].name, "Unused site") && (site[i].flags & 0xff) != 0) left << "site " << i << "; ";
  for (int32_t i = 0; i < maxevents && event[i].cls != 0; i++)
    if (event[i].text && std::strcmp(event[i].text, "(unused)") == 0) left << "event " << i << "; ";
  for (int32_t i = 0; i < maxmagicskills && magicskill[i].mnr >= 0; i++)
    if (magicskill[i].level < 1) left << "magicskill " << i << "; ";
  for (int32_t i = 0; i < maxepitets && epitet[i].text && std::strcmp(epitet[i].text, "end") != 0; i++)
    if (std::strcmp(epitet[i].text, "(unused)") == 0) left << "epitet " << i << "; ";
  for (int32_t i = 1; i < 47; i++)
    if (std::strcmp(specvyr[i].name, ".") == 0 && specvyr[i].points != -2) left << "specvyr " << i << "; ";
  EXPECT_EQ(left.str(), "") << "placeholder rows still reachable";
}

TEST(MagicContent, EverySchoolHasEveryResearchLevel) {
  // Column 0 stays unused, since researchable admits levels 1 to 9 only. The same check keeps both
  // indexes inside the array.
  bool have[7][10] = {};
  for (int32_t s = 0; s < spellcount(); s++)
    if (researchable(s)) have[spell[s].school][spell[s].researchlevel] = true;
  for (int32_t sc = 0; sc < 7; sc++)
    for (int32_t l = 1; l <= 9; l++) EXPECT_TRUE(have[sc][l]) << schoolname[sc] << " level " << l;
}

// Each path a nation's mages and priests hold has a spell they can learn and
// cast: a researchable one for the eight magic paths, a divine one for priests.
TEST(MagicContent, EveryNationCanCastInEachOfItsPaths) {
  for (int32_t n = 0; n < 18; n++) {
    const std::vector<int32_t> best = nationpaths(n);
    const bool sea = n == 1 || n == 13 || n == 17;
    for (int32_t p = 0; p < 10; p++) {
      if (best[p] == 0) continue;
      bool ok = false;
      for (int32_t s = 0; s < spellcount() && !ok; s++) {
        const spell_t& x = spell[s];
        // Spells that need a second path are passed over, so the spell found asks for nothing but
        // path p at a level the nation has.
        if (x.path[0] != p || x.pathlevel[0] > best[p] || x.path[1] >= 0) continue;
        // Paths 0 to 7 need a researchable spell, while 8 and 9 need one of the divine school 7.
        ok = (p <= 7) ? researchable(s) : (x.school == 7);
        // the underwater nations cast under water
        if (sea && !(x.flags & 0x800000u)) ok = false;
      }
      EXPECT_TRUE(ok) << nation[n].name << " has no spell in path " << pathname[p] << " at level " << best[p];
    }
  }
}

// A nation that researches everything holds its default book, the divine
// spells, its national spells and every researchable spell: under 600 entries.
TEST(MagicContent, NoBookOverflowsWhenEverythingIsLearned) {
  setfatalcatch(1);
  for (int32_t k = 0; k < 17; k++) {
    // An end mark in the first entry empties the book, so that defspellbook starts from nothing.
    spellbook[k][0] = -1;
    defspellbook(k);
    for (int32_t s = 0; s < spellcount(); s++)
      if (researchable(s)) addtospellbook(s, k);
    // The length check comes first, so a book filled to its last entry without an end mark is not
    // read past its end.
    int32_t len = 0;
    while (len < spellbooklen && spellbook[k][len] != -1) len++;
    EXPECT_LE(len, 599) << k;
    // The books are shared by the whole program; this one is emptied again so that later tests do
    // not find it full.
    spellbook[k][0] = -1;
  }
  setfatalcatch(0);
}

// The order of the spell table matters here: the first row of each path that asks for level 1 or
// more must be a battle spell of research level 0. Putting another spell of that path ahead of it
// changes which row is tested.
TEST(MagicContent, DefaultBookHasALevelZeroSpellOfEachPath) {
  for (int32_t p = 0; p < 8; p++) {
    int32_t first = -1;
    for (int32_t s = 0; s < spellcount() && first < 0; s++)
      if (spell[s].path[0] == p && spell[s].pathlevel[0] >= 1) first = s;
    ASSERT_GE(first, 0) << p;
    EXPECT_EQ(spell[first].researchlevel, 0) << spell[first].name;
    EXPECT_LT(spell[first].effect, 10000) << spell[first].name;
  }
}

TEST(MagicContent, RitualFamiliesHoldTheirCountsAndFields) {
  int32_t summons = 0, commanders = 0, globals = 0;
  for (int32_t s = 0; s < spellcount(); s++) {
    const spell_t& x = spell[s];
    // Rituals carry their effect number plus 10000, and smaller values are battle spells. An
    // effect of 10021 gives 21 below: it is counted under commanders and its damage field is
    // checked as a monster number.
    if (x.effect < 10000) continue;
    EXPECT_GE(x.path[0], 0) << x.name;
    const int32_t e = x.effect - 10000;
    if (e == 1) summons++;
    if (e == 21) commanders++;
    if (e == 81) globals++;
    // Types summoned by number must be real monsters; -1 and -2 are the dead.
    if (e == 1 || e == 21 || e == 37 || e == 38 || e == 93 || e == 62 || e == 50) {
      if (x.damage >= 0) {
        EXPECT_TRUE(realmonster(x.damage)) << x.name;
      } else {
        EXPECT_TRUE(x.damage == -1 || x.damage == -2) << x.name;
      }
    }
    // The meaning of the damage field depends on the effect, so each family has its own range. For
    // effect 63 it is a fort number, where 0 is not allowed.
    if (e == 89) { EXPECT_TRUE(x.damage >= 1 && x.damage <= 11) << x.name; }
    if (e == 48) {
      EXPECT_TRUE((x.damage >= 0 && x.damage <= 9) || x.damage == 51 || x.damage == 53 || x.damage == 55) << x.name;
    }
    if (e == 63) { EXPECT_TRUE(x.damage > 0 && x.damage < maxforts) << x.name; }
  }
  // These are exact counts. Adding or removing a ritual of one of these families, or changing its
  // effect number, means changing the figure too.
  EXPECT_EQ(summons, 83);
  EXPECT_EQ(commanders, 44);
  EXPECT_EQ(globals, 36);
}

TEST(MagicContent, NamedChainsLeadWhereTheRulesSay) {
  const char* const chains[][2] = {{"Contact Draconians", "15 Draconians"}, {"Sea King's Court", "15 Sea Trolls"},
                                   {"Troll King's Court", "15 Trolls"},     {"Ether Gate", "15 Ether Warriors"},
                                   {"Faerie Court", "Court of Sprites"},    {"Army of the Dead", "upto 20 farsummoned soulless"},
                                   {"Infernal Forces", "20 imps"}};
  // The next field holds a spell's index in the table, so both names are looked up and the numbers
  // compared.
  for (const auto& c : chains) EXPECT_EQ(spell[name2spell(c[0])].next, name2spell(c[1])) << c[0];
  // Battle summons of the rules: the battle reads monster numbers.
  EXPECT_EQ(spell[name2spell("Howl")].effect, 1);
  EXPECT_TRUE(realmonster(spell[name2spell("Howl")].damage));
  EXPECT_EQ(spell[name2spell("Seeking Arrow")].nreff, 1);
  EXPECT_EQ(spell[name2spell("Living Castle")].flags & 0x2000000u, 0x2000000u);
}

// Every start spell and independent book the rules add by name exists.
TEST(MagicContent, StartSpellsExist) {
  const char* const names[] = {
      "Flare", "Friendly Currents", "Summon Horned Serpents", "Communion Master", "Communion Slave", "Sleep",
      "Sanguine Heritage", "Legions of Steel", "Terror", "Revive Grave Consort", "Revive Tomb Priest",
      "Revive Tomb King", "Summon Bog Beast", "Decay", "Astral Window", "Wind Guide", "Raise Skeletons",
      "Revive Lictor", "Revive Censor", "Revive Acolyte", "Revive Bishop", "Revive Arch Bishop",
      "Revive Wailing Lady", "Revive Spectator", "Revive Dusk Elder", "Dark Knowledge", "Revive Shadow Tribune",
      "Revive Wraith Centurion", "Revive Wraith Consul", "Revive Wraith Senator", "Dust to Dust",
      "Body Ethereal", "Apostacy", "Bind Harlequin", "Holy Pyre", "Tangle Vines", "Carrion Lord", "Carrion Lady",
      "Carrion Centaur", "Panic", "Tune of Fear", "Tune of Growth", "Tune of Dancing Death", "Ghost Wolves",
      "Reanimation", "Phantasmal Warrior", "Curse", "Luck", "Breath of Winter", "Mirethorn", "Mind Burn",
      "Bind Fiend", "Bind Spine Devil", "Demon of Heavenly Rivers", "Demon of Heavenly Fires", "Spirit Mastery",
      "Flight", "Celestial Soldiers", "Celestial Servant", "Seven Year Fever", "Blindness"};
  // With the catch on, a name that cannot be found is reported by EXPECT_NO_THROW with the name
  // itself, and the loop goes on to the rest.
  setfatalcatch(1);
  for (const char* n : names) EXPECT_NO_THROW(name2spell(n)) << n;
  setfatalcatch(0);
}

// A nation's start spells and national spells are ones its own mages can
// cast (global enchantments excepted: those are goals to grow into).
TEST(MagicContent, StartAndNationalSpellsSuitTheirNation) {
  struct start {
    int32_t nation;
    const char* spells;
  };
  // Names are divided by a bar because the loop below splits on it. They must match the spell
  // table exactly, without spaces around the bar.
  const start table[] = {
      {0, "Flare"}, {1, "Friendly Currents"}, {2, "Summon Horned Serpents|Communion Master|Communion Slave"},
      {3, "Sleep"}, {4, "Sanguine Heritage|Legions of Steel"},
      {5, "Terror|Revive Grave Consort|Revive Tomb Priest|Revive Tomb King|Summon Bog Beast|Decay"},
      {6, "Astral Window"}, {7, "Wind Guide"},
      {8, "Raise Skeletons|Revive Lictor|Revive Censor|Revive Acolyte|Revive Bishop|Revive Arch Bishop|"
          "Revive Wailing Lady|Revive Spectator|Revive Dusk Elder|Dark Knowledge|Revive Shadow Tribune|"
          "Revive Wraith Centurion|Revive Wraith Consul|Revive Wraith Senator|Dust to Dust|Body Ethereal|Apostacy"},
      {9, "Bind Harlequin|Holy Pyre"},
      {10, "Tangle Vines|Carrion Lord|Carrion Lady|Carrion Centaur|Panic|Tune of Fear|Tune of Growth|"
           "Tune of Dancing Death"},
      {11, "Ghost Wolves|Reanimation|Phantasmal Warrior"}, {12, "Curse|Luck|Breath of Winter|Mirethorn|Reanimation"},
      {13, "Mind Burn"}, {14, "Bind Fiend|Bind Spine Devil"},
      {15, "Demon of Heavenly Rivers|Demon of Heavenly Fires|Spirit Mastery|Flight|Celestial Soldiers|Celestial Servant"},
      {16, "Seven Year Fever|Blindness"}};
  // The spell must have a first path from 0 to 9, as that number indexes the nation's levels
  // directly. A second path below 0 means that none is needed.
  auto castable = [](int32_t n, int32_t s) {
    std::vector<int32_t> best = nationpaths(n);
    if (n == 8) std::swap(best[8], best[9]);  // the priests of nation 8 are unholy
    const spell_t& x = spell[s];
    return best[x.path[0]] >= x.pathlevel[0] && (x.path[1] < 0 || best[x.path[1]] >= x.pathlevel[1]);
  };
  for (const start& r : table) {
    std::stringstream list(r.spells);
    std::string name;
    while (std::getline(list, name, '|')) {
      const int32_t s = name2spell(name.c_str());
      // Effect 10081 marks the global enchantments, which a nation may start with before its mages
      // can cast them.
      if (spell[s].effect == 10081) continue;
      EXPECT_TRUE(castable(r.nation, s)) << nation[r.nation].name << ": " << name;
    }
  }
  for (int32_t s = 0; s < spellcount(); s++)
    if (spell[s].school == -2) {
      // For spells of school -2 the research level is not a level but the number of the nation
      // that owns the spell, hence the range 0 to 17 and its use as the nation in the next check.
      EXPECT_TRUE(spell[s].researchlevel >= 0 && spell[s].researchlevel <= 17) << spell[s].name;
      EXPECT_TRUE(castable(spell[s].researchlevel, s)) << spell[s].name;
    }
}

TEST(MagicContent, EveryItemCanBeForgedOrFound) {
  setfatalcatch(1);
  for (int32_t i = 1; i < itemcount(); i++) {
    const item_t& x = item[i];
    // Many fields of an item are optional; a null or empty spell name means it has no spell to
    // look up.
    if (x.spell && x.spell[0]) { EXPECT_NO_THROW(name2spell(x.spell)) << x.name; }
    EXPECT_TRUE(x.type >= 1 && x.type <= 8) << x.name;
    EXPECT_TRUE(x.mainpath >= 0 && x.mainpath <= 7 && x.mainlevel >= 1) << x.name;
    EXPECT_TRUE(x.weapon >= 0 && x.weapon < maxweapons && x.armor >= 0 && x.armor < maxarmors) << x.name;
    // Item types 1 to 3 must carry a weapon, with item 1 as the one exception. For other types
    // weapon 0 stands for none.
    if (x.type <= 3 && i != 1) { EXPECT_GT(x.weapon, 0) << x.name; }
    for (int32_t k = 0; k < 3; k++) {
      if (x.speck[k] != 100) continue;
      // a ritual cast each turn has no order to give it a target
      ASSERT_TRUE(x.specv[k] > 0 && x.specv[k] < spellcount()) << x.name;
      // A battle spell comes out negative here and so fails the list. Effect 10035 gives 35 and
      // passes, while effect 1 gives -9999.
      const int32_t e = spell[x.specv[k]].effect - 10000;
      EXPECT_TRUE(e == 1 || e == 21 || e == 35 || e == 68 || e == 76 || e == 89 || e == 93) << x.name;
    }
  }
  setfatalcatch(0);
  // The random draws of wishes and events find something at every level.
  for (int32_t level = 0; level <= 6; level++) EXPECT_GT(randomitem(level), 0) << level;
  // Nethgul's targets.
  for (const char* n : {"Enslave Mind", "Horror Mark", "Blink", "Body Ethereal", "Soul Slay", "Paralyze", "Mind Burn"})
    EXPECT_LT(spell[name2spell(n)].effect, 10000) << n;
}

TEST(MagicContent, SitesCanBeSearchedAndPlaced) {
  int32_t placed[3] = {};
  for (int32_t i = 1; i < sitecount(); i++) {
    const site_t& x = site[i];
    EXPECT_TRUE(x.path >= -1 && x.path <= 9) << x.name;
    EXPECT_TRUE(x.rarity >= 0 && x.rarity <= 2) << x.name;
    // A site that belongs to a path and can be placed must have a level above 0, or there would be
    // nothing to search for.
    if (x.path >= 0 && x.level == 0 && (x.flags & 0xff)) { ADD_FAILURE() << x.name << " is known at once"; }
    if (x.flags & 0xff) placed[x.rarity]++;
    for (int32_t k = 0; k < 5; k++) {
      // Kind 18 is valid in the first slot only, and its value is the monster summoned.
      if (x.featk[k] == 18) {
        EXPECT_EQ(k, 0) << x.name << ": a summoning site lists kind 18 first";
        EXPECT_TRUE(realmonster(x.featv[k])) << x.name;
      }
      if (x.featk[k] >= 1 && x.featk[k] <= 8 && x.path >= 0 && x.path <= 7 && k == 0) {
        EXPECT_GT(x.featv[k], 0) << x.name;
      }
    }
  }
  for (int32_t r = 0; r < 3; r++) EXPECT_GT(placed[r], 10) << "rarity " << r;
  // A random draw for any terrain and rarity finds a site that can stand there
  // however many unique sites a world has used up.
  for (uint32_t terrain : {0x1u, 0x2u, 0x4u, 0x8u, 0x20u, 0x40u, 0x80u})
    for (int32_t r = 0; r < 3; r++) {
      // Site flags must share the terrain bit and lack 0x4000, the mark of a unique site. For
      // terrain 0x20 and rarity 1, one ordinary site with both is enough. A failure prints the
      // terrain in decimal, so 0x80 appears as 128.
      bool found = false;
      for (int32_t i = 1; i < sitecount() && !found; i++)
        found = site[i].rarity == r && (site[i].flags & terrain) && !(site[i].flags & 0x4000);
      EXPECT_TRUE(found) << "terrain " << terrain << " rarity " << r;
    }
}

TEST(MagicContent, EveryEventCanBeResolved) {
  // Collects the event ids over the whole table first, because the checks after the loop look them
  // up.
  std::set<int32_t> ids;
  for (int32_t i = 0; i < maxevents && event[i].cls != 0; i++) {
    const event_t& x = event[i];
    EXPECT_TRUE(x.cls == -2 || x.cls == -1 || x.cls == 1 || x.cls == 2) << i;
    ASSERT_TRUE(x.text && x.text[0]) << i;
    // An event has up to five effects, and the first kind of 0 or less ends the list.
    for (int32_t k = 0; k < 5 && x.effk[k] > 0; k++) {
      const int32_t kind = x.effk[k], v = x.effv[k];
      // Kind 40 in the first three slots gives the event its id. The insertion reports false for
      // an id already present, which is how a duplicate shows.
      if (kind == 40 && k < 3) { EXPECT_TRUE(ids.insert(v).second) << "event id " << v << " twice"; }
      if (kind == 2 || (kind >= 20 && kind <= 33) || kind == 63) { EXPECT_TRUE(realmonster(v)) << i; }
      // The value is a highest item level, and each level up to it must yield an item: a value of
      // 2 tries levels 0, 1 and 2.
      if (kind == 41) {
        EXPECT_TRUE(v >= 0 && v <= 6) << i;
        for (int32_t l = 0; l <= v; l++) EXPECT_GT(randomitem(l), 0) << i;
      }
      if (kind == 65) { EXPECT_TRUE(v > 0 && v < sitecount()) << i; }
      if (kind >= 54 && kind <= 59) { EXPECT_TRUE(v >= 0 && v <= 5) << i; }
      if (kind >= 16 && kind <= 19) { EXPECT_TRUE(v >= 0 && v <= 7) << i; }
    }
  }
  for (int32_t id = 1; id <= 10; id++) EXPECT_TRUE(ids.count(id)) << "no event with id " << id;
  // The curse rituals name events that exist.
  for (int32_t s = 0; s < spellcount(); s++)
    if (spell[s].effect == 10042) { EXPECT_TRUE(ids.count(spell[s].damage)) << spell[s].name; }
  // The adventurers' party carries items that exist.
  for (const char* n : {"Wraith Sword", "Precious", "Greenstone Armor", "Cat Charm", "Faithful", "Black Steel Full Plate",
                        "Black Steel Kite Shield", "Horror Helmet", "Longbow of Accuracy", "Boots of Quickness",
                        "Ice Pebble Staff", "Bracers of Protection", "Rune Smasher"})
    EXPECT_GT(name2item(n), 0) << n;
}

TEST(MagicContent, MagicSkillsAndThemes) {
  // A type may have several rows, but only one for each path; the pair of type and path is the
  // key.
  std::set<std::pair<int32_t, int32_t>> seen;
  for (int32_t i = 0; i < maxmagicskills && magicskill[i].mnr >= 0; i++) {
    const magicskill_t& x = magicskill[i];
    EXPECT_TRUE(realmonster(x.mnr)) << i;
    EXPECT_TRUE(seen.insert({x.mnr, x.path}).second) << "type " << x.mnr << " lists path " << int(x.path) << " twice";
  }
  // Themes with recruits name real monsters; home sites are real sites.
  for (int32_t t = 1; t < 47; t++)
    for (int32_t k = 0; k < 18; k++) {
      // All 18 slots are read, with no end mark. The kind decides whether the value is a monster,
      // a site or something not checked here.
      const int32_t kind = specvyr[t].featk[k], v = specvyr[t].featv[k];
      if (kind == 11 || kind == 12 || kind == 29 || kind == 30 || kind == 51) { EXPECT_TRUE(realmonster(v)) << t; }
      if (kind == 52) { EXPECT_TRUE(v > 0 && v < sitecount()) << t; }
    }
}

TEST(MagicContent, EpithetsCanBeGiven) {
  int32_t free = 0;
  for (int32_t i = 0; i < maxepitets && epitet[i].text && std::strcmp(epitet[i].text, "end") != 0; i++) {
    // An epithet is plain only if all five of its condition slots are 0; a single condition takes
    // it out of the count.
    bool any = false;
    for (int32_t k = 0; k < 5; k++) any |= epitet[i].condk[k] != 0;
    if (!any) free++;
  }
  // A god that fits nothing else still gets a title from the plain ones.
  EXPECT_GT(free, 20);
}
