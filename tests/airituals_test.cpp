// The computer player's ritual choice: the value of each ritual family, its
// gems and target, the hostile lands remote rituals draw from, and the
// ritual pass's orders and payments.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/combat.h"
#include "core/create.h"
#include "core/general.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/airituals.h"
#include "host/orders.h"
#include "host/rituals.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t castertype = 1091, summontype = 1090, comtype = 1092;
constexpr int32_t rit = 700, rit2 = 701;
constexpr int32_t knr = 0, enemy = 1, home = 1;
// Remote rituals by the way they are aimed.
constexpr int32_t fam_curse = 42, fam_vengeance = 53, fam_mindhunt = 57;

class AiRituals : public ::testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> mons{monster};
  tableguard<spell_t, maxspells> spells{spell};
  tableguard<magicskill_t, maxmagicskills> skills{magicskill};
  int32_t oldlevel = dbglevel;
  int32_t caster = -1;
  size_t logstart = 0;

  void SetUp() override {
    logstart = fx_readlog().size();
    setfatalcatch(1);
    resetgame(1);
    resetgeneral();
    for (int32_t t : {castertype, summontype, comtype}) fx_type(t, 0);
    monster[summontype].hp = 200;
    for (int32_t l = 1; l <= 8; l++) fx_land(l, "Field", l <= 2 ? knr : enemy);
    for (int32_t l = 1; l <= 8; l++) fx_link(l, l % 8 + 1);
    land[home].lab = 1;
    land[home].fort = 1;
    for (int32_t k = 0; k < maxplayers; k++) kingdom[k].controller = ctl_none;
    kingdom[knr].controller = ctl_computer;
    kingdom[enemy].controller = ctl_human;
    caster = fx_com("Ilona", castertype, home, knr);
    com[caster].paths[path_fire] = 3;
    kingdom[knr].kgems[path_fire] = 20;
    ritual(rit, "Test Summoning", fam_summon, summontype, 2, 200);
    spellbook[knr][0] = static_cast<int16_t>(rit);
    spellbook[knr][1] = -1;
    setrndstate({0, 0, 0});
    dbglevel = 2;
  }
  void TearDown() override {
    memset(landgeo, 0, sizeof landgeo);  // the map outlives a game reset
    dbglevel = oldlevel;
    setfatalcatch(0);
  }

  // Spell row s as a fire ritual of family fam, fire level 2.
  static void ritual(int32_t s, const char* name, int32_t fam, int32_t damage, int32_t nreff, int32_t cost) {
    spell[s] = spell_t{};
    spell[s].name = name;
    spell[s].path[0] = path_fire;
    spell[s].path[1] = -1;
    spell[s].pathlevel[0] = 2;
    spell[s].fatiguecost = static_cast<int16_t>(cost);
    spell[s].effect = static_cast<int16_t>(ritualfirst + fam);
    spell[s].damage = damage;
    spell[s].nreff = static_cast<int16_t>(nreff);
  }
  struct eval {
    int32_t v, gems, target, extra;
  };
  eval value(int32_t s = rit) const {
    eval e{0, -1, -1, -1};
    e.v = evallabspell(caster, s, e.gems, e.target, e.extra);
    return e;
  }
  // The value from generator state st.
  eval valueat(const rndstate& st, int32_t s = rit) const {
    setrndstate(st);
    return value(s);
  }
  std::string log() const { return fx_readlog().substr(logstart); }
};

TEST_F(AiRituals, BadArgumentsStopAndNonRitualsAreWorthNothing) {
  int32_t g = 0, t = 0, x = 0;
  EXPECT_EQ(fx_fatalmessage([&] { evallabspell(-1, rit, g, t, x); }), "evallabspell: bad cnr");
  EXPECT_EQ(fx_fatalmessage([&] { evallabspell(caster, -1, g, t, x); }), "evallabspell: bad spellnr");
  spell[rit2] = spell[rit];
  spell[rit2].effect = 100;
  EXPECT_EQ(value(rit2).v, 0);
  spell[rit2] = spell[rit];
  spell[rit2].path[0] = -1;
  const eval e = value(rit2);
  EXPECT_EQ(e.v, 0);
  EXPECT_EQ(e.gems + e.target + e.extra, 0) << "the outputs are cleared";
  EXPECT_EQ(log().find("evaluating"), std::string::npos) << "no line for a battle spell or a pathless ritual";
  ritual(rit2, "Test Wish", fam_wish, 0, 1, 500);
  EXPECT_EQ(value(rit2).v, 0);
  EXPECT_NE(log().find("Ilona evaluating Test Wish 0pts (0 vis)\n"), std::string::npos) << log();
}

