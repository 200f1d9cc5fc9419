/*
 * Checks the message store: newmsg hands out slots, t2msg appends text to one, nbrofmsg and sctmsg
 * search by recipient, and clearmsgs empties the lot. All of them work on the global msg array and
 * highestmsg, so each test starts from resetgame or fx_build. A slot number from newmsg is what
 * t2msg needs, and a negative one means nothing was stored.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/msg.h"
#include "core/records.h"
#include "core/runtime.h"
#include "tests/fixture.h"

TEST(Msg, ClearedStoreStartsAgainAtSlotZero) {
  resetgame(1);
  for (int i = 0; i < 3; i++) t2msg(newmsg(0, 1, msg_plain, i), "old %d", i);
  ASSERT_EQ(highestmsg, 2);

  clearmsgs();
  EXPECT_EQ(highestmsg, -1);
  const int32_t n = newmsg(0, 2, msg_land, 4);
  EXPECT_EQ(n, 0);  // taken although it still held an old message
  EXPECT_EQ(msg[0].recipient, 2);
  EXPECT_EQ(msg[0].kind, msg_land);
  EXPECT_EQ(msg[0].mvalue, 4u);
  // t2msg appends, so a slot that kept "old 0" would put the new message behind it.
  EXPECT_EQ(msg[0].text[0], 0);
  EXPECT_EQ(highestmsg, 0);
}

TEST(Msg, FreeSlotBelowTheCounterIsReused) {
  resetgame(1);
  for (int i = 0; i < 4; i++) newmsg(0, 0, msg_plain, 0);
  msg[1].kind = msg_free;
  msg[1].mquality = 9;
  // The gap at 1 is filled without moving highestmsg; with no gap left, the next call takes 4.
  EXPECT_EQ(newmsg(3, 1, msg_plain, 0), 1);
  EXPECT_EQ(msg[1].sender, 3);
  EXPECT_EQ(msg[1].mquality, 0u);
  EXPECT_EQ(highestmsg, 3);
  EXPECT_EQ(newmsg(3, 1, msg_plain, 0), 4);
}

TEST(Msg, CommanderKindNeedsAnExistingCommander) {
  const fxworld w = fx_build();
  struct {
    int32_t value;
    int expected;
  } cases[] = {
      {w.hero, msg_com}, {highestcom + 1, msg_plain}, {-1, msg_plain}, {maxcoms + 5, msg_plain}};
  for (const auto& c : cases) {
    // A value that names no commander does not lose the message: it is stored as msg_plain
    // instead.
    const int32_t n = newmsg(0, 0, msg_com, c.value);
    ASSERT_GE(n, 0);
    EXPECT_EQ(msg[n].kind, c.expected) << c.value;
  }
  // The index itself was accepted above, so a range check alone would not catch this case.
  com[w.hero].unr = -1;  // a free commander slot
  EXPECT_EQ(msg[newmsg(0, 0, msg_com, w.hero)].kind, msg_plain);
}

TEST(Msg, TextStopsAt749CharactersAcrossCalls) {
  resetgame(1);
  const int32_t n = newmsg(0, 0, msg_plain, 0);
  const std::string a(400, 'a'), b(400, 'b'), c(400, 'c');
  t2msg(n, "%s", a.c_str());
  EXPECT_EQ(std::strlen(msg[n].text), 400u);
  t2msg(n, "%s", b.c_str());
  t2msg(n, "%s", c.c_str());
  // 400 + 349 = 749: the second call is cut short and the third adds nothing.
  EXPECT_EQ(std::string(msg[n].text), a + std::string(349, 'b'));
}

TEST(Msg, FormatsArgumentsAndKeepsOutsideTextAsData) {
  resetgame(1);
  const int32_t n = newmsg(0, 0, msg_plain, 0);
  t2msg(n, "%s has %d men.", "Hald", 12);
  t2msg(n, "%s", " 100%s sure");
  EXPECT_STREQ(msg[n].text, "Hald has 12 men. 100%s sure");
}

TEST(Msg, The701stMessageIsLostWithAWarning) {
  resetgame(1);
  // i % 17 keeps the recipients within 0..16, the range newmsg accepts.
  for (int i = 0; i < maxmsgs; i++) ASSERT_EQ(newmsg(0, i % 17, msg_plain, 0), i);
  dbglevel = 1;
  clearlog();
  const int32_t n = newmsg(0, 0, msg_plain, 0);
  dbglevel = 0;
  EXPECT_EQ(n, -1);
  EXPECT_EQ(highestmsg, maxmsgs - 1);
  EXPECT_NE(fx_readlog().find("*** Warning,  out of messages\n"), std::string::npos);
  clearlog();
  t2msg(n, "lost");  // does nothing
}

TEST(Msg, BadRecipientsStoreNothing) {
  resetgame(1);
  newmsg(0, 0, msg_plain, 0);
  for (int32_t r : {-1, 17, 25, 200}) {
    EXPECT_EQ(newmsg(0, r, msg_plain, 0), -1) << r;
    EXPECT_EQ(highestmsg, 0);
    EXPECT_EQ(msg[1].kind, msg_free);
  }
  EXPECT_EQ(newmsg(0, 16, msg_plain, 0), 1);
}

TEST(Msg, BadCallsAreFatal) {
  resetgame(1);
  const int32_t n = newmsg(0, 0, msg_plain, 0);
  const std::string longformat(5000, 'x');
  const std::string okformat(4999, 'x');
  setfatalcatch(1);
  EXPECT_EQ(fx_fatalmessage([] { t2msg(maxmsgs, "x"); }), "t2msg: bad msgnbr");
  // 5000 characters are too many for a format, 4999 pass and are then cut to 749 when stored.
  EXPECT_EQ(fx_fatalmessage([&] { t2msg(n, longformat.c_str(), 0); }), "t2msg: str too long");
  EXPECT_EQ(fx_fatalmessage([] { nbrofmsg(-1); }), "nbrofmsg: bad pl");
  EXPECT_EQ(fx_fatalmessage([] { nbrofmsg(27); }), "nbrofmsg: bad pl");
  EXPECT_EQ(fx_fatalmessage([] { sctmsg(27, 0); }), "sctmsg: bad pl");
  EXPECT_NO_THROW(t2msg(n, okformat.c_str(), 0));
  EXPECT_EQ(std::strlen(msg[n].text), 749u);
  // The upper bound here is 26, not the 16 that limits recipients in newmsg.
  EXPECT_NO_THROW(nbrofmsg(26));
  EXPECT_NO_THROW(sctmsg(0, 0));
  setfatalcatch(0);
}

TEST(Msg, CountsAndScoutReports) {
  resetgame(1);
  newmsg(0, 3, msg_plain, 0);
  newmsg(0, 3, msg_land, 7);
  newmsg(0, 3, msg_battle, 12345);
  const int32_t scout = newmsg(0, 3, msg_scout, 7);
  newmsg(0, 3, msg_other, 0);
  newmsg(0, 4, msg_scout, 9);
  newmsg(0, 4, msg_plain, 0);
  const int32_t gone = newmsg(0, 3, msg_plain, 0);
  msg[gone].kind = msg_free;

  // Nation 3 has five live messages and counts 3, nation 4 has two and counts 1: some kinds are
  // left out.
  EXPECT_EQ(nbrofmsg(3), 3);
  EXPECT_EQ(nbrofmsg(4), 1);
  EXPECT_EQ(nbrofmsg(5), 0);
  EXPECT_EQ(sctmsg(3, 7), scout);
  // Recipient and land must both match: the report on 9 is nation 4's, the one on 7 nation 3's.
  EXPECT_EQ(sctmsg(3, 9), -1);
  EXPECT_EQ(sctmsg(4, 7), -1);
  clearmsgs();
  EXPECT_EQ(nbrofmsg(3), 0);
  EXPECT_EQ(sctmsg(3, 7), -1);
}
