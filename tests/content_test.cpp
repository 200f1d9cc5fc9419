// The compiled-in armies: no reachable placeholder, full national lists, and
// start armies and garrison leaders that are real, leading types.
#include <gtest/gtest.h>

#include <string>

#include "core/spells.h"
#include "core/tables.h"
#include "tools/vyr2tool/content.h"

namespace {

// The flag marks types that cannot lead, so a clear bit means a leader.
bool leads(int m) { return (monster[m].flags2 & mf2_noleader) == 0; }
// The range is tested first, so monster is not indexed with -1, -2 or a number past the table.
// Rows named "Unused" do not count as types.
bool real(int m) { return m >= 0 && m < nbrofmonsters() && strcmp(monster[m].name, "Unused") != 0; }

}  // namespace

// The lines are joined so that a failure prints the whole list of placeholders.
TEST(ContentTest, NoReachablePlaceholder) {
  std::vector<std::string> p = content_placeholders();
  std::string all;
  for (const std::string& l : p) all += l + "\n";
  EXPECT_TRUE(p.empty()) << all;
}

// A list holds troop types, then -2, then commander types, and ends at -1 or at reclistlen. side
// turns true at the -2, so a type counts as a unit before it and as a commander after it. A sacred
// type may stand in either part, while a scout or leader counts only among the commanders.
TEST(ContentTest, NationListsHaveTheRoles) {
  for (int n = 0; n <= 17; n++) {
    bool units = false, cmdr = false, scout = false, sacred = false, side = false, leader = false;
    for (int i = 0; i < reclistlen && reclist[n][i] != -1; i++) {
      int m = reclist[n][i];
      if (m == -2) {
        side = true;
        continue;
      }
      // This has to be an ASSERT, because the lines below index monster with m.
      ASSERT_TRUE(real(m)) << "nation " << n << " lists " << m;
      (side ? cmdr : units) = true;
      if (monster[m].flags & mf_holy) sacred = true;
      if (side && (monster[m].flags & mf_stealthy)) scout = true;
      if (side && leads(m)) leader = true;
      EXPECT_GT(monster[m].gcost, 0) << m;
    }
    EXPECT_TRUE(units && cmdr && scout && sacred && leader) << "nation " << n;
  }
}

// Both orders of a pair come up, so testing one direction is enough. With strengths 40 and 20 the
// first must cost at least as much; with 39 and 20 nothing is required. The loops end only at -2,
// so these lists need that divider.
TEST(ContentTest, CostRisesWithStrengthWithinPlainTroops) {
  // Among one nation's non-sacred units, a type at least twice as strong as another never costs less.
  for (int n = 0; n <= 17; n++) {
    for (int i = 0; reclist[n][i] != -2; i++) {
      for (int j = 0; reclist[n][j] != -2; j++) {
        int a = reclist[n][i], b = reclist[n][j];
        if ((monster[a].flags | monster[b].flags) & mf_holy) continue;
        if (content_strength(a) >= 2 * content_strength(b)) {
          EXPECT_GE(monster[a].gcost, monster[b].gcost) << monster[a].name << " vs " << monster[b].name;
        }
      }
    }
  }
}

// A troop type need only be real, while a commander type must also be able to lead. A number
// listed twice, such as 119, is simply checked twice.
TEST(ContentTest, StartArmiesAndGarrisonLeadersAreRealLeaders) {
  // commanders that lead troops at game start or in garrisons
  const int leaders[] = {992, 119, 441, 683, 54, 1016, 115, 691, 163, 46, 418, 260, 678, 671, 148, 232, 699, 231, 263,
                         437, 445, 730, 927, 930, 805, 881, 896, 141, 147, 136, 23, 34, 35, 36, 44, 45, 46, 406, 976,
                         576, 207, 102, 103, 1067, 1060, 105, 122, 190, 188, 198, 252, 170, 272, 93, 92, 95, 94, 97,
                         96, 98, 310, 312, 302, 349, 350, 352, 353, 355, 356, 321, 255, 269, 548, 99, 240, 119, 156,
                         179, 185, 440, 241, 329, 187, 609, 394, 178, 519, 541, 580, 341, 309, 344, 778, 741, 471,
                         606, 965, 366};
  for (int m : leaders) {
    EXPECT_TRUE(real(m)) << m;
    EXPECT_TRUE(leads(m)) << m << " " << monster[m].name;
  }
  // troops of the start armies and garrisons
  const int troops[] = {984, 985, 81,  82,  429, 107, 110, 111, 432, 684, 689, 686, 426, 53,  61,  59,  56,  1013,
                        1028, 73,  75,  427, 166, 167, 199, 201, 431, 129, 128, 484, 186, 187, 673, 664, 668, 662,
                        221, 218, 229, 230, 228, 430, 697, 142, 463, 143, 279, 786, 335, 721, 722, 731, 794, 797,
                        938, 788, 880, 879, 140, 139, 123, 124, 137, 30,  55,  22,  38,  28,  39,  18,  40,  31,
                        29,  17,  33,  32,  47,  48,  49,  21,  24,  20,  25,  19,  26,  176, 175, 174, 577, 974,
                        975, 545, 573, 574, 206, 564, 438, 1065, 125, 126, 330, 191, 192, 193, 194, 195, 196, 197,
                        189, 299, 205, 317, 423, 271, 273, 279, 50,  235, 351, 612, 354, 370, 357, 369, 171, 566,
                        565, 213, 316, 217, 135, 403, 533, 518, 520, 522, 297, 286, 287, 511, 278, 561, 475, 625,
                        524, 452, 474, 542, 768, 514, 932, 361, 362, 512};
  for (int m : troops) EXPECT_TRUE(real(m)) << m;
}

// This goes up to nation 74, further than the role test. Listed numbers of 0 or more need a text,
// which leaves out the -2 divider. The second loop also reaches real types that are in none of
// these lists.
TEST(ContentTest, EveryListedTypeAndNationHasItsTexts) {
  for (int n = 0; n <= 74; n++) {
    for (int i = 0; i < reclistlen && reclist[n][i] != -1; i++) {
      int m = reclist[n][i];
      if (m >= 0) {
        EXPECT_GT(getmondescr(m), 0) << "nation " << n << " lists " << monster[m].name;
      }
    }
  }
  for (int m = 0; m < nbrofmonsters(); m++) {
    if (real(m)) {
      EXPECT_GT(getmondescr(m), 0) << m << " " << monster[m].name;
    }
  }
  // A nation needs three texts: one under its plain name, one under "brief " and one under
  // "summary " before the name.
  for (int n = 0; n <= 17; n++) {
    const char* nm = nation[n].name;
    EXPECT_GT(getdescr("%s", nm), 0) << nm;
    EXPECT_GT(getdescr("brief %s", nm), 0) << nm;
    EXPECT_GT(getdescr("summary %s", nm), 0) << nm;
  }
  // a text line never looks like a key, and the table keeps its end
  EXPECT_STREQ(descr[shippeddescr], ":end");
  for (const char* s : {"Turmoil", "Order", "Sloth", "Productivity", "Cold", "Heat", "Death", "Growth", "Misfortune", "Luck",
                        "Drain", "Magic"}) {
    EXPECT_GT(getdescr("brief %s", s), 0) << s;
  }
}
