// Enchantments in force, descriptions and spellbooks.
#include <gtest/gtest.h>

#include <cstring>

#include "core/records.h"
#include "core/rnd.h"
#include "core/spells.h"
#include "core/tables.h"
#include "tests/unitrules.h"

using Spells = UnitRules;

namespace {
// The index of the spell table's end record.
int32_t spellend() {
  int32_t i = 0;
  while (i < maxspells && spell[i].name && std::strcmp(spell[i].name, "end") != 0) i++;
  // The scan also stops at a row without a name and at maxspells, so callers may use the result as
  // an exclusive upper bound, with real spells below it.
  return i;
}
// The number of spells in the book of knr: entries before the first -1, or spellbooklen if there
// is none. Whatever lies behind the -1 does not count.
int32_t booklen(int32_t knr) {
  int32_t n = 0;
  while (n < spellbooklen && spellbook[knr][n] != -1) n++;
  return n;
}
}  // namespace

TEST_F(Spells, FindEnchMatchesTargetExactly) {
  // The fixture holds enchantment 12 of nation 0 on land 2.
  const int32_t battle = newench(12, 3, com[w.god[1]].unr, 1);  // battle-wide in land 3
  // Land -1 makes this one global; its owner, 2, comes from the caster's unit.
  const int32_t global = newench(12, -1, com[w.god[2]].unr, 9);
  ASSERT_GE(battle, 0);
  ASSERT_GE(global, 0);
  struct row {
    int32_t nr, lnr, owner, found, count;
  };
  // Number -1 and owner -1 match anything, but land -1 is a value of its own: {12, -1, -1} counts
  // 1 although three enchantments 12 are in force, because only the global one has land -1. {12,
  // 3, 0} finds nothing since the one in land 3 belongs to owner 1.
  const row rows[] = {
      {12, -1, -1, global, 1}, {12, 2, -1, w.ench, 1}, {12, 3, -1, battle, 1},
      {12, 3, 1, battle, 1},   {12, 3, 0, -1, 0},      {-1, 2, -1, w.ench, 1},
      {13, 2, -1, -1, 0},      {12, -1, 2, global, 1}, {12, -1, 1, -1, 0},
      {12, 4, -1, -1, 0},
  };
  for (const row& r : rows) {
    EXPECT_EQ(findench(r.nr, r.lnr, r.owner), r.found) << r.nr << " " << r.lnr << " " << r.owner;
    EXPECT_EQ(nbrofench(r.nr, r.lnr, r.owner), r.count);
  }
  // A slot whose number is below 1 is free.
  ench[global].espell = 0;
  EXPECT_EQ(findench(12, -1, -1), -1);
  // The new enchantment must take the freed slot instead of growing the store. Without a caster
  // (-1) it has no owner and a might of 0, so nothing of the slot's former holder may remain.
  EXPECT_EQ(newench(5, -1, -1, 3), global);
  EXPECT_EQ(ench[global].eowner, -1);
  EXPECT_EQ(ench[global].ecaster, -1);
  EXPECT_EQ(ench[global].emight, 0);
}

TEST_F(Spells, FullEnchantmentStore) {
  const int32_t caster = com[w.god[1]].unr;
  // The fixture's enchantment fills slot 0, so the first one made here lands in slot 1 and the
  // loop ends with every slot taken.
  for (int32_t i = 1; i < maxench; i++) ASSERT_EQ(newench(20, 4, caster, 2), i);
  EXPECT_EQ(highestench, maxench - 1);
  EXPECT_EQ(ench[50].eowner, 1);
  EXPECT_EQ(ench[50].eturns, 2);
  // A copy of the last slot, compared byte for byte below, shows whether the refused call wrote
  // over it.
  const ench_t last = ench[maxench - 1];
  dbglevel = 1;
  // Emptied just before the call, so that the warning found in the log can only come from it.
  clearlog();
  EXPECT_EQ(newench(21, 5, caster, 2), -1);
  dbglevel = 0;
  EXPECT_NE(fx_readlog().find("*** Warning: out of ench\n"), std::string::npos);
  EXPECT_EQ(highestench, maxench - 1);
  EXPECT_EQ(std::memcmp(&ench[maxench - 1], &last, sizeof last), 0);
  EXPECT_EQ(findench(21, 5, -1), -1);
  clearlog();
}

