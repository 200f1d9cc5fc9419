// The frame function's background scenes in a real window: what each scene
// draws and animates, checked through the drawers' counts and the effect
// tables rather than pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/battlemap.h"
#include "battle/grid.h"
#include "battle/mapgen.h"
#include "battle/terrain.h"
#include "core/options.h"
#include "gfx/frame.h"
#include "gfx/particles.h"
#include "gfx/scenery.h"
#include "gfx/sky.h"
#include "gfx/terrain.h"
#include "gfx/video.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/layout.h"
#include "tests/screens/harness.h"

namespace {

class Scenes : public testing::Test {
 protected:
  void SetUp() override {
    harness::start();
    keep = {fastgrx, animback, showterrain, showgrid, showobst};
    fastgrx = 0, animback = 1, showterrain = 1, showgrid = 0, showobst = 0;
    bgw = 40, bgh = 30;
    setscene(scene_black);
  }
  void TearDown() override {
    harness::watchframes(0);
    fastgrx = keep[0], animback = keep[1], showterrain = keep[2], showgrid = keep[3], showobst = keep[4];
    setscene(scene_black);
  }
  // Passes of one scene over a small box, each its own doframe call; the
  // script runs between them.
  static void passes(int scene, int n, const std::vector<std::string>& script = {}) {
    harness::run(script, [&] {
      resetgui();
      boxtext(1, "Scene %d", scene);
      makebox(-1, -1);
      for (int i = 0; i < n; i++) doframe(0, scene);
    }, 4 * n + 10);
  }
  // The castle map as the battlefield, the camera's spot near its field.
  static void castle() {
    showbattlemap("castle.v3m");
    camx = mapoffx + bgw / 2.0f, camz = mapoffz + bgh + 20;
  }
  std::vector<int> keep;
};

TEST_F(Scenes, TheBattlefieldDrawsGroundSceneryAndPicksUnderThePointer) {
  castle();
  harness::watchframes(1);
  passes(scene_battle, 3, {"move 400 200"});
  EXPECT_EQ(curscene, scene_battle);
  EXPECT_TRUE(harness::lastframelit());
  EXPECT_GT(terrpatches, 0);
  EXPECT_GT(scendrawn, 0);
  EXPECT_EQ(camheight, 7);
  EXPECT_GE(pickx, 0);
  EXPECT_GE(picky, 0);
  EXPECT_LT(picky, camz);  // ahead of the eye, which looks along -z
  // Keys move the camera, never nearer the field's near edge than 5.
  camz = mapoffz + 6;
  keydown[k_up] = 1;
  passes(scene_battle, 20);
  keydown[k_up] = 0;
  EXPECT_GE(camz, mapoffz + 5);
  EXPECT_LT(camz, mapoffz + 5.5f);
}

TEST_F(Scenes, TheCameraPathSceneFollowsItsPath) {
  castle();
  setcampath(1);
  passes(scene_campath, 2);
  EXPECT_EQ(curscene, scene_campath);
  EXPECT_GT(terrpatches, 0);
  EXPECT_GT(scendrawn, 0);
  EXPECT_NEAR(camx, mapoffx + 50, 1);  // just past the path's first key point
  const float x = camx;
  passes(scene_campath, 50);
  EXPECT_LT(camx, x);  // toward the second key point at the origin
  EXPECT_EQ(pickx, -1);  // picking is the keyboard scene's
}

TEST_F(Scenes, TheCampfireLoadsItsMapInFogWithSparks) {
  sunside = -lightsign;
  harness::watchframes(1);
  passes(scene_campfire, 12);
  EXPECT_EQ(curscene, scene_campfire);
  EXPECT_EQ(terrw, campfirew);
  EXPECT_EQ(terrd, campfired);
  EXPECT_EQ(sunside, lightsign);
  EXPECT_TRUE(fogon);
  EXPECT_TRUE(harness::lastframelit());
  EXPECT_GT(terrpatches, 0);
  EXPECT_GT(scendrawn, 0);  // the tents, the fire and the trees
  int sparks = 0;
  for (int i = 0; i <= highparticle; i++)
    sparks += particles[i].size > 0 && std::abs(particles[i].x - campfirex) < 2 &&
              std::abs(particles[i].z - campfirez) < 2;
  EXPECT_GT(sparks, 0);
  EXPECT_NEAR(camx, 181, 1);  // on the campfire path
  // A scene start removes the effects.
  passes(scene_black, 1);
  EXPECT_EQ(highparticle, -1);
  EXPECT_FALSE(fogon);
}

TEST_F(Scenes, CloudsAndLeavesArePreSimulatedAndKeepComing) {
  passes(scene_clouds, 1);
  EXPECT_EQ(curscene, scene_clouds);
  int clouds = 0;
  for (int i = 0; i <= highparticle; i++) {
    if (particles[i].size == 0) continue;
    clouds++;
    EXPECT_LT(particles[i].z, camz - 1.25f);  // the passed ones are gone
  }
  EXPECT_GE(clouds, 15);
  passes(scene_leaves, 1);
  EXPECT_EQ(curscene, scene_leaves);
  EXPECT_EQ(highparticle, -1);
  EXPECT_GE(highleaf, 20);
  const int before = highleaf;
  passes(scene_leaves, 20);
  EXPECT_GT(highleaf, before);
}

TEST_F(Scenes, TheFrozenSceneHoldsACopyOfTheScreen) {
  passes(scene_black, 1);
  passes(scene_frozen, 2);
  EXPECT_EQ(curscene, scene_frozen);
  EXPECT_NE(backtex, 0u);
  passes(scene_black, 1);
  EXPECT_EQ(backtex, 0u);
}

TEST_F(Scenes, FastGraphicsDrawTheGridAndObstaclesWithoutGround) {
  fastgrx = 1, showterrain = 0, showgrid = 1, showobst = 1;
  castle();
  for (int i = 0; i < bgw; i++)
    for (int j = 0; j < bgh; j++) bgobst[i][j] = 0;
  bgobst[3][4] = bgobst[10][2] = 1;
  harness::watchframes(1);
  for (int scene : {scene_battle, scene_campath}) {
    terrpatches = scendrawn = -1;  // untouched unless drawn
    passes(scene, 2);
    EXPECT_EQ(curscene, scene);
    EXPECT_TRUE(harness::lastframelit()) << scene;
    EXPECT_EQ(terrpatches, -1) << scene;
    EXPECT_EQ(scendrawn, -1) << scene;
    int marks = 0;
    for (int i = 0; i <= highparticle; i++) marks += particles[i].size > 0;
    EXPECT_EQ(marks, 2) << scene;
  }
  passes(scene_campfire, 1);
  EXPECT_EQ(curscene, scene_black);
  EXPECT_EQ(terrw, genmapw);  // no campfire map loaded
}

}  // namespace
