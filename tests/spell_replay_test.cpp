// Battles with mages replay exactly: spells, clouds, summons and communions
// fought as the host fights them, then again from the replay file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/capacity.h"
#include "core/config.h"
#include "core/tables.h"
#include "core/create.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "battle/communion.h"
#include "battle/mapgen.h"
#include "battle/scenario.h"
#include "core/gamefile.h"
#include "tests/fixture.h"

namespace {


std::string scratchdir() {
  char tmpl[] = "/tmp/vyr2b3rXXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "";
}

// The scenario with mages: each side gets n mages (a master and slaves
// among them), every spell and gems of every kind.
void addmages(const char* scenario, int32_t n, int32_t* castle) {
  ASSERT_EQ(buildscenario(scenario, castle), 1);
  for (int32_t i = 0; i < 2 * n; i++) {
    const int32_t owner = i < n ? scenattacker : scendefender;
    const int32_t c = newcom(34, owner);
    ASSERT_GE(c, 0);
    for (int8_t& p : com[c].paths) p = 0;
    com[c].paths[i % 4] = static_cast<int8_t>(2 + i % 3);
    com[c].paths[4 + i % 4] = 2;
    for (int8_t& g : com[c].gems) g = 3;
    com[c].cord = 0;
    unit[com[c].unr].lnr = scenland;
    unit[com[c].unr].home = scenland;
  }
  fullspellbook(scenattacker, 9);
  fullspellbook(scendefender, 9);
}

TEST(SpellReplay, MagesReplayAsFought) {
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
    EXPECT_EQ(replaybattle(path, &again), -1) << r.scenario << " seed " << r.seed;
    EXPECT_EQ(again.winner, fought.winner) << r.scenario;
    EXPECT_EQ(again.rounds, fought.rounds) << r.scenario;
    EXPECT_EQ(again.survivors[0], fought.survivors[0]) << r.scenario;
    EXPECT_EQ(again.survivors[1], fought.survivors[1]) << r.scenario;
    remove(path);
    endscenario();
  }
  rmdir(tmp.c_str());
  for (const char* f : battlemapfiles) std::remove((maps + "/" + f).c_str());
  rmdir(maps.c_str());
  setfatalcatch(0);
}

size_t countof(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) n++;
  return n;
}

// Scratch maps and temporary directory; the log goes to a log of its own
// (the working directory is the temporary one meanwhile), at level 1.
struct scratchworld {
  std::string maps, tmp;
  int32_t level = 0;
  char cwd[4096] = "";
  scratchworld() {
    setfatalcatch(1);
    maps = scratchdir();
    tmp = scratchdir();
    writebattlemaps(maps.c_str());
    snprintf(datapath, sizeof datapath, "%s", maps.c_str());
    snprintf(temppath, sizeof temppath, "%s", tmp.c_str());
    level = dbglevel;
    dbglevel = 1;
    if (!getcwd(cwd, sizeof cwd) || chdir(tmp.c_str()) != 0) cwd[0] = 0;
  }
  ~scratchworld() {
    dbglevel = level;
    clearlog();
    if (cwd[0] && chdir(cwd) != 0) std::perror("chdir");
    rmdir(tmp.c_str());
    for (const char* f : battlemapfiles) std::remove((maps + "/" + f).c_str());
    rmdir(maps.c_str());
    setfatalcatch(0);
  }
};

