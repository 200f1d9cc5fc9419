// The numbers of the replay files: each nation's next free one, found from
// where its last search ended once the directory was emptied.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/config.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/replay.h"
#include "tests/fixture.h"
#include "tests/testutil.h"

namespace {

class ReplayNames : public GameDirTest {
 protected:
  ReplayNames() : GameDirTest("replaynames") {}
  std::string vcr(int p, int n) { return std::string(temppath) + "/" + std::to_string(p) + "_" + std::to_string(n) + ".vcr"; }
  void plant(int p, int n) {
    FILE* f = fopen(vcr(p, n).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("x", f);
    fclose(f);
  }
  // The number the next replay of p took.
  int next(int p) {
    FILE* f = crvcr(p, 1, 0, 1, 0, 7, 0, 0, 0);
    if (!f) return -1;
    const std::string target = keepstarget(f) ? keepstarget(f) : "";
    closegamefile(f, 0);
    for (int n = 0; n < 999; n++)
      if (target == vcr(p, n)) return n;
    return -2;
  }
};

// After deletevcrs the searches go on from the last number, yet take a
// planted name's next, a dropped lowest or latest number again, and start
// over in another directory.
TEST_F(ReplayNames, NextNumberAfterTheLast) {
  plant(2, 0);
  deletevcrs();
  EXPECT_EQ(next(2), 0);
  EXPECT_EQ(next(2), 1);
  EXPECT_EQ(next(5), 0);
  plant(2, 2);
  plant(2, 3);
  EXPECT_EQ(next(2), 4);
  remove(vcr(2, 4).c_str());
  EXPECT_EQ(next(2), 4);  // the latest gone
  remove(vcr(2, 0).c_str());
  EXPECT_EQ(next(2), 0);  // the lowest gone
  EXPECT_EQ(next(2), 5);

  FILE* held = crvcr(5, 1, 0, 1, 0, 7, 0, 0, 0);  // number 1, dropped unfinished
  ASSERT_NE(held, nullptr);
  abandongamefile(held);
  EXPECT_EQ(next(5), 1);

  const std::string first = temppath;
  const std::string other = first + "/other";
  ASSERT_EQ(createdir(other.c_str()), 1);
  snprintf(temppath, pathlen, "%s", other.c_str());
  EXPECT_EQ(next(2), 0);
  EXPECT_EQ(next(2), 1);
  snprintf(temppath, pathlen, "%s", first.c_str());
  EXPECT_EQ(next(2), 6);
}

}  // namespace
