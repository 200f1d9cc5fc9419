// Battle spells: casting and its costs, areas and clouds, the computer's
// spell choice and scores, communions and the raised dead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <set>
#include <utility>
#include <vector>

#include "core/combat.h"
#include "core/config.h"
#include "core/create.h"
#include "core/replay.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "battle/communion.h"
#include "battle/grid.h"
#include "battle/mapgen.h"
#include "battle/scenario.h"
#include "battle/sprites.h"
#include "battle/spellcast.h"
#include "battle/spellchoice.h"
#include "battle/spellscore.h"
#include "battle/state.h"
#include "tests/fixture.h"

namespace {


// Rows of the game tables the tests write and put back.
constexpr int32_t tmon = 2400, tmage = 2401, tspell = 700;
// The test spell rows are 700 to 705. SetUp saves and clears exactly these six, so an index of 6
// or more passed to bolt() would alter a row that TearDown never puts back.
constexpr int32_t nspells = 6;

// Each test runs between a SetUp that borrows rows of the global tables and a TearDown that
// returns them. The suite names further down are aliases of this class, so all of them start from
// the same empty field, the same stats and the same random seed.
class SpellTest : public ::testing::Test {
 protected:
  // Index 0 holds the row of tmon and index 1 that of tmage; SetUp and TearDown must agree on this
  // order.
  monster_t savedmon[2];
  spell_t savedspell[nspells];

  // The rows are copied after resetgame and before they are overwritten, so TearDown restores the
  // tables as the reset left them.
  void SetUp() override {
    setfatalcatch(1);
    resetgame(1);
    savedmon[0] = monster[tmon];
    savedmon[1] = monster[tmage];
    for (int32_t i = 0; i < nspells; i++) savedspell[i] = spell[tspell + i];
    for (int32_t t : {tmon, tmage}) {
      // Both kinds get identical stats and differ only in name, so a difference between a soldier
      // and a mage in a test comes from the commander record or from what the test sets itself.
      monster_t& m = monster[t];
      m = monster_t{};
      std::snprintf(m.name, sizeof m.name, "%s", t == tmon ? "Test Soldier" : "Test Mage");
      m.ap = 12;
      m.size = 1;
      m.hp = 100;
      m.str = 10;
      m.prec = 10;
      m.att = 10;
      m.def = 0;
      m.mr = 10;
      m.mor = 10;
      m.enc = 1;
    }
    for (int32_t i = 0; i < nspells; i++) spell[tspell + i] = spell_t{};
    // Filling every byte with 0xff makes a signed integer of any width read as -1, whereas the
    // obstacle grid below starts at plain zero.
    std::memset(bg, 0xff, sizeof bg);
    std::memset(bgobst, 0, sizeof bgobst);
    bgw = 30;
    bgh = 20;
    btlland = 1;
    land[1].owner = 1;
    // Harm is scored differently once a side has routed, as UnitScores shows, so a value left by
    // an earlier test would change the scores.
    routedside = -1;
    blastland = -1;
    blastowner = -1;
    btlrain = btlsnow = 0;
    btlround = 3;
    clearbattlespr();
    clearms();
    clearspellaicache();
    norandompaths = 1;
    // Damage rolls and score variations draw on the random generator; a fixed seed gives each test
    // the same rolls whatever ran before it.
    seedrnd(4242);
  }
  void TearDown() override {
    monster[tmon] = savedmon[0];
    monster[tmage] = savedmon[1];
    for (int32_t i = 0; i < nspells; i++) spell[tspell + i] = savedspell[i];
    norandompaths = 0;
    setfatalcatch(0);
  }

