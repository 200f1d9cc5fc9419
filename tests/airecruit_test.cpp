// The computer player's recruitment, defence, tax, mercenary, gem and item
// passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "battle/setup.h"
#include "core/general.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/recruitlists.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t ainat = 2;

// The one-off types: after one of them the batch draws again.
bool oneoff(int32_t m) {
  for (int32_t t : {2, 295, 668, 689, 719, 860})
    if (m == t) return true;
  return false;
}

class AiEconomy : public testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> g{monster};
  tableguard<item_t, maxitems> gi{item};
  fxworld w{};
  void SetUp() override {
    setfatalcatch(1);
    w = fx_build();
    resetgeneral();
    fx_nofeatures();
    airesbonus = 0;
  }
  void TearDown() override { setfatalcatch(0); }
  // A seed whose first draw of rnd(100) is below (want) or at least (!want) p.
  static int32_t seedwhere(int32_t p, bool want) {
    for (int32_t s = 0; s < 1000; s++) {
      seedrnd(s);
      if ((rnd(100) < p) == want) return s;
    }
    return -1;
  }
  // Every unit the capital's list offers costs gold g and resources 10 and
  // lives on land.
  void cheapunits(int32_t g) {
    csl(w.capital[ainat], cm_units);
    ASSERT_GE(highestslist, 1);
    for (int32_t i = 0; i <= highestslist; i++) {
      monster[slist[i]].rcost = 10;
      monster[slist[i]].gcost = static_cast<int16_t>(g);
      monster[slist[i]].flags &= ~mf_aquatic;
    }
  }
};

TEST_F(AiEconomy, TaxByFeatureAndUnrest) {
  const int32_t cap = w.capital[ainat];
  struct row {
    int32_t unrest, tax;
  } rows[] = {{0, 100}, {5, 100}, {6, 90}, {20, 90}, {21, 80}, {50, 80}, {51, 50}};
  for (const row& r : rows) {
    land[cap].unrest = static_cast<int16_t>(r.unrest);
    ai_tax(ainat);
    EXPECT_EQ(land[cap].tax, r.tax) << r.unrest;
  }
}

TEST_F(AiEconomy, GemSalesAndNationEightsConversions) {
  kingdom_t& k = kingdom[ainat];
  k.gold = 0;
  k.kgems[path_fire] = 130;
  k.kgems[path_earth] = 126;
  ai_sellgems(ainat);
  EXPECT_EQ(k.kgems[path_fire], 90);
  EXPECT_EQ(k.kgems[path_earth], 90);
  EXPECT_EQ(k.gold, 40 * 15 + 36 * 10);

  // Nation 8: 40 Fire and 100 Death gems; a seed whose first draw converts.
  kingdom_t& u = kingdom[8];
  int32_t seed = 0;
  for (; seed < 1000; seed++) {
    seedrnd(seed);
    if (rnd(100) < 10) break;
  }
  for (int32_t death : {100, 160}) {
    for (int16_t& gm : u.kgems) gm = 0;
    u.kgems[path_fire] = 40;
    u.kgems[path_death] = static_cast<int16_t>(death);
    u.gold = 0;
    seedrnd(seed);
    ai_sellgems(8);
    EXPECT_EQ(u.gold, death == 100 ? 525 : 0) << death;
    EXPECT_EQ(u.kgems[path_fire], death == 100 ? 5 : 40) << death;
  }
}

TEST_F(AiEconomy, DefenceCostsItsNewLevelInGold) {
  const int32_t cap = w.capital[ainat];
  land[cap].defence = 0;
  kingdom[ainat].gold = 30;
  for (int32_t s = 0; s < 50; s++) {
    seedrnd(s);
    const int32_t before = land[cap].defence, gold = kingdom[ainat].gold;
    ai_landdefence(ainat);
    int32_t cost = 0;
    for (int32_t d = before + 1; d <= land[cap].defence; d++) cost += d;
    EXPECT_EQ(kingdom[ainat].gold, gold - cost);
    EXPECT_GE(kingdom[ainat].gold, 0);
  }
  EXPECT_GT(land[cap].defence, 0);
}

