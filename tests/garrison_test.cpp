// Independent garrisons: every template resolves and builds from the current
// content; the choosers set population types and place by terrain.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/create.h"
#include "core/general.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "tests/fixture.h"
#include "world/garrison.h"

namespace {

// Checks garrison content in two ways: by walking the template steps, militia and horse rows and
// chooser entries for names and numbers that do not resolve, and by building garrisons in a tiny
// world and inspecting the global unit, com and land arrays. That state is shared, so the fixture
// resets it before each of its tests, and seed loops call fresh, then seedrnd, then the builder.
// Content problems are gathered as strings, so that one failure prints the whole list.
constexpr int32_t home = 1;

// A monster row a garrison may use: a real, named row before the end.
std::string badmonster(int32_t m) {
  // The range test has to come first, because the next check indexes monster with m.
  if (m < 0 || m >= nbrofmonsters()) return "monster " + std::to_string(m) + " missing";
  if (monster[m].name[0] == 0 || strcmp(monster[m].name, "Unused") == 0)
    return "monster " + std::to_string(m) + " is a placeholder";
  return "";
}

// Every problem with the names and rows the templates use.
std::vector<std::string> templateproblems() {
  std::vector<std::string> out;
  // Adds a line only when badmonster returns text; an empty string means the row is usable.
  auto mon = [&](int32_t t, int32_t m) {
    const std::string b = badmonster(m);
    if (!b.empty()) out.push_back("template " + std::to_string(t) + ": " + b);
  };
  for (int32_t t = 1; t < garrisontemplates; t++) {
    const gstep_t* st = garrisonsteps[t];
    // A null step list is no problem here. The militia and horse families have theirs checked as
    // rows in the loops further down.
    if (!st) continue;
    for (; st->op != gs_end; st++) {
      // A gang step passes both this check and the next one, as it names a commander and troops.
      if (st->op == gs_gang || st->op == gs_com) mon(t, st->com);
      // A positive spread covers consecutive rows from mon: mon 50 with spread 3 checks 50, 51 and
      // 52. A spread of 0 or less still checks mon itself.
      if (st->op == gs_gang || st->op == gs_guards || st->op == gs_squad || st->op == gs_units)
        for (int32_t k = 0; k < (st->spread > 0 ? st->spread : 1); k++) mon(t, st->mon + k);
      if (st->op == gs_item && name2item(st->text) == 0)
        out.push_back("template " + std::to_string(t) + ": no item \"" + st->text + "\"");
      if ((st->op == gs_site || st->op == gs_knownsite) && sitename2nr(st->text) < 1)
        out.push_back("template " + std::to_string(t) + ": no site \"" + st->text + "\"");
    }
  }
  for (int32_t i = 0; i < gmilitiarows; i++) {
    const gmilitia_t& m = garrisonmilitia[i];
    // Type 240 is checked with every row because the families use it for their priest. A problem
    // in row i is reported under template gmilitiafirst + i.
    for (int32_t x : {240, int32_t(m.guard), int32_t(m.com), int32_t(m.a), int32_t(m.b), int32_t(m.d)})
      mon(gmilitiafirst + i, x);
  }
  // The mounted and foot tables have the same number of rows. Comparing the pointer with the
  // mounted row tells which table h came from, and so which first template number to add i to.
  for (int32_t i = 0; i < ghorserows; i++)
    for (const ghorse_t* h : {&garrisonhorse[i], &garrisonhorsefoot[i]})
      for (int32_t x : {240, int32_t(h->militia), int32_t(h->com), int32_t(h->light), int32_t(h->heavy)})
        mon(h == &garrisonhorse[i] ? ghorsefirst + i : ghorsefootfirst + i, x);
  return out;
}

std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += x + "\n";
  return s;
}

