// The research phase: points into school levels, the spells each level
// teaches and the messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/msg.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/phases.h"
#include "host/research.h"
#include "tests/fixture.h"

namespace {

// 1 when kingdom k's book holds spell s.
bool knows(int32_t k, int32_t s) {
  for (int32_t i = 0; i < spellbooklen && spellbook[k][i] >= 0; i++)
    if (spellbook[k][i] == s) return true;
  return false;
}

// Research rows: a school's level and points before, after one phase with no
// researchers.
TEST(Research, PointsBecomeLevelsThatTeachTheirSpellsTwoLevelsInOneTurn) {
  constexpr int32_t school = 2;
  struct {
    int32_t diff, level, points;
    int32_t wantlevel, wantpoints;
  } rows[] = {
      {0, 0, 14, 0, 14},
      {0, 0, 15 + 20 + 3, 2, 3},  // two levels in one turn
      {1, 0, 20 + 40, 2, 0},      // the difficulty moves the costs on
      {0, 11, 2000, 12, 220},     // the last cost holds above level 10
  };
  for (const auto& r : rows) {
    fx_build();
    gameinfo.researchdiff = static_cast<uint8_t>(r.diff);
    for (int16_t& s : spellbook[0]) s = -1;
    research[0].rlevel[school] = static_cast<int16_t>(r.level);
    research[0].rpoints[school] = static_cast<int16_t>(r.points);
    host_research();
    EXPECT_EQ(research[0].rlevel[school], r.wantlevel) << r.points;
    EXPECT_EQ(research[0].rpoints[school], r.wantpoints) << r.points;
    int32_t told = 0;
    for (int32_t m = 0; m <= highestmsg; m++)
      told += msg[m].recipient == 0 &&
              std::string(msg[m].text) == std::string("Research in ") + schoolname[school] + " is completed";
    EXPECT_EQ(told, r.wantlevel - r.level);
    for (int32_t s = 0; s < maxspells && strcmp(spell[s].name, "end") != 0; s++) {
      const bool learnt = spell[s].school == school && spell[s].researchlevel > r.level &&
                          spell[s].researchlevel <= r.wantlevel;
      EXPECT_EQ(knows(0, s), learnt) << spell[s].name;
    }
  }
}

TEST(Research, ASchoolAtLevelNineGainsNoPoints) {
  fx_build();
  gameinfo.researchdiff = 0;
  EXPECT_EQ(nextlevelcost(0), researchcost[1]);
  research[0].rlevel[0] = researchtop;
  research[0].rpoints[0] = 5;
  host_research();
  EXPECT_EQ(research[0].rpoints[0], 5);
  EXPECT_EQ(research[0].rlevel[0], researchtop);
}

}  // namespace
