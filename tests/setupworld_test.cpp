// New world set-up: population, resources, garrison strength, site chance
// and choice, province names, victory points, and whole worlds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/create.h"
#include "core/general.h"
#include "core/memory.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "tests/fixture.h"
#include "world/mapfile.h"
#include "world/mapgen.h"
#include "world/mapimage.h"
#include "world/setupworld.h"

namespace {

constexpr int32_t gridw = 6, gridh = 10;  // the in-memory world: 60 provinces
constexpr uint32_t plain = 0;

// The province at column x, row y of the grid.
int32_t gridland(int32_t x, int32_t y) { return y * gridw + x + 1; }

// A reset world of 60 provinces on a grid with orthogonal neighbours: the
// two western columns sea, the rest land of terrains drawn from seed.
void gridworld(uint32_t seed) {
  resetgame(1);
  resetgeneral();
  norandompaths = 0;
  for (auto& g : landgeo) g = {};
  srand(seed);  // the population factor
  std::mt19937 gen(seed);
  const uint32_t kinds[] = {plain, ter_small, ter_large, ter_farm, ter_farm | ter_freshwater, ter_forest,
                            ter_mountain, ter_forest | ter_mountain, ter_swamp, ter_waste,
                            ter_manysites, ter_large | ter_forest};
  highestland = gridw * gridh;
  for (int32_t y = 0; y < gridh; y++)
    for (int32_t x = 0; x < gridw; x++) {
      const int32_t l = gridland(x, y);
      landgeo[l].terrain = x < 2 ? ter_sea | (gen() % 3 == 0 ? ter_small : 0) : kinds[gen() % std::size(kinds)];
      if (x > 0) fx_link(l, gridland(x - 1, y));
      if (y > 0) fx_link(l, gridland(x, y - 1));
    }
  gameinfo.indepstr = 5;
  gameinfo.sitefreq = 40;
  mapindep = -1;
  mapfeatures = -1;
  vpcount[0] = 3;
  vpcount[1] = 1;
  vpcount[2] = 1;
}

int32_t livingunits() {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0;
  return n;
}

class SetupWorld : public ::testing::Test {
 protected:
  void SetUp() override { setfatalcatch(1); }
  void TearDown() override {
    dbglevel = 0;
    mapindep = mapfeatures = -1;
    setfatalcatch(0);
  }
};

TEST(SetupWorldValues, PopulationByTerrainAndFactor) {
  struct row {
    uint32_t terrain;
    double r;
    int32_t pop;
  };
  const row rows[] = {
      {ter_large | ter_farm | ter_freshwater, 0.0, 1620},  // 1200 x 1.5 x 1.2 x 0.75
      {ter_small | ter_waste | ter_sea, 0.0, 25},          // 400 x 0.25 x 0.25
      {plain, 0.0, 600},
      {plain, 0.5, 800},
      {ter_sea, 0.5, 800},
      {ter_forest | ter_mountain, 0.0, 300},               // mountain first, then the factor
      {ter_waste | ter_swamp, 0.0, 150},                   // only one of them counts
      {ter_swamp | ter_sea, 0.001, 50},                    // 200 x 0.2515 truncated
      {ter_small | ter_large, 0.0, 300},                   // small wins
      {ter_large | ter_forest, 4095.0 / 4096, 1124},       // 900 x 1.2498...
  };
  for (const row& r : rows) EXPECT_EQ(basepopulation(r.terrain, r.r), r.pop) << std::hex << r.terrain << " " << r.r;
}

TEST(SetupWorldValues, ResourceBonusFromOneOpenRoll) {
  struct row {
    uint32_t terrain;
    int32_t (*expect)(int32_t d);
  };
  const row rows[] = {
      {plain, [](int32_t d) { return d + 10; }},
      {ter_small, [](int32_t d) { return d + 5; }},
      {ter_large, [](int32_t d) { return d + 15; }},
      {ter_farm, [](int32_t d) { return (d + 10) / 2; }},
      {ter_mountain | ter_forest, [](int32_t d) { return (d + 10) * 2; }},
      {ter_forest, [](int32_t d) { return (d + 10) * 3 / 2; }},
      {ter_farm | ter_forest | ter_small, [](int32_t d) { return (d + 5) / 2 * 3 / 2; }},
  };
  for (const row& r : rows)
    for (int32_t seed = 0; seed < 40; seed++) {
      seedrnd(seed);
      const int32_t d = openroll(10);
      seedrnd(seed);
      EXPECT_EQ(resourcebonus(r.terrain), r.expect(d)) << std::hex << r.terrain << std::dec << " seed " << seed;
    }
}

TEST_F(SetupWorld, GarrisonStrength) {
  gameinfo.indepstr = 5;
  EXPECT_EQ(garrisonstrength(1600, 2), 11);  // a = 2 + 4
  EXPECT_EQ(garrisonstrength(2001, 0), 8);
  gameinfo.indepstr = 1;
  EXPECT_EQ(garrisonstrength(100, 0), 1);    // a = -2, at least 1
  EXPECT_EQ(garrisonstrength(349, 0), 1);
  gameinfo.indepstr = 0;
  EXPECT_EQ(garrisonstrength(3000, 3), 0);
  mapindep = 0;
  gameinfo.indepstr = 9;
  EXPECT_EQ(garrisonstrength(3000, 3), 0);
  mapindep = 4;
  EXPECT_EQ(garrisonstrength(100, 0), 4);
}

TEST_F(SetupWorld, SiteChance) {
  gridworld(1);
  gameinfo.sitefreq = 20;
  struct row {
    uint32_t terrain;
    int32_t vp;
    int32_t chance;
  };
  const row rows[] = {
      {ter_farm, 0, 5},  {ter_farm | ter_manysites, 0, 45}, {ter_farm, 1, 20}, {ter_waste, 0, 40},
      {ter_swamp, 0, 30}, {ter_forest, 2, 50},              {plain, 0, 20},    {ter_manysites, 3, 45},
  };
  for (const row& r : rows) {
    landgeo[7].terrain = r.terrain;
    land[7].victorypoints = static_cast<uint16_t>(r.vp);
    EXPECT_EQ(sitechance(7), r.chance) << std::hex << r.terrain << " vp " << r.vp;
  }
  mapfeatures = 0;
  landgeo[7].terrain = ter_farm;
  land[7].victorypoints = 0;
  EXPECT_EQ(sitechance(7), 5);
  landgeo[7].terrain = plain;
  EXPECT_EQ(sitechance(7), 0);
}

// A site table of only the rows given, the rest emptied; highestsite 100.
struct sitetable {
  tableguard<site_t, maxsites> guard{site};
  explicit sitetable(std::initializer_list<std::pair<int32_t, site_t>> rows) {
    for (int32_t s = 0; s < maxsites; s++) site[s] = site_t{"None", 0, 0, 0, {}, {}, 0};
    site[101].path = siteendpath;
    for (const auto& [s, row] : rows) site[s] = row;
    highestsite = 100;
    memset(sitesused, 0, sizeof sitesused);
  }
};

site_t siterow(int16_t rarity, uint32_t flags, int16_t level = 0) { return site_t{"Test", 1, level, rarity, {}, {}, flags}; }

TEST_F(SetupWorld, RandomSiteFitsTerrainRarityAndUniqueness) {
  gridworld(1);
  const int32_t sea = gridland(1, 3), coast = gridland(2, 3), inland = gridland(4, 3);
  landgeo[coast].terrain = plain;
  landgeo[inland].terrain = ter_farm;
  sitetable t({{10, siterow(0, sf_sea)}, {20, siterow(0, sf_coast)}, {30, siterow(0, sf_plain)},
               {40, siterow(1, sf_plain | sf_unique)}, {50, siterow(2, sf_forest)}});
  for (int32_t i = 0; i < 20; i++) {
    EXPECT_EQ(randomsite(sea, 0), 10);
    const int32_t c = randomsite(coast, 0);
    EXPECT_TRUE(c == 20 || c == 30) << c;
    EXPECT_EQ(randomsite(inland, 0), 30);
  }
  EXPECT_EQ(randomsite(inland, 1), 40);
  sitesused[40] = 1;
  // The unique row is used: no uncommon site is left, so a common one.
  dbglevel = 1;
  clearlog();
  EXPECT_EQ(randomsite(inland, 1), 30);
  EXPECT_NE(fx_readlog().find("no site of rarity 1"), std::string::npos);
  // No rare site fits the sea and no common one either: none at all.
  site[10].flags = sf_forest;
  EXPECT_EQ(randomsite(sea, 2), 0);
  EXPECT_NE(fx_readlog().find("*** Warning: randomsite: no site for land"), std::string::npos);
}

// A unique site already in a province (as a garrison leaves its home site)
// is never drawn for another.
TEST_F(SetupWorld, SitesAlreadyPlacedStayUnique) {
  gridworld(1);
  for (int32_t l = 1; l <= highestland; l++) landgeo[l].terrain = plain;
  sitetable t({{60, siterow(0, sf_plain | sf_unique)}});
  land[5].sites[0] = 60;
  mapindep = 0;
  mapfeatures = 100;
  seedrnd(1);
  setupworld();
  int32_t uses = 0;
  for (int32_t l = 1; l <= highestland; l++)
    for (int16_t x : land[l].sites) uses += x == 60;
  EXPECT_EQ(uses, 1);
  EXPECT_EQ(land[5].sites[0], 60);
}

TEST_F(SetupWorld, RandomSiteStops) {
  gridworld(1);
  highestsite = 200;
  EXPECT_EQ(fx_fatalmessage([] { randomsite(499, 0); }), "randomsite: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { randomsite(-1, 0); }), "randomsite: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { randomsite(1, 3); }), "randomsite: bad rarity");
  highestsite = 99;
  EXPECT_EQ(fx_fatalmessage([] { randomsite(1, 0); }), "randomsite: bad highestsite");
}

