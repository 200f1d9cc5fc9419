// The host's consistency check: a sound world passes untouched, each broken
// link stops with its own message, an ownerless unit is killed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/tempdir.h"
#include "host/sanity.h"
#include "tests/fixture.h"

namespace {

// The bytes of the tables the check reads or repairs.
std::string worldbytes() {
  // Units and commanders are copied only up to their highest used index, while kingdom and merc go
  // in whole. The two marks are appended as well, so a check that moved one of them would show up
  // in the comparison.
  std::string s;
  auto add = [&s](const void* p, size_t n) { s.append(static_cast<const char*>(p), n); };
  add(unit, sizeof(unit_t) * (highestunit + 1));
  add(com, sizeof(com_t) * (highestcom + 1));
  add(kingdom, sizeof kingdom);
  add(merc, sizeof merc);
  add(&highestunit, sizeof highestunit);
  add(&highestcom, sizeof highestcom);
  return s;
}

// Gives each test a fresh world with whole guard words, debug level 0 and an empty log. The check
// method runs host_bugcheck and turns the outcome into a string, so a pass and a stop can be
// compared in the same way.
class SanityTest : public testing::Test {
 protected:
  void SetUp() override {
    w = fx_build();
    // A sound world holds 12345 in its guard words. The fixture's world builder is not relied on
    // for this, so any test that rebuilds the world sets them again.
    for (int& g : bugtrap) g = 12345;
    dbglevel = 0;
    clearlog();
  }
  void TearDown() override {
    setfatalcatch(0);
    dbglevel = 0;
    clearlog();
  }
  // The fatal message of one check at level with the debug level dbg, "" when
  // it passes. A unit dump's message box goes to standard output: kept quiet.
  std::string check(int32_t level, int dbg) {
    dbglevel = dbg;
    // The catch is on only around the run, so that a stop comes back as text from fx_fatalmessage
    // instead of ending the test program.
    setfatalcatch(1);
    testing::internal::CaptureStdout();
    const std::string m = fx_fatalmessage([&] { host_bugcheck(level); });
    // Fetching the text also ends the capture. Google Test allows one stdout capture at a time, so
    // leaving it open would break the next call.
    testing::internal::GetCapturedStdout();
    setfatalcatch(0);
    dbglevel = 0;
    return m;
  }
  fxworld w{};
};

TEST_F(SanityTest, SoundWorldPassesUnchanged) {
  const std::string before = worldbytes();
  // Nine pairs of level and debug level are run. The byte comparison after each one shows that a
  // sound world is not only accepted but also left unrepaired.
  for (int32_t level : {0, 1, bugcheck_all})
    for (int dbg : {0, 1, 2}) {
      EXPECT_EQ(check(level, dbg), "") << level << " " << dbg;
      EXPECT_EQ(worldbytes(), before) << level << " " << dbg;
    }
  // check switched the catch off on its way out, so it has to go on again for this direct call;
  // TearDown switches it off.
  setfatalcatch(1);
  EXPECT_EQ(fx_fatalmessage([] { worldcheck(); }), "");
}

TEST_F(SanityTest, EachBrokenLinkStopsWithItsMessage) {
  // One row breaks a fresh world with breakit, then runs the check at the given level and debug
  // level. The expected text is a function because some messages contain numbers known only once
  // the world is built.
  struct brokenworld {
    const char* what;
    int32_t level;
    int dbg;
    std::function<void(const fxworld&)> breakit;
    std::function<std::string(const fxworld&)> fatal;  // "" passes
  };
  // The returned function keeps a copy of the pointer, not of the text. That is enough for string
  // literals, which live as long as the program.
  auto says = [](const char* m) { return [m](const fxworld&) { return std::string(m); }; };
  const auto passes = says("");
  // highestcom is read when the function is called, after the row's world has been built, so the
  // text carries that world's own value.
  auto badking = [](int32_t k, int32_t c) {
    return "bugcheck: kingdom has bad king_cnr. kingdom " + std::to_string(k) + " king_cnr " +
           std::to_string(c) + " highestcom " + std::to_string(highestcom) + "\n";
  };
  // Squad members take the unit numbers right after the hero's. With the hero at 20 and a squad of
  // 10 they would be 21 to 30, and 31 the first soldier outside it.
  auto loose = [](const fxworld& x) { return com[x.hero].unr + x.squadsize + 1; };
  const brokenworld cases[] = {
      {"first guard word", 0, 0, [](const fxworld&) { bugtrap[0] = 0; }, says("bugtrap 1")},
      {"last guard word", 0, 0, [](const fxworld&) { bugtrap[4] = 12346; }, says("bugtrap 5")},
      {"god none", 0, 0, [](const fxworld&) { kingdom[1].king_cnr = -1; },
       [&](const fxworld&) { return badking(1, -1); }},
      {"god above highestcom", 0, 0, [](const fxworld&) { kingdom[2].king_cnr = highestcom + 1; },
       [&](const fxworld&) { return badking(2, highestcom + 1); }},
      {"independents' god", 0, 0,
       [](const fxworld&) {
         // The controller is set so that the missing god counts. The closed nation in the next row
         // has the same king_cnr of -1 and passes.
         kingdom[indepknr].controller = ctl_computer;
         kingdom[indepknr].king_cnr = -1;
       },
       [&](const fxworld&) { return badking(indepknr, -1); }},
      {"closed nation without god", bugcheck_all, 1,
       [](const fxworld&) {
         kingdom[1].controller = ctl_closed;
         kingdom[1].king_cnr = -1;
       },
       passes},
      {"god's unit above highestunit", 0, 0,
       [](const fxworld& x) { com[x.god[0]].unr = static_cast<int16_t>(highestunit + 1); },
       says("bugcheck: king has bad unr")},
      {"god without unit", 0, 0, [](const fxworld& x) { com[x.god[1]].unr = -1; },
       says("bugcheck: king has bad unr")},
      {"unit names another's commander", 1, 0,
       [](const fxworld& x) { unit[com[x.hero].unr].cnr = x.god[1]; }, says("unit2com inconsistency")},
      {"link not read at level 0", 0, 0,
       [](const fxworld& x) { unit[com[x.hero].unr].cnr = x.god[1]; }, passes},
      {"ownerless unit while debugging", 1, 1, [&](const fxworld& x) { unit[loose(x)].owner = -1; },
       says("bugcheck: Bad owner")},
      {"type below the table", 1, 0, [&](const fxworld& x) { unit[loose(x)].type = -1; },
       says("bugcheck: Bad type")},
      {"type past the table", bugcheck_all, 0,
       [&](const fxworld& x) { unit[loose(x)].type = maxmonsters; }, says("bugcheck: Bad type")},
      {"dead unit's type not read", bugcheck_all, 1,
       [&](const fxworld& x) {
         // Type and owner are both broken and debugging is on, so either would stop the check for
         // a living unit. With hp 0 the unit is passed over before they are looked at.
         unit[loose(x)].type = -1;
         unit[loose(x)].owner = -1;
         unit[loose(x)].hp = 0;
       },
       passes},
      {"units not read at level 0", 0, 1, [&](const fxworld& x) { unit[loose(x)].type = -1; }, passes},
  };
  for (const brokenworld& c : cases) {
    // Rows damage shared global tables, so each starts from a new world; otherwise an earlier
    // fault could stop the check first and give the wrong message.
    w = fx_build();
    for (int& g : bugtrap) g = 12345;
    // These two hold the fixture to what the rows assume: the loose unit has neither squad nor
    // commander, so breaking its owner or type cannot trip a link check instead.
    ASSERT_EQ(unit[loose(w)].snr, -1);
    ASSERT_EQ(unit[loose(w)].cnr, -1);
    c.breakit(w);
    const std::string want = c.fatal(w);
    EXPECT_EQ(check(c.level, c.dbg), want) << c.what;
  }
}

TEST_F(SanityTest, OwnerlessUnitIsKilledUnlessDebugging) {
  const int32_t u = com[w.hero].unr + w.squadsize + 1;  // a loose soldier
  ASSERT_EQ(unit[u].cnr, -1);
  unit[u].owner = -1;
  EXPECT_EQ(check(bugcheck_all, 0), "");
  EXPECT_LT(unit[u].hp, 1);
  // Debug level 1 would stop on a living unit without an owner. The run before left this one with
  // hp below 1, so it is now skipped.
  EXPECT_EQ(check(bugcheck_all, 1), "");  // repaired: the next check passes

  // Level 0 leaves the units alone.
  const int32_t v = u + 1;
  unit[v].owner = -1;
  EXPECT_EQ(check(0, 0), "");
  EXPECT_GE(unit[v].hp, 1);
}

TEST_F(SanityTest, NamelessMercBandIsAWarning) {
  merc[w.mercband].mname[0] = '\0';
  // The snapshot is taken after the name is emptied, so the comparison shows that the check
  // reports the band without filling in or removing anything.
  const std::string before = worldbytes();
  EXPECT_EQ(check(0, 2), "");
  EXPECT_EQ(worldbytes(), before);
  const std::string log = fx_readlog();
  EXPECT_NE(log.find("host_bugcheck\n"), std::string::npos);
  EXPECT_NE(log.find("*** Warning: bad merc " + std::to_string(w.mercband) + " cnr " +
                     std::to_string(w.mercenary) + "\n"),
            std::string::npos);
}

// The world check between phases: each broken rule stops it, naming the
// phase just run; the world itself is never repaired.
TEST_F(SanityTest, WorldCheckNamesThePhaseAndTheFault) {
  // An empty says means the world must pass. Otherwise it is only the start of the message, as the
  // rest may hold unit, squad or commander numbers that depend on the fixture.
  struct brokenworld {
    const char* what;
    std::function<void(const fxworld&)> breakit;
    const char* says;  // the start of the text after "worldcheck after host_move: "
  };
  auto squadunit = [](const fxworld& x) { return com[x.hero].unr + 1; };
  auto loose = [](const fxworld& x) { return com[x.hero].unr + x.squadsize + 1; };
  const brokenworld cases[] = {
      {"sound", [](const fxworld&) {}, ""},
      {"units at capacity", [](const fxworld&) { highestunit = maxunits; }, "highestunit 32764 not below"},
      {"messages at capacity", [](const fxworld&) { highestmsg = maxmsgs; }, "highestmsg 700 not below"},
      {"unit led twice",
       [](const fxworld& x) {
         // The god now points at the hero's unit, so two commanders claim the same one.
         com[x.god[0]].unr = com[x.hero].unr;
       },
       "commander "},
      {"squad of two commanders", [](const fxworld& x) { com[x.god[0]].squads[1] = (int16_t)x.squad; },
       "squad "},
      {"squad member in another land",
       [&](const fxworld& x) { unit[squadunit(x)].lnr = (int16_t)x.capital[1]; }, "unit "},
      {"squad member of another nation", [&](const fxworld& x) { unit[squadunit(x)].owner = 1; }, "unit "},
      {"dead unit left in a squad", [&](const fxworld& x) { unit[squadunit(x)].hp = 0; }, "dead unit "},
      {"squad left without a leader (a death, a teleport)",
       [&](const fxworld& x) { com[x.hero].squads[0] = -1; }, ""},
      {"unit past the lands", [&](const fxworld& x) { unit[loose(x)].lnr = maxlands; }, "unit "},
      {"ownerless unit", [&](const fxworld& x) { unit[loose(x)].owner = -1; }, "unit "},
  };
  for (const brokenworld& c : cases) {
    w = fx_build();
    for (int& g : bugtrap) g = 12345;
    ASSERT_EQ(unit[squadunit(w)].snr, w.squad);
    ASSERT_GE(unit[loose(w)].hp, 1);
    ASSERT_EQ(unit[loose(w)].snr, -1);
    // The capacity rows are recognised by the word in their name, so renaming one changes how it
    // is tested.
    const bool atcapacity = std::string(c.what).find("capacity") != std::string::npos;
    c.breakit(w);
    // With highestunit set to maxunits, worldbytes would copy maxunits + 1 units. The capacity
    // rows therefore take no snapshot and skip the comparison at the end.
    const std::string before = atcapacity ? "" : worldbytes();
    setfatalcatch(1);
    testing::internal::CaptureStdout();
    const std::string m = fx_fatalmessage([] { worldcheck("host_move"); });
    testing::internal::GetCapturedStdout();
    setfatalcatch(0);
    if (!c.says[0]) {
      EXPECT_EQ(m, "") << c.what;
    } else {
      // rfind with position 0 can match only at the very start, so a result of 0 means that the
      // message begins with this prefix.
      EXPECT_EQ(m.rfind(std::string("worldcheck after host_move: ") + c.says, 0), 0u) << c.what << ": " << m;
    }
    if (!atcapacity) EXPECT_EQ(worldbytes(), before) << c.what;
  }
}

}  // namespace
