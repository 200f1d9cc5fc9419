// Screens under the harness: message boxes, dialogs and the frame function
// in a real window, fed by scripts; results checked through the screens'
// answers and area dumps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/options.h"
#include "core/runtime.h"
#include "core/services.h"
#include "gfx/frame.h"
#include "gfx/video.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/gui.h"
#include "gui/layout.h"
#include "tests/screens/harness.h"

namespace {

// Opens the shared window if needed, sends messages to the GUI's message box and drops keys left
// by an earlier test. The services are put back after each test.
class Screens : public testing::Test {
 protected:
  void SetUp() override {
    harness::start();
    svc.showmessage = guimessage;
    clearkeys();
  }
  void TearDown() override { resetservices(); }
};

TEST_F(Screens, ClickIdReturnsTheAreasId) {
  int r = 0;
  // The click is queued during one pass and answered in a later one. doframe() with 1 keeps
  // running passes until there is an answer.
  harness::run({"clickid 5"}, [&] {
    resetgui();
    for (int id = 1; id <= 8; id++) boxtext(id, "Button %d", id);
    makebox(-1, -1);
    r = doframe(1, scene_black);
  });
  EXPECT_EQ(r, 5);
}

TEST_F(Screens, MessageBoxClosesOnReturnAndOnItsTimeOut) {
  // Ten seconds pass on the clock while the box is up, yet it stays, since no time-out is set;
  // only the Return key closes it.
  harness::run({"waitfor Ok", "ticks 10000", "pass 5", "key return"}, [] { msgbox("%s", "Hello there"); });
  EXPECT_GT(harness::passes(), 5);
  // The time-out runs on the frame clock: 3 s of 20 ms frames.
  const uint32_t t0 = harness::now();
  setmsgtimeout(3);
  harness::run({}, [] { msgbox("%s", "Closing by itself"); });
  // 3000 ms is 150 frames of 20 ms, and the upper bound leaves room for five more.
  EXPECT_GE(harness::now() - t0, 3000u);
  EXPECT_LT(harness::now() - t0, 3100u);
  // The next box waits again: only its key closes it.
  harness::run({"pass 300", "key escape"}, [] { msgbox("%s", "Waiting"); });
  // 300 passes of 20 ms make 6 s, twice the time-out set above, so that setting must have served
  // one box only.
  EXPECT_GT(harness::passes(), 300);
}

TEST_F(Screens, TextDialogHoldsItsMaximumAndCancelEmptiesTheBuffer) {
  char text[61] = "";
  int r = -5;
  const std::string sixty(60, 'x');
  harness::run({"type " + sixty, "key return"}, [&] { r = textdialog("Name", text, 60, 1, 0); });
  EXPECT_EQ(r, 1);
  // The dialog keeps 41 characters although 60 are typed, 60 is the maximum passed and the buffer
  // has room for them.
  EXPECT_EQ(strlen(text), 41u);
  strcpy(text, "old");
  // Waiting for "abc" to show makes sure the field has taken the keys before Cancel is clicked.
  // Cancel then leaves an empty text, not the earlier "old".
  harness::run({"type abc", "waitfor abc", "clickid 2"}, [&] { r = asktext("Name", text, 30, 1); });
  EXPECT_EQ(r, 0);
  EXPECT_STREQ(text, "");
  // The first key typed replaces the shown text.
  strcpy(text, "old");
  harness::run({"type z", "clickid 1"}, [&] { r = asktext("Name", text, 30, 1); });
  EXPECT_STREQ(text, "z");
}

TEST_F(Screens, PasswordFieldsShowStars) {
  char pass[11] = "";
  harness::run({"type secret", "dump", "key return"}, [&] { askpassword("Password", pass, 10, 1); });
  EXPECT_STREQ(pass, "secret");
  ASSERT_EQ(harness::dumps().size(), 1u);
  // Six typed letters show as six stars, while the buffer holds the real word. The next check
  // searches the whole dump, not just the field.
  EXPECT_NE(harness::dumps()[0].find("text'******'"), std::string::npos);
  EXPECT_EQ(harness::dumps()[0].find("secret"), std::string::npos);
}

TEST_F(Screens, AskIntReadsTheLeadingNumber) {
  struct row {
    const char* typed;
    int expect;
  };
  // Trailing letters are ignored, but no number at all, or one above the maximum of 1000, gives
  // -1. Zero is inside the range and is a valid answer.
  const row rows[] = {{"42abc", 42}, {"abc", -1}, {"2000", -1}, {"0", 0}};
  for (const row& r : rows) {
    int v = -9;
    harness::run({std::string("type ") + r.typed, "key return"}, [&] { v = askint(0, 1000, "Number"); });
    EXPECT_EQ(v, r.expect) << r.typed;
  }
  int v = 0;
  harness::run({"waitfor Cancel", "clickid 2"}, [&] { v = askint(0, 10, "Number"); });
  // Cancel has its own answer, -2, apart from the -1 of a refused entry.
  EXPECT_EQ(v, -2);
}

TEST_F(Screens, TheDumpIsTheSameAfterAWindowSwitchAndBack) {
  int calls = 0;
  harness::run({"dump", "key tab ctrl", "pass 3", "key tab ctrl", "pass 3", "dump", "clickid 3"}, [&] {
    // doframe() returns 0 after a window switch, so the loop has to build the box again. Two
    // switches after the first build make at least three rounds, and the click on 3 ends the loop.
    for (;;) {
      calls++;
      resetgui();
      boxheader(0, "Switching");
      for (int id = 1; id <= 4; id++) boxtext(id, "Choice %d", id);
      makebox(-1, -1);
      if (doframe(1, scene_black) != 0) break;
    }
  });
  EXPECT_GE(calls, 3);  // rebuilt after each switch
  ASSERT_EQ(harness::dumps().size(), 2u);
  EXPECT_EQ(harness::dumps()[0], harness::dumps()[1]);
  EXPECT_EQ(windowstate, ws_window);
}

TEST_F(Screens, EverySceneWithFastGraphicsDrawsAFrame) {
  const int keepfast = fastgrx, keepanim = animback, keepterrain = showterrain;
  fastgrx = 1, animback = 0, showterrain = 0;
  harness::watchframes(1);
  for (int scene = 1; scene < nscenes; scene++) {
    harness::run({}, [&] {
      resetgui();
      boxtext(1, "Scene %d", scene);
      makebox(-1, -1);
      doframe(0, scene);
    });
    // Five scenes fall back to scene_black under these options, and the box drawn over them still
    // has to light the frame.
    EXPECT_TRUE(harness::lastframelit()) << "scene " << scene;
    EXPECT_EQ(curscene, scene == scene_campfire || scene == scene_frozen || scene == scene_mapdark ||
                                scene == scene_clouds || scene == scene_leaves
                            ? scene_black
                            : scene)
        << "scene " << scene;
  }
  harness::watchframes(0);
  fastgrx = keepfast, animback = keepanim, showterrain = keepterrain;
}

TEST_F(Screens, TheCloudSceneDrawsAfterItsPreSimulation) {
  const int keepanim = animback;
  animback = 1;
  setscene(scene_clouds);
  harness::run({}, [] {
    resetgui();
    // scene_current keeps the scene chosen by setscene(). If the pre-simulation went through the
    // input step, it would break the limit of 10 passes and throw.
    doframe(0, scene_current);
  }, 10);
  EXPECT_EQ(curscene, scene_clouds);
  EXPECT_EQ(harness::passes(), 1);  // 1200 passes without the GUI step, then one drawn
  animback = keepanim;
}

TEST_F(Screens, PacingKeepsTheFrameTime) {
  const uint32_t t0 = harness::now();
  // The first 49 passes only count down, the 50th queues the click and a later one answers it.
  // That makes at least 50 frame times, with two more allowed.
  harness::run({"pass 49", "clickid 1"}, [] {
    resetgui();
    boxtext(1, "Go");
    makebox(-1, -1);
    doframe(1, scene_black);
  });
  const uint32_t spent = harness::now() - t0;
  EXPECT_GE(spent, 50u * framems);
  EXPECT_LE(spent, 52u * framems);
}

TEST_F(Screens, PlusMinusRefusesWhatIsNotAllowed) {
  int r = 5;
  // The plus key is not allowed here, so the dialog stays open and Return answers 0. The minus key
  // is allowed and answers -1 by itself.
  harness::run({"key +", "pass 2", "key return"}, [&] { r = plusminusdialog("Head", "Text", "Help", 3, 0, 1); });
  EXPECT_EQ(r, 0);
  harness::run({"key -"}, [&] { r = plusminusdialog("Head", "Text", "Help", 3, 0, 1); });
  EXPECT_EQ(r, -1);
}

// Text-only mode: dialogs read words from standard input.
TEST(TextOnly, TextDialogReadsAWordAndEndOfInputStops) {
  const char* path = "textonly_input.txt";
  FILE* f = fopen(path, "w");
  ASSERT_NE(f, nullptr);
  fputs("alpha beta\n", f);
  fclose(f);
  // From here on standard input is this file, so the dialogs read its words without a window or
  // the harness.
  ASSERT_NE(freopen(path, "r", stdin), nullptr);
  const int keep = textonly;
  textonly = 1;
  char text[42] = "";
  // Each call takes one word. The second call finds "beta" still waiting on the same line.
  EXPECT_EQ(textdialog("Name", text, 60, 1, 1), 1);
  EXPECT_STREQ(text, "alpha");
  EXPECT_EQ(textdialog("Name", text, 60, 1, 1), 1);
  EXPECT_STREQ(text, "beta");
  // With catching on, the fatal stop arrives as a fatal_stop exception that the test can check.
  // The third call finds no word left, so returning normally counts as a failure.
  setfatalcatch(1);
  try {
    textdialog("Name", text, 60, 1, 1);
    ADD_FAILURE() << "no stop at end of input";
  } catch (const fatal_stop& e) {
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(std::string(e.what()).find("End of standard input"), std::string::npos);
  }
  setfatalcatch(0);
  textonly = keep;
  remove(path);
}

}  // namespace
