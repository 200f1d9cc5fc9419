// The ritual tools run in-process on the rituals fixture: the fixture, the
// ritual route of vyr2tool orders and info's enchantment, unit and gem parts.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/gamefile.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/serial.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/turnfiles.h"
#include "tests/fileutil.h"
#include "tests/scratchenv.h"
#include "tests/toolrun.h"
#include "tools/vyr2tool/gamefiles.h"
#include "tools/vyr2tool/gametools.h"

namespace {


// Spells of the content the cases use.
constexpr int foulair = 30, dome = 67, soldiers = 160, hunger = 286;
// Indices in the saved game. The mage lines that makefixture expects pin three of them: "mage 0 7
// 1" is nation 0, commander 7, land 1, and "mage 1 8 2" puts Osric in land 2.
constexpr int ilona = 7, osric = 8, captain = 1, greywater = 1, redcliff = 4;

// Each test starts from a freshly written game on disk. A tool changes the files, then a loader
// reads them back into the global tables for checking. The loaders begin with resetgame, so that
// what is checked comes from the files and not from an earlier load.
class RitualTools : public ScratchEnvTest {
 protected:
  // The tools take game, directory and name joined. The file readers take only the name "rit" and
  // find the directory through savepath.
  std::string save, game;
  void SetUp() override {
    ScratchEnvTest::SetUp();
    save = path("save");
    game = save + "/rit";
    makefixture();
  }
  // Writes the rituals fixture, over an earlier one.
  void makefixture() {
    toolrun r = runtool(tool_fixture, {"fixture", save, "rit", "--scenario", "rituals"});
    // A fatal assertion in a helper returns from the helper alone. In SetUp that still keeps the
    // test body from running, but when a test calls a helper itself, its later lines go on.
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.out, "mage 0 7 1\nmage 1 8 2\nfixture: " + game +
                         ": world file, 3 turn files, 2 orders files, game 4242 turn 1\n");
  }
  // Reads the header of a game file of nation knr (-1 the world) into turn.
  FILE* openfile(int tflag, int knr, int* turn) {
    // Must come before the header is read, as readfileheader is handed the game's name without a
    // directory.
    snprintf(savepath, pathlen, "%s", save.c_str());
    char pass[passlen];
    // The -1 stands where loadorders passes a turn number: here the turn is not known yet and
    // comes back through turn. The password read is dropped.
    return readfileheader("rit", 0, -1, tflag, knr, turn, pass);
  }
  void loadworld() {
    resetgame(1);
    int turn = 0;
    FILE* f = openfile(0, -1, &turn);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(getfather(f), 1) << readfail;
    fclose(f);
  }
  // Nation knr's turn file read, changed by change and written again.
  void changeturn(int knr, const std::function<void()>& change) {
    resetgame(1);
    int turn = 0;
    FILE* f = openfile(1, knr, &turn);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(getturndata(knr, f), 1) << readfail;
    fclose(f);
    // Works on the global tables between the read and the write, so whatever change leaves alone
    // goes back as it was read.
    change();
    // Keeps the game number the fixture reports, 4242, and the turn just read, so that the file
    // still belongs to the same game.
    f = createfileheader("rit", 4242, turn, 1, knr, passwords[knr], 0);
    putturndata(knr, f);
    closegamefile(f, 1);
  }
  // Nation knr's turn laid under its orders file, as the host reads them.
  void loadorders(int knr) {
    resetgame(1);
    int turn = 0;
    FILE* f = openfile(1, knr, &turn);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(getturndata(knr, f), 1) << readfail;
    fclose(f);
    char pass[passlen];
    // The turn file has to be read first: it supplies both the turn number asked for here and the
    // records that the orders are then laid over.
    f = readfileheader("rit", 0, turn, 0, knr, &turn, pass);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(get2hdata(knr, f), 1) << readfail;
    fclose(f);
  }
  toolrun orders(std::vector<std::string> args) {
    // args is the helper's own copy, so putting the command and the game in front leaves the
    // caller's list alone.
    args.insert(args.begin(), {"orders", game});
    return runtool(tool_orders, args);
  }
  toolrun info(std::vector<std::string> args) {
    args.insert(args.begin(), {"info", game});
    return runtool(tool_info, args);
  }
  // The gem cost of a ritual for a caster at or above its levels.
  static int cost(int sp) { return spell[sp].fatiguecost / 100; }
};

