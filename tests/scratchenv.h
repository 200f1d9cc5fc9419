// A test that runs in a fresh directory of its own, with the program's
// directory variables pointing into it, fatal stops caught and the options,
// configuration and services reset before and after.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "core/config.h"
#include "core/options.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/tempdir.h"
#include "tests/fileutil.h"

// The variables the program reads: cleared while the guard lives, then put
// back as they were.
struct envguard {
  static constexpr const char* names[] = {"HOME",      "VYR2_DATA", "VYR2_SAVE", "TMP",     "TEMP",
                                          "VYR2_TEMP", "VYR2_MAPS", "VYR2_MODS", "DISPLAY", "SDL_VIDEODRIVER"};
  std::map<std::string, std::string> saved;
  envguard() {
    for (const char* n : names) {
      if (const char* v = getenv(n)) saved[n] = v;
      unsetenv(n);
    }
  }
  ~envguard() {
    for (const char* n : names) unsetenv(n);
    for (auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
  }
};

class ScratchEnvTest : public testing::Test {
 protected:
  char dir[64] = "/tmp/vyr2_env_XXXXXX";
  char oldcwd[4096];
  envguard env;

  void SetUp() override {
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_NE(getcwd(oldcwd, sizeof oldcwd), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    setenv("HOME", dir, 1);
    setenv("VYR2_SAVE", path("save").c_str(), 1);
    setenv("VYR2_DATA", path("data").c_str(), 1);
    setenv("TMP", path("tmp").c_str(), 1);
    resetoptions();
    resetconfig();
    resetservices();
    setfatalcatch(1);
  }
  void TearDown() override {
    cleantemp();
    setfatalcatch(0);
    resetservices();
    resetoptions();
    resetconfig();
    ASSERT_EQ(chdir(oldcwd), 0);
    removetree(dir);
  }
  std::string path(const char* name) const { return std::string(dir) + "/" + name; }
  static int exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }
};
