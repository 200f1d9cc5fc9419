/*
 * Hosts one or more turns of a game in this process and prints a line for each. The arguments go
 * partly into a local struct and partly straight into program-wide switches; the directory, data
 * and constants are then set up before the turn loop starts. A fatal stop anywhere in that work
 * leaves by exception and becomes the exit code in one place at the end.
 */
#include "tools/vyr2tool/host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/capacity.h"
#include "core/config.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/general.h"
#include "core/options.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tempdir.h"
#include "host/battles.h"
#include "host/host.h"
#include "host/sanity.h"
#include "tools/vyr2tool/gametools.h"

namespace {

struct hostargs {
  const char* game = nullptr;  // SAVEDIR/GAME
  long turns = 1;
  long long seed = -1;         // -1 none
  int level = 0;
  const char* data = nullptr;
};

int hostusage() {
  fprintf(stderr,
          "usage: vyr2tool host SAVEDIR/GAME [--turns N] [--seed S] [-d|-dd] [--statfile]\n"
          "                     [--scoredump] [--comptrn] [--check] [--data DIR]\n");
  return 2;
}

// Returns 1 only when a game was named. A number out of range matches no branch, so "--turns 0"
// falls through to the last else and gives the usage text, as does a second game name.
int parse(int argc, char** argv, hostargs* a) {
  for (int i = 1; i < argc; i++) {
    const char* w = argv[i];
    long long n = 0;
    if (!strcmp(w, "--turns") && i + 1 < argc && wholenumber(argv[i + 1], 1, 100000, &n)) {
      a->turns = (long)n;
      i++;
    } else if (!strcmp(w, "--seed") && i + 1 < argc && wholenumber(argv[i + 1], 0, 2147483647, &n)) {
      a->seed = n;
      i++;
    } else if (!strcmp(w, "--data") && i + 1 < argc) {
      a->data = argv[++i];
    } else if (!strcmp(w, "-d")) {
      a->level = 1;
    } else if (!strcmp(w, "-dd")) {
      a->level = 2;
    } else if (!strcmp(w, "--statfile")) {
      statfile = 1;
    } else if (!strcmp(w, "--scoredump")) {
      scoredump = 1;
    } else if (!strcmp(w, "--comptrn")) {
      comptrn = 1;
    } else if (!strcmp(w, "--check")) {
      worldchecks = 1;
    } else if (w[0] != '-' && !a->game) {
      a->game = w;
    } else {
      return 0;
    }
  }
  return a->game != nullptr;
}

// Hosts the turns; 0, or 1 after a fatal stop's message.
int hostturns(const char* game, const hostargs& a) {
  // A seeded run starts as a new process does: no battle seeds drawn yet,
  // and the C generator (which re-seeding after a battle reads) from S.
  if (a.seed >= 0) {
    std::fill(lastseeds, lastseeds + seedring, 0);
    lastseedpos = 0;
    srand(static_cast<unsigned>(a.seed));
  }
  for (long i = 0; i < a.turns; i++) {
    const int32_t t = worldfileturn(game);
    if (a.seed >= 0) {
      setrndclock(a.seed);
      // The sum is taken in 64 bits and cut to 31, so it cannot overflow or go negative: seed
      // 2147483647 at turn 1 gives 0. Adding the turn gives successive turns different seeds.
      seedrnd((int32_t)((a.seed + t) & 0x7fffffff));
    }
    const auto start = std::chrono::steady_clock::now();
    host(game, t);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    printf("turn %d ms %lld battles %d\n", turnnbr + 1, (long long)ms, battlesfought);
    // Shows each turn's line at once even when stdout is a pipe or a file.
    fflush(stdout);
  }
  // Reached only when every turn was hosted, as a fatal stop skips it.
  return 0;
}

}  // namespace

// vyr2tool host: the turns hosted in this process.
int tool_host(int argc, char** argv) {
  hostargs a;
  // Parsing only ever switches these on, so they must be cleared first.
  statfile = scoredump = comptrn = 0;
  worldchecks = 0;
  if (!parse(argc, argv, &a)) return hostusage();
  setfatalcatch(1);
  try {
    std::string game;
    if (!setgamedir("host", a.game, &game)) return 1;
    usebuiltdata();
    resetgeneral();  // the game's general constants, as the program's start-up sets them
    // snprintf returns the full length wanted, so pathlen or more means the path was cut.
    if (a.data && snprintf(datapath, pathlen, "%s", a.data) >= pathlen) {
      fprintf(stderr, "vyr2tool host: %s\n", toolongtext(a.data));
      return 1;
    }
    dbglevel = a.level;
    textonly = 1;
    superhost = 1;
    general_init();
    const int rc = hostturns(game.c_str(), a);
    cleantemp();
    return rc;
  } catch (const fatal_stop& e) {
    // An empty text marks the end of the game, which counts as success even with turns still to
    // go.
    if (e.what()[0] == 0) {
      printf("game over\n");
      return 0;
    }
    return 1;  // fatal has written its message on stderr
  }
}
