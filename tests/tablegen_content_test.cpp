// The content generator's rules for the tips, the proclamations and the
// garrison templates: each broken rule fails, naming the file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tests/tablegenrun.h"

namespace {

// Each test hands the table generator one small piece of content and checks the exit status
// together with a fragment of its message. The content arrives by one of two paths: a few rows in
// an extra file given to run, or a whole source text read by readsource, edited in memory and
// given to runwith. For garrisons the expected line number is computed from where the edit landed,
// so the cases survive lines being added to the data file. Tests that expect success guard the
// opposite side, that legal spellings are still accepted and compile to the expected table.
struct TablegenContent : TablegenFixture {};

// A case passes when want occurs anywhere in the output, so it may leave out the directory before
// the file name, or the file and line altogether.
struct brokencase {
  const char* text;  // the extra file
  const char* want;  // part of the message
};

// Every case overwrites the same bad.txt, so a row from one case cannot cause the failure of the
// next. The status and the message are both checked, since a message alone would not prove that
// the generator refused the content. The count is passed because the array arrives as a bare
// pointer.
void expectfails(TablegenContent& t, const brokencase* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].want);
    t.write("bad.txt", cases[i].text);
    int st = 0;
    std::string e = t.run("bad.txt", st);
    EXPECT_NE(st, 0);
    EXPECT_NE(e.find(cases[i].want), std::string::npos) << e;
  }
}

TEST_F(TablegenContent, BrokenTipsFail) {
  const brokencase tab[] = {
      {"# c\nplaytip 88 end\n", "bad.txt:2: playtip 88 reads 'end', which closes the list"},
      {"playtip 88\n", "bad.txt:1: playtip row 88 has no name"},
      {"playtip 88 MINDLESS units dissolve instead of rout\n", "bad.txt:1: playtip name 'MINDLESS units"},
      {"keyboardtip 10 One too many\n", "keyboardtip: no room for the end record"},
      {"playtip 88-88 placeholder\n", "bad.txt:1: playtip rows cannot be placeholders"},
  };
  expectfails(*this, tab, std::size(tab));
}

// The expected line is that of the part at fault: the header for a missing text, the text line for
// a wrong placeholder, the args line for an unknown kind. Names are counted against the %s marks,
// so "%s and %s" takes 2 while "args G" gives 1. Rows 99 and 10 are used for new entries; row 14
// is already taken by the real content, which is what the last case needs.
TEST_F(TablegenContent, BrokenProclamationsFail) {
  const brokencase tab[] = {
      {"proclamation 99 No Such Spell\n  text %s.\n  args G\n", "bad.txt:1: spell 'No Such Spell' does not exist"},
      {"proclamation 99 Fire Dart\n  text %s.\n  args G\n",
       "bad.txt:1: proclamation 99: spell 'Fire Dart' is not a global enchantment"},
      {"proclamation 99 Foul Air\n  text %s.\n  args G\n",
       "bad.txt:1: proclamation 99: spell 'Foul Air' carries enchantment 10"},
      {"proclamation 10 Foul Air\n  args G\n", "bad.txt:1: proclamation 10 has no text"},
      {"proclamation 10 Foul Air\n  text %s and %s.\n  args G\n",
       "bad.txt:2: proclamation 10: text takes 2 names, args gives 1"},
      {"proclamation 10 Foul Air\n  text %s.\n  args X\n", "bad.txt:3: proclamation 10: unknown argument kind 'X'"},
      {"proclamation 10 Foul Air\n  text %d.\n  args G\n", "bad.txt:2: proclamation 10: text holds a % that is not %s"},
      {"proclamation 10 Foul Air\n  text %s.\n  args G\n  exargs G\n",
       "bad.txt:4: proclamation 10: exargs without an exhortation"},
      {"proclamation 10 Foul Air\n  text %s.\n  args G\n  exhort\n", "bad.txt:4: proclamation 10: empty exhortation"},
      {"proclamation 10 Foul Air\n  text %s.\n  args G\n  exhort \\n\\nOh %s.\n",
       "bad.txt:4: proclamation 10: exhort takes 1 names, exargs gives 0"},
      {"proclamation 14 The Wrath of God\n  text Twice.\n", "proclamation row 14 already defined"},
  };
  expectfails(*this, tab, std::size(tab));
}

