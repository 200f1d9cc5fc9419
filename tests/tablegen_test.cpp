// The content generator refuses broken content, naming the file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/tablegenrun.h"

namespace {

// The generator is run on the real content plus a small extra file, or on a private copy of the
// content with one list changed, and its status and message are checked. Registry lines, which
// state facts the content must satisfy, go in files named fixedpoints and are tried in both
// directions: false ones must fail at their own line and true ones must pass. Many cases rely on
// the present size of the tables, such as monster 1097 being the first free row, and need new
// numbers when content is added.
struct TablegenRun : TablegenFixture {};

// Lines count from 1, and a position on a newline gives the line that newline ends. Both tests
// that edit a copy rely on this for the line they expect.
int lineof(const std::string& text, size_t at) {
  int line = 1;
  for (size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

// This is the baseline for the other tests: a file holding only a comment adds nothing, so a
// failure elsewhere comes from the rows that case adds.
TEST_F(TablegenRun, RealContentPasses) {
  write("extra.txt", "# nothing\n");
  int st = 0;
  std::string e = run("extra.txt", st);
  EXPECT_EQ(st, 0) << e;
}

// New rows take the first free number unless the number itself is the fault. Weapon 370 is such a
// case: the table ends at 360, so rows 361..369 would be a gap. Spells 700 and 701 name each other
// as next, and only the word "loops" is looked for, which leaves open the row at which the loop is
// reported.
TEST_F(TablegenRun, BrokenRulesNameFileAndLine) {
  struct {
    const char* file;
    const char* text;
    const char* want;
  } tab[] = {
      {"bad.txt", "# c\nmonster 5 Twice\n", "bad.txt:2: monster row 5 already defined"},
      {"fixedpoints_x.txt", "\nexists item Shield of the Acursed\n", "fixedpoints_x.txt:2: item 'Shield of the Acursed' does not exist"},
      {"fixedpoints_y.txt", "exists spell Missing Spell\n", "fixedpoints_y.txt:1: spell 'Missing Spell' does not exist"},
      {"bad.txt", "item 296 Extra\n  spell No Such Spell\n", "bad.txt:2: spell 'No Such Spell' does not exist"},
      {"bad.txt", "weapon 370 Far Away\n", "bad.txt:1: weapon rows 361..369 are missing"},
      {"bad.txt", "magicskill 754\n  mnr 1\n  path 53\n", "bad.txt:3: magic-skill path code 53"},
      {"bad.txt", "spell 700 Loop A\n  next 701\nspell 701 Loop B\n  next 700\n", "loops"},
      {"bad.txt", "monster 1097 Clumsy\n  weapon 999\n", "bad.txt:2: weapon 999 out of range"},
      {"bad.txt", "spell 615 Second Storm\n  effect 81\n  damage 1\n", "bad.txt:3: enchantment 1 already carried"},
      {"bad.txt", "monster 1097 Odd\n  wings 2\n", "bad.txt:2: unknown field 'wings'"},
  };
  for (auto& c : tab) {
    SCOPED_TRACE(c.want);
    write(c.file, c.text);
    int st = 0;
    std::string e = run(c.file, st);
    EXPECT_NE(st, 0);
    EXPECT_NE(e.find(c.want), std::string::npos) << e;
    // The file names differ between cases, so the next write would not replace this file; removing
    // it keeps each broken file to its own case.
    std::remove((dir + "/" + c.file).c_str());
  }
}

TEST_F(TablegenRun, FortyFirstRecruitFails) {
  // a copy of the content with 41 recruits in Abysia's list
  std::string text = readcopy("nations.txt"), extra;
  // Forty entries on top of a list that has at least one give 41 or more, past the limit of 40.
  for (int i = 0; i < 40; ++i) extra += ", 18";
  // The searches nest: the nation's header, then its units line, then the newline ending that
  // line. If one of them finds nothing, npos is passed outwards and the assertion below catches
  // it.
  size_t at = text.find("\n", text.find("  units ", text.find("nation 0 Abysia")));
  ASSERT_NE(at, std::string::npos);
  int line = lineof(text, at);
  // The entries go in before the newline, so the list stays on one line and the line number taken
  // above still holds.
  text.insert(at, extra);
  // The unnamed stream is closed at the end of this statement, so the text is fully on disk before
  // the generator runs.
  std::ofstream(dir + "/data/nations.txt") << text;
  int st = 0;
  std::string msg = runcopy(st);
  EXPECT_NE(st, 0);
  EXPECT_NE(msg.find("data/nations.txt:" + std::to_string(line) + ": more than 40 entries"), std::string::npos) << msg;
}

TEST_F(TablegenRun, RegistryWeaponsListsAndCounts) {
  // the three kinds by name where they take one, on the real content
  write("fixedpoints_ok.txt",
        "hasweapon monster 91 Hydra Heads\nhasweapon monster 91 weapon:Hydra Heads\nnonempty reclist 0\n"
        "count spell effect 10001 83\n");
  int st = 0;
  std::string e = run("fixedpoints_ok.txt", st);
  EXPECT_EQ(st, 0) << e;

  // Extra rows count like the real ones: 36 spells have effect 10081, and the added spell 615
  // makes 37, so a registry line saying 36 then fails. Monster 1097 carries only weapon 92, which
  // makes both the name and the number 30 wrong for it.
  struct {
    const char* block;     // extra content rows, or empty
    const char* registry;  // the registry file fixedpoints_z.txt
    const char* want;
  } tab[] = {
      {"monster 1097 Stump\n  weapon 92\n", "# c\nhasweapon monster 1097 Hydra Heads\n",
       "fixedpoints_z.txt:2: monster 1097 does not carry weapon Hydra Heads"},
      {"monster 1097 Stump\n  weapon 92\n", "hasweapon monster 1097 30\n",
       "fixedpoints_z.txt:1: monster 1097 does not carry weapon 30"},
      {"", "\n\nhasweapon monster 91 No Such Weapon\n", "fixedpoints_z.txt:3: weapon 'No Such Weapon' does not exist"},
      {"", "nonempty reclist 75\n", "fixedpoints_z.txt:1: reclist row '75' does not exist"},
      {"", "count spell effect 10081 35\n", "fixedpoints_z.txt:1: 36 spell rows have effect 10081, not 35"},
      {"spell 615 Extra Enchantment\n  effect 10081\n  damage 999\n", "\ncount spell effect 10081 36\n",
       "fixedpoints_z.txt:2: 37 spell rows have effect 10081, not 36"},
      {"", "count spell name Storm 1\n", "fixedpoints_z.txt:1: bad count line"},
  };
  for (auto& c : tab) {
    SCOPED_TRACE(c.want);
    // An empty block still gets a comment-only file, which also overwrites the rows left by the
    // case before.
    write("extra.txt", *c.block ? c.block : "# nothing\n");
    write("fixedpoints_z.txt", c.registry);
    e = run("extra.txt", st, "fixedpoints_z.txt");
    EXPECT_NE(st, 0);
    EXPECT_NE(e.find(c.want), std::string::npos) << e;
  }
}

// One failing line for every kind of registry line, each on its own run;
// the message is the whole "file:line: what" line.
TEST_F(TablegenRun, EveryRegistryKindFailsWithItsLine) {
  // Two rows, so that one case can name the last placeholder and another the first.
  const char* placeholders = "monster 1097-1098 placeholder\n";
  // Names in row lines must match in case as well, while unique ignores case: "old centurion"
  // finds both the real row and the added one. The end number is one past the last row, so monster
  // 1097 is the end and does not exist as a row. When a line lists several flags, the message
  // names the one that fails. An ability can be given with its value or without, and a wrong value
  // fails even though the monster has the ability.
  struct {
    const char* block;     // extra content rows, or empty
    const char* registry;  // the registry file fixedpoints_z.txt
    const char* want;
  } tab[] = {
      {"", "end monster 1096\n", "fixedpoints_z.txt:1: monster ends at row 1097, not 1096"},
      {"", "# c\nrow monster 0 Old Centurian\n", "fixedpoints_z.txt:2: monster 0 is 'Old Centurion', not 'Old Centurian'"},
      {"", "row monster 0 old centurion\n", "fixedpoints_z.txt:1: monster 0 is 'Old Centurion', not 'old centurion'"},
      {placeholders, "row monster 1098 Stump\n", "fixedpoints_z.txt:1: monster 1098 is '(placeholder)', not 'Stump'"},
      {"", "row monster 1097 end\n", "fixedpoints_z.txt:1: monster row '1097' does not exist"},
      {placeholders, "\nreal monster 1097\n", "fixedpoints_z.txt:2: monster 1097 is a placeholder"},
      {"", "exists weapon Glass Sword of Nowhere\n", "fixedpoints_z.txt:1: weapon 'Glass Sword of Nowhere' does not exist"},
      {"", "unique spell No Such Storm\n", "fixedpoints_z.txt:1: spell 'No Such Storm' does not exist"},
      {"monster 1097 Old Centurion\n  weapon 92\n", "unique monster old centurion\n",
       "fixedpoints_z.txt:1: monster 'old centurion' is not unique"},
      {"", "flag monster 0 flying\n", "fixedpoints_z.txt:1: monster 0 lacks flag flying"},
      {"", "flag monster 438 aquatic flying\n", "fixedpoints_z.txt:1: monster 438 lacks flag flying"},
      {"", "noflag monster 438 flying aquatic\n", "fixedpoints_z.txt:1: monster 438 has flag aquatic"},
      {"", "ability monster 216 194 227\n", "fixedpoints_z.txt:1: monster 216 lacks ability 194 227"},
      {"", "ability monster 0 194\n", "fixedpoints_z.txt:1: monster 0 lacks ability 194"},
      {"", "feature nation 0 73 -2\n", "fixedpoints_z.txt:1: nation 0 lacks feature 73 -2"},
      {"", "require specvyr 1 18 5\n", "fixedpoints_z.txt:1: specvyr 1 lacks require 18 5"},
      {"", "effect event 0 40 9\n", "fixedpoints_z.txt:1: event 0 lacks effect 40 9"},
      {"", "condition epitet 0 1000 2\n", "fixedpoints_z.txt:1: epitet 0 lacks condition 1000 2"},
      {"", "ability monster 216 x\n", "fixedpoints_z.txt:1: bad ability line"},
      {"", "field monster 326 hp 9\n", "fixedpoints_z.txt:1: monster 326 hp is 8, not 9"},
      {"", "field item 1 spell Storm\n", "fixedpoints_z.txt:1: item 1 spell is '', not 'Storm'"},
      {"", "field monster 0 weapon Fist\n", "fixedpoints_z.txt:1: monster 0 weapon differs from 'Fist'"},
      {"", "field monster 326 wings 2\n", "fixedpoints_z.txt:1: no field 'wings'"},
      {"", "size namelist 0 191\n", "fixedpoints_z.txt:1: namelist 0 holds 190 names, not 191"},
      {"", "size namelist x 190\n", "fixedpoints_z.txt:1: bad size line"},
      {"", "first namelist 0 Moral\n", "fixedpoints_z.txt:1: namelist 0 does not begin with 'Moral'"},
      {"", "first namelist x Morael\n", "fixedpoints_z.txt:1: bad first line"},
      {"", "line descr x text\n", "fixedpoints_z.txt:1: bad line line"},
      {"", "line descr 0 no description\n", "fixedpoints_z.txt:1: descr line 0 is 'no description available', not 'no description'"},
      {"", "line spelldescr 1127 :End\n", "fixedpoints_z.txt:1: spelldescr line 1127 is ':end', not ':End'"},
      {"", "key descr no such key here\n", "fixedpoints_z.txt:1: descr has no key 'no such key here'"},
      {"", "hasweapon monster 0 Fist\n", "fixedpoints_z.txt:1: monster 0 does not carry weapon Fist"},
      {"", "nonempty reclist 20\n", "fixedpoints_z.txt:1: reclist 20 is empty"},
      {"", "count spell effect 10081 35\n", "fixedpoints_z.txt:1: 36 spell rows have effect 10081, not 35"},
      {"", "frobnicate monster 0\n", "fixedpoints_z.txt:1: unknown registry line"},
      {"", "row nosuchtable 0 X\n", "fixedpoints_z.txt:1: unknown registry line"},
  };
  for (auto& c : tab) {
    SCOPED_TRACE(c.registry);
    write("extra.txt", *c.block ? c.block : "# nothing\n");
    write("fixedpoints_z.txt", c.registry);
    int st = 0;
    std::string e = run("extra.txt", st, "fixedpoints_z.txt");
    EXPECT_NE(st, 0);
    // The newlines on both sides demand a whole line, so "lacks ability 194" is not satisfied by a
    // message that goes on with " 227". The newline put before the output lets its first line
    // match too.
    EXPECT_NE(("\n" + e).find("\n" + dir + "/" + c.want + "\n"), std::string::npos) << e;
  }

  // The same kinds hold on the real content where the line is true.
  write("extra.txt", "# nothing\n");
  // All lines share one run, so a single one wrongly refused fails the test. This catches a check
  // that rejects everything, which the table above could not notice.
  write("fixedpoints_z.txt",
        "end monster 1097\nrow monster 0 Old Centurion\nreal monster 0\nexists weapon fist\nunique monster Old "
        "Centurion\nflag monster 438 aquatic\nnoflag monster 0 flying\nability monster 216 194 226\nability monster "
        "216 194\nfeature nation 0 73 -3\nrequire specvyr 1 18 0\neffect event 0 40 1\ncondition epitet 0 1000 1\n"
        "field monster 326 hp 8\nfield monster 0 weapon Broad Sword\nsize namelist 0 190\nfirst namelist 0 Morael\nline descr 2597 :end\nkey descr "
        "MON326\nhasweapon monster 0 Broad Sword\nnonempty reclist 0\ncount spell effect 10081 36\n");
  int st = 0;
  std::string e = run("extra.txt", st, "fixedpoints_z.txt");
  EXPECT_EQ(st, 0) << e;
}

TEST_F(TablegenRun, EmptiedRecruitListFailsItsRegistryLine) {
  // a copy of the content with Abysia's recruitment list emptied
  std::string text = readcopy("nations.txt");
  size_t row = text.find("nation 0 Abysia");
  ASSERT_NE(row, std::string::npos);
  // Both keys go, because a nation left with either units or commanders would still have a
  // recruitment list that is not empty.
  for (const char* key : {"\n  units ", "\n  commanders "}) {
    size_t a = text.find(key, row);
    // A key found beyond the next nation's header would belong to another nation. A key not found
    // is npos, which is less than nothing and fails here as well.
    ASSERT_LT(a, text.find("\nnation ", row));
    // The cut runs from the newline before the key up to, but not including, the one that ends its
    // line, so the neighbouring lines stay separate and no blank line is left.
    text.erase(a, text.find('\n', a + 1) - a);
  }
  std::ofstream(dir + "/data/nations.txt") << text;
  std::ifstream in(dir + "/data/fixedpoints.txt");
  std::string reg((std::istreambuf_iterator<char>(in)), {});
  size_t at = reg.find("\nnonempty reclist 0\n");
  ASSERT_NE(at, std::string::npos);
  int st = 0;
  std::string msg = runcopy(st);
  EXPECT_NE(st, 0);
  EXPECT_NE(msg.find("data/fixedpoints.txt:" + std::to_string(lineof(reg, at) + 1) + ": reclist 0 is empty"),
            std::string::npos)
      << msg;
}

}  // namespace
