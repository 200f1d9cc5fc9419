// Battle set-up and its helpers: the automatic defence by nation, theme and
// features, temporary troops for commanders, blood slaves, the removal of
// temporary units, the random pickers, the surround test, the archers'
// firing rhythm, the enlarged field's log line, replays fought again and
// battles in a land of a saved game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/config.h"
#include "core/create.h"
#include "core/gamefile.h"
#include "core/paths.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/turnfiles.h"
#include "battle/aftermath.h"
#include "battle/driver.h"
#include "battle/grid.h"
#include "battle/mapgen.h"
#include "battle/orders.h"
#include "battle/scenario.h"
#include "battle/setup.h"
#include "battle/state.h"
#include "tests/fixture.h"

namespace {

std::string scratchdir() {
  // mkdtemp writes the final name over the X characters, so the template must be a writable array.
  // The result points into that local array and is copied into the string on return.
  char tmpl[] = "/tmp/vyr2bsetXXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "/tmp";
}

void removetree(const std::string& dir) {
  // Errors go into ec, which nobody reads: a failed removal neither throws nor fails a test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// The battle maps, generated once for this file's tests and removed at exit.
const char* maps() {
  struct mapsdir {
    std::string dir;
    mapsdir() : dir(scratchdir()) { writebattlemaps(dir.c_str()); }
    ~mapsdir() { removetree(dir); }
  };
  static mapsdir m;
  return m.dir.c_str();
}

// Room for the whole nation table and the first two theme rows, the parts that plainnation and
// nationfeat overwrite.
struct savedtables {
  nation_t n[maxnations];
  specvyr_t s[2];
};

// Tests may change the nation table, two theme rows and the debug level freely, as these are
// copied before each test and put back after it. Anything else a test changes, such as the terrain
// of a land, it has to restore itself.
class BattleSetup : public ::testing::Test {
 protected:
  std::unique_ptr<savedtables> saved = std::make_unique<savedtables>();
  int savedlevel = 0;

  void SetUp() override {
    setfatalcatch(1);
    std::memcpy(saved->n, nation, sizeof nation);
    std::memcpy(saved->s, specvyr, sizeof saved->s);
    savedlevel = dbglevel;
    resetgame(1);
  }
  void TearDown() override {
    std::memcpy(nation, saved->n, sizeof nation);
    std::memcpy(specvyr, saved->s, sizeof saved->s);
    dbglevel = savedlevel;
    endscenario();
    setfatalcatch(0);
  }

  // Nation p without features, with theme row 0 (no name, no features) or
  // row 1 named theme carrying feature feat.
  static void plainnation(int32_t p, const char* theme, int32_t feat) {
    // Both theme rows are rewritten even when only one is used, so nothing from an earlier call or
    // from the real tables remains. Features sit in parallel arrays, the kind in featk and its
    // value at the same index in featv.
    for (auto& k : nation[p].featk) k = 0;
    for (auto& v : nation[p].featv) v = 0;
    for (int32_t r = 0; r < 2; r++) {
      specvyr[r] = specvyr_t{};
      specvyr[r].name = "";
    }
    specvyr[1].name = theme ? theme : "";
    if (feat) {
      specvyr[1].featk[0] = feat;
      specvyr[1].featv[0] = 1;
    }
    // Row 1 is chosen when either a theme name or a feature is given, so a feature can be tested
    // under an empty name.
    vyr[p].specvyr = theme || feat ? 1 : 0;
  }
  // Index i is the slot to fill and is not searched for, so a caller adding several features must
  // count it up itself.
  static void nationfeat(int32_t p, int32_t i, int32_t k, int32_t v) {
    nation[p].featk[i] = static_cast<uint32_t>(k);
    nation[p].featv[i] = v;
  }
};

// What a commander leads: its type and per used squad slot (type, count).
struct force {
  int32_t type;
  std::vector<std::pair<int32_t, int32_t>> squads;
  // Squads are compared in slot order, so the same troops in other slots count as different.
  bool operator==(const force& o) const { return type == o.type && squads == o.squads; }
};

// Lets GoogleTest print a mismatch in readable form, for example "com 102: 111x19".
std::ostream& operator<<(std::ostream& os, const force& f) {
  os << "com " << f.type << ":";
  for (const auto& s : f.squads) os << " " << s.first << "x" << s.second;
  return os;
}

// The commanders standing in land lnr with their squads, in table order;
// every unit counted must be temporary and all units of a squad one type.
std::vector<force> forces(int32_t lnr) {
  std::vector<force> out;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t cu = com[c].unr;
    // Skips free commander slots, dead commanders and those in other lands, so only what stands in
    // lnr is reported.
    if (cu < 0 || unit[cu].hp < 1 || unit[cu].lnr != lnr) continue;
    EXPECT_EQ(unit[cu].tmp, 1);
    force f{unit[cu].type, {}};
    for (int32_t s : com[c].squads) {
      if (s == -1) continue;
      int32_t type = -1, n = 0;
      for (int32_t u = 0; u <= highestunit; u++) {
        // The commander is left out of its own squad's count. A squad number with no living unit
        // behind it is still reported, as type -1 and count 0, which matches no expected force.
        if (unit[u].hp < 1 || unit[u].snr != s || u == cu) continue;
        EXPECT_EQ(unit[u].tmp, 1);
        EXPECT_EQ(unit[u].lnr, lnr);
        if (type == -1) type = unit[u].type;
        EXPECT_EQ(unit[u].type, type);
        n++;
      }
      f.squads.emplace_back(type, n);
    }
    out.push_back(f);
  }
  return out;
}

// Raises the automatic defence d of nation p in land 3.
std::vector<force> defend(int32_t p, int32_t d) {
  // Calls autodefence directly, without a battle. Nothing is reset here, so a caller that wants
  // only the new troops has to call resetgame between two uses.
  land[3].owner = static_cast<int8_t>(p);
  land[3].defence = static_cast<int16_t>(d);
  autodefence(3);
  return forces(3);
}

// Each row names the commander type of a group and up to two unit types with their multipliers.
// The second group counts only the points above 19, so defence 30 leaves it 11.
TEST_F(BattleSetup, AutodefenceTableByNationAndTheme) {
  // Multipliers in tenths; -1 for no type. d = 30: the first group gets
  // 30 x f, the second 11 x f.
  struct row {
    int32_t p;
    const char* theme;
    int32_t feat;
    int32_t c1, u1, f1, u1b, f1b, c2, u2, f2, u2b, f2b;
  } rows[] = {
      {0, "Blood of Humans", 0, 992, 984, 10, -1, 0, 992, 987, 10, -1, 0},
      {0, nullptr, 0, 119, 372, 10, -1, 0, 119, 81, 10, -1, 0},
      {1, nullptr, 0, 102, 111, 10, -1, 0, 102, 107, 20, 208, 10},
      {2, nullptr, 0, 683, 30, 20, 50, 10, 683, 684, 10, -1, 0},
      {3, nullptr, 0, 54, 30, 10, 50, 10, 60, 31, 10, -1, 0},
      {4, "Black Forest", 0, 240, 1015, 10, -1, 0, 1016, 1014, 10, -1, 0},
      {4, nullptr, 0, 240, 417, 10, -1, 0, 115, 73, 10, -1, 0},
      {5, nullptr, 0, 163, 168, 20, -1, 0, 169, 171, 10, -1, 0},
      {6, nullptr, 0, 13, 199, 10, 50, 10, 46, 24, 10, -1, 0},
      {7, nullptr, 0, 204, 130, 10, -1, 0, -1, 128, 10, -1, 0},
      {8, "Ashen Empire", 36, 198, 197, 10, -1, 0, 190, 192, 10, -1, 0},
      {8, "Soul Gate", 38, 676, 674, 10, -1, 0, 681, 672, 10, -1, 0},
      {8, nullptr, 0, 671, 662, 10, -1, 0, 671, 663, 10, -1, 0},
      {9, nullptr, 0, 148, 221, 10, -1, 0, 148, 218, 10, -1, 0},
      {10, "New Era", 0, 699, 227, 20, 228, 10, 701, 229, 10, -1, 0},
      {10, "Carrion Woods", 0, 314, 227, 10, 313, 10, 714, 229, 10, -1, 0},
      {10, nullptr, 0, 232, 227, 20, 239, 10, 231, 229, 10, -1, 0},
      {11, nullptr, 0, 422, 143, 10, -1, 0, 263, 145, 10, -1, 0},
      {12, nullptr, 0, 437, 277, 10, -1, 0, 274, 300, 5, -1, 0},
      {13, nullptr, 0, 445, 337, 10, 335, 10, 445, 336, 10, -1, 0},
      {14, nullptr, 0, 730, 720, 10, 722, 10, 731, 723, 10, 720, 10},
      {15, nullptr, 0, 805, 795, 10, -1, 0, 792, 794, 10, 797, 10},
      {16, nullptr, 0, 881, 878, 20, -1, 0, 892, 878, 30, -1, 0},
      // A theme name of another nation changes nothing.
      {0, "Black Forest", 0, 119, 372, 10, -1, 0, 119, 81, 10, -1, 0},
  };
  for (const row& r : rows) {
    resetgame(1);
    plainnation(r.p, r.theme, r.feat);
    std::vector<force> want;
    force first{r.c1, {{r.u1, 30 * r.f1 / 10}}};
    // Whole division drops the rest: multiplier 20 gives 30 x 20 / 10 = 60 units, while multiplier
    // 5 gives 11 x 5 / 10 = 5 in the second group.
    if (r.f1b > 0) first.squads.emplace_back(r.u1b, 30 * r.f1b / 10);
    want.push_back(first);
    // Where c2 is -1, as for nation 7, no second commander appears and the second group becomes
    // another squad of the first one.
    force& second = r.c2 >= 0 ? want.emplace_back(force{r.c2, {}}) : want.back();
    second.squads.emplace_back(r.u2, 11 * r.f2 / 10);
    if (r.f2b > 0) second.squads.emplace_back(r.u2b, 11 * r.f2b / 10);
    EXPECT_EQ(defend(r.p, 30), want) << "nation " << r.p << " theme " << (r.theme ? r.theme : "-");
  }
}

// Defence 0 raises nobody, and 19 still gives one group. From 20 the second group starts with one
// point: 1 x 2 units of type 107 and 1 x 1 of type 208.
TEST_F(BattleSetup, AutodefenceGroupsByDefenceAndWhen) {
  plainnation(1, nullptr, 0);
  EXPECT_EQ(defend(1, 0), std::vector<force>{});
  resetgame(1);
  EXPECT_EQ(defend(1, 19), (std::vector<force>{{102, {{111, 19}}}}));
  resetgame(1);
  EXPECT_EQ(defend(1, 20), (std::vector<force>{{102, {{111, 20}}}, {102, {{107, 2}, {208, 1}}}}));
  // Only a defending owner below 25 outside a castle battle raises it.
  struct when {
    int32_t owner, defender, castle;
    bool raised;
  } cases[] = {{1, 1, 0, true}, {1, 1, 1, false}, {1, 0, 0, false}, {25, 25, 0, false}, {1, 1, 2, true}};
  // Here the defence is raised by initbtl itself. Castle value 1 stops it but 2 does not, and a
  // defender who does not own the land gets none.
  for (const when& w : cases) {
    resetgame(1);
    plainnation(1, nullptr, 0);
    land[3].owner = static_cast<int8_t>(w.owner);
    land[3].defence = 10;
    initbtl(3, w.defender, w.defender == 0 ? 1 : 0, w.castle, 0, 0);
    EXPECT_EQ(!forces(3).empty(), w.raised) << w.owner << " " << w.defender << " " << w.castle;
  }
  EXPECT_EQ(fx_fatalmessage([] { initbtl(500, 1, 0, 0, 0, 0); }), "initbtl: bad lnr");
}

TEST_F(BattleSetup, AutodefenceNationFeaturesOverrideTheTable) {
  plainnation(3, nullptr, 0);
  // The features replace the nation's own row completely. A multiplier in tenths is cut to whole
  // units per point before it is applied: 35 gives 3, so 25 points make 75 units and not 87.
  nationfeat(3, 0, 74, 500);  // defcom1
  nationfeat(3, 1, 76, 501);  // defunit1
  nationfeat(3, 2, 80, 35);   // defmult1: 3 per point
  dbglevel = 1;
  clearlog();
  // Without a second commander feature the second group is dropped.
  EXPECT_EQ(defend(3, 25), (std::vector<force>{{500, {{501, 75}}}}));
  EXPECT_NE(fx_readlog().find("Creating auto defence for lnr3 p3 def25\n"), std::string::npos);
  EXPECT_NE(fx_readlog().find("Special defence, defcom1 500\n"), std::string::npos);
  // resetgame removes the units but leaves the nation table alone, so the first three features
  // still hold. The second group has 25 - 19 = 6 points, and 19 tenths count as 1, which gives 6
  // units.
  resetgame(1);
  nationfeat(3, 3, 75, 502);  // defcom2
  nationfeat(3, 4, 78, 503);  // defunit2
  nationfeat(3, 5, 82, 19);   // defmult2: 1 per point
  EXPECT_EQ(defend(3, 25), (std::vector<force>{{500, {{501, 75}}}, {502, {{503, 6}}}}));
}

// Enchantment 52, held by the nation for a caster in another land, adds a second commander of type
// 564 when the defended land is sea. Defence 1 is far below the 20 that the ordinary second group
// needs, so that commander can only come from the enchantment.
TEST_F(BattleSetup, GuardiansOfTheDeepRaiseFourSquadsAtSea) {
  plainnation(5, nullptr, 0);
  // The fixture does not save the terrain, so it is kept here and written back at the end.
  const uint32_t terrain = landgeo[3].terrain;
  landgeo[3].terrain = ter_sea;
  int32_t with564 = 0;
  for (int32_t seed = 1; seed <= 30; seed++) {
    resetgame(1);
    const int32_t caster = newunit(30, 5);
    unit[caster].lnr = 7;
    ASSERT_GE(newench(52, -1, caster, 5), 0);
    seedrnd(seed);
    const std::vector<force> f = defend(5, 1);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0], (force{163, {{168, 2}}}));
    ASSERT_EQ(f[1].type, 564);
    // Each kind its own squad, in this order, squads of 0 left out.
    const int32_t kinds[4] = {565, 642, 438, 564}, most[4] = {3, 6, 4, 5};
    size_t k = 0;
    // k moves on only when the next squad has the kind being looked at. A squad of unknown kind or
    // in the wrong order is never passed, so k ends below the number of squads and the check after
    // the loop fails.
    for (int32_t i = 0; i < 4 && k < f[1].squads.size(); i++) {
      if (f[1].squads[k].first != kinds[i]) continue;
      EXPECT_GE(f[1].squads[k].second, 1);
      EXPECT_LE(f[1].squads[k].second, most[i]);
      if (kinds[i] == 564) with564++;
      k++;
    }
    EXPECT_EQ(k, f[1].squads.size()) << "seed " << seed;
  }
  // Squad sizes are random and may be 0, so the last kind need not appear for each seed, but it
  // must for more than 20 of the 30.
  EXPECT_GT(with564, 20);
  // On land there are none.
  landgeo[3].terrain = 0;
  resetgame(1);
  unit[newunit(30, 5)].lnr = 7;
  newench(52, -1, 0, 5);
  EXPECT_EQ(defend(5, 1).size(), 1u);
  landgeo[3].terrain = terrain;
}