  // A unit of type on square (x, y) of land 1.
  static int32_t put(int32_t type, int32_t owner, int32_t x, int32_t y) {
    // Hit points are taken from the monster row at this moment, so a test that wants other values
    // changes the unit after this call. A failed deploy is reported but the unit number is still
    // returned.
    const int32_t u = newunit(type, owner);
    unit[u].lnr = 1;
    unit[u].hp = static_cast<int16_t>(monster[type].hp);
    unit[u].ap = 12;
    unit[u].fatigue = 0;
    EXPECT_EQ(deploy(u, x, y), 1);
    return u;
  }
  // A mage commander with level lvl in path on square (x, y).
  static int32_t mage(int32_t owner, int32_t x, int32_t y, int32_t path = 0, int32_t lvl = 2) {
    // newcom returns a commander number, while the grid and the fatigue, action point and state
    // fields work on the unit behind it, found through com[c].unr. Callers keep the two apart.
    const int32_t c = newcom(tmage, owner);
    const int32_t u = com[c].unr;
    // All paths are cleared first so that only the requested one counts; a negative path leaves
    // the mage with none.
    for (int8_t& p : com[c].paths) p = 0;
    if (path >= 0) com[c].paths[path] = static_cast<int8_t>(lvl);
    std::snprintf(com[c].name, sizeof com[c].name, "Mage %d", c);
    unit[u].lnr = 1;
    unit[u].hp = 100;
    unit[u].ap = 12;
    unit[u].fatigue = 0;
    // A negative x leaves the mage off the grid but still in land 1, which is enough for the
    // communion tests and for whole-field strikes. In that case y is not used.
    if (x >= 0) {
      EXPECT_EQ(deploy(u, x, y), 1);
    }
    return c;
  }
  // A spell row: a fire bolt that never misses and ignores armour.
  static int32_t bolt(int32_t i, int32_t damage = 30) {
    // The row is rebuilt from zero on every call, so calling bolt again with the same index also
    // undoes whatever a test changed in it.
    spell_t& s = spell[tspell + i];
    s = spell_t{};
    s.name = i == 0 ? "Test Bolt" : "Test Spell";
    s.school = -1;
    s.path[0] = 0;
    // Path numbers start at 0, so a spell without a second path needs -1 here; 0 would name the
    // first path again.
    s.path[1] = -1;
    s.pathlevel[0] = 1;
    s.fatiguecost = 10;
    s.effect = 2;
    s.range = 20;
    s.precision = 100;
    s.damage = damage;
    s.nreff = 1;
    s.flags = 0x80 | 0x4000;
    for (int16_t& d : s.disp) d = -1;
    return tspell + i;
  }
};

using SpellCast = SpellTest;
using SpellArea = SpellTest;
using SpellChoice = SpellTest;
using SpellScore = SpellTest;
using Communion = SpellTest;
using RaisedDead = SpellTest;

// ---- casting ----------------------------------------------------------------------

TEST_F(SpellCast, ScaledValues) {
  // Below 1000 a value stands as it is. From 1000 on, the thousands are an amount per level and
  // the rest a base: 2005 at level 3 gives 5 + 2 * 3 = 11, and 3010 at level 2 gives 10 + 3 * 2 =
  // 16.
  const struct {
    int32_t v, lvl, want;
  } rows[] = {{2005, 3, 11}, {999, 5, 999}, {1000, 0, 0}, {1025, 2, 27}, {3010, 2, 16}, {5, 9, 5}};
  for (const auto& r : rows) EXPECT_EQ(scaledvalue(r.v, r.lvl), r.want) << r.v << " " << r.lvl;
}

TEST_F(SpellCast, Refusals) {
  const int32_t sp = bolt(0);
  const int32_t c = mage(0, 5, 5, 0, 2);
  const int32_t cu = com[c].unr;
  put(tmon, 1, 6, 5);
  // Each row breaks one condition and leaves the others met, so the code that comes back belongs
  // to that condition alone. The mage has level 2, which is why a required level of 3 fails.
  struct row {
    const char* what;
    int32_t hp, ap, fatigue, tx, level, fatiguecost, want;
  } rows[] = {{"dead", 0, 12, 0, 6, 1, 10, -6},   {"no action points", 100, 0, 0, 6, 1, 10, -1},
              {"unconscious", 100, 12, 100, 6, 1, 10, -2}, {"out of range", 100, 12, 0, 29, 1, 10, -3},
              {"no gems", 100, 12, 0, 6, 1, 200, -5},  {"level too low", 100, 12, 0, 6, 3, 10, -4},
              {"cast", 100, 12, 0, 6, 1, 10, 0}};
  // Every field a row can change is written again on each pass, so nothing from one row carries
  // over into the next.
  for (const row& r : rows) {
    unit[cu].hp = static_cast<int16_t>(r.hp);
    unit[cu].ap = static_cast<int16_t>(r.ap);
    unit[cu].fatigue = static_cast<int16_t>(r.fatigue);
    // Column 29 doubles as the mark of the range row: it lies 24 columns from the caster, and the
    // range is cut to 5 for that row only.
    spell[sp].range = r.tx == 29 ? 5 : 20;
    spell[sp].pathlevel[0] = static_cast<int8_t>(r.level);
    spell[sp].fatiguecost = static_cast<int16_t>(r.fatiguecost);
    EXPECT_EQ(castspell(c, sp, 0, r.tx, 5, 0, 0), r.want) << r.what;
  }
  // A bad commander or unit number is a fatal error with a message, not one of the negative
  // refusal codes above.
  EXPECT_EQ(fx_fatalmessage([&] { castspell(-1, sp, 0, 1, 1, 0, 0); }), "castspell");
  com[c].unr = static_cast<int16_t>(highestunit + 1);
  EXPECT_EQ(fx_fatalmessage([&] { castspell(c, sp, 0, 1, 1, 0, 0); }), "castspell: bad unr");
  com[c].unr = static_cast<int16_t>(cu);
}

TEST_F(SpellCast, GemsAndFatigue) {
  const int32_t sp = bolt(0, 1);
  // A cost of 200 needs two gems, one per full 100.
  spell[sp].fatiguecost = 200;
  const int32_t c = mage(0, 5, 5, 0, 1);
  const int32_t cu = com[c].unr;
  put(tmon, 1, 6, 5);
  // Encumbrance is added on top of the spell's own fatigue in the sums below, so it is read from
  // the game rather than written in as a number.
  const int32_t enc = getenc(cu, 1);
  // The exact cost: level 1 at required level 1, full fatigue.
  com[c].gems[0] = 2;
  ASSERT_EQ(castspell(c, sp, 2, 6, 5, 0, 0), 0);
  EXPECT_EQ(com[c].gems[0], 0);
  // Fatigue stops at 200: the spell alone reaches that, so the encumbrance no longer shows.
  EXPECT_EQ(unit[cu].fatigue, std::min(200, 200 + enc));
  EXPECT_EQ(unit[cu].ap, 12 - getmaxap(cu, 0));
  // One gem more raises the level by one and halves the spell's fatigue.
  unit[cu].fatigue = 0;
  unit[cu].ap = 12;
  com[c].gems[0] = 3;
  ASSERT_EQ(castspell(c, sp, 5, 6, 5, 0, 0), 0);  // asks for 5, has 3
  EXPECT_EQ(com[c].gems[0], 0);
  // The third gem makes the caster level 2 against a required 1, so 200 falls to 100. That is far
  // enough below the cap for the encumbrance to show again.
  EXPECT_EQ(unit[cu].fatigue, 100 + enc);
  // The Drain scale adds a tenth per step; rain doubles a fire spell.
  spell[sp].fatiguecost = 20;
  // With drain 2 the spell's 20 becomes 24 before the encumbrance is added, whereas rain doubles
  // the sum of both. The flag 0x800000 in the last row keeps the rain from doubling the cost.
  const struct {
    int32_t drain, rain;
    uint32_t flags;
    int32_t want;
  } rows[] = {{0, 0, 0, 20 + enc}, {2, 0, 0, 24 + enc}, {0, 1, 0, 2 * (20 + enc)}, {0, 1, 0x800000, 20 + enc}};
  // castspell uses up action points and adds to fatigue, so both are reset before each row;
  // otherwise the second cast would be refused or its sum would include the first.
  for (const auto& r : rows) {
    unit[cu].fatigue = 0;
    unit[cu].ap = 12;
    land[1].scales[5] = static_cast<int8_t>(r.drain);
    btlrain = r.rain;
    spell[sp].flags = 0x80 | 0x4000 | r.flags;
    ASSERT_EQ(castspell(c, sp, 0, 6, 5, 0, 0), 0);
    EXPECT_EQ(unit[cu].fatigue, r.want) << r.drain << " " << r.rain;
  }
}

TEST_F(SpellCast, ScriptedSpellsStrike) {
  const int32_t sp = bolt(0, 30);
  const int32_t c = mage(0, 5, 5, 0, 2);
  const int32_t enemy = put(tmon, 1, 6, 5);
  const int32_t friendly = put(tmon, 0, 4, 5);
  ASSERT_EQ(castspell(c, sp, 0, 6, 5, 0, 0), 0);
  EXPECT_LT(unit[enemy].hp, 100);
  // The bolt may take up to 79 points, 49 more than its base damage of 30, so the target must end
  // between 21 and 99.
  EXPECT_GE(unit[enemy].hp, 100 - 31 - 12 * 4);
  EXPECT_EQ(unit[friendly].hp, 100);
  // A chained heal follows the bolt onto the same square.
  const int32_t heal = bolt(1, 40);
  spell[heal].effect = 13;
  spell[sp].next = static_cast<int16_t>(heal);
  // The bolt is cut to 1 so that the chained heal of 40 outweighs it and the net change is a gain.
  // The target is an enemy: a chained link lands on whoever stands on the square.
  spell[sp].damage = 1;
  unit[enemy].hp = 10;
  unit[com[c].unr].ap = 12;
  unit[com[c].unr].fatigue = 0;
  ASSERT_EQ(castspell(c, sp, 0, 6, 5, 0, 0), 0);
  EXPECT_GT(unit[enemy].hp, 10);
  // An item's spell costs 5 fatigue and a round's action points, no gems.
  unit[com[c].unr].fatigue = 0;
  unit[com[c].unr].ap = 12;
  spell[sp].next = 0;
  // In an ordinary cast a cost of 300 would need gems this mage does not have. The sixth argument,
  // set to 1 below, makes it an item's spell and skips that demand.
  spell[sp].fatiguecost = 300;
  ASSERT_EQ(castspell(c, sp, 0, 6, 5, 1, 0), 0);
  EXPECT_EQ(unit[com[c].unr].fatigue, 5);
}

TEST_F(SpellCast, SelfEnchantmentsAndStates) {
  const int32_t c = mage(0, 5, 5, 0, 2);
  const int32_t cu = com[c].unr;
  const int32_t sp = bolt(0);
  spell[sp].range = 0;
  // For these effects the damage field is a bit mask, not an amount: effect 10 sets it in ben, 11
  // in aff and 23 in ben2. Checking all three fields each time shows that no bit lands in the
  // wrong one.
  const struct {
    int32_t effect, damage;
    uint32_t ben, aff, ben2;
  } rows[] = {{10, 0x80, 0x80, 0, 0}, {11, 0x40, 0, 0x40, 0}, {23, 0x20, 0, 0, 0x20}};
  for (const auto& r : rows) {
    unit[cu].ap = 12;
    unit[cu].fatigue = 0;
    unit[cu].ben = unit[cu].aff = unit[cu].ben2 = 0;
    spell[sp].effect = static_cast<int16_t>(r.effect);
    spell[sp].damage = r.damage;
    spell[sp].flags = 0x4000;
    ASSERT_EQ(castspell(c, sp, 0, 5, 5, 0, 0), 0);
    // Only the low 16 bits of ben are compared, so higher bits do not affect the result.
    EXPECT_EQ(unit[cu].ben & 0xffff, r.ben) << r.effect;
    EXPECT_EQ(unit[cu].aff, r.aff) << r.effect;
    EXPECT_EQ(unit[cu].ben2, r.ben2) << r.effect;
  }
}

// ---- areas and clouds -------------------------------------------------------------

TEST_F(SpellArea, SquaresAroundTheTarget) {
  // The block of 100 soldiers covers 5 to 14 both ways, so every square of a nine-square area
  // around (10, 10) is occupied and squares and victims must come out equal.
  for (int32_t x = 5; x < 15; x++)
    for (int32_t y = 5; y < 15; y++) put(tmon, 1, x, y);
  blastsqr(-1, 10, 10, 0, 1, 0, 0, -1, 0, 1, -1);
  // The victim and square lists are globals that describe the latest blastsqr call only, so they
  // must be read before the next one.
  ASSERT_EQ(nblastvics, 1);
  EXPECT_EQ(unit[blastvics[0]].x, 10);
  EXPECT_EQ(unit[blastvics[0]].y, 10);
  blastsqr(-1, 10, 10, 0, 9, 0, 0, -1, 0, 1, -1);
  EXPECT_EQ(nblastsq, 9);
  EXPECT_EQ(nblastvics, 9);
  // Counting distinct squares shows that the nine entries hold no square twice, which the count
  // alone would not reveal.
  std::set<std::pair<int32_t, int32_t>> seen;
  for (int32_t i = 0; i < nblastsq; i++) seen.insert({blastsq[i].x, blastsq[i].y});
  EXPECT_EQ(seen.size(), 9u);
  // A single target on an empty square strikes nothing.
  EXPECT_EQ(blastsqr(-1, 20, 3, 50, 0, 2, 0x80, -1, 0, 1, -1), 0);
  EXPECT_EQ(nblastvics, 0);
}

TEST_F(SpellArea, WholeFieldShares) {
  int32_t mine = 0;
  for (int32_t x = 1; x < 29; x++)
    for (int32_t y = 1; y < 19; y++) {
      // Columns 1 to 3 are friendly, 3 * 18 = 54 units; the remaining columns hold the enemy.
      const int32_t owner = x < 4 ? 0 : 1;
      put(tmon, owner, x, y);
      if (owner == 0) mine++;
    }
  const int32_t all = 28 * 18 + 1;  // the caster stands in the land too
  const int32_t c = mage(0, -1, -1);
  const int32_t cu = com[c].unr;
  // Areas of 663 to 666 are codes for a share of the whole field, not numbers of squares.
  const struct {
    int32_t aoe, percent;
  } rows[] = {{666, 100}, {665, 25}, {664, 10}, {663, 50}};
  for (const auto& r : rows) {
    blastsqr(cu, 1, 1, 0, r.aoe, 0, 0, -1, 0, 1, -1);
    // With 505 units in the land, 25 percent is 126 and 10 percent is 50. The partial shares may
    // miss by 505 / 12 = 42 either way, but 666 must strike every unit exactly.
    const int32_t want = all * r.percent / 100;
    EXPECT_NEAR(nblastvics, want, r.percent == 100 ? 0 : all / 12) << r.aoe;
  }
  // Friends only: the caster's side alone, and no squares shown beside them.
  blastsqr(cu, 1, 1, 0, 666, 0, 0x400000, -1, 0, 1, -1);
  // This comes to 55: the 54 friendly soldiers and the caster, who is off the grid but counted.
  EXPECT_EQ(nblastvics, mine + 1);
  for (int32_t i = 0; i < nblastvics; i++) EXPECT_EQ(unit[blastvics[i]].owner, 0);
  for (int32_t i = 0; i < nblastsq; i++) EXPECT_GE(blastsq[i].unr, 0);
  // A whole-field heal with the flag heals friends and nobody else.
  for (int32_t u = 0; u <= highestunit; u++) unit[u].hp = 50;
  blastsqr(cu, 1, 1, 30, 666, 13, 0x400000, -1, 0, 1, -1);
  for (int32_t u = 0; u <= highestunit; u++) {
    if (u == cu) continue;
    if (unit[u].owner == 0) EXPECT_GT(unit[u].hp, 50) << u;
    else EXPECT_EQ(unit[u].hp, 50) << u;
  }
}

TEST_F(SpellArea, OnlyChainedLinksSpread) {
  const int32_t c = mage(0, 2, 2);
  std::vector<int32_t> wounded;
  for (int32_t x = 9; x < 12; x++)
    for (int32_t y = 9; y < 12; y++) {
      const int32_t u = put(tmon, 0, x, y);
      unit[u].hp = 10;
      wounded.push_back(u);
    }
  // Counts the soldiers healed since the last call and wounds them all again, so each reading
  // covers one spell only.
  auto healed = [&] {
    int32_t n = 0;
    for (int32_t u : wounded) n += unit[u].hp > 10;
    for (int32_t u : wounded) unit[u].hp = 10;
    return n;
  };
  const int32_t heal = bolt(0, 40), chained = bolt(1, 40);
  spell[heal].effect = spell[chained].effect = 13;
  spell[heal].aoe = spell[chained].aoe = 9;
  spellarrive(c, heal, 2, 10, 10);
  // Both spells have an area of 9, yet the first link heals just the soldier on the target square.
  EXPECT_EQ(healed(), 1);
  spell[heal].next = static_cast<int16_t>(chained);
  spellarrive(c, heal, 2, 10, 10);
  // The next link starts from the same square and does use its area; at least five of the nine
  // soldiers must be reached, as not every square has to be hit.
  EXPECT_GE(healed(), 5);
  // An area of 10000 and more spreads on the first link already.
  spell[heal].next = 0;
  spell[heal].aoe = 10009;
  spellarrive(c, heal, 2, 10, 10);
  EXPECT_GE(healed(), 5);
}

TEST_F(SpellArea, DeathBurstsDoNotCutTheArea) {
  const int32_t c = mage(0, 2, 2);
  std::vector<int32_t> foes;
  for (int32_t x = 10; x < 13; x++)
    for (int32_t y = 10; y < 13; y++) {
      const int32_t u = put(tmon, 1, x, y);
      // With one hit point left every soldier dies from the strike itself, so the bursts go off
      // while the strike is still working through its victims. All nine must be dead afterwards,
      // whatever the bursts do in between.
      unit[u].hp = 1;
      unit[u].ben2 |= 0x4000000;  // bursts on death (harmless to the living here)
      foes.push_back(u);
    }
  blastsqr(com[c].unr, 1, 1, 50, 666, 2, 0x80 | 0x40000, -1, 0, 1, -1);
  for (int32_t u : foes) EXPECT_LE(unit[u].hp, 0) << u;
}

TEST_F(SpellArea, CloudStrikesAfterItsSideForNRounds) {
  const int32_t c = mage(0, 2, 2);
  const int32_t victim = put(tmon, 1, 10, 10);
  // Enough hit points to outlast both strikes, so each one shows as a change.
  unit[victim].hp = 1000;
  // Two rounds of a damage cloud, laid during side 0's turn.
  blastsqr(com[c].unr, 10, 10, 50, 1, 2002, 0x80, -1, 0, 1, -1);
  ASSERT_EQ(highestbattlespr, 0);
  EXPECT_EQ(battlespr[0].blast, 2);
  // The life is counted in turns, not rounds: two rounds of three turns each make 6, and
  // agebattlesprs is called once between turns.
  EXPECT_EQ(battlespr[0].value2, 6);
  // Laying the cloud harms nobody; the harm comes only from repeatbattlesprs.
  EXPECT_EQ(unit[victim].hp, 1000);
  std::vector<int32_t> struck;
  const int32_t sides[] = {0, 1, 24};
  bool first = true;
  for (int32_t round = 0; round < 4; round++)
    for (int32_t side : sides) {
      // The cloud is laid during side 0's turn, so it must not age before that turn's strike. Six
      // agings then pass before side 0's turn in round 2, and the cloud is gone by then.
      if (!first) agebattlesprs();
      first = false;
      const int32_t before = unit[victim].hp;
      repeatbattlesprs(side);
      // Round and side are packed into one number, so the expected 0 and 10 mean side 0 in round 0
      // and side 0 in round 1, with no strike in the turns of side 1 or 24.
      if (unit[victim].hp != before) struck.push_back(round * 10 + side);
    }
  EXPECT_EQ(struck, (std::vector<int32_t>{0, 10}));
}

TEST_F(SpellArea, SummonsAndCommunionTargets) {
  const int32_t c = mage(0, 3, 3);
  const int32_t before = highestunit;
  // For effect 1 the damage field names the monster type to summon, and an area of 0 still brings
  // one unit.
  blastsqr(com[c].unr, 8, 8, tmon, 0, 1, 0, -1, 0, 1, -1);
  ASSERT_EQ(highestunit, before + 1);
  EXPECT_EQ(unit[highestunit].owner, 0);
  EXPECT_EQ(unit[highestunit].type, tmon);
  EXPECT_EQ(unit[highestunit].tmp, 1);
  // Raised Soulless need corpses.
  land[1].corpses = land[1].corpses2 = 0;
  blastsqr(com[c].unr, 8, 8, -1, 0, 1, 0, -1, 0, 1, -1);
  EXPECT_EQ(highestunit, before + 1);
  // A master's self spell reaches its communion.
  unit[com[c].unr].ben |= ub_commaster;
  // These mages stand far from the master's square, so only their communion state can bring the
  // spell to them. The third has no such state and must stay untouched.
  const int32_t s1 = mage(0, 20, 4), s2 = mage(0, 21, 4), out = mage(0, 22, 4);
  unit[com[s1].unr].ben |= ub_comslave;
  unit[com[s2].unr].ben |= ub_comslave;
  blastsqr(com[c].unr, 3, 3, 0x80, 0, 10, 0x4000, -1, 0, 1, -1);
  // The master and its two slaves are the victims.
  EXPECT_EQ(nblastvics, 3);
  EXPECT_TRUE(unit[com[s1].unr].ben & 0x80);
  EXPECT_TRUE(unit[com[s2].unr].ben & 0x80);
  EXPECT_FALSE(unit[com[out].unr].ben & 0x80);
}

// ---- spell choice and scores --------------------------------------------------------

TEST_F(SpellChoice, BestScoringSpellIsCast) {
  const int32_t weak = bolt(0, 1), strong = bolt(1, 40);
  spellbook[0][0] = static_cast<int16_t>(weak);
  spellbook[0][1] = static_cast<int16_t>(strong);
  // The list of spells ends at -1, so the chooser sees just these two.
  spellbook[0][2] = -1;
  const int32_t c = mage(0, 5, 5);
  const int32_t enemy = put(tmon, 1, 8, 5);
  // The return value is the spell row that was cast, or a negative number when nothing was. The
  // second argument is the favourite spell, and 0 means there is none.
  EXPECT_EQ(com_castspl(c, 0, 0, 3, 1), strong);
  EXPECT_LT(unit[enemy].hp, 100);
  // Nothing to strike: nothing is cast.
  unit[com[c].unr].ap = 12;
  unit[com[c].unr].fatigue = 0;
  // The enemy leaves the grid and also loses its hit points, so neither the squares nor the list
  // of units offers a target.
  removefrombg(enemy);
  unit[enemy].hp = 0;
  EXPECT_EQ(com_castspl(c, 0, 0, 3, 1), -9);
}

TEST_F(SpellChoice, FavouriteScoringOneWins) {
  const int32_t strong = bolt(0, 40), fav = bolt(1);
  spell[fav].effect = 81;
  spell[fav].damage = 99;  // an enchantment with no rule of its own scores 1
  spell[fav].range = 0;
  spellbook[0][0] = static_cast<int16_t>(strong);
  spellbook[0][1] = static_cast<int16_t>(fav);
  spellbook[0][2] = -1;
  const int32_t c = mage(0, 5, 5);
  put(tmon, 1, 8, 5);
  // evalspell writes the chosen target square through these two pointers, so they need no starting
  // value.
  int32_t x, y;
  EXPECT_EQ(evalspell(c, fav, 0, 3, 1, &x, &y), 1);
  EXPECT_GT(evalspell(c, strong, 0, 3, 1, &x, &y), 1);
  // The favourite does not have to beat the others: a score of 1 is enough to be cast ahead of the
  // stronger bolt.
  EXPECT_EQ(com_castspl(c, fav, 0, 3, 1), fav);
  EXPECT_GE(findench(99, 1, 0), 0);
  // Now in force, it scores 0 and the bolt is chosen.
  unit[com[c].unr].ap = 12;
  unit[com[c].unr].fatigue = 0;
  EXPECT_EQ(evalspell(c, fav, 0, 3, 1, &x, &y), 0);
  EXPECT_EQ(com_castspl(c, fav, 0, 3, 1), strong);
}

TEST_F(SpellChoice, TiredCasterScoresAThird) {
  const int32_t sp = bolt(0, 40);
  const int32_t c = mage(0, 5, 5);
  put(tmon, 1, 8, 5);
  int32_t x, y;
  // Effect 2 is plain damage and effect 5 drains life; the same row serves for both so that
  // nothing else differs.
  for (int32_t effect : {2, 5}) {
    spell[sp].effect = static_cast<int16_t>(effect);
    unit[com[c].unr].fatigue = 0;
    // Scoring uses random numbers, so the seed is set again before each evaluation and only the
    // caster's fatigue can change the result.
    seedrnd(99);
    const int32_t fresh = evalspell(c, sp, 0, 3, 1, &x, &y);
    // Just below 100, the fatigue at which castspell refuses an unconscious caster.
    unit[com[c].unr].fatigue = 96;
    seedrnd(99);
    const int32_t tired = evalspell(c, sp, 0, 3, 1, &x, &y);
    // With a fresh score above 3 a third of it is at least 1, so the comparison is not decided by
    // the lower limit of 1.
    ASSERT_GT(fresh, 3);
    if (effect == 2) {
      EXPECT_EQ(tired, std::max(1, fresh / 3));
    } else {
      // Drain life is not punished; its unit score grows with the caster's fatigue.
      EXPECT_GE(tired, fresh);
    }
  }
}

TEST_F(SpellChoice, SummonsAndHealsAim) {
  const int32_t c = mage(0, 5, 5);
  int32_t x, y;
  // Raised Soulless need soldiers' corpses; other summons are worth their kind.
  const int32_t raise = bolt(0);
  spell[raise].effect = 1;
  spell[raise].damage = -1;
  spell[raise].range = 10;
  // Five corpses of the second kind alone must not be enough for raising Soulless.
  land[1].corpses = 0;
  land[1].corpses2 = 5;
  EXPECT_EQ(evalspell(c, raise, 0, 3, 1, &x, &y), 0);
  land[1].corpses = 5;
  EXPECT_GE(evalspell(c, raise, 0, 3, 1, &x, &y), 1);
  spell[raise].damage = tmon;
  EXPECT_GE(evalspell(c, raise, 0, 3, 1, &x, &y), 1);
  // The square for a summon is chosen close to the caster, within five columns and two rows,
  // although the spell reaches 10.
  EXPECT_LE(std::abs(x - 5), 5);
  EXPECT_LE(std::abs(y - 5), 2);
  // A heal goes to a wounded friend, never to a wounded enemy's square.
  const int32_t heal = bolt(1, 30);
  spell[heal].effect = 13;
  const int32_t enemy = put(tmon, 1, 8, 5);
  // The enemy is the only badly wounded unit at first, so a score above 0 here would mean that the
  // heal values the wrong side.
  unit[enemy].hp = 10;
  EXPECT_EQ(spellscore(c, heal, 3, &x, &y), 0);
  const int32_t friendly = put(tmon, 0, 5, 9);
  unit[friendly].hp = 10;
  EXPECT_GT(spellscore(c, heal, 3, &x, &y), 0);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 9);
}

