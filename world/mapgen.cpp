// The world-map generator.
//
// Centres lie one to a cell of a grid (cells drawn at random), each
// province is the region of pixels nearest to its centre, and the borders
// are the pixels beside another region. Neighbours are regions that touch.
#include "world/mapgen.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "art/tga.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/records.h"
#include "core/rnd.h"
#include "world/mapfile.h"
#include "world/mapimage.h"

namespace {

struct rgbcolour {
  uint8_t r, g, b;
};
// None is white and none is distinctly red (see isborder).
constexpr rgbcolour colsea{40, 80, 170}, colplain{110, 160, 80}, colforest{40, 110, 50};
constexpr rgbcolour colmountain{140, 130, 120}, colswamp{90, 110, 90}, colwaste{190, 170, 120};
constexpr rgbcolour colfarm{170, 180, 90}, colborder{200, 30, 30}, colcentre{255, 255, 255};

constexpr int32_t seaminprov = 20;   // smaller maps are all land
constexpr int32_t seashare = 4;      // one province in four is sea
constexpr int32_t starttries = 20;   // start lists drawn; the longest is kept

// One centre: its pixel (row counted from the bottom) and its grid cell.
struct centre {
  int32_t x, y, cell;
};

// The terrain of a land province, drawn.
uint32_t landterrain() {
  const int32_t r = rnd(100);
  uint32_t t = r < 12 ? ter_forest : r < 20 ? ter_mountain : r < 26 ? ter_swamp : r < 32 ? ter_waste : r < 45 ? ter_farm : 0;
  const int32_t size = rnd(10);
  if (size == 0) t |= ter_small;
  if (size == 1) t |= ter_large;
  if (rnd(8) == 0) t |= ter_freshwater;
  return t;
}

rgbcolour terraincolour(uint32_t t) {
  if (t & ter_sea) return colsea;
  if (t & ter_forest) return colforest;
  if (t & ter_mountain) return colmountain;
  if (t & ter_swamp) return colswamp;
  if (t & ter_waste) return colwaste;
  if (t & ter_farm) return colfarm;
  return colplain;
}

int issea(int32_t l) { return (landgeo[l].terrain & ter_sea) != 0; }

// Links a and b both ways when both lists have room.
void link(int32_t a, int32_t b) {
  int32_t na = 0, nb = 0;
  while (na < landnbrs && landgeo[a].nbrs[na]) {
    if (landgeo[a].nbrs[na] == b) return;
    na++;
  }
  while (nb < landnbrs && landgeo[b].nbrs[nb]) nb++;
  if (na >= landnbrs || nb >= landnbrs) return;
  addnbor(a, b);
  addnbor(b, a);
}

// The provinces of one kind (sea or land) reached from l through that kind.
std::vector<int32_t> component(int32_t l, std::vector<int32_t>& mark, int32_t tag) {
  std::vector<int32_t> out{l};
  mark[l] = tag;
  for (size_t i = 0; i < out.size(); i++)
    for (int32_t j = 0; j < landnbrs && landgeo[out[i]].nbrs[j]; j++) {
      const int32_t v = landgeo[out[i]].nbrs[j];
      if (!mark[v] && issea(v) == issea(l)) {
        mark[v] = tag;
        out.push_back(v);
      }
    }
  return out;
}

// Sea grown as one connected region from a random province; land parts cut
// off from the largest land part become sea too.
void placesea(int32_t n) {
  for (int32_t l = 1; l <= n; l++) landgeo[l].terrain = 0;
  if (n < seaminprov) return;
  std::vector<int32_t> frontier{rnd(n) + 1};
  std::vector<char> insea(n + 1, 0);
  int32_t count = 0;
  while (count < n / seashare && !frontier.empty()) {
    const size_t pick = static_cast<size_t>(rnd(static_cast<int32_t>(frontier.size())));
    const int32_t l = frontier[pick];
    frontier[pick] = frontier.back();
    frontier.pop_back();
    if (insea[l]) continue;
    insea[l] = 1;
    landgeo[l].terrain = ter_sea;
    count++;
    for (int32_t j = 0; j < landnbrs && landgeo[l].nbrs[j]; j++)
      if (!insea[landgeo[l].nbrs[j]]) frontier.push_back(landgeo[l].nbrs[j]);
  }
  std::vector<int32_t> mark(n + 1, 0);
  std::vector<std::vector<int32_t>> parts;
  for (int32_t l = 1; l <= n; l++)
    if (!issea(l) && !mark[l]) parts.push_back(component(l, mark, 1));
  size_t biggest = 0;
  for (size_t i = 1; i < parts.size(); i++)
    if (parts[i].size() > parts[biggest].size()) biggest = i;
  for (size_t i = 0; i < parts.size(); i++)
    if (i != biggest)
      for (int32_t l : parts[i]) landgeo[l].terrain = ter_sea;
}

// Marks the provinces within gap-1 steps of l as too close for a start.
void blocknear(int32_t l, std::vector<char>& blocked) {
  std::vector<int32_t> ring{l}, next;
  blocked[l] = 1;
  for (int32_t d = 1; d < mapgenstartgap; d++) {
    next.clear();
    for (int32_t a : ring)
      for (int32_t j = 0; j < landnbrs && landgeo[a].nbrs[j]; j++) {
        const int32_t v = landgeo[a].nbrs[j];
        if (!blocked[v]) {
          blocked[v] = 1;
          next.push_back(v);
        }
      }
    ring.swap(next);
  }
}

// Start provinces at least mapgenstartgap steps apart: up to 15 land and 2
// sea, the longest of a few drawn lists.
int32_t placestarts(int32_t n, int32_t* starts) {
  int32_t best = 0;
  std::vector<int32_t> order(n), got;
  for (int32_t t = 0; t < starttries && best < mapgenlandstarts + mapgenseastarts; t++) {
    for (int32_t i = 0; i < n; i++) order[i] = i + 1;
    for (int32_t i = n - 1; i > 0; i--) std::swap(order[i], order[rnd(i + 1)]);
    std::vector<char> blocked(n + 1, 0);
    got.clear();
    for (int32_t kind = 0; kind < 2; kind++) {
      const int32_t want = kind ? mapgenseastarts : mapgenlandstarts;
      int32_t have = 0;
      for (int32_t i = 0; i < n && have < want; i++) {
        const int32_t l = order[i];
        if (blocked[l] || issea(l) != kind) continue;
        got.push_back(l);
        blocknear(l, blocked);
        have++;
      }
    }
    if (static_cast<int32_t>(got.size()) > best) {
      best = static_cast<int32_t>(got.size());
      std::copy(got.begin(), got.end(), starts);
    }
  }
  return best;
}

}  // namespace

