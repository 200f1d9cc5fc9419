// The summoning rituals: unique lords and their void draws, water or ice
// elementals by the cold, ability bonuses, corpse armies sent afar and the
// converts of a province.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/general.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/rituals.h"
#include "host/summonrows.h"
#include "tests/ritualsfixture.h"

namespace {

constexpr int32_t ritualspell = 700;
constexpr int32_t target = 2;
constexpr int32_t waterelemental = 408, iceelemental = 831;

class Summons : public RitualWorldTest {
 protected:
  Summons() : RitualWorldTest(3) {}

  // The test ritual as family fam with the given damage and count, cast
  // with a report on target.
  void cast(int32_t fam, int32_t damage, int32_t nreff, int32_t at = 0) {
    spell_t& s = spell[ritualspell];
    s = spell_t{};
    s.name = "Test Ritual";
    s.path[0] = path_fire;
    s.path[1] = -1;
    s.effect = static_cast<int16_t>(ritualfirst + fam);
    s.damage = damage;
    s.nreff = static_cast<int16_t>(nreff);
    com[caster].hosta3 = static_cast<int16_t>(at);
    castlabspell(caster, ritualspell, 0);
  }
};

// A lord whose every type lives makes its 1000 void draws; with one type
// free, that one answers.
TEST_F(Summons, UniqueLordAnswersOnlyWhenATypeIsFree) {
  const lordclass& ice = lordrows[0];
  for (int32_t k = 0; k < ice.n; k++) fx_unit(ice.types[k], 3, 1);
  const rndstate before = getrndstate();
  cast(fam_uniquelord, ice.cls, 1);
  const rndstate after = getrndstate();
  EXPECT_EQ((after.shift - before.shift) * 500 + (after.index - before.index), 1000);
  EXPECT_STREQ(msg[0].text, "Ilona has cast Test Ritual.\n\nNo one answered the spell.");
  EXPECT_NE(log().find("uniquecom -1 tries 1000\n"), std::string::npos);

  unit[highestunit].hp = 0;  // the last type of the row dies
  cast(fam_uniquelord, ice.cls, 1);
  ASSERT_EQ(units(ice.types[ice.n - 1], home), 1);
  const int32_t lord = unit[highestunit].cnr;
  ASSERT_GE(lord, 0);
  EXPECT_EQ(std::string(msg[1].text),
            std::string("Ilona has cast Test Ritual.\n\n") + com[lord].name + " answered the spell.");
}

// Water elementals freeze from cold scale 2 on, in the same size.
TEST_F(Summons, IceElementalsFromColdTwo) {
  for (int32_t cold : {-1, 0, 1, 2, 3}) {
    land[home].scales[scale_cold] = static_cast<int8_t>(cold);
    for (int32_t size = 0; size < 6; size++) {
      const int32_t before = units(waterelemental + size, home), ice = units(iceelemental + size, home);
      cast(fam_summon, waterelemental + size, 1);
      EXPECT_EQ(units(waterelemental + size, home), before + (cold < 2 ? 1 : 0)) << cold << " " << size;
      EXPECT_EQ(units(iceelemental + size, home), ice + (cold < 2 ? 0 : 1)) << cold << " " << size;
    }
  }
}

// A Djinn takes the caster's lamp (the item giving ability 155) and no
// other item; without a lamp the caster keeps everything.
TEST_F(Summons, DjinnTakesOnlyTheLamp) {
  constexpr int32_t djinn = 490, lamp = 290, ring = 291;
  tableguard<item_t, maxitems> items{item};
  item[lamp] = item_t{};
  item[lamp].name = "Test Lamp";
  item[lamp].speck[0] = 155;
  item[lamp].specv[0] = 1;
  item[ring] = item_t{};
  item[ring].name = "Test Ring";
  com[caster].items[2] = ring;
  cast(fam_summoncom, djinn, 1);
  EXPECT_EQ(com[caster].items[2], ring);
  EXPECT_NE(log().find("Jinn made, remove lamp (-9)\n"), std::string::npos);
  com[caster].items[5] = lamp;
  cast(fam_summoncom, djinn, 3);
  EXPECT_EQ(com[caster].items[5], 0);
  EXPECT_EQ(com[caster].items[2], ring);
  EXPECT_NE(log().find("Jinn made, remove lamp (5)\n"), std::string::npos);
  EXPECT_EQ(units(djinn, home), 2);  // one commander a cast, whatever the count
}

// Animals by the caster's terrain, the rows tried top down; a mountain
// forest first draws which of its two rows it uses.
TEST_F(Summons, AnimalsByTerrain) {
  struct row {
    const char* what;
    uint32_t terrain;
    int32_t cold, n;
    int32_t result[12];
  };
  const row rows[] = {
      {"swamp", ter_swamp | ter_sea, 0, 3, {782, 782, 403}},
      {"sea",
       ter_sea | ter_forest,
       0,
       12,
       {1062, 1062, 1062, 1058, 1058, 1063, 1064, 1064, 816, 815, 815, 438}},
      {"waste", ter_waste | ter_forest, 0, 3, {782, 782, 628}},
      {"cold waste", ter_waste, 1, 3, {782, 782, 284}},
      {"mountain waste", ter_waste | ter_mountain, 0, 3, {517, 782, 628}},
      {"mountain", ter_mountain, 0, 3, {284, 517, 694}},
      {"forest", ter_forest | ter_farm, 0, 5, {549, 782, 694, 284, 1084}},
      {"other", ter_farm, 0, 4, {628, 782, 517, 284}},
  };
  auto oneanimal = [&](int32_t want, const char* what) {
    const int32_t before = units(want, home);
    cast(fam_animals, 0, 1);
    EXPECT_EQ(units(want, home), before + 1) << what;
  };
  for (int32_t seed = 1; seed <= 12; seed++)
    for (const row& r : rows) {
      landgeo[home].terrain = r.terrain;
      land[home].scales[scale_cold] = static_cast<int8_t>(r.cold);
      seedrnd(seed * 13);
      oneanimal(r.result[rndpeek(r.n)], r.what);
    }
  landgeo[home].terrain = ter_mountain | ter_forest;
  for (int32_t seed = 1; seed <= 12; seed++) {
    seedrnd(seed * 17);
    const rndstate at = getrndstate();
    const bool mountain = rnd(100) < 50;
    const int32_t k = rndpeek(mountain ? 3 : 5);
    setrndstate(at);
    oneanimal(mountain ? rows[5].result[k] : rows[6].result[k], "mountain forest");
  }
}

// The caster's summoning ability adds to the count of its own type only.
TEST_F(Summons, AbilityBonusAddsToItsType) {
  const summonbonus& vine = summonbonusrows[0];
  unit[com[caster].unr].abkind[0] = static_cast<int16_t>(vine.ability);
  unit[com[caster].unr].abval[0] = 2;
  cast(fam_summon, vine.type, 3);
  EXPECT_EQ(units(vine.type, home), 5);
  cast(fam_summon, plaintype, 3);
  EXPECT_EQ(units(plaintype, home), 3);
}

// A corpse army is cut to the target's corpses, taken from the first pile
// first; without corpses only its leader comes.
TEST_F(Summons, CorpseArmyUsesTheTargetsCorpses) {
  land[target].corpses = 4;
  land[target].corpses2 = 5;
  const int32_t units0 = highestunit;
  cast(fam_fararmy, -1, 6, target);
  EXPECT_EQ(land[target].corpses, 0);
  EXPECT_LE(land[target].corpses2, 3);  // the raising itself may take more
  int32_t there = 0, coms = 0;
  for (int32_t u = units0 + 1; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].lnr == target) (unit[u].cnr >= 0 ? coms : there)++;
  EXPECT_EQ(there, 6);
  EXPECT_EQ(coms, 1);