// nt2c returns the number of the squad the troops went into, or -1 when it makes none. Slot 0 is
// taken at first, so the new squad lands in slot 1 with a number from 19000 up.
TEST_F(BattleSetup, TemporaryTroopsForACommander) {
  const int32_t c = newcom(34, 2);
  const int32_t cu = com[c].unr;
  unit[cu].lnr = 4;
  // A free slot takes the new squad.
  com[c].squads[0] = 2001;
  const int32_t s = nt2c(c, 30, 3);
  EXPECT_GE(s, 19000);
  EXPECT_EQ(com[c].squads[1], s);
  // All five slots full: the troops join the first squad.
  for (int32_t i = 0; i < 5; i++) com[c].squads[i] = static_cast<int16_t>(2001 + i);
  // The unit table was just reset, so the four new units are expected right behind the old end of
  // it, and the loop below checks exactly those.
  const int32_t before = highestunit;
  EXPECT_EQ(nt2c(c, 31, 4), 2001);
  EXPECT_EQ(highestunit, before + 4);
  for (int32_t u = before + 1; u <= highestunit; u++) {
    EXPECT_EQ(unit[u].snr, 2001);
    EXPECT_EQ(unit[u].tmp, 1);
    EXPECT_EQ(unit[u].lnr, 4);
    EXPECT_EQ(unit[u].type, 31);
    EXPECT_EQ(unit[u].owner, 2);
  }
  for (int32_t i = 0; i < 5; i++) EXPECT_EQ(com[c].squads[i], 2001 + i);
  // Nothing asked, nothing made.
  EXPECT_EQ(nt2c(-1, 30, 3), -1);
  EXPECT_EQ(nt2c(c, 30, 0), -1);
  EXPECT_EQ(nt2c(c, -1, 3), -1);
  EXPECT_EQ(highestunit, before + 4);
  com[c].unr = -1;
  EXPECT_EQ(fx_fatalmessage([&] { nt2c(c, 30, 1); }), "nt2c: bad unr");
}