// Every built-in scenario (but the two largest) over several seeds: fought
// with a replay written, then fought again from the file with the log
// confirming the set-up once and every stored round.
TEST(SpellReplay, EveryScenarioReplaysIdentically) {
  scratchworld w;
  ASSERT_FALSE(w.maps.empty());
  ASSERT_FALSE(w.tmp.empty());
  ASSERT_TRUE(w.cwd[0]);
  const struct {
    const char* name;
    int32_t seeds[3];
  } rows[] = {{"skirmish", {1, 8, 333}}, {"archers", {2, 77, 0}}, {"dense", {5, 0, 0}},
              {"stalemate", {3, 4, 0}},  {"castle", {6, 91, 0}}, {"rout", {7, 12, 0}},
              {"mages", {1, 4, 0}}};
  for (const auto& r : rows)
    for (const int32_t seed : r.seeds) {
      if (seed == 0) continue;
      int32_t castle = 0;
      ASSERT_EQ(buildscenario(r.name, &castle), 1) << r.name;
      char path[pathlen + 32];
      battleresult fought{}, again{};
      ASSERT_EQ(recordbattle(scenland, scendefender, scenattacker, castle, seed, scenattacker, path, sizeof path,
                             &fought),
                1);
      clearlog();
      EXPECT_EQ(replaybattle(path, &again), -1) << r.name << " seed " << seed;
      const std::string log = fx_readlog();
      const size_t stored = static_cast<size_t>(fought.rounds < maxbtlchecks ? fought.rounds : maxbtlchecks - 1);
      EXPECT_EQ(countof(log, "This battle looks just like I have forseen\n"), 1u) << r.name << " seed " << seed;
      EXPECT_EQ(countof(log, "Battle running along just as I have forseen\n"), stored) << r.name << " seed " << seed;
      EXPECT_EQ(countof(log, "Battle inconsistency"), 0u) << r.name << " seed " << seed;
      EXPECT_EQ(again.winner, fought.winner) << r.name << " seed " << seed;
      EXPECT_EQ(again.rounds, fought.rounds) << r.name << " seed " << seed;
      EXPECT_EQ(again.survivors[0], fought.survivors[0]) << r.name << " seed " << seed;
      EXPECT_EQ(again.survivors[1], fought.survivors[1]) << r.name << " seed " << seed;
      EXPECT_GT(fought.start[0] - fought.survivors[0] + fought.start[1] - fought.survivors[1], 0) << r.name;
      remove(path);
      endscenario();
    }
}

// A replay whose world differs by one unit's hit points is caught at set-up.
TEST(SpellReplay, ChangedHitPointsAreAnInconsistency) {
  scratchworld w;
  ASSERT_FALSE(w.maps.empty());
  ASSERT_TRUE(w.cwd[0]);
  int32_t castle = 0;
  ASSERT_EQ(buildscenario("skirmish", &castle), 1);
  char path[pathlen + 32], changed[pathlen + 32];
  battleresult fought{}, again{};
  ASSERT_EQ(recordbattle(scenland, scendefender, scenattacker, castle, 5, scenattacker, path, sizeof path, &fought),
            1);
  endscenario();

  // The replay's world read back, one unit hurt, written as a new replay
  // with the same values and checksums.
  resetgame(1);
  FILE* f = std::fopen(path, "rb");
  ASSERT_NE(f, nullptr);
  vcrparams vp{};
  ASSERT_EQ(findvcr(0, f), 1);
  ASSERT_EQ(readvcr(&vp, 1, f), 1);
  ASSERT_GT(readchecksums(f), 1);
  std::fclose(f);
  int32_t hurt = -1;
  for (int32_t u = 0; u <= highestunit && hurt < 0; u++)
    if (unit[u].hp > 1 && unit[u].lnr == vp.land) hurt = u;
  ASSERT_GE(hurt, 0);
  unit[hurt].hp--;
  std::snprintf(changed, sizeof changed, "%s", path);
  remove(path);
  FILE* g = crvcr(scenattacker, vp.land, vp.defender, vp.attacker, vp.castle, vp.seed, vp.laststandatt,
                  vp.laststanddef, vp.eighth);
  ASSERT_NE(g, nullptr);
  writechecksums(g);
  closegamefile(g, 0);

  clearlog();
  EXPECT_EQ(replaybattle(changed, &again), 0);
  const std::string log = fx_readlog();
  EXPECT_EQ(countof(log, "***** Warning: Battle inconsistency (turn 0)\n"), 1u);
  EXPECT_EQ(countof(log, "This battle looks just like I have forseen\n"), 0u);
  remove(changed);
}


