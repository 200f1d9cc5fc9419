// The Vyrlance and site effects: the land effect kinds, those a site can
// never trigger, the holy strikes and their messages, the spawns with and
// without room in the unit table, the forest creatures; the Vyrlance
// effects phase's unrest, corpses and Death scale, and the site phase.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/combat.h"
#include "core/general.h"
#include "core/msg.h"
#include "core/rnd.h"
#include "host/phases.h"
#include "host/sitefx.h"
#include "tests/unitrules.h"

namespace {

constexpr int32_t t_theme = 5;
constexpr int32_t t_site = 400;

class SiteEffects : public UnitRules {
 protected:
  tableguard<specvyr_t, maxspecvyr> themes{specvyr};
  tableguard<nation_t, maxnations> nations{nation};
  tableguard<site_t, maxsites> sites{site};

  void SetUp() override {
    UnitRules::SetUp();
    resetgeneral();
    fx_nofeatures();
    gameinfo.richness = 1;
    mktype(t_mon);
  }
  // The units made from unit first on: their types, each checked to stand
  // alive in lnr for owner.
  static std::vector<int32_t> made(int32_t first, int32_t lnr, int32_t owner) {
    std::vector<int32_t> types;
    for (int32_t u = first; u <= highestunit; u++) {
      if (unit[u].hp < 1) continue;
      EXPECT_EQ(unit[u].lnr, lnr) << u;
      EXPECT_EQ(unit[u].owner, owner) << u;
      types.push_back(unit[u].type);
    }
    return types;
  }
  // The texts of nation k's messages in the store.
  static std::vector<std::string> texts(int32_t k) {
    std::vector<std::string> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == k && msg[m].kind != msg_free) out.push_back(msg[m].text);
    return out;
  }
  // Land 4 in nation 0's own Vyrlance of strength v, forested, with a
  // temple, a fort and corpses.
  static void godland(int16_t v) {
    land_t& l = land[4];
    l.vyrowner = 0;
    l.vyrstrength = v;
    l.temple = 1;
    l.fort = 1;
    l.corpses = 50;
    landgeo[4].terrain = ter_forest;
  }
};

TEST_F(SiteEffects, TheSimpleKinds) {
  for (int32_t i = 0; i < 3; i++) fx_unit(t_mon, 4, 1);
  auto units = [](uint32_t bit) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].lnr == 4 && unit[u].hp > 0 && (unit[u].aff & bit)) n++;
    return n;
  };
  land[4].unrest = 30;
  dofeat(-1, 4, lf_morale, 10);
  EXPECT_EQ(land[4].unrest, 20);
  dofeat(-1, 4, lf_morale, 50);
  EXPECT_EQ(land[4].unrest, 0);
  dofeat(-1, 4, lf_morale, -900);
  EXPECT_EQ(land[4].unrest, 500);
  const struct {
    int32_t kind;
    uint32_t bit;
  } marks[] = {{lf_disease, ua_diseased}, {lf_horrormark, ua_horrormark}, {lf_curse, ua_cursed}};
  for (const auto& m : marks) {
    dofeat(-1, 4, m.kind, 0);
    EXPECT_EQ(units(m.bit), 0) << m.kind;
    dofeat(-1, 4, m.kind, 100);
    EXPECT_EQ(units(m.bit), 3) << m.kind;
  }
  for (int32_t i = 0; i < 40; i++) {
    dofeat(-1, 4, lf_incscale, scale_death);
    dofeat(-1, 4, lf_decscale, scale_drain);
    dofeat(-1, 4, lf_incscale, 6);  // no such scale
    dofeat(-1, 4, lf_decscale, -1);
  }
  EXPECT_EQ(land[4].scales[scale_death], 3);
  EXPECT_EQ(land[4].scales[scale_drain], -3);
  EXPECT_EQ(fx_fatalmessage([] { dofeat(-1, maxlands, lf_morale, 1); }), "dofeat: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { dofeat(-1, -1, lf_morale, 1); }), "dofeat: bad lnr");
}

// A site's effect has no god: the kinds of a god's own land do nothing
// even in a land of no one's, where a theme's would make units for no one.
TEST_F(SiteEffects, ASiteNeverTriggersTheKindsOfAGod) {
  land_t& l = land[4];
  godland(5);
  l.owner = l.fortholder = l.vyrowner = -1;
  const land_t before = l;
  const int32_t top = highestunit;
  for (const int32_t kind : {lf_deathtoll, lf_ghostlegion, lf_spectres, lf_swampfever, lf_forest}) {
    dofeat(-1, 4, kind, 100);
    EXPECT_EQ(highestunit, top) << kind;
    EXPECT_EQ(l.population, before.population) << kind;
    EXPECT_EQ(l.corpses, before.corpses) << kind;
  }
  for (int32_t u = 0; u <= highestunit; u++) EXPECT_EQ(unit[u].aff, 0u) << u;
}

TEST_F(SiteEffects, HolyStrikesHitTheUndeadAndTellTheirOwner) {
  monster_t& undead = mktype(t_mon + 1);
  undead.flags = mf_undead;
  monster_t& demon = mktype(t_mon + 2);
  demon.flags = mf_demon;
  fx_unit(t_mon + 1, 4, 1, 30);
  const int32_t d = fx_unit(t_mon + 2, 4, 1, 30);
  const int32_t plain = fx_unit(t_mon, 4, 2, 30);
  const std::string undeadtext =
      "Your undead troops in Dunmere are being killed by a holy force native to this province.";
  const std::string firetext = "Your undead and demonic troops in Dunmere are being struck by holy fire.";
  clearmsgs();
  dofeat(-1, 4, lf_undeadkill, 0);  // no one struck: no message
  EXPECT_TRUE(texts(1).empty());
  dofeat(-1, 4, lf_undeadkill, 100);  // magic resistance may turn a strike
  EXPECT_EQ(unit[d].hp, 30);
  EXPECT_EQ(texts(1), std::vector<std::string>{undeadtext});
  dofeat(-1, 4, lf_holyfire, 100);
  EXPECT_EQ(unit[plain].hp, 30);
  EXPECT_EQ(texts(1), (std::vector<std::string>{undeadtext, firetext}));
  EXPECT_TRUE(texts(2).empty());
}