TEST_F(SpellChoice, Refusals) {
  const int32_t sp = bolt(0);
  const int32_t c = mage(0, 5, 5, 0, 2);
  int32_t x, y;
  // These codes belong to evalspell and differ from those of castspell: too low a level is -1 here
  // but -4 there. The mage has level 2 in path 0 only, so the second-path row fails on path 3.
  const struct {
    const char* what;
    int32_t fatiguecost, level, effect, mayusegems, gems, path2;
    uint32_t flags;
    int32_t want;
  } rows[] = {{"level", 10, 4, 2, 1, 0, -1, 0, -1},        {"second path", 10, 1, 2, 1, 0, 3, 0, -2},
              {"gems not allowed", 100, 1, 2, 0, 5, -1, 0, -3}, {"no gems", 200, 1, 2, 1, 1, -1, 0, -3},
              {"ritual", 10, 1, 10081, 1, 0, -1, 0, -4},      {"only under water", 10, 1, 2, 1, 0, -1, 0x2000000, -6}};
  for (const auto& r : rows) {
    // A cost of 100 already needs one gem, so five gems do not help when their use is forbidden;
    // at 200 a single gem falls short. Both cases give -3.
    spell[sp].fatiguecost = static_cast<int16_t>(r.fatiguecost);
    spell[sp].pathlevel[0] = static_cast<int8_t>(r.level);
    spell[sp].effect = static_cast<int16_t>(r.effect);
    spell[sp].path[1] = static_cast<int8_t>(r.path2);
    spell[sp].pathlevel[1] = r.path2 >= 0 ? 1 : 0;
    spell[sp].flags = r.flags;
    com[c].gems[0] = static_cast<int8_t>(r.gems);
    EXPECT_EQ(evalspell(c, sp, 0, 3, r.mayusegems, &x, &y), r.want) << r.what;
  }
  landgeo[1].terrain |= ter_sea;
  // Puts back the plain bolt after the table's changes, so that only the sea can be the reason for
  // the refusal.
  bolt(0);
  EXPECT_EQ(evalspell(c, sp, 0, 3, 1, &x, &y), -5);
}

