// The computer player's building, magic and religion passes: what each task
// pays and what cancelling it gives back, the values that choose the tasks,
// and the log lines.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "battle/strength.h"
#include "core/combat.h"
#include "core/general.h"
#include "core/province.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/aibuild.h"
#include "host/orders.h"
#include "tests/unitrules.h"

namespace {

// The fixture's ring: nation 0 holds 1 (its capital, with fort and lab), 4
// and 5; 4's neighbours are 3 (nation 2's) and 5, 5's are 4 and 6 (the
// independents', hostile).
constexpr int32_t quiet4 = 4, border5 = 5;

class AiBuild : public UnitRules {
 protected:
  void SetUp() override {
    UnitRules::SetUp();
    for (int32_t u = 0; u <= highestunit; u++) unit[u].hp = 0;
    for (int32_t& g : aigood) g = 0;
    mktype(t_mon);
    for (int32_t k = 0; k < maxplayers; k++) {
      kingdom[k].gold = 1000;
      kingdom[k].homefort = 1;
      kingdom[k].prophet = -1;
    }
  }
  void TearDown() override {
    dbglevel = 0;
    UnitRules::TearDown();
  }
  // A commander of owner in lnr, which owner owns and holds, with path
  // levels {path, level}...
  int32_t mage(int32_t owner, int32_t lnr, std::initializer_list<std::pair<int32_t, int32_t>> paths) {
    land[lnr].owner = land[lnr].fortholder = static_cast<int8_t>(owner);
    const int32_t c = mkcom(t_mon, lnr, owner);
    for (const auto& [p, l] : paths) com[c].paths[p] = static_cast<int8_t>(l);
    return c;
  }
};

// Every payment is what rho gives back: labs, temples, forging (both gem
// paths) and empowerment, each for the nations with their own prices.
TEST_F(AiBuild, EveryPaymentIsWhatCancellingRefunds) {
  struct row {
    const char* what;
    int32_t knr;
    void (*pass)(int32_t);
    int32_t code, gold;
  };
  const row rows[] = {
      {"lab", 0, ai_buildlab, oc_buildlab, 200},       {"lab nation 6", 6, ai_buildlab, oc_buildlab, 100},
      {"temple", 0, ai_buildtemple, oc_buildtemple, 200}, {"temple nation 3", 3, ai_buildtemple, oc_buildtemple, 100},
      {"temple nation 10", 10, ai_buildtemple, oc_buildtemple, 100},
  };
  dbglevel = 2;
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const int32_t c = mage(r.knr, quiet4, {{path_fire, 1}, {path_holy, 1}});
    land[quiet4].fort = 1;
    land[quiet4].lab = land[quiet4].temple = 0;
    land[quiet4].defence = 5;
    kingdom[r.knr].gold = 1000;
    aigood[c] = 0;
    r.pass(r.knr);
    EXPECT_EQ(com[c].ordercode, r.code);
    EXPECT_EQ(com[c].hosta1, 1) << "the home fort type";
    EXPECT_EQ(orderok(c, com[c].ordercode, com[c].hosta1, com[c].hosta2, com[c].hosta3), 1);
    EXPECT_EQ(kingdom[r.knr].gold, 1000 - r.gold);
    EXPECT_EQ(r.code == oc_buildlab ? ai_labcost(r.knr) : ai_templecost(r.knr), r.gold);
    ASSERT_EQ(rho(c), 1);
    EXPECT_EQ(kingdom[r.knr].gold, 1000);
    unit[com[c].unr].hp = 0;
  }
  const std::string log = fx_readlog();
  EXPECT_NE(log.find("Tester building lab (good 100)\n"), std::string::npos);
  EXPECT_NE(log.find("Tester building tmpl (good 250)\n"), std::string::npos);
}

