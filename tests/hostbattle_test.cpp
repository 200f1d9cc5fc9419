// Battles in the host: the sides and what a land without defenders loses,
// the result texts and combatant reports, the replays and their seeds, the
// world parked around a battle, a computer nation's answer to a fallen god,
// and the battles phase.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/mapgen.h"
#include "battle/scenario.h"
#include "core/config.h"
#include "core/create.h"
#include "core/files.h"
#include "core/msg.h"
#include "core/options.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/services.h"
#include "core/spells.h"
#include "core/tempdir.h"
#include "core/tables.h"
#include "core/turnfiles.h"
#include "host/battles.h"
#include "host/conquest.h"
#include "host/host.h"
#include "host/phases.h"
#include "tests/battlegame.h"
#include "tests/hostgame.h"
#include "tools/vyr2tool/replays.h"

namespace {

// The fixture's lands: 1..3 the capitals of nations 0..2 (fortified, with
// temples), 4 nation 0's open land, 5 and 6 independent.
constexpr int32_t open4 = 4, indep5 = 5;

struct seen {
  int32_t kind;
  uint32_t value, quality;
  std::string text;
};

class HostBattle : public HostGameTest {
 protected:
  void SetUp() override {
    HostGameTest::SetUp();
    mkdir(path("data").c_str(), 0700);
    ASSERT_GT(writebattlemaps(path("data").c_str()), 0);
    loadworld();
    ownsquads();
    clearmsgs();
    setrndclock(7);
    seedrnd(7);
    battlesfought = 0;
  }

  // Each nation's captain leads a squad number of the nation's own range.
  static void ownsquads() {
    for (int32_t c = 0; c <= highestcom; c++) {
      const int32_t u = com[c].unr;
      if (u < 0 || com[c].squads[0] < 0) continue;
      const int32_t old = com[c].squads[0], s = newsquadnr(unit[u].owner);
      com[c].squads[0] = static_cast<int16_t>(s);
      for (int32_t x = 0; x <= highestunit; x++)
        if (unit[x].snr == old && unit[x].owner == unit[u].owner) unit[x].snr = static_cast<int16_t>(s);
    }
  }

  // A commander of owner in lnr on order, with n spearmen in its squad.
  static int32_t army(int32_t owner, int32_t lnr, int32_t n, int32_t order = oc_defend) {
    return testarmy(owner, lnr, n, order);
  }

  // The world through its world file and back, as the host reads it.
  void saveandload() {
    FILE* f = createfileheader(game, gamenbr, turn, 1, -1, worldfileword, 0);
    putfather(f);
    closegamefile(f, 0);
    loadworld();
    clearmsgs();
  }

  static std::vector<seen> inbox(int32_t k) {
    std::vector<seen> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].kind != msg_free && msg[m].recipient == k && msg[m].kind != msg_other)
        out.push_back({msg[m].kind, msg[m].mvalue, msg[m].mquality, msg[m].text});
    return out;
  }

  static int32_t living(int32_t lnr, int32_t owner) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == owner;
    return n;
  }

  std::string replay(int32_t k, int32_t n) const {
    return std::string(temppath) + "/" + std::to_string(k) + "_" + std::to_string(n) + ".vcr";
  }
};

TEST_F(HostBattle, NobodyAttacksSneakersAndStormingWithoutFortressFightNothing) {
  EXPECT_EQ(host_battle(open4, hb_field, 1, open4), 0);
  army(1, open4, 0, oc_sneak);
  EXPECT_EQ(host_battle(open4, hb_field, 1, open4), 0);
  army(1, open4, 5, oc_stormcastle);
  EXPECT_EQ(host_battle(open4, hb_storm, 1, open4), 0);
  EXPECT_EQ(land[open4].owner, 0);
  EXPECT_EQ(battlesfought, 0);
  EXPECT_EQ(highestmsg, -1);
}

