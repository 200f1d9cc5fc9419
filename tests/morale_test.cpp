// Morale loss, the break tests of single units and squads at the start of a
// side's turn, and the morale loss of a wounded unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/damage.h"
#include "battle/morale.h"
#include "core/combat.h"
#include "core/records.h"
#include "core/rnd.h"
#include "tests/battlefield_fixture.h"
#include "tests/dicepick.h"

namespace {

constexpr int8_t ord_none = 0, ord_retreat = 3, ord_rout = 5;
constexpr int32_t decaychance = 20;  // percent a morale loss heals each turn
constexpr int32_t mindless = 50;     // type morale of mindless beings

class Morale : public BattlefieldTest {
 protected:
  int32_t leader = -1;  // the commander's unit

  // A unit of nation 0 in the battle land, off the field, whose morale is
  // exactly its type's (one type per morale; not at home).
  int32_t unitwithmorale(int32_t morale, int32_t snr = -1) {
    const int32_t t = b2_type + 1 + morale;
    mktype(t).mor = static_cast<int16_t>(morale);
    const int32_t u = put(t, 0, -1, -1);
    unit[u].home = -1;
    unit[u].snr = static_cast<int16_t>(snr);
    EXPECT_EQ(getmaxmorale(u), morale);
    return u;
  }
  void SetUp() override {
    BattlefieldTest::SetUp();
    mktype(b2_type);
    // A commander keeps the side from routing as an army.
    leader = com[putcom(b2_type, 0, -1, -1)].unr;
  }
};

TEST_F(Morale, LossBySteps) {
  // Morale 10 against a threat: nothing from threat - 2 down, +1 up to the
  // threat, +2 to threat + 2, +4 to threat + 4, +6 beyond.
  const struct {
    int32_t threat, before, want;
  } rows[] = {{7, 0, 0}, {8, 0, 0},  {9, 0, 1},  {10, 0, 1}, {11, 0, 2},  {12, 0, 2},
              {13, 0, 4}, {14, 0, 4}, {15, 0, 6}, {30, 0, 6}, {10, 5, 6},  {13, 3, 7}};
  for (const auto& r : rows) {
    const int32_t u = unitwithmorale(10);
    unit[u].mor = static_cast<int8_t>(r.before);
    EXPECT_EQ(moraleloss(u, r.threat), 0);
    EXPECT_EQ(unit[u].mor, r.want) << "threat " << r.threat << " from " << r.before;
  }
  EXPECT_EQ(fx_fatalmessage([] { moraleloss(-1, 10); }), "moraleloss: bad vic");
  EXPECT_EQ(fx_fatalmessage([] { moraleloss(32764, 10); }), "moraleloss: bad vic");
}

TEST_F(Morale, SquadLossBySteps) {
  // The squad's steps: nothing from threat - 2 down, +1 up to the threat, +2
  // to threat + 3, +4 beyond; each unit by its own morale.
  const struct {
    int32_t threat, want10, want12;
  } rows[] = {{8, 0, 0}, {9, 1, 0}, {10, 1, 0}, {11, 2, 1}, {12, 2, 1},
              {13, 2, 2}, {14, 4, 2}, {15, 4, 2}, {16, 4, 4}};
  int32_t snr = 60;
  for (const auto& r : rows) {
    snr++;
    const int32_t a = unitwithmorale(10, snr);
    const int32_t b = unitwithmorale(12, snr);
    const int32_t dead = unitwithmorale(5, snr);
    unit[dead].hp = 0;
    const int32_t other = unitwithmorale(5, snr + 100);
    EXPECT_EQ(squadmoraleloss(snr, r.threat), 1);
    EXPECT_EQ(unit[a].mor, r.want10) << "threat " << r.threat;
    EXPECT_EQ(unit[b].mor, r.want12) << "threat " << r.threat;
    EXPECT_EQ(unit[dead].mor, 0);
    EXPECT_EQ(unit[other].mor, 0);
  }
  const int32_t loose = unitwithmorale(5);
  EXPECT_EQ(squadmoraleloss(-1, 30), 1);
  EXPECT_EQ(unit[loose].mor, 0);
}

// A unit in no squad: a := 2 x mor + open 2d6, b := open 2d6 + 10; it
// breaks when mor >= 2 and a > b. The turn's 20% heal of mor comes first.
TEST_F(Morale, SingleUnitBreaks) {
  const struct {
    const char* what;
    int32_t mor, typemorale;
    int32_t healdie;  // rnd (100) of the heal; below 20 heals
    int32_t ra, rb;
    int8_t want;
  } rows[] = {
      {"mor 1 never breaks", 1, 10, 50, 12, 2, ord_none},
      {"mor 2, a one above b", 2, 10, 50, 9, 2, ord_rout},
      {"mor 2, a equal to b", 2, 10, 50, 8, 2, ord_none},
      {"mor 3, a one above b", 3, 10, 50, 8, 3, ord_rout},
      {"mor 3, a equal to b", 3, 10, 50, 7, 3, ord_none},
      {"mor 3 healed to 2 first", 3, 10, 19, 8, 2, ord_none},
      {"mor 3 not healed at 20", 3, 10, 20, 8, 2, ord_rout},
      {"mor 3 healed to 2, still above", 3, 10, 0, 9, 2, ord_rout},
      {"mindless retreats instead", 2, mindless, 50, 9, 2, ord_retreat},
  };
  int32_t last = -1;
  for (const auto& r : rows) {
    if (last >= 0) unit[last].hp = 0;
    const int32_t u = last = unitwithmorale(r.typemorale);
    unit[u].mor = static_cast<int8_t>(r.mor);
    routedside = -1;
    unit[leader].order = ord_none;
    ASSERT_TRUE(pickdice([&] {
      if (rnd(100) != r.healdie) return false;
      return openrollsum(6, 2) == r.ra && openrollsum(6, 2) == r.rb;
    })) << r.what;
    newround(0, 0, 0);
    EXPECT_EQ(unit[u].mor, r.healdie < decaychance ? r.mor - 1 : r.mor) << r.what;
    EXPECT_EQ(unit[u].order, r.want) << r.what;
    EXPECT_EQ(brokencount[0] + brokencount[1], 0) << r.what;
  }
}

// A squad: m := the living units' mor (each at most 50), s := their number;
// tested only when 2m > s, and broken when r1 + (m / s - 3s / 4) > r2.
TEST_F(Morale, SquadBreaks) {
  const struct {
    const char* what;
    std::vector<int32_t> mors;
    int32_t deadmor;  // one more unit of the squad, dead, carrying this mor
    int32_t heals;    // which unit with mor heals this turn (-1 none)
    int32_t r1, r2;
    bool broken;
  } rows[] = {
      {"2m = s is not tested", {1, 1, 0, 0}, 0, -1, 12, 2, false},
      {"2m = s + 2, r1 - 3 above r2", {1, 1, 1, 0}, 0, -1, 6, 2, true},
      {"2m = s + 2, r1 - 3 equal to r2", {1, 1, 1, 0}, 0, -1, 5, 2, false},
      {"m / s = 5: r1 + 2 above r2", {10, 10, 0, 0}, 0, -1, 6, 7, true},
      {"m / s = 5: r1 + 2 equal to r2", {10, 10, 0, 0}, 0, -1, 5, 7, false},
      {"a mor of 60 counts 50", {60, 0, 0, 0, 0, 0, 0, 0}, 0, -1, 5, 5, false},
      {"a mor of 60 counts 50, above", {60, 0, 0, 0, 0, 0, 0, 0}, 0, -1, 6, 5, true},
      {"the dead do not count", {1, 1, 1, 0}, 40, -1, 5, 2, false},
      {"a heal first leaves 2m = s", {1, 1, 1, 0}, 0, 2, 12, 2, false},
  };
  int32_t snr = 80;
  std::vector<int32_t> last;
  for (const auto& r : rows) {
    for (int32_t u : last) unit[u].hp = 0;
    last.clear();
    snr++;
    for (int32_t m : r.mors) {
      const int32_t u = unitwithmorale(10, snr);
      unit[u].mor = static_cast<int8_t>(m);
      last.push_back(u);
    }
    if (r.deadmor > 0) {
      const int32_t d = unitwithmorale(10, snr);
      unit[d].mor = static_cast<int8_t>(r.deadmor);
      unit[d].hp = 0;
    }
    routedside = -1;
    unit[leader].order = ord_none;
    brokencount[0] = brokencount[1] = 0;
    ASSERT_TRUE(pickdice([&] {
      int32_t k = 0;
      for (int32_t m : r.mors) {
        if (m <= 0) continue;
        if ((rnd(100) < decaychance) != (k++ == r.heals)) return false;
      }
      return openrollsum(6, 2) == r.r1 && openrollsum(6, 2) == r.r2;
    })) << r.what;
    newround(0, 0, 0);
    for (int32_t u : last) EXPECT_EQ(unit[u].order, r.broken ? ord_rout : ord_none) << r.what;
    EXPECT_EQ(brokencount[sideindex(0)], r.broken ? 1 : 0) << r.what;
    EXPECT_EQ(brokencount[sideindex(1)], 0) << r.what;
  }
}

// damage: below 80% of the maximum the threat is 3d6 + d x 5 / base hit
// points (3d6 - 3 for no harm); at 80% or more it is 3d6 - 5.
TEST_F(Morale, LossFromHarm) {
  const struct {
    const char* what;
    int32_t hp, dmg, dice, want;
  } rows[] = {
      {"left at exactly 80%", 10, 2, 12, 0},  // threat 7
      {"left at 80%, high dice", 10, 2, 17, 2},  // threat 12
      {"left below 80%", 10, 3, 12, 4},  // threat 13
      {"no harm, below 80%", 7, 0, 12, 1},  // threat 9
      {"no harm, at 80%", 8, 0, 12, 0},  // threat 7
  };
  for (const auto& r : rows) {
    const int32_t u = unitwithmorale(10);
    unit[u].hp = static_cast<int16_t>(r.hp);
    ASSERT_EQ(getmaxhp(u), 10);
    const int32_t chance = std::max(2, r.dmg * 1000 / 10);  // of an affliction, per mille
    ASSERT_TRUE(pickdice([&] {
      if (r.dmg > 0 && rnd(1000) < chance) return false;
      return rollsum(6, 3) == r.dice;
    })) << r.what;
    EXPECT_EQ(damage(u, r.dmg, 0), 0);
    EXPECT_EQ(unit[u].hp, r.hp - r.dmg) << r.what;
    EXPECT_EQ(unit[u].mor, r.want) << r.what;
  }
}

}  // namespace
