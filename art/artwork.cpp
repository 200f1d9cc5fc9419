/*
 * Paints the game's artwork in memory and encodes it as file contents. One running number selects
 * a file: the sprite files, then the font, then the TGA images; artfilename and makeartfile split
 * that number the same way, so a name matches its contents. A sprite file is built picture by
 * picture, from figures for army numbers, painted text for the title and icons for the rest. The
 * TGA images come from functions called for each pixel, many using seeded noise that repeats from
 * run to run.
 */
#include "art/artwork.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "art/canvas.h"
#include "art/figures.h"
#include "art/fontlayout.h"
#include "art/glyphs.h"
#include "art/icons.h"
#include "art/tga.h"
#include "core/tables.h"

// Sprites per non-army file, by file number (the army files take their
// ranges of the army numbering).
static const int filesprites[nsprfiles] = {64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200,
                                           32, 300, 500, 16, 32, 16, 16, 18, 100, 100, 16};
// The title logo's two halves in "misc2.trs" and their size.
constexpr int misc2_titletop = 27, misc2_titlebottom = 26, titlew = 192, titleh = 96;

// An army file's count is the gap between two neighbours in armyfirst, so that table needs one
// entry beyond the last army file. A number outside the files counts 0, which makes makesprites
// return an empty vector.
int artspritecount(int file) {
  if (file >= spr_army && file < spr_army + narmyfiles)
    return armyfirst[file - spr_army + 1] - armyfirst[file - spr_army];
  return file >= 0 && file < nsprfiles ? filesprites[file] : 0;
}

// The monster type whose picture (or attack frame, the next number) is army
// number n; -1 none.
static int typeofsprite(int n, int* attack) {
  // Built on the first call and kept, so the monster table must be filled before then and later
  // changes to it go unseen. When two types share a picture number, the lower type keeps it.
  static int bysprite[2200 + 2];
  static int made = 0;
  if (!made) {
    for (int& b : bysprite) b = -1;
    for (int m = 0; m < maxmonsters && monster[m].spr1 != 0xffff; m++)
      if (monster[m].spr1 < 2200 && bysprite[monster[m].spr1] < 0) bysprite[monster[m].spr1] = m;
    made = 1;
  }
  if (n < 0 || n >= 2200) return -1;
  *attack = 0;
  // A type's own picture wins over a neighbour's attack frame. With spr1 40 for one type, number
  // 40 gives that type with attack 0 and 41 gives it with attack 1, unless 41 is itself some
  // type's spr1.
  if (bysprite[n] >= 0) return bysprite[n];
  if (n > 0 && bysprite[n - 1] >= 0) {
    *attack = 1;
    return bysprite[n - 1];
  }
  return -1;
}

// Army number n: its type's figure, or a plain neutral soldier.
static trssprite armysprite(int n) {
  int attack = 0;
  const int m = typeofsprite(n, &attack);
  figurespec f;
  if (m >= 0) {
    f = figureof(m);
  } else {
    f = figurespec{};
    f.plan = bp_foot;
    f.size = 2;
    f.nation = -1;
    f.colour = {130, 120, 100};
    f.skin = {220, 180, 140};
    f.weapon = fw_sword;
    f.magicpath = -1;
    f.seed = static_cast<uint32_t>(n);
  }
  int w, h;
  figuresize(f, &w, &h);
  canvas c(w, h);
  drawfigure(c, f, attack);
  trssprite s;
  s.width = w;
  s.height = h;
  s.flags = trs_doubleres;
  s.pix = c.pix;
  return s;
}

trssprite textsprite(const char* text, int width, int height, int r, int g, int b) {
  canvas c(width, height);
  const float scale = height / 80.0f;  // a glyph cell of 64 fills most of the height
  float x = 4;
  for (const char* p = text; *p; p++) {
    const int ch = static_cast<unsigned char>(*p);
    if (ch == ' ') {
      x += 24 * scale;
      continue;
    }
    const int gl = charglyph(ch);
    if (gl < 0) continue;
    const std::vector<uint8_t> cell = drawglyphcell(gl);
    int last = 0;
    for (int y = 0; y < glyphcell; y++)
      for (int cx = 0; cx < glyphcell; cx++) {
        if (cell[y * glyphcell + cx] < 128) continue;
        last = cx > last ? cx : last;
        // Row 0 is mixed halfway to white and the last rows are almost the plain colour.
        const float t = y / 64.0f;  // a gradient down the letters
        const rgb col = mix({r, g, b}, {255, 255, 255}, 0.5f - t * 0.5f);
        c.rect(x + cx * scale, 8 + y * scale, x + (cx + 1) * scale, 8 + (y + 1) * scale, col);
      }
    // The pen moves by the inked width, not by the cell: a last inked column of 30 at scale 1.2
    // moves it 45.6 pixels. Text wider than the sprite is clipped by the canvas.
    x += (last + 8) * scale;
  }
  c.outline({20, 10, 5});
  trssprite s;
  s.width = width;
  s.height = height;
  s.pix = c.pix;
  return s;
}

