// Horror attacks and covert orders: the horror chance, the cost of magic,
// the void creatures and the bound on their redraws, monster attacks and
// duels in the scratch land 0 (left empty, reports linked to replays that
// fight again alike), and the covert orders' fall-backs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/mapgen.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/tempdir.h"
#include "host/battles.h"
#include "host/horrors.h"
#include "host/host.h"
#include "host/phases.h"
#include "tests/fixture.h"
#include "tests/hostgame.h"
#include "tests/unitrules.h"
#include "tools/vyr2tool/replays.h"

namespace {

// Checks the numbers behind horror attacks and the void, then what the covert orders phase does
// with commanders and messages. The first tests work on the small rule world, comparing table
// rows, the generator state or the log. The Duels tests load a hosted world with battle maps and
// let the host fight real battles in land 0. They follow each battle to its end: nobody alive left
// in land 0, the right reports, and replay files that fight again to the same result.
class Horrors : public UnitRules {};

TEST_F(Horrors, TheHorrorChancePerMille) {
  const int32_t u = fx_unit(fx_soldier, 4, 0);
  // The sum is 5 + Misfortune - Drain, plus 1 for a cursed item, and ten times that under the
  // enchantment: (5 + 3 + 1) x 10 = 90. It is not cut off at zero: 5 - 3 - 3 gives -1.
  struct {
    uint32_t aff;
    int8_t misfortune, drain;
    int32_t ench57, chance;
  } rows[] = {
      {0, 3, 0, 1, 0},                           // unmarked: never
      {ua_horrormark, 3, 0, 0, 8},               // 5 + Misfortune 3
      {ua_horrormark | ua_itemcurse, 3, 0, 0, 9},
      {ua_horrormark, 3, 0, 1, 80},              // ten times under the enchantment
      {ua_horrormark | ua_itemcurse, 3, 0, 1, 90},
      {ua_horrormark, 0, 2, 0, 3},               // Drain lowers it
      {ua_horrormark, -3, 3, 0, -1},
  };
  for (const auto& r : rows) {
    unit[u].aff = r.aff;
    land[4].scales[scale_misfortune] = r.misfortune;
    land[4].scales[scale_drain] = r.drain;
    EXPECT_EQ(horrorchance(u, 4, r.ench57), r.chance) << r.aff << " " << int(r.misfortune);
  }
}

TEST_F(Horrors, BloodAndAstralGemsAreNotCountedAndBloodCallsNoHorror) {
  const int32_t c = mkcom(fx_leader);
  unit[com[c].unr].aff |= ua_horrormark;
  // magicused is a running total, so it starts from zero here. Only the 5 fire gems may enter it;
  // with astral and blood it would be 21.
  magicused = 0;
  hgu(c, path_fire, 5);
  hgu(c, path_astral, 7);
  hgu(c, path_blood, 9);
  EXPECT_EQ(magicused, 5);
  // Under the horror enchantment blood magic still draws nothing.
  newench(ench_horrors, -1, -1, 5);
  const rndstate before = getrndstate();
  // The commander bears the horror mark and spends 100, so only the path of the gems can keep the
  // generator still.
  hgu(c, path_blood, 100);
  const rndstate after = getrndstate();
  EXPECT_EQ(before.index, after.index);
  EXPECT_EQ(magicused, 5);
  EXPECT_EQ(fx_fatalmessage([] { hgu(-1, 0, 1); }), "hgu: bad cnr");
}

// Strengths 21 and 30 share the top row, and 3 and -20 the bottom one, so the table is open at
// both ends. The order is not smooth between: 20 and 16 give 762, while 19 and 17 give 754.
TEST_F(Horrors, TheVoidCreaturesByStrength) {
  struct {
    int32_t s, mnr, die, danger;
  } rows[] = {
      {30, 754, 2, 20}, {21, 754, 2, 20}, {20, 762, 0, 20}, {19, 754, 0, 20}, {17, 754, 0, 20},
      {16, 762, 0, 20}, {15, 751, 0, 20}, {14, 754, 4, 20}, {13, 759, 2, 40}, {12, 750, 3, 20},
      {11, 755, 4, 20}, {10, 966, 4, 20}, {9, 752, 5, 20},  {8, 753, 3, 20},  {7, 758, 3, 20},
      {6, 757, 4, 20},  {5, 756, 6, 20},  {4, 756, 6, 20},  {3, 308, 0, 100}, {-20, 308, 0, 100},
  };
  for (const auto& r : rows) {
    const voidrow& v = voidcreature(r.s);
    EXPECT_EQ(v.mnr, r.mnr) << r.s;
    EXPECT_EQ(v.die, r.die) << r.s;
    EXPECT_EQ(v.danger, r.danger) << r.s;
  }
  EXPECT_TRUE(monster[759].flags & mf_aquatic) << "the Dweller is the one redrawn on land";
}

// A summoner that is sure to summon: astral magic and progress 100.
int32_t summoner(int32_t lnr) {
  const int32_t c = fx_com("Caller", fx_leader, lnr, 0);
  com[c].paths[path_astral] = 2;
  for (int16_t& s : com[c].squads) s = -1;
  unit[com[c].unr].abkind[0] = 205;
  // h_vs draws from 100, and a progress of 100 beats every such draw.
  unit[com[c].unr].abval[0] = 100;
  return c;
}

TEST_F(Horrors, AVoidThatOnlyGivesSeaCreaturesOnLandSummonsNothingAndSaysSo) {
  // These are all the creatures of the table in the test above. With each of them aquatic, every
  // redraw in land 4 fails again, and only the bound on redraws ends the summoning.
  for (int32_t m : {750, 751, 752, 753, 754, 755, 756, 757, 758, 759, 762, 966, 308})
    monster[m].flags |= mf_aquatic;
  const int32_t c = summoner(4);
  dbglevel = 1;
  // An older log is removed so that the text searched for below can only come from this call.
  remove("log.txt");
  const int32_t units = highestunit;
  h_vs(c);
  dbglevel = 0;
  EXPECT_EQ(highestunit, units);
  EXPECT_EQ(unit[com[c].unr].aff & ua_feeble, 0u) << "no madness draw either";
  EXPECT_NE(fx_readlog().find("no summoning"), std::string::npos);
  EXPECT_EQ(getslotfx(com[c].unr, 205, 0, 1), 0) << "the progress is spent all the same";
  EXPECT_EQ(fx_fatalmessage([] { h_vs(-1); }), "h_vs: bad cnr");
}

TEST_F(Horrors, WithoutAstralMagicTheVoidDrawsOnceAndDoesNothing) {
  const int32_t c = summoner(4);
  com[c].paths[path_astral] = 0;
  // The expected state is made by hand from seed 3 with a single draw; h_vs then starts from the
  // same seed and must end in the same place. Two parts of the state are compared, not the index
  // alone.
  seedrnd(3);
  rnd(100);
  const rndstate expect = getrndstate();
  seedrnd(3);
  h_vs(c);
  const rndstate got = getrndstate();
  EXPECT_EQ(got.index, expect.index);
  EXPECT_EQ(got.xorword, expect.xorword);
  // The progress is kept here, unlike in the test before, where the summoning was tried and
  // failed.
  EXPECT_EQ(getslotfx(com[c].unr, 205, 0, 1), 100);
}

TEST_F(Horrors, ACovertOrderWithoutAVictimBecomesSneakAndUprisingsStay) {
  const int32_t c = mkcom(fx_leader, 4, 1);
  com[c].ordercode = oc_assassinate;
  // Any value but 0 will do, so that clearing it with the order can be seen.
  com[c].hosta1 = 7;
  const int32_t s = mkcom(fx_leader, 5, 1);
  com[s].ordercode = oc_uprising;
  for (int32_t x = 0; x <= highestcom; x++)  // nobody of nation 0 in land 4
    if (x != c && com[x].unr >= 0 && unit[com[x].unr].lnr == 4) unit[com[x].unr].lnr = 1;
  land[5].unrest = 10;
  clearmsgs();
  host_assassin();
  EXPECT_EQ(com[c].ordercode, oc_sneak);
  EXPECT_EQ(com[c].hosta1, 0);
  EXPECT_EQ(com[s].ordercode, oc_uprising);
  EXPECT_GT(land[5].unrest, 10);
  // With no messages the loop does not run, which is fine as well: what it rules out is any report
  // other than the unrest one, such as one about the order that found no victim.
  for (int32_t m = 0; m <= highestmsg; m++) {
    EXPECT_EQ(msg[m].recipient, land[5].fortholder);
    EXPECT_EQ(std::string(msg[m].text),
              std::string("The unrest in ") + land[5].name + " is increasing. This could be the work of enemy spies.");
  }
}

// Duels fought by the host: battle maps, replays and a hosted world.
class Duels : public HostGameTest {
 protected:
  void SetUp() override {
    HostGameTest::SetUp();
    mkdir(path("data").c_str(), 0700);
    // The battle maps are written before the world is loaded, and the set-up ends here if none
    // could be written.
    ASSERT_GT(writebattlemaps(path("data").c_str()), 0);
    loadworld();
    kingdom[0].controller = kingdom[1].controller = ctl_human;  // both keep replays
    clearmsgs();
    // Clock and seed are fixed, so the duels go the same way in each run.
    setrndclock(7);
    seedrnd(7);
  }
  // The messages other than the hidden placeholders, in order.
  static std::vector<int32_t> reports() {
    std::vector<int32_t> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].kind != msg_free && msg[m].kind != msg_other) out.push_back(m);
    return out;
  }
  static int32_t incland0() {
    int32_t n = 0;
    // Only the living count: a unit killed in the duel may keep land 0 as its place.
    for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].lnr == 0;
    return n;
  }
  static int32_t captain(int32_t owner, int32_t lnr, int32_t order) {
    const int32_t c = newcom(34, owner);
    unit[com[c].unr].lnr = unit[com[c].unr].home = static_cast<int16_t>(lnr);
    com[c].ordercode = static_cast<int8_t>(order);
    return c;
  }
  // Every replay file of the nations fights again to its checksums: how
  // many each had. (The tool cleans the temporary directory: the files are
  // listed first.)
  std::vector<int32_t> replaysfightalike(std::vector<int32_t> nations) {
    std::vector<int32_t> found;
    std::vector<std::string> files;
    for (int32_t k : nations) {
      found.push_back(0);
      // The names run from 0 to 9 for each nation, as in 0_3.vcr for nation 0. A name without a
      // file is skipped, not counted as an error.
      for (int32_t n = 0; n < 10; n++) {
        const std::string f = std::string(temppath) + "/" + std::to_string(k) + "_" + std::to_string(n) + ".vcr";
        FILE* probe = fopen(f.c_str(), "rb");
        if (!probe) continue;
        fclose(probe);
        found.back()++;
        files.push_back(f);
      }
    }
    for (std::string& f : files) {
      // The name comes from the position in the list, which keeps files of different nations
      // apart. f is a reference, so the list holds the new paths afterwards.
      const std::string kept = path(("kept" + std::to_string(&f - files.data()) + ".vcr").c_str());
      EXPECT_EQ(std::rename(f.c_str(), kept.c_str()), 0) << f;
      f = kept;
    }
    // Each replay gets its own run of the tool, so that one failing shows its own output.
    for (const std::string& kept : files) {
      const char* argv[] = {"replays", kept.c_str()};
      testing::internal::CaptureStdout();
      const int rc = tool_replays(2, const_cast<char**>(argv));
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(rc, 0) << out;
      EXPECT_NE(out.find(" ok"), std::string::npos) << out;
    }
    // The tool has cleaned the temporary directory, so paths and general state are set up again
    // before the test goes on.
    setpaths();
    general_init();
    return found;
  }
};

