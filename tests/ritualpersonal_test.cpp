// The personal rituals: blessings and the chain an undead caster stops,
// transformation on land and at sea, Gift of Reason, the Fate of Oedipus,
// site divination, the raven feast, fortresses and the rebirth of heroes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/combat.h"
#include "core/general.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/rituals.h"
#include "host/ritualtravel.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t castertype = 1091, troop = 1090;
constexpr int32_t ritualspell = 700, chainedspell = 701;
constexpr int32_t home = 1, target = 2, sealand = 3;
constexpr int32_t ench_eyesofgod = 15;
constexpr uint32_t notundead = 0x80000;  // spell flag: refused to undead casters
constexpr int32_t wizardstower = 3, livingcastle = 20;
constexpr const char* castreport = "Ilona has cast Test Ritual.\n\n";

class RitualPersonal : public ::testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> mons{monster};
  tableguard<spell_t, maxspells> spells{spell};
  int32_t oldlevel = dbglevel;
  int32_t caster = -1, me = -1;  // the caster and its unit
  size_t logstart = 0;

  void SetUp() override {
    logstart = fx_readlog().size();
    setfatalcatch(1);
    resetgame(1);
    resetgeneral();
    for (int32_t t : {castertype, troop}) fx_type(t, 0);
    for (int32_t l = 1; l <= 3; l++) fx_land(l, "Field", 0);
    fx_land(target, "Redcliff", 0);
    landgeo[sealand].terrain = ter_sea;
    caster = fx_com("Ilona", castertype, home, 0);
    me = com[caster].unr;
    com[caster].paths[path_nature] = 2;
    clearmsgs();
    setrndstate({0, 0, 0});
    dbglevel = 1;
  }
  void TearDown() override {
    memset(landgeo, 0, sizeof landgeo);
    dbglevel = oldlevel;
    setfatalcatch(0);
  }

  // Spell row s as a nature ritual of family fam.
  static spell_t& ritualrow(int32_t s, int32_t fam, int32_t damage, uint32_t flags = 0) {
    spell_t& r = spell[s];
    r = spell_t{};
    r.name = "Test Ritual";
    r.path[0] = path_nature;
    r.path[1] = -1;
    r.effect = static_cast<int16_t>(ritualfirst + fam);
    r.damage = damage;
    r.nreff = 1;
    r.flags = flags;
    return r;
  }
  // The test ritual cast by the caster on at, with a report.
  void cast(int32_t fam, int32_t damage = 0, int32_t at = 0, uint32_t flags = 0) {
    ritualrow(ritualspell, fam, damage, flags);
    com[caster].hosta3 = static_cast<int16_t>(at);
    castlabspell(caster, ritualspell, 0);
  }
  unit_t& self() const { return unit[me]; }
  // The caster's cast report.
  static std::string report() {
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].kind == msg_com) return msg[m].text;
    return "";
  }
  // The texts of every message nation k holds but the cast report.
  static std::vector<std::string> told(int32_t k) {
    std::vector<std::string> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == k && msg[m].kind != msg_free && msg[m].kind != msg_com)
        out.push_back(std::to_string(msg[m].kind) + " " + msg[m].text);
    return out;
  }
  std::string log() const { return fx_readlog().substr(logstart); }
  static int32_t living() {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0;
    return n;
  }
};

// ---- blessings -------------------------------------------------------------------

