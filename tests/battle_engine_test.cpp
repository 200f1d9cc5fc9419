// The battle engine: field size, grid squares, steps, battle maps, the map
// choice, checksums and whole battles from built-in scenarios.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/config.h"
#include "core/create.h"
#include "core/records.h"
#include "core/recio.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "battle/battlemap.h"
#include "battle/driver.h"
#include "battle/grid.h"
#include "battle/mapgen.h"
#include "battle/morale.h"
#include "battle/orders.h"
#include "battle/scenario.h"
#include "battle/setup.h"
#include "battle/state.h"

namespace {

// One scratch directory holding every generated battle map, made once and
// removed at exit.
const char* mapdir() {
  // The struct exists for its constructor and destructor: the static instance below builds the
  // maps on the first call, and its destructor deletes them when the process ends.
  struct mapsdir {
    std::string dir;
    mapsdir() {
      char tmpl[] = "/tmp/vyr2btlXXXXXX";
      const char* d = mkdtemp(tmpl);
      if (d) {
        dir = d;
        writebattlemaps(d);
      }
    }
    // The error_code overload keeps remove_all from throwing out of a destructor. An empty dir
    // means mkdtemp failed and there is nothing to remove.
    ~mapsdir() {
      std::error_code ec;
      if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  };
  static mapsdir m;
  return m.dir.empty() ? "/nonexistent" : m.dir.c_str();
}

// Each test starts from a reset game with datapath at the generated maps. Fatal errors are caught
// as exceptions while it runs, which the tests expecting fatal_stop depend on; endscenario clears
// up the battle before the catch is switched off.
class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setfatalcatch(1);
    snprintf(datapath, sizeof datapath, "%s", mapdir());
    resetgame(1);
  }
  void TearDown() override {
    endscenario();
    setfatalcatch(0);
  }
};

// n plain units of owner in land.
void units(int32_t lnr, int32_t owner, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    const int32_t u = newunit(30, owner);
    unit[u].lnr = static_cast<int16_t>(lnr);
  }
}

// Pins both sides of each size limit. In land 0 the field grows between 249 and 250 units, while
// land 1 gives 60 x 30 even for 10. There 1701 units still give 60 x 30, and 1810 give 61 x 31.
// The left deployment line follows from the width by whole division: 61 / 5 + 2 is 14, just as for
// 60.
TEST_F(BattleTest, FieldSizeByUnitCount) {
  struct row {
    int32_t lnr, n, w, h;
  } rows[] = {{0, 249, 25, 20}, {0, 250, 60, 30}, {1, 10, 60, 30}, {1, 1700, 60, 30},
              {1, 1701, 60, 30}, {1, 1810, 61, 31}, {1, 5000, 80, 60}};
  for (const row& r : rows) {
    resetgame(1);
    units(r.lnr, 0, r.n);
    btlland = r.lnr;
    sizebattlefield(0);
    EXPECT_EQ(bgw, r.w) << r.n;
    EXPECT_EQ(bgh, r.h) << r.n;
    EXPECT_EQ(deployleft, bgw / 5 + 2);
  }
  // The width stays at 80, which 5000 units already reach, so a larger army only makes the field
  // taller, here from 60 to 198.
  resetgame(1);
  units(1, 0, 30000);
  btlland = 1;
  sizebattlefield(0);
  EXPECT_EQ(bgw, 80);
  EXPECT_EQ(bgh, 198);
}

