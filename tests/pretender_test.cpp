// The pretender design rules: the price of a design, the legality check,
// which nations may take which forms, and the themes' requirements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "battle/communion.h"
#include "core/capacity.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/pretender.h"
#include "world/randgod.h"

namespace {

constexpr int32_t k = 3;            // the kingdom designed
constexpr int32_t archdruid = 245;  // start Vyrlance 2, new path 10

class Pretender : public ::testing::Test {
 protected:
  // The god's commander number, renewed by each call of design; its unit is found through
  // com[god].unr.
  int32_t god = -1;
  void SetUp() override {
    setfatalcatch(1);
    design(archdruid);
  }
  void TearDown() override { setfatalcatch(0); }
  // A fresh god of form m for kingdom k: no paths beyond the form's, scales
  // 0, theme None, a castle of 0 points.
  void design(int32_t m) {
    resetgame(1);
    god = cgu(m, nullptr);
    kingdom[k].king_cnr = static_cast<int16_t>(god);
    kingdom[k].nation = k;
    unit[com[god].unr].owner = k;
    // Starting at the form's own levels means the paths add nothing to the price until a test
    // raises one.
    for (int32_t p = 0; p < 10; p++) kingdom[k].godpaths[p] = static_cast<int8_t>(getmagicskill(m, p));
    for (int8_t& s : vyr[k].scales) s = 0;
    vyr[k].specvyr = 0;
    kingdom[k].homefort = 2;
  }
};

// One row of the price table: what is changed, and what it costs.
struct pricecase {
  const char* what;
  int32_t vyrstr;                 // 0 the form's start
  std::initializer_list<std::pair<int, int>> scales;  // scale, value
  int32_t expected;               // points above the plain design
};

TEST_F(Pretender, PriceOfVyrlanceAndScales) {
  const int32_t base = gdp(k);
  EXPECT_EQ(base, monster[archdruid].gcost + fort[2].points);
  // Each step of strength above the start costs 7 more than the one before: from 2 to 5 is 7 + 14
  // + 21 = 42, and eight steps give 7 * 36. A step below the start gives 7 back. Scales cost or
  // refund 40 a step, but heat and cold both refund, whichever sign the scale has.
  const pricecase cases[] = {
      {"strength 5 from 2", 5, {}, 42},
      {"strength 1 from 2", 1, {}, -7},
      {"strength 10 from 2", 10, {}, 7 * 36},
      {"Turmoil 3", 0, {{scale_turmoil, 3}}, -120},
      {"Order 3", 0, {{scale_turmoil, -3}}, 120},
      {"heat 3", 0, {{scale_cold, -3}}, -120},
      {"cold 3", 0, {{scale_cold, 3}}, -120},
      {"Drain 2, Luck 1", 0, {{scale_drain, 2}, {scale_misfortune, -1}}, -80 + 40},
      {"Sloth 1, Growth 2", 0, {{scale_sloth, 1}, {scale_death, -2}}, -40 + 80},
  };
  for (const pricecase& c : cases) {
    // Every case starts from a fresh design, since strength and scales would otherwise pile up
    // from one case to the next.
    design(archdruid);
    if (c.vyrstr) com[god].vyrstr = static_cast<int8_t>(c.vyrstr);
    for (auto [s, v] : c.scales) vyr[k].scales[s] = static_cast<int8_t>(v);
    EXPECT_EQ(gdp(k) - base, c.expected) << c.what;
    // Mode 2 of vyrcost gives the same difference directly, so the two ways of pricing must agree.
    EXPECT_EQ(vyrcost(k, god, 2), c.expected) << c.what;
  }
}

TEST_F(Pretender, PriceOfPathsThemeAndCastle) {
  // A form with an own level 2 somewhere: raised to 4 costs 8 + 16.
  int32_t form = -1, path = -1;
  // Both loops stop at the first form that pays for paths and has a level of exactly 2; the pair
  // found is kept in form and path.
  for (int32_t m = 1; m < nbrofmonsters() && form < 0; m++)
    for (int32_t p = 0; p < 8 && form < 0; p++)
      if (formab(m, ab_pathcost) && getmagicskill(m, p) == 2) form = m, path = p;
  ASSERT_GE(form, 0);
  design(form);
  int32_t base = gdp(k);
  kingdom[k].godpaths[path] = 4;
  EXPECT_EQ(gdp(k) - base, 24);

  design(archdruid);
  base = gdp(k);
  int32_t fresh = -1;
  for (int32_t p = 0; p < 8 && fresh < 0; p++)
    if (getmagicskill(archdruid, p) == 0) fresh = p;
  ASSERT_GE(fresh, 0);
  kingdom[k].godpaths[fresh] = 1;
  EXPECT_EQ(gdp(k) - base, 10);
  kingdom[k].godpaths[fresh] = 3;
  // The first level of a new path costs 10, the second 16 and the third 24, so level 3 comes to 50
  // in all.
  EXPECT_EQ(gdp(k) - base, 10 + 16 + 24);
  // Put back to 0 so that the theme below is priced on its own against the same base.
  kingdom[k].godpaths[fresh] = 0;

  const int32_t row = name2specvyr("Heart of Winter");
  ASSERT_GT(row, 0);
  vyr[k].specvyr = row;
  EXPECT_EQ(gdp(k) - base, specvyr[row].points);
  vyr[k].specvyr = 0;
  // The table of castles ends at the first row without a name, or at maxforts if it is full. Rows
  // priced 999 or more are passed over.
  for (int32_t f = 1; f < maxforts && fort[f].name; f++) {
    if (fort[f].points >= 999) continue;
    kingdom[k].homefort = static_cast<int16_t>(f);
    EXPECT_EQ(gdp(k) - base, fort[f].points - fort[2].points) << fort[f].name;
  }
  // One past the last valid castle number must stop the program rather than be priced; the fatal
  // catch set in SetUp turns that stop into an exception.
  kingdom[k].homefort = maxforts;
  EXPECT_THROW(gdp(k), fatal_stop);
}

TEST_F(Pretender, FourTopPathsAtMost) {
  // fg returns 0 for a legal design and 1 for an illegal one. Four paths at 9 pass, a fifth does
  // not.
  for (int32_t p = 0; p < 4; p++) kingdom[k].godpaths[p] = 9;
  EXPECT_EQ(fg(k, 0), 0);
  kingdom[k].godpaths[4] = 9;
  EXPECT_EQ(fg(k, 0), 1);
  EXPECT_EQ(fg(k, -1), 1);
  kingdom[k].godpaths[4] = 8;
  kingdom[k].godpaths[8] = 10;  // the priest levels count too
  EXPECT_EQ(fg(k, 0), 1);
}

TEST_F(Pretender, ModeZeroLooksAtNeitherFormNorCost) {
  com[god].vyrstr = 10;
  for (int8_t& s : vyr[k].scales) s = -3;
  ASSERT_GT(gdp(k), godbudget);
  // The design is over budget, yet modes 0 and 5 accept it; only mode -1 looks at the price.
  EXPECT_EQ(fg(k, 0), 0);
  EXPECT_EQ(fg(k, 5), 0);
  EXPECT_EQ(fg(k, -1), 1);
  design(archdruid);
  EXPECT_EQ(fg(k, -1), 0);
  unit[com[god].unr].type = 244;  // not a pretender form
  EXPECT_EQ(fg(k, -1), 1);
  EXPECT_EQ(fg(k, 0), 0);
  // Without a god there is nothing to price. Mode 0 never needs one and still passes, while mode
  // -1 has to look at the god and stops the program.
  kingdom[k].king_cnr = -1;
  EXPECT_EQ(fg(k, 0), 0);
  EXPECT_THROW(fg(k, -1), fatal_stop);
}

// The per-form rules as the design rules give them: the form, only (1) or
// barred (0), and the nations.
struct formrow {
  int32_t mnr;
  int only;
  std::vector<int32_t> nations;
};
// With only set to 1 the form is for the listed nations alone; with 0 it is open to all but them.
// So 158 is closed to nations 8, 11 and 12, and 245 is open to nation 3 alone, which is why the
// fixture designs its archdruid for kingdom 3.
const formrow formtable[] = {
    {138, 1, {10}}, {812, 1, {10}}, {978, 1, {10}}, {1026, 1, {10}}, {158, 0, {8, 11, 12}},
    {159, 1, {0, 1, 2, 5, 6, 8}}, {320, 1, {5}}, {383, 0, {11, 12}}, {384, 1, {2, 6}}, {600, 1, {2, 6}},
    {874, 1, {2}}, {385, 1, {2, 4, 5, 6, 7, 16}}, {386, 1, {0, 5, 9, 16}}, {387, 1, {3, 10}},
    {388, 1, {5, 8}}, {395, 1, {8}}, {401, 1, {3, 11}}, {472, 1, {1, 2, 4, 6, 8, 15}}, {486, 1, {0}},
    {499, 1, {6, 7, 15}}, {500, 1, {12}}, {501, 1, {11}}, {955, 1, {11}}, {550, 1, {4}}, {245, 1, {3}},
    {956, 1, {3}}, {779, 1, {3}}, {509, 1, {7}}, {546, 1, {13}}, {652, 1, {13}}, {109, 1, {1}},
    {873, 1, {1}}, {601, 1, {6, 7, 9, 15}}, {603, 0, {4, 7, 11, 12}}, {604, 1, {14}}, {857, 1, {14}},
    {958, 1, {14}}, {607, 1, {9}}, {605, 1, {7, 12}}, {250, 0, {0}}, {265, 0, {0}}, {653, 1, {5}},
    {655, 1, {0, 5, 16}}, {656, 0, {6, 11, 12, 15}}, {657, 1, {3, 4, 10, 11, 12, 13, 14, 16}},
    {661, 1, {6}}, {905, 1, {15}}, {957, 1, {0, 16}}, {1025, 1, {0, 16}}, {964, 1, {2, 6, 10, 14, 16}},
    {979, 1, {2, 3, 6, 10}}, {215, 0, {5, 10}},
};

// What the rules allow nation n for form m, from the table above.
int expectedform(int32_t n, int32_t m) {
  // Nations 1 and 13 live in the sea and need a form that can enter water; the others may not take
  // a purely aquatic one. These general rules come before the table, so being listed there cannot
  // lift them.
  const int sea = n == 1 || n == 13;
  const uint32_t fl = monster[m].flags;
  if (sea && !(fl & (mf_amphibian | mf_aquatic | mf_pooramphibian))) return 0;
  if (!sea && ((fl & mf_aquatic) || m == 961)) return 0;
  if ((fl & mf_undead) && n == 9) return 0;
  for (const formrow& r : formtable) {
    if (r.mnr != m) continue;
    const int listed = std::find(r.nations.begin(), r.nations.end(), n) != r.nations.end();
    // The first row for the form decides; a form without a row is open to every nation that passed
    // the rules above.
    return r.only ? listed : !listed;
  }
  return 1;
}

TEST(PretenderForms, EveryFormForEveryNation) {
  int32_t forms = 0, secondary = 0;
  for (int32_t m = 0; m < nbrofmonsters(); m++) {
    const int pretender = formab(m, ab_startvyr) || formab(m, ab_pathcost) || formab(m, ab_godonly);
    int shape = 0;
    // Effects 193 to 195 hold the number of another shape. A link to a lower number marks m as a
    // secondary shape: if 20 points to 19, form 20 may not be chosen, while a link from 19 up to
    // 20 leaves 19 open.
    for (int32_t fx : {193, 194, 195}) shape |= formab(m, fx) >= 1 && formab(m, fx) < m;
    forms += pretender;
    secondary += pretender && shape;
    for (int32_t n = 0; n < maxplayers; n++) {
      const int want = pretender && !shape && expectedform(n, m);
      EXPECT_EQ(formok(n, m), want) << monster[m].name << " (" << m << ") for nation " << n;
    }
  }
  // Guards against an empty monster table or missing abilities, where every comparison above would
  // pass with 0 on both sides.
  EXPECT_GE(forms, 40);
  EXPECT_EQ(formok(0, -1), 0);
  EXPECT_EQ(formok(0, nbrofmonsters()), 0);
  // Every nation has forms to choose from.
  for (int32_t n = 0; n < maxplayers; n++) {
    int32_t open = 0;
    for (int32_t m = 0; m < nbrofmonsters(); m++) open += formok(n, m);
    EXPECT_GE(open, 3) << "nation " << n;
  }
}

TEST_F(Pretender, ThemeRequirements) {
  const int32_t winter = name2specvyr("Heart of Winter");
  ASSERT_GT(winter, 0);
  int32_t need = -1, scale = -1;
  // A requirement of this kind stores req_scalemin plus the number of the scale, and its value is
  // the least the scale may be. Subtracting req_scalemin gives the index into scales.
  for (int32_t i = 0; i < specvyrpairs; i++)
    if (specvyr[winter].reqk[i] >= req_scalemin && specvyr[winter].reqk[i] < req_scalemin + 6)
      scale = specvyr[winter].reqk[i] - req_scalemin, need = specvyr[winter].reqv[i];
  ASSERT_GE(scale, 0);
  // One below the minimum: the theme is refused for its scale, though the nation alone would allow
  // it.
  vyr[k].scales[scale] = static_cast<int8_t>(need - 1);
  EXPECT_EQ(specvyrok(k, k, winter), 0);
  EXPECT_EQ(specvyrnation(k, k, winter), 1);
  vyr[k].specvyr = winter;
  // Applying the theme lifts the scale to exactly its minimum, after which the full check passes.
  applyspecvyr(k);
  EXPECT_EQ(vyr[k].scales[scale], need);
  EXPECT_EQ(specvyrok(k, k, winter), 1);
  // A nation's default row is its own.
  for (int32_t n = 0; n < maxplayers; n++) {
    // Row n + 1 is the default theme of nation n. The next nation, wrapping round from the last to
    // 0, must be refused it.
    EXPECT_EQ(specvyrok(n, k, n + 1), 1) << n;
    EXPECT_EQ(specvyrok((n + 1) % maxplayers, k, n + 1), 0) << n;
  }
  EXPECT_THROW(specvyrok(k, k, maxspecvyr), fatal_stop);
}

}  // namespace