// Registry lines are checked against the real content here, so these numbers must change with the
// data. The rows line counts the rows that exist and not the highest number: proclamation 56 is
// present although the table holds 23.
TEST_F(TablegenContent, TextRegistryLines) {
  // a proclamation whose number has a gap before it passes
  write("fixedpoints_ok.txt",
        "text playtip Mindless units dissolve instead of rout\nfield proclamation 56 exhort\n"
        "field proclamation 24 exargs\nrows proclamation 23\n");
  int st = 0;
  std::string e = run("fixedpoints_ok.txt", st);
  EXPECT_EQ(st, 0) << e;

  const brokencase tab[] = {
      {"\ntext playtip mindless units dissolve instead of rout\n",
       "fixedpoints_bad.txt:2: playtip has no row that reads 'mindless units dissolve instead of rout'"},
      {"rows proclamation 22\n", "fixedpoints_bad.txt:1: proclamation holds 23 rows, not 22"},
      {"field proclamation 15 exhort\n", "fixedpoints_bad.txt:1: proclamation 15 exhort is '\\n\\nEvery army"},
  };
  for (const brokencase& c : tab) {
    SCOPED_TRACE(c.want);
    write("fixedpoints_bad.txt", c.text);
    e = run("fixedpoints_bad.txt", st);
    EXPECT_NE(st, 0);
    EXPECT_NE(e.find(c.want), std::string::npos) << e;
  }
}

TEST_F(TablegenContent, MissingTipFailsItsCount) {
  std::string text = readsource("tips.txt");
  // The leading newline ties the match to the start of a line, so at is the character before the
  // row.
  size_t at = text.find("\nplaytip 87 ");
  ASSERT_NE(at, std::string::npos);
  // The length takes in the row's own newline and leaves no blank line: with at = 10 and the row
  // ending in a newline at 30, 20 characters from 11 to 30 go. Row 87 is the last one, so no gap
  // arises and only the count of the table can fail.
  text.erase(at + 1, text.find('\n', at + 1) - at);
  int st = 0;
  std::string e = runwith("tips.txt", text, st);
  EXPECT_NE(st, 0);
  EXPECT_NE(e.find("playtip ends at row 87, not 88"), std::string::npos) << e;
}

// ---- garrisons ----------------------------------------------------------------------

