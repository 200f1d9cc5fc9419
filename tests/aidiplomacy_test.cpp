// The computer player's diplomacy: target lands, war declarations and the
// count-down to a truce.
#include <gtest/gtest.h>

#include <string>

#include "core/general.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "host/ai.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t ainat = 2;

// Each test starts from a freshly built world with the general state reset after it, so changes to
// lands, kingdoms and the war matrix don't carry over.
class AiDiplomacy : public testing::Test {
 protected:
  fxworld w{};
  void SetUp() override {
    setfatalcatch(1);
    w = fx_build();
    resetgeneral();
    fx_nofeatures();
  }
  void TearDown() override {
    // Two tests raise dbglevel; clearing it here keeps their setting from reaching the next test.
    dbglevel = 0;
    setfatalcatch(0);
  }
};

TEST_F(AiDiplomacy, TargetsCapitalFirstAndALostCastleForFourTurns) {
  const int32_t cap = w.capital[ainat];
  // A castle of the nation in land 4, lost around it; land 5 owned, its castle held by 0.
  land[4].owner = 0;
  land[4].fortholder = ainat;
  land[4].fort = 1;
  land[5].owner = ainat;
  land[5].fortholder = 0;
  land[5].fort = 1;
  seedrnd(3);
  ai_diplomacy(ainat);
  EXPECT_EQ(kingdom[ainat].aitarget[ait_first], 4);
  EXPECT_EQ(kingdom[ainat].aitarget[ait_second], 5);
  EXPECT_EQ(kingdom[ainat].aitarget[ait_turns], 4);
  // No reseeding or reset comes before this call: land 4 still qualifies, so the capital has to
  // displace a target already stored.
  land[cap].owner = 0;
  ai_diplomacy(ainat);
  EXPECT_EQ(kingdom[ainat].aitarget[ait_first], cap) << "the capital wins";
  // Retaken: the second target is dropped unless another such land remains.
  land[5].fortholder = ainat;
  land[cap].owner = ainat;
  kingdom[ainat].aitarget[ait_turns] = 3;
  // Twenty seeds keep the result from resting on one lucky draw. Target and counter are set again
  // on each pass because ai_diplomacy writes both.
  for (int32_t s = 0; s < 20; s++) {
    seedrnd(s);
    kingdom[ainat].aitarget[ait_second] = 5;
    kingdom[ainat].aitarget[ait_turns] = 3;
    ai_diplomacy(ainat);
    EXPECT_NE(kingdom[ainat].aitarget[ait_second], 5);
  }
}

TEST_F(AiDiplomacy, WarCountsDownToATruceInItsTenthTurn) {
  kingdom[ainat].controller = ctl_computer;
  // Nations 0 to 2 keep their controllers and the rest get none, leaving two possible opponents.
  for (int32_t j = 0; j < maxplayers; j++) kingdom[j].controller = j <= 2 ? kingdom[j].controller : ctl_none;
  warmatrix[ainat][0] = 10;
  warmatrix[ainat][1] = 100;
  clearlog();
  dbglevel = 1;
  // One call stands for one turn. The entry for 0 goes 9, 8, ... and reaches 0 on the tenth call,
  // while the entry for 1 starts at 100 and drops by 26 on the first.
  for (int32_t t = 1; t <= 10; t++) {
    warmatrix[ainat][1] = static_cast<int8_t>(t == 1 ? 100 : warmatrix[ainat][1]);
    ai_diplomacy(ainat);
    if (t == 1) {
      EXPECT_EQ(warmatrix[ainat][1], 74);
    }
    EXPECT_EQ(warmatrix[ainat][0], 10 - t);
  }
  // Read after the loop, so the missing request to 1 holds for all ten turns.
  const std::string log = fx_readlog();
  EXPECT_NE(log.find("2 has requested a truce with 0\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("2 has requested a truce with 1\n"), std::string::npos);
}

TEST_F(AiDiplomacy, DeclarationsChooseTheBorderingNationAndTellIt) {
  struct row {
    int32_t knr;
    const char* text;
  } rows[] = {
      {0, "We shall burn your nation to the ground!"},
      {8, "Your nation will be destroyed and your people shall join our legion of the dead!"},
      {2, "We hereby declare war upon your unholy nation."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.knr);
    w = fx_build();
    // With every other controller cleared, the nation picked below is the only candidate, so the
    // expected return value doesn't depend on the draws.
    for (int32_t j = 0; j < maxplayers; j++) kingdom[j].controller = ctl_none;
    const int32_t other = r.knr == 0 ? 1 : 0;
    kingdom[r.knr].controller = ctl_computer;
    kingdom[other].controller = ctl_human;
    warmatrix[r.knr][other] = war_peace;
    // other owns a land next to one of r.knr's.
    land[4].owner = static_cast<int8_t>(r.knr);
    land[5].owner = static_cast<int8_t>(other);
    fx_link(4, 5);
    landgeo[4].terrain = landgeo[5].terrain = 0;
    // Checks the setup itself: without a shared border the declaration below would prove nothing.
    EXPECT_GT(nbrofborders(r.knr, other), 0);
    clearlog();
    dbglevel = 1;
    EXPECT_EQ(ai_declarewar(r.knr), other);
    dbglevel = 0;
    EXPECT_EQ(warmatrix[r.knr][other], 10);
    EXPECT_NE(fx_readlog().find("Player " + std::to_string(r.knr) + " started war with player " + std::to_string(other)),
              std::string::npos);
    bool told = false;
    // highestmsg is the last index in use, hence the inclusive bound; the text may sit anywhere
    // inside the message.
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == other && std::string(msg[m].text).find(r.text) != std::string::npos) told = true;
    EXPECT_TRUE(told);
    // The first call left the entry at 10 instead of war_peace, so the sole candidate no longer
    // qualifies.
    EXPECT_EQ(ai_declarewar(r.knr), -1) << "nobody left at peace";
  }
}

}  // namespace
