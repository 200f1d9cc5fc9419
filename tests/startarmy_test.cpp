// Start armies and start spells: every row resolves in the current content
// and builds in a capital; feature-defined armies replace the built-in ones.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/create.h"
#include "core/general.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "tests/fixture.h"
#include "world/startarmy.h"

namespace {

constexpr int32_t capital = 1;

// Empty if type m can be used, else the reason, which the caller puts behind the name of the row.
// The range is tested first because m indexes the monster table next.
std::string badmonster(int32_t m) {
  if (m < 0 || m >= nbrofmonsters()) return "monster " + std::to_string(m) + " missing";
  if (monster[m].name[0] == 0 || strcmp(monster[m].name, "Unused") == 0)
    return "monster " + std::to_string(m) + " is a placeholder";
  return "";
}

// The theme row with exactly this name, -1 none.
int32_t themerow(const char* name) {
  // The table ends at the row with points -1, or at maxspecvyr. The comparison respects case.
  for (int32_t s = 0; s < maxspecvyr && specvyr[s].points != -1; s++)
    if (specvyr[s].name && strcmp(specvyr[s].name, name) == 0) return s;
  return -1;
}

// Whether the spell table holds the name, ignoring case. The loop tests for a null name before any
// comparison, and the "end" record itself does not count as a spell.
int32_t hasspell(const char* name) {
  for (int32_t i = 0; i < maxspells && spell[i].name; i++) {
    if (strcmp(spell[i].name, "end") == 0) break;
    if (mystricmp(spell[i].name, name) == 0) return 1;
  }
  return 0;
}

std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += x + "\n";
  return s;
}

// A theme row of nation nat that no table row names: its default row.
int32_t othertheme(int32_t nat) { return nat + 1; }

// Gives each test a world with one kingdom and its capital, and lets fatal stops be caught so
// their messages can be compared. Tests of another nation call fresh again, which throws away the
// kingdom 0 made here.
class StartArmy : public ::testing::Test {
 protected:
  void SetUp() override {
    setfatalcatch(1);
    fresh(0, othertheme(0));
  }
  void TearDown() override { setfatalcatch(0); }

  // An empty world in which kingdom knr owns its capital, land 1, with theme row sd.
  void fresh(int32_t knr, int32_t sd) {
    // The resets come first, since everything set below would be lost to them.
    resetgame(1);
    resetgeneral();
    fx_land(capital, "Seat", knr);
    land[capital].population = 3000;
    kingdom[knr].capital = capital;
    // Kingdom and nation share one number, so the tests can pass a row's nation wherever a kingdom
    // is wanted.
    kingdom[knr].nation = static_cast<int16_t>(knr);
    vyr[knr].specvyr = sd;
    // An empty book, so that a spell found later was put there by the code under test.
    spellbook[knr][0] = -1;
  }

  // The capital's commanders in creation order.
  static std::vector<int32_t> coms() {
    std::vector<int32_t> v;
    for (int32_t c = 0; c <= highestcom; c++)
      if (com[c].unr >= 0 && unit[com[c].unr].hp > 0 && unit[com[c].unr].lnr == capital) v.push_back(c);
    return v;
  }
  // Living units of one type in squad snr. Commanders, whose cnr is not negative, are left out.
  static int32_t squadsize(int32_t snr, int32_t type) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      n += unit[u].hp > 0 && unit[u].cnr < 0 && unit[u].snr == snr && unit[u].type == type;
    return n;
  }
  // Living units of any type and squad except commanders; compared with the sum of the groups, it
  // reveals units that no row asked for.
  static int32_t plainunits() {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].cnr < 0;
    return n;
  }
};

