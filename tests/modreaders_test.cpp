// The mod command readers: clamp against ignore, the prefix traps, commands
// later on a line, open sections, every refusal with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/tables.h"
#include "mods/backup.h"
#include "mods/mods.h"
#include "tests/modfixture.h"

namespace {

using ModReaders = ModTest;

// One weapon command on a new weapon: the fields after it.
TEST_F(ModReaders, WeaponValuesClampOrAreIgnored) {
  // A row lists seven fields, not just the one its command names, so side effects show: #range 5
  // also takes len from 1 to 0 and ammo from 0 to 12, while #range 0 and #range -1 leave these at
  // their defaults. A row equal to the defaults means the command was ignored.
  struct wcase {
    const char* cmd;
    int dmg, att, len, range, ammo, sound, flyspr;
  };
  // The default weapon: dmg 2, att 0, len 1, range 0, ammo 0, sound 7, flyspr -1.
  const wcase cases[] = {
      {"#dmg 2000", 999, 0, 1, 0, 0, 7, -1},
      {"#dmg -5000", -998, 0, 1, 0, 0, 7, -1},  // never the end record's -999
      {"#dmg 99999999999999", 999, 0, 1, 0, 0, 7, -1},
      {"#att -30", 2, -25, 1, 0, 0, 7, -1},
      {"#range 5", 2, 0, 0, 5, 12, 7, -1},
      {"#range 0", 2, 0, 1, 0, 0, 7, -1},
      {"#range -1", 2, 0, 1, 0, 0, 7, -1},
      {"#range 500", 2, 0, 0, 100, 12, 7, -1},
      {"#sound 60", 2, 0, 1, 0, 0, 7, -1},
      {"#sound 90", 2, 0, 1, 0, 0, 7, -1},
      {"#sound 40", 2, 0, 1, 0, 0, 40, -1},
      {"#flyspr 420 20", 2, 0, 1, 0, 0, 7, -1},
      {"#flyspr 420 10", 2, 0, 1, 0, 0, 7, 420},
      {"#dmg abc", 2, 0, 1, 0, 0, 7, -1},
  };
  // The rows share one file name and one weapon number. applyone clears lasthem for each, since an
  // unchanged list would count as applied already and weapon 600 would still hold the row before.
  for (const wcase& c : cases) {
    ASSERT_EQ(applyone(std::string("#newweapon 600\n") + c.cmd + "\n#end\n"), 1) << c.cmd << moderrorline;
    const weapon_t& w = weapon[600];
    EXPECT_EQ(w.dmg, c.dmg) << c.cmd;
    EXPECT_EQ(w.att, c.att) << c.cmd;
    EXPECT_EQ(w.len, c.len) << c.cmd;
    EXPECT_EQ(w.range, c.range) << c.cmd;
    EXPECT_EQ(w.ammo, c.ammo) << c.cmd;
    EXPECT_EQ(w.sound, c.sound) << c.cmd;
    EXPECT_EQ(w.flyspr, c.flyspr) << c.cmd;
  }
}

TEST_F(ModReaders, MonsterItemSpellAndNationRules) {
  const std::string spellname = spell[1].name, itemname = item[1].name;
  ASSERT_EQ(applyone("#selectmonster 5\n#ap 1\n#size 9\n#mapmove 300\n#fear 20\n#eyes 3\n#berserk 0\n"
                     "#end\n#selectspell \"" + spellname + "\"\n#pathlevel 1 4\n#path 0 3\n#school 9\n"
                     "#fatiguecost 50000\n#end\n#selectitem \"" + itemname + "\"\n#constlevel 9\n"
                     "#secondarypath -1\n#end\n#selectnation 2\n#defmult1 20\n#defmult2 300\n"
                     "#startunitnbrs 0\n#idealcold 4\n#end\n"),
            1)
      << moderrorline;
  const monster_t& m = monster[5];
  // Ignored values are compared with the backup rows, which keep the compiled-in values, so no
  // number of the shipped monster needs to be written here.
  EXPECT_EQ(m.ap, monsterbackup()[5].ap);      // 1 is outside 2..99: ignored
  EXPECT_EQ(m.size, monsterbackup()[5].size);             // 9 is outside 1..6: ignored
  EXPECT_EQ(m.mapmove, 100);                              // clamped
  // Abilities lie in six slots, the kind in speck and its value in specv at the same index. The
  // loop searches by kind, not by position, and a -1 left afterwards means no such ability, as for
  // #berserk 0.
  int fear = -1, eyes = -1, berserk = -1;
  for (int i = 0; i < 6; i++) {
    if (m.speck[i] == 183) fear = m.specv[i];
    if (m.speck[i] == 178) eyes = m.specv[i];
    if (m.speck[i] == 190) berserk = m.specv[i];
  }
  EXPECT_EQ(fear, 20);  // 20 + 5 clamped to 20
  EXPECT_EQ(eyes, 1);   // the number - 2
  EXPECT_EQ(berserk, -1);
  EXPECT_EQ(spell[1].pathlevel[1], 4);  // "pathlevel" is not caught by "path"
  EXPECT_EQ(spell[1].path[0], 3);
  EXPECT_EQ(spell[1].school, spellbackup()[1].school);
  EXPECT_EQ(spell[1].fatiguecost, 32000);
  EXPECT_EQ(item[1].constlevel, 4);
  EXPECT_EQ(item[1].secpath, -1);
  EXPECT_EQ(item[1].seclevel, 0);
  // A nation's features are pairs as well, the kind in featk and the value in featv, over 15
  // slots. Where kind 82 appears, its value is the 300 of #defmult2 clamped to 100.
  for (int i = 0; i < 15; i++) {
    EXPECT_NE(nation[2].featk[i], 80u) << "defmult1 20 is ignored";
    if (nation[2].featk[i] == 82) EXPECT_EQ(nation[2].featv[i], 100);
    EXPECT_NE(nation[2].featk[i], 92u);
    EXPECT_NE(nation[2].featk[i], 73u);
  }
}

// Keywords compared over their own letters, in the reader's order.
TEST_F(ModReaders, PrefixTraps) {
  // Monster 1500 gets commands that could be taken for another keyword, two of them cut short
  // (#noundeadleade, #superiorle) and still recognised. Monster 1502 gets the shorter partners
  // #heal and #name, which must still work on their own.
  ASSERT_EQ(applyone("#newmonster 1500\n#needsnofood\n#coldblood\n#coldres 40\n#coldness\n#noundeadleade\n"
                     "#healer 5\n#nametype 105\n#description \"caught\"\n#superiorle\n#end\n"
                     "#newmonster 1502\n#heal\n#name \"Nt\"\n#goodundeadleader\n#end\n"),
            1)
      << moderrorline;
  const monster_t& a = monster[1500];
  EXPECT_TRUE(a.flags & mf_neednoteat);
  EXPECT_TRUE(a.flags & mf_coldblood);
  EXPECT_TRUE(a.flags & mf_cold);
  EXPECT_FALSE(a.flags & mf_coldres);  // 40 is below immunity: an ability
  EXPECT_FALSE(a.flags & mf_heal);     // "healer" is tested before "heal"
  EXPECT_STREQ(a.name, "");            // "nametype" is tested before "name"
  EXPECT_EQ(a.flags2 & (mf2_poorundeadleader | mf2_okundeadleader | mf2_goodundeadleader |
                        mf2_expertundeadleader | mf2_superiorundeadleader),
            0u);  // "noundeadleade" clears them
  EXPECT_TRUE(a.flags2 & mf2_superiorleader);
  int kinds = 0;
  // Each match adds 1, so 3 means that #coldres 40, #healer 5 and #nametype 105 each took a slot.
  // Counting by kind keeps the test free of the slot order.
  for (int i = 0; i < 6; i++) kinds += a.speck[i] == 201 || a.speck[i] == 212 || a.speck[i] == 251;
  EXPECT_EQ(kinds, 3);
  EXPECT_GT(getdescr("mon1500"), 0);
  EXPECT_STREQ(descr[getdescr("mon1500")], "caught");
  EXPECT_TRUE(monster[1502].flags & mf_heal);
  EXPECT_TRUE(monster[1502].flags2 & mf2_goodundeadleader);
  EXPECT_STREQ(monster[1502].name, "Nt");
}

TEST_F(ModReaders, LaterCommandsOnALineAndOpenSections) {
  // The #end in the middle of the line closes monster 5; without it the second select would be
  // ignored and #hp 32 would go to monster 5.
  ASSERT_EQ(applyone("#selectmonster 5 #hp 31 #mr 13 #end #selectmonster 6 #hp 32\n#end\n"), 1);
  EXPECT_EQ(monster[5].hp, 31);
  EXPECT_EQ(monster[5].mr, 13);
  EXPECT_EQ(monster[6].hp, 32);
  // A weapon left open takes the monster section's commands.
  ASSERT_EQ(applyone("#newweapon 601\n#name \"Spear\"\n#selectmonster 5\n#name \"Taker\"\n#att 3\n#end\n"), 1);
  EXPECT_STREQ(weapon[601].name, "Taker");
  EXPECT_EQ(weapon[601].att, 3);
  // The open weapon does not swallow the section: monster 5 is selected as well, and the one #name
  // reaches both entries.
  EXPECT_STREQ(monster[5].name, "Taker");
  // A select inside an open entry is ignored.
  ASSERT_EQ(applyone("#selectmonster 5\n#selectmonster 6\n#hp 40\n#end\n"), 1);
  EXPECT_EQ(monster[5].hp, 40);
  EXPECT_EQ(monster[6].hp, monsterbackup()[6].hp);
}

TEST_F(ModReaders, EquipmentSlotsAndShapes) {
  ASSERT_EQ(applyone("#newmonster 1500\n#weapon 1\n#weapon 2\n#weapon 3\n#weapon 4\n#weapon 5\n#end\n"
                     "#newmonster 1501\n#weapon 1\n#weapon 2\n#weapon 3\n#weapon 0\n#weapon 5\n#weapon 6\n"
                     "#shapechange 1500\n#fireres 100\n#fireres 50\n#end\n"),
            1)
      << moderrorline;
  // Monster 1500 fills its four slots with 1 to 4 and the fifth weapon is dropped. For 1501 the
  // slots read 1, 2, 3, 0 after four commands; the 0 sends the filling back to the first slot, so
  // 5 and 6 replace 1 and 2.
  const int16_t want1[4] = {1, 2, 3, 4}, want2[4] = {5, 6, 3, 0};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(monster[1500].weapon[i], want1[i]);
    EXPECT_EQ(monster[1501].weapon[i], want2[i]);
  }
  auto ability = [](int m, int kind) {
    for (int i = 0; i < 6; i++)
      if (monster[m].speck[i] == kind) return monster[m].specv[i];
    return -1;
  };
  // #shapechange links both ways: only 1501 names a partner, yet 1500 gets kind 193 with 1501 as
  // its value.
  EXPECT_EQ(ability(1501, 193), 1500);
  EXPECT_EQ(ability(1500, 193), 1501);
  // The later #fireres replaces the earlier one: after the 100, the 50 leaves the immunity flag
  // clear and an ability of 50.
  EXPECT_FALSE(monster[1501].flags & mf_fireres);
  EXPECT_EQ(ability(1501, 198), 50);
  // A seventh ability is dropped.
  ASSERT_EQ(applyone("#newmonster 1500\n#spy\n#assassin\n#blind\n#eyeloss\n#entangle\n#sailing\n#awe 3\n#end\n"), 1);
  // The six commands from #spy to #sailing fill the slots, so #awe 3 finds no room; the mod is
  // still applied, not refused.
  EXPECT_EQ(ability(1500, 105), -1);
}

