/*
 * Writes the fixture world out as a world file, a turn file or an orders file, reads it back and
 * compares fields and bytes. A world or turn round trip takes the bytes from written(), empties
 * the global tables with resetgame(1) and hands the bytes to the matching reader, which leaves its
 * reason for failing in readfail. Orders are different: get2hdata lays one nation's records over a
 * world that is still standing, so those tests do not reset first. All of this state is global, so
 * an expected value has to come from w or be saved before the tables are reset or changed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/gamefile.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/turnfiles.h"
#include "tests/fixture.h"
#include "tests/scratchfile.h"
#include "tests/testutil.h"

namespace {

class TurnFiles : public GameDirTest {
 protected:
  TurnFiles() : GameDirTest("turnfiles") {}
  void SetUp() override {
    GameDirTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the lines below would go on with a half-built world.
    if (HasFatalFailure()) return;
    snprintf(global_mappic, mappiclen, "%s", "ringworld.tga");
    mapimgscale = 1.5;
    snprintf(passwords[1], passlen, "%s", "brask");
  }
};

TEST_F(TurnFiles, WorldRoundTripIsByteIdentical) {
  bytes first = written(putfather);
  resetgame(1);
  // Cleared by hand so that the name checked below can only have come from the file.
  global_mappic[0] = 0;
  ASSERT_EQ(readfrom(first, getfather), 1) << readfail;
  EXPECT_STREQ(global_mappic, "ringworld.tga");
  EXPECT_DOUBLE_EQ(mapimgscale, 1.5);
  EXPECT_STREQ(passwords[1], "brask");
  EXPECT_EQ(hof[0], w.fallen);
  EXPECT_EQ(unit[com[w.hero].unr].cnr, w.hero);
  EXPECT_EQ(endstats.laststatturn, w.statturns - 1);
  // Writing the world again compares every field the file holds, including those without an
  // expectation of their own above.
  EXPECT_EQ(written(putfather), first);
}

TEST_F(TurnFiles, WorldHallOfFameFollowsItsSize) {
  gameinfo.hofsize = 10;
  bytes ten = written(putfather);
  gameinfo.hofsize = 5;
  bytes five = written(putfather);
  // Five entries fewer save 10 bytes, so an entry takes 2 bytes. Going from 5 to 0 saves another
  // 10, which shows that size 0 writes no entries at all.
  EXPECT_EQ(ten.size(), five.size() + 10);
  gameinfo.hofsize = 0;
  EXPECT_EQ(written(putfather).size(), five.size() - 10);
}

TEST_F(TurnFiles, DamagedWorldFilesFailAndNameTheReason) {
  bytes whole = written(putfather);
  // Every prefix at a coarse step, and every one of the last 64.
  for (size_t n = 0; n < whole.size(); n += (n + 64 < whole.size() ? 97 : 1)) {
    bytes cut(whole.begin(), whole.begin() + n);
    resetgame(1);
    EXPECT_EQ(readfrom(cut, getfather), 0) << "prefix " << n;
    EXPECT_NE(readfail[0], 0) << "prefix " << n;
  }
  bytes badcheck = whole;
  // A single bit in the last byte is flipped, so every record before it still reads well and only
  // the closing comparison can fail.
  badcheck[badcheck.size() - 1] ^= 1;
  EXPECT_EQ(readfrom(badcheck, getfather), 0);
  EXPECT_STREQ(readfail, "getfather: bad CHECK");
}

TEST_F(TurnFiles, WorldFileWithHeader) {
  strcpy(masterpass, "overlord");
  FILE* f = createfileheader("g", 4711, 12, 1, -1, "", 0);
  putfather(f);
  closegamefile(f, 0);
  resetgame(1);
  int turn = -1;
  char pass[passlen];
  // The writer was given turn 12 and the reader is given -1 in its place, which accepts the file
  // and hands 12 back through turn.
  f = readfileheader("g", 4711, -1, 1, -1, &turn, pass);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(turn, 12);
  EXPECT_STREQ(filemasterpass, "overlord");
  // The header reader leaves the stream at the start of the body, so getfather must follow it on
  // the same handle.
  EXPECT_EQ(getfather(f), 1) << readfail;
  fclose(f);
  EXPECT_EQ(kingdom[1].capital, w.capital[1]);
}

// The units of a turn body, read back into a reset world.
std::vector<int> unitsread() {
  std::vector<int> v;
  // Either field is enough to count a slot as filled, because the fallen commander's unit is
  // stored with 0 hit points. The rising order lets the result be compared directly with a list
  // built the same way.
  for (int i = 0; i <= highestunit; i++)
    if (unit[i].type != 0 || unit[i].hp != 0) v.push_back(i);
  return v;
}

TEST_F(TurnFiles, TurnBodyHoldsOnlyWhatTheNationMaySee) {
  // Worldwide state the rule must leave out: nation 1's living units.
  std::vector<int> mine, theirs;
  for (int i = 0; i <= highestunit; i++) {
    const unit_t& u = unit[i];
    int hofc = u.cnr == w.fallen;
    // Being nation 0's is not enough: a dead unit of its own goes to theirs, while the fallen
    // commander's unit goes to mine whoever owns it and whatever its hit points.
    bool in = (u.owner == 0 || u.home == home_merc || hofc) && (u.hp >= 1 || hofc);
    (in ? mine : theirs).push_back(i);
  }
  bytes body = written([](FILE* f) { putturndata(0, f); });
  resetgame(1);
  ASSERT_EQ(readfrom(body, [](FILE* f) { return getturndata(0, f); }), 1) << readfail;
  EXPECT_EQ(unitsread(), mine);
  for (int i : theirs) EXPECT_EQ(unit[i].owner, -1) << i;
  // The dead hall-of-fame commander and its dead unit are there.
  EXPECT_EQ(com[w.fallen].unr >= 0, true);
  EXPECT_EQ(unit[com[w.fallen].unr].hp, 0);
  EXPECT_EQ(unit[com[w.fallen].unr].cnr, w.fallen);
  // The mercenary band's commander and its units; not nation 1's god.
  EXPECT_GE(com[w.mercenary].unr, 0);
  EXPECT_LT(com[w.god[1]].unr, 0);
  EXPECT_GE(com[w.god[0]].unr, 0);
  // Only nation 0's messages and spellbook.
  EXPECT_EQ(msg[w.msgs[0]].recipient, 0);
  EXPECT_EQ(msg[w.msgs[1]].kind, msg_free);
  EXPECT_EQ(spellbook[0][0], 1);
  EXPECT_EQ(spellbook[1][0], -1);
  EXPECT_EQ(endstats.laststatturn, w.statturns - 1);
  EXPECT_EQ(merc[w.mercband].mcnr, w.mercenary);
  EXPECT_EQ(ench[w.ench].espell, 12);
  // The reader records where the body stopped. No replays were appended here, so that is the end
  // of the data.
  EXPECT_EQ(turnbodyend, (long)body.size());
  // What was read is written again unchanged.
  EXPECT_EQ(written([](FILE* f) { putturndata(0, f); }), body);
}

TEST_F(TurnFiles, TurnBodyByController) {
  struct {
    int ctl;
    bool body;
  } cases[] = {{ctl_human, true}, {ctl_computer, true}, {ctl_eliminatednow, true},
               {ctl_none, false}, {ctl_eliminated, false}, {ctl_closed, false}};
  // A nation without a body must yield no bytes at all, not an empty frame. Only ctl_eliminatednow
  // differs from ctl_eliminated here: it still gets its body.
  for (auto& c : cases) {
    kingdom[1].controller = (int16_t)c.ctl;
    EXPECT_EQ(written([](FILE* f) { putturndata(1, f); }).empty(), !c.body) << c.ctl;
  }
}

TEST_F(TurnFiles, StatisticsOnlyWhenTheGameShowsThem) {
  gameinfo.gflags = gf_nographs;
  bytes body = written([](FILE* f) { putturndata(0, f); });
  resetgame(1);
  // A value other than -1 is planted after the reset, so the -1 below must have been set by the
  // reader.
  endstats.laststatturn = 5;
  ASSERT_EQ(readfrom(body, [](FILE* f) { return getturndata(0, f); }), 1);
  EXPECT_EQ(endstats.laststatturn, -1);
}

TEST_F(TurnFiles, TurnFileWithChecksumAndReplays) {
  // Three replay files of nation 0 and one of nation 1 in the temporary directory.
  for (int n = 0; n < 3; n++) {
    std::string p = dir + "/0_" + std::to_string(n) + ".vcr";
    FILE* f = fopen(p.c_str(), "wb");
    // The number in each file's text makes the tail check below prove the order of the replays as
    // well as their presence.
    fprintf(f, "_vcr_VCR%d", n);
    fclose(f);
  }
  FILE* g = fopen((dir + "/1_0.vcr").c_str(), "wb");
  fputs("_vcr_VCRother", g);
  fclose(g);
  FILE* f = createfileheader("g", 5, 3, 1, 0, "", 0);
  putturndata(0, f);
  closegamefile(f, 1);
  std::string path = dir + "/g/abysia.trn";
  EXPECT_EQ(checkcrc(path.c_str()), 1);
  bytes v = slurp(path);
  // The last 2 bytes are the checksum. Before them stand three replays of 9 characters each, which
  // makes 27.
  std::string tail(v.end() - 2 - 27, v.end() - 2);
  EXPECT_EQ(tail, "_vcr_VCR0_vcr_VCR1_vcr_VCR2");

  resetgame(1);
  int turn;
  char pass[passlen];
  f = readfileheader("g", 5, 3, 1, 0, &turn, pass);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(getturndata(0, f), 1) << readfail;
  // The reader stops at the end of the body and leaves the replays unread.
  EXPECT_EQ(ftell(f), turnbodyend);
  fclose(f);
}

// Every name the replay writer gives (0..998) is appended; 999 is never given.
TEST_F(TurnFiles, EveryReplayNameIsAppended) {
  for (int n = 0; n <= 999; n++) {
    std::string p = dir + "/0_" + std::to_string(n) + ".vcr";
    FILE* f = fopen(p.c_str(), "wb");
    fputc('R', f);
    fclose(f);
  }
  bytes body = written([](FILE* f) { putturndata(0, f); });
  // The files must be gone before the second write, so that the two sizes differ by the replays
  // alone: 999 files of one byte each.
  for (int n = 0; n <= 999; n++) remove((dir + "/0_" + std::to_string(n) + ".vcr").c_str());
  bytes bare = written([](FILE* f) { putturndata(0, f); });
  EXPECT_EQ(body.size(), bare.size() + 999);
}

TEST_F(TurnFiles, DamagedTurnBodiesAreRefused) {
  bytes body = written([](FILE* f) { putturndata(0, f); });
  for (size_t n = 0; n < body.size(); n += (n + 64 < body.size() ? 89 : 1)) {
    bytes cut(body.begin(), body.begin() + n);
    resetgame(1);
    EXPECT_EQ(readfrom(cut, [](FILE* f) { return getturndata(0, f); }), 0) << n;
  }
  // The first land index raised to 500.
  bytes v = body;
  // The parts add up to offset 44. The assertion below stops the test if a change of layout puts
  // something other than a zero byte there.
  size_t first = 12 + 6 + 4 + 2 + 14 + 6;  // settings, map name, scale
  ASSERT_EQ(v[first], 0);
  // Low byte first: 0xf4 is 244, and 0x01 in the next byte adds 256, which gives 500.
  v[first] = 0xf4;
  v[first + 1] = 0x01;
  resetgame(1);
  EXPECT_EQ(readfrom(v, [](FILE* f) { return getturndata(0, f); }), 0);
  EXPECT_STREQ(readfail, "gettrndta: bad lnr");
}

TEST_F(TurnFiles, OrdersFileRestoresThatNationsRecords) {
  int32_t crc = create2hfile(0, "g", 7, 99);
  std::string path = dir + "/g/abysia.2h";
  EXPECT_EQ(checkcrc(path.c_str()), 1);
  bytes v = slurp(path);
  // The checksum returned by create2hfile is also the last two bytes of the file, low byte first.
  EXPECT_EQ(v[v.size() - 2] | (v[v.size() - 1] << 8), crc);

  // The world moves on; the orders file brings nation 0's records back.
  int myunit = com[w.hero].unr;
  int theirunit = com[w.god[1]].unr;
  bytes before = written(putfather);
  const int32_t gold = kingdom[0].gold;
  const int16_t xp = unit[myunit].xp, spell0 = spellbook[0][0];
  const int8_t ordercode = com[w.hero].ordercode;
  const std::string landname = land[4].name;
  // These guards make sure each planted value differs from the original. If one were equal, the
  // checks after the read would pass without anything having been restored.
  ASSERT_NE(gold, 1);
  ASSERT_NE(xp, 999);
  ASSERT_NE(ordercode, 33);
  ASSERT_NE(spell0, 5);
  kingdom[0].gold = 1;
  unit[myunit].xp = 999;
  com[w.hero].ordercode = 33;
  snprintf(land[4].name, namelen, "%s", "Renamed");
  spellbook[0][0] = 5;
  pmsg[0][2].precipient = 1;
  pmsg[0][2].pkind = 0;
  snprintf(pmsg[0][2].ptext, msgtextlen, "%s", "hello");
  bytes changed = written(putfather);
  ASSERT_NE(changed, before);  // the world file shows nation 0's changes
  // Other nations' changes stay.
  kingdom[1].gold = 4242;
  unit[theirunit].xp = 77;

  int turn;
  char pass[passlen];
  // The 7 and 99 given to create2hfile are passed here in the opposite order.
  FILE* f = readfileheader("g", 99, 7, 0, 0, &turn, pass);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(get2hdata(0, f), 1) << readfail;
  fclose(f);
  EXPECT_EQ(kingdom[1].gold, 4242);
  EXPECT_EQ(unit[theirunit].xp, 77);
  // Each of nation 0's changes is undone.
  EXPECT_EQ(kingdom[0].gold, gold);
  EXPECT_EQ(unit[myunit].xp, xp);
  EXPECT_EQ(com[w.hero].ordercode, ordercode);
  EXPECT_EQ(land[4].name, landname);
  EXPECT_EQ(spellbook[0][0], spell0);
  // Nation 1's two fields go back to their fixture values, so that the whole world can be compared
  // with the bytes taken before the changes.
  kingdom[1].gold = 600;
  unit[theirunit].xp = 0;
  bytes restored = written(putfather);
  EXPECT_NE(restored, changed);
  // A letter slot the orders file did not list keeps what it held.
  EXPECT_STREQ(pmsg[0][2].ptext, "hello");
  // With the recipient at -1 the slot counts as unused, and its leftover text no longer affects
  // the world file.
  pmsg[0][2].precipient = -1;
  EXPECT_EQ(written(putfather), before);
}

TEST_F(TurnFiles, OrdersFileOfANationWithoutLand) {
  for (int l = 0; l <= highestland; l++)
    if (land[l].owner == 2) land[l].owner = indepknr;
  bytes body = written([](FILE* f) { put2hdata(2, f); });
  ASSERT_GE(body.size(), 8u);
  // Four 0xff bytes are -1 in the place of the first land index, so the land list ends at once.
  // The next four bytes are 2, low byte first.
  EXPECT_EQ(bytes(body.begin(), body.begin() + 8), (bytes{0xff, 0xff, 0xff, 0xff, 2, 0, 0, 0}));
}

TEST_F(TurnFiles, DamagedOrdersBodiesAreRefused) {
  bytes body = written([](FILE* f) { put2hdata(0, f); });
  // Every length is tried, from the empty file to one byte short.
  for (size_t n = 0; n < body.size(); n++) {
    bytes cut(body.begin(), body.begin() + n);
    EXPECT_EQ(readfrom(cut, [](FILE* f) { return get2hdata(0, f); }), 0) << n;
  }
  bytes v = body;
  v[v.size() - 4] ^= 1;
  EXPECT_EQ(readfrom(v, [](FILE* f) { return get2hdata(0, f); }), 0);
  EXPECT_STREQ(readfail, "get2hdata: bad CHECK");
  // A land index past the table.
  v = body;
  v[0] = 0xf4;
  v[1] = 0x01;
  EXPECT_EQ(readfrom(v, [](FILE* f) { return get2hdata(0, f); }), 0);
  // The index is refused as such, although the altered bytes would spoil the check too: the range
  // is tested before the end of the body is reached.
  EXPECT_STREQ(readfail, "get2hdata: bad lnr");
}

TEST_F(TurnFiles, SettingsOnly) {
  gameinfo.victoryvalue = 31;
  bytes world = written(putfather);
  bytes trn = written([](FILE* f) { putturndata(0, f); });
  gameinfo.victoryvalue = 0;
  EXPECT_EQ(readfrom(world, getfatherinfo), 1);
  EXPECT_EQ(gameinfo.victoryvalue, 31);
  // Zeroed again so that the second reader cannot pass on the value left by the first.
  gameinfo.victoryvalue = 0;
  EXPECT_EQ(readfrom(trn, getturnfileinfo), 1);
  EXPECT_EQ(gameinfo.victoryvalue, 31);
}

}  // namespace