TEST_F(SetupWorld, LandNamesByTerrain) {
  gridworld(1);
  auto inlist = [](int32_t list, const char* name) {
    for (int32_t i = 0; i <= highestlandname[list]; i++)
      if (strcmp(landnamelist[list][i], name) == 0) return true;
    return false;
  };
  struct row {
    uint32_t terrain;
    int32_t list, other;  // other: the second list it may draw from, -1 none
  };
  const row rows[] = {
      {ter_sea | ter_swamp, lnl_sea, -1}, {ter_swamp | ter_farm, lnl_swamp, -1},
      {ter_farm | ter_forest, lnl_farm, -1}, {ter_forest | ter_mountain, lnl_forest, lnl_mountain},
      {ter_mountain, lnl_mountain, -1},   {ter_forest, lnl_forest, -1},
      {ter_waste | ter_large, lnl_plain, -1},
  };
  for (const row& r : rows)
    for (int32_t seed = 0; seed < 10; seed++) {
      seedrnd(seed);
      landgeo[7].terrain = r.terrain;
      land[7].name[0] = 0;
      setlandname(7);
      EXPECT_TRUE(inlist(r.list, land[7].name) || (r.other >= 0 && inlist(r.other, land[7].name)))
          << std::hex << r.terrain << " " << land[7].name;
    }
}

