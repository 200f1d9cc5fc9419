/*
 * Runs the program's start-up inside the test process and checks the message and exit status that
 * each command line ends with. A fatal stop arrives as an exception, which the fixture turns back
 * into a string while it collects the printed output. One helper goes through the whole start-up,
 * the other reads the switches and enters the mode dispatch directly, so it gets past the point
 * where a display would be needed. Options, configuration and paths are globals shared by the
 * tests, so they are reset or set before they are relied on. One test launches the built binary
 * instead, to see its real exit status and terminal output.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/services.h"
#include "app/start.h"
#include "app/startup.h"
#include "core/config.h"
#include "core/gamefile.h"
#include "core/options.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/tempdir.h"
#include "tests/fileutil.h"
#include "tests/scratchenv.h"

namespace {

// A scratch environment with a video driver that cannot start, so that no
// test opens a window.
class AppStartupTest : public ScratchEnvTest {
 protected:
  void SetUp() override {
    ScratchEnvTest::SetUp();
    setenv("SDL_VIDEODRIVER", "vyr2_none", 1);
  }

  // The result points at the caller's words without copying them, so they must outlive the run.
  // The program name takes slot 0, and the size of the vector is passed as argc.
  static std::vector<char*> argvof(const std::vector<const char*>& words) {
    std::vector<char*> argv{const_cast<char*>("vyr2")};
    for (const char* w : words) argv.push_back(const_cast<char*>(w));
    return argv;
  }

  std::string out, err;  // what the last runmain or runstart printed

  // Runs the program in-process; returns the message it stopped with.
  std::string runmain(const std::vector<const char*>& words, int* status = nullptr) {
    // Options are globals, so without this a switch from an earlier run would still be in force in
    // this one.
    resetoptions();
    std::vector<char*> argv = argvof(words);
    std::string msg = "(returned)";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // A run that stops gives its message. One that comes back leaves "(returned)" and does not
    // touch the status, which is why callers preset it to -1.
    try {
      vyr2_main((int)argv.size(), argv.data());
    } catch (const fatal_stop& e) {
      msg = e.what();
      if (status) *status = e.status;
    }
    err = testing::internal::GetCapturedStderr();
    out = testing::internal::GetCapturedStdout();
    return msg;
  }

  // The mode dispatch alone, after the command line was read.
  std::string runstart(const std::vector<const char*>& words, int* status) {
    // The switches are read before the capture and the try block begin, so only what start()
    // prints or throws is reported. Unlike in runmain, status must not be null.
    resetoptions();
    std::vector<char*> argv = argvof(words);
    scanargs((int)argv.size(), argv.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::string msg = "(returned)";
    try {
      start();
    } catch (const fatal_stop& e) {
      msg = e.what();
      *status = e.status;
    }
    err = testing::internal::GetCapturedStderr();
    out = testing::internal::GetCapturedStdout();
    return msg;
  }
};

// The words leave out the program name, and the message must match in full, a trailing newline
// included.
struct modecase {
  std::vector<const char*> words;
  const char* message;
};

// With -T, --tcpserver and --superhost get past the text-only check and stop later for a reason of
// their own, while --host alone does not: "-T --superhost" complains about the game name, "-T
// --host somegame" about text only.
TEST_F(AppStartupTest, TextOnlyNeedsAServingMode) {
  const modecase cases[] = {
      {{"--textonly"}, "Text only mode can only be used with --tcpserver"},
      {{"-T", "somegame"}, "Text only mode can only be used with --tcpserver"},
      {{"-T", "--tcpclient"}, "Text only mode can only be used with --tcpserver"},
      {{"-T", "--tcpserver"}, "--tcpserver is not built yet"},
      {{"-T", "--superhost"}, "--superhost needs a game name"},
      {{"-T", "--host", "somegame"}, "Text only mode can only be used with --tcpserver"},
      {{"-T", "--superhost", "--host", "nosuchgame"}, "no fatherland file found"},
      {{"--verify"}, "--verify needs a game name"},
      {{"-T", "-S", "-p"}, "The performance test needs the display, which is not built yet"},
  };
  for (const modecase& c : cases) {
    int status = -1;
    EXPECT_EQ(runmain(c.words, &status), c.message) << c.words[0];
    EXPECT_EQ(status, 1);
    // However far the run got, it must not still own a temporary directory after the stop.
    EXPECT_EQ(tempdirowned(), 0);
  }
}

// The fixture's driver cannot start, so the run ends at the display, and a run that ends there
// must leave no configuration file behind.
TEST_F(AppStartupTest, WindowlessRunStopsWhereTheWindowWouldOpen) {
  EXPECT_EQ(runmain({"-w"}), "Failed to init OpenGL");
  EXPECT_FALSE(exists(path("save/vyr2config")));
}

// These modes lie beyond the opening of the window in a full run, so the dispatch is called
// directly. A game name that climbs out of the save directory is refused as a name.
TEST_F(AppStartupTest, ModesBeforeTheMainMenu) {
  const modecase cases[] = {
      {{"--tcpserver"}, "--tcpserver is not built yet"},
      {{"-C"}, "--tcpclient is not built yet"},
      {{"--superhost", "mygame"}, "Playing a game needs the game screens, which are not built yet"},
      {{"--newgame"}, "This combination of switches is not supported\n"},
      {{"--newgame", "mygame"}, "This combination of switches is not supported\n"},
      {{"-g", "mygame"}, "Playing a game needs the game screens, which are not built yet"},
      {{"mygame"}, "Playing a game needs the game screens, which are not built yet"},
      {{}, "The main menu is not built yet; give a command-line mode"},
      {{"--verify", "../demo"}, "--verify: not a valid game name"},
  };
  for (const modecase& c : cases) {
    int status = -1;
    EXPECT_EQ(runstart(c.words, &status), c.message) << (c.words.empty() ? "(none)" : c.words[0]);
    EXPECT_EQ(status, 1);
  }
}

// The verification mode from the command line: one line with the count of
// files checked and the ordinary quit, or a fatal stop when the game has no
// files where the save directory says.
TEST_F(AppStartupTest, VerifyCountsTheFilesOrRefusesAMissingGame) {
  // runstart does not set the paths, so the test does it before it builds names under the save
  // directory.
  setpaths();
  const std::string game = path("save/demo");
  ASSERT_EQ(system(("mkdir -p '" + game + "'").c_str()), 0);

  int status = -1;
  EXPECT_EQ(runstart({"--verify", "demo"}, &status),
            "no game files for demo in " + path("save"));
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("no game files for demo in " + path("save") + "\n"), std::string::npos)
      << err;
  EXPECT_EQ(out, "");

  closegamefile(createfileheader("demo", 5, 2, 0, 0, "", 0), 1);
  closegamefile(createfileheader("demo", 5, 2, 0, 3, "", 0), 1);
  closegamefile(createfileheader("demo", 5, 2, 1, -1, "", 0), 0);
  status = -1;
  // The ordinary quit is also thrown as a stop, with an empty message and status 0; "(returned)"
  // here would mean that start() came back instead.
  EXPECT_EQ(runstart({"--verify", "demo"}, &status), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "verified 3 files of demo\n");
  EXPECT_TRUE(exists(game + "/man.chk"));

  // One refused file is counted and named in the line; the run still ends
  // with the ordinary quit.
  ASSERT_EQ(mkdir((game + "/ulm.2h").c_str(), 0700), 0);
  // The new directory bears a name like a game file's but cannot be read as one, so the count
  // becomes 3 + 1 = 4 with 1 refused.
  status = -1;
  EXPECT_EQ(runstart({"--verify", "demo"}, &status), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "verified 4 files of demo, 1 refused (see the .chk reports)\n");

  // The same game under a save directory that does not hold it, through the
  // whole start-up.
  setenv("VYR2_SAVE", path("elsewhere").c_str(), 1);
  status = -1;
  EXPECT_EQ(runmain({"--verify", "demo"}, &status),
            "no game files for demo in " + path("elsewhere"));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "");
}

// The real program without a display: it says so on standard error and
// ends with status 1, without SDL's text-mode fallback taking the terminal
// over. A driver the user names is used as asked.
TEST_F(AppStartupTest, NoDisplayIsRefusedUnlessADriverIsNamed) {
  // The shell changes to the scratch directory first, so out and err land there. The timeout keeps
  // a hanging program from blocking the tests, and its own exit status would fail the check for 1.
  const std::string run = "cd '" + std::string(dir) + "' && timeout 30 '" VYR2_BINARY_DIR
                          "/vyr2' -s -w </dev/null >out 2>err";
  unsetenv("SDL_VIDEODRIVER");
  int rc = system(run.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  std::string e = slurptext(path("err")), o = slurptext(path("out"));
  EXPECT_EQ(e.rfind("no display: DISPLAY is not set", 0), 0u) << e;
  EXPECT_NE(e.find("\nFailed to init OpenGL\n"), std::string::npos) << e;
  // An escape byte starts a terminal control sequence, so plain output must not contain one.
  EXPECT_EQ(o.find('\x1b'), std::string::npos) << "the terminal was taken over";

  // SDL's dummy driver does initialise, so the run gets past the display check and fails later,
  // when it sets the video mode.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  rc = system(run.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  e = slurptext(path("err"));
  EXPECT_EQ(e.find("no display"), std::string::npos) << e;
  EXPECT_NE(e.find("Failed to init OpenGL\n"), std::string::npos) << e;
  EXPECT_NE(slurptext(path("out")).find("SDL_SetVideoMode failed: "), std::string::npos);
}

TEST_F(AppStartupTest, FirstStartChoiceIsStoredOnce) {
  struct {
    // Only the first row is a first start: both switches 0 and the detail still -1. Each other row
    // changes a single value, which is enough to rule it out.
    int fastgrx, textonly, detail, first;
  } when[] = {{0, 0, -1, 1}, {1, 0, -1, 0}, {2, 0, -1, 0}, {0, 1, -1, 0}, {0, 0, 10, 0}};
  for (auto& w : when) {
    fastgrx = w.fastgrx;
    textonly = w.textonly;
    gfxdetail = w.detail;
    EXPECT_EQ(isfirststart(), w.first) << w.fastgrx << w.textonly << w.detail;
  }
  resetoptions();
  resetconfig();

  setpaths();
  ASSERT_EQ(mkdir(path("save").c_str(), 0700), 0);
  storemeasurement(-1.0);  // the display could not measure
  EXPECT_EQ(gfxdetail, -1);
  EXPECT_FALSE(exists(path("save/vyr2config")));

  // The rows sit close to the limits: 14.9 frames per second gives detail 8 and 15.0 gives 10,
  // while filtering rises from 2 to 3 only by the row of 20.0.
  struct {
    double fps;
    int detail, filtering, animback;
  } cases[] = {
      {4.9, 8, 2, 0}, {14.9, 8, 2, 1}, {15.0, 10, 2, 1}, {20.0, 10, 3, 1}, {50.0, 12, 3, 1},
  };
  for (auto& c : cases) {
    // Removing the file makes its existence below prove that this row's measurement wrote it.
    remove(path("save/vyr2config").c_str());
    resetoptions();
    resetconfig();
    storemeasurement(c.fps);
    EXPECT_EQ(gfxdetail, c.detail) << c.fps;
    EXPECT_EQ(filtering, c.filtering) << c.fps;
    EXPECT_EQ(animback, c.animback) << c.fps;
    ASSERT_TRUE(exists(path("save/vyr2config")));
    // Clearing the values before reading shows that the detail comes from the file and not from
    // memory.
    resetconfig();
    readconfig();
    EXPECT_EQ(gfxdetail, c.detail) << c.fps;
    EXPECT_FALSE(isfirststart());
  }
}

TEST_F(AppStartupTest, CommandLineOverridesTheConfiguration) {
  setpaths();
  ASSERT_EQ(mkdir(path("save").c_str(), 0700), 0);
  fullscreen = 0;
  writeconfig();
  // Both runs stop at the text-only check, but by then the configuration and the switches have
  // been applied, so the stored 0 holds until -u overrides it.
  runmain({"-T"});
  EXPECT_EQ(fullscreen, 0);
  runmain({"-u", "-T"});
  EXPECT_EQ(fullscreen, 1);
}

TEST_F(AppStartupTest, DebugLevelWritesTheBannerAndDirectories) {
  runmain({"-d", "-d", "-T"});
  std::string log = slurptext("log.txt");
  std::string banner =
      "\n-------------------------\n----- DUZOVODOZ ---------\n-------------------------\n\n"
      "dbglevel 2 pc_endian\n";
  // Searching backwards from position 0 can match only at the start, so the banner has to be the
  // first thing in the log.
  EXPECT_EQ(log.rfind(banner, 0), 0u) << log;
  EXPECT_NE(log.find("datapath='" + path("data") + "'\n"), std::string::npos);
  EXPECT_NE(log.find("savepath='" + path("save") + "'\n"), std::string::npos);
  // Only the fixed beginning of the temporary directory's name is compared.
  EXPECT_NE(log.find("temppath='" + path("tmp") + "/vyr"), std::string::npos);
  EXPECT_NE(log.find("SetGraphicsQuality -1\n"), std::string::npos);
  EXPECT_NE(log.find("Text only mode can only be used with --tcpserver\n"), std::string::npos);
  EXPECT_TRUE(exists(path("save/mods")));
}

TEST_F(AppStartupTest, TheProgramFillsEveryServiceEntry) {
  installservices();
  checkservices();
  EXPECT_NE(svc.closedisplay, headlessservices.closedisplay);
  runmain({"-T"});
  EXPECT_NE(svc.closedisplay, headlessservices.closedisplay);  // installed by the run
}

}  // namespace
