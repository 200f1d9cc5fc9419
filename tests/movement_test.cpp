// The movement phase: friendly moves and their squads, armies that meet on
// the way, attack moves and their war entries, move and patrol; fleeing
// units; the unit count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/strength.h"
#include "core/capacity.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "host/movement.h"
#include "host/phases.h"
#include "tests/fixture.h"
#include "tests/battlegame.h"

namespace {

constexpr int32_t spearman = 1, leadertype = 34;
// The fixture's ring 1-2-3-4-5-6-1: 1..3 the capitals of nations 0..2
// (fortified), 4 nation 0's open land, 5 and 6 independent (6 with three
// units).
constexpr int32_t cap0 = 1, cap2 = 3, open4 = 4, indep5 = 5;

class Movement : public BattleGameTest {
 protected:
  // A commander of owner in lnr on order to target, with n spearmen of its
  // squad beside it; the squad number in *squad when asked.
  static int32_t army(int32_t owner, int32_t lnr, int32_t n, int32_t order, int32_t target,
                      int32_t* squad = nullptr) {
    const int32_t c = newcom(leadertype, owner);
    const int32_t cu = com[c].unr;
    unit[cu].lnr = unit[cu].home = static_cast<int16_t>(lnr);
    com[c].ordercode = static_cast<int8_t>(order);
    com[c].hosta1 = static_cast<int16_t>(target);
    const int32_t s = newsquadnr(owner);
    com[c].squads[0] = static_cast<int16_t>(s);
    com[c].sqord[0] = cs_attack;
    newunits(spearman, owner, n, lnr, s);
    if (squad) *squad = s;
    return c;
  }

  static int32_t at(int32_t c) { return unit[com[c].unr].lnr; }

  static int32_t count(const std::string& text, const std::string& part) {
    int32_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) n++;
    return n;
  }

  // The first monster type with all of the flags and none of the others.
  static int32_t typewith(uint32_t flags, uint32_t without) {
    for (int32_t m = 1; m < shippedmonsters; m++)
      if ((monster[m].flags & flags) == flags && !(monster[m].flags & without)) return m;
    return -1;
  }
};

// Orders given through an orders file: the captain of nation 0 and its
// squad walk from the capital into the open land; a squad member standing
// elsewhere leaves the squad.
TEST_F(Movement, AFriendlyMoveInAHostedTurnTakesItsSquads) {
  int32_t captain = -1, squad = -1, stray = -1;
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].owner == 0 && com[c].squads[0] >= 0) captain = c;
  ASSERT_GE(captain, 0);
  squad = com[captain].squads[0];
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].snr == squad) stray = u;
  // The stray stands in land 4 already: not in the old land, so it is left out.
  unit[stray].lnr = open4;
  FILE* f = createfileheader(game, gamenbr, turn, 1, -1, worldfileword, 0);
  putfather(f);
  closegamefile(f, 0);
  writeorders(0, [&] {
    com[captain].ordercode = oc_move;
    com[captain].hosta1 = open4;
  });
  writeorders(1);
  hostturn();

  loadworld();
  EXPECT_EQ(turn, 2);
  EXPECT_EQ(at(captain), open4);
  EXPECT_EQ(com[captain].ordercode, oc_defend);
  int32_t along = 0;
  for (int32_t u = 0; u <= highestunit; u++)
    if (u != stray && unit[u].snr == squad && unit[u].hp > 0) {
      along++;
      EXPECT_EQ(unit[u].lnr, open4) << u;
    }
  EXPECT_EQ(along, 3);
  EXPECT_EQ(unit[stray].snr, -1);
  EXPECT_EQ(unit[stray].lnr, open4);
}