// Reads the tables only and needs no world. Faults are gathered in a list, so one run names every
// bad row instead of stopping at the first.
TEST(StartArmyContent, EveryNameAndRowResolves) {
  std::vector<std::string> out;
  for (const startarmy_t& a : startarmies) {
    const std::string where = "army of nation " + std::to_string(a.nation) + ": ";
    if (a.theme && themerow(a.theme) < 0) out.push_back(where + "no theme \"" + a.theme + "\"");
    for (const startcom_t& c : a.coms) {
      // A negative type marks an unused commander place.
      if (c.type < 0) continue;
      if (!badmonster(c.type).empty()) out.push_back(where + badmonster(c.type));
      for (const startgroup_t& g : c.groups)
        if (g.count > 0 && !badmonster(g.type).empty()) out.push_back(where + badmonster(g.type));
    }
  }
  for (const startspells_t& s : startspelllist) {
    const std::string where = "spells of nation " + std::to_string(s.nation) + ": ";
    if (s.theme && themerow(s.theme) < 0) out.push_back(where + "no theme \"" + s.theme + "\"");
    for (int32_t i = 0; i < startspellmax && s.spells[i]; i++)
      if (!hasspell(s.spells[i])) out.push_back(where + "no spell \"" + s.spells[i] + "\"");
  }
  // The empty theme matches no named row, so this asks for the default row, which each nation from
  // 0 to 16 must have.
  for (int32_t n = 0; n <= 16; n++) {
    if (findstartarmy(n, "") < 0) out.push_back("nation " + std::to_string(n) + " has no army");
    if (findstartspells(n, "") < 0) out.push_back("nation " + std::to_string(n) + " has no spells");
  }
  EXPECT_TRUE(out.empty()) << join(out);
}

// Each row built in a fresh capital: its commanders in order, every group in
// its squad slot, the capital's marks, and the spells in the book.
TEST_F(StartArmy, EveryRowBuilds) {
  for (int32_t r = 0; r < startarmyrows; r++) {
    const startarmy_t& a = startarmies[r];
    // A row without a theme is reached through a theme that no row names, so the search falls back
    // to it.
    const int32_t sd = a.theme ? themerow(a.theme) : othertheme(a.nation);
    if (sd < 0) continue;  // reported by the content test
    SCOPED_TRACE("army row " + std::to_string(r));
    fresh(a.nation, sd);
    // The message is empty when startforces ends without a fatal stop.
    EXPECT_EQ(fx_fatalmessage([&] { startforces(a.nation); }), "");
    const std::vector<int32_t> made = coms();
    int32_t want = 0, units = 0;
    for (const startcom_t& sc : a.coms) want += sc.type >= 0;
    // Must stop the test on a mismatch, because the loop below reads made up to want.
    ASSERT_EQ(static_cast<int32_t>(made.size()), want);
    for (int32_t i = 0; i < want; i++) {
      // The same i serves both lists, so a row's used commanders have to stand before its unused
      // places.
      const startcom_t& sc = a.coms[i];
      const com_t& c = com[made[i]];
      EXPECT_EQ(unit[c.unr].type, sc.type);
      EXPECT_EQ(unit[c.unr].owner, a.nation);
      EXPECT_EQ(unit[c.unr].home, capital);
      // Several groups may share a slot, each checked by its own type: 20 of one and 10 of another
      // in slot 0 add 30 to units. As squadsize counts the whole type, a row may name a type only
      // once per slot. A slot without groups must have no squad.
      for (int32_t slot = 0; slot < 5; slot++) {
        int32_t inslot = 0;
        for (const startgroup_t& g : sc.groups) {
          if (g.count == 0 || g.slot != slot) continue;
          inslot++;
          ASSERT_GE(c.squads[slot], 0);
          EXPECT_EQ(squadsize(c.squads[slot], g.type), g.count) << "type " << g.type;
          units += g.count;
        }
        if (inslot == 0) {
          EXPECT_EQ(c.squads[slot], -1);
        }
      }
    }
    EXPECT_EQ(plainunits(), units);
    EXPECT_EQ(land[capital].knownfeature[1], a.knownmark);
    // A row with no population of its own leaves the 3000 that fresh set.
    EXPECT_EQ(land[capital].population, a.population > 0 ? a.population : 3000);
    EXPECT_EQ(land[capital].resbonus, a.resbonus);
    const int32_t sr = findstartspells(a.nation, specvyr[sd].name);
    ASSERT_GE(sr, 0);
    for (int32_t i = 0; i < startspellmax && startspelllist[sr].spells[i]; i++) {
      const char* name = startspelllist[sr].spells[i];
      // Unknown names are left to the content test, so one bad name is not reported twice.
      if (hasspell(name)) {
        EXPECT_TRUE(hasspellname(a.nation, name)) << name;
      }
    }
  }
}

