// Rituals that strike a distant province: seeking arrows, storms and bolts
// under Perpetual Storm, plague, the forest's lure, shattered forts and
// curses queued for the random-events phase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/combat.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/events.h"
#include "host/host.h"
#include "host/phases.h"
#include "host/rituals.h"
#include "host/ritualstrikes.h"
#include "tests/dicepick.h"
#include "tests/fixture.h"
#include "tests/unitrules.h"

namespace {

constexpr int32_t target = 7;     // nation 1's province, apart from the ring
constexpr int32_t testspell = 750;
constexpr int32_t leprosy = 78, crumble = 76, blackdeath = 99;

class Strikes : public UnitRules {
 protected:
  int32_t caster = -1, soldier = t_mon, captain = t_mon + 1;

  void SetUp() override {
    UnitRules::SetUp();
    mktype(soldier).hp = 1000;
    mktype(captain);
    mktype(t_mon + 2);
    caster = fx_com("Ilona", t_mon + 2, 1, 0);
    com[caster].paths[path_fire] = 3;
    fx_land(target, "Hollow Marsh", 1);
    clearmsgs();
    dbglevel = 1;
    remove("log.txt");
  }
  void TearDown() override {
    dbglevel = 0;
    highestspellevent = -1;
    UnitRules::TearDown();
  }
  // Spell testspell as a fire ritual of family fam.
  static void strikespell(int32_t fam, int32_t dmg, int32_t nreff, uint32_t flags = 0) {
    spell_t& s = spell[testspell];
    s = spell_t{};
    s.name = "Test Strike";
    s.path[0] = path_fire;
    s.path[1] = -1;
    s.pathlevel[0] = 1;
    s.fatiguecost = 100;
    s.effect = static_cast<int16_t>(ritualfirst + fam);
    s.damage = dmg;
    s.nreff = static_cast<int16_t>(nreff);
    s.flags = flags;
  }
  // Casts spell s at the target: the caster's report.
  std::string cast(int32_t s = testspell, int32_t at = target) const {
    com[caster].hosta3 = static_cast<int16_t>(at);
    castlabspell(caster, s, 0);
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].kind == msg_com && msg[m].mvalue == static_cast<uint32_t>(caster)) return msg[m].text;
    return "";
  }
  // The texts nation k was sent, in order.
  static std::vector<std::string> told(int32_t k) {
    std::vector<std::string> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].kind != msg_free && msg[m].recipient == k) out.emplace_back(msg[m].text);
    return out;
  }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  static int32_t steps(const rndstate& from) {
    const rndstate now = getrndstate();
    setrndstate(from);
    for (int32_t n = 0; n < 100; n++) {
      const rndstate s = getrndstate();
      if (s.index == now.index && s.shift == now.shift && s.xorword == now.xorword) return n;
      rnd(2);
    }
    return -1;
  }
  static void perpetualstorm() { newench(ench_perpetualstorm, -1, -1, 10); }
};

// Under Perpetual Storm rnd(100) of 74 or less blows an arrow away: it flies
// one time in four, and only at a commander that is there.
TEST_F(Strikes, UnderTheStormAnArrowFliesOneTimeInFour) {
  strikespell(fam_arrow, 0, 1);
  perpetualstorm();
  const int32_t v = fx_com("Bran", captain, target, 1);
  struct {
    int32_t die;
    bool there;
    const char* text;
  } rows[] = {
      {74, true, "Mighty storms blew the arrow of course and it was not able to find any target."},
      {75, true, "The enchanted arrow found a suitable target and headed for the enemys heart."},
      {0, false, "Mighty storms blew the arrow of course and it was not able to find any target."},
      {99, false, "The enchanted arrow did not find any suitable target and plummeted uselessly to the ground."},
  };
  for (const auto& r : rows) {
    clearmsgs();
    unit[com[v].unr].lnr = static_cast<int16_t>(r.there ? target : 2);
    ASSERT_TRUE(pickdice([&] {
      if (r.there) rnd(1);
      return rnd(100) == r.die;
    }));
    EXPECT_EQ(cast(), std::string("Ilona has cast Test Strike.\n\n") + r.text) << r.die;
  }
}

