// The map image: decoding, province discovery, the line probe, neighbour
// lists and distances.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/records.h"
#include "core/runtime.h"
#include "tests/fileutil.h"
#include "world/mapfile.h"
#include "world/mapimage.h"

namespace {

// An RGBA picture, row 0 at the top as it is drawn.
struct picture {
  // Four bytes per pixel, rows from the top. The game counts y from the bottom, so a pixel at row
  // top has y = h - 1 - top.
  int w, h;
  std::vector<uint8_t> px;
  // The default colour is neither the white of a province centre nor the red of a border, so an
  // untouched picture holds no provinces.
  picture(int w_, int h_, uint8_t r = 90, uint8_t g = 150, uint8_t b = 70) : w(w_), h(h_), px(w_ * h_ * 4) {
    for (int i = 0; i < w * h; i++) set(i % w, i / w, r, g, b);
  }
  void set(int x, int top, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    uint8_t* p = &px[(top * w + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
};

// Between them the forms cover both row orders, both pixel sizes, and plain as well as run-length
// data.
enum class tgaform { top24, bottom24, rle32 };

// The picture as a TGA file in one of three forms.
std::vector<uint8_t> encode(const picture& p, tgaform form) {
  const int bpp = form == tgaform::rle32 ? 4 : 3;
  // The 18-byte TGA header: image type at byte 2, width at 12 and height at 14 with the low byte
  // first, bits per pixel at 16, and at 17 the flag 0x20 for rows stored top first. The bad-file
  // test changes bytes by these positions.
  std::vector<uint8_t> f = {0, 0, uint8_t(form == tgaform::rle32 ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            uint8_t(p.w), uint8_t(p.w >> 8), uint8_t(p.h), uint8_t(p.h >> 8), uint8_t(bpp * 8),
                            uint8_t(form == tgaform::top24 ? 0x20 : 0)};
  auto pixel = [&](int x, int top) {
    const uint8_t* s = &p.px[(top * p.w + x) * 4];
    // TGA stores blue, green, red, and then alpha in the 32-bit form.
    f.push_back(s[2]), f.push_back(s[1]), f.push_back(s[0]);
    if (bpp == 4) f.push_back(s[3]);
  };
  for (int r = 0; r < p.h; r++) {
    const int top = form == tgaform::top24 ? r : p.h - 1 - r;
    // 0x81 is a run of 1 + 1 pixels, and a 0 byte announces one literal pixel. The run repeats
    // column 0 into column 1, so the picture must be at least two wide with equal colours there in
    // every row, as in grid3.
    if (form == tgaform::rle32) {
      // a run packet for the first two pixels, literals for the rest
      f.push_back(0x81);
      pixel(0, top);
      for (int x = 2; x < p.w; x++) f.push_back(0), pixel(x, top);
    } else {
      for (int x = 0; x < p.w; x++) pixel(x, top);
    }
  }
  return f;
}

// 60 x 60: a 3 x 3 grid of 20-pixel cells, centres white, borders 2 pixels.
picture grid3() {
  picture p(60, 60);
  // Columns and rows 19, 20 and 39, 40 are red; the centres then fall at 10, 30 and 50, clear of
  // them.
  for (int i = 0; i < 60; i++)
    for (int b : {19, 20, 39, 40}) p.set(b, i, 200, 30, 30), p.set(i, b, 200, 30, 30);
  for (int cy = 0; cy < 3; cy++)
    for (int cx = 0; cx < 3; cx++) p.set(10 + 20 * cx, 10 + 20 * cy, 255, 255, 255);
  return p;
}

class MapImage : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char t[] = "/tmp/vyr2_mapimg_XXXXXX";
    ASSERT_NE(mkdtemp(t), nullptr);
    dir = t;
    snprintf(mappath, pathlen, "%s", dir.c_str());
    setfatalcatch(1);
    // LoadBigMap does not read a file whose name is already held, so an image left from another
    // test could stand in for this one's.
    FreeBigMap();
    resetmaplands();
  }
  void TearDown() override {
    FreeBigMap();
    setfatalcatch(0);
    removetree(dir);
  }
  void write(const char* name, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen((dir + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
};

TEST_F(MapImage, ThreeStoredFormsGiveTheSameProvincesAndTwelveOrthogonalPairs) {
  const picture p = grid3();
  const char* names[] = {"top.tga", "bottom.tga", "rle.tga"};
  const tgaform forms[] = {tgaform::top24, tgaform::bottom24, tgaform::rle32};
  for (int f = 0; f < 3; f++) {
    write(names[f], encode(p, forms[f]));
    // Positions and neighbours from the previous form must not be able to satisfy the checks for
    // this one.
    resetmaplands();
    ASSERT_EQ(FindCapitals(names[f]), 9) << names[f] << ": " << maperror;
    EXPECT_EQ(bigmapw, 60);
    EXPECT_EQ(bigmaph, 60);
    // bottom row first, left to right; y counts from the bottom
    for (int l = 1; l <= 9; l++) {
      EXPECT_EQ(landgeo[l].mapx, 10 + 20 * ((l - 1) % 3)) << names[f] << " " << l;
      // Province 1 is at top row 50, so y is 59 - 50 = 9; province 9 is at top row 10, so y is 49.
      EXPECT_EQ(landgeo[l].mapy, 60 - 1 - (10 + 20 * (2 - (l - 1) / 3))) << names[f] << " " << l;
    }
    FindNbors();
    // Counting a pair from its lower side counts it once. The grid has 6 horizontal and 6 vertical
    // pairs, and a diagonal would show as dx + dy = 2.
    int pairs = 0;
    for (int a = 1; a <= 9; a++)
      for (int j = 0; j < landnbrs && landgeo[a].nbrs[j]; j++) {
        const int b = landgeo[a].nbrs[j];
        const int dx = abs((a - 1) % 3 - (b - 1) % 3), dy = abs((a - 1) / 3 - (b - 1) / 3);
        EXPECT_EQ(dx + dy, 1) << names[f] << ": " << a << " and " << b;
        pairs += a < b;
      }
    EXPECT_EQ(pairs, 12) << names[f];
  }
}

TEST_F(MapImage, LoadBigMapKeepsAHeldNameAndRefusesBadFiles) {
  write("g.tga", encode(grid3(), tgaform::bottom24));
  defaultmapzoom = 2.0f;
  ASSERT_EQ(LoadBigMap("g.tga"), 1);
  EXPECT_EQ(mapscale, 2.0f);
  // A value that differs from defaultmapzoom shows that the second load, which returns 0, leaves
  // the scale alone.
  mapscale = 3.0f;
  EXPECT_EQ(LoadBigMap("g.tga"), 0);
  EXPECT_EQ(mapscale, 3.0f);
  defaultmapzoom = 1.0f;

  const std::vector<uint8_t> good = encode(grid3(), tgaform::bottom24);
  const std::vector<uint8_t> goodrle = encode(grid3(), tgaform::rle32);
  struct bad { const char* what; std::vector<uint8_t> bytes; const char* reason; };
  std::vector<bad> cases;
  // The bytes are taken by value, so the original file stays intact for the next case and calls
  // can be nested to change two bytes.
  auto with = [&](std::vector<uint8_t> b, int at, uint8_t v) { b[at] = v; return b; };
  cases.push_back({"colour map", with(good, 1, 1), "col info not supported"});
  cases.push_back({"type", with(good, 2, 1), "unsup tga type"});
  cases.push_back({"width 0", with(with(good, 12, 0), 13, 0), "bad size w0"});
  // 0x4e21 is 20001, written low byte first.
  cases.push_back({"width 20001", with(with(good, 12, 0x21), 13, 0x4e), "bad size w20001"});
  cases.push_back({"bits", with(good, 16, 16), "not 24/32-bit"});
  cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 10), "no tga header"});
  cases.push_back({"plain data short", std::vector<uint8_t>(good.begin(), good.end() - 1), "ends early"});
  // The last packet is one count byte and four colour bytes, so the file breaks off in the middle
  // of a pixel.
  cases.push_back({"run data short", std::vector<uint8_t>(goodrle.begin(), goodrle.end() - 2), "ends early"});
  for (const bad& c : cases) {
    write("bad.tga", c.bytes);
    EXPECT_EQ(LoadBigMap("bad.tga"), -1) << c.what;
    EXPECT_NE(strstr(maperror, c.reason), nullptr) << c.what << ": " << maperror;
    EXPECT_NE(strstr(maperror, "bad.tga"), nullptr) << c.what << ": " << maperror;
    // A failed load leaves no image behind, not even the one held before it.
    EXPECT_EQ(bigmap, nullptr) << c.what;
  }
  EXPECT_EQ(LoadBigMap("../g.tga"), -1);
  EXPECT_EQ(LoadBigMap("missing.tga"), -1);

  // a run past the last pixel is cut there
  picture one(2, 1, 255, 255, 255);
  // 0x85 asks for a run of 6 pixels while the image has 2. Both are white, and each white pixel
  // counts as a centre even beside another, hence 2.
  std::vector<uint8_t> run = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 0x85, 255, 255, 255};
  write("run.tga", run);
  EXPECT_EQ(FindCapitals("run.tga"), 2) << maperror;
}

TEST_F(MapImage, MoreThan498CentresRefuseAndNoneGivesZero) {
  picture none(40, 40);
  write("none.tga", encode(none, tgaform::bottom24));
  EXPECT_EQ(FindCapitals("none.tga"), 0);
  EXPECT_EQ(highestland, 0);
  picture many(100, 5, 255, 255, 255);  // 500 white pixels
  write("many.tga", encode(many, tgaform::bottom24));
  EXPECT_EQ(FindCapitals("many.tga"), -1);
  EXPECT_NE(strstr(maperror, "more than 498"), nullptr) << maperror;
}

TEST_F(MapImage, ProbeCountsBorderCrossings) {
  // row 0 of the held image (bottom): red at the columns listed
  struct probecase { const char* what; std::vector<int> red; int x0, y0, x1, y1, want; };
  // A crossing starts a cooldown, so a thick line is not counted once per pixel. The 9 plain
  // pixels between columns 22 and 32 are enough for the second line to count. An overlong probe
  // gives 99 instead of a count.
  const probecase cases[] = {
      {"one pixel apart", {}, 10, 0, 11, 0, 0},
      {"too long", {}, 0, 0, 5000, 0, 99},
      {"a line 3 thick once", {20, 21, 22}, 10, 0, 40, 0, 1},
      {"two lines 10 apart", {20, 21, 22, 32, 33, 34}, 10, 0, 50, 0, 2},
      {"no border", {}, 0, 0, 60, 0, 0},
  };
  for (const probecase& c : cases) {
    picture p(100, 3);
    // Row 2 of the three is the bottom one, which becomes row 0 of the held image, where the
    // probes run.
    for (int x : c.red) p.set(x, 2, 200, 30, 30);
    auto* rgba = static_cast<uint8_t*>(malloc(p.px.size()));
    // picture rows are top first; the held image is bottom first
    for (int r = 0; r < 3; r++) memcpy(rgba + r * 400, &p.px[(2 - r) * 400], 400);
    holdbigmap(rgba, 100, 3, "probe");
    EXPECT_EQ(probeline(c.x0, c.y0, c.x1, c.y1, 0), c.want) << c.what;
  }
  // along a border line: the first counts, 25 wear the cooldown down, the 27th counts
  picture p(100, 1, 200, 30, 30);
  auto* rgba = static_cast<uint8_t*>(malloc(p.px.size()));
  memcpy(rgba, p.px.data(), p.px.size());
  holdbigmap(rgba, 100, 1, "along");
  EXPECT_EQ(probeline(0, 0, 27, 0, 0), 1);
  EXPECT_EQ(probeline(0, 0, 28, 0, 0), 2);
}

TEST_F(MapImage, NeighbourListsAtTheirLimits) {
  // Provinces 2 to 21 fill all 20 places, so 22 finds no room and is dropped without disturbing
  // the others.
  for (int b = 2; b <= 21; b++) addnbor(1, b);
  addnbor(1, 22);
  for (int j = 0; j < landnbrs; j++) EXPECT_EQ(landgeo[1].nbrs[j], j + 2);
  addnbor(1, 5);  // already there
  removenbor(1, 6);  // the 5th entry
  for (int j = 0; j < 4; j++) EXPECT_EQ(landgeo[1].nbrs[j], j + 2);
  // The entries behind the removed one move up by one, keeping their order: place 4 held 6 and now
  // holds 7, and the last place becomes 0.
  for (int j = 4; j < 19; j++) EXPECT_EQ(landgeo[1].nbrs[j], j + 3);
  EXPECT_EQ(landgeo[1].nbrs[19], 0);
  // There is a free place now, so it is the province number that gets 0 and 499 refused, not a
  // full list.
  addnbor(1, 0), addnbor(1, 499), addnbor(0, 3), addnbor(499, 3);
  EXPECT_EQ(landgeo[1].nbrs[19], 0);
  EXPECT_EQ(landgeo[0].nbrs[0], 0);
  removenbor(1, 499);
  addnbor(2, 3), addnbor(2, 4), addnbor(2, 3);
  // Had the repeated 3 been stored, removing one would leave the other behind 4.
  removenbor(2, 3);
  EXPECT_EQ(landgeo[2].nbrs[0], 4);
  EXPECT_EQ(landgeo[2].nbrs[1], 0);
}

// The depth-first search with its shrinking limit, as a reference.
int refrec(int from, int to, int depth, int prev1, int prev2) {
  // 999 means no route within the limit. The search lowers distlimit as it goes, so the caller has
  // to set it again before every search.
  if (depth >= distlimit) return 999;
  // The target is looked for before any province is skipped, so a search from a province to itself
  // finds the way back: over a two-way link that is 2, not 0.
  for (int j = 0; j < landnbrs && landgeo[from].nbrs[j]; j++)
    if (landgeo[from].nbrs[j] == to) return depth + 1;
  int best = 999;
  for (int j = 0; j < landnbrs && landgeo[from].nbrs[j]; j++) {
    const int v = landgeo[from].nbrs[j];
    if (v == prev1 || v == prev2) continue;
    const int r = refrec(v, to, depth + 1, from, prev1);
    if (r < best) best = r;
    // Once a route of 3 is known, calls at depth 3 give up, since they could not find a shorter
    // one.
    if (distlimit >= best) distlimit = best;
  }
  return best;
}

TEST_F(MapImage, LandDistMatchesTheDepthFirstSearchOnRandomGraphs) {
  // The fixed seed gives the same graphs in every run, so a reported graph number can be
  // reproduced.
  std::mt19937 gen(5);
  for (int g = 0; g < 30; g++) {
    resetmaplands();
    const int n = 5 + g % 20;
    highestland = n;
    for (int l = 0; l <= n; l++) landgeo[l].nbrs[0] = 0;
    const int edges = n * (1 + g % 3);
    for (int e = 0; e < edges; e++) {
      const int a = 1 + gen() % n, b = 1 + gen() % n;
      if (a == b) continue;
      addnbor(a, b);
      if (g % 4) addnbor(b, a);  // every fourth graph one-way links
    }
    for (int l = 1; l <= n; l++)
      if (gen() % 3 == 0) land[l].victorypoints = 1;
    // Province 0 has no neighbours and is in no list, so it covers the unreachable case.
    for (int a = 0; a <= n; a++)
      for (int b = 0; b <= n; b++) {
        distlimit = 6;
        const int want = refrec(a, b, 0, 0, 0);
        ASSERT_EQ(landdist(a, b), want) << "graph " << g << ": " << a << " to " << b;
      }
    for (int l = 1; l <= n; l++) {
      int want = 999;
      for (int p = 1; p <= n; p++) {
        // The province's own points do not count. The distance runs from p to l, which matters in
        // the graphs with one-way links.
        if (p == l || !(land[p].victorypoints & 7)) continue;
        distlimit = 6;
        want = std::min(want, refrec(p, l, 0, 0, 0));
      }
      EXPECT_EQ(vpdist(l), want) << "graph " << g << " land " << l;
    }
  }
}

TEST_F(MapImage, NewWorldResetUsesTheMapValues) {
  land[3].vyrowner = 4;
  land[3].population = 7;
  resetmaplands();
  // Province 3 was changed above; 0 and 499, which addnbor refuses, must be reset as well.
  for (int l : {0, 3, 499}) {
    EXPECT_EQ(land[l].vyrowner, -1);
    EXPECT_EQ(land[l].corpses, -1);
    EXPECT_EQ(land[l].corpses2, -1);
    EXPECT_EQ(land[l].population, 65535);
    EXPECT_EQ(land[l].owner, indepknr);
    EXPECT_EQ(land[l].tax, 100);
  }
}

}  // namespace