TEST_F(SpellScore, UnitScores) {
  const int32_t sp = bolt(0, 30);
  const int32_t c = mage(0, 5, 5);
  const int32_t enemy = put(tmon, 1, 8, 5), friendly = put(tmon, 0, 4, 5);
  const int32_t harm = spellunitscore(c, sp, enemy, 3);
  EXPECT_GT(harm, 0);
  // Harm to a friend counts exactly as much against a spell as harm to an enemy counts for it;
  // TargetSquare depends on this symmetry.
  EXPECT_EQ(spellunitscore(c, sp, friendly, 3), -harm);
  // A fire-proof enemy is worth nothing against fire.
  spell[sp].flags |= 0x20;
  monster[tmon].speck[0] = 198;
  monster[tmon].specv[0] = 80;
  EXPECT_EQ(spellunitscore(c, sp, enemy, 3), 0);
  monster[tmon].speck[0] = 0;
  spell[sp].flags &= ~0x20u;
  // After a rout, harm counts three times; before, a fleeing unit a quarter.
  routedside = 1;
  EXPECT_EQ(spellunitscore(c, sp, enemy, 3), 3 * harm);
  routedside = -1;
  unit[enemy].order = 5;
  // A fleeing enemy is worth a quarter but never less than 3: a harm of 100 gives 25, and one of 8
  // gives 3 rather than 2.
  EXPECT_EQ(spellunitscore(c, sp, enemy, 3), std::max(3, harm / 4));
  unit[enemy].order = 0;
  // A blessing already held is worth nothing; a new one is weighted by round.
  const int32_t bless = bolt(1);
  spell[bless].effect = 10;
  spell[bless].damage = 0x2;
  // Round 2 serves as the unit of measure: a blessing scores four times as much in round 1 and
  // eight times in round 0, so 5 in round 2 means 20 and 40 in the earlier ones.
  const int32_t r2 = spellunitscore(c, bless, com[c].unr, 2);
  EXPECT_GT(r2, 0);
  EXPECT_EQ(spellunitscore(c, bless, com[c].unr, 0), 8 * r2);
  EXPECT_EQ(spellunitscore(c, bless, com[c].unr, 1), 4 * r2);
  unit[com[c].unr].ben |= 0x2;
  EXPECT_EQ(spellunitscore(c, bless, com[c].unr, 2), 0);
}