class Garrison : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the world is built and cleared in TearDown, so the setting covers the whole test
    // and does not carry over to the next.
    setfatalcatch(1);
    fresh(ter_large);
  }
  void TearDown() override { setfatalcatch(0); }

  // An empty world with the independents' land 1 of the given terrain.
  void fresh(uint32_t terrain) {
    // Everything from the previous round goes here, so a test that needs a second land or another
    // population must set it after calling fresh.
    resetgame(1);
    resetgeneral();
    norandompaths = 0;
    fx_land(home, "Field", indepknr);
    landgeo[home].terrain = terrain;
    land[home].population = 1000;
  }

  // Lists the commanders whose unit is alive and in the land. The unr test comes first because a
  // negative unr cannot index unit.
  static std::vector<int32_t> comsin(int32_t lnr) {
    std::vector<int32_t> v;
    for (int32_t c = 0; c <= highestcom; c++)
      if (com[c].unr >= 0 && unit[com[c].unr].hp > 0 && unit[com[c].unr].lnr == lnr) v.push_back(c);
    return v;
  }
  static int32_t livingunits() {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0;
    return n;
  }
};

TEST(GarrisonContent, EveryTemplateNameResolves) {
  const std::vector<std::string> p = templateproblems();
  EXPECT_TRUE(p.empty()) << join(p);
}

// Merges the three rarity tiers of each chooser into one list, then checks every entry for a
// template that can run and a population type that has a recruitment list.
TEST(GarrisonContent, ChooserEntriesAreRunnableWithListedPopulationTypes) {
  std::vector<std::string> out;
  for (const gchooser_t& c : garrisonchooser) {
    std::vector<gentry_t> all(c.common, c.common + c.ncommon);
    all.insert(all.end(), c.uncommon, c.uncommon + c.nuncommon);
    all.insert(all.end(), c.rare, c.rare + c.nrare);
    // The number of uncommon entries drawn may not exceed the number listed.
    EXPECT_LE(c.uncommondraw, c.nuncommon) << c.name;
    for (const gentry_t& e : all) {
      // Family templates are built from rows and need no step list. The second range spans mounted
      // and foot rows in one go, which relies on the foot numbers following directly after the
      // mounted ones.
      const bool family = (e.tmpl >= gmilitiafirst && e.tmpl < gmilitiafirst + gmilitiarows) ||
                          (e.tmpl >= ghorsefirst && e.tmpl < ghorsefootfirst + ghorserows);
      // The bounds are tested before garrisonsteps is indexed, so a bad number is reported and not
      // read.
      if (e.tmpl < 1 || e.tmpl >= garrisontemplates || (!family && !garrisonsteps[e.tmpl]))
        out.push_back(std::string(c.name) + ": template " + std::to_string(e.tmpl) + " missing");
      // Here too the bounds guard the index. A first entry of -1 marks an empty list.
      if (e.poptype < 25 || e.poptype >= maxnations || reclist[e.poptype][0] == -1)
        out.push_back(std::string(c.name) + ": population type " + std::to_string(e.poptype) + " has no list");
    }
  }
  EXPECT_TRUE(out.empty()) << join(out);
}

