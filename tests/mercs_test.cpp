// The mercenary phase: what a bid is worth, the auction at a contract's
// end, the pool and its price drop, and the end of a band.
#include <gtest/gtest.h>

#include <string>

#include "core/msg.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "host/mercs.h"
#include "host/phases.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t ashford = 1, barrowfen = 2, dunmere = 4;

class Mercs : public testing::Test {
 protected:
  fxworld w{};
  void SetUp() override {
    setfatalcatch(1);
    w = fx_build();
    for (merc_t& m : merc)
      if (&m != &merc[w.mercband]) m.mcnr = -1;
    seedrnd(3);
  }
  void TearDown() override { setfatalcatch(0); }
  // Kingdom k bids gold, paid when given, naming land lnr.
  void bid(int32_t k, int32_t gold, int32_t lnr) {
    kingdom[k].gold -= gold;
    kingdom[k].mercbid[w.mercband] = static_cast<int16_t>(gold);
    kingdom[k].mercbidland[w.mercband] = static_cast<int16_t>(lnr);
  }
};

TEST_F(Mercs, WhatABidIsWorth) {
  struct {
    int32_t k, gold, lnr, owner, fav, percent;
    int32_t value;
  } rows[] = {
      {0, 100, ashford, -1, -1, 0, 100},
      {0, 100, ashford, 0, -1, 0, 200},          // the present owner doubled
      {0, 100, ashford, -1, 0, 50, 200},         // the favoured kingdom at 50 percent
      {0, 100, ashford, -1, 0, 0, 10000},        // percent 0 counts as 1
      {0, 100, barrowfen, -1, -1, 0, -1},        // a land not its own
      {0, 100, 0, -1, -1, 0, -1},                // no land
      {knr_pangaea, 100, 7, -1, -1, 0, 80},      // Pangaea's 125
      {knr_pangaea, 100, 7, knr_pangaea, knr_pangaea, 200, 80},
  };
  land[7].owner = knr_pangaea;
  for (const auto& r : rows) {
    merc_t& m = merc[w.mercband];
    m.mowner = static_cast<int16_t>(r.owner);
    m.mfavkingdom = static_cast<int16_t>(r.fav);
    m.mfavpercent = static_cast<int16_t>(r.percent);
    bid(r.k, r.gold, r.lnr);
    EXPECT_EQ(bidvalue(w.mercband, r.k), r.value) << r.k << " " << r.lnr << " " << r.owner;
  }
  EXPECT_EQ(fx_fatalmessage([] { bidvalue(maxmercs, 0); }), "bidvalue: bad m");
}

TEST_F(Mercs, TheBestBidBuysTheBandAndEveryOtherIsRefunded) {
  merc[w.mercband].mfavkingdom = -1;
  const int32_t gold0 = kingdom[0].gold, gold1 = kingdom[1].gold;
  bid(0, 120, dunmere);
  bid(1, 200, ashford);  // not nation 1's land: worth nothing, refunded
  hostm(5);
  const merc_t& m = merc[w.mercband];
  EXPECT_EQ(m.mowner, 0);
  EXPECT_EQ(m.mturns, mercmonths);
  EXPECT_EQ(kingdom[0].gold, gold0 - 120);
  EXPECT_EQ(kingdom[1].gold, gold1);
  for (int32_t k : {0, 1}) {
    EXPECT_EQ(kingdom[k].mercbid[w.mercband], 0);
    EXPECT_EQ(kingdom[k].mercbidland[w.mercband], -1);
  }
  const unit_t& lead = unit[com[w.mercenary].unr];
  EXPECT_EQ(lead.lnr, dunmere);
  EXPECT_EQ(lead.owner, 0);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].snr == com[w.mercenary].squads[0] && unit[u].hp > 0) EXPECT_EQ(unit[u].owner, 0);
  bool told = false;
  for (int32_t i = 0; i <= highestmsg; i++)
    told |= msg[i].recipient == 0 && msg[i].kind == msg_land && msg[i].mvalue == dunmere &&
            std::string(msg[i].text) ==
                "Orlo's Lances have been bought and will fight for our cause this and two more months.";
  EXPECT_TRUE(told);
}

// Two bids worth the same: the later one takes the lead four times in ten.
TEST_F(Mercs, AnEqualLaterBidWinsFortyPercentOfTies) {
  int32_t later = 0;
  constexpr int32_t tries = 2000;
  for (int32_t s = 0; s < tries; s++) {
    SetUp();
    seedrnd(1000 + s);
    merc[w.mercband].mfavkingdom = -1;
    bid(0, 100, dunmere);
    bid(1, 100, barrowfen);
    hostm(1);
    later += merc[w.mercband].mowner == 1;
  }
  EXPECT_GT(later, tries * 35 / 100);
  EXPECT_LT(later, tries * 45 / 100);
}

TEST_F(Mercs, ABandWithoutBuyerReturnsToThePoolCheaperAndASmallOneMayBreakUp) {
  merc_t& m = merc[w.mercband];
  m.mowner = 0;
  m.mturns = 1;
  m.mprice = 80;
  m.mbreakup = 3;  // it leads six
  unit[com[w.mercenary].unr].lnr = dunmere;
  hostm(1);
  EXPECT_EQ(m.mowner, -1);
  EXPECT_EQ(m.mprice, 72);
  EXPECT_EQ(m.mturns, 0);
  EXPECT_EQ(m.mcnr, w.mercenary);
  EXPECT_EQ(unit[com[w.mercenary].unr].lnr, mercpool);
  EXPECT_EQ(unit[com[w.mercenary].unr].owner, specialknr);
  bool told = false;
  for (int32_t i = 0; i <= highestmsg; i++)
    told |= msg[i].recipient == 0 &&
            std::string(msg[i].text) == "Orlo's Lances have left us and are seeking employment in other nations.";
  EXPECT_TRUE(told);
  hostm(1);
  EXPECT_EQ(m.mprice, 72 - 7) << "a tenth less at every failed auction";

  // Leading none, below its break-up size: it always breaks up.
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].snr == com[w.mercenary].squads[0]) unit[u].hp = 0;
  kingdom[2].mercbid[w.mercband] = 30;
  const int32_t leader = com[w.mercenary].unr;  // a dead commander lets its unit go
  hostm(1);
  EXPECT_EQ(m.mcnr, -1);
  EXPECT_LT(unit[leader].hp, 1);
  EXPECT_EQ(kingdom[2].mercbid[w.mercband], 0);
}

TEST_F(Mercs, ABrokenBandIsDissolvedAndNoNewBandComesWhileFiveServe) {
  unit[com[w.mercenary].unr].home = 1;  // not a mercenary
  kingdom[3].mercbid[w.mercband] = 40;  // any kingdom's bid goes back
  const int32_t gold3 = kingdom[3].gold;
  hostm(1);
  EXPECT_EQ(merc[w.mercband].mcnr, -1);
  EXPECT_EQ(kingdom[3].gold, gold3 + 40);

  for (merc_t& m : merc) {
    m = merc[0];
    m.mcnr = static_cast<int16_t>(w.mercenary);
  }
  unit[com[w.mercenary].unr].home = home_merc;
  for (int32_t s = 0; s < 20; s++) {
    for (merc_t& m : merc) m.mturns = 3;
    const int32_t before = highestcom;
    hostm(40);
    EXPECT_EQ(highestcom, before);
  }
}

}  // namespace
