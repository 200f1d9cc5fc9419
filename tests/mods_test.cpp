// Mod files and lists: finding mods, the enabled list, the list in a game's
// settings, applying and restoring, refused files, replacement sprites and
// the check's report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "art/tga.h"
#include "art/trs.h"
#include "core/records.h"
#include "core/serial.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "mods/backup.h"
#include "mods/mods.h"
#include "mods/replsprites.h"
#include "tests/modfixture.h"

namespace {

using ModFiles = ModTest;

// Every table a mod can change, copied whole.
struct tablesnap {
  // The struct rows are copied to the heap, while reclist, namelist and descr go into plain member
  // arrays. Of the names and descriptions only the pointers are copied, so a replaced text shows
  // but a text edited in place would not.
  std::unique_ptr<weapon_t[]> w{new weapon_t[maxweapons]};
  std::unique_ptr<armor_t[]> a{new armor_t[maxarmors]};
  std::unique_ptr<monster_t[]> m{new monster_t[maxmonsters]};
  std::unique_ptr<magicskill_t[]> ms{new magicskill_t[maxmagicskills]};
  std::unique_ptr<spell_t[]> s{new spell_t[maxspells]};
  std::unique_ptr<item_t[]> it{new item_t[maxitems]};
  std::unique_ptr<nation_t[]> n{new nation_t[maxnations]};
  int32_t rec[maxnations][reclistlen];
  const char* names[maxnamelists][namelistlen];
  const char* d[maxdescr];
  int gold, death;
  tablesnap() {
    // sizeof is taken from the table, because w is only a pointer; rec, names and d below are real
    // arrays and can give their own size.
    memcpy(w.get(), weapon, sizeof weapon);
    memcpy(a.get(), armor, sizeof armor);
    memcpy(m.get(), monster, sizeof monster);
    memcpy(ms.get(), magicskill, sizeof magicskill);
    memcpy(s.get(), spell, sizeof spell);
    memcpy(it.get(), item, sizeof item);
    memcpy(n.get(), nation, sizeof nation);
    memcpy(rec, reclist, sizeof rec);
    memcpy(names, namelist, sizeof names);
    memcpy(d, descr, sizeof d);
    gold = poppergold, death = deathdeath;
  }
  // The names of the tables that differ from the snapshot.
  std::string differs() const {
    std::string r;
    if (memcmp(w.get(), weapon, sizeof weapon)) r += " weapon";
    if (memcmp(a.get(), armor, sizeof armor)) r += " armor";
    if (memcmp(m.get(), monster, sizeof monster)) r += " monster";
    if (memcmp(ms.get(), magicskill, sizeof magicskill)) r += " magic";
    if (memcmp(s.get(), spell, sizeof spell)) r += " spell";
    if (memcmp(it.get(), item, sizeof item)) r += " item";
    if (memcmp(n.get(), nation, sizeof nation)) r += " nation";
    if (memcmp(rec, reclist, sizeof rec)) r += " reclist";
    if (memcmp(names, namelist, sizeof names)) r += " namelist";
    if (memcmp(d, descr, sizeof d)) r += " descr";
    if (gold != poppergold || death != deathdeath) r += " general";
    return r;
  }
};

// A mod that edits every table.
const char* everytable =
    "#version 2.10\n"
    "#newweapon 700\n#name \"Maul\"\n#dmg 9\n#end\n#selectweapon 3\n#att 4\n#end\n"
    "#newarmor 250\n#name \"Hide\"\n#prot 4\n#end\n"
    "#newmonster 1500\n#name \"Beast\"\n#magicskill 3 2\n#descr \"Big\"\n#spr1 \"beast.tga\"\n#end\n"
    "#selectmonster 5\n#clearmagic\n#magicskill 50 1\n#end\n"
    "#selectspell \"%SPELL%\"\n#precision 7\n#end\n"
    "#selectitem \"%ITEM%\"\n#mainlevel %LEVEL%\n#end\n"
    "#selectnametype 102\n#addname \"Qux\"\n#end\n"
    "#selectnation 4\n#name \"Newland\"\n#flag \"beast.tga\"\n#brief \"Short\"\n#clearrec\n#addrecunit 1500\n"
    "#startsite \"%SITE%\"\n#end\n"
    "#poppergold 999\n#deathdeath -5\n";

std::string everytablemod() {
  std::string s = everytable;
  // Replaces the first place where the key stands. The key must be in the text: with no match,
  // replace would throw out_of_range.
  auto put = [&](const char* key, const char* v) { s.replace(s.find(key), strlen(key), v); };
  put("%SPELL%", spell[2].name);
  put("%ITEM%", item[2].name);
  put("%SITE%", site[3].name);
  // The level has to differ from the table's, or the item row would stay equal and drop out of
  // differs(): an item at 7 gets 8, one at 3 gets 7.
  put("%LEVEL%", item[2].mainlevel == 7 ? "8" : "7");
  return s;
}

// A small image beside the mods.
void writetga(const std::string& path) {
  const uint8_t px[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  ASSERT_EQ(savetga24(px, 2, 2, path.c_str()), 1);
}

TEST_F(ModFiles, AnEmptyListAfterEveryTableGivesTheCompiledInTables) {
  const tablesnap fresh;
  // The image has to exist before the mod is applied, since a missing one registers no replacement
  // sprite and the findRS check below would fail.
  writetga(dir + "/beast.tga");
  write("all.vm", everytablemod());
  ASSERT_EQ(apply({"all.vm"}), 1) << moderrorline;
  EXPECT_EQ(fresh.differs(), " weapon armor monster magic spell item nation reclist namelist descr general");
  EXPECT_EQ(nbrofmonsters(), maxmonsters - 1);
  EXPECT_GE(findRS(spr_flag, 5), 0);
  ASSERT_EQ(apply({}), 1);
  EXPECT_EQ(fresh.differs(), "");
  EXPECT_EQ(nbrofmonsters(), shippedmonsters);
  EXPECT_EQ(highestRS(), -1);
  // Once more: the backups still hold the compiled-in rows.
  ASSERT_EQ(apply({"all.vm"}), 1);
  ASSERT_EQ(apply({}), 1);
  EXPECT_EQ(fresh.differs(), "");
}

TEST_F(ModFiles, TheSameListAppliesOnceAReorderedOneAgain) {
  write("a.vm", "#selectweapon 3\n#dmg 11\n#end\n");
  write("b.vm", "#selectweapon 3\n#dmg 22\n#end\n#selectarmor 2\n#prot 9\n#end\n");
  ASSERT_EQ(apply({"a.vm", "b.vm"}), 1);
  EXPECT_EQ(weapon[3].dmg, 22);  // the later mod wins
  EXPECT_EQ(armor[2].prot, 9);
  // A value neither mod sets serves as a mark: it survives when applymods skips the list and is
  // lost when the list is applied again.
  weapon[3].dmg = 77;
  ASSERT_EQ(apply({"a.vm", "b.vm"}), 1);
  EXPECT_EQ(weapon[3].dmg, 77);  // not applied again
  ASSERT_EQ(apply({"b.vm", "a.vm"}), 1);
  EXPECT_EQ(weapon[3].dmg, 11);
  EXPECT_EQ(armor[2].prot, 9);
}

TEST_F(ModFiles, RefusedFilesRestoreEverything) {
  const tablesnap fresh;
  write("ok.vm", "#selectweapon 3\n#dmg 11\n#end\n");
  // The zero byte is added by push_back, since a literal turned into a string would end there;
  // write goes by size, so the byte and the x after it reach the file.
  std::string nul = "#modname \"n\"\n#poppergold 5\n";
  nul.push_back('\0');
  write("nul.vm", nul + "x");
  write("empty.vm", "#modname \"e\"");
  // write puts a header on text without one, so the empty file is made by opening it again with
  // wb, which cuts it to nothing.
  FILE* f = fopen((dir + "/empty.vm").c_str(), "wb");
  fclose(f);
  f = fopen((dir + "/big.vm").c_str(), "wb");
  fclose(f);
  // truncate grows the file to 104857600 bytes without the test having to write them.
  ASSERT_EQ(truncate((dir + "/big.vm").c_str(), 100 << 20), 0);
  struct rcase {
    const char* file;
    std::string line;
  };
  const rcase cases[] = {
      {"nul.vm", "nul.vm:0: error: not a text file"},
      {"empty.vm", "empty.vm:0: error: myloadmalloc: " + dir + "/empty.vm was empty"},
      {"gone.vm", "gone.vm:0: error: myloadmalloc: can't open " + dir + "/gone.vm"},
      {"big.vm", "big.vm:0: error: mod file too large"},
      {"../x.vm", "../x.vm:0: error: not a mod file name"},
  };
  for (const rcase& c : cases) {
    // ok.vm comes first, so its dmg 11 must not be left in the table when the second file is
    // refused.
    EXPECT_EQ(apply({"ok.vm", c.file}), 0) << c.file;
    EXPECT_EQ(moderrorline, c.line);
    EXPECT_EQ(fresh.differs(), "") << c.file;
    EXPECT_EQ(lasthem, -1);
  }
  // The same list is tried again, not taken as applied.
  EXPECT_EQ(apply({"ok.vm", "nul.vm"}), 0);
}

TEST_F(ModFiles, FindingModsAndTheEnabledList) {
  EXPECT_TRUE(ismodfile("abc.VM"));
  EXPECT_FALSE(ismodfile(".vm"));
  EXPECT_FALSE(ismodfile("a.vmx"));
  for (int i = 0; i < 51; i++) {
    char n[20];
    snprintf(n, sizeof n, "m%02d.vm", i);
    write(n, i == 0 ? "#poppergold 3\n" : i == 1 ? "#modname \"V\"\n#version 1.5\n" : "#version 1.10\n");
  }
  // The body has a #modname of its own, so write adds none and m00 is left with an empty name.
  write("m00.vm", "#poppergold 3\n#modname \"\"\n");
  findmods();
  // modcount is the index of the last entry, as hem is for the enabled list: the fifty mods m01 to
  // m50 take 0 to 49.
  EXPECT_EQ(modcount, 49);  // m00 has no name and is left out, m51 does not fit
  EXPECT_EQ(findmodinfo("m00.vm"), -1);
  // The part after the dot is a whole number shown with two digits, so 1.5 becomes 1.05 and is
  // lower than 1.10.
  EXPECT_EQ(modversiontext(findmodinfo("m01.vm")), "V, version 1.05");
  EXPECT_EQ(modversiontext(findmodinfo("m02.vm")), "m02.vm, version 1.10");
  EXPECT_EQ(findmodinfo("m50.vm"), 49);
  EXPECT_STREQ(modinfo[findmodinfo("m02.vm")].description, "This mod has no description");
  hem = -1;
  enablemod("m01.vm");
  enablemod("m02.vm");
  enablemod("m01.vm");
  enablemod("m03.vm");
  // Enabling m01 twice adds it once, so three entries end at index 2. Removing the middle one
  // closes the gap and m03 moves to index 1.
  EXPECT_EQ(hem, 2);
  disablemod("m02.vm");
  EXPECT_EQ(hem, 1);
  EXPECT_STREQ(enabledmods[1], "m03.vm");
  // Enabling a file without a name is refused when applied.
  enablemod("m00.vm");
  EXPECT_EQ(applymods(), 0);
  EXPECT_STREQ(moderrorline, "m00.vm:0: error: Mod has no #modname");
}

TEST_F(ModFiles, TheGameSettingsKeepTheListAndVersions) {
  write("a.vm", "#version 3.07\n#description \"Two\n lines  \n\"\n");
  write("b.vm", "#version 1.2\n");
  hem = -1;
  enablemod("b.vm");
  enablemod("a.vm");
  EM2GI();
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  put_gameinfo(f);
  // The settings and the enabled list are wiped between writing and reading, so what the checks
  // find there must have come from the file.
  gameinfo = gameinfo_t{};
  hem = -1;
  rewind(f);
  ASSERT_EQ(get_gameinfo(f), 1);
  fclose(f);
  EnableGameInfoMods();
  ASSERT_EQ(hem, 1);
  EXPECT_STREQ(enabledmods[0], "b.vm");
  EXPECT_STREQ(enabledmods[1], "a.vm");
  // The versions keep the list's order: index 1 is a.vm, whose 3.07 is stored as 3 and 7.
  EXPECT_EQ(gameinfo.modmajor[1], 3);
  EXPECT_EQ(gameinfo.modminor[1], 7);
  EXPECT_EQ(gameinfo.modminor[0], 2);
  EXPECT_STREQ(modinfo[findmodinfo("a.vm")].description, "Two\n lines");
  // A stored name that is a path is refused when applied.
  mystrncpy(gameinfo.modnames[0], "../b.vm", modfilelen);
  EnableGameInfoMods();
  EXPECT_EQ(applymods(), 0);
  EXPECT_STREQ(moderrorline, "../b.vm:0: error: not a mod file name");
}

TEST_F(ModFiles, MissingImagesRegisterNothing) {
  writetga(dir + "/good.tga");
  write("bad.tga", "not an image at all, not at all");
  ASSERT_EQ(applyone("#selectmonster 5\n#spr1 \"good.tga\"\n#end\n#selectmonster 6\n#spr2 \"missing.tga\"\n#end\n"
                     "#selectnation 2\n#flag \"bad.tga\"\n#end\n"),
            1);
  // An index again: 1 means two entries, though the mod names only the first sprite.
  EXPECT_EQ(highestRS(), 1);  // both frames of monster 5
  const auto out = check({"t.vm"});
  EXPECT_NE(std::find(out.begin(), out.end(), "t.vm:6: warning: missing image missing.tga"), out.end());
  EXPECT_NE(std::find(out.begin(), out.end(), "t.vm:9: warning: missing image bad.tga"), out.end());
}

TEST_F(ModFiles, TheCheckListsProblemsByLineAndTheChanges) {
  write("a.vm", "#version 1.1\n#newweapon 600\n#name \"Longer than thirty-one characters, so cut\"\n"
                "#att 30\n#selectarmor 3\n#frobnicate\n#end\n#poppergold 0\n#selectmonster 5\n#hp 0\n");
  const auto out = check({"a.vm"});
  const std::vector<std::string> want = {
      "a.vm, version 1.01",
      "a.vm:4: warning: text cut to 31 characters",
      "a.vm:5: warning: att 30 clamped to 25",
      "a.vm:6: warning: #selectarmor while an entry is open (a missing #end)",
      "a.vm:7: warning: unknown command #frobnicate: ignored",
      "a.vm:9: warning: poppergold 0 clamped to 1",
      "a.vm:10: warning: entry still open at the end of the file (a missing #end)",
      "a.vm:11: warning: hp 0 ignored",
      "errors 0 warnings 7",
  };
  EXPECT_EQ(out, want);
  // No #version gives 0.0. The colour with nan is ignored whole, so nation 1 is missing from the
  // changes listed after the totals.
  write("b.vm", "#selectweapon 2\n#dmg 55\n#end\n#selectnation 1\n#color 0.5 0.25 nan\n#end\n#luckevents 9\n");
  const auto changes = check({"b.vm"}, 1);
  const std::vector<std::string> wantc = {
      "b.vm, version 0.0", "b.vm:6: warning: #color out of range: ignored", "errors 0 warnings 1",
      "weapon 2 dmg 55", "general luckevents 9"};
  EXPECT_EQ(changes, wantc);
  EXPECT_EQ(weapon[2].dmg, weaponbackup()[2].dmg);  // restored after the check
}

}  // namespace
