#include "tools/vyr2tool/battle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/config.h"
#include "core/files.h"
#include "core/replay.h"
#include "core/runtime.h"
#include "battle/mapgen.h"
#include "battle/scenario.h"

static int battleusage() {
  fprintf(stderr, "usage: vyr2tool battle --scenario NAME --seed N [--data DIR]\n"
                  "scenarios: skirmish archers dense huge stalemate castle rout\n");
  return 2;
}

int tool_battle(int argc, char** argv) {
  const char* scen = nullptr;
  const char* data = nullptr;
  long seed = -1;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--scenario") == 0 && i + 1 < argc) scen = argv[++i];
    else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) seed = std::strtol(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
    else return battleusage();
  }
  if (!scen || seed < 1 || seed > 0x7fffffff) return battleusage();
  setpaths();
  if (data) snprintf(datapath, sizeof datapath, "%s", data);
  if (!fileexists("%s/plains.v3m", datapath)) {
    fprintf(stderr, "vyr2tool battle: no battle maps in %s\n", datapath);
    return 1;
  }
  int32_t castle = 0;
  if (!buildscenario(scen, &castle)) {
    fprintf(stderr, "vyr2tool battle: unknown scenario: %s\n", scen);
    return battleusage();
  }
  const battleresult r = fightbattle(scenland, scendefender, scenattacker, castle, static_cast<int32_t>(seed));
  endscenario();
  printf("start %d %d\n", scenattacker, r.start[0]);
  printf("start %d %d\n", scendefender, r.start[1]);
  printf("winner %d\n", r.winner);
  printf("rounds %d\n", r.rounds);
  printf("survivors %d %d\n", scenattacker, r.survivors[0]);
  printf("survivors %d %d\n", scendefender, r.survivors[1]);
  for (int32_t i = 0; i < maxbtlchecks; i++)
    if (btlchecks[i] != 0) printf("check %d %u\n", i, static_cast<uint32_t>(btlchecks[i]));
  return 0;
}
