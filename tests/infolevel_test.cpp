/*
 * Checks what infolevel reports a nation knows of a land, and the coarser answer comsinland gives
 * about a nation's commanders there. The tests start from a small built world and write
 * commanders, Vyrlance and enchantments straight into the shared tables. They mostly compare the
 * whole returned mask, so an extra bit fails just as a missing one does. Further tests cover the
 * look at neighbouring lands, a game that has a winner, and land numbers out of range. The last
 * one records the answers of the plain table walks before it switches to the per-land lists.
 */
#include <gtest/gtest.h>

#include "core/records.h"
#include "host/infolevel.h"
#include "tests/unitrules.h"

// The fixture's ring of lands 1..6: nation 0 owns 1, 4 and 5, nation 1 owns
// 2, nation 2 owns 3, the independents 6. Nation 1 has no commander outside
// land 2, so of the lands beyond its neighbours (4, 5, 6) it knows nothing.
namespace {

// The helpers are public because the row table's lambdas call them through an Infolevel reference,
// which C++ forbids for protected members inside a derived test class.
class Infolevel : public UnitRules {
 protected:
  void SetUp() override {
    UnitRules::SetUp();
    mktype(t_mon);
  }

 public:
  // A global or land enchantment of nation knr's god.
  void enchant(int32_t nr, int32_t lnr, int32_t knr) {
    // Takes the next free slot by raising highestench first. A global enchantment is entered with
    // land -1.
    ench_t& e = ench[++highestench];
    e = ench_t{static_cast<int16_t>(nr), 0, com[w.god[knr]].unr, static_cast<int16_t>(knr),
               static_cast<int16_t>(lnr), 5, 10};
  }
  static void vyrlance(int32_t lnr, int32_t knr, int32_t strength) {
    land[lnr].vyrowner = static_cast<int8_t>(knr);
    land[lnr].vyrstrength = static_cast<int16_t>(strength);
  }
};

// A living commander adds il_deathmage through either the death or the unholy path, and only when
// the third argument is 0. Without such a path, or with 0 hit points, it adds nothing to the
// owner's 0xafb.
TEST_F(Infolevel, OwnerKnowsItsLandAndItsMagesThere) {
  EXPECT_EQ(infolevel(4, 0, 0), 0xafb);
  const int32_t m = mkcom(t_mon, 4, 0);
  EXPECT_EQ(infolevel(4, 0, 0), 0xafb);
  com[m].paths[path_death] = 1;
  EXPECT_EQ(infolevel(4, 0, 0), 0xafb | il_deathmage);
  EXPECT_EQ(infolevel(4, 0, 1), 0xafb);
  com[m].paths[path_death] = 0;
  com[m].paths[path_unholy] = 2;
  EXPECT_EQ(infolevel(4, 0, 0), 0xafb | il_deathmage);
  cu(m).hp = 0;
  EXPECT_EQ(infolevel(4, 0, 0), 0xafb);
}

TEST_F(Infolevel, EachSourceOfKnowledge) {
  struct row {
    const char* what;
    void (*setup)(Infolevel&);
    int32_t land, mask;
  };
  const row rows[] = {
      {"nothing", [](Infolevel&) {}, 5, 0},
      {"a commander", [](Infolevel&) { mkcom(t_mon, 5, 1); }, 5, 0x347},
      {"a spy",
       [](Infolevel&) {
         // Ability 214 with a value above 0 is what makes a commander a spy here.
         const int32_t s = mkcom(t_mon, 5, 1);
         cu(s).abkind[0] = 214;
         cu(s).abval[0] = 1;
       },
       5, 0x347 | 0xa38},
      {"a dead spy is a commander",
       [](Infolevel&) {
         const int32_t s = mkcom(t_mon, 5, 1);
         cu(s).abkind[0] = 214;
         cu(s).abval[0] = 1;
         cu(s).hp = 0;
       },
       5, 0x347},
      {"its Vyrlance rules", [](Infolevel&) { vyrlance(5, 1, 2); }, 5, 0xcb},
      {"Vyrlance of strength 0", [](Infolevel&) { vyrlance(5, 1, 0); }, 5, 0},
      {"another's Vyrlance", [](Infolevel&) { vyrlance(5, 0, 2); }, 5, 0},
      {"its Vyrlance next door", [](Infolevel&) { vyrlance(4, 1, 1); }, 5, il_vyrlance},
      {"the Eyes of God", [](Infolevel& t) { t.enchant(15, -1, 1); }, 5, 0xab},
      {"the Eyes of God where its Vyrlance rules",
       [](Infolevel& t) {
         t.enchant(15, -1, 1);
         vyrlance(5, 1, 1);
       },
       5, 0x8af | 0xcb},
      {"another's Eyes of God", [](Infolevel& t) { t.enchant(15, -1, 0); }, 5, 0},
      {"Far Sight", [](Infolevel& t) { t.enchant(36, 5, 1); }, 5, 0x87f},
      {"Astral Projection", [](Infolevel& t) { t.enchant(37, 5, 1); }, 5, 0x87f},
      {"scrying another land", [](Infolevel& t) { t.enchant(36, 4, 1); }, 5, 0},
      {"another's scrying", [](Infolevel& t) { t.enchant(36, 5, 2); }, 5, 0},
      // Nation 1 holds the fort of nation 0's land 4 under siege.
      {"only the fortress", [](Infolevel&) { land[4].fortholder = 1; }, 4, 0xff},
      {"a neighbour's name", [](Infolevel&) {}, 3, il_name},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row needs a fresh world, or the commanders and enchantments of earlier rows would add
    // their bits to its mask.
    w = fx_build();
    r.setup(*this);
    EXPECT_EQ(infolevel(r.land, 1, 0), r.mask);
  }
}

TEST_F(Infolevel, ACommanderNextDoorShowsOnlyTheName) {
  // Land 6 lies between nation 0's lands 5 and 1: a commander of nation 1 in
  // land 1 gives land 1 the neighbours bit, and land 6 its name alone.
  EXPECT_EQ(infolevel(6, 1, 0), 0);
  mkcom(t_mon, 1, 1);
  EXPECT_EQ(infolevel(1, 1, 0) & il_neighbours, il_neighbours);
  EXPECT_EQ(infolevel(6, 1, 0), il_name);
  // Lands 5 and 6 both take the neighbour step, each toward the other: the
  // inner calls do not step again, and learn nothing from next door.
  EXPECT_EQ(infolevel(5, 1, 0), 0);
}

TEST_F(Infolevel, TheNeighbourStepRecoversFromAFatalStop) {
  mkcom(t_mon, 1, 1);
  // The bad neighbour number stops the query in the middle of the neighbour step. If the stop left
  // that step marked as running, the repeated query below would return 0 instead of il_name.
  landgeo[6].nbrs[0] = maxlands;
  EXPECT_EQ(fx_fatalmessage([] { infolevel(6, 1, 0); }), "infolevel: bad lnr");
  landgeo[6].nbrs[0] = 5;
  EXPECT_EQ(infolevel(6, 1, 0), il_name);
}

TEST_F(Infolevel, WinnerNoNationAndScratchLand) {
  // With a winner set, real lands answer -1 to all nations, yet land 0 and nation -1 still answer
  // 0.
  gameinfo.winner = 1;
  for (int32_t k : {0, 1, 2, indepknr})
    for (int32_t l = 1; l <= 6; l++) EXPECT_EQ(infolevel(l, k, 0), -1) << k << " " << l;
  EXPECT_EQ(infolevel(499, 0, 0), -1);
  EXPECT_EQ(infolevel(0, 0, 0), 0);
  EXPECT_EQ(infolevel(1, -1, 0), 0);
  gameinfo.winner = 255;
  EXPECT_EQ(infolevel(0, 0, 0), 0);
  EXPECT_EQ(fx_fatalmessage([] { infolevel(-1, 0, 0); }), "infolevel: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { infolevel(maxlands, 0, 0); }), "infolevel: bad lnr");
}

TEST_F(Infolevel, CommandersInLand) {
  EXPECT_EQ(comsinland(5, 1), 0);
  const int32_t a = mkcom(t_mon, 5, 1);
  EXPECT_EQ(comsinland(5, 1), 1);
  EXPECT_EQ(comsinland(5, 0), 0);
  const int32_t s = mkcom(t_mon, 5, 1);
  cu(s).abkind[2] = 214;
  cu(s).abval[2] = 1;
  EXPECT_EQ(comsinland(5, 1), 2);
  // The answer is 0 for no commander, 1 for a commander and 2 once a living spy is among them. The
  // dead still count as commanders, so killing both ends at 1, not 0.
  cu(a).hp = 0;
  EXPECT_EQ(comsinland(5, 1), 2);
  cu(s).hp = 0;
  EXPECT_EQ(comsinland(5, 1), 1);
}

// The per-land commander lists give every answer the table walks give.
TEST_F(Infolevel, CommanderListsAnswerAsTheTableWalks) {
  const int32_t spy = mkcom(t_mon, 5, 1);
  cu(spy).abkind[0] = 214;
  cu(spy).abval[0] = 1;
  com[mkcom(t_mon, 4, 0)].paths[path_death] = 2;
  com[mkcom(t_mon, 3, 0)].paths[path_unholy] = 1;
  cu(mkcom(t_mon, 2, 2)).hp = 0;
  mkcom(t_mon, 6, 1);
  enchant(36, 3, 2);
  vyrlance(6, 2, 3);
  int32_t walked[7][4][2], spies[7][4];
  const int32_t nations[4] = {0, 1, 2, indepknr};
  for (int32_t l = 1; l <= 6; l++)
    for (int32_t k = 0; k < 4; k++) {
      for (int32_t f = 0; f < 2; f++) walked[l][k][f] = infolevel(l, nations[k], f);
      spies[l][k] = comsinland(l, nations[k]);
    }
  // Must come after the commanders are made and the walked answers are stored, since the lists
  // stay in use until the test ends.
  const infolevelscope lists;
  for (int32_t l = 1; l <= 6; l++)
    for (int32_t k = 0; k < 4; k++) {
      for (int32_t f = 0; f < 2; f++) EXPECT_EQ(infolevel(l, nations[k], f), walked[l][k][f]) << l << " " << k;
      EXPECT_EQ(comsinland(l, nations[k]), spies[l][k]) << l << " " << k;
    }
}

}  // namespace
