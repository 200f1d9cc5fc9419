// The readers refuse every value the rules would take as a table row or a
// list entry and could not use: damaged records, lists that name one record
// twice, and commanders whose unit links elsewhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/gamefile.h"
#include "core/listio.h"
#include "core/queries.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "core/turnfiles.h"
#include "tests/fixture.h"
#include "tests/scratchfile.h"
#include "world/garrison.h"
#include "world/startarmy.h"

namespace {

// Gives each test a clean game at the current file version, with fatal stops turned into
// exceptions. All of these are globals, so TearDown puts them back for the tests that follow.
class ReaderChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    resetgame(1);
    // The readers consult this global, so it has to match the format the writers in these tests
    // produce.
    fileversion = gamefileversion;
    setfatalcatch(1);
  }
  void TearDown() override {
    setfatalcatch(0);
    fileversion = gamefileversion;
    resetgame(1);
    for (auto& g : landgeo) g = {};  // resetgame keeps the map geometry
  }
};

// A record that reads back, damaged in memory before it is written.
struct damaged {
  const char* what;
  // Runs on the sound records just before writing, so the damage reaches the reader through the
  // file like real data.
  std::function<void()> damage;
  std::function<void(FILE*)> put;
  std::function<int(FILE*)> get;
  const char* reason;  // readfail, or "" when the record must still read
};

// Sound records to start from: unit 40 alive, commander 7 holding it with
// an item, kingdom 4 with a book, land 3 with a site, queue and neighbours.
void soundrecords() {
  // The reset wipes the damage of the previous case, so no case inherits another's fault.
  resetgame(1);
  clearunit(40);
  unit[40].type = 2;
  unit[40].hp = 10;
  unit[40].owner = 4;
  unit[40].lnr = 3;
  clearcom(7);
  mystrncpy(com[7].name, "Varn", namelen);
  com[7].unr = 40;
  // Empty differs by list: an item slot is empty at 0, a script entry at -1.
  for (int16_t& i : com[7].items) i = 0;
  com[7].items[0] = 1;
  for (int16_t& s : com[7].script) s = -1;
  // The case that names one squad twice repeats this number in another slot.
  com[7].squads[0] = 12;
  highestunit = 41;
  highestcom = 7;
  kingdom[4].nation = 4;
  kingdom[4].homefort = 1;
  kingdom[4].treasury[0] = 5;
  // Two spells, then the zero that ends the book. The reader checks entries up to that zero, so
  // what lies behind it may be stale.
  spellbook[4][0] = 1;
  spellbook[4][1] = 2;
  land_t& l = land[3];
  mystrncpy(l.name, "Marsh", namelen);
  l.owner = l.fortholder = 4;
  l.sites[0] = 5;
  l.qlen = 2;
  l.queue[0] = l.queue[1] = 2;
  landgeo[3] = {};
  // Neighbours 2 and 4, closed by a zero like the spellbook. A repeat before the zero is refused,
  // one after it is ignored.
  landgeo[3].nbrs[0] = 2;
  landgeo[3].nbrs[1] = 4;
}

// These pairs write and read one fixed record each, and their numbers match the records made by
// soundrecords: unit 40, commander 7, kingdom 4 and land 3.
auto putunit = [](FILE* f) { put_unit(40, f); };
auto getunit = [](FILE* f) { return get_unit(40, f); };
auto putcom = [](FILE* f) { put_com(7, f); };
// Frees the unit first. A link left on it could have the commander refused for its unit, hiding
// the field under test.
auto getcom = [](FILE* f) { unit[40].cnr = -1; return get_com(7, f); };
auto putking = [](FILE* f) { put_kingdom(4, f); };
auto getking = [](FILE* f) { return get_kingdom(4, f); };
auto putbook = [](FILE* f) { put_spellbook(4, f); };
auto getbook = [](FILE* f) { return get_spellbook(4, f); };
auto putl = [](FILE* f) { put_land(3, f); };
auto getl = [](FILE* f) { return getland(3, f); };