// The number of summoned monsters grows with the caster's level by the
// repeated rule of scaled values: G = 15 for a cost of 1500.
TEST_F(AiRituals, SummonCountGrowsWithTheLevelRepeatedly) {
  struct row {
    int32_t nreff, level, k;
  } rows[] = {{4, 3, 4}, {1004, 3, 7}, {2004, 3, 10}, {1999, 5, 9}};
  const int32_t ms = monsterstr(summontype);
  for (const row& r : rows) {
    SCOPED_TRACE(r.nreff);
    ritual(rit, "Test Summoning", fam_summon, summontype, r.nreff, 1500);
    com[caster].paths[path_fire] = static_cast<int8_t>(r.level);
    const rndstate st{7, 1, 3};
    setrndstate(st);
    EXPECT_EQ(monsterstr(summontype), ms);  // the probe's own draws come first
    const int32_t want = ms * r.k - 3 * 15 - 15 + openroll(30);
    const eval e = valueat(st);
    EXPECT_EQ(e.v, want);
    EXPECT_EQ(e.gems, 15);
    EXPECT_EQ(e.target, 0);
  }
}

// Above 100 gems of the first path a value grows in proportion to them: a
// 300-gem treasury triples it.
TEST_F(AiRituals, RichTreasuryMultipliesTheValue) {
  const rndstate st{11, 2, 5};
  kingdom[knr].kgems[path_fire] = 100;
  const int32_t base = valueat(st).v;
  ASSERT_GT(base, 0);
  for (const int32_t gems : {0, 50, 100, 101, 300, 32767}) {
    kingdom[knr].kgems[path_fire] = static_cast<int16_t>(gems);
    EXPECT_EQ(valueat(st).v, gems > 100 ? int64_t(base) * gems / 100 : base) << gems;
  }
}

TEST_F(AiRituals, GlobalEnchantmentsFollowTheNationRules) {
  ritual(rit, "Test Global", fam_globalench, 10, 1, 1000);  // G = 10
  struct row {
    int32_t ench, nation;
    bool allowed;
  } rows[] = {{10, 0, true},  {10, 1, false}, {16, 13, true}, {18, 2, false}, {26, 0, false},
              {26, 1, true},  {28, 8, false}, {29, 10, true}, {41, 16, true}, {41, 1, false},
              {44, 12, true}, {44, 0, false}, {59, 1, false}, {59, 2, true},  {99, 3, true}};
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.ench << " " << r.nation);
    spell[rit].damage = r.ench;
    unit[com[caster].unr].owner = static_cast<int8_t>(r.nation);
    kingdom[r.nation].kgems[path_fire] = 20;
    const eval e = value();
    if (r.allowed) {
      EXPECT_GE(e.v, 1000);
      EXPECT_EQ(e.gems, 10);
    } else {
      EXPECT_EQ(e.v, 0);
    }
  }
  unit[com[caster].unr].owner = knr;
  spell[rit].damage = 99;
  // Worth at least 1000 on every draw; extra gems only when 50 more are held.
  kingdom[knr].kgems[path_fire] = 60;
  for (int32_t s = 0; s < 40; s++) {
    seedrnd(s);
    const eval e = value();
    EXPECT_GE(e.v, 1000);
    EXPECT_EQ(e.gems, 10);
  }
  kingdom[knr].kgems[path_fire] = 61;
  std::set<int32_t> extras;
  for (int32_t s = 0; s < 40; s++) {
    seedrnd(s);
    const eval e = value();
    EXPECT_GE(e.gems, 11);
    EXPECT_LE(e.gems, 60);
    extras.insert(e.gems);
  }
  EXPECT_GT(extras.size(), 5u);
  ASSERT_GE(newench(99, -1, com[caster].unr, 10), 0);
  EXPECT_EQ(value().v, 0) << "already in force";
}

