// The enchantment phase: turn effects, the arena death match, expiry and the
// arena's announcement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/tempdir.h"
#include "core/textutil.h"
#include "core/abilities.h"
#include "core/create.h"
#include "host/enchantments.h"
#include "host/host.h"
#include "host/phases.h"
#include "host/battles.h"
#include "tests/fixture.h"
#include "tests/battlegame.h"
#include "tests/enchhelpers.h"
#include "tests/testutil.h"

namespace {

constexpr const char* arenanews =
    "A death match competition is scheduled in the arena. The participants must leave now to get there in time. The winner of "
    "the game will receive a powerful magic artifact. Each god can only send one champion to the competition. May the strongest "
    "man win!";

// The tests share one small world built by fx_build, kept in w, and the global tables it fills.
// Guards sit on the nation and monster tables because SetUp renames nations and a test marks a
// monster type undead.
struct Enchantments : ::testing::Test {
  tableguard<nation_t, maxnations> nations{nation};
  tableguard<monster_t, maxmonsters> monsters{monster};
  fxworld w;

  // Tests with several cases call this again between them, so whatever a case can leave behind and
  // a later one would notice has to be reset here: the enchantment list, the arena wish, the magic
  // used and the messages.
  void SetUp() override {
    w = fx_build();
    for (int& g : bugtrap) g = 12345;  // as general_init leaves them
    // An empty list has highestench at -1; the spell number in slot 0 is cleared as well.
    ench[0].espell = 0;
    highestench = -1;
    arenawished = 0;
    magicused = 0;
    // Message texts name the nations, so these must match the expected strings, as in "fighting
    // for Aldmere".
    static const char* const names[3] = {"Aldmere", "Brasklund", "Corvane"};
    for (int32_t k = 0; k < 3; k++) mystrncpy(nation[k].name, names[k], sizeof nation[k].name);
    clearmsgs();
  }
};

// One expireench call takes a turn from a positive count and removes what reaches zero: 2 stays
// with 1 left, 1 is gone, and 0 is gone too. Negative counts mean no end and are not counted down,
// so -5 is still -5.
TEST_F(Enchantments, TurnsZeroExpireAndNegativeNever) {
  struct row {
    int32_t turns;
    bool stays;
    int32_t left;
  };
  const row rows[] = {{0, false, 0}, {1, false, 0}, {2, true, 1}, {-1, true, -1}, {-5, true, -5}};
  std::vector<int32_t> slots;
  // The spell numbers become 100, 101, 102, 99 and 95: different for each row and all above zero,
  // which the check on espell below relies on.
  for (const row& r : rows) slots.push_back(fx_globalench(100 + r.turns, 1, r.turns));
  expireench();
  for (size_t i = 0; i < slots.size(); i++) {
    SCOPED_TRACE(rows[i].turns);
    const ench_t& e = ench[slots[i]];
    EXPECT_EQ(e.espell > 0, rows[i].stays);
    if (rows[i].stays)
      EXPECT_EQ(e.eturns, rows[i].left);
    else
      EXPECT_EQ(e.eowner, -1);
  }
}

// A seed whose first rnd(100) is below (want) or at least (!want) 7.
int32_t arenaseed(bool want) {
  // The search has no upper limit and reseeds the global generator at each try, so a caller has to
  // seed again with the result before relying on the state.
  for (int32_t s = 1;; s++) {
    seedrnd(s);
    if ((rndpeek(100) < 7) == want) return s;
  }
}

// Turn 0 divides by four but neither opens an arena nor draws. Turn 7 does not draw even though
// the draw would have been low. A wish on turn 3 opens the arena without a draw.
TEST_F(Enchantments, AnArenaOpensOnEveryFourthTurnBySevenInAHundredOrByWish) {
  struct row {
    int32_t turn;
    bool lowdraw, wished, opens, draws;
  };
  const row rows[] = {
      {8, true, false, true, true},  {8, false, false, false, true}, {7, true, false, false, false},
      {4, true, false, true, true},  {0, true, false, false, false}, {3, false, true, true, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.turn);
    SetUp();
    arenawished = r.wished;
    seedrnd(arenaseed(r.lowdraw));
    // To count the draws, the state before the phase is kept, restored afterwards and moved on by
    // the expected number. Equal states then mean that the phase drew exactly once, or not at all.
    rndstate s = getrndstate();
    host_ench(r.turn);
    rndstate now = getrndstate();
    setrndstate(s);
    rndskip(r.draws ? 1 : 0);
    EXPECT_TRUE(fx_samestate(now, getrndstate()));
    int32_t e = findench(ench_arena, 0, -1);
    EXPECT_EQ(e >= 0, r.opens);
    if (r.opens) {
      // With one turn left, the next expireench removes the arena, as the row for 1 in the expiry
      // test shows.
      EXPECT_EQ(ench[e].eturns, 1);
    }
    // The wish is used up by the phase, so it cannot open a second arena next turn.
    EXPECT_EQ(arenawished, 0);
    for (int32_t k = 0; k < maxplayers; k++)
      EXPECT_EQ(fx_texts(k), r.opens ? std::vector<std::string>{arenanews} : std::vector<std::string>{}) << k;
  }
}

// Calls the arena effect directly, without the rest of the phase. The prize is item 1: the winner
// gets it in some slot, and the laboratory slot that held it becomes -1, which is empty. Nation 1
// reads of its loss before the result.
TEST_F(Enchantments, ALoneChampionWinsTheTridentWithoutAFight) {
  int32_t c = w.hero;
  com[c].ordercode = ord_arena;
  kingdom[1].treasury[3] = 1;  // the trident waits in nation 1's laboratory
  int32_t xp = unit[com[c].unr].xp;
  ench_arenafx();
  EXPECT_EQ(com[c].ordercode, 0);
  EXPECT_EQ(unit[com[c].unr].xp, xp + 100);
  bool holds = false;
  for (int16_t it : com[c].items) holds = holds || it == 1;
  EXPECT_TRUE(holds);
  EXPECT_EQ(kingdom[1].treasury[3], -1);
  const std::string won = "Arena Death Match result\n\nThe death match was won by Hald the Grey fighting for Aldmere. Congratulations!";
  EXPECT_EQ(fx_texts(0), std::vector<std::string>{won});
  std::string lost = std::string("Suddenly ") + item[1].name + " was not found in the laboratory any more.";
  EXPECT_EQ(fx_texts(1), (std::vector<std::string>{lost, won}));
  EXPECT_TRUE(fx_texts(2).empty());  // a computer nation hears nothing
}

TEST_F(Enchantments, TwoChampionsOfOneNationLeaveTheOtherTheWinner) {
  int32_t a = w.hero, b = fx_com("Ina Vell", fx_leader, 4, 0);
  com[a].ordercode = com[b].ordercode = ord_arena;
  seedrnd(3);
  ench_arenafx();
  EXPECT_EQ(com[a].ordercode, 0);
  EXPECT_EQ(com[b].ordercode, 0);
  int32_t xa = unit[com[a].unr].xp, xb = unit[com[b].unr].xp;
  // The sum counts winners by the 100 experience awarded, which requires both champions to start
  // with less than 100.
  EXPECT_EQ((xa >= 100) + (xb >= 100), 1);
  // Two champions from one nation still bring it a single report. Just the heading is compared, as
  // either of them may be the one named.
  ASSERT_EQ(fx_texts(0).size(), 1u);
  EXPECT_EQ(fx_texts(0)[0].rfind("Arena Death Match result", 0), 0u);
}

// One turn effect: the global enchantment, a world change, and what its
// owner (nation 0) and its enemy (nation 1) are told.
struct effectrow {
  const char* name;
  int32_t ench;
  // Runs after SetUp and before the enchantment is cast, so it can change anything the effect
  // reads.
  void (*prepare)(const fxworld&);
  // The complete texts in order; an empty list means that the nation must hear nothing.
  std::vector<std::string> owner, enemy;
};

// Belongs to nation 2, not to the Lure's or Armada's owner, and is tied to no land or caster (-1,
// -1). Its 1000 turns keep it from expiring during the test.
void seaofice(const fxworld&) {
  int32_t e = newench(ench_seaofice, -1, -1, 1000);
  ench[e].eowner = 2;
  ench[e].eextra = 1;
}
void thetis(const fxworld&) {
  int32_t e = newench(ench_thetis, -1, -1, 1000);
  ench[e].eowner = 2;
  ench[e].eextra = 1;
}
// The message reports the full 42, though the gems gained are a quarter of it.
void nexus(const fxworld&) { magicused = 42; }
// Declared ahead because undead calls it before its definition.
void strongvyr(const fxworld&);
void nothing(const fxworld&) {}
// An undead unit of nation 1, too tough to die of one strike, under nation 0's strong Vyrlance.
constexpr int32_t undeadtype = 1090;
// The flag is set on the type, not on the single unit. With 500 hit points the unit survives,
// which gives the expected "1 unit(s) was wounded and 0 unit(s) was killed".
void undead(const fxworld& w) {
  strongvyr(w);
  fx_type(undeadtype, 0).flags |= mf_undead;
  fx_unit(undeadtype, 2, 1, 500);
}
// Nation 0's Vyrlance so strong over nation 1's capital that every unit there is struck.
void strongvyr(const fxworld&) {
  land[2].vyrowner = 0;
  land[2].vyrstrength = 60;
}

// Purgatory with no undead to strike is silent, while the Lure without a coast still reports 0
// drowned.
TEST_F(Enchantments, TurnEffectsTellTheirOwnerAndTheEnemy) {
  const effectrow rows[] = {
      {"lure under ice", ench_lureofdeep, seaofice, {"The Lure of the Deep is of no use as all seas are frozen."}, {}},
      {"lure under thetis", ench_lureofdeep, thetis,
       {"The Lure of the Deep is of no use as the people lured into the depths do no longer drown."}, {}},
      {"lure without coast", ench_lureofdeep, nothing, {"The Lure of the Deep has drowned 0 enemy units."}, {}},
      {"armada under ice", ench_armada, seaofice, {"The Ghost Ship Armada is stuck in the frozen waters."}, {}},
      {"nexus", ench_arcanenexus, nexus, {"The Arcane Nexus has absorbed magic power equal to 42 astral gems."}, {}},
      {"purgatory without undead", ench_purgatory, strongvyr, {}, {}},
      {"purgatory on one undead", ench_purgatory, undead, {"The Purgatory has struck one undead creature."},
       {"Holy fire from a malicious pretender god has been striking our troops. 1 unit(s) was wounded and 0 unit(s) was killed."}},
  };
  for (const effectrow& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row needs a fresh world, since the previous one left its enchantment, Vyrlance and
    // messages. The preparation must come after this call, which replaces w.
    SetUp();
    r.prepare(w);
    fx_globalench(r.ench, 0);
    seedrnd(17);
    // Turn 1 is not a fourth turn, so no arena news mixes with the expected texts.
    host_ench(1);
    EXPECT_EQ(fx_texts(0), r.owner);
    EXPECT_EQ(fx_texts(1), r.enemy);
    EXPECT_TRUE(fx_texts(2).empty());
  }
}

TEST_F(Enchantments, TheWrathStrikesEveryEnemyUnderTheOwnersStrongVyrlance) {
  strongvyr(w);
  fx_globalench(ench_wrathofgod, 0);
  // The targets are listed before the phase, because those killed would fail the test for living
  // units afterwards.
  std::vector<int32_t> enemy;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].owner == 1 && unit[u].hp > 0 && unit[u].lnr == 2) enemy.push_back(u);
  ASSERT_FALSE(enemy.empty());
  seedrnd(5);
  host_ench(1);
  int32_t killed = 0;
  for (int32_t u : enemy) killed += unit[u].hp < 1;
  int32_t n = static_cast<int32_t>(enemy.size());
  // Everyone listed is struck, so wounded and killed add up to n: with 5 targets and 2 dead, the
  // text must say 3 wounded and 2 killed.
  EXPECT_EQ(fx_texts(1), std::vector<std::string>{"Lightning from a malicious pretender god has been striking our troops. " +
                                                std::to_string(n - killed) + " units were wounded and " +
                                                std::to_string(killed) + " units were killed."});
  EXPECT_EQ(fx_texts(0), std::vector<std::string>{"The wrath of god has wounded " + std::to_string(n - killed) +
                                                " heretics and killed " + std::to_string(killed) + "."});
}

