// The statistics history: one row per turn of each nation's figures.
#include <gtest/gtest.h>

#include "core/province.h"
#include "core/records.h"
#include "core/tables.h"
#include "host/phases.h"
#include "tests/fixture.h"

namespace {

// Sets up one nation's figures by hand, counts its lands, forts and army from the same tables, and
// checks that the turn's row holds those numbers and that the turn is kept inside the table.
TEST(EndStats, ARowHoldsEachNationsFiguresAndTheTurnIsClamped) {
  const fxworld w = fx_build();
  const int32_t k = 0;
  land[w.capital[k]].vyrowner = static_cast<int8_t>(k);
  land[w.capital[k]].vyrstrength = 3;
  research[k].rlevel[0] = 2;
  research[k].rpoints[0] = 5;
  gameinfo.researchdiff = 1;
  int32_t lands = 0, forts = 0, army = 0;
  for (int32_t l = 1; l <= highestland; l++) {
    lands += land[l].owner == k;
    forts += land[l].fortholder == k && land[l].fort > 0;
  }
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].owner == k) army += monster[unit[u].type].size;
  updateendstats(3);
  EXPECT_EQ(endstats.laststatturn, 3);
  EXPECT_EQ(endstats.series[st_provinces][3][k], lands);
  EXPECT_EQ(endstats.series[st_forts][3][k], forts);
  EXPECT_EQ(endstats.series[st_income][3][k], getkinc(k));
  // Two levels reached at difficulty 1 are worth table entries 2 and 3, and the 5 points toward
  // the next level come on top.
  EXPECT_EQ(endstats.series[st_research][3][k], researchcost[2] + researchcost[3] + 5);
  EXPECT_EQ(endstats.series[st_vyrlance][3][k], 3 + 10);
  EXPECT_EQ(endstats.series[st_army][3][k], army);
  // Turn 400 lands in the last row and turn -5 in row 0.
  updateendstats(400);
  EXPECT_EQ(endstats.laststatturn, statturns - 1);
  updateendstats(-5);
  EXPECT_EQ(endstats.laststatturn, 0);
}

}  // namespace
