// The content generator's rules for the tips, the proclamations and the
// garrison templates: each broken rule fails, naming the file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

struct TablegenContent : ::testing::Test {
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/tablegen_content_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
  std::string readerr() {
    std::ifstream in(dir + "/err");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs the generator on the real content plus dir/extra; returns its stderr.
  std::string run(const std::string& extra, int& status) {
    std::string cmd = std::string("cd '") + VYR2_SOURCE_DIR + "' && '" + VYR2_BINARY_DIR + "/tools/tablegen' '" + dir +
                      "' $(ls data/*.txt | grep -v CMakeLists) '" + dir + "/" + extra + "' 2>'" + dir + "/err'";
    status = std::system(cmd.c_str());
    return readerr();
  }
  // Runs the generator on the real content with data/name replaced by text.
  std::string runwith(const std::string& name, const std::string& text, int& status) {
    std::string cmd = std::string("mkdir -p '") + dir + "/data' && cp '" + VYR2_SOURCE_DIR + "'/data/*.txt '" + dir +
                      "/data/' && rm '" + dir + "/data/CMakeLists.txt'";
    if (std::system(cmd.c_str()) != 0) return "copy failed";
    std::ofstream(dir + "/data/" + name) << text;
    cmd = std::string("cd '") + dir + "' && '" + VYR2_BINARY_DIR + "/tools/tablegen' '" + dir + "' data/*.txt 2>err";
    status = std::system(cmd.c_str());
    return readerr();
  }
  std::string readsource(const std::string& name) {
    std::ifstream in(std::string(VYR2_SOURCE_DIR) + "/data/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

struct brokencase {
  const char* text;  // the extra file
  const char* want;  // part of the message
};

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
  size_t at = text.find("\nplaytip 87 ");
  ASSERT_NE(at, std::string::npos);
  text.erase(at + 1, text.find('\n', at + 1) - at);
  int st = 0;
  std::string e = runwith("tips.txt", text, st);
  EXPECT_NE(st, 0);
  EXPECT_NE(e.find("playtip ends at row 87, not 88"), std::string::npos) << e;
}

}  // namespace
