// Province and kingdom values over small hand-built worlds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/general.h"
#include "core/province.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t fortrow = 1;

class Province : public ::testing::Test {
 protected:
  tableguard<fort_t, maxforts> forts{fort};
  tableguard<specvyr_t, maxspecvyr> themes{specvyr};
  tableguard<nation_t, maxnations> nations{nation};
  tableguard<site_t, maxsites> sites{site};

  void SetUp() override {
    setfatalcatch(1);
    clearmap();
    resetgame(1);
    resetgeneral();
    fx_nofeatures();  // no features unless a test sets them
    fort[fortrow].admin = 50;
    fort[fortrow].supply = 300;
  }
  void TearDown() override {
    clearmap();
    setfatalcatch(0);
  }

  // The map geometry outlives a game reset: no neighbours, no terrain.
  static void clearmap() { memset(landgeo, 0, sizeof landgeo); }

  // Lands first..last in a line, all owned by owner, no forts.
  void chain(int32_t first, int32_t last, int32_t owner) {
    for (int32_t l = first; l <= last; l++) {
      fx_land(l, "Plain", owner);
      land[l].population = 500;
      if (l > first) fx_link(l - 1, l);
    }
  }
  void putfort(int32_t lnr, int32_t holder) {
    land[lnr].fort = fortrow;
    land[lnr].fortholder = static_cast<int8_t>(holder);
  }
};

