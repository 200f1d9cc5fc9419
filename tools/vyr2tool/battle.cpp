// vyr2tool battle: one battle fought hidden, from a scenario or a saved game.
#include "tools/vyr2tool/battle.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/config.h"
#include "core/files.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/tempdir.h"
#include "battle/scenario.h"

// The usage text on stderr; exit code 2.
static int battleusage() {
  fprintf(stderr,
          "usage: vyr2tool battle (--scenario NAME | --game SAVEDIR/GAME --land N) --seed N"
          " [--data DIR] [--replay]\n"
          "scenarios: skirmish archers dense huge stalemate castle rout mages stress\n");
  return 2;
}

// "vyr2tool battle: what: detail" on stderr; exit code 1.
static int battlefail(const char* what, const char* detail) {
  fprintf(stderr, "vyr2tool battle: %s%s%s\n", what, detail && detail[0] ? ": " : "", detail ? detail : "");
  return 1;
}

// A whole decimal number within lo..hi into *out; 0 otherwise.
static int parsenum(const char* s, long lo, long hi, long* out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!s[0] || *end || v < lo || v > hi) return 0;
  *out = v;
  return 1;
}

// The result lines: start and surviving strength per side, winner, rounds
// and the non-zero checksums.
static void printresult(const battleresult& r, int32_t attacker, int32_t defender) {
  printf("start %d %d\n", attacker, r.start[0]);
  printf("start %d %d\n", defender, r.start[1]);
  printf("winner %d\n", r.winner);
  printf("rounds %d\n", r.rounds);
  printf("survivors %d %d\n", attacker, r.survivors[0]);
  printf("survivors %d %d\n", defender, r.survivors[1]);
  for (int32_t i = 0; i < maxbtlchecks; i++)
    if (btlchecks[i] != 0) printf("check %d %u\n", i, static_cast<uint32_t>(btlchecks[i]));
}

namespace {
// The command line of vyr2tool battle.
struct battleargs {
  const char* scen = nullptr;
  const char* game = nullptr;
  const char* data = nullptr;
  long seed = -1, lnr = -1;
  int replay = 0;
};
}  // namespace

// Reads the arguments into *a: 1, or 0 when they do not make a battle.
static int parseargs(int argc, char** argv, battleargs* a) {
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--scenario") == 0 && i + 1 < argc) a->scen = argv[++i];
    else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) a->game = argv[++i];
    else if (std::strcmp(argv[i], "--land") == 0 && i + 1 < argc) {
      if (!parsenum(argv[++i], 0, 499, &a->lnr)) return 0;
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      if (!parsenum(argv[++i], 1, 0x7fffffff, &a->seed)) return 0;
    } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) a->data = argv[++i];
    else if (std::strcmp(argv[i], "--replay") == 0) a->replay = 1;
    else return 0;
  }
  return a->seed >= 1 && (a->scen != nullptr) != (a->game != nullptr) && (a->game != nullptr) == (a->lnr >= 0);
}

// Builds the scenario or loads the saved game and finds the battle's land
// and sides: 0, or the command's exit code after its message.
static int setupbattle(const battleargs& a, int32_t* castle, int32_t* land, int32_t* attacker,
                       int32_t* defender) {
  if (a.scen) {
    if (!buildscenario(a.scen, castle)) {
      fprintf(stderr, "vyr2tool battle: unknown scenario: %s\n", a.scen);
      return battleusage();
    }
    *land = scenland;
    *attacker = scenattacker;
    *defender = scendefender;
    return 0;
  }
  // SAVEDIR/GAME: the game's name is the last part.
  const std::string g = a.game;
  const size_t slash = g.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : g.substr(0, slash));
  const std::string name = slash == std::string::npos ? g : g.substr(slash + 1);
  const char* why = "";
  if (!loadgameworld(dir.c_str(), name.c_str(), &why)) {
    // A world file that did not open says why.
    const std::string detail = openfail[0] ? std::string(why) + " (" + openfail + ")" : why;
    return battlefail(a.game, detail.c_str());
  }
  *land = static_cast<int32_t>(a.lnr);
  if (!gamebattle(*land, defender, attacker))
    return battlefail("no two sides in land", std::to_string(a.lnr).c_str());
  return 0;
}

// Fights the battle with a replay in a scratch directory of this run's own,
// replays it and compares: the exit code (0 when every round agrees). The
// scratch directory is the process's temporary directory, so every way
// out, a fatal stop included, removes it.
static int fightandreplay(int32_t land, int32_t defender, int32_t attacker, int32_t castle, int32_t s) {
  const char* env = getenv("TMPDIR");
  const char* base = env && env[0] ? env : "/tmp";
  if (!createscratchtemp(base, "vyr2btl")) {
    const std::string why = std::string(base) + ": " + strerror(errno);
    endscenario();
    return battlefail("cannot create a scratch directory in", why.c_str());
  }
  const int32_t watcher = attacker < maxplayers ? attacker : (defender < maxplayers ? defender : 0);
  char path[pathlen + 32];
  battleresult r{};
  if (!recordbattle(land, defender, attacker, castle, s, watcher, path, sizeof path, &r)) {
    endscenario();
    const std::string dir = temppath;
    cleantemp();
    return battlefail("cannot write the replay in", dir.c_str());
  }
  printresult(r, attacker, defender);
  battleresult again{};
  const int32_t m = replaybattle(path, &again);
  endscenario();
  cleantemp();
  if (m == -2) return battlefail("cannot read the replay back", path);
  if (m == -1) {
    printf("replay ok\n");
    return 0;
  }
  printf("replay inconsistent %d\n", m);
  return 1;
}

// vyr2tool battle: fights one battle hidden and prints its result lines;
// 0 done, 1 failed or replay inconsistent, 2 usage.
int tool_battle(int argc, char** argv) {
  battleargs a;
  if (!parseargs(argc, argv, &a)) return battleusage();
  setpaths();
  if (a.data && snprintf(datapath, sizeof datapath, "%s", a.data) >= (int)sizeof datapath)
    return battlefail(toolongtext(a.data), nullptr);
  if (!fileexists("%s/plains.v3m", datapath)) return battlefail("no battle maps in", datapath);

  int32_t castle = 0, land = 0, attacker = 0, defender = 0;
  if (const int rc = setupbattle(a, &castle, &land, &attacker, &defender)) return rc;
  const int32_t s = static_cast<int32_t>(a.seed);
  if (a.replay) return fightandreplay(land, defender, attacker, castle, s);
  const battleresult r = fightbattle(land, defender, attacker, castle, s);
  endscenario();
  printresult(r, attacker, defender);
  return 0;
}
