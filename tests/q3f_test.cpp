// The model store's file: the generated models round-trip byte for byte,
// older versions and appended files read as the format says, and damaged
// or oversized files are refused without touching the store.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "art/models.h"
#include "art/q3f.h"
#include "core/runtime.h"

namespace {

// A small q3f file built field by field.
struct q3fmaker {
  std::vector<uint8_t> b;
  // The low byte goes first, so 1030 (0x406) becomes 06 04 00 00. The cast to unsigned comes
  // before the shift, so a negative value, such as the -6 written for a model count of -5, goes
  // out as its plain bit pattern.
  void i32(int32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
  }
  // Copies the float's bits into an integer and sends them through i32, so both kinds of field
  // share one byte order.
  void f32(float x) {
    int32_t v;
    std::memcpy(&v, &x, 4);
    i32(v);
  }
  // Characters are stored XORed with 0xa7, so 'r' (0x72) becomes 0xd5 and the closing zero byte
  // appears as 0xa7 itself.
  void name(const char* s) {
    for (; *s; s++) b.push_back(static_cast<uint8_t>(*s ^ 0xa7));
    b.push_back(0xa7);
  }
};

// Fields of the tiny file: version, models, triangles, texture index,
// textures and their width and height, the two check words.
struct tinyspec {
  // The defaults describe a file the reader accepts, so a test changes just the field it is about.
  int32_t version = 1030, models = 1, ntri = 1, texindex = 0, textures = 1, w = 2, h = 2;
  int32_t check1 = 123876, check2 = 123876;
};

// Counts are written as asked, but the records behind them are capped, so a wild count still gives
// a small file: 2501 models puts 2500 in the header and three records after it.
std::vector<uint8_t> tinyfile(const tinyspec& s) {
  q3fmaker m;
  for (int c : {0xFA, 0xF9, 0xFA, int{'Q'}, int{'3'}, int{'F'}}) m.b.push_back(static_cast<uint8_t>(c));
  m.i32(s.version);
  // The file holds the highest index, not the count: one model is stored as 0.
  m.i32(s.models - 1);
  for (int32_t k = 0; k < std::max(s.models, 0) && k < 3; k++) {
    // The layout depends on the version. The name is present from 1030 on and the layer number
    // below only above 1010, so a 1010 file has neither.
    if (s.version >= 1030) m.name("rock");
    m.i32(0);
    m.i32(s.ntri);
    if (s.version > 1010) m.i32(7);
    for (int32_t i = 0; i < std::max(s.ntri, 0) && i < 4; i++) {
      // The 18 values count up from 0, which lets a test tell positions apart: pos[4] has to read
      // back as 4.0.
      for (int c = 0; c < 18; c++) m.f32(static_cast<float>(c));
      m.i32(s.texindex);
      for (int c = 0; c < 6; c++) m.f32(c * 0.1f);
    }
  }
  m.i32(s.check1);
  m.i32(s.textures - 1);
  for (int32_t k = 0; k < std::max(s.textures, 0) && k < 3; k++) {
    m.i32(s.w);
    // A width of 0 is the whole record of an empty texture; no height, floats or pixels follow it.
    if (s.w == 0) continue;
    m.i32(s.h);
    for (int c = 0; c < 13; c++) m.f32(0.5f);
    m.b.push_back(1);
    // Four bytes a pixel, each holding its own offset: 2 x 2 gives 16 bytes, and pix[5] is 5. The
    // limit of 64 leaves an oversized texture short of the data its size promises.
    for (int32_t p = 0; p < std::max(s.w, 0) * std::max(s.h, 0) * 4 && p < 64; p++) m.b.push_back(static_cast<uint8_t>(p));
  }
  m.i32(s.check2);
  return m.b;
}

class Q3f : public testing::Test {
 protected:
  // The store is global, so models left by one test would shift the indices the next one expects.
  void SetUp() override { clearqstore(); }
  void TearDown() override { clearqstore(); }
};

TEST_F(Q3f, GeneratedModelsRoundTripThroughAFile) {
  const std::vector<uint8_t> made = makemodelfile();
  ASSERT_GT(made.size(), 1000u);
  ASSERT_EQ(readq3fmem(made.data(), made.size()), 1);
  EXPECT_EQ(highestqmod, nmodels - 1);
  EXPECT_EQ(highestqtex, nmodeltex - 1);
  const std::string path = testing::TempDir() + "q3f_roundtrip.q3f";
  ASSERT_EQ(saveq3f(path.c_str()), 1);
  // Reading appends to the store. Without this step the second load would add the models again and
  // the byte comparison would fail.
  clearqstore();
  ASSERT_EQ(readq3f(path.c_str()), 1);
  EXPECT_EQ(q3fbytes(), made);
  std::remove(path.c_str());
}

TEST_F(Q3f, GeneratedModelsHoldEveryNamedModel) {
  makemodels();
  for (int32_t m : {mod_boulder, mod_rocks, mod_stump, mod_house, mod_pine, mod_tower, mod_wall, mod_gate,
                    mod_tent, mod_fire, mod_oak, mod_birch, mod_palm, mod_bare, mod_cypress, mod_deadtree, mod_kelp})
    EXPECT_GT(qmod[m].ntri, 0) << m;
  // Trees shade the ground and show to the middle distance.
  for (int32_t m : {mod_pine, mod_oak, mod_birch, mod_palm, mod_bare, mod_cypress, mod_deadtree, mod_kelp})
    EXPECT_EQ(qmod[m].layer, 1) << m;
  for (int32_t t = 0; t <= highestqtex; t++) {
    const int32_t w = qtex[t].w;
    // w & (w - 1) is zero for a power of two: 64 & 63 is 0, while 48 & 47 is 32.
    EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0 && qtex[t].h == w) << t;
  }
  float w, h, d;
  qmodsize(mod_tower, &w, &h, &d);
  EXPECT_GT(h, 2 * w);  // a tower is tall
}

