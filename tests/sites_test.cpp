// Commanders' one-turn orders: site search and reveal, prophets, blood
// hunts, forging, empowerment, the god's rebirth, the items-in-play recount
// and Commanderize.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/combat.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/phases.h"
#include "host/sites.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t ashford = 1, dunmere = 4;
// Fire sites of search level 1 and 3, and a level 1 fire site with a fort (kind 17).
constexpr int32_t firespring = 14, moltenforge = 37, ashenfield = 53;
// Item numbers. The sword is unique, so only one may be in play, and forging the lamp removes the
// djinns from the world.
constexpr int32_t admiralssword = 4, lamp = 87, enchantedshield = 7;
// Unit types. A shaman appointed as prophet turns into the shaman prophet type.
constexpr int32_t mon_djinn = 490, mon_shaman = 170, mon_shamanprophet = 321;

// Each test gives commanders an order, calls the host phase that handles it, and checks the world
// and the messages. Tests with a table of cases call SetUp() again in their loop, so every row
// starts from a new world and the same random seed.
class PersonalOrders : public testing::Test {
 protected:
  // Holds the numbers of the commanders fx_build() made, such as the god, the hero and the fallen
  // one. It must be taken anew with each build.
  fxworld w{};
  void SetUp() override {
    setfatalcatch(1);
    w = fx_build();
    fx_nofeatures();
    // The phases roll dice; a fixed seed gives each run, and each row of a table, the same rolls.
    seedrnd(11);
  }
  void TearDown() override { setfatalcatch(0); }

  // Returns nation k's messages of whatever kind, in store order, skipping free slots.
  static std::vector<std::string> inbox(int32_t k) {
    std::vector<std::string> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == k && msg[m].kind != msg_free) out.push_back(msg[m].text);
    return out;
  }
  // Compares whole texts, so a message with anything added or left out does not count.
  static bool has(int32_t k, const std::string& s) {
    for (const std::string& t : inbox(k))
      if (t == s) return true;
    return false;
  }
  // A nation 0 commander in lnr with order code.
  static int32_t ordered(const char* name, int32_t lnr, int32_t code, int32_t owner = 0) {
    const int32_t c = fx_com(name, fx_leader, lnr, owner, 20 + highestcom);
    com[c].ordercode = static_cast<int8_t>(code);
    return c;
  }
};

// ---- search ------------------------------------------------------------------------

TEST_F(PersonalOrders, SearchRevealsTheSitesTheMagesLevelsReachAndRecordsEveryPath) {
  // Both sites are fire sites, so astral 2 finds neither. Fire 2 reaches the level 1 site but not
  // the level 3 one, and fire 3 reaches both.
  struct {
    int32_t fire, astral;
    int32_t found;  // of Fire Spring (1) and Molten Forge (3)
    const char* text;
  } rows[] = {
      {0, 2, 0,
       "Seeker has searched Dunmere for magic sites, but none was found.\n\nEither there are no "
       "more magic sites here, or a more skilled mage is required to reveal them."},
      {2, 0, 1, "Seeker has found a magic site in Dunmere."},
      {3, 1, 2, "Seeker has found 2 magic sites in Dunmere."},
  };
  for (const auto& r : rows) {
    // Without a new world, the sites revealed and the levels recorded by one row would carry over
    // to the next.
    SetUp();
    addfeatnr(dunmere, firespring);
    addfeatnr(dunmere, moltenforge);
    const int32_t c = ordered("Seeker", dunmere, oc_search);
    com[c].paths[path_fire] = static_cast<int8_t>(r.fire);
    com[c].paths[path_astral] = static_cast<int8_t>(r.astral);
    host_se();
    EXPECT_EQ(land[dunmere].knownfeature[0] + land[dunmere].knownfeature[1], r.found) << r.fire;
    // The level searched is recorded for each path even when nothing turns up: the first row
    // stores astral 2 although it found no site.
    EXPECT_EQ(land[dunmere].knowledge[0][path_fire], r.fire);
    EXPECT_EQ(land[dunmere].knowledge[0][path_astral], r.astral);
    EXPECT_TRUE(has(0, r.text)) << r.fire;
    EXPECT_EQ(com[c].ordercode, oc_defend);
  }
}

