// The display's terrain and effect rules without a window: colouring and
// the sun's shadow, colour marks, the patch strips, scenery scattering and
// tree shade, particles and leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "art/models.h"
#include "art/q3f.h"
#include "battle/battlemap.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "gfx/particles.h"
#include "gfx/scenery.h"
#include "gfx/sky.h"
#include "gfx/terrain.h"

namespace {

// A flat terrain of w x d points at height 0 with grey colours.
void flatterrain(int32_t w, int32_t d) {
  terrw = w;
  terrd = d;
  for (int32_t x = 0; x < w; x++)
    for (int32_t z = 0; z < d; z++) terrheights[x][z] = 0;
  buildterrarrays();
  std::memset(terrcol, 100, static_cast<size_t>(w) * d * 4);
  std::memset(cellflags, 0, sizeof cellflags);
}

std::string readlog() {
  std::string s;
  if (FILE* f = std::fopen("log.txt", "rb")) {
    char b[4096];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
    std::fclose(f);
  }
  return s;
}

// A terrain block of the given sides with heights x + z / 8 and colours
// from the point, written by hand.
std::vector<uint8_t> terrainblock(int32_t w, int32_t d) {
  std::vector<uint8_t> b;
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(static_cast<uint32_t>(w));
  put(static_cast<uint32_t>(d));
  for (int32_t x = 0; x < std::max(w, 0); x++)
    for (int32_t z = 0; z < std::max(d, 0); z++) {
      const float h = x + z / 8.0f;
      uint32_t v;
      std::memcpy(&v, &h, 4);
      put(v);
    }
  for (int32_t i = 0; i < std::max(w, 0) * std::max(d, 0) * 4; i++) b.push_back(static_cast<uint8_t>(i * 7));
  return b;
}

// The block read from a scratch file; the bytes writeterrain gives back.
std::vector<uint8_t> readback(const std::vector<uint8_t>& block) {
  FILE* f = std::tmpfile();
  std::fwrite(block.data(), 1, block.size(), f);
  std::rewind(f);
  readterrain(f);
  std::fclose(f);
  f = std::tmpfile();
  writeterrain(f);
  std::vector<uint8_t> out(static_cast<size_t>(std::ftell(f)));
  std::rewind(f);
  if (!out.empty()) {
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
  }
  std::fclose(f);
  return out;
}

TEST(TerrainBlock, SidesOutsideTwoTo1024AreRefusedAndTheRestRoundTrips) {
  struct sides {
    int32_t w, d, ok;
  };
  const sides cases[] = {{2, 2, 1}, {3, 5, 1}, {1024, 2, 1}, {1, 5, 0},  {5, 1, 0},
                         {0, 4, 0}, {-3, 4, 0}, {4, 1025, 0}, {1025, 2, 0}};
  const int keeplevel = dbglevel;
  dbglevel = 1;
  for (const sides& c : cases) {
    flatterrain(4, 4);
    const std::vector<uint8_t> block = terrainblock(c.w, c.d);
    const std::vector<uint8_t> back = readback(block);
    if (c.ok) {
      EXPECT_EQ(terrw, c.w);
      EXPECT_EQ(terrd, c.d);
      EXPECT_EQ(back, block) << c.w << " x " << c.d;
    } else {
      EXPECT_EQ(terrw, 0) << c.w << " x " << c.d;
      EXPECT_EQ(terrd, 0) << c.w << " x " << c.d;
      EXPECT_EQ(terrpos, nullptr);
      const std::string want = "readterrain: bad size " + std::to_string(c.w) + " x " + std::to_string(c.d) + "\n";
      EXPECT_NE(readlog().find(want), std::string::npos) << want;
    }
  }
  dbglevel = keeplevel;
}

TEST(TerrainShadow, TheSunsSideNeverShadowsItsEdge) {
  flatterrain(16, 16);
  for (int32_t x = 0; x < 16; x++) terrheights[x][8] = 50;  // a wall across the middle
  sunside = 1;
  EXPECT_EQ(sunblocked(3, 0, 15), 0);
  EXPECT_EQ(sunblocked(3, 0, 2), 1);
  sunside = -1;
  EXPECT_EQ(sunblocked(3, 0, 0), 0);
  EXPECT_EQ(sunblocked(3, 0, 12), 1);
  EXPECT_EQ(sunblocked(3, 0, 2), 0);
}

TEST(TerrainShadow, OneHillFiveStepsAwayGivesAQuarter) {
  flatterrain(16, 64);
  sunside = 1;
  terrheights[4][15] = 2.3f;  // 5 steps toward the sun from z = 10
  int32_t r, g, b;
  float shadow;
  getterrcol(tk_plain, 40, 4, 10, &r, &g, &b, &shadow);
  EXPECT_FLOAT_EQ(shadow, 0.25f);
  terrheights[4][15] = 2.8f;  // now it hides the higher sample too
  getterrcol(tk_plain, 40, 4, 10, &r, &g, &b, &shadow);
  EXPECT_FLOAT_EQ(shadow, 0.5f);
  // Past the single steps the walk takes three points at a time.
  terrheights[4][15] = 0;
  terrheights[4][20] = 9;  // level there (step 10) is 6.25
  EXPECT_EQ(sunblocked(4, 0, 10), 1);
  terrheights[4][20] = 0;
  terrheights[4][21] = 9;  // between the steps 10 and 13: not seen
  EXPECT_EQ(sunblocked(4, 0, 10), 0);
}

TEST(TerrainColour, KindsAndHalfIntensity) {
  flatterrain(16, 16);
  sunside = 1;
  srand(5);
  int exact = 0;
  for (int i = 0; i < 200; i++) {
    int32_t r, g, b;
    float s;
    getterrcol(tk_water, 40, 3, 3, &r, &g, &b, &s);
    EXPECT_NEAR(r, 30, 3);
    EXPECT_NEAR(b, 135, 3);
    exact += r == 30 && g == 67 && b == 135;
    getterrcol(tk_plain, 40, 3, 3, &r, &g, &b, &s);  // flat low ground is grass
    EXPECT_EQ(r, 101);
    EXPECT_EQ(g, 115);
  }
  EXPECT_GT(exact, 150);
  setterrcol(2, 1, 300, 101, 0);
  const uint8_t* c = terrcol + (1 * 16 + 2) * 4;
  EXPECT_EQ(c[0], 150);
  EXPECT_EQ(c[1], 50);
  EXPECT_EQ(c[3], 255);
  setterrcol(16, 0, 1, 1, 1);  // outside: nothing
  EXPECT_EQ(terrslope(0, 0), 0);
  terrheights[1][0] = 2;
  EXPECT_FLOAT_EQ(terrslope(0, 0), 1.0f);        // corner: two neighbours
  EXPECT_FLOAT_EQ(terrslope(1, 1), 0.5f);        // inside: four
}

TEST(TerrainMarks, UndoNewestFirstAndTheThousandFirstIgnored) {
  flatterrain(64, 64);
  terrcol[(5 * 64 + 5) * 4] = 77;
  markterr(5, 5, 1, 0, 0);
  markterr(5, 5, 0, 1, 0);
  EXPECT_EQ(terrcol[(5 * 64 + 5) * 4 + 1], 255);
  undoterrmarks();
  EXPECT_EQ(terrcol[(5 * 64 + 5) * 4], 77);
  EXPECT_EQ(terrcol[(5 * 64 + 5) * 4 + 1], 100);
  for (int32_t i = 0; i < maxterrmarks; i++) markterr(i % 64, i / 64, 0, 0, 1);
  EXPECT_EQ(hterrmark, 999);
  markterr(40, 40, 1, 1, 1);
  EXPECT_EQ(hterrmark, 999);
  EXPECT_EQ(terrcol[(40 * 64 + 40) * 4], 100);
  markterr(-1, 0, 1, 1, 1);
  undoterrmarks();
  EXPECT_EQ(hterrmark, -1);
  EXPECT_EQ(terrcol[(3 * 64 + 2) * 4 + 2], 100);
  markterr(1, 1, 1, 1, 1);
  clearterrainmarks();
  EXPECT_EQ(hterrmark, -1);
  EXPECT_EQ(terrcol[(1 * 64 + 1) * 4], 255);
}

TEST(TerrainPatches, StripCountsByLevel) {
  flatterrain(64, 64);
  uint32_t idx[8 * 18];
  const int32_t want[4][2] = {{1, 4}, {2, 6}, {4, 10}, {8, 18}};
  for (int32_t level = 0; level < 4; level++) {
    int32_t len = 0;
    EXPECT_EQ(patchstrips(8, 16, level, idx, &len), want[level][0]);
    EXPECT_EQ(len, want[level][1]);
  }
  int32_t len = 0;
  patchstrips(8, 16, 1, idx, &len);
  // (x, z), (x, z + 4), (x + 4, z), ... along the first band.
  EXPECT_EQ(idx[0], 16u * 64 + 8);
  EXPECT_EQ(idx[1], 20u * 64 + 8);
  EXPECT_EQ(idx[2], 16u * 64 + 12);
  EXPECT_EQ(idx[5], 20u * 64 + 16);
  EXPECT_EQ(patchstrips(64 - 8, 0, 3, idx, &len), 0);
  EXPECT_EQ(patchstrips(0, 64 - 8, 3, idx, &len), 0);
  EXPECT_EQ(patchstrips(-8, 0, 3, idx, &len), 0);
}

class Scenery : public testing::Test {
 protected:
  static void SetUpTestSuite() { makemodels(); }
  static void TearDownTestSuite() { clearqstore(); }
  void SetUp() override { clearscenery(); }
};

TEST_F(Scenery, A256TerrainGivesThePartsCounts) {
  flatterrain(256, 256);
  dbglevel = 1;
  std::remove("log.txt");
  // Sea land: no forests grow (death 8), 819 bush groups, 131 stones.
  seedrnd(42);
  createscenery(100, 100, 20, 20, 0, 8, land_sea);
  EXPECT_NE(readlog().find("Created 819 bushes and 131 stones\n"), std::string::npos);
  // Ordinary land without forests (death 10): 163 groups of one bush
  // each, 131 stones.
  clearscenery();
  seedrnd(42);
  createscenery(100, 100, 20, 20, 0, 10, 0);
  EXPECT_NE(readlog().find("Created 163 bushes and 131 stones\n"), std::string::npos);
  EXPECT_EQ(highststatobj, 163 + 131 - 1);
  dbglevel = 0;
  // With trees: the same seed gives the same scenery, none on the field.
  clearscenery();
  seedrnd(7);
  createscenery(100, 100, 30, 30, 0, 0, land_forest);
  const int32_t first = highststatobj;
  int32_t trees = 0;
  for (int32_t k = 0; k <= highststatobj; k++) {
    const statobj_t& o = statobj[k];
    if (o.first >= 0) continue;
    trees++;
    EXPECT_FALSE(o.v[so_x] >= 100 && o.v[so_x] <= 130 && o.v[so_z] >= 100 && o.v[so_z] <= 130);
    EXPECT_TRUE(o.type == 12 || o.type == 11 || o.type == 30) << o.type;
  }
  EXPECT_GT(trees, 50);
  clearscenery();
  seedrnd(7);
  createscenery(100, 100, 30, 30, 0, 0, land_forest);
  EXPECT_EQ(highststatobj, first);
}

TEST_F(Scenery, WaterAndTheFieldKeepTreesOff) {
  flatterrain(64, 64);
  cellflags[10][10] = cell_ground4;
  cellflags[20][20] = 0x8;
  createscenery(30, 30, 5, 5, 0, 0, 0);
  clearscenery();
  EXPECT_EQ(treeok(10.2f, 9.8f), 0);
  EXPECT_EQ(treeok(20, 20), 0);
  EXPECT_EQ(treeok(32, 32), 0);
  EXPECT_EQ(treeok(12, 12), 1);
}

TEST_F(Scenery, TheTableAndItsListsAreBounded) {
  flatterrain(300, 300);
  for (int32_t i = 0; i < scencelllen; i++) EXPECT_EQ(addstatobj(-1, mod_oak, 5, 0, 5, 0, 1, 1), 1);
  EXPECT_EQ(addstatobj(-1, mod_oak, 5, 0, 5, 0, 1, 1), 0);  // the 101st of that cell
  EXPECT_EQ(highststatobj, scencelllen);
  EXPECT_EQ(scencell(0, 0, 1)[scencelllen - 1], scencelllen - 1);
  while (highststatobj < maxstatobjs - 1) addstatobj(spr_scenery, 1, 100, 0, 100, 0, 1, 1);
  EXPECT_EQ(addstatobj(spr_scenery, 1, 100, 0, 100, 0, 1, 1), 0);  // the 10,001st
  EXPECT_EQ(highststatobj, maxstatobjs - 1);
  // Layers: sprites and small models near, trees middle, large models far.
  clearscenery();
  addstatobj(spr_scenery, 1, 1, 0, 1, 0, 1, 1);
  addstatobj(-1, mod_stump, 1, 0, 1, 0, 1, 1);
  addstatobj(-1, mod_pine, 1, 0, 1, 0, 1, 1);
  addstatobj(-1, mod_tower, 1, 0, 1, 0, 1, 1);
  EXPECT_EQ(scenlayer(0), 2);
  EXPECT_EQ(scenlayer(1), 2);
  EXPECT_EQ(scenlayer(2), 1);
  EXPECT_EQ(scenlayer(3), 0);
  // A tree at x = 295 of a 300 terrain is filed in column 8 but the
  // ground's lookup there uses column 9.
  addstatobj(-1, mod_pine, 295, 0, 10, 0, 1, 1);
  EXPECT_EQ(scencell(8, 0, 1)[0], 4);
  EXPECT_FLOAT_EQ(statobjshade(295, 0, 10), 0);
  // A small terrain files at cell 0.
  flatterrain(20, 20);
  clearscenery();
  EXPECT_EQ(addstatobj(-1, mod_pine, 15, 0, 15, 0, 1, 1), 1);
  EXPECT_EQ(scencell(0, 0, 1)[0], 0);
  EXPECT_FLOAT_EQ(cellshade(0, 0, 0, 40, -1, 1), 0);
}

TEST_F(Scenery, TreeShade) {
  flatterrain(64, 64);
  sunside = 1;
  EXPECT_FLOAT_EQ(statobjshade(10, 0, 10), 0);
  addstatobj(-1, mod_oak, 10.1f, 0, 10.2f, 0, 1, 1);
  addstatobj(-1, mod_oak, 9.9f, -1, 9.7f, 0, 1, 1);
  EXPECT_FLOAT_EQ(statobjshade(10, 0, 10), 0.35f);
  EXPECT_FLOAT_EQ(statobjshade(10, 5, 10), 0);  // both bases too far below
  // Toward the sun: the samples walk 2 along z and rise 1.
  clearscenery();
  addstatobj(-1, mod_oak, 20, 0, 24, 0, 1, 1);
  EXPECT_FLOAT_EQ(statobjshade(20, 0, 20), 0.25f);
  sunside = -1;
  EXPECT_FLOAT_EQ(statobjshade(20, 0, 20), 0);
}

TEST(Particles, MotionFadingAndLimits) {
  clearparticles();
  const int32_t a = addparticle(0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1);
  moveparticle(a, 0.01f);
  EXPECT_EQ(particles[a].size, 0);  // at the ground: freed on its first move
  EXPECT_EQ(highparticle, -1);
  const int32_t b = addparticle(0, 5, 0, 0, 0, 1, 0.5f, 0, 1, 1, 1);
  for (int i = 0; i < 19; i++) moveparticle(b, 0.1f);
  EXPECT_GT(particles[b].size, 1.5f);
  moveparticle(b, 0.1f);
  EXPECT_EQ(particles[b].size, 0);  // faded after about two seconds
  const int32_t c = addparticle(0, 5, 0, 0, 0, 1, 0, pf_drag, 1, 1, 1);
  particles[c].vy = 2;
  moveparticle(c, 0.5f);
  EXPECT_FLOAT_EQ(particles[c].vy, 1.5f);
  moveparticle(c, 2);
  EXPECT_FLOAT_EQ(particles[c].vy, 0);
  clearparticles();
  for (int32_t i = 0; i < maxparticles; i++) ASSERT_EQ(addparticle(0, 5, 0, 0, 0, 1, 0, 0, 1, 1, 1), i);
  EXPECT_EQ(addparticle(0, 5, 0, 0, 0, 1, 0, 0, 1, 1, 1), -1);
  particles[7].size = 0;
  EXPECT_EQ(addparticle(0, 5, 0, 0, 0, 1, 0, 0, 1, 1, 1), -1);  // the hint is past it
  particles[7].size = 1;
  particles[7].y = 0;
  moveparticle(7, 0);  // freed by a move: the hint comes back
  EXPECT_EQ(addparticle(0, 5, 0, 0, 0, 1, 0, 0, 1, 1, 1), 7);
  clearparticles();
}

TEST(Particles, FountainsEmitOnTheirPeriod) {
  clearparticles();
  EXPECT_EQ(addfountain(9, 0.5f, 0, 0, 5, 0, 1, 1, 1, 3, 0, 0, 0), 0);
  movefountains(0.01f);
  EXPECT_EQ(highparticle, 2);
  movefountains(0.3f);
  EXPECT_EQ(highparticle, 2);
  movefountains(0.2f);
  EXPECT_EQ(highparticle, 5);
  removefountain(9);
  EXPECT_EQ(highfountain, -1);
  clearparticles();
  clearbillboards();
  setbillboardcolour(1, 0, 0, 0.5f);
  EXPECT_EQ(addbillboard(3, 4, 0, 1, 2, 3, 1, 1), 0);
  EXPECT_FLOAT_EQ(billboards[0].a, 0.5f);
}

TEST(Leaves, FallSpinAndLimits) {
  clearleaves();
  setleaves(10, leafsprite, 0, -0.5f, 0, 20);
  const int32_t a = addleaf(0, 20, 0);
  for (int i = 0; i < 199; i++) moveleaves(0.1f);
  EXPECT_NEAR(leaves[a].y, 10.05f, 0.01f);
  EXPECT_GT(leaves[a].spinx, 0);
  moveleaves(0.1f);
  EXPECT_EQ(highleaf, -1);
  setleaves(10, 12, 0, -1, 0, 5);
  const int32_t b = addleaf(0, 5, 0);
  moveleaves(1);
  EXPECT_EQ(leaves[b].spinx, 0);
  clearleaves();
  for (int32_t i = 0; i < maxleaves; i++) ASSERT_EQ(addleaf(0, 5, 0), i);
  EXPECT_EQ(addleaf(0, 5, 0), -1);
  clearleaves();
}

}  // namespace
