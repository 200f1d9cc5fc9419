// Computer player benchmark: a 498-province game of 16 computer nations
// made with vyr2tool and hosted to turns 1, 50 and 100 with fixed seeds;
// at each, the computer-player phase timed alone on fresh copies of the
// world (median of 5), per nation and per pass group, with the peak unit
// count. Usage: bench_ai [WORKDIR] (vyr2tool is taken from ../tools).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/setup.h"
#include "core/capacity.h"
#include "core/config.h"
#include "core/create.h"
#include "core/gamefile.h"
#include "core/general.h"
#include "core/options.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tempdir.h"
#include "core/turnfiles.h"
#include "host/ai.h"
#include "host/host.h"
#include "host/phases.h"

namespace {

using clk = std::chrono::steady_clock;
constexpr int reps = 5;
// Milliseconds per pass group, summed over the nations of one repetition. Groups are numbered from
// 1 to ait_groups in the report, hence the extra element.
double groupms[ait_groups + 1];
clk::time_point groupstart;
int32_t peakunit = -1;

// Called through ai_grouphook. It charges the time since the last mark to the given group and
// moves the mark to now, so consecutive groups split a nation's turn without gaps. The mark must
// have been set before the nation's first call, which measure does.
void ongroup(int32_t, int32_t group) {
  const clk::time_point now = clk::now();
  groupms[group] += std::chrono::duration<double, std::milli>(now - groupstart).count();
  groupstart = now;
  peakunit = std::max(peakunit, highestunit);
}

int run(const std::string& cmd) {
  const int rc = system((cmd + " > /dev/null").c_str());
  if (rc != 0) fprintf(stderr, "bench_ai: failed: %s\n", cmd.c_str());
  return rc;
}

// Replaces the world in memory with the saved one and takes the turn number from the file header.
// A missing or unreadable world ends the program, since there would be nothing to time.
void loadworld(const char* game) {
  resetgame(1);
  int32_t turn = 0;
  char pass[passlen];
  FILE* f = readfileheader(game, 0, -1, 1, -1, &turn, pass);
  if (!f || !getfather(f)) {
    fprintf(stderr, "bench_ai: no world\n");
    exit(1);
  }
  fclose(f);
  turnnbr = turn;
  unitkiller = battlekill;
  mapmovecheck = mapmove;
}

// Takes its own copy, so sorting leaves the caller's samples in order. The list must not be empty;
// with 5 samples it returns the sorted element at index 2.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The computer-player phase at the world's present turn.
void measure(const char* game) {
  std::vector<double> total;
  std::vector<std::vector<double>> pernation(maxplayers), pergroup(ait_groups + 1);
  for (int r = 0; r < reps; r++) {
    // Loading and seeding come before the clock starts, and both are repeated because ai_turn
    // works on the world in memory. Each repetition thus starts from the same world and the same
    // random sequence.
    loadworld(game);
    seedrnd(77);
    for (double& g : groupms) g = 0;
    // As host_ai: the squad index built once, then every computer nation.
    const clk::time_point start = clk::now();
    {
      // The inner block ends the index's life before the total is taken, so both building it and
      // releasing it count towards the phase.
      sqindexscope squads;
      for (int32_t k = 0; k < maxplayers; k++) {
        if (kingdom[k].controller != ctl_computer) continue;
        const clk::time_point t0 = clk::now();
        // Restarting the mark here keeps the time between two nations out of the first group of
        // the next one.
        groupstart = t0;
        ai_turn(k);
        pernation[k].push_back(std::chrono::duration<double, std::milli>(clk::now() - t0).count());
      }
    }
    total.push_back(std::chrono::duration<double, std::milli>(clk::now() - start).count());
    for (int32_t g = 1; g <= ait_groups; g++) pergroup[g].push_back(groupms[g]);
  }
  printf("turn %d host_ai %.2f ms peak highestunit %d\n", turnnbr, median(total), peakunit);
  printf("  per nation:");
  for (int32_t k = 0; k < maxplayers; k++)
    if (!pernation[k].empty()) printf(" %d:%.2f", k, median(pernation[k]));
  printf("\n  per group:");
  for (int32_t g = 1; g <= ait_groups; g++) printf(" %d:%.2f", g, median(pergroup[g]));
  printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self = argv[0];
  // For argv[0] "build/bench/bench_ai" this gives "build/bench/". Without a slash find_last_of
  // returns npos, which wraps to 0 when 1 is added, so the directory is empty and the tool path is
  // relative to the current directory.
  const std::string dir = self.substr(0, self.find_last_of('/') + 1);
  const std::string tool = dir + "../tools/vyr2tool";
  const std::string work = argc > 1 ? argv[1] : "bench_ai_work";
  // The steps depend on each other in this order, and the first one that fails skips the rest and
  // ends the benchmark.
  if (run("rm -rf " + work + " && mkdir -p " + work + "/maps " + work + "/save") ||
      run(tool + " mapgen --provinces 498 --seed 3 " + work + "/maps/soak") ||
      run(tool + " newgame " + work + "/save soak --map " + work +
          "/maps/soak.map --nations all --ai 2 --seed 9"))
    return 1;
  setfatalcatch(1);
  try {
    usebuiltdata();
    resetgeneral();
    textonly = 1;
    setpaths();
    // Points savepath at the directory the tool writes its game to, so that loadworld finds the
    // same "soak" game.
    snprintf(savepath, pathlen, "%s/save", work.c_str());
    general_init();
    ai_grouphook = ongroup;
    int32_t at = 1;
    // The tool is asked only for the missing turns: none for target 1, then 49 to reach 50, then
    // 50 to reach 100.
    for (int32_t target : {1, 50, 100}) {
      if (target > at &&
          run(tool + " host " + work + "/save/soak --seed 5 --turns " + std::to_string(target - at)))
        return 1;
      at = target;
      measure("soak");
    }
    cleantemp();
  } catch (const fatal_stop& e) {
    fprintf(stderr, "bench_ai: fatal stop: %s\n", e.what());
    return 1;
  }
  return 0;
}