TEST_F(PersonalOrders, ARevealedFortSiteBuildsOnlyWhereThereIsNoFort) {
  // Runs once on a land without a fort and once on one with a fort of type 2, which must survive
  // the reveal. The loop variable hides the global fort table here.
  for (int32_t fort : {0, 2}) {
    SetUp();
    land[dunmere].fort = static_cast<int8_t>(fort);
    const int32_t slot = addfeatnr(dunmere, ashenfield);
    // The fort expected afterwards: the one already there or, on bare land, the type named by the
    // site's sk_fort effect.
    int32_t want = fort;
    for (int32_t i = 0; i < 5; i++)
      if (site[ashenfield].featk[i] == sk_fort && fort == 0) want = site[ashenfield].featv[i];
    // If the site had no fort effect, the bare land would expect 0 and the test would prove
    // nothing.
    ASSERT_NE(want, 0);
    EXPECT_EQ(searchsites(1, dunmere, path_fire, 1), 1);
    EXPECT_EQ(land[dunmere].knownfeature[slot], 1);
    EXPECT_EQ(land[dunmere].fort, want);
    EXPECT_EQ(land[dunmere].knowledge[1][path_fire], 1);
    // The return value counts newly revealed sites only, so even a search at level 9 gives 0 the
    // second time.
    EXPECT_EQ(searchsites(1, dunmere, path_fire, 9), 0) << "already revealed";
  }
}

// ---- prophets ----------------------------------------------------------------------

TEST_F(PersonalOrders, TheHigherOfTwoCandidatesBecomesProphetAndBothOrdersEnd) {
  const int32_t a = ordered("Herald", ashford, oc_prophet);
  const int32_t b = ordered("Crier", ashford, oc_prophet);
  // Only this holy level sets the two candidates apart; Crier must win although Herald was made
  // first.
  com[b].paths[path_holy] = 3;
  host_app();
  EXPECT_EQ(kingdom[0].prophet, b);
  EXPECT_EQ(com[a].ordercode, oc_defend);
  EXPECT_EQ(com[b].ordercode, oc_defend);
  EXPECT_TRUE(unit[com[b].unr].ben & ub_prophet);
  EXPECT_FALSE(unit[com[a].unr].ben & ub_prophet);
  // The appointment adds a level here, 3 to 4. The commanders of the next test, who are given no
  // holy level there, end at 3.
  EXPECT_EQ(com[b].paths[path_holy], 4);
  const std::string text = std::string("A proclamation from ") + nation[0].name + "!\n\nCrier the " +
                           monster[fx_leader].name + " shall hereby be known as the prophet of " +
                           com[w.god[0]].name + ".";
  // The proclamation goes to every player slot, not just to the prophet's own nation.
  for (int32_t k = 0; k < maxplayers; k++) EXPECT_TRUE(has(k, text)) << k;
}

TEST_F(PersonalOrders, TheProclamationNamesHeroesAndKillersAndProphetsChangeForm) {
  // The title needs heroab: 99 kills without it earn none. With it, 25 kills still give the
  // beloved hero and 26 the feared killer, while nation 8 gets the killer's title even with 0
  // kills.
  struct {
    int32_t heroab, kills, owner;
    const char* middle;
  } rows[] = {
      {0, 99, 0, " shall hereby"},
      {1, 25, 0, ", the world's most beloved hero, shall hereby"},
      {1, 26, 0, ", the world's most feared killer of men, shall hereby"},
      {1, 0, 8, ", the world's most feared killer of men, shall hereby"},
  };
  for (const auto& r : rows) {
    SetUp();
    const int32_t c = ordered("Seer", ashford, oc_prophet, r.owner);
    com[c].heroab = static_cast<int16_t>(r.heroab);
    com[c].kills = static_cast<int16_t>(r.kills);
    // The type is changed before the phase runs, so the appointment meets a unit that has a
    // prophet form to turn into.
    unit[com[c].unr].type = mon_shaman;
    host_app();
    bool found = false;
    // Read from nation 1's inbox, though neither owner in the rows is nation 1. A part of the text
    // is enough, as only the title between name and "shall hereby" differs.
    for (const std::string& t : inbox(1)) found |= t.find(std::string("Seer the ") + monster[mon_shaman].name + r.middle) != std::string::npos;
    EXPECT_TRUE(found) << r.heroab << " " << r.kills << " " << r.owner;
    EXPECT_EQ(unit[com[c].unr].type, mon_shamanprophet);
    // The new form begins with the hit points of its own type, not with those of the old one.
    EXPECT_EQ(unit[com[c].unr].hp, monster[mon_shamanprophet].hp);
    // Rirar's prophets serve as unholy priests.
    const int32_t holy = com[c].paths[path_holy], unholy = com[c].paths[path_unholy];
    EXPECT_EQ(r.owner == 8 ? unholy : holy, 3);
    EXPECT_EQ(r.owner == 8 ? holy : unholy, 0);
  }
}