// Forging pays both gem costs canforge found into the order's arguments;
// empowering a level-3 caster from 160 gems is worth 320 and pays 60 at
// once. Cancelling gives every gem back.
TEST_F(AiBuild, ForgeAndEmpowerPayTheirGemsBack) {
  item_t& it = mkitem(1, itype_misc);
  it.constlevel = 4;  // never refused by the level die
  it.mainpath = path_fire;
  it.mainlevel = 1;
  it.secpath = path_earth;
  it.seclevel = 1;
  item[2].constlevel = itemendlevel;
  research[0].rlevel[3] = 8;
  land[1].lab = 1;
  itemsinplay[1] = 0;
  for (int16_t& t : kingdom[0].treasury) t = -1;
  int32_t forged = 0;
  for (int32_t seed = 1; seed <= 10 && !forged; seed++) {
    const int32_t c = mage(0, 1, {{path_fire, 1}, {path_earth, 1}});
    kingdom[0].kgems[path_fire] = kingdom[0].kgems[path_earth] = 100;
    seedrnd(seed);
    ai_forge(0);
    if (com[c].ordercode == oc_forge) {
      forged = 1;
      EXPECT_EQ(com[c].hosta1, 1);
      EXPECT_GT(com[c].hosta2, 0);
      EXPECT_GT(com[c].hosta3, 0);
      EXPECT_EQ(kingdom[0].kgems[path_fire], 100 - com[c].hosta2);
      EXPECT_EQ(kingdom[0].kgems[path_earth], 100 - com[c].hosta3);
      EXPECT_EQ(orderok(c, com[c].ordercode, com[c].hosta1, com[c].hosta2, com[c].hosta3), 1);
      ASSERT_EQ(rho(c), 1);
      EXPECT_EQ(kingdom[0].kgems[path_fire], 100);
      EXPECT_EQ(kingdom[0].kgems[path_earth], 100);
    }
    unit[com[c].unr].hp = 0;
  }
  EXPECT_EQ(forged, 1);

  const int32_t c = mage(0, 1, {{path_water, 3}});
  kingdom[0].kgems[path_water] = 160;
  ai_train(0);
  EXPECT_EQ(com[c].ordercode, oc_empower);
  EXPECT_EQ(com[c].hosta1, path_water);
  EXPECT_EQ(aigood[c], 320);
  EXPECT_EQ(kingdom[0].kgems[path_water], 100);
  ASSERT_EQ(rho(c), 1);
  EXPECT_EQ(kingdom[0].kgems[path_water], 160);
}

