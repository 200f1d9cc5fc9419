/*
 * Exercises program start and stop from two sides. The StartupTest cases call the core in-process
 * from a scratch directory and cover the log, fatal stops, the temporary directory, quitting and
 * the check of the service table. They steer it through shared state such as dbglevel, temppath
 * and svc, and a stop reaches them as a thrown fatal_stop whose status and text they read. The
 * ToolCommandLine cases run the built vyr2tool through a shell instead, and judge it by its exit
 * status and its two output streams.
 */
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
#include "core/replay.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/tempdir.h"
#include "tests/testutil.h"
#include "tests/scratchenv.h"

namespace {

// A scratch environment with the enabled mod list emptied.
class StartupTest : public ScratchEnvTest {
 protected:
  void SetUp() override {
    ScratchEnvTest::SetUp();
    // Comes after the base set-up so that a value left there cannot survive; -1 is the empty list.
    hem = -1;
  }
  void TearDown() override {
    ScratchEnvTest::TearDown();
    hem = -1;
  }
  // Creates an empty file, or empties an existing one. It returns void because ASSERT_NE needs
  // that, and a failed assertion leaves only this helper: the calling test goes on.
  static void touch(const std::string& p) {
    FILE* f = fopen(p.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }
};

TEST_F(StartupTest, LogIsSilentAtLevelZero) {
  // The file has to exist first, or its absence after clearlog would prove nothing.
  touch("log.txt");
  clearlog();
  EXPECT_FALSE(exists("log.txt"));
  dbglevel = 0;
  dbgprint("one\n");
  dbgprint2("two\n");
  EXPECT_FALSE(exists("log.txt"));
  // Written whatever the level, and the first call here to create the file: the two filtered calls
  // above must not even open it.
  dbgprint0("always\n");
  EXPECT_EQ(slurptext("log.txt"), "always\n");
}

TEST_F(StartupTest, LogLevelsAndLiteralText) {
  dbglevel = 1;
  // dbgprint writes from level 1 and dbgprint2 from level 2, so "hidden" is missing from the
  // expected text below.
  dbgprint("a %d\n", 1);
  dbgprint2("hidden\n");
  dbglevel = 2;
  // Formatting happens once: %% becomes %, while the %d%s inside the argument stays literal. A
  // second pass over the finished text would read arguments that do not exist.
  dbgprint2("50%% of %s\r\n", "x%d%s");
  // Long enough to show up a fixed line buffer that cuts text short.
  std::string longline(2000, 'z');
  dbgprint("%s", longline.c_str());
  dbglevel = 0;
  EXPECT_EQ(slurptext("log.txt"), "a 1\n50% of x%d%s\r\n" + longline);
}

TEST_F(StartupTest, FatalStatusAndTexts) {
  dbglevel = 1;
  testing::internal::CaptureStderr();
  try {
    // The trailing % would be misread if the message were ever used as a format string.
    fatal("boom 100%");
    ADD_FAILURE() << "fatal returned";
  } catch (const fatal_stop& e) {
    EXPECT_EQ(e.status, 1);
    EXPECT_STREQ(e.what(), "boom 100%");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Något gick fel!\nboom 100%\n");
  EXPECT_EQ(slurptext("log.txt"), "Något gick fel!\nboom 100%\n");

  // Removed so that the later check can tell that an empty message logs nothing.
  remove("log.txt");
  testing::internal::CaptureStderr();
  try {
    // An empty message is the quiet stop: status 0 instead of 1, no heading, nothing on stderr and
    // no log.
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
  // A directory under the log's name makes the open fail even for root, which permission bits
  // would not. As fatal logs its own text at level 1, a failed open could call fatal again without
  // end; the test wants one throw.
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
  // Order matters: setpaths chooses the name in temppath, and general_init creates the directory
  // and takes ownership of it.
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
  // All are names cleantemp recognises, so the directory ends up empty and is removed too.
  for (const char* n : {"tmp_fl", "tmpmon.trs", "0_0.vcr", "16_998.vcr", "3_7.vcr"}) touch(t + "/" + n);
  cleantemp();
  EXPECT_FALSE(exists(t));
  EXPECT_EQ(tempdirowned(), 0);

  // Files the program does not write stay, and so does their directory.
  general_init();
  // Read again because general_init can settle on another name.
  t = temppath;
  // In N_M.vcr the first number counts: 16_998 was removed above but 17_0 stays, and so does 01_2
  // with its leading zero.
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
  // Taken between setpaths and general_init, this is the name general_init will try first.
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
  // Run again so that temppath picks up the name from the environment.
  setpaths();
  testing::internal::CaptureStderr();
  try {
    general_init();
    ADD_FAILURE() << "general_init returned";
  } catch (const fatal_stop& e) {
    EXPECT_STREQ(e.what(), "Failed to create temp directory properly (already existed)");
  }
  // Ends the capture and drops its text; the test framework allows one stderr capture at a time.
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(exists(first + "/tmp_fl"));
}

TEST_F(StartupTest, QuitGameCleansUpAndEndsWithStatusZero) {
  setpaths();
  general_init();
  const std::string t = temppath;
  touch(t + "/tmp_fl");
  // Static because a lambda without captures can reach it, and therefore set to zero by hand on
  // each run.
  static int closed;
  closed = 0;
  svc.closedisplay = [] { closed++; };
  // Logging is on so that the missing log.txt below shows that quitting writes nothing.
  dbglevel = 1;
  testing::internal::CaptureStderr();
  try {
    quitgame();
  } catch (const fatal_stop& e) {
    EXPECT_EQ(e.status, 0);
    EXPECT_STREQ(e.what(), "");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  dbglevel = 0;
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(exists(t));
  EXPECT_FALSE(exists("log.txt"));
}

TEST_F(StartupTest, EveryServiceEntryIsCheckedByName) {
  checkservices();  // the headless table is complete

  // Each entry, unset on its own, stops naming it; the stop still reaches
  // fatal's box and display shutdown.
  static int boxes, closed;
  const struct {
    const char* name;
    void (*unset)();
  } cases[] = {
      {"showerror", [] { svc.showerror = nullptr; }},
      {"closedisplay", [] { svc.closedisplay = nullptr; }},
      {"showmessage", [] { svc.showmessage = nullptr; }},
      {"playsound", [] { svc.playsound = nullptr; }},
      {"chooseunit", [] { svc.chooseunit = nullptr; }},
      {"showprogress", [] { svc.showprogress = nullptr; }},
      {"drawbattledue", [] { svc.drawbattledue = nullptr; }},
      {"showsquarebox", [] { svc.showsquarebox = nullptr; }},
      {"refreshwait", [] { svc.refreshwait = nullptr; }},
  };
  for (const auto& c : cases) {
    resetservices();
    boxes = closed = 0;
    svc.showerror = [](const char*, const char*) { boxes++; };
    svc.closedisplay = [] { closed++; };
    // Has to follow the two counting stubs, which would otherwise refill the entry being cleared.
    c.unset();
    testing::internal::CaptureStderr();
    try {
      checkservices();
      ADD_FAILURE() << c.name << ": checkservices returned";
    } catch (const fatal_stop& e) {
      EXPECT_EQ(std::string(e.what()), std::string("checkservices: no ") + c.name);
      EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Något gick fel!\ncheckservices: no ") + c.name + "\n");
    // A cleared entry cannot count its own call, so its case expects 0; fatal passes over it and
    // still uses the other.
    EXPECT_EQ(boxes, std::string(c.name) == "showerror" ? 0 : 1) << c.name;
    EXPECT_EQ(closed, std::string(c.name) == "closedisplay" ? 0 : 1) << c.name;
  }

  // A table left null after the first entries names the first unset one.
  services partial{};
  partial.showerror = headlessservices.showerror;
  partial.closedisplay = headlessservices.closedisplay;
  svc = partial;
  testing::internal::CaptureStderr();
  EXPECT_THROW(
      {
        try {
          checkservices();
        } catch (const fatal_stop& e) {
          EXPECT_STREQ(e.what(), "checkservices: no showmessage");
          // Rethrown so that EXPECT_THROW sees the stop after its text has been checked.
          throw;
        }
      },
      fatal_stop);
  testing::internal::GetCapturedStderr();
}

// vyr2tool started from a shell: its help, and crc on kinds of file without
// a checksum. Runs the real executable in a directory of its own.
class ToolCommandLine : public testing::Test {
 protected:
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char dir[64] = "/tmp/vyr2_tool_XXXXXX";
  std::string out, err;
  void SetUp() override { ASSERT_NE(mkdtemp(dir), nullptr); }
  void TearDown() override { removetree(dir); }
  std::string path(const std::string& name) const { return std::string(dir) + "/" + name; }

  // vyr2tool with the words given (quoted by the caller); its exit status,
  // out and err what it printed.
  int tool(const std::string& words) {
    // The words stay unquoted so that the shell splits them. The time limit turns a hang into a
    // failing status, and out and err are replaced by every call.
    std::string cmd = "cd '" + std::string(dir) + "' && TMPDIR='" + dir + "' timeout 60 '" +
                      VYR2_BINARY_DIR + "/tools/vyr2tool' " + words + " >out 2>err";
    int rc = system(cmd.c_str());
    out = slurptext(path("out"));
    err = slurptext(path("err"));
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
};

TEST_F(ToolCommandLine, HelpListsEveryCommandOnALineAndEachHasItsUsage) {
  const char* const names[] = {"fixture", "dump", "crc", "info", "orders", "battle", "content", "host", "sound", "sprites", "mapgen", "map", "replays", "newgame", "god", "mod", "ai", "scorepage", "wish"};
  ASSERT_EQ(tool("--help"), 0);
  // Copied because the next tool call overwrites out.
  const std::string list = out;
  EXPECT_EQ(err, "");
  EXPECT_EQ(list.rfind("usage: vyr2tool COMMAND", 0), 0u) << list;
  int lines = 0;
  for (char c : list) lines += c == '\n';
  // Two lines besides the commands: 19 names make 21 lines, so a new command must be added to
  // names as well.
  EXPECT_EQ(lines, 2 + (int)(sizeof names / sizeof names[0])) << list;
  ASSERT_EQ(tool("-h"), 0);
  EXPECT_EQ(out, list);
  // Without a command the same list goes to stderr with status 2, as it is an error and not a
  // request for help.
  EXPECT_EQ(tool(""), 2);
  EXPECT_EQ(err, list);
  EXPECT_EQ(tool("frobnicate --help"), 2);
  EXPECT_EQ(err, "vyr2tool: unknown command: frobnicate\n" + list);

  for (const char* n : names) {
    // The newline, indent and trailing space keep "map" from matching inside "mapgen".
    EXPECT_NE(list.find(std::string("\n  ") + n + " "), std::string::npos) << n;
    for (const char* h : {"--help", "-h"}) {
      ASSERT_EQ(tool(std::string(n) + " " + h), 0) << n << " " << h;
      EXPECT_EQ(out.rfind(std::string("usage: vyr2tool ") + n + " ", 0), 0u) << out;
      EXPECT_NE(out.find("\nExit status: 0 "), std::string::npos) << out;
      EXPECT_EQ(err, "") << n;
    }
  }
}

TEST_F(ToolCommandLine, CrcTellsAKindWithoutAChecksumFromADamagedFile) {
  ASSERT_EQ(tool("fixture save demo"), 0) << err;
  // Status 2 means there is no checksum to check, 1 that it does not hold and 0 that it does.
  EXPECT_EQ(tool("crc save/demo/ftherlnd"), 2);
  EXPECT_EQ(out, "save/demo/ftherlnd: this kind of file carries no checksum (world file)\n");
  EXPECT_EQ(tool("crc save/demo/abysia.2h"), 0);
  EXPECT_EQ(tool("crc save/demo/pythium.trn"), 0);

  // Each row is a file's bytes, the status expected and a phrase its output must contain. The
  // forces row stores its magic number low byte first.
  struct {
    const char* name;
    std::vector<unsigned char> bytes;
    int status;
    const char* says;
  } cases[] = {
      {"replay", {'_', 'v', 'c', 'r', '_', 'V', 'C', 'R', 1, 2, 3}, 2, "(replay)"},
      {"forces", {tmpflmagic & 255, tmpflmagic >> 8, 0, 0, 9, 9}, 2, "(temporary forces file)"},
      // Not recognised: checked, and its last two bytes are not a checksum.
      {"other", {'x', 'y', 'z', 'w'}, 1, "checksum does not hold"},
      // A header cut short is not taken for a world file.
      {"cut", {1, 2, 4, 'V', 'Y', 'R', 0, 0}, 1, "checksum does not hold"},
  };
  for (auto& c : cases) {
    spit(path(c.name), c.bytes);
    EXPECT_EQ(tool(std::string("crc ") + c.name), c.status) << c.name;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
  }
}

}  // namespace
