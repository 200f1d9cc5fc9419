// Terrain colouring: the colour rules, the sun's shadow, colour marks and
// the editor's colour tools. No GL here.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "art/tga.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "gfx/terrain.h"

// Only the sign counts: sunblocked steps towards lower z for a negative value and towards higher z
// otherwise, 0 included.
float sunside = -1;
// Index of the newest entry in terrmarks, -1 when there is none.
int32_t hterrmark = -1;

namespace {

struct rgbrow {
  int32_t r, g, b;
};
// The colour table of getterrcol.
constexpr rgbrow c_snow{222, 222, 222}, c_grass{101, 115, 57}, c_earth{151, 125, 110},
    c_wasteearth{153, 101, 81}, c_wastesand{178, 134, 96}, c_seasand{204, 191, 167}, c_searock{68, 62, 53},
    c_water{30, 67, 135};
constexpr float sandchance = 0.8f, varychance = 0.15f;
constexpr float seavary = 40, watervary = 5;

// Keeps the bytes as they stand in terrcol, already halved, so undoterrmarks copies them straight
// back; going through setterrcol would halve them again.
struct terrmark {
  int16_t x, z;
  uint8_t r, g, b;
};
terrmark terrmarks[maxterrmarks];

// Also 0 while terrcol is null, so the callers may index the colour array once this passes.
int32_t onterrain(int32_t x, int32_t z) { return x >= 0 && z >= 0 && x < terrw && z < terrd && terrcol; }

}  // namespace

// Reads terrheights without clamping, so (x, z) must lie on the grid. A corner divides by its two
// neighbours; height 5 among 5, 6, 4 and 7 gives (0 + 1 + 1 + 2) / 4 = 1.
float terrslope(int32_t x, int32_t z) {
  const float h = terrheights[x][z];
  float s = 0;
  int n = 0;
  const int32_t dx[4] = {-1, 1, 0, 0}, dz[4] = {0, 0, -1, 1};
  for (int k = 0; k < 4; k++) {
    const int32_t a = x + dx[k], b = z + dz[k];
    if (a < 0 || b < 0 || a >= terrw || b >= terrd) continue;
    s += std::abs(terrheights[a][b] - h);
    n++;
  }
  return n ? s / n : 0;
}

// Follows a ray along z that climbs 0.5 per cell and reports the first ground above it. Cells 1 to
// 9 are tested singly, then every third cell from 10 to 148 with a rise of 1.5. Leaving the grid
// counts as lit.
int32_t sunblocked(int32_t x, float h, int32_t z) {
  x = std::clamp(x, 0, terrw - 1);
  z = std::clamp(z, 0, terrd - 1);
  const int32_t dir = sunside >= 0 ? 1 : -1;
  float level = h - 0.25f;
  for (int32_t i = 1; i <= 148;) {
    const int32_t zz = z + dir * i;
    if (zz < 0 || zz >= terrd) return 0;
    level += i < 10 ? 0.5f : 1.5f;
    if (terrheights[x][zz] > level) return 1;
    i += i < 10 ? 1 : 3;
  }
  return 0;
}

void getterrcol(int32_t kind, float m, int32_t x, int32_t z, int32_t* r, int32_t* g, int32_t* b, float* shadow) {
  x = std::clamp(x, 0, terrw - 1);
  z = std::clamp(z, 0, terrd - 1);
  const float h = terrheights[x][z], s = terrslope(x, z);
  const float r1 = static_cast<float>(crndf()), r2 = static_cast<float>(crndf());
  // Snow needs a >= 1: with a middle draw, flat ground turns white at h = m, but a slope of 0.1
  // needs h = 1.2 m. m must not be 0.
  const float a = h / m - 2 * s + (r1 - 0.5f) * 0.1f;
  // Below 1 the ground is bare. With a middle draw a slope of 0.2 gives 0.85 at h >= m / 2, while
  // m = 20 and h = 0 add 0.2 and give 1.05, so low ground stays green on steeper slopes.
  const float c = (r2 - 0.5f) * 0.1f + 1.25f - 2 * s + std::max(m / 2 - h, 0.0f) * 0.02f;
  rgbrow col;
  auto vary = [&](float amount) {
    if (crndf() < varychance) {
      col.r += static_cast<int32_t>((crndf() - 0.5) * amount);
      col.g += static_cast<int32_t>((crndf() - 0.5) * amount);
      col.b += static_cast<int32_t>((crndf() - 0.5) * amount);
    }
  };
  if (kind == tk_waste) {
    // The extra crndf is drawn only when c >= 1 and there is no snow, so the number of draws
    // differs from point to point.
    col = a >= 1 ? c_snow : (c >= 1 && crndf() < sandchance) ? c_wastesand : c_wasteearth;
  } else if (kind == tk_sea) {
    col = s < 0.5f ? c_seasand : c_searock;
    vary(seavary);
  } else if (kind == tk_water) {
    col = c_water;
    vary(watervary);
  } else {
    col = a >= 1 ? c_snow : c < 1 ? c_earth : c_grass;
  }
  *r = col.r;
  *g = col.g;
  *b = col.b;
  *shadow = 0;
  // The share of light taken away: a half when a point 0.5 higher is hidden too, a quarter at the
  // shadow's edge.
  if (sunblocked(x, h, z)) *shadow = sunblocked(x, h + 0.5f, z) ? 0.5f : 0.25f;
}