TEST_F(StartArmy, ThemesChooseTheirRowsExactly) {
  EXPECT_EQ(startarmies[findstartarmy(5, "Desert Tombs")].coms[0].type, 691);
  // Case matters in theme names: in small letters the name matches no theme, and nation 5's
  // default army, led by type 163 instead of 691, is chosen.
  EXPECT_EQ(startarmies[findstartarmy(5, "desert tombs")].coms[0].type, 163);
  EXPECT_EQ(startarmies[findstartarmy(8, "Soul Gate")].population, 750);
  EXPECT_EQ(startarmies[findstartarmy(8, "None")].coms[0].type, 671);
  EXPECT_STREQ(startspelllist[findstartspells(2, "Serpent Cult")].spells[0], "Summon Horned Serpents");
  EXPECT_STREQ(startspelllist[findstartspells(2, "Golden Era")].spells[0], "Communion Master");
  EXPECT_EQ(findstartarmy(17, ""), -1);
}

// The nation's features name the army: the commander, a squad of 20 without a
// count, nothing without a unit type, and a second commander.
class StartArmyFeatures : public StartArmy {
 protected:
  // Copied when the fixture is constructed, before a test can call setfeat, and written back in
  // TearDown so the features do not reach later tests.
  std::vector<nation_t> saved{nation, nation + maxnations};
  void TearDown() override {
    std::copy(saved.begin(), saved.end(), nation);
    StartArmy::TearDown();
  }
  // Takes the first slot that is free (kind 0) or already holds this kind, so setting a kind again
  // replaces its value.
  static void setfeat(int32_t nat, int32_t kind, int32_t value) {
    for (int32_t i = 0; i < 15; i++)
      if (nation[nat].featk[i] == 0 || nation[nat].featk[i] == static_cast<uint32_t>(kind)) {
        nation[nat].featk[i] = static_cast<uint32_t>(kind);
        nation[nat].featv[i] = value;
        return;
      }
    FAIL() << "no free feature slot";
  }
};

TEST_F(StartArmyFeatures, CommanderAloneWithoutUnitType) {
  setfeat(3, feat_startcom, 34);
  // The features are set before fresh and have to outlast its reset for startarmy to see them.
  fresh(3, othertheme(3));
  startarmy(3);
  ASSERT_EQ(coms().size(), 1u);
  EXPECT_EQ(unit[com[coms()[0]].unr].type, 34);
  EXPECT_EQ(plainunits(), 0);
}

TEST_F(StartArmyFeatures, TwentyUnitsWithoutCountAndAScout) {
  setfeat(3, feat_startcom, 34);
  setfeat(3, feat_startunit, 30);
  setfeat(3, feat_startscout, 426);
  fresh(3, othertheme(3));
  startarmy(3);
  const std::vector<int32_t> c = coms();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(squadsize(com[c[0]].squads[0], 30), 20);
  EXPECT_EQ(unit[com[c[1]].unr].type, 426);
  EXPECT_EQ(com[c[1]].squads[0], -1);
  // Only the count is new; commander, unit and scout are still set from above. The fresh world
  // drops the first 20 units, so exactly 7 remain.
  setfeat(3, feat_startcount, 7);
  fresh(3, othertheme(3));
  startarmy(3);
  EXPECT_EQ(plainunits(), 7);
}

TEST_F(StartArmy, BadKingdomOrCapitalIsFatal) {
  EXPECT_EQ(fx_fatalmessage([] { startarmy(17); }), "startarmy: bad knr");
  kingdom[0].capital = -1;
  EXPECT_EQ(fx_fatalmessage([] { startarmy(0); }), "startarmy: bad capital");
  // The capital is put back before the theme is broken, so that the last message can only come
  // from the theme check. maxspecvyr is the first index past the table.
  kingdom[0].capital = capital;
  vyr[0].specvyr = maxspecvyr;
  EXPECT_EQ(fx_fatalmessage([] { startarmy(0); }), "startarmy: bad theme");
}

}  // namespace
