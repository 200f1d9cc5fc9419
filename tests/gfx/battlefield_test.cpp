// The battlefield under a virtual X server: each battle map drawn from a
// fixed camera with its models, scenery and sky and checked for content,
// picking on a flat map, and the model cache's binds.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "art/models.h"
#include "battle/battlemap.h"
#include "battle/grid.h"
#include "battle/mapgen.h"
#include "core/clock.h"
#include "core/config.h"
#include "core/rnd.h"
#include "gfx/models.h"
#include "gfx/particles.h"
#include "gfx/scenery.h"
#include "gfx/screenshot.h"
#include "gfx/sky.h"
#include "gfx/sprites.h"
#include "gfx/terrain.h"
#include "gfx/texture.h"
#include "gfx/video.h"

namespace {

// Renders battle maps and single models into a real OpenGL window and judges the result by pixels
// read back, draw counters and object tables. The suite opens the window and loads the art once,
// and the tests then share the global camera, terrain and scenery, so each sets up what it depends
// on. A picture is made by preparing the ground, calling camera, which also clears the buffers,
// drawing, and reading back before the buffers are swapped. Image checks use broad thresholds, not
// exact pictures.
const std::string datadir = std::string(VYR2_BINARY_DIR) + "/gamedata";
const std::string shotdir = std::string(VYR2_BINARY_DIR) + "/tests/gfx";

class Battlefield : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    initticks();
    // The window comes before the texture loaders, since OpenGL calls need a current context.
    ASSERT_EQ(InitVideo("battlefield test", 800, 600, -1, 1, 1, 0), 1);
    std::snprintf(datapath, sizeof datapath, "%s", datadir.c_str());
    initsprites(datadir.c_str());
    InitQmodStates();
    LoadQuorvel((datadir + "/vyr2mod.q3f").c_str());
    // Tests index qmod by fixed model numbers, so a model file that failed to load should stop the
    // suite here.
    ASSERT_GT(highestqmod, 30);
    loadtiletex(datadir.c_str(), 0);
    loadskybox(datadir.c_str());
    loadexpltex(datadir.c_str());
    initterrain();
  }
  // The 3D projection and the camera's matrix.
  static void camera(float x, float y, float z, float pitch, float yaw) {
    // The globals and the matrix below must describe the same view, because drawing and picking
    // are handed camx and camz while OpenGL uses the matrix.
    camx = x, camy = y, camz = z, camrx = pitch, camry = yaw, camheight = 0;
    glViewport(0, 0, screenwidth, screenheight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, static_cast<double>(screenwidth) / screenheight, 0.5, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The view matrix undoes the camera's placement: vertices are first moved by minus the
    // position, then turned by yaw, then by pitch. A positive pitch looks down.
    glRotatef(pitch, 1, 0, 0);
    glRotatef(yaw, 0, 1, 0);
    glTranslatef(-x, -y, -z);
    const float light[4] = {0.1f, 1, -1, 0};
    // OpenGL transforms a light position by the modelview matrix current at this call, so setting
    // it after the camera keeps the light fixed in the world. The final 0 makes it a direction and
    // not a point.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // A map loaded and prepared as a shown battle does: scenery for a land
  // and the colouring by the rules.
  static void prepare(const char* name, int sea) {
    bgw = 40;
    bgh = 30;
    clearscenery();
    clearterrainmarks();
    showbattlemap(name);
    // These three maps keep what showbattlemap gave them; the others get generated scenery and
    // colours below.
    const int stored = std::strcmp(name, "arena.v3m") == 0 || std::strcmp(name, "campfire.v3m") == 0 ||
                       std::strcmp(name, "plains.v3m") == 0;
    if (stored) return;
    // Both random sources are seeded, the game's own and the C library's, so the scenery does not
    // change from run to run.
    seedrnd(11);
    srand(3);
    createscenery(mapoffx, mapoffz, static_cast<float>(bgw), static_cast<float>(bgh), 0, 0, sea ? land_sea : land_forest);
    const float m = 40;
    for (int32_t x = 0; x < terrw; x++)
      for (int32_t z = 0; z < terrd; z++) {
        int32_t r, g, b;
        float s;
        getterrcol(sea ? tk_sea : (getcellflags(x, z) & cell_ground4) ? tk_water : tk_plain, m, x, z, &r, &g, &b, &s);
        // A shade of 0 is replaced by the shade of the standing objects, so the scenery has to be
        // created before this loop.
        if (s == 0) s = statobjshade(static_cast<float>(x), terrheight(x, z), static_cast<float>(z));
        if (getcellflags(x, z) & cell_bright) s = std::max(s, 0.5f);
        // The shade darkens the colour in proportion: red 200 at shade 0.25 is stored as 150.
        setterrcol(x, z, static_cast<int32_t>(r * (1 - s)), static_cast<int32_t>(g * (1 - s)),
                   static_cast<int32_t>(b * (1 - s)));
      }
  }
  // Terrain, scenery and sky as the battlefield scenes draw them.
  static void drawfield() {
    drawterrain(camx, camheight, camz, 0, 0, terrw - 1, terrd - 1);
    // Switched on after the terrain call and before the scenery, which is drawn with lighting.
    glEnable(GL_LIGHTING);
    drawscenery(camx, camheight, camz, 0, 0, terrw - 1, terrd - 1);
    drawbillboards();
    drawsky(0.5f);
  }
};

// Mean and variance of a region's brightness, and its mean RGB.
struct regionstats {
  double mean = 0, var = 0, r = 0, g = 0, b = 0;
};
// Covers rows y0 up to but not including y1, over the full width. Pixels are four bytes, of which
// the fourth is ignored. The range must not be empty, since the sums are divided by the pixel
// count.
regionstats stats(const std::vector<uint8_t>& px, int w, int y0, int y1) {
  regionstats s;
  double sum2 = 0;
  int n = 0;
  for (int y = y0; y < y1; y++)
    for (int x = 0; x < w; x++) {
      const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      const double v = (p[0] + p[1] + p[2]) / 3.0;
      s.mean += v;
      sum2 += v * v;
      s.r += p[0], s.g += p[1], s.b += p[2];
      n++;
    }
  s.mean /= n, s.r /= n, s.g /= n, s.b /= n;
  // Mean of the squares minus the square of the mean: brightness 10 and 20 give 250 - 225 = 25.
  s.var = sum2 / n - s.mean * s.mean;
  return s;
}

TEST_F(Battlefield, EveryBattleMapDrawsGroundModelsAndSky) {
  for (int32_t i = 0; i < nmapfiles; i++) {
    const char* name = mapfilename(i);
    const int sea = i == map_sea || i == map_kelpfort || i == map_kelpcit;
    prepare(name, sea);
    // Effects left over from the previous map would otherwise show up in this picture.
    clearparticles();
    clearleaves();
    const float ox = mapoffx + bgw / 2.0f, oz = mapoffz + bgh / 2.0f;
    // The eye height is taken from the ground beneath it, so the camera does not end up inside a
    // hill. From 25 cells behind the middle of the battle grid it looks across it.
    const float ground = terrheight(ox, oz + 25);
    camera(ox, ground + 14, oz + 25, 20, 0);
    drawfield();
    // Read before swapbuffers, because the back buffer's content is undefined after a swap.
    const std::vector<uint8_t> px = readbackbuffer(screenwidth, screenheight);  // top row first
    // Drops the four characters of the extension, so arena.v3m is saved as battlefield_arena.tga.
    screenshot((shotdir + "/battlefield_" + std::string(name, std::strlen(name) - 4) + ".tga").c_str(), screenwidth,
               screenheight);
    // On a 600 row screen the sky sample is rows 0 to 59 and the ground sample rows 300 to 599.
    const regionstats sky = stats(px, screenwidth, 0, screenheight / 10);
    const regionstats land = stats(px, screenwidth, screenheight / 2, screenheight);
    EXPECT_GT(sky.b, sky.r) << name;        // a blue sky on top
    EXPECT_GT(sky.mean, 40) << name;
    EXPECT_GT(land.mean, 15) << name;       // lit ground below
    EXPECT_GT(land.var, 4) << name;         // with texture, shade and objects
    // The arena and the campfire may have no scenery in view; every other map must draw some.
    if (i != map_arena && i != map_campfire) {
      EXPECT_GT(scendrawn, 0) << name;
    }
    EXPECT_GT(terrpatches, 20) << name;
    swapbuffers();
  }
}

TEST_F(Battlefield, FortMapsStandTheirWallsGatesAndTowers) {
  struct fort {
    int32_t map, walls, gates, towers;
  };
  const fort forts[] = {{map_castle, 8, 1, 6}, {map_citadel, 13, 1, 10}, {map_wiztower, 4, 0, 4},
                        {map_watchtow, 1, 0, 2}, {map_kelpfort, 4, 1, 4}};
  for (const fort& f : forts) {
    const char* name = mapfilename(f.map);
    // The counts are exact and nothing is cleared here, so walls, gates or towers kept from the
    // previous map would fail the test.
    showbattlemap(name);
    int32_t n[3] = {0, 0, 0};
    // highststatobj is the last used index and not a count, hence the inclusive bound.
    for (int32_t k = 0; k <= highststatobj; k++) {
      const statobj_t& o = statobj[k];
      EXPECT_GT(o.v[so_scale], 0.5f) << name << " object " << k;
      EXPECT_LE(o.v[so_scale], 1.0f) << name << " object " << k;
      EXPECT_EQ(o.v[so_bright], 1.0f) << name << " object " << k;
      EXPECT_GE(o.v[so_yaw], -180.0f) << name << " object " << k;
      EXPECT_LT(o.v[so_yaw], 360.0f) << name << " object " << k;
      n[0] += o.type == mod_wall, n[1] += o.type == mod_gate, n[2] += o.type == mod_tower;
    }
    EXPECT_EQ(n[0], f.walls) << name;
    EXPECT_EQ(n[1], f.gates) << name;
    EXPECT_EQ(n[2], f.towers) << name;
  }
}

TEST_F(Battlefield, ModelsShowOnTheGround) {
  // A tower on a flat field, seen from the side: its pixels differ from the ground's.
  terrw = terrd = 64;
  for (int32_t x = 0; x < 64; x++)
    for (int32_t z = 0; z < 64; z++) terrheights[x][z] = 0;
  // Called once the heights are changed, so that what it builds matches the flat field.
  buildterrarrays();
  for (int32_t z = 0; z < 64; z++)
    for (int32_t x = 0; x < 64; x++) setterrcol(x, z, 101, 115, 57);
  clearscenery();
  camera(32, 4, 52, 0, 0);
  drawterrain(camx, camheight, camz, 0, 0, 63, 63);
  const std::vector<uint8_t> before = readbackbuffer(screenwidth, screenheight);
  addstatobj(-1, mod_tower, 32, 0, 32, 0, 1, 1);
  // Repeated to clear the buffers, so the second picture starts from the same state as the first.
  camera(32, 4, 52, 0, 0);
  drawterrain(camx, camheight, camz, 0, 0, 63, 63);
  drawscenery(camx, camheight, camz, 0, 0, 63, 63);
  const std::vector<uint8_t> after = readbackbuffer(screenwidth, screenheight);
  EXPECT_EQ(scendrawn, 1);
  int changed = 0;
  // Counts pixels whose red or green differs; a change in blue alone is not counted.
  for (size_t k = 0; k < after.size(); k += 4) changed += after[k] != before[k] || after[k + 1] != before[k + 1];
  EXPECT_GT(changed, 2000);
  // Above the horizon, where the clear colour was, the tower stands.
  const size_t at = (static_cast<size_t>(screenheight / 2 - 40) * screenwidth + screenwidth / 2) * 4;
  // The camera is level, so the horizon lies at the middle row and this point 40 rows higher must
  // still be black without the tower.
  EXPECT_EQ(before[at] + before[at + 1] + before[at + 2], 0);
  EXPECT_GT(after[at] + after[at + 1] + after[at + 2], 20);
  swapbuffers();
}

TEST_F(Battlefield, PickAtTheScreenCentreOfAFlatMap) {
  terrw = terrd = 128;
  for (int32_t x = 0; x < 128; x++)
    for (int32_t z = 0; z < 128; z++) terrheights[x][z] = 0;
  buildterrarrays();
  camera(64, 30, 94, 45, 0);  // 45 degrees down: the centre ray meets (64, 64)
  int32_t x, z;
  // Pixel (400, 300) is the middle of the 800 by 600 window. From height 30 at 45 degrees the ray
  // lands 30 units ahead, at z = 94 - 30 = 64.
  ASSERT_EQ(pickterr(camx, camz, 400, 300, &x, &z), 1);
  EXPECT_NEAR(x, 64, 1);
  EXPECT_NEAR(z, 64, 1);
  // Looking away over the far edge into the sky nothing is found.
  camera(64, 30, 200, -10, 180);
  // The eye is beyond the map's edge and faces away, tilted upwards. A miss returns 0 and sets
  // both coordinates to -1.
  EXPECT_EQ(pickterr(camx, camz, 400, 300, &x, &z), 0);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(z, -1);
}

TEST_F(Battlefield, OneBindForTwoModelsOfOneTexture) {
  camera(0, 5, 10, 0, 0);
  ResetQmodStates();
  drawqmod(mod_boulder);  // optimised on its first draw
  ResetQmodStates();
  // Zeroed after the warm-up draw, so the counts cover only the two draws that follow. The second
  // model must add neither a bind nor a state call.
  qtexbinds = qstatecalls = 0;
  drawqmod(mod_boulder);
  drawqmod(mod_rocks);
  EXPECT_EQ(qtexbinds, 1);
  EXPECT_EQ(qstatecalls, 1);
  EXPECT_EQ(qmod[mod_boulder].nused, 1);
  drawqmod(mod_tower);  // a shiny tiled roof over matte stone walls
  // An assertion, because the two class entries read next mean something only if both are in use.
  ASSERT_EQ(qmod[mod_tower].nused, 2);
  EXPECT_EQ(qmod[mod_tower].cls[0], qs_shiny);
  EXPECT_EQ(qmod[mod_tower].cls[1], qs_matte);
  // Numbers just outside the model table on either side must be tolerated by drawqmod.
  drawqmod(-1);
  drawqmod(highestqmod + 1);
  drawqmod(mod_kelp);
  EXPECT_EQ(qmod[mod_kelp].cls[0], qs_double);
  EXPECT_EQ(qmod[10].ntri, 0);
  drawqmod(10);  // an empty slot: optimised with no textures
  EXPECT_EQ(qmod[10].nused, 0);
}

TEST_F(Battlefield, SkyOnlyWhileTheEyeIsHighEnough) {
  camera(0, 0, 0, 0, 0);
  viewdist = 600;
  // With a view distance of 600 the sky is drawn at height -599 and skipped at -601, so the limit
  // lies at about minus the view distance.
  camy = -599;
  EXPECT_EQ(drawsky(0.5f), 1);
  camy = -601;
  EXPECT_EQ(drawsky(0.5f), 0);
  camy = 0;
}

}  // namespace