TEST_F(RitualTools, FixtureGivesBothNationsAMageALaboratoryGemsAndEveryRitual) {
  loadworld();
  const struct {
    int cnr, knr, lnr;
    const char* name;
  } mages[] = {{ilona, 0, greywater, "Ilona"}, {osric, 1, 2, "Osric"}};
  for (const auto& m : mages) {
    SCOPED_TRACE(m.name);
    EXPECT_STREQ(com[m.cnr].name, m.name);
    const unit_t& u = unit[com[m.cnr].unr];
    EXPECT_EQ(u.owner, m.knr);
    EXPECT_EQ(u.lnr, m.lnr);
    for (int p = 0; p < 10; p++) EXPECT_EQ(com[m.cnr].paths[p], p <= 7 ? 9 : 0) << p;
    EXPECT_EQ(kingdom[m.knr].gold, 5000);
    for (int g = 0; g < 8; g++) EXPECT_EQ(kingdom[m.knr].kgems[g], 300) << g;
    // Compares both ways: each ritual must be in the book, and a spell below effect 10000 must be
    // missing unless it is spell 1 or 2.
    for (int s = 1; s < maxspells; s++)
      EXPECT_EQ(spellbookindex(m.knr, s) >= 0, spell[s].effect >= 10000 || s <= 2) << s;
  }
  for (int l = 1; l <= 6; l++) EXPECT_EQ(land[l].lab, l <= 3 ? 1 : 0) << l;
  EXPECT_EQ(land[redcliff].corpses, 100);
  EXPECT_EQ(land[redcliff].corpses2, 44);
  // A nation without a mage gets no such store. The gems test shows its whole row, 5 of the first
  // kind and 0 of the rest.
  EXPECT_EQ(kingdom[2].kgems[path_air], 0);
}

TEST_F(RitualTools, RitualOrdersAreGivenAsAfterTheSpellChoiceAndTheGemDialog) {
  // An order reads commander, order code, spell, gems and an optional target. "7,9,30,55" has
  // commander 7 cast spell 30 with 55 gems, which leaves 300 - 55 = 245 air gems.
  struct given {
    std::string order;
    int code, a1, a2, a3;
    int path, left;  // the gems of path left in the treasury
  } cases[] = {
      {"7,9,30,40", oc_cast, foulair, 40, 0, path_air, 300 - cost(foulair)},
      {"7,9,30,55", oc_cast, foulair, 55, 0, path_air, 245},  // a global takes extra gems
      {"7,60,30,40", oc_castmonthly, foulair, 40, 0, path_air, 260},
      {"7,9,67,20", oc_cast, dome, 20, greywater, path_fire, 280},  // the own province
      {"7,9,67,25,1", oc_cast, dome, 25, greywater, path_fire, 275},
      {"7,9,286,30,4", oc_cast, hunger, 30, 4, path_death, 270},  // a far province
      {"7,9,160,15", oc_cast, soldiers, 15, 0, path_air, 285},
      {"7,9,286,0,4", oc_cast, hunger, 0, 4, path_death, 300},  // the quiet order
      {"7,9,1,0", oc_cast, 1, 0, 0, path_fire, 300},  // quiet: not a ritual goes through
  };
  for (const given& c : cases) {
    SCOPED_TRACE(c.order);
    // An accepted order saves the reduced treasury. Without a new fixture the second case would
    // start from 260 air gems instead of 300.
    makefixture();
    toolrun r = orders({"0", "--order", c.order});
    ASSERT_EQ(r.rc, 0) << r.err;
    char line[80];
    snprintf(line, sizeof line, "com 7 order %d %d %d %d\n", c.code, c.a1, c.a2, c.a3);
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    // Checks what reached the disk, as the printed line alone would not show that the order was
    // saved.
    loadorders(0);
    EXPECT_EQ(com[ilona].ordercode, c.code);
    EXPECT_EQ(com[ilona].hosta1, c.a1);
    EXPECT_EQ(com[ilona].hosta2, c.a2);
    EXPECT_EQ(com[ilona].hosta3, c.a3);
    EXPECT_EQ(kingdom[0].kgems[c.path], c.left);
    for (int g = 0; g < 8; g++)
      if (g != c.path) {
        EXPECT_EQ(kingdom[0].kgems[g], 300) << g;
      }
  }
}