// A dome's extra gems come on top of the cost but never beyond the treasury.
TEST_F(AiRituals, OwnLandEnchantmentsStayWithinTheTreasury) {
  ritual(rit, "Test Dome", fam_ownench, 40, 1, 500);  // G = 5
  for (const int32_t store : {5, 6, 8, 30}) {
    kingdom[knr].kgems[path_fire] = static_cast<int16_t>(store);
    for (int32_t s = 0; s < 60; s++) {
      seedrnd(s);
      const eval e = value();
      EXPECT_GT(e.v, 0);
      EXPECT_EQ(e.target, home);
      // Three open-ended d6 add at least 3.
      if (store < 8)
        EXPECT_EQ(e.gems, store);
      else
        EXPECT_TRUE(e.gems >= 8 && e.gems <= store) << e.gems;
    }
  }
  spell[rit].effect = static_cast<int16_t>(ritualfirst + fam_ownench1);
  kingdom[knr].kgems[path_fire] = 30;
  EXPECT_EQ(value().gems, 5) << "a one-turn dome has no extra gems";
  ASSERT_GE(newench(40, home, com[caster].unr, 10), 0);
  EXPECT_EQ(value().v, 0) << "already on the land";
  spell[rit].damage = 41;
  landgeo[home].terrain = ter_sea;
  spell[rit].flags = sf_underwater;
  EXPECT_EQ(value().v, 0) << "the land is no target for it";
}

// The copy of every unit and commander and the table counters.
struct worldcopy {
  std::vector<unsigned char> units = bytes(unit, sizeof unit);
  std::vector<unsigned char> coms = bytes(com, sizeof com);
  int32_t hu = highestunit, hc = highestcom, rp = randompathlevels;
  static std::vector<unsigned char> bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    return {b, b + n};
  }
  void expectsame() const {
    EXPECT_EQ(hu, highestunit);
    EXPECT_EQ(hc, highestcom);
    EXPECT_EQ(rp, randompathlevels);
    EXPECT_EQ(memcmp(units.data(), unit, sizeof unit), 0) << "a unit changed";
    EXPECT_EQ(memcmp(coms.data(), com, sizeof com), 0) << "a commander changed";
  }
};

// A summoned commander is valued on a probe that is taken back completely;
// its growth with rich paths saturates instead of wrapping.
TEST_F(AiRituals, SummonedCommanderValueSaturatesAndLeavesNothing) {
  ritual(rit, "Test Summon Commander", 21, comtype, 1, 300);
  for (int32_t p = 0; p < 8; p++) magicskill[shippedmagicskills + p] = {static_cast<int16_t>(comtype), uint8_t(p), 5};
  magicskill[shippedmagicskills + 8].mnr = -1;
  for (int32_t p = 0; p < 8; p++) kingdom[knr].kgems[p] = 32767;
  {
    const worldcopy before;
    EXPECT_EQ(value().v, INT32_MAX);
    before.expectsame();
  }
  // A full table is searched from the start: the probe takes a dead unit's
  // slot, filed under its squad, and gives it back.
  for (int32_t p = 0; p < 8; p++) kingdom[knr].kgems[p] = 0;
  const int32_t dead = fx_unit(summontype, 3, enemy, 0);
  unit[dead].snr = 12;
  highestunit = 6600;
  sqindexcheck = 1;
  {
    sqindexscope index;
    const worldcopy before;
    const eval e = value();
    EXPECT_GT(e.v, 0);
    EXPECT_EQ(e.gems, 3);
    before.expectsame();
    int32_t filed = 0;
    eachsquadunit(12, [&](int32_t u) { return filed += u == dead, 0; });
    EXPECT_EQ(filed, 1);
  }
  sqindexcheck = 0;
  // Only paths with more than 75 gems in the treasury add to the value.
  magicskill[shippedmagicskills + 1].mnr = -1;  // fire 5 only
  const rndstate st{3, 0, 9};
  const int32_t poor = valueat(st).v;
  kingdom[knr].kgems[path_air] = 500;
  EXPECT_EQ(valueat(st).v, poor);
  kingdom[knr].kgems[path_fire] = 75;
  EXPECT_EQ(valueat(st).v, poor);
  kingdom[knr].kgems[path_fire] = 76;
  EXPECT_GT(valueat(st).v, poor);
}