void setterrcol(int32_t x, int32_t z, int32_t r, int32_t g, int32_t b) {
  if (!onterrain(x, z)) return;
  // Colours lie row by row in z, four bytes a point, whereas terrheights is indexed [x][z].
  uint8_t* c = terrcol + (static_cast<size_t>(z) * terrw + x) * 4;
  c[0] = static_cast<uint8_t>(std::clamp(r * 0.5f, 0.0f, 255.0f));
  c[1] = static_cast<uint8_t>(std::clamp(g * 0.5f, 0.0f, 255.0f));
  c[2] = static_cast<uint8_t>(std::clamp(b * 0.5f, 0.0f, 255.0f));
  c[3] = 255;
}

void colourterrain(float m) {
  for (int32_t z = 0; z < terrd; z++)
    for (int32_t x = 0; x < terrw; x++) {
      int32_t r, g, b;
      float s;
      getterrcol(tk_plain, m, x, z, &r, &g, &b, &s);
      // Shadow is applied before the halving: a grass red of 101 in half shadow becomes 50 and is
      // stored as 25.
      setterrcol(x, z, static_cast<int32_t>(r * (1 - s)), static_cast<int32_t>(g * (1 - s)),
                 static_cast<int32_t>(b * (1 - s)));
    }
}

int32_t loadterrcol(const char* path) {
  uint8_t* file = static_cast<uint8_t*>(myloadmalloc(path));
  const int32_t len = loadedsize;
  int w = 0, h = 0, start, bu;
  std::vector<uint8_t> px;
  if (tgainfo(file, len, &w, &h, &start, &bu) >= 0) {
    px.resize(static_cast<size_t>(w) * h * 4);  // sized from the image header
    if (tga2rgba32(file, len, px.data(), 0, &w, &h) < 0) px.clear();
  }
  myfree(file);
  // A refused image returns 0 before any point is touched, so the old colours remain.
  if (px.empty()) return 0;
  dbgprint("Creating Terrain %d %d\n", w, h);
  for (int32_t z = 0; z < terrd; z++)
    for (int32_t x = 0; x < terrw; x++) {
      if (x < w && z < h) {
        const uint8_t* p = &px[(static_cast<size_t>(z) * w + x) * 4];
        setterrcol(x, z, p[0], p[1], p[2]);
      } else {
        // Points beyond a smaller image turn blue; a larger image is cropped.
        setterrcol(x, z, 0, 0, 255);
      }
    }
  return 1;
}

void paintcell(int32_t x, int32_t z, float r, float g, float b) {
  if (!onterrain(x, z)) return;
  uint8_t* c = terrcol + (static_cast<size_t>(z) * terrw + x) * 4;
  c[0] = static_cast<uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255);
  c[1] = static_cast<uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255);
  c[2] = static_cast<uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255);
  c[3] = 255;
}

void markterr(int32_t x, int32_t z, float r, float g, float b) {
  // A full list refuses the paint as well, so no mark is painted that undoterrmarks could not take
  // back.
  if (!onterrain(x, z) || hterrmark + 1 >= maxterrmarks) return;
  terrmark& k = terrmarks[++hterrmark];
  const uint8_t* c = terrcol + (static_cast<size_t>(z) * terrw + x) * 4;
  k = terrmark{static_cast<int16_t>(x), static_cast<int16_t>(z), c[0], c[1], c[2]};
  paintcell(x, z, r, g, b);
}

void undoterrmarks() {
  // Newest first matters when a point was marked twice: the later entry holds the first mark's
  // colour, the earlier one the original, which must be written last.
  for (int32_t i = hterrmark; i >= 0; i--) {
    const terrmark& k = terrmarks[i];
    if (!onterrain(k.x, k.z)) continue;
    uint8_t* c = terrcol + (static_cast<size_t>(k.z) * terrw + k.x) * 4;
    c[0] = k.r;
    c[1] = k.g;
    c[2] = k.b;
  }
  hterrmark = -1;
}

void clearterrainmarks() { hterrmark = -1; }