TEST_F(HostBattle, AnUndefendedLandIsTakenWithItsTemple) {
  land[open4].temple = 1;
  land[open4].qlen = 3;
  land[open4].tax = 150;
  army(1, open4, 3);
  EXPECT_EQ(host_battle(open4, hb_field, 1, open4), -1);
  EXPECT_EQ(land[open4].owner, 1);
  EXPECT_EQ(land[open4].fortholder, 1);
  EXPECT_EQ(land[open4].temple, 0);
  EXPECT_EQ(land[open4].qlen, 0);
  EXPECT_EQ(land[open4].tax, 100);
  EXPECT_GE(land[open4].unrest, 7);
  EXPECT_EQ(battlesfought, 0);
  const auto lost = inbox(0), won = inbox(1);
  ASSERT_EQ(lost.size(), 1u);
  ASSERT_EQ(won.size(), 1u);
  EXPECT_EQ(lost[0].kind, msg_land);
  EXPECT_EQ(lost[0].value, (uint32_t)open4);
  EXPECT_EQ(lost[0].text, "Our undefended province Redcliff has been conquered by the enemy.\n\n");
  EXPECT_EQ(won[0].text,
            "We have now taken control of the province Redcliff. Our forces met no resistance.\n\n"
            "An enemy Temple was found and it was swiftly razed.\n\n");
}

TEST_F(HostBattle, AnOwnFortressWithoutFieldDefendersIsBesiegedThenStormed) {
  // Land 1: nation 0's capital; its god and captain are inside, none patrols.
  const int32_t big = army(1, 1, 40);
  const int32_t idle = army(1, 1, 2);  // no storm order: stays out of the storming
  EXPECT_EQ(host_battle(1, hb_field, 1, 1), -1);
  EXPECT_EQ(land[1].owner, 1);
  EXPECT_EQ(land[1].fortholder, 0);
  EXPECT_EQ(land[1].temple, 1);
  EXPECT_EQ(inbox(0)[0].text, "Our undefended province Greywater has been conquered by the enemy.\n\n");

  com[big].ordercode = oc_stormcastle;
  const int32_t before = living(1, 1);
  const int32_t seed = host_battle(1, hb_storm, 1, 1);
  EXPECT_GT(seed, 0);
  EXPECT_EQ(battlesfought, 1);
  EXPECT_EQ(land[1].fortholder, 1);
  EXPECT_EQ(land[1].temple, 0);
  EXPECT_EQ(unit[com[idle].unr].lnr, 1) << "the idle commander is back in the land";
  EXPECT_GT(unit[com[idle].unr].hp, 0);
  EXPECT_LE(living(1, 1), before);
  const auto att = inbox(1);
  ASSERT_FALSE(att.empty());
  EXPECT_EQ(att.back().kind, msg_battle);
  EXPECT_EQ(att.back().value, (uint32_t)seed);
  EXPECT_EQ(att.back().quality, 1u);
  EXPECT_EQ(att.back().text, "There was a battle at the fortress of Greywater.\n\n\nWe captured the fortress!\n");
  EXPECT_EQ(inbox(0).back().text,
            "There was a battle at our fortress in Greywater.\n\n\nThe Enemy captured our fortress!\n");
}

TEST_F(HostBattle, ABattleWritesAReplayPerHumanSideAndReportsInTheReservedSlots) {
  army(0, open4, 3);
  army(1, open4, 30);
  const int32_t seed = host_battle(open4, hb_field, 1, open4);
  ASSERT_GT(seed, 0);
  EXPECT_TRUE(fileexists("%s", replay(0, 0).c_str()));
  EXPECT_TRUE(fileexists("%s", replay(1, 0).c_str()));
  EXPECT_FALSE(fileexists("%s", replay(2, 0).c_str())) << "the computer nation watches nothing";
  // The two reserved slots are the first: the attacker's report, then the defender's.
  ASSERT_GE(highestmsg, 1);
  EXPECT_EQ(msg[0].recipient, 1);
  EXPECT_EQ(msg[1].recipient, 0);
  for (int32_t m : {0, 1}) {
    EXPECT_EQ(msg[m].kind, msg_battle);
    EXPECT_EQ(msg[m].mvalue, (uint32_t)seed);
    EXPECT_EQ(msg[m].mquality, (uint32_t)open4);
  }
  EXPECT_EQ(land[open4].owner, 1);
  auto killed = [](int32_t group, int32_t cls) {
    return std::to_string(combatants[group][cls] - combatants[group + 1][cls]);
  };
  EXPECT_EQ(std::string(msg[0].text),
            "There was a battle in Redcliff.\n\n\nThe province previously owned by " + std::string(nation[0].name) +
                " has been conquered by our forces. \n\n\nFriendly Combatants\n\ncommanders 1, killed " +
                killed(cg_attbefore, cc_commander) + ".\n\nregular units 30, killed " + killed(cg_attbefore, cc_regular) +
                "\n\n\nEnemy Combatants\n\ncommanders 1, killed " + killed(cg_defbefore, cc_commander) +
                "\n\nregular units 3, killed " + killed(cg_defbefore, cc_regular) + "\n\n");
  EXPECT_EQ(std::string(msg[1].text).rfind("There was a battle in Redcliff.\n\n\nOur military force has been beaten by "
                                           "a stronger force from " + std::string(nation[1].name) +
                                               ". The enemy now controls our province.\n\n\nFriendly Combatants\n\n",
                                           0),
            0u);
}

