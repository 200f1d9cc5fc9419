// The battle's files benchmark: for a world of about 12,000 units on 498
// lands, what parking the rest of the world costs per battle (tmp_fl
// written, the tables cleared, the forces laid back from the file or from
// the copy kept in memory), and what closing a replay costs with and
// without the sync.
//   bench_parkfiles [--units N] [--runs N]   (best of N runs, 3)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/benchworld.h"
#include "core/config.h"
#include "core/create.h"
#include "core/gamefile.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tempdir.h"

namespace {

constexpr int32_t nations = 16, lands = 498, battlelands = 40;
using namespace benchworld;
constexpr int32_t replays = 80;  // replays closed per run

// 16 nations with a god each and a garrison in every land.
void buildworld(int32_t units) {
  nationsandgods(lands, nations, [](int32_t k) { return k + 1; });
  for (int32_t l = 1; l <= lands; l++) army(land[l].owner, l, units / lands);
}

// One battle's parking in lnr: milliseconds, the forces laid back from the
// file (frommemory 0) or from the copy.
double parkonce(int32_t lnr, int32_t frommemory) {
  char path[pathlen + 16];
  snprintf(path, sizeof path, "%s/tmp_fl", temppath);
  static parkedforces kept;
  const double t0 = nowms();
  FILE* f = fopen(path, "wb");
  if (!f) exit(1);
  sfcopy(lnr, f, frommemory ? &kept : nullptr);
  fclose(f);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp <= 0 || unit[u].lnr != lnr) clearunit(u);
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) clearcom(c);
  int ok;
  if (frommemory) {
    ok = loadforcopy(kept);
  } else {
    f = fopen(path, "rb");
    ok = f && loadfor(f);
    if (f) fclose(f);
  }
  if (!ok) {
    fprintf(stderr, "bench_parkfiles: the parked forces do not lay back\n");
    exit(1);
  }
  return nowms() - t0;
}

// Parking for battles in every lands / battlelands-th land: ms per battle.
double parking(int32_t frommemory) {
  double ms = 0;
  for (int32_t i = 1; i <= battlelands; i++) ms += parkonce(i * (lands / battlelands), frommemory);
  return ms / battlelands;
}

// Replays written and closed (synced or not): ms per replay.
double closing(int32_t synced) {
  deletevcrs();
  const double t0 = nowms();
  for (int32_t i = 0; i < replays; i++) {
    FILE* f = crvcr(i % nations, 1, 1, 2, 0, 1, 0, 0, 1);
    if (!f) exit(1);
    writechecksums(f);
    if (synced)
      closegamefile(f, 0);
    else
      closereplayfile(f);
  }
  const double ms = (nowms() - t0) / replays;
  deletevcrs();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  int32_t units = 12000, runs = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--units") == 0) units = std::max(1000, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  }
  setpaths();
  if (!createscratchtemp("/tmp", "vyr2benchpf")) {
    fprintf(stderr, "bench_parkfiles: cannot create a scratch directory\n");
    return 1;
  }
  buildworld(units);
  int32_t living = 0;
  for (int32_t u = 0; u <= highestunit; u++) living += unit[u].hp > 0;
  printf("units %d, lands %d, %d battles, %d replays\n", living, lands, battlelands, replays);
  // The best of the runs: the others only add other programs' load.
  double file = 1e30, memory = 1e30, synced = 1e30, unsynced = 1e30;
  for (int32_t r = 0; r < runs; r++) {
    file = std::min(file, parking(0));
    memory = std::min(memory, parking(1));
    synced = std::min(synced, closing(1));
    unsynced = std::min(unsynced, closing(0));
  }
  printf("parking, laid back from tmp_fl: %.3f ms per battle\n", file);
  printf("parking, laid back from memory: %.3f ms per battle\n", memory);
  printf("replay written and closed with sync: %.3f ms, without: %.3f ms\n", synced, unsynced);
  cleantemp();
  return 0;
}
