// The Vyrlance spread and the scales: one spread attempt and its bounds,
// pushing a foreign Vyrlance back, the draws of an attempt made at chance 0,
// the kingdom that spreads only through its god, sacrifices, inquisitors,
// the first turns' capitals; the scales' draws, the sites' pull and their
// bounds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/capacity.h"
#include "core/general.h"
#include "core/ordercodes.h"
#include "core/province.h"
#include "core/rnd.h"
#include "host/phases.h"
#include "host/vyrlance.h"
#include "tests/unitrules.h"

namespace {

constexpr int32_t t_theme = 5;  // a theme row the tests give features
constexpr int32_t t_site = 400; // a site row the tests give features

class Vyrlance : public UnitRules {
 protected:
  tableguard<specvyr_t, maxspecvyr> themes{specvyr};
  tableguard<nation_t, maxnations> nations{nation};
  tableguard<site_t, maxsites> sites{site};

  void SetUp() override {
    UnitRules::SetUp();
    resetgeneral();
    fx_nofeatures();
    for (int32_t l = 1; l <= highestland; l++) {
      land[l].vyrstrength = 0;
      land[l].vyrowner = -1;
    }
  }
  // Kingdom knr's theme gets feature feat with value v.
  static void feature(int32_t knr, int32_t feat, int32_t v) {
    vyr[knr].specvyr = t_theme;
    specvyr[t_theme].featk[0] = feat;
    specvyr[t_theme].featv[0] = v;
  }
  // Lands first..last made islands without neighbours, owned by owner.
  static void islands(int32_t first, int32_t last, int32_t owner) {
    for (int32_t l = first; l <= last; l++) {
      fx_land(l, "Isle", owner);
      landgeo[l] = {};
      land[l].vyrstrength = 0;
      land[l].vyrowner = -1;
      land[l].temple = 0;
    }
  }
  // The generator moved on by n draws from st, as rnd would.
  static int32_t after(const rndstate& st, int32_t n) {
    const rndstate now = getrndstate();
    setrndstate(st);
    rndskip(n);
    const rndstate want = getrndstate();
    setrndstate(now);
    return now.index == want.index && now.shift == want.shift && now.xorword == want.xorword;
  }
};

// Many attempts from one land never raise a land of the god above its
// strength: those at it pass the walk on.
TEST_F(Vyrlance, SpreadNeverRaisesALandAboveTheGodsStrength) {
  const int32_t s = getvyrstr(0);
  ASSERT_EQ(s, 3);
  land[2].vyrowner = 1;
  land[2].vyrstrength = 5;
  int32_t raised = 0;
  for (int32_t i = 0; i < 300; i++) {
    seedrnd(i);
    host_sd(0, 4, 100);
    for (int32_t l = 1; l <= highestland; l++)
      if (land[l].vyrowner == 0) {
        EXPECT_LE(land[l].vyrstrength, s) << "land " << l << " attempt " << i;
        raised++;
      }
  }
  EXPECT_GT(raised, 0);
  EXPECT_EQ(land[4].vyrstrength, s);
}

TEST_F(Vyrlance, AForeignVyrlanceIsPushedBack) {
  feature(0, feat_vyrpush, 1000);  // every push succeeds
  struct row {
    int16_t strength;
    int16_t want;
    int8_t wantowner;
  };
  const row rows[] = {{1, 0, -1}, {2, 1, 1}, {9, 8, 1}};
  for (const row& r : rows) {
    land[4].vyrowner = 1;
    land[4].vyrstrength = r.strength;
    host_sd(0, 4, 100);
    EXPECT_EQ(land[4].vyrstrength, r.want) << r.strength;
    EXPECT_EQ(land[4].vyrowner, r.wantowner) << r.strength;
  }
}

TEST_F(Vyrlance, AnAttemptDrawsItsChanceEvenAtZeroAndNothingWithoutALandOrGod) {
  seedrnd(3);
  rndstate st = getrndstate();
  host_sd(0, 4, 0);
  EXPECT_TRUE(after(st, 1));
  EXPECT_EQ(land[4].vyrstrength, 0);
  st = getrndstate();
  host_sd(0, 0, 100);
  host_sd(0, highestland + 1, 100);
  kingdom[1].king_cnr = -1;
  host_sd(1, 4, 100);
  EXPECT_TRUE(after(st, 0));
  EXPECT_EQ(land[4].vyrstrength, 0);
}

// Kingdom 14's god spreads from where it stands; its capital, prophet and
// temples do not, where kingdom 13's do. Every land is an island.
TEST_F(Vyrlance, KingdomFourteenSpreadsOnlyThroughItsGod) {
  turnnbr = 10;  // the first turns' capitals aside
  for (const int32_t k : {13, 14}) {
    SCOPED_TRACE(k);
    islands(7, 10, k);
    kingdom_t& kd = kingdom[k];
    kd.controller = ctl_human;
    const int32_t god = fx_com("God", fx_godtype, 7, k);
    com[god].vyrstr = 10;  // every attempt made
    kd.king_cnr = (int16_t)god;
    kd.capital = 8;
    kd.prophet = (int16_t)fx_com("Prophet", fx_leader, 9, k);
    land[10].temple = 1;
    h_sd();
    EXPECT_GE(land[7].vyrstrength, 1);
    for (const int32_t l : {8, 9, 10}) {
      if (k == 14)
        EXPECT_EQ(land[l].vyrstrength, 0) << l;
      else
        EXPECT_GE(land[l].vyrstrength, 1) << l;
      EXPECT_EQ(land[l].vyrowner, k == 14 ? -1 : k) << l;
    }
    kd.controller = ctl_none;
  }
}

// A priest sacrifices at most its holy level of the slaves it carries a
// turn; an empty one restocks from the kingdom in a laboratory, else stops.
TEST_F(Vyrlance, SacrificesUseTheSlavesAndRestockInALaboratory) {
  const int32_t c = mkcom(t_mon);
  mktype(t_mon);
  com[c].paths[path_holy] = 2;
  com[c].gems[7] = 5;
  com[c].ordercode = oc_sacrifice;
  kingdom[0].kgems[7] = 10;
  const int32_t want[][2] = {{3, oc_sacrifice}, {1, oc_sacrifice}, {0, oc_defend}};
  for (const auto& w : want) {
    h_sd();
    EXPECT_EQ(com[c].gems[7], w[0]);
    EXPECT_EQ(com[c].ordercode, w[1]);
  }
  EXPECT_EQ(kingdom[0].kgems[7], 10);
  land[4].lab = 1;
  com[c].gems[7] = 2;
  com[c].ordercode = oc_sacrifice;
  h_sd();
  EXPECT_EQ(com[c].gems[7], 2);
  EXPECT_EQ(kingdom[0].kgems[7], 8);
  EXPECT_EQ(com[c].ordercode, oc_sacrifice);
  // A godless kingdom's sacrifice waits, and nothing stops.
  kingdom[0].king_cnr = -1;
  h_sd();
  EXPECT_EQ(com[c].gems[7], 2);
  EXPECT_EQ(kingdom[0].kgems[7], 8);
}

TEST_F(Vyrlance, InquisitorsStrengthenTheirFortsAndDriveOthersOut) {
  turnnbr = 10;
  kingdom[1].controller = kingdom[2].controller = ctl_none;  // no other spread
  feature(0, feat_inquisition, 4);
  islands(7, 9, 0);
  struct row {
    int32_t lnr;
    int8_t owner;
    int16_t strength;
    int8_t temple;
    int8_t wantowner;
    int16_t want;
  };
  const row rows[] = {
      {7, 1, 1, 0, -1, 0},  // pushed out at 4 x 30 percent
      {8, 1, 3, 0, 1, 2},
      {9, 0, 3, 1, 0, 4},   // own: up to 4 + 1 for the temple
  };
  for (const row& r : rows) {
    land[r.lnr].vyrowner = r.owner;
    land[r.lnr].vyrstrength = r.strength;
    land[r.lnr].temple = r.temple;
  }
  kingdom[0].king_cnr = -1;  // no god: neither it nor the temple spreads
  h_sd();
  for (const row& r : rows) {
    EXPECT_EQ(land[r.lnr].vyrowner, r.wantowner) << r.lnr;
    EXPECT_EQ(land[r.lnr].vyrstrength, r.want) << r.lnr;
  }
}

TEST_F(Vyrlance, CapitalsKeepTheirOwnVyrlanceInTheFirstTurns) {
  for (const int32_t t : {0, 3, 4}) {
    turnnbr = t;
    land[2].vyrowner = 0;
    land[2].vyrstrength = 9;
    land[3].vyrowner = -1;
    land[3].vyrstrength = 0;
    kingdom[0].king_cnr = kingdom[1].king_cnr = kingdom[2].king_cnr = -1;  // no spread
    h_sd();
    EXPECT_EQ(land[2].vyrowner, t < 4 ? 1 : 0) << t;
    EXPECT_EQ(land[2].vyrstrength, 9) << t;
    EXPECT_EQ(land[3].vyrowner, t < 4 ? 2 : -1) << t;
    EXPECT_EQ(land[3].vyrstrength, t < 4 ? 1 : 0) << t;
  }
}

// With no Vyrlance, site or enchantment about, each land draws once for
// the season even when its cold scale is at the season's target; a ruling
// Vyrlance draws six times more, also for scales at the god's.
TEST_F(Vyrlance, ScalesDrawAtTheirTargetToo) {
  ench[0].espell = 0;
  turnnbr = 7;  // season 2: cold +1
  for (int32_t l = 1; l <= highestland; l++) land[l].scales[scale_cold] = 1;
  seedrnd(8);
  rndstate st = getrndstate();
  host_scales();
  EXPECT_TRUE(after(st, highestland));
  for (int32_t l = 1; l <= highestland; l++) EXPECT_EQ(land[l].scales[scale_cold], 1);
  for (int32_t l = 1; l <= highestland; l++) {
    land[l].vyrowner = 0;
    land[l].vyrstrength = 2;
    for (int32_t i = 0; i < 6; i++) land[l].scales[i] = vyr[0].scales[i];
    land[l].scales[scale_cold] = 1;
  }
  vyr[0].scales[scale_cold] = 1;
  st = getrndstate();
  host_scales();
  EXPECT_TRUE(after(st, 7 * highestland));
}

// A neighbour's site of each scale feature pulls the land's scale a step,
// unless the neighbour is of the land's own ruling Vyrlance. The site's
// other scale features are negative, which moves nothing (a missing one
// would count as 0 and pull toward 0).
TEST_F(Vyrlance, NeighbouringSitesPullTheScales) {
  ench[0].espell = 0;
  turnnbr = 7;
  const int32_t all[5] = {feat_siteheat, feat_sitecold, feat_siteturmoil, feat_sitesloth,
                          feat_sitedeath};
  struct row {
    int32_t feat, scale, step;
  };
  const row rows[] = {{feat_siteheat, scale_cold, -1}, {feat_sitecold, scale_cold, 1},
                      {feat_siteturmoil, scale_turmoil, 1}, {feat_sitesloth, scale_sloth, 1},
                      {feat_sitedeath, scale_death, 1}};
  for (const row& r : rows)
    for (const int8_t nbrowner : {1, -1}) {
      SCOPED_TRACE(r.feat);
      site[t_site].featk[0] = (int16_t)r.feat;
      site[t_site].featv[0] = 20;  // every pull taken
      for (int32_t i = 0, j = 1; i < 5; i++)
        if (all[i] != r.feat) {
          site[t_site].featk[j] = (int16_t)all[i];
          site[t_site].featv[j++] = -1;
        }
      for (int32_t l = 1; l <= highestland; l++) {
        for (int8_t& s : land[l].scales) s = 0;
        land[l].scales[scale_cold] = 1;  // at the season's target
        land[l].sites[0] = 0;
      }
      land[5].sites[0] = t_site;
      land[5].vyrowner = nbrowner;  // 4's ruler is no one
      host_scales();
      const int32_t base = r.scale == scale_cold ? 1 : 0;
      EXPECT_EQ(land[4].scales[r.scale], nbrowner < 0 ? base : base + r.step) << int(nbrowner);
    }
}

TEST_F(Vyrlance, ScalesAndUnrestStayInTheirBounds) {
  ench[0] = ench_t{ench_secondsun, 0, com[w.god[0]].unr, 0, -1, 5, 10};
  ench[1] = ench_t{ench_mirethorn, 0, com[w.god[1]].unr, 1, -1, 5, 10};
  ench[2] = ench_t{ench_fatamorgana, 0, com[w.god[2]].unr, 2, -1, 5, 10};
  highestench = 2;
  site[t_site].featk[0] = feat_siteheat;
  site[t_site].featv[0] = 7;
  for (int32_t i = 0; i < 200; i++) {
    seedrnd(i);
    for (int32_t l = 1; l <= highestland; l++) {
      land_t& d = land[l];
      for (int8_t& s : d.scales) s = (int8_t)(rnd(7) - 3);
      d.vyrowner = (int8_t)(rnd(4) - 1);
      d.vyrstrength = (int16_t)rnd(6);
      d.unrest = (int16_t)rnd(520);
      d.owner = (int8_t)rnd(3);
      d.sites[0] = rnd(2) ? t_site : 0;
    }
    for (int32_t k = 0; k < 3; k++)
      for (int8_t& s : vyr[k].scales) s = (int8_t)(rnd(7) - 3);
    turnnbr = i;
    host_scales();
    for (int32_t l = 1; l <= highestland; l++) {
      for (int32_t s = 0; s < 6; s++) {
        EXPECT_GE(land[l].scales[s], -3);
        EXPECT_LE(land[l].scales[s], 3);
      }
      EXPECT_GE(land[l].unrest, 0);
      EXPECT_LE(land[l].unrest, 500);
    }
  }
}

}  // namespace