TEST_F(RitualTools, RitualOrdersRefusedWriteNothing) {
  // The gem range runs from the spell's cost to the nation's store, 40..300, so 39 and 341 fall on
  // either side. A ritual that takes no extra gems refuses even one above its cost, as 16 against
  // 15 shows.
  struct refusal {
    std::string order;
    const char* says;
  } cases[] = {
      {"7,9,30,39", "the gems must be 40..300"},
      {"7,9,30,341", "the gems must be 40..300"},
      {"7,9,160,16", "the ritual takes exactly 15 gems"},
      {"7,9,286,30", "the ritual needs a target province"},
      {"7,9,286,30,0", "province 0 cannot be the ritual's target"},
      {"7,9,286,30,7", "province 7 cannot be the ritual's target"},
      {"7,9,67,20,4", "the ritual acts on the caster's province 1"},
      {"7,9,160,15,3", "the ritual takes no target"},
      {"7,9,113,50,0", "the target must be a global enchantment's slot"},
      {"7,9,0,0", "no spell 0"},
      {"7,9,800,0", "no spell 800"},
      {"7,9,30,-1", "a value outside 0..32767"},
      {"1,9,30,40", "no laboratory of the nation here, or the commander casts no rituals"},
      {"8,9,30,40", "no commander 8"},  // not in nation 0's turn file
  };
  // One snapshot serves all the cases: a refusal must leave the orders file as it was, so no case
  // needs a new fixture.
  const std::string before = slurptext(game + "/abysia.2h");
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.order);
    toolrun r = orders({"0", "--order", c.order});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(slurptext(game + "/abysia.2h"), before);
  }
}

