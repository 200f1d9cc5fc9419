// Missile fire, the scatter of a shot and castle towers.
#include "battle/missiles.h"

#include "core/combat.h"
#include "core/paths.h"
#include "tests/battlefield_fixture.h"

class Missiles : public BattlefieldTest {
 protected:
  static constexpr int32_t archer = b2_type, target = b2_type + 1;
  void SetUp() override {
    BattlefieldTest::SetUp();
    mktype(archer).weapon[0] = b2_weapon;
    mktype(target).hp = 100;
    // Range 10 lets an archer at x 5 reach x 15 but not 16; damage 1 against 100 hit points keeps
    // targets alive through a test.
    mkweapon(b2_weapon, 10).dmg = 1;
  }
};

// The distance must be at least 4: from x 5, square 8 is refused and 9 accepted. A refusal returns
// -2 and costs no ammunition, while each shot made takes one from am0.
TEST_F(Missiles, NeverAtThreeSquaresOrCloser) {
  const int32_t a = put(archer, 0, 5, 5);
  put(target, 1, 8, 5, 100);
  put(target, 1, 9, 5, 100);
  put(target, 1, 15, 5, 100);
  put(target, 1, 16, 5, 100);
  unit[a].am0 = 5;
  EXPECT_EQ(shoot(a, 8, 5), -2);
  EXPECT_EQ(unit[a].am0, 5);
  EXPECT_EQ(shoot(a, 9, 5), 1);
  EXPECT_EQ(unit[a].am0, 4);
  EXPECT_EQ(shoot(a, 15, 5), 1);  // exactly at the range
  EXPECT_EQ(unit[a].am0, 3);
  EXPECT_EQ(shoot(a, 16, 5), -2);
}

// am0 holds the reload state as well as the arrows. After the first shot one arrow is left and 30
// is added, giving 31; the next call only takes the 30 off again and returns 0. With no arrows
// left the 30 is not added.
TEST_F(Missiles, EverySecondTurnReloads) {
  weapon[b2_weapon].nratt = -2;
  const int32_t a = put(archer, 0, 5, 5);
  put(target, 1, 10, 5, 100);
  unit[a].am0 = 2;
  EXPECT_EQ(shoot(a, 10, 5), 1);
  EXPECT_EQ(unit[a].am0, 31);
  EXPECT_EQ(shoot(a, 10, 5), 0);  // reloading
  EXPECT_EQ(unit[a].am0, 1);
  EXPECT_EQ(shoot(a, 10, 5), 1);  // the last arrow: nothing to reload
  EXPECT_EQ(unit[a].am0, 0);
  EXPECT_EQ(shoot(a, 10, 5), -2);
}

TEST_F(Missiles, FlamingArrows) {
  const int16_t rows[][2] = {{21, 209}, {22, 210}, {23, 211},  {24, 212},  {152, 212}, {25, 213},
                             {26, 214}, {27, 215}, {154, 217}, {264, 356}, {1, 1},     {206, 206}};
  // Several weapons may share a flaming form, as 24 and 152 do with 212; a weapon without one,
  // such as 1 or 206, comes back unchanged.
  for (const auto& r : rows) EXPECT_EQ(flamingweapon(r[0]), r[1]) << r[0];
  // The substitution happens when the shot is made: the missile in flight
  // carries the flaming weapon.
  weapon[24].flyspr = 3;
  weapon[24].range = 20;
  const int32_t a = put(archer, 0, 5, 5);
  // This bit in ben makes shootsq swap the weapon; once it is cleared the same call sends off
  // plain 24.
  unit[a].ben |= 0x800000;
  EXPECT_EQ(shootsq(a, 24, 12, 5), 1);
  // highestms is the last index in use, so 0 means one missile and -1 none.
  ASSERT_EQ(highestms, 0);
  EXPECT_EQ(ms[0].weapon, 212);
  EXPECT_EQ(ms[0].ownerunit, a);
  unit[a].ben &= ~0x800000u;
  shootsq(a, 24, 12, 5);
  EXPECT_EQ(ms[1].weapon, 24);
}

// The result comes back in the globals hitx and hity. A shot at the neighbouring square must land
// there for all 20 seeds.
TEST_F(Missiles, HitwhereLandsOnAdjacentSquares) {
  for (int32_t seed = 0; seed < 20; seed++) {
    seedrnd(seed);
    hitwhere(0, 5, 5, 6, 5, 10);
    EXPECT_EQ(hitx, 6);
    EXPECT_EQ(hity, 5);
  }
  EXPECT_EQ(scatter(0), 0);
  EXPECT_EQ(fx_fatalmessage([] { hitwhere(10, -1, 5, 6, 5, 10); }), "hitwhere: bad x,y");
  EXPECT_EQ(fx_fatalmessage([] { hitwhere(10, 1, 5, 6, -5, 10); }), "hitwhere: bad destx,desty");
}