TEST_F(Enchantments, TheNexusTurnsAQuarterOfTheMagicUsedIntoAstralGems) {
  magicused = 42;
  kingdom[0].kgems[4] = 3;
  fx_globalench(ench_arcanenexus, 0);
  host_ench(1);
  // A quarter of 42 is 10.5, rounded down to 10, and added to the 3 gems already there.
  EXPECT_EQ(kingdom[0].kgems[4], 13);
}

TEST_F(Enchantments, StrandsWithoutALivingCasterSkipTheTurn) {
  int32_t e = fx_globalench(ench_strands, 0);
  int32_t u = com[w.hero].unr;
  // The caster is stored as a unit number, not a commander number.
  ench[e].ecaster = static_cast<int16_t>(u);
  unit[u].hp = 0;
  // Fatal stops are caught from here until the matching call with 0, so that a stop would show up
  // as a text to compare. Both a dead caster and a caster of -1 must pass without one.
  setfatalcatch(1);
  EXPECT_EQ(fatalof([] { host_ench(1); }), "(no fatal stop)");
  ench[e].ecaster = -1;
  EXPECT_EQ(fatalof([] { host_ench(2); }), "(no fatal stop)");
  setfatalcatch(0);
  EXPECT_TRUE(fx_texts(0).empty());
}
TEST_F(Enchantments, AWinnerWhoHoldsTheTridentKeepsItAndGainsOnlyExperience) {
  int32_t c = w.hero;
  com[c].items[0] = 1;
  // The item is put in slot 0 first because the lookup asks for the effect on what the commander
  // carries.
  if (getitemfx(c, 239, 0) <= 0) GTEST_SKIP() << "the trident carries no prize mark in this table";
  com[c].ordercode = ord_arena;
  kingdom[1].treasury[0] = 1;
  ench_arenafx();
  EXPECT_EQ(com[c].items[0], 1);
  // No prize is handed out, so the copy in nation 1's laboratory stays and no message of its loss
  // is sent.
  EXPECT_EQ(kingdom[1].treasury[0], 1);
  EXPECT_EQ(fx_texts(1).size(), 1u);  // the result only
}

