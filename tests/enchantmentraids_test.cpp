// The turn effects of the enchantment phase that fight battles (the Looming
// Hell, the Ghost Ship Armada, the Wild Hunt, Utterdark) and the Strands of
// Arcane Power, on the fixture game: who fights, what each side is told,
// the scratch land left empty and the same world again from one seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "host/battles.h"
#include "host/enchantments.h"
#include "host/phases.h"
#include "tests/battlegame.h"
#include "tests/enchhelpers.h"
#include "tests/fixture.h"

namespace {

// The fixture's ring: 1..3 the capitals of nations 0..2, 4 nation 0's, 5
// and 6 independent (6 with three units).
constexpr int32_t cap0 = 1, cap1 = 2, lowmeadow = 5, ashen = 6;
constexpr int32_t spearman = 1, captaintype = 2, hernetype = 780, buccaneer = 536, utterside = 24;

class EnchantmentRaids : public BattleGameTest {
 protected:
  // The fixture world again, changed by prepare, through one enchantment
  // phase from the fixed seed; what it left, as text.
  std::string phase(const std::function<void()>& prepare) {
    loadworld();
    clearmsgs();
    prepare();
    memset(lastseeds, 0, sizeof lastseeds);  // as a new process starts
    lastseedpos = 0;
    srand(1);
    setrndclock(seed);
    seedrnd(seed);
    host_ench(1);
    return snapshot();
  }
  // Messages, living units and the generator's state.
  static std::string snapshot() {
    std::string s;
    for (int32_t m = 0; m <= highestmsg; m++)
      s += "msg " + std::to_string(msg[m].recipient) + " " + std::to_string(msg[m].kind) + " " +
           std::to_string(msg[m].mvalue) + " " + msg[m].text + "\n";
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0)
        s += "unit " + std::to_string(u) + " " + std::to_string(unit[u].type) + " " + std::to_string(unit[u].owner) +
             " " + std::to_string(unit[u].lnr) + " " + std::to_string(unit[u].hp) + "\n";
    const rndstate r = getrndstate();
    s += "rnd " + std::to_string(r.index) + " " + std::to_string(r.shift) + " " + std::to_string(r.xorword) + "\n";
    return s;
  }
  // Living units standing in lnr, or of owner anywhere when lnr is -1.
  static int32_t living(int32_t lnr, int32_t owner = -1, int32_t type = -1) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && (lnr < 0 || unit[u].lnr == lnr) && (owner < 0 || unit[u].owner == owner) &&
          (type < 0 || unit[u].type == type))
        n++;
    return n;
  }
  // Nation k's messages of kind.
  static std::vector<std::string> told(int32_t k, int32_t kind) {
    std::vector<std::string> v;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == k && msg[m].kind == kind) v.push_back(msg[m].text);
    return v;
  }
  static int32_t count(const std::vector<std::string>& v, const std::string& text) {
    int32_t n = 0;
    for (const std::string& s : v) n += s == text;
    return n;
  }
};

// Nation 0's Vyrlance so strong over nation 1's capital that every soldier
// drawn there turns: each turns on its captain in land 0, and both sides
// hear of it in battle reports that lead to one battle.
TEST_F(EnchantmentRaids, TheLoomingHellTurnsSoldiersAgainstTheirCaptain) {
  const auto prepare = [] {
    land[cap1].vyrowner = 0;
    land[cap1].vyrstrength = 40;
    fx_globalench(ench_loominghell, 0);
  };
  const std::string first = phase(prepare);
  const auto victim = told(1, msg_battle), devils = told(0, msg_battle);
  const int32_t n = count(victim, "Captain was the victim of an assassination attempt made by a mad devil worshipper from our own ranks.");
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 4);  // the captain's squad of four
  EXPECT_EQ(count(devils, "The looming devils managed to convert an enemy soldier in Thornhold."), n);
  for (int32_t m = 0; m + 1 <= highestmsg; m++)
    if (msg[m].recipient == 1 && msg[m].kind == msg_battle) {
      EXPECT_EQ(msg[m].mvalue, msg[m + 1].mvalue);
    }
  EXPECT_EQ(living(0), 0);
  EXPECT_EQ(living(-1, 0, 304), 0);  // no Devil outlives its battle
  EXPECT_LE(living(cap1, 1, spearman), 4 - n);
  EXPECT_EQ(phase(prepare), first);
}

