// The game-directory tools run in-process on the tool's fixture game: the
// fixture itself, info, orders and dump --messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/gamefile.h"
#include "core/records.h"
#include "core/serial.h"
#include "core/turnfiles.h"
#include "tests/scratchenv.h"
#include "tools/vyr2tool/gamefiles.h"

namespace {

struct toolrun {
  int rc;
  std::string out, err;
};

// Runs a tool command with its arguments (the name first), its output caught.
toolrun runtool(int (*cmd)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  toolrun r;
  r.rc = cmd(static_cast<int>(args.size()), argv.data());
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

class GameTools : public ScratchEnvTest {
 protected:
  std::string save, game;
  void SetUp() override {
    ScratchEnvTest::SetUp();
    save = path("save");
    game = save + "/demo";
    toolrun r = runtool(tool_fixture, {"fixture", save, "demo"});
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.out, "fixture: " + game +
                         ": world file, 3 turn files, 2 orders files, game 4242 turn 1\n");
  }
  // The world file read back into a reset world.
  void loadworld() {
    snprintf(savepath, pathlen, "%s", save.c_str());
    resetgame(1);
    int turn = 0;
    char pass[passlen];
    FILE* f = readfileheader("demo", 0, -1, 0, -1, &turn, pass);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(getfather(f), 1) << readfail;
    fclose(f);
  }
};

TEST_F(GameTools, FixtureIsPlayable) {
  loadworld();
  const int controllers[3] = {ctl_human, ctl_human, ctl_computer};
  for (int k = 0; k < 3; k++) {
    SCOPED_TRACE(k);
    const kingdom_t& kd = kingdom[k];
    EXPECT_EQ(kd.controller, controllers[k]);
    ASSERT_GE(kd.king_cnr, 0);
    const unit_t& god = unit[com[kd.king_cnr].unr];
    EXPECT_TRUE(god.ben2 & ben2_god);
    EXPECT_GT(com[kd.king_cnr].vyrstr, 0);
    const land_t& cap = land[kd.capital];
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
      if (unit[u].owner != k || unit[u].cnr >= 0 || unit[u].hp <= 0) continue;
      troops++;
      EXPECT_GE(unit[u].snr, k * 1000);
      EXPECT_LT(unit[u].snr, (k + 1) * 1000);
      bool led = false;
      for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && unit[com[c].unr].owner == k && com[c].squads[0] == unit[u].snr)
          led = true;
      EXPECT_TRUE(led) << "unit " << u;
    }
    EXPECT_EQ(troops, 4);
  }
}

TEST_F(GameTools, FixtureScenarioByName) {
  toolrun r = runtool(tool_fixture, {"fixture", save, "named", "--scenario", "default"});
  EXPECT_EQ(r.rc, 0) << r.err;
  r = runtool(tool_fixture, {"fixture", save, "other", "--scenario", "nosuch"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "vyr2tool fixture: unknown scenario: nosuch (scenarios: default)\n");
  EXPECT_FALSE(exists(save + "/other"));
  r = runtool(tool_fixture, {"fixture", save, "other", "--scenario"});
  EXPECT_EQ(r.rc, 2);
  r = runtool(tool_fixture, {"fixture", save, "other", "--bogus", "default"});
  EXPECT_EQ(r.rc, 2);
}

}  // namespace