// The return codes tell the refusals apart: -2 for a square held by the other owner, -3 for a full
// one and -4 for an obstacle. A request for (0, 0) is not refused but moved in to (1, 1).
TEST_F(BattleTest, DeployRefusalsAndCorner) {
  btlland = 1;
  bgw = 60;
  bgh = 30;
  sizebattlefield(0);
  const int32_t a = newunit(30, 0), b = newunit(30, 1);
  EXPECT_EQ(deploy(a, 0, 0), 1);
  EXPECT_EQ(unit[a].x, 1);
  EXPECT_EQ(unit[a].y, 1);
  EXPECT_EQ(deploy(b, 1, 1), -2);
  // Size 2 units: three fill a square, the fourth is refused.
  EXPECT_EQ(deploy(newunit(30, 0), 1, 1), 1);
  EXPECT_EQ(deploy(newunit(30, 0), 1, 1), 1);
  EXPECT_EQ(deploy(newunit(30, 0), 1, 1), -3);
  // Unit b was refused above and so stands nowhere yet. Square (5, 5) is empty, which leaves the
  // obstacle as the one reason to refuse it.
  bgobst[5][5] = 1;
  EXPECT_EQ(deploy(b, 5, 5), -4);
  // Taking out the first unit moves the others down.
  removefrombg(a);
  // Slots of a square are kept without gaps: after one of three units leaves, the other two sit in
  // slots 0 and 1 and slot 2 reads -1. Loops over a square may therefore stop at the first
  // negative slot.
  EXPECT_NE(bg[1][1][0], a);
  EXPECT_EQ(bg[1][1][2], -1);
  EXPECT_EQ(unit[a].x, -1);
  EXPECT_THROW(deploy(highestunit + 1, 3, 3), fatal_stop);
}

// The second and third arguments of move are offsets, not a target square. A straight step costs 2
// action points (20 to 18) and a diagonal one 3 (18 to 15), taking the unit from (10, 10) over
// (11, 10) to (12, 11).
TEST_F(BattleTest, StepCosts) {
  btlland = 1;
  sizebattlefield(0);
  const int32_t u = newunit(30, 0);
  unit[u].lnr = 1;
  ASSERT_EQ(deploy(u, 10, 10), 1);
  unit[u].ap = 20;
  EXPECT_EQ(move(u, 1, 0, 0), 1);
  EXPECT_EQ(unit[u].ap, 18);
  EXPECT_EQ(move(u, 1, 1, 0), 1);
  EXPECT_EQ(unit[u].ap, 15);
  EXPECT_EQ(unit[u].x, 12);
  EXPECT_EQ(unit[u].y, 11);
  EXPECT_EQ(bg[10][10][0], -1);
  // Square (13, 11) is the one straight ahead, so the step is refused with -5. The last step goes
  // back to free ground, so its -3 comes from having no action points.
  bgobst[13][11] = 1;
  EXPECT_EQ(move(u, 1, 0, 0), -5);
  unit[u].ap = 0;
  EXPECT_EQ(move(u, -1, 0, 0), -3);
}

// Fort and terrain are looked at together: fort 3 is kelpcit at sea but wiztower on land. The land
// number can matter too, as mountain land 2 gives mount and land 3 gives crater. Forest has no map
// of its own here and gets plains.
TEST_F(BattleTest, MapChoice) {
  struct row {
    uint32_t terrain;
    int32_t fort, lnr;
    const char* name;
    const char* map;
  } rows[] = {{ter_sea, 0, 2, "x", "sea.v3m"},        {ter_sea, 16, 2, "x", "kelpfort.v3m"},
              {ter_sea, 3, 2, "x", "kelpcit.v3m"},    {0, 1, 2, "x", "maus.v3m"},
              {0, 2, 2, "x", "watchtow.v3m"},        {0, 3, 2, "x", "wiztower.v3m"},
              {0, 19, 2, "x", "hillfort.v3m"},       {0, 7, 2, "x", "fortcity.v3m"},
              {0, 23, 2, "x", "citadel.v3m"},        {0, 21, 2, "x", "darkcit.v3m"},
              {0, 12, 2, "x", "castle.v3m"},         {0, 0, 2, "The Arena of Blood", "arena.v3m"},
              {ter_mountain, 0, 2, "x", "mount.v3m"}, {ter_mountain, 0, 3, "x", "crater.v3m"},
              {ter_swamp, 0, 2, "x", "swamp.v3m"},   {ter_forest, 0, 2, "x", "plains.v3m"}};
  for (const row& r : rows) {
    landgeo[r.lnr].terrain = r.terrain;
    // strncpy fills the rest with zeros, so a short name fully replaces the one an earlier row
    // left in the same land.
    std::strncpy(land[r.lnr].name, r.name, sizeof land[r.lnr].name - 1);
    btlfort = r.fort;
    EXPECT_STREQ(battlemapfile(r.lnr), r.map);
  }
}