TEST_F(Enchantments, MelancholiaDepressesTheProvinceAndCostsItsVyrlance) {
  land[2].vyrowner = 1;
  land[2].vyrstrength = 1;
  int32_t e = newench(ench_melancholia, 2, com[w.hero].unr, 5);
  ench[e].eextra = 1;
  seedrnd(8);
  host_ench(1);
  EXPECT_EQ(land[2].scales[scale_sloth], 3);
  // The strength of 1 drops to 0, and a province without strength has no Vyrlance owner either,
  // hence -1.
  EXPECT_EQ(land[2].vyrstrength, 0);
  EXPECT_EQ(land[2].vyrowner, -1);
  auto t = fx_texts(1);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].rfind("The population of Barrow Fen has become depressed and listless. Peasants doesn't care about harvesting, craftsmen seldom work", 0), 0u);
  // Without a commander for a caster it does nothing.
  SetUp();
  e = newench(ench_melancholia, 2, -1, 5);
  ench[e].eextra = 1;
  host_ench(1);
  // SetUp has just rebuilt the land, so the sloth of 3 from the first half cannot carry over.
  EXPECT_EQ(land[2].scales[scale_sloth], 0);
  EXPECT_TRUE(fx_texts(1).empty());
}

TEST_F(Enchantments, BurdenOfTimeAndFoulAirRaiseUnrestAndAgeThePopulation) {
  for (int32_t l = 1; l <= highestland; l++) {
    // Starting at 499 lets a rise show while checking that unrest stops at 500.
    land[l].unrest = 499;
    land[l].population = 1000;
    land[l].corpses = 0;
  }
  // A sea province is included and expected to suffer exactly like the others.
  landgeo[5].terrain |= ter_sea;
  fx_globalench(ench_burdenoftime, 0);
  fx_globalench(ench_foulair, 0);
  seedrnd(2);
  host_ench(1);
  for (int32_t l = 1; l <= highestland; l++) {
    SCOPED_TRACE(l);
    EXPECT_EQ(land[l].unrest, 500);
    EXPECT_EQ(land[l].population, 1000 - 20);
    // The 20 people lost from each 1000 turn up as corpses.
    EXPECT_EQ(land[l].corpses, 20);
  }
}