TEST_F(ReaderChecks, DamagedRecordsAreRefusedWithTheirReason) {
  // Many cases come in pairs around a limit: item 296 is refused and 295 still reads. What hosta1
  // may hold depends on the order code, so 9999 passes with code 1, while 296 is refused with code
  // 11.
  const damaged cases[] = {
      {"sound unit", [] {}, putunit, getunit, ""},
      {"unit type past the table", [] { unit[40].type = shippedmonsters; }, putunit, getunit,
       "unit type 1097 out of range"},
      {"last unit type", [] { unit[40].type = shippedmonsters - 1; }, putunit, getunit, ""},
      {"unit type -1", [] { unit[40].type = -1; }, putunit, getunit, "unit type -1 out of range"},
      {"living unit without owner", [] { unit[40].owner = -1; }, putunit, getunit,
       "unit owner -1 out of range"},
      {"free slot without owner", [] { unit[40].owner = -1, unit[40].hp = 0; }, putunit, getunit, ""},
      {"unit squad -2", [] { unit[40].snr = -2; }, putunit, getunit, "unit squad -2 out of range"},

      {"sound commander", [] {}, putcom, getcom, ""},
      {"item slot -1", [] { com[7].items[3] = -1; }, putcom, getcom, "commander item -1 out of range"},
      {"forged item row", [] { com[7].items[3] = shippeditems; }, putcom, getcom,
       "commander item 296 out of range"},
      {"last item row", [] { com[7].items[3] = shippeditems - 1; }, putcom, getcom, ""},
      {"script spell past the table", [] { com[7].script[1] = shippedspells; }, putcom, getcom,
       "commander script 615 out of range"},
      {"script strike twice then attack", [] { com[7].script[1] = -5; }, putcom, getcom, ""},
      {"squad -3", [] { com[7].squads[2] = -3; }, putcom, getcom, "commander squad -3 out of range"},
      {"one squad twice", [] { com[7].squads[4] = 12; }, putcom, getcom,
       "commander squad 12 named twice"},
      {"fort to build 0", [] { com[7].ordercode = 20, com[7].hosta1 = 0; }, putcom, getcom,
       "fort to build 0 out of range"},
      {"forge a forged item", [] { com[7].ordercode = 11, com[7].hosta1 = shippeditems; }, putcom,
       getcom, "forged item 296 out of range"},
      {"empower path 8", [] { com[7].ordercode = 5, com[7].hosta1 = 8; }, putcom, getcom,
       "empowerment path 8 out of range"},
      {"ritual past the table", [] { com[7].ordercode = 60, com[7].hosta1 = shippedspells; }, putcom,
       getcom, "ritual spell 615 out of range"},
      {"site slot 4", [] { com[7].ordercode = 50, com[7].hosta1 = 4; }, putcom, getcom,
       "site slot 4 out of range"},
      {"move argument is no row", [] { com[7].ordercode = 1, com[7].hosta1 = 9999; }, putcom, getcom, ""},

      {"sound kingdom", [] {}, putking, getking, ""},
      {"treasury -2", [] { kingdom[4].treasury[9] = -2; }, putking, getking,
       "treasury item -2 out of range"},
      {"forged treasury item", [] { kingdom[4].treasury[9] = shippeditems; }, putking, getking,
       "treasury item 296 out of range"},
      {"treasury slot 0 is empty", [] { kingdom[4].treasury[9] = 0; }, putking, getking, ""},
      {"fallen prophet", [] { kingdom[4].prophet = -6; }, putking, getking, ""},
      {"prophet -7", [] { kingdom[4].prophet = -7; }, putking, getking, "kingdom prophet -7 out of range"},
      {"home fort past the table", [] { kingdom[4].homefort = maxforts; }, putking, getking,
       "home fort 25 out of range"},

      {"sound book", [] {}, putbook, getbook, ""},
      {"spell past the table", [] { spellbook[4][1] = shippedspells; }, putbook, getbook,
       "spellbook entry 615 out of range"},
      {"one spell twice", [] { spellbook[4][2] = 1; }, putbook, getbook, "spellbook entry 1 named twice"},
      {"stale entries after the end", [] { spellbook[4][5] = 1; }, putbook, getbook, ""},
      {"book without an end", [] { for (int16_t& s : spellbook[4]) s = 3; }, putbook, getbook,
       "spellbook without an end"},

      {"sound land", [] {}, putl, getl, ""},
      {"site past the table", [] { land[3].sites[1] = shippedsites; }, putl, getl,
       "land site 464 out of range"},
      {"queued unit -1", [] { land[3].queue[1] = -1; }, putl, getl, "queued unit -1 out of range"},
      {"queued commander without type", [] { land[3].qcom = 1, land[3].qcomtype = -1; }, putl, getl,
       "queued commander -1 out of range"},
      {"no commander queued", [] { land[3].qcom = 0, land[3].qcomtype = -1; }, putl, getl, ""},
      {"fort type being built past the table", [] { land[3].fort = -2, land[3].buildstate = maxforts; },
       putl, getl, "fort being built 25 out of range"},
      {"one neighbour twice", [] { landgeo[3].nbrs[2] = 2; }, putl, getl, "neighbour 2 named twice"},
      {"neighbours after the end", [] { landgeo[3].nbrs[3] = 4, landgeo[3].nbrs[4] = 4; }, putl, getl, ""},
      {"neighbour past the table", [] { landgeo[3].nbrs[1] = maxlands; }, putl, getl,
       "neighbour 500 out of range"},

      {"theme past the table", [] { vyr[2].specvyr = shippedspecvyr; },
       [](FILE* f) { put_vyr(2, f); }, [](FILE* f) { return get_vyr(2, f); },
       "special Vyrlance 47 out of range"},
      {"global site of no kingdom", [] { ench[3] = ench_t{17, 0, -1, -1, -1, 5, 0}; },
       [](FILE* f) { put_ench(3, f); }, [](FILE* f) { return get_ench(3, f); },
       "enchantment owner -1 out of range"},
      {"land enchantment of no kingdom", [] { ench[3] = ench_t{12, 0, -1, -1, 2, 5, 0}; },
       [](FILE* f) { put_ench(3, f); }, [](FILE* f) { return get_ench(3, f); }, ""},
      {"gift of a forged item",
       [] { pmsg[2][1] = pmsg_t{}, pmsg[2][1].precipient = 0, pmsg[2][1].pkind = 2,
            pmsg[2][1].pamount = shippeditems; },
       [](FILE* f) { put_pmsg(2, 1, f); }, [](FILE* f) { return get_pmsg(2, 1, f); },
       "gift item 296 out of range"},
      {"gift of a gem kind past the blood slaves",
       [] { pmsg[2][1] = pmsg_t{}, pmsg[2][1].precipient = 0, pmsg[2][1].pkind = 18; },
       [](FILE* f) { put_pmsg(2, 1, f); }, [](FILE* f) { return get_pmsg(2, 1, f); },
       "gift kind 18 out of range"},
      {"gift of blood slaves",
       [] { pmsg[2][1] = pmsg_t{}, pmsg[2][1].precipient = 0, pmsg[2][1].pkind = 17; },
       [](FILE* f) { put_pmsg(2, 1, f); }, [](FILE* f) { return get_pmsg(2, 1, f); }, ""},
  };
  for (const damaged& c : cases) {
    SCOPED_TRACE(c.what);
    // The order matters: sound records, then the damage, then the write. The damaged values are
    // still in memory during the read, so the checks look at the result and the reason, not at the
    // records.
    soundrecords();
    c.damage();
    const bytes v = written(c.put);
    // readfail keeps the last reason, so an old one would make a case that should read look
    // refused.
    clearreadfail();
    const int ok = readfrom(v, c.get);
    EXPECT_STREQ(readfail, c.reason);
    // An empty reason means the record must read, so the expected result follows from the text.
    EXPECT_EQ(ok, c.reason[0] ? 0 : 1);
  }
}