TEST_F(BattleTest, GeneratedMapsLoad) {
  for (int32_t i = 0; i < nbattlemaps; i++) {
    btlland = 1;
    // The largest field that the size test reaches. Half of 80 is 40 and half of 198 is 99, which
    // are the distances expected below between the map centre and the field's corner.
    bgw = 80;
    bgh = 198;
    // Loading a map marks obstacles in this table, so it is cleared to keep one map's marks out of
    // the next.
    std::memset(bgobst, 0, sizeof bgobst);
    LoadBattleMap(battlemapfiles[i]);
    EXPECT_EQ(terrw, genmapw);
    EXPECT_EQ(mapoffx, genmapcx - 40);
    EXPECT_EQ(mapoffz, genmapcz - 99);
    int32_t towers = 0;
    for (int32_t x = 0; x < bgw; x++)
      for (int32_t y = 0; y < bgh; y++) towers += (squareflags(x, y) & cell_tower) != 0;
    EXPECT_LE(towers, 10) << battlemapfiles[i];
    const bool castle = std::strcmp(battlemapfiles[i], "castle.v3m") == 0;
    if (castle) {
      EXPECT_GT(towers, 0);
    }
  }
}

// A small map file: a 100 x 100 flat terrain with its centre at (64, 64).
std::string smallmap(int32_t check1, int32_t check2) {
  // The file goes into the directory datapath points to, so LoadBattleMap finds it by its bare
  // name. Each call overwrites the one before.
  std::string path = std::string(mapdir()) + "/small.v3m";
  FILE* f = fopen(path.c_str(), "wb");
  fputint(100, f);
  fputint(100, f);
  for (int32_t i = 0; i < 100 * 100; i++) fputint(0, f);
  for (int32_t i = 0; i < 100 * 100; i++) fputint(-1, f);
  fputint(battlemapmagic, f);
  fputint(7, f);
  fputint(64, f);
  fputint(64, f);
  fputint(-1, f);
  fputint(-1, f);
  fputint(check1, f);
  // The two check values enclose this block of squares, written x by x. Its single obstacle lies
  // at (34, 49), which is the corner square (0, 0) of a 60 x 30 field centred on (64, 64).
  for (int32_t x = 0; x < 100; x++)
    for (int32_t z = 0; z < 100; z++) fputshort((x == 34 && z == 49) ? cell_obstacle : 0, f);
  fputint(check2, f);
  fclose(f);
  return path;
}

TEST_F(BattleTest, BattleSectionOffsetsAndChecks) {
  bgw = 60;
  bgh = 30;
  std::memset(bgobst, 0, sizeof bgobst);
  smallmap(1234, 1234);
  LoadBattleMap("small.v3m");
  // The offset is the centre less half the field: 64 - 30 = 34 and 64 - 15 = 49. Terrain square
  // (34, 49) thus becomes field square (0, 0), the one expected to be blocked.
  EXPECT_EQ(mapoffx, 34);
  EXPECT_EQ(mapoffz, 49);
  EXPECT_EQ(lightsign, -1.0f);
  EXPECT_EQ(highststatobj, -1);
  EXPECT_EQ(bgobst[0][0], 1);
  EXPECT_EQ(bgobst[1][0], 0);
  // With 1234 in both places the file loads. A wrong value in either place, before or after the
  // squares, is fatal, as is a file that does not exist.
  smallmap(1233, 1234);
  EXPECT_THROW(LoadBattleMap("small.v3m"), fatal_stop);
  smallmap(1234, 99);
  EXPECT_THROW(LoadBattleMap("small.v3m"), fatal_stop);
  EXPECT_THROW(LoadBattleMap("nosuch.v3m"), fatal_stop);
}

TEST_F(BattleTest, ChecksumCoversUnitFields) {
  const int32_t u = newunit(30, 0);
  const uint32_t c0 = battlechecksum();
  unit[u].a3 = 5;
  const uint32_t c1 = battlechecksum();
  EXPECT_NE(c0, c1);
  unit[u].acted = 1;
  EXPECT_NE(battlechecksum(), c1);
  const uint32_t c2 = battlechecksum();
  // Nothing but the generator moves here, and the checksum still changes. Two battles that differ
  // only in their number of draws therefore show different checksums.
  rnd(10);
  EXPECT_NE(battlechecksum(), c2);
}

