// Scores, the hall of fame, victory and elimination, and the game's end as
// the headless host sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/capacity.h"
#include "core/gamefile.h"
#include "core/msg.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/host.h"
#include "host/phases.h"
#include "host/scores.h"
#include "tests/fileutil.h"
#include "tests/fixture.h"
#include "tests/hostgame.h"
#include "tools/vyr2tool/host.h"

namespace {

namespace fs = std::filesystem;

// The fixture with every nation's lands in its own Vyrlance, so each stays.
fxworld scoresworld() {
  // Starts from fx_build and changes just what the end-of-game tests depend on: who holds each
  // Vyrlance, the winner, the victory condition and the message list.
  fxworld w = fx_build();
  for (int32_t l = 1; l <= highestland; l++) {
    const int32_t o = land[l].owner;
    // An owner outside 0 to maxplayers - 1, such as the independents, is no nation, so its land
    // gets -1, a Vyrlance held by nobody.
    land[l].vyrowner = static_cast<int8_t>(o >= 0 && o < maxplayers ? o : -1);
    land[l].vyrstrength = 2;
  }
  // 255 means no winner yet; the Victory tests expect it to stay until a nation wins.
  gameinfo.winner = 255;
  gameinfo.victorykind = 0;
  clearmsgs();
  return w;
}

// The texts of the messages to nation k.
std::vector<std::string> textsto(int32_t k) {
  std::vector<std::string> out;
  // highestmsg is the last index in use and is -1 when there are no messages, so the loop then
  // runs zero times.
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].recipient == k) out.push_back(msg[m].text);
  return out;
}

// Dead units keep their slot with hp 0, so the owner alone is not enough to count an army.
int32_t livingof(int32_t k) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].owner == k;
  return n;
}

