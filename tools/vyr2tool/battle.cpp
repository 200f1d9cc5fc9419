#include "tools/vyr2tool/battle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/config.h"
#include "core/files.h"
#include "core/records.h"
#include "core/replay.h"
#include "battle/scenario.h"

static int battleusage() {
  fprintf(stderr,
          "usage: vyr2tool battle (--scenario NAME | --game SAVEDIR/GAME --land N) --seed N"
          " [--data DIR] [--replay]\n"
          "scenarios: skirmish archers dense huge stalemate castle rout mages stress\n");
  return 2;
}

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

int tool_battle(int argc, char** argv) {
  const char* scen = nullptr;
  const char* game = nullptr;
  const char* data = nullptr;
  long seed = -1, lnr = -1;
  int replay = 0;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--scenario") == 0 && i + 1 < argc) scen = argv[++i];
    else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) game = argv[++i];
    else if (std::strcmp(argv[i], "--land") == 0 && i + 1 < argc) {
      if (!parsenum(argv[++i], 0, 499, &lnr)) return battleusage();
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      if (!parsenum(argv[++i], 1, 0x7fffffff, &seed)) return battleusage();
    } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
    else if (std::strcmp(argv[i], "--replay") == 0) replay = 1;
    else return battleusage();
  }
  if (seed < 1 || (scen != nullptr) == (game != nullptr) || (game != nullptr) != (lnr >= 0))
    return battleusage();
  setpaths();
  if (data) snprintf(datapath, sizeof datapath, "%s", data);
  if (!fileexists("%s/plains.v3m", datapath)) return battlefail("no battle maps in", datapath);

  int32_t castle = 0, land = 0, attacker = 0, defender = 0;
  if (scen) {
    if (!buildscenario(scen, &castle)) {
      fprintf(stderr, "vyr2tool battle: unknown scenario: %s\n", scen);
      return battleusage();
    }
    land = scenland;
    attacker = scenattacker;
    defender = scendefender;
  } else {
    // SAVEDIR/GAME: the game's name is the last part.
    const std::string g = game;
    const size_t slash = g.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : g.substr(0, slash));
    const std::string name = slash == std::string::npos ? g : g.substr(slash + 1);
    const char* why = "";
    if (!loadgameworld(dir.c_str(), name.c_str(), &why)) return battlefail(game, why);
    land = static_cast<int32_t>(lnr);
    if (!gamebattle(land, &defender, &attacker)) return battlefail("no two sides in land", std::to_string(lnr).c_str());
  }

  const int32_t s = static_cast<int32_t>(seed);
  if (!replay) {
    const battleresult r = fightbattle(land, defender, attacker, castle, s);
    endscenario();
    printresult(r, attacker, defender);
    return 0;
  }

  // The replay goes into a scratch directory of this run's own.
  const char* base = getenv("TMPDIR");
  std::string tmpl = std::string(base && base[0] ? base : "/tmp") + "/vyr2btlXXXXXX";
  if (!mkdtemp(tmpl.data())) {
    endscenario();
    return battlefail("cannot create a scratch directory", tmpl.c_str());
  }
  snprintf(temppath, sizeof temppath, "%s", tmpl.c_str());
  const int32_t watcher = attacker < maxplayers ? attacker : (defender < maxplayers ? defender : 0);
  char path[pathlen + 32];
  battleresult r{};
  if (!recordbattle(land, defender, attacker, castle, s, watcher, path, sizeof path, &r)) {
    endscenario();
    rmdir(tmpl.c_str());
    return battlefail("cannot write the replay in", tmpl.c_str());
  }
  printresult(r, attacker, defender);
  battleresult again{};
  const int32_t m = replaybattle(path, &again);
  endscenario();
  remove(path);
  rmdir(tmpl.c_str());
  if (m == -2) return battlefail("cannot read the replay back", path);
  if (m == -1) {
    printf("replay ok\n");
    return 0;
  }
  printf("replay inconsistent %d\n", m);
  return 1;
}
