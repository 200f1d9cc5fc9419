// Commander names: name types, the lists, unique beings and the one draw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/names.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "tests/fixture.h"

namespace {

// A row no single-number rule names, for flag tests.
constexpr int32_t plainmnr = 1090;

// Fixture for tests that overwrite rows of the global monster table, which is why the guard is
// built on that table for each test. A test shapes a row with plain(), may add a list choice with
// nameability(), then asks nametype() or randomname() about it.
class Names : public ::testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> mons{monster};

  // Bad name types and bad row numbers are fatal errors, and the tests compare their messages.
  void SetUp() override { setfatalcatch(1); }
  void TearDown() override { setfatalcatch(0); }

  // Makes row mnr plain (no flags, no abilities) with the given flags.
  static void plain(int32_t mnr, uint32_t flags, int32_t hp = 10, int32_t size = 2) {
    monster_t& m = monster[mnr];
    m.flags = flags;
    m.hp = static_cast<int16_t>(hp);
    m.size = static_cast<int16_t>(size);
    // Clears all six ability slots, so that an ability 251 already in the row cannot choose the
    // list in place of the flags.
    for (int32_t i = 0; i < 6; i++) m.speck[i] = 0, m.specv[i] = 0;
  }
  // Call it after plain(), which would wipe the entry again. A value of 103 stands for list 3.
  static void nameability(int32_t mnr, int32_t v) {
    monster[mnr].speck[0] = 251;
    monster[mnr].specv[0] = v;
  }
  // Draws one name at a fixed generator state; checks that exactly one
  // number was drawn and returns the name.
  static std::string drawn(int32_t mnr) {
    // The state is set here again, so a caller can predict the name by peeking at index 20 with
    // the same list size.
    setrndstate({20, 0, 0});
    char buf[namelen];
    // Filled with non-zero bytes, so the terminator has to come from randomname.
    memset(buf, 'x', sizeof buf);
    randomname(mnr, buf);
    EXPECT_EQ(getrndstate().index, 21) << "mnr " << mnr;
    EXPECT_LT(strlen(buf), static_cast<size_t>(namelen));
    return buf;
  }
  // Counts the names before the first null entry or the "end" marker, which is not a name itself;
  // a list with neither stops at namelistlen.
  static int32_t listsize(int32_t t) {
    int32_t n = 0;
    while (n < namelistlen && namelist[t][n] && strcmp(namelist[t][n], "end") != 0) n++;
    return n;
  }
};

TEST_F(Names, ShippedListSizes) {
  const int32_t sizes[29] = {190, 155, 138, 48,  67,  210, 133, 436, 112, 210,
                             75,  290, 299, 252, 259, 203, 72,  170, 30,  157,
                             29,  109, 115, 60,  7,   602, 445, 0,   0};
  for (int32_t t = 0; t < 29; t++) EXPECT_EQ(listsize(t), sizes[t]) << "list " << t;
}

TEST_F(Names, TypesFromFlagsFieldsAndNumbers) {
  // Rows that differ in one field show where a rule starts: hp 10 gives type 0 and hp 13 type 15,
  // and with mf_coldres size 2 gives 11 but size 4 gives 15. Rows with two flags show which one
  // wins.
  struct row {
    int32_t mnr;
    uint32_t flags;
    int32_t hp, size;
    int32_t type;
  };
  const row cases[] = {
      {plainmnr, 0, 10, 2, 0},
      {plainmnr, 0, 13, 2, 15},
      {plainmnr, mf_coldres, 10, 2, 11},
      {plainmnr, mf_coldres, 10, 4, 15},
      {plainmnr, mf_coldres | mf_heal, 10, 2, 9},
      {plainmnr, mf_aquatic, 10, 2, 17},
      {plainmnr, mf_amphibian | mf_heat, 10, 2, 1},
      {plainmnr, mf_illusion, 10, 2, 15},
      {plainmnr, mf_coldblood | mf_illusion, 10, 2, 13},
      {plainmnr, mf_undead | mf_coldblood, 10, 2, 5},
      {plainmnr, mf_demon | mf_undead, 10, 2, 1},
      {plainmnr, mf_female, 10, 2, 19},
      {plainmnr, mf_female | mf_coldres, 10, 2, 12},
      {plainmnr, mf_female | mf_coldblood, 10, 2, 20},
      {plainmnr, mf_female | mf_illusion, 10, 2, 16},
      {plainmnr, mf_female | mf_undead, 10, 2, 19},
      {725, 0, 10, 2, 23},
      {790, 0, 10, 2, 21},
      {880, 0, 10, 2, 26},
      {880, mf_female, 10, 2, 25},
      {880, mf_undead, 10, 2, 5},
      {1075, mf_undead, 10, 2, 7},
      {1075, mf_female, 10, 2, 19},
      // Single numbers override every flag.
      {0, mf_female | mf_undead, 10, 2, 6},
      {891, mf_undead, 10, 2, 25},
      {1083, mf_female, 10, 2, 15},
      {813, mf_demon, 10, 2, 22},
      {346, 0, 10, 2, 19},
      {357, 0, 10, 2, 19},
      {358, 0, 10, 2, 0},
  };
  for (const row& r : cases) {
    plain(r.mnr, r.flags, r.hp, r.size);
    EXPECT_EQ(nametype(r.mnr), r.type) << "mnr " << r.mnr << " flags " << std::hex << r.flags;
  }
}