// A type of resource cost 10: max(2, resources / 10) units a call.
TEST_F(AiEconomy, UnitBatchesFollowTheLandsResources) {
  const int32_t cap = w.capital[ainat];
  kingdom[ainat].gold = 100000;
  land[cap].qlen = 0;
  csl(cap, cm_units);
  ASSERT_GE(highestslist, 0);
  for (int32_t i = 0; i <= highestslist; i++) {
    monster[slist[i]].rcost = 10;
    monster[slist[i]].gcost = 1;
    monster[slist[i]].flags &= ~mf_aquatic;
  }
  const int32_t n = std::max(2, (gr(cap, ainat) + airesbonus) / 10);
  seedrnd(1);
  ai_recruit(ainat, land[cap].fort > 0 ? 1 : 0, 100, 50);
  EXPECT_EQ(land[cap].qlen, n);
}

// Each row queues a commander in the capital or not: gold above 49, enough
// free units and a fort exactly when asked; the cost is paid when queued.
TEST_F(AiEconomy, CommandersQueuedWhereGoldUnitsAndFortAllow) {
  const int32_t cap = w.capital[ainat];
  csl(cap, cm_aicoms);
  ASSERT_GE(highestslist, 0);
  for (int32_t i = 0; i <= highestslist; i++) monster[slist[i]].gcost = 40;
  const int32_t fort = land[cap].fort > 0;
  for (int32_t i = 0; i < 3; i++) fx_unit(fx_soldier, cap, ainat);
  const int32_t free = nbrfreeunits(ainat, cap, 0);
  ASSERT_GE(free, 3);
  struct row {
    int32_t gold, withfort, minfree;
    bool queued;
  } rows[] = {{50, fort, free, true}, {49, fort, 0, false}, {1000, !fort, 0, false},
              {1000, fort, free + 1, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.gold);
    land[cap].qcom = 0;
    land[cap].qcomtype = 0;
    kingdom[ainat].gold = r.gold;
    seedrnd(3);
    ai_recruitcom(ainat, r.withfort, r.minfree);
    EXPECT_EQ(land[cap].qcom, r.queued ? 1 : 0);
    EXPECT_EQ(kingdom[ainat].gold, r.queued ? r.gold - 40 : r.gold);
    if (r.queued) {
      csl(cap, cm_aicoms);
      EXPECT_NE(std::find(slist, slist + highestslist + 1, land[cap].qcomtype), slist + highestslist + 1);
    }
  }
  // A commander already queued: none more.
  land[cap].qcom = 1;
  kingdom[ainat].gold = 1000;
  ai_recruitcom(ainat, fort, 0);
  EXPECT_EQ(kingdom[ainat].gold, 1000);
}

// Next to nation 8 and at war with it, a commander without holy magic is
// refused three times in four: with only those affordable, fewer turns
// queue one than at peace.
TEST_F(AiEconomy, CommandersNearTheUndeadNeedHolyMagic) {
  const int32_t cap = w.capital[ainat];
  const int32_t next = landgeo[cap].nbrs[0];
  ASSERT_GT(next, 0);
  land[next].owner = land[next].fortholder = 8;
  csl(cap, cm_aicoms);
  int32_t unholy = 0;
  for (int32_t i = 0; i <= highestslist; i++) {
    const bool holy = getmagicskill2(slist[i], 8) > 0;
    monster[slist[i]].gcost = static_cast<int16_t>(holy ? 1000 : 1);
    unholy += !holy;
  }
  ASSERT_GT(unholy, 0);
  int32_t queued[2] = {0, 0};
  for (int32_t war : {0, 1}) {
    warmatrix[ainat][8] = static_cast<int8_t>(war * 10);
    for (int32_t s = 0; s < 200; s++) {
      land[cap].qcom = 0;
      kingdom[ainat].gold = 100;
      seedrnd(s);
      ai_recruitcom(ainat, land[cap].fort > 0, 0);
      queued[war] += land[cap].qcom;
    }
  }
  EXPECT_LT(queued[1] * 10, queued[0] * 9);
  EXPECT_GT(queued[1], 0);
}

