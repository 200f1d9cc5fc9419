// Battle map loads kept in memory: a load from memory sets the tables as a
// read of the file does, and a file rewritten under its name is read again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/recio.h"
#include "core/runtime.h"
#include "battle/battlemap.h"
#include "battle/grid.h"
#include "battle/terrain.h"

namespace {

// A map file's contents: the terrain's size and height seed, and the battle
// section (when present) with its centre, light, scenery and obstacle cells.
struct mapspec {
  int32_t w, d, seed;
  bool section;
  int32_t cx, cz, light, objects;
  std::vector<std::pair<int32_t, int32_t>> obstacles;
};

void writemap(const std::string& path, const mapspec& m) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputint(m.w, f);
  fputint(m.d, f);
  for (int32_t x = 0; x < m.w; x++)
    for (int32_t z = 0; z < m.d; z++) {
      const float h = static_cast<float>((x * 7 + z * 3 + m.seed) % 23) * 0.5f;
      uint32_t v;
      std::memcpy(&v, &h, 4);
      fputint(static_cast<int32_t>(v), f);
    }
  for (int32_t i = 0; i < m.w * m.d; i++) fputint(i * 2654435761u + m.seed, f);
  if (m.section) {
    fputint(battlemapmagic, f);
    fputint(3, f);
    fputint(m.cx, f);
    fputint(m.cz, f);
    fputint(m.light, f);
    fputint(m.objects - 1, f);
    for (int32_t k = 0; k < m.objects; k++) {
      for (int32_t i = 0; i < 6; i++) fputfloat(k * 10.0 + i + m.seed, f);
      fputshort(k + m.seed, f);
    }
    fputint(battlemapcheck, f);
    for (int32_t x = 0; x < m.w; x++)
      for (int32_t z = 0; z < m.d; z++) {
        int32_t bits = (x + z + m.seed) % 5 == 0 ? cell_bright : 0;
        for (const auto& o : m.obstacles)
          if (o.first == x && o.second == z) bits |= cell_obstacle;
        fputshort(bits, f);
      }
    fputint(battlemapcheck, f);
  }
  fclose(f);
}