TEST_F(HostBattle, WithReplaysOffTheBattleIsFoughtWithoutSeedAndTheDefenderHolds) {
  gameinfo.replays = 0;
  army(0, open4, 40);
  army(1, open4, 2);
  EXPECT_EQ(host_battle(open4, hb_field, 1, open4), -1);
  EXPECT_EQ(battlesfought, 1);
  EXPECT_FALSE(fileexists("%s", replay(0, 0).c_str()));
  EXPECT_EQ(land[open4].owner, 0);
  const auto att = inbox(1), def = inbox(0);
  ASSERT_EQ(att.size(), 1u);
  ASSERT_EQ(def.size(), 1u);
  EXPECT_EQ(att[0].value, 0xffffffffu);
  EXPECT_EQ(att[0].text.rfind("There was a battle in Redcliff.\n\n\nOur forces were beaten by the defending forces of " +
                                  std::string(nation[0].name) + ".\n\n\nFriendly Combatants\n\ncommanders 1, killed ",
                              0),
            0u);
  EXPECT_EQ(def[0].text.rfind("There was a battle in Redcliff.\n\n\nOur forces defeated the attacking force from " +
                                  std::string(nation[1].name) + ".\n",
                              0),
            0u);
  // A battle without the report writes no text; its slots stay hidden.
  army(1, open4, 2);
  clearmsgs();
  EXPECT_EQ(host_battle(open4, hb_field, 0, open4), -1);
  EXPECT_TRUE(inbox(0).empty());
  EXPECT_TRUE(inbox(1).empty());
  EXPECT_EQ(msg[0].kind, msg_other);
  EXPECT_EQ(msg[1].kind, msg_other);
}

TEST_F(HostBattle, WatchersGetTheReplayAndAShortReport) {
  kingdom[2].controller = ctl_human;
  army(2, open4, 0, oc_sneak);  // a sneaking commander sees the land's battles
  kingdom[3].controller = ctl_human;
  battlewatcher = 3;
  army(0, open4, 3);
  army(1, open4, 30);
  const int32_t seed = host_battle(open4, hb_field, 1, open4);
  EXPECT_EQ(battlewatcher, -1);
  for (int32_t k : {2, 3}) {
    EXPECT_TRUE(fileexists("%s", replay(k, 0).c_str())) << k;
    const auto in = inbox(k);
    ASSERT_EQ(in.size(), 1u) << k;
    EXPECT_EQ(in[0].kind, msg_battle);
    EXPECT_EQ(in[0].value, (uint32_t)seed);
    EXPECT_EQ(in[0].text,
              "There was a battle in Redcliff.\n\n" + std::string(nation[1].name) + " attacked " + nation[0].name + ".");
  }
  EXPECT_FALSE(fileexists("%s", replay(4, 0).c_str()));
  EXPECT_EQ(living(open4, 2), 1) << "the sneaker stood aside and is back";
}

