// Rituals: the casting test, the ritual phase's checks, gems and renewal,
// crafted orders, one cast's report and its chained spells.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/general.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/phases.h"
#include "host/rituals.h"
#include "tests/ritualsfixture.h"

namespace {

constexpr int32_t sphinxtype = 159;
constexpr int32_t summoning = 700, chained = 701, battlespell = 702, plainspell = 703;
constexpr int32_t sealand = 3;

class Rituals : public RitualWorldTest {
 protected:
  static constexpr int32_t summontype = plaintype;

  void SetUp() override {
    RitualWorldTest::SetUp();
    fx_type(sphinxtype, 0);
    landgeo[sealand].terrain = ter_sea;
    kingdom[0].kgems[path_fire] = 10;
    ritual(summoning, "Test Summoning", fam_summon, summontype, 2);
    ritual(chained, "Test Chained", fam_summon, summontype, 1);
    ritual(battlespell, "Test Far Army", fam_fararmy, summontype, 1);
    ritual(plainspell, "Test Bolt", 0, 5, 1);
    spell[plainspell].effect = 100;
  }

  // Spell row s as a fire ritual of family fam, cost 2 gems, fire level 2.
  static void ritual(int32_t s, const char* name, int32_t fam, int32_t damage, int32_t nreff) {
    spell[s] = spell_t{};
    spell[s].name = name;
    spell[s].path[0] = path_fire;
    spell[s].path[1] = -1;
    spell[s].pathlevel[0] = 2;
    spell[s].fatiguecost = 200;
    spell[s].effect = static_cast<int16_t>(ritualfirst + fam);
    spell[s].damage = damage;
    spell[s].nreff = static_cast<int16_t>(nreff);
  }
  void order(int32_t code, int32_t s, int32_t gems, int32_t target = 0) const {
    com[caster].ordercode = static_cast<int8_t>(code);
    com[caster].hosta1 = static_cast<int16_t>(s);
    com[caster].hosta2 = static_cast<int16_t>(gems);
    com[caster].hosta3 = static_cast<int16_t>(target);
  }
};

// Each answer of the casting test, from the first check that fails.
TEST_F(Rituals, CastTestAnswersInItsOrder) {
  struct row {
    const char* what;
    int32_t effect;
    uint32_t flags;
    int32_t lnr, type, immobile, firelevel, pathtwo, gems, want;
  };
  const row rows[] = {
      {"can cast", ritualfirst + fam_summon, 0, home, castertype, 0, 3, -1, 10, ccls_ok},
      {"battle spell", 100, 0, home, castertype, 0, 3, -1, 10, ccls_noritual},
      {"only under water, on land", ritualfirst + fam_summon, sf_onlyunderwater, home, castertype, 0, 3, -1,
       10, ccls_onlyunderwater},
      {"at sea, not under water", ritualfirst + fam_summon, 0, sealand, castertype, 0, 3, -1, 10,
       ccls_notunderwater},
      {"at sea, under water", ritualfirst + fam_summon, sf_underwater, sealand, castertype, 0, 3, -1, 10,
       ccls_ok},
      {"mobile traveller", ritualfirst + fam_astraltravel, 0, home, castertype, 0, 3, -1, 10, ccls_ok},
      {"immobile traveller", ritualfirst + fam_astraltravel, 0, home, castertype, 1, 3, -1, 10,
       ccls_immobile},
      {"immobile trapeze", ritualfirst + fam_cloudtrapeze, 0, home, castertype, 1, 3, -1, 10, ccls_immobile},
      {"immobile sphinx teleports", ritualfirst + fam_teleport, 0, home, sphinxtype, 1, 3, -1, 10,
       ccls_immobile},
      {"immobile other teleports", ritualfirst + fam_teleport, 0, home, castertype, 1, 3, -1, 10, ccls_ok},
      {"immobile before level", ritualfirst + fam_gateway, 0, home, castertype, 1, 0, -1, 0, ccls_immobile},
      {"first path low", ritualfirst + fam_summon, 0, home, castertype, 0, 1, -1, 10, ccls_lowlevel},
      {"second path low", ritualfirst + fam_summon, 0, home, castertype, 0, 3, path_water, 10, ccls_lowlevel},
      {"level before gems", ritualfirst + fam_summon, 0, home, castertype, 0, 1, -1, 0, ccls_lowlevel},
      {"one gem short", ritualfirst + fam_summon, 0, home, castertype, 0, 3, -1, 1, ccls_fewgems},
      {"exactly the cost", ritualfirst + fam_summon, 0, home, castertype, 0, 3, -1, 2, ccls_ok},
  };
  for (const row& r : rows) {
    ritual(summoning, "Test", r.effect - ritualfirst, summontype, 1);
    spell[summoning].effect = static_cast<int16_t>(r.effect);
    spell[summoning].flags = r.flags;
    spell[summoning].path[1] = static_cast<int8_t>(r.pathtwo);
    spell[summoning].pathlevel[1] = 1;
    monster[r.type].flags = r.immobile ? mf_immobile : 0;
    unit[com[caster].unr].type = static_cast<int16_t>(r.type);
    unit[com[caster].unr].lnr = static_cast<int16_t>(r.lnr);
    com[caster].paths[path_fire] = static_cast<int8_t>(r.firelevel);
    kingdom[0].kgems[path_fire] = static_cast<int16_t>(r.gems);
    EXPECT_EQ(ccls(caster, summoning), r.want) << r.what;
  }
}

TEST_F(Rituals, CastTestStopsOnABrokenCommander) {
  EXPECT_EQ(fx_fatalmessage([] { ccls(-1, summoning); }), "ccls: fel!");
  EXPECT_EQ(fx_fatalmessage([&] { ccls(caster, -1); }), "ccls: fel!");
  EXPECT_EQ(fx_fatalmessage([] { ccls(maxcoms - 1, summoning); }), "ccls: bad unr");
}

// An order of 0 gems casts whatever the caster's level; one with gems is
// refused to a caster below the spell's level and lapses.
TEST_F(Rituals, LevelTestOnlyWithGems) {
  com[caster].paths[path_fire] = 1;
  order(oc_cast, summoning, 0);
  host_c();
  EXPECT_EQ(units(summontype, home), 2);
  EXPECT_EQ(com[caster].ordercode, 0);

  for (int32_t code : {oc_cast, oc_castmonthly}) {
    order(code, summoning, 3);
    const int32_t before = highestmsg;
    host_c();
    EXPECT_EQ(units(summontype, home), 2) << code;
    EXPECT_EQ(highestmsg, before) << code;
    EXPECT_EQ(com[caster].ordercode, 0) << code;
    EXPECT_EQ(kingdom[0].kgems[path_fire], 10) << code;
  }
  EXPECT_EQ(count(log(), "  Ilona is too low level\n"), 2);
}

// A monthly order renews when the store holds exactly its gems (leaving
// none) and lapses with one fewer.
TEST_F(Rituals, MonthlyRenewalTakesTheOrdersGems) {
  struct row {
    int32_t store, code, left;
  };
  for (const row& r : {row{4, oc_castmonthly, 0}, row{3, 0, 3}, row{9, oc_castmonthly, 5}}) {
    order(oc_castmonthly, summoning, 4);
    kingdom[0].kgems[path_fire] = static_cast<int16_t>(r.store);
    host_c();
    EXPECT_EQ(com[caster].ordercode, r.code) << r.store;
    EXPECT_EQ(kingdom[0].kgems[path_fire], r.left) << r.store;
  }
  order(oc_cast, summoning, 4);
  host_c();
  EXPECT_EQ(com[caster].ordercode, 0);
  EXPECT_EQ(kingdom[0].kgems[path_fire], 5);
}

// A chain casts every link into the first link's report.
TEST_F(Rituals, ChainWritesOneReport) {
  spell[summoning].next = chained;
  order(oc_cast, summoning, 2);
  host_c();
  EXPECT_EQ(units(summontype, home), 3);
  ASSERT_EQ(highestmsg, 0);
  EXPECT_EQ(msg[0].kind, msg_com);
  EXPECT_EQ(msg[0].recipient, 0);
  EXPECT_STREQ(msg[0].text, "Ilona has cast Test Summoning.\n\n");
  const std::string text = log();
  EXPECT_NE(text.find("  com0(Ilona) is casting spell 700(Test Summoning) (a2=2, a3=0)\n"),
            std::string::npos);
  EXPECT_NE(text.find("Labspell: Ilona casts Test Summoning\n"), std::string::npos);
}

// A spell that chains itself stops after a bounded number of links.
TEST_F(Rituals, SelfChainStops) {
  spell[summoning].next = summoning;
  castlabspell(caster, summoning, 2);
  EXPECT_EQ(units(summontype, home), 2 * 50);
  EXPECT_EQ(count(log(), "*** Warning: castlabspell: Test Summoning chains more than 50 spells, stopping\n"),
            1);
  EXPECT_EQ(highestmsg, 0);
}

// A cast with gems -1 (an item's or a monster's) makes no report; a spell
// below the ritual effects does nothing.
TEST_F(Rituals, ItemCastWritesNoMessage) {
  EXPECT_EQ(castlabspell(caster, summoning, -1), 1);
  EXPECT_EQ(units(summontype, home), 2);
  EXPECT_EQ(highestmsg, -1);
  EXPECT_EQ(castlabspell(caster, plainspell, 5), 0);
  EXPECT_EQ(highestmsg, -1);
  EXPECT_EQ(fx_fatalmessage([&] { castlabspell(caster, 1000, 0); }), "castlabspell: bad spellnr");
  EXPECT_EQ(fx_fatalmessage([] { castlabspell(maxcoms, summoning, 0); }), "castlabspell: bad cnr");
  EXPECT_EQ(fx_fatalmessage([] { castlabspell(maxcoms - 1, summoning, 0); }), "castlabspell: bad unr");
}

// Scaled values grow with the caster's level in the first path.
TEST_F(Rituals, ScaledCountGrowsWithLevel) {
  spell[summoning].nreff = 1001;
  castlabspell(caster, summoning, -1);
  EXPECT_EQ(units(summontype, home), 1 + 3);
}

// Orders no screen gives (a spell outside the table, negative gems, a
// battle ritual aimed off the map) are dropped with a warning: nothing is
// cast, no gems come back and the host goes on.
TEST_F(Rituals, CraftedOrdersAreDroppedWithAWarning) {
  struct row {
    int32_t spell, gems, target;
    const char* why;
  };
  const row rows[] = {
      {maxspells, 2, 0, "spell outside the table"},
      {999, 2, 0, "spell outside the table"},
      {-3, 2, 0, "spell outside the table"},
      {summoning, -5, 0, "negative gems"},
      {battlespell, 2, 0, "battle target outside the map"},
      {battlespell, 2, 5, "battle target outside the map"},
      {battlespell, 2, -2, "battle target outside the map"},
  };
  for (const row& r : rows) {
    for (int32_t code : {oc_cast, oc_castmonthly}) {
      order(code, r.spell, r.gems, r.target);
      EXPECT_EQ(fx_fatalmessage([] { host_c(); }), "") << r.why;
      EXPECT_EQ(com[caster].ordercode, 0) << r.why;
      EXPECT_EQ(kingdom[0].kgems[path_fire], 10) << r.why;
    }
  }
  EXPECT_EQ(highestmsg, -1);
  EXPECT_EQ(units(summontype, home) + units(summontype, 4), 0);
  const std::string text = log();
  for (const row& r : rows)
    EXPECT_NE(text.find(std::string("*** Warning: host_c: com0 ritual order refused (") + r.why + ")\n"),
              std::string::npos);
}

// A caster outside the map loses its order without a cast or a line.
TEST_F(Rituals, CasterOffTheMapLosesItsOrder) {
  order(oc_castmonthly, summoning, 2);
  unit[com[caster].unr].lnr = lnr_away;
  host_c();
  EXPECT_EQ(com[caster].ordercode, 0);
  EXPECT_EQ(log().find("is casting spell"), std::string::npos);
}

// A coin flip picks the walking order: below 50 from the highest commander
// down. Two casters of one unique monster: the first to cast gets it.
TEST_F(Rituals, CoinFlipPicksWhoCastsFirst) {
  ritual(summoning, "Test Unique", fam_uniquemonster, summontype, 1);
  const int32_t second = fx_com("Osric", castertype, home, 0);
  com[second].paths[path_fire] = 3;
  for (int32_t seed = 1; seed <= 8; seed++) {
    clearmsgs();
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].type == summontype) unit[u].hp = 0;
    for (int32_t c : {caster, second}) {
      com[c].ordercode = oc_cast;
      com[c].hosta1 = summoning;
      com[c].hosta2 = 2;
    }
    seedrnd(seed * 11);
    const bool down = rndpeek(100) < 50;
    host_c();
    ASSERT_EQ(highestmsg, 1);
    const int32_t lucky = down ? second : caster;
    EXPECT_EQ(msg[0].mvalue, static_cast<uint32_t>(lucky)) << seed;
    EXPECT_EQ(std::string(msg[0].text).find("No one answered"), std::string::npos) << seed;
    EXPECT_NE(std::string(msg[1].text).find("No one answered the spell."), std::string::npos) << seed;
    EXPECT_EQ(units(summontype, home), 1);
  }
}

