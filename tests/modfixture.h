// Mod tests: a private mods directory, files written into it, and the
// enabled list applied; every table restored afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/general.h"
#include "core/runtime.h"
#include "mods/mods.h"
#include "tests/fileutil.h"

class ModTest : public testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char t[] = "/tmp/vyr2_mods_XXXXXX";
    ASSERT_NE(mkdtemp(t), nullptr);
    dir = t;
    snprintf(modpath, pathlen, "%s", dir.c_str());
    setfatalcatch(1);
    hem = -1;
    lasthem = -1;
    restoremods();
  }
  void TearDown() override {
    restoremods();
    hem = -1;
    lasthem = -1;
    setfatalcatch(0);
    removetree(dir);
  }
  // Writes a mod file; a header with its name unless the text has one.
  void write(const std::string& name, const std::string& body) {
    const std::string text = body.find("#modname") == std::string::npos ? "#modname \"" + name + "\"\n" + body : body;
    FILE* f = fopen((dir + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  // Enables exactly these files and applies them: applymods' answer.
  int apply(const std::vector<std::string>& names) {
    hem = -1;
    for (const std::string& n : names) enablemod(n.c_str());
    return applymods();
  }
  // One mod file applied alone.
  int applyone(const std::string& body) {
    write("t.vm", body);
    lasthem = -1;
    return apply({"t.vm"});
  }
  // The check's lines for these files.
  std::vector<std::string> check(const std::vector<std::string>& names, int changes = 0) {
    std::vector<std::string> out;
    checkmods(names, changes, &out);
    return out;
  }
};