// An arrow leaves the victim's afflictions as they were when it does no
// harm, and adds a chest wound when it wounds or kills.
TEST_F(Strikes, AnArrowWoundsOrKillsAndAHarmlessOneLeavesTheAfflictions) {
  struct {
    int32_t dmg, hp;
    uint32_t aff;
    int32_t kind;
    const char* text;
  } rows[] = {
      {0, 20, ua_diseased | ua_crippled, msg_com, "got away with only a scratch."},
      {40, 900, ua_diseased, msg_com, "survived the incident but got an ugly wound."},
      {900, 20, ua_diseased, msg_land, "died instantly."},
  };
  for (const auto& r : rows) {
    clearmsgs();
    strikespell(fam_arrow, r.dmg, 1);
    const int32_t v = fx_com("Bran", captain, target, 1);
    const int32_t vu = com[v].unr;
    unit[vu].hp = static_cast<int16_t>(r.hp);
    unit[vu].aff = r.aff;
    EXPECT_TRUE(has(cast(), "headed for the enemys heart."));
    const bool harmless = r.dmg == 0;
    EXPECT_EQ(unit[vu].aff, harmless ? r.aff : r.aff | ua_chestwound) << r.dmg;
    const std::vector<std::string> t = told(1);
    ASSERT_EQ(t.size(), 1u) << r.dmg;
    EXPECT_TRUE(has(t[0], r.text)) << t[0];
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == 1) {
        EXPECT_EQ(msg[m].kind, r.kind) << r.dmg;
      }
    unit[vu].lnr = 2;  // out of the next row's way
  }
  // An air shield turns the arrow for rnd(100) of 89 or less.
  strikespell(fam_arrow, 900, 1);
  for (int32_t die : {89, 90}) {
    clearmsgs();
    const int32_t vu = com[fx_com("Bran", captain, target, 1)].unr;
    unit[vu].ben = ub_airshield;
    ASSERT_TRUE(pickdice([&] {
      rnd(1);
      return rnd(100) == die;
    }));
    cast();
    const std::vector<std::string> t = told(1);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(has(t[0], "But Bran's magical missile protection knocked the arrow from its course and he got away "
                        "without a scratch."),
              die == 89)
        << t[0];
    EXPECT_EQ(unit[vu].hp > 0, die == 89);
    unit[vu].lnr = 2;
  }
}

// Storms and bolts are blown away for rnd(100) below 25 before any unit is
// drawn; from 25 they strike.
TEST_F(Strikes, StormsAndBoltsAreBlownAwayOneTimeInFour) {
  perpetualstorm();
  fx_unit(soldier, target, 1);
  for (int32_t fam : {fam_storm, fam_bolts})
    for (int32_t die : {24, 25}) {
      clearmsgs();
      strikespell(fam, 0, 1);
      ASSERT_TRUE(pickdice([&] { return rnd(100) == die; }));
      const std::string r = cast();
      EXPECT_EQ(has(r, "Mighty storms blew the Test Strike off target. The spell struck an empty location."), die < 25)
          << fam << " " << r;
    }
}

// Bolts at a nation with 4 units there: 7 bolts become 4, each at chance
// 25 (rnd(100) of 25 and more miss), a random unit drawn for each.
TEST_F(Strikes, SevenBoltsAtFourUnitsAreFourAtChanceTwentyFive) {
  strikespell(fam_bolts, 0, 7);
  for (int32_t i = 0; i < 4; i++) fx_unit(soldier, target, 1);
  rndstate start{};
  ASSERT_TRUE(pickdice([&] {
    start = getrndstate();
    for (int32_t i = 0; i < 4; i++) {
      rnd(4);
      const int32_t die = rnd(100);
      if (i == 0 ? die != 25 : die < 25) return false;
    }
    return true;
  }));
  start = getrndstate();
  EXPECT_EQ(cast(), "Ilona has cast Test Strike.\n\nThe spell struck the intended target properly, but there is "
                    "currently no way of knowing what damage it caused.");
  EXPECT_EQ(steps(start), 8) << "four units and four dice";
  EXPECT_TRUE(told(1).empty());

  clearmsgs();
  ASSERT_TRUE(pickdice([] {
    rnd(4);
    return rnd(100) == 24;
  }));
  fx_com("Spy", captain, target, 0);  // the caster's nation sees the army
  const std::string r = cast();
  EXPECT_TRUE(has(r, "The Test Strike hit an army in Hollow Marsh. ")) << r;
  EXPECT_TRUE(has(r, " units were hit but no one was killed.")) << r;
  const std::vector<std::string> t = told(1);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_TRUE(has(t[0], "A report from Hollow Marsh\n\nSuddenly a small number of flame bolts appeared out of "
                        "nowhere and struck the army located here.")) << t[0];
}