// Each template at a few strengths and seeds: every unit is the independents'
// in the land, of a real type; named heroes, their sure items and their sites
// are there.
TEST_F(Garrison, EveryTemplateBuildsFromTheContent) {
  // A set, because the texts leave out the seed and the same problem would otherwise repeat for
  // each one.
  std::set<std::string> problems;
  for (int32_t t = 1; t < garrisontemplates; t++) {
    const gstep_t* st = garrisonsteps[t];
    // Templates without a step list, and the numbers named here, get 24 seeds in place of 2, so
    // that more of their random outcomes are met.
    const bool branches = !st || t == 37 || t == 38 || (t >= 42 && t <= 44);
    const int32_t seeds = branches ? 24 : 2;
    for (int32_t s : {1, 3, 8}) {
      for (int32_t seed = 0; seed < seeds; seed++) {
        fresh(ter_large);
        // Strengths are far smaller than 7919, so no two pairs of seed and strength share a value:
        // seed 2 at strength 3 gives 15841.
        seedrnd(seed * 7919 + s);
        garrisontemplate(t, home, s);
        const std::string where = "template " + std::to_string(t) + " s " + std::to_string(s) + ": ";
        for (int32_t u = 0; u <= highestunit; u++) {
          if (unit[u].hp < 1) continue;
          const std::string b = badmonster(unit[u].type);
          if (!b.empty()) problems.insert(where + b);
          if (unit[u].owner != indepknr || unit[u].lnr != home) problems.insert(where + "unit outside the garrison");
        }
        if (comsin(home).empty()) problems.insert(where + "no commander");
        if (!st) continue;
        // Named commanders exist with their sure items; sites are in the land.
        for (const gstep_t* p = st; p->op != gs_end; p++) {
          if (p->op == gs_name) {
            bool found = false;
            for (int32_t c : comsin(home)) found |= strcmp(com[c].name, p->text) == 0;
            if (!found) problems.insert(where + "no commander named " + p->text);
          }
          // Only steps with a at 100 must show up in every build. Names that do not resolve are
          // left to the content test.
          if (p->op == gs_item && p->a == 100 && name2item(p->text) > 0) {
            bool found = false;
            for (int32_t c : comsin(home))
              for (int16_t it : com[c].items) found |= it == name2item(p->text);
            if (!found) problems.insert(where + "item not given: " + p->text);
          }
          if (p->op == gs_site || p->op == gs_knownsite) {
            const int32_t sn = sitename2nr(p->text);
            bool found = false;
            // A plain site only has to be present; a known site also needs the knownfeature flag
            // of the same slot to be 1.
            for (int32_t i = 0; i < landsites; i++)
              if (sn > 0 && land[home].sites[i] == sn)
                found = p->op == gs_site || land[home].knownfeature[i] == 1;
            if (!found) problems.insert(where + "site not placed: " + p->text);
          }
        }
      }
    }
  }
  EXPECT_TRUE(problems.empty()) << join(std::vector<std::string>(problems.begin(), problems.end()));
}

// With s = 1 the family priest's guards are d0 - 1 and the militia gang has
// no dice, so the priest leads no squad and the first gang commander stands alone.
TEST_F(Garrison, StrengthOneFamilyPriestHasNoGuards) {
  int32_t priests = 0;
  for (int32_t seed = 0; seed < 60; seed++) {
    fresh(ter_large);
    seedrnd(seed);
    garrisontemplate(6, home, 1);
    for (int32_t c : comsin(home)) {
      if (unit[com[c].unr].type != 240) continue;
      priests++;
      // A slot of -1 holds no squad, so every slot of the priest must read -1.
      for (int16_t sq : com[c].squads) EXPECT_EQ(sq, -1);
    }
  }
  // Without this the test would pass even if no seed ever produced a priest.
  EXPECT_GT(priests, 0);
}

// A fifth squad cannot be added, so the last squad of the troll lord's second
// commander is never made.
TEST_F(Garrison, SquadsBeyondFourAreDropped) {
  garrisontemplate(63, home, 4);
  int32_t drakes = 0;
  // Type 522 stands for the dropped squad, so a single living unit of it would show that the squad
  // was made.
  for (int32_t u = 0; u <= highestunit; u++) drakes += unit[u].hp > 0 && unit[u].type == 522;
  EXPECT_EQ(drakes, 0);
}

TEST_F(Garrison, StrengthZeroSetsPopulationTypeOnly) {
  std::set<int32_t> seen;
  // All of these types are allowed, but only the four checked after the loop have to turn up
  // within the 400 seeds.
  const std::set<int32_t> sea = {31, 63, 64, 65, 45, 46, 57, 72, 73};
  for (int32_t seed = 0; seed < 400; seed++) {
    fresh(ter_sea);
    seedrnd(seed);
    placegarrison(home, 0);
    EXPECT_EQ(livingunits(), 0);
    EXPECT_TRUE(sea.count(land[home].poptype)) << int(land[home].poptype);
    seen.insert(land[home].poptype);
  }
  for (int32_t p : {31, 63, 64, 65}) EXPECT_TRUE(seen.count(p)) << p;
}

