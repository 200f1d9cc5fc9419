// Path-finding benchmark: findpath on a 498-land map where every land has
// six neighbours (a hexagonal grid wrapped round both ways), for armies that
// walk, fly, or have so many move points that the flood covers the whole
// map. Prints microseconds per call.
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "host/pathfind.h"

namespace {

constexpr int rows = 6, cols = 83;  // 498 lands
static_assert(rows * cols == 498);

int landat(int r, int c) { return 1 + ((r + rows) % rows) * cols + (c + cols) % cols; }

// The grid: nation 0 owns the first half, every 9th land is sea, and some
// lands are forest, mountain or swamp.
void buildmap() {
  resetgame(1);
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++) {
      const int l = landat(r, c);
      landgeo_t& g = landgeo[l];
      g = {};
      const int nb[6][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {-1, 1}, {1, -1}};
      for (int i = 0; i < 6; i++) g.nbrs[i] = static_cast<int16_t>(landat(r + nb[i][0], c + nb[i][1]));
      g.terrain = l % 9 == 0 ? ter_sea : l % 5 == 0 ? ter_forest : l % 7 == 0 ? ter_mountain : l % 11 == 0 ? ter_swamp : 0;
      land[l].owner = static_cast<int8_t>(c < cols / 2 ? 0 : 1 + l % 3);
    }
  highestland = rows * cols;
}

double nowus() {
  using namespace std::chrono;
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

// Mean microseconds of findpath for nation 0 between random lands.
double timeit(uint32_t mb, int calls, int32_t* reached) {
  seedrnd(12345);
  int32_t ok = 0, hits = 0, sink = 0;
  const double t0 = nowus();
  for (int i = 0; i < calls; i++) {
    const int32_t from = 1 + rnd(highestland), to = 1 + rnd(highestland);
    sink += findpath(0, from, to, mb, &ok);
    hits += ok;
  }
  const double t = nowus() - t0;
  *reached = hits;
  if (sink == -1) std::printf("-");
  return t / calls;
}

// Mean microseconds of findpath toward a land of nation 0 two or three
// steps away: the computer players' usual question.
double timenear(uint32_t mb, int calls) {
  int32_t ok = 0, sink = 0;
  const double t0 = nowus();
  for (int i = 0; i < calls; i++) {
    const int r = i % rows, c = i % (cols / 2 - 3);
    sink += findpath(0, landat(r, c), landat(r + 1, c + 2), mb, &ok);
  }
  const double t = nowus() - t0;
  if (sink == -1) std::printf("-");
  return t / calls;
}

}  // namespace

int main() {
  buildmap();
  struct row {
    const char* what;
    uint32_t mb;
  };
  const row rowsrun[] = {
      {"walker, 1 point", mb_land | 1},
      {"walker, 3 points, forest", mb_land | mb_forest | 3},
      {"flyer, 3 points, sea too", mb_land | mb_sea | mb_fly | 3},
      {"flyer, 255 points (whole map)", mb_land | mb_sea | mb_fly | 255},
  };
  constexpr int calls = 20000;
  std::printf("findpath on %d lands, 6 neighbours each, %d calls per line\n", highestland, calls);
  for (const row& r : rowsrun) {
    int32_t reached = 0;
    const double us = timeit(r.mb, calls, &reached);
    std::printf("  %-32s random pairs %8.2f us/call (%d in reach)   near own land %8.2f us/call\n", r.what,
                us, reached, timenear(r.mb, calls));
  }
  return 0;
}
