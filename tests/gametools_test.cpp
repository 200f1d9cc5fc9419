// The game-directory tools run in-process on the tool's fixture game: the
// fixture itself, info, orders and dump --messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/gamefile.h"
#include "core/records.h"
#include "core/serial.h"
#include "core/tempdir.h"
#include "core/turnfiles.h"
#include "tests/fileutil.h"
#include "tests/scratchenv.h"
#include "tests/toolrun.h"
#include "tools/vyr2tool/gamefiles.h"
#include "tools/vyr2tool/gametools.h"

namespace {

// Replaces the file's bytes.
void writefile(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  // On failure this returns from the helper only; the test that called it goes on with the old
  // file.
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}


// Starts each test with a freshly written fixture game, "demo", number 4242 at turn 1, in the
// test's own scratch directory. The helpers use the same global world as the tools run in-process,
// so they reset it before loading, and a tool run afterwards may replace what they loaded.
class GameTools : public ScratchEnvTest {
 protected:
  std::string save, game;
  void SetUp() override {
    ScratchEnvTest::SetUp();
    save = path("save");
    game = save + "/demo";
    // runtool calls the tool's function directly and collects its exit code, output and error
    // text. The output is compared here so that a changed fixture fails at once and not in some
    // later test.
    toolrun r = runtool(tool_fixture, {"fixture", save, "demo"});
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.out, "fixture: " + game +
                         ": world file, 3 turn files, 2 orders files, game 4242 turn 1\n");
  }
  // The world file read back into a reset world.
  void loadworld() {
    // readfileheader looks for the game under savepath, so the path has to be set before the call.
    snprintf(savepath, pathlen, "%s", save.c_str());
    resetgame(1);
    int turn = 0;
    char pass[passlen];
    FILE* f = readfileheader("demo", 0, -1, 0, -1, &turn, pass);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(getfather(f), 1) << readfail;
    fclose(f);
  }
  // Nation knr's turn file read, changed by change and written again.
  void changeturn(int knr, const std::function<void()>& change) {
    // The turn and password found in the old header go into the new one, so the file still belongs
    // to the same game and turn and differs just by what change did.
    snprintf(savepath, pathlen, "%s", save.c_str());
    resetgame(1);
    int turn = 0;
    char pass[passlen];
    FILE* f = readfileheader("demo", 0, -1, 1, knr, &turn, pass);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(getturndata(knr, f), 1) << readfail;
    fclose(f);
    change();
    // The old stream is closed by now, so the file can be replaced. Closing with 1 below adds a
    // valid checksum; a file without one would look damaged to the tools.
    f = createfileheader("demo", 4242, turn, 1, knr, pass, 0);
    putturndata(knr, f);
    closegamefile(f, 1);
  }
  // Nation knr's turn laid under its orders file, as the host reads them.
  void loadorders(int knr) {
    // The order matters: the turn file supplies the nation's state, and the orders file is then
    // laid over it.
    snprintf(savepath, pathlen, "%s", save.c_str());
    resetgame(1);
    int turn = 0;
    char pass[passlen];
    FILE* f = readfileheader("demo", 0, -1, 1, knr, &turn, pass);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(getturndata(knr, f), 1) << readfail;
    fclose(f);
    // The turn just read is passed as the one expected, so an orders file left over from another
    // turn is refused.
    f = readfileheader("demo", 0, turn, 0, knr, &turn, pass);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(get2hdata(knr, f), 1) << readfail;
    fclose(f);
  }
  toolrun orders(std::vector<std::string> args) {
    // Puts the tool's name and the game directory in front, so tests give just the nation and its
    // options.
    args.insert(args.begin(), {"orders", game});
    return runtool(tool_orders, args);
  }
  std::string ordersfile(const char* stem = "abysia") const {
    return slurptext(game + "/" + stem + ".2h");
  }
};