// A name every draw of which another province bears: 25 draws, the last kept.
TEST_F(SetupWorld, TakenNamesDrawTwentyFiveTimes) {
  gridworld(1);
  const int32_t keep = highestlandname[lnl_mountain];
  highestlandname[lnl_mountain] = 0;
  strcpy(land[3].name, landnamelist[lnl_mountain][0]);
  landgeo[7].terrain = ter_mountain;
  dbglevel = 2;
  clearlog();
  seedrnd(5);
  setlandname(7);
  const rndstate after = getrndstate();
  highestlandname[lnl_mountain] = keep;
  seedrnd(5);
  rndskip(25);
  const rndstate skipped = getrndstate();
  EXPECT_EQ(after.index, skipped.index);
  EXPECT_EQ(after.shift, skipped.shift);
  EXPECT_STREQ(land[7].name, land[3].name);
  EXPECT_EQ(landnamecount(land[3].name), 2);
  const std::string log = fx_readlog();
  EXPECT_NE(log.find("setlandname, dup2 try25\n"), std::string::npos);
  EXPECT_EQ(log.find("try26"), std::string::npos);
}

// Points placed per value equal vpcount; the first distance asked with five
// provinces in all is (119 - 10) / 20 = 5 steps.
TEST_F(SetupWorld, VictoryPointsMatchTheCountsAndFirstDistance) {
  gridworld(3);
  dbglevel = 2;
  clearlog();
  seedrnd(11);
  setupworld();
  int32_t per[4] = {0, 0, 0, 0};
  for (int32_t l = 1; l <= highestland; l++) per[land[l].victorypoints & 7]++;
  EXPECT_EQ(per[1], 3);
  EXPECT_EQ(per[2], 1);
  EXPECT_EQ(per[3], 1);
  const std::string log = fx_readlog();
  const size_t first = log.find("... trying ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(log.substr(first, log.find('\n', first) - first).find("mindist 5"), std::string::npos);
}

// Every province accepted lies at least its logged distance from those
// before it (grid steps are the Manhattan distance; beyond six steps vpdist
// sees none).
TEST_F(SetupWorld, VictoryPointsKeepTheirDistance) {
  for (uint32_t seed : {3u, 5u, 8u}) {
    gridworld(seed);
    vpcount[0] = 6;
    vpcount[1] = 2;
    vpcount[2] = 2;
    dbglevel = 1;
    clearlog();
    seedrnd(static_cast<int32_t>(seed));
    setupworld();
    const std::string log = fx_readlog();
    std::vector<int32_t> placed;
    for (size_t at = log.find("VP in "); at != std::string::npos; at = log.find("VP in ", at + 1)) {
      int32_t p = 0, m = 0;
      ASSERT_EQ(sscanf(log.c_str() + at, "VP in %d, mindist %d", &p, &m), 2);
      for (int32_t q : placed) {
        const int32_t dist = std::abs((p - 1) % gridw - (q - 1) % gridw) + std::abs((p - 1) / gridw - (q - 1) / gridw);
        EXPECT_GE(dist, std::min(m, 7)) << p << " and " << q;
      }
      placed.push_back(p);
    }
    EXPECT_EQ(placed.size(), 10u);
  }
}

// More points than provinces: every province gets points, then a warning.
TEST_F(SetupWorld, VictoryPointsStopWhenNoProvinceIsLeft) {
  gridworld(3);
  vpcount[0] = 50;
  vpcount[1] = 20;
  vpcount[2] = 0;
  dbglevel = 1;
  clearlog();
  seedrnd(2);
  setupworld();
  int32_t with = 0, two = 0;
  for (int32_t l = 1; l <= highestland; l++) {
    with += (land[l].victorypoints & 7) != 0;
    two += (land[l].victorypoints & 7) == 2;
  }
  EXPECT_EQ(with, highestland);
  EXPECT_EQ(two, 10);
  EXPECT_NE(fx_readlog().find("*** Warning: setupworld: no province left for victory points 2\n"), std::string::npos);
}

// A generated map of n provinces with the settings of gridworld.
void generatedworld(int32_t n, uint32_t seed) {
  gridworld(seed);
  resetmaplands();
  uint8_t* rgb = nullptr;
  int32_t w = 0, h = 0, starts[mapgenlandstarts + mapgenseastarts], nstarts = 0;
  ASSERT_EQ(mapgenbuild(n, static_cast<int32_t>(seed), &rgb, &w, &h, starts, &nstarts), 1);
  myfree(rgb);
  ASSERT_EQ(highestland, n);
}

// Whole generated worlds from fixed seeds: every province named and with a
// population type, the points as vpcount asks. Without independents no
// units, and every site is setupworld's own: it fits, shows when it is known
// at once, and no unique one is there twice. (A garrison brings its home
// site whatever the terrain, and two garrisons may bring the same one.)
TEST_F(SetupWorld, GeneratedWorldIsComplete) {
  for (uint32_t seed = 1; seed <= 12; seed++) {
    for (int32_t indep : {-1, 0}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " mapindep " << indep);
      generatedworld(60, seed);
      mapindep = indep;
      seedrnd(static_cast<int32_t>(seed) * 31);
      setupworld();
      int32_t vp[4] = {0, 0, 0, 0};
      std::vector<int32_t> uses(maxsites, 0);
      for (int32_t l = 1; l <= highestland; l++) {
        const land_t& ld = land[l];
        EXPECT_NE(ld.name[0], 0) << l;
        EXPECT_GE(ld.poptype, 25) << l;
        EXPECT_LT(ld.poptype, maxnations) << l;
        EXPECT_EQ(ld.corpses, 0);
        vp[ld.victorypoints & 7]++;
        for (int32_t i = 0; i < landsites && indep == 0; i++) {
          const int32_t s = ld.sites[i];
          if (s == 0) continue;
          uses[s]++;
          EXPECT_TRUE(sitefits(s, l)) << "site " << s << " in " << l;
          EXPECT_EQ(ld.knownfeature[i], site[s].level < 1 ? 1 : 0) << "site " << s << " in " << l;
          if (site[s].flags & sf_unique) {
            EXPECT_LE(uses[s], 1) << "unique site " << s;
          }
        }
      }
      EXPECT_EQ(vp[1], vpcount[0]);
      EXPECT_EQ(vp[2], vpcount[1]);
      EXPECT_EQ(vp[3], vpcount[2]);
      if (indep == 0) EXPECT_EQ(livingunits(), 0);
      else EXPECT_GT(livingunits(), 0);
    }
  }
}