TEST_F(HostBattle, AComputerNationWhoseGodFallsSwearsWarAndLosesItsProphet) {
  const std::string two = nation[2].name, zero = nation[0].name;
  const struct {
    int32_t attacker;
    std::string text;
  } rows[] = {
      {0, "A message from " + two + "\n\nYou killed our God!\n\nThis war will not end until the nation of " + zero +
              " is annihilated!"},
      {2, "A message from " + two + "\n\nYou killed our God!\n\nThis war will not end until everyone of your people are dead!"},
  };
  for (const auto& r : rows) {
    loadworld();
    clearmsgs();
    land[open4].owner = static_cast<int8_t>(r.attacker == 0 ? 2 : 0);
    const int32_t god = com[kingdom[2].king_cnr].unr;
    unit[god].lnr = open4;
    unit[god].hp = 1;
    kingdom[2].prophet = kingdom[2].king_cnr;  // the god was its prophet too
    army(0, open4, 30);
    ASSERT_NE(host_battle(open4, hb_field, 1, open4), 0);
    EXPECT_LE(unit[god].hp, 0);
    EXPECT_EQ(warmatrix[2][0], 75);
    EXPECT_EQ(kingdom[2].prophet, -6);
    std::vector<std::string> fromtwo;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == 0 && msg[m].sender == 2) fromtwo.push_back(msg[m].text);
    ASSERT_EQ(fromtwo.size(), 1u) << r.attacker;
    EXPECT_EQ(fromtwo[0], r.text);
  }
}

// The parked slots while a shown battle draws: how often one held a unit
// or a commander.
std::vector<int32_t> watchedunits, watchedcoms;
int32_t drawn = 0, taken = 0;
void peekparked() {
  drawn++;
  for (int32_t u : watchedunits) taken += unit[u].hp > 0;
  for (int32_t c : watchedcoms) taken += com[c].unr >= 0;
}

// The world outside the battle comes back exactly, and while the battle is
// fought its summons keep off every parked slot.
TEST_F(HostBattle, ParkedUnitsAndCommandersComeBackByteIdenticalAfterABattleWithSummons) {
  army(2, 3, 6);  // below the battle's units
  for (int32_t i = 0; i < 2; i++) {
    for (int32_t k : {0, 1}) {
      const int32_t c = army(k, open4, 4);
      for (int8_t& p : com[c].paths) p = 5;
      for (int8_t& g : com[c].gems) g = 5;
      com[c].cord = cs_none;
    }
  }
  fullspellbook(0, 9);
  fullspellbook(1, 9);
  army(2, indep5, 6);  // above them
  const int32_t sneak = army(1, open4, 0, oc_sneak);  // stands aside in the battle's land
  saveandload();
  const int32_t top = highestunit, topcom = highestcom;
  for (int32_t u = top + 1; u < top + 400; u++) clearunit(u);
  auto before = std::make_unique<unit_t[]>(maxunits);
  auto beforecom = std::make_unique<com_t[]>(maxcoms);
  std::memcpy(before.get(), unit, sizeof unit);
  std::memcpy(beforecom.get(), com, sizeof com);
  std::vector<int32_t> parked, parkedcoms;
  for (int32_t u = 0; u <= top; u++)
    if (unit[u].hp > 0 && (unit[u].lnr != open4 || u == com[sneak].unr)) parked.push_back(u);
  for (int32_t c = 0; c <= topcom; c++)
    if (com[c].unr >= 0 && (unit[com[c].unr].lnr != open4 || c == sneak)) parkedcoms.push_back(c);
  ASSERT_GT(parked.size(), 20u);

  watchedunits = parked;
  watchedcoms = parkedcoms;
  drawn = taken = 0;
  gameinfo.gametype = 1;  // shown, so that every frame looks
  svc.drawbattle = peekparked;
  const int32_t seed = host_battle(open4, hb_field, 1, open4);
  ASSERT_GT(seed, 0);
  EXPECT_GT(drawn, 10);
  // The summons are numbered as the replay numbers them, in the slots the
  // parked forces left free, and make room before those come back.
  EXPECT_GT(taken, 0) << "the mages summoned nothing";
  for (int32_t u : parked) EXPECT_EQ(std::memcmp(&unit[u], &before[u], sizeof(unit_t)), 0) << "unit " << u;
  for (int32_t c : parkedcoms) EXPECT_EQ(std::memcmp(&com[c], &beforecom[c], sizeof(com_t)), 0) << "commander " << c;
  EXPECT_GE(highestunit, top);
  // Each side's replay fights again alike.
  for (int32_t k : {0, 1}) {
    battleresult res{};
    EXPECT_EQ(replaybattle((std::string(temppath) + "/" + std::to_string(k) + "_0.vcr").c_str(), &res), -1)
        << "nation " << k;
  }
}