// Lowmeadow, nation 1's with one soldier, is the only coast without a fort:
// the five bands take it for the independents and are gone after; the
// Admiral's sword leaves nation 1's captain first.
TEST_F(EnchantmentRaids, TheArmadaRaidsTheOneOpenCoastAndLeavesItToTheIndependents) {
  constexpr int32_t captain1 = 3;  // the fixture's captain of nation 1
  const int32_t sword = name2item("The Admiral's Sword");
  const auto prepare = [&] {
    com[captain1].items[0] = static_cast<int16_t>(sword);
    land[lowmeadow].owner = land[lowmeadow].fortholder = 1;
    land[lowmeadow].unrest = 5;
    landgeo[ashen].terrain |= ter_sea;
    newunits(spearman, 1, 1, lowmeadow, -1);
    fx_globalench(ench_armada, 0);
  };
  const std::string first = phase(prepare);
  EXPECT_EQ(land[lowmeadow].owner, indepknr);
  EXPECT_EQ(land[lowmeadow].fortholder, indepknr);
  EXPECT_GE(land[lowmeadow].unrest, 15);
  EXPECT_GE(findench(ench_armada, -1, -1), 0);
  EXPECT_EQ(living(-1, 0, buccaneer), 0);
  EXPECT_EQ(living(lowmeadow, 1), 0);
  EXPECT_FALSE(told(1, msg_battle).empty());
  EXPECT_NE(com[captain1].items[0], sword);
  EXPECT_EQ(told(1, msg_com), std::vector<std::string>{"Suddenly Captain's The Admiral's Sword disappered in a puff of smoke."});
  EXPECT_EQ(phase(prepare), first);
}

// A priest of nation 1 in its forest capital: the hunt fights him in land 0
// and he comes home, if alive; Herne, still living, keeps the Hunt going.
TEST_F(EnchantmentRaids, TheWildHuntRidesAgainstAPriestInAForeignForest) {
  int32_t priest = -1;
  const auto prepare = [&] {
    landgeo[cap1].terrain |= ter_forest;
    priest = newcom(captaintype, 1);
    unit[com[priest].unr].lnr = static_cast<int16_t>(cap1);
    com[priest].paths[path_holy] = 5;
    fx_globalench(ench_wildhunt, 0);
  };
  const int32_t oldlevel = dbglevel;
  dbglevel = 1;
  const size_t logstart = fx_readlog().size();
  const std::string first = phase(prepare);
  const std::string log = fx_readlog().substr(logstart);
  dbglevel = oldlevel;
  EXPECT_NE(log.find("  wild hunt\n"), std::string::npos);
  EXPECT_NE(log.find("  ok province 2\n"), std::string::npos);
  EXPECT_NE(log.find("  wild hunt vs " + std::to_string(priest) + " (" + com[priest].name + ")\n"), std::string::npos);
  EXPECT_EQ(living(0), 0);
  EXPECT_EQ(living(-1, 0, hernetype), 0);
  const int32_t pu = com[priest].unr;
  if (pu >= 0 && unit[pu].hp > 0) {
    EXPECT_EQ(unit[pu].lnr, cap1);
  }
  EXPECT_FALSE(told(1, msg_battle).empty());
  EXPECT_EQ(phase(prepare), first);
}

// No forest, no hunt: the passes draw only for forests and nothing is fought.
TEST_F(EnchantmentRaids, TheWildHuntFindsNoForest) {
  phase([] { fx_globalench(ench_wildhunt, 0); });
  EXPECT_TRUE(told(1, msg_battle).empty());
  EXPECT_GE(findench(ench_wildhunt, -1, -1), 0);
}

// Four draws of a province; a foreign one is attacked by side 24's shadows,
// which are gone after their battle.
TEST_F(EnchantmentRaids, UtterdarkSendsShadowsThatLeaveNoneBehind) {
  const auto prepare = [] { fx_globalench(ench_utterdark, 0); };
  const std::string first = phase(prepare);
  EXPECT_EQ(living(-1, utterside), 0);
  EXPECT_EQ(living(0), 0);
  EXPECT_EQ(phase(prepare), first);
}

