// The description table: every item, theme, path and screen key the game
// looks up finds a real text, and the table keeps its size.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "core/tables.h"

namespace {

// A text found under a key must be a real line, not the fall-back or filler.
void expecttext(const std::string& key) {
  const int d = getdescr("%s", key.c_str());
  ASSERT_GT(d, 0) << "no text for \"" << key << "\"";
  ASSERT_LT(d, shippeddescr) << key;
  EXPECT_NE(descr[d][0], ':') << key;
  EXPECT_STRNE(descr[d], "(unused)") << key;
}

}  // namespace

TEST(DescrTest, TableKeepsItsSize) {
  EXPECT_STREQ(descr[shippeddescr], ":end");
  EXPECT_STREQ(descr[0], "no description available");
  for (int i = 1; i < shippeddescr; i++) {
    ASSERT_NE(descr[i], nullptr) << i;
    EXPECT_STRNE(descr[i], ":end") << i;
  }
}

TEST(DescrTest, NoKeyIsShadowed) {
  // the look-up stops at the first match, so a second key line is dead
  std::set<std::string> seen;
  for (int i = 1; i < shippeddescr; i++) {
    if (descr[i][0] != ':') continue;
    std::string k = descr[i] + 1;
    for (char& c : k) c = char(std::tolower((unsigned char)c));
    EXPECT_TRUE(seen.insert(k).second) << "line " << i << " repeats key \"" << k << "\"";
  }
}

TEST(DescrTest, EveryItemHasAText) {
  for (int i = 1; i < shippeditems; i++) expecttext(item[i].name);
}

TEST(DescrTest, EveryThemeHasAText) {
  for (int i = 0; i < shippedspecvyr; i++) {
    if (strcmp(specvyr[i].name, ".") == 0) continue;
    expecttext(std::string("specvyr ") + specvyr[i].name);
  }
}

TEST(DescrTest, PathsStatisticsAndScreenKeysHaveTexts) {
  for (int p = 0; p < 10; p++) expecttext(std::string("short ") + pathname[p]);
  for (const char* k : {"Hit Points", "Action Points", "Strength", "Attack Skill", "Magic Resistance", "Protection",
                        "Encumbrance", "Fatigue", "Precision", "Defence Skill", "Morale", "Leadership"}) {
    expecttext(k);
  }
  for (const char* k : {"start story 1", "start story 2", "fortpoints", "fortadmin", "fortdef", "fortsupply", "forttime",
                        "fortcost", "Tax", "Province Defence", "Unrest", "Income", "Resources"}) {
    expecttext(k);
  }
}

TEST(DescrTest, EveryUniqueSiteHasAText) {
  // garrison sites, wonders and home sites; the common sites share what room is left
  int n = 0;
  for (int s = 1; s < shippedsites; s++) {
    if (!(site[s].flags & 0x4000)) continue;
    expecttext(site[s].name);
    n++;
  }
  EXPECT_GT(n, 0);
}
