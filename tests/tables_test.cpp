/*
 * Pins known rows, list lengths and lookup results of the linked-in content tables, so that a
 * change in the data or in the search code shows up as a failed check. The tests share the global
 * tables and mostly just read them. The last one edits the monster table and copies it back, since
 * tests running later in the same process see the same memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <type_traits>

#include "core/runtime.h"
#include "core/tables.h"
#include "tablerows.h"

// Tables mark their end in different fields: a name, a damage or protection of -999, a level or
// path of 99, a zero class or a negative number. Code that walks a table has to test the mark of
// that table.
TEST(Tables, EndMarkersStandAtTheirRows) {
  EXPECT_EQ(nbrofmonsters(), shippedmonsters);
  EXPECT_STREQ(monster[1097].name, "end");
  EXPECT_EQ(monster[1097].spr1, 0xffff);
  EXPECT_STREQ(weapon[361].name, "end");
  EXPECT_EQ(weapon[361].dmg, -999);
  EXPECT_STREQ(weapon[360].name, "Scimitar");
  EXPECT_EQ(armor[116].prot, -999);
  EXPECT_EQ(item[296].constlevel, 99);
  // Row 0 is a placeholder and not the end, hence 98 here against 99 in the end row.
  EXPECT_EQ(item[0].constlevel, 98);
  EXPECT_STREQ(item[0].name, "No Item");
  EXPECT_STREQ(spell[615].name, "end");
  EXPECT_EQ(spell[615].effect, -1);
  EXPECT_STREQ(spell[614].name, "Smite Demon");
  EXPECT_STREQ(specvyr[47].name, "End");
  EXPECT_EQ(specvyr[47].points, -1);
  EXPECT_EQ(site[464].path, 99);
  // A walk that stops at the first zero class must get through all 156 rows, so no earlier row may
  // hold a zero.
  for (int i = 0; i < 156; ++i) EXPECT_NE(event[i].cls, 0) << i;
  EXPECT_EQ(event[156].cls, 0);
  EXPECT_LT(magicskill[754].mnr, 0);
  for (int i = 0; i < 754; ++i) EXPECT_GE(magicskill[i].mnr, 0) << i;
  EXPECT_STREQ(epitet[421].text, "end");
  EXPECT_STREQ(descr[2597], ":end");
  EXPECT_STREQ(spelldescr[1127], ":end");
  // Index 0 holds the fallback text, which is what a lookup returning 0 for an unknown key leads
  // to.
  EXPECT_STREQ(descr[0], "no description available");
  EXPECT_STREQ(spelldescr[0], "No description available.");
  // the zero tail
  EXPECT_EQ(monster[1098].spr1, 0);
  EXPECT_EQ(monster[maxmonsters - 1].name[0], 0);
}

TEST(Tables, NameListSizes) {
  // Entries before "end" in each list; the last two lists are empty, with "end" as their first
  // entry.
  const int sizes[29] = {190, 155, 138, 48, 67, 210, 133, 436, 112, 210, 75, 290, 299, 252, 259,
                         203, 72, 170, 30, 157, 29, 109, 115, 60, 7, 602, 445, 0, 0};
  for (int t = 0; t < 29; ++t) {
    int n = 0;
    while (n < namelistlen && std::string_view(namelist[t][n]) != "end") ++n;
    // A list without "end" stops the count at namelistlen, so it fails here instead of being read
    // past its bounds.
    EXPECT_EQ(n, sizes[t]) << "list " << t;
  }
  EXPECT_STREQ(namelist[0][0], "Morael");
  EXPECT_STREQ(namelist[26][0], "Abeid");
  const int land[6] = {221, 24, 57, 81, 37, 36};
  for (int t = 0; t < 6; ++t) {
    int n = 0;
    while (std::string_view(landnamelist[t][n]) != "end") ++n;
    EXPECT_EQ(n, land[t]) << "land list " << t;
  }
  // The last of the 36 entries counted above, at index 35.
  EXPECT_STREQ(landnamelist[5][35], "The Infinite Sea");
}

TEST(Tables, SmallTablesAsGiven) {
  EXPECT_STREQ(pathname[9], "Unholy priest");
  EXPECT_STREQ(gemname[7], "Blood Slaves");
  EXPECT_STREQ(scalename[6], "Order");
  EXPECT_STREQ(schoolname[7], "Divine");
  EXPECT_STREQ(nationstem[13], "rlyeh");
  EXPECT_EQ(researchcost[11], 1780);
  EXPECT_EQ(researchcost[1], 15);
  EXPECT_STREQ(sample[75].file, "rawsound/theme_a.sw");
  // The next fields form a loop: 75 leads to 76, and 88 leads back to 75. A sample with -1, such
  // as 10, has no successor.
  EXPECT_EQ(sample[75].next, 76);
  EXPECT_EQ(sample[88].next, 75);
  EXPECT_EQ(sample[3].rate, 6000);
  EXPECT_STREQ(sample[68].file, "rawsound/13_rlyeh.sw");
  EXPECT_EQ(sample[10].next, -1);
}

// The whole name must match apart from case, so a trailing blank is a miss. What a miss gives
// depends on the lookup: -1 for monsters and armor, 0 for items and specvyr, a fatal stop for
// spells.
TEST(Tables, NameLookupsFoldCase) {
  EXPECT_EQ(name2mon("bLOOD sLAVE"), MON_BLOOD_SLAVE);
  EXPECT_EQ(MON_BLOOD_SLAVE, 326);
  EXPECT_EQ(name2mon("Blood Slave "), -1);
  EXPECT_EQ(name2mon("no such thing"), -1);
  EXPECT_EQ(name2weapon("FIST"), 92);
  // Here 0 is a row that was found, since a miss gives -1.
  EXPECT_EQ(name2armor("nothing"), 0);
  EXPECT_EQ(name2armor("unknown"), -1);
  EXPECT_EQ(name2item("champion's trident"), 1);
  EXPECT_EQ(name2item("No Item"), 0);
  // A miss gives the same 0 as "No Item", so a caller can't tell the two apart by the result.
  EXPECT_EQ(name2item("nowhere"), 0);
  EXPECT_EQ(name2spell("smite DEMON"), 614);
  EXPECT_EQ(name2specvyr("blood of humans"), SPV_BLOOD_OF_HUMANS);
  EXPECT_EQ(name2specvyr("golden era"), 46);
  EXPECT_EQ(name2specvyr("nothing like it"), 0);
  // With the catch on, a fatal stop arrives as an exception the test can expect; it is switched
  // off again for the tests that follow.
  setfatalcatch(1);
  EXPECT_THROW(name2spell("Not A Spell"), fatal_stop);
  setfatalcatch(0);
}

TEST(Tables, DescriptionKeys) {
  // two key lines in a row share one text
  int a = getdescr("mon%d", 326), b = getdescr("blood slave");
  // Above 0 means that the key was found and not replaced by the fallback.
  EXPECT_GT(a, 0);
  EXPECT_EQ(a, b);
  // The index must be that of the text, past all the key lines, which start with a colon.
  EXPECT_NE(descr[a][0], ':');
  EXPECT_EQ(getdescr("FORTCOST"), getdescr("fortcost"));
  EXPECT_EQ(getdescr("no such key"), 0);
  EXPECT_GT(getspldscr("storm"), 0);
  EXPECT_EQ(getspldscr("Nothing"), getspldscr("Smite Demon"));
  const char* lines[] = {"fallback", ":a", ":b", "text", ":end"};
  EXPECT_EQ(descrline(lines, 5, "A"), 3);
  EXPECT_EQ(descrline(lines, 5, "b"), 3);
  // The closing ":end" looks like a key but must not match as one; otherwise the result would lie
  // past the list.
  EXPECT_EQ(descrline(lines, 5, "end"), 0);
  const char* empty[] = {":end"};
  EXPECT_EQ(descrline(empty, 1, "end"), 0);
}

TEST(Tables, FixedRowsHoldTheirRoles) {
  EXPECT_STREQ(monster[0].name, "Old Centurion");
  EXPECT_STREQ(monster[400].name, "Skin Shifter");
  EXPECT_TRUE(monster[438].flags & mf_aquatic);
  EXPECT_TRUE(monster[759].flags & mf_aquatic);
  EXPECT_EQ(nation[0].featk[0] == 73 || nation[0].featk[1] == 73, true);
  bool home = false;
  // Key and value count only when they stand in the same slot.
  for (int i = 0; i < 15; ++i) home |= nation[17].featk[i] == 52 && nation[17].featv[i] == 456;
  EXPECT_TRUE(home);
  // every recruitment row: units, -2, commanders, -1
  for (int r = 0; r < maxnations; ++r) {
    // For a row such as 5, 9, -2, 7, -1 the first walk stops at index 2 and the second at index 4.
    int i = 0;
    while (i < reclistlen && reclist[r][i] >= 0) ++i;
    // Must end the test on failure, because the next check reads the row at i.
    ASSERT_LT(i, reclistlen);
    EXPECT_EQ(reclist[r][i], -2) << r;
    ++i;
    while (i < reclistlen && reclist[r][i] >= 0) ++i;
    ASSERT_LT(i, reclistlen);
    EXPECT_EQ(reclist[r][i], -1) << r;
  }
}

// Mods copy a table aside whole and copy it back, so the records they edit
// must be plain bytes; loops find an appended row and lose it again on restore.
TEST(Tables, ModEditedTablesCopyWholeAndFollowTheirEndRecord) {
  static_assert(std::is_trivially_copyable_v<monster_t> && std::is_trivially_copyable_v<weapon_t> &&
                std::is_trivially_copyable_v<armor_t> && std::is_trivially_copyable_v<item_t> &&
                std::is_trivially_copyable_v<spell_t> && std::is_trivially_copyable_v<nation_t> &&
                std::is_trivially_copyable_v<specvyr_t>);
  // Static, as a whole monster table is large for the stack.
  static monster_t backup[maxmonsters];
  std::memcpy(backup, monster, sizeof monster);
  // Append a row the way a mod does: the end record moves down one slot.
  monster[shippedmonsters + 1] = monster[shippedmonsters];
  // The end record has already been copied to the next slot, so overwriting it here loses nothing.
  monster[shippedmonsters] = monster[MON_BLOOD_SLAVE];
  // Without a name of its own the copy would share its name with the original row, and a lookup
  // could not show that the new row is reached.
  std::strcpy(monster[shippedmonsters].name, "Appended Slave");
  EXPECT_EQ(nbrofmonsters(), shippedmonsters + 1);
  EXPECT_EQ(name2mon("appended slave"), shippedmonsters);
  std::memcpy(monster, backup, sizeof monster);
  EXPECT_EQ(nbrofmonsters(), shippedmonsters);
  EXPECT_EQ(name2mon("appended slave"), -1);
  EXPECT_STREQ(monster[shippedmonsters].name, "end");
}