TEST_F(RitualTools, ShortGemsAndLowLevelsRefuseUnlessQuiet) {
  // Each change trips one check alone: air stays at level 9 but has 10 gems against a cost of 40,
  // while death keeps its 300 gems but drops to level 1.
  changeturn(0, [] {
    kingdom[0].kgems[path_air] = 10;
    com[ilona].paths[path_death] = 1;
  });
  ASSERT_EQ(remove((game + "/abysia.2h").c_str()), 0);  // else its kingdom is laid over
  toolrun r = orders({"0", "--order", "7,9,30,40"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("the nation has too few gems"), std::string::npos) << r.err;
  r = orders({"0", "--order", "7,9,286,30,4"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("the caster's path levels are too low"), std::string::npos) << r.err;
  // Both orders go to the same commander, so the later one stands. With 0 gems neither the short
  // store nor the low level refuses, and the 10 air gems stay.
  r = orders({"0", "--order", "7,9,30,0", "--order", "7,60,286,0,4"});
  ASSERT_EQ(r.rc, 0) << r.err;
  loadorders(0);
  EXPECT_EQ(com[ilona].ordercode, oc_castmonthly);
  EXPECT_EQ(com[ilona].hosta1, hunger);
  EXPECT_EQ(com[ilona].hosta2, 0);
  EXPECT_EQ(kingdom[0].kgems[path_air], 10);
}

TEST_F(RitualTools, RawStoresARitualOrderUncheckedTakingNothing) {
  // The checked route refuses this commander for spell 30. Here it is stored as given, with 5 gems
  // where the cost is 40 and a target the spell does not use.
  toolrun r = orders({"0", "--raw", "--order", "1,9,30,5,4"});
  ASSERT_EQ(r.rc, 0) << r.err;
  loadorders(0);
  EXPECT_EQ(com[captain].ordercode, oc_cast);
  EXPECT_EQ(com[captain].hosta1, foulair);
  EXPECT_EQ(com[captain].hosta2, 5);
  EXPECT_EQ(com[captain].hosta3, 4);
  EXPECT_EQ(kingdom[0].kgems[path_air], 300);
}

TEST_F(RitualTools, InfoPrintsEnchantmentsUnitsAndGems) {
  // The plain output comes first in every variant, so it is taken once and each option is checked
  // for exactly what it adds.
  const std::string standing = info({}).out;
  toolrun r = info({"--enchantments"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, standing + "ench 0 number 12 spell 0 owner 0 land 2 turns 4 might 10 caster 0\n");
  r = info({"--gems"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, standing +
                       "gems 0 300 300 300 300 300 300 300 300\n"
                       "gems 1 300 300 300 300 300 300 300 300\n"
                       "gems 2 5 0 0 0 0 0 0 0\n");
  r = info({"--units", "6"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, standing +
                       "unit 18 type 1 owner 25 hp 10 squad -1 com -1\n"
                       "unit 19 type 1 owner 25 hp 10 squad -1 com -1\n"
                       "unit 20 type 1 owner 25 hp 10 squad -1 com -1\n");
  r = info({"--units", "1"});
  // The newlines at both ends make the match a whole line. Its com 7 ties the unit to Ilona, where
  // the units of land 6 show -1.
  EXPECT_NE(r.out.find("\nunit 22 type 2 owner 0 hp 15 squad -1 com 7\n"), std::string::npos);
  // A missing value, a word, a negative land, a surplus argument and a misspelt option. All give
  // the usage line and exit code 2, while a refused order gives 1.
  for (std::vector<std::string> bad :
       {std::vector<std::string>{"--units"}, {"--units", "x"}, {"--units", "-1"},
        {"--gems", "1"}, {"--enchantment"}}) {
    r = info(bad);
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(r.err,
              "usage: vyr2tool info SAVEDIR/GAME [--lands | --enchantments | --units L | --gems]\n");
  }
}

TEST_F(RitualTools, DispelAndGiftOfReasonTakeTheirOwnKindOfTarget) {
  constexpr int dispel = 113, reason = 122, globalslot = 1;
  changeturn(0, [] {
    ench[globalslot] = ench_t{10, foulair, 0, 1, -1, 999, 12};
    // Raised with the new entry so that slot 1 counts as in use. Slot 2 lies above it and serves
    // as the unused one below.
    highestench = globalslot;
  });
  ASSERT_EQ(remove((game + "/abysia.2h").c_str()), 0);  // else its records are laid over
  struct target {
    std::string order;
    int spellnr, a3;  // a3 -1: refused
  } cases[] = {
      {"7,9,113,60,1", dispel, globalslot},  // a dispel takes extra gems
      {"7,9,113,50,0", dispel, -1},          // a province's enchantment
      {"7,9,113,50,2", dispel, -1},          // a slot not in use
      {"7,9,122,30,2", reason, 2},           // a plain unit of the nation here
      {"7,9,122,30,1", reason, -1},          // a commander's unit
      {"7,9,122,30,9", reason, -1},          // a unit of another land and nation
      {"7,9,122,30", reason, -1},
  };
  for (const target& c : cases) {
    SCOPED_TRACE(c.order);
    toolrun r = orders({"0", "--order", c.order});
    EXPECT_EQ(r.rc, c.a3 < 0 ? 1 : 0) << r.err;
    // A refused order has written no orders file, so there is nothing to load or to remove.
    if (c.a3 < 0) continue;
    loadorders(0);
    EXPECT_EQ(com[ilona].hosta1, c.spellnr);
    EXPECT_EQ(com[ilona].hosta3, c.a3);
    // The next order must start from the changed turn file again, not from the treasury this one
    // has already paid from.
    ASSERT_EQ(remove((game + "/abysia.2h").c_str()), 0);
  }
}

}  // namespace