// A temple's value: 50 away from hostile castles, at the border 0 (no
// temple) unless the defence is 10 or more (3 x defence); a fort adds 200;
// without the gold or below defence 2 nothing is built.
TEST_F(AiBuild, TempleValueByBorderDefenceAndFort) {
  struct row {
    const char* what;
    int32_t lnr, defence, fort, gold, value;  // value 0: not built
  };
  const row rows[] = {
      {"quiet", quiet4, 2, 0, 1000, 50},       {"quiet, fort", quiet4, 2, 1, 1000, 250},
      {"border, defence 9", border5, 9, 0, 1000, 0}, {"border, defence 9, fort", border5, 9, 1, 1000, 200},
      {"border, defence 10", border5, 10, 0, 1000, 30}, {"quiet, defence 1", quiet4, 1, 1, 1000, 0},
      {"quiet, fort, 199 gold", quiet4, 2, 1, 199, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const int32_t c = mage(0, r.lnr, {{path_holy, 1}});
    land[r.lnr].defence = static_cast<int8_t>(r.defence);
    land[r.lnr].fort = static_cast<int8_t>(r.fort);
    land[r.lnr].temple = 0;
    kingdom[0].gold = r.gold;
    ai_buildtemple(0);
    EXPECT_EQ(com[c].ordercode, r.value ? oc_buildtemple : oc_defend);
    EXPECT_EQ(aigood[c], r.value);
    unit[com[c].unr].hp = 0;
  }
}

// A lab needs a fort, no lab and no other builder there; the second mage in
// the land waits.
TEST_F(AiBuild, OneLabBuilderPerLand) {
  const int32_t a = mage(0, quiet4, {{path_air, 1}}), b = mage(0, quiet4, {{path_air, 2}});
  land[quiet4].fort = 0;
  ai_buildlab(0);
  EXPECT_EQ(com[a].ordercode, oc_defend) << "no fort";
  land[quiet4].fort = 1;
  ai_buildlab(0);
  EXPECT_EQ(com[a].ordercode, oc_buildlab);
  EXPECT_EQ(com[b].ordercode, oc_defend);
  EXPECT_EQ(nbrlandorder(quiet4, oc_buildlab), 1);
  EXPECT_EQ(kingdom[0].gold, 800);
}

// The prophet is the best looked-at candidate scoring 36 or more; with
// every candidate below, nobody this turn.
TEST_F(AiBuild, ProphetNeedsAScoreOf36) {
  const int32_t c = mage(0, quiet4, {{path_holy, 2}});
  const int32_t s = unitstr(com[c].unr) - 20;
  ASSERT_LT(s, 36) << "a plain type with holy 2";
  for (int32_t seed = 1; seed <= 5; seed++) {
    seedrnd(seed);
    ai_prophet(0);
    EXPECT_EQ(com[c].ordercode, oc_defend);
  }
  com[c].paths[path_holy] = 4;
  dbglevel = 1;
  const int32_t before = static_cast<int32_t>(fx_readlog().size());
  for (int32_t seed = 1; seed <= 10 && com[c].ordercode != oc_prophet; seed++) {
    seedrnd(seed);
    ai_prophet(0);
  }
  EXPECT_EQ(com[c].ordercode, oc_prophet);
  EXPECT_EQ(aigood[c], 350);
  EXPECT_NE(fx_readlog().find("Tester becoming prophet (good 350)\n", before), std::string::npos);
  kingdom[0].prophet = static_cast<int16_t>(c);
  rho(c);
  aigood[c] = 0;
  ai_prophet(0);
  EXPECT_EQ(com[c].ordercode, oc_defend) << "the nation has its prophet";
}

// The prophet's score: holy 4 +50, 3 +20, 2 -20; a type that cannot lead
// -40; nation 8 counts unholy 4 +50 and unholy below 3 -50.
TEST_F(AiBuild, ProphetScoreByPriesthood) {
  struct row {
    const char* what;
    int32_t knr, holy, unholy;
    bool noleader;
    int32_t bonus;
  };
  const row rows[] = {
      {"holy 4", 0, 4, 0, false, 50},          {"holy 3", 0, 3, 0, false, 20},
      {"holy 4, no leader", 0, 4, 0, true, 10}, {"nation 8, unholy 4", 8, 4, 4, false, 100},
      {"nation 8, unholy 3", 8, 4, 3, false, 50}, {"nation 8, unholy 0", 8, 4, 0, false, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const int32_t c = mage(r.knr, quiet4, {{path_holy, r.holy}, {path_unholy, r.unholy}});
    monster[t_mon].flags2 = r.noleader ? mf2_noleader : 0;
    const int32_t base = unitstr(com[c].unr);
    ASSERT_LT(base, 36);
    ASSERT_GE(base + 50, 36);
    for (int32_t seed = 1; seed <= 10 && com[c].ordercode != oc_prophet; seed++) {
      seedrnd(seed);
      ai_prophet(r.knr);
    }
    EXPECT_EQ(com[c].ordercode == oc_prophet, base + r.bonus >= 36);
    unit[com[c].unr].hp = 0;
    monster[t_mon].flags2 = 0;
  }
}

// Reanimation orders without dice: nation 10's own (never at sea),
// soulless on a heap of corpses (twice the value), on a few corpses, and
// ghouls from the population.
TEST_F(AiBuild, ReanimationByNationLevelAndCorpses) {
  struct row {
    const char* what;
    int32_t knr, unholy, sea, corpses, pop, code, value;  // code -1: none
  };
  const row rows[] = {
      {"nation 10", 10, 2, 0, 0, 0, oc_reanimate, 30},
      {"nation 10 at sea", 10, 2, 1, 60, 10, -1, 0},
      {"a heap of corpses", 1, 2, 0, 50, 0, oc_reanimsoulless, 50},
      {"a few corpses", 1, 2, 0, 5, 0, oc_reanimsoulless, 25},
      {"corpses at sea", 1, 2, 1, 60, 6, oc_reanimghouls, 25},
      {"ghouls", 1, 1, 0, 4, 6, oc_reanimghouls, 20},
      {"nothing to raise", 1, 1, 0, 4, 5, -1, 0},
  };
  dbglevel = 2;
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const int32_t c = mage(r.knr, quiet4, {{path_unholy, r.unholy}});
    if (r.sea) landgeo[quiet4].terrain |= ter_sea;
    else landgeo[quiet4].terrain &= ~ter_sea;
    land[quiet4].corpses = static_cast<int16_t>(r.corpses / 2);
    land[quiet4].corpses2 = static_cast<int16_t>(r.corpses - r.corpses / 2);
    land[quiet4].population = static_cast<uint16_t>(r.pop);
    ai_reanimate(r.knr);
    EXPECT_EQ(com[c].ordercode, r.code < 0 ? oc_defend : r.code);
    EXPECT_EQ(aigood[c], r.value);
    unit[com[c].unr].hp = 0;
  }
  EXPECT_NE(fx_readlog().find("Tester reanimating 27 (good 30)\n"), std::string::npos);
}

// All schools at level 9: no draw qualifies and the shares stay. One open
// school takes the whole share once the wanted level has fallen to it.
// Blood Magic is drawn only by nations 0 and 14 (and by all once the
// counter is low), nation 0 favouring it while it has none.
TEST_F(AiBuild, ResearchSharesGoToOneOpenSchool) {
  research_t& r = research[1];
  for (int32_t s = 0; s < 7; s++) r.rlevel[s] = 9;
  r.rshare[0] = 30;
  r.rshare[4] = 70;
  const research_t before = r;
  ai_researchshares(1);
  EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);

  r.rlevel[2] = 4;
  ai_researchshares(1);
  for (int32_t s = 0; s < researchschools; s++) EXPECT_EQ(r.rshare[s], s == 2 ? 100 : 0) << s;

  int32_t blood[2] = {};
  for (int32_t seed = 1; seed <= 200; seed++)
    for (int32_t k = 0; k < 2; k++) {
      research[k] = research_t{};
      seedrnd(seed);
      ai_researchshares(k);
      blood[k] += research[k].rshare[6] == 100;
    }
  EXPECT_EQ(blood[1], 0);
  EXPECT_GT(blood[0], 80);
  EXPECT_LT(blood[0], 150);
}