int lineof(const std::string& text, size_t at) {
  int line = 1;
  // Only newlines before the position count, so a position on a newline belongs to the line it
  // ends. The size check lets a position past the end give the last line.
  for (size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

// An edit of data/garrisons.txt: the first `from` after `anchor` becomes `to`.
struct garrisonedit {
  // The anchors end in a newline where a longer number could match too: "template 1" alone would
  // also fit "template 17".
  const char* anchor;
  const char* from;
  const char* to;
};

// Applies the edits; the line of the first one in line.
bool applyedits(std::string& text, std::initializer_list<garrisonedit> edits, int& line) {
  // Zero means no line recorded yet, since lineof starts at 1.
  line = 0;
  for (const garrisonedit& e : edits) {
    size_t a = text.find(e.anchor);
    // The search starts at the beginning of the anchor, so an edit can change the anchor itself,
    // as those that renumber a template do. A missing anchor passes its npos on, and the next line
    // turns it into a failure; edits made before that stay in the text.
    size_t at = a == std::string::npos ? a : text.find(e.from, a);
    if (at == std::string::npos) return false;
    if (!line) line = lineof(text, at);
    // Later edits search the text as already changed, so an anchor rewritten by one edit cannot be
    // used by the next.
    text.replace(at, std::string(e.from).size(), e.to);
  }
  return true;
}

// One edit per case keeps a single cause for the message. The wanted text is joined to the file
// name and the computed line before it is searched for.
struct garrisoncase {
  garrisonedit edit;
  const char* want;  // the message, at the edit's line
  int below = 0;     // or this many lines below it; -1: at the file's first row
};

// These edits depend on the exact wording and spacing of the garrison source. When that changes,
// applyedits returns false and the test stops there, instead of running the generator on unedited
// text.
TEST_F(TablegenContent, BrokenGarrisonsFail) {
  const garrisoncase tab[] = {
      {{"template 1\n", "141 Barbarian Chief", "141 Barbarian King"},
       "monster 141 is 'Barbarian Chief', not 'Barbarian King'"},
      {{"template 5\n", "22 Knight", "Heavy Infantry"},
       "monster 'Heavy Infantry' is ambiguous (5 rows); give its row number"},
      {{"template 1\n", "141 Barbarian Chief", "Barbarian Chieftain"}, "monster 'Barbarian Chieftain' does not exist"},
      {{"template 1\n", "141 Barbarian Chief", "9999 Nobody"}, "monster 9999 does not exist"},
      {{"template 30\n", "squad     206 Shambler", "squad     206-207 Shambler"},
       "a range of unit types only in 'gang' and 'units' steps"},
      {{"template 1\n", "| s d4", "| s x4"}, "bad count 's x4'"},
      {{"template 1\n", "| s d4", ""}, "'gang' needs a count"},
      {{"template 5\n", "eq        1", "eq        1 | 2"}, "'eq' takes no count"},
      {{"template 1\n", "gang ", "gangs"}, "unknown garrison step 'gangs'"},
      {{"template 17\n", "roll      100", "com       240 Priest"},
       "the step runs on a roll, but no roll comes before it", 1},
      {{"template 17\n", "0-49  com", "0-100 com"}, "roll 0-100 outside 0..99"},
      {{"template 1\n", "gang      140", "eq        1\n        gang      140"}, "'eq' comes before any commander"},
      {{"template 51\n", "Robe of Shadows", "Robe of Shadowz"}, "item 'Robe of Shadowz' does not exist"},
      {{"template 63\n", "site      Troll Pit", "site      Troll Pits"}, "site 'Troll Pits' does not exist"},
      {{"template 52\n", "| 50%", "| 50"}, "an item's chance is 'N%' (1..100)"},
      {{"template 51\n", "Tulsa Doom", "Tulsa Doom of the Very Long Name Here"},
       "name 'Tulsa Doom of the Very Long Name Here' longer than 31 characters"},
      {{"template 56\n", "death 5", "doom 5"}, "pathname 'doom' does not exist"},
      {{"template 3\n", "template 3", "template 2"}, "garrison template 2 already defined at data/garrisons.txt:"},
      {{"template 4\n", "template 4", "template 73"}, "garrison template '73' outside 1..72"},
      {{"template 3\n", "template 3", "# template 3"}, "garrison template 3 is missing", -1},
      {{"militia  6", "| 25 |", "| 125 |"}, "'125' is not a number in 0..100"},
      {{"militia  6", "| 25 |", "|"}, "a militia row is 'militia N' and 6 columns"},
      {{"chooser 0", "24/31", "24/12"}, "population type 12 is not a nation row 25..74"},
      {{"chooser 0", "24/31", "99/31"}, "template 99 outside 1..72"},
      {{"chooser 6", "| 80    | 3", "| 80    | 4"}, "chooser 6: draw 4 outside 1..3 (the uncommon entries)"},
      {{"chooser 0", "65/31, 53/31", "65/31, 53/31, 1/25, 1/25"}, "chooser 0: more than 5 rare entries"},
      {{"chooser 6", "chooser 6", "chooser 7"}, "chooser '7' outside 0..6"},
      {{"chooser 0", "  common   24/31", "  commons  24/31"}, "unknown chooser list 'commons'"},
  };
  const std::string source = readsource("garrisons.txt");
  ASSERT_FALSE(source.empty());
  for (const garrisoncase& c : tab) {
    SCOPED_TRACE(c.want);
    // A fresh copy for each case, so edits do not add up.
    std::string text = source;
    int line = 0;
    ASSERT_TRUE(applyedits(text, {c.edit}, line));
    int st = 0;
    std::string e = runwith("garrisons.txt", text, st);
    EXPECT_NE(st, 0);
    // A missing template has no line of its own and is reported at the first template row. The + 1
    // steps over the newline that the search includes.
    if (c.below < 0) line = lineof(text, text.find("\ntemplate 1\n") + 1);
    std::string want = "data/garrisons.txt:" + std::to_string(line + std::max(c.below, 0)) + ": " + c.want;
    EXPECT_NE(e.find(want), std::string::npos) << e;
  }
}

// A step list where a family row belongs fails, and so does the family row
// out of its range.
TEST_F(TablegenContent, FamilyTemplatesKeepTheirNumbers) {
  std::string text = readsource("garrisons.txt");
  int line = 0;
  // The two edits swap numbers, so 5 and 6 both stay defined and neither is reported as missing.
  // The line kept is that of the template edit, which comes first in the list.
  ASSERT_TRUE(applyedits(text, {{"template 5\n", "template 5", "template 6"}, {"militia  6", "militia  6", "militia  5"}},
                         line));
  int st = 0;
  std::string e = runwith("garrisons.txt", text, st);
  EXPECT_NE(st, 0);
  EXPECT_NE(e.find("data/garrisons.txt:" + std::to_string(line) + ": template 6 is one of the militia rows (6..16)"),
            std::string::npos)
      << e;
  // Both errors must come out of the same run, so the generator has to go on after the first one.
  EXPECT_NE(e.find(": militia rows are templates 6..16"), std::string::npos) << e;
}

// Monsters given by name alone or by number alone build the same table as
// number and name; the count forms compile to their numbers.
TEST_F(TablegenContent, GarrisonReferencesAndCounts) {
  std::string text = readsource("garrisons.txt");
  int line = 0;
  ASSERT_TRUE(applyedits(text, {{"template 1\n", "141 Barbarian Chief", "Barbarian Chief"},
                                {"template 5\n", "240 Priest", "240"},
                                {"horse     18", "46 Mounted Commander", "46"}},
                         line));
  int st = 0;
  std::string e = runwith("garrisons.txt", text, st);
  ASSERT_EQ(st, 0) << e;
  // The comparison is byte for byte with the table the build made from the unedited source, so a
  // change to the source needs a rebuild before this can pass.
  std::ifstream built(std::string(VYR2_BINARY_DIR) + "/generated/garrisons_gen.inc"), now(dir + "/garrisons_gen.inc");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(now), {}), std::string(std::istreambuf_iterator<char>(built), {}));

  // With s as the variable, the count is (ka*s + kb)/kc dice of (na*s + nb)/nc sides, plus add. So
  // "d(s/2) - 1" is one die, {0, 1, 1}, of s/2 sides, {1, 0, 2}, and -1. A count without a die,
  // such as "2s", has zeros for all three side numbers.
  const struct {
    const char* count;
    const char* init;  // {ka, kb, kc, na, nb, nc, add}
  } counts[] = {
      {"s d4", "{1, 0, 1, 0, 4, 1, 0}"},         {"((s+5)/5) d5", "{1, 5, 5, 0, 5, 1, 0}"},
      {"d(s/2) - 1", "{0, 1, 1, 1, 0, 2, -1}"},  {"2 d(s+2) + 2", "{0, 2, 1, 1, 2, 1, 2}"},
      {"2s", "{2, 0, 1, 0, 0, 0, 0}"},           {"3 d s", "{0, 3, 1, 1, 0, 1, 0}"},
      {"d 25s", "{0, 1, 1, 25, 0, 1, 0}"},       {"(2s) d6", "{2, 0, 1, 0, 6, 1, 0}"},
      {"10", "{0, 10, 1, 0, 0, 0, 0}"},          {"(s-1) d5", "{1, -1, 1, 0, 5, 1, 0}"},
  };
  for (const auto& c : counts) {
    SCOPED_TRACE(c.count);
    text = readsource("garrisons.txt");
    // The temporary string behind c_str() lives until the whole call has ended, and applyedits
    // copies the characters before that. Storing the pointer for later use would leave it
    // dangling.
    ASSERT_TRUE(applyedits(text, {{"template 4\n", "| s d6", std::string("| ").append(c.count).c_str()}}, line));
    e = runwith("garrisons.txt", text, st);
    ASSERT_EQ(st, 0) << e;
    std::ifstream in(dir + "/garrisons_gen.inc");
    std::string gen(std::istreambuf_iterator<char>(in), {});
    // Only the count part varies between cases; the rest of the record is fixed by the template 4
    // step being edited.
    EXPECT_NE(gen.find(std::string("{gs_gang, -1, -1, 137, 0, 136, 0, 0, ") + c.init + ", nullptr}"), std::string::npos);
  }
  // In turn: a die without sides, a zero divisor, an open bracket, a sign with no number after it,
  // and a variable where the added part must be a plain number.
  for (const char* bad : {"s d", "d(s/0)", "(s", "s d4 +", "d4 - s"}) {
    SCOPED_TRACE(bad);
    text = readsource("garrisons.txt");
    ASSERT_TRUE(applyedits(text, {{"template 4\n", "| s d6", std::string("| ").append(bad).c_str()}}, line));
    e = runwith("garrisons.txt", text, st);
    EXPECT_NE(st, 0);
    EXPECT_NE(e.find("data/garrisons.txt:" + std::to_string(line) + ": bad count"), std::string::npos) << e;
  }
}

TEST_F(TablegenContent, ChooserRegistryLines) {
  write("fixedpoints_ok.txt", "chooser 0 sea\nchooser 6 plain\n");
  int st = 0;
  std::string e = run("fixedpoints_ok.txt", st);
  EXPECT_EQ(st, 0) << e;
  write("fixedpoints_bad.txt", "# c\nchooser 0 ocean\nchooser 7 void\n");
  e = run("fixedpoints_bad.txt", st);
  EXPECT_NE(st, 0);
  EXPECT_NE(e.find("fixedpoints_bad.txt:2: chooser 0 is 'sea', not 'ocean'"), std::string::npos) << e;
  EXPECT_NE(e.find("fixedpoints_bad.txt:3: chooser '7' does not exist"), std::string::npos) << e;
}

}  // namespace