// A province where units stand already gets no garrison, but a population type.
TEST_F(SetupWorld, OccupiedProvinceGetsNoGarrison) {
  gridworld(2);
  gameinfo.indepstr = 9;
  const int32_t held = gridland(3, 4);
  fx_unit(fx_soldier, held, 0);
  seedrnd(4);
  setupworld();
  EXPECT_EQ(nbrofunits(held, -1), 1);
  EXPECT_GE(land[held].poptype, 25);
  EXPECT_GT(nbrofunits(gridland(3, 5), indepknr), 0);
}

// The same seeds give the same world.
TEST_F(SetupWorld, SameSeedSameWorld) {
  auto build = [] {
    gridworld(4);
    seedrnd(9);
    srand(3);
    setupworld();
    std::string s;
    for (int32_t l = 1; l <= highestland; l++) {
      const land_t& ld = land[l];
      s += std::string(ld.name) + " " + std::to_string(ld.population) + " " + std::to_string(ld.resbonus) + " " +
           std::to_string(ld.poptype) + " " + std::to_string(ld.victorypoints) + " " + std::to_string(nbrofunits(l, -1));
      for (int16_t x : ld.sites) s += " " + std::to_string(x);
      s += "\n";
    }
    return s;
  };
  EXPECT_EQ(build(), build());
}

}  // namespace