// A commander outside the battle whose unit died (the top slot of the
// table) comes back with that slot still counted, so nothing new takes it.
TEST_F(HostBattle, AParkedCommandersDeadUnitKeepsItsSlotCounted) {
  army(0, open4, 3);
  army(1, open4, 6);
  const int32_t away = army(1, 2, 0);  // its unit is the last one made
  const int32_t dead = com[away].unr;
  ASSERT_EQ(dead, highestunit);
  unit[dead].hp = 0;
  EXPECT_GT(host_battle(open4, hb_field, 1, open4), 0);
  EXPECT_EQ(com[away].unr, dead);
  EXPECT_GE(highestunit, dead);
}

// A battle squad number is drawn while the world is parked, so it can be
// one a commander away still holds in a slot (a squad without units): the
// commander in the battle gets a number of its own before the world comes
// back, and no two commanders hold one squad.
TEST_F(HostBattle, ABattleSquadNeverKeepsANumberACommanderAwayHolds) {
  constexpr int16_t drawn = 23611;  // as if the battle had drawn it for b
  const int32_t b = army(0, open4, 30);
  army(1, open4, 2);
  const int32_t away = army(2, 2, 0);
  com[b].squads[1] = drawn;
  com[away].squads[1] = drawn;
  ASSERT_GT(host_battle(open4, hb_field, 1, open4), 0);
  ASSERT_GE(com[b].unr, 0) << "the defender fell";
  EXPECT_EQ(com[away].squads[1], drawn);
  EXPECT_NE(com[b].squads[1], drawn);
  EXPECT_GE(com[b].squads[1], 19000);
}

// The temporary directory holds the parked forces and the replays: one
// that went missing is made again under this process's own name, and only
// then; otherwise the battle stops.
TEST_F(HostBattle, AMissingTemporaryDirectoryIsMadeAgainOnlyWhenItIsOurs) {
  const std::string tmp = temppath;
  ASSERT_EQ(rmdir(tmp.c_str()), 0);
  army(0, open4, 3);
  army(1, open4, 6);
  EXPECT_GT(host_battle(open4, hb_field, 1, open4), 0);
  EXPECT_TRUE(direxists("%s", tmp.c_str()));
  EXPECT_TRUE(fileexists("%s/tmp_fl", tmp.c_str()));

  cleantemp();  // the directory is gone and no longer ours
  army(0, open4, 3);
  try {
    host_battle(open4, hb_field, 1, open4);
    ADD_FAILURE() << "fought without a temporary directory";
  } catch (const fatal_stop& e) {
    EXPECT_EQ(std::string(e.what()), "Can't create temp file: " + tmp + "/tmp_fl");
  }
  EXPECT_FALSE(direxists("%s", tmp.c_str()));
}

TEST_F(HostBattle, FortyOneBattlesInARowHaveDistinctNonZeroSeeds) {
  const rndstate same = getrndstate();
  std::vector<int32_t> seeds;
  for (int32_t i = 0; i < 41; i++) {
    army(0, open4, 1);
    army(1, open4, 6);
    setrndstate(same);  // every first draw is the same: the ring must refuse it
    const int32_t s = host_battle(open4, hb_field, 0, open4);
    EXPECT_GT(s, 0);
    for (int32_t t : seeds) EXPECT_NE(s, t) << "battle " << i;
    seeds.push_back(s);
    land[open4].owner = 0;
  }
}