  land[target].corpses = land[target].corpses2 = 0;
  const int32_t units1 = highestunit;
  cast(fam_fararmy, -1, 6, target);
  there = coms = 0;
  for (int32_t u = units1 + 1; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].lnr == target) (unit[u].cnr >= 0 ? coms : there)++;
  EXPECT_EQ(there, 0);
  EXPECT_EQ(coms, 1);
}

// Horrors sent afar fight for the battle's own side and vanish after it;
// under Astral Corruption a lesser horror may grow.
TEST_F(Summons, SentHorrorsAreTemporaryAndMayGrow) {
  constexpr int32_t lesser = 307, horror = 308;
  cast(fam_sendhorrors, lesser, 2, target);
  EXPECT_NE(log().find("Farsummon24 307 -1 2 2\n"), std::string::npos);
  int32_t sent = 0;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].type == lesser && unit[u].lnr == target) {
      EXPECT_EQ(unit[u].owner, specialknr);
      EXPECT_EQ(unit[u].tmp, 1);
      sent++;
    }
  EXPECT_EQ(sent, 2);

  ASSERT_GE(newench(ench_astralcorruption, -1, -1, 5), 0);
  for (int32_t seed = 1; seed <= 8; seed++) {
    seedrnd(seed * 7);
    const bool grows = rndpeek(100) < 25;
    const int32_t before = units(horror, target);
    cast(fam_sendhorrors, lesser, 1, target);
    EXPECT_EQ(units(horror, target), before + (grows ? 1 : 0)) << seed;
  }
}

// An army aimed off the map does nothing beyond the cast report.
TEST_F(Summons, FarArmyOffTheMapDoesNothing) {
  const int32_t units0 = highestunit;
  cast(fam_fararmy, plaintype, 3, 0);
  cast(fam_fararmy, plaintype, 3, highestland + 1);
  EXPECT_EQ(highestunit, units0);
  EXPECT_STREQ(msg[1].text, "Ilona has cast Test Ritual.\n\n");
}

// Converts: an empty province reports so; a peopled one loses d / 5 tens.
TEST_F(Summons, ConvertsTheTargetsPeople) {
  land[target].population = 0;
  cast(fam_convert, 20, 1, target);
  EXPECT_STREQ(msg[0].text,
               "Ilona has cast Test Ritual.\n\nThere were no people left in Field to assimilate.");
  land[target].population = 100;
  cast(fam_convert, 20, 1, target);
  EXPECT_EQ(land[target].population, 96);
  const std::string text = msg[1].text;
  EXPECT_NE(text.find(" people were successfully converted, "), std::string::npos) << text;
  EXPECT_EQ(units(convertrows[0].priest, target), 1);  // astral 0: no second priest
  EXPECT_EQ(units(convertrows[0].madman, target) + units(convertrows[0].fanatic, target), 20);
}

}  // namespace
