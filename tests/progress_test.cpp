// The waiting screen: pacing of its frames, the title's pulse, the tips it
// draws from the display generator, text-only mode and the sound fade.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/rnd.h"
#include "core/services.h"
#include "host/progress.h"
#include "host/tips.h"

namespace {

struct shown {
  int step;
  std::string title;
  bool hastip;
  std::string tip;
  float alpha;
};
std::vector<shown> calls;
std::vector<float> fades;

class ProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    saved = waitscreen;
    savedtext = textonly;
    savedsound = sounddriver;
    textonly = 0;
    calls.clear();
    fades.clear();
    svc.showprogress = [](int step, const char* title, const char* tip, float alpha) {
      calls.push_back({step, title ? title : "", tip != nullptr, tip ? tip : "", alpha});
    };
    svc.fadesounds = [](float rate) { fades.push_back(rate); };
  }
  void TearDown() override {
    resetservices();
    setwaitticks(-1);
    waitscreen = saved;
    textonly = savedtext;
    sounddriver = savedsound;
  }
  // refreshwaitscreen at tick t; 1 when it drew a frame.
  int updat(int64_t t) {
    const size_t n = calls.size();
    setwaitticks(t);
    refreshwaitscreen();
    return calls.size() > n ? 1 : 0;
  }
  waitscreen_t saved{};
  int savedtext = 0, savedsound = 0;
};

TEST_F(ProgressTest, DrawsAtOnceThenAtMostEvery100ms) {
  setwaitticks(10000);
  startwaitscreen("Generating new turn", 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].step, progress_begin);
  EXPECT_EQ(updat(10000), 1);  // the first update draws at once
  EXPECT_EQ(calls.back().step, progress_frame);
  EXPECT_EQ(calls.back().title, "Generating new turn");
  EXPECT_FALSE(calls.back().hastip);

  // Drawn up to 10000 (d 101): the next frame more than 100 ms later.
  EXPECT_EQ(updat(10050), 0);
  EXPECT_EQ(updat(10100), 0);
  EXPECT_EQ(updat(10101), 1);
  for (int64_t t = 10102; t < 10202; t++) EXPECT_EQ(updat(t), 0) << t;
  EXPECT_EQ(updat(10202), 1);

  // After a long pause the last drawing moves on by 250 ms per frame, so the
  // frames that follow come at once until it has caught up.
  EXPECT_EQ(updat(11000), 1);
  EXPECT_EQ(waitscreen.lastdraw, 10202 + 250);
  EXPECT_EQ(updat(11000), 1);
  EXPECT_EQ(updat(11000), 1);
  EXPECT_EQ(updat(11000), 0);  // drawn up to 10952: 48 ms behind

  endwaitscreen();
  EXPECT_EQ(calls.back().step, progress_end);
  EXPECT_EQ(waitscreen.active, 0);
  EXPECT_EQ(updat(20000), 0);  // a closed screen draws nothing
}

TEST_F(ProgressTest, TickCounterWrapKeepsThePace) {
  setwaitticks(50);  // the first drawing's time lies before tick 0
  startwaitscreen("Creating World", 0);
  EXPECT_EQ(updat(50), 1);
  EXPECT_EQ(updat(150), 0);
  EXPECT_EQ(updat(151), 1);

  setwaitticks(0xffffffc0);
  startwaitscreen("Thinking...", 0);
  EXPECT_EQ(updat(0xffffffc0), 1);
  EXPECT_EQ(updat(0x20), 0);  // 96 ms later, past the wrap
  EXPECT_EQ(updat(0x30), 1);
  endwaitscreen();
}

