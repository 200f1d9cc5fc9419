// Helpers for tests that work with files in a directory of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/gamefile.h"
#include "core/records.h"
#include "core/runtime.h"
#include "tests/fileutil.h"
#include "tests/fixture.h"

// Writes the file anew with exactly these bytes.
inline void spit(const std::string& path, const std::vector<unsigned char>& v) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!v.empty()) fwrite(v.data(), 1, v.size(), f);
  fclose(f);
}

// The message of the fatal stop that f makes, or "(no fatal stop)".
inline std::string fatalof(const std::function<void()>& f) {
  try {
    f();
  } catch (const fatal_stop& e) {
    return e.what();
  }
  return "(no fatal stop)";
}

// The fixture world, current file version, no game flags, in a fresh
// directory under /tmp named after stem. savepath and temppath point at it
// and fatal stops are caught until TearDown puts the old paths back and
// removes the directory.
class GameDirTest : public ::testing::Test {
 protected:
  explicit GameDirTest(const char* stem) : stem_(stem) {}
  std::string dir;
  fxworld w{};
  void SetUp() override {
    std::string tmpl = "/tmp/" + stem_ + "_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    strcpy(oldsave_, savepath);
    strcpy(oldtemp_, temppath);
    snprintf(savepath, pathlen, "%s", dir.c_str());
    snprintf(temppath, pathlen, "%s", dir.c_str());
    setfatalcatch(1);
    w = fx_build();
    gameinfo.gflags = 0;  // a reset keeps it; earlier tests may have set it
    fileversion = gamefileversion;
  }
  void TearDown() override {
    setfatalcatch(0);
    strcpy(savepath, oldsave_);
    strcpy(temppath, oldtemp_);
    if (!removetree(dir)) ADD_FAILURE() << "cleanup";
  }

 private:
  std::string stem_;
  char oldsave_[pathlen], oldtemp_[pathlen];
};
