// Host battles benchmark: the battles phase of one turn in a world of about
// 30,000 units on 498 lands with 50 lands where two armies meet, printing
// milliseconds per battle and the share of it spent parking the rest of the
// world (the forces written to tmp_fl, the tables cleared and read back),
// and what parking the same bytes in memory instead would cost.
//   bench_hostbattles [--battles N] [--units N] [--runs N]   (best of N runs, 3)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/mapgen.h"
#include "battle/setup.h"
#include "bench/benchworld.h"
#include "core/config.h"
#include "core/create.h"
#include "core/gamefile.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/tempdir.h"
#include "core/turnfiles.h"
#include "host/host.h"
#include "host/phases.h"

namespace {

constexpr int32_t nations = 16, lands = 498;
using namespace benchworld;
constexpr int32_t attackers = 50;  // units of each attacking army

// The world: 16 human nations each with a god, a garrison in every land,
// and an enemy army in every lands / battles-th land.
void buildworld(int32_t battles, int32_t units) {
  nationsandgods(lands, nations, [](int32_t k) { return k == 0 ? nations : k; });
  for (int32_t l = 1; l <= lands; l++) {
    land[l].poptype = 25;
    land[l].population = 800;
  }
  const int32_t every = lands / battles;
  const int32_t garrison = (units - battles * attackers) / lands;
  for (int32_t l = 1; l <= lands; l++) {
    army(land[l].owner, l, garrison);
    if (l % every == 0 && l / every <= battles) army((land[l].owner + 1) % nations, l, attackers);
  }
}

// The world written as a world body and read back, as the host holds it.
void roundtrip(FILE* f) {
  rewind(f);
  resetgame(1);
  setfileversion(gamefileversion);
  if (!getfather(f)) {
    fprintf(stderr, "bench_hostbattles: the world does not read back: %s\n", readfail);
    exit(1);
  }
}

// What parking costs for one battle in lnr: the forces written (to the file
// or to memory), the tables cleared as a battle has them, and read back.
void parkonce(int32_t lnr, int32_t inmemory) {
  char path[pathlen + 16];
  snprintf(path, sizeof path, "%s/tmp_fl", temppath);
  char* bytes = nullptr;
  size_t len = 0;
  FILE* f = inmemory ? open_memstream(&bytes, &len) : fopen(path, "wb");
  if (!f) exit(1);
  sf(lnr, f);
  fclose(f);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp <= 0 || unit[u].lnr != lnr) clearunit(u);
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) clearcom(c);
  f = inmemory ? fmemopen(bytes, len, "rb") : fopen(path, "rb");
  if (!f || !loadfor(f)) exit(1);
  fclose(f);
  free(bytes);
}

// The battles phase on the world read back: its milliseconds; *fought the battles.
double phase(FILE* world, int32_t* fought) {
  roundtrip(world);
  seedrnd(1);
  setrndclock(1);
  deletevcrs();
  battlesfought = 0;
  const double t0 = nowms();
  host_battles();
  *fought = battlesfought;
  return nowms() - t0;
}

// Parking alone for every land the phase fights in: milliseconds per battle.
double parking(FILE* world, int32_t inmemory) {
  roundtrip(world);
  std::vector<int32_t> battlelands;
  for (int32_t l = 1; l <= lands; l++)
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].lnr == l && unit[u].owner != land[l].owner) {
        battlelands.push_back(l);
        break;
      }
  const double t0 = nowms();
  for (int32_t l : battlelands) parkonce(l, inmemory);
  return battlelands.empty() ? 0 : (nowms() - t0) / battlelands.size();
}

}  // namespace

int main(int argc, char** argv) {
  int32_t battles = 50, units = 30000, runs = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--battles") == 0) battles = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--units") == 0) units = std::max(1000, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  }
  setpaths();
  char maps[] = "/tmp/vyr2benchhbXXXXXX";
  if (!mkdtemp(maps) || !createscratchtemp("/tmp", "vyr2benchhbt")) {
    fprintf(stderr, "bench_hostbattles: cannot create a scratch directory\n");
    return 1;
  }
  writebattlemaps(maps);
  snprintf(datapath, sizeof datapath, "%s", maps);
  unitkiller = battlekill;  // as the host installs it

  buildworld(battles, units);
  FILE* world = tmpfile();
  putfather(world);
  roundtrip(world);
  int32_t living = 0;
  for (int32_t u = 0; u <= highestunit; u++) living += unit[u].hp > 0;

  printf("units %d, lands %d, replays written for both sides of every battle\n", living, lands);
  // The best of the runs: the others only add other programs' load.
  int32_t fought = 0;
  double ms = 1e30, park = 1e30, parkmem = 1e30;
  for (int32_t r = 0; r < runs; r++) {
    ms = std::min(ms, phase(world, &fought));
    park = std::min(park, parking(world, 0));
    parkmem = std::min(parkmem, parking(world, 1));
  }
  const double per = fought ? ms / fought : 0;
  printf("battles %d, %.2f ms per battle (best of %d runs)\n", fought, per, runs);
  printf("parking in tmp_fl %.2f ms per battle, %.0f%% of a battle\n", park, per > 0 ? 100.0 * park / per : 0.0);
  printf("parking the same bytes in memory would take %.2f ms\n", parkmem);
  fclose(world);
  cleantemp();
  for (const char* f : battlemapfiles) remove((std::string(maps) + "/" + f).c_str());
  rmdir(maps);
  return 0;
}