// On land css(2) turns the three in gems[7] into three units of type 326 and leaves 0. At sea the
// count stays 3 and no unit is made, so nothing is lost.
TEST_F(BattleSetup, BloodSlavesStayInThePocketAtSea) {
  const uint32_t terrain = landgeo[3].terrain;
  for (const bool sea : {true, false}) {
    resetgame(1);
    landgeo[3].terrain = sea ? ter_sea : 0;
    // css is given only the player, so the battle's land is set beforehand, to the land the
    // commander stands in.
    btlland = 3;
    const int32_t c = newcom(34, 2);
    const int32_t cu = com[c].unr;
    unit[cu].lnr = 3;
    com[c].gems[7] = 3;
    const int32_t before = highestunit;
    css(2);
    int32_t slaves = 0;
    for (int32_t u = 0; u <= highestunit; u++) {
      if (unit[u].type != 326 || unit[u].hp < 1) continue;
      slaves++;
      EXPECT_EQ(unit[u].lnr, 3);
      // Each slave gets order 8 with its commander's unit in a1, and a squad number within 19000
      // to 24999.
      EXPECT_EQ(unit[u].order, 8);
      EXPECT_EQ(unit[u].a1, cu);
      EXPECT_GE(unit[u].snr, 19000);
      EXPECT_LE(unit[u].snr, 24999);
    }
    EXPECT_EQ(slaves, sea ? 0 : 3);
    EXPECT_EQ(com[c].gems[7], sea ? 3 : 0);
    if (sea) {
      EXPECT_EQ(highestunit, before);
    }
  }
  landgeo[3].terrain = terrain;
  EXPECT_EQ(fx_fatalmessage([] { css(26); }), "css: bad player");
}

