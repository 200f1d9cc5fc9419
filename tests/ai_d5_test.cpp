// A computer player's turn writes only what its nation's orders file may
// carry: its kingdom, its lands' queues, defence and tax, its commanders and
// units, its warmatrix row and the message store; every order and queue it
// leaves passes the orders intake's checks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/combat.h"
#include "core/general.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/orders.h"
#include "host/recruitlists.h"
#include "tablerows.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t ainat = 2;

template <class T>
bool same(const T& a, const T& b) {
  return memcmp(&a, &b, sizeof(T)) == 0;
}

// The land fields a nation's orders may change.
void takeorderfields(land_t& to, const land_t& from) {
  to.qcom = from.qcom;
  to.qcomtype = from.qcomtype;
  to.qlen = from.qlen;
  memcpy(to.queue, from.queue, sizeof to.queue);
  to.defence = from.defence;
  to.tax = from.tax;
  to.airesources = from.airesources;
}

class AiOrdersOnly : public testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> g{monster};
  // Every answer of the army cache and the leader tables is checked
  // against a fresh one.
  void SetUp() override {
    setfatalcatch(1);
    aicachecheck = ledtablescheck = 1;
  }
  void TearDown() override {
    aicachecheck = ledtablescheck = 0;
    setfatalcatch(0);
  }
};

TEST_F(AiOrdersOnly, OnlyTheNationsOwnFieldsChangeAndEveryOrderPassesTheIntake) {
  int32_t queued = 0;
  for (int32_t seed = 1; seed <= 12; seed++) {
    SCOPED_TRACE(seed);
    const fxworld w = fx_build();
    resetgeneral();
    kingdom[ainat].gold = 400 * seed;
    kingdom[ainat].kgems[0] = 200;
    kingdom[ainat].ailevel = static_cast<int16_t>(1 + seed % 4);
    for (int32_t l = 4; l <= 5; l++) land[l].owner = land[l].fortholder = ainat;
    land[w.capital[ainat]].lab = 1;
    kingdom[ainat].treasury[3] = ITEM_CHAMPIONS_TRIDENT;
    warmatrix[ainat][0] = static_cast<int8_t>(seed % 3 == 0 ? 100 : 0);
    seedrnd(seed);

    const std::vector<kingdom_t> k0(kingdom, kingdom + maxkingdoms);
    const std::vector<land_t> l0(land, land + maxlands);
    const std::vector<com_t> c0(com, com + maxcoms);
    const std::vector<unit_t> u0(unit, unit + maxunits);
    const std::vector<merc_t> m0(merc, merc + maxmercs);
    const std::vector<research_t> r0(research, research + maxkingdoms);
    int8_t w0[maxplayers][maxplayers];
    memcpy(w0, warmatrix, sizeof w0);
    const int32_t hu = highestunit, hc = highestcom, hl = highestland, he = highestench;

    ai_turn(ainat);

    EXPECT_EQ(highestunit, hu);
    EXPECT_EQ(highestcom, hc);
    EXPECT_EQ(highestland, hl);
    EXPECT_EQ(highestench, he);
    for (int32_t k = 0; k < maxkingdoms; k++) {
      if (k != ainat) {
        EXPECT_TRUE(same(k0[k], kingdom[k])) << "kingdom " << k;
      }
      research_t r = r0[k];
      if (k == ainat) memcpy(r.rshare, research[k].rshare, sizeof r.rshare);
      EXPECT_TRUE(same(r, research[k])) << "research " << k;
    }
    for (int32_t j = 0; j < maxplayers; j++)
      if (j != ainat) {
        EXPECT_EQ(memcmp(w0[j], warmatrix[j], sizeof w0[j]), 0) << "warmatrix row " << j;
      }
    for (int32_t b = 0; b < maxmercs; b++) EXPECT_TRUE(same(m0[b], merc[b])) << "merc " << b;
    for (int32_t l = 0; l < maxlands; l++) {
      land_t was = l0[l];
      if (was.owner == ainat && was.fortholder == ainat) {
        takeorderfields(was, land[l]);
        queued += land[l].qlen - l0[l].qlen;
        EXPECT_EQ(queuesok(l, l0[l]), 1) << "land " << l;
      }
      EXPECT_TRUE(same(was, land[l])) << "land " << l;
    }
    for (int32_t c = 0; c < maxcoms; c++) {
      const int32_t u = c0[c].unr;
      const bool own = u >= 0 && u0[u].owner == ainat;
      if (!own) {
        EXPECT_TRUE(same(c0[c], com[c])) << "com " << c;
        continue;
      }
      const com_t& x = com[c];
      EXPECT_EQ(x.unr, c0[c].unr);
      // A computer's research order carries its level's bonus where a human's
      // carries 0; it never passes through the orders intake.
      const int32_t a2 = x.ordercode == oc_research && x.hosta2 == airesearchbonus ? 0 : x.hosta2;
      EXPECT_EQ(orderok(c, x.ordercode, x.hosta1, a2, x.hosta3), 1) << "com " << c;
    }
    for (int32_t u = 0; u < maxunits; u++) {
      if (u0[u].owner == ainat) {
        EXPECT_EQ(unit[u].lnr, u0[u].lnr) << "unit " << u;
        EXPECT_EQ(unit[u].hp, u0[u].hp) << "unit " << u;
        continue;
      }
      EXPECT_TRUE(same(u0[u], unit[u])) << "unit " << u;
    }
  }
  EXPECT_GT(queued, 0) << "the turns recruited nothing";
}

}  // namespace