// Empowerment logs its two best casters and trains the weaker first; a
// feeble-minded caster is no candidate.
TEST_F(AiBuild, TrainingLogsItsCandidates) {
  const int32_t a = mage(0, 1, {{path_nature, 2}}), b = mage(0, 1, {{path_nature, 5}});
  land[1].lab = 1;
  kingdom[0].kgems[path_nature] = 150;
  dbglevel = 2;
  ai_train(0);
  EXPECT_NE(fx_readlog().find("maybe train " + std::to_string(b) + " or " + std::to_string(a) + " (good 300)\n"),
            std::string::npos);
  EXPECT_EQ(com[a].ordercode, oc_empower) << "the weaker one first";
  EXPECT_EQ(kingdom[0].kgems[path_nature], 105);
  EXPECT_EQ(ai_bestcaster(0, path_nature, -1), b);
  unit[com[b].unr].aff |= ua_feeble;
  EXPECT_EQ(ai_bestcaster(0, path_nature, a), -1);
}


// Sites, forging and the priests' tasks on test rows of the site and item
// tables.
class AiBuildSites : public AiBuild {
 protected:
  tableguard<site_t, maxsites> sites{site};
  // Site row r of path fire: search level, first feature kind and value.
  static void mksite(int32_t r, int32_t level, int32_t kind, int32_t value) {
    site[r] = site_t{};
    site[r].name = "Test Site";
    site[r].path = path_fire;
    site[r].level = static_cast<int16_t>(level);
    site[r].featk[0] = static_cast<int16_t>(kind);
    site[r].featv[0] = value;
  }
  static void putsite(int32_t lnr, int32_t slot, int32_t r, int32_t known) {
    land[lnr].sites[slot] = static_cast<int16_t>(r);
    land[lnr].knownfeature[slot] = static_cast<uint8_t>(known);
  }
};

// A weak caster searches when some unknown site's level its path reaches;
// known sites and those beyond its level do not count, and one searcher
// per land is enough.
TEST_F(AiBuildSites, SearchNeedsAnUnknownSiteWithinReach) {
  mksite(1, 1, 0, 0);
  mksite(2, 3, 0, 0);
  const int32_t c = mage(0, quiet4, {{path_fire, 1}});
  ASSERT_LT(comstr(c), 50);
  putsite(quiet4, 0, 1, 1);
  putsite(quiet4, 1, 2, 0);
  for (int32_t seed = 1; seed <= 5; seed++) {
    seedrnd(seed);
    ai_search(0);
  }
  EXPECT_EQ(com[c].ordercode, oc_defend);
  putsite(quiet4, 2, 1, 0);
  const int32_t d = mage(0, quiet4, {{path_fire, 2}});
  for (int32_t seed = 1; seed <= 5 && com[c].ordercode != oc_search; seed++) {
    seedrnd(seed);
    ai_search(0);
  }
  EXPECT_EQ(com[c].ordercode, oc_search);
  EXPECT_EQ(aigood[c], 150);
  EXPECT_EQ(com[d].ordercode, oc_defend) << "one searcher per land";
}