int32_t mapgenbuild(int32_t n, int32_t seed, uint8_t** rgb, int32_t* w, int32_t* h, int32_t* starts,
                    int32_t* nstarts) {
  if (n < 1 || n > mapgenmax) return 0;
  seedrnd(seed);
  const int32_t cols = static_cast<int32_t>(std::ceil(std::sqrt(n * 4.0 / 3.0)));
  const int32_t rows = (n + cols - 1) / cols;
  const int32_t width = cols * mapgencell, height = rows * mapgencell;
  std::vector<int32_t> cells(cols * rows);
  for (int32_t i = 0; i < cols * rows; i++) cells[i] = i;
  for (int32_t i = cols * rows - 1; i > 0; i--) std::swap(cells[i], cells[rnd(i + 1)]);
  std::vector<centre> cs(n);
  for (int32_t i = 0; i < n; i++) {
    const int32_t c = cells[i];
    cs[i] = {c % cols * mapgencell + mapgencell / 4 + rnd(mapgencell / 2),
             c / cols * mapgencell + mapgencell / 4 + rnd(mapgencell / 2), c};
  }
  // provinces are numbered as the image is scanned: bottom row first
  std::sort(cs.begin(), cs.end(), [](const centre& a, const centre& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  std::vector<int32_t> cellprov(cols * rows, 0);
  for (int32_t i = 0; i < n; i++) cellprov[cs[i].cell] = i + 1;
  highestland = n;
  for (int32_t l = 0; l < maxlands; l++) {
    landgeo[l] = landgeo_t{};
    land[l].name[0] = 0;
  }
  landgeo[0].mapx = landgeo[0].mapy = -500;
  for (int32_t i = 0; i < n; i++) {
    landgeo[i + 1].mapx = static_cast<int16_t>(cs[i].x);
    landgeo[i + 1].mapy = static_cast<int16_t>(cs[i].y);
  }

  // each pixel's nearest centre, searched in the cells around it
  std::vector<int16_t> own(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) {
      const int32_t cx = x / mapgencell, cy = y / mapgencell;
      int32_t bestl = 0;
      long bestd = 0;
      for (int32_t r = 2;; r++) {
        for (int32_t gy = std::max(0, cy - r); gy <= std::min(rows - 1, cy + r); gy++)
          for (int32_t gx = std::max(0, cx - r); gx <= std::min(cols - 1, cx + r); gx++) {
            const int32_t l = cellprov[gy * cols + gx];
            if (!l) continue;
            const long dx = x - landgeo[l].mapx, dy = y - landgeo[l].mapy, d = dx * dx + dy * dy;
            if (!bestl || d < bestd || (d == bestd && l < bestl)) {
              bestl = l;
              bestd = d;
            }
          }
        const long reach = static_cast<long>(r) * mapgencell;
        if (bestl && (bestd <= reach * reach || (r >= cols && r >= rows))) break;
      }
      own[static_cast<size_t>(y) * width + x] = static_cast<int16_t>(bestl);
    }
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) {
      const int32_t a = own[static_cast<size_t>(y) * width + x];
      if (x + 1 < width && own[static_cast<size_t>(y) * width + x + 1] != a) link(a, own[static_cast<size_t>(y) * width + x + 1]);
      if (y + 1 < height && own[static_cast<size_t>(y + 1) * width + x] != a) link(a, own[static_cast<size_t>(y + 1) * width + x]);
    }

  placesea(n);
  for (int32_t l = 1; l <= n; l++)
    if (!issea(l)) landgeo[l].terrain = landterrain();
  *nstarts = placestarts(n, starts);

  // the picture, top row first
  uint8_t* out = static_cast<uint8_t*>(mymalloc(width * height * 3));
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) {
      const size_t i = static_cast<size_t>(y) * width + x;
      const int32_t a = own[i];
      const int border = (x > 0 && own[i - 1] != a) || (x + 1 < width && own[i + 1] != a) ||
                         (y > 0 && own[i - width] != a) || (y + 1 < height && own[i + width] != a);
      rgbcolour c = border ? colborder : terraincolour(landgeo[a].terrain);
      if (landgeo[a].mapx == x && landgeo[a].mapy == y) c = colcentre;
      uint8_t* p = out + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  *rgb = out;
  *w = width;
  *h = height;
  return 1;
}

// A 24-bit TGA, top row first, written for keeps. 1, or 0 with maperror.
static int32_t writetga24(const char* path, const uint8_t* rgb, int32_t w, int32_t h) {
  if (savetga24(rgb, w, h, path) == 1) return 1;
  maprefuse("cannot write %s: %s", path, strerror(errno));
  return 0;
}

int32_t mapgen(int32_t n, int32_t seed, const char* dir, const char* name) {
  if (n < 1 || n > mapgenmax) {
    maprefuse("provinces %d outside 1..%d", n, mapgenmax);
    return 0;
  }
  if (!safemapname(name)) {
    maprefuse("map name %s is not a plain file name", name);
    return 0;
  }
  uint8_t* rgb;
  int32_t w, h, starts[mapgenlandstarts + mapgenseastarts], nstarts;
  mapgenbuild(n, seed, &rgb, &w, &h, starts, &nstarts);
  int32_t sea = 0;
  for (int32_t l = 1; l <= n; l++) sea += issea(l);
  snprintf(mapdescr, sizeof mapdescr, "A generated world of %d land and %d sea provinces.", n - sea, sea);
  std::string tail = "\n-- Start provinces\n";
  for (int32_t i = 0; i < nstarts; i++) tail += "#start " + std::to_string(starts[i]) + "\n";
  char tga[maxpath], map[maxpath], image[300];
  snprintf(image, sizeof image, "%s.tga", name);
  const int ok = snprintf(tga, sizeof tga, "%s/%s.tga", dir, name) < static_cast<int>(sizeof tga) &&
                 snprintf(map, sizeof map, "%s/%s.map", dir, name) < static_cast<int>(sizeof map);
  int32_t r = 0;
  if (!ok) {
    maprefuse("path too long: %s", dir);
  } else if (writetga24(tga, rgb, w, h)) {
    const uint8_t savedwrap = gameinfo.wraparound;
    gameinfo.wraparound = 0;
    r = cmfwith(map, image, tail.c_str());
    gameinfo.wraparound = savedwrap;
    if (!r) remove(tga);
  }
  myfree(rgb);
  mapdescr[0] = 0;
  return r;
}
