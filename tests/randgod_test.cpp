// Random gods: every nation at every level ends with a form it may take, an
// allowed castle, a theme and a title.
#include <gtest/gtest.h>

#include <cstring>

#include "core/capacity.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/pretender.h"
#include "world/epithets.h"
#include "world/randgod.h"

namespace {

// The form or one of its other shapes passes formok.
int formopen(int32_t n, int32_t m) {
  // A god may have been changed into another shape after it was chosen, so the form it ends with
  // need not pass by itself. A formab value above 0 is taken as the monster number of a linked
  // shape, and that shape is tried as well.
  if (formok(n, m)) return 1;
  for (int32_t fx : {193, 194, 195})
    if (formab(m, fx) > 0 && formok(n, formab(m, fx))) return 1;
  return 0;
}

TEST(RandGod, EveryNationLevelAndSeed) {
  setfatalcatch(1);
  for (int32_t n = 0; n < maxplayers; n++)
    for (int32_t level = 1; level <= 4; level++)
      for (int32_t seed = 1; seed <= 20; seed++) {
        // Every round starts from a cleared game, so a failure depends only on its nation, level
        // and seed and can be repeated alone.
        resetgame(1);
        clearepitetgroups();
        // Spreads the seeds so that nations do not share a random stream: seed 2 for nation 3
        // gives 205.
        seedrnd(seed * 101 + n);
        kingdom[n].nation = static_cast<int16_t>(n);
        // The four levels become 500, 550, 600 and 650.
        const int32_t c = randgod(n, (level + 9) * 50);
        ASSERT_GE(c, 0) << randgoderror;
        const int32_t m = unit[com[c].unr].type;
        EXPECT_TRUE(formopen(n, m)) << monster[m].name << " for nation " << n;
        EXPECT_EQ(kingdom[n].king_cnr, c);
        EXPECT_EQ(unit[com[c].unr].owner, n);
        EXPECT_TRUE(fortallowed(n, kingdom[n].homefort)) << "castle " << kingdom[n].homefort;
        EXPECT_GE(vyr[n].specvyr, 1);
        const size_t len = strlen(vyr[n].godtitle);
        EXPECT_GE(len, 1u);
        EXPECT_LE(len, 149u);
        EXPECT_GE(com[c].vyrstr, 1);
        EXPECT_LE(com[c].vyrstr, 10);
        for (int32_t s = 0; s < 6; s++) EXPECT_LE(std::abs(vyr[n].scales[s]), 3);
        for (int32_t p = 0; p < 8; p++) {
          // The kingdom keeps its own copy of the god's paths, and the two must agree.
          EXPECT_EQ(kingdom[n].godpaths[p], com[c].paths[p]);
          EXPECT_LE(com[c].paths[p], 10);
        }
      }
  setfatalcatch(0);
}

TEST(RandGod, SameSeedSameGod) {
  auto draw = [](int32_t seed) {
    // The reset belongs inside the lambda: the second draw has to start from the same state as the
    // first, or equal seeds could still give different gods.
    resetgame(1);
    clearepitetgroups();
    seedrnd(seed);
    const int32_t c = randgod(5, 600);
    return std::string(com[c].name) + "|" + vyr[5].godtitle + "|" + std::to_string(unit[com[c].unr].type) +
           "|" + std::to_string(gdp(5));
  };
  EXPECT_EQ(draw(77), draw(77));
  EXPECT_NE(draw(77), draw(9000));
}

TEST(RandGod, CreatedShapes) {
  setfatalcatch(1);
  resetgame(1);
  int32_t np = 0;
  const int32_t c = cgu(216, &np);
  // The unit made for type 216 ends up as type 226, so callers must read the type from the unit
  // and not assume the one they asked for.
  EXPECT_EQ(unit[com[c].unr].type, 226);
  EXPECT_GE(np, minnewpathcost);
  EXPECT_GE(com[c].vyrstr, 1);
  // Row 0 and the first number past the table are both fatal.
  EXPECT_THROW(cgu(0, &np), fatal_stop);
  EXPECT_THROW(cgu(maxmonsters, &np), fatal_stop);
  setfatalcatch(0);
}

}  // namespace