// The mask is the raw damage field; an undead caster of a spell refused to
// the undead gains nothing and casts no chained spell.
TEST_F(RitualPersonal, BlessingGrantsItsMaskUnlessTheUndeadAreRefused) {
  struct row {
    const char* what;
    uint32_t casterflags, spellflags;
    int32_t mask;
    bool blessed;
  };
  const row rows[] = {
      {"returning", 0, 0, int32_t(ub2_autoreturn), true},
      {"twiceborn", 0, notundead, int32_t(ub2_twiceborn), true},
      {"twiceborn, undead", mf_undead, notundead, int32_t(ub2_twiceborn), false},
      {"inner sun, undead", mf_undead, notundead, int32_t(ub2_innersun), false},
      {"inner sun", 0, notundead, int32_t(ub2_innersun), true},
  };
  for (const row& r : rows) {
    SetUp();
    monster[castertype].flags = r.casterflags;
    ritualrow(ritualspell, fam_blessing, r.mask, r.spellflags).next = chainedspell;
    ritualrow(chainedspell, fam_summon, troop);
    castlabspell(caster, ritualspell, 0);
    EXPECT_EQ(self().ben2, r.blessed ? uint32_t(r.mask) : 0u) << r.what;
    EXPECT_EQ(living(), r.blessed ? 2 : 1) << r.what << ": the chained summoning";
  }
}

// ---- transformation ------------------------------------------------------------------

// What became of a transformed caster.
enum class outcome { animal, failed, died };

// Many seeds on land: every animal form is one that lives on land and
// comes with its hit points, the draws in the stated order; a failed form
// ruins the mind; a death ruins everything. All three happen.
TEST_F(RitualPersonal, TransformationOnLand) {
  int32_t seen[3] = {};
  for (int32_t seed = 1; seed <= 200; seed++) {
    SetUp();
    seedrnd(seed);
    // The expected draws: the branch dice, then the form until it fits.
    const rndstate start = getrndstate();
    int32_t want = -1;
    outcome o = outcome::died;
    if (rnd(100) < 80) {
      o = outcome::animal;
      do {
        want = animalforms[rnd(15)];
      } while (monster[want].flags & mf_aquatic);
    } else if (rnd(100) < 80) {
      o = outcome::failed;
      want = failedforms[rnd(11)];
    }
    setrndstate(start);
    cast(fam_transform);
    const std::string name = "Ilona";
    seen[int(o)]++;
    switch (o) {
      case outcome::animal:
        EXPECT_EQ(self().type, want) << seed;
        EXPECT_EQ(self().hp, monster[want].hp) << seed;
        EXPECT_EQ(self().aff, 0u) << seed;
        EXPECT_EQ(report(), castreport) << seed;
        break;
      case outcome::failed:
        EXPECT_EQ(self().type, want) << seed;
        EXPECT_EQ(self().aff, ua_feeble) << seed;
        EXPECT_EQ(report(), std::string(castreport) + name + "'s transformation went wrong and " + name +
                                "'s mind and body was seriously damaged.")
            << seed;
        break;
      case outcome::died:
        EXPECT_EQ(self().type, castertype) << seed;
        EXPECT_LT(self().hp, 1) << seed;
        EXPECT_EQ(self().aff & 0x3401000u, 0x3401000u) << seed;
        EXPECT_EQ(report(), std::string(castreport) + name + "'s transformation went very wrong and " + name +
                                " died during the ritual.")
            << seed;
        break;
    }
  }
  for (int32_t n : seen) EXPECT_GT(n, 0);
}

// At sea an animal form must swim; no failed form can, so that draw ends at
// once with a warning and the caster keeps its body, its mind ruined.
TEST_F(RitualPersonal, TransformationAtSeaEnds) {
  int32_t animals = 0, failed = 0;
  for (int32_t seed = 1; seed <= 200; seed++) {
    SetUp();
    unit[com[caster].unr].lnr = sealand;
    seedrnd(seed);
    cast(fam_transform);
    const int32_t t = self().type;
    if (std::find(std::begin(animalforms), std::end(animalforms), t) != std::end(animalforms)) {
      animals++;
      EXPECT_NE(monster[t].flags & (mf_aquatic | mf_amphibian), 0u) << seed;
    } else if (self().aff == ua_feeble) {
      failed++;
      EXPECT_EQ(t, castertype) << seed;
      EXPECT_NE(log().find("*** Warning: transformation: no form of the list can live at sea"),
                std::string::npos);
    }
  }
  EXPECT_GT(animals, 0);
  EXPECT_GT(failed, 0);
}