TEST_F(Q3f, SecondFileIsAppendedWithItsTexturesOffset) {
  tinyspec s;
  const std::vector<uint8_t> f = tinyfile(s);
  ASSERT_EQ(readq3fmem(f.data(), f.size()), 1);
  // The store already holds one texture here, so index 0 in the file has to become 1 in the store.
  ASSERT_EQ(readq3fmem(f.data(), f.size()), 1);
  EXPECT_EQ(highestqmod, 1);
  EXPECT_EQ(highestqtex, 1);
  EXPECT_EQ(qmod[0].tex[0], 0);
  EXPECT_EQ(qmod[1].tex[0], 1);
  EXPECT_STREQ(qmod[1].name, "rock");
  EXPECT_EQ(qmod[1].layer, 7);
  EXPECT_EQ(qmod[1].nused, -1);
  EXPECT_FLOAT_EQ(qmod[1].pos[4], 4.0f);
  EXPECT_EQ(qtex[1].pix[5], 5);
}

TEST_F(Q3f, OlderVersionsHaveNoNameAndLayerOne) {
  tinyspec s;
  s.version = 1010;
  const std::vector<uint8_t> f = tinyfile(s);
  ASSERT_EQ(readq3fmem(f.data(), f.size()), 1);
  EXPECT_STREQ(qmod[0].name, "?");
  EXPECT_EQ(qmod[0].layer, 1);
}

TEST_F(Q3f, TooNewIsFatal) {
  tinyspec s;
  s.version = 1031;
  const std::vector<uint8_t> f = tinyfile(s);
  // With catching on, a fatal stop arrives as an exception the test can expect. A version that is
  // too new takes this path instead of the plain 0 that damaged files return.
  setfatalcatch(1);
  EXPECT_THROW(readq3fmem(f.data(), f.size()), fatal_stop);
  setfatalcatch(0);
}