// The battle rituals of a turn queue their lands; each is fought until
// quiet, and the 101st is dropped with a warning naming it.
TEST_F(Rituals, SpellBattleQueueHoldsAHundred) {
  order(oc_cast, battlespell, 2, 2);
  for (int32_t i = 1; i <= 100; i++) {
    const int32_t c = fx_com("Mage", castertype, home, 0);
    com[c].paths[path_fire] = 3;
    com[c].ordercode = oc_cast;
    com[c].hosta1 = battlespell;
    com[c].hosta2 = 0;
    com[c].hosta3 = static_cast<int16_t>(i <= 50 ? 2 : 4);
  }
  host_c();
  const std::string text = log();
  EXPECT_EQ(units(summontype, 2) + units(summontype, 4), 2 * 101);  // each led by one of its kind
  EXPECT_EQ(count(text, "Resolve spell battle 2 0\n") + count(text, "Resolve spell battle 4 0\n"), 100);
  EXPECT_EQ(count(text, "*** Warning: host_c: spell battle queue full"), 1);
  EXPECT_EQ(highestmsg, 100);
}

}  // namespace

namespace {

// Effects 82..84 lie on the caster's own province through the cast's
// dispatch, whatever target the order names; 85 goes where the order says.
TEST_F(Rituals, OwnProvinceEnchantmentsIgnoreTheOrdersTarget) {
  constexpr int32_t enchnr = 64, gems = 5, extra = gems - 2;
  struct row {
    int32_t fam, target, lnr, turns;
    const char* line;
  };
  const row rows[] = {
      {fam_ownench, 0, home, 2 + extra, "  created land ench 0 Test Ench (might 6) (turnsleft 5)\n"},
      {fam_ownench, 4, home, 2 + extra, nullptr},
      {fam_ownench1, -7, home, 1, "  created qlandench 0 Test Ench (might 6) (turnsleft 1)\n"},
      {fam_ownench900, 999, home, 900, "  created plandench 0 Test Ench (might 6) (turnsleft 900)\n"},
      {fam_landench, 4, 4, 2 + extra, "  created land ench 0 Test Ench (might 6) (turnsleft 5)\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.fam * 1000 + r.target);
    for (ench_t& e : ench) e.espell = 0;
    highestench = -1;
    const size_t from = log().size();
    ritual(summoning, "Test Ench", r.fam, enchnr, 1);
    order(oc_cast, summoning, gems, r.target);
    castlabspell(caster, summoning, gems);
    const int32_t e = findench(enchnr, r.lnr, -1);
    ASSERT_GE(e, 0);
    EXPECT_EQ(ench[e].eturns, r.turns);
    EXPECT_EQ(ench[e].ecaster, com[caster].unr);
    EXPECT_EQ(ench[e].eextra, summoning);
    EXPECT_EQ(highestench, 0);  // nowhere else
    if (r.line) {
      EXPECT_NE(log().substr(from).find(r.line), std::string::npos);
    }
  }
}

}  // namespace