TEST_F(ReaderChecks, HallOfFameNamesEachCommanderOnce) {
  // Entries are 16-bit numbers with the low byte first: 7, 0 is 7, and 0xff, 0xff is -1.
  const bytes h = {7, 0, 9, 0, 7, 0, 0xff, 0xff, 0xff, 0xff};  // 7, 9, 7, -1, -1
  clearreadfail();
  FILE* f = tmpfile();
  fwrite(h.data(), 1, h.size(), f);
  rewind(f);
  // All five entries come from one open stream, so each call has to use up exactly its own two
  // bytes, even when it refuses the value.
  EXPECT_EQ(get_hofentry(0, f), 1);
  EXPECT_EQ(get_hofentry(1, f), 1);
  EXPECT_EQ(get_hofentry(2, f), 0);
  EXPECT_STREQ(readfail, "hall-of-fame commander 7 named twice");
  clearreadfail();
  // Clears the refused entry by hand, so that a second 7 cannot affect the reads below.
  hof[2] = -1;
  EXPECT_EQ(get_hofentry(3, f), 1);  // empty entries repeat freely
  EXPECT_EQ(get_hofentry(4, f), 1);
  fclose(f);
}

// A commander that takes a unit another commander holds is refused; one that
// moves to another unit lets its old unit go, so the links never disagree.
TEST_F(ReaderChecks, CommanderLinksStayConsistent) {
  soundrecords();
  clearunit(41);
  // A second living unit with the same owner and land, so that commander 7 can move to it without
  // failing another check.
  unit[41] = unit[40];
  clearcom(3);
  com[3] = com[7];
  com[3].unr = 40;
  // The bytes are made while commander 3 claims unit 40; the conflict arises only when they are
  // read back.
  const bytes three = written([](FILE* f) { put_com(3, f); });
  unit[40].cnr = 7;  // commander 7 holds unit 40
  clearreadfail();
  EXPECT_EQ(readfrom(three, [](FILE* f) { return get_com(3, f); }), 0);
  EXPECT_STREQ(readfail, "commander unit 40 already commander 7's");
  // A refused read must leave the holder's link alone.
  EXPECT_EQ(unit[40].cnr, 7);
  EXPECT_EQ(unit2com(40), 7);

  // Commander 7 read again with unit 41: unit 40 becomes a plain unit.
  com[7].unr = 41;
  const bytes moved = written([](FILE* f) { put_com(7, f); });
  // Memory goes back to unit 40, so the read sees a real move from 40 to 41 and has to release the
  // old unit.
  com[7].unr = 40;
  clearreadfail();
  ASSERT_EQ(readfrom(moved, [](FILE* f) { return get_com(7, f); }), 1) << readfail;
  EXPECT_EQ(unit2com(40), -1);
  EXPECT_EQ(unit2com(41), 7);
}

