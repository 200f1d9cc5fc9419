#include <gtest/gtest.h>

#include <vector>

#include "core/clock.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "battle/grid.h"
#include "battle/state.h"
#include "battle/view.h"

namespace {

struct played {
  int sample, volume, pan, loop;
  bool operator==(const played&) const = default;
};
std::vector<played> sounds;
int frames, dueframes, framems, fogs, intros, squareboxes;
std::vector<int16_t> boxunits;

// Display stand-ins that record what the battle view asked for.
class BattleView : public testing::Test {
 protected:
  void SetUp() override {
    resetservices();
    sounds.clear();
    frames = dueframes = framems = fogs = intros = squareboxes = 0;
    boxunits.clear();
    svc.playsound = [](int s, int v, int p, int l) {
      sounds.push_back({s, v, p, l});
      return 0;
    };
    svc.drawbattle = [] { frames++; };
    svc.drawbattledue = [](int n) { dueframes += n; };
    svc.drawbattlefor = [](int ms) { framems += ms; };
    svc.setbattlefog = [] { fogs++; };
    svc.battleintro = [](int, int, int) { intros++; };
    svc.showsquarebox = [](const int16_t* u, int n) {
      squareboxes++;
      boxunits.assign(u, u + n);
    };
    cleardelayedsounds();
    showbattle = 0;
    btlspeed = 100;
  }
  void TearDown() override {
    resetservices();
    cleardelayedsounds();
    showbattle = 0;
    btlspeed = 100;
    setfatalcatch(0);
  }
  // Waits until the tick clock has moved on by ms.
  static void waitms(uint32_t ms) {
    // The unsigned difference stays right even if the tick counter wraps during the wait.
    const uint32_t t0 = getticks();
    while (getticks() - t0 < ms) mysleep(1);
  }
};

TEST_F(BattleView, DueSoundsGoToThePlaysoundServiceWhileShown) {
  showbattle = 1;
  btlspeed = 100000;  // delays of at most 0 ms
  delaysound(20, 255, 128);
  delaysound(21, 200, 90);
  EXPECT_EQ(nbrofdelayedsounds(), 2);
  waitms(2);
  playdelayedsounds();
  EXPECT_EQ(sounds, (std::vector<played>{{20, 255, 128, 0}, {21, 200, 90, 0}}));
  EXPECT_EQ(nbrofdelayedsounds(), 0);

  // Hidden: nothing is played and the queue keeps what it holds.
  showbattle = 0;
  delaysound(22, 255, 128);
  waitms(2);
  playdelayedsounds();
  EXPECT_EQ(sounds.size(), 2u);
  EXPECT_EQ(nbrofdelayedsounds(), 1);

  // A sound not yet due stays queued.
  cleardelayedsounds();
  showbattle = 1;
  btlspeed = 1;
  int32_t seed = 1;
  // Looks for a seed whose first rnd (275) is above 0, then seeds with it again so that
  // delaysound() starts from that same point. A draw of 0 could make the sound due at once.
  for (; seed < 100; seed++) {
    seedrnd(seed);
    if (rnd(275) > 0) break;
  }
  seedrnd(seed);
  delaysound(23, 255, 128);  // at least 100 ms away
  playdelayedsounds();
  EXPECT_EQ(sounds.size(), 2u);
  EXPECT_EQ(nbrofdelayedsounds(), 1);
}

TEST_F(BattleView, DelaysDrawAlikeShownOrHidden) {
  int32_t after[2];
  for (int shown = 0; shown < 2; shown++) {
    cleardelayedsounds();
    showbattle = shown;
    btlspeed = 100000;
    seedrnd(77);
    for (int i = 0; i < 6; i++) {
      delaysound(30 + i, 255, 128);
      playdelayedsounds();
    }
    // One more draw shows where the generator stands. Equal values mean hiding the battle leaves
    // the random sequence, and so the fight, unchanged.
    after[shown] = rnd(100000);
  }
  EXPECT_EQ(after[0], after[1]);

  // Once two wait, only every second further request is queued.
  cleardelayedsounds();
  showbattle = 0;
  // The first two are queued, then half of the other four, which makes 4. Sixty more requests run
  // into the cap.
  for (int i = 0; i < 6; i++) delaysound(40 + i, 255, 128);
  EXPECT_EQ(nbrofdelayedsounds(), 4);
  for (int i = 0; i < 60; i++) delaysound(50, 255, 128);
  EXPECT_EQ(nbrofdelayedsounds(), maxdelayedsounds);
}

// The hidden pass comes first and must add nothing, so each count of 1 stems from the shown pass.
// The -5 ms request is dropped, otherwise framems would be 120.
TEST_F(BattleView, DrawingReachesTheDisplayOnlyWhileShown) {
  for (int shown = 0; shown < 2; shown++) {
    showbattle = shown;
    drawbattle();
    drawbattle_due();
    drawbattle_ms(125);
    drawbattle_ms(-5);
    setbattlefog();
    battleintro(1, 0, 5);
  }
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(dueframes, 1);
  EXPECT_EQ(framems, 125);
  EXPECT_EQ(fogs, 1);
  EXPECT_EQ(intros, 1);
}

TEST_F(BattleView, SquareBoxListsTheSixSlots) {
  bgw = 30;
  bgh = 20;
  // Cleared first, since the grid is global and the four slots left unset must read -1.
  for (int16_t& s : bg[4][7]) s = -1;
  bg[4][7][0] = 12;
  bg[4][7][1] = 40;
  showsquareunits(4, 7);
  EXPECT_EQ(squareboxes, 1);
  EXPECT_EQ(boxunits, (std::vector<int16_t>{12, 40, -1, -1, -1, -1}));

  setfatalcatch(1);
  testing::internal::CaptureStderr();
  // One square past each edge of the 30 by 20 field, where x runs from 0 to 29 and y from 0 to 19.
  for (auto [x, y] : {std::pair{-1, 0}, {30, 0}, {0, 20}, {0, -1}}) {
    try {
      showsquareunits(x, y);
      ADD_FAILURE() << x << "," << y;
    } catch (const fatal_stop& e) {
      EXPECT_STREQ(e.what(), "showsquareunits: bad square");
    }
  }
  testing::internal::GetCapturedStderr();
  // Still the one box from before: the check stops a bad square ahead of the service call.
  EXPECT_EQ(squareboxes, 1);
}

}  // namespace