TEST_F(Movement, EachMovingOrderEndsAsItsRuleSaysInAnOwnLand) {
  dbglevel = 2;
  struct row {
    int32_t order, code, a1;
  };
  const row rows[] = {
      {oc_move, oc_defend, open4},
      {oc_attack, oc_defend, open4},
      {oc_sneak, oc_sneak, 0},
      {oc_movepatrol, oc_patrol, newpatrol},
  };
  std::vector<int32_t> cs;
  for (const row& r : rows) cs.push_back(army(0, cap0, 2, r.order, open4));
  const int32_t stays = army(0, cap0, 1, oc_sneak, 0);  // sneak 0: stay hidden
  host_move();
  for (size_t i = 0; i < cs.size(); i++) {
    EXPECT_EQ(at(cs[i]), open4) << i;
    EXPECT_EQ(com[cs[i]].ordercode, rows[i].code) << i;
    EXPECT_EQ(com[cs[i]].hosta1, rows[i].a1) << i;
  }
  EXPECT_EQ(at(stays), cap0);
  const std::string log = fx_readlog();
  EXPECT_NE(log.find("host: move\n  friendly move: " + std::string(com[cs[0]].name) + " moving from 1 to 4\n"),
            std::string::npos);
  EXPECT_EQ(count(log, "  friendly move: "), 4);
  EXPECT_EQ(count(log, "host: fleeunits\n"), 1);
}

// Both armies are stronger than the die of 350, so they always meet; the
// loser of the open rolls and every army on its way stop.
TEST_F(Movement, ArmiesSwappingLandsMeetAndOneMoveIsStopped) {
  dbglevel = 2;
  int32_t stopped[2] = {0, 0}, patrolled = 0;
  for (int32_t seed = 1; seed <= 12; seed++) {
    loadworld();
    clearmsgs();
    setrndclock(seed);
    seedrnd(seed);
    const int32_t a = army(0, open4, 40, oc_move, cap2);
    const int32_t a2 = army(0, open4, 0, oc_movepatrol, cap2);
    const int32_t b = army(2, cap2, 40, oc_move, open4);
    remove("log.txt");
    host_move();
    const std::string log = fx_readlog();
    const int32_t east = count(log, "  Move interrupted from 4 to 3\n");
    const int32_t west = count(log, "  Move interrupted from 3 to 4\n");
    ASSERT_EQ(east + west, 1) << seed;
    if (east) {
      stopped[0]++;
      // Land 4 has no fort: no order; both armies from 4 stopped.
      EXPECT_EQ(com[a].hosta1, 0) << seed;
      EXPECT_EQ(com[a2].hosta1, 0) << seed;
      EXPECT_EQ(com[a2].ordercode, oc_defend) << seed;
      EXPECT_EQ(com[b].hosta1, open4) << seed;
    } else {
      stopped[1]++;
      // Land 3's fort is its owner's: the stopped army patrols.
      EXPECT_EQ(com[b].hosta1, 0) << seed;
      // A commander that fled its battle or fell has lost its order.
      const int32_t bu = com[b].unr;
      if (bu >= 0 && unit[bu].hp > 0 && unit[bu].lnr == cap2) {
        patrolled++;
        EXPECT_EQ(com[b].ordercode, oc_patrol) << seed;
      }
      EXPECT_EQ(com[a].hosta1, cap2) << seed;
      EXPECT_EQ(com[a2].hosta1, cap2) << seed << ": into a fort, breaking the siege, not patrolling";
    }
  }
  EXPECT_GT(stopped[0], 0);
  EXPECT_GT(stopped[1], 0);
  EXPECT_GT(patrolled, 0);
}

// A lone commander passes the die of 350 rarely: meeting needs both draws,
// however strong the other army.
TEST_F(Movement, ALoneCommanderRarelyMeetsAStrongArmy) {
  dbglevel = 2;
  int32_t met = 0;
  for (int32_t seed = 1; seed <= 12; seed++) {
    loadworld();
    clearmsgs();
    seedrnd(seed);
    army(0, open4, 40, oc_move, cap2);
    const int32_t lone = army(2, cap2, 0, oc_move, open4);
    unit[com[lone].unr].type = spearman;
    ASSERT_LT(comstr(lone), 30);
    remove("log.txt");
    host_move();
    met += count(fx_readlog(), "  Move interrupted from ");
  }
  EXPECT_LE(met, 2) << "a strong army met " << met << " times in 12";
}

