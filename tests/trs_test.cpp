// Sprite files: the two pixel forms, the packed runs' skips, the army
// numbering, and the damaged files the readers must refuse.
#include <gtest/gtest.h>

#include <vector>

#include "art/pixels.h"
#include "art/trs.h"
#include "core/runtime.h"

namespace {

// A sprite with clear gaps, a shadow and colours, in either form.
trssprite pattern(int w, int h, int packed, int seed) {
  trssprite s;
  s.width = w;
  s.height = h;
  s.packed = packed;
  s.pix.resize(static_cast<size_t>(w) * h);
  for (int i = 0; i < w * h; i++) {
    const int x = i % w, y = i / w;
    s.pix[i] = ((x + y + seed) % 5 == 0) ? px_clear : (x == y ? px_shadow : rgb565(x * 9, y * 7, seed * 30));
  }
  return s;
}

std::vector<uint16_t> decoded(const std::vector<uint8_t>& f, int i, int w, int h) {
  std::vector<uint16_t> out(static_cast<size_t>(w) * h);
  EXPECT_EQ(trsdecode(f.data(), (int32_t)f.size(), i, out.data(), w, h), 1) << "sprite " << i;
  return out;
}

TEST(Trs, PackedAndUnpackedFormsGiveTheSamePixels) {
  // 256 wide and tall (stored as 0), a tall sprite whose gaps need empty
  // runs, and a sprite that is all clear.
  std::vector<trssprite> v;
  for (int packed : {0, 1}) {
    v.push_back(pattern(7, 5, packed, 1));
    v.push_back(pattern(256, 256, packed, 2));
    trssprite tall = pattern(3, 200, packed, 3);
    for (int y = 1; y < 199; y++)
      for (int x = 0; x < 3; x++) tall.pix[y * 3 + x] = px_clear;
    v.push_back(tall);
    trssprite empty = pattern(4, 4, packed, 0);
    for (auto& p : empty.pix) p = px_clear;
    v.push_back(empty);
  }
  v[1].flags = trs_doubleres;
  const std::vector<uint8_t> f = trsencode(v);
  ASSERT_EQ(sfs(f.data(), (int32_t)f.size()), 8);
  for (int i = 0; i < 4; i++) {
    trsentry a, b;
    ASSERT_TRUE(trsgetentry(f.data(), (int32_t)f.size(), i, &a));
    ASSERT_TRUE(trsgetentry(f.data(), (int32_t)f.size(), i + 4, &b));
    EXPECT_TRUE(a.unpacked && !a.packed);
    EXPECT_TRUE(b.packed && !b.unpacked);
    EXPECT_EQ(a.width, v[i].width);
    EXPECT_EQ(a.height, v[i].height);
    EXPECT_EQ(decoded(f, i, a.width, a.height), v[i].pix);
    EXPECT_EQ(decoded(f, i + 4, a.width, a.height), v[i].pix);
  }
  trsentry e;
  trsgetentry(f.data(), (int32_t)f.size(), 1, &e);
  EXPECT_EQ(e.flags, trs_doubleres);
  // Decoding into a smaller destination clips.
  std::vector<uint16_t> small(9);
  EXPECT_EQ(trsdecode(f.data(), (int32_t)f.size(), 4, small.data(), 3, 3), 1);
  EXPECT_EQ(small[4], v[0].pix[1 * 7 + 1]);
  EXPECT_EQ(GSP(f.data(), (int32_t)f.size(), 0, 99, -3), v[0].pix[0 * 7 + 6]);
  EXPECT_EQ(GSP(f.data(), (int32_t)f.size(), 4, 0, 0), -1);  // packed only
}

// A one-sprite file of hand-made packed data.
std::vector<uint8_t> packedfile(int w, int h, const std::vector<int>& words) {
  std::vector<uint8_t> f = {'T', 'C', 'S', 0, 0, 1, 0, 2, 0, 0, 0, 0};
  const int off = 24;
  const uint8_t e[12] = {(uint8_t)w, (uint8_t)h, 0, 0, 0, 0, 0, 0, 0, 0, 0, (uint8_t)off};
  for (uint8_t b : e) f.push_back(b);
  for (int x : words) {
    f.push_back(static_cast<uint8_t>(x >> 8));
    f.push_back(static_cast<uint8_t>(x));
  }
  return f;
}

TEST(Trs, PackedSkipsMoveOnAnEightHundredPixelCanvas) {
  // Two runs: one pixel at (1, 0); then a skip of 1600 bytes (800 pixels):
  // one row down, the column after the first pixel; then back 2 columns
  // in the same row (skip 2 x (800 - 2)... as 1596 bytes: 798 pixels).
  const std::vector<uint8_t> f =
      packedfile(4, 3, {2, 2, 0, 0x1111, 1600, 0, 0x2222, 1596, 0, 0x3333});
  const std::vector<uint16_t> px = decoded(f, 0, 4, 3);
  EXPECT_EQ(px[0 * 4 + 1], 0x1111);
  EXPECT_EQ(px[1 * 4 + 2], 0x2222);  // skip 1600: one row further, same column
  EXPECT_EQ(px[2 * 4 + 1], 0x3333);  // 798: one row further, two columns back
  EXPECT_EQ(px[0], px_clear);
  // A run of no pixels moves only; pixels past the width are dropped.
  const std::vector<uint8_t> g = packedfile(2, 2, {1, 2, trs_norun, 0, 2, 0x4444, 0x5555, 0x6666});
  const std::vector<uint16_t> q = decoded(g, 0, 2, 2);
  EXPECT_EQ(q, (std::vector<uint16_t>{0, 0x4444, 0, 0}));
}

TEST(Trs, ArmyNumbersAcrossEveryFileBoundary) {
  for (int k = 1; k < narmyfiles; k++) {
    int f = spr_army, s = armyfirst[k];
    ConvArmyNbr(&f, &s);
    EXPECT_EQ(f, spr_army + k);
    EXPECT_EQ(s, 0);
    f = spr_army, s = armyfirst[k] - 1;
    ConvArmyNbr(&f, &s);
    EXPECT_EQ(f, spr_army + k - 1);
    EXPECT_EQ(s, armyfirst[k] - 1 - armyfirst[k - 1]);
  }
  int f = spr_army, s = 400;  // (1, 400) and (2, 92) are one sprite
  ConvArmyNbr(&f, &s);
  EXPECT_EQ(f, 2);
  EXPECT_EQ(s, 92);
  f = spr_misc, s = 400;
  ConvArmyNbr(&f, &s);
  EXPECT_EQ(f, spr_misc);
  EXPECT_EQ(s, 400);
  setfatalcatch(1);
  for (auto [bf, bs] : {std::pair{22, 0}, {-1, 0}, {3, -1}}) {
    f = bf, s = bs;
    EXPECT_THROW(ConvArmyNbr(&f, &s), fatal_stop);
  }
  setfatalcatch(0);
}

TEST(Trs, HostileFilesAreRefusedWithoutReadingPastThem) {
  const std::vector<uint8_t> ok = trsencode({pattern(6, 4, 1, 1), pattern(6, 4, 0, 2)});
  auto at = [&](std::vector<uint8_t> f, size_t i, uint8_t v) {
    f[i] = v;
    return f;
  };
  struct hostile {
    std::vector<uint8_t> f;
    int sprite;
  };
  std::vector<hostile> cases = {
      {{}, 0},
      {{'T', 'C', 'S'}, 0},
      {at(ok, 0, 'X'), 0},
      {at(ok, 7, 3), 0},                            // version 3
      {at(ok, 5, 200), 0},                          // 200 entries in a file too short for them
      {at(at(ok, 4, 0x27), 5, 0x10), 0},            // 10000 sprites
      {ok, 2},                                      // past the count
      {ok, -1},
      {at(ok, 12 + 8, 0x7f), 0},                    // packed offset past the file
      {at(ok, 12 + 12 + 6, 0x7f), 1},               // unpacked offset past the file
      {std::vector<uint8_t>(ok.begin(), ok.end() - 3), 1},  // unpacked pixels cut short
      {packedfile(4, 4, {5, 0, 3, 1, 2}), 0},       // runs past the end
      {packedfile(4, 4, {0, 0, 200, 1}), 0},        // a run's pixels past the end
      {at(at(ok, 12 + 11, 0), 12 + 10, 0), 0},      // no data at all
  };
  for (size_t i = 0; i < cases.size(); i++) {
    std::vector<uint8_t> f = cases[i].f;
    const uint8_t* p = f.empty() ? nullptr : f.data();
    std::vector<uint16_t> out(16 * 16, 0x1234);
    EXPECT_EQ(trsdecode(p, (int32_t)f.size(), cases[i].sprite, out.data(), 16, 16), 0) << "case " << i;
    for (uint16_t v : out) ASSERT_EQ(v, px_clear) << "case " << i;
  }
}

}  // namespace