// After a banner carrier the batch goes on with a fresh draw from the
// list; a plain type fills the whole batch.
TEST_F(AiEconomy, ABannerCarrierIsFollowedByFreshDraws) {
  constexpr int32_t banner = 2, sitenr = 5;
  tableguard<site_t, maxsites> gs{site};
  const int32_t cap = w.capital[ainat];
  site[sitenr] = site_t{};
  site[sitenr].name = "banner hall";
  site[sitenr].featk[0] = 11;  // a unit recruitable here
  site[sitenr].featv[0] = banner;
  land[cap].sites[0] = sitenr;
  land[cap].knownfeature[0] = 1;
  monster[banner].flags &= ~mf_holy;
  cheapunits(1);
  ASSERT_NE(std::find(slist, slist + highestslist + 1, banner), slist + highestslist + 1);
  kingdom[ainat].gold = 100000;
  const int32_t n = std::max(2, gr(cap, ainat) / 10);
  int32_t afterbanner = 0, plain = 0;
  for (int32_t s = 0; s < 200; s++) {
    land[cap].qlen = 0;
    seedrnd(s);
    ai_recruit(ainat, land[cap].fort > 0, 100, 50);
    const int16_t* q = land[cap].queue;
    ASSERT_EQ(land[cap].qlen, n);
    if (q[0] == banner) {
      afterbanner += q[1] != banner;
    } else if (!oneoff(q[0])) {
      plain++;
      EXPECT_EQ(std::count(q, q + n, q[0]), n) << s;
    }
  }
  EXPECT_GT(afterbanner, 0);
  EXPECT_GT(plain, 0);
}

// The bid is min(price, gold), halved for a band the nation owns, on a
// band free within a turn, from a land with two hostile neighbours; one
// unused draw follows the choice. Below 76 gold nobody bids.
TEST_F(AiEconomy, MercenaryBids) {
  const int32_t cap = w.capital[ainat];
  for (int32_t j = 0; j < 2; j++) warmatrix[ainat][j] = 10;
  for (int32_t b = 0; b < maxmercs; b++) merc[b] = merc[w.mercband];
  struct row {
    int32_t gold, price, owner, bid;
  } rows[] = {{1000, 300, -1, 300}, {200, 300, -1, 200}, {1000, 300, ainat, 150}, {75, 50, -1, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.gold);
    for (int32_t b = 0; b < maxmercs; b++) {
      merc[b].mprice = static_cast<int16_t>(r.price);
      merc[b].mowner = static_cast<int16_t>(r.owner);
    }
    int32_t placed = -1;
    for (int32_t s = 0; s < 20 && placed < 0; s++) {
      kingdom_t& k = kingdom[ainat];
      for (int32_t b = 0; b < maxmercs; b++) k.mercbid[b] = 0, k.mercbidland[b] = -1;
      k.gold = r.gold;
      seedrnd(s);
      const int32_t land50 = rnd(100), band = rnd(5);
      rnd(1);
      const int32_t after = rndpeek(1 << 30);
      seedrnd(s);
      ai_mercs(ainat);
      for (int32_t b = 0; b < maxmercs; b++)
        if (k.mercbid[b] > 0) placed = b;
      if (placed < 0) {
        EXPECT_EQ(k.gold, r.gold);
        continue;
      }
      EXPECT_LT(land50, 50);
      EXPECT_EQ(placed, band);
      EXPECT_EQ(k.mercbid[placed], r.bid);
      EXPECT_EQ(k.mercbidland[placed], cap);
      EXPECT_EQ(k.gold, r.gold - r.bid);
      EXPECT_EQ(rndpeek(1 << 30), after) << "the unused draw";
    }
    EXPECT_EQ(placed >= 0, r.bid > 0);
  }
  // A band already bid on is left.
  kingdom_t& k = kingdom[ainat];
  for (int32_t b = 0; b < maxmercs; b++) k.mercbid[b] = 10;
  k.gold = 1000;
  for (int32_t s = 0; s < 10; s++) {
    seedrnd(s);
    ai_mercs(ainat);
  }
  EXPECT_EQ(k.gold, 1000);
}

