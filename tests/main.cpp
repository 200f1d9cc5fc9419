// The unit tests' entry point: each run of the test program works in a
// fresh directory of its own, so the log and any relative scratch name are
// never shared with another run started at the same time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fileutil.h"

// A new empty directory under the system's temporary directory; "" when
// none can be made.
static std::string privatedir() {
  std::error_code e;
  std::filesystem::path base = std::filesystem::temp_directory_path(e);
  if (e) base = "/tmp";
  std::string tmpl = (base / "vyr2tests_XXXXXX").string();
  return mkdtemp(tmpl.data()) ? tmpl : "";
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::string dir = privatedir();
  if (dir.empty() || chdir(dir.c_str()) != 0) {
    std::perror("vyr2_tests: private directory");
    return 2;
  }
  const int rc = RUN_ALL_TESTS();
  // Leave the directory before removing it; a test may have moved elsewhere.
  if (chdir("/") != 0 || !removetree(dir)) {
    std::fprintf(stderr, "vyr2_tests: cannot remove %s\n", dir.c_str());
    return rc ? rc : 1;
  }
  return rc;
}
