/*
 * Checks the selected commanders, a global list selcom whose last used index is highestselcom,
 * with -1 for an empty list. The fixture empties it before and after each test, since it would
 * otherwise carry over. The tests build commanders with army and mkcom, change the list through
 * selectcom, selectarmy and addselcom, and compare it by content and order. The last test checks
 * which rows of a land's commander list are visible.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/selection.h"
#include "tests/unitrules.h"

namespace {

class Selection : public UnitRules {
 protected:
  void SetUp() override {
    UnitRules::SetUp();
    mktype(t_mon);
    highestselcom = -1;
  }
  void TearDown() override {
    highestselcom = -1;
    UnitRules::TearDown();
  }
  // Copies entries 0 to highestselcom; at -1 both ends meet and the result is empty.
  static std::vector<int32_t> selected() { return {selcom, selcom + highestselcom + 1}; }
  static int32_t army(int32_t lnr, int32_t owner, int32_t nr) {
    const int32_t c = mkcom(t_mon, lnr, owner);
    com[c].armynr = static_cast<int16_t>(nr);
    return c;
  }
};

TEST_F(Selection, SelectingACommanderTakesItsArmy) {
  const int32_t a = army(4, 0, 40);
  const int32_t b = army(4, 0, 40);
  const int32_t dead = army(4, 0, 40);
  cu(dead).hp = 0;
  army(5, 0, 40);   // another land
  army(4, 1, 40);   // another nation
  army(4, 0, 41);   // another army
  addselcom(w.hero);
  EXPECT_EQ(selectcom(b), -1);
  // The chosen commander comes first, then the rest of its army. The hero added before is gone, so
  // selectcom replaces the old selection.
  EXPECT_EQ(selected(), (std::vector<int32_t>{b, a}));
  EXPECT_EQ(selarmynr(), 40);
  // A commander without an army gets a free number and stands alone.
  const int32_t lone = army(4, 0, 0);
  selectcom(lone);
  EXPECT_EQ(selected(), std::vector<int32_t>{lone});
  EXPECT_GE(com[lone].armynr, 1);
  EXPECT_LE(com[lone].armynr, 30000);
  EXPECT_NE(com[lone].armynr, 40);
  // No commander, or none with a unit: the selection is only emptied.
  com[a].unr = -1;
  selectcom(a);
  EXPECT_EQ(highestselcom, -1);
  selectcom(-1);
  EXPECT_EQ(highestselcom, -1);
  EXPECT_EQ(selarmynr(), 0);
  // selectarmy takes nothing for army number 0.
  selectarmy(0, 4, 0);
  EXPECT_EQ(highestselcom, -1);
}

TEST_F(Selection, AddingTwiceOrPastTheEnd) {
  EXPECT_EQ(addselcom(7), -1);
  EXPECT_EQ(addselcom(9), -1);
  EXPECT_EQ(addselcom(7), 0);
  EXPECT_EQ(addselcom(9), 1);
  EXPECT_EQ(highestselcom, 1);
  // 7 and 9 hold indexes 0 and 1, so 100 + i lands at index i and the list ends exactly full.
  for (int32_t i = 2; i < maxselcoms; i++) addselcom(100 + i);
  EXPECT_EQ(highestselcom, maxselcoms - 1);
  EXPECT_EQ(addselcom(5000), -1);
  EXPECT_EQ(highestselcom, maxselcoms - 1);
  EXPECT_EQ(selcom[maxselcoms - 1], 100 + maxselcoms - 1);
}

TEST_F(Selection, ArmyNumberOfTheFirstThatHasOne) {
  const int32_t none = army(4, 0, 0);
  const int32_t some = army(4, 0, 12);
  addselcom(none);
  addselcom(some);
  EXPECT_EQ(selarmynr(), 12);
}

TEST_F(Selection, CommanderRowsShownAfterTheFirst) {
  // Thirty commanders of nation 0 in land 5, with others between them.
  std::vector<int32_t> coms;
  for (int32_t i = 0; i < 30; i++) {
    coms.push_back(mkcom(t_mon, 5, 0));
    mkcom(t_mon, 5, 1);
    mkcom(t_mon, 4, 0);
  }
  struct row {
    int32_t first, index, visible;
  };
  // A row shows when first <= index < first + 28: from 2 that is 2 to 29, from -3 it is 0 to 24.
  const row rows[] = {{0, 0, 1},   {0, 27, 1},  {0, 28, 0}, {0, 29, 0}, {2, 1, 0},
                      {2, 2, 1},   {2, 29, 1},  {5, 4, 0},  {5, 5, 1},  {5, 29, 1},
                      {30, 29, 0}, {-3, 0, 1},  {-3, 24, 1}, {-3, 25, 0}};
  for (const row& r : rows)
    EXPECT_EQ(comrowvisible(coms[r.index], r.first), r.visible) << r.first << " " << r.index;
  cu(coms[3]).lnr = lnr_away;
  EXPECT_EQ(comrowvisible(coms[3], 0), -1);
  com[coms[4]].unr = -1;
  EXPECT_EQ(comrowvisible(coms[4], 0), -1);
  EXPECT_EQ(comrowvisible(-1, 0), -1);
}

}  // namespace