// A temporary unit is removed if it stands in the battle's land or in no land at all; one in
// another land stays. With the second argument 1, types 11 and 12 go too even when not temporary,
// if they are in this land or in lnr_away.
TEST_F(BattleSetup, RatuRemovesTheBattlesTemporaryUnits) {
  auto make = [](int32_t type, int32_t lnr, int32_t tmp) {
    const int32_t u = newunit(type, 1);
    unit[u].lnr = static_cast<int16_t>(lnr);
    unit[u].tmp = static_cast<int8_t>(tmp);
    return u;
  };
  const int32_t here = make(30, 3, 1), nowhere = make(30, -1, 1), elsewhere = make(30, 4, 1);
  const int32_t kept = make(30, 3, 0), soulless = make(197, 3, 1);
  const int32_t glad = make(11, 3, 0), gladaway = make(12, lnr_away, 0), gladelse = make(11, 4, 0);
  const int32_t c = newcom(34, 1);
  const int32_t cu = com[c].unr;
  unit[cu].lnr = 3;
  unit[cu].tmp = 1;
  // A summon in a commander's squad leaves it with its death.
  unit[here].snr = 1234;
  unit[kept].snr = 1234;
  const int32_t corpses = land[3].corpses;
  ratu(3, 0);
  // Removal clears all links, not only the hit points: the temporary mark, the land and the squad
  // are reset too, and the commander's slot is freed.
  for (int32_t u : {here, nowhere, soulless, cu}) {
    EXPECT_LT(unit[u].hp, 1) << u;
    EXPECT_EQ(unit[u].tmp, 0) << u;
    EXPECT_EQ(unit[u].lnr, -1) << u;
    EXPECT_EQ(unit[u].snr, -1) << u;
  }
  EXPECT_EQ(unit[kept].snr, 1234);
  EXPECT_EQ(com[c].unr, -1);
  for (int32_t u : {elsewhere, kept, glad, gladaway, gladelse}) EXPECT_GT(unit[u].hp, 0) << u;
  // Four units were removed but the land gains a single corpse, so the count does not follow the
  // number of removals.
  EXPECT_EQ(land[3].corpses, corpses + 1);
  ratu(3, 1);
  for (int32_t u : {glad, gladaway}) EXPECT_LT(unit[u].hp, 1) << u;
  for (int32_t u : {elsewhere, kept, gladelse}) EXPECT_GT(unit[u].hp, 0) << u;
  EXPECT_EQ(fx_fatalmessage([] { ratu(-1, 0); }), "ratu: bad lnr");
}

