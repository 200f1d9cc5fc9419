// The battle maps, made by code and written as map files.
#include "battle/mapgen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/files.h"
#include "core/recio.h"

#include "battle/battlemap.h"
#include "battle/terrain.h"

const char* const battlemapfiles[nbattlemaps] = {
    "sea.v3m",    "kelpfort.v3m", "kelpcit.v3m", "maus.v3m",  "watchtow.v3m", "wiztower.v3m",
    "hillfort.v3m", "fortcity.v3m", "citadel.v3m", "darkcit.v3m", "castle.v3m",   "arena.v3m",
    "mount.v3m",  "crater.v3m",   "swamp.v3m",   "plains.v3m"};

const char* mapfilename(int32_t n) {
  if (n == map_campfire) return "campfire.v3m";
  return n >= 0 && n < nbattlemaps ? battlemapfiles[n] : nullptr;
}

namespace {

// Ground kinds: colours and how hilly the ground is.
enum ground { gr_sea, gr_grass, gr_rock, gr_marsh, gr_sand, gr_dark };

struct seg {
  int16_t x0, z0, x1, z1;  // a straight wall from (x0, z0) to (x1, z1), centre relative
};
struct pt {
  int16_t x, z;
};

// One map: its ground, hills, obstacles and walls with their towers.
struct mapspec {
  ground gr;
  float hills;         // height amplitude
  int32_t rockseed;    // scatter of single rocks, 0 none
  int32_t rocks;       // how many
  const seg* walls;
  int32_t nwalls;
  const pt* towers;
  int32_t ntowers;
  int32_t crater;      // ring of rocks around the centre
  int32_t pools;       // marshy pools (colour marks, some impassable)
};

// Walls stand on the defender's (right) half, in front of its line; gates
// are the gaps between segments.
const seg kelpfortw[] = {{8, -8, 8, -2}, {8, 2, 8, 8}};
const pt kelpfortt[] = {{8, -8}, {8, 8}, {8, -2}, {8, 2}};
const seg kelpcitw[] = {{7, -11, 7, -2}, {7, 2, 7, 11}, {7, -11, 13, -11}, {7, 11, 13, 11}};
const pt kelpcitt[] = {{7, -11}, {7, 11}, {7, -2}, {7, 2}, {13, -11}, {13, 11}};
const seg mausw[] = {{9, -6, 9, -2}, {9, 2, 9, 6}};
const pt maust[] = {{9, -6}, {9, 6}};
const seg watchtoww[] = {{9, -1, 10, 1}};
const pt watchtowt[] = {{9, 0}, {10, 0}};
const seg wiztowerw[] = {{9, -3, 9, -1}, {9, 1, 9, 3}, {9, -3, 13, -3}, {9, 3, 13, 3}};
const pt wiztowert[] = {{9, -3}, {9, 3}, {13, -3}, {13, 3}};
const seg hillfortw[] = {{8, -9, 8, -2}, {8, 2, 8, 9}, {8, -9, 12, -12}, {8, 9, 12, 12}};
const pt hillfortt[] = {{8, -9}, {8, 9}, {8, -2}, {8, 2}};
const seg fortcityw[] = {{7, -12, 7, -3}, {7, 3, 7, 12}, {7, -12, 14, -12}, {7, 12, 14, 12}};
const pt fortcityt[] = {{7, -12}, {7, 12}, {7, -3}, {7, 3}, {7, -7}, {7, 7}, {14, -12}, {14, 12}};
const seg citadelw[] = {{6, -12, 6, -2}, {6, 2, 6, 12}, {6, -12, 14, -12}, {6, 12, 14, 12},
                        {11, -5, 11, 5}};
const pt citadelt[] = {{6, -12}, {6, 12}, {6, -2}, {6, 2}, {6, -7}, {6, 7},
                       {14, -12}, {14, 12}, {11, -5}, {11, 5}};
const seg darkcitw[] = {{7, -12, 7, -2}, {7, 2, 7, 12}, {7, -12, 13, -12}, {7, 12, 13, 12}};
const pt darkcitt[] = {{7, -12}, {7, 12}, {7, -2}, {7, 2}, {7, -7}, {7, 7}, {13, -12}, {13, 12}};
const seg castlew[] = {{8, -10, 8, -2}, {8, 2, 8, 10}, {8, -10, 13, -10}, {8, 10, 13, 10}};
const pt castlet[] = {{8, -10}, {8, 10}, {8, -2}, {8, 2}, {13, -10}, {13, 10}};

#define W(a) a, static_cast<int32_t>(sizeof(a) / sizeof(a[0]))
const mapspec specs[map_plains + 1] = {
    // ground     hills rockseed rocks  walls            towers           crater pools
    {gr_sea,      1.0f, 0,   0,  nullptr, 0,       nullptr, 0,       0, 0},  // sea
    {gr_sea,      1.0f, 0,   0,  W(kelpfortw),     W(kelpfortt),     0, 0},  // kelpfort
    {gr_sea,      1.0f, 0,   0,  W(kelpcitw),      W(kelpcitt),      0, 0},  // kelpcit
    {gr_grass,    1.5f, 11,  4,  W(mausw),         W(maust),         0, 0},  // maus
    {gr_grass,    1.5f, 12,  6,  W(watchtoww),     W(watchtowt),     0, 0},  // watchtow
    {gr_grass,    2.0f, 13,  5,  W(wiztowerw),     W(wiztowert),     0, 0},  // wiztower
    {gr_rock,     4.0f, 14,  8,  W(hillfortw),     W(hillfortt),     0, 0},  // hillfort
    {gr_grass,    1.0f, 15,  3,  W(fortcityw),     W(fortcityt),     0, 0},  // fortcity
    {gr_rock,     2.0f, 16,  4,  W(citadelw),      W(citadelt),      0, 0},  // citadel
    {gr_dark,     2.0f, 17,  6,  W(darkcitw),      W(darkcitt),      0, 0},  // darkcit
    {gr_grass,    1.5f, 18,  5,  W(castlew),       W(castlet),       0, 0},  // castle
    {gr_sand,     0.0f, 0,   0,  nullptr, 0,       nullptr, 0,       0, 0},  // arena
    {gr_rock,     6.0f, 19, 18,  nullptr, 0,       nullptr, 0,       0, 0},  // mount
    {gr_rock,     3.0f, 20,  8,  nullptr, 0,       nullptr, 0,       1, 0},  // crater
    {gr_marsh,    0.5f, 21,  2,  nullptr, 0,       nullptr, 0,       0, 1},  // swamp
    {gr_grass,    1.5f, 22,  7,  nullptr, 0,       nullptr, 0,       0, 0},  // plains
};
#undef W

// A fixed integer hash: the maps must come out the same on every build.
uint32_t hash3(int32_t a, int32_t b, int32_t c) {
  uint32_t h = static_cast<uint32_t>(a) * 0x8da6b343u ^ static_cast<uint32_t>(b) * 0xd8163841u ^
               static_cast<uint32_t>(c) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// A lattice value in 0..1.
float lattice(int32_t x, int32_t z, int32_t seed) {
  return static_cast<float>(hash3(x, z, seed) & 0xffff) / 65535.0f;
}

// Smooth value noise with cells of size cell.
float noise(float x, float z, int32_t cell, int32_t seed) {
  const float fx = x / cell, fz = z / cell;
  const int32_t ix = static_cast<int32_t>(std::floor(fx)), iz = static_cast<int32_t>(std::floor(fz));
  float tx = fx - ix, tz = fz - iz;
  tx = tx * tx * (3 - 2 * tx);
  tz = tz * tz * (3 - 2 * tz);
  const float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
  const float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
  return (a * (1 - tx) + b * tx) * (1 - tz) + (c * (1 - tx) + d * tx) * tz;
}

// The RGBA colour of a ground kind at a shade of 0..1.
void groundcolour(ground g, float shade, uint8_t* c) {
  static const uint8_t base[6][3] = {{40, 70, 140}, {70, 130, 50}, {120, 115, 105},
                                     {85, 95, 55},  {190, 170, 120}, {60, 55, 60}};
  for (int i = 0; i < 3; i++) {
    const float v = base[g][i] * (0.8f + 0.4f * shade);
    c[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
  c[3] = 255;
}

// Cell flags added, nothing outside the terrain.
void setcell(int32_t x, int32_t z, uint16_t bits) {
  if (x < 0 || z < 0 || x >= terrw || z >= terrd) return;
  cellflags[x][z] |= bits;
}

// A wall: obstacle cells along the segment, raised ground.
void wall(const seg& s) {
  const int32_t n = std::max(std::abs(s.x1 - s.x0), std::abs(s.z1 - s.z0));
  for (int32_t i = 0; i <= n; i++) {
    const int32_t x = genmapcx + s.x0 + (n ? (s.x1 - s.x0) * i / n : 0);
    const int32_t z = genmapcz + s.z0 + (n ? (s.z1 - s.z0) * i / n : 0);
    setcell(x, z, cell_obstacle);
    if (x >= 0 && z >= 0 && x < terrw && z < terrd) terrheights[x][z] += 3.0f;
  }
}

// Object record fields as the display reads them.
constexpr int32_t so_x = 0, so_y = 1, so_z = 2, so_yaw = 3, so_bright = 4, so_scale = 5;
// Fort models of the model file.
constexpr int16_t fm_wall = 4, fm_gate = 6, fm_tower = 7;
constexpr float wallpiece = 4.0f;   // a wall model's length
constexpr float gatewidth = 4.4f;   // a gatehouse's width
constexpr int32_t gatemin = 3, gatemax = 6;  // a gap between wall ends that holds a gate

// Appends an object: model, position, yaw in degrees and scale, at full
// brightness.
void putobj(int16_t model, float x, float y, float z, float yaw, float scale) {
  if (highststatobj + 1 >= maxstatobjs) return;
  statobj_t& o = statobj[++highststatobj];
  o.v[so_x] = x;
  o.v[so_y] = y;
  o.v[so_z] = z;
  o.v[so_yaw] = yaw;
  o.v[so_bright] = 1.0f;
  o.v[so_scale] = scale;
  o.first = -1;
  o.type = model;
}

// One fort object on the current ground.
statobj_t fortobj(int16_t model, float x, float z, float yaw, float scale) {
  statobj_t o{};
  o.v[so_x] = x;
  o.v[so_y] = terrheight(x, z);
  o.v[so_z] = z;
  o.v[so_yaw] = yaw;
  o.v[so_bright] = 1.0f;
  o.v[so_scale] = scale;
  o.first = -1;
  o.type = model;
  return o;
}

// The fort's walls in pieces along each segment, its towers, and a gate in
// each short gap between two wall ends on one line.
std::vector<statobj_t> fortobjects(const mapspec& m) {
  std::vector<statobj_t> out;
  for (int32_t i = 0; i < m.nwalls; i++) {
    const seg& s = m.walls[i];
    const float dx = static_cast<float>(s.x1 - s.x0), dz = static_cast<float>(s.z1 - s.z0);
    const float len = std::hypot(dx, dz);
    const int32_t pieces = std::max(1, static_cast<int32_t>(std::ceil(len / wallpiece)));
    const float yaw = static_cast<float>(std::atan2(-dz, dx) * 180 / 3.141592653589793);
    for (int32_t k = 0; k < pieces; k++) {
      const float t = (k + 0.5f) / pieces;
      out.push_back(fortobj(fm_wall, genmapcx + s.x0 + dx * t, genmapcz + s.z0 + dz * t, yaw, 1.0f));
    }
  }
  for (int32_t i = 0; i < m.nwalls; i++)
    for (int32_t j = i + 1; j < m.nwalls; j++) {
      const seg &a = m.walls[i], &b = m.walls[j];
      // Two walls on one line along z (or x): the gap between their facing ends.
      const int alongz = a.x0 == a.x1 && b.x0 == b.x1 && a.x0 == b.x0;
      const int alongx = a.z0 == a.z1 && b.z0 == b.z1 && a.z0 == b.z0;
      if (!alongz && !alongx) continue;
      const int32_t alo = alongz ? std::min(a.z0, a.z1) : std::min(a.x0, a.x1);
      const int32_t ahi = alongz ? std::max(a.z0, a.z1) : std::max(a.x0, a.x1);
      const int32_t blo = alongz ? std::min(b.z0, b.z1) : std::min(b.x0, b.x1);
      const int32_t bhi = alongz ? std::max(b.z0, b.z1) : std::max(b.x0, b.x1);
      const int32_t from = std::min(ahi, bhi), to = std::max(alo, blo), gap = to - from;
      if (gap < gatemin || gap > gatemax) continue;
      const float mid = (from + to) / 2.0f, scale = std::min(1.0f, (gap - 1) / gatewidth);
      if (alongz) out.push_back(fortobj(fm_gate, static_cast<float>(genmapcx + a.x0), genmapcz + mid, 90, scale));
      else out.push_back(fortobj(fm_gate, genmapcx + mid, static_cast<float>(genmapcz + a.z0), 0, scale));
    }
  for (int32_t i = 0; i < m.ntowers; i++)
    out.push_back(fortobj(fm_tower, static_cast<float>(genmapcx + m.towers[i].x),
                          static_cast<float>(genmapcz + m.towers[i].z), 0, 1.0f));
  return out;
}

// Builds map n into the terrain, the cell flags and the scenery table.
void buildmap(int32_t n) {
  const mapspec& m = specs[n];
  terrw = genmapw;
  terrd = genmapd;
  LHF();
  std::memset(cellflags, 0, sizeof cellflags);
  for (int32_t x = 0; x < terrw; x++)
    for (int32_t z = 0; z < terrd; z++) {
      const float h = m.hills * (noise(x, z, 16, n) * 2.0f + noise(x, z, 5, n + 50) * 0.5f);
      terrheights[x][z] = m.gr == gr_sea ? h - 4.0f : h;
    }
  // Rocks scattered around the centre, where every field size sees some.
  for (int32_t r = 0; r < m.rocks; r++) {
    const int32_t dx = static_cast<int32_t>(hash3(m.rockseed, r, 1) % 25) - 12;
    const int32_t dz = static_cast<int32_t>(hash3(m.rockseed, r, 2) % 21) - 10;
    const int32_t len = 1 + static_cast<int32_t>(hash3(m.rockseed, r, 3) % 3);
    for (int32_t i = 0; i < len; i++) {
      setcell(genmapcx + dx, genmapcz + dz + i, cell_obstacle);
      terrheights[genmapcx + dx][genmapcz + dz + i] += 1.5f;
    }
  }
  if (m.crater) {
    for (int32_t a = 0; a < 64; a++) {
      if (a % 16 < 3) continue;  // four ways in
      const double t = a * 6.283185307179586 / 64;
      const int32_t x = genmapcx + static_cast<int32_t>(std::lround(9 * std::cos(t)));
      const int32_t z = genmapcz + static_cast<int32_t>(std::lround(8 * std::sin(t)));
      setcell(x, z, cell_obstacle | cell_bright);
    }
  }
  if (m.pools) {
    for (int32_t x = 0; x < terrw; x++)
      for (int32_t z = 0; z < terrd; z++) {
        const float v = noise(x, z, 6, n + 90);
        if (v > 0.72f) setcell(x, z, cell_ground4);
        if (v > 0.86f) setcell(x, z, cell_obstacle);
      }
  }
  // The fort's models stand on the ground as it was before the walls rose.
  std::vector<statobj_t> fort = fortobjects(m);
  for (int32_t i = 0; i < m.nwalls; i++) wall(m.walls[i]);
  for (int32_t i = 0; i < m.ntowers && i < 10; i++)
    setcell(genmapcx + m.towers[i].x, genmapcz + m.towers[i].z, cell_tower);
  for (int32_t x = 0; x < terrw; x++)
    for (int32_t z = 0; z < terrd; z++) {
      uint8_t* c = terrcol + (static_cast<size_t>(z) * terrw + x) * 4;
      groundcolour(m.gr, noise(x, z, 4, n + 7), c);
      if (cellflags[x][z] & cell_obstacle) c[0] = c[1] = c[2] = 90;
    }
  // Scenery: bushes and stones beside the field, then the fort.
  highststatobj = -1;
  if (m.gr != gr_sand) {
    for (int32_t k = 0; k < 24; k++) {
      const float x = static_cast<float>(hash3(n, k, 11) % genmapw);
      const float z = static_cast<float>(hash3(n, k, 12) % genmapd);
      const float yaw = static_cast<float>(hash3(n, k, 13) % 360);
      const int16_t type = static_cast<int16_t>(hash3(n, k, 14) % 4);
      putobj(type, x, terrheights[static_cast<int32_t>(x)][static_cast<int32_t>(z)], z, yaw, 1.0f);
    }
  }
  for (const statobj_t& o : fort)
    putobj(o.type, o.v[so_x], o.v[so_y], o.v[so_z], o.v[so_yaw], o.v[so_scale]);
}

// The campfire's objects: model, x and z from the fire, yaw, scale.
struct campobj {
  int16_t model;
  float dx, dz, yaw, scale;
};
constexpr int16_t cm_stump = 2, cm_pine = 5, cm_tent = 8, cm_fire = 9, cm_oak = 11, cm_birch = 12, cm_boulder = 0;
const campobj campobjs[] = {
    {cm_fire, 0, 0, 0, 1.0f},        {cm_tent, -4.5f, 3.0f, 30, 1.1f}, {cm_tent, 3.5f, 5.0f, -20, 1.0f},
    {cm_tent, 5.5f, -3.5f, 80, 1.0f}, {cm_stump, -1.6f, -1.2f, 0, 0.8f}, {cm_stump, 1.7f, 1.0f, 40, 0.7f},
    {cm_stump, -1.2f, 1.7f, 90, 0.75f}, {cm_boulder, -7.0f, -4.0f, 15, 0.8f}, {cm_boulder, 8.0f, 6.0f, 70, 0.6f},
};

// Height of the campfire terrain: a flat clearing rising to wooded hills.
float campheight(int32_t x, int32_t z) {
  const float d = std::hypot(static_cast<float>(x - campfirex), static_cast<float>(z - campfirez));
  const float rise = std::max(d - 12.0f, 0.0f) * 0.08f;
  return 8.0f + noise(x, z, 14, 161) * 1.5f + rise * (0.6f + noise(x, z, 30, 162));
}

// The campfire backdrop into the terrain, the cell flags and the scenery.
void buildcampfire() {
  terrw = campfirew;
  terrd = campfired;
  LHF();
  std::memset(cellflags, 0, sizeof cellflags);
  for (int32_t x = 0; x < terrw; x++)
    for (int32_t z = 0; z < terrd; z++) terrheights[x][z] = campheight(x, z);
  // Stored colours are drawn lit, so they are kept at half intensity.
  for (int32_t x = 0; x < terrw; x++)
    for (int32_t z = 0; z < terrd; z++) {
      uint8_t* c = terrcol + (static_cast<size_t>(z) * terrw + x) * 4;
      const float d = std::hypot(static_cast<float>(x - campfirex), static_cast<float>(z - campfirez));
      const float n = noise(x, z, 3, 163), trodden = std::clamp(1 - d / 6, 0.0f, 1.0f);
      c[0] = static_cast<uint8_t>((45 + 20 * n) * (1 - trodden) + 60 * trodden);
      c[1] = static_cast<uint8_t>((58 + 22 * n) * (1 - trodden) + 48 * trodden);
      c[2] = static_cast<uint8_t>((26 + 10 * n) * (1 - trodden) + 35 * trodden);
      c[3] = 255;
    }
  highststatobj = -1;
  auto put = [](int16_t model, float x, float z, float yaw, float scale) {
    putobj(model, x, terrheights[static_cast<int32_t>(x)][static_cast<int32_t>(z)], z, yaw, scale);
  };
  for (const campobj& o : campobjs) put(o.model, campfirex + o.dx, campfirez + o.dz, o.yaw, o.scale);
  // A ring of trees around the clearing, thicker farther out.
  for (int32_t k = 0; k < 420; k++) {
    const float a = (hash3(k, 1, 170) % 6283) / 1000.0f;
    const float r = 13 + (hash3(k, 2, 170) % 7000) / 100.0f;
    const float x = campfirex + std::cos(a) * r, z = campfirez + std::sin(a) * r;
    if (x < 1 || z < 1 || x >= terrw - 1 || z >= terrd - 1) continue;
    const int16_t kinds[3] = {cm_pine, cm_oak, cm_birch};
    put(kinds[hash3(k, 3, 170) % 3], x, z, static_cast<float>(hash3(k, 4, 170) % 360),
        0.8f + (hash3(k, 5, 170) % 50) / 100.0f);
  }
}

}  // namespace

// Map n built and written under a scratch name, renamed when complete: 1,
// or 0 when it cannot be written.
int32_t writebattlemap(const char* dir, int32_t n) {
  if (!mapfilename(n)) return 0;
  const int32_t cx = n == map_campfire ? campfirex : genmapcx, cz = n == map_campfire ? campfirez : genmapcz;
  if (n == map_campfire) buildcampfire();
  else buildmap(n);
  char path[2200];
  snprintf(path, sizeof path, "%s/%s", dir, mapfilename(n));
  // Written under a temporary name of its own and renamed when complete.
  FILE* f = openforkeeps(path);
  if (!f) return 0;
  writeterrain(f);
  fputint(battlemapmagic, f);
  fputint(1, f);
  fputint(cx, f);
  fputint(cz, f);
  fputint(1, f);
  fputint(highststatobj, f);
  for (int32_t k = 0; k <= highststatobj; k++) {
    for (int32_t i = 0; i < 6; i++) fputfloat(statobj[k].v[i], f);
    fputshort(statobj[k].type, f);
  }
  fputint(battlemapcheck, f);
  for (int32_t x = 0; x < terrw; x++)
    for (int32_t z = 0; z < terrd; z++) fputshort(cellflags[x][z], f);
  fputint(battlemapcheck, f);
  if (ferror(f)) {
    abandonkeeps(f);
    return 0;
  }
  return commitkeeps(f);
}

// Every map; the number written.
int32_t writebattlemaps(const char* dir) {
  int32_t n = 0;
  for (int32_t i = 0; i < nbattlemaps; i++) n += writebattlemap(dir, i);
  return n;
}