TEST_F(GameTools, FixtureIsPlayable) {
  loadworld();
  const int controllers[3] = {ctl_human, ctl_human, ctl_computer};
  for (int k = 0; k < 3; k++) {
    SCOPED_TRACE(k);
    const kingdom_t& kd = kingdom[k];
    EXPECT_EQ(kd.controller, controllers[k]);
    // Follows the chain from nation to god: king_cnr is a commander number, and com[].unr gives
    // the unit behind it. The index is asserted first because a negative one would read outside
    // the array.
    ASSERT_GE(kd.king_cnr, 0);
    const unit_t& god = unit[com[kd.king_cnr].unr];
    EXPECT_TRUE(god.ben2 & ben2_god);
    EXPECT_GT(com[kd.king_cnr].vyrstr, 0);
    const land_t& cap = land[kd.capital];
    // The god must stand in the capital, and the capital must have a fort held by its own nation
    // and be under its own vyr.
    EXPECT_EQ(god.lnr, kd.capital);
    EXPECT_GT(cap.fort, 0);
    EXPECT_EQ(cap.fortholder, k);
    EXPECT_EQ(cap.vyrowner, k);
    EXPECT_GT(cap.vyrstrength, 0);
    EXPECT_EQ(vyr[k].specvyr, k + 1);
    // Every troop of the nation is in a squad of its own range, led by one
    // of its commanders.
    int troops = 0;
    for (int u = 0; u <= highestunit; u++) {
      // Skips other nations' units, units that are commanders themselves (cnr is then not
      // negative) and the dead, which leaves the plain troops.
      if (unit[u].owner != k || unit[u].cnr >= 0 || unit[u].hp <= 0) continue;
      troops++;
      // Squad numbers are set apart by nation: nation 2, for example, uses 2000..2999.
      EXPECT_GE(unit[u].snr, k * 1000);
      EXPECT_LT(unit[u].snr, (k + 1) * 1000);
      bool led = false;
      // Just the first squad of each commander is compared, so a troop placed in a second squad
      // would fail here.
      for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && unit[com[c].unr].owner == k && com[c].squads[0] == unit[u].snr)
          led = true;
      EXPECT_TRUE(led) << "unit " << u;
    }
    // Four troops and two commanders make up the six units that the info test expects for each
    // nation.
    EXPECT_EQ(troops, 4);
  }
}

TEST_F(GameTools, FixtureScenarioByName) {
  toolrun r = runtool(tool_fixture, {"fixture", save, "named", "--scenario", "default"});
  EXPECT_EQ(r.rc, 0) << r.err;
  r = runtool(tool_fixture, {"fixture", save, "other", "--scenario", "nosuch"});
  // A scenario name that is not known gives exit code 1 and is refused before anything is written.
  // A missing value or an unknown option is a usage error with code 2.
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "vyr2tool fixture: unknown scenario: nosuch (scenarios: default economy rituals turnphases)\n");
  EXPECT_FALSE(exists(save + "/other"));
  r = runtool(tool_fixture, {"fixture", save, "other", "--scenario"});
  EXPECT_EQ(r.rc, 2);
  r = runtool(tool_fixture, {"fixture", save, "other", "--bogus", "default"});
  EXPECT_EQ(r.rc, 2);
}

// Nothing of an earlier world in the process reaches a fixture written
// after it.
TEST_F(GameTools, FixtureWrittenTwiceInOneProcessIsTheSame) {
  const char* const files[] = {"ftherlnd",   "abysia.trn", "atlantis.trn",
                               "pythium.trn", "abysia.2h",  "atlantis.2h"};
  std::vector<std::string> first;
  // Taken before the orders run below, which rewrites abysia.2h in this directory.
  for (const char* f : files) first.push_back(slurptext(game + "/" + f));
  // Leaves odd order codes and arguments in the process's world. If the fixture did not start from
  // a clean state, they could show up in the files written next.
  ASSERT_EQ(orders({"0", "--raw", "--order", "0,-3,1,2,3", "--order", "1,9,4,5,6"}).rc, 0);
  const std::string other = path("save2");
  toolrun r = runtool(tool_fixture, {"fixture", other, "demo"});
  ASSERT_EQ(r.rc, 0) << r.err;
  for (size_t i = 0; i < first.size(); i++)
    EXPECT_EQ(slurptext(other + "/demo/" + files[i]), first[i]) << files[i];
}