TEST_F(Names, DrawsOneNameFromTheTypesList) {
  // Row 0 has type 6 by its number alone, hence the list used here.
  plain(0, 0);
  setrndstate({20, 0, 0});
  const int32_t idx = rndpeek(listsize(6));
  EXPECT_EQ(drawn(0), namelist[6][idx]);
  EXPECT_EQ(std::string(namelist[6][0]), "Lycurgus");
  plain(plainmnr, mf_female);
  setrndstate({20, 0, 0});
  EXPECT_EQ(drawn(plainmnr), namelist[19][rndpeek(listsize(19))]);
}

TEST_F(Names, AbilityTwoFiftyOneChoosesTheList) {
  plain(plainmnr, mf_undead);
  nameability(plainmnr, 103);
  EXPECT_EQ(nametype(plainmnr), 3);
  setrndstate({20, 0, 0});
  EXPECT_EQ(drawn(plainmnr), namelist[3][rndpeek(listsize(3))]);
  nameability(plainmnr, 99);  // below 100: ignored
  EXPECT_EQ(nametype(plainmnr), 5);
  // 150 would mean list 50, past the 29 lists, and the error comes through randomname as well.
  nameability(plainmnr, 150);
  EXPECT_EQ(fx_fatalmessage([] { nametype(plainmnr); }), "bad nametype");
  char buf[namelen];
  EXPECT_EQ(fx_fatalmessage([&] { randomname(plainmnr, buf); }), "bad nametype");
  EXPECT_EQ(fx_fatalmessage([&] { randomname(2500, buf); }), "randomname: bad mtype");
  EXPECT_EQ(fx_fatalmessage([&] { randomname(-1, buf); }), "randomname: bad mtype");
}

TEST_F(Names, EmptyListsGiveAPlaceholderWithoutADraw) {
  // 127 and 128 choose lists 27 and 28, both of size 0, so there is nothing to draw and the index
  // stays at 20.
  for (int32_t v : {127, 128}) {
    plain(plainmnr, 0);
    nameability(plainmnr, v);
    setrndstate({20, 0, 0});
    char buf[namelen];
    randomname(plainmnr, buf);
    EXPECT_STREQ(buf, "Inge Namn");
    EXPECT_EQ(getrndstate().index, 20);
  }
}

TEST_F(Names, UniqueBeingsKeepTheirNameAfterTheDraw) {
  // drawn() also checks that the index moved to 21: the fixed name replaces a drawn one, so a
  // unique being uses up one number like the others.
  plain(490, 0);
  EXPECT_EQ(drawn(490), "Al Khazim");
  plain(1089, 0);
  EXPECT_EQ(drawn(1089), "Asterios");
  plain(866, 0);
  EXPECT_EQ(drawn(866), "Hierogallus");
  // With a list chosen by ability 251 the drawn name stays.
  nameability(490, 104);
  setrndstate({20, 0, 0});
  EXPECT_EQ(drawn(490), namelist[4][rndpeek(listsize(4))]);
}

TEST_F(Names, DrawAdvancesAcrossTheTableEnd) {
  plain(0, 0);
  // 499 is the last index of the generator's table: one draw wraps it to 0 and raises the shift
  // from 3 to 4.
  setrndstate({499, 3, 0});
  char buf[namelen];
  randomname(0, buf);
  const rndstate s = getrndstate();
  EXPECT_EQ(s.index, 0);
  EXPECT_EQ(s.shift, 4);
}

}  // namespace