TEST_F(PersonalOrders, ADeadProphetsPowerFadesUntilANewOneMayBeAppointed) {
  // Below zero, the prophet field is a countdown instead of a commander number. Each call moves it
  // one step, -3 to -2 to -1, where it rests and a new prophet may be named.
  kingdom[1].prophet = -3;
  host_app();
  EXPECT_EQ(kingdom[1].prophet, -2);
  // The step to -2 already sends the nation one message; the text that allows a new prophet comes
  // only with -1.
  EXPECT_EQ(inbox(1).size(), 1u);
  host_app();
  EXPECT_EQ(kingdom[1].prophet, -1);
  EXPECT_TRUE(has(1, "The remnants of the dead prophet's power have left this world. You can now "
                     "appoint a new prophet among your followers."));
  host_app();
  EXPECT_EQ(kingdom[1].prophet, -1);
}

// ---- blood hunts -------------------------------------------------------------------

TEST_F(PersonalOrders, ABloodHuntCatchesWhatTheHunterCanCarryAndStirsUnrest) {
  // The rows cover a good catch, a hunter with no room left, a land of five people with nobody
  // suitable, and the same land with enough unrest to change how the message goes on.
  struct {
    int32_t population, unrest, carried;
    const char* start;  // how the message begins
  } rows[] = {
      {5000, 0, 0, "Hunter has captured "},
      {5000, 0, 39, "Hunter found good blood slaves in Dunmere but couldn't handle any more"},
      {5, 0, 0, "Hunter did not find any suitable blood slaves in Dunmere. "},
      {5, 60, 0, "Hunter did not find any suitable blood slaves in Dunmere. The slave hunt is facing heavy"},
  };
  for (const auto& r : rows) {
    SetUp();
    land[dunmere].population = static_cast<uint16_t>(r.population);
    land[dunmere].unrest = static_cast<int16_t>(r.unrest);
    const int32_t c = ordered("Hunter", dunmere, oc_bloodhunt);
    com[c].paths[path_blood] = 9;  // the first roll always holds
    // Fire gems stand in for the load: gems of other paths use up the same room as slaves, so 39
    // of them leave no place.
    com[c].gems[path_fire] = static_cast<int8_t>(r.carried);
    host_b();
    const std::vector<std::string> in = inbox(0);
    ASSERT_FALSE(in.empty());
    const std::string& text = in.back();
    // rfind from position 0 tests only whether the text begins with the given words; the rest may
    // vary with the rolls.
    EXPECT_EQ(text.rfind(r.start, 0), 0u) << text;
    const int32_t slaves = com[c].gems[path_blood];
    // One person is lost for every five slaves, rounded up: 7 slaves give (7 + 4) / 5 = 2. Hunts
    // that catch nobody cost no people.
    EXPECT_EQ(r.population - land[dunmere].population, r.population > 10 ? (slaves + 4) / 5 : 0);
    EXPECT_EQ(slaves > 0, r.carried == 0 && r.population > 10) << text;
    EXPECT_LE(slaves + r.carried, 39);
    EXPECT_GE(land[dunmere].unrest, r.unrest);
    // Unlike searching or forging, a blood hunt goes on next turn, so the order must remain.
    EXPECT_EQ(com[c].ordercode, oc_bloodhunt);
  }
}

