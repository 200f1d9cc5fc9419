// Battle benchmark: every built-in scenario fought hidden over several seeds
// (median of 5 unless --seeds N), printing milliseconds per battle and per
// round, the cost per unit-round, and the peak effect sprite, moving sprite
// and unit counts, with the targets beside the figures.
//   bench_battle [--seeds N] [SCENARIO...]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/records.h"
#include "core/runtime.h"
#include "battle/mapgen.h"
#include "battle/scenario.h"
#include "battle/sprites.h"

static double nowms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct scenrow {
  const char* name;
  double target;  // ms per battle, 0 none
};
static const scenrow scens[] = {{"skirmish", 5},  {"archers", 0}, {"dense", 100},
                                {"huge", 0},      {"stalemate", 0}, {"castle", 0},
                                {"rout", 0},      {"mages", 250}, {"stress", 5000}};

// An even number of samples gives the mean of the middle two, so 1, 2, 3, 4 yields 2.5; an empty
// list gives 0. The vector is passed by value, so the sort does not disturb the caller's.
static double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

int main(int argc, char** argv) {
  int seeds = 5;
  std::vector<std::string> only;
  for (int i = 1; i < argc; i++) {
    // The number after --seeds is consumed here; zero, a negative number or text without a leading
    // number becomes 1, so each chosen scenario is fought at least once.
    if (std::strcmp(argv[i], "--seeds") == 0 && i + 1 < argc) seeds = std::max(1, std::atoi(argv[++i]));
    else only.push_back(argv[i]);
  }
  setpaths();
  char tmpl[] = "/tmp/vyr2benchbtlXXXXXX";
  if (!mkdtemp(tmpl)) {
    std::fprintf(stderr, "bench_battle: cannot create a scratch directory\n");
    return 1;
  }
  writebattlemaps(tmpl);
  // The maps were just written to the scratch directory, so datapath is pointed there before any
  // scenario is built.
  std::snprintf(datapath, sizeof datapath, "%s", tmpl);

  std::printf("%-10s %7s %10s %9s %11s %6s %6s %6s  %s\n", "scenario", "rounds", "ms/battle", "ms/round",
              "us/unit-rnd", "sprs", "ms", "units", "target");
  int missed = 0;
  for (const scenrow& sc : scens) {
    if (!only.empty() && std::find(only.begin(), only.end(), sc.name) == only.end()) continue;
    std::vector<double> ms, perround, perunitround, rounds;
    int32_t peakspr = 0, peakmis = 0, peakunits = 0;
    // The scenario is built anew for every seed, and the seeds run from 1 upwards, so a repeated
    // run fights the same list of battles.
    for (int s = 1; s <= seeds; s++) {
      int32_t castle = 0;
      if (!buildscenario(sc.name, &castle)) {
        std::fprintf(stderr, "bench_battle: unknown scenario %s\n", sc.name);
        return 1;
      }
      // The sprite peaks are cleared for each battle, and the largest over all seeds is kept in
      // the row's own variables.
      resetspritepeaks();
      const double t0 = nowms();
      const battleresult r = fightbattle(scenland, scendefender, scenattacker, castle, s);
      // The time is taken before endscenario, so neither set-up nor clearing away is part of the
      // battle's figure.
      const double t = nowms() - t0;
      endscenario();
      const int32_t units = r.start[0] + r.start[1];
      // At least one round is assumed as a divisor, while the rounds column still receives the
      // true number.
      const int32_t rn = std::max(1, r.rounds);
      ms.push_back(t);
      rounds.push_back(r.rounds);
      perround.push_back(t / rn);
      // Microseconds per unit and round: 40 ms over 20 rounds with 100 units gives 1000 x 40 / 20
      // / 100 = 20. The units are those at set-up, so losses during the battle do not change the
      // divisor.
      perunitround.push_back(1000.0 * t / rn / std::max(1, units));
      peakspr = std::max(peakspr, peakbattlespr);
      peakmis = std::max(peakmis, peakms);
      peakunits = std::max(peakunits, std::max(units, highestunit + 1));
    }
    const double m = median(ms);
    char target[48] = "-";
    if (sc.target > 0) {
      // The target is a strict limit: a median equal to it counts as missed.
      const bool ok = m < sc.target;
      if (!ok) missed++;
      std::snprintf(target, sizeof target, "< %.0f ms %s", sc.target, ok ? "ok" : "MISSED");
    }
    std::printf("%-10s %7.0f %10.1f %9.2f %11.3f %6d %6d %6d  %s\n", sc.name, median(rounds), m, median(perround),
                median(perunitround), peakspr, peakmis, peakunits, target);
    std::fflush(stdout);
  }
  // rmdir removes only an empty directory, so the map files have to go first.
  for (const char* f : battlemapfiles) std::remove((std::string(tmpl) + "/" + f).c_str());
  rmdir(tmpl);
  std::printf("(median of %d seeds; sprs/ms: peak effect sprite / moving sprite slots in use; units: both sides "
              "at set-up, or the unit slots in use at the end when more, as with summons)\n",
              seeds);
  // Missed targets are reported but leave the exit status at 0, since timings depend on the
  // machine.
  if (missed) std::printf("%d target(s) missed\n", missed);
  return 0;
}
