// The score page: the turn's statistics as a static HTML page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/config.h"
#include "core/records.h"
#include "core/tables.h"
#include "host/scorepage.h"
#include "tests/fileutil.h"
#include "tests/fixture.h"
#include "tests/hostgame.h"
#include "tools/vyr2tool/scorepage.h"

namespace {

// Checks the HTML page that putscorepage writes from the turn statistics, first against a stored
// page and then for single cells and headings. scoreworld has to run before the direct calls,
// because it fills the statistics, points savepath at the current directory and makes the demo
// directory that the page goes into. The last test runs the command line tool on a saved game
// instead.
const std::string golden = std::string(VYR2_SOURCE_DIR) + "/tests/golden/scorepage/demo-turn1.html";

// The fixture's world with nations 0..4 as human, computer, eliminated,
// eliminated this turn and never in play, and a row of statistics.
void scoreworld() {
  fx_build();
  const int16_t ctl[] = {ctl_human, ctl_computer, ctl_eliminated, ctl_eliminatednow, ctl_none};
  // The test of k comes before the lookup, as ctl has only five entries.
  for (int32_t k = 0; k < maxplayers; k++) kingdom[k].controller = k < 5 ? ctl[k] : ctl_none;
  // Cells get telling values, such as 203 for series 2 and nation 3, so a swapped row or column
  // changes the page.
  for (int32_t s = 0; s < statseries; s++)
    for (int32_t k = 0; k < maxplayers; k++) endstats.series[s][0][k] = static_cast<uint16_t>(100 * s + k);
  // 40000 does not fit a signed 16-bit value and shows as 40000 - 65536 = -25536.
  endstats.series[st_income][0][1] = 40000;  // shown as a signed 16-bit value
  snprintf(savepath, pathlen, "%s", ".");
  // The result is not looked at: in a later test the directory may exist already, and the call
  // then changes nothing.
  mkdir("demo", 0755);
}

TEST(ScorePage, MatchesTheGoldenPageAndIsWrittenAnewAlike) {
  scoreworld();
  // The argument is a row counted from 0, while the page shows the turn counted from 1.
  ASSERT_EQ(putscorepage("demo", 0), 1);
  const std::string first = slurptext("demo/scores.html");
  EXPECT_NE(first.find("<td>-25536</td>"), std::string::npos);
  EXPECT_NE(first.find("<title>Zazeroved UZ Scores, demo turn 1</title>"), std::string::npos);
  EXPECT_EQ(first, slurptext(golden));
  ASSERT_EQ(putscorepage("demo", -3), 1);  // below row 0: row 0 again, turn 1
  EXPECT_EQ(slurptext("demo/scores.html"), first);
}

TEST(ScorePage, ListsNationsInPlayOrOutAndClampsTheTurn) {
  scoreworld();
  // The mark goes into the last row. Asking for 300 must fall back to that row, so both the 77 and
  // the heading with turn 250 appear.
  endstats.series[st_forts][statturns - 1][3] = 77;
  ASSERT_EQ(putscorepage("demo", 300), 1);
  const std::string page = slurptext("demo/scores.html");
  EXPECT_NE(page.find("demo turn 250</h3>"), std::string::npos);
  EXPECT_NE(page.find("<td>77</td>"), std::string::npos);
  // Nations 0 to 3 include both kinds of eliminated nation; nation 4, never in play, must be
  // missing.
  for (int32_t k = 0; k < 4; k++)
    EXPECT_NE(page.find(std::string("<td>") + nation[k].name + "</td>"), std::string::npos) << k;
  EXPECT_EQ(page.find(std::string("<td>") + nation[4].name + "</td>"), std::string::npos);
  EXPECT_EQ(page.find('\r'), std::string::npos);
}

TEST(ScorePage, AFileThatCannotBeCreatedIsRefused) {
  scoreworld();
  // The directory does not exist and is not made by the call, so the page cannot be opened and the
  // result is 0.
  EXPECT_EQ(putscorepage("nosuchgame", 0), 0);
  FILE* f = fopen("nosuchgame/scores.html", "rb");
  EXPECT_EQ(f, nullptr);
  if (f) fclose(f);
}

}  // namespace

namespace {

using ScorePageTool = HostGameTest;

TEST_F(ScorePageTool, WritesTheLastRecordedTurnAndRefusesAMissingWorld) {
  const std::string g = path("save") + "/" + game;
  const char* argv[] = {"scorepage", g.c_str()};
  testing::internal::CaptureStdout();
  EXPECT_EQ(tool_scorepage(2, const_cast<char**>(argv)), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), g + "/scores.html\n");
  // The saved world is loaded only after the tool has run, to learn which turn the page should
  // name; the recorded turn counts from 0, hence the 1 added below.
  loadworld();
  const std::string page = slurptext(g + "/scores.html");
  EXPECT_NE(page.find("g turn " + std::to_string(endstats.laststatturn + 1) + "</h3>"), std::string::npos);
  const std::string none = path("save") + "/nosuch";
  const char* argv2[] = {"scorepage", none.c_str()};
  testing::internal::CaptureStderr();
  EXPECT_EQ(tool_scorepage(2, const_cast<char**>(argv2)), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("world file"), std::string::npos);
}

}  // namespace
