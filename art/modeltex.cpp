// The model textures: bark, foliage, stone, wood, roof, canvas and water
// plants, each a tiling power-of-two RGBA image from a fixed noise.
#include <algorithm>
#include <cmath>

#include "art/models.h"

namespace {

// A fixed lattice value in 0..1.
float lat(int32_t i, int32_t j, int32_t seed) {
  // Unsigned arithmetic wraps by definition, so large products and negative lattice indices still
  // give a repeatable value.
  uint32_t v = static_cast<uint32_t>(i) * 374761393u + static_cast<uint32_t>(j) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  v = (v ^ (v >> 13)) * 1274126177u;
  // Sixteen mixed bits divided by 65535 make both 0 and 1 reachable.
  return ((v ^ (v >> 16)) & 0xffff) / 65535.0f;
}

// Smooth noise that tiles every `period` lattice cells.
float tnoise(float x, float y, int32_t period, int32_t seed) {
  // floor rather than a plain cast keeps fx and fy in 0..1 for negative coordinates too.
  const int32_t i = static_cast<int32_t>(std::floor(x)), j = static_cast<int32_t>(std::floor(y));
  float fx = x - i, fy = y - j;
  // The smoothstep curve has zero slope at 0 and 1, which hides the lattice lines; 0.25 becomes
  // 0.15625.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  // The double modulo brings negative indices into 0..period-1: with period 4, -1 reads cell 3 and
  // 4 reads cell 0.
  auto l = [&](int32_t a, int32_t b) { return lat(((a % period) + period) % period, ((b % period) + period) % period, seed); };
  const float a = l(i, j) + (l(i + 1, j) - l(i, j)) * fx;
  const float b = l(i, j + 1) + (l(i + 1, j + 1) - l(i, j + 1)) * fx;
  return a + (b - a) * fy;
}

// Three octaves over a side-pixel image, base period p cells.
float fbm(int32_t x, int32_t y, int32_t side, int32_t p, int32_t seed) {
  // The octave weights 0.55, 0.275 and 0.1375 add up to 0.9625, the divisor below that brings the
  // sum back to 0..1. Each octave doubles p and passes it as the period too, so a whole number of
  // periods spans the image and opposite edges meet.
  float s = 0, amp = 0.55f;
  for (int32_t o = 0; o < 3; o++, amp *= 0.5f, p *= 2)
    s += amp * tnoise(x * static_cast<float>(p) / side, y * static_cast<float>(p) / side, p, seed + o);
  return std::clamp(s / 0.9625f, 0.0f, 1.0f);
}

void put(uint8_t* p, float r, float g, float b, float a = 255) {
  // Clamping comes before the cast because converting an out-of-range float to a byte is
  // undefined.
  auto c = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); };
  p[0] = c(r);
  p[1] = c(g);
  p[2] = c(b);
  p[3] = c(a);
}

// A leaf-shaped blob mask for cut-out foliage: 1 inside a leaf.
float leafmask(int32_t x, int32_t y, int32_t side, int32_t seed) {
  // Sixteen cells span the side, so at 64 pixels a cell is 4 pixels wide; noise above 0.42 counts
  // as leaf.
  return tnoise(x * 16.0f / side, y * 16.0f / side, 16, seed) > 0.42f ? 1.0f : 0.0f;
}

}  // namespace

// The brick-like patterns use fixed pixel sizes: 128 holds eight 16-pixel rows, and four 32-pixel
// blocks across.
int32_t modeltexside(int32_t t) { return t == mt_wallstone || t == mt_roof ? 128 : 64; }

