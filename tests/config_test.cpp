/*
 * Checks how the program finds its directories and how its configuration file is written and read
 * back, damaged and oversized input included. The fixture provides a new directory under /tmp,
 * default settings and an empty mod list. Tests either set environment variables and call
 * setpaths, or aim savepath and modpath at that directory and call writeconfig or readconfig.
 * Results come back in globals such as datapath, fsw and enabledmods, which is why they are reset
 * around a test. Expected files are built byte by byte with image.
 */
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/general.h"
#include "core/options.h"
#include "core/recio.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "tests/scratchenv.h"
#include "tests/testutil.h"

namespace {

// Saves the directory variables, clears them, and puts them back afterwards.
class ConfigTest : public testing::Test {
 protected:
  char dir[64] = "/tmp/vyr2_config_XXXXXX";
  envguard env;

  // Fatal stops are turned into exceptions, so a test can catch fatal_stop instead of losing the
  // process. hem is the index of the last enabled mod, so -1 stands for an empty list.
  void SetUp() override {
    ASSERT_NE(mkdtemp(dir), nullptr);
    resetoptions();
    resetconfig();
    hem = -1;
    setfatalcatch(1);
  }
  void TearDown() override {
    setfatalcatch(0);
    removetree(dir);
    resetoptions();
    resetconfig();
    hem = -1;
  }
  std::string path(const char* name) const { return std::string(dir) + "/" + name; }
  void touch(const char* name) const {
    FILE* f = fopen(path(name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }
  // Directories of a configuration in this test's directory.
  void usedirs() {
    // The globals are filled directly, without setpaths, so the environment has no say here.
    // addmod writes into modpath and needs this call first.
    snprintf(savepath, pathlen, "%s", dir);
    snprintf(modpath, pathlen, "%s/mods", dir);
    mkdir(modpath, 0700);
  }
  void addmod(const char* name) const {
    FILE* f = fopen((std::string(modpath) + "/" + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }
};

// Low byte first, whatever the machine's own order. The cast to unsigned keeps the shift well
// defined for negative values: -7 becomes F9 FF FF FF.
void putle(std::vector<unsigned char>& v, int x) {
  for (int i = 0; i < 4; i++) v.push_back((unsigned char)((unsigned)x >> (8 * i)));
}

// The terminator is masked too, and 0 ^ xorstringmask is the mask itself, hence the bare mask at
// the end. "a.vm" takes five bytes.
void putxor(std::vector<unsigned char>& v, const char* s) {
  for (; *s; s++) v.push_back((unsigned char)(*s ^ xorstringmask));
  v.push_back(xorstringmask);
}

// A configuration file image: the version, fields 2..13, the mod count and
// the names.
std::vector<unsigned char> image(int version, const std::vector<int>& fields, int count,
                                 const std::vector<const char*>& names) {
  std::vector<unsigned char> v;
  putle(v, version);
  for (int f : fields) putle(v, f);
  putle(v, count);
  for (const char* n : names) putxor(v, n);
  return v;
}

struct envcase {
  std::vector<std::pair<const char*, const char*>> env;  // "" value: relative to the test dir
  const char *data, *save, *temp, *maps, *mods;
};

// TEMP beats TMP and both get a numbered name appended, while VYR2_TEMP is taken exactly. Maps
// default to a folder under data, mods to one under save. A leading "~/" becomes HOME in data,
// save and temp values, but VYR2_MAPS keeps "~/maps" as written. "~x/a", "a/~/b" and, without
// HOME, "~/x" stay unchanged too.
TEST_F(ConfigTest, EnvironmentPrecedenceAndHomeExpansion) {
  const envcase cases[] = {
      {{}, ".", ".", "/tmp/vyr16882", "./maps", "./mods"},
      {{{"TMP", "/t1"}}, ".", ".", "/t1/vyr16882", "./maps", "./mods"},
      {{{"TEMP", "/t2"}, {"TMP", "/t1"}}, ".", ".", "/t2/vyr16882", "./maps", "./mods"},
      {{{"TMP", "/t1"}, {"TEMP", "/t2"}, {"VYR2_TEMP", "/exact"}}, ".", ".", "/exact", "./maps",
       "./mods"},
      {{{"VYR2_DATA", "/d"}, {"VYR2_SAVE", "/s"}}, "/d", "/s", "/tmp/vyr16882", "/d/maps",
       "/s/mods"},
      {{{"VYR2_DATA", "/d"}, {"VYR2_MAPS", "/m"}, {"VYR2_MODS", "/o"}}, "/d", ".",
       "/tmp/vyr16882", "/m", "/o"},
      {{{"HOME", "/h"}, {"VYR2_DATA", "~/data"}, {"VYR2_SAVE", "~/"}, {"VYR2_TEMP", "~/t"}},
       "/h/data", "/h", "/h/t", "/h/data/maps", "/h/mods"},
      {{{"HOME", "/h"}, {"TMP", "~/tmp"}}, ".", ".", "/h/tmp/vyr16882", "./maps", "./mods"},
      {{{"HOME", "/h"}, {"VYR2_MAPS", "~/maps"}}, ".", ".", "/tmp/vyr16882", "~/maps", "./mods"},
      {{{"HOME", "/h"}, {"VYR2_DATA", "~x/a"}, {"VYR2_SAVE", "a/~/b"}}, "~x/a", "a/~/b",
       "/tmp/vyr16882", "~x/a/maps", "a/~/b/mods"},
      {{{"VYR2_DATA", "~/x"}}, "~/x", ".", "/tmp/vyr16882", "~/x/maps", "./mods"},
  };
  for (const envcase& c : cases) {
    for (const char* n : envguard::names) unsetenv(n);
    std::string what;
    for (auto& [n, v] : c.env) {
      setenv(n, v, 1);
      what += std::string(" ") + n + "=" + v;
    }
    // The number in the temporary name comes from the generator, so the same state is needed
    // before each call to get 16882 again.
    setrndstate({0, 0, 0});
    setpaths();
    EXPECT_STREQ(datapath, c.data) << what;
    EXPECT_STREQ(savepath, c.save) << what;
    EXPECT_STREQ(temppath, c.temp) << what;
    EXPECT_STREQ(mappath, c.maps) << what;
    EXPECT_STREQ(modpath, c.mods) << what;
  }
}

// The three calls start from the same generator state, so 16882 comes up first each time. A free
// name or a directory keeps that number; a plain file makes setpaths settle on another, which
// tempnumber reports.
TEST_F(ConfigTest, TemporaryNameSkipsPlainFilesButNotDirectories) {
  setenv("TMP", dir, 1);
  setrndstate({0, 0, 0});
  setpaths();
  EXPECT_EQ(std::string(temppath), path("vyr16882"));
  EXPECT_EQ(tempnumbered, 1);
  EXPECT_EQ(tempnumber, 16882);
  EXPECT_STREQ(tempbase, dir);

  mkdir(path("vyr16882").c_str(), 0700);  // a directory of the name does not count
  setrndstate({0, 0, 0});
  setpaths();
  EXPECT_EQ(std::string(temppath), path("vyr16882"));

  rmdir(path("vyr16882").c_str());
  touch("vyr16882");
  setrndstate({0, 0, 0});
  setpaths();
  EXPECT_NE(std::string(temppath), path("vyr16882"));
  EXPECT_EQ(std::string(temppath), std::string(dir) + "/vyr" + std::to_string(tempnumber));
}

TEST_F(ConfigTest, ExactTemporaryNameOfAPlainFileStops) {
  touch("afile");
  setenv("VYR2_TEMP", path("afile").c_str(), 1);
  EXPECT_THROW(setpaths(), fatal_stop);
}

// The twelve values all differ from the defaults, for example fade 0 against 1 and filtering 1
// against 2. A field lost in writing or reading would therefore show its default after the reset.
TEST_F(ConfigTest, RoundTripHasTheExactByteLayout) {
  usedirs();
  addmod("first.vm");
  addmod("second.vm");
  enablemod("first.vm");
  enablemod("second.vm");
  fade = 0;
  sounddriver = 3;
  animback = 0;
  filtering = 1;
  fullscreen = 0;
  fsw = 1024;
  fsh = 768;
  mainmusic = 0;
  battlemusic = 2;
  configspare = -7;
  guiopacity = 55;
  gfxdetail = 10;
  writeconfig();

  std::vector<unsigned char> expect =
      image(207, {0, 3, 0, 1, 0, 1024, 768, 0, 2, -7, 55, 10}, 2, {"first.vm", "second.vm"});
  EXPECT_EQ(slurp(path("vyr2config")), expect);

  // Written under another name and renamed: nothing else is left behind.
  int entries = 0;
  if (DIR* h = opendir(dir)) {
    while (dirent* e = readdir(h)) entries += e->d_name[0] != '.';
    closedir(h);
  }
  EXPECT_EQ(entries, 2);  // vyr2config and mods

  resetoptions();
  resetconfig();
  hem = -1;
  readconfig();
  EXPECT_EQ(fade, 0);
  EXPECT_EQ(sounddriver, 3);
  EXPECT_EQ(animback, 0);
  EXPECT_EQ(filtering, 1);
  EXPECT_EQ(fullscreen, 0);
  EXPECT_EQ(fsw, 1024);
  EXPECT_EQ(fsh, 768);
  EXPECT_EQ(mainmusic, 0);
  EXPECT_EQ(battlemusic, 2);
  EXPECT_EQ(configspare, -7);
  EXPECT_EQ(guiopacity, 55);
  EXPECT_EQ(gfxdetail, 10);
  ASSERT_EQ(hem, 1);
  EXPECT_STREQ(enabledmods[0], "first.vm");
  EXPECT_STREQ(enabledmods[1], "second.vm");

  // Settings outside the file keep their values.
  EXPECT_EQ(winw, 800);
  EXPECT_EQ(musicvol, 255);
}

TEST_F(ConfigTest, EmptyModListWritesACountOfZero) {
  usedirs();
  writeconfig();
  EXPECT_EQ(slurp(path("vyr2config")), image(207, {1, 1, 1, 2, 1, 800, 600, 1, 1, 0, -1, -1}, 0, {}));
}

// Width is raised to at least 640 and height to at least 400, so 320 by 300 becomes 640 by 400
// while 641 by 401 passes. gone.vm has no file in modpath and is dropped, which moves kept.vm up
// to index 0.
TEST_F(ConfigTest, MinimumSizesAndMissingModsOnRead) {
  usedirs();
  addmod("kept.vm");
  spit(path("vyr2config"),
       image(207, {1, 1, 1, 2, 1, 320, 300, 1, 1, 0, -1, 8}, 2, {"gone.vm", "kept.vm"}));
  readconfig();
  EXPECT_EQ(fsw, 640);
  EXPECT_EQ(fsh, 400);
  EXPECT_EQ(gfxdetail, 8);
  ASSERT_EQ(hem, 0);
  EXPECT_STREQ(enabledmods[0], "kept.vm");

  spit(path("vyr2config"), image(207, {1, 1, 1, 2, 1, 641, 401, 1, 1, 0, -1, 8}, 0, {}));
  readconfig();
  EXPECT_EQ(fsw, 641);
  EXPECT_EQ(fsh, 401);
}

// Older and newer version numbers are both refused. The file's values differ from the defaults, so
// fade 1, fsw 800 and gfxdetail -1 show that they were not taken over.
TEST_F(ConfigTest, AnotherVersionIsRemovedAndDefaultsKept) {
  usedirs();
  for (int version : {206, 208, 0}) {
    spit(path("vyr2config"), image(version, {0, 0, 0, 0, 0, 1024, 768, 0, 0, 0, 0, 8}, 0, {}));
    readconfig();
    EXPECT_EQ(access(path("vyr2config").c_str(), F_OK), -1) << version;
    EXPECT_EQ(fade, 1);
    EXPECT_EQ(fsw, 800);
    EXPECT_EQ(gfxdetail, -1);
  }
  spit(path("vyr2config"), {});  // an empty file has version 0
  readconfig();
  EXPECT_EQ(access(path("vyr2config").c_str(), F_OK), -1);
}

// The whole image has 66 bytes: 4 for the version, 48 for twelve fields, 4 for the count and 5 for
// each name. Fields past the end count as 0, so gfxdetail becomes 0 and the width is raised to
// 640. The 25-byte cut keeps one byte of fsw, and the 52-byte cut ends just before the count.
TEST_F(ConfigTest, DamagedFilesNeverStopTheProgram) {
  usedirs();
  addmod("a.vm");
  addmod("b.vm");
  std::string long150(150, 'x');
  std::vector<unsigned char> full = image(207, {0, 0, 0, 3, 0, 1024, 768, 0, 0, 0, 0, 8}, 2, {"a.vm", "b.vm"});

  // A cut second name leaves hem at 0, and after the 150-character name even the valid a.vm is not
  // enabled. A huge count ends with the data, giving hem 1; a negative one enables nothing.
  struct damaged {
    const char* what;
    std::vector<unsigned char> bytes;
    int fsw, gfxdetail, hem;
  } cases[] = {
      {"short: version and two fields", std::vector<unsigned char>(full.begin(), full.begin() + 12), 640, 0, -1},
      {"cut inside a field", std::vector<unsigned char>(full.begin(), full.begin() + 25), 640, 0, -1},
      {"no mod count", std::vector<unsigned char>(full.begin(), full.begin() + 52), 1024, 8, -1},
      {"cut inside the second name", std::vector<unsigned char>(full.begin(), full.end() - 2), 1024, 8, 0},
      {"huge mod count", image(207, {0, 0, 0, 3, 0, 1024, 768, 0, 0, 0, 0, 8}, 0x7fffffff, {"a.vm", "b.vm"}), 1024, 8, 1},
      {"negative mod count", image(207, {0, 0, 0, 3, 0, 1024, 768, 0, 0, 0, 0, 8}, -5, {"a.vm"}), 1024, 8, -1},
      {"name longer than the field", image(207, {0, 0, 0, 3, 0, 1024, 768, 0, 0, 0, 0, 8}, 2, {long150.c_str(), "a.vm"}), 1024, 8, -1},
      {"huge sizes", image(207, {0, 0, 0, 3, 0, 0x7fffffff, 0x7fffffff, 0, 0, 0, 0, 8}, 0, {}), 32768, 8, -1},
  };
  for (auto& c : cases) {
    resetoptions();
    resetconfig();
    hem = -1;
    spit(path("vyr2config"), c.bytes);
    EXPECT_NO_THROW(readconfig()) << c.what;
    EXPECT_EQ(fsw, c.fsw) << c.what;
    EXPECT_EQ(gfxdetail, c.gfxdetail) << c.what;
    EXPECT_EQ(hem, c.hem) << c.what;
  }
}

TEST_F(ConfigTest, WritingWhereNoFileCanBeCreatedStops) {
  snprintf(savepath, pathlen, "%s/missing/dir", dir);
  try {
    writeconfig();
    ADD_FAILURE() << "writeconfig returned";
  } catch (const fatal_stop& e) {
    EXPECT_EQ(std::string(e.what()), std::string("cannot create config file ") + dir +
                                         "/missing/dir/vyr2config: No such file or directory");
    EXPECT_EQ(e.status, 1);
  }
}

TEST_F(ConfigTest, ModDirectoryIsCreatedWithItsParents) {
  snprintf(modpath, pathlen, "%s/a/b/mods", dir);
  createmoddir();
  struct stat st;
  ASSERT_EQ(stat(modpath, &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  createmoddir();  // already there: nothing happens

  touch("plain");
  snprintf(modpath, pathlen, "%s/plain/mods", dir);
  EXPECT_NO_THROW(createmoddir());  // fails quietly, mods are then not found
}

// A directory that does not fit its buffer stops with the start of the
// value, never cut to a shorter name that could be another directory.
TEST_F(ConfigTest, DirectoriesOverTheLimitAreRefusedNotCut) {
  // Gives exactly n characters, leading slash included. pathlen also has to cover the terminating
  // zero, so pathlen characters are already one too many.
  auto text = [](size_t n, char c) { return "/" + std::string(n - 1, c); };
  const std::string longhome = text(pathlen - 2, 'h');
  const struct {
    std::vector<std::pair<const char*, std::string>> env;
    std::string shown;  // the value whose start the refusal shows
  } cases[] = {
      {{{"VYR2_SAVE", text(pathlen, 's')}}, text(pathlen, 's')},
      {{{"VYR2_DATA", text(pathlen, 'd')}}, text(pathlen, 'd')},
      {{{"VYR2_DATA", text(pathlen - 3, 'e')}}, text(pathlen - 3, 'e')},  // fits, its maps do not
      {{{"VYR2_TEMP", text(pathlen + 500, 't')}}, text(pathlen, 't')},
      {{{"TMP", text(pathlen - 5, 'u')}}, text(pathlen - 5, 'u')},  // "/vyr16882" does not fit
      {{{"VYR2_MODS", text(pathlen, 'm')}}, text(pathlen, 'm')},
      {{{"HOME", longhome}, {"VYR2_SAVE", "~/x"}}, longhome},
  };
  for (const auto& c : cases) {
    for (const char* n : envguard::names) unsetenv(n);
    for (const auto& [n, v] : c.env) setenv(n, v.c_str(), 1);
    setrndstate({0, 0, 0});
    // Only the first 60 characters are shown, so the expected value may be shorter than the one
    // set, as with VYR2_TEMP. The letter tells which value was refused.
    EXPECT_EQ(fatalof([] { setpaths(); }), "path too long: " + c.shown.substr(0, 60) + "...")
        << c.env[0].first;
  }
  for (const char* n : envguard::names) unsetenv(n);
  // pathlen - 6 plus five characters for "/mods" is pathlen - 1, which fills the buffer exactly
  // once the terminating zero is added.
  const std::string fits = text(pathlen - 6, 'f');  // and so does "/mods" after it
  setenv("VYR2_SAVE", fits.c_str(), 1);
  setpaths();
  EXPECT_EQ(std::string(savepath), fits);
  EXPECT_EQ(std::string(modpath), fits + "/mods");
}

}  // namespace