// Nation 13 cuts each path but Water and Astral to 50 and adds half the
// surplus to Astral while Astral is below 100, in one turn in ten.
TEST_F(AiEconomy, NationThirteenTurnsGemsIntoPearls) {
  kingdom_t& k = kingdom[13];
  struct row {
    bool converts;
    int16_t astral, fire, air, water;
    int16_t wantastral, wantfire, wantair;
  } rows[] = {
      {true, 10, 90, 70, 200, 40, 50, 50},
      {true, 90, 130, 70, 200, 130, 50, 70},  // full after Fire: Air kept
      {true, 100, 130, 70, 200, 100, 130, 70},
      {false, 10, 90, 70, 200, 10, 90, 70},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.astral);
    for (int16_t& gm : k.kgems) gm = 0;
    k.gold = 1000;  // no sales
    k.kgems[path_astral] = r.astral;
    k.kgems[path_fire] = r.fire;
    k.kgems[path_air] = r.air;
    k.kgems[path_water] = r.water;
    seedrnd(seedwhere(10, r.converts));
    ai_sellgems(13);
    EXPECT_EQ(k.kgems[path_astral], r.wantastral);
    EXPECT_EQ(k.kgems[path_fire], r.wantfire);
    EXPECT_EQ(k.kgems[path_air], r.wantair);
    EXPECT_EQ(k.kgems[path_water], r.water);
    EXPECT_EQ(k.gold, 1000);
  }
}

// A commander in a lab gives back the second copy of an item with an
// ability while the treasury has room; with a full treasury it keeps both,
// and ai_items then returns nothing at all.
TEST_F(AiEconomy, ItemsStayWhereTheyAreWhenTheTreasuryIsFull) {
  constexpr int32_t trinket = 7;
  item[trinket] = item_t{};
  item[trinket].name = "trinket";
  item[trinket].type = itype_misc;
  item[trinket].speck[0] = 183;
  item[trinket].specv[0] = 1;
  const int32_t cap = w.capital[ainat], god = w.god[ainat];
  land[cap].lab = 1;
  com_t& c = com[god];
  for (int16_t& i : c.items) i = 0;
  c.items[4] = c.items[5] = trinket;
  kingdom_t& k = kingdom[ainat];
  for (int16_t& t : k.treasury) t = 0;
  ai_returnitems(ainat, god);
  EXPECT_EQ(c.items[4], trinket);
  EXPECT_EQ(c.items[5], 0);
  EXPECT_EQ(k.treasury[0], trinket);
  EXPECT_EQ(nbritems(god), 1);

  c.items[5] = trinket;
  for (int16_t& t : k.treasury) t = 1;
  const std::vector<int16_t> full(k.treasury, k.treasury + treasurylen);
  ai_returnitems(ainat, god);
  EXPECT_EQ(c.items[4], trinket);
  EXPECT_EQ(c.items[5], trinket);
  EXPECT_TRUE(std::equal(full.begin(), full.end(), k.treasury));

  // 48 items or more: no commander gives any back.
  for (int32_t i = 0; i < treasurylen; i++) k.treasury[i] = static_cast<int16_t>(i < 48 ? 1 : 0);
  seedrnd(1);
  ai_items(ainat);
  EXPECT_EQ(nbrtreasury(ainat, trinket), 0);
  EXPECT_EQ(fx_fatalmessage([] { nbritems(-1); }), "nbritems: bad cnr");
}

}  // namespace
