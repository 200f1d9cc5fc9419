// The scenario pass over map texts: one table of texts and what each does to
// a small world, then the stops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/create.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "core/turnfiles.h"
#include "tests/fixture.h"
#include "core/config.h"
#include "world/mapfile.h"
#include "world/scenario.h"

namespace {

// Feeds map texts to readscenario and checks what they do to the fixture's small world. Each table
// row holds a text, a mode and a check run straight after the pass; because the rows work on
// shared global tables, the world is rebuilt before each. Within a text the order of lines
// matters: land and setland choose the province that later lines act on, and gangcom holds the
// commander that naming and magic lines reach. The remaining tests cover the return value, the map
// reader that runs the same pass, and texts that end in a fatal stop.
constexpr int32_t far = 12;        // a province with three independents
// Indexes into a commander's paths: #mag_fire raises the first and #mag_priest the second.
constexpr int32_t fire = 0, holy = 8;

// Builds the world that the rows count on. Its parts are chosen so that doing nothing and doing
// the wrong thing leave different traces.
class Scenario : public ::testing::Test {
 protected:
  void SetUp() override {
    setfatalcatch(1);
    w = fx_build();
    for (int32_t l = 7; l <= far; l++) fx_land(l, "", indepknr);
    for (int32_t i = 0; i < 3; i++) fx_unit(fx_soldier, far, indepknr);
    // The fort holder differs from the independent owner on purpose, so a row can tell which of
    // the two a new commander is given to.
    land[far].fortholder = 1;
    // No commander is current at the start, so a row that expects none to be made can simply look
    // for -1 afterwards.
    gangcom = -1;
    dbglevel = 1;
    // logged searches the whole log, so lines left from an earlier row would make its check pass
    // wrongly.
    clearlog();
  }
  void TearDown() override {
    dbglevel = 0;
    setfatalcatch(0);
  }
  fxworld w{};
};

// The commanders alive in a land.
int32_t comsin(int32_t lnr) {
  int32_t n = 0;
  // The test of unr comes first because a commander without a unit has -1 there, which must not be
  // used as an index into unit.
  for (int32_t c = 0; c <= highestcom; c++)
    n += com[c].unr >= 0 && unit[com[c].unr].hp > 0 && unit[com[c].unr].lnr == lnr;
  return n;
}

bool logged(const char* text) { return fx_readlog().find(text) != std::string::npos; }

// The mode goes to readscenario unchanged. The check receives the fixture's handles, since the
// numbers of gods and commanders are known only after the world is built.
struct scencase {
  const char* name;
  const char* text;
  int mode;
  std::function<void(const fxworld&)> check;
};

const scencase cases[] = {
    {"a landname line never empties a province", "#landname 12 \"New%Haven\"\n", scen_all,
     [](const fxworld&) {
       // A percent sign in the text stands for a space in the stored name.
       EXPECT_STREQ(land[far].name, "New Haven");
       EXPECT_EQ(nbrofunits(far, -1), 3);
     }},
    {"land empties the province; commander follows it under the fort holder",
     "#land 12\n#commander 2\n#units 5 1\n", scen_all,
     [](const fxworld&) {
       // The three independents from SetUp are gone, so what is counted below was made by this
       // text.
       EXPECT_EQ(nbrofunits(far, indepknr), 0);
       ASSERT_GE(gangcom, 0);
       const unit_t& u = unit[com[gangcom].unr];
       EXPECT_EQ(u.lnr, far);
       EXPECT_EQ(u.owner, 1);
       EXPECT_EQ(u.type, 2);
       // One commander and five units make 6, and they belong to nation 1, the fort holder, not to
       // the former owner.
       EXPECT_EQ(nbrofunits(far, 1), 6);
     }},
    {"a type by name", "#land 12\n#commander \"standard bearer\"\n", scen_all,
     [](const fxworld&) { EXPECT_EQ(unit[com[gangcom].unr].type, 2); }},
    {"owner above 16 is the independents with no defence; 16 keeps it",
     "#setland 4\n#defence 40\n#owner 20\n#setland 5\n#defence 30\n#owner 16\n", scen_all,
     [](const fxworld&) {
       // 20 lies above 16, so the province and its fort go to indepknr. The defence of 40 was set
       // before the owner line, which shows that this line clears it.
       EXPECT_EQ(land[4].owner, indepknr);
       EXPECT_EQ(land[4].fortholder, indepknr);
       EXPECT_EQ(land[4].defence, 0);
       EXPECT_EQ(land[5].owner, 16);
       EXPECT_EQ(land[5].defence, 30);
     }},
    {"defence only for a nation's province, 0..125", "#setland 6\n#defence 9\n#setland 4\n#defence 126\n",
     scen_all,
     [](const fxworld&) {
       // Province 6 is refused for its owner, province 4 for the value 126, one over the limit.
       EXPECT_EQ(land[6].defence, 0);
       EXPECT_EQ(land[4].defence, 0);
     }},
    {"population is stored in tens; out of range is ignored",
     "#setland 4\n#population 12345\n#setland 5\n#population 5000\n#population 250001\n", scen_all,
     [](const fxworld&) {
       // 12345 / 10 is cut to 1234, not rounded. In province 5 the refused 250001 leaves the 500
       // made from 5000.
       EXPECT_EQ(land[4].population, 1234);
       EXPECT_EQ(land[5].population, 500);
     }},
    {"victory points are ORed", "#victorypoints 7 1\n#victorypoints 7 2\n#victorypoints 8 9\n", scen_all,
     [](const fxworld&) {
       // 1 | 2 is 3, where a plain store would have left 2. The value 9 is not taken at all, so
       // province 8 stays at 0.
       EXPECT_EQ(land[7].victorypoints & 7, 3);
       EXPECT_EQ(land[8].victorypoints, 0);
     }},
    {"mag_ levels cap at 19; a negative level does nothing",
     "#land 12\n#commander 2\n#mag_fire 40\n#mag_priest 3\n#mag_priest -1\n#xp 5000\n", scen_all,
     [](const fxworld&) {
       EXPECT_EQ(com[gangcom].paths[fire], 19);
       // The later -1 neither lowers nor clears the 3 already there. Experience has a cap too:
       // 5000 becomes 900.
       EXPECT_EQ(com[gangcom].paths[holy], 3);
       EXPECT_EQ(unit[com[gangcom].unr].xp, 900);
     }},
    {"mode 2 skips the god line; comname names the current commander",
     "#land 12\n#commander 2\n#god 1 5\n#comname \"Vessa\"\n", scen_keepgods,
     [](const fxworld& w) {
       // Had the god line run, the god would be the current commander and would have taken the
       // name Vessa.
       EXPECT_STREQ(com[gangcom].name, "Vessa");
       EXPECT_EQ(unit[com[w.god[1]].unr].type, fx_godtype);
       EXPECT_STREQ(kingdom[1].godname, "The Moon Wife");
     }},
    {"god replaces the type, empties eight paths and names the nation's god",
     "#god 1 5\n#comname \"Ur%Mother\"\n#mag_fire 4\n", scen_all,
     [](const fxworld& w) {
       const int32_t g = w.god[1];
       // The god becomes the current commander, which is why the two lines after it reach the god.
       // The name and the path level must also arrive in the kingdom record, as checked below.
       EXPECT_EQ(gangcom, g);
       EXPECT_EQ(unit[com[g].unr].type, 5);
       EXPECT_EQ(unit[com[g].unr].hp, monster[5].hp);
       EXPECT_STREQ(com[g].name, "Ur Mother");
       EXPECT_STREQ(kingdom[1].godname, "Ur Mother");
       EXPECT_EQ(kingdom[1].godpaths[fire], 4);
       EXPECT_TRUE(logged("Replacing god: 1 5\n"));
     }},
    {"the features header line is not a feature", "#setland 4\n#features 40\n", scen_all,
     [](const fxworld&) { EXPECT_EQ(land[4].sites[0], 0); }},
    {"feature, knownfeature and killfeatures",
     "#setland 4\n#feature 5\n#knownfeature \"Catacombs\"\n#setland 5\n#feature 6\n#killfeatures\n", scen_all,
     [](const fxworld&) {
       // Sites fill the slots in order, and knownfeature marks its slot with 1 where feature
       // leaves 0. The row accepts a site by number or by name.
       EXPECT_EQ(land[4].sites[0], 5);
       EXPECT_EQ(land[4].knownfeature[0], 0);
       EXPECT_EQ(land[4].sites[1], 6);
       EXPECT_EQ(land[4].knownfeature[1], 1);
       EXPECT_EQ(land[5].sites[0], 0);
     }},
    {"an unreadable land number keeps the province and empties it again",
     "#land 12\n#commander 2\n#setland x\n#units 2 1\n#land\n", scen_all,
     [](const fxworld&) { EXPECT_EQ(nbrofunits(far, -1), 0); }},
    {"landplayers is passed over", "#land 12\n#commander 2\n#landplayers 3\n", scen_all,
     [](const fxworld&) { EXPECT_EQ(comsin(far), 1); }},
    {"lines before any land or setland do nothing",
     "#landplayers 3\n#setland x\n#land\n#owner 1\n#fort 2\n#commander 2\n", scen_all,
     [](const fxworld&) {
       // No province has been chosen, as neither the x nor the bare #land supplies a number, so
       // the three independents stay and no commander appears.
       EXPECT_EQ(nbrofunits(far, -1), 3);
       EXPECT_EQ(gangcom, -1);
     }},
    {"a province outside 1..498 takes no commands", "#land 499\n#commander 2\n#setland 0\n#temple\n",
     scen_all,
     [](const fxworld&) {
       // 499 is one past the top and 0 one below the bottom; the commander and temple lines after
       // them find no province to act on.
       EXPECT_EQ(gangcom, -1);
       EXPECT_EQ(land[0].temple, 0);
     }},
    {"numbers outside the real tables do nothing and warn",
     "#land 12\n#commander 2400\n#commander 2\n#units 5 2400\n#bodyguards 5 -1\n#fort 30\n#feature 464\n"
     "#god 0 2400\n",
     scen_all,
     [](const fxworld& w) {
       // Only the commander of type 2 is made. The lines with 2400 and -1 add nothing, and they do
       // not end the pass either.
       EXPECT_EQ(nbrofunits(far, -1), 1);
       EXPECT_EQ(land[far].fort, 0);
       EXPECT_EQ(land[far].sites[0], 0);
       // The type is tested before the god is touched, so the old god keeps its type.
       EXPECT_EQ(unit[com[w.god[0]].unr].type, fx_godtype);
       EXPECT_TRUE(logged("*** Warning: #commander: no monster type 2400\n"));
       EXPECT_TRUE(logged("*** Warning: #fort: no fort 30\n"));
       EXPECT_TRUE(logged("*** Warning: #feature: no site 464\n"));
     }},
    {"an unknown type name is logged", "#land 12\n#commander 2\n#units 4 \"No Such Beast\"\n", scen_all,
     [](const fxworld&) {
       EXPECT_EQ(nbrofunits(far, -1), 1);
       EXPECT_TRUE(logged("Nonexisting unit type: No Such Beast\n"));
     }},
    {"counts cap: bodyguards at 100, units at 999",
     "#land 12\n#commander 2\n#bodyguards 150 1\n#units 5000 1\n", scen_all,
     [](const fxworld&) {
       // The commander counts as well: 1 + 100 + 999 = 1100, although 150 and 5000 were asked for.
       EXPECT_EQ(nbrofunits(far, -1), 1 + 100 + 999);
       EXPECT_EQ(com[gangcom].sqord[0], 4);
     }},
    {"province settings", "#setland 4\n#fort 3\n#temple\n#lab\n#unrest 50\n#poptype 30\n#poptype 75\n", scen_all,
     [](const fxworld&) {
       EXPECT_EQ(land[4].fort, 3);
       EXPECT_EQ(land[4].temple, 1);
       EXPECT_EQ(land[4].lab, 1);
       EXPECT_EQ(land[4].unrest, 50);
       // The second line, with 75, is out of range and leaves the 30 from the first.
       EXPECT_EQ(land[4].poptype, 30);
     }},
    {"nation settings",
     "#scale_cold 1 -3\n#scale_unmagic 1 4\n#allies 1 2\n#cannotwin 0\n#vyrlancestr 2 9\n"
     "#specvyr 0 \"Miasma\"\n#compspecvyr 1 \"Miasma\"\n#compspecvyr 2 \"Iron Faith\"\n"
     "#startspell 1 \"Lightning Spark\"\n",
     scen_all,
     [](const fxworld& w) {
       // A value of -3 is stored as given, while the 4 on the next line is beyond the range and
       // leaves its scale at 0.
       EXPECT_EQ(vyr[1].scales[2], -3);
       EXPECT_EQ(vyr[1].scales[5], 0);
       // One allies line has to write both directions, since the matrix holds a separate entry for
       // each side.
       EXPECT_EQ(warmatrix[1][2], war_allied);
       EXPECT_EQ(warmatrix[2][1], war_allied);
       EXPECT_EQ(kingdom[0].canwin, 0);
       EXPECT_EQ(com[w.god[2]].vyrstr, 9);
       EXPECT_EQ(vyr[0].specvyr, name2specvyr("Miasma"));
       EXPECT_EQ(vyr[1].specvyr, 0);  // human: only specvyr reaches it
       EXPECT_EQ(vyr[2].specvyr, name2specvyr("Iron Faith"));
       EXPECT_EQ(spellbook[1][1], name2spell("Lightning Spark"));
     }},
    {"world settings; a keyword anywhere in a line",
     "#imagefile  pic.tga  \n#wraparound\n-- see #nostart 9\n#victorycondition 2 40\n#nonamefilter\n"
     "#vyrversion 214\n",
     scen_all,
     [](const fxworld&) {
       // The spaces around the file name in the text are trimmed.
       EXPECT_STREQ(global_mappic, "pic.tga");
       EXPECT_EQ(gameinfo.wraparound, 1);
       // The command sits in the middle of a line that begins with dashes, so such a line is still
       // searched for keywords.
       EXPECT_TRUE(landgeo[9].terrain & ter_nostart);
       EXPECT_EQ(gameinfo.victorykind, 2);
       EXPECT_EQ(gameinfo.victoryvalue, 40);
       EXPECT_TRUE(gameinfo.gflags & gf_nonamefilter);
     }},
};

TEST_F(Scenario, CommandTable) {
  for (const scencase& c : cases) {
    SCOPED_TRACE(c.name);
    // Google Test has already called this once for the whole test. Calling it again per row renews
    // the world, gangcom and the log.
    SetUp();
    // The result is 0 in each row because none of the texts has a title line.
    EXPECT_EQ(readscenario(c.text, c.mode), 0);
    c.check(w);
  }
}

TEST_F(Scenario, TitleMakesTheResult) {
  // The title sets the result to 1 without ending the pass: the landname line after it still takes
  // effect.
  EXPECT_EQ(readscenario("-- header\n#vyr2title A test map\n#landname 4 \"Ry\"\n", scen_all), 1);
  EXPECT_STREQ(land[4].name, "Ry");
  EXPECT_EQ(readscenario("", scen_all), 0);
}

// The map reader's scenario modes run this pass over the file.
TEST_F(Scenario, TheMapReaderRunsThePassForItsScenarioModes) {
  // This must be a writable array, since mkdtemp replaces the six X characters in place.
  char dir[] = "/tmp/vyr2_scenmap_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // mappath is global, so its text is copied here and put back at the end; other tests would
  // otherwise look for maps in a removed directory.
  const std::string kept = mappath;
  snprintf(mappath, pathlen, "%s", dir);
  const std::string file = std::string(dir) + "/s.map";
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("#vyr2title A test map\n#landname 4 \"Ry\"\n", f);
  fclose(f);
  EXPECT_EQ(loadmapfile("s.map", scen_all), 1);
  EXPECT_STREQ(land[4].name, "Ry");
  // The file goes first because rmdir refuses a directory that is not empty.
  unlink(file.c_str());
  rmdir(dir);
  snprintf(mappath, pathlen, "%s", kept.c_str());
}

// Before any commander or god line the commands act on the gang made last.
TEST_F(Scenario, CommandsReachTheLastMadeCommander) {
  popgang(0, 2, 0, 0, 4);
  // The number is kept before the pass, so the check looks at the commander made by popgang even
  // if gangcom should move.
  const int32_t c = gangcom;
  readscenario("#comname \"Early\"\n#clearmagic\n", scen_all);
  EXPECT_STREQ(com[c].name, "Early");
}

TEST_F(Scenario, Stops) {
  // The changes to the world add up from here on. The later god line therefore uses nation 0, as
  // nation 1 would stop earlier for not being in play.
  kingdom[1].controller = ctl_none;
  EXPECT_EQ(fx_fatalmessage([] { readscenario("#god 1 5\n", scen_all); }), "#god: this nation is not in play");
  // 215 is one above the 214 that the table's world settings row accepts.
  EXPECT_EQ(fx_fatalmessage([] { readscenario("#vyrversion 215\n", scen_all); }), "Duzovodoz version is too old");
  kingdom[0].king_cnr = -1;
  EXPECT_EQ(fx_fatalmessage([] { readscenario("#god 0 5\n", scen_all); }), "bad god cnr");
  EXPECT_EQ(fx_fatalmessage([] { readscenario("#startspell 0 \"No Such Spell\"\n", scen_all); }),
            "name2spell: no such spell!!");
}

}  // namespace