// Each case takes one of the two supports from a nation, runs hl() once, then checks its
// controller, units, lands and the news sent out.
TEST(Eliminate, AGodWithoutFortOrWithoutVyrlanceIsOut) {
  struct {
    const char* name;
    int32_t knr;
    bool keepsforts;  // else keeps its Vyrlance
    int32_t controller;
    const char* text;
  } cases[] = {
      {"human with forts, no Vyrlance", 0, true, ctl_eliminatednow, "lifeforce died with his vyrlance"},
      {"computer with Vyrlance, no fort", 2, false, ctl_eliminated, "now has nowhere to return"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilt for each case: the last hl() eliminated a nation and left messages, which would
    // upset the count of one message per nation below.
    scoresworld();
    const int32_t k = c.knr;
    for (int32_t l = 1; l <= highestland; l++) {
      if (c.keepsforts && land[l].vyrowner == k) land[l].vyrowner = -1;
      if (!c.keepsforts && land[l].fortholder == k) land[l].fortholder = static_cast<int8_t>(indepknr);
    }
    // Without living units beforehand, the zero expected after hl() would prove nothing.
    ASSERT_GT(livingof(k), 0);
    hl();
    EXPECT_EQ(kingdom[k].controller, c.controller);
    EXPECT_EQ(kingdom[1].controller, ctl_human);  // the others stay
    EXPECT_EQ(livingof(k), 0);
    for (int32_t l = 1; l <= highestland; l++) {
      EXPECT_NE(land[l].owner, k);
      EXPECT_NE(land[l].fortholder, k);
      EXPECT_NE(land[l].vyrowner, k);
    }
    // Each player slot gets the news, the eliminated nation's own included. The size is asserted
    // because t[0] is read next.
    for (int32_t j = 0; j < maxplayers; j++) {
      const std::vector<std::string> t = textsto(j);
      ASSERT_EQ(t.size(), 1u) << j;
      // rfind with position 0 can match just at the start of the text, so a result of 0 means the
      // message begins with this string.
      EXPECT_EQ(t[0].rfind(std::string(com[kingdom[k].king_cnr].name) + " the God of " + nation[k].name, 0), 0u);
      EXPECT_NE(t[0].find(c.text), std::string::npos) << t[0];
    }
  }
}

TEST(Victory, TheHigherOfTwoQualifyingNationsWinsAndStaysTheWinner) {
  scoresworld();
  gameinfo.victorykind = 3;  // provinces
  gameinfo.victoryvalue = 1;
  // Nations 0 and 2 may both win; canwin 0 bars nation 1. The tie goes to the higher nation
  // number.
  kingdom[0].canwin = kingdom[2].canwin = 1;
  kingdom[1].canwin = 0;
  hl();
  EXPECT_EQ(gameinfo.winner, 2);
  EXPECT_EQ(kingdom[0].controller, ctl_eliminatednow);  // humans other than the winner are out
  EXPECT_EQ(kingdom[1].controller, ctl_eliminatednow);
  EXPECT_EQ(livingof(0), 0);
  EXPECT_EQ(kingdom[2].controller, ctl_computer);
  ASSERT_EQ(textsto(5).size(), 1u);
  EXPECT_EQ(textsto(5)[0].rfind("Rejoice! A true god has ascended!\n\n", 0), 0u);

  // A later turn: the winner stays, a human still playing is knocked out.
  clearmsgs();
  // Put back in play by hand, so that a second elimination can be seen.
  kingdom[0].controller = ctl_human;
  // Sets the condition out of reach, so nation 2 stays winner because it is already recorded, not
  // because it qualifies again.
  gameinfo.victoryvalue = 30000;
  hl();
  EXPECT_EQ(gameinfo.winner, 2);
  EXPECT_EQ(kingdom[0].controller, ctl_eliminatednow);
  EXPECT_EQ(textsto(0).size(), 1u);
}

TEST(Victory, TheLastNationInPlayWinsAndTheGameEnds) {
  scoresworld();
  hl();
  EXPECT_EQ(gameinfo.winner, 255);  // three in play, condition 0 never met
  kingdom[0].controller = kingdom[1].controller = ctl_eliminated;
  hl();
  EXPECT_EQ(gameinfo.winner, 2);

  superhost = 0;
  textonly = 1;
  // Turns a fatal stop into a fatal_stop exception; otherwise host_winners would end the test
  // program itself.
  setfatalcatch(1);
  bool quit = false;
  try {
    host_winners();
  } catch (const fatal_stop& e) {
    // An empty message tells the normal end of the game from a stop with an error text.
    quit = std::string(e.what()).empty();
  }
  setfatalcatch(0);
  EXPECT_TRUE(quit);
  superhost = 1;
  kingdom[0].controller = ctl_computer;  // two nations in play: superhost goes on
  EXPECT_NO_THROW(host_winners());
  superhost = 0;
}

TEST(HallOfFame, OrderedByScoreEqualScoresInCommanderOrderATieWithTheFifteenthOut) {
  const fxworld w = scoresworld();
  (void)w;
  // Clears the fixture's own commanders so that they cannot outscore the ones made below.
  for (int32_t c = 0; c <= highestcom; c++) {
    com[c].kills = 0;
    com[c].deaths = 0;
    if (com[c].unr >= 0) unit[com[c].unr].xp = 0;
  }
  gameinfo.hofsize = 15;
  // Without deaths or experience a score is twice the kills: 20 gives 40, 19 gives 38, 17 gives
  // 34. The veteran's 36 therefore lands in fourth place.
  const int32_t kills[] = {20, 19, 19, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6};
  std::vector<int32_t> coms;
  for (int32_t kl : kills) {
    coms.push_back(fx_com("Fighter", fx_leader, 1, 0));
    com[coms.back()].kills = static_cast<int16_t>(kl);
  }
  const int32_t tie = fx_com("Tie", fx_leader, 1, 0);
  com[tie].kills = 6;
  const int32_t veteran = fx_com("Veteran", fx_leader, 1, 0);
  com[veteran].deaths = 4;  // (4 x 4 + 1) x 2 + 2 = 36: between 19 and 17 kills
  com[veteran].kills = 1;
  unit[com[veteran].unr].xp = 2;
  EXPECT_EQ(comscore(veteran), 36);
  EXPECT_EQ(comscore(-1), -1);
  host_scorelist();
  std::vector<int32_t> expect = {coms[0], coms[1], coms[2], veteran};
  // Indices 3 to 13 add eleven to the four above, making fifteen; coms[14] has lost its place.
  for (size_t i = 3; i < 14; i++) expect.push_back(coms[i]);
  for (int32_t i = 0; i < maxhof; i++) EXPECT_EQ(hof[i], expect[i]) << i;
  EXPECT_FALSE(inhalloffame(tie));
  EXPECT_FALSE(inhalloffame(coms[14]));  // pushed out by the veteran
  EXPECT_EQ(kingdom[0].scores[0], nbroflands(0));
  EXPECT_EQ(kingdom[0].scores[5], totresearch(0));
}

TEST(EndStats, TurnsPastTheLastRowGoIntoTheLastAndResearchIsTheCappedTotal) {
  fx_build();
  research[0].rlevel[0] = 14;  // beyond the cost ladder: its last step counts
  research[0].rpoints[0] = 7;
  // Two paths of 30000 sum to 60000, well past the 32000 expected below.
  research[1].rpoints[0] = 30000;
  research[1].rpoints[1] = 30000;
  gameinfo.researchdiff = 3;
  updateendstats(300);
  EXPECT_EQ(endstats.laststatturn, statturns - 1);
  EXPECT_EQ(endstats.series[st_research][statturns - 1][0], totresearch(0));
  EXPECT_EQ(endstats.series[st_research][statturns - 1][1], 32000);
}

TEST(FinalScores, OnlyInTheFinalHostMode) {
  fx_build();
  clearmsgs();
  kingdom[1].scores[7] = 42;
  hostonly = 0;
  host_finalscores();
  EXPECT_EQ(highestmsg, -1);
  hostonly = 2;
  host_finalscores();
  // Reset before the assertions, since a failed ASSERT leaves the test at once and would pass the
  // mode on to later tests.
  hostonly = 0;
  const std::vector<std::string> t = textsto(4);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].rfind("The game has come to an end!\n\nFinal Scores\n\n", 0), 0u);
  EXPECT_NE(t[0].find(std::string(com[kingdom[1].king_cnr].name) + " of " + nation[1].name + " 42 points\n\n"),
            std::string::npos);
}

