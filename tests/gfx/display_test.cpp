// The window layer under a virtual X server: events pushed through SDL's
// queue run the real key and mouse paths; textures, the sprite cache and
// the font are checked through GL, the drawing through the back buffer.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "art/figures.h"
#include "art/fontlayout.h"
#include "art/trs.h"
#include "core/clock.h"
#include "core/tables.h"
#include "gfx/font.h"
#include "gfx/screenshot.h"
#include "gfx/sprites.h"
#include "gfx/texture.h"
#include "gfx/video.h"

namespace {

const std::string datadir = std::string(VYR2_BINARY_DIR) + "/gamedata";

// One window for every test.
class Display : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    initticks();
    ASSERT_EQ(InitVideo("display test", 800, 600, -1, 1, 1, 0), 1);
    initsprites(datadir.c_str());
  }
  void SetUp() override {
    doevents();
    clearkeys();
    mousebuttons();
  }
  static void key(int sym, int mod, int unicode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    e.key.keysym.unicode = static_cast<Uint16>(unicode);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    e.type = SDL_KEYUP;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
  }
  static void button(int type, int b, int x, int y) {
    SDL_Event e{};
    e.type = static_cast<Uint8>(type);
    e.button.button = static_cast<Uint8>(b);
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
  }
  // A 2D projection in window pixels, y upward, on black.
  static void flat() {
    glViewport(0, 0, screenwidth, screenheight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screenwidth, 0, screenheight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    unbindtex();
  }
};

TEST_F(Display, InitVideoOpensTheWindow) {
  EXPECT_EQ(screenwidth, 800);
  EXPECT_EQ(screenheight, 600);
  ASSERT_NE(SDL_GetVideoSurface(), nullptr);
  EXPECT_EQ(SDL_GetVideoSurface()->w, 800);
  EXPECT_EQ(SDL_GetVideoSurface()->h, 600);
  EXPECT_EQ(windowstate, ws_window);
  EXPECT_EQ(k_f12, SDLK_F12);
}

TEST_F(Display, TypedKeys) {
  key('a', 0, 'a');
  key('z', KMOD_LSHIFT, 'Z');
  key('2', KMOD_LCTRL, 0);
  key(SDLK_LSHIFT, KMOD_LSHIFT, 0);  // types nothing
  key(SDLK_F12, 0, 0);               // never typed
  doevents();
  EXPECT_EQ(getkey(), 97);
  EXPECT_EQ(getkey(), 90);
  EXPECT_EQ(getkey(), 50);
  EXPECT_EQ(getkey(), -1);
}

TEST_F(Display, TheFiftyFirstKeyIsDropped) {
  for (int i = 0; i < keyqueuelen; i++) dokey('b', 0, 'b');
  dokey('c', 0, 'c');
  EXPECT_EQ(keydown['c'], 1);
  int n = 0, last = 0;
  for (int k; (k = getkey()) >= 0; n++) last = k;
  EXPECT_EQ(n, keyqueuelen);
  EXPECT_EQ(last, 'b');
}

TEST_F(Display, ClicksAndDoubleClicks) {
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 150);
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 150);
  doevents();
  EXPECT_EQ(mousebuttons(), mb_left);  // pressed and released in one pass
  EXPECT_EQ(mousebuttons(), 0);
  EXPECT_EQ(mousex(), 100);
  EXPECT_EQ(mousey(), 600 - 150);
  // Two presses within 250 ms make a double click; a third after 300 ms not.
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
  doevents();
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
  doevents();
  EXPECT_EQ(isdoubleclick(), 1);
  // Releasing any one button clears every held one.
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 10, 10);
  doevents();
  mousebuttons();
  EXPECT_EQ(mousebuttons(), 0);
  SDL_Delay(300);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 10, 10);  // a wheel step is a press too
  doevents();
  EXPECT_EQ(isdoubleclick(), 0);
  EXPECT_EQ(mousewheel(), 1);
}

int flushes = 0, reloads = 0;

TEST_F(Display, CtrlTabSwitchesWithOneFlushAndOneReload) {
  videoflush = [] { flushes++; };
  videoreload = [] { reloads++; };
  key(SDLK_TAB, KMOD_LCTRL, 9);
  doevents();
  EXPECT_EQ(windowstate, ws_fullscreen);
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(videoreset, 1);
  EXPECT_EQ(getkey(), -1);  // nothing typed
  videoreset = 0;
  key(SDLK_TAB, KMOD_RCTRL, 9);
  doevents();
  EXPECT_EQ(windowstate, ws_window);
  EXPECT_EQ(flushes, 2);
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(screenwidth, 800);
  videoflush = videoreload = nullptr;
}

TEST_F(Display, TransparentPixelsTakeTheirNeighboursColour) {
  uint8_t px[9 * 4] = {};
  px[4 * 4 + 0] = 255;
  px[4 * 4 + 3] = 255;
  const int keep = texmipmap;
  texmipmap = 0;
  const GLuint t = makegltex(3, 3, px, 1, 0);
  texmipmap = keep;
  bindtex(t, 0);
  uint8_t back[9 * 4];
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(back[i * 4 + 0], 255) << i;
    EXPECT_EQ(back[i * 4 + 3], i == 4 ? 255 : 0) << i;
  }
  unbindtex();
  glDeleteTextures(1, &t);
}

TEST_F(Display, BindtexTwiceBindsOnce) {
  uint8_t px[4] = {1, 2, 3, 255};
  const GLuint t = makegltex(1, 1, px, 0, 0);
  unbindtex();
  const long before = texbinds;
  bindtex(t, 1);
  bindtex(t, 1);
  EXPECT_EQ(texbinds - before, 1);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), t);
  bindtex(0, 2);  // texturing off, mode 2's blending on
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  unbindtex();
  glDeleteTextures(1, &t);
}