// With only the defender's units present the battle returns the defender and leaves btlland at -1.
// With nobody in the land it returns -2.
TEST_F(BattleTest, NoAttackerAndEmptyLand) {
  units(1, 1, 5);
  seedrnd(77);
  initbtl(1, 1, 0, 0, 0, 0);
  EXPECT_EQ(dobatl(1, 0, 1, 0, 1), 1);
  EXPECT_EQ(btlland, -1);
  resetgame(1);
  seedrnd(78);
  initbtl(2, 1, 0, 0, 0, 0);
  EXPECT_EQ(dobatl(1, 0, 1, 0, 2), -2);
}

TEST_F(BattleTest, PlacementKeepsSidesApart) {
  int32_t castle = 0;
  ASSERT_EQ(buildscenario("archers", &castle), 1);
  seedrnd(5);
  initbtl(scenland, scendefender, scenattacker, castle, 0, 0);
  // The table is cleared after initbtl and before setupbtl, so no obstacle left in it by then
  // takes part in the placement.
  std::memset(bgobst, 0, sizeof bgobst);
  setupbtl(scenland, scendefender, scenattacker);
  for (int32_t x = 0; x < bgw; x++)
    for (int32_t y = 0; y < bgh; y++)
      for (int32_t s = 1; s < bgslots && bg[x][y][s] >= 0; s++)
        EXPECT_EQ(unit[bg[x][y][s]].owner, unit[bg[x][y][0]].owner);
  // A living unit still at x -1 was never placed and fails the first check. Attackers belong on
  // the left and defenders on the right, with two squares of play about the middle: at width 60 up
  // to 32 and from 28.
  for (int32_t u = 0; u <= highestunit; u++) {
    if (unit[u].hp < 1) continue;
    ASSERT_GE(unit[u].x, 0) << u;
    if (unit[u].owner == scenattacker) EXPECT_LE(unit[u].x, bgw / 2 + 2);
    else EXPECT_GE(unit[u].x, bgw / 2 - 2);
  }
}

// Fights a built-in scenario and clears it away. The result is returned by value, while btlchecks
// and routedside keep what the battle left in them, and callers read them afterwards.
battleresult scenario(const char* name, int32_t seed) {
  int32_t castle = 0;
  EXPECT_EQ(buildscenario(name, &castle), 1);
  const battleresult r = fightbattle(scenland, scendefender, scenattacker, castle, seed);
  endscenario();
  return r;
}

TEST_F(BattleTest, StalemateEndsAtRound75) {
  const battleresult r = scenario("stalemate", 1234);
  EXPECT_EQ(r.winner, scendefender);
  EXPECT_EQ(r.rounds, 75);
  for (int32_t i = 0; i < maxbtlchecks; i++) EXPECT_NE(btlchecks[i], 0) << i;
  EXPECT_EQ(r.survivors[0], 0);
}

TEST_F(BattleTest, LeaderlessArmyRoutsAtOnce) {
  const battleresult r = scenario("rout", 99);
  EXPECT_EQ(r.winner, scendefender);
  EXPECT_LT(r.rounds, 10);
  EXPECT_EQ(routedside, scenattacker);
}

// Sets btlround by hand and calls newround to test the limits without fighting: the attacker routs
// in round 41 but not in 40, the defender in 61 but not in 60.
TEST_F(BattleTest, RoutRoundsOverrideLeaders) {
  int32_t castle = 0;
  ASSERT_EQ(buildscenario("skirmish", &castle), 1);
  seedrnd(3);
  initbtl(scenland, scendefender, scenattacker, castle, 0, 0);
  setupbtl(scenland, scendefender, scenattacker);
  auto allrouted = [](int32_t side) {
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].owner == side && unit[u].order != 5) return false;
    return true;
  };
  btlround = 40;
  newround(scenattacker, 0, 0);
  EXPECT_EQ(routedside, -1);
  btlround = 41;
  newround(scenattacker, 0, 0);
  EXPECT_EQ(routedside, scenattacker);
  EXPECT_TRUE(allrouted(scenattacker));
  // The attacker's rout is taken back so that the defender's rounds are judged without it.
  routedside = -1;
  btlround = 60;
  newround(scendefender, 0, 0);
  EXPECT_FALSE(allrouted(scendefender));
  btlround = 61;
  newround(scendefender, 0, 0);
  EXPECT_TRUE(allrouted(scendefender));
}