TEST_F(GameTools, InfoReportsTheFixture) {
  toolrun r = runtool(tool_info, {"info", game});
  ASSERT_EQ(r.rc, 0) << r.err;
  // The whole text is compared, so a new field or line in the tool's output has to be added here
  // and in the next test.
  EXPECT_EQ(r.out,
            "turn 1\n"
            "nation 0 Abysia controller 1 lands 2 forts 1 gold 400 units 6 commanders 2 score 0\n"
            "nation 1 Atlantis controller 1 lands 1 forts 1 gold 450 units 6 commanders 2 score 0\n"
            "nation 2 Pythium controller 2 lands 1 forts 1 gold 500 units 6 commanders 2 score 0\n"
            "scores 0 0 0 0 0 0 0 0 0 0\n"
            "holdings 0 labs 0 temples 1 enchantments 1\n"
            "scores 1 0 0 0 0 0 0 0 0 0\n"
            "holdings 1 labs 0 temples 1 enchantments 0\n"
            "scores 2 0 0 0 0 0 0 0 0 0\n"
            "holdings 2 labs 0 temples 1 enchantments 0\n"
            "hof 6 -1 -1 -1 -1 -1 -1 -1 -1 -1\n"
            "winner none\n");
  EXPECT_EQ(runtool(tool_info, {"info"}).rc, 2);
  r = runtool(tool_info, {"info", save + "/nosuch"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("world file"), std::string::npos) << r.err;
  // The directory's last part is taken as the game name, so ".." is refused as a name before any
  // file is looked for.
  r = runtool(tool_info, {"info", save + "/.."});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("not a game name"), std::string::npos) << r.err;
}

TEST_F(GameTools, InfoReportsStoredScoresHoldingsHallAndWinner) {
  general_init();  // the world writer parks the state in the temporary directory
  loadworld();
  // Gives -5, 5, 15 and so on up to 75. The nation line shows entry 7, which is 10 * 7 - 5 = 65,
  // and the scores line shows all nine.
  for (int32_t v = 0; v < 9; v++) kingdom[0].scores[v] = static_cast<int16_t>(10 * v - 5);
  land[4].lab = 1;         // nation 0 holds land 4
  land[4].temple = 1;
  // Forts and temples follow the fort's holder while lands follow the owner. Nation 0 therefore
  // rises to 2 forts and, with land 4's new temple, 3 temples, but stays at 2 lands; nation 1
  // keeps its land and drops to 0 forts.
  land[2].fortholder = 0;  // nation 1's capital held by nation 0: its temple counts for 0
  // Nation 1 falls from 6 units to 5 and from 2 commanders to 1.
  unit[com[kingdom[1].king_cnr].unr].hp = 0;  // a dead god is neither unit nor commander
  kingdom[1].controller = ctl_eliminatednow;
  // Nation 5 owns nothing, yet its controller value is enough to make it appear in the report,
  // with zeros.
  kingdom[5].controller = ctl_closed;
  // The hall of fame is printed to this length, so five entries appear where the untouched fixture
  // shows ten.
  gameinfo.hofsize = 5;
  hof[0] = 3;
  hof[1] = 7;
  for (int32_t i = 2; i < maxhof; i++) hof[i] = -1;
  gameinfo.winner = 2;
  // Written as turn 7 to show that the report takes the turn from the file's header.
  FILE* f = createfileheader("demo", 4242, 7, 1, -1, "", 0);
  putfather(f);
  closegamefile(f, 0);
  toolrun r = runtool(tool_info, {"info", game});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out,
            "turn 7\n"
            "nation 0 Abysia controller 1 lands 2 forts 2 gold 400 units 6 commanders 2 score 65\n"
            "nation 1 Atlantis controller -2 lands 1 forts 0 gold 450 units 5 commanders 1 "
            "score 0\n"
            "nation 2 Pythium controller 2 lands 1 forts 1 gold 500 units 6 commanders 2 score 0\n"
            "nation 5 C'tis controller -3 lands 0 forts 0 gold 0 units 0 commanders 0 score 0\n"
            "scores 0 -5 5 15 25 35 45 55 65 75\n"
            "holdings 0 labs 1 temples 3 enchantments 1\n"
            "scores 1 0 0 0 0 0 0 0 0 0\n"
            "holdings 1 labs 0 temples 0 enchantments 0\n"
            "scores 2 0 0 0 0 0 0 0 0 0\n"
            "holdings 2 labs 0 temples 1 enchantments 0\n"
            "scores 5 0 0 0 0 0 0 0 0 0\n"
            "holdings 5 labs 0 temples 0 enchantments 0\n"
            "hof 3 7 -1 -1 -1\n"
            "winner 2\n");
}

