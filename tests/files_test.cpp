#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "core/files.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "tests/testutil.h"

namespace {

class Files : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/vyr2files_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    setfatalcatch(1);
  }
  void TearDown() override {
    setfatalcatch(0);
    removetree(dir);
  }
  std::string at(const std::string& name) const { return dir + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    FILE* f = fopen(at(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
};

}  // namespace

TEST_F(Files, ExistenceAndSize) {
  write("five", "12345");
  write("empty", "");
  mkdir(at("sub").c_str(), 0777);
  struct Case {
    const char* name;
    int32_t isfile, isdir, size;
  } cases[] = {{"five", 1, 0, 5}, {"empty", 1, 0, 0}, {"sub", 0, 1, 0}, {"missing", 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(fileexists("%s/%s", dir.c_str(), c.name), c.isfile) << c.name;
    EXPECT_EQ(direxists("%s/%s", dir.c_str(), c.name), c.isdir) << c.name;
    EXPECT_EQ(filesize("%s/%s", dir.c_str(), c.name), c.size) << c.name;
  }
  std::string toolong(3000, 'a');
  EXPECT_EQ(fileexists("%s/%s", dir.c_str(), toolong.c_str()), 0);
}

TEST_F(Files, CreatedirDepthAndResults) {
  std::string deep = at("a/b/c");
  EXPECT_EQ(createdir(deep.c_str()), 1);
  EXPECT_EQ(direxists("%s", at("a").c_str()), 1);
  EXPECT_EQ(direxists("%s", at("a/b").c_str()), 1);
  EXPECT_EQ(direxists("%s", deep.c_str()), 1);
  EXPECT_EQ(createdir(deep.c_str()), 0);
  EXPECT_EQ(createdir(at("a/d").c_str()), 1);  // parent already there
  write("plain", "x");
  EXPECT_EQ(createdir(at("plain/sub/deeper").c_str()), -1);  // a file blocks the way
  EXPECT_EQ(createdir(at("trail/").c_str()), 1);
  EXPECT_EQ(createdir(at("trail").c_str()), 0);
}

TEST_F(Files, Listing) {
  write("one", "1");
  write("two", "22");
  mkdir(at("three").c_str(), 0777);
  int32_t h = myopendir(dir.c_str());
  ASSERT_GE(h, 10);
  ASSERT_LE(h, 19);
  EXPECT_EQ(myrewinddir(h), 1);
  std::set<std::string> names;
  while (char* n = myreaddir(h)) EXPECT_TRUE(names.insert(n).second) << n;
  EXPECT_EQ(names, (std::set<std::string>{"..", "one", "two", "three"}));
  EXPECT_EQ(myreaddir(h), nullptr);
  EXPECT_EQ(myclosedir(h), 0);
  EXPECT_EQ(myreaddir(h), nullptr);  // closed

  for (int32_t bad : {0, 9, 20, -1}) {
    EXPECT_EQ(myreaddir(bad), nullptr) << bad;
    EXPECT_EQ(myclosedir(bad), -1) << bad;
  }
  EXPECT_EQ(myopendir(at("missing").c_str()), 0);
  EXPECT_EQ(myopendir(at("one").c_str()), 0);  // a file is not a directory
}

TEST_F(Files, TenListingsAtOnce) {
  int32_t h[10];
  std::set<int32_t> seen;
  for (int i = 0; i < 10; i++) {
    h[i] = myopendir(dir.c_str());
    ASSERT_NE(h[i], 0) << i;
    seen.insert(h[i]);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(*seen.begin(), 10);
  EXPECT_EQ(*seen.rbegin(), 19);
  EXPECT_EQ(myopendir(dir.c_str()), 0);  // the eleventh
  EXPECT_EQ(direxists("%s", dir.c_str()), 1);  // still answers with every slot taken
  myclosedir(h[4]);
  EXPECT_EQ(myopendir(dir.c_str()), h[4]);  // the freed slot is reused
  for (int i = 0; i < 10; i++) EXPECT_EQ(myclosedir(h[i]), 0);
}

TEST_F(Files, SaveLoadAndText) {
  std::string p = at("blob");
  const char data[] = "ab\0cd";
  savefile(p.c_str(), data, 5);
  EXPECT_EQ(filesize("%s", p.c_str()), 5);
  EXPECT_EQ(fileexists("%s.new", p.c_str()), 0);  // nothing left beside it
  char buf[16] = {};
  EXPECT_EQ(loadfile(p.c_str(), buf, 16), 5);
  EXPECT_EQ(std::string(buf, 5), std::string(data, 5));
  EXPECT_EQ(loadfile(p.c_str(), buf, 2), 2);
  savetext(p.c_str(), "xy");  // replaces the old file whole
  EXPECT_EQ(filesize("%s", p.c_str()), 2);

  struct Case {
    std::string content, want;
  } cases[] = {{"42\r\n", "42"},
               {"42\n\n\r", "42"},
               {"a\nb\n", "a\nb"},
               {"", ""},
               {std::string(1500, 'z'), std::string(999, 'z')}};
  for (const Case& c : cases) {
    write("t.txt", c.content);
    char text[1000];
    loadtext(at("t.txt").c_str(), text);
    EXPECT_EQ(std::string(text), c.want);
  }

  std::string missing = at("missing");
  const std::string noent = ": No such file or directory";
  EXPECT_EQ(fatalof([&] { loadfile(missing.c_str(), buf, 4); }), "error opening " + missing + noent);
  EXPECT_EQ(fatalof([&] { savefile(at("nodir/x").c_str(), data, 5); }),
            "savefile: error opening " + at("nodir/x") + noent);
}

TEST_F(Files, WholeFileLoads) {
  write("data", "hello");
  write("empty", "");
  char* p = static_cast<char*>(myloadmalloc(at("data").c_str()));
  EXPECT_EQ(loadedsize, 5);
  EXPECT_EQ(std::string(p, 5), "hello");
  EXPECT_EQ(mymemcheck(p), 5);
  myfree(p);
  p = static_cast<char*>(vyrloadmalloc("%s/%s", dir.c_str(), "data"));
  EXPECT_EQ(loadedsize, 5);
  EXPECT_EQ(std::string(p, 5), "hello");
  vyrfree(p);
  p = static_cast<char*>(myloadmallocf("%s/data", dir.c_str()));
  EXPECT_EQ(std::string(p, 5), "hello");
  myfree(p);

  std::string empty = at("empty"), missing = at("missing");
  const std::string noent = ": No such file or directory";
  EXPECT_EQ(fatalof([&] { myloadmalloc(empty.c_str()); }),
            "myloadmalloc: can't open " + empty + ": the file is empty");
  EXPECT_EQ(fatalof([&] { myloadmalloc(missing.c_str()); }), "myloadmalloc: can't open " + missing + noent);
  EXPECT_EQ(fatalof([&] { vyrloadmalloc("%s", missing.c_str()); }), "error opening " + missing + noent);
  EXPECT_EQ(fatalof([&] { vyrloadmalloc("%s", empty.c_str()); }),
            "vyrloadmalloc: load failed: " + empty + ": the file is empty");
}

TEST_F(Files, Copyfile) {
  std::string big;
  for (int i = 0; i < 12345; i++) big += static_cast<char>(i * 7);
  write("src", big);
  EXPECT_EQ(copyfile(at("src").c_str(), at("dst").c_str()), 12345);
  char* p = static_cast<char*>(myloadmalloc(at("dst").c_str()));
  EXPECT_EQ(std::string(p, loadedsize), big);
  myfree(p);
  EXPECT_EQ(copyfile(at("missing").c_str(), at("dst2").c_str()), -1);
  EXPECT_EQ(copyfile(at("src").c_str(), at("nodir/dst").c_str()), -2);
}
