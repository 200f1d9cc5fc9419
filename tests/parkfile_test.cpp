// The parked forces file a hosted battle leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "battle/mapgen.h"
#include "core/config.h"
#include "core/create.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/serial.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/battles.h"
#include "tests/battlegame.h"

namespace {

constexpr int32_t open4 = 4, indep5 = 5;

class ParkFile : public BattleGameTest {
 protected:
  static int32_t army(int32_t owner, int32_t lnr, int32_t n) { return testarmy(owner, lnr, n); }

  // tmp_fl read back whole: 1 when it reads and ends at its closing check.
  static int readswhole() {
    FILE* f = fopen((std::string(temppath) + "/tmp_fl").c_str(), "rb");
    if (!f) return 0;
    const int ok = loadfor(f) && fgetc(f) == EOF;
    fclose(f);
    return ok;
  }
};

// A battle that parks fewer forces than the one before leaves a file that
// ends where its forces end.
TEST_F(ParkFile, SmallerParkingCutsTheFile) {
  army(0, open4, 5);
  army(1, open4, 5);
  const int32_t big = army(2, indep5, 300);
  ASSERT_NE(host_battle(open4, hb_field, 1, open4), 0);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].owner == 2 && unit[u].lnr == indep5 && unit[u].cnr != big) unit[u].hp = 0;
  army(0, open4, 5);
  army(1, open4, 5);
  ASSERT_NE(host_battle(open4, hb_field, 1, open4), 0);
  EXPECT_TRUE(readswhole()) << readfail;
}

}  // namespace