std::vector<uint8_t> modeltexpixels(int32_t t) {
  const int32_t s = modeltexside(t);
  std::vector<uint8_t> px(static_cast<size_t>(s) * s * 4);
  for (int32_t y = 0; y < s; y++)
    for (int32_t x = 0; x < s; x++) {
      uint8_t* p = &px[(static_cast<size_t>(y) * s + x) * 4];
      // The seed step of 10 per texture leaves room for the three octave seeds, so no two textures
      // share base noise.
      const float n = fbm(x, y, s, 4, 10 * t + 1);
      switch (t) {
        case mt_bark: {  // vertical furrows
          // Twelve cells across but only two up stretch the noise vertically. The weights 0.7 and
          // 0.3 keep f in 0..1.
          const float f = tnoise(x * 12.0f / s, y * 2.0f / s, 12, 5) * 0.7f + n * 0.3f;
          put(p, 70 + 60 * f, 48 + 40 * f, 30 + 25 * f);
          break;
        }
        case mt_birchbark: {
          // The stretch is sideways here; noise above 0.7 cuts the base colour to 30 percent,
          // giving dark bands.
          const float streak = tnoise(x * 2.0f / s, y * 16.0f / s, 16, 7) > 0.7f ? 0.3f : 1.0f;
          put(p, 215 * streak + 20 * n, 210 * streak + 20 * n, 195 * streak + 15 * n);
          break;
        }
        case mt_leaves:
          put(p, 45 + 50 * n, 85 + 70 * n, 30 + 30 * n);
          break;
        case mt_needles: {
          const float f = tnoise(x * 32.0f / s, y * 8.0f / s, 32, 9);
          put(p, 25 + 30 * f, 60 + 50 * n, 35 + 25 * f);
          break;
        }
        case mt_stone:
          put(p, 95 + 80 * n, 92 + 75 * n, 88 + 70 * n);
          break;
        case mt_planks: {
          // Every sixteenth column is halved in brightness, so a 64-pixel side shows four boards.
          const float seam = (x % 16 == 0) ? 0.5f : 1.0f;
          const float grain = tnoise(x * 4.0f / s, y * 24.0f / s, 24, 3);
          put(p, (110 + 60 * grain) * seam, (75 + 40 * grain) * seam, (40 + 25 * grain) * seam);
          break;
        }
        case mt_roof: {
          // Odd rows shift by half a tile. At x 10, y 20, row is 1 and col is (10 + 8) / 16 = 1.
          const int32_t row = y / 16, col = (x + (row % 2) * 8) / 16;
          const float edge = (y % 16 < 2 || (x + (row % 2) * 8) % 16 < 1) ? 0.55f : 1.0f;
          const float v = lat(col, row, 44) * 0.3f + 0.7f;
          put(p, (150 + 40 * n) * v * edge, (60 + 25 * n) * v * edge, (40 + 20 * n) * v * edge);
          break;
        }
        case mt_wallstone: {  // ashlar blocks
          const int32_t row = y / 16, col = (x + (row % 2) * 16) / 32;
          // Joints are two pixels wide and use the same shift as col, so they follow the block
          // edges. In row 1, x 15 still belongs to block 0 and x 16 starts the joint.
          const int mortar = y % 16 < 2 || (x + (row % 2) * 16) % 32 < 2;
          const float v = lat(col, row, 55) * 0.25f + 0.75f;
          if (mortar) put(p, 70 + 20 * n, 68 + 20 * n, 62 + 20 * n);
          else put(p, (150 + 60 * n) * v, (145 + 55 * n) * v, (130 + 50 * n) * v);
          break;
        }
        case mt_canvas: {
          // Diagonal stripes two pixels wide repeat every 4 pixels, which divides the side of 64.
          const float weave = ((x + y) % 4 < 2) ? 0.95f : 1.0f;
          put(p, (200 + 30 * n) * weave, (185 + 30 * n) * weave, (150 + 25 * n) * weave);
          break;
        }
        case mt_kelp: {  // fronds with clear gaps, alpha cut-out
          // band is the distance from a swaying centre line, as a share of half the side. The sine
          // makes one full turn over the height, so top and bottom join; at y 16 of 64 the centre
          // is near x 24.
          const float band = std::abs(x - s / 2.0f + 8 * std::sin(y * 6.283f / s)) / (s / 2.0f);
          const float a = band < 0.55f + 0.2f * n ? 255.0f : 0.0f;
          // Colour is written under the clear pixels too, so texture filtering at the cut-out edge
          // does not blend in black.
          put(p, 40 + 40 * n, 100 + 60 * n, 50 + 30 * n, a);
          break;
        }
        case mt_palm: {
          const float m = leafmask(x, y, s, 77);
          put(p, 60 + 50 * n, 120 + 60 * n, 35 + 20 * n, 255 * m);
          break;
        }
        default: {  // mt_embers: glowing wood
          // Rising powers of f delay green and blue behind red: f 0.5 gives 187, 70, 13 and f 1
          // gives 255, 160, 40.
          const float f = tnoise(x * 8.0f / s, y * 8.0f / s, 8, 13);
          put(p, 120 + 135 * f, 40 + 120 * f * f, 10 + 30 * f * f * f);
          break;
        }
      }
    }
  return px;
}