TEST_F(SpellScore, TargetSquare) {
  const int32_t sp = bolt(0, 30);
  const int32_t c = mage(0, 5, 5);
  const int32_t cu = com[c].unr;
  put(tmon, 0, 7, 5);
  // Starting values off the field make it visible that spellscore writes a square even when the
  // score is 0; with nobody worth striking it falls back to the caster's own.
  int32_t x = -1, y = -1;
  EXPECT_EQ(spellscore(c, sp, 3, &x, &y), 0);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 5);
  put(tmon, 1, 9, 7);
  EXPECT_GT(spellscore(c, sp, 3, &x, &y), 0);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 7);
  EXPECT_EQ(fx_fatalmessage([&] { spellscore(-1, sp, 3, &x, &y); }), "spellscore: bad caster");
  // A whole-field strike whose scores cancel out still scores.
  spell[sp].aoe = 666;
  // Only the caster and the enemy put last remain alive, and that enemy is the unit at
  // highestunit. Their scores are equal and opposite, so the plain sum would be 0.
  for (int32_t u = 0; u <= highestunit; u++)
    if (u != cu && unit[u].owner == 0) unit[u].hp = 0;
  EXPECT_EQ(spellunitscore(c, sp, cu, 3), -spellunitscore(c, sp, highestunit, 3));
  EXPECT_GE(spellscore(c, sp, 3, &x, &y), 1);
  // One that helps nobody scores 0.
  spell[sp].flags |= 0x4000000;  // undead only
  EXPECT_EQ(spellscore(c, sp, 3, &x, &y), 0);
}