// Undead and inanimate bodies are not affected, and draw nothing.
TEST_F(RitualPersonal, TransformationSparesTheUndeadAndInanimate) {
  for (uint32_t f : {mf_undead, mf_inanimate}) {
    SetUp();
    monster[castertype].flags = f;
    seedrnd(5);
    const rndstate before = getrndstate();
    cast(fam_transform);
    const rndstate after = getrndstate();
    EXPECT_EQ(after.index, before.index);
    EXPECT_EQ(self().type, castertype);
    EXPECT_EQ(report(), std::string(castreport) + "The transformation did not affect Ilona's " +
                            (f == mf_undead ? "undead" : "inanimate") + " body.");
  }
}

// ---- Gift of Reason ------------------------------------------------------------------

// The unit becomes its own commander without a new unit; a unit that
// already is one keeps its commander; foreign and dead units are left.
TEST_F(RitualPersonal, GiftOfReasonMakesACommanderOfTheUnit) {
  const int32_t u = fx_squad(caster, 0, 40, 1, troop);
  const int32_t before = living(), coms = highestcom;
  cast(fam_gift, 0, u);
  const int32_t c = unit[u].cnr;
  ASSERT_GT(c, caster);
  EXPECT_EQ(com[c].unr, u);
  EXPECT_EQ(unit[u].snr, -1);
  EXPECT_EQ(living(), before);
  cast(fam_gift, 0, u);
  EXPECT_EQ(unit[u].cnr, c);
  EXPECT_EQ(highestcom, coms + 1);

  const int32_t foreign = fx_unit(troop, home, 1);
  const int32_t dead = fx_unit(troop, home, 0, 0);
  for (int32_t t : {foreign, dead, highestunit + 1, -1}) {
    cast(fam_gift, 0, t);
    if (t >= 0) {
      EXPECT_EQ(unit[t].cnr, -1) << t;
    }
  }
  EXPECT_EQ(highestcom, coms + 1);
}

// ---- Fate of Oedipus -------------------------------------------------------------------

// The Eyes of God end and their caster is blinded, its nation told; with
// their caster gone they end untold; without them nothing happens.
TEST_F(RitualPersonal, FateOfOedipusEndsTheEyesOfGod) {
  const int32_t seer = fx_com("Osric", troop, target, 1);
  const int32_t e = newench(ench_eyesofgod, -1, com[seer].unr, 999);
  ASSERT_GE(e, 0);
  cast(fam_blindoedipus);
  EXPECT_EQ(findench(ench_eyesofgod, -1, -1), -1);
  EXPECT_EQ(ench[e].eowner, -1);
  EXPECT_EQ(unit[com[seer].unr].aff, ua_blind);
  EXPECT_EQ(told(1), std::vector<std::string>{
                         "0 Suddenly blood burst from the eyes of Osric. The allseeing eyes are now lost."});
  EXPECT_EQ(report(),
            std::string(castreport) + "Blood burst from the eyes of Osric. The allseeing eyes are now gone.");

  SetUp();
  const int32_t gone = fx_com("Osric", troop, target, 1);
  newench(ench_eyesofgod, -1, com[gone].unr, 999);
  unit[com[gone].unr].hp = 0;
  cast(fam_blindoedipus);
  EXPECT_EQ(findench(ench_eyesofgod, -1, -1), -1);
  EXPECT_EQ(unit[com[gone].unr].aff, 0u);
  EXPECT_TRUE(told(1).empty());
  EXPECT_EQ(report(), castreport);

  SetUp();
  const int32_t other = newench(ench_eyesofgod + 1, -1, com[caster].unr, 999);
  cast(fam_blindoedipus);
  EXPECT_EQ(ench[other].espell, ench_eyesofgod + 1);
  EXPECT_EQ(self().aff, 0u);
  EXPECT_EQ(report(), castreport);
}

// ---- site divination -----------------------------------------------------------------