TEST_F(GameTools, DumpMessagesEscapesTheText) {
  changeturn(0, [] {
    // The text holds a quote, a line break and a backslash. The dump must escape all three, so
    // that one message stays on one line and the quotes around it remain unambiguous.
    int m = newmsg(-1, 0, msg_com, 1);
    // Appears as the last number before the text, the 9 in "msg 2 1 0 9".
    msg[m].mthird = 9;
    t2msg(m, "A \"quoted\" word,\na back\\slash.");
  });
  toolrun r = runtool(tool_dump, {"dump", "--messages", game + "/abysia.trn"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out,
            "msg 1 1 0 0 \"The season turns in Greywater.\"\n"
            "msg 2 1 0 9 \"A \\\"quoted\\\" word,\\na back\\\\slash.\"\n"
            "msg 4 31337 2 0 \"Battle at Thornhold.\"\n");
  r = runtool(tool_dump, {"dump", "--messages", game + "/abysia.2h"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "vyr2tool dump: " + game + "/abysia.2h: not a turn file\n");
  std::string t = slurptext(game + "/atlantis.trn");
  // Flips bits in the middle byte, which breaks the checksum. The tool must then print nothing at
  // all, not the messages before the damage.
  t[t.size() / 2] ^= 0x55;
  writefile(game + "/atlantis.trn", t);
  r = runtool(tool_dump, {"dump", "--messages", game + "/atlantis.trn"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST_F(GameTools, OrdersGoThroughTheRulesAndAreWritten) {
  // Code 3 is stored as a patrol, and --move to land 4 becomes order 1 with 4 as its first
  // argument.
  toolrun r = orders({"0", "--order", "0,3", "--move", "1,4"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "com 0 order 3 0 0 0\ncom 1 order 1 4 0 0\n");
  loadorders(0);
  EXPECT_EQ(com[0].ordercode, oc_patrol);
  EXPECT_EQ(com[1].ordercode, oc_move);
  EXPECT_EQ(com[1].hosta1, 4);
  // The next run continues from the saved orders.
  r = orders({"0", "--move", "0,1"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "com 0 order 0 -1 0 0\ncom 1 order 1 4 0 0\n");
  // A damaged orders file is not continued.
  std::string o = ordersfile();
  o[o.size() / 2] ^= 0x55;
  writefile(game + "/abysia.2h", o);
  // A damaged orders file costs the saved orders but not the run: it ends with 0, warns on the
  // error stream and starts again from the turn file. A damaged turn file, tested further down,
  // ends the run.
  r = orders({"0"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "com 0 order 0 0 0 0\ncom 1 order 0 0 0 0\n");
  EXPECT_EQ(r.err, "Abysia't turn file is corrupted and will not be used\n");
  // The orders rules refuse a code the commander cannot take (a search
  // without being a caster) and leave it defending; the fallen hero's
  // order is stored with the nation's.
  r = orders({"1", "--order", "3,7"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "com 2 order 0 0 0 0\ncom 3 order 0 0 0 0\ncom 6 order 0 0 0 0\n");
}

TEST_F(GameTools, RawOrdersAreStoredAsGiven) {
  // Arguments left out are stored as 0, so "0,-3" becomes -3 0 0 0. The report goes by commander
  // number, not by the order of the options.
  toolrun r = orders({"0", "--raw", "--order", "1,99,5,-6,7", "--order", "0,-3"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "com 0 order -3 0 0 0\ncom 1 order 99 5 -6 7\n");
  loadorders(0);
  EXPECT_EQ(com[1].ordercode, 99);
  EXPECT_EQ(com[1].hosta2, -6);
}

// A map click with Ctrl: where the commander stands, whose land that is,
// and the land clicked.
TEST_F(GameTools, MoveIsTheMapClickWithCtrl) {
  // Nation 0 is the one ordering. A move to another land works from its own land but not from a
  // foreign one. Clicking the land it stands in gives order 0 with -1, or order 2 if the land is
  // foreign; holding the fort makes a foreign land count as its own.
  struct clickcase {
    const char* what;
    int standin, owner, holder, target;
    const char* want;  // nation 0's captain (commander 1)
  } cases[] = {
      {"another land from its own", 1, 0, 0, 4, "com 1 order 1 4 0 0"},
      {"its own land", 1, 0, 0, 1, "com 1 order 0 -1 0 0"},
      {"another land from a foreign one", 6, 25, 25, 5, "com 1 order 0 -1 0 0"},
      {"a foreign land it stands in", 6, 25, 25, 6, "com 1 order 2 0 0 0"},
      {"a foreign land whose fort it holds", 2, 1, 0, 2, "com 1 order 0 -1 0 0"},
  };
  for (const clickcase& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes the fixture anew for each row, so the owner, holder and position set by the row
    // before are gone.
    ASSERT_EQ(runtool(tool_fixture, {"fixture", save, "demo"}).rc, 0);
    changeturn(0, [&] {
      land[c.standin].owner = (int8_t)c.owner;
      land[c.standin].fortholder = (int8_t)c.holder;
      unit[com[1].unr].lnr = (int16_t)c.standin;
    });
    remove((game + "/abysia.2h").c_str());  // not continued: the turn file alone
    toolrun r = orders({"0", "--move", "1," + std::to_string(c.target)});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, std::string("com 0 order 0 0 0 0\n") + c.want + "\n");
  }
}

TEST_F(GameTools, GiftsTakeASlotAndTheStock) {
  // Options fill the slots in the order given, gifts and letters alike. Letter text is split off
  // at the first comma only, so "Hello, neighbour" keeps its own.
  toolrun r = orders({"0", "--gift", "1,1,100", "--gift", "2,10,2", "--gift", "1,2,1",
                      "--letter", "1,Hello, neighbour", "--letter", "-2,To all"});
  ASSERT_EQ(r.rc, 0) << r.err;
  loadorders(0);
  // The gift of 100 came out of 400 gold. Kind 10 was drawn from the first gem stock, leaving 3,
  // and the item given away left -1, an empty place, in the treasury.
  EXPECT_EQ(kingdom[0].gold, 300);
  EXPECT_EQ(kingdom[0].kgems[0], 3);
  EXPECT_EQ(kingdom[0].treasury[0], -1);
  struct slot {
    int to, kind;
    const char* text;
    uint32_t amount;
  } want[] = {{1, 1, "", 100}, {2, 10, "", 2}, {1, 2, "", 1}, {1, 0, "Hello, neighbour", 0},
              {-2, 0, "To all", 0}};
  for (int s = 0; s < 5; s++) {
    SCOPED_TRACE(s);
    EXPECT_EQ(pmsg[0][s].precipient, want[s].to);
    EXPECT_EQ(pmsg[0][s].pkind, want[s].kind);
    EXPECT_STREQ(pmsg[0][s].ptext, want[s].text);
    EXPECT_EQ(pmsg[0][s].pamount, want[s].amount);
  }
  // -1 marks a free slot, so exactly five were used.
  EXPECT_EQ(pmsg[0][5].precipient, -1);

  // With --raw nothing is checked or taken.
  r = orders({"1", "--raw", "--gift", "-2,1,99999", "--letter", "2,To the machine"});
  ASSERT_EQ(r.rc, 0) << r.err;
  loadorders(1);
  EXPECT_EQ(kingdom[1].gold, 450);
  EXPECT_EQ(pmsg[1][0].precipient, -2);
  EXPECT_EQ(pmsg[1][0].pamount, 99999u);
  EXPECT_EQ(pmsg[1][1].precipient, 2);
}

TEST_F(GameTools, OrdersRefuseBadArgumentsAndWriteNothing) {
  // Exit code 2 means the command line has the wrong shape; code 1 means it was understood but a
  // value was refused. The text need only occur somewhere in the error output. Limits come from
  // the nation's stock: 401 gold is one more than it has, and a stock of nothing gives the empty
  // range 1..0.
  struct refusal {
    std::vector<std::string> args;
    int rc;
    const char* says;
  } cases[] = {
      {{"0", "--order"}, 2, "usage: vyr2tool orders"},
      {{"0", "--frob", "1"}, 2, "usage: vyr2tool orders"},
      {{"0", "--order", "1"}, 1, "not of the form CNR,CODE"},
      {{"0", "--move", "1,2,3"}, 1, "not of the form CNR,LAND"},
      {{"0", "--letter", "1"}, 1, "not of the form TO,TEXT"},
      {{"x"}, 1, "not a nation 0..16: x"},
      {{"17"}, 1, "not a nation 0..16: 17"},
      {{"4"}, 1, "turn file"},
      {{"0", "--order", "2,3"}, 1, "no commander 2"},  // not in its turn file
      {{"0", "--order", "9,3"}, 1, "no commander 9"},
      {{"0", "--order", "1,200"}, 1, "code 200 outside -128..127"},
      {{"0", "--order", "1,1,4"}, 1, "arguments are stored only with --raw"},
      {{"0", "--raw", "--order", "1,1,40000"}, 1, "argument 40000 outside"},
      {{"0", "--move", "1,7"}, 1, "land 7 outside 1..6"},
      {{"0", "--gift", "0,1,10"}, 1, "nation 0 cannot receive gifts"},
      {{"0", "--gift", "3,1,10"}, 1, "nation 3 cannot receive gifts"},
      {{"0", "--gift", "1,1,401"}, 1, "amount 401 outside 1..400"},
      {{"0", "--gift", "1,1,0"}, 1, "amount 0 outside 1..400"},
      {{"0", "--gift", "1,11,1"}, 1, "amount 1 outside 1..0"},
      {{"0", "--gift", "1,2,7"}, 1, "item 7 is not in the treasury"},
      {{"0", "--gift", "1,5,1"}, 1, "no gift of kind 5"},
      {{"0", "--letter", "2,Hi"}, 1, "nation 2 cannot receive letters"},
      {{"0", "--letter", "1,"}, 1, "the text must hold 1..699 characters"},
      {{"0", "--letter", "1," + std::string(700, 'a')}, 1, "the text must hold 1..699"},
      {{"0", "--order", "0,3", "--order", "6,3"}, 1, "no commander 6"},  // fallen
  };
  const std::string before = ordersfile();
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    toolrun r = orders(c.args);
    EXPECT_EQ(r.rc, c.rc);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    // Holds for the last row too, where a valid order comes before a refused one: the orders are
    // written together or not at all.
    EXPECT_EQ(ordersfile(), before);
  }
  // A damaged turn file stops the turn.
  std::string t = slurptext(game + "/abysia.trn");
  // Unlike damaged orders, there is nothing to fall back on without the turn file, so the run ends
  // with 1 and leaves the existing orders alone.
  t[t.size() / 2] ^= 0x55;
  writefile(game + "/abysia.trn", t);
  toolrun r = orders({"0"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("Turn file is corrupted"), std::string::npos) << r.err;
  EXPECT_EQ(ordersfile(), before);
}

TEST_F(GameTools, LetterSlotsRunOut) {
  std::vector<std::string> args = {"0"};
  // Uses up every slot in one run. The next run continues from those saved orders, so the gift
  // finds none free, which shows that gifts and letters share the same slots.
  for (int i = 0; i < maxpmsgs; i++) args.insert(args.end(), {"--letter", "1,note"});
  ASSERT_EQ(orders(args).rc, 0);
  toolrun r = orders({"0", "--gift", "1,1,5"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("all 20 letter slots are in use"), std::string::npos) << r.err;
}

}  // namespace