TEST(HeroAbility, DrawsOnlyAbilitiesTheCommanderMayHave) {
  const fxworld w = fx_build();
  const int32_t c = w.hero;
  const int32_t u = com[c].unr;
  for (int8_t& p : com[c].paths) p = 0;
  unit[u].owner = 9;  // never the dark ability
  // Worked out after the paths are cleared, because iscaster depends on the commander as it stands
  // when the abilities are drawn.
  const bool missile = getrangedweapon(u, 0) != 0 || iscaster(c);
  const bool burden = monster[unit[u].type].enc != 0;
  for (int32_t seed = 1; seed <= 400; seed++) {
    seedrnd(seed);
    // Each seed starts without an ability, so the value checked comes from this draw and not the
    // one before.
    com[c].heroab = 0;
    const int32_t a = randheroab(c);
    EXPECT_EQ(com[c].heroab, a);
    EXPECT_EQ(com[c].hlvl, 100);
    EXPECT_TRUE((a >= 1 && a <= 10) || (a >= 100 && a <= 101)) << a;
    if (a == 9) EXPECT_TRUE(missile);
    if (a == 10) EXPECT_TRUE(burden);
  }
}

using ScoresHost = HostGameTest;

TEST_F(ScoresHost, OneNationLeftEndsTheGameAndWritesNothing) {
  loadworld();
  kingdom[0].controller = ctl_eliminated;
  kingdom[1].controller = ctl_eliminated;
  // tool_host loads the game from disk, so the eliminations made in memory must be saved first.
  FILE* f = createfileheader(game, gamenbr, turn, 1, -1, worldfileword, 0);
  putfather(f);
  closegamefile(f, 0);
  const std::string dir = path("save") + "/" + game;
  // Taken after the save, so the comparison covers the file just written too.
  std::vector<std::pair<std::string, std::string>> before;
  for (const auto& e : fs::directory_iterator(dir)) before.push_back({e.path().string(), slurptext(e.path().string())});
  const std::string g = dir;
  const char* argv[] = {"host", g.c_str(), "--seed", "1"};
  testing::internal::CaptureStdout();
  const int rc = tool_host(4, const_cast<char**>(argv));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out, "game over\n");
  // The count shows a file added; the loop after it shows an old one changed.
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n++;
  EXPECT_EQ(n, before.size());
  for (const auto& [p, text] : before) EXPECT_EQ(slurptext(p), text) << p;
}

}  // namespace