TEST_F(ProgressTest, TitlePulsesBetweenItsBounds) {
  setwaitticks(0);
  startwaitscreen("Generating new turn", 0);
  waitscreen.opacity = 0.5f;
  waitscreen.rate = 0.4f;
  ASSERT_EQ(updat(200), 1);  // 301 ms since the start's -101
  EXPECT_NEAR(waitscreen.opacity, 0.6f, 1e-5);  // a long pause moves it by 0.1 at most
  EXPECT_FLOAT_EQ(calls.back().alpha, waitscreen.opacity);

  // Past the top it stops at 1.0 and turns down; past the bottom, 0.2 and up.
  waitscreen.opacity = 0.98f;
  ASSERT_EQ(updat(waitscreen.lastdraw + 150), 1);
  EXPECT_FLOAT_EQ(waitscreen.opacity, 1.0f);
  EXPECT_FLOAT_EQ(waitscreen.rate, -0.4f);
  ASSERT_EQ(updat(waitscreen.lastdraw + 200), 1);
  EXPECT_NEAR(waitscreen.opacity, 0.92f, 1e-5);
  waitscreen.opacity = 0.23f;
  ASSERT_EQ(updat(waitscreen.lastdraw + 150), 1);
  EXPECT_FLOAT_EQ(waitscreen.opacity, 0.2f);
  EXPECT_FLOAT_EQ(waitscreen.rate, 0.4f);
  endwaitscreen();

  // Opacity and rate carry over to the next screen.
  startwaitscreen("Thinking...", 0);
  EXPECT_FLOAT_EQ(waitscreen.opacity, 0.2f);
  EXPECT_FLOAT_EQ(waitscreen.rate, 0.4f);
  endwaitscreen();
}

TEST_F(ProgressTest, TipComesFromCrndAndLeavesRndAlone) {
  std::set<std::string> keys, plays;
  for (int i = 0; i < nkeyboardtips; i++) keys.insert(keyboardtips[i]);
  for (int i = 0; i < nplaytips; i++) plays.insert(playtips[i]);

  seedrnd(4321);
  const rndstate before = getrndstate();
  srand(7);
  const int n = 4000;
  int fromkeys = 0;
  std::set<std::string> seen;
  for (int i = 0; i < n; i++) {
    startwaitscreen("Generating new turn", 1);
    const std::string tip = waitscreen.tip;
    ASSERT_TRUE(keys.count(tip) || plays.count(tip)) << tip;
    fromkeys += keys.count(tip) ? 1 : 0;
    seen.insert(tip);
    endwaitscreen();
  }
  const rndstate after = getrndstate();
  EXPECT_EQ(after.index, before.index);
  EXPECT_EQ(after.shift, before.shift);
  EXPECT_EQ(after.xorword, before.xorword);
  EXPECT_NEAR(fromkeys, n * 40 / 100, n * 4 / 100);  // about 40 percent
  EXPECT_EQ(seen.size(), keys.size() + plays.size());  // every tip can come up

  // The frame shows the tip; a screen without one shows none.
  setwaitticks(0);
  startwaitscreen("Generating new turn", 1);
  ASSERT_EQ(updat(0), 1);
  EXPECT_TRUE(calls.back().hastip);
  EXPECT_EQ(calls.back().tip, waitscreen.tip);
  startwaitscreen("Creating World", 0);
  ASSERT_EQ(updat(0), 1);
  EXPECT_FALSE(calls.back().hastip);
  endwaitscreen();
}

TEST_F(ProgressTest, TextOnlyDrawsNothing) {
  textonly = 1;
  waitscreen.active = 0;
  setwaitticks(1000);
  startwaitscreen("Generating new turn", 1);
  EXPECT_EQ(waitscreen.active, 0);
  EXPECT_EQ(updat(5000), 0);
  waitscreen.active = 1;  // even a screen left open draws nothing
  EXPECT_EQ(updat(9000), 0);
  endwaitscreen();
  EXPECT_EQ(waitscreen.active, 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ProgressTest, FadeOutUnlessSoundIsOff) {
  sounddriver = 0;
  fadeoutall();
  fadeoutall2();
  EXPECT_TRUE(fades.empty());
  sounddriver = 1;
  fadeoutall();
  fadeoutall2();
  ASSERT_EQ(fades.size(), 2u);
  EXPECT_FLOAT_EQ(fades[0], -0.2f);
  EXPECT_FLOAT_EQ(fades[1], -0.2f);
}

}  // namespace