TEST_F(HostBattle, AShownBattleDrawsAsAHiddenOne) {
  army(0, open4, 8);
  army(1, open4, 8);
  saveandload();
  std::vector<std::vector<int32_t>> after;
  std::vector<rndstate> states;
  for (int32_t type : {2, 1}) {
    loadworld();
    clearmsgs();
    gameinfo.gametype = static_cast<uint8_t>(type);
    setrndclock(7);
    srand(5);
    seedrnd(11);
    for (int32_t& s : lastseeds) s = 0;
    host_battle(open4, hb_field, 1, open4);
    states.push_back(getrndstate());
    std::vector<int32_t> v{highestunit, highestcom, highestmsg, land[open4].owner, land[open4].unrest};
    for (int32_t u = 0; u <= highestunit; u++) {
      const unit_t& x = unit[u];
      v.insert(v.end(), {x.type, x.hp, x.lnr, x.owner, x.xp, (int32_t)x.aff, (int32_t)x.ben, (int32_t)x.ben2});
    }
    after.push_back(v);
  }
  EXPECT_EQ(states[0].index, states[1].index);
  EXPECT_EQ(states[0].shift, states[1].shift);
  EXPECT_EQ(states[0].xorword, states[1].xorword);
  EXPECT_EQ(after[0], after[1]);
}

TEST_F(HostBattle, TheBattlesPhaseFightsEveryLandAndStormsAfter) {
  army(0, open4, 3);
  army(1, open4, 20);
  army(0, indep5, 20);
  army(1, 1, 40, oc_stormcastle);
  host_battles();
  EXPECT_EQ(land[open4].owner, 1);
  EXPECT_EQ(land[indep5].owner, 0);
  EXPECT_EQ(land[1].owner, 1);
  EXPECT_EQ(land[1].fortholder, 1) << "taken in the field, then stormed";
  EXPECT_GE(battlesfought, 2);
}

TEST_F(HostBattle, AKilledImmortalRisesInItsCapitalOnlyWhereItsVyrlanceRules) {
  const int32_t c = army(0, open4, 0, oc_patrol);
  const int32_t u = com[c].unr;
  struct {
    int32_t vyrowner, vyrstrength, lnr;
  } rows[] = {{0, 2, 1}, {1, 2, -1}, {0, 0, -1}};
  for (const auto& r : rows) {
    unit[u].hp = 5;
    unit[u].lnr = lnr_returned;
    com[c].ordercode = oc_patrol;
    land[1].vyrowner = static_cast<int8_t>(r.vyrowner);
    land[1].vyrstrength = static_cast<int16_t>(r.vyrstrength);
    killedimmortals();
    EXPECT_EQ(unit[u].lnr, r.lnr);
    EXPECT_EQ(unit[u].hp > 0, r.lnr > 0);
    EXPECT_EQ(com[c].ordercode, 0);
  }
}

// Turns hosted with battles in the battles phase: every replay of every
// turn file fights again to the same checksums, and the host counts them.
TEST_F(HostBattle, EveryReplayOfFiveHostedTurnsFightsAgainAlike) {
  for (int32_t t = 0; t < 5; t++) {
    loadworld();
    ownsquads();
    army(0, open4, 4 + t);
    army(1, open4, 12);
    land[6].owner = land[6].fortholder = indepknr;  // independents hold land 6 again
    army(indepknr, 6, 3);
    army(0, 6, 10);
    FILE* f = createfileheader(game, gamenbr, turn, 1, -1, worldfileword, 0);
    putfather(f);
    closegamefile(f, 0);
    writeorders(0);
    writeorders(1);
    hostturn(20 + t);
    EXPECT_GE(battlesfought, 2) << "turn " << turn;
    for (int32_t k : {0, 1}) {
      const std::string trn = turnfile(k);
      const char* argv[] = {"replays", trn.c_str()};
      testing::internal::CaptureStdout();
      const int rc = tool_replays(2, const_cast<char**>(argv));
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(rc, 0) << out;
      // Nation 0 fought in two lands (in either order), nation 1 in one.
      EXPECT_EQ(out.find("replay 1 ") != std::string::npos, k == 0) << out;
      EXPECT_EQ(out.find("replay 2 "), std::string::npos) << out;
      if (k == 0) {
        EXPECT_NE(out.find(" land 4 "), std::string::npos) << out;
        EXPECT_NE(out.find(" land 6 "), std::string::npos) << out;
      }
      EXPECT_EQ(out.find("inconsistent"), std::string::npos) << out;
    }
    // The tool ran as its own program would: the paths and the temporary
    // directory made again.
    setpaths();
    general_init();
    turn++;
  }
}

}  // namespace