std::vector<trssprite> makesprites(int file) {
  std::vector<trssprite> v;
  const int n = artspritecount(file);
  for (int i = 0; i < n; i++) {
    if (file >= spr_army && file < spr_army + narmyfiles) {
      v.push_back(armysprite(armyfirst[file - spr_army] + i));
    } else if (file == spr_misc2 && i == misc2_titletop) {
      v.push_back(textsprite("Zazeroved", titlew, titleh, 200, 150, 40));
    } else if (file == spr_misc2 && i == misc2_titlebottom) {
      v.push_back(textsprite("UZ", titlew, titleh, 170, 40, 30));
    } else {
      v.push_back(iconsprite(file, i));
    }
    v.back().packed = i % 2 == 0 || file != spr_gui;  // the GUI file keeps both forms
  }
  return v;
}

std::vector<trssprite> makefontsprites() {
  std::vector<trssprite> v(nglyphs);
  for (int g = 0; g < nglyphs; g++) {
    const std::vector<uint8_t> cell = drawglyphcell(g);
    trssprite& s = v[g];
    s.width = s.height = glyphcell;
    s.pix.resize(glyphcell * glyphcell);
    for (int i = 0; i < glyphcell * glyphcell; i++)
      s.pix[i] = cell[i] < 8 ? px_clear : rgb565(cell[i], cell[i], cell[i]);
  }
  return v;
}

// ---- the TGA images ------------------------------------------------------

// A cheap smooth noise in 0..1 from a position and a seed.
static float noise(float x, float y, int seed) {
  // Hashes a grid point into 0..1. The unsigned arithmetic wraps on overflow, which is defined, so
  // the same point and seed repeat the same value.
  auto h = [seed](int i, int j) {
    uint32_t v = static_cast<uint32_t>(i) * 374761393u + static_cast<uint32_t>(j) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    v = (v ^ (v >> 13)) * 1274126177u;
    return ((v ^ (v >> 16)) & 0xffff) / 65535.0f;
  };
  // floor, not a plain cast, keeps fx and fy in 0..1 for negative positions too. At x 2.25 the
  // result takes three quarters from column 2 and one quarter from column 3.
  const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
  const float fx = x - i, fy = y - j;
  const float a = h(i, j) + (h(i + 1, j) - h(i, j)) * fx;
  const float b = h(i, j + 1) + (h(i + 1, j + 1) - h(i, j + 1)) * fx;
  return a + (b - a) * fy;
}

// Noise of four octaves, tiling every `period` pixels at scale 1/32.
static float fractal(float x, float y, int seed) {
  float s = 0, amp = 0.5f, f = 1.0f / 32;
  // Each octave halves the strength and doubles the frequency. The strengths add up to 0.5 + 0.25
  // + 0.125 + 0.0625 = 0.9375, so the division below brings the sum back to 0..1.
  for (int o = 0; o < 4; o++, amp *= 0.5f, f *= 2) s += amp * noise(x * f, y * f, seed + o);
  return s / 0.9375f;
}

// An RGB or RGBA image by a pixel function.
template <class F>
static std::vector<uint8_t> image(int w, int h, int bytes, F fn) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * bytes);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) fn(x, y, &px[(static_cast<size_t>(y) * w + x) * bytes]);
  return px;
}

