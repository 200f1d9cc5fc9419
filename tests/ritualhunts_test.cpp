// Rituals that hunt one commander: the manifestation's victim search and
// the dream horrors with their bounds, the whirlwind's refusals and its
// catch, the mental attack, and the special battles in land 0 that both
// sides read as battle reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/mapgen.h"
#include "core/combat.h"
#include "core/config.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/rituals.h"
#include "host/ritualstrikes.h"
#include "tests/dicepick.h"
#include "tests/fixture.h"
#include "tests/hostgame.h"
#include "tests/unitrules.h"

namespace {

constexpr int32_t target = 7;  // nation 1's province, apart from the ring
constexpr int32_t windride = 124, mindhuntspell = 123, vengeancespell = 125;
constexpr int32_t manifestspell = 79, earthattack = 80, palehunter = 577, nightmarespell = 750;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The report on commander c and the texts nation k was sent.
std::string reporton(int32_t c) {
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].kind != msg_free && msg[m].recipient == unit[com[c].unr].owner && msg[m].mvalue == uint32_t(c) &&
        has(msg[m].text, " has cast "))
      return msg[m].text;
  return "";
}
std::vector<int32_t> sentto(int32_t k) {
  std::vector<int32_t> out;
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].kind != msg_free && msg[m].kind != msg_other && msg[m].recipient == k) out.push_back(m);
  return out;
}

class Hunts : public UnitRules {
 protected:
  int32_t caster = -1, plain = t_mon, castertype = t_mon + 1;

  void SetUp() override {
    UnitRules::SetUp();
    mktype(plain);
    mktype(castertype);
    caster = fx_com("Ilona", castertype, 1, 0);
    com[caster].paths[path_astral] = 4;
    fx_land(target, "Hollow Marsh", 1);
    clearmsgs();
    dbglevel = 1;
    remove("log.txt");
  }
  void TearDown() override {
    dbglevel = 0;
    UnitRules::TearDown();
  }
  std::string cast(int32_t s) const {
    com[caster].hosta3 = target;
    castlabspell(caster, s, 0);
    return reporton(caster);
  }
};

// One commander of any nation: marked, it is taken at once; unmarked,
// rnd(100) below 50 spares it, and after that it is only drawn again until
// ten draws are remembered. An empty land draws nothing.
TEST_F(Hunts, TheManifestationTakesALoneCommanderOrGivesUpAfterTenDraws) {
  const int32_t c = fx_com("Bran", plain, target, 1);
  struct {
    uint32_t aff;
    int32_t die;  // -1: no die for a marked one
    int32_t want, draws;
  } rows[] = {
      {0, 50, c, 2},
      {0, 49, -1, 11},
      {ua_horrormark, -1, c, 1},
  };
  for (const auto& r : rows) {
    unit[com[c].unr].aff = r.aff;
    rndstate start{};
    ASSERT_TRUE(pickdice([&] {
      start = getrndstate();
      rnd(1);
      return r.die < 0 || rnd(100) == r.die;
    }));
    EXPECT_EQ(manifestvictim(target), r.want) << r.die;
    rndstate after = getrndstate();
    setrndstate(start);
    rndskip(r.draws);
    EXPECT_EQ(getrndstate().index, after.index) << r.die;
    EXPECT_EQ(getrndstate().shift, after.shift) << r.die;
  }
  EXPECT_NE(fx_readlog().find("*** Warning: manifestvictim: no victim in land 7 after 10 draws"), std::string::npos);
  unit[com[c].unr].lnr = 2;
  const rndstate before = getrndstate();
  EXPECT_EQ(manifestvictim(target), -1);
  EXPECT_EQ(getrndstate().index, before.index);
}