TEST_F(Missiles, TowerTable) {
  for (int32_t i = 0; i < maxtowers; i++) EXPECT_EQ(addtower(i, 3, 23, 2), i);
  // The table is full: addtower answers -1 instead of a slot number, and the count stays as it
  // was.
  EXPECT_EQ(addtower(20, 3, 23, 2), -1);
  EXPECT_EQ(nbroftowers(), maxtowers);
  EXPECT_EQ(tower[0].x, 0);
  cleartowers();
  // A negative coordinate is raised to 0 rather than refused.
  EXPECT_EQ(addtower(-4, 0, 23, 2), 0);
  EXPECT_EQ(tower[0].x, 0);
  EXPECT_EQ(tower[0].y, 0);

  cleartowers();
  vyr[13].specvyr = 0;
  npt(4, 6, 13, 3);
  ASSERT_EQ(nbroftowers(), 2);
  EXPECT_EQ(tower[0].weapon, 23);
  EXPECT_EQ(tower[0].shots, 6);
  EXPECT_EQ(tower[1].weapon, 86);
  EXPECT_EQ(tower[1].shots, 1);
  cleartowers();
  // The same call gives 8 shots for Niefelheim and 16 with specvyr 0. npt appends and the table is
  // not cleared in between, so the results are read from indexes 0, 1 and 2.
  vyr[12].specvyr = name2specvyr("Niefelheim");
  npt(4, 6, 12, 2);
  EXPECT_EQ(tower[0].shots, 8);
  vyr[12].specvyr = 0;
  npt(4, 6, 12, 2);
  EXPECT_EQ(tower[1].shots, 16);
  npt(4, 6, -1, 2);
  EXPECT_EQ(tower[2].weapon, 206);
  EXPECT_EQ(tower[2].shots, 2);
  vyr[3].specvyr = -1;
  EXPECT_EQ(fx_fatalmessage([] { npt(1, 1, 3, 1); }), "npt: nad sd");
}

TEST_F(Missiles, TowersFireAtTheAttacker) {
  weapon[23].flyspr = 2;
  landgeo[b2_land].terrain &= ~ter_sea;
  addtower(3, 5, 23, 3);
  put(target, btlattacker, 20, 5, 100);
  towerfire();
  // Three shots fill indexes 0 to 2. No unit fired them, so ownerunit is -1 and blastside names
  // the side.
  ASSERT_EQ(highestms, 2);
  for (int32_t i = 0; i <= highestms; i++) {
    EXPECT_EQ(ms[i].weapon, 23);
    EXPECT_EQ(ms[i].ownerunit, -1);
    EXPECT_EQ(ms[i].blastside, btldefender);
    EXPECT_EQ(ms[i].x0, 3);
    EXPECT_EQ(ms[i].y0, 5);
  }
  // No target, no shot.
  clearms();
  cleartowers();
  addtower(3, 5, 23, 3);
  // The target was the last unit put on the field, so highestunit is its number.
  unit[highestunit].hp = 0;
  towerfire();
  EXPECT_EQ(highestms, -1);
}

#include <string>

#include "battle/battlemap.h"
#include "battle/terrain.h"
#include "battle/driver.h"
#include "battle/morale.h"

// Lines of the log that hold text.
static int32_t countlines(const std::string& log, const std::string& text) {
  // Counts occurrences, so a line holding the text twice would add two.
  int32_t n = 0;
  for (size_t p = log.find(text); p != std::string::npos; p = log.find(text, p + 1)) n++;
  return n;
}

TEST_F(Missiles, CastleTowersFromTheMapFireOnDefenderTurns) {
  mapoffx = mapoffz = 0.0f;
  // The terrain size is global and would carry over into later tests, so it is kept here and put
  // back at the end.
  const int32_t w0 = terrw, d0 = terrd;
  terrw = terrd = 64;
  std::memset(cellflags, 0, sizeof cellflags);
  // Twelve tower cells are marked, two more than the table holds, to show that placetowers stops
  // at the limit.
  for (int32_t i = 0; i < 12; i++) cellflags[2 + i][3] |= cell_tower;
  btlfort = 1;
  placetowers(btldefender);
  ASSERT_EQ(nbroftowers(), maxtowers);  // ten at most
  EXPECT_EQ(tower[0].weapon, 206);      // nation 0's ballista
  EXPECT_EQ(tower[0].shots, 2);
  weapon[206].flags |= wf_storm;  // no shot lost to the weather
  put(target, btlattacker, 20, 8, 100);
  const int32_t saved = dbglevel;
  dbglevel = 1;
  clearlog();
  // The log is emptied before each round so that every string holds one side's turn only.
  newround(btldefender, 0, 0);
  const std::string defenders = fx_readlog();
  clearlog();
  newround(btlattacker, 0, 0);
  const std::string attackers = fx_readlog();
  dbglevel = saved;
  clearlog();
  // Shots without a firing unit are logged with unr -1; the trailing space keeps a longer number
  // such as -12 from matching. Ten towers with two shots each make 20 lines, all in the defender's
  // round.
  const std::string aim = "targtype 0 unr -1 ";
  EXPECT_EQ(countlines(defenders, aim), 2 * maxtowers);
  EXPECT_EQ(countlines(attackers, aim), 0);
  btlfort = 0;
  terrw = w0;
  terrd = d0;
  std::memset(cellflags, 0, sizeof cellflags);
}