TEST_F(AiRituals, BlessingsOnlyWhereTheyHelp) {
  ritual(rit, "Test Blessing", fam_blessing, 0, 1, 400);
  com[caster].paths[path_death] = 2;  // five levels in paths 0..7
  struct row {
    const char* what;
    uint32_t bit, typeflags;
    bool god, has;
    int32_t hp, nation, want;  // want -1: any positive value
  } rows[] = {
      {"returning", ub2_autoreturn, 0, false, false, 10, 0, 125 - 10},
      {"returning, immobile", ub2_autoreturn, mf_immobile, false, false, 10, 0, 0},
      {"returning, immortal", ub2_autoreturn, mf_immortal, false, false, 10, 0, 0},
      {"returning, has it", ub2_autoreturn, 0, false, true, 10, 0, 0},
      {"twiceborn", ub2_twiceborn, 0, false, false, 30, 0, 125 - 30},
      {"twiceborn, undead", ub2_twiceborn, mf_undead, false, false, 10, 0, 0},
      {"twiceborn, inanimate", ub2_twiceborn, mf_inanimate, false, false, 10, 0, 0},
      {"twiceborn, god of 19", ub2_twiceborn, 0, true, false, 19, 0, 125 - 19},
      {"twiceborn, god of 20", ub2_twiceborn, 0, true, false, 20, 0, 0},
      {"inner sun", ub2_innersun, 0, false, false, 10, 0, -1},
      {"inner sun, nation 5", ub2_innersun, 0, false, false, 10, 5, 0},
      {"inner sun, nation 14", ub2_innersun, 0, false, false, 10, 14, 0},
      {"inner sun, strong", ub2_innersun, 0, false, false, 80, 0, 0},
      {"another bit", ub2_haste, 0, false, false, 10, 0, -1},
  };
  unit_t& u = unit[com[caster].unr];
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    spell[rit].damage = static_cast<int32_t>(r.bit);
    monster[castertype].flags = r.typeflags;
    monster[castertype].hp = static_cast<int16_t>(r.hp);
    u.hp = static_cast<int16_t>(r.hp);
    u.ben2 = (r.god ? ben2_god : 0) | (r.has ? r.bit : 0);
    u.owner = static_cast<int8_t>(r.nation);
    const eval e = value();
    if (r.want < 0)
      EXPECT_GT(e.v, 0);
    else
      EXPECT_EQ(e.v, r.want);
    EXPECT_EQ(e.gems, 4);
  }
}

// Remote rituals draw from lands held by a hostile side and owned by a nation.
TEST_F(AiRituals, EnemyLandsAreHostileLandsOfNations) {
  warmatrix[knr][enemy] = war_declared;
  land[3].fortholder = indepknr;                        // owned by 1, held by the independents
  land[4].owner = land[4].fortholder = indepknr;        // nobody's nation
  land[5].owner = 2;                                    // held by 1, owned by 2
  land[6].owner = land[6].fortholder = 2;               // at peace
  land[7].fortholder = knr;                             // held by the nation itself
  land[8].owner = static_cast<int8_t>(maxplayers);      // owner outside the nations
  std::set<int32_t> seen;
  for (int32_t s = 0; s < 200; s++) {
    seedrnd(s);
    seen.insert(ai_randenemyland(knr));
  }
  EXPECT_EQ(seen, (std::set<int32_t>{3, 5}));
  warmatrix[knr][enemy] = war_peace;
  EXPECT_EQ(ai_randenemyland(knr), 3) << "the independents are always hostile";
  land[3].fortholder = enemy;
  const rndstate before = getrndstate();
  rnd(0);
  const rndstate afterone = getrndstate();
  setrndstate(before);
  EXPECT_EQ(ai_randenemyland(knr), 0);
  EXPECT_EQ(getrndstate().index, afterone.index) << "one draw even when there is none";
}

// The list kept through the ritual pass gives the same draws and lands as a
// fresh one, and is listed again once a war is declared.
TEST_F(AiRituals, KeptEnemyLandsDrawAsFreshOnesAndFollowAWar) {
  warmatrix[knr][enemy] = war_declared;
  land[6].owner = land[6].fortholder = 2;
  kingdom[2].controller = ctl_human;
  const rndstate st{5, 3, 1};
  std::vector<int32_t> fresh, kept;
  setrndstate(st);
  for (int32_t i = 0; i < 30; i++) fresh.push_back(ai_randenemyland(knr));
  {
    enemylandscope scope;
    setrndstate(st);
    for (int32_t i = 0; i < 30; i++) kept.push_back(ai_randenemyland(knr));
    EXPECT_EQ(kept, fresh);
    EXPECT_EQ(ai_declarewar(knr), 2);
    std::set<int32_t> seen;
    for (int32_t i = 0; i < 100; i++) seen.insert(ai_randenemyland(knr));
    EXPECT_TRUE(seen.count(6)) << "the new enemy's land is drawn at once";
  }
  warmatrix[knr][2] = war_peace;
  std::set<int32_t> after;
  for (int32_t i = 0; i < 100; i++) after.insert(ai_randenemyland(knr));
  EXPECT_FALSE(after.count(6)) << "outside the pass every draw lists afresh";
}