TEST_F(Spells, SpellbookAdds) {
  spellbook[1][0] = -1;
  EXPECT_EQ(addtospellbook(5, 1), 0);
  EXPECT_EQ(addtospellbook(7, 1), 1);
  // A spell already in the book is not added again: the call returns the place it has, 0, and the
  // length stays 2.
  EXPECT_EQ(addtospellbook(5, 1), 0);
  EXPECT_EQ(booklen(1), 2);
  EXPECT_EQ(spellbookindex(1, 7), 1);
  EXPECT_EQ(spellbookindex(1, 8), -1);
  addtospellbook_byname(spell[9].name, 1);
  EXPECT_EQ(spellbook[1][2], 9);
  EXPECT_EQ(hasspellname(1, spell[9].name), 1);
  EXPECT_EQ(hasspellname(1, "No Such Spell"), 0);
  EXPECT_EQ(fx_fatalmessage([] { addtospellbook(1, 26); }), "addtospellbook: bad player");
  EXPECT_EQ(fx_fatalmessage([] { addtospellbook(1, -1); }), "addtospellbook: bad player");
  EXPECT_EQ(fx_fatalmessage([] { addtospellbook_byname("No Such Spell", 1); }),
            "name2spell: no such spell!!");
  // 599 entries fit, then the book overflows.
  for (int32_t i = 0; i < spellbooklen - 1; i++) spellbook[2][i] = 1;
  // With spellbooklen 600 this leaves 598 entries. The next add takes index 598 and moves the -1
  // to index 599, the last place; one more would leave no room for the terminator and must stop
  // the program.
  spellbook[2][spellbooklen - 2] = -1;
  EXPECT_EQ(addtospellbook(3, 2), spellbooklen - 2);
  EXPECT_EQ(spellbook[2][spellbooklen - 1], -1);
  EXPECT_EQ(fx_fatalmessage([] { addtospellbook(4, 2); }), "magic overflow");
}

TEST_F(Spells, DefaultBookLeavesUnholyOutForKingdomTen) {
  const int32_t end = spellend();
  // Keeps the two borrowed rows well inside the table.
  ASSERT_GT(end, 10);
  // Two divine spells in rows the test borrows: one holy, one unholy.
  const int32_t holy = end - 2, unholy = end - 1;
  spell[holy].school = 7;
  spell[holy].path[0] = 8;
  spell[unholy].school = 7;
  spell[unholy].path[0] = 9;
  // Kingdom 3 is the control: it gets both spells, while 10 gets the holy one only.
  for (int32_t k : {3, 10}) {
    defspellbook(k);
    EXPECT_GE(spellbookindex(k, holy), 0) << k;
    EXPECT_EQ(spellbookindex(k, unholy) >= 0, k != 10) << k;
  }
  // The first spell of each path 0..7 with a first level of 1 or more leads.
  defspellbook(3);
  int32_t firstfire = -1;
  for (int32_t i = 0; i < end && firstfire < 0; i++)
    if (spell[i].path[0] == 0 && spell[i].pathlevel[0] >= 1) firstfire = i;
  ASSERT_GE(firstfire, 0);
  // Path 0 is served before the others, so its first spell with a level stands at index 0.
  EXPECT_EQ(spellbook[3][0], firstfire);
  // National spells go to the nation whose number they hold.
  spell[holy].school = -2;
  // For school -2 researchlevel is read as the nation's number, here 4, which is why kingdom 5
  // must not get the spell.
  spell[holy].researchlevel = 4;
  defspellbook(4);
  EXPECT_GE(spellbookindex(4, holy), 0);
  defspellbook(5);
  EXPECT_EQ(spellbookindex(5, holy), -1);
  EXPECT_EQ(fx_fatalmessage([] { cispellbook(26, 1); }), "cispellbook: bad player");
}

