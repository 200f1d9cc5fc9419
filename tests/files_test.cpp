/*
 * Runs the file helpers of core/files.h against a real directory and checks their results, exact
 * fatal messages and what is left on disk. Each test gets a fresh directory under /tmp, with fatal
 * stops made catchable for fatalof, and the directory is removed afterwards, so no files are
 * shared. The later tests cover the write path, where openforkeeps gives a temporary file that
 * commitkeeps puts in place or abandonkeeps drops, and the files and paths that must be refused.
 */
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
#include "core/tempdir.h"
#include "tests/hostilefiles.h"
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
  // createdir makes missing parents too. It returns 1 when the directory was made, 0 when it was
  // already there and -1 when it could not be made.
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
  // Handles run from 10 to 19, which leaves 0 free to mean that the open failed.
  ASSERT_GE(h, 10);
  ASSERT_LE(h, 19);
  EXPECT_EQ(myrewinddir(h), 1);
  std::set<std::string> names;
  while (char* n = myreaddir(h)) EXPECT_TRUE(names.insert(n).second) << n;
  EXPECT_EQ(names, (std::set<std::string>{"..", "one", "two", "three"}));
  EXPECT_EQ(myreaddir(h), nullptr);
  EXPECT_EQ(myclosedir(h), 0);
  EXPECT_EQ(myreaddir(h), nullptr);  // closed

  // 9 and 20 lie just outside the handle range, and 0 is what a failed myopendir returns, so
  // passing that on unchecked must still give a plain error result.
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
  // Ten different handles with 10 as the lowest and 19 as the highest can only be 10 to 19, each
  // given once.
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(*seen.begin(), 10);
  EXPECT_EQ(*seen.rbegin(), 19);
  EXPECT_EQ(myopendir(dir.c_str()), 0);  // the eleventh
  EXPECT_EQ(direxists("%s", dir.c_str()), 1);  // still answers with every slot taken
  // Closing h[4] leaves one free slot, so the next open must return the same number. That also
  // makes every entry of h valid again for the closing loop.
  myclosedir(h[4]);
  EXPECT_EQ(myopendir(dir.c_str()), h[4]);  // the freed slot is reused
  for (int i = 0; i < 10; i++) EXPECT_EQ(myclosedir(h[i]), 0);
}

