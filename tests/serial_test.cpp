/*
 * Checks the binary images of game records by writing a record from the global tables into bytes,
 * wiping or changing the record, and reading the bytes back. A reader returns 1 when it accepts an
 * image and 0 when it refuses one, leaving the reason in readfail. Many tests also patch single
 * bytes at known offsets, so the expected sizes and offsets here pin the file layout. Readers
 * consult the global fileversion, which some tests lower to read older layouts. The fixture resets
 * the game and the version for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/gamefile.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/textutil.h"
#include "tests/scratchfile.h"

namespace {

// Runs a reader over the given bytes from a clean refusal state; its result.
int readback(const bytes& v, const std::function<int(FILE*)>& get) {
  clearreadfail();
  return readfrom(v, get);
}

// Every strict prefix of an image is refused, never read as a whole record.
void expectprefixesrefused(const bytes& v, const std::function<int(FILE*)>& get) {
  // The loop stops one short of the full size, because the complete image is the one that must be
  // accepted.
  for (size_t n = 0; n < v.size(); n++) {
    bytes cut(v.begin(), v.begin() + n);
    EXPECT_EQ(readback(cut, get), 0) << "prefix " << n << " of " << v.size();
  }
}

class Serial : public ::testing::Test {
 protected:
  void SetUp() override {
    resetgame(1);
    setfileversion(gamefileversion);
    // Lets the tests catch a fatal stop as a fatal_stop exception; TearDown switches this off
    // again.
    setfatalcatch(1);
  }
  void TearDown() override {
    setfatalcatch(0);
    // Tests lower fileversion and may end with it lowered, or leave early at a failed ASSERT, so
    // it is restored here.
    fileversion = gamefileversion;
  }
  static void setfileversion(int v) { fileversion = v; }
};

TEST_F(Serial, UnitImageAndRuntimeFields) {
  unit_t& u = unit[5];
  u.aff = 0x80000001u;
  u.ben = 2;
  u.ben2 = ben2_god;
  u.type = 17;
  u.hp = 33;
  u.lnr = 12;
  u.snr = 4;
  u.home = home_merc;
  u.xp = 250;
  for (int i = 0; i < 4; i++) u.abkind[i] = (int16_t)(10 + i), u.abval[i] = (int16_t)(-i);
  u.owner = 3;
  u.order = 7;
  u.a1 = -123456;
  u.tmp = 1;
  u.x = 5;
  u.y = 7;
  u.cnr = 9;
  u.fatigue = 80;
  u.a2 = u.a3 = 4;
  u.mor = u.atk = 2;
  u.ap = 6;
  u.psn = 3;
  u.am0 = u.am3 = 5;
  u.path = 1;
  bytes v = written([](FILE* f) { put_unit(5, f); });
  EXPECT_EQ(v.size(), 47u);
  // Wipes the slot so that the values checked below can come only from the image.
  clearunit(5);
  ASSERT_EQ(readback(v, [](FILE* f) { return get_unit(5, f); }), 1);
  EXPECT_EQ(u.aff, 0x80000001u);
  EXPECT_EQ(u.home, home_merc);
  EXPECT_EQ(u.abval[3], -3);
  EXPECT_EQ(u.a1, -123456);
  EXPECT_EQ(u.x, -1);
  EXPECT_EQ(u.y, -1);
  EXPECT_EQ(u.cnr, -1);
  // These ten were all set to positive values above, yet are 0 after the read. Like x, y and cnr,
  // which return as -1, they belong to the running battle state and not to the image.
  EXPECT_EQ(u.fatigue + u.a2 + u.a3 + u.mor + u.atk + u.ap + u.psn + u.am0 + u.am3 + u.path, 0);
  // The fields just checked now differ from those at the first write, yet the bytes are the same,
  // so none of them influences the image.
  EXPECT_EQ(written([](FILE* f) { put_unit(5, f); }), v);
  expectprefixesrefused(v, [](FILE* f) { return get_unit(5, f); });
}

TEST_F(Serial, UnitValuesOutsideTheirTablesAreRefused) {
  clearunit(1);
  unit[1].type = 3;
  unit[1].owner = 2;
  bytes good = written([](FILE* f) { put_unit(1, f); });
  // Values are stored low byte first. Type 3 is 03 00, so 0x7f at offset 13 alone gives 0x7f03, or
  // 32515, far above the type table.
  struct {
    int offset, value;
  } cases[] = {{12, 0xff}, {13, 0x7f}, {40, 26}, {16, 0xf4}};  // type -1, type 32767, owner 26, lnr -12
  for (auto& c : cases) {
    bytes bad = good;
    bad[c.offset] = (unsigned char)c.value;
    // A negative 16-bit value needs both bytes: ff ff is -1 for the type, and f4 ff is -12 for the
    // land below.
    if (c.offset == 12) bad[13] = 0xff;
    if (c.offset == 16) bad[17] = 0xff;
    EXPECT_EQ(readback(bad, [](FILE* f) { return get_unit(1, f); }), 0) << c.offset;
    EXPECT_NE(readfail[0], 0);
  }
}

TEST_F(Serial, CommanderLinksItsUnit) {
  clearunit(40);
  unit[40].hp = 5;
  com_t& c = com[7];
  mystrncpy(c.name, "Varn", namelen);
  c.unr = 40;
  for (int i = 0; i < 8; i++) c.items[i] = (int16_t)i;
  for (int i = 0; i < 5; i++) c.squads[i] = (int16_t)(i - 1), c.script[i] = (int16_t)(-i);
  c.hosta1 = 1, c.hosta2 = -2, c.hosta3 = 3, c.hosta4 = 4, c.kills = 99;
  c.heroab = 5, c.hlvl = 2, c.armynr = 30000;
  c.cflags = 0x81, c.vyrstr = 10, c.ordercode = 44, c.deaths = 2;
  for (int i = 0; i < 10; i++) c.paths[i] = (int8_t)i;
  for (int i = 0; i < 8; i++) c.gems[i] = (int8_t)(i * 3);
  c.cspare[0] = 1, c.cspare[1] = 2;
  // 250 to 254 do not fit a signed byte, so reading sqx[4] back as 254 shows that the value keeps
  // its unsigned range.
  for (int i = 0; i < 5; i++) c.sqx[i] = (uint8_t)(250 + i), c.sqy[i] = 1, c.sqord[i] = 2, c.sqtarg[i] = 3;
  c.cxpos = 4, c.cypos = 5, c.cord = 6, c.ctarg = 7;
  c.spellpos = 100;
  bytes v = written([](FILE* f) { put_com(7, f); });
  EXPECT_EQ(v.size(), 5u + 54u + 48u);  // "Varn" and its end, 27 i16, 48 u8
  clearcom(7);
  // The back link is broken on purpose. When it is 7 after the read, get_com itself must have set
  // it from the stored unr.
  unit[40].cnr = -1;
  ASSERT_EQ(readback(v, [](FILE* f) { return get_com(7, f); }), 1);
  EXPECT_STREQ(c.name, "Varn");
  // spellpos was 100 when the image was written. It is not restored, and the second write below
  // matches v although it is now 0.
  EXPECT_EQ(c.spellpos, 0);
  EXPECT_EQ(unit[40].cnr, 7);
  EXPECT_EQ(c.armynr, 30000);
  EXPECT_EQ(c.sqx[4], 254);
  EXPECT_EQ(written([](FILE* f) { put_com(7, f); }), v);

  unit[40].cnr = -1;
  // get_godcom accepts the same image but makes no link: the commander ends without a unit, and
  // unit 40 keeps its cnr of -1.
  ASSERT_EQ(readback(v, [](FILE* f) { return get_godcom(8, f); }), 1);
  EXPECT_EQ(com[8].unr, -1);
  EXPECT_EQ(unit[40].cnr, -1);
  expectprefixesrefused(v, [](FILE* f) { return get_com(7, f); });
  // A null file is enough here, because a bad index has to stop the writer before it touches the
  // file.
  EXPECT_THROW(put_com(2500, nullptr), fatal_stop);
  EXPECT_THROW(put_com(-1, nullptr), fatal_stop);
}

TEST_F(Serial, TooLongNamesAreRefused) {
  // A 40-character name does not fit the 32-character field.
  bytes v = written([](FILE* f) {
    put_string("0123456789012345678901234567890123456789", f);
  });
  // The remainder comes from a real record with its one-byte empty name cut off, so the text is
  // the one thing wrong with the image.
  bytes rest = written([](FILE* f) { put_com(0, f); });
  rest.erase(rest.begin(), rest.begin() + 1);  // the empty name
  v.insert(v.end(), rest.begin(), rest.end());
  EXPECT_EQ(readback(v, [](FILE* f) { return get_com(0, f); }), 0);
  // The refused read must still leave a terminated name inside the field.
  EXPECT_LT(strlen(com[0].name), (size_t)namelen);
}

// Every string a record reader takes: a text that fills its field (one
// character short of the size) is read back whole; one character more is
// refused and nothing is stored past the field.
TEST_F(Serial, StringFieldsAtTheirLimits) {
  // Ties one text field to the writer and reader of its record. size counts the terminator, and
  // chained says which of the two string encodings the record uses for the text.
  struct Case {
    const char* what;
    char* field;
    int size;
    bool chained;
    std::function<void(FILE*)> put;
    std::function<int(FILE*)> get;
  };
  msg[3].recipient = 1;
  pmsg[4][2].precipient = 0;
  pmsg[4][2].pkind = 0;
  // ginfocount and modcount hold the index of the last entry, so 0 means one entry each. That puts
  // ginfotexts[0] and modnames[0] into the image.
  gameinfo.ginfocount = 0;
  gameinfo.modcount = 0;
  const Case cases[] = {
      {"commander name", com[0].name, namelen, false, [](FILE* f) { put_com(0, f); },
       [](FILE* f) { return get_com(0, f); }},
      {"land name", land[3].name, namelen, false, [](FILE* f) { put_land(3, f); },
       [](FILE* f) { return getland(3, f); }},
      {"god name", kingdom[4].godname, namelen, false, [](FILE* f) { put_kingdom(4, f); },
       [](FILE* f) { return get_kingdom(4, f); }},
      {"god title", vyr[2].godtitle, godtitlelen, false, [](FILE* f) { put_vyr(2, f); },
       [](FILE* f) { return get_vyr(2, f); }},
      {"band name", merc[1].mname, mercnamelen, false, [](FILE* f) { put_merc(1, f); },
       [](FILE* f) { return get_merc(1, f); }},
      {"message text", msg[3].text, msgtextlen, true, [](FILE* f) { put_msg(3, f); },
       [](FILE* f) { return get_msg(3, f); }},
      {"letter text", pmsg[4][2].ptext, msgtextlen, true, [](FILE* f) { put_pmsg(4, 2, f); },
       [](FILE* f) { return get_pmsg(4, 2, f); }},
      {"settings text", gameinfo.ginfotexts[0], infotextlen, false, [](FILE* f) { put_gameinfo(f); },
       [](FILE* f) { return get_gameinfo(f); }},
      {"mod name", gameinfo.modnames[0], modfilelen, false, [](FILE* f) { put_gameinfo(f); },
       [](FILE* f) { return get_gameinfo(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filling size - 1 characters leaves exactly one place for the terminator.
    const std::string full(c.size - 1, 'w');
    snprintf(c.field, c.size, "%s", full.c_str());
    bytes v = written(c.put);
    // The text is found and replaced by its encoded bytes, so it has to be encoded the way its
    // record does it.
    auto encode = [&](const std::string& t) {
      return written([&](FILE* f) { c.chained ? put_chainstring(t.c_str(), f) : put_string(t.c_str(), f); });
    };
    const bytes enc = encode(full);
    // Finds the text inside the record without knowing its offset. A long run of one letter is
    // unlikely to occur elsewhere, since the other texts in these records are short or empty.
    auto at = std::search(v.begin(), v.end(), enc.begin(), enc.end());
    ASSERT_NE(at, v.end());
    // Emptied so that the full text compared below must come from the read.
    c.field[0] = 0;
    ASSERT_EQ(readback(v, c.get), 1) << readfail;
    EXPECT_EQ(std::string(c.field), full);

    // The same image with one more character in the text.
    bytes longer(v.begin(), at);
    const bytes enc2 = encode(full + "w");
    longer.insert(longer.end(), enc2.begin(), enc2.end());
    longer.insert(longer.end(), at + enc.size(), v.end());
    // The byte directly behind the field belongs to other data. It is remembered before the
    // refused read and compared afterwards, which catches an overrun by one.
    char* after = c.field + c.size;
    const char keep = *after;
    EXPECT_EQ(readback(longer, c.get), 0);
    EXPECT_NE(strstr(readfail, "damaged or too long text"), nullptr) << readfail;
    EXPECT_LT(strlen(c.field), (size_t)c.size);
    EXPECT_EQ(*after, keep);
    // The last two cases share gameinfo. Without this, letters left in the settings text would be
    // written in the mod name case too, and the search could stop at the wrong text.
    c.field[0] = 0;
  }
}

// Every counted list a record reader takes: the largest count is read, one
// more is refused.
TEST_F(Serial, ListLengthsAtTheirLimits) {
  // A land's build queue: 50 entries.
  land_t& l = land[3];
  l.name[0] = 0;
  l.qlen = queuelen;
  // Each entry differs from its neighbours, so a shifted read would show in the last one, which
  // must be 50.
  for (int i = 0; i < queuelen; i++) l.queue[i] = (int16_t)(i + 1);
  bytes v = written([](FILE* f) { put_land(3, f); });
  l.qlen = 0;
  ASSERT_EQ(readback(v, [](FILE* f) { return getland(3, f); }), 1) << readfail;
  EXPECT_EQ(l.qlen, queuelen);
  EXPECT_EQ(l.queue[queuelen - 1], queuelen);
  const size_t qat = 1 + 2 * 8;  // qlen: the ninth i16 after the empty name
  // 50 and 51 both fit in the low byte of the 16-bit count, so changing this one byte is enough.
  ASSERT_EQ(v[qat], queuelen);
  v[qat] = queuelen + 1;
  EXPECT_EQ(readback(v, [](FILE* f) { return getland(3, f); }), 0);
  EXPECT_STREQ(readfail, "land queue length 51 out of range");

  // Settings: 100 entries (count 99), 50 mods (count 49), hall of fame 15.
  gameinfo.ginfocount = maxinfoentries - 1;
  gameinfo.modcount = maxgamemods - 1;
  gameinfo.hofsize = maxhof;
  for (int i = 0; i < maxinfoentries; i++) snprintf(gameinfo.ginfotexts[i], infotextlen, "e%d", i);
  for (int i = 0; i < maxgamemods; i++) snprintf(gameinfo.modnames[i], modfilelen, "m%d.vm", i);
  bytes g = written([](FILE* f) { put_gameinfo(f); });
  // -1 stands for an empty list, so the counts checked after the read must come from the image.
  gameinfo.ginfocount = gameinfo.modcount = -1;
  gameinfo.hofsize = 0;
  ASSERT_EQ(readback(g, [](FILE* f) { return get_gameinfo(f); }), 1) << readfail;
  EXPECT_EQ(gameinfo.ginfocount, maxinfoentries - 1);
  EXPECT_STREQ(gameinfo.ginfotexts[99], "e99");
  EXPECT_EQ(gameinfo.modcount, maxgamemods - 1);
  EXPECT_STREQ(gameinfo.modnames[49], "m49.vm");
  EXPECT_EQ(gameinfo.hofsize, maxhof);
  struct {
    // Offset 12 is the low byte of the entry count, and offset 7 is the hall-of-fame size. The
    // messages name the stored number: count 100 would mean 101 entries.
    size_t at;
    int value;
    const char* why;
  } bad[] = {
      {12, maxinfoentries, "settings entry count 100 out of range"},
      {7, maxhof + 1, "hall-of-fame size 16 out of range"},
  };
  for (auto& b : bad) {
    bytes x = g;
    x[b.at] = (unsigned char)b.value;
    EXPECT_EQ(readback(x, [](FILE* f) { return get_gameinfo(f); }), 0) << b.why;
    EXPECT_STREQ(readfail, b.why);
  }
  // The mod count stands after the 100 entries: 22 + 100 x 20 + texts.
  size_t modat = 12 + 6 + 4 * maxinfoentries + 4 + 16 * maxinfoentries;
  // Each text takes its length plus one byte. "e0" to "e9" take 3 each and "e10" to "e99" take 4,
  // together 390, so the mod count stands at 2022 + 390 = 2412.
  for (int i = 0; i < maxinfoentries; i++) modat += written([i](FILE* f) { put_string(gameinfo.ginfotexts[i], f); }).size();
  ASSERT_EQ(g[modat], maxgamemods - 1);
  g[modat] = maxgamemods;
  EXPECT_EQ(readback(g, [](FILE* f) { return get_gameinfo(f); }), 0);
  EXPECT_STREQ(readfail, "mod count 50 out of range");

  // Statistics: 250 turns.
  endstats.laststatturn = statturns - 1;
  endstats.series[st_army][statturns - 1][16] = 99;
  bytes st = written([](FILE* f) { put_endstats(f); });
  endstats.laststatturn = 0;
  endstats.series[st_army][statturns - 1][16] = 0;
  ASSERT_EQ(readback(st, [](FILE* f) { return get_endstats(f); }), 1) << readfail;
  EXPECT_EQ(endstats.laststatturn, statturns - 1);
  EXPECT_EQ(endstats.series[st_army][statturns - 1][16], 99);
  st[0] = statturns + 1;
  EXPECT_EQ(readback(st, [](FILE* f) { return get_endstats(f); }), 0);
  EXPECT_STREQ(readfail, "statistics turns 251 out of range");
}

TEST_F(Serial, KingdomImageAndVersionGates) {
  kingdom_t& k = kingdom[4];
  k.gold = 123456;
  k.king_cnr = 11;
  k.capital = 9;
  k.nation = 4;
  k.controller = ctl_human;
  for (int i = 0; i < 9; i++) k.scores[i] = (int16_t)(i + 1);
  for (int i = 0; i < 10; i++)
    for (int j = 0; j < 8; j++) k.presets[i][j] = (int16_t)(i * 8 + j + 1);
  mystrncpy(k.godname, "Old Stone", namelen);
  for (int i = 0; i < 10; i++) k.godpaths[i] = (int8_t)i;
  bytes v = written([](FILE* f) { put_kingdom(4, f); });
  // 218 bytes of fixed fields come first, then "Old Stone" with its end (10), the ten god paths
  // (10), and 80 presets of two bytes (160). The older layouts below are cut from these pieces.
  EXPECT_EQ(v.size(), 4u + 214u + 10u + 10u + 160u);
  kingdom_t saved = k;
  // A marker: the image holds 9 here, and the reader must leave the 77 in memory alone.
  k.scores[8] = 77;
  ASSERT_EQ(readback(v, [](FILE* f) { return get_kingdom(4, f); }), 1);
  EXPECT_EQ(k.scores[8], 77);  // the victory points are the host's own
  EXPECT_EQ(k.scores[7], 8);
  // Puts back the score that the read did not restore, so the record again equals the one v was
  // written from.
  k.scores[8] = saved.scores[8];
  EXPECT_EQ(written([](FILE* f) { put_kingdom(4, f); }), v);
  expectprefixesrefused(v, [](FILE* f) { return get_kingdom(4, f); });

  // Version 201: the god's name as 30 raw bytes, no presets in the file;
  // the first value of each preset becomes 0.
  bytes old(v.begin(), v.begin() + 218);
  old.resize(old.size() + 30, 'x');
  // Counted from the end, the last 160 bytes are presets and the 10 before them are the god paths.
  // Only the paths are copied, so this image ends where the presets would begin.
  old.insert(old.end(), v.end() - 170, v.end() - 160);
  setfileversion(201);
  ASSERT_EQ(readback(old, [](FILE* f) { return get_kingdom(4, f); }), 1);
  for (int i = 0; i < 10; i++) {
    EXPECT_EQ(k.presets[i][0], 0);
    // The other values of a preset are not in this image and keep what memory held before the
    // read.
    EXPECT_EQ(k.presets[i][1], saved.presets[i][1]);
  }
  // All 30 raw bytes are letters and no terminator is stored, so the reader has to end the string
  // itself.
  EXPECT_EQ(std::string(k.godname), std::string(30, 'x'));
  // Version 204: the god's name as 30 raw bytes.
  bytes raw(v.begin(), v.begin() + 218);
  // A shorter name is padded with zeros to 30 bytes: 5 letters, then 25 zeros.
  for (int i = 0; i < 30; i++) raw.push_back(i < 5 ? (unsigned char)"Rocky"[i] : 0);
  // The last 170 bytes are the god paths and the presets; unlike the version 201 image, this one
  // has both.
  raw.insert(raw.end(), v.end() - 170, v.end());
  setfileversion(204);
  ASSERT_EQ(readback(raw, [](FILE* f) { return get_kingdom(4, f); }), 1);
  EXPECT_STREQ(k.godname, "Rocky");
  EXPECT_EQ(k.godpaths[9], 9);
  EXPECT_THROW(put_kingdom(26, nullptr), fatal_stop);
  EXPECT_THROW(get_kingdom(26, nullptr), fatal_stop);
}

TEST_F(Serial, LandImage) {
  land_t& l = land[3];
  mystrncpy(l.name, "Marsh", namelen);
  l.owner = 2;
  l.sites[1] = 5;
  l.poptype = 30;
  l.qlen = 0;
  l.lspare2[0] = 7;
  l.lspare2[1] = 8;
  landgeo[3].terrain = ter_swamp;
  landgeo[3].nbrs[0] = 4;
  bytes v = written([](FILE* f) { put_land(3, f); });
  // name 6, 22, 19, knowledge 1, 2, queue 0, 18, 1, geometry 48
  EXPECT_EQ(v.size(), 6u + 22 + 19 + 1 + 2 + 18 + 1 + 48);
  EXPECT_EQ(v[6 + 22 + 19], 0xff);  // an empty knowledge table is the end byte alone
  // Writing is not free of side effects: put_land sets these two fields to 0 in the live record,
  // where they were 7 and 8.
  EXPECT_EQ(l.lspare2[0], 0);
  EXPECT_EQ(l.lspare2[1], 0);

  l.knowledge[0][2] = 9;
  // 16 and 9 are the highest nation and slot accepted; the patched images below use 17 and 10, one
  // past each.
  l.knowledge[16][9] = 200;
  l.qlen = 3;
  for (int i = 0; i < 3; i++) l.queue[i] = (int16_t)(10 + i);
  l.population = 60000;
  l.victorypoints = 0x101;
  bytes w = written([](FILE* f) { put_land(3, f); });
  // Each nonzero knowledge value adds three bytes (nation, slot, value) and each queue entry adds
  // two, so two triples and three entries give 6 + 6.
  EXPECT_EQ(w.size(), v.size() + 6 + 6);
  // Clears the lands first, so that the name, knowledge and queue below are known to come from the
  // image.
  initlands();
  ASSERT_EQ(readback(w, [](FILE* f) { return getland(3, f); }), 1);
  EXPECT_STREQ(l.name, "Marsh");
  EXPECT_EQ(l.knowledge[16][9], 200);
  EXPECT_EQ(l.knowledge[0][2], 9);
  EXPECT_EQ(l.qlen, 3);
  EXPECT_EQ(l.queue[2], 12);
  EXPECT_EQ(l.population, 60000);
  EXPECT_EQ(landgeo[3].nbrs[0], 4);
  EXPECT_EQ(written([](FILE* f) { put_land(3, f); }), w);
  expectprefixesrefused(w, [](FILE* f) { return getland(3, f); });

  // Knowledge triples: nation 17, slot 10; a queue of 51.
  size_t tri = 6 + 22 + 19;
  bytes badp = w;
  // The first triple begins at 47, where the empty table had its end byte, so this byte is the
  // nation of the first triple.
  badp[tri] = 17;
  EXPECT_EQ(readback(badp, [](FILE* f) { return getland(3, f); }), 0);
  EXPECT_STREQ(readfail, "getland: bad p");
  bytes bads = w;
  bads[tri + 1] = 10;
  EXPECT_EQ(readback(bads, [](FILE* f) { return getland(3, f); }), 0);
  bytes badq = w;
  badq[6 + 2 * 8] = 51;  // qlen is the ninth i16 after the name
  EXPECT_EQ(readback(badq, [](FILE* f) { return getland(3, f); }), 0);
  EXPECT_THROW(put_land(500, nullptr), fatal_stop);
}

TEST_F(Serial, VyrAndMercVersionGates) {
  vyr[2].scales[0] = -3;
  mystrncpy(vyr[2].godtitle, "Keeper of Wells.", godtitlelen);
  vyr[2].specvyr = 4;
  bytes v = written([](FILE* f) { put_vyr(2, f); });
  EXPECT_EQ(v.size(), 6u + 17u + 4u);
  vyr[2].godtitle[0] = 0;
  ASSERT_EQ(readback(v, [](FILE* f) { return get_vyr(2, f); }), 1);
  EXPECT_STREQ(vyr[2].godtitle, "Keeper of Wells.");
  // The version 199 image has no title: the 6 bytes before it are followed at once by the 4 after
  // it. The reader then supplies a default title.
  bytes old(v.begin(), v.begin() + 6);
  old.insert(old.end(), v.end() - 4, v.end());
  setfileversion(199);
  ASSERT_EQ(readback(old, [](FILE* f) { return get_vyr(2, f); }), 1);
  EXPECT_STREQ(vyr[2].godtitle, "God of Sticks and Stones.");
  EXPECT_EQ(vyr[2].specvyr, 4);

  setfileversion(gamefileversion);
  merc[1] = merc_t{};
  mystrncpy(merc[1].mname, "Band", mercnamelen);
  merc[1].mcnr = 3;
  merc[1].mowner = -1;
  merc[1].mbreakup = 6;
  bytes m = written([](FILE* f) { put_merc(1, f); });
  EXPECT_EQ(m.size(), 5u + 14u);
  // 42 is a marker. Version 200 images lack the last two bytes, and the reader must then leave
  // mbreakup as it is; from 201 on it reads the stored 6.
  merc[1].mbreakup = 42;
  setfileversion(200);
  ASSERT_EQ(readback(bytes(m.begin(), m.end() - 2), [](FILE* f) { return get_merc(1, f); }), 1);
  EXPECT_EQ(merc[1].mbreakup, 42);
  setfileversion(201);
  ASSERT_EQ(readback(m, [](FILE* f) { return get_merc(1, f); }), 1);
  EXPECT_EQ(merc[1].mbreakup, 6);
}

TEST_F(Serial, MessagesAndLetters) {
  msg[3].mvalue = 0xdeadbeef;
  msg[3].recipient = 2;
  msg[3].kind = msg_battle;
  msg[3].sender = 5;
  mystrncpy(msg[3].text, "Battle at the ford.", msgtextlen);
  bytes v = written([](FILE* f) { put_msg(3, f); });
  // 35 bytes in all. The text begins at 14 and takes 20 with its end, so one byte follows it.
  EXPECT_EQ(v.size(), 12u + 2 + 1 + 20);
  EXPECT_EQ(v[14], 'B');  // the first text byte raw
  msg[3] = msg_t{};
  ASSERT_EQ(readback(v, [](FILE* f) { return get_msg(3, f); }), 1);
  EXPECT_EQ(msg[3].mvalue, 0xdeadbeefu);
  EXPECT_STREQ(msg[3].text, "Battle at the ford.");
  EXPECT_EQ(written([](FILE* f) { put_msg(3, f); }), v);
  expectprefixesrefused(v, [](FILE* f) { return get_msg(3, f); });

  // 19 is the last letter slot; slot 20 stops the writer at the end of this test.
  pmsg[4][19].precipient = pmsg_allhumans;
  pmsg[4][19].pkind = 2;
  pmsg[4][19].pamount = 7;
  mystrncpy(pmsg[4][19].ptext, "A gift.", msgtextlen);
  bytes p = written([](FILE* f) { put_pmsg(4, 19, f); });
  EXPECT_EQ(p.size(), 2u + 4 + 8);
  pmsg[4][19] = pmsg_t{};
  ASSERT_EQ(readback(p, [](FILE* f) { return get_pmsg(4, 19, f); }), 1);
  EXPECT_EQ(pmsg[4][19].precipient, pmsg_allhumans);
  EXPECT_STREQ(pmsg[4][19].ptext, "A gift.");
  p[2] = 0xff;  // item 0x...ff: outside the item table
  // With the low byte 0xff before it, this makes the item number 0x7fff, or 32767.
  p[3] = 0x7f;
  EXPECT_EQ(readback(p, [](FILE* f) { return get_pmsg(4, 19, f); }), 0);
  EXPECT_THROW(put_pmsg(17, 0, nullptr), fatal_stop);
  EXPECT_THROW(put_pmsg(0, 20, nullptr), fatal_stop);
}

TEST_F(Serial, GameInfoAndMods) {
  gameinfo.hofsize = 10;
  gameinfo.winner = 3;
  gameinfo.gflags = gf_renaming;
  gameinfo.victoryvalue = 12;
  // The index of the last mod, so two are written. Each takes 4 bytes, 8 for a name such as
  // "mod0.vm" with its end, and 8 more.
  gameinfo.modcount = 1;
  for (int i = 0; i < 2; i++) {
    gameinfo.modmajor[i] = (int16_t)(i + 1);
    gameinfo.modminor[i] = 5;
    snprintf(gameinfo.modnames[i], modfilelen, "mod%d.vm", i);
    gameinfo.modcrc[i] = 0xabcdef00u + i;
    gameinfo.modspec[i] = 9;
  }
  bytes v = written([](FILE*f) { put_gameinfo(f); });
  EXPECT_EQ(v.size(), 12u + 6 + 4 + 2 + 2 * (4 + 8 + 8));
  gameinfo_t saved = gameinfo;
  gameinfo.modcount = -1;
  gameinfo.modnames[1][0] = 0;
  ASSERT_EQ(readback(v, [](FILE* f) { return get_gameinfo(f); }), 1);
  EXPECT_EQ(gameinfo.modcount, 1);
  EXPECT_STREQ(gameinfo.modnames[1], "mod1.vm");
  EXPECT_EQ(gameinfo.modcrc[1], saved.modcrc[1]);
  EXPECT_EQ(written([](FILE* f) { put_gameinfo(f); }), v);
  expectprefixesrefused(v, [](FILE* f) { return get_gameinfo(f); });

  // Before 202 there is no mod list; before 187 the winner is reset.
  bytes old(v.begin(), v.begin() + 12 + 6 + 4);
  // Version 186 falls under both older rules. The image ends just before the mod count at offset
  // 22, and winner, still 3 in memory, must become 255.
  setfileversion(186);
  ASSERT_EQ(readback(old, [](FILE* f) { return get_gameinfo(f); }), 1);
  EXPECT_EQ(gameinfo.modcount, -1);
  EXPECT_EQ(gameinfo.winner, 255);

  setfileversion(gamefileversion);
  bytes badmods = v;
  badmods[22] = 50;  // 51 mods
  EXPECT_EQ(readback(badmods, [](FILE* f) { return get_gameinfo(f); }), 0);
  bytes badcount = v;
  badcount[12] = 100;  // 101 extra entries
  // With no entries the stored count is -1, or ff ff, so the high byte must be cleared as well to
  // make it 100.
  badcount[13] = 0;
  EXPECT_EQ(readback(badcount, [](FILE* f) { return get_gameinfo(f); }), 0);
  bytes badhof = v;
  badhof[7] = 16;
  EXPECT_EQ(readback(badhof, [](FILE* f) { return get_gameinfo(f); }), 0);
}

TEST_F(Serial, EndStats) {
  endstats.laststatturn = -1;
  // No turns recorded, index -1, is stored as a four-byte count of 0 with nothing after it.
  EXPECT_EQ(written([](FILE* f) { put_endstats(f); }), (bytes{0, 0, 0, 0}));
  // Beyond the 250 turns the table holds: the writer caps the count, giving 4 + 68000 bytes.
  endstats.laststatturn = 299;
  bytes full = written([](FILE* f) { put_endstats(f); });
  EXPECT_EQ(full.size(), 4u + 8 * 250 * 17 * 2);
  EXPECT_EQ(full[0], 250);

  endstats.laststatturn = 1;
  endstats.series[st_army][1][16] = 4321;
  bytes two = written([](FILE* f) { put_endstats(f); });
  EXPECT_EQ(two.size(), 4u + 8 * 2 * 17 * 2);
  endstats.series[st_army][1][16] = 0;
  endstats.laststatturn = 40;
  ASSERT_EQ(readback(two, [](FILE* f) { return get_endstats(f); }), 1);
  EXPECT_EQ(endstats.laststatturn, 1);
  EXPECT_EQ(endstats.series[st_army][1][16], 4321);
  ASSERT_EQ(readback(bytes{0, 0, 0, 0}, [](FILE* f) { return get_endstats(f); }), 1);
  EXPECT_EQ(endstats.laststatturn, 1);  // nothing changes
  EXPECT_EQ(readback(bytes{251, 0, 0, 0}, [](FILE* f) { return get_endstats(f); }), 0);
  // Read as a signed number this count is -1, and it must be refused like 251.
  EXPECT_EQ(readback(bytes{255, 255, 255, 255}, [](FILE* f) { return get_endstats(f); }), 0);
  expectprefixesrefused(two, [](FILE* f) { return get_endstats(f); });
}

TEST_F(Serial, SmallBlocks) {
  ench[9] = ench_t{12, 1, 300, 2, 17, 3, 8};
  bytes e = written([](FILE* f) { put_ench(9, f); });
  EXPECT_EQ(e.size(), 14u);
  ench[9] = ench_t{};
  ASSERT_EQ(readback(e, [](FILE* f) { return get_ench(9, f); }), 1);
  EXPECT_EQ(ench[9].eland, 17);
  // 2499 is 0x09c3, stored as c3 09. The next number, 2500, is already outside the range and is
  // refused.
  hof[2] = 2499;
  bytes h = written([](FILE* f) { put_hofentry(2, f); });
  EXPECT_EQ(h, (bytes{0xc3, 0x09}));
  EXPECT_EQ(readback(bytes{0xc4, 0x09}, [](FILE* f) { return get_hofentry(2, f); }), 0);
  warmatrix[16][15] = war_allied;
  bytes w = written([](FILE* f) { put_warmatrix(f); });
  ASSERT_EQ(w.size(), 289u);
  // The matrix is stored row by row with 17 bytes to a row, so row 16, column 15 is byte 287 of
  // 289. war_allied is stored as 0xff.
  EXPECT_EQ(w[16 * 17 + 15], 0xff);
  itemsinplay[399] = 3;
  bytes it = written([](FILE* f) { put_itemsinplay(f); });
  ASSERT_EQ(it.size(), 400u);
  EXPECT_EQ(it[399], 3);
}

TEST_F(Serial, SpellbookEntriesAreChecked) {
  spellbook[3][0] = 12;
  research[3].rshare[7] = 40;
  bytes v = written([](FILE* f) { put_spellbook(3, f); });
  // One image carries both the nation's spellbook and its research shares. The spellbook comes
  // first in two-byte entries, so bytes 2 and 3 are entry 1.
  EXPECT_EQ(v.size(), 1248u);
  spellbook[3][0] = -1;
  ASSERT_EQ(readback(v, [](FILE* f) { return get_spellbook(3, f); }), 1);
  EXPECT_EQ(spellbook[3][0], 12);
  EXPECT_EQ(research[3].rshare[7], 40);
  v[2] = 0xfe;  // entry 1 = -2
  v[3] = 0xff;
  EXPECT_EQ(readback(v, [](FILE* f) { return get_spellbook(3, f); }), 0);
}

}  // namespace
