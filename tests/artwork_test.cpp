// The generated artwork: every file in its real format, the figures by body
// plan, the flags in the nations' colours and the font's glyphs.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "art/artwork.h"
#include "art/figures.h"
#include "art/fontlayout.h"
#include "art/glyphs.h"
#include "art/icons.h"
#include "art/tga.h"
#include "art/trs.h"
#include "core/tables.h"

namespace {

TEST(Artwork, EveryFileReadsWholeInItsFormat) {
  ASSERT_EQ(nartfiles(), nsprfiles + 1 + 12);
  for (int i = 0; i < nartfiles(); i++) {
    const std::vector<uint8_t> f = makeartfile(i);
    const std::string name = artfilename(i);
    const int32_t len = (int32_t)f.size();
    if (name.ends_with(".tga")) {
      int w, h, s, bu;
      ASSERT_GT(tgainfo(f.data(), len, &w, &h, &s, &bu), 0) << name;
      std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
      EXPECT_GT(tga2rgba32(f.data(), len, out.data(), 0, &w, &h), 0) << name;
      continue;
    }
    const int n = sfs(f.data(), len);
    EXPECT_EQ(n, i < nsprfiles ? artspritecount(i) : nglyphs) << name;
    EXPECT_LE(n, sprpertable) << name;
    for (int k = 0; k < n; k++) {
      trsentry e;
      std::vector<uint8_t> px;
      ASSERT_EQ(trsrgba(f.data(), len, k, &px, &e), 1) << name << " " << k;
    }
  }
  // The army files cover every monster's picture and attack frame.
  for (int m = 0; monster[m].spr1 != monsterendspr; m++) {
    for (int k = 0; k < 2; k++) {
      int file = spr_army, s = monster[m].spr1 + k;
      ConvArmyNbr(&file, &s);
      EXPECT_LT(s, artspritecount(file)) << monster[m].name;
    }
  }
}

// The number of pixels that differ between two sprites of equal size, or
// the pixel count when the sizes differ.
int difference(const trssprite& a, const trssprite& b) {
  if (a.width != b.width || a.height != b.height) return a.width * a.height;
  int d = 0;
  for (size_t i = 0; i < a.pix.size(); i++) d += a.pix[i] != b.pix[i];
  return d;
}

TEST(Artwork, FiguresByBodyPlanDifferAndHaveAnAttackFrame) {
  // Body plans from the row: flying first, then mounted, magic, animal,
  // size and missiles.
  EXPECT_EQ(planof(mf_flying | mf_mounted, 2, 1, 1), bp_flyer);
  EXPECT_EQ(planof(mf_mounted, 2, 1, 1), bp_rider);
  EXPECT_EQ(planof(mf_animal, 2, 1, 1), bp_mage);
  EXPECT_EQ(planof(mf_animal, 5, 1, 0), bp_beast);
  EXPECT_EQ(planof(0, 4, 1, 0), bp_giant);
  EXPECT_EQ(planof(0, 2, 1, 0), bp_archer);
  EXPECT_EQ(planof(0, 2, 0, 0), bp_foot);
  // One type per plan from the table, each with ink in both frames.
  int seen[bp_count];
  for (int& s : seen) s = -1;
  for (int m = 0; monster[m].spr1 != monsterendspr; m++) {
    const figurespec f = figureof(m);
    if (seen[f.plan] < 0) seen[f.plan] = m;
  }
  std::vector<trssprite> pics;
  for (int p = 0; p < bp_count; p++) {
    ASSERT_GE(seen[p], 0) << "no type is a " << bodyplanname[p];
    const figurespec f = figureof(seen[p]);
    int w, h;
    figuresize(f, &w, &h);
    canvas a(w, h), b(w, h);
    drawfigure(a, f, 0);
    drawfigure(b, f, 1);
    int ink = 0;
    for (uint16_t v : a.pix) ink += v != px_clear && v != px_shadow;
    EXPECT_GT(ink, w * h / 10) << bodyplanname[p];
    EXPECT_LT(ink, w * h * 3 / 4) << bodyplanname[p];
    trssprite sa, sb;
    sa.width = sb.width = w, sa.height = sb.height = h, sa.pix = a.pix, sb.pix = b.pix;
    EXPECT_GT(difference(sa, sb), w * h / 50) << bodyplanname[p] << ": the attack frame looks the same";
    for (const trssprite& o : pics) EXPECT_GT(difference(o, sa), w * h / 20) << bodyplanname[p];
    pics.push_back(sa);
  }
}

TEST(Artwork, FlagsCarryTheNationsColours) {
  for (int k = 0; k < 17; k++) {
    const trssprite s = iconsprite(spr_flag, k + 1);
    const uint16_t want = rgb565(static_cast<int>(nation[k].colour[0] * 255), static_cast<int>(nation[k].colour[1] * 255),
                                 static_cast<int>(nation[k].colour[2] * 255));
    int n = 0;
    for (uint16_t p : s.pix) n += p == want;
    EXPECT_GT(n, 200) << nation[k].name;
  }
}

TEST(Artwork, GlyphsInkStaysInsideTheCellAndFollowsThePattern) {
  std::set<std::vector<uint8_t>> distinct;
  for (int g = 0; g < nglyphs; g++) {
    const std::vector<uint8_t> cell = drawglyphcell(g);
    int top, ink = 0, lastcol = -1;
    ASSERT_NE(glyphpattern(g, &top), nullptr);
    for (int y = 0; y < glyphcell; y++)
      for (int x = 0; x < glyphcell; x++) {
        if (cell[y * glyphcell + x] < 8) continue;
        ink++;
        lastcol = std::max(lastcol, x);
        // Nothing touches the cell's edges.
        EXPECT_TRUE(x > 0 && y > 0 && x < glyphcell - 1 && y < glyphcell - 1) << "glyph " << g;
      }
    EXPECT_GT(ink, 10) << "glyph " << g;
    const float w = glyphunits(lastcol, 255);
    EXPECT_GT(w, 0.05f) << g;
    EXPECT_LT(w, 0.7f) << g;
    distinct.insert(cell);
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(nglyphs));
  // Capitals stand on the baseline, descenders go below it.
  std::vector<uint8_t> a = drawglyphcell(charglyph('A')), g = drawglyphcell(charglyph('g'));
  auto lowest = [](const std::vector<uint8_t>& c) {
    int y0 = 0;
    for (int y = 0; y < glyphcell; y++)
      for (int x = 0; x < glyphcell; x++)
        if (c[y * glyphcell + x] >= 128) y0 = y;
    return y0;
  };
  EXPECT_GT(lowest(g), lowest(a) + 5);
}

}  // namespace
