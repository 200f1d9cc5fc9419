// A hosted game for tests: the tool's fixture game written into a scratch
// save directory, orders files made from its world, and turns hosted in
// this process from a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/capacity.h"
#include "core/config.h"
#include "core/gamefile.h"
#include "core/general.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/turnfiles.h"
#include "host/host.h"
#include "tests/scratchenv.h"
#include "tools/vyr2tool/gamefiles.h"

class HostGameTest : public ScratchEnvTest {
 public:
  static constexpr const char* game = "g";
  static constexpr int32_t gamenbr = 4242;  // the tool fixture's
  int32_t turn = 1;

  void SetUp() override {
    ScratchEnvTest::SetUp();
    std::string save = path("save");
    const char* argv[] = {"fixture", save.c_str(), game};
    ASSERT_EQ(tool_fixture(3, const_cast<char**>(argv)), 0);
    setpaths();
    general_init();
    resetgeneral();
  }

  std::string file(const char* name) const { return path("save") + "/" + game + "/" + name; }
  std::string ordersfile(int32_t k) const { return file((std::string(nationstem[k]) + ".2h").c_str()); }
  std::string turnfile(int32_t k) const { return file((std::string(nationstem[k]) + ".trn").c_str()); }

  // The world file read into a reset world.
  void loadworld() {
    resetgame(1);
    char pass[passlen];
    FILE* f = readfileheader(game, 0, -1, 1, -1, &turn, pass);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(getfather(f), 1);
    fclose(f);
  }

  // Nation k's orders file for this turn, written from the world after
  // change has run (with k's password unless change sets another).
  void writeorders(int32_t k, const std::function<void()>& change = {}) {
    loadworld();
    if (change) change();
    create2hfile(k, game, turn, gamenbr);
  }

  // Nation k's orders file made for turn t of game number g.
  void writeordersfor(int32_t k, int32_t t, int32_t g) {
    loadworld();
    create2hfile(k, game, t, g);
  }

  // One turn hosted from seed.
  void hostturn(int32_t seed = 7) {
    setrndclock(seed);
    seedrnd(seed);
    host(game, turn);
  }

  // The messages in nation k's new turn file, their texts in order.
  std::vector<std::string> messages(int32_t k) {
    resetgame(1);
    int32_t t = 0;
    char pass[passlen];
    FILE* f = readfileheader(game, 0, -1, 1, k, &t, pass);
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    EXPECT_EQ(getturndata(k, f), 1);
    fclose(f);
    std::vector<std::string> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == k) out.push_back(msg[m].text);
    return out;
  }
};
