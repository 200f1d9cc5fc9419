// The GUI toolkit's tables, layout and input step, driven directly: box
// sizes from the layout rules, the capacity limits, and guievents on
// synthetic pointer and key input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/runtime.h"
#include "gfx/video.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/input.h"
#include "gui/layout.h"
#include "tests/screens/harness.h"

namespace {

class Gui : public testing::Test {
 protected:
  void SetUp() override {
    harness::start();
    resetgui();
    clearkeys();
    // Settle the input step: no press in progress, nothing hovered.
    guievents(0, -100, -100, 0, 0, 1);
  }
  // The area of the first box item with the text.
  static int areaoftext(const char* text) {
    for (int i = 0; i <= highguiarea; i++)
      if (guiareas[i].h > 0 && std::string(guiareas[i].text) == text) return i;
    return -1;
  }
};

TEST_F(Gui, TwentyLinesOverflowTheBoxAndGetAScrollbar) {
  for (int i = 0; i < 20; i++) boxtext(0, "Line %d", i);
  const float widest = box.widest < 100 ? 100 : box.widest;
  EXPECT_FLOAT_EQ(rowsheight(0, highboxitem), 484.0f);
  makebox(-1, -1);
  EXPECT_FLOAT_EQ(box.bh, 450.0f);
  EXPECT_FLOAT_EQ(box.bw, widest + 42);
  EXPECT_GE(box.scrollarea, 0);
  EXPECT_EQ(guiareas[box.scrollarea].kind, gk_scrollknob);
  EXPECT_GE(findguiarea(gid_arrowup), 0);
  EXPECT_GE(findguiarea(gid_arrowdown), 0);
  EXPECT_GE(areaoftext("Line 0"), 0);
  EXPECT_LT(areaoftext("Line 19"), 0);  // hidden until scrolled
  // Scrolled to the end, the last line shows and the first does not.
  box.scrolloffset = static_cast<int>(guiareas[box.scrollarea].high);
  relayoutbox();
  EXPECT_GE(areaoftext("Line 19"), 0);
  EXPECT_LT(areaoftext("Line 0"), 0);
}

TEST_F(Gui, BoxSizesFollowTheLayoutRules) {
  struct row {
    const char* what;
    float rowwidth, maxh, expectw, expecttop;
    int scrollbar;
  };
  // A rectangle item of a width (its advance adds h / 10 = 2.2) in a box
  // whose content is one row or a tall gap.
  const row rows[] = {
      {"narrow widens to 100", 30, 450, 100, 340 + 24.2f / 2, 0},
      {"wide narrows to 700", 900, 450, 700, 340 + 24.2f / 2, 0},
  };
  for (const row& r : rows) {
    resetgui();
    setboxmaxh(r.maxh);
    boxrect(0, r.rowwidth, 1, 1, 1, 1);
    makebox(-1, -1);
    EXPECT_FLOAT_EQ(box.bw, r.expectw) << r.what;
    EXPECT_FLOAT_EQ(box.by + box.bh, r.expecttop) << r.what;
    EXPECT_EQ(box.scrollarea >= 0 ? 1 : 0, r.scrollbar) << r.what;
  }
  // H exactly the maximum height: no scrollbar; a visible height of 500
  // puts the top at 568.
  resetgui();
  boxvspace(450 * 10 / 22.0f / 1.1f);
  makebox(-1, -1);
  EXPECT_LT(box.scrollarea, 0);
  resetgui();
  setboxmaxh(500);
  boxvspace(500 * 10 / 22.0f / 1.1f);
  makebox(-1, -1);
  EXPECT_FLOAT_EQ(box.by + box.bh, 568.0f);
}

TEST_F(Gui, RowsAlignLeftOrCentreAndStepBackOverlaps) {
  setnewline(0);
  boxrect(1, 100, 1, 1, 1, 1);
  boxrect(2, 50, 1, 1, 1, 1);
  setnewline(1);
  EXPECT_FLOAT_EQ(box.widest, 100 + 2.2f + 50 + 2.2f);
  boxalign(gk_alignleft);
  boxrect(3, 60, 1, 1, 1, 1);
  boxoverlap();
  boxrect(4, 60, 1, 1, 1, 1);
  makebox(-1, -1);
  const guiarea& a = guiareas[findguiarea(1)];
  EXPECT_FLOAT_EQ(a.x, 400 - 100 / 2.0f);  // centred by the row's first item
  EXPECT_FLOAT_EQ(guiareas[findguiarea(2)].x, a.x + 100 + 2.2f);
  const guiarea& c = guiareas[findguiarea(3)];
  const guiarea& d = guiareas[findguiarea(4)];
  EXPECT_FLOAT_EQ(c.x, box.bx);
  EXPECT_FLOAT_EQ(d.x, c.x);
  EXPECT_FLOAT_EQ(d.y, c.y);
}

TEST_F(Gui, TablesStopAtTheirCapacity) {
  for (int i = 0; i < maxboxitems; i++) ASSERT_EQ(boxvspace(1), i);
  EXPECT_EQ(boxvspace(1), -1);
  EXPECT_EQ(boxtext(0, "x"), -1);
  resetgui();
  boxtext(1, "help target");
  for (int i = 0; i < maxhelps; i++) ASSERT_EQ(addhelp("help %d", i), i);
  EXPECT_EQ(addhelp("one too many"), -1);
  EXPECT_STREQ(helptext[maxhelps - 1], "help 999");

  resetgui();
  const int keep = dbglevel;
  dbglevel = 1;
  remove("log.txt");
  for (int i = 0; i < maxguiareas; i++) ASSERT_EQ(addguiclick(1, 0, 0, 1, 1), i);
  EXPECT_EQ(addguiclick(1, 0, 0, 1, 1), -1);
  dbglevel = keep;
  std::ifstream log("log.txt");
  std::stringstream s;
  s << log.rdbuf();
  EXPECT_NE(s.str().find("Warning: out of guiareas\n"), std::string::npos);
  resetgui();
}

TEST_F(Gui, TextsAreCutAndTintsMarked) {
  const std::string longer(150, 'a');
  const int t = addguitext(1, 0, 0, 10, "%s", longer.c_str());
  EXPECT_EQ(std::string(guiareas[t].text), longer.substr(0, 149));
  EXPECT_EQ(boxtext(0, "one\n\ntwo\n\nthree"), 2);  // three lines, the third returned
  EXPECT_EQ(boxradiodis(7, 1, 1, "off"), 3);
  EXPECT_EQ(boxitems[3].id, 0);
  EXPECT_FLOAT_EQ(boxitems[3].a, itemcolour.a / 2);
  boxcolsprite(0, 0, 0, 4, 1, 1, 1, 1);
  EXPECT_FLOAT_EQ(boxitems[highboxitem].g, 1.0f);
  boxcolsprite(0, 0, 0, 4, 1, 1, 1, 0.5f);
  EXPECT_FLOAT_EQ(boxitems[highboxitem].g, 0.99f);
  const int before = highguiarea;
  addguiarrow(-10, 50, -5, 80, 1, 1, 1, 1, 1, 0);
  EXPECT_EQ(highguiarea, before);
  addguiarrow(-10, 50, 30, 80, 1, 1, 1, 1, 1, 0);
  EXPECT_EQ(highguiarea, before + 3);
}

TEST_F(Gui, TheNearerCentreAndPriorityWinTheHitTest) {
  addguiclick(1, 100, 100, 100, 100);
  addguiclick(2, 150, 100, 100, 100);
  EXPECT_EQ(guiareas[guihit(140, 150)].id, 1);
  EXPECT_EQ(guiareas[guihit(180, 150)].id, 2);
  EXPECT_EQ(guiareas[guihit(175, 150)].id, 1);  // a tie: the lower index
  addguisprite(3, 0, 0, 4, 300, 300, 40, 40);
  addguitextprio(4, 330, 300, 20, "xxxxxxxxxx");  // its centre is farther, its priority wins
  EXPECT_EQ(guiareas[guihit(332, 318)].id, 4);
  guiareas[highguiarea].priority = 0;
  EXPECT_EQ(guiareas[guihit(332, 318)].id, 3);
}

TEST_F(Gui, PressesOnControls) {
  int flag = 0;
  boxtoggle(11, &flag, "Toggle");
  boxtext(7, "Button");
  makebox(-1, -1);
  const guiarea t = guiareas[findguiarea(11)];
  const float tx = t.x + t.w / 2, ty = t.y + t.h / 2;
  // Held for three passes: one flip, one id.
  EXPECT_EQ(guievents(0.02f, tx, ty, 0, mb_left, 1), 11);
  EXPECT_EQ(guievents(0.02f, tx, ty, 0, mb_left, 1), 0);
  EXPECT_EQ(guievents(0.02f, tx, ty, 0, mb_left, 1), 0);
  EXPECT_EQ(flag, 1);
  guievents(0.02f, tx, ty, 0, 0, 1);
  // Right presses: nothing on a toggle, the negated id on a button.
  EXPECT_EQ(guievents(0.02f, tx, ty, 0, mb_right, 1), 0);
  guievents(0.02f, tx, ty, 0, 0, 1);
  const guiarea b = guiareas[findguiarea(7)];
  EXPECT_EQ(guievents(0.02f, b.x + b.w / 2, b.y + b.h / 2, 0, mb_right, 1), -7);
  EXPECT_EQ(flag, 1);
}

TEST_F(Gui, SlidersStepDownToTheirStep) {
  for (int step : {10, 1}) {
    resetgui();
    int value = 100;
    boxintslider(100, 2000, step, &value, "Gold");
    makebox(-1, -1);
    const guiarea k = guiareas[findguiarea(gid_knob)];
    ASSERT_EQ(k.kind, gk_intslider);
    guievents(0.02f, k.x + 2, k.y + k.h / 2, 0, mb_left, 1);  // takes the knob
    const float f = (1234 - 100) / 1900.0f + 0.0001f;
    guievents(0.02f, k.barstart + 150 * f, k.y, 0, mb_left, 1);
    EXPECT_EQ(value, step == 10 ? 1230 : 1234) << "step " << step;
    guievents(0.02f, 0, 0, 0, 0, 1);
  }
}

TEST_F(Gui, FieldsTakeTypedKeysAndAltBackspaceDeletesAWord) {
  char text[21] = "old";
  boxinput(text, 20, 5, "Name");
  boxtext(9, "Nine");
  addshortcut(9, 'n');
  makebox(-1, -1);
  const guiarea f = guiareas[findguiarea(gid_field)];
  EXPECT_EQ(guievents(0.02f, f.x + 5, f.y + f.h / 2, 0, mb_left, 1), 0);
  EXPECT_STREQ(text, "");  // a press empties the field
  guievents(0.02f, f.x + 5, f.y + f.h / 2, 0, 0, 1);
  for (const char* c = "one two  n"; *c; c++) dokey(*c == ' ' ? static_cast<int>(SDLK_SPACE) : *c, 0, *c);
  EXPECT_EQ(guievents(0.02f, 0, 0, 0, 0, 1), 0);  // 'n' is typed, not a shortcut
  EXPECT_STREQ(text, "one two  n");
  keydown[k_lalt] = 1;
  dokey(SDLK_BACKSPACE, 0, 8);
  dokey(SDLK_BACKSPACE, 0, 8);
  guievents(0.02f, 0, 0, 0, 0, 1);
  keydown[k_lalt] = 0;
  EXPECT_STREQ(text, "one ");
  dokey(SDLK_RETURN, 0, 13);
  EXPECT_EQ(guievents(0.02f, 0, 0, 0, 0, 1), 5);
  // With no active field the key is a shortcut.
  resetgui();
  boxtext(9, "Nine");
  addshortcut(9, 'n');
  addshortcut(8, 'n');
  makebox(-1, -1);
  dokey('n', 0, 'n');
  EXPECT_EQ(guievents(0.02f, 0, 0, 0, 0, 1), 9);
}

TEST_F(Gui, TheWheelAndArrowsMoveTheScrollOffset) {
  for (int i = 0; i < 40; i++) boxtext(0, "Line %d", i);
  makebox(-1, -1);
  ASSERT_GE(box.scrollarea, 0);
  EXPECT_EQ(box.scrolloffset, 0);
  guievents(0.02f, 0, 0, -1, 0, 1);
  EXPECT_EQ(box.scrolloffset, 40);
  const guiarea up = guiareas[findguiarea(gid_arrowup)];
  guievents(0.02f, up.x + 2, up.y + 2, -1, mb_left, 1);
  EXPECT_EQ(box.scrolloffset, 0);
  guievents(0.02f, 0, 0, -100, 0, 1);
  EXPECT_EQ(box.scrolloffset, static_cast<int>(maxscroll()));
}

}  // namespace