// One battle of a prepared world: fought with a replay written (the log of
// the fight into *foughtlog), then fought again from the file after between
// (when given) has run, with the log confirming set-up and every round.
void replaysame(const char* what, int32_t lnr, int32_t castle, int32_t seed, std::string* foughtlog,
                void (*between)() = nullptr) {
  char path[pathlen + 32];
  battleresult fought{}, again{};
  clearlog();
  ASSERT_EQ(recordbattle(lnr, scendefender, scenattacker, castle, seed, scenattacker, path, sizeof path, &fought),
            1)
      << what;
  if (foughtlog) *foughtlog = fx_readlog();
  if (between) between();
  clearlog();
  EXPECT_EQ(replaybattle(path, &again), -1) << what;
  const std::string log = fx_readlog();
  const size_t stored = static_cast<size_t>(fought.rounds < maxbtlchecks ? fought.rounds : maxbtlchecks - 1);
  EXPECT_EQ(countof(log, "This battle looks just like I have forseen\n"), 1u) << what;
  EXPECT_EQ(countof(log, "Battle running along just as I have forseen\n"), stored) << what;
  EXPECT_EQ(countof(log, "Battle inconsistency"), 0u) << what;
  EXPECT_EQ(again.winner, fought.winner) << what;
  EXPECT_EQ(again.rounds, fought.rounds) << what;
  EXPECT_EQ(again.survivors[0], fought.survivors[0]) << what;
  EXPECT_EQ(again.survivors[1], fought.survivors[1]) << what;
  remove(path);
}

// The spells cast in a log ("castspell: cnr.. spl N ..."), by number.
std::vector<int32_t> castspells(const std::string& log) {
  std::vector<int32_t> out;
  const std::string key = "castspell: cnr";
  for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
    const size_t s = log.find(" spl", at);
    if (s == std::string::npos) break;
    out.push_back(std::atoi(log.c_str() + s + 4));
  }
  return out;
}

// Mages cast summons; with books of clouds only (every path mastered) they
// raise clouds; with the two communion spells only, masters and slaves form
// and a master's cast draws on its slaves. All replayed exactly.
TEST(SpellReplay, SpellsCloudsSummonsAndCommunions) {
  scratchworld w;
  ASSERT_TRUE(w.cwd[0]);
  int32_t clouds = 0, summons = 0, communions = 0;
  const char* const books[] = {"mages", "clouds", "communion"};
  for (const char* book : books)
    for (const int32_t seed : {2, 9}) {
      int32_t castle = 0;
      ASSERT_EQ(buildscenario("mages", &castle), 1);
      const bool cloudsonly = std::strcmp(book, "clouds") == 0;
      if (std::strcmp(book, "mages") != 0) {
        int32_t n = 0;
        for (int32_t s = 1; s < maxspells && n < spellbooklen - 1; s++) {
          const bool cloud = spell[s].effect >= 1000 && spell[s].effect < 10000 && spell[s].path[0] >= 0;
          const bool communion = spell[s].name && std::strncmp(spell[s].name, "Communion ", 10) == 0;
          if (spell[s].name && (cloudsonly ? cloud : communion))
            spellbook[scenattacker][n] = spellbook[scendefender][n] = static_cast<int16_t>(s), n++;
        }
        ASSERT_GT(n, 0);
        spellbook[scenattacker][n] = spellbook[scendefender][n] = -1;
        for (int32_t c = 0; c <= highestcom; c++)
          if (com[c].unr >= 0 && com[c].cord == 0)
            for (int8_t& p : com[c].paths) p = 5;
      }
      std::string log;
      replaysame(book, scenland, castle, seed, &log);
      for (const int32_t s : castspells(log)) {
        if (s <= 0 || s >= maxspells) continue;
        const int32_t e = spell[s].effect;
        if (e >= 1000 && e < 10000) clouds++;
        if (e == 1 || e == 21 || e == 31 || e == 43) summons++;
      }
      // A master's cast drawing on one or more slaves.
      const std::string key = "Drain communion ";
      for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
        if (std::atoi(log.c_str() + at + key.size()) > 0) communions++;
      endscenario();
    }
  EXPECT_GT(clouds, 0);
  EXPECT_GT(summons, 0);
  EXPECT_GT(communions, 0);
}