// An attack raises both entries between the two nations, a sneak none.
TEST_F(Movement, AnAttackDeclaresWarOnBothSidesAndASneakDoesNot) {
  struct row {
    int8_t theirs, mine;    // owner toward mover, mover toward owner
    int8_t theirs2, mine2;  // after the attack
  };
  const row rows[] = {
      {0, 0, 5, 5},     {4, 10, 5, 11},   {5, 73, 6, 74},
      {74, 75, 75, 75}, {-1, 0, -1, 5},   {100, -1, 100, -1},
  };
  for (const row& r : rows) {
    loadworld();
    clearmsgs();
    warmatrix[2][1] = r.theirs;
    warmatrix[1][2] = r.mine;
    army(1, 2, 3, oc_move, cap2);
    host_move();
    EXPECT_EQ(warmatrix[2][1], r.theirs2) << int(r.theirs) << " " << int(r.mine);
    EXPECT_EQ(warmatrix[1][2], r.mine2) << int(r.theirs) << " " << int(r.mine);
  }
  loadworld();
  warmatrix[0][1] = warmatrix[1][0] = 0;
  const int32_t s = army(1, 2, 0, oc_sneak, cap0);
  host_move();
  EXPECT_EQ(warmatrix[0][1], 0);
  EXPECT_EQ(warmatrix[1][0], 0);
  EXPECT_EQ(at(s), cap0);
  EXPECT_EQ(com[s].ordercode, oc_sneak);
  EXPECT_EQ(com[s].hosta1, 0);
}

// Move and patrol into a foreign land ends as a patrol that does not search
// this turn; an attack's squads go along from wherever they stand.
TEST_F(Movement, MoveAndPatrolAbroadEndsAsANewPatrolWithItsSquads) {
  int32_t squad = -1;
  const int32_t c = army(0, open4, 2, oc_movepatrol, indep5, &squad);
  const int32_t far = newunits(spearman, 0, 1, cap0, squad);
  host_move();
  EXPECT_EQ(at(c), indep5);
  EXPECT_EQ(com[c].ordercode, oc_patrol);
  EXPECT_EQ(com[c].hosta1, newpatrol);
  EXPECT_EQ(unit[far].lnr, indep5);
  EXPECT_EQ(unit[far].snr, squad);
  EXPECT_EQ(land[indep5].owner, 0) << "the empty land was taken";
}

TEST_F(Movement, AMoveTargetOffTheMapIsTheProgramsFault) {
  army(0, cap0, 0, oc_move, highestland + 1);
  EXPECT_EQ(fx_fatalmessage([] { host_move(); }), "host_move: bad target");
}

// ---- fleeing units --------------------------------------------------------------------

TEST_F(Movement, AFleeingUnitFindsAnOwnNeighbourOrDies) {
  dbglevel = 2;
  // Nation 1's commander fled land 4: its neighbours 3 and 5 are not its own.
  const int32_t lost = army(1, lnr_fleeing, 0, oc_move, 0);
  unit[com[lost].unr].a1 = open4;
  mystrncpy(com[lost].name, "Varro", namelen);
  // Nation 0's from land 5 (neighbours 4 and 6): only 4 is its own.
  const int32_t safe = army(0, lnr_fleeing, 0, oc_patrol, 0);
  unit[com[safe].unr].a1 = indep5;
  unit[com[safe].unr].order = bo_fled;
  const int32_t trooper = newunits(spearman, 0, 1, lnr_fleeing, -1);
  unit[trooper].a1 = indep5;
  const int32_t lostunit = com[lost].unr;
  fleeunits();

  EXPECT_LE(unit[lostunit].hp, 0);
  EXPECT_EQ(com[lost].ordercode, oc_defend);
  std::vector<std::string> texts;
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].recipient == 1) {
      EXPECT_EQ(msg[m].kind, msg_plain);
      texts.push_back(msg[m].text);
    }
  EXPECT_EQ(texts, std::vector<std::string>{"Varro died when retreating into enemy territory."});
  EXPECT_NE(fx_readlog().find("  broken unit " + std::to_string(lostunit) + " has been killed (nowhere to run)\n"),
            std::string::npos);

  for (int32_t u : {com[safe].unr, static_cast<int16_t>(trooper)}) {
    EXPECT_GT(unit[u].hp, 0) << u;
    EXPECT_EQ(unit[u].lnr, open4) << u;
    EXPECT_EQ(unit[u].order, bo_hold) << u;
    EXPECT_EQ(unit[u].a1, 0) << u;
  }
  EXPECT_EQ(com[safe].ordercode, oc_defend);

  const int32_t bad = newunits(spearman, 0, 1, lnr_fleeing, -1);
  unit[bad].a1 = maxlands;
  EXPECT_EQ(fx_fatalmessage([] { fleeunits(); }), "fleeunits: bad a1");
}