// ---- communions ---------------------------------------------------------------------

TEST_F(Communion, BonusByMembers) {
  const int32_t master = mage(0, -1, -1, 0, 3);
  unit[com[master].unr].ben |= ub_commaster;
  // The bonus grows by one each time the membership doubles, starting at two: 4 members give 2, 63
  // still give 5 and 64 give 6.
  const struct {
    int32_t members, bonus;
  } rows[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {8, 3}, {16, 4}, {32, 5}, {63, 5}, {64, 6}, {70, 6}};
  int32_t made = 0;
  for (const auto& r : rows) {
    // Members are only ever added, so the rows must stay in ascending order of their counts.
    while (made < r.members) {
      // The slaves know path 1 but not the master's path 0; they count towards the bonus all the
      // same.
      const int32_t s = mage(0, -1, -1, 1, 1);
      unit[com[s].unr].ben |= ub_comslave;
      made++;
    }
    EXPECT_EQ(commbrs(master), r.members);
    EXPECT_EQ(commbonus(master, 0), r.bonus) << r.members;
  }
  // The master needs the path itself.
  EXPECT_EQ(commbonus(master, 2), 0);
  EXPECT_EQ(fx_fatalmessage([] { commbrs(-1); }), "commbrs: bad cnr");
}

TEST_F(Communion, FatigueShares) {
  const int32_t master = mage(0, -1, -1, 0, 4);
  unit[com[master].unr].ben |= ub_commaster;
  // The master has level 4 and the base share comes to 10. A slave at that level takes 10, one a
  // level below takes double, the one three levels below takes four times as much, and the one
  // above takes half.
  const int32_t levels[] = {1, 3, 4, 6};
  const int32_t want[] = {40, 20, 10, 5};
  int32_t members[4];
  for (int32_t i = 0; i < 4; i++) {
    members[i] = mage(0, -1, -1, 0, levels[i]);
    unit[com[members[i]].unr].ben |= ub_comslave;
  }
  EXPECT_EQ(draincommunion(master, 0, 40), 4);
  // The master carries a share too, equal to that of a slave of its own level.
  EXPECT_EQ(unit[com[master].unr].fatigue, 10);
  for (int32_t i = 0; i < 4; i++) {
    const int32_t u = com[members[i]].unr;
    EXPECT_EQ(unit[u].fatigue, want[i]) << levels[i];
    EXPECT_EQ(unit[u].ap, std::max(12 - getmaxap(u, 0), 2 - getmaxap(u, 0)));
  }
  // Beyond 200: 50 less per step, one hit point each, ending at 200.
  const int32_t u0 = com[members[0]].unr;
  // A share of 40 brings this slave to 251. Taking 50 off twice gives 201 and then 151, the first
  // value not above 200, so two hit points are lost and the fatigue is set to 200.
  unit[u0].fatigue = 211;
  const int32_t hp = unit[u0].hp;
  draincommunion(master, 0, 40);
  EXPECT_EQ(unit[u0].fatigue, 200);
  EXPECT_EQ(unit[u0].hp, hp - 2);
  // Alone, the caster takes it all.
  const int32_t lone = mage(1, -1, -1, 0, 2);
  EXPECT_EQ(draincommunion(lone, 0, 250), 0);
  // The same limit of 200 applies to a caster without a communion, so 50 of the 250 are lost.
  EXPECT_EQ(unit[com[lone].unr].fatigue, 200);
}