// A plain site row of path p (no building), or -1.
int32_t plainsite(int32_t p) {
  for (int32_t s = 1; s < maxsites && site[s].path != 99; s++) {
    if (site[s].path != p || !site[s].name || site[s].level < 1) continue;
    bool plain = true;
    for (int32_t k : site[s].featk) plain = plain && k != 15 && k != 16 && k != 17;
    if (plain) return s;
  }
  return -1;
}

// Each damage value searches its paths at level 9 for the caster's nation.
TEST_F(RitualPersonal, SiteDivinationSearchesTheSpellsPaths) {
  struct row {
    int32_t dmg;
    const char* text;
  };
  // The target holds hidden sites of fire, water, astral and holy.
  const row rows[] = {
      {0, "1 new magic sites was found in Redcliff."},   {1, "No new magic sites were found in Redcliff."},
      {51, "2 new magic sites were found in Redcliff."}, {53, "3 new magic sites were found in Redcliff."},
      {55, "4 new magic sites were found in Redcliff."}, {54, "No new magic sites were found in Redcliff."},
  };
  const int32_t paths[4] = {path_fire, path_water, path_astral, path_holy};
  for (const row& r : rows) {
    SetUp();
    for (int32_t i = 0; i < 4; i++) {
      land[target].sites[i] = static_cast<int16_t>(plainsite(paths[i]));
      ASSERT_GT(land[target].sites[i], 0) << paths[i];
    }
    cast(fam_divination, r.dmg, target);
    EXPECT_EQ(report(), std::string(castreport) + r.text) << r.dmg;
    if (r.dmg == 55) {
      EXPECT_EQ(land[target].knowledge[0][path_holy], divinationlevel);
    }
  }
}

// ---- raven feast ---------------------------------------------------------------------

TEST_F(RitualPersonal, RavenFeastHarvestsTheCorpses) {
  struct row {
    int16_t corpses, corpses2;
    int32_t gems;
    const char* text;
  };
  const row rows[] = {
      {100, 44, 4,
       "The ravens found plenty of corpses to feed on and returned in order to be harvested for 4 death "
       "gems."},
      {1, 0, 1,
       "The ravens found plenty of corpses to feed on and returned in order to be harvested for 1 death "
       "gems."},
      {0, 0, 0, "The ravens did not find any corpses to feed on and none of them returned."},
      {5, -10, 0,
       "The ravens found some corpses to feed on, but not enough in order to create death gems from those "
       "who "
       "returned."},
  };
  for (const row& r : rows) {
    SetUp();
    kingdom[0].kgems[path_death] = 7;
    land[target].corpses = r.corpses;
    land[target].corpses2 = r.corpses2;
    cast(fam_ravenfeast, 0, target);
    EXPECT_EQ(kingdom[0].kgems[path_death], 7 + r.gems) << r.corpses;
    EXPECT_EQ(report(), std::string(castreport) + r.text) << r.corpses;
    if (r.corpses > 0) {
      EXPECT_EQ(land[target].corpses + land[target].corpses2, 0) << r.corpses;
    }
  }
}

// ---- fortresses ------------------------------------------------------------------------

TEST_F(RitualPersonal, FortressRisesOnlyWhereItMay) {
  struct row {
    const char* what;
    int32_t dmg;
    uint32_t flags;
    int32_t at, fortbefore, fortafter;
    std::string text;
  };
  const std::string tower = "A Wizard's Tower was created in Redcliff.";
  const row rows[] = {
      {"tower", wizardstower, 0, target, 0, wizardstower, tower},
      {"scaled type", 1001, 0, target, 0, wizardstower, tower},  // 1 + nature level 2
      {"fort there", wizardstower, 0, target, 1, 1, "The spell failed for some unknown reason."},
      {"being built", wizardstower, 0, target, -2, -2, "The spell failed for some unknown reason."},
      {"living castle on land", livingcastle, sf_onlyunderwater, target, 0, 0, ""},
      {"living castle at sea", livingcastle, sf_onlyunderwater, sealand, 0, livingcastle,
       "A Living Castle was created in Field."},
      {"no fort row", maxforts, 0, target, 0, 0, ""},
  };
  for (const row& r : rows) {
    SetUp();
    land[r.at].fort = static_cast<int8_t>(r.fortbefore);
    cast(fam_fortress, r.dmg, r.at, r.flags);
    EXPECT_EQ(land[r.at].fort, r.fortafter) << r.what;
    EXPECT_EQ(report(), castreport + r.text) << r.what;
  }
}