static void putrgb(uint8_t* p, float r, float g, float b) {
  // Clamped before the cast, since converting a float outside a byte's range is undefined. The
  // sky's red can reach 70 + 90 + 150 = 310.
  auto c = [](float v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  p[0] = c(r);
  p[1] = c(g);
  p[2] = c(b);
}

// The TGA images by name.
static std::vector<uint8_t> tgafile(const char* name) {
  constexpr int type = 2, top = 1;
  if (strcmp(name, "expl_white.tga") == 0) {
    auto px = image(64, 64, 4, [](int x, int y, uint8_t* p) {
      // The alpha is the square of what is left of 1 after d: at d 0.5 it is 63, and the corners,
      // where d passes 1, are clear.
      const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
      putrgb(p, 255, 255, 255);
      p[3] = static_cast<uint8_t>(255 * std::max(0.0f, 1 - d) * std::max(0.0f, 1 - d));
    });
    return tgaencode(px.data(), 64, 64, 32, type, top);
  }
  if (strncmp(name, "skybox", 6) == 0) {
    const int side = name[6] - '0';
    auto px = image(256, 256, 3, [side](int x, int y, uint8_t* p) {
      const float t = side == 6 ? 0.0f : side == 5 ? 1.0f : y / 255.0f;  // 5 the top, 6 the bottom
      const float cloud = std::max(0.0f, fractal(x * 2.0f, y * 2.0f, side) - 0.5f) * 2;
      putrgb(p, 70 + 90 * t + 150 * cloud, 110 + 80 * t + 130 * cloud, 200 + 40 * t + 50 * cloud);
    });
    return tgaencode(px.data(), 256, 256, 24, type, top);
  }
  if (strcmp(name, "tile.tga") == 0) {
    auto px = image(256, 256, 3, [](int x, int y, uint8_t* p) {
      const float n = fractal(x * 4.0f, y * 4.0f, 11), m = noise(x * 0.9f, y * 0.9f, 12);
      putrgb(p, 90 + 70 * n + 20 * m, 110 + 60 * n + 20 * m, 60 + 40 * n);
    });
    return tgaencode(px.data(), 256, 256, 24, type, top);
  }
  if (strcmp(name, "mapbg.tga") == 0) {
    auto px = image(256, 256, 3, [](int x, int y, uint8_t* p) {
      const float n = fractal(x * 2.0f, y * 2.0f, 21);
      putrgb(p, 40 + 40 * n, 70 + 50 * n, 120 + 60 * n);  // deep sea around the map
    });
    return tgaencode(px.data(), 256, 256, 24, type, top);
  }
  if (strcmp(name, "guiborder2.tga") == 0) {
    auto px = image(512, 128, 4, [](int x, int y, uint8_t* p) {
      // x is scaled to the height's range, so the rim takes the same share both ways: 24 of 512
      // columns and 6 of 128 rows.
      const int edge = std::min(std::min(x, 511 - x) * 128 / 512, std::min(y, 127 - y));
      const float n = fractal(x * 3.0f, y * 3.0f, 31);
      if (edge < 6) {
        putrgb(p, 150 + 60 * n, 120 + 40 * n, 60 + 20 * n);  // a bronze rim
        p[3] = 255;
      } else {
        putrgb(p, 30 + 20 * n, 25 + 15 * n, 40 + 20 * n);
        p[3] = 215;
      }
    });
    return tgaencode(px.data(), 512, 128, 32, type, top);
  }
  if (strcmp(name, "guibar.tga") == 0) {  // white is clear under alpha mode 1
    auto px = image(128, 16, 3, [](int x, int y, uint8_t* p) {
      if (y < 2 || y > 13 || x < 2 || x > 125) putrgb(p, 110, 90, 50);
      else putrgb(p, 255, 255, 255);
      (void)x;
    });
    return tgaencode(px.data(), 128, 16, 24, type, top);
  }
  // guihbar.tga: brightness is alpha under mode 2.
  auto px = image(128, 16, 3, [](int x, int y, uint8_t* p) {
    // Also reached by a name that matches nothing above. Brightness goes from 240 on rows 7 and 8
    // down to 42 on rows 0 and 15.
    const float v = 255 * (1 - std::abs(y - 7.5f) / 9.0f);
    putrgb(p, v, v, v);
    (void)x;
  });
  return tgaencode(px.data(), 128, 16, 24, type, top);
}

static const char* const tganames[] = {"expl_white.tga", "skybox1.tga", "skybox2.tga", "skybox3.tga",
                                       "skybox4.tga",    "skybox5.tga", "skybox6.tga", "tile.tga",
                                       "mapbg.tga",      "guiborder2.tga", "guibar.tga", "guihbar.tga"};
constexpr int ntga = sizeof tganames / sizeof tganames[0];

int nartfiles() { return nsprfiles + 1 + ntga; }

const char* artfilename(int i) {
  // Sprite file names share this buffer, so the next such call overwrites them; a caller that
  // needs two at once has to copy.
  static char name[64];
  if (i < nsprfiles) {
    snprintf(name, sizeof name, "%s.trs", sprfilename[i]);
    return name;
  }
  if (i == nsprfiles) return "smallfont.trs";
  return tganames[i - nsprfiles - 1];
}

// i must lie in 0 to nartfiles() - 1, as nothing here checks it. With 22 sprite files, 22 is the
// font and 23 the first TGA image.
std::vector<uint8_t> makeartfile(int i) {
  if (i < nsprfiles) return trsencode(makesprites(i));
  if (i == nsprfiles) return trsencode(makefontsprites());
  return tgafile(tganames[i - nsprfiles - 1]);
}