TEST_F(Enchantments, TheEnchantedForestGrowsVineMenUnderStrongVyrlance) {
  land[4].vyrowner = 0;
  land[4].vyrstrength = 5;
  land[4].scales[scale_death] = -3;  // growth: every draw makes some
  land[5].vyrowner = 1;              // another god's: nothing grows
  land[5].vyrstrength = 5;
  fx_globalench(ench_enchantedforest, 0);
  // New units are looked for above this slot, so the count depends on their being appended to the
  // list.
  int32_t before = highestunit;
  seedrnd(6);
  host_ench(1);
  int32_t vines4 = 0, vines5 = 0;
  for (int32_t u = before + 1; u <= highestunit; u++) {
    if (unit[u].type != 361 || unit[u].owner != 0) continue;
    vines4 += unit[u].lnr == 4;
    vines5 += unit[u].lnr == 5;
  }
  EXPECT_GE(vines4, 3);
  EXPECT_LE(vines4, 7);
  EXPECT_EQ(vines5, 0);
}
// Land 6 turned to sea makes lands 1 and 5 coastal; nation 1's units there
// draw once each, and a foreign Vyrlance of strength 1 leaves them no chance.
TEST_F(Enchantments, TheLureDrawsForEachEnemyOnTheCoastAndSparesForeignVyrlance) {
  landgeo[6].terrain |= ter_sea;
  std::vector<int32_t> coast;
  for (int32_t i = 0; i < 6; i++) coast.push_back(fx_unit(fx_soldier, 1, 1));
  fx_unit(fx_soldier, 2, 1);  // inland: no draw
  land[1].vyrowner = 2;
  land[1].vyrstrength = 1;
  fx_globalench(ench_lureofdeep, 0);
  seedrnd(13);
  rndstate s = getrndstate();
  // Called directly rather than through host_ench, so the draws counted below are the Lure's own.
  ench_lurefx();
  rndstate now = getrndstate();
  setrndstate(s);
  // Six soldiers stand in coastal land 1, so six draws are expected; a draw for the one in land 2
  // would make seven.
  rndskip(static_cast<int32_t>(coast.size()));
  EXPECT_TRUE(fx_samestate(now, getrndstate()));
  for (int32_t u : coast) EXPECT_GT(unit[u].hp, 0);
  EXPECT_EQ(fx_texts(0), std::vector<std::string>{"The Lure of the Deep has drowned 0 enemy units."});
  EXPECT_TRUE(fx_texts(1).empty());
}
}  // namespace