// ---- rebirth ----------------------------------------------------------------------------

// The first eligible hero of the first ten places rises as the form its
// old body calls for; the others stay dead.
TEST_F(RitualPersonal, RebirthRaisesTheFirstEligibleHero) {
  constexpr int32_t large = 1088, flyer = 1087, golem = 1086;
  struct row {
    const char* what;
    int32_t place, owner, type, heroab;
    bool rises;
    int32_t form;
  };
  const row rows[] = {
      {"a hero", 0, 0, troop, 1, true, mon_mummy},
      {"a large hero", 0, 0, large, 1, true, mon_giantmummy},
      {"a flying hero", 0, 0, flyer, 1, true, mon_flyingmummy},
      {"an inanimate hero", 0, 0, golem, 1, false, 0},
      {"an inanimate mummy", 0, 0, mon_mummy, 1, true, mon_mummy},
      {"no hero ability", 0, 0, troop, 0, false, 0},
      {"a foreign hero", 0, 1, troop, 1, false, 0},
      {"the tenth place", 9, 0, troop, 1, true, mon_mummy},
      {"the eleventh place", 10, 0, troop, 1, false, 0},
  };
  for (const row& r : rows) {
    SetUp();
    for (int32_t t : {large, flyer, golem}) fx_type(t, 0);
    monster[large].size = giantrebirthsize;
    monster[flyer].flags = mf_flying;
    monster[golem].flags = mf_inanimate;
    monster[mon_mummy].flags |= mf_inanimate;
    for (int16_t& h : hof) h = -1;
    hof[1] = 3000;  // out of the commander table: skipped
    const int32_t c = fx_com("Wend", r.type, target, r.owner);
    unit_t& x = unit[com[c].unr];
    x.hp = 0;
    x.lnr = lnr_kept;
    x.fatigue = 150;
    x.ben = ub_prophet;
    com[c].heroab = static_cast<int16_t>(r.heroab);
    hof[r.place] = static_cast<int16_t>(c);
    cast(fam_rebirth, mon_mummy);
    EXPECT_EQ(x.hp > 0, r.rises) << r.what;
    if (!r.rises) {
      EXPECT_EQ(x.type, r.type) << r.what;
      continue;
    }
    EXPECT_EQ(x.type, r.form) << r.what;
    EXPECT_EQ(x.hp, monster[r.form].hp) << r.what;
    EXPECT_EQ(x.lnr, home) << r.what;
    EXPECT_EQ(x.fatigue, 0) << r.what;
    EXPECT_EQ(x.ben, 0u) << r.what << ": not the nation's prophet";
  }
}

// One rises per cast, the nation's prophet keeping the blessing.
TEST_F(RitualPersonal, RebirthRaisesOneAtATime) {
  for (int16_t& h : hof) h = -1;
  int32_t heroes[2];
  for (int32_t i = 0; i < 2; i++) {
    heroes[i] = fx_com("Wend", troop, target, 0);
    unit_t& x = unit[com[heroes[i]].unr];
    x.hp = 0;
    x.ben = ub_prophet;
    com[heroes[i]].heroab = 1;
    hof[i] = static_cast<int16_t>(heroes[i]);
  }
  kingdom[0].prophet = static_cast<int16_t>(heroes[0]);
  cast(fam_rebirth, mon_mummy);
  EXPECT_GT(unit[com[heroes[0]].unr].hp, 0);
  EXPECT_EQ(unit[com[heroes[0]].unr].ben, ub_prophet);
  EXPECT_EQ(unit[com[heroes[1]].unr].hp, 0);
  cast(fam_rebirth, mon_mummy);
  EXPECT_GT(unit[com[heroes[1]].unr].hp, 0);
}

}  // namespace