// A sea battle, blood slaves brought out at set-up, and a battle in the
// scratch land 0.
TEST(SpellReplay, SeaBloodSlavesAndLandZero) {
  scratchworld w;
  ASSERT_TRUE(w.cwd[0]);
  int32_t castle = 0;

  ASSERT_EQ(buildscenario("skirmish", &castle), 1);
  landgeo[scenland].terrain |= ter_sea;
  replaysame("sea", scenland, castle, 4, nullptr);
  endscenario();

  ASSERT_EQ(buildscenario("skirmish", &castle), 1);
  int32_t carriers = 0;
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0) {
      com[c].gems[7] = 12;
      carriers++;
    }
  ASSERT_GT(carriers, 1);
  const int32_t before = highestunit;
  replaysame("blood slaves", scenland, castle, 6, nullptr);
  int32_t slaves = 0;
  for (int32_t u = before + 1; u <= highestunit; u++)
    if (unit[u].type == 326) slaves++;
  EXPECT_GT(slaves, 0);
  endscenario();

  ASSERT_EQ(buildscenario("skirmish", &castle), 1);
  land[0] = land[scenland];
  landgeo[0] = landgeo[scenland];
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].lnr == scenland) {
      unit[u].lnr = 0;
      unit[u].home = 0;
    }
  replaysame("land 0", 0, castle, 8, nullptr);
  endscenario();
}

int32_t famouscom = -1, famousfell = 0;
void notefamous() {
  const int32_t u = com[famouscom].unr;
  famousfell = u >= 0 && unit[u].hp < 1 && unit[u].cnr == famouscom;
}

// A commander kept in the hall of fame who falls in the battle.
TEST(SpellReplay, FallenHallOfFameCommander) {
  scratchworld w;
  ASSERT_TRUE(w.cwd[0]);
  const int32_t keepsize = gameinfo.hofsize;
  famousfell = 0;
  for (int32_t seed = 1; seed <= 12 && !famousfell; seed++) {
    int32_t castle = 0;
    ASSERT_EQ(buildscenario("skirmish", &castle), 1);
    int32_t famous = -1;
    for (int32_t c = 0; c <= highestcom && famous < 0; c++)
      if (com[c].unr >= 0 && unit[com[c].unr].owner == scendefender) famous = c;
    ASSERT_GE(famous, 0);
    unit[com[famous].unr].hp = 1;
    com[famous].cord = 1;
    gameinfo.hofsize = 5;
    hof[0] = static_cast<int16_t>(famous);
    famouscom = famous;
    replaysame("hall of fame", scenland, castle, seed, nullptr, notefamous);
    endscenario();
  }
  EXPECT_EQ(famousfell, 1);
  gameinfo.hofsize = static_cast<uint8_t>(keepsize);
  hof[0] = -1;
}

// Units whose hit points change with the season, fought in the last month
// of a season and replayed a turn later, in the next season.
TEST(SpellReplay, SeasonalHitPointsAcrossASeason) {
  scratchworld w;
  ASSERT_TRUE(w.cwd[0]);
  const int32_t keepturn = turnnbr;
  const monster_t keep = monster[30];
  monster[30].speck[5] = 231;
  monster[30].specv[5] = 60;
  int32_t castle = 0;
  ASSERT_EQ(buildscenario("skirmish", &castle), 1);
  turnnbr = 14;
  ASSERT_EQ(getseason(), 0);
  replaysame("seasons", scenland, castle, 5, nullptr, [] { turnnbr = 15; });
  endscenario();
  monster[30] = keep;
  turnnbr = keepturn;
}

}  // namespace