// The file's modification time set the given seconds into the past.
void backdate(const std::string& path, int32_t seconds) {
  timespec t[2];
  clock_gettime(CLOCK_REALTIME, &t[0]);
  t[0].tv_sec -= seconds;
  t[1] = t[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
}

// Everything a load sets.
struct loadstate {
  int32_t w, d, highobj;
  std::vector<float> heights;
  std::vector<uint8_t> block;
  std::vector<uint16_t> flags;
  std::vector<statobj_t> objs;
  std::vector<uint8_t> obst;
  float offx, offz, light, low, high;
  int32_t firstobj;
};

loadstate capture() {
  loadstate s{};
  s.w = terrw;
  s.d = terrd;
  for (int32_t x = 0; x < terrw; x++) s.heights.insert(s.heights.end(), terrheights[x], terrheights[x] + terrd);
  const size_t n = static_cast<size_t>(terrw) * terrd * 36;
  if (terrpos) s.block.assign(reinterpret_cast<uint8_t*>(terrpos), reinterpret_cast<uint8_t*>(terrpos) + n);
  s.flags.assign(&cellflags[0][0], &cellflags[0][0] + maxterrain * maxterrain);
  s.highobj = highststatobj;
  s.objs.assign(statobj, statobj + highststatobj + 1);
  for (int32_t i = 0; i < bgw; i++) s.obst.insert(s.obst.end(), bgobst[i], bgobst[i] + bgh);
  s.offx = mapoffx;
  s.offz = mapoffz;
  s.light = lightsign;
  s.low = terrlow;
  s.high = terrhigh;
  s.firstobj = firststatobj(10.0f, 11.0f);
  return s;
}

void expectsame(const loadstate& a, const loadstate& b) {
  EXPECT_EQ(a.w, b.w);
  EXPECT_EQ(a.d, b.d);
  EXPECT_EQ(a.heights, b.heights);
  EXPECT_EQ(a.block, b.block);
  EXPECT_TRUE(a.flags == b.flags);
  EXPECT_EQ(a.highobj, b.highobj);
  ASSERT_EQ(a.objs.size(), b.objs.size());
  if (!a.objs.empty()) {
    EXPECT_EQ(std::memcmp(a.objs.data(), b.objs.data(), a.objs.size() * sizeof(statobj_t)), 0);
  }
  EXPECT_EQ(a.obst, b.obst);
  EXPECT_EQ(a.offx, b.offx);
  EXPECT_EQ(a.offz, b.offz);
  EXPECT_EQ(a.light, b.light);
  EXPECT_EQ(a.low, b.low);
  EXPECT_EQ(a.high, b.high);
  EXPECT_EQ(a.firstobj, b.firstobj);
}

// The tables scribbled over and the field given a size, as between battles;
// cell flags only within the terrain, as every writer of them keeps.
void scramble(int32_t w, int32_t h) {
  bgw = w;
  bgh = h;
  std::memset(bgobst, 0, sizeof bgobst);
  for (int32_t x = 0; x < 40; x++)
    for (int32_t z = 0; z < 40; z++) {
      terrheights[x][z] = -5;
      if (x < terrw && z < terrd) cellflags[x][z] = cell_tower;
    }
  for (int32_t k = 0; k < 5; k++) statobj[k] = statobj_t{{9, 9, 9, 9, 9, 9}, 4, 4};
  highststatobj = 4;
  regridstatobjs();
  lightsign = 1.0f;
  terrlow = terrhigh = 0;
}

// A read of the file itself, bypassing the loads kept in memory.
loadstate readfile(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  readterrain(f);
  GEMD(f);
  fclose(f);
  terrminmax(&terrlow, &terrhigh);
  terrhigh += 10;
  return capture();
}

class BattleMapCache : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    setfatalcatch(1);
    char tmpl[] = "/tmp/vyr2mapcacheXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    snprintf(datapath, sizeof datapath, "%s", dir.c_str());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string path(const char* name) const { return dir + "/" + name; }
};