// On land an aquatic horror is drawn again; at sea only an aquatic or
// amphibian one serves, and without one the draws end at their bound.
TEST_F(Hunts, DreamHorrorsFitTheLandAndTheSeaOrNoneIsSent) {
  for (int32_t h : dreamhorrors) monster[h].flags &= ~(mf_aquatic | mf_amphibian);
  for (int32_t h : dreamhorrors) monster[h].flags |= mf_aquatic;
  monster[dreamhorrors[5]].flags &= ~mf_aquatic;
  EXPECT_EQ(dreamhorror(target), dreamhorrors[5]);
  landgeo[target].terrain |= ter_sea;
  for (int32_t h : dreamhorrors) monster[h].flags &= ~(mf_aquatic | mf_amphibian);
  EXPECT_EQ(dreamhorror(target), -1);
  EXPECT_NE(fx_readlog().find("*** Warning: dreamhorror: no dream horror fits land 7 after 1000 draws"),
            std::string::npos);
  monster[dreamhorrors[19]].flags |= mf_amphibian;
  EXPECT_EQ(dreamhorror(target), dreamhorrors[19]);
}

// The whirlwind cannot lift an ethereal, heavy or earth-rooted commander;
// any other, of the caster's own nation too, is carried to the caster.
TEST_F(Hunts, TheWhirlwindRefusesTheEtherealTheHeavyAndTheRootedAndCarriesTheRest) {
  struct {
    const char* what;
    uint32_t ben, flags;
    int32_t size, earth, die, owner;
    const char* text;  // nullptr: carried off
  } rows[] = {
      {"ethereal blessing", ub_ethereal, 0, 2, 0, -1, 1, "could not get any hold on the ethereal commander."},
      {"ethereal type", 0, mf_ethereal, 2, 0, -1, 1, "could not get any hold on the ethereal commander."},
      {"size 5", 0, 0, 5, 0, -1, 1, "But the shear weight of Bran stopped the whirlwind from lifting him away."},
      {"size 4, die 49", 0, 0, 4, 0, 49, 1, "But the shear weight of Bran stopped"},
      {"earth 4", 0, 0, 2, 4, -1, 1, "But Bran's connection to earth below made it impossible for the whirlwind"},
      {"size 4, die 50", 0, 0, 4, 0, 50, 1, nullptr},
      {"own nation", 0, 0, 2, 3, -1, 0, nullptr},
  };
  for (const auto& r : rows) {
    clearmsgs();
    monster[plain].flags = r.flags;
    monster[plain].size = static_cast<int16_t>(r.size);
    const int32_t v = fx_com("Bran", plain, target, r.owner);
    const int32_t vu = com[v].unr;
    unit[vu].ben = r.ben;
    com[v].paths[path_earth] = static_cast<int8_t>(r.earth);
    com[v].ordercode = oc_sneak;
    ASSERT_TRUE(pickdice([&] {
      rnd(1);
      return r.die < 0 || rnd(100) == r.die;
    }));
    cast(windride);
    const std::vector<int32_t> t = sentto(r.owner);
    ASSERT_FALSE(t.empty()) << r.what;
    const msg_t& m = msg[t.back()];
    if (r.text) {
      EXPECT_TRUE(has(m.text, r.text)) << r.what << ": " << m.text;
      EXPECT_EQ(m.kind, msg_com) << r.what;
      EXPECT_EQ(unit[vu].lnr, target) << r.what;
    } else {
      EXPECT_EQ(std::string(m.text),
                "Suddenly a whirlwind appeared out of the sky and snatched Bran away. The commander and anyone who "
                "were standing too close to him was transported to Ashford (1).")
          << r.what;
      EXPECT_EQ(m.kind, msg_land) << r.what;
      EXPECT_EQ(unit[vu].lnr, 1) << r.what;
      EXPECT_EQ(com[v].ordercode, 0) << r.what;
    }
    unit[vu].lnr = 3;  // out of the next row's way
  }
  clearmsgs();
  com[caster].hosta3 = 1;  // its own province: nothing
  castlabspell(caster, windride, 0);
  EXPECT_EQ(std::string(msg[0].text), "Ilona has cast Wind Ride.\n\n");
  EXPECT_EQ(highestmsg, 0);
}

