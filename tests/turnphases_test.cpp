// The turnphases fixture hosted by the tool: the personal orders' and the
// mercenaries' messages after one turn, and five turns hosted twice from
// one seed writing the same files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/mapgen.h"
#include "core/msg.h"
#include "core/records.h"
#include "core/tables.h"
#include "tests/fileutil.h"
#include "tests/hostgame.h"
#include "tools/vyr2tool/host.h"
#include "tools/vyr2tool/replays.h"

namespace {

constexpr const char* proclamation =
    "A proclamation from Abysia!\n\nCrier the Standard Bearer shall hereby be known as the prophet "
    "of The Tide Mother.";

class TurnPhasesGame : public HostGameTest {
 public:
  void SetUp() override {
    HostGameTest::SetUp();
    mkdir(path("data").c_str(), 0700);
    ASSERT_GT(writebattlemaps(path("data").c_str()), 0);  // for the replays
    fixture(path("save"));
  }
  // The turnphases fixture written into savedir.
  void fixture(const std::string& savedir) {
    const char* argv[] = {"fixture", savedir.c_str(), game, "--scenario", "turnphases"};
    ASSERT_EQ(tool_fixture(5, const_cast<char**>(argv)), 0);
  }
  // vyr2tool host SAVEDIR/g --turns turns --seed seed, its exit code.
  int hosttool(const std::string& savedir, int turns, int seed) {
    const std::string g = savedir + "/" + game, t = std::to_string(turns), s = std::to_string(seed);
    const char* argv[] = {"host", g.c_str(), "--turns", t.c_str(), "--seed", s.c_str()};
    testing::internal::CaptureStdout();
    const int rc = tool_host(6, const_cast<char**>(argv));
    testing::internal::GetCapturedStdout();
    return rc;
  }
  static bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(TurnPhasesGame, OneTurnAppointsTheProphetFindsTheSiteAndBuysTheBand) {
  for (int seed : {1, 8}) {
    SCOPED_TRACE(seed);
    fixture(path("save"));
    ASSERT_EQ(hosttool(path("save"), 1, seed), 0);
    const std::vector<std::string> n0 = messages(0), n1 = messages(1);
    EXPECT_TRUE(has(n0, proclamation));
    EXPECT_TRUE(has(n1, proclamation));
    EXPECT_TRUE(has(n0, "Seeker has found a magic site in Redcliff."));
    EXPECT_TRUE(has(n0, "Test Band have been bought and will fight for our cause this and two more months."));
  }
}

// The Eater of the Dead grows, the assassination reports are battle
// messages with the seed of a replay that fights again alike, and land 0 is
// empty afterwards.
TEST_F(TurnPhasesGame, OneTurnOfTheEaterAndTheAssassinLeavesLandZeroEmpty) {
  ASSERT_EQ(hosttool(path("save"), 1, 4), 0);
  EXPECT_TRUE(has(messages(1), "The eater of the dead is growing in power and it is starting to look really promising."));
  // The assassination's two reports: battle messages (kind 4) with one seed.
  std::vector<uint32_t> seeds;
  for (int32_t k : {0, 1}) {
    messages(k);
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == k && msg[m].kind == msg_battle && strstr(msg[m].text, "assassinat")) seeds.push_back(msg[m].mvalue);
  }
  ASSERT_EQ(seeds.size(), 2u);
  EXPECT_EQ(seeds[0], seeds[1]);
  EXPECT_NE(seeds[0], 0u);
  for (int32_t k : {0, 1}) {
    const std::string trn = turnfile(k);
    const char* argv[] = {"replays", trn.c_str()};
    testing::internal::CaptureStdout();
    const int rc = tool_replays(2, const_cast<char**>(argv));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(out.find("inconsistent"), std::string::npos) << out;
  }
  loadworld();
  for (int32_t u = 0; u <= highestunit; u++)
    EXPECT_FALSE(unit[u].hp > 0 && unit[u].lnr == 0) << "unit " << u << " in land 0";
}

TEST_F(TurnPhasesGame, FiveTurnsHostedTwiceFromOneSeedWriteTheSameFiles) {
  const std::string a = path("save"), b = path("again");
  fixture(b);
  ASSERT_EQ(hosttool(a, 5, 13), 0);
  ASSERT_EQ(hosttool(b, 5, 13), 0);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(a + "/" + game))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_TRUE(has(names, "ftherlnd"));
  EXPECT_TRUE(has(names, "abysia.trn"));
  for (const std::string& f : names) {
    const std::vector<unsigned char> x = slurp(a + "/" + game + "/" + f);
    EXPECT_FALSE(x.empty()) << f;
    EXPECT_TRUE(x == slurp(b + "/" + game + "/" + f)) << f;
  }
  loadworld();
  EXPECT_EQ(turn, 6);
}

}  // namespace