// With both terrain bits set the farm chooser must win over the forest. The evidence is that each
// resulting population type belongs to one of the farm tiers.
TEST_F(Garrison, FarmForestUsesTheFarmChooser) {
  const gchooser_t& farm = garrisonchooser[gch_farm];
  std::set<int32_t> farmtypes;
  for (int32_t i = 0; i < farm.ncommon; i++) farmtypes.insert(farm.common[i].poptype);
  for (int32_t i = 0; i < farm.nuncommon; i++) farmtypes.insert(farm.uncommon[i].poptype);
  for (int32_t i = 0; i < farm.nrare; i++) farmtypes.insert(farm.rare[i].poptype);
  for (int32_t seed = 0; seed < 300; seed++) {
    fresh(ter_farm | ter_forest);
    seedrnd(seed);
    placegarrison(home, 2);
    EXPECT_TRUE(farmtypes.count(land[home].poptype)) << int(land[home].poptype);
    EXPECT_GT(livingunits(), 0);
  }
}

// Template 38 quarters the population even at strength 0; nothing else does.
TEST_F(Garrison, TheDeadQuarterTheSwampPopulation) {
  int32_t quartered = 0;
  for (int32_t seed = 0; seed < 400; seed++) {
    fresh(ter_swamp);
    land[home].population = 1003;
    seedrnd(seed);
    placegarrison(home, 0);
    // Integer division turns 1003 / 4 into 250. Any other result must be the untouched 1003, so a
    // wrong fraction such as 501 fails as well.
    if (land[home].population != 250) {
      EXPECT_EQ(land[home].population, 1003);
      continue;
    }
    quartered++;
    EXPECT_EQ(land[home].poptype, 35);
  }
  EXPECT_GT(quartered, 0);
}

// About one coastal land in twenty gets the coast's ichtyids, whatever its terrain.
TEST_F(Garrison, CoastalLandsSometimesGetIchtyids) {
  int32_t coast = 0;
  const int32_t tries = 1000;
  for (int32_t seed = 0; seed < tries; seed++) {
    fresh(ter_farm);
    fx_land(2, "Bay", indepknr);
    landgeo[2].terrain = ter_sea;
    // fresh wipes the world, so the bay and its link are made again for every seed.
    fx_link(home, 2);
    seedrnd(seed);
    placegarrison(home, 2);
    // Other population types are ordinary results of the farm terrain and are skipped.
    if (land[home].poptype != gcoastpoptype) continue;
    coast++;
    for (int32_t u = 0; u <= highestunit; u++) {
      if (unit[u].hp > 0) {
        EXPECT_TRUE(unit[u].type >= 974 && unit[u].type <= 976) << unit[u].type;
      }
    }
  }
  // One in twenty of 1000 tries is about 50. The accepted counts run from 21 to 89, which leaves
  // room for chance but catches a rate that is far off.
  EXPECT_GT(coast, tries * 2 / 100);
  EXPECT_LT(coast, tries * 9 / 100);
}

// Each call breaks one argument and keeps the others plausible, so the message shows which check
// fired. Templates are tried below the first number, 1, and at 73.
TEST_F(Garrison, BadArgumentsAreFatal) {
  EXPECT_EQ(fx_fatalmessage([] { placegarrison(0, 1); }), "placegarrison: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { garrisontemplate(0, home, 1); }), "garrisontemplate: bad template");
  EXPECT_EQ(fx_fatalmessage([] { garrisontemplate(73, home, 1); }), "garrisontemplate: bad template");
  EXPECT_EQ(fx_fatalmessage([] { choosegarrison(7, home, 1); }), "choosegarrison: bad chooser");
}

}  // namespace
