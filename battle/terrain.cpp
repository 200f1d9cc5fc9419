// The battle terrain: heights, the view's vertex arrays and the scenery.
#include "battle/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/memory.h"
#include "core/recio.h"
#include "core/runtime.h"

int32_t terrw = 0, terrd = 0;
int32_t terrwidest = maxterrain, terrdeepest = maxterrain;
float terrheights[maxterrain][maxterrain];
float* terrpos = nullptr;
float* terrtc = nullptr;
float* terrnorm = nullptr;
uint8_t* terrcol = nullptr;
static void* terrblock = nullptr;
constexpr int32_t minterrain = 2;  // grid points per axis

statobj_t statobj[maxstatobjs];
int32_t highststatobj = -1;

static constexpr int32_t statgridn = maxterrain / statgridcell;
static int32_t statgrid[statgridn][statgridn];
static int32_t statnext[maxstatobjs];

// Frees the vertex arrays (positions, texture coordinates, normals and
// colours share one block).
void freeterrarrays() {
  if (terrblock) myfree(terrblock);
  terrblock = nullptr;
  terrpos = terrtc = terrnorm = nullptr;
  terrcol = nullptr;
}

// No terrain. 1.
int32_t initterrain() {
  freeterrarrays();
  terrw = terrd = 0;
  return 1;
}

// The vertex arrays for a terrain of terrw x terrd cells, in one block.
void LHF() {
  terrwidest = std::max(terrwidest, std::clamp(terrw, 0, maxterrain));
  terrdeepest = std::max(terrdeepest, std::clamp(terrd, 0, maxterrain));
  freeterrarrays();
  const size_t n = static_cast<size_t>(terrw) * static_cast<size_t>(terrd);
  if (n == 0) return;
  terrblock = mymalloc(static_cast<int32_t>(n * terrpointbytes));
  fatalif(terrblock == nullptr, "LHF: out of memory");
  auto* p = static_cast<uint8_t*>(terrblock);
  terrpos = reinterpret_cast<float*>(p);
  terrtc = reinterpret_cast<float*>(p + n * 12);
  terrnorm = reinterpret_cast<float*>(p + n * 20);
  terrcol = p + n * 32;
}

// Texture coordinates: eight cells per repeat.
void terruv() {
  for (int32_t z = 0; z < terrd; z++)
    for (int32_t x = 0; x < terrw; x++) {
      const size_t i = static_cast<size_t>(z) * terrw + x;
      terrtc[i * 2] = x / 8.0f;
      terrtc[i * 2 + 1] = z / 8.0f;
    }
}

// Positions and normals of the vertices of a region (clipped to the terrain).
void terrverts(int32_t x0, int32_t z0, int32_t w, int32_t d) {
  if (!terrpos) return;
  x0 = std::max(x0, 0);
  z0 = std::max(z0, 0);
  w = std::min(w, terrw - x0);
  d = std::min(d, terrd - z0);
  for (int32_t z = z0; z < z0 + d; z++)
    for (int32_t x = x0; x < x0 + w; x++) {
      const size_t i = static_cast<size_t>(z) * terrw + x;
      const float h = terrheights[x][z];
      terrpos[i * 3] = static_cast<float>(x);
      terrpos[i * 3 + 1] = h;
      terrpos[i * 3 + 2] = static_cast<float>(z);
      // The last column and row take the slope of the one before.
      const float hx = x + 1 < terrw ? terrheights[x + 1][z] - h : (x > 0 ? h - terrheights[x - 1][z] : 0);
      const float hz = z + 1 < terrd ? terrheights[x][z + 1] - h : (z > 0 ? h - terrheights[x][z - 1] : 0);
      const float len = std::sqrt(hx * hx + 1 + hz * hz);
      terrnorm[i * 3] = -hx / len;
      terrnorm[i * 3 + 1] = 1 / len;
      terrnorm[i * 3 + 2] = -hz / len;
    }
}

// A terrain block: the size, the heights column by column, the colours.
void readterrain(FILE* f) {
  fatalif(f == nullptr, "readterrain: bad file");
  clearrecfail();
  const int32_t w = fgetint(f), d = fgetint(f);
  fatalif(recfail, "readterrain: bad size");
  // Heights interpolate between two points on each axis, so a side of one
  // point is refused like one beyond the table.
  if (w < minterrain || d < minterrain || w > maxterrain || d > maxterrain) {
    dbgprint("readterrain: bad size %d x %d\n", w, d);
    initterrain();
    return;
  }
  static uint8_t row[maxterrain * 4];  // one column of heights, read at once
  for (int32_t x = 0; x < w && !recfail; x++) {
    if (fread(row, 4, static_cast<size_t>(d), f) != static_cast<size_t>(d)) recfail = 1;
    for (int32_t z = 0; z < d && !recfail; z++) {
      const uint8_t* b = row + 4 * z;
      uint32_t v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
      float h;
      std::memcpy(&h, &v, 4);
      terrheights[x][z] = h;
    }
  }
  fatalif(recfail, "readterrain: short file");
  terrw = w;
  terrd = d;
  LHF();
  terruv();
  terrverts(0, 0, terrw, terrd);
  const size_t n = static_cast<size_t>(w) * d * 4;
  fatalif(fread(terrcol, 1, n, f) != n, "readterrain: short file");
}

