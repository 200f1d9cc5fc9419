// New game creation on a generated map: start provinces (the map's special
// starts, extra provinces), the god check, turn files for the computer,
// god files refused before anything is written, and the game-name rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/options.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/tables.h"
#include "core/tempdir.h"
#include "core/textutil.h"
#include "host/pretender.h"
#include "tests/scratchenv.h"
#include "world/epithets.h"
#include "world/godfile.h"
#include "world/mapgen.h"
#include "world/newgame.h"
#include "world/randgod.h"

namespace {

// Given to mapgen and later compared with highestland, so the map read back must hold every
// province.
constexpr int32_t provinces = 120;

// Fixture that generates a map in a scratch folder and creates games on it with cng. A human
// nation needs its god file from writegod() before create() runs; results are then read from the
// global tables and from the files under savepath.
class NewGame : public ScratchEnvTest {
 protected:
  void SetUp() override {
    ScratchEnvTest::SetUp();
    setpaths();
    // Set after setpaths(), so that the scratch folder is the one that stands.
    snprintf(mappath, pathlen, "%s", path("maps").c_str());
    ASSERT_EQ(createdir(mappath), 1);
    ASSERT_EQ(mapgen(provinces, 1201, mappath, "m"), 1);
    mystrncpy(newmapfile, "m.map", mapfilelen);
    general_init();
    textonly = 1;
  }
  // Nations played (human ones from their god files), then cng.
  int32_t create(const char* name, std::vector<int32_t> computer, std::vector<int32_t> human = {}) {
    // Comes first so that nations from an earlier game or from writegod() do not carry over; the
    // controllers are set on the clean state.
    resetgame(1);
    for (int32_t k : computer) kingdom[k].controller = ctl_computer, kingdom[k].ailevel = 2;
    for (int32_t k : human) kingdom[k].controller = ctl_human;
    // Both the library's rand and the game's own generator get a fixed seed, so a creation can be
    // repeated.
    srand(7);
    seedrnd(7);
    clearepitetgroups();
    return cng(name, 0);
  }
  std::string game(const char* name, const char* leaf) { return std::string(savepath) + "/" + name + "/" + leaf; }
  // The lines stay in the map for the rest of the test, so later calls of create() read them too.
  void appendmap(const std::string& lines) {
    FILE* f = fopen((std::string(mappath) + "/m.map").c_str(), "a");
    fputs(lines.c_str(), f);
    fclose(f);
  }
  // A random god written as nation k's god file, its scales and strength
  // changed by the caller first.
  void writegod(int32_t k, void (*change)(int32_t k, int32_t c) = nullptr) {
    resetgame(1);
    seedrnd(11 + k);
    int32_t c = -1;
    // Tries up to 50 random gods until one exists and fg gives 0. Each try starts from a reset
    // game, so a rejected god leaves nothing behind.
    for (int32_t i = 0; i < 50 && (c < 0 || fg(k, -1)); i++) {
      resetgame(1);
      c = randgod(k, godbudget);
    }
    ASSERT_EQ(fg(k, -1), 0);
    // Runs after the check above, which lets a caller write a design that would not have passed
    // it.
    if (change) change(k, c);
    // Tests call writegod() more than once, so any answer of createdir that is not negative will
    // do.
    ASSERT_EQ(createdir((std::string(savepath) + "/newlords").c_str()) >= 0, true);
    writegodfile(goddir, k, c, k, kingdom[k].homefort, "secret");
  }
};

// Lands are numbered from 1; a 0 in a neighbour list ends it.
int32_t owned(int32_t k) {
  int32_t n = 0;
  for (int32_t l = 1; l <= highestland; l++) n += land[l].owner == k;
  return n;
}

TEST_F(NewGame, StartsOfEveryNation) {
  ASSERT_EQ(create("g1", {0, 1, 2, 3, 4, 5}), ng_written) << newgameerror;
  EXPECT_EQ(highestland, provinces);
  for (int32_t k = 0; k <= 5; k++) {
    const int32_t cap = kingdom[k].capital;
    ASSERT_GE(cap, 1);
    EXPECT_EQ(land[cap].owner, k);
    EXPECT_EQ(land[cap].fort, kingdom[k].homefort);
    EXPECT_EQ(owned(k), 1);
    EXPECT_EQ(kingdom[k].gold, 400);
    // Of these six nations only nation 1 starts in the sea.
    EXPECT_EQ((landgeo[cap].terrain & ter_sea) != 0, k == 1) << k;
    const int32_t god = kingdom[k].king_cnr;
    // An index into com, whose unr leads on to unit, so it must be checked before the lines below
    // use it.
    ASSERT_GE(god, 0);
    EXPECT_EQ(unit[com[god].unr].lnr, cap);
    EXPECT_TRUE(unit[com[god].unr].ben2 & ben2_god);
    for (int32_t p = 0; p < 10; p++) EXPECT_EQ(kingdom[k].godpaths[p], com[god].paths[p]);
    EXPECT_GE(land[cap].population, capitalpopbase + 1);
    // No capital touches another.
    for (int32_t j = 0; j < landnbrs && landgeo[cap].nbrs[j]; j++) {
      // Owners above 16 are not nations, so such a neighbour is allowed.
      const int32_t o = land[landgeo[cap].nbrs[j]].owner;
      EXPECT_TRUE(o > 16 || o == k) << "nation " << k << " next to " << o;
    }
  }
  EXPECT_TRUE(exists(game("g1", "ftherlnd")));
  EXPECT_FALSE(exists(game("g1", "abysia.trn")));  // computer nations, no --comptrn
}

TEST_F(NewGame, SpecialStartsAndExtraProvinces) {
  // This first game only serves to find nation 0's capital, a dry land beside it that no nation
  // owns, and a sea province for the map lines below.
  ASSERT_EQ(create("g1", {0, 3}), ng_written) << newgameerror;
  const int32_t a = kingdom[0].capital;
  int32_t b = -1, sea = -1;
  for (int32_t j = 0; j < landnbrs && landgeo[a].nbrs[j]; j++) {
    const int32_t n = landgeo[a].nbrs[j];
    if (!(landgeo[n].terrain & ter_sea) && land[n].owner > 16 && b < 0) b = n;
  }
  for (int32_t l = 1; l <= highestland && sea < 0; l++)
    if (landgeo[l].terrain & ter_sea) sea = l;
  ASSERT_GT(b, 0);
  ASSERT_GT(sea, 0);
  // Nation 3 starts next to nation 0 because the map says so; a sea start
  // is no start for a land nation.
  appendmap("#specstart 0 " + std::to_string(a) + "\n#specstart 3 " + std::to_string(b) + "\n#specstart 5 " +
            std::to_string(sea) + "\n");
  ASSERT_EQ(create("g2", {0, 3, 5}), ng_written) << newgameerror;
  EXPECT_EQ(kingdom[0].capital, a);
  // The map's own start overrides the spacing seen in StartsOfEveryNation: b touches a.
  EXPECT_EQ(kingdom[3].capital, b);
  EXPECT_NE(kingdom[5].capital, sea);

  newstartprov = 3;
  ASSERT_EQ(create("g3", {0, 2, 6, 9}), ng_written) << newgameerror;
  for (int32_t k : {0, 2, 6, 9}) {
    // The capital counts as one of the three, so each nation gets two more.
    EXPECT_EQ(owned(k), 3) << k;
    for (int32_t l = 1; l <= highestland; l++) {
      if (land[l].owner == k && l != kingdom[k].capital) {
        // Only the lowest three bits must be zero; others may be set.
        EXPECT_EQ(land[l].victorypoints & 7, 0);
      }
    }
  }
}

TEST_F(NewGame, ComputerTurnFilesHaveNoPasswords) {
  // Without this no turn files are written for computer nations, as the first test shows.
  comptrn = 1;
  writegod(3);
  ASSERT_EQ(create("g1", {0, 1}, {3}), ng_written) << newgameerror;
  for (int32_t k : {0, 1, 3}) {
    int32_t turn = 0;
    // Starts non-empty, so the empty password of a computer nation must have been put there by
    // readfileheader.
    char pass[passlen] = "x";
    FILE* f = readfileheader("g1", 0, 1, 1, k, &turn, pass);
    ASSERT_NE(f, nullptr) << k;
    fclose(f);
    EXPECT_STREQ(pass, k == 3 ? "secret" : "") << k;
    EXPECT_EQ(turn, 1);
    char p[maxpath];
    gamefilepath(p, sizeof p, "g1", k, 1);
    EXPECT_EQ(checkcrc(p), 1);
  }
  EXPECT_FALSE(exists(game("g1", "ulm.trn")));
}

TEST_F(NewGame, CheatersGodIsReduced) {
  // The file is well formed and only the design is too strong, so the game is still written, with
  // the god replaced, where a corrupt file would be refused.
  writegod(3, [](int32_t k, int32_t c) {
    com[c].vyrstr = 10;
    for (int32_t p = 0; p < 4; p++) com[c].paths[p] = 9;
    (void)k;
  });
  ASSERT_EQ(create("g1", {0}, {3}), ng_written) << newgameerror;
  const int32_t god = kingdom[3].king_cnr;
  EXPECT_EQ(unit[com[god].unr].type, mon_archmage);
  for (int32_t p = 0; p < 8; p++) EXPECT_EQ(com[god].paths[p] + kingdom[3].godpaths[p], 0);
  int32_t told = 0;
  for (int32_t m = 0; m <= highestmsg; m++)
    told += strncmp(msg[m].text, "Man has cheated\n\nMan has a God that is too powerful", 51) == 0;
  // The message goes to every player slot, not just to the two nations in the game.
  EXPECT_EQ(told, maxplayers);
  // A legal god stands.
  writegod(3);
  ASSERT_EQ(create("g2", {0}, {3}), ng_written);
  EXPECT_NE(unit[com[kingdom[3].king_cnr].unr].type, mon_archmage);
}

// The file with its checksum dropped, changed, and put back.
void rewrite(const std::string& p, void (*change)(std::vector<unsigned char>&)) {
  std::vector<unsigned char> b = slurp(p);
  b.resize(b.size() - 2);
  change(b);
  const int32_t crc = calccrc(b.data(), (int32_t)b.size(), 0);
  // The checksum is the last two bytes, low byte first, and covers everything before them.
  b.push_back(crc & 0xff);
  b.push_back((crc >> 8) & 0xff);
  FILE* f = fopen(p.c_str(), "wb");
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
}

TEST_F(NewGame, BadGodFilesWriteNothing) {
  ASSERT_EQ(create("old", {0, 2}), ng_written);
  // Each refused creation below reuses the name of this game, and its file must stay the same byte
  // for byte.
  const std::vector<unsigned char> before = slurp(game("old", "ftherlnd"));
  const std::string god = std::string(savepath) + "/newlords/man.2h";
  struct badcase {
    const char* what;
    void (*change)(std::vector<unsigned char>&);  // the bytes, before the checksum
    void (*design)(int32_t k, int32_t c);         // or the design
    const char* refusal;
  };
  const badcase cases[] = {
      {"no 123", [](std::vector<unsigned char>& b) { b[b.size() - 4] = 124; }, nullptr, godcorrupt},
      {"ends early", [](std::vector<unsigned char>& b) { b.resize(b.size() - 9); }, nullptr, godcorrupt},
      {"Drain +127", nullptr, [](int32_t k, int32_t) { vyr[k].scales[scale_drain] = 127; }, godcorrupt},
      {"strength 0", nullptr, [](int32_t, int32_t c) { com[c].vyrstr = 0; }, godcorrupt},
      {"path 11", nullptr, [](int32_t, int32_t c) { com[c].paths[2] = 11; }, godcorrupt},
      {"an item", nullptr, [](int32_t, int32_t c) { com[c].items[0] = 5; }, godcorrupt},
      {"a theme of another nation", nullptr, [](int32_t k, int32_t) { vyr[k].specvyr = k + 2; }, godcorrupt},
      {"no castle", nullptr, [](int32_t k, int32_t) { kingdom[k].homefort = 0; }, godcorrupt},
  };
  // Either way the file ends with a checksum that fits its bytes, so the refusal has to come from
  // checking the contents.
  for (const badcase& c : cases) {
    writegod(3, c.design);
    if (c.change) rewrite(god, c.change);
    EXPECT_EQ(create("old", {0}, {3}), ng_refused) << c.what;
    EXPECT_STREQ(newgameerror, c.refusal) << c.what;
    EXPECT_EQ(slurp(game("old", "ftherlnd")), before) << c.what;
    EXPECT_FALSE(exists(game("old", "man.trn"))) << c.what;
  }
  writegod(3);
  rewrite(god, [](std::vector<unsigned char>&) {});
  std::vector<unsigned char> b = slurp(god);
  // Flips bits in the checksum's high byte only: the contents are good, and the mismatch alone
  // must cause the refusal.
  b[b.size() - 1] ^= 0x55;
  FILE* f = fopen(god.c_str(), "wb");
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
  EXPECT_EQ(create("old", {0}, {3}), ng_refused);
  EXPECT_STREQ(newgameerror, "2h God-file for Man is corrupted");
  remove(god.c_str());
  EXPECT_EQ(create("old", {0}, {3}), ng_refused);
  EXPECT_STREQ(newgameerror, godnofile);
  EXPECT_EQ(slurp(game("old", "ftherlnd")), before);
  // A good one replaces the old game.
  writegod(3);
  ASSERT_EQ(create("old", {0}, {3}), ng_written) << newgameerror;
  EXPECT_TRUE(exists(game("old", "man.trn")));
  // Shows that the comparisons above could have failed: a creation that succeeds does change this
  // file.
  EXPECT_NE(slurp(game("old", "ftherlnd")), before);
}

TEST(NewGameName, TheGameNameRule) {
  EXPECT_EQ(newgamename(std::string(99, 'a').c_str()), 1);
  EXPECT_EQ(newgamename(std::string(100, 'a').c_str()), 0);
  // Folder names are refused in any mix of case, but only as whole names: newlords2 passes below.
  // Space, dot and slash are refused, while underscore and hyphen are allowed.
  for (const char* bad : {"", ".", "..", "NewLords", "MAPS", "mods", "rawsound", "doc", "Debug", "a b", "a.b", "a/b"})
    EXPECT_EQ(newgamename(bad), 0) << bad;
  for (const char* good : {"g", "My_Game-2", "newlords2"}) EXPECT_EQ(newgamename(good), 1) << good;
}

TEST(StartReach, OwnersWithinDepthThroughOneKind) {
  resetgame(1);
  initlands();
  memset(landgeo, 0, sizeof landgeo);
  highestland = 6;
  // A line 1-2-3-4-5 of land with a sea province 6 beside 1 and 5.
  auto half = [](int32_t a, int32_t b) {
    int32_t j = 0;
    while (landgeo[a].nbrs[j]) j++;
    landgeo[a].nbrs[j] = static_cast<int16_t>(b);
  };
  auto link = [&](int32_t a, int32_t b) { half(a, b), half(b, a); };
  link(1, 2), link(2, 3), link(3, 4), link(4, 5), link(1, 6), link(6, 5);
  landgeo[6].terrain = ter_sea;
  land[5].owner = 7;
  // The arguments are start, depth and kind: 0 walks land, 1 sea, -1 both. By land 1-2-3-4-5 takes
  // four steps, so depth 3 falls short; through the sea 1-6-5 takes two.
  EXPECT_EQ(startreach(1, 4, 0), 1);
  EXPECT_EQ(startreach(1, 3, 0), 0);
  EXPECT_EQ(startreach(1, 2, -1), 1);   // through the sea
  EXPECT_EQ(startreach(1, 2, 0), 0);
  EXPECT_EQ(startreach(6, 1, 1), 0);    // 5 is land
  EXPECT_EQ(startreach(6, 1, -1), 1);
  EXPECT_EQ(startreach(1, 1, 1), 0);    // 1 itself is land
  EXPECT_EQ(startreach(0, 8, -1), 0);
  land[5].owner = specialknr;
  // Depth 0 looks at the start itself, and specialknr counts as an owner; indepknr does not, even
  // at depth 8.
  EXPECT_EQ(startreach(5, 0, 0), 1);
  land[5].owner = indepknr;
  EXPECT_EQ(startreach(1, 8, -1), 0);
}

}  // namespace
