// Whole-game host benchmark: a generated map, a new game of computer nations
// at the strongest level and one human nation whose orders never come, and
// 200 turns hosted as vyr2tool host --seed does (files included, no world
// check). Prints "turn T ms M battles B units U" per turn, then per window
// of turns the median and maximum milliseconds and the shares of the
// computer players, the battles and the file writing, and the peak memory.
// Usage: bench_host [PROVINCES NATIONS TURNS]; without arguments two runs:
// 498 provinces with 17 nations, and 150 provinces with 8 nations.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/capacity.h"
#include "core/config.h"
#include "core/gamefile.h"
#include "core/general.h"
#include "core/options.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tempdir.h"
#include "host/battles.h"
#include "host/host.h"
#include "tools/vyr2tool/gametools.h"
#include "tools/vyr2tool/maps.h"
#include "tools/vyr2tool/newgame.h"

namespace {

constexpr int mapseed = 29, gameseed = 7, hostseed = 3;
constexpr int strongest = 4;  // the computer players' highest level
constexpr int human = 8;      // the stale human nation

struct window_t {
  int first, last;
};
constexpr window_t windows[] = {{1, 10}, {50, 60}, {90, 100}, {190, 200}};

struct turnfig {
  int turn;
  double ms, ai, battles, files;
  int nbattles, units;
};

// Runs a tool command in-process with the words given; its exit status.
int runtool(int (*cmd)(int, char**), std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  setfatalcatch(1);
  try {
    return cmd((int)words.size(), argv.data());
  } catch (const fatal_stop&) {
    return 1;
  }
}

int livingunits() {
  int n = 0;
  for (int u = 0; u <= highestunit && u < maxunits; u++) n += unit[u].hp >= 1;
  return n;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The game created in dir: "map" from mapgen, the human's god, the game "bench".
bool creategame(const std::string& dir, int provinces, int nations) {
  const std::string maps = dir + "/maps", save = dir + "/save";
  mkdir(maps.c_str(), 0700);
  mkdir(save.c_str(), 0700);
  if (runtool(tool_mapgen, {"mapgen", "--provinces", std::to_string(provinces), "--seed",
                            std::to_string(mapseed), maps + "/bench"}))
    return false;
  if (runtool(tool_god, {"god", save, std::to_string(human), "--seed", "1"})) return false;
  std::string ai;
  for (int k = 0, n = 0; k < maxplayers && n < nations - 1; k++)
    if (k != human) {
      ai += (n ? "," : "") + std::to_string(k);
      n++;
    }
  return runtool(tool_newgame, {"newgame", save, "bench", "--map", maps + "/bench.map", "--nations",
                                ai, "--human", std::to_string(human), "--ai",
                                std::to_string(strongest), "--seed", std::to_string(gameseed)}) == 0;
}

// Hosts the turns as vyr2tool host --seed does; the figures per turn.
std::vector<turnfig> hostgame(const std::string& dir, int turns) {
  std::vector<turnfig> figs;
  std::string game;
  const std::string arg = dir + "/save/bench";
  if (!setgamedir("bench_host", arg.c_str(), &game)) return figs;
  usebuiltdata();
  resetgeneral();
  dbglevel = 0;
  textonly = 1;
  superhost = 1;
  statfile = scoredump = comptrn = 0;
  general_init();
  std::fill(lastseeds, lastseeds + seedring, 0);
  lastseedpos = 0;
  srand(hostseed);
  setfatalcatch(1);
  auto ms = [](int64_t ns) { return ns / 1e6; };
  for (int i = 0; i < turns; i++) {
    const int t = worldfileturn(game.c_str());
    setrndclock(hostseed);
    seedrnd((hostseed + t) & 0x7fffffff);
    const auto start = std::chrono::steady_clock::now();
    try {
      host(game.c_str(), t);
    } catch (const fatal_stop& e) {
      printf("stopped at turn %d: %s\n", t, e.what()[0] ? e.what() : "game over");
      fflush(stdout);
      break;
    }
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    const turnfig f{turnnbr + 1,          ms(ns),        ms(hosttime.ai), ms(hosttime.battles),
                    ms(hosttime.files), battlesfought, livingunits()};
    printf("turn %d ms %.1f battles %d units %d\n", f.turn, f.ms, f.nbattles, f.units);
    fflush(stdout);
    figs.push_back(f);
  }
  setfatalcatch(0);
  cleantemp();
  return figs;
}

// Median and maximum per window and the shares of its time.
void summary(const std::vector<turnfig>& figs) {
  for (const window_t& w : windows) {
    std::vector<double> v;
    double all = 0, ai = 0, bt = 0, fl = 0;
    int nb = 0;
    double units = 0;
    for (const turnfig& f : figs)
      if (f.turn - 1 >= w.first && f.turn - 1 <= w.last) {
        v.push_back(f.ms);
        all += f.ms, ai += f.ai, bt += f.battles, fl += f.files, nb += f.nbattles, units += f.units;
      }
    if (v.empty()) continue;
    const double pc = all > 0 ? 100 / all : 0;
    units /= (double)v.size();
    printf("turns %d-%d median %.1f max %.1f ms; computer players %.0f%% battles %.0f%% (%d) files %.0f%%;"
           " units %.0f, %.1f ms per 1000\n",
           w.first, w.last, median(v), *std::max_element(v.begin(), v.end()), ai * pc, bt * pc, nb,
           fl * pc, units, units > 0 ? median(v) * 1000 / units : 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  struct run_t {
    int provinces, nations, turns;
  };
  // Each run in a process of its own: the tool commands keep state, and
  // the peak memory is the run's own.
  if (argc != 4) {
    const std::string self = argv[0];
    for (const run_t& r : {run_t{498, 17, 200}, run_t{150, 8, 200}}) {
      const std::string cmd = self + " " + std::to_string(r.provinces) + " " + std::to_string(r.nations) +
                              " " + std::to_string(r.turns);
      fflush(stdout);
      if (system(cmd.c_str())) return 1;
    }
    return 0;
  }
  for (const run_t& r : {run_t{atoi(argv[1]), atoi(argv[2]), atoi(argv[3])}}) {
    char dir[] = "/tmp/bench_host_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    printf("game of %d provinces, %d nations, %d turns\n", r.provinces, r.nations, r.turns);
    if (!creategame(dir, r.provinces, r.nations)) {
      printf("the game could not be made\n");
      return 1;
    }
    const std::vector<turnfig> figs = hostgame(dir, r.turns);
    summary(figs);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    printf("peak memory %ld MB\n", u.ru_maxrss / 1024);
    std::string rm = std::string("rm -rf ") + dir;
    if (system(rm.c_str())) return 1;
  }
  return 0;
}