// Entering a summoning site is worth the strength of what it summons; a
// commander keeping up a void summoning is worth 20 x (level + 5) per void
// feature, logged at level 1.
TEST_F(AiBuildSites, EnteringSitesByWhatTheyGive) {
  mksite(1, 0, 18, t_mon);
  mksite(3, 0, 57, 0);
  const int32_t c = mage(0, quiet4, {{path_fire, 1}});
  putsite(quiet4, 0, 1, 1);
  putsite(quiet4, 1, 3, 1);
  for (int32_t seed = 1; seed <= 5 && com[c].ordercode != oc_entersite; seed++) {
    seedrnd(seed);
    ai_entersite(0);
  }
  EXPECT_EQ(com[c].ordercode, oc_entersite);
  EXPECT_EQ(com[c].hosta1, 0);
  EXPECT_EQ(aigood[c], monsterstr(t_mon));
  unit[com[c].unr].hp = 0;

  const int32_t v = mage(0, quiet4, {{path_fire, 1}});
  unit_t& u = cu(v);
  u.abkind[0] = 206;
  u.abval[0] = 2;
  u.abkind[1] = 207;
  u.abval[1] = 1;
  dbglevel = 1;
  seedrnd(1);
  ai_entersite(0);
  EXPECT_EQ(com[v].ordercode, oc_entersite);
  EXPECT_EQ(com[v].hosta1, 1);
  EXPECT_GE(aigood[v], 140);
  EXPECT_NE(fx_readlog().find("Tester entersite (cont. voidsum) (good 140)\n"), std::string::npos);
}

// Forging draws rows 1 up to the last before the end record and never one
// the treasury already holds.
TEST_F(AiBuildSites, ForgingDrawsTheRowsTheTreasuryLacks) {
  for (int32_t i = 1; i <= 3; i++) {
    item_t& it = mkitem(i, itype_misc);
    it.constlevel = 4;
    it.mainpath = path_fire;
    it.mainlevel = 1;
    itemsinplay[i] = 0;
  }
  item[4].constlevel = itemendlevel;
  research[0].rlevel[3] = 8;
  for (int16_t& t : kingdom[0].treasury) t = -1;
  kingdom[0].treasury[0] = 1;
  kingdom[0].treasury[1] = 2;
  int32_t forged = 0;
  for (int32_t seed = 1; seed <= 20; seed++) {
    const int32_t c = mage(0, 1, {{path_fire, 1}});
    kingdom[0].kgems[path_fire] = 100;
    seedrnd(seed);
    ai_forge(0);
    if (com[c].ordercode == oc_forge) {
      forged++;
      EXPECT_EQ(com[c].hosta1, 3);
    }
    unit[com[c].unr].hp = 0;
  }
  EXPECT_GT(forged, 10);
  research[0].rlevel[3] = 1;
  const int32_t c = mage(0, 1, {{path_fire, 1}});
  ai_forge(0);
  EXPECT_EQ(com[c].ordercode, oc_defend) << "Construction below 2";
}