// Counts the draws made since state a by going back to it and stepping until the present state
// comes up again. The generator is left as it was found, and a result of 100000 means the state
// was not reached.
int32_t drawssince(const rndstate& a) {
  const rndstate now = getrndstate();
  setrndstate(a);
  int32_t n = 0;
  while (n < 100000) {
    const rndstate s = getrndstate();
    if (s.index == now.index && s.shift == now.shift && s.xorword == now.xorword) break;
    rnd(2);
    n++;
  }
  setrndstate(now);
  return n;
}

TEST_F(BattleSetup, RandomPickers) {
  // Land 3: nation 1's commander and unit, nation 2's sneaking commander
  // and unit; a dead unit and units elsewhere are never picked.
  const int32_t c1 = newcom(34, 1), c2 = newcom(34, 2);
  unit[com[c1].unr].lnr = 3;
  unit[com[c2].unr].lnr = 3;
  // Order code 2 makes this commander a sneaking one. The pickers with a third argument return it
  // when that is 1 and leave it out when it is 0.
  com[c2].ordercode = 2;
  const int32_t u1 = newunit(30, 1), u2 = newunit(30, 2), dead = newunit(30, 1), away = newunit(30, 1);
  unit[u1].lnr = unit[u2].lnr = unit[dead].lnr = 3;
  unit[dead].hp = 0;
  unit[away].lnr = 4;
  const int32_t cu1 = com[c1].unr, cu2 = com[c2].unr;
  // The lambdas fix that third argument, so all pickers share one signature and a single loop can
  // test them.
  struct pick {
    const char* name;
    int32_t (*fn)(int32_t, int32_t);
    int32_t owner;
    std::set<int32_t> want;
    const char* bad;
  } picks[] = {
      {"randcom any", [](int32_t l, int32_t o) { return randcom(l, o, 0); }, -1, {c1}, "randcom: bad lnr"},
      {"randcom all", [](int32_t l, int32_t o) { return randcom(l, o, 1); }, -1, {c1, c2}, "randcom: bad lnr"},
      {"randcom own", [](int32_t l, int32_t o) { return randcom(l, o, 1); }, 2, {c2}, "randcom: bad lnr"},
      {"randenmcom", [](int32_t l, int32_t o) { return randenmcom(l, o, 1); }, 1, {c2}, "randenmcom: bad lnr"},
      {"randenmcom sneak", [](int32_t l, int32_t o) { return randenmcom(l, o, 0); }, 1, {}, "randenmcom: bad lnr"},
      {"randenmunit", randenmunit, 1, {u2, cu2}, "randenmunit: bad lnr"},
      {"randomunit own", randomunit, 1, {u1, cu1}, "randomunit: bad lnr"},
      {"randomunit any", randomunit, -1, {u1, u2, cu1, cu2}, "randomunit: bad lnr"},
  };
  seedrnd(11);
  for (const pick& p : picks) {
    std::set<int32_t> seen;
    // With at most four candidates, 200 picks under a fixed seed bring up each of them, so the set
    // can be compared for equality: it shows missing candidates as well as wrong ones.
    for (int32_t i = 0; i < 200; i++) seen.insert(p.fn(3, p.owner));
    // With no candidate a picker must return -1 without drawing, because an extra draw would shift
    // all later random results of a battle.
    if (p.want.empty()) {
      const rndstate before = getrndstate();
      EXPECT_EQ(p.fn(3, p.owner), -1) << p.name;
      EXPECT_EQ(drawssince(before), 0) << p.name;
      EXPECT_EQ(seen, std::set<int32_t>{-1}) << p.name;
    } else {
      EXPECT_EQ(seen, p.want) << p.name;
    }
    // An empty land draws nothing.
    const rndstate before = getrndstate();
    EXPECT_EQ(p.fn(5, p.owner), -1) << p.name;
    EXPECT_EQ(drawssince(before), 0) << p.name;
    EXPECT_EQ(fx_fatalmessage([&] { p.fn(500, p.owner); }), p.bad);
    EXPECT_EQ(fx_fatalmessage([&] { p.fn(-1, p.owner); }), p.bad);
  }
}