// 1000 has bit 9 set, so 1000 ^ 512 is 488, and both seeds must give the same checksums. 1001
// differs in bit 0 and must give others. Each battle overwrites btlchecks, hence the copy.
TEST_F(BattleTest, SameSeedSameBattleAndBit9Ignored) {
  for (const char* name : {"skirmish", "castle", "rout"}) {
    const battleresult a = scenario(name, 1000);
    int32_t checks[maxbtlchecks];
    std::memcpy(checks, btlchecks, sizeof checks);
    const battleresult b = scenario(name, 1000 ^ 512);
    EXPECT_EQ(std::memcmp(checks, btlchecks, sizeof checks), 0) << name;
    EXPECT_EQ(a.winner, b.winner);
    EXPECT_EQ(a.rounds, b.rounds);
    scenario(name, 1001);
    EXPECT_NE(std::memcmp(checks, btlchecks, sizeof checks), 0) << name;
  }
  EXPECT_THROW(scenario("skirmish", 0), fatal_stop);
}

}  // namespace

namespace {
int viewcalls[6];  // intro, music, scenery, leaves, terrain marks, waiting screen
}

// A shown battle opens with its intro, music and scenery, and fights exactly
// the battle a hidden one fights even though the scenery draws from rnd; a
// hidden battle refreshes the waiting screen once a round instead.
TEST_F(BattleTest, ShownBattleOpensWithItsViewAndFightsAsHidden) {
  auto fight = [](int32_t hidden, int32_t checks[maxbtlchecks]) {
    int32_t castle = 0;
    EXPECT_EQ(buildscenario("skirmish", &castle), 1);
    // Old checksums are wiped first, since a slot this fight does not write would otherwise keep a
    // value from the fight before and hide a difference.
    for (auto& c : btlchecks) c = 0;
    seedrnd(7);
    initbtl(scenland, scendefender, scenattacker, castle, 0, 0);
    const int32_t w = dobatl(scendefender, scenattacker, hidden, 0, scenland);
    // As a parameter checks is only a pointer, so the size has to come from btlchecks.
    std::memcpy(checks, btlchecks, sizeof btlchecks);
    const int32_t rounds = btlround;
    endscenario();
    return std::pair{w, rounds};
  };
  resetservices();
  svc.battleintro = [](int, int, int) { viewcalls[0]++; };
  svc.playbattlemusic = [](int) { viewcalls[1]++; };
  svc.placescenery = [](int) {
    viewcalls[2]++;
    // These draws would change the checksums, which cover the generator, if a shown battle let
    // them reach the fight.
    for (int i = 0; i < 50; i++) rnd(100);
  };
  svc.resetleaves = [] { viewcalls[3]++; };
  svc.clearterrainmarks = [] { viewcalls[4]++; };
  svc.refreshwait = [] { viewcalls[5]++; };
  int32_t hiddenchecks[maxbtlchecks], shownchecks[maxbtlchecks];
  std::memset(viewcalls, 0, sizeof viewcalls);
  const auto hidden = fight(1, hiddenchecks);
  EXPECT_EQ(viewcalls[0] + viewcalls[1] + viewcalls[2], 0);
  EXPECT_EQ(viewcalls[3], 1);
  EXPECT_EQ(viewcalls[4], 1);
  EXPECT_EQ(viewcalls[5], hidden.second);
  std::memset(viewcalls, 0, sizeof viewcalls);
  const auto shown = fight(0, shownchecks);
  // The counting callbacks are taken out before the checks, so later tests do not run with them.
  resetservices();
  for (int i = 0; i < 5; i++) EXPECT_EQ(viewcalls[i], 1) << i;
  EXPECT_EQ(viewcalls[5], 0);
  EXPECT_EQ(shown, hidden);
  EXPECT_EQ(std::memcmp(shownchecks, hiddenchecks, sizeof hiddenchecks), 0);
}