TEST_F(Files, SaveLoadAndText) {
  std::string p = at("blob");
  // The zero in the middle shows that the given length counts and not strlen. The array holds 6
  // bytes with its terminator; 5 leaves that out.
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

  // Line ends are stripped only at the end of the text, several at once if need be; the break
  // between a and b stays.
  struct Case {
    std::string content, want;
  } cases[] = {{"42\r\n", "42"},
               {"42\n\n\r", "42"},
               {"a\nb\n", "a\nb"},
               {"", ""},
               {std::string(1500, 'z'), std::string(999, 'z')}};
  for (const Case& c : cases) {
    write("t.txt", c.content);
    // loadtext gets no size, so the caller's array must hold 1000 bytes: the 1500-character file
    // is cut to 999 and the terminator takes the last one.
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
  // Blocks from myloadmalloc and myloadmallocf go back through myfree, those from vyrloadmalloc
  // through vyrfree. loadedsize holds the size of the latest load, so read it before loading
  // again.
  char* p = static_cast<char*>(myloadmalloc(at("data").c_str()));
  EXPECT_EQ(loadedsize, 5);
  EXPECT_EQ(std::string(p, 5), "hello");
  // The block measures exactly the file's 5 bytes with no terminator counted, so p may not be used
  // as a C string.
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
  // Since 7 is odd, i * 7 runs through all 256 byte values before it repeats, so zero bytes and
  // line ends are copied too. 12345 is 48 full rounds and 57 bytes; being odd, it leaves a partial
  // last block for any even buffer size.
  for (int i = 0; i < 12345; i++) big += static_cast<char>(i * 7);
  write("src", big);
  EXPECT_EQ(copyfile(at("src").c_str(), at("dst").c_str()), 12345);
  char* p = static_cast<char*>(myloadmalloc(at("dst").c_str()));
  EXPECT_EQ(std::string(p, loadedsize), big);
  myfree(p);
  // The result tells the failing side: -1 when the source cannot be opened, -2 when the target
  // cannot.
  EXPECT_EQ(copyfile(at("missing").c_str(), at("dst2").c_str()), -1);
  EXPECT_EQ(copyfile(at("src").c_str(), at("nodir/dst").c_str()), -2);
}

// A link planted at the names the old writers used, or at the target
// itself, never redirects a write: the link's target keeps its bytes and
// the written name becomes a plain file.
TEST_F(Files, KeepsWritesNeverFollowAPlantedLink) {
  // The bytes of victim are compared after all three writes, so a single write through any of the
  // links would show.
  write("victim", "precious");
  const std::string victim = at("victim");
  for (const char* old : {"report.new", "report.tmp"})
    ASSERT_EQ(symlink(victim.c_str(), at(old).c_str()), 0) << old;
  savetext(at("report").c_str(), "fresh");
  EXPECT_EQ(slurptext(at("report")), "fresh");
  EXPECT_TRUE(isplainfile(at("report")));

  ASSERT_EQ(symlink(victim.c_str(), at("linked").c_str()), 0);
  savetext(at("linked").c_str(), "new");
  EXPECT_TRUE(isplainfile(at("linked")));
  EXPECT_EQ(slurptext(at("linked")), "new");
  EXPECT_EQ(copyfile(at("report").c_str(), at("report.tmp").c_str()), 5);
  EXPECT_TRUE(isplainfile(at("report.tmp")));
  EXPECT_EQ(slurptext(victim), "precious");

  // Two writes of one name at once: each its own temporary name, neither
  // the old fixed one, none left once both are done.
  FILE* a = openforkeeps(at("twice").c_str());
  FILE* b = openforkeeps(at("twice").c_str());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(writingkeeps(at("twice").c_str()), 1);
  std::set<std::string> open = entries(dir);
  EXPECT_EQ(open.size(), 7u);  // victim, report(.new, .tmp), linked and the two temporaries
  for (const std::string& n : open) {
    // The real name must not exist before the first commit, or a reader could see a half-written
    // file.
    EXPECT_NE(n, "twice");
    EXPECT_NE(n, "twice.tmp");
    EXPECT_NE(n, "twice.new");
  }
  fputs("a", a);
  fputs("b", b);
  // Both commits succeed and the later one wins: b replaces a whole. The 7 entries then lose 2
  // temporaries and gain twice, which gives 6.
  EXPECT_EQ(commitkeeps(a), 1);
  EXPECT_EQ(commitkeeps(b), 1);
  EXPECT_EQ(slurptext(at("twice")), "b");
  EXPECT_EQ(writingkeeps(at("twice").c_str()), 0);
  EXPECT_EQ(entries(dir).size(), 6u);
}

// A write that fails leaves the old file and no temporary behind.
TEST_F(Files, FailedKeepsWritesLeaveTheTargetUntouched) {
  write("old", "keep me");
  FILE* f = openforkeeps(at("old").c_str());
  ASSERT_NE(f, nullptr);
  fputs("half", f);
  abandonkeeps(f);
  EXPECT_EQ(slurptext(at("old")), "keep me");
  EXPECT_EQ(entries(dir), (std::set<std::string>{"old"}));

  // Every way out drops the files still being written.
  f = openforkeeps(at("old").c_str());
  fputs("half", f);
  // cleantemp runs with the write still open, and must remove the temporary as well as forget that
  // old was being written.
  cleantemp();
  EXPECT_EQ(writingkeeps(at("old").c_str()), 0);
  EXPECT_EQ(entries(dir), (std::set<std::string>{"old"}));

  // A file cannot take the place of a directory, so the write fails although the directory above
  // is writable. copyfile reports this as -3, apart from its -1 and -2.
  mkdir(at("adir").c_str(), 0777);
  EXPECT_EQ(fatalof([&] { savetext(at("adir").c_str(), "x"); }),
            "savefile: error writing to " + at("adir") + ": Is a directory");
  EXPECT_EQ(copyfile(at("old").c_str(), at("adir").c_str()), -3);
  EXPECT_EQ(entries(dir), (std::set<std::string>{"old", "adir"}));
  EXPECT_TRUE(entries(at("adir")).empty());
}

// Pipes, directories and devices are refused before a byte is read, so no
// reader waits on them; links to plain files are read.
TEST_F(Files, OnlyRegularFilesAreRead) {
  // A plain open of a pipe for reading waits until someone opens it for writing; nobody does here,
  // so a reader that did not refuse it would hang the test.
  fifoguard pipe(at("pipe"));
  ASSERT_TRUE(pipe.ok());
  mkdir(at("adir").c_str(), 0777);
  write("plain", "hello");
  ASSERT_EQ(symlink(at("plain").c_str(), at("tolink").c_str()), 0);
  // Links are followed before the kind is judged: tolink ends at a plain file and is read, zero
  // ends at a device and is refused.
  ASSERT_EQ(symlink("/dev/zero", at("zero").c_str()), 0);
  for (const std::string& p : {at("pipe"), at("adir"), at("zero"), std::string("/dev/null")}) {
    EXPECT_EQ(openforreading(p.c_str()), nullptr) << p;
    EXPECT_EQ(std::string(openfail), "not a regular file: " + p);
    EXPECT_EQ(fileexists("%s", p.c_str()), 0) << p;
    EXPECT_EQ(filesize("%s", p.c_str()), 0) << p;
    const std::string why = p + ": not a regular file";
    char buf[1000];
    EXPECT_EQ(fatalof([&] { loadfile(p.c_str(), buf, 10); }), "error opening " + why);
    EXPECT_EQ(fatalof([&] { loadtext(p.c_str(), buf); }), "error opening " + why);
    EXPECT_EQ(fatalof([&] { myloadmalloc(p.c_str()); }), "myloadmalloc: can't open " + why);
    EXPECT_EQ(fatalof([&] { vyrloadmalloc("%s", p.c_str()); }), "error opening " + why);
    EXPECT_EQ(copyfile(p.c_str(), at("copy").c_str()), -1);
  }
  FILE* f = openforreading(at("tolink").c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(openfail[0], 0);
  char buf[8] = {};
  EXPECT_EQ(fread(buf, 1, 8, f), 5u);  // ordinary blocking reads again
  fclose(f);
  EXPECT_EQ(fileexists("%s", at("tolink").c_str()), 1);
  EXPECT_EQ(openforreading(at("missing").c_str()), nullptr);
  EXPECT_EQ(std::string(openfail), at("missing") + ": No such file or directory");
}

// A path over the limit is refused by its start, never cut to a shorter
// one that names another file.
TEST_F(Files, PathsOverTheLimitAreRefusedNotCut) {
  write("data", "hello");
  // dir/././.../data of exactly maxpath - 1 characters names the file.
  std::string fits = dir + "/";
  // pad is what is left of maxpath - 1 after the prefix and the 4 letters of data. It is filled
  // with ./ pairs, and an odd rest takes one more slash: a pad of 7 gives three pairs and one
  // slash. None of these changes which file is named.
  const size_t pad = maxpath - 1 - fits.size() - 4;
  for (size_t i = 0; i < pad / 2; i++) fits += "./";
  fits += std::string(pad % 2, '/') + "data";
  ASSERT_EQ(fits.size(), static_cast<size_t>(maxpath) - 1);
  EXPECT_EQ(fileexists("%s", fits.c_str()), 1);
  // Cut to the limit, this path would name data, so a helper that cuts would answer 1 and 5 below
  // in place of 0.
  const std::string over = fits + "x";  // its first maxpath - 1 characters are the file
  const std::string refusal = "path too long: " + over.substr(0, 60) + "...";
  EXPECT_EQ(fileexists("%s", over.c_str()), 0);
  EXPECT_EQ(filesize("%s", over.c_str()), 0);
  EXPECT_EQ(direxists("%s/", over.c_str()), 0);
  EXPECT_EQ(fatalof([&] { vyrloadmalloc("%s", over.c_str()); }), refusal);
  EXPECT_EQ(fatalof([&] { myloadmallocf("%s", over.c_str()); }), refusal);
  EXPECT_EQ(fatalof([&] { savetext(over.c_str(), "x"); }), refusal);
  EXPECT_EQ(openforkeeps(over.c_str()), nullptr);
  EXPECT_EQ(createdir(over.c_str()), -1);
  EXPECT_EQ(slurptext(at("data")), "hello");
}