// A land unit flees only into own dry land, a sea-bound one only into own sea.
TEST_F(Movement, WhereAFleeingUnitMayGo) {
  const int32_t aquatic = typewith(mf_aquatic, 0);
  ASSERT_GT(aquatic, 0);
  const int32_t walker = newunits(spearman, 0, 1, lnr_fleeing, -1);
  const int32_t swimmer = newunits(aquatic, 0, 1, lnr_fleeing, -1);
  ASSERT_FALSE(canenterwater(walker));
  ASSERT_TRUE(canenterwater(swimmer));
  landgeo[open4].terrain |= ter_sea;
  EXPECT_EQ(canfleeto(walker, cap0), 1);
  EXPECT_EQ(canfleeto(walker, open4), 0) << "sea";
  EXPECT_EQ(canfleeto(walker, 2), 0) << "foreign";
  EXPECT_EQ(canfleeto(walker, 0), 0);
  EXPECT_EQ(canfleeto(-1, cap0), 0);
  EXPECT_EQ(canfleeto(swimmer, open4), 1);
  EXPECT_EQ(canfleeto(swimmer, cap0), 0) << "dry land";
  // From land 5 only the sea land 4 is own: the swimmer goes, the walker dies.
  unit[walker].a1 = unit[swimmer].a1 = indep5;
  fleeunits();
  EXPECT_LE(unit[walker].hp, 0);
  EXPECT_EQ(unit[swimmer].lnr, open4);
}

// ---- the unit count -------------------------------------------------------------------------

TEST_F(Movement, TheUnitCountLeavesOutIllusionsAndNonCombatantsUnlessAll) {
  const int32_t illusion = typewith(mf_illusion, 0);
  ASSERT_GT(illusion, 0);
  const int32_t before = mc(-1, -1, -1, 1);
  newunits(spearman, 1, 3, open4, -1);
  newunits(illusion, 1, 2, open4, -1);
  const int32_t sneak = army(1, open4, 0, oc_sneak, 0);
  const int32_t dead = newunit(spearman, 1);
  unit[dead].lnr = open4;
  unit[dead].hp = 0;
  struct row {
    int32_t mnr, lnr, knr, all, n;
  };
  const row rows[] = {
      {-1, open4, 1, 0, 3},        {-1, open4, 1, 1, 6},  {spearman, open4, -1, 0, 3},
      {illusion, -1, -1, 1, 2},    {illusion, -1, -1, 0, 0}, {leadertype, open4, 1, 1, 1},
      {-1, open4, 0, 1, 0},        {-1, -1, -1, 1, before + 6},
  };
  for (const row& r : rows) EXPECT_EQ(mc(r.mnr, r.lnr, r.knr, r.all), r.n) << r.mnr << " " << r.lnr << " " << r.knr;
  unit[com[sneak].unr].type = -1;
  EXPECT_EQ(fx_fatalmessage([] { mc(-1, open4, -1, 0); }), "mc: bad m");
}

}  // namespace