// The parts of an orders body of nation p, written by hand so that a list
// can be damaged.
struct ordersbody {
  // Record numbers in the order they are written. A number may appear twice, which is what the
  // list tests need.
  std::vector<int32_t> units, coms;
  // Writes the fields in the order get2hdata reads them. Each list is a run of number and record
  // pairs closed by -1, and headercheck ends the body.
  bytes write(int32_t p) const {
    return written([&](FILE* f) {
      fputint(-1, f);  // no lands
      fputint(p, f);
      put_kingdom(p, f);
      put_spellbook(p, f);
      fputint(-1, f);
      // The number goes in front of its record, so the reader knows the slot before it reads the
      // contents.
      for (int32_t u : units) fputint(u, f), put_unit(u, f);
      fputint(-1, f);
      for (int32_t c : coms) fputint(c, f), put_com(c, f);
      fputint(-1, f);
      fputint(-1, f);  // no letters
      fputint(headercheck, f);
    });
  }
};

TEST_F(ReaderChecks, OrdersListsNameEachRecordOnce) {
  const fxworld w = fx_build();
  const int32_t u = com[w.hero].unr;
  ordersbody good{{u}, {w.hero}};
  clearreadfail();
  // The undamaged body has to read first; otherwise the refusals below could come from a mistake
  // in the hand-written layout.
  ASSERT_EQ(readfrom(good.write(0), [](FILE* f) { return get2hdata(0, f); }), 1) << readfail;

  ordersbody twice{{u, u}, {w.hero}};
  EXPECT_EQ(readfrom(twice.write(0), [](FILE* f) { return get2hdata(0, f); }), 0);
  EXPECT_STREQ(readfail, std::string("get2hdata: bad unr: index " + std::to_string(u) + " named twice").c_str());

  // The same commander twice, first with another unit: the first unit's link
  // would be left pointing at it.
  const int32_t other = fx_unit(fx_soldier, 1, 0);
  // Writes the hero's entry while it points at the other unit, then restores the link, so the file
  // holds two differing entries and the world stays sound.
  const bytes first = written([&](FILE* f) {
    com[w.hero].unr = static_cast<int16_t>(other);
    fputint(w.hero, f);
    put_com(w.hero, f);
    com[w.hero].unr = static_cast<int16_t>(u);
  });
  // Both units are listed, so neither commander entry can be refused for a missing unit.
  bytes body = ordersbody{{u, other}, {}}.write(0);
  // Put the extra commander entry in front of the (empty) commander list.
  const bytes tail = written([](FILE* f) { fputint(-1, f), fputint(-1, f), fputint(headercheck, f); });
  // Takes off the ending, puts the two hero entries in its place, and then adds the ending again.
  body.resize(body.size() - tail.size());
  body.insert(body.end(), first.begin(), first.end());
  const bytes again = written([&](FILE* f) { fputint(w.hero, f), put_com(w.hero, f); });
  body.insert(body.end(), again.begin(), again.end());
  body.insert(body.end(), tail.begin(), tail.end());
  EXPECT_EQ(readfrom(body, [](FILE* f) { return get2hdata(0, f); }), 0);
  EXPECT_STREQ(readfail,
               std::string("get2hdata: bad cnr: index " + std::to_string(w.hero) + " named twice").c_str());
}