// What counts is squares, not units: own squares, with the unit's own among them, against enemy
// squares next to it. A tie is not outnumbered, so 2 against 2 gives 1 while 3 against 2 gives 0.
TEST_F(BattleSetup, NotOutnumberedCountsSquaresAround) {
  btlland = 3;
  bgw = 30;
  bgh = 20;
  sizebattlefield(0);
  // Squares around (10, 10) given as (dx, dy, owner); the unit itself is
  // nation 1's and stands in the centre with company of its own owner when
  // listed there too.
  struct sq {
    int32_t dx, dy, owner;
  };
  struct row {
    std::vector<sq> around;
    int32_t want;
  } rows[] = {
      {{}, 1},
      {{{1, 0, 2}}, 1},
      {{{1, 0, 2}, {-1, 0, 2}}, 0},
      {{{1, 0, 2}, {-1, 0, 2}, {0, 1, 1}}, 1},
      {{{1, 1, 2}, {-1, -1, 2}, {1, -1, 2}, {0, 1, 1}}, 0},
      {{{2, 0, 2}, {-2, 0, 2}, {0, 2, 2}}, 1},  // two squares away: not counted
      {{{0, 0, 1}, {1, 0, 2}, {-1, 0, 2}}, 0},  // company in its own square is one square
  };
  for (const row& r : rows) {
    resetgame(1);
    btlland = 3;
    sizebattlefield(0);
    const int32_t me = newunit(30, 1);
    unit[me].lnr = 3;
    ASSERT_EQ(deploy(me, 10, 10), 1);
    for (const sq& s : r.around) {
      const int32_t u = newunit(30, s.owner);
      unit[u].lnr = 3;
      ASSERT_EQ(deploy(u, 10 + s.dx, 10 + s.dy), 1);
    }
    EXPECT_EQ(notoutnumbered(me), r.want) << r.around.size();
  }
  EXPECT_EQ(notoutnumbered(-1), 1);
}

// Drives order_fire by hand with btltick from 0 to 9. The archer shoots when the tick divides by 4
// and steps towards the target otherwise.
TEST_F(BattleSetup, ArchersFireEveryFourthTick) {
  btlland = 3;
  sizebattlefield(0);
  const int32_t archer = newunit(128, 1), target = newunit(30, 2);
  unit[archer].lnr = unit[target].lnr = 3;
  ASSERT_GT(getrangedweapon(archer, 0), 0);
  ASSERT_EQ(deploy(target, 16, 10), 1);
  std::vector<int32_t> fired;
  for (int32_t tick = 0; tick <= 9; tick++) {
    // On ticks without a shot the archer walks, so it is put back on (10, 10) each time. Full
    // ammunition, fresh action points and a target with 30000 hit points leave the tick as the
    // thing that varies.
    removefrombg(archer);
    ASSERT_EQ(deploy(archer, 10, 10), 1);
    fullammo(archer);
    unit[archer].ap = 100;
    unit[archer].fatigue = 0;
    unit[target].hp = 30000;
    if (unit[target].x < 0) {
      ASSERT_EQ(deploy(target, 16, 10), 1);
    }
    // A reference, so the sum taken after order_fire reads the ammunition as it is then. A lower
    // sum is how a shot is recognised, since order_fire returns 1 in both cases.
    const unit_t& a = unit[archer];
    const int32_t ammo = a.am0 + a.am1 + a.am2 + a.am3;
    btltick = tick;
    EXPECT_EQ(order_fire(archer, target, -1), 1);
    if (a.am0 + a.am1 + a.am2 + a.am3 != ammo) {
      fired.push_back(tick);
    } else {
      EXPECT_NE(unit[archer].x, 10) << tick;  // closed in instead
    }
  }
  EXPECT_EQ(fired, (std::vector<int32_t>{0, 4, 8}));
}