TEST_F(Communion, MastersAndGemDialog) {
  const int32_t a = mage(0, -1, -1), b = mage(1, -1, -1);
  EXPECT_EQ(commasters(a), 0);
  unit[com[b].unr].ben |= ub_commaster;
  unit[com[a].unr].ben |= ub_commaster;
  // The commander itself counts as a master, while the one on the other side does not.
  EXPECT_EQ(commasters(a), 1);
  // The gem dialog of a ritual, without a display.
  const int32_t sp = bolt(0);
  spell[sp].effect = 10050;
  spell[sp].fatiguecost = 300;
  spell[sp].pathlevel[0] = 1;
  // A cost of 300 asks for three gems, so a treasury of 2 is refused with -1.
  kingdom[0].kgems[0] = 2;
  EXPECT_EQ(choosevis(a, sp, 0), -1);
  kingdom[0].kgems[0] = 5;
  EXPECT_EQ(choosevis(a, sp, 0), 3);
  EXPECT_EQ(kingdom[0].kgems[0], 2);
  // With the last argument set to 1 the commander's own gems pay. The treasury has only 2 left, so
  // the 3 could not come from there.
  com[a].gems[0] = 3;
  EXPECT_EQ(choosevis(a, sp, 1), 3);
  spell[sp].path[0] = 8;
  // A spell of path 8 asks for no gems at all.
  EXPECT_EQ(choosevis(a, sp, 0), 0);
  EXPECT_EQ(fx_fatalmessage([&] { choosevis(-1, sp, 0); }), "choosevis: bad cnr");
}

// ---- raised dead and magic paths ------------------------------------------------------

TEST_F(RaisedDead, SoullessKinds) {
  land[2].corpses = 3;
  land[2].corpses2 = 0;
  for (int32_t i = 0; i < 3; i++) {
    // The last argument decides whether a corpse is used up: three calls with 1 empty the land,
    // while the later call with 0 leaves its two corpses in place.
    const int32_t t = soullesstype(0, 2, 0, 100, 1);
    EXPECT_TRUE(t == 914 || t == 915) << t;
  }
  EXPECT_EQ(land[2].corpses, 0);
  // With no corpses of either kind left a type is still returned, but a different one.
  EXPECT_EQ(soullesstype(0, 2, 0, 100, 1), 197);
  land[2].corpses = 2;
  EXPECT_EQ(soullesstype(7, 2, 100, 100, 0), 918);
  EXPECT_EQ(land[2].corpses, 2);
  land[2].corpses = 0;
  land[2].corpses2 = 4;
  // With only corpses of the second kind left the type changes again, and the corpse is taken from
  // that count.
  EXPECT_EQ(soullesstype(7, 2, 100, 100, 1), 317);
  EXPECT_EQ(land[2].corpses2, 3);
  const struct {
    int32_t nation, lo, hi;
  } rows[] = {{0, 191, 196}, {8, 186, 187}, {5, 615, 619}};
  for (const auto& r : rows)
    for (int32_t i = 0; i < 20; i++) {
      // The type is drawn at random, so twenty draws per nation check that it stays between the
      // two limits, both included.
      const int32_t t = longdeadtype(r.nation, 100);
      EXPECT_GE(t, r.lo);
      EXPECT_LE(t, r.hi);
    }
}