// An orders file that gives a world commander's unit to another commander:
// the world's commander would be left holding a unit that is not its own.
TEST_F(ReaderChecks, OrdersCannotLeaveAWorldCommanderBehind) {
  const fxworld w = fx_build();
  const int32_t u = com[w.hero].unr;
  // The first slot above the counter, filled just long enough to be written.
  const int32_t thief = highestcom + 1;
  com[thief] = com[w.hero];
  com[thief].unr = static_cast<int16_t>(u);
  const bytes body = ordersbody{{u}, {thief}}.write(0);
  // The slot is emptied before the read, so the world holds only the hero and the second claim on
  // the unit comes from the file alone.
  clearcom(thief);
  clearreadfail();
  EXPECT_EQ(readfrom(body, [](FILE* f) { return get2hdata(0, f); }), 0);
  // The reason names the hero, not the newcomer: the commander already in the world is the one
  // whose link no longer holds.
  EXPECT_STREQ(readfail, std::string("commander " + std::to_string(w.hero) + ": its unit " +
                                     std::to_string(u) + " is not linked to it")
                             .c_str());
}

// Parked forces naming one commander twice (no list check there): the
// links still agree, so unit2com never stops.
TEST_F(ReaderChecks, ParkedCommanderReadTwiceKeepsLinks) {
  const fxworld w = fx_build();
  const int32_t u = com[w.hero].unr;
  const int32_t other = fx_unit(fx_soldier, 1, 0);
  // Both units come first, then the hero twice: once with its own unit and, after the change in
  // memory, once with the other.
  const bytes forces = written([&](FILE* f) {
    fputint(tmpflmagic, f);
    fputint(u, f), put_unit(u, f);
    fputint(other, f), put_unit(other, f);
    fputint(-1, f);
    fputint(w.hero, f), put_com(w.hero, f);
    com[w.hero].unr = static_cast<int16_t>(other);
    fputint(w.hero, f), put_com(w.hero, f);
    fputint(-1, f);
    fputint(headercheck, f);
  });
  // Restores the link before loading, so the world starts out consistent.
  com[w.hero].unr = static_cast<int16_t>(u);
  ASSERT_EQ(readfrom(forces, [](FILE* f) { return loadfor(f); }), 1) << readfail;
  // The last entry wins: the first unit is released and becomes a plain unit, and the second one
  // is linked.
  EXPECT_EQ(unit2com(u), -1);
  EXPECT_EQ(unit2com(other), w.hero);
}

// A world the program builds with real content (start armies with their
// items and books, garrisons with heroes and sites) reads back whole, and
// so do the turn and orders files of its nations.
TEST_F(ReaderChecks, ProgramWorldsStillRead) {
  fx_build();
  // A fixed seed gives the same armies and garrisons in every run, so a failure can be repeated.
  seedrnd(3);
  for (int32_t k = 0; k < 3; k++) startforces(k);
  for (int32_t l = 4; l <= 6; l++) placegarrison(l, 6);
  // Makes sure the calls above added commanders; a nearly empty world would read back without
  // testing much.
  ASSERT_GT(highestcom, 8);
  const bytes world = written(putfather);
  // Clears memory, so that whatever is compared below has come from the bytes and not from the
  // world that wrote them.
  resetgame(1);
  ASSERT_EQ(readfrom(world, getfather), 1) << readfail;
  // Writing the loaded world again must give the same bytes, which covers the written fields
  // without comparing them one by one.
  EXPECT_EQ(written(putfather), world);
  for (int32_t p = 0; p < 3; p++) {
    SCOPED_TRACE(p);
    // Both files are written before either is read, because reading changes the world they are
    // made from.
    const bytes orders = written([p](FILE* f) { put2hdata(p, f); });
    const bytes turn = written([p](FILE* f) { putturndata(p, f); });
    // Orders are read on top of the complete world, while the turn file below starts from a reset
    // game.
    ASSERT_EQ(readfrom(orders, [p](FILE* f) { return get2hdata(p, f); }), 1) << readfail;
    resetgame(1);
    ASSERT_EQ(readfrom(turn, [p](FILE* f) { return getturndata(p, f); }), 1) << readfail;
    resetgame(1);
    // Loads the whole world again, so that the next nation's files are written from full data and
    // not from what one turn file left behind.
    ASSERT_EQ(readfrom(world, getfather), 1) << readfail;
  }
}

}  // namespace