// The line depends on the count passing 1700, not on the size changing: 1701 units are logged
// although the field stays 60 x 30.
TEST_F(BattleSetup, EnlargedFieldIsLogged) {
  struct row {
    int32_t n;
    const char* line;
  } rows[] = {{1700, nullptr},
              {1701, "Battlefield enlarged to 60 30 (1701 units)\n"},
              {1810, "Battlefield enlarged to 61 31 (1810 units)\n"},
              {30000, "Battlefield enlarged to 80 198 (30000 units)\n"}};
  dbglevel = 1;
  for (const row& r : rows) {
    resetgame(1);
    for (int32_t i = 0; i < r.n; i++) unit[newunit(30, 0)].lnr = 1;
    btlland = 1;
    // Clearing the log for each row keeps an earlier row's line from being found again, which
    // matters most for the row that expects none.
    clearlog();
    sizebattlefield(0);
    const std::string log = fx_readlog();
    if (r.line) {
      EXPECT_NE(log.find(r.line), std::string::npos) << r.n;
    } else {
      EXPECT_EQ(log.find("Battlefield enlarged"), std::string::npos) << r.n;
    }
  }
}

// Adds a scratch directory as temppath and the generated maps as datapath. savepath is saved as
// well because a test may redirect it. The paths are put back before the directory is deleted and
// the base fixture cleans up.
class BattleReplay : public BattleSetup {
 protected:
  std::string dir;
  char savedtemp[pathlen] = {}, saveddata[pathlen] = {}, savedsave[pathlen] = {};
  void SetUp() override {
    BattleSetup::SetUp();
    std::memcpy(savedtemp, temppath, pathlen);
    std::memcpy(saveddata, datapath, pathlen);
    std::memcpy(savedsave, savepath, pathlen);
    dir = scratchdir();
    std::snprintf(temppath, pathlen, "%s", dir.c_str());
    std::snprintf(datapath, pathlen, "%s", maps());
  }
  void TearDown() override {
    std::memcpy(temppath, savedtemp, pathlen);
    std::memcpy(datapath, saveddata, pathlen);
    std::memcpy(savepath, savedsave, pathlen);
    removetree(dir);
    BattleSetup::TearDown();
  }
};

// The checksum slot k of a replay file (the block of the turn and the hall
// of fame closes the file).
void patchcheck(const char* path, int32_t stored, int32_t k, int32_t value) {
  // Opened for update, so the four bytes are overwritten in place and the length stays the same.
  FILE* f = std::fopen(path, "r+b");
  ASSERT_NE(f, nullptr);
  // The position is counted from the end: the closing block, 4 more bytes, then 4 for each
  // checksum from slot k to the last. With 10 stored and k = 3 that is 4 + 28 = 32 bytes before
  // the closing block.
  const long extra = 13 + 2 * gameinfo.hofsize;
  std::fseek(f, -extra - 4 - 4 * (stored - k), SEEK_END);
  fputint(value, f);
  std::fclose(f);
}

// replaybattle returns -1 when all stored checksums agree and otherwise the first slot that
// differs. The winner, the rounds and the side counts have to match the recorded battle too.
TEST_F(BattleReplay, ReplayFightsTheSameBattle) {
  for (const char* name : {"skirmish", "castle"}) {
    int32_t castle = 0;
    ASSERT_EQ(buildscenario(name, &castle), 1);
    char path[pathlen + 32];
    battleresult a{};
    ASSERT_EQ(recordbattle(scenland, scendefender, scenattacker, castle, 4242, 0, path, sizeof path, &a), 1);
    int32_t checks[maxbtlchecks];
    // The replay writes its own checksums over btlchecks, so the recorded ones are copied first.
    std::memcpy(checks, btlchecks, sizeof checks);
    battleresult b{};
    EXPECT_EQ(replaybattle(path, &b), -1) << name;
    EXPECT_EQ(std::memcmp(checks, btlchecks, sizeof checks), 0) << name;
    EXPECT_EQ(b.winner, a.winner);
    EXPECT_EQ(b.rounds, a.rounds);
    EXPECT_EQ(b.start[0], a.start[0]);
    EXPECT_EQ(b.survivors[1], a.survivors[1]);
    EXPECT_EQ(btlland, -1);
    // A stored checksum that differs is the round reported.
    const int32_t stored = a.rounds + 1 < maxbtlchecks ? a.rounds + 1 : maxbtlchecks;
    ASSERT_GE(stored, 4);
    patchcheck(path, stored, 3, checks[3] + 1);
    EXPECT_EQ(replaybattle(path, &b), 3) << name;
    // Slot 3 gets its right value back, so the damage in slot 0 is then the only difference in the
    // file.
    patchcheck(path, stored, 3, checks[3]);
    patchcheck(path, stored, 0, checks[0] ^ 0x100);
    EXPECT_EQ(replaybattle(path, &b), 0) << name;
    std::remove(path);
  }
}

