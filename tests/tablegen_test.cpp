// The content generator refuses broken content, naming the file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct TablegenRun : ::testing::Test {
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/tablegen_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
  // Runs the generator on the real content plus the extra file; returns its stderr.
  std::string run(const std::string& extra, int& status) {
    std::string cmd = std::string("cd '") + VYR2_SOURCE_DIR + "' && '" + VYR2_BINARY_DIR + "/tools/tablegen' '" + dir +
                      "' $(ls data/*.txt | grep -v CMakeLists) '" + dir + "/" + extra + "' 2>'" + dir + "/err'";
    status = std::system(cmd.c_str());
    std::ifstream in(dir + "/err");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(TablegenRun, RealContentPasses) {
  write("extra.txt", "# nothing\n");
  int st = 0;
  std::string e = run("extra.txt", st);
  EXPECT_EQ(st, 0) << e;
}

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
    std::remove((dir + "/" + c.file).c_str());
  }
}

TEST_F(TablegenRun, FortyFirstRecruitFails) {
  // a copy of the content with 41 recruits in Abysia's list
  std::string cmd = std::string("mkdir '") + dir + "/data' && cp '" + VYR2_SOURCE_DIR + "'/data/*.txt '" + dir + "/data/' && rm '" + dir + "/data/CMakeLists.txt'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir + "/data/nations.txt");
  std::string text((std::istreambuf_iterator<char>(in)), {}), extra;
  in.close();
  for (int i = 0; i < 40; ++i) extra += ", 18";
  size_t at = text.find("\n", text.find("  units ", text.find("nation 0 Abysia")));
  ASSERT_NE(at, std::string::npos);
  int line = 1;
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
  text.insert(at, extra);
  std::ofstream(dir + "/data/nations.txt") << text;
  cmd = std::string("cd '") + dir + "' && '" + VYR2_BINARY_DIR + "/tools/tablegen' '" + dir + "' data/*.txt 2>err";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  std::ifstream e(dir + "/err");
  std::string msg((std::istreambuf_iterator<char>(e)), {});
  EXPECT_NE(msg.find("data/nations.txt:" + std::to_string(line) + ": more than 40 entries"), std::string::npos) << msg;
}

}  // namespace