// A plague passes over units that have its affliction already and draws
// no die for them.
TEST_F(Strikes, PlagueOnAnAllDiseasedArmyStrikesAnEmptyLocation) {
  for (int32_t i = 0; i < 3; i++) unit[fx_unit(soldier, target, 1)].aff = ua_diseased;
  const rndstate before = getrndstate();
  EXPECT_EQ(cast(leprosy), "Ilona has cast Leprosy.\n\nThe was no suitable target for the Leprosy. The spell hit an "
                           "empty location.");
  EXPECT_EQ(steps(before), 0);
  EXPECT_TRUE(told(1).empty());

  clearmsgs();
  const int32_t healthy = fx_unit(soldier, target, 1);
  ASSERT_TRUE(pickdice([] { return rnd(100) == 49; }));
  const std::string r = cast(leprosy);
  EXPECT_TRUE(has(r, "The Leprosy hit an army in Hollow Marsh. ")) << r;
  const std::vector<std::string> t = told(1);
  ASSERT_EQ(t.size(), 1u);
  const std::string ill = (unit[healthy].aff & ua_diseased) ? "1" : "0";
  EXPECT_TRUE(has(t[0], "wasting cloud of disease appeared out of nowhere and struck the army located here. 1 units "
                        "were hit and of these " + ill + " units are now diseased")) << t[0];
}

// The lure needs a forest, and spares units that survive in forests.
TEST_F(Strikes, TheLureNeedsAForestAndSparesForestDwellers) {
  strikespell(fam_forestlure, 10, 5);
  monster[soldier].flags |= mf_forestsurvival;
  for (int32_t i = 0; i < 3; i++) fx_unit(soldier, target, 1);
  EXPECT_TRUE(has(cast(), "The spell wasn't targeted at a forest and had no effect."));
  clearmsgs();
  landgeo[target].terrain |= ter_forest;
  EXPECT_TRUE(has(cast(), "\n\nNo one was hit by the spell."));
  EXPECT_TRUE(told(1).empty());
}

// "Crumble" takes a fort's defence to 0 and hurts the garrison even when
// the defence is 0 already; no fort, no effect.
TEST_F(Strikes, CrumbleBreachesAFortAtZeroAndHurtsTheGarrison) {
  for (int32_t i = 0; i < 12; i++) fx_unit(soldier, target, 1);
  EXPECT_TRUE(has(cast(crumble), "The spell did not find a suitable target fortification and was ineffectual."));
  EXPECT_TRUE(told(1).empty());
  for (int32_t walls : {40, 0}) {
    clearmsgs();
    land[target].fort = 1;
    land[target].siegedef = static_cast<int16_t>(walls);
    EXPECT_TRUE(has(cast(crumble), "The fortification in this province was temporarily breached by the spell."));
    EXPECT_EQ(land[target].siegedef, 0);
    const std::vector<std::string> t = told(1);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_TRUE(has(t[0], "Suddenly the fortress in Hollow Marsh started to shatter")) << t[0];
    EXPECT_FALSE(has(t[0], " and 0 were wounded.")) << "twelve at even odds";
  }
  clearmsgs();
  strikespell(fam_shatter, 5, 1);
  land[target].siegedef = 1;
  EXPECT_TRUE(has(cast(), "The fortification was heavily damaged but the gate still holds."));
  EXPECT_EQ(land[target].siegedef, std::min<int32_t>(6, fort[1].def));
}

// Curses queue their event ids: the hundredth is queued, the next is not;
// the events phase runs "Black Death" (event row 0) on the target.
TEST_F(Strikes, CursesQueueUpToAHundredEventsAndBlackDeathRuns) {
  highestspellevent = 97;
  cast(blackdeath);
  EXPECT_EQ(highestspellevent, 98);
  strikespell(fam_curse, 7, 1);
  cast();
  ASSERT_EQ(highestspellevent, 99);
  EXPECT_EQ(spellevents[99].event, 7);
  EXPECT_EQ(spellevents[99].land, target);
  cast();
  EXPECT_EQ(highestspellevent, 99) << "the 101st is not queued";
  EXPECT_NE(fx_readlog().find("*** Warning: curseland:"), std::string::npos);

  highestspellevent = -1;
  clearmsgs();
  cast(blackdeath);
  ASSERT_EQ(highestspellevent, 0);
  EXPECT_EQ(spellevents[0].event, 1);
  EXPECT_EQ(spellevent(1), 0);
  EXPECT_EQ(fx_fatalmessage([] { luck(); }), "");
  bool reported = false;
  for (const std::string& t : told(1)) reported = reported || has(t, "The black death has come.");
  EXPECT_TRUE(reported);
}

}  // namespace
