// TGA images: the header reader, the RGBA converter's alpha modes, row
// orders and run-length data, and the files it must refuse.
#include <gtest/gtest.h>

#include <vector>

#include "art/pixels.h"
#include "art/tga.h"
#include "core/runtime.h"

namespace {

// A 5 x 3 image with runs and single pixels, RGBA in memory order.
std::vector<uint8_t> sample(int bytes) {
  std::vector<uint8_t> v;
  for (int i = 0; i < 15; i++) {
    const uint8_t px[4] = {static_cast<uint8_t>(i < 6 ? 200 : i * 10), static_cast<uint8_t>(i < 6 ? 10 : i),
                           static_cast<uint8_t>(i < 6 ? 5 : i * 3), static_cast<uint8_t>(i < 6 ? 9 : i * 17)};
    v.insert(v.end(), px, px + bytes);
  }
  return v;
}

// Decodes a file, expecting success; the RGBA pixels, bottom row first.
std::vector<uint8_t> decode(const std::vector<uint8_t>& f, int mode, int* type = nullptr) {
  int w = 0, h = 0, start, bu;
  EXPECT_GT(tgainfo(f.data(), (int32_t)f.size(), &w, &h, &start, &bu), 0);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  const int t = tga2rgba32(f.data(), (int32_t)f.size(), out.data(), mode, &w, &h);
  if (type) *type = t;
  EXPECT_GT(t, 0);
  return out;
}

TEST(Tga, EveryTypeDepthAndRowOrderGivesTheSameRgba) {
  for (int bits : {24, 32}) {
    const std::vector<uint8_t> px = sample(bits / 8);
    std::vector<uint8_t> want;
    for (int type : {2, 10}) {
      for (int top : {0, 1}) {
        const std::vector<uint8_t> f = tgaencode(px.data(), 5, 3, bits, type, top);
        int t;
        const std::vector<uint8_t> got = decode(f, 0, &t);
        EXPECT_EQ(t, type + (bits == 32 ? tga32bit : 0));
        if (want.empty()) want = got;
        EXPECT_EQ(got, want) << "bits " << bits << " type " << type << " top " << top;
      }
    }
    // Bottom row first: the first memory row ends up last.
    EXPECT_EQ(want[(2 * 5) * 4 + 0], px[0]);
    if (bits == 32) {
      EXPECT_EQ(want[(2 * 5 + 1) * 4 + 3], 9);  // stored alpha kept
    }
  }
  // A run-length file really holds runs.
  const std::vector<uint8_t> px = sample(3);
  EXPECT_LT(tgaencode(px.data(), 5, 3, 24, 10, 1).size(), tgaencode(px.data(), 5, 3, 24, 2, 1).size());
}

TEST(Tga, AlphaModes) {
  struct row {
    uint8_t r, g, b;
    int mode, rle;
    uint8_t wr, wg, wb, wa;
  } rows[] = {
      {255, 255, 255, 1, 0, 255, 255, 255, 0},  {255, 254, 255, 1, 0, 255, 254, 255, 255},
      {30, 60, 90, 2, 0, 30, 60, 90, 60},       {30, 60, 90, 3, 1, 30, 60, 90, 195},
      {30, 60, 90, 3, 0, 30, 60, 90, 255},      {255, 0, 255, 4, 0, 0, 0, 0, 128},
      {248, 0, 248, 4, 1, 0, 0, 0, 128},        {1, 1, 0, 4, 0, 1, 1, 0, 0},
      {2, 1, 0, 4, 0, 2, 1, 0, 255},            {0, 0, 0, 0, 0, 0, 0, 0, 255},
      {10, 20, 30, 9, 1, 10, 20, 30, 255},
  };
  for (const row& r : rows) {
    const uint8_t px[3] = {r.r, r.g, r.b};
    const std::vector<uint8_t> got = decode(tgaencode(px, 1, 1, 24, r.rle ? 10 : 2, 1), r.mode);
    EXPECT_EQ(got, (std::vector<uint8_t>{r.wr, r.wg, r.wb, r.wa}))
        << "mode " << r.mode << " pixel " << (int)r.r << "," << (int)r.g << "," << (int)r.b;
  }
  // A 32-bit run-length file keeps its own alpha under mode 1.
  const uint8_t px[4] = {255, 255, 255, 77};
  EXPECT_EQ(decode(tgaencode(px, 1, 1, 32, 10, 1), 1)[3], 77);
}

// A valid 2 x 2 file to damage.
std::vector<uint8_t> good(int type) {
  const uint8_t px[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  return tgaencode(px, 2, 2, 24, type, 1);
}

TEST(Tga, HostileFilesAreRefusedWithoutReadingPastThem) {
  std::vector<std::vector<uint8_t>> bad;
  bad.push_back({});
  auto f = good(2);
  bad.push_back(std::vector<uint8_t>(f.begin(), f.begin() + 17));  // short header
  f.pop_back();  // one pixel byte short
  bad.push_back(f);
  f = good(2);
  f[1] = 1;  // colour map
  bad.push_back(f);
  f = good(2);
  f[2] = 3;  // grey scale
  bad.push_back(f);
  f = good(2);
  f[16] = 16;
  bad.push_back(f);
  f = good(2);
  f[12] = 0x21, f[13] = 0x4e;  // width 20001
  bad.push_back(f);
  f = good(2);
  f[14] = f[15] = 0;  // height 0
  bad.push_back(f);
  f = good(2);
  f[0] = 200;  // an image ID longer than the file
  bad.push_back(f);
  f = good(10);
  f.resize(f.size() - 2);  // run-length data ends early
  bad.push_back(f);
  f = good(10);
  f[18] = 128 + 7;  // one run of 8 pixels in a 4-pixel image
  bad.push_back(f);
  for (size_t i = 0; i < bad.size(); i++) {
    // An exact-size copy so that the sanitisers see any read past it.
    std::vector<uint8_t> copy(bad[i]);
    int w = -1, h = -1, s, bu;
    const int32_t n = (int32_t)copy.size();
    const uint8_t* p = n ? copy.data() : nullptr;
    const int info = tgainfo(p, n, &w, &h, &s, &bu);
    std::vector<uint8_t> out(info > 0 ? static_cast<size_t>(w) * h * 4 : 4);
    EXPECT_EQ(tga2rgba32(p, n, out.data(), 0, &w, &h), -1) << "case " << i;
  }
}

TEST(Pixels, HalvingAndFillingAndRgb565) {
  // 3 x 3 halves to 1 x 1: the rounded average of the top-left block.
  std::vector<uint8_t> img(9 * 4, 0);
  const int vals[4] = {10, 20, 30, 41};
  const int at[4] = {0, 1, 3, 4};
  for (int k = 0; k < 4; k++) img[at[k] * 4] = static_cast<uint8_t>(vals[k]);
  halfsize32(img.data(), 3, 3);
  EXPECT_EQ(img[0], (10 + 20 + 30 + 41 + 2) / 4);
  // The transparent neighbours of a lone red pixel turn red.
  std::vector<uint8_t> t(9 * 4, 0);
  t[4 * 4 + 0] = 255;
  t[4 * 4 + 3] = 255;
  filltransparent(t.data(), 3, 3);
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(t[i * 4 + 0], 255) << i;
    EXPECT_EQ(t[i * 4 + 1], 0) << i;
    EXPECT_EQ(t[i * 4 + 3], i == 4 ? 255 : 0) << i;
  }
  // Packing never makes a colour clear or a shadow; unpacking keeps both.
  EXPECT_NE(rgb565(0, 0, 0), px_clear);
  EXPECT_NE(rgb565(255, 0, 255), px_shadow);
  uint8_t q[4];
  rgba565(px_shadow, q);
  EXPECT_EQ(q[3], shadowalpha);
  rgba565(px_clear, q);
  EXPECT_EQ(q[3], 0);
  rgba565(rgb565(255, 255, 255), q);
  EXPECT_EQ(q[0], 248);
  EXPECT_EQ(q[3], 255);
}

}  // namespace
