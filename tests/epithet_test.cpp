// Epithets: title words and pronouns, the rank that puts an epithet first,
// exclusive groups, and the title of a god that fits none.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "world/epithets.h"
#include "world/randgod.h"

namespace {

// Gives a nation's god a title from a small table written by the test, and checks the text, the
// returned count and the rank. The fixture makes one commander the god of nation k; ge then reads
// that commander, its monster form and the epithet table, and writes the title to vyr[k].godtitle.
// Table, form flags and used groups are globals, so they have to be set before ge is called.
constexpr int32_t k = 4;
constexpr uint32_t femaleflag = mf_female;

class Epithet : public ::testing::Test {
 protected:
  epitet_t saved[maxepitets];
  int32_t god = -1, form = -1;
  void SetUp() override {
    setfatalcatch(1);
    memcpy(saved, epitet, sizeof saved);
    resetgame(1);
    clearepitetgroups();
    god = cgu(245, nullptr);
    form = unit[com[god].unr].type;
    unit[com[god].unr].owner = k;
    com[god].vyrstr = 1;
  }
  void TearDown() override {
    memcpy(epitet, saved, sizeof saved);
    monster[form].flags = savedflags;
    setfatalcatch(0);
  }
  uint32_t savedflags = 0;
  void setsex(int female) {
    savedflags = monster[form].flags;
    monster[form].flags = female ? monster[form].flags | femaleflag : monster[form].flags & ~femaleflag;
  }
  // A table of the given rows, then "end".
  void table(std::initializer_list<epitet_t> rows) {
    int32_t i = 0;
    for (const epitet_t& r : rows) epitet[i++] = r;
    // The end row closes the short table, so rows of the real table left behind it stay out of
    // play.
    epitet[i] = epitet_t{{0}, {0}, "end"};
  }
};

TEST_F(Epithet, TitleWordAndPronoun) {
  setsex(0);
  table({{{0}, {0}, "# of Flames"}});
  EXPECT_EQ(ge(k, god), 1);
  const std::string male = vyr[k].godtitle;
  EXPECT_TRUE(male == "God of Flames" || male == "Lord of Flames" || male == "King of Flames" ||
              male == "Prince of Flames")
      << male;
  // The flag is set directly because a second setsex call would store the already changed flags as
  // the ones to restore.
  monster[form].flags |= femaleflag;
  table({{{0}, {0}, "! Who Stole the Fire"}});
  EXPECT_EQ(ge(k, god), 1);
  EXPECT_STREQ(vyr[k].godtitle, "She Who Stole the Fire");
  table({{{0}, {0}, "Mother of the #"}});
  ge(k, god);
  const std::string female = vyr[k].godtitle;
  EXPECT_EQ(female.rfind("Mother of the ", 0), 0u) << female;
  EXPECT_TRUE(female.find("Goddess") != std::string::npos || female.find("Lady") != std::string::npos ||
              female.find("Queen") != std::string::npos || female.find("Princess") != std::string::npos)
      << female;
}

TEST_F(Epithet, HighRankGoesFirst) {
  setsex(0);
  // Strength 2 asks for two epithets: the rank-9 one stands first even when
  // drawn second; a low one is appended.
  com[god].vyrstr = 4;
  com[god].paths[0] = 9;
  table({{{1000}, {9}, "Lord of the Sun"}, {{0}, {0}, "the Small"}});
  // Thirty seeds vary the order of drawing; rank alone must decide the order in the title.
  for (int32_t seed = 1; seed <= 30; seed++) {
    seedrnd(seed);
    const int32_t n = ge(k, god);
    const std::string t = vyr[k].godtitle;
    ASSERT_EQ(n, 2) << t;
    EXPECT_EQ(t, "Lord of the Sun, the Small") << seed;
  }
  EXPECT_EQ(epitetrank(0), 9);
  // A rank adds up over the row's conditions, here to 18, and is not the highest of them.
  epitet[0] = epitet_t{{1053, 3, 1051}, {1, 5, 2}, "x"};
  EXPECT_EQ(epitetrank(0), 8 + 2 + 8);
}

TEST_F(Epithet, GroupsAndConditions) {
  setsex(0);
  com[god].vyrstr = 6;
  // The first two rows share group 3, so one title may hold one of them at most. The fourth names
  // nation 5, while the god belongs to nation 4.
  table({{{4}, {3}, "the First"}, {{4}, {3}, "the Second"}, {{4}, {12}, "the Once"}, {{3}, {k + 1}, "the Stranger"},
         {{2}, {0}, "the Mother"}});
  seedrnd(3);
  ge(k, god);
  const std::string t = vyr[k].godtitle;
  EXPECT_EQ(t.find("the First") != std::string::npos && t.find("the Second") != std::string::npos, false) << t;
  EXPECT_EQ(t.find("Stranger"), std::string::npos) << t;
  EXPECT_EQ(t.find("Mother"), std::string::npos) << t;
  // A group of 10..19 is given once per run, until the seam frees it.
  const int onceFirst = t.find("the Once") != std::string::npos;
  for (int32_t i = 0; i < 5 && !onceFirst; i++) ge(k, god);
  ASSERT_TRUE(std::string(vyr[k].godtitle).find("the Once") != std::string::npos || onceFirst);
  // Once given, the group stays used across calls of ge, so five more titles must do without it.
  for (int32_t i = 0; i < 5; i++) {
    ge(k, god);
    EXPECT_EQ(std::string(vyr[k].godtitle).find("the Once"), std::string::npos);
  }
  clearepitetgroups();
  // Row 2 is the one of group 12, acceptable again after the clearing.
  EXPECT_EQ(epitetok(k, god, 2), 1);
}

TEST_F(Epithet, NoFittingEpithet) {
  table({{{1007}, {10}, "the Bloody"}});
  // The fallback title also counts as 1, so the return value does not tell it from a real epithet.
  EXPECT_EQ(ge(k, god), 1);
  EXPECT_STREQ(vyr[k].godtitle, "Ruler of nothing");
  // maxvyr is one past the last nation, which must stop before a title is written.
  unit[com[god].unr].owner = maxvyr;
  EXPECT_THROW(ge(k, god), fatal_stop);
}

}  // namespace
