// A hosted turn: what it writes and in which cases it stops; letters and
// gifts; the cheat check; the statistics files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/msg.h"
#include "core/options.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "tests/fileutil.h"
#include "tests/hostgame.h"

namespace {

namespace fs = std::filesystem;

using HostTurn = HostGameTest;

// Binary mode keeps the bytes exactly as given and replaces what the file held. A failed open ends
// only this helper, not the test that called it.
void writefile(const std::string& p, const std::string& bytes) {
  FILE* f = fopen(p.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// Every file of a directory by name, with its bytes.
std::map<std::string, std::string> filesof(const std::string& dir) {
  std::map<std::string, std::string> out;
  // The map sorts by name, so the order in which the directory lists its files doesn't matter: two
  // results are equal exactly when names and bytes all match.
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    out[e.path().filename().string()] = slurptext(e.path().string());
  return out;
}

TEST_F(HostTurn, OneSeedHostsTwoCopiesAlikeAndTheNewTurnIsInEveryFile) {
  // The copy is made before hosting changes the directory. It later takes the place of the hosted
  // one, so both runs start from the same files under the same path.
  fs::copy(path("save"), path("copy"), fs::copy_options::recursive);
  hostturn(11);
  const auto first = filesof(path("save") + "/g");
  fs::remove_all(path("save"));
  fs::rename(path("copy"), path("save"));
  hostturn(11);
  EXPECT_TRUE(filesof(path("save") + "/g") == first);
  // The computer nation's turn file goes without --comptrn; the others carry turn 2.
  EXPECT_EQ(first.count("pythium.trn"), 0u);
  // -1 reads the world file, 0 and 1 the turn files of the two human nations.
  for (int32_t k = -1; k <= 1; k++) {
    int32_t t = 0;
    char pass[passlen];
    FILE* f = readfileheader(game, gamenbr, -1, 1, k, &t, pass);
    ASSERT_NE(f, nullptr) << k;
    fclose(f);
    EXPECT_EQ(t, 2) << k;
  }
}

TEST_F(HostTurn, ABadWorldFileStopsWithItsTextAndChangesNoFile) {
  const std::string w = file("ftherlnd");
  const std::vector<unsigned char> whole = slurp(w);
  struct badworld {
    const char* name;
    std::function<void()> make;
    const char* text;  // the start of the stop's message
  };
  const badworld cases[] = {
      {"missing", [&] { unlink(w.c_str()); }, "no fatherland file found"},
      {"foreign", [&] { writefile(w, "not a game file at all, only words"); }, "no Duzovodoz file"},
      {"cut", [&] { writefile(w, std::string(whole.begin(), whole.begin() + whole.size() / 2)); },
       "damaged world file: "},
  };
  for (const badworld& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the whole file again, since the one before left it missing, foreign or
    // cut.
    writefile(w, std::string(whole.begin(), whole.end()));
    c.make();
    // Taken after the damage, so the comparison below shows only what the host itself changed.
    const auto before = filesof(path("save") + "/g");
    try {
      hostturn();
      ADD_FAILURE() << "hosted";
    } catch (const fatal_stop& e) {
      // rfind from position 0 can match only at the start, so this is a prefix test and the rest
      // of the message may vary.
      EXPECT_EQ(std::string(e.what()).rfind(c.text, 0), 0u) << e.what();
      EXPECT_EQ(e.status, 1);
    }
    EXPECT_TRUE(filesof(path("save") + "/g") == before);
  }
}

// The letters and gifts a turn delivers, read from the world.
class HostLetters : public HostGameTest {
 public:
  // Empties every pending slot of the loaded world, so that a test delivers only the letters and
  // gifts it enters itself.
  void SetUp() override {
    HostGameTest::SetUp();
    loadworld();
    for (auto& slots : pmsg)
      for (pmsg_t& p : slots) p.precipient = pmsg_none;
  }
  static int32_t count(const std::string& text) {
    int32_t n = 0;
    for (int32_t m = 0; m <= highestmsg; m++) n += text == msg[m].text;
    return n;
  }
};

TEST_F(HostLetters, GiftsReachTheirRecipientAndALetterToAllReachesEveryHumanNation) {
  // The first index of pmsg is the sender. The values are recipient, kind, text and amount; kinds
  // 12 and 17 below land in kgems[2] and kgems[7], the kind less 10.
  pmsg[0][0] = pmsg_t{1, 1, "", 40};     // gold
  pmsg[0][1] = pmsg_t{1, 12, "", 3};     // water gems
  pmsg[0][2] = pmsg_t{1, 17, "", 5};     // blood slaves
  // Recipient -2 addresses all human nations, and kind 0 is a plain letter.
  pmsg[1][0] = pmsg_t{-2, 0, "Hear me.", 0};
  pmsg[1][1] = pmsg_t{-1, 1, "", 500};   // no recipient: nothing
  const int32_t gold = kingdom[1].gold, water = kingdom[1].kgems[2], slaves = kingdom[1].kgems[7];
  clearmsgs();
  host_messages();
  EXPECT_EQ(kingdom[1].gold, gold + 40);
  EXPECT_EQ(kingdom[1].kgems[2], water + 3);
  EXPECT_EQ(kingdom[1].kgems[7], slaves + 5);
  EXPECT_EQ(count("We have received 40 gold from Abysia."), 1);
  EXPECT_EQ(count("We have received 3 Water gems from Abysia."), 1);
  EXPECT_EQ(count("We have received 5 blood slaves from Abysia."), 1);
  const std::string letter = "A messenger has arrived from Atlantis.\n\n\n\nHear me.";
  int32_t to[maxplayers] = {};
  for (int32_t m = 0; m <= highestmsg; m++)
    if (letter == msg[m].text) to[msg[m].recipient]++;
  EXPECT_EQ(to[0], 1);
  EXPECT_EQ(to[1], 1);  // the sender too
  EXPECT_EQ(to[2], 0);  // not the computer nation
}

TEST_F(HostLetters, AnItemToAFullTreasuryGoesBackToTheSender) {
  // An item number in each slot makes the treasury full; -1 marks a free slot.
  for (int16_t& t : kingdom[1].treasury) t = 7;
  for (int16_t& t : kingdom[0].treasury) t = -1;
  pmsg[0][0] = pmsg_t{1, 2, "", 5};
  clearmsgs();
  host_messages();
  for (int16_t t : kingdom[1].treasury) EXPECT_EQ(t, 7);
  EXPECT_EQ(kingdom[0].treasury[0], 5);
  kingdom[1].treasury[10] = -1;
  // The pending gift is not entered again: this call delivers the same entry, now that slot 10 is
  // free. Messages were not cleared in between, so the count of 1 also shows that the returned
  // item was not reported as received.
  host_messages();
  EXPECT_EQ(kingdom[1].treasury[10], 5);
  EXPECT_EQ(count(std::string("We have received a magic ") + item[5].name + " from Abysia."), 1);
}

TEST_F(HostTurn, TheCheatCheckNamesAGainToEveryoneAndTakesItBackUnlessTurnedOff) {
  for (const bool off : {false, true}) {
    SCOPED_TRACE(off ? "off" : "on");
    loadworld();
    if (off) gameinfo.gflags |= gf_nocheatcheck;
    // The snapshot must come before the gold is added, or the gain would be part of the figures
    // compared against.
    kdvbefore[0] = kdv(0);
    kingdom[0].gold += 300;
    const int32_t gold = kingdom[0].gold;
    clearmsgs();
    host_cheatcheck();
    EXPECT_EQ(kingdom[0].gold, off ? gold : gold - 300);
    int32_t told = 0;
    for (int32_t m = 0; m <= highestmsg; m++)
      told += std::string(msg[m].text).find("Abysia had an unexplainable increase") != std::string::npos;
    // One message for each of the maxplayers slots, not just for the three nations in play.
    EXPECT_EQ(told, off ? 0 : maxplayers);
  }
}

TEST_F(HostTurn, StatisticsFilesHoldWhoPlayedAndTheComputerPlayersFigures) {
  loadworld();
  turnnbr = 5;
  orderstaken[0] = 1;
  orderstaken[1] = 0;
  writestatfile(game);
  EXPECT_EQ(slurptext(file("stats.txt")),
            "Statistics for game 'g' turn 5\n\n"
            "Abysia played this turn\n"
            "Atlantis didn't play this turn\n"
            "Pythium is computer controlled\n");
  superhost = 1;
  host_addstats(game);
  turnnbr = 6;
  // The second call adds nothing: the list of nations is written once, and turns 5 and 6 bring no
  // figures, while turn 50 below does.
  host_addstats(game);
  EXPECT_EQ(slurptext("superstats.txt"),
            "Participating nations in game 'g'\n"
            "Pythium (ai 2)\n"
            "----------------------------------------\n");
  turnnbr = 50;
  host_addstats(game);
  const std::string s = slurptext("superstats.txt");
  EXPECT_NE(s.find("Stats turn 50 for game 'g'\nPythium \t provinces 1 \t inc "), std::string::npos) << s;
  // A global that would otherwise carry over into later tests in the same process.
  superhost = 0;
}

TEST_F(HostTurn, ANationEliminatedLastTurnIsClosedAndLosesItsTurnFile) {
  loadworld();
  kingdom[1].controller = ctl_eliminatednow;
  // The host reads the world from its file, so the changed controller has to be written there
  // first.
  FILE* f = createfileheader(game, gamenbr, turn, 1, -1, worldfileword, 0);
  putfather(f);
  closegamefile(f, 0);
  // Makes sure the turn file exists beforehand, so that its absence afterwards means the host
  // removed it.
  ASSERT_EQ(access(turnfile(1).c_str(), F_OK), 0);
  hostturn();
  EXPECT_EQ(access(turnfile(1).c_str(), F_OK), -1);
  loadworld();
  EXPECT_EQ(kingdom[1].controller, ctl_eliminated);
}

TEST_F(HostTurn, AnOrdersFileCannotChangeWhoControlsItsNation) {
  // The change runs on the loaded world just before the orders file is made from it, so the file
  // claims computer control while the world file still says human.
  writeorders(0, [] { kingdom[0].controller = ctl_computer; });
  statfile = 1;
  hostturn();
  // Shows that the orders were really taken; without this, a host that ignored the file would pass
  // the check below too.
  EXPECT_NE(slurptext(file("stats.txt")).find("Abysia played this turn\n"), std::string::npos);
  loadworld();
  EXPECT_EQ(kingdom[0].controller, ctl_human);
}

}  // namespace
