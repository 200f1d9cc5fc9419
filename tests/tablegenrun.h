// Runs the content generator in tests: on the real data plus extra files of
// a scratch directory, or on a copy of the data broken in place; the
// generator's stderr is what the tests read.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

struct TablegenFixture : ::testing::Test {
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/tablegen_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
  std::string readerr() {
    std::ifstream in(dir + "/err");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs the generator on the real content plus the extra files; returns its stderr.
  std::string run(const std::string& extra, int& status, const std::string& extra2 = "") {
    std::string cmd = std::string("cd '") + VYR2_SOURCE_DIR + "' && '" + VYR2_BINARY_DIR + "/tools/tablegen' '" + dir +
                      "' $(ls data/*.txt | grep -v CMakeLists) '" + dir + "/" + extra + "'" +
                      (extra2.empty() ? "" : " '" + dir + "/" + extra2 + "'") + " 2>'" + dir + "/err'";
    status = std::system(cmd.c_str());
    return readerr();
  }
  // A copy of the content under dir/data, to be broken in place; the text of
  // data/name in it ("" when the copy failed).
  std::string readcopy(const std::string& name) {
    std::string cmd = std::string("mkdir -p '") + dir + "/data' && cp '" + VYR2_SOURCE_DIR + "'/data/*.txt '" + dir +
                      "/data/' && rm '" + dir + "/data/CMakeLists.txt'";
    if (std::system(cmd.c_str()) != 0) return "";
    std::ifstream in(dir + "/data/" + name);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // Runs the generator on the copy; returns its stderr.
  std::string runcopy(int& status) {
    std::string cmd = std::string("cd '") + dir + "' && '" + VYR2_BINARY_DIR + "/tools/tablegen' '" + dir + "' data/*.txt 2>err";
    status = std::system(cmd.c_str());
    return readerr();
  }
  // Runs the generator on the real content with data/name replaced by text.
  std::string runwith(const std::string& name, const std::string& text, int& status) {
    readcopy(name);
    std::ofstream(dir + "/data/" + name) << text;
    return runcopy(status);
  }
  std::string readsource(const std::string& name) {
    std::ifstream in(std::string(VYR2_SOURCE_DIR) + "/data/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};
