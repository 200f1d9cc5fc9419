// The font's character table and text layout: strwidth, SplitText and
// CutText on glyph widths.
#include <gtest/gtest.h>

#include <string>

#include "art/fontlayout.h"
#include "core/runtime.h"

namespace {

// Every glyph 0.5 wide, so a letter adds 0.52.
class FontLayout : public testing::Test {
 protected:
  void SetUp() override {
    float w[nglyphs];
    for (float& x : w) x = 0.5f;
    setcharwidths(w);
  }
  static std::string row(const char* t, int i) { return std::string(t + rowstart[i], rowlen[i]); }
};

constexpr float letter = 0.52f;

TEST_F(FontLayout, CharacterTable) {
  const std::pair<int, int> rows[] = {{'A', 0},   {'Z', 25},  {197, 26}, {220, 29}, {'a', 30}, {252, 59},
                                      {204, 57},  {',', 60},  {'>', 71}, {39, 72},  {146, 72}, {'=', 82},
                                      {'0', 83},  {'9', 92},  {'_', 93}, {224, 102}, {' ', -1}, {'"', -1}};
  for (auto [c, g] : rows) EXPECT_EQ(charglyph(c), g) << c;
  EXPECT_EQ(charwidth['"'], 0.0f);
  EXPECT_EQ(charindex(255), 255);
  EXPECT_EQ(charindex(300), 0);
}

TEST_F(FontLayout, StrwidthSpacesAndLatin1) {
  EXPECT_NEAR(strwidth("  ab"), 2 * letter, 1e-5);          // leading spaces add nothing
  EXPECT_NEAR(strwidth("a  b"), 2 * letter + 0.5, 1e-5);    // later ones 0.25 each
  EXPECT_NEAR(strwidth("\"\n"), 2 * 0.02, 1e-5);            // no glyph: the gap alone
  EXPECT_NEAR(strwidth("\xe5\xa4"), letter + 0.25, 1e-5);   // a Latin-1 letter and the narrow blank
}

TEST_F(FontLayout, SplitTextRows) {
  // Two spaces between two letters: only 0.25 in a row.
  EXPECT_EQ(SplitText("a  b", 10), 1);
  EXPECT_NEAR(rowwidth[0], 2 * letter + 0.25, 1e-5);
  // A text ending without a space gets its last row up to its end.
  const char* t = "ab cd ef";
  ASSERT_EQ(SplitText(t, 2.5f * letter), 3);
  EXPECT_EQ(row(t, 0), "ab ");
  EXPECT_NEAR(rowwidth[0], 2 * letter, 1e-5);
  EXPECT_EQ(row(t, 2), "ef");
  EXPECT_NEAR(rowwidth[2], 2 * letter, 1e-5);
  // A word wider than the row: a row of its own up to the overflowing letter.
  const char* w = "abcdef gh";
  ASSERT_EQ(SplitText(w, 3.5f * letter), 3);
  EXPECT_EQ(row(w, 0), "abcd");
  EXPECT_NEAR(rowwidth[0], 3 * letter, 1e-5);
  EXPECT_EQ(row(w, 1), "ef ");
  // Two newlines begin a new row; one acts as a space.
  const char* n = "ab\n\ncd";
  ASSERT_EQ(SplitText(n, 100), 2);
  EXPECT_EQ(row(n, 0), "ab\n");
  EXPECT_EQ(row(n, 1), "\ncd");
  EXPECT_NEAR(rowwidth[1], 2 * letter, 1e-5);
  EXPECT_EQ(SplitText("ab\ncd", 100), 1);
  // The row tables stop at their 200 rows.
  std::string many;
  for (int i = 0; i < 300; i++) many += "ab\n\n";
  EXPECT_EQ(SplitText(many.c_str(), 100), maxsplitrows);
  setfatalcatch(1);
  EXPECT_THROW(SplitText(nullptr, 1), fatal_stop);
  EXPECT_THROW(CutText(nullptr, 1), fatal_stop);
  setfatalcatch(0);
}

TEST_F(FontLayout, CutTextStopsAtTheWidthOrTwoNewlines) {
  EXPECT_STREQ(CutText("abcdef", 3.5f * letter), "abc");
  EXPECT_STREQ(CutText("ab cd", 2 * letter + 0.25f + letter + 0.01f), "ab c");
  EXPECT_STREQ(CutText("ab\n\ncd", 100), "ab\n");
  EXPECT_STREQ(CutText("", 1), "");
  std::string big(6000, 'a');
  EXPECT_EQ(strlen(CutText(big.c_str(), 1e9f)), 4999u);
}

}  // namespace