TEST_F(Duels, AMonsterAttackIsReportedAsABattleAndLeavesLandZeroEmpty) {
  const int32_t c = captain(0, 4, oc_defend);
  Monsterassassination(c, mon_lesserhorror, 1);
  EXPECT_EQ(incland0(), 0);
  const std::vector<int32_t> r = reports();
  ASSERT_EQ(r.size(), 1u);
  const msg_t& m = msg[r[0]];
  EXPECT_EQ(m.kind, msg_battle);
  EXPECT_EQ(m.recipient, 0);
  // The value of a battle message links it to its replay, and 0 would mean none.
  EXPECT_GT(static_cast<int32_t>(m.mvalue), 0);
  EXPECT_NE(std::string(m.text).find(" was suddenly attacked by a Lesser Horror."), std::string::npos);
  const int32_t cu = com[c].unr;
  // The captain may lose the fight; only if he lives must he be back in land 4.
  if (cu >= 0 && unit[cu].hp > 0) EXPECT_EQ(unit[cu].lnr, 4);
  EXPECT_EQ(replaysfightalike({0}), std::vector<int32_t>{1});
}

TEST_F(Duels, AnAttackAtSeaByLandMonstersIsCalledOffQuietly) {
  const auto terrain = landgeo[4].terrain;
  // The sea bit is added to the terrain of land 4, where the captain stands, and the lesser
  // horrors sent there cannot fight at sea.
  landgeo[4].terrain |= ter_sea;
  const int32_t c = captain(0, 4, oc_defend);
  Monsterassassination(c, mon_lesserhorror, 2);
  landgeo[4].terrain = terrain;  // the map outlives the test's world
  EXPECT_EQ(incland0(), 0);
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(unit[com[c].unr].lnr, 4);
}

