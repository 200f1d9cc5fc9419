// Battles with mages replay exactly: spells, clouds, summons and communions
// fought as the host fights them, then again from the replay file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "core/config.h"
#include "core/create.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "battle/communion.h"
#include "battle/mapgen.h"
#include "battle/scenario.h"

namespace {


// mkdtemp fills in the template in place and returns a pointer to it, so the name is copied before
// the local array goes. A failure gives an empty string, which the caller must check.
std::string scratchdir() {
  char tmpl[] = "/tmp/vyr2b3rXXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "";
}

// The scenario with mages: each side gets n mages (a master and slaves
// among them), every spell and gems of every kind.
void addmages(const char* scenario, int32_t n, int32_t* castle) {
  ASSERT_EQ(buildscenario(scenario, castle), 1);
  // The first n mages attack and the other n defend.
  for (int32_t i = 0; i < 2 * n; i++) {
    const int32_t owner = i < n ? scenattacker : scendefender;
    const int32_t c = newcom(34, owner);
    ASSERT_GE(c, 0);
    for (int8_t& p : com[c].paths) p = 0;
    // Each mage gets one path among the first four and one among the next four: for i = 5, path 1
    // is 2 + 5 % 3 = 4 and path 5 is 2.
    com[c].paths[i % 4] = static_cast<int8_t>(2 + i % 3);
    com[c].paths[4 + i % 4] = 2;
    for (int8_t& g : com[c].gems) g = 3;
    com[c].cord = 0;
    unit[com[c].unr].lnr = scenland;
    unit[com[c].unr].home = scenland;
    // Each side's first mage is the master and its next two are slaves. With n = 4, mages 0 and 4
    // are masters, 1, 2, 5 and 6 slaves, 3 and 7 neither; with n = 2 a side has a single slave.
    if (i % n == 0) unit[com[c].unr].ben |= ub_commaster;
    else if (i % n < 3) unit[com[c].unr].ben |= ub_comslave;
  }
  fullspellbook(scenattacker, 9);
  fullspellbook(scendefender, 9);
}

TEST(Battle3Replay, MagesReplayAsFought) {
  setfatalcatch(1);
  const std::string maps = scratchdir(), tmp = scratchdir();
  ASSERT_FALSE(maps.empty());
  ASSERT_FALSE(tmp.empty());
  writebattlemaps(maps.c_str());
  snprintf(datapath, sizeof datapath, "%s", maps.c_str());
  snprintf(temppath, sizeof temppath, "%s", tmp.c_str());
  const struct {
    const char* scenario;
    int32_t mages, seed;
  } rows[] = {{"skirmish", 4, 3}, {"skirmish", 4, 17}, {"archers", 6, 5}, {"castle", 3, 9}, {"rout", 2, 21}};
  for (const auto& r : rows) {
    int32_t castle = 0;
    addmages(r.scenario, r.mages, &castle);
    char path[pathlen + 32];
    battleresult fought{}, again{};
    ASSERT_EQ(recordbattle(scenland, scendefender, scenattacker, castle, r.seed, scenattacker, path, sizeof path,
                           &fought),
              1);
    // The replay is given only the file's path, so the castle and the seed are not handed over
    // again. The result must be -1, and the outcome must then agree in winner, rounds and
    // survivors.
    EXPECT_EQ(replaybattle(path, &again), -1) << r.scenario << " seed " << r.seed;
    EXPECT_EQ(again.winner, fought.winner) << r.scenario;
    EXPECT_EQ(again.rounds, fought.rounds) << r.scenario;
    EXPECT_EQ(again.survivors[0], fought.survivors[0]) << r.scenario;
    EXPECT_EQ(again.survivors[1], fought.survivors[1]) << r.scenario;
    remove(path);
    endscenario();
  }
  // rmdir removes only an empty directory, so each replay file is deleted in its own round and the
  // maps go before their directory.
  rmdir(tmp.c_str());
  for (const char* f : battlemapfiles) std::remove((maps + "/" + f).c_str());
  rmdir(maps.c_str());
  setfatalcatch(0);
}

}  // namespace