// The ghost legion makes V / 2 + 2 + 4 x richness attempts in a templed
// land with room for 1000 more units, a single one without: at most a
// monster and a commander.
TEST_F(SiteEffects, SpawnsWithAndWithoutRoom) {
  godland(10);
  const std::set<int32_t> legion = {184, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 260};
  int32_t withroom = 0;
  for (int32_t seed = 1; seed <= 20; seed++) {
    seedrnd(seed);
    const int32_t first = highestunit + 1;
    dofeat(0, 4, lf_ghostlegion, 1);
    const std::vector<int32_t> types = made(first, 4, 0);
    for (const int32_t t : types) EXPECT_TRUE(legion.count(t)) << t;
    withroom = std::max<int32_t>(withroom, (int32_t)types.size());
  }
  EXPECT_GT(withroom, 2);
  EXPECT_LE(withroom, 2 * (10 / 2 + 2 + 4));

  const int32_t keep = highestunit;
  for (int32_t u = keep + 1; u < maxunits - 500; u++) fx_unit(t_mon, 0, 1, 1);
  for (int32_t seed = 1; seed <= 20; seed++) {
    seedrnd(seed);
    const int32_t first = highestunit + 1;
    dofeat(0, 4, lf_ghostlegion, 1);
    EXPECT_LE(made(first, 4, 0).size(), 2u) << seed;
  }
}

TEST_F(SiteEffects, ForestSpawnsAndForestCreatures) {
  const std::set<int32_t> greater = {314, 718, 1005, 1006, 1093};
  const std::set<int32_t> lesser = {313, 712, 713, 715, 716, 717};
  std::set<int32_t> seengreater, seenlesser;
  for (int32_t seed = 0; seed < 200; seed++) {
    seedrnd(seed);
    seengreater.insert(forestmonster(0, 4, 100));
    seenlesser.insert(forestmonster(0, 4, 0));
  }
  EXPECT_EQ(seengreater, greater);
  EXPECT_EQ(seenlesser, lesser);

  godland(5);
  std::set<int32_t> forest = greater;
  forest.insert(lesser.begin(), lesser.end());
  int32_t spawned = 0;
  for (int32_t seed = 0; seed < 40; seed++) {
    seedrnd(seed);
    const int32_t first = highestunit + 1;
    dofeat(0, 4, lf_forest, 1);
    for (const int32_t t : made(first, 4, 0)) {
      EXPECT_TRUE(forest.count(t)) << t;
      spawned++;
    }
  }
  EXPECT_GT(spawned, 0);
  EXPECT_LT(land[4].corpses, 50);
}

TEST_F(SiteEffects, VyrlanceEffectsOnUnrestCorpsesAndPeople) {
  struct row {
    int8_t death;
    uint16_t pop, wantpop;
  };
  // The Death scale at the default two per mille per step.
  const row rows[] = {{3, 1000, 994}, {-3, 1000, 1006}, {1, 1000, 998}, {0, 1000, 1000},
                      {3, 100, 99},   {3, 0, 0},        {-3, 65535, 65535}};
  for (const row& r : rows) {
    land[4].scales[scale_death] = r.death;
    land[4].population = r.pop;
    host_vyrlancefx();
    EXPECT_EQ(land[4].population, r.wantpop) << int(r.death) << " " << r.pop;
  }
  land_t& l = land[4];
  l.population = 50;
  l.unrest = 300;
  l.corpses = 90;
  l.corpses2 = -7;
  host_vyrlancefx();
  EXPECT_EQ(l.unrest, 50);  // no more unrest than people
  EXPECT_EQ(l.corpses, 60);
  EXPECT_EQ(l.corpses2, 0);
  // A foreign Vyrlance stirs unrest; the god's theme acts in its lands.
  l.population = 1000;
  l.unrest = 100;
  l.vyrowner = 1;
  l.vyrstrength = 5;
  vyr[1].specvyr = t_theme;
  specvyr[t_theme].featk[0] = lf_morale;
  specvyr[t_theme].featv[0] = 20;
  host_vyrlancefx();
  EXPECT_GE(l.unrest, 100 - 2 + 3 - 20);
  EXPECT_LE(l.unrest, 100 + 3 - 20);
}

TEST_F(SiteEffects, SitesActOnTheirLands) {
  site[t_site].featk[0] = lf_morale;
  site[t_site].featv[0] = 10;
  site[t_site].featk[1] = lf_curse;
  site[t_site].featv[1] = 100;
  land[4].sites[0] = t_site;
  land[4].unrest = 40;
  const int32_t u = fx_unit(t_mon, 4, 0);
  const int32_t elsewhere = fx_unit(t_mon, 5, 0);
  host_featfx();
  EXPECT_EQ(land[4].unrest, 30);
  EXPECT_TRUE(unit[u].aff & ua_cursed);
  EXPECT_FALSE(unit[elsewhere].aff & ua_cursed);
}

}  // namespace
