// New-game benchmark: cng with all 17 nations (computer, level 2) on a
// generated 498-province map, from the map choice to the files written.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/config.h"
#include "core/options.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/tempdir.h"
#include "core/textutil.h"
#include "world/epithets.h"
#include "world/mapgen.h"
#include "world/mapfile.h"
#include "world/newgame.h"

// Generates one map, then creates five games on it, each from reset tables and its own seed, and
// prints the best and mean time. Only cng is inside the clock; the reset, the seeding and the
// removal of each saved game are not. A cng failure ends the program with 1.
static double nowms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int main() {
  char dir[] = "/tmp/vyr2_benchnewgame_XXXXXX";
  if (!mkdtemp(dir)) return 1;
  // Called before the two path copies, so the scratch directory replaces whatever it puts in
  // mappath and savepath.
  setpaths();
  snprintf(mappath, pathlen, "%s", dir);
  snprintf(savepath, pathlen, "%s", dir);
  if (!mapgen(498, 49801, dir, "bench")) return fprintf(stderr, "mapgen: %s\n", maperror), 1;
  mystrncpy(newmapfile, "bench.map", mapfilelen);
  textonly = 1;
  general_init();
  const int runs = 5;
  double best = 1e9, sum = 0;
  for (int r = 0; r < runs; r++) {
    resetgame(1);
    for (int32_t k = 0; k < maxplayers; k++) kingdom[k].controller = ctl_computer, kingdom[k].ailevel = 2;
    // Both generators get r + 1, so the runs differ from each other but repeat from one start of
    // the program to the next.
    srand(r + 1);
    seedrnd(r + 1);
    clearepitetgroups();
    const std::string name = "bench" + std::to_string(r);
    const double t = nowms();
    if (cng(name.c_str(), 0) != ng_written) return fprintf(stderr, "cng: %s\n", newgameerror), 1;
    const double ms = nowms() - t;
    best = ms < best ? ms : best;
    sum += ms;
    // rmdir only removes an empty directory, so the file goes first.
    unlink((std::string(dir) + "/" + name + "/ftherlnd").c_str());
    rmdir((std::string(dir) + "/" + name).c_str());
  }
  printf("cng, 17 nations on 498 provinces: best %.1f ms, mean %.1f ms of %d (target under 2000 ms)\n", best,
         sum / runs, runs);
  cleantemp();
  for (const char* f : {"bench.map", "bench.tga"}) unlink((std::string(dir) + "/" + f).c_str());
  rmdir(dir);
  return 0;
}