// A curse wants a populous land in its first tries: 750 in the first 10,
// 500 in the first 25; each try is one draw.
TEST_F(AiRituals, RemoteRitualsPreferPopulousLandsFirst) {
  ritual(rit, "Test Curse", fam_curse, 0, 1, 800);
  warmatrix[knr][enemy] = war_declared;
  for (int32_t l = 4; l <= 8; l++) land[l].owner = land[l].fortholder = knr;  // one hostile land: 3
  struct row {
    int32_t pop, tries, cost, die;
  } rows[] = {{800, 1, 800, 75}, {750, 1, 800, 75}, {600, 11, 800, 75}, {400, 26, 800, 75},
              {400, 26, 1100, 125}};
  const rndstate st{2, 0, 4};
  for (const row& r : rows) {
    SCOPED_TRACE(r.pop);
    land[3].population = static_cast<uint16_t>(r.pop);
    spell[rit].fatiguecost = static_cast<int16_t>(r.cost);
    setrndstate(st);
    rndskip(r.tries);
    const int32_t want = openroll(r.die);
    const eval e = valueat(st);
    EXPECT_EQ(e.v, want);
    EXPECT_EQ(e.target, 3);
    EXPECT_EQ(e.gems, r.cost / 100);
  }
  for (int32_t i = 0; i < maxplayers; i++) EXPECT_EQ(warmatrix[knr][i], i == enemy ? war_declared : 0)
      << "a hostile land declares no war";
}

// With no hostile land the first try declares war, and the new enemy's land
// becomes the target; with nobody to declare on the ritual is worth 0.
TEST_F(AiRituals, NoHostileLandDeclaresWar) {
  ritual(rit, "Test Curse", fam_curse, 0, 1, 800);
  landgeo[2].terrain = landgeo[3].terrain = 0;
  const eval e = value();
  EXPECT_EQ(warmatrix[knr][enemy], war_declared);
  EXPECT_GE(e.target, 3);
  EXPECT_GT(e.v, 0);
  warmatrix[knr][enemy] = war_peace;
  kingdom[enemy].controller = ctl_none;
  const eval none = value();
  EXPECT_EQ(none.v, 0);
  EXPECT_EQ(none.target, 0);
  EXPECT_EQ(warmatrix[knr][enemy], war_peace);
}

// Rituals that hunt commanders need one of the land's owner there, and a
// victim that suits them.
TEST_F(AiRituals, HuntersNeedASuitableVictim) {
  warmatrix[knr][enemy] = war_declared;
  for (int32_t l = 4; l <= 8; l++) land[l].owner = land[l].fortholder = knr;  // one hostile land: 3
  ritual(rit, "Test Vengeance", fam_vengeance, 0, 1, 500);
  EXPECT_EQ(value().v, 0) << "nobody there";
  const int32_t victim = fx_com("Borin", castertype, 3, enemy);
  EXPECT_EQ(value().v, 0) << "the victim never killed";
  com[victim].kills = 2;
  EXPECT_EQ(value().target, 3);

  ritual(rit, "Test Mind Hunt", fam_mindhunt, 0, 1, 500);
  const int32_t mindburn = name2spell("Mind Burn"), soulslay = name2spell("Soul Slay");
  EXPECT_EQ(value().v, 0) << "no Mind Burn in the book";
  spellbook[knr][1] = static_cast<int16_t>(mindburn);
  spellbook[knr][2] = static_cast<int16_t>(soulslay);
  spellbook[knr][3] = -1;
  EXPECT_EQ(value().target, 3);
  com[victim].paths[path_astral] = 1;
  EXPECT_EQ(value().v, 0) << "an astral victim";
}