TEST_F(BattleReplay, ReplayWithFewerOrDamagedChecksums) {
  int32_t castle = 0;
  ASSERT_EQ(buildscenario("skirmish", &castle), 1);
  char path[pathlen + 32];
  battleresult a{};
  ASSERT_EQ(recordbattle(scenland, scendefender, scenattacker, castle, 77, 0, path, sizeof path, &a), 1);
  battleresult b{};
  // Stored checksums for fewer rounds than the battle lasted.
  std::memset(btlchecks + 3, 0, sizeof btlchecks - 3 * sizeof btlchecks[0]);
  FILE* f = std::fopen(path, "r+b");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(findvcr(0, f));
  vcrparams vp{};
  ASSERT_TRUE(readvcr(&vp, 1, f));
  // After findvcr and readvcr the file stands where the checksums begin. The seek to the same
  // place is still needed, because C requires a reposition between reading and writing on one
  // stream.
  const long at = std::ftell(f);
  std::fseek(f, at, SEEK_SET);
  writechecksums(f);
  std::fclose(f);
  // Cuts the file right after the shorter block, 4 + 2 + 12 + 4 = 22 bytes on, which removes what
  // was left of the longer one. The replay then reports 3, the first slot that has no stored
  // value.
  ASSERT_EQ(truncate(path, at + 4 + 2 + 3 * 4 + 4), 0);
  EXPECT_EQ(replaybattle(path, &b), 3);
  // A damaged block or file is refused and the world left reset.
  ASSERT_EQ(truncate(path, at + 4 + 2 + 4), 0);
  EXPECT_EQ(replaybattle(path, &b), -2);
  EXPECT_EQ(highestunit, -1);
  EXPECT_EQ(replaybattle((dir + "/missing.vcr").c_str(), &b), -2);
  std::remove(path);
}

// Takes a world through a saved game: it is written, wiped from memory, loaded again, and a battle
// in one of its lands is recorded and replayed.
TEST_F(BattleReplay, BattleInALandOfASavedGame) {
  fx_build();
  // Land 4 (nation 0's): nation 0 against nation 1, an independent unit
  // standing aside.
  for (int32_t i = 0; i < 20; i++) fx_unit(30, 4, 1, 10);
  for (int32_t i = 0; i < 20; i++) fx_unit(30, 4, 0, 10);
  const int32_t bystander = fx_unit(30, 4, 25, 10);
  // Without defence no automatic troops join, so the starting counts below are exactly the 20
  // units placed for each side.
  land[4].defence = 0;
  std::snprintf(savepath, pathlen, "%s", dir.c_str());
  FILE* f = createfileheader("duel", 77, 3, 1, -1, "", 0);
  putfather(f);
  closegamefile(f, 0);
  // The world in memory is wiped, so what the battle uses later must have come from the file.
  resetgame(1);
  const char* why = "";
  // A name that would lead out of the directory is refused with its own reason, before the test
  // goes on to a plain name with no file behind it.
  EXPECT_EQ(loadgameworld(dir.c_str(), "../duel", &why), 0);
  EXPECT_STREQ(why, "not a game name");
  EXPECT_EQ(loadgameworld(dir.c_str(), "nosuch", &why), 0);
  ASSERT_EQ(loadgameworld(dir.c_str(), "duel", &why), 1) << why;
  int32_t d = -1, a = -1;
  // gamebattle returns 0 for land 6, where no battle is found, and for a land number out of range.
  // For land 4 it fills in defender and attacker.
  EXPECT_EQ(gamebattle(6, &d, &a), 0);
  EXPECT_EQ(gamebattle(500, &d, &a), 0);
  ASSERT_EQ(gamebattle(4, &d, &a), 1);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(a, 1);
  // A unit of neither side is moved out of the land to -8, so it cannot take part and is not
  // counted at the start.
  EXPECT_EQ(unit[bystander].lnr, -8);
  char path[pathlen + 32];
  battleresult r{};
  ASSERT_EQ(recordbattle(4, d, a, 0, 99, 0, path, sizeof path, &r), 1);
  EXPECT_EQ(r.start[1], 20);
  EXPECT_EQ(r.start[0], 20);
  EXPECT_TRUE(r.winner == 0 || r.winner == 1) << r.winner;
  battleresult b{};
  EXPECT_EQ(replaybattle(path, &b), -1);
  EXPECT_EQ(b.winner, r.winner);
}

}  // namespace