// The mental attack: it needs a victim and one of the two mind spells;
// a mindless victim feels nothing; "Soul Slay" kills and the victim's
// message then points at no commander.
TEST_F(Hunts, AMindHuntNeedsItsSpellsAndSoulSlayKills) {
  EXPECT_TRUE(has(cast(mindhuntspell), "\n\nNo enemy commander was found in this province."));
  const int32_t v = fx_com("Bran", plain, target, 1);
  const int32_t vu = com[v].unr;
  clearmsgs();
  EXPECT_TRUE(has(cast(mindhuntspell), "\n\nAn enemy commander was found, but Ilona has no mental attack spell."));
  EXPECT_TRUE(sentto(1).empty());

  addtospellbook_byname("Soul Slay", 0);
  clearmsgs();
  monster[plain].mor = mor_mindless;
  EXPECT_TRUE(has(cast(mindhuntspell), "An enemy commander was mentally attacked, but there was no effect at all."));
  monster[plain].mor = 10;
  clearmsgs();
  monster[plain].mr = 60;  // the contest is lost
  EXPECT_TRUE(has(cast(mindhuntspell),
                  "\n\nAn enemy commander called Bran was mentally attacked, but Bran managed to resist the spell."));
  ASSERT_EQ(sentto(1).size(), 1u);
  EXPECT_EQ(std::string(msg[sentto(1)[0]].text),
            "Bran was mentally attacked by an enemy mage, but Bran managed to resist the attack.");
  EXPECT_EQ(unit[vu].hp, 20);
  monster[plain].mr = 10;
  clearmsgs();
  com[caster].paths[path_astral] = 30;  // the contest is won
  const std::string r = cast(mindhuntspell);
  EXPECT_TRUE(has(r, "\n\nThe mental attack on Bran was successful.\n\nBran was killed by the attack.")) << r;
  EXPECT_LT(unit[vu].hp, 1);
  const std::vector<int32_t> t = sentto(1);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(std::string(msg[t[0]].text),
            "Bran was mentally attacked by an enemy mage.\n\nBran was killed by the attack.");
  EXPECT_EQ(msg[t[0]].kind, msg_plain);
}

// An enemy astral mage in the target finds the hunter's cord: nothing more.
TEST_F(Hunts, AMindHuntWhoseCordIsCutGoesNoFurther) {
  addtospellbook_byname("Mind Burn", 0);
  const int32_t v = fx_com("Bran", plain, target, 1);
  com[v].paths[path_astral] = 9;
  const std::string r = cast(mindhuntspell);
  EXPECT_TRUE(has(r, "A hostile mage discovered Ilona's astral cord and severed it.")) << r;
  EXPECT_FALSE(has(r, "mental attack")) << r;
  EXPECT_TRUE(unit[com[caster].unr].aff & ua_feeble);
  EXPECT_EQ(unit[com[v].unr].hp, 20);
}

// The vengeance of the dead passes over commanders without kills.
TEST_F(Hunts, TheVengeanceOfTheDeadNeedsAKiller) {
  const int32_t v = fx_com("Bran", plain, target, 1);
  com[v].kills = 0;
  EXPECT_TRUE(has(cast(vengeancespell), "\n\nNo suitable target was found for this spell."));
  unit[com[v].unr].type = -5;
  EXPECT_EQ(fx_fatalmessage([&] { cast(vengeancespell); }), "nghtmr: bad mnr");
}

// Special battles in land 0 of a hosted world: battle maps and replays.
class HuntBattles : public HostGameTest {
 protected:
  tableguard<spell_t, maxspells> spells{spell};
  tableguard<landgeo_t, maxlands> geo{landgeo};  // the world file leaves the map as it is
  int32_t caster = -1;
  static constexpr int32_t victimland = 4;

  void SetUp() override {
    HostGameTest::SetUp();
    mkdir(path("data").c_str(), 0700);
    ASSERT_GT(writebattlemaps(path("data").c_str()), 0);
  }
  // A fresh world: nation 1's astral mage at home, the only commander of
  // nation 0 in the victim's land, both nations keeping replays.
  int32_t freshworld() {
    loadworld();
    landgeo[victimland].terrain &= ~ter_sea;  // the dream horrors are land beings
    kingdom[0].controller = kingdom[1].controller = ctl_human;
    for (int32_t x = 0; x <= highestcom; x++)
      if (com[x].unr >= 0 && unit[com[x].unr].lnr == victimland) unit[com[x].unr].lnr = 1;
    caster = newcom(34, 1);
    unit[com[caster].unr].lnr = 2;
    com[caster].paths[path_astral] = 30;  // wins the contests
    const int32_t v = newcom(34, 0);
    unit[com[v].unr].lnr = victimland;
    clearmsgs();
    setrndclock(7);
    seedrnd(7);
    return v;
  }
  static int32_t inlandzero() {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].lnr == 0;
    return n;
  }
  static int32_t replays(int32_t k) {
    int32_t n = 0;
    for (int32_t i = 0; i < 20; i++) {
      const std::string f = std::string(temppath) + "/" + std::to_string(k) + "_" + std::to_string(i) + ".vcr";
      FILE* probe = fopen(f.c_str(), "rb");
      if (probe) fclose(probe);
      n += probe != nullptr;
    }
    return n;
  }
  static std::vector<int32_t> battlereports(int32_t k) {
    std::vector<int32_t> out;
    for (int32_t m : sentto(k))
      if (msg[m].kind == msg_battle) out.push_back(m);
    return out;
  }
};