TEST_F(ModReaders, TwoNewMonstersTakeTheNextEvenSprites) {
  int high = 0;
  for (int m = 0; m < nbrofmonsters(); m++) high = std::max<int>(high, monster[m].spr1);
  ASSERT_EQ(applyone("#newmonster 1500\n#end\n#newmonster 1501\n#end\n"), 1);
  // New monsters go up in steps of two, in the order of their commands: from a highest number of
  // 300 they would get 302 and 304.
  EXPECT_EQ(monster[1500].spr1, high + 2);
  EXPECT_EQ(monster[1501].spr1, high + 4);
  // A second application counts from the compiled-in table again.
  ASSERT_EQ(applyone("#newmonster 1600\n#end\n"), 1);
  EXPECT_EQ(monster[1600].spr1, high + 2);
}

// Every refusal: the file, the line of the command's '#' and the text.
TEST_F(ModReaders, EveryFatalTextRefusesWithItsLine) {
  struct rcase {
    const char* body;
    const char* line;
  };
  const rcase cases[] = {
      {"#selectweapon \"No Such Blade\"\n", "t.vm:2: error: Bad #selectweapon command"},
      {"#selectweapon 999\n", "t.vm:2: error: Bad #selectweapon command"},
      {"#newweapon 599\n", "t.vm:2: error: Bad #newweapon command"},
      {"#newweapon 600\n#name \"\"\n", "t.vm:3: error: #name (w), empty name"},
      {"#newweapon 600\n#dmg\n", "t.vm:3: error: bad dmg for new weapon"},
      {"#newweapon 600\n#flyspr\n", "t.vm:3: error: bad flyspr"},
      {"#selectarmor 399\n", "t.vm:2: error: Bad #selectarmor command"},
      {"#newarmor 600\n", "t.vm:2: error: Bad #newarmor command"},
      {"#newarmor 200\n#prot\n", "t.vm:3: error: bad prot for new armor"},
      {"#newarmor 200\n#name \"\"\n", "t.vm:3: error: #name (a), empty name"},
      {"#selectmonster 2499\n", "t.vm:2: error: Bad #selectmonster command"},
      {"#newmonster 2499\n", "t.vm:2: error: Bad #newmonster command"},
      {"#selectmonster 5\n#hp\n", "t.vm:3: error: bad hp for new monster"},
      {"#selectmonster 5\n#weapon\n", "t.vm:3: error: bad weapon for new monster"},
      {"#selectmonster 5\n#armor 3\n", "t.vm:3: error: bad armor for new monster"},
      {"#selectmonster 5\n#descr \"\"\n", "t.vm:3: error: bad descr for new monster"},
      {"#selectmonster 5\n#spr1 \"\"\n", "t.vm:3: error: #spr1, no filename"},
      {"#selectmonster 5\n#spr2\n", "t.vm:3: error: #spr2, no filename"},
      {"#selectmonster 5\n#name \"\"\n", "t.vm:3: error: #name (m), empty name"},
      {"#selectmonster 5\n#shapechange 2600\n", "t.vm:3: error: Bad #shapechange command"},
      {"#selectmonster 5\n#secondtmpshape \"Nobody\"\n", "t.vm:3: error: Bad #secondtmpshape command"},
      {"#selectspell \"No Such Spell\"\n", "t.vm:2: error: name2spell: no such spell!!"},
      {"#selectnametype 99\n", "t.vm:2: error: Bad #selectnametype command"},
      {"#selectnametype 100\n#addname \"\"\n", "t.vm:3: error: #addname (name), empty name"},
      {"#selectnation 17\n", "t.vm:2: error: Bad #selectnation command"},
      {"#selectnation 1\n#name \"\"\n", "t.vm:3: error: #name (nation), empty name"},
      {"#selectnation 1\n#flag \"\"\n", "t.vm:3: error: #flag, no filename"},
      {"#selectnation 1\n#descr \"\"\n", "t.vm:3: error: bad #descr for nation"},
      {"#selectnation 1\n#summary\n", "t.vm:3: error: bad #summary for nation"},
      {"#selectnation 1\n#brief\n", "t.vm:3: error: bad #brief for nation"},
      {"#selectnation 1\n#addrecunit 2499\n", "t.vm:3: error: Bad #addrecunit command"},
      {"#selectnation 1\n#addreccom \"Nobody\"\n", "t.vm:3: error: Bad #addreccom command"},
      {"#selectnation 1\n#defunit2 -1\n", "t.vm:3: error: Bad #defunit2 command"},
      {"#selectnation 1\n#startscout 5000\n", "t.vm:3: error: Bad #startscout command"},
      {"#selectnation 1\n#startsite\n", "t.vm:3: error: bad #startsite"},
      {"#selectnation 1\n#startsite \"No Such Site\"\n", "t.vm:3: error: Bad #startsite command"},
      {"#modname \"\"\n#poppergold 5\n", "t.vm:0: error: Mod has no #modname"},
  };
  for (const rcase& c : cases) {
    EXPECT_EQ(applyone(c.body), 0) << c.body;
    EXPECT_STREQ(moderrorline, c.line) << c.body;
    EXPECT_EQ(lasthem, -1) << c.body;
    EXPECT_EQ(poppergold, 200) << c.body;
    EXPECT_EQ(nbrofmonsters(), shippedmonsters) << "restored after " << c.body;
  }
}