// The size, the heights and the vertex arrays of the current terrain.
void saveterrain(terrainsnapshot* s) {
  const size_t w = static_cast<size_t>(terrw), d = static_cast<size_t>(terrd);
  s->w = terrw;
  s->d = terrd;
  s->heights.clear();
  for (size_t x = 0; x < w; x++) s->heights.insert(s->heights.end(), terrheights[x], terrheights[x] + d);
  s->block.clear();
  if (terrpos) {
    const auto* p = reinterpret_cast<const uint8_t*>(terrpos);
    s->block.assign(p, p + w * d * terrpointbytes);
  }
}

// The saved terrain back: the heights within its size and the arrays filled
// from the copy, in the current block when it has the size (its guards
// checked), else in one made anew as readterrain makes it.
void restoreterrain(const terrainsnapshot& s) {
  const size_t w = static_cast<size_t>(s.w), d = static_cast<size_t>(s.d);
  for (size_t x = 0; x < w; x++) std::memcpy(terrheights[x], &s.heights[x * d], d * sizeof(float));
  const size_t bytes = w * d * terrpointbytes;
  const bool fits = terrblock && terrw == s.w && terrd == s.d &&
                    static_cast<size_t>(mymemcheck(terrblock)) == bytes;
  terrw = s.w;
  terrd = s.d;
  if (!fits) LHF();
  if (terrpos && s.block.size() == bytes) std::memcpy(terrpos, s.block.data(), bytes);
}

// The terrain block as readterrain reads it.
void writeterrain(FILE* f) {
  fputint(terrw, f);
  fputint(terrd, f);
  for (int32_t x = 0; x < terrw; x++)
    for (int32_t z = 0; z < terrd; z++) {
      uint32_t v;
      std::memcpy(&v, &terrheights[x][z], 4);
      fputint(static_cast<int32_t>(v), f);
    }
  const size_t n = static_cast<size_t>(terrw) * terrd * 4;
  if (n) fwrite(terrcol, 1, n, f);
}

// The lowest and highest height (either out may be null).
void terrminmax(float* low, float* high) {
  float lo = 99999, hi = -99999;
  for (int32_t x = 0; x < terrw; x++)
    for (int32_t z = 0; z < terrd; z++) {
      lo = std::min(lo, terrheights[x][z]);
      hi = std::max(hi, terrheights[x][z]);
    }
  if (low) *low = lo;
  if (high) *high = hi;
}

// The height at (x, z), bilinear between the four grid points around it.
float terrheight(float x, float z) {
  if (terrw < 1 || terrd < 1) return 0;
  x = std::max(x, 0.0f);
  z = std::max(z, 0.0f);
  x = std::min(x, static_cast<float>(std::max(terrw - 2, 0)));
  z = std::min(z, static_cast<float>(std::max(terrd - 2, 0)));
  const int32_t i = static_cast<int32_t>(x), j = static_cast<int32_t>(z);
  const float fx = x - i, fz = z - j;
  const int32_t i1 = std::min(i + 1, terrw - 1), j1 = std::min(j + 1, terrd - 1);
  return terrheights[i][j] * (1 - fx) * (1 - fz) + terrheights[i1][j] * fx * (1 - fz) +
         terrheights[i][j1] * (1 - fx) * fz + terrheights[i1][j1] * fx * fz;
}

// No scenery.
void clearstatobjs() {
  highststatobj = -1;
  regridstatobjs();
}

// The scenery grid cell of a coordinate.
static int32_t statcell(float v) {
  int32_t c = static_cast<int32_t>(std::floor(v)) / statgridcell;
  return std::clamp(c, 0, statgridn - 1);
}

// The scenery grid built afresh from the object table.
void regridstatobjs() {
  for (auto& row : statgrid)
    for (auto& c : row) c = -1;
  // Chained from the highest index down so each cell lists its objects in
  // index order.
  for (int32_t k = std::min(highststatobj, maxstatobjs - 1); k >= 0; k--) {
    const int32_t cx = statcell(statobj[k].v[0]), cz = statcell(statobj[k].v[2]);
    statnext[k] = statgrid[cx][cz];
    statgrid[cx][cz] = k;
  }
}

int32_t firststatobj(float x, float z) { return statgrid[statcell(x)][statcell(z)]; }

// The next object of k's grid cell, -1 at the end.
int32_t nextstatobj(int32_t k) {
  if (k < 0 || k >= maxstatobjs || k > highststatobj) return -1;
  return statnext[k];
}
