/*
 * Writes battle replays and forces files into a scratch game directory, wipes the game in memory
 * and reads them back, so that what is checked can only come from the file. A replay is read in a
 * fixed order: findvcr places the file behind the wanted marker, readvcr restores the battle,
 * readchecksums fills btlchecks, and readvcrextra takes the turn and hall of fame. Damaged and
 * shortened copies check that each stage refuses bad input. The rest covers the numbering of
 * replay files and their removal.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/capacity.h"
#include "core/config.h"
#include "core/gamefile.h"
#include "core/queries.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/turnfiles.h"
#include "tests/fixture.h"
#include "tests/hostilefiles.h"
#include "tests/scratchfile.h"
#include "tests/testutil.h"

namespace {

class Replay : public GameDirTest {
 protected:
  Replay() : GameDirTest("replay") {}
  void SetUp() override {
    GameDirTest::SetUp();
    // An ASSERT in the base SetUp only returns from that function, so its failure has to be asked
    // for here.
    if (HasFatalFailure()) return;
    // The array is global and its first zero ends the count, so values left by an earlier test
    // would be written into this one's replays.
    memset(btlchecks, 0, sizeof btlchecks);
  }
  std::string vcr(int p, int n) { return dir + "/" + std::to_string(p) + "_" + std::to_string(n) + ".vcr"; }
  bool exists(const std::string& p) {
    FILE* f = fopen(p.c_str(), "rb");
    if (f) fclose(f);
    return f != nullptr;
  }
  // A finished replay of a battle in land lnr between nations 0 and 1.
  void fight(int p, int lnr, int defender, int attacker, int checks) {
    FILE* f = crvcr(p, lnr, defender, attacker, 1, 4242, 0, 1, 8);
    ASSERT_NE(f, nullptr);
    // Values from 1000 up are never zero, which would end the count early, and each tells its own
    // position.
    for (int i = 0; i < checks; i++) btlchecks[i] = 1000 + i;
    writechecksums(f);
    // The replay gets its real name on closing; until then exists() does not find it.
    closegamefile(f, 0);
  }
};

TEST_F(Replay, WriteFindReadWithChecksums) {
  fight(0, 2, 1, 0, 5);
  fight(0, 4, 25, 0, 0);
  EXPECT_TRUE(exists(vcr(0, 0)));
  EXPECT_TRUE(exists(vcr(0, 1)));

  // Taken before the reset. The replay may hold fewer units than the world did, hence the "at
  // most" below.
  int before = highestunit;
  resetgame(1);
  FILE* f = fopen(vcr(0, 0).c_str(), "rb");
  ASSERT_EQ(findvcr(0, f), 1);
  vcrparams vp{};
  ASSERT_EQ(readvcr(&vp, 1, f), 1) << readfail;
  EXPECT_EQ(vp.land, 2);
  EXPECT_EQ(vp.defender, 1);
  EXPECT_EQ(vp.attacker, 0);
  EXPECT_EQ(vp.seed, 4242);
  EXPECT_EQ(vp.laststanddef, 1);
  EXPECT_EQ(vp.eighth, 8);
  EXPECT_STREQ(land[2].name, "Barrow Fen");
  EXPECT_STREQ(land[1].name, "Ashford");  // the attacker's capital
  EXPECT_EQ(land[3].name[0], 0);          // not a capital of the two
  EXPECT_EQ(highestland, -1);             // lands do not move the counter
  EXPECT_STREQ(kingdom[1].godname, "The Moon Wife");
  EXPECT_EQ(kingdom[2].nation, -1);
  EXPECT_LE(highestunit, before);
  // Commander and unit point at each other, and both links must survive the reading.
  EXPECT_EQ(unit[com[w.hero].unr].cnr, w.hero);
  EXPECT_EQ(readchecksums(f), 5);
  EXPECT_EQ(btlchecks[4], 1004);
  EXPECT_EQ(btlchecks[5], 0);
  fclose(f);

  // The battle against the independents (capital -1) holds one land.
  f = fopen(vcr(0, 1).c_str(), "rb");
  ASSERT_EQ(findvcr(0, f), 1);
  int32_t l, d, a;
  ASSERT_EQ(readvcrheader(&l, &d, &a, f), 1);
  EXPECT_EQ(l, 4);
  EXPECT_EQ(d, 25);
  fclose(f);
}

TEST_F(Replay, CapitalBattleWritesTheCapitalTwice) {
  // Land 2 is nation 1's capital as well as the battlefield. With nation 0's capital that makes
  // three land records, the count the log line below must show.
  FILE* f = crvcr(1, 2, 1, 0, 0, 1, 0, 0, 0);
  closegamefile(f, 0);
  f = fopen(vcr(1, 0).c_str(), "rb");
  ASSERT_EQ(findvcr(0, f), 1);
  dbglevel = 1;
  // An old log could already hold the line searched for.
  remove("log.txt");
  vcrparams vp{};
  ASSERT_EQ(readvcr(&vp, 0, f), 1);
  dbglevel = 0;
  EXPECT_NE(fx_readlog().find("lands 3 "), std::string::npos);
  fclose(f);
  // Without checksums yet.
  f = fopen(vcr(1, 0).c_str(), "rb");
  findvcr(0, f);
  ASSERT_EQ(readvcr(&vp, 1, f), 1);
  // A leftover value, to show that readchecksums clears the array even when it finds no block and
  // returns -1.
  btlchecks[0] = 5;
  EXPECT_EQ(readchecksums(f), -1);
  for (int32_t c : btlchecks) EXPECT_EQ(c, 0);
  fclose(f);
}

TEST_F(Replay, ChecksumCountStopsAtTheFirstZero) {
  FILE* f = crvcr(0, 2, 1, 0, 0, 1, 0, 0, 0);
  // btlchecks[0] stays 0 from SetUp, so the count is 0 and the two nines are not stored.
  btlchecks[1] = 9;
  btlchecks[2] = 9;
  writechecksums(f);
  closegamefile(f, 0);
  f = fopen(vcr(0, 0).c_str(), "rb");
  findvcr(0, f);
  vcrparams vp{};
  ASSERT_EQ(readvcr(&vp, 1, f), 1);
  EXPECT_EQ(readchecksums(f), 0);
  EXPECT_EQ(btlchecks[1], 0);
  fclose(f);

  // No zero anywhere, so the count has to end with the array, at 75.
  for (int i = 0; i < maxbtlchecks; i++) btlchecks[i] = i + 1;
  f = crvcr(0, 2, 1, 0, 0, 1, 0, 0, 0);
  writechecksums(f);
  closegamefile(f, 0);
  f = fopen(vcr(0, 1).c_str(), "rb");
  findvcr(0, f);
  ASSERT_EQ(readvcr(&vp, 1, f), 1);
  EXPECT_EQ(readchecksums(f), 75);
  EXPECT_EQ(btlchecks[74], 75);
  fclose(f);
}

TEST_F(Replay, ReplaysInsideATurnFile) {
  fight(0, 2, 1, 0, 3);
  fight(0, 5, 1, 0, 4);
  // Body bytes that spell a marker must not count (statistics are raw u16).
  const char fake[] = "_vcr_VCR";
  // Packs two characters into each word, low byte first: "_v" becomes 0x765f and lands in the file
  // as 5f 76. Four words spell the eight characters.
  for (int i = 0; i < 4; i++)
    endstats.series[0][0][i] = (uint16_t)((unsigned char)fake[2 * i] | ((unsigned char)fake[2 * i + 1] << 8));
  FILE* f = createfileheader("g", 1, 1, 1, 0, "", 0);
  putturndata(0, f);
  closegamefile(f, 1);
  resetgame(1);
  int turn;
  char pass[passlen];
  f = readfileheader("g", 0, -1, 1, 0, &turn, pass);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(getturndata(0, f), 1) << readfail;
  // Set by getturndata: where the turn's body ends and the search for replays may begin.
  long body = turnbodyend;

  for (int n = 0; n < 2; n++) {
    // findvcr counts markers from the current position, so each search has to start again at the
    // body's end.
    fseek(f, body, SEEK_SET);
    ASSERT_EQ(findvcr(n, f), 1) << n;
    vcrparams vp{};
    ASSERT_EQ(readvcr(&vp, 1, f), 1) << readfail;
    EXPECT_EQ(vp.land, n == 0 ? 2 : 5);
    EXPECT_EQ(readchecksums(f), 3 + n);
  }
  fseek(f, body, SEEK_SET);
  EXPECT_EQ(findvcr(2, f), 0);
  // From the header on, the body's bytes would have shifted the count.
  fseek(f, 0, SEEK_SET);
  ASSERT_EQ(findvcr(0, f), 1);
  // The hit lies inside the body: the planted marker was taken for replay 0.
  EXPECT_LT(ftell(f), body);
  fclose(f);
}

TEST_F(Replay, DamagedReplaysAreRefused) {
  fight(0, 2, 1, 0, 2);
  const bytes v = slurp(vcr(0, 0));
  auto run = [&](const bytes& b) {
    // -9 stands for a step not reached: no marker found, or no checksums read because readvcr
    // failed.
    int32_t k = -9;
    int r = readfrom(b, [&](FILE* g) {
      vcrparams vp{};
      int got = findvcr(0, g) ? readvcr(&vp, 1, g) : -9;
      if (got == 1) k = readchecksums(g);
      return got;
    });
    return std::make_pair(r, k);
  };
  EXPECT_EQ(run(v), std::make_pair(1, 2));
  // Behind the checksums come 13 bytes and two for each place in the hall of fame. Cuts in there
  // would leave the checksums whole, so the loop stops before them.
  const size_t extra = 13 + 2 * gameinfo.hofsize, checkend = v.size() - extra;
  // Starts behind the eight marker bytes and goes in steps of 13, then byte by byte over about the
  // last 40, where the checksum block lies.
  for (size_t n = 8; n < checkend; n += (n + 40 < checkend ? 13 : 1)) {
    auto r = run(bytes(v.begin(), v.begin() + n));
    EXPECT_TRUE(r.first == 0 || r.second < 0) << n;
  }
  bytes bad = v;
  bad[5] = 'X';  // "_vcr_XCR"
  EXPECT_EQ(run(bad).first, -9);
  bad = v;
  bad[checkend - 1] ^= 1;  // the closing word of the checksum block
  // -2 tells a damaged block from a missing one, which gives -1.
  EXPECT_EQ(run(bad), std::make_pair(1, -2));
  for (int32_t x : btlchecks) EXPECT_EQ(x, 0);
}

// The turn and the hall of fame follow the checksums; a replay without them
// (or with a damaged block) reads as before and changes nothing.
TEST_F(Replay, TurnAndHallOfFameAfterTheChecksums) {
  const int32_t keepturn = turnnbr;
  const uint8_t keepsize = gameinfo.hofsize;
  turnnbr = 14;
  gameinfo.hofsize = 6;
  for (int i = 0; i < maxhof; i++) hof[i] = static_cast<int16_t>(i < 6 ? 10 + i : -1);
  hof[7] = 99;  // beyond the size: not stored
  fight(0, 2, 1, 0, 3);
  // Other values than those written, so 14 and 6 below must come from the file.
  turnnbr = 20;
  gameinfo.hofsize = 5;
  for (int16_t& h : hof) h = -1;
  const bytes v = slurp(vcr(0, 0));
  const size_t extra = 13 + 2 * 6, checkend = v.size() - extra;
  auto read = [&](const bytes& b, vcrextra* x, long* left) {
    return readfrom(b, [&](FILE* g) {
      vcrparams vp{};
      // Each step starts where the one before it stopped; -1 keeps a failure here apart from
      // readvcrextra's own 0.
      if (!findvcr(0, g) || readvcr(&vp, 1, g) != 1 || readchecksums(g) != 3) return -1;
      const long at = ftell(g);
      const int r = readvcrextra(g, x);
      *left = ftell(g) - at;
      return r;
    });
  };
  vcrextra x;
  long moved = 0;
  ASSERT_EQ(read(v, &x, &moved), 1);
  // 13 + 2 * 6 = 25 bytes.
  EXPECT_EQ(moved, static_cast<long>(extra));
  EXPECT_EQ(x.turn, 14);
  EXPECT_EQ(x.hofsize, 6);
  EXPECT_EQ(x.hof[5], 15);
  EXPECT_EQ(x.hof[6], -1);
  EXPECT_EQ(x.hof[7], -1);

  // Puts the replay's turn and hall in place and returns the former ones; handing those back
  // undoes it.
  const vcrextra before = usevcrextra(x);
  EXPECT_EQ(turnnbr, 14);
  EXPECT_EQ(inhalloffame(15), 1);
  usevcrextra(before);
  EXPECT_EQ(turnnbr, 20);
  EXPECT_EQ(gameinfo.hofsize, 5);
  EXPECT_EQ(inhalloffame(15), 0);

  // An old replay, a cut block and a block with a wrong closing word.
  bytes cut(v.begin(), v.begin() + static_cast<long>(v.size()) - 3), wrong = v;
  wrong.back() ^= 1;
  for (const bytes& b : {bytes(v.begin(), v.begin() + static_cast<long>(checkend)), cut, wrong}) {
    ASSERT_EQ(read(b, &x, &moved), 0);
    EXPECT_EQ(x.present, 0);
    // A refused block leaves the file position where it was.
    EXPECT_EQ(moved, 0);
    usevcrextra(x);
    EXPECT_EQ(turnnbr, 20);
  }
  turnnbr = keepturn;
  gameinfo.hofsize = keepsize;
}

TEST_F(Replay, NamesAndDeletion) {
  EXPECT_THROW(crvcr(17, 1, 0, 1, 0, 0, 0, 0, 0), fatal_stop);
  EXPECT_THROW(crvcr(-1, 1, 0, 1, 0, 0, 0, 0, 0), fatal_stop);
  fight(3, 1, 0, 1, 0);
  fight(3, 1, 0, 1, 0);
  // 16 is the highest number accepted; 17 stops above.
  fight(16, 1, 0, 1, 0);
  remove(vcr(3, 0).c_str());
  fight(3, 1, 0, 1, 0);  // the lowest free number is taken again
  EXPECT_TRUE(exists(vcr(3, 0)));
  EXPECT_FALSE(exists(vcr(3, 2)));
  deletevcrs();
  EXPECT_FALSE(exists(vcr(3, 0)));
  EXPECT_FALSE(exists(vcr(3, 1)));
  EXPECT_FALSE(exists(vcr(16, 0)));
}

TEST_F(Replay, ForcesFileParksEverythingOutsideTheBattle) {
  int fallenunit = com[w.fallen].unr;
  ASSERT_EQ(unit[fallenunit].lnr, 2);
  FILE* f = tmpfile();
  sf(1, f);  // the battle is in land 1
  // Where each unit stood, kept because resetgame wipes it.
  std::vector<int16_t> lnr(highestunit + 1);
  for (int i = 0; i <= highestunit; i++) lnr[i] = unit[i].lnr;
  int top = highestunit, topc = highestcom;
  resetgame(1);
  rewind(f);
  ASSERT_EQ(loadfor(f), 1) << readfail;
  fclose(f);
  EXPECT_EQ(highestunit, top);
  EXPECT_EQ(highestcom, topc);
  for (int i = 0; i <= top; i++) {
    // Units in the battle's land are not in the file, so their slots stay empty after the reset.
    if (lnr[i] == 1) {
      EXPECT_EQ(unit[i].owner, -1) << i;
    }
  }
  EXPECT_EQ(unit[fallenunit].hp, 0);  // dead but in the hall of fame: parked
  EXPECT_EQ(unit[fallenunit].cnr, w.fallen);
  EXPECT_LT(com[w.hero].unr, 0);  // the hero fights in land 1
  EXPECT_GE(com[w.god[1]].unr, 0);
}

TEST_F(Replay, ForcesFileLaysBackBesideSurvivors) {
  FILE* f = tmpfile();
  sf(1, f);
  // There is no reset this time: loadfor works on the live world and must not lower the counter to
  // the file's own highest unit.
  highestunit = 30000;  // a battle raised the counter
  rewind(f);
  ASSERT_EQ(loadfor(f), 1);
  EXPECT_EQ(highestunit, 30000);
  // Damage: wrong opening word, truncation, bad index.
  const bytes v = contents(f);
  ASSERT_FALSE(v.empty());
  fclose(f);
  auto run = [](const bytes& b) { return readfrom(b, loadfor); };
  bytes bad = v;
  bad[0] ^= 1;
  EXPECT_EQ(run(bad), 0);
  EXPECT_STREQ(readfail, "loadfor: bad header");
  for (size_t k = 0; k < v.size(); k += 7) EXPECT_EQ(run(bytes(v.begin(), v.begin() + k)), 0) << k;
  bad = v;
  // Low byte first, 0x7ffc is 32764.
  bad[4] = 0xfc;
  bad[5] = 0x7f;  // unit index 32764
  EXPECT_EQ(run(bad), 0);
  EXPECT_STREQ(readfail, "loadfor: bad unr");
  bad = v;
  // Hits the closing word, the last four bytes; everything before it still reads well.
  bad[v.size() - 4] ^= 1;
  EXPECT_EQ(run(bad), 0);
  EXPECT_STREQ(readfail, "readfor: bad CHECK");
}

// A replay still being written keeps its number: the next battle of the
// same nation takes the one after it. A stop while both are open leaves
// neither behind.
TEST_F(Replay, NumberBeingWrittenIsNotTakenTwice) {
  FILE* a = crvcr(2, 1, 0, 1, 0, 7, 0, 0, 0);
  FILE* b = crvcr(2, 1, 0, 1, 0, 8, 0, 0, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(exists(vcr(2, 0)));  // nothing under the real names yet
  // Closed in reverse order: the numbers were given out by crvcr, not on closing.
  closegamefile(b, 0);
  closegamefile(a, 0);
  EXPECT_TRUE(exists(vcr(2, 0)));
  EXPECT_TRUE(exists(vcr(2, 1)));

  std::set<std::string> before = entries(dir);
  a = crvcr(2, 1, 0, 1, 0, 7, 0, 0, 0);
  b = crvcr(3, 1, 0, 1, 0, 7, 0, 0, 0);
  // Each open replay already has one entry in the directory, under a passing name. fatal has to
  // remove both.
  EXPECT_EQ(entries(dir).size(), before.size() + 2);
  EXPECT_THROW(fatal("stop"), fatal_stop);
  EXPECT_EQ(entries(dir), before);
}

}  // namespace
