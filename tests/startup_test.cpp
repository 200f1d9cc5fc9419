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
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/startup.h"
#include "core/tempdir.h"
#include "tests/testutil.h"

namespace {

const char* const envnames[] = {"HOME", "VYR2_DATA", "VYR2_SAVE", "TMP",
                                "TEMP", "VYR2_TEMP", "VYR2_MAPS", "VYR2_MODS"};

int exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }

// Runs in a fresh directory of its own, with the directory variables
// pointing into it, fatal stops caught and headless services.
class StartupTest : public testing::Test {
 protected:
  char dir[64] = "/tmp/vyr2_startup_XXXXXX";
  char oldcwd[4096];
  std::map<std::string, std::string> saved;

  void SetUp() override {
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_NE(getcwd(oldcwd, sizeof oldcwd), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    for (const char* n : envnames) {
      if (const char* v = getenv(n)) saved[n] = v;
      unsetenv(n);
    }
    setenv("HOME", dir, 1);
    setenv("VYR2_SAVE", path("save").c_str(), 1);
    setenv("VYR2_DATA", path("data").c_str(), 1);
    setenv("TMP", path("tmp").c_str(), 1);
    resetoptions();
    resetconfig();
    resetservices();
    hem = -1;
    setfatalcatch(1);
  }
  void TearDown() override {
    cleantemp();
    setfatalcatch(0);
    resetservices();
    resetoptions();
    resetconfig();
    hem = -1;
    for (const char* n : envnames) unsetenv(n);
    for (auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
    ASSERT_EQ(chdir(oldcwd), 0);
    removetree(dir);
  }
  std::string path(const char* name) const { return std::string(dir) + "/" + name; }
  static void touch(const std::string& p) {
    FILE* f = fopen(p.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }

  // Runs the program in-process; returns the message it stopped with.
  std::string runmain(std::vector<const char*> words, int* status = nullptr) {
    resetoptions();
    std::vector<char*> argv{const_cast<char*>("vyr2")};
    for (const char* w : words) argv.push_back(const_cast<char*>(w));
    std::string msg = "(returned)";
    testing::internal::CaptureStderr();
    try {
      vyr2_main((int)argv.size(), argv.data());
    } catch (const fatal_stop& e) {
      msg = e.what();
      if (status) *status = e.status;
    }
    testing::internal::GetCapturedStderr();
    return msg;
  }
};

TEST_F(StartupTest, LogIsSilentAtLevelZero) {
  touch("log.txt");
  clearlog();
  EXPECT_FALSE(exists("log.txt"));
  dbglevel = 0;
  dbgprint("one\n");
  dbgprint2("two\n");
  EXPECT_FALSE(exists("log.txt"));
  dbgprint0("always\n");
  EXPECT_EQ(slurptext("log.txt"), "always\n");
}

TEST_F(StartupTest, LogLevelsAndLiteralText) {
  dbglevel = 1;
  dbgprint("a %d\n", 1);
  dbgprint2("hidden\n");
  dbglevel = 2;
  dbgprint2("50%% of %s\r\n", "x%d%s");
  std::string longline(2000, 'z');
  dbgprint("%s", longline.c_str());
  dbglevel = 0;
  EXPECT_EQ(slurptext("log.txt"), "a 1\n50% of x%d%s\r\n" + longline);
}

TEST_F(StartupTest, FatalStatusAndTexts) {
  dbglevel = 1;
  testing::internal::CaptureStderr();
  try {
    fatal("boom 100%");
    ADD_FAILURE() << "fatal returned";
  } catch (const fatal_stop& e) {
    EXPECT_EQ(e.status, 1);
    EXPECT_STREQ(e.what(), "boom 100%");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Något gick fel!\nboom 100%\n");
  EXPECT_EQ(slurptext("log.txt"), "Något gick fel!\nboom 100%\n");

  remove("log.txt");
  testing::internal::CaptureStderr();
  try {
    fatal("");
    ADD_FAILURE() << "fatal returned";
  } catch (const fatal_stop& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(exists("log.txt"));
  dbglevel = 0;
}

TEST_F(StartupTest, FailingLogWritesCannotLoop) {
  ASSERT_EQ(mkdir("log.txt", 0700), 0);  // cannot be opened for appending
  dbglevel = 1;
  testing::internal::CaptureStderr();
  EXPECT_THROW(dbgprint("x\n"), fatal_stop);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("error opening dbg-file"), std::string::npos);
  dbglevel = 0;
  rmdir("log.txt");
}

TEST_F(StartupTest, TempDirectoryIsPrivateAndCleanedOfItsOwnFilesOnly) {
  setpaths();
  general_init();
  for (int w : bugtrap) EXPECT_EQ(w, 12345);
  ASSERT_EQ(tempdirowned(), 1);
  struct stat st;
  ASSERT_EQ(stat(temppath, &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(exists(path("save")));

  std::string t = temppath;
  for (const char* n : {"tmp_fl", "tmpmon.trs", "0_0.vcr", "16_998.vcr", "3_7.vcr"}) touch(t + "/" + n);
  cleantemp();
  EXPECT_FALSE(exists(t));
  EXPECT_EQ(tempdirowned(), 0);

  // Files the program does not write stay, and so does their directory.
  general_init();
  t = temppath;
  for (const char* n : {"tmp_fl", "2_1.vcr", "17_0.vcr", "01_2.vcr", "notes.txt"}) touch(t + "/" + n);
  cleantemp();
  EXPECT_FALSE(exists(t + "/tmp_fl"));
  EXPECT_FALSE(exists(t + "/2_1.vcr"));
  EXPECT_TRUE(exists(t + "/17_0.vcr"));
  EXPECT_TRUE(exists(t + "/01_2.vcr"));
  EXPECT_TRUE(exists(t + "/notes.txt"));
  cleantemp();  // not ours any more: nothing happens
  EXPECT_TRUE(exists(t + "/notes.txt"));
}

TEST_F(StartupTest, ExistingTempDirectoryIsNeverShared) {
  // A numbered name that is taken moves on to a new one.
  setpaths();
  std::string first = temppath;
  ASSERT_EQ(mkdir(path("tmp").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(first.c_str(), 0700), 0);
  touch(first + "/tmp_fl");
  general_init();
  EXPECT_NE(std::string(temppath), first);
  EXPECT_EQ(tempdirowned(), 1);
  EXPECT_TRUE(exists(first + "/tmp_fl"));
  cleantemp();

  // An exact name that exists stops.
  setenv("VYR2_TEMP", first.c_str(), 1);
  setpaths();
  testing::internal::CaptureStderr();
  try {
    general_init();
    ADD_FAILURE() << "general_init returned";
  } catch (const fatal_stop& e) {
    EXPECT_STREQ(e.what(), "Failed to create temp directory properly (already existed)");
  }
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(exists(first + "/tmp_fl"));
}

struct modecase {
  std::vector<const char*> words;
  const char* message;
};

TEST_F(StartupTest, TextOnlyNeedsAServingMode) {
  const modecase cases[] = {
      {{"--textonly"}, "Text only mode can only be used with --tcpserver"},
      {{"-T", "somegame"}, "Text only mode can only be used with --tcpserver"},
      {{"-T", "--tcpclient"}, "Text only mode can only be used with --tcpserver"},
      {{"-T", "--tcpserver"}, "--tcpserver is not built yet"},
      {{"-T", "--superhost"}, "--superhost is not built yet"},
      {{"--verify"}, "--verify needs a game name"},
      {{"-T", "-S", "-p"}, "The performance test needs the display, which is not built yet"},
  };
  for (const modecase& c : cases) {
    int status = -1;
    EXPECT_EQ(runmain(c.words, &status), c.message) << c.words[0];
    EXPECT_EQ(status, 1);
    EXPECT_EQ(tempdirowned(), 0);
  }
}

TEST_F(StartupTest, WindowlessRunStopsWhereTheWindowWouldOpen) {
  EXPECT_EQ(runmain({"-w"}), "Failed to init OpenGL");
  EXPECT_FALSE(exists(path("save/vyr2config")));
}

// Stand-ins for the display services, recording what start-up asked.
struct seen {
  std::string caption;
  int w, h, bits, full, measured, quality, sounddrv;
  double fps;
} shown;

void fakeservices(double fps) {
  shown = {"", 0, 0, 0, 0, 0, -99, -99, fps};
  svc.openwindow = [](const char* c, int w, int h, int bits, int, int, int full) {
    shown.caption = c;
    shown.w = w;
    shown.h = h;
    shown.bits = bits;
    shown.full = full;
    return 1;
  };
  svc.measurefps = [] {
    shown.measured++;
    return shown.fps;
  };
  svc.setgraphicsquality = [](int q) { shown.quality = q; };
  svc.startsound = [](int d, const char*) { shown.sounddrv = d; };
}

TEST_F(StartupTest, FirstStartMeasuresOnceAndStoresTheChoice) {
  struct {
    double fps;
    int detail, filtering, animback;
  } cases[] = {
      {4.9, 8, 2, 0}, {14.9, 8, 2, 1}, {15.0, 10, 2, 1}, {20.0, 10, 3, 1}, {50.0, 12, 3, 1},
  };
  for (auto& c : cases) {
    remove(path("save/vyr2config").c_str());
    resetconfig();
    fakeservices(c.fps);
    EXPECT_EQ(runmain({"--res", "1024", "768", "-w"}), "The main menu is not built yet; give a command-line mode");
    EXPECT_EQ(shown.measured, 1);
    EXPECT_EQ(gfxdetail, c.detail) << c.fps;
    EXPECT_EQ(filtering, c.filtering) << c.fps;
    EXPECT_EQ(animback, c.animback) << c.fps;
    EXPECT_TRUE(exists(path("save/vyr2config")));
  }
  EXPECT_EQ(shown.caption, "Zazeroved UZ");
  EXPECT_EQ(shown.w, 1024);
  EXPECT_EQ(shown.h, 768);
  EXPECT_EQ(shown.bits, -1);
  EXPECT_EQ(shown.full, 0);
  EXPECT_EQ(shown.quality, -1);  // handed over before the measurement
  EXPECT_EQ(shown.sounddrv, 1);

  // The stored level means no second measurement and no rewrite.
  std::string before = slurptext(path("save/vyr2config"));
  resetconfig();
  fakeservices(99.0);
  EXPECT_EQ(runmain({}), "The main menu is not built yet; give a command-line mode");
  EXPECT_EQ(shown.measured, 0);
  EXPECT_EQ(gfxdetail, 12);
  EXPECT_EQ(shown.quality, 12);
  EXPECT_EQ(shown.full, 0);  // stored by the last run
  EXPECT_EQ(shown.w, 800);   // the window size is not stored
  EXPECT_EQ(slurptext(path("save/vyr2config")), before);

  // Fast graphics skips the measurement as well.
  remove(path("save/vyr2config").c_str());
  resetconfig();
  fakeservices(30.0);
  runmain({"-x"});
  EXPECT_EQ(shown.measured, 0);
  EXPECT_FALSE(exists(path("save/vyr2config")));
}

TEST_F(StartupTest, ModesBeforeTheMainMenu) {
  fakeservices(-1.0);  // cannot measure yet: nothing is stored
  const modecase cases[] = {
      {{"-C"}, "--tcpclient is not built yet"},
      {{"--newgame"}, "--newgame is not built yet"},
      {{"-g", "mygame"}, "--host is not built yet"},
      {{"mygame"}, "Playing a game needs the game screens, which are not built yet"},
  };
  for (const modecase& c : cases) EXPECT_EQ(runmain(c.words), c.message) << c.words[0];
  EXPECT_FALSE(exists(path("save/vyr2config")));
}

TEST_F(StartupTest, CommandLineOverridesTheConfiguration) {
  fakeservices(30.0);
  runmain({"-w"});  // stores a configuration with full screen off
  resetconfig();
  fakeservices(30.0);
  runmain({"-u", "-s"});
  EXPECT_EQ(fullscreen, 1);
  EXPECT_EQ(shown.full, 1);
  EXPECT_EQ(shown.sounddrv, -99);  // no sound driver: the mixer is not started
}

TEST_F(StartupTest, DebugLevelWritesTheBannerAndDirectories) {
  runmain({"-d", "-d", "-T"});
  std::string log = slurptext("log.txt");
  std::string banner =
      "\n-------------------------\n----- DUZOVODOZ ---------\n-------------------------\n\n"
      "dbglevel 2 pc_endian\n";
  EXPECT_EQ(log.rfind(banner, 0), 0u) << log;
  EXPECT_NE(log.find("datapath='" + path("data") + "'\n"), std::string::npos);
  EXPECT_NE(log.find("savepath='" + path("save") + "'\n"), std::string::npos);
  EXPECT_NE(log.find("temppath='" + path("tmp") + "/vyr"), std::string::npos);
  EXPECT_NE(log.find("Text only mode can only be used with --tcpserver\n"), std::string::npos);
  EXPECT_TRUE(exists(path("save/mods")));
}

}  // namespace