// ---- forging and empowerment -------------------------------------------------------

TEST_F(PersonalOrders, AUniqueItemForgedEarlierInThePhaseFailsForTheLaterSmith) {
  // Slots holding -1 count as free, and the forged items land in them.
  for (int16_t& t : kingdom[0].treasury) t = -1;
  const int32_t a = ordered("Smith", ashford, oc_forge);
  const int32_t b = ordered("Tinker", ashford, oc_forge);
  const int32_t c = ordered("Cobbler", ashford, oc_forge);
  com[a].hosta1 = com[b].hosta1 = admiralssword;
  com[c].hosta1 = enchantedshield;
  host_makeitems();
  EXPECT_EQ(itemsinplay[admiralssword], 1);
  EXPECT_EQ(itemsinplay[enchantedshield], 1);
  int32_t swords = 0;
  for (int16_t t : kingdom[0].treasury) swords += t == admiralssword;
  EXPECT_EQ(swords, 1);
  // Adds up the two possible failures instead of naming the loser, so the test does not depend on
  // which smith the phase serves first.
  const int32_t failed = has(0, std::string("Smith failed in the creation of ") + item[admiralssword].name + ".") +
                         has(0, std::string("Tinker failed in the creation of ") + item[admiralssword].name + ".");
  EXPECT_EQ(failed, 1);
  for (int32_t k : {a, b, c}) EXPECT_EQ(com[k].ordercode, oc_defend);
}

TEST_F(PersonalOrders, AFullTreasuryForgesNothingAndTheLampBanishesEveryDjinn) {
  // Every slot is taken, so the forging has nowhere to put the lamp. The order is used up all the
  // same.
  for (int16_t& t : kingdom[0].treasury) t = enchantedshield;
  const int32_t a = ordered("Smith", ashford, oc_forge);
  com[a].hosta1 = lamp;
  host_makeitems();
  EXPECT_EQ(itemsinplay[lamp], 0);
  EXPECT_EQ(com[a].ordercode, oc_defend);

  // The only free slot, so the lamp must appear exactly here.
  kingdom[0].treasury[7] = 0;
  // One djinn is a commander of nation 1 and the other a loose unit of nation 2 in another land,
  // to show that the lamp reaches across lands and nations.
  const int32_t jinn = fx_com("Azim", mon_djinn, dunmere, 1);
  const int32_t loose = fx_unit(mon_djinn, 2, 2);
  // The failed try ended the order, so it is given again. hosta1 is not set again and must still
  // name the lamp.
  com[a].ordercode = oc_forge;
  const int32_t jinnunit = com[jinn].unr;  // a vanished commander lets its unit go
  host_makeitems();
  EXPECT_EQ(kingdom[0].treasury[7], lamp);
  EXPECT_LT(unit[jinnunit].hp, 1);
  EXPECT_LT(unit[loose].hp, 1);
  EXPECT_TRUE(has(1, "Azim the Jinn vanished in a puff of smoke."));
}

TEST_F(PersonalOrders, EmpowermentRaisesThePaidPathAndABadPathStops) {
  const int32_t c = ordered("Adept", ashford, oc_empower);
  com[c].hosta1 = path_blood;
  com[c].paths[path_blood] = 2;
  h_train();
  EXPECT_EQ(com[c].paths[path_blood], 3);
  EXPECT_EQ(com[c].ordercode, oc_defend);
  // The order must be renewed, as the first training set it to Defend. Holy is not a path that can
  // be empowered, so h_train() stops instead of raising it.
  com[c].ordercode = oc_empower;
  com[c].hosta1 = path_holy;
  EXPECT_EQ(fx_fatalmessage([] { h_train(); }), "h_train: bad school");
}

// ---- rebirth -----------------------------------------------------------------------