// Under a Purgatory whose god holds every foreign province, Utterdark only
// makes its four draws.
TEST_F(EnchantmentRaids, PurgatoryKeepsUtterdarkAway) {
  const auto prepare = [] {
    for (int32_t l = 1; l <= highestland; l++) {
      land[l].vyrowner = 2;
      land[l].vyrstrength = 1;
    }
    fx_globalench(ench_utterdark, 0);
    fx_globalench(ench_purgatory, 2);
  };
  phase(prepare);
  const rndstate after = getrndstate();
  loadworld();
  seedrnd(seed);
  rndskip(4);
  const rndstate four = getrndstate();
  EXPECT_EQ(after.index, four.index);
  EXPECT_EQ(after.shift, four.shift);
  EXPECT_EQ(highestmsg, -1);
  EXPECT_EQ(living(-1, utterside), 0);
}

// The strands' caster of nation 0 with astral 9 against two mages of nation
// 1 in its capital, one astral (it loses the duel and is feeble minded), one
// a fire mage (struck, and tough enough to live).
TEST_F(EnchantmentRaids, TheStrandsAttackEnemyMagesUnderTheOwnersVyrlance) {
  tableguard<monster_t, maxmonsters> monsters{monster};
  int32_t caster = -1, astral = -1, fire = -1;
  const auto prepare = [&] {
    monster[captaintype].mr = -30;  // no mage of this type resists the test
    caster = newcom(captaintype, 0);
    unit[com[caster].unr].lnr = cap0;
    com[caster].paths[path_astral] = 9;
    mystrncpy(com[caster].name, "Wyrd", namelen);
    astral = newcom(captaintype, 1);
    com[astral].paths[path_astral] = 1;
    fire = newcom(captaintype, 1);
    com[fire].paths[path_fire] = 2;
    unit[com[fire].unr].hp = 200;
    for (int32_t c : {astral, fire}) unit[com[c].unr].lnr = cap0;
    const int32_t e = fx_globalench(ench_strands, 0);
    ench[e].ecaster = static_cast<int16_t>(com[caster].unr);
  };
  const std::string first = phase(prepare);
  EXPECT_TRUE(unit[com[astral].unr].aff & ua_feeble);
  EXPECT_FALSE(unit[com[caster].unr].aff & ua_feeble);
  EXPECT_EQ(told(1, msg_plain), std::vector<std::string>{
      "A powerful astral mage has been attacking our troops mentally from a great distance. 2 units were attacked and of these 0 were killed and 1 were feeble minded."});
  EXPECT_EQ(told(0, msg_plain), std::vector<std::string>{
      "Wyrd found 2 enemy mages with the help of his arcane power strands. 0 enemy mages were killed and 1 were feeble minded. No new magic sites were found."});
  EXPECT_EQ(phase(prepare), first);
}

// A caster already feeble minded attacks nobody but still searches for sites.
TEST_F(EnchantmentRaids, FeebleStrandsOnlySearch) {
  int32_t enemy = -1;
  phase([&] {
    const int32_t caster = newcom(captaintype, 0);
    unit[com[caster].unr].lnr = cap0;
    unit[com[caster].unr].aff |= ua_feeble;
    com[caster].paths[path_astral] = 9;
    mystrncpy(com[caster].name, "Wyrd", namelen);
    enemy = newcom(captaintype, 1);
    unit[com[enemy].unr].lnr = cap0;
    com[enemy].paths[path_astral] = 1;
    const int32_t e = fx_globalench(ench_strands, 0);
    ench[e].ecaster = static_cast<int16_t>(com[caster].unr);
  });
  EXPECT_FALSE(unit[com[enemy].unr].aff & ua_feeble);
  EXPECT_TRUE(told(1, msg_plain).empty());
  EXPECT_EQ(told(0, msg_plain), std::vector<std::string>{
      "Wyrd didn't find any new magic sites or any enemy mages to attack.\n\nOne of our highly talented astral mages managed to retaliate at the hostile presence and ruin his mind. Hopefully this threat is over now."});
}

}  // namespace