TEST_F(RaisedDead, MagicSkillPaths) {
  int32_t end = 0;
  while (end < maxmagicskills - 3 && magicskill[end].mnr >= 0) end++;
  // The search above leaves room for three rows at the end of the array. TearDown does not cover
  // this table, so the rows are saved and put back within the test.
  const magicskill_t saved[3] = {magicskill[end], magicskill[end + 1], magicskill[end + 2]};
  magicskill[end] = {tmon, 3, 2};
  magicskill[end + 1] = {tmage, 8, 1};
  // A negative monster number ends the table, so the terminator has to move behind the two new
  // rows.
  magicskill[end + 2] = {-1, 0, 0};
  EXPECT_EQ(getmagicskill(tmon, 3), 2);
  EXPECT_EQ(getmagicskill(tmon, 2), 0);
  // Numbers 53 and 54 ask about a group of paths and answer 1 here, not the stored level: the
  // soldier has level 2 in path 3 and gives 1 for 53, while the mage's path 8 answers only to 54.
  EXPECT_EQ(getmagicskill(tmon, 53), 1);
  EXPECT_EQ(getmagicskill(tmon, 54), 0);
  EXPECT_EQ(getmagicskill(tmage, 53), 0);
  EXPECT_EQ(getmagicskill(tmage, 54), 1);
  for (int32_t i = 0; i < 3; i++) magicskill[end + i] = saved[i];
}

// ---- whole battles with mages -----------------------------------------------------------

// A scratch directory with the generated battle maps; removed with dropmaps.
std::string makemaps() {
  // mkdtemp replaces the six X characters in place, so the name must be a writable array. The
  // result is copied into the returned string before the array goes out of scope.
  char tmpl[] = "/tmp/vyr2b3XXXXXX";
  const char* d = mkdtemp(tmpl);
  if (!d) return "";
  writebattlemaps(d);
  return d;
}
void dropmaps(const std::string& dir) {
  // rmdir removes only an empty directory, so the map files have to go first.
  for (const char* f : battlemapfiles) std::remove((dir + "/" + f).c_str());
  rmdir(dir.c_str());
}

// What one battle leaves behind, copied out of the globals so that two battles can be compared
// after both scenarios have ended.
struct magebattle {
  battleresult r;
  int32_t checks[maxbtlchecks];
  int32_t gemsleft, tired;
};

// The skirmish with four mages a side, full spellbooks and gems, fought
// from seed.
magebattle fightmages(int32_t seed) {
  // The scenario must exist before the mages join it, and the spellbooks are filled before the
  // battle starts. Gems and fatigue are read before endscenario.
  int32_t castle = 0;
  EXPECT_EQ(buildscenario("skirmish", &castle), 1);
  int32_t mages[8];
  for (int32_t i = 0; i < 8; i++) {
    const int32_t owner = i < 4 ? scenattacker : scendefender;
    const int32_t c = newcom(34, owner);
    mages[i] = c;
    for (int8_t& p : com[c].paths) p = 0;
    // Each mage gets level 3 in one of paths 0 to 3 and level 2 in one of 4 to 6, so each side
    // covers all seven. Mage 5, for example, has path 1 at level 3 and path 6 at level 2.
    com[c].paths[i % 4] = 3;
    com[c].paths[4 + i % 3] = 2;
    for (int8_t& g : com[c].gems) g = 4;
    com[c].cord = 0;  // cast spells
    unit[com[c].unr].lnr = scenland;
    // The first mage of each side leads a communion and the second serves in it, so the battle
    // runs through that code as well.
    if (i == 0 || i == 4) unit[com[c].unr].ben |= ub_commaster;
    if (i == 1 || i == 5) unit[com[c].unr].ben |= ub_comslave;
  }
  fullspellbook(scenattacker, 9);
  fullspellbook(scendefender, 9);
  // The gem and fatigue totals are summed up below, so they have to start at zero.
  magebattle m{};
  m.r = fightbattle(scenland, scendefender, scenattacker, castle, seed);
  for (int32_t i = 0; i < maxbtlchecks; i++) m.checks[i] = btlchecks[i];
  for (int32_t c : mages) {
    for (int32_t g = 0; g < 8; g++) m.gemsleft += com[c].gems[g];
    // A commander can have a negative unit number after the battle, which must not be used as an
    // index.
    if (com[c].unr >= 0 && unit[com[c].unr].fatigue > 0) m.tired++;
  }
  endscenario();
  return m;
}

TEST_F(SpellTest, MagesFightTheSameBattleTwice) {
  const std::string maps = makemaps();
  ASSERT_FALSE(maps.empty());
  // The battle maps are looked up under datapath, so it must point at the new directory before the
  // first battle.
  snprintf(datapath, sizeof datapath, "%s", maps.c_str());
  for (int32_t seed : {3, 11}) {
    const magebattle a = fightmages(seed), b = fightmages(seed);
    EXPECT_EQ(a.r.winner, b.r.winner);
    EXPECT_EQ(a.r.rounds, b.r.rounds);
    EXPECT_EQ(a.r.survivors[0], b.r.survivors[0]);
    EXPECT_EQ(a.r.survivors[1], b.r.survivors[1]);
    EXPECT_EQ(a.gemsleft, b.gemsleft);
    // Comparing round by round shows where two runs began to differ, which equal winners and
    // survivors could hide.
    for (int32_t i = 0; i < maxbtlchecks; i++) EXPECT_EQ(a.checks[i], b.checks[i]) << seed << " round " << i;
    // The mages did cast: gems were spent or fatigue taken.
    EXPECT_TRUE(a.gemsleft < 8 * 8 * 4 || a.tired > 0) << seed;
  }
  dropmaps(maps);
}

}  // namespace