TEST_F(BattleMapCache, LoadFromMemoryEqualsReadOfFile) {
  struct row {
    const char* name;
    mapspec m;
  };
  const row rows[] = {
      {"scenery.v3m", {64, 96, 1, true, 30, 40, -1, 12, {{5, 25}, {31, 44}, {63, 95}}}},
      {"noscenery.v3m", {40, 50, 2, true, 20, 25, 1, 0, {{0, 0}}}},
      {"terrainonly.v3m", {48, 32, 3, false, 0, 0, 0, 0, {}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    writemap(path(r.name), r.m);
    backdate(path(r.name), 3600);
    const int32_t reads = battlemapfilereads();
    scramble(60, 30);
    LoadBattleMap(r.name);
    EXPECT_EQ(battlemapfilereads(), reads + 1);
    // Another field size: the offsets and the obstacle squares follow it.
    for (const auto& field : {std::pair{25, 20}, std::pair{60, 30}}) {
      scramble(field.first, field.second);
      LoadBattleMap(r.name);
      EXPECT_EQ(battlemapfilereads(), reads + 1);
      const loadstate kept = capture();
      scramble(field.first, field.second);
      expectsame(kept, readfile(path(r.name)));
    }
  }
}

// A larger terrain laid out and flagged (as a map builder does) between two
// loads of a kept map, its size then kept or dropped: the load clears it.
TEST_F(BattleMapCache, LoadClearsFlagsOfTerrainLaidOutSince) {
  const std::pair<const char*, mapspec> maps[] = {
      {"big.v3m", {120, 90, 6, true, 60, 45, 1, 2, {{3, 50}}}},
      {"small.v3m", {40, 36, 7, true, 20, 18, -1, 0, {{0, 0}}}},
      {"bare.v3m", {36, 40, 8, false, 0, 0, 0, 0, {}}},
  };
  for (const auto& [name, m] : maps) {
    writemap(path(name), m);
    backdate(path(name), 3600);
  }
  constexpr int32_t built = 200;
  for (const char* kept : {"small.v3m", "bare.v3m"})
    for (const bool dropsize : {false, true}) {
      SCOPED_TRACE(std::string(kept) + (dropsize ? " size dropped" : " size kept"));
      scramble(60, 30);
      LoadBattleMap(kept);
      LoadBattleMap("big.v3m");
      terrw = terrd = built;
      LHF();
      for (int32_t x = 0; x < built; x++)
        for (int32_t z = 0; z < built; z++) cellflags[x][z] = cell_tower;
      if (dropsize) initterrain();
      const int32_t reads = battlemapfilereads();
      LoadBattleMap(kept);
      EXPECT_EQ(battlemapfilereads(), reads);
      const loadstate fromcache = capture();
      expectsame(fromcache, readfile(path(kept)));
    }
}

TEST_F(BattleMapCache, RewrittenFileIsReadAgain) {
  const mapspec a{50, 60, 4, true, 25, 30, -1, 3, {{0, 16}}};
  const mapspec b{50, 60, 5, true, 26, 31, 1, 3, {{1, 16}}};  // the same size
  writemap(path("small.v3m"), a);
  backdate(path("small.v3m"), 3600);
  scramble(60, 30);
  LoadBattleMap("small.v3m");
  const int32_t reads = battlemapfilereads();

  // Rewritten and dated in the past, as a copy keeping its time would be.
  writemap(path("small.v3m"), b);
  backdate(path("small.v3m"), 1800);
  scramble(60, 30);
  LoadBattleMap("small.v3m");
  EXPECT_EQ(battlemapfilereads(), reads + 1);
  EXPECT_EQ(mapoffx, 26 - 30);
  EXPECT_EQ(lightsign, 1.0f);
  EXPECT_EQ(bgobst[5][0], 1);
  EXPECT_EQ(bgobst[5][1], 0);

  // Rewritten just now, twice within the clock's granularity: each load reads.
  for (const mapspec* m : {&a, &b, &a}) {
    writemap(path("small.v3m"), *m);
    scramble(60, 30);
    LoadBattleMap("small.v3m");
    EXPECT_EQ(mapoffx, m->cx - 30);
  }
  EXPECT_EQ(battlemapfilereads(), reads + 4);

  // Gone: the load still fails.
  std::filesystem::remove(path("small.v3m"));
  EXPECT_THROW(LoadBattleMap("small.v3m"), fatal_stop);
}

TEST_F(BattleMapCache, LeastRecentlyLoadedMapMakesRoom) {
  std::vector<std::string> names;
  for (int32_t i = 0; i <= maxcachedbattlemaps; i++) {
    names.push_back("map" + std::to_string(i) + ".v3m");
    writemap(path(names.back().c_str()), {32, 32, i, true, 16, 16, 1, 1, {}});
    backdate(path(names.back().c_str()), 3600);
  }
  scramble(25, 20);
  // The first map loaded again before the last comes in: the second goes.
  for (int32_t i = 0; i < maxcachedbattlemaps; i++) LoadBattleMap(names[i].c_str());
  LoadBattleMap(names[0].c_str());
  const int32_t reads = battlemapfilereads();
  LoadBattleMap(names[maxcachedbattlemaps].c_str());
  LoadBattleMap(names[0].c_str());
  EXPECT_EQ(battlemapfilereads(), reads + 1);
  LoadBattleMap(names[1].c_str());
  EXPECT_EQ(battlemapfilereads(), reads + 2);
  EXPECT_EQ(statobj[0].type, 1);
}

}  // namespace