TEST_F(ModReaders, NamesDescriptionsAndRecruitment) {
  // Name type 101 is row 1 of namelist, the numbers starting at 100. #clear empties the row, so
  // the first #addname lands in slot 0.
  std::string body = "#selectnametype 101\n#clear\n";
  for (int i = 0; i < 1000; i++) body += "#addname \"N" + std::to_string(i) + "\"\n";
  body += "#end\n#selectnation 3\n#addrecunit 5\n#addreccom \"" + std::string(monster[6].name) + "\"\n#end\n";
  ASSERT_EQ(applyone(body), 1) << moderrorline;
  EXPECT_STREQ(namelist[1][0], "N0");
  EXPECT_STREQ(namelist[1][998], "N998");
  EXPECT_STREQ(namelist[1][999], "end");  // the list is full
  int unit = -1, com = -1, marker = -1;
  for (int i = 0; i < reclistlen; i++) {
    // A nation's row holds units, then a -2 marker, then commanders. The marker decides how an
    // entry is read, so 5 counts only before it and 6 only after it; a later match overwrites an
    // earlier one.
    if (reclist[3][i] == -2) marker = i;
    if (reclist[3][i] == 5 && marker < 0) unit = i;
    if (reclist[3][i] == 6 && marker >= 0) com = i;
  }
  EXPECT_EQ(unit, marker - 1);
  EXPECT_GT(com, marker);
  // addrecunit without clearrec made the backup: the list comes back.
  ASSERT_NE(recbackup(), nullptr);
  // lasthem is left alone here: the empty list differs from the applied one, which is enough for
  // applymods to restore the tables.
  hem = -1;
  applymods();
  EXPECT_EQ(memcmp(reclist[3], recbackup()[3], sizeof reclist[3]), 0);
}

}  // namespace
