/*
 * Plans one computer nation's turn on a saved world and prints what the turn logged, how long it
 * took and how many commanders' orders changed. The arguments are parsed first, then the engine is
 * set up, and only then does planturn load the world into the global game state. That state is
 * shared by all steps: orders are copied out of it before and after ai_turn and compared. The
 * world file is written back only with --write, and a fatal stop during the run becomes exit code
 * 1.
 */
#include "tools/vyr2tool/ai.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/setup.h"
#include "core/capacity.h"
#include "core/config.h"
#include "core/create.h"
#include "core/gamefile.h"
#include "core/general.h"
#include "core/msg.h"
#include "core/options.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/turnfiles.h"
#include "core/tempdir.h"
#include "host/ai.h"
#include "host/host.h"
#include "host/phases.h"
#include "mods/mods.h"
#include "tools/vyr2tool/gametools.h"

namespace {

struct aiargs {
  const char* game = nullptr;
  // parse accepts -1000 to 1000, so a nation out of range gets planturn's own message and exit
  // code 1 instead of the usage text.
  long long nation = -99;  // -99 not given
  // Negative means no seed was given; 0 is a valid seed.
  long long seed = -1;
  int write = 0;
};

int aiusage() {
  fprintf(stderr, "usage: vyr2tool ai SAVEDIR/GAME --nation K [--seed S] [--write]\n");
  return 2;
}

// Returns 1 for a usable command line. An option with a missing or bad value falls through to the
// last branch and fails, as does a second game name.
int parse(int argc, char** argv, aiargs* a) {
  for (int i = 1; i < argc; i++) {
    const char* w = argv[i];
    if (!strcmp(w, "--nation") && i + 1 < argc && wholenumber(argv[i + 1], -1000, 1000, &a->nation)) {
      i++;
    } else if (!strcmp(w, "--seed") && i + 1 < argc && wholenumber(argv[i + 1], 0, 2147483647, &a->seed)) {
      i++;
    } else if (!strcmp(w, "--write")) {
      a->write = 1;
    } else if (w[0] != '-' && !a->game) {
      a->game = w;
    } else {
      return 0;
    }
  }
  return a->game != nullptr && a->nation != -99;
}

// The order fields of every commander, to count the changed ones.
struct orderrow {
  // Five fields of the same 16-bit type leave no padding, which lets planturn compare rows with
  // memcmp. A field of another size could bring in padding bytes that differ by chance.
  int16_t unr, code, a1, a2, a3;
};
std::vector<orderrow> orderrows() {
  std::vector<orderrow> v(maxcoms);
  for (int32_t c = 0; c < maxcoms; c++)
    v[c] = {com[c].unr, com[c].ordercode, com[c].hosta1, com[c].hosta2, com[c].hosta3};
  return v;
}

// The log's length now, 0 when there is none.
long loglength() {
  FILE* f = fopen("log.txt", "rb");
  if (!f) return 0;
  fseek(f, 0, SEEK_END);
  const long n = ftell(f);
  fclose(f);
  return n;
}

// The log from offset from on, copied to standard output.
void printlog(long from) {
  FILE* f = fopen("log.txt", "rb");
  if (!f) return;
  fseek(f, from, SEEK_SET);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) fwrite(buf, 1, n, stdout);
  fclose(f);
}

// Loads the world, plans nation k's turn, prints it; writes back on request.
int planturn(const std::string& game, const aiargs& a) {
  resetgame(1);
  int32_t turn = 0;
  char pass[passlen];
  FILE* f = readfileheader(game.c_str(), 0, -1, 1, -1, &turn, pass);
  if (!f) {
    fprintf(stderr, "vyr2tool ai: %s: no world file that reads\n", a.game);
    return 1;
  }
  // Kept from before the turn is planned, for the header written at the end.
  const int32_t gamenbr = gnumber;
  const int ok = getfather(f);
  fclose(f);
  if (!ok) {
    fprintf(stderr, "vyr2tool ai: %s: damaged world file: %s\n", a.game, readfail);
    return 1;
  }
  const int32_t k = (int32_t)a.nation;
  // Must come before the controller test, which uses k as an index into kingdom.
  if (k < 0 || k >= maxplayers) {
    fprintf(stderr, "vyr2tool ai: nation %d is outside 0..16\n", k);
    return 1;
  }
  if (kingdom[k].controller != ctl_computer) {
    fprintf(stderr, "vyr2tool ai: nation %d is not a computer player\n", k);
    return 1;
  }
  turnnbr = turn;
  unitkiller = battlekill;
  mapmovecheck = mapmove;
  EnableGameInfoMods();
  applymods();
  clearmsgs();
  // Clock and generator are both set from the seed, and before ai_turn. Without --seed neither is
  // touched here.
  if (a.seed >= 0) {
    setrndclock(a.seed);
    seedrnd((int32_t)a.seed);
  }
  // Taken after the mods are applied, so the count covers only what ai_turn changes.
  const std::vector<orderrow> before = orderrows();
  // True for a missing log and for an empty one. Such a log is removed after printing, while one
  // that already had text stays and keeps the new lines.
  const bool newlog = loglength() == 0;
  // The old length marks where this turn's lines begin, so earlier log text is not printed.
  const long from = loglength();
  dbglevel = 2;
  const auto start = std::chrono::steady_clock::now();
  ai_turn(k);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  dbglevel = 0;
  printlog(from);
  if (newlog) remove("log.txt");
  const std::vector<orderrow> after = orderrows();
  int32_t changed = 0;
  // Entries whose unr is negative after the turn are left out, even if their fields changed.
  for (int32_t c = 0; c < maxcoms; c++)
    if (after[c].unr >= 0 && memcmp(&before[c], &after[c], sizeof(orderrow)) != 0) changed++;
  printf("ai %d ms %lld orders %d\n", k, (long long)ms, changed);
  if (a.write) {
    FILE* w = createfileheader(game.c_str(), gamenbr, turnnbr, 1, -1, worldfileword, 0);
    putfather(w);
    closegamefile(w, 0);
  }
  return 0;
}

}  // namespace

// vyr2tool ai: one computer turn on a saved world.
int tool_ai(int argc, char** argv) {
  aiargs a;
  if (!parse(argc, argv, &a)) return aiusage();
  // Has to precede the engine calls in the try block, whose handler turns a fatal_stop into exit
  // code 1.
  setfatalcatch(1);
  try {
    std::string game;
    if (!setgamedir("ai", a.game, &game)) return 1;
    usebuiltdata();
    resetgeneral();
    textonly = 1;
    general_init();
    const int rc = planturn(game, a);
    cleantemp();
    return rc;
  } catch (const fatal_stop&) {
    return 1;
  }
}