// Preaching at home (6, also in an owned land whose fort another holds) or
// abroad (43) where the Vyrlance is weaker than the priest; calling the dead god is worth 20 per priest level.
TEST_F(AiBuild, PreachingAndCallingTheGod) {
  const int32_t home = mage(0, quiet4, {{path_holy, 2}});
  const int32_t abroad = mage(1, border5, {{path_holy, 1}});
  land[border5].owner = land[border5].fortholder = 0;
  const int32_t besieged = mage(1, 6, {{path_holy, 1}});
  land[6].fortholder = 0;
  land[quiet4].vyrowner = 0;
  land[quiet4].vyrstrength = 2;
  ai_preach(0);
  ai_preach(1);
  EXPECT_EQ(com[home].ordercode, oc_defend) << "strong enough already";
  EXPECT_EQ(com[abroad].ordercode, oc_preachabroad);
  EXPECT_EQ(com[besieged].ordercode, oc_preach) << "owned, its fort another's";
  land[quiet4].vyrstrength = 1;
  ai_preach(0);
  EXPECT_EQ(com[home].ordercode, oc_preach);
  EXPECT_EQ(aigood[home], 7);

  com[home].paths[path_unholy] = 1;
  for (int32_t seed = 1; seed <= 5 && com[home].ordercode != oc_callgod; seed++) {
    seedrnd(seed);
    ai_callgod(0);
  }
  EXPECT_EQ(com[home].ordercode, oc_callgod);
  EXPECT_EQ(aigood[home], 60);
  unit[com[w.god[1]].unr].hp = 10;
  for (int32_t seed = 1; seed <= 5; seed++) {
    seedrnd(seed);
    ai_callgod(1);
  }
  EXPECT_EQ(com[abroad].ordercode, oc_preachabroad) << "nation 1's god lives";
}

// Blood hunts: nation 14 always, nation 0 once it has Blood Magic, others
// never; a lab, 501 people and unrest below 35 needed.
TEST_F(AiBuild, BloodHuntsByNationAndLand) {
  struct row {
    const char* what;
    int32_t knr, bloodlevel, pop, unrest;
    bool hunts;
  };
  const row rows[] = {
      {"nation 14", 14, 0, 501, 34, true},   {"nation 0 without Blood Magic", 0, 0, 501, 0, false},
      {"nation 0 with it", 0, 1, 501, 0, true}, {"nation 1", 1, 5, 900, 0, false},
      {"500 people", 14, 0, 500, 0, false},  {"unrest 35", 14, 0, 900, 35, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const int32_t c = mage(r.knr, quiet4, {{path_blood, 2}});
    land[quiet4].lab = 1;
    land[quiet4].population = static_cast<uint16_t>(r.pop);
    land[quiet4].unrest = static_cast<int16_t>(r.unrest);
    research[r.knr].rlevel[6] = static_cast<int16_t>(r.bloodlevel);
    seedrnd(1);
    ai_bloodhunt(r.knr);
    EXPECT_EQ(com[c].ordercode, r.hunts ? oc_bloodhunt : oc_defend);
    if (r.hunts) {
      EXPECT_GT(aigood[c], 10);
    }
    unit[com[c].unr].hp = 0;
  }
}

// A researcher in a lab carries the level bonus in its order, and the
// nation's research counts it.
TEST_F(AiBuild, ResearchCarriesTheLevelBonus) {
  const int32_t c = mage(0, 1, {{path_astral, 2}});
  land[1].lab = 1;
  airesearchbonus = 4;
  for (int32_t seed = 1; seed <= 5 && com[c].ordercode != oc_research; seed++) {
    seedrnd(seed);
    ai_research(0);
  }
  airesearchbonus = 0;
  EXPECT_EQ(com[c].ordercode, oc_research);
  EXPECT_EQ(com[c].hosta2, 4);
  EXPECT_GE(aigood[c], 6);
  EXPECT_EQ(researchpts(0, 7), getresearch(c, 0) + 4);
}

// A fort goes up in a land of the nation whose neighbours hold no fort and
// no hostile castle, or behind a lab and a temple; it pays what
// cancelling it gives back.
TEST_F(AiBuild, FortsOnlyInSafeLands) {
  resetgeneral();  // the income rules' settings
  const int32_t c = mage(0, quiet4, {});
  land[quiet4].fort = 0;
  land[quiet4].defence = 2;
  land[quiet4].population = 3000;
  land[quiet4].tax = 100;
  gameinfo.richness = 2;
  const int32_t v = getkinc(0) / 5;
  ASSERT_GT(v, 0);
  ai_buildfort(0);
  EXPECT_EQ(com[c].ordercode, oc_defend) << "land 3 has a fort";
  land[quiet4].lab = land[quiet4].temple = 1;
  ai_buildfort(0);
  EXPECT_EQ(com[c].ordercode, oc_buildfort);
  EXPECT_EQ(aigood[c], v);
  const int32_t cost = fort[1].buildtime * 150;
  EXPECT_EQ(kingdom[0].gold, 1000 - cost);
  ASSERT_EQ(rho(c), 1);
  EXPECT_EQ(kingdom[0].gold, 1000);
}

}  // namespace