TEST_F(PersonalOrders, PriestsCallTheDeadGodBackOverTurnsAndALivingGodIsLeftAlone) {
  const int32_t god = w.god[0], gu = com[god].unr;
  const int32_t a = ordered("Priest", dunmere, oc_callgod);
  com[a].paths[path_holy] = 25;
  host_reb();
  EXPECT_EQ(kingdom[0].rebirth, 0) << "the god lives";

  // Makes the god dead: no hit points, and lnr_kept in place of a land until the rebirth puts it
  // in the capital.
  unit[gu].hp = 0;
  unit[gu].lnr = lnr_kept;
  com[god].paths[path_fire] = 2;
  com[god].paths[path_holy] = 1;
  host_reb();
  // One priest of holy level 25 adds 25 a turn. That is not yet enough, so the god stays dead and
  // the priest goes on calling.
  EXPECT_EQ(kingdom[0].rebirth, 25);
  EXPECT_EQ(com[a].ordercode, oc_callgod);
  EXPECT_LT(unit[gu].hp, 1);
  host_reb();
  // The second call brings another 25, which completes the rebirth and sets the counter back to 0
  // for a later death.
  EXPECT_EQ(kingdom[0].rebirth, 0);
  EXPECT_EQ(unit[gu].lnr, kingdom[0].capital);
  EXPECT_EQ(unit[gu].hp, getmaxhp(gu));
  // Coming back costs a level in the magic paths: fire falls from 2 to 1.
  EXPECT_EQ(com[god].paths[path_fire], 1);
  EXPECT_EQ(com[god].paths[path_holy], 1) << "only paths 0..7 weaken";
  EXPECT_EQ(com[a].ordercode, oc_defend);
}

// ---- items in play and Commanderize ------------------------------------------------

TEST_F(PersonalOrders, ItemsInPlayCountCarriedItemsAndPlayingNationsTreasuries) {
  // A stale count for an item nobody has; the recount must start from zero to clear it.
  itemsinplay[lamp] = 9;
  com[w.hero].items[0] = admiralssword;
  com[w.fallen].items[1] = admiralssword;  // dead, still counted
  kingdom[1].treasury[0] = admiralssword;
  kingdom[5].treasury[0] = enchantedshield;  // not in play
  for (int32_t i = 0; i < 130; i++) com[fx_com("Bearer", fx_leader, 5, 0)].items[0] = enchantedshield;
  host_upditemsinplay();
  EXPECT_EQ(itemsinplay[lamp], 0);
  // The hero, the fallen commander and nation 1's treasury hold one each.
  EXPECT_EQ(itemsinplay[admiralssword], 3);
  // 130 bearers carry a shield, but the count stops at 125.
  EXPECT_EQ(itemsinplay[enchantedshield], 125);
}

TEST_F(PersonalOrders, CommanderizeReturnsTheCommanderOrMakesOneForThePlainUnit) {
  EXPECT_EQ(Commanderize(com[w.hero].unr), w.hero);
  const int32_t u = fx_unit(fx_soldier, 5, 1);
  // A squad number, so that the check below can show the unit leaving its squad when it becomes a
  // commander.
  unit[u].snr = 7;
  const int32_t before = highestunit;
  const int32_t c = Commanderize(u);
  ASSERT_GE(c, 0);
  EXPECT_EQ(com[c].unr, u);
  EXPECT_EQ(unit[u].cnr, c);
  EXPECT_EQ(unit[u].snr, -1);
  EXPECT_EQ(unit2com(u), c);
  // Making a commander also makes a unit for it. Commanderize() ties the new commander to u
  // instead and throws that extra unit away, so the table grows by one dead entry.
  ASSERT_EQ(highestunit, before + 1);
  EXPECT_EQ(unit[before + 1].hp, -1) << "the placeholder unit is discarded";
  EXPECT_EQ(unit[before + 1].cnr, -1);
  // A second call finds the commander already made and returns it again.
  EXPECT_EQ(Commanderize(u), c);
  // maxunits is one past the last valid unit number.
  EXPECT_EQ(fx_fatalmessage([] { Commanderize(maxunits); }), "Commanderize: bad unr");
}

}  // namespace