// Each special battle empties land 0 again; the victim's nation and the
// caster's hold battle reports of one battle, and the caster's nation its
// replay. A victim with 30 kills faces 30 Dead Ones.
TEST_F(HuntBattles, EverySpecialBattleLeavesLandZeroEmptyAndBothSidesItsReport) {
  spell[nightmarespell] = spell[vengeancespell];
  spell[nightmarespell].name = "Test Nightmare";
  spell[nightmarespell].effect = ritualfirst + fam_nightmare;
  struct {
    int32_t s;
    const char* victimtext;
    const char* reporttext;
  } rows[] = {
      {manifestspell, "Suddenly a huge Ashen Angel appeared out of nowhere and attacked ",
       "The Ashen Angel found a suitable victim in "},
      {earthattack, "Suddenly a huge Earth Elemental appeared out of nowhere and attacked ", ""},
      {palehunter, "Suddenly a huge Wight appeared out of nowhere and attacked ",
       "The Wight found a suitable victim in "},
      {nightmarespell, " in a magic nightmare that was projected onto ",
       " was successfully attacked by one of his dream horrors, a "},
      {vengeancespell, " was attacked in a magic nightmare. The attackers were the souls of everyone that ",
       " was successfully targeted by the spell."},
  };
  for (const auto& r : rows) {
    const int32_t v = freshworld();
    unit[com[v].unr].aff |= ua_horrormark;  // the manifestation takes it at once
    com[v].kills = 30;
    com[caster].hosta3 = victimland;
    const int32_t before = replays(1);
    castlabspell(caster, r.s, 0);
    EXPECT_EQ(inlandzero(), 0) << r.s;
    const std::vector<int32_t> mine = battlereports(1), theirs = battlereports(0);
    ASSERT_EQ(mine.size(), 1u) << r.s;
    ASSERT_EQ(theirs.size(), 1u) << r.s;
    EXPECT_TRUE(has(msg[mine[0]].text, r.reporttext)) << msg[mine[0]].text;
    EXPECT_TRUE(has(msg[theirs[0]].text, r.victimtext)) << msg[theirs[0]].text;
    EXPECT_GT(static_cast<int32_t>(msg[mine[0]].mvalue), 0) << r.s;
    EXPECT_EQ(msg[mine[0]].mvalue, msg[theirs[0]].mvalue) << r.s;
    EXPECT_EQ(replays(1), before + 1) << r.s;
    if (r.s == vengeancespell) {
      int32_t dead = 0;
      for (int32_t u = 0; u <= highestunit; u++) dead += unit[u].type == 547;
      EXPECT_EQ(dead, 30);
    }
  }
}

// A manifestation that finds nobody turns on its summoner at home: one
// report, a battle report, for the caster's nation.
TEST_F(HuntBattles, AManifestationWithoutAVictimAttacksItsSummoner) {
  freshworld();
  com[caster].hosta3 = 5;  // nobody there
  castlabspell(caster, manifestspell, 0);
  EXPECT_EQ(inlandzero(), 0);
  const std::vector<int32_t> mine = battlereports(1);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_TRUE(has(msg[mine[0]].text, "The Ashen Angel manifestation didn't find any suitable victim in Thornhold and "
                                     "decided to attack its summoner."))
      << msg[mine[0]].text;
  EXPECT_TRUE(battlereports(0).empty());
}

}  // namespace