TEST_F(Display, TheEleventhFileReusesASlotWithinTheBudget) {
  initsprites(datadir.c_str());
  const int files[11] = {spr_gui, spr_misc, spr_misc2, spr_item, spr_tree, spr_build,
                         spr_ship, spr_debris, spr_flag, spr_bullets, spr_mineral};
  for (int i = 0; i < 10; i++) {
    EXPECT_EQ(loadtrs(files[i]), i);
    EXPECT_LE(trscachedbytes(), trsbudget);
  }
  EXPECT_EQ(loadtrs(files[10]), 0);  // the slot after the last one filled
  EXPECT_EQ(trsslotfile(0), files[10]);
  EXPECT_LE(trscachedbytes(), trsbudget);
  EXPECT_EQ(loadtrs(files[9]), 9);  // still cached
}

TEST_F(Display, SpritesMeasureAndRefuse) {
  fetchspr(spr_army, monster[0].spr1, 4);
  int f = spr_army, s = monster[0].spr1;
  ConvArmyNbr(&f, &s);
  // Army figures are drawn at double resolution: half their pixel size.
  int32_t len = 0;
  const uint8_t* b = trsbuffer(f, &len);
  ASSERT_NE(b, nullptr);
  trsentry e;
  ASSERT_TRUE(trsgetentry(b, len, s, &e));
  EXPECT_EQ(spritewidth(spr_army, monster[0].spr1), e.width / 2);
  // Past the variant tables or the file: refused, drawing nothing.
  EXPECT_EQ(fetchspr(spr_misc, sprpertable, 4), -1);
  EXPECT_EQ(fetchspr(spr_flag, 400, 4), 0);
  EXPECT_EQ(spritewidth(spr_flag, 400), 1);
  // Keys 1, 2, 3 take the three variants; a fourth rebuilds one of them.
  for (int k = 1; k <= 3; k++) EXPECT_EQ(fetchspr(spr_tree, 0, k), k - 1);
  EXPECT_EQ(fetchspr(spr_tree, 0, 12), 1);  // key 12 counts as 2
  EXPECT_LT(fetchspr(spr_tree, 0, 4), 3);
  // A replacement's path must pass the game-name rule.
  EXPECT_EQ(RS(spr_flag, 1, 0, "/mods/../etc/flag.tga"), -1);
  EXPECT_EQ(RS(spr_flag, 1, 0, "/mods/.."), -1);
  clearRS();
}

TEST_F(Display, AFigurePerBodyPlanAndTheAlphabetOnScreen) {
  flat();
  int seen[bp_count];
  for (int& p : seen) p = -1;
  for (int m = 0; monster[m].spr1 != monsterendspr; m++) {
    const int p = figureof(m).plan;
    if (seen[p] < 0) seen[p] = m;
  }
  const float cell = 100;  // virtual units; the window is 800 x 600
  for (int p = 0; p < bp_count; p++) {
    ASSERT_GE(seen[p], 0);
    drawspr(spr_army, monster[seen[p]].spr1, 4, 10 + p * (cell + 10), 450, cell, cell);
  }
  InitPrint(datadir.c_str());
  const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const float size = 28, step = 30;
  for (int i = 0; abc[i]; i++) {
    glPushMatrix();
    glTranslatef(10 + i * step, 200, 0);
    glScalef(size, size, 1);
    drawglyph(abc[i]);
    glPopMatrix();
  }
  const std::vector<uint8_t> img = readbackbuffer(800, 600);
  EXPECT_EQ(screenshot("display_test.tga", 800, 600), 1);
  auto lit = [&](int x, int ytop) {
    const uint8_t* p = &img[(static_cast<size_t>(ytop) * 800 + x) * 4];
    return p[0] + p[1] + p[2] > 60;
  };
  // Each figure has ink in its cell and differs from every other.
  std::vector<std::vector<int>> cells;
  for (int p = 0; p < bp_count; p++) {
    std::vector<int> c;
    int ink = 0;
    for (int y = 50; y < 150; y++)
      for (int x = 10 + p * 110; x < 110 + p * 110; x++) {
        c.push_back(lit(x, y));
        ink += c.back();
      }
    EXPECT_GT(ink, 600) << bodyplanname[p];
    EXPECT_LT(ink, 9000) << bodyplanname[p];
    for (const auto& o : cells) {
      int d = 0;
      for (size_t i = 0; i < c.size(); i++) d += c[i] != o[i];
      EXPECT_GT(d, 300) << bodyplanname[p];
    }
    cells.push_back(c);
  }
  // Each letter's ink lies inside its own cell, and every letter has some.
  for (int i = 0; abc[i]; i++) {
    const int x0 = 10 + static_cast<int>(i * step), x1 = x0 + static_cast<int>(charwidth[(int)abc[i]] * size) + 1;
    int inside = 0, outside = 0;
    for (int y = 600 - 200 - static_cast<int>(size); y < 600 - 200; y++)
      for (int x = x0 - 2; x < x0 + static_cast<int>(step) - 2; x++) {
        if (!lit(x, y)) continue;
        (x >= x0 - 1 && x <= x1) ? inside++ : outside++;
      }
    EXPECT_GT(inside, 20) << abc[i];
    EXPECT_EQ(outside, 0) << abc[i];
  }
  swapbuffers();
  DeinitPrint();
}

}  // namespace