// The death match fought through the host's battles on the fixture game.
namespace {

constexpr int32_t championtype = 34;

class ArenaGame : public BattleGameTest {
 protected:
  // A champion of owner standing in lnr.
  static int32_t champion(int32_t owner, int32_t lnr) {
    int32_t c = newcom(championtype, owner);
    // The home is set together with the position, so a survivor has a province other than land 0
    // to return to.
    unit[com[c].unr].lnr = unit[com[c].unr].home = static_cast<int16_t>(lnr);
    com[c].ordercode = ord_arena;
    return c;
  }
};

// Two champions of nation 0 and one of nation 1: the fights and the
// one-nation rule leave one winner, land 0 empty and everybody home.
TEST_F(ArenaGame, ChampionsFightUntilOneIsLeftAndWalkHome) {
  const int32_t champs[3] = {champion(0, 1), champion(1, 2), champion(0, 3)};
  // Experience is noted before the fights, since the winner is recognised by a gain of at least
  // 100.
  int32_t xp[3];
  for (int32_t i = 0; i < 3; i++) xp[i] = unit[com[champs[i]].unr].xp;
  ench_arenafx();
  int32_t winners = 0, winner = -1;
  for (int32_t i = 0; i < 3; i++) {
    int32_t c = champs[i], u = com[c].unr;
    // Checked before the dead are skipped, so the order must be gone for fallen champions too.
    EXPECT_NE(com[c].ordercode, ord_arena);
    // A fallen champion may have no unit at all, so the number is tested before it is used as an
    // index.
    if (u < 0 || unit[u].hp < 1) continue;
    EXPECT_NE(unit[u].lnr, 0);
    if (unit[u].xp >= xp[i] + 100) winners++, winner = c;
  }
  // Covers all units, not just the champions, so nothing else living may remain in land 0 either.
  for (int32_t u = 0; u <= highestunit; u++) EXPECT_FALSE(unit[u].hp > 0 && unit[u].lnr == 0) << u;
  ASSERT_EQ(winners, 1);
  int32_t told = 0;
  const std::string won = std::string("The death match was won by ") + com[winner].name;
  for (int32_t m = 0; m <= highestmsg; m++) told += std::string(msg[m].text).find(won) != std::string::npos;
  EXPECT_GE(told, 1);
}
}  // namespace