// Every damaged field refuses the file and leaves the store as it was.
TEST_F(Q3f, DamagedFilesAreRefused) {
  struct row {
    const char* what;
    void (*spoil)(tinyspec*);
  };
  // Several rows sit just past a limit, such as texture index 1 in a file whose single texture is
  // number 0.
  const row rows[] = {
      {"bad check1", [](tinyspec* s) { s->check1 = 5; }},
      {"bad check2", [](tinyspec* s) { s->check2 = 123877; }},
      {"model count over the store", [](tinyspec* s) { s->models = 2501; }},
      {"negative model count", [](tinyspec* s) { s->models = -5; }},
      {"negative triangle count", [](tinyspec* s) { s->ntri = -1; }},
      {"triangles past the end", [](tinyspec* s) { s->ntri = 1000000; }},
      {"texture count over the store", [](tinyspec* s) { s->textures = 2001; }},
      {"negative texture count", [](tinyspec* s) { s->textures = -3; }},
      {"texture too wide", [](tinyspec* s) { s->w = 4097; }},
      {"negative width", [](tinyspec* s) { s->w = -2; }},
      {"zero height", [](tinyspec* s) { s->h = 0; }},
      {"height past the end", [](tinyspec* s) { s->h = 4096; }},
      {"texture index past the file", [](tinyspec* s) { s->texindex = 1; }},
      {"texture index below -1", [](tinyspec* s) { s->texindex = -2; }},
  };
  tinyspec good;
  const std::vector<uint8_t> g = tinyfile(good);
  for (const row& r : rows) {
    clearqstore();
    // Loading a sound file first gives the store contents that a refused file could disturb; on an
    // empty store such damage might go unseen.
    ASSERT_EQ(readq3fmem(g.data(), g.size()), 1);
    tinyspec s;
    r.spoil(&s);
    const std::vector<uint8_t> f = tinyfile(s);
    EXPECT_EQ(readq3fmem(f.data(), f.size()), 0) << r.what;
    EXPECT_EQ(highestqmod, 0) << r.what;
    EXPECT_EQ(highestqtex, 0) << r.what;
    EXPECT_EQ(qmod[0].ntri, 1) << r.what;
  }
  // A texture index of -1 and an empty texture are fine.
  tinyspec s;
  s.texindex = -1;
  s.w = 0;
  const std::vector<uint8_t> f = tinyfile(s);
  EXPECT_EQ(readq3fmem(f.data(), f.size()), 1);
  // Cut anywhere, the file is refused.
  for (size_t n = 0; n < g.size(); n += 7) {
    // The lengths go up in sevens from an empty file. The sound file has 220 bytes, so the longest
    // cut, 217, ends inside the last check word.
    clearqstore();
    EXPECT_EQ(readq3fmem(g.data(), n), 0) << n;
    EXPECT_EQ(highestqmod, -1);
  }
}

TEST_F(Q3f, NotAModelFileOrMissing) {
  const std::string path = testing::TempDir() + "q3f_not.q3f";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("TGA-ish data", f);
  std::fclose(f);
  EXPECT_EQ(readq3f(path.c_str()), 0);
  // With the file gone, the same path now tests a failed open, which also returns 0.
  std::remove(path.c_str());
  EXPECT_EQ(readq3f(path.c_str()), 0);
  EXPECT_EQ(highestqmod, -1);
}

TEST_F(Q3f, NewqmodReusesFreeSlotsBelowTheHighest) {
  makemodels();
  EXPECT_EQ(newqmod(), nmodels);
  freeqmoddata(4);
  // A triangle count of -1 marks the slot as free. newqmod then hands out 4 before growing past
  // the highest model, and sets the count back to 0.
  qmod[4].ntri = -1;
  EXPECT_EQ(newqmod(), 4);
  EXPECT_EQ(qmod[4].ntri, 0);
  copyqmoddata(mod_tower, nmodels);
  EXPECT_EQ(qmod[nmodels].ntri, qmod[mod_tower].ntri);
  EXPECT_EQ(counttex(nmodels), counttex(mod_tower));
  EXPECT_EQ(counttex(mod_tower), 2);
}

}  // namespace