TEST_F(Duels, AnAssassinFightsItsVictimAndBothReportsNameTheReplay) {
  const int32_t victim = captain(0, 4, oc_defend);
  const int32_t killer = captain(1, 4, oc_assassinate);
  for (int32_t x = 0; x <= highestcom; x++)  // the victim is nation 0's only commander there
    if (x != victim && x != killer && com[x].unr >= 0 && unit[com[x].unr].lnr == 4) unit[com[x].unr].lnr = 1;
  host_assassin();
  EXPECT_EQ(incland0(), 0);
  // The order is turned into sneak after the duel too, not only when no victim was found.
  EXPECT_EQ(com[killer].ordercode, oc_sneak);
  EXPECT_EQ(com[killer].hosta1, 0);
  std::vector<int32_t> seeds;
  for (int32_t m : reports()) {
    EXPECT_EQ(msg[m].kind, msg_battle) << msg[m].text;
    seeds.push_back(static_cast<int32_t>(msg[m].mvalue));
  }
  ASSERT_EQ(seeds.size(), 2u);
  EXPECT_GT(seeds[0], 0);
  // One battle gives one value, so the reports of both nations must carry the same.
  EXPECT_EQ(seeds[0], seeds[1]);
  EXPECT_EQ(replaysfightalike({0, 1}), (std::vector<int32_t>{1, 1}));
}

TEST_F(Duels, ASeducerWithoutItsCapitalsFortFailsAndFights) {
  const int32_t victim = captain(0, 4, oc_defend);
  const int32_t seducer = captain(1, 4, oc_seduce);
  for (int32_t x = 0; x <= highestcom; x++)
    if (x != victim && x != seducer && com[x].unr >= 0 && unit[com[x].unr].lnr == 4) unit[com[x].unr].lnr = 1;
  // Nation 0 now holds the fort of nation 1's capital; without it the seduction cannot succeed and
  // turns into a fight.
  land[kingdom[1].capital].fortholder = 0;
  host_assassin();
  EXPECT_EQ(incland0(), 0);
  EXPECT_EQ(unit[com[victim].unr].owner, 0) << "not seduced";
  std::vector<std::string> texts;
  for (int32_t m : reports()) {
    EXPECT_EQ(msg[m].kind, msg_battle);
    texts.push_back(msg[m].text);
  }
  ASSERT_EQ(texts.size(), 2u);
  // The victim's report comes before the seducer's.
  EXPECT_NE(texts[0].find("managed to resist an hostile seduction attempt and a battle ensued."), std::string::npos);
  EXPECT_NE(texts[1].find("failed to seduce"), std::string::npos);
}

}  // namespace
