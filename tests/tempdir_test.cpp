// The process's own temporary directory: only that directory is created,
// and every way out removes it with the files the program put there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/config.h"
#include "core/files.h"
#include "core/runtime.h"
#include "core/tempdir.h"
#include "tests/hostilefiles.h"
#include "tests/scratchenv.h"
#include "tests/testutil.h"

namespace {

// Gives each test a fresh directory, with the save path inside it and fatal stops turned into
// exceptions.
class TempDir : public testing::Test {
 protected:
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char dir[64] = "/tmp/vyr2_tempdir_XXXXXX";
  envguard env;
  void SetUp() override {
    ASSERT_NE(mkdtemp(dir), nullptr);
    setenv("VYR2_SAVE", path("save").c_str(), 1);
    setfatalcatch(1);
  }
  void TearDown() override {
    // Runs before the tree is removed, and also after tests that have cleaned up themselves.
    cleantemp();
    setfatalcatch(0);
    removetree(dir);
  }
  std::string path(const char* name) const { return std::string(dir) + "/" + name; }
};

TEST_F(TempDir, ExactNameWithAMissingParentIsRefused) {
  // Two levels are missing, yet the message names the direct parent, "no/such".
  setenv("VYR2_TEMP", path("no/such/t").c_str(), 1);
  setpaths();
  EXPECT_EQ(fatalof([] { general_init(); }), "Failed to create temp directory " + path("no/such/t") +
                                                 ": the directory " + path("no/such") + " does not exist");
  // The refusal must not leave even the first missing level behind.
  EXPECT_EQ(access(path("no").c_str(), F_OK), -1);
  EXPECT_EQ(tempdirowned(), 0);

  setenv("VYR2_TEMP", path("t").c_str(), 1);
  setpaths();
  general_init();
  EXPECT_EQ(tempdirowned(), 1);
  struct stat st;
  ASSERT_EQ(stat(path("t").c_str(), &st), 0);
  // The mask drops the file type bits; what remains must give access to the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  cleantemp();
  EXPECT_EQ(access(path("t").c_str(), F_OK), -1);
}

TEST_F(TempDir, ScratchDirectoryIsRemovedOnEveryWayOut) {
  ASSERT_EQ(createscratchtemp(dir, "scratch"), 1);
  const std::string first = temppath;
  // Searching backwards from position 0 can match just at the start, so this is a prefix test: the
  // name may go on after "scratch".
  EXPECT_EQ(first.rfind(path("scratch"), 0), 0u);
  EXPECT_EQ(tempdirowned(), 1);
  savetext((first + "/0_0.vcr").c_str(), "replay");
  cleantemp();
  EXPECT_TRUE(entries(dir).empty());

  // A stop while a replay is still being written.
  ASSERT_EQ(createscratchtemp(dir, "scratch"), 1);
  savetext((std::string(temppath) + "/1_0.vcr").c_str(), "replay");
  // Left open on purpose, so that the stop below has to deal with an unfinished file.
  FILE* f = openforkeeps((std::string(temppath) + "/1_1.vcr").c_str());
  ASSERT_NE(f, nullptr);
  // No cleantemp call follows, so the stop itself must have emptied the directory.
  EXPECT_THROW(fatal("Write error"), fatal_stop);
  EXPECT_TRUE(entries(dir).empty());

  // Here a missing parent is reported by a 0 result and errno, not by a fatal stop.
  EXPECT_EQ(createscratchtemp(path("none").c_str(), "scratch"), 0);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