TEST_F(Province, SupplyLineDividesByDistanceAndStopsAfterFourSteps) {
  chain(1, 7, 1);
  putfort(1, 1);
  const int32_t expect[8] = {0, 200, 100, 66, 50, 40, 0, 0};
  for (int32_t l = 1; l <= 7; l++) EXPECT_EQ(supline(l, 1, 0, 0, 1, 5), expect[l]) << "land " << l;
  // Only the kingdom's own lands carry the line.
  land[3].owner = 2;
  EXPECT_EQ(supline(4, 1, 0, 0, 1, 5), 0);
  // A fort someone else holds brings nothing.
  land[3].owner = 1;
  land[1].fortholder = 2;
  EXPECT_EQ(supline(2, 1, 0, 0, 1, 5), 0);
  EXPECT_EQ(fx_fatalmessage([] { supline(0, 1, 0, 0, 1, 5); }), "supline: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { supline(500, 1, 0, 0, 1, 5); }), "supline: bad lnr");
}

TEST_F(Province, SuppliesWithFortsAndSieges) {
  chain(1, 3, 1);
  putfort(1, 1);
  // Population 500, no scales: 500 x 100 / 1000 = 50, plus the fort's line.
  EXPECT_EQ(gs(2, 1, 0), 50);
  EXPECT_EQ(gs(2, 1, 1), 50 + 100);
  EXPECT_EQ(gs(1, 1, 1), 50 + 200);
  land[2].population = 3000;  // (3000 + 1000) x 100 / 2000
  EXPECT_EQ(gs(2, 1, 0), 200);
  // Holding a fort in someone else's land: its storage, divided in a siege.
  land[1].owner = 2;
  EXPECT_EQ(gs(1, 1, 1), 300);
  land[1].siegeturns = 3;
  EXPECT_EQ(gs(1, 1, 1), 100);
  // The owner whose fort another holds loses admin x S / 200 and gets no line.
  EXPECT_EQ(gs(1, 2, 1), 50 - 50 * 50 / 200);
  EXPECT_EQ(gs(3, 2, 1), 0);  // neither owner nor holder
  EXPECT_EQ(fx_fatalmessage([] { gs(-1, 1, 0); }), "gs: bad lnr");
}

TEST_F(Province, KingdomZeroIgnoresTheDeathScale) {
  chain(1, 2, 0);
  land[2].owner = 1;
  land[2].fortholder = 1;
  for (int32_t l = 1; l <= 2; l++) land[l].scales[3] = 2;
  // Supplies: kingdom 0 keeps 50; others lose 2 x 20 percent.
  EXPECT_EQ(gs(1, 0, 0), 50);
  EXPECT_EQ(gs(2, 1, 0), 30);
  // Income: gbi = (500 x 10 / 400) x richness 2 = 24; kingdom 1 loses 4%.
  EXPECT_EQ(gbi(1), 24);
  EXPECT_EQ(gi(1, 0), 24);
  EXPECT_EQ(gi(2, 1), 24 * 96 / 100);
}

TEST_F(Province, ColdAgainstThePreferredScale) {
  chain(1, 1, 1);
  land[1].scales[2] = 2;
  EXPECT_EQ(gs(1, 1, 0), 50 * 80 / 100);
  nation[1].featk[0] = feat_prefcold;
  nation[1].featv[0] = 2;
  EXPECT_EQ(getprefcold(1), 2);
  EXPECT_EQ(gs(1, 1, 0), 50);
  // A theme pair comes before the nation's.
  vyr[1].specvyr = 3;
  specvyr[3].featk[4] = feat_prefcold;
  specvyr[3].featv[4] = -1;
  EXPECT_EQ(getprefcold(1), -1);
  EXPECT_EQ(getfeat(17, feat_prefcold), 0);
  vyr[1].specvyr = maxspecvyr;
  EXPECT_EQ(fx_fatalmessage([] { getfeat(1, 5); }), "getfeat: bad sd");
}

TEST_F(Province, IncomeSteps) {
  chain(1, 2, 1);
  land[1].population = 1000;  // 1000 x 10 / 400 = 25, x richness 2
  EXPECT_EQ(gbi(1), 50);
  EXPECT_EQ(gi(1, 1), 50);
  land[1].unrest = 50;  // 50 x I / (50 + 50)
  EXPECT_EQ(gi(1, 1), 25);
  land[1].unrest = 0;
  land[1].tax = 150;
  EXPECT_EQ(gi(1, 1), 75);
  land[1].tax = 100;
  land[1].scales[0] = -3;  // order outside its own Vyrlance does nothing
  EXPECT_EQ(gi(1, 1), 50);
  land[1].vyrowner = 1;  // inside it order raises income: (100 + 21)%
  EXPECT_EQ(gi(1, 1), 60);
  land[1].vyrowner = -1;
  land[1].scales[0] = 0;
  // A fort held by the owner adds admin x I / 200.
  putfort(1, 1);
  EXPECT_EQ(gi(1, 1), 62);
  // The owner keeps (100 - admin) percent when another holds the fort; the
  // holder gets admin percent of the base.
  land[1].fortholder = 2;
  EXPECT_EQ(gi(1, 1), 25);
  EXPECT_EQ(gi(1, 2), (50 + 50 * 50 / 200) * 50 / 100);
  EXPECT_EQ(gi(1, 3), 0);
  EXPECT_EQ(getkinc(2), gi(1, 2));
  EXPECT_EQ(getkinc(1), gi(1, 1) + gi(2, 1));
  EXPECT_EQ(fx_fatalmessage([] { getkinc(26); }), "getkinc: bad player");
  EXPECT_EQ(fx_fatalmessage([] { gi(500, 1); }), "gi: bad lnr");
}

TEST_F(Province, FortlessLandBetweenStrongFortsYieldsNoResources) {
  chain(1, 3, 1);
  for (int32_t l = 1; l <= 3; l++) land[l].resbonus = 20;
  putfort(1, 1);
  putfort(3, 1);
  // gbr = 20 x richness 2 = 40; grd of land 2 = 50 + 50.
  EXPECT_EQ(gbr(2, 1), 40);
  EXPECT_EQ(grd(2), 100);
  EXPECT_EQ(gr(2, 1), 0);
  fort[fortrow].admin = 40;  // 80: (100 - 80) x 40 / 100
  EXPECT_EQ(gr(2, 1), 8);
  fort[fortrow].admin = 20;  // 40: half, at least 2
  EXPECT_EQ(gr(2, 1), 20);
  land[2].resbonus = 1;
  EXPECT_EQ(gr(2, 1), 2);
  EXPECT_EQ(gr(2, 2), 0);
  // A fort land gathers admin percent of its fortless neighbours.
  land[2].resbonus = 20;
  EXPECT_EQ(gr(1, 1), 40 + 20 * 40 / 100);
  land[1].fortholder = 2;
  EXPECT_EQ(gr(1, 1), 20);
  EXPECT_EQ(gr(1, 2), 20);
  EXPECT_EQ(gr(1, 3), 0);
}

TEST_F(Province, RecruitmentQueueCost) {
  tableguard<monster_t, maxmonsters> mons{monster};
  chain(1, 1, 1);
  monster[5].rcost = 7;
  monster[6].rcost = 30;
  land[1].qlen = 2;
  land[1].queue[0] = land[1].queue[1] = 5;
  land[1].qcom = 1;
  land[1].qcomtype = 6;
  EXPECT_EQ(rq(1), 44);
  EXPECT_EQ(rq(-1), 0);
  land[1].queue[1] = -4;
  EXPECT_EQ(fx_fatalmessage([] { rq(1); }), "rq: bad m in uque");
  land[1].queue[1] = 5;
  land[1].qcomtype = 2500;
  EXPECT_EQ(fx_fatalmessage([] { rq(1); }), "rq: bad m in cque");
}

TEST_F(Province, SiteGemsCountOnlyHeldForts) {
  chain(1, 2, 1);
  site[7].featk[0] = 1;  // fire gems
  site[7].featv[0] = 3;
  for (int32_t l = 1; l <= 2; l++) {
    land[l].sites[0] = 7;
    land[l].knownfeature[0] = 1;
  }
  putfort(1, 1);
  EXPECT_EQ(visinc(1, 0), 3);
  land[2].knownfeature[0] = 0;
  EXPECT_EQ(getlandfeat(2, 1, 1, 0), 0);
  EXPECT_EQ(getlandfeat(2, 1, 1, 1), 3);
  EXPECT_EQ(getlandfeat(500, 1, 1, 1), 0);
  // A global site owned by the kingdom adds its income.
  ench[0] = ench_t{17, 0, 0, 1, -1, 10, 5};
  highestench = 0;
  EXPECT_EQ(visinc(1, 0), 23);
  EXPECT_EQ(visinc(2, 0), 0);
  ench[0].eowner = 30;
  EXPECT_EQ(fx_fatalmessage([] { visinc(1, 0); }), "visinc: no one owns pyre");
}

TEST_F(Province, VyrlanceStrengthCountsTemples) {
  const fxworld w = fx_build();
  EXPECT_EQ(getvyrstr(0), 3);
  for (int32_t l = 7; l <= 11; l++) {
    fx_land(l, "Shrine", 0);
    land[l].temple = 1;
  }
  EXPECT_EQ(getvyrstr(0), 4);  // the capital's temple and five more
  (void)w;
  kingdom[2].king_cnr = -1;
  EXPECT_EQ(fx_fatalmessage([] { getvyrstr(2); }), "getvyrstr: bad god");
  EXPECT_EQ(fx_fatalmessage([] { getvyrstr(26); }), "getvyrstr: bad player");
}

TEST_F(Province, ResearchOfACommander) {
  chain(1, 1, 1);
  const int32_t c = fx_com("Sage", fx_leader, 1, 1);
  EXPECT_EQ(getresearch(c, 0), 0);  // no paths: no research at all
  com[c].paths[0] = 2;
  com[c].paths[4] = 1;
  EXPECT_EQ(getresearch(c, 0), 5);
  unit[com[c].unr].xp = 60;  // two experience steps
  EXPECT_EQ(getresearch(c, 0), 7);
  land[1].scales[5] = 2;  // drain outside its own Vyrlance
  EXPECT_EQ(getresearch(c, 0), 5);
  land[1].scales[5] = -2;  // magic helps only inside it
  EXPECT_EQ(getresearch(c, 0), 7);
  land[1].vyrowner = 1;
  EXPECT_EQ(getresearch(c, 0), 9);
  EXPECT_EQ(bestpath(c), 0);
  com[c].paths[4] = 3;
  EXPECT_EQ(bestpath(c), 4);
}

}  // namespace