TEST_F(Spells, IndependentBookAddsTheCastersLists) {
  mktype(122);
  const int32_t mage = mkcom(122, 6, indepknr);
  cispellbook(indepknr, 6);
  EXPECT_EQ(hasspellname(indepknr, "Barkskin"), 0);  // not a caster yet
  com[mage].paths[6] = 1;
  // The same call as before; only the path level given to the mage in between can account for the
  // new entries.
  cispellbook(indepknr, 6);
  const int32_t base = spellbookindex(indepknr, name2spell("Barkskin"));
  EXPECT_GE(base, 0);
  for (const char* n : {"Poison Touch", "Sleep Cloud", "Agony", "Sabbath Master", "Sabbath Slave",
                        "blood rain", "Resist Poison"})
    EXPECT_EQ(hasspellname(indepknr, n), 1) << n;
  // The order counts too: Barkskin has to stand before Resist Poison.
  EXPECT_LT(base, spellbookindex(indepknr, name2spell("Resist Poison")));
}

TEST_F(Spells, RandomRitualFromTheBook) {
  const int32_t end = spellend();
  int32_t rituals[2] = {-1, -1}, other = -1;
  // Starts at 1 because grbs returns 0 for "no ritual", which spell 0 could not be told from. An
  // effect of 10000 or more marks a ritual.
  for (int32_t i = 1; i < end; i++) {
    if (spell[i].effect >= 10000) {
      if (rituals[0] < 0) rituals[0] = i;
      else if (rituals[1] < 0) rituals[1] = i;
    } else if (other < 0) {
      other = i;
    }
  }
  ASSERT_GT(rituals[1], 0);
  spellbook[1][0] = static_cast<int16_t>(other);
  spellbook[1][1] = -1;
  EXPECT_EQ(grbs(1), 0);
  EXPECT_EQ(nbrofbookrituals(1, 1), 0);
  addtospellbook(rituals[0], 1);
  addtospellbook(rituals[1], 1);
  // The second argument picks the kind: 1 counts the two rituals, 0 the one other spell;
  // nbrofspells with -1 counts all three.
  EXPECT_EQ(nbrofbookrituals(1, 1), 2);
  EXPECT_EQ(nbrofbookrituals(1, 0), 1);
  EXPECT_EQ(nbrofspells(1, -1), 3);
  // A fixed seed makes the 40 draws repeatable, so both rituals turning up does not depend on luck
  // from run to run.
  seedrnd(7);
  int32_t seen[2] = {0, 0};
  for (int32_t i = 0; i < 40; i++) {
    const int32_t r = grbs(1);
    ASSERT_TRUE(r == rituals[0] || r == rituals[1]);
    // The comparison is the index: 0 for the first ritual, 1 for the second.
    seen[r == rituals[1]]++;
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_EQ(fx_fatalmessage([] { grbs(26); }), "grs: bad p");
  const int32_t path = spell[rituals[0]].path[0], level = spell[rituals[0]].pathlevel[0];
  if (path >= 0) {
    // At least rituals[0] has this path and level, so there is a spell to find.
    const int32_t g = grs(path, level);
    EXPECT_EQ(spell[g].path[0], path);
    EXPECT_EQ(spell[g].pathlevel[0], level);
  }
}

TEST_F(Spells, DescriptionsByEitherKey) {
  const char* lines[] = {":Test Spell A", ":Test Spell B", "It burns.", ":mon2000", "A beast.",
                         ":end"};
  for (int32_t i = 0; i < 6; i++) spelldescr[i] = lines[i];
  for (int32_t i = 0; i < 6; i++) descr[i] = lines[i];
  spell[1].name = "Test Spell A";
  spell[2].name = "test spell b";
  EXPECT_EQ(getspldscr(1), 2);
  EXPECT_EQ(getspldscr(2), 2);
  EXPECT_EQ(getspldscr(3), 0);
  mktype(t_mon);
  EXPECT_EQ(getmondescr(t_mon), 4);
  // Without a number key the name is the key, taken as it is.
  std::snprintf(monster[t_mon + 1].name, 32, "Test Spell %%s");
  descr[0] = ":Test Spell %s";
  // The doubled percent sign leaves "%s" in the name, which must match key 0 literally; key 1 is
  // passed over to reach the text at 2.
  EXPECT_EQ(getmondescr(t_mon + 1), 2);
  EXPECT_EQ(fx_fatalmessage([] { getspldscr(maxspells); }), "getspldscr: bad splnr");
}