// A mage in a lab of its nation's castle gets the best ritual as a single
// cast; the gems it pays are what cancelling the order gives back.
TEST_F(AiRituals, PassGivesTheCastAndPaysWhatCancellingRefunds) {
  ritual(rit2, "Test Dome", fam_ownench, 40, 1, 500);
  spellbook[knr][1] = static_cast<int16_t>(rit2);
  spellbook[knr][2] = -1;
  kingdom[knr].kgems[path_fire] = 40;
  int32_t given = 0;
  for (int32_t s = 0; s < 30; s++) {
    seedrnd(s);
    ai_cleargood();
    kingdom[knr].kgems[path_fire] = 40;
    com[caster].ordercode = oc_defend;
    ai_rituals(knr);
    if (com[caster].ordercode != oc_cast) continue;
    given++;
    const com_t& c = com[caster];
    EXPECT_TRUE(c.hosta1 == rit || c.hosta1 == rit2);
    EXPECT_EQ(kingdom[knr].kgems[path_fire], 40 - c.hosta2);
    EXPECT_GT(aigood[caster], 0);
    EXPECT_EQ(c.hosta3, c.hosta1 == rit2 ? home : 0);
    ASSERT_EQ(rho(caster), 1);
    EXPECT_EQ(kingdom[knr].kgems[path_fire], 40) << "cancelling gives the gems back";
  }
  EXPECT_GT(given, 10);
  const std::string l = log();
  const size_t at = l.find("Ilona cast spl Test ");
  ASSERT_NE(at, std::string::npos) << l;
  const std::string line = l.substr(at, l.find('\n', at) - at);
  EXPECT_NE(line.find(" (good "), std::string::npos) << line;
  EXPECT_NE(line.find("  vis "), std::string::npos) << "two blanks before vis: " << line;

  // No cast outside a lab, in a land the nation does not hold, or against a
  // higher task value.
  struct row {
    const char* what;
    int32_t lab, holder, good;
  } rows[] = {{"no lab", 0, knr, 0}, {"castle lost", 1, enemy, 0}, {"busy", 1, knr, 1000000}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    land[home].lab = static_cast<int8_t>(r.lab);
    land[home].fortholder = static_cast<int8_t>(r.holder);
    for (int32_t s = 0; s < 20; s++) {
      seedrnd(s);
      ai_cleargood();
      aigood[caster] = r.good;
      com[caster].ordercode = oc_defend;
      ai_rituals(knr);
      EXPECT_EQ(com[caster].ordercode, oc_defend);
      EXPECT_EQ(kingdom[knr].kgems[path_fire], 40);
    }
  }
}

// The pass writes only what the nation's orders may carry: the caster's
// order, the treasury and the warmatrix row; the probe of a summoned
// commander and the search for a target leave the world as it was.
TEST_F(AiRituals, PassWritesOnlyTheNationsOrdersAndTreasury) {
  ritual(rit, "Test Summon Commander", 21, comtype, 1, 300);
  ritual(rit2, "Test Curse", fam_curse, 0, 1, 400);
  spellbook[knr][1] = static_cast<int16_t>(rit2);
  spellbook[knr][2] = -1;
  landgeo[2].terrain = landgeo[3].terrain = 0;
  int32_t given = 0;
  for (int32_t s = 0; s < 20; s++) {
    SCOPED_TRACE(s);
    warmatrix[knr][enemy] = static_cast<int8_t>(s % 2 ? war_declared : war_peace);
    kingdom[knr].kgems[path_fire] = 40;
    com[caster].ordercode = oc_defend;
    com[caster].hosta1 = com[caster].hosta2 = com[caster].hosta3 = 0;
    ai_cleargood();
    const worldcopy before;
    std::vector<land_t> lands(land, land + maxlands);
    std::vector<kingdom_t> kingdoms(kingdom, kingdom + maxkingdoms);
    seedrnd(s);
    ai_rituals(knr);
    EXPECT_EQ(memcmp(before.units.data(), unit, sizeof unit), 0);
    EXPECT_EQ(memcmp(lands.data(), land, sizeof land), 0);
    for (int32_t k = 0; k < maxkingdoms; k++)
      if (k != knr) EXPECT_EQ(memcmp(&kingdoms[k], &kingdom[k], sizeof(kingdom_t)), 0) << k;
    kingdoms[knr].kgems[path_fire] = kingdom[knr].kgems[path_fire];
    EXPECT_EQ(memcmp(&kingdoms[knr], &kingdom[knr], sizeof(kingdom_t)), 0) << "only the gems";
    const com_t& c = com[caster];
    if (c.ordercode == oc_defend) continue;
    given++;
    EXPECT_EQ(c.ordercode, oc_cast);
    EXPECT_EQ(orderok(caster, c.ordercode, c.hosta1, c.hosta2, c.hosta3), 1);
    EXPECT_EQ(kingdom[knr].kgems[path_fire], 40 - c.hosta2);
  }
  EXPECT_GT(given, 3);
}

}  // namespace
