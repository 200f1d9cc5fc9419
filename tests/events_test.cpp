// Random events: the requirement kinds, the effects, the random other
// nation, the nations' event chance, migration and the spell-event queue on
// the test world; a monster attack and thirty hosted turns of the tool's
// fixture game.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/mapgen.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/general.h"
#include "core/msg.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/events.h"
#include "host/host.h"
#include "host/phases.h"
#include "tests/dicepick.h"
#include "tests/fixture.h"
#include "tests/hostgame.h"

namespace {

namespace fs = std::filesystem;

// Drives the event rules with hand-made event rows on a small test world, then with whole hosted
// turns of a saved game. The Events fixture clears one land to a known state and writes a single
// test row; a case changes a field, calls the rule and looks at the land, the kingdom or the
// messages. World, event table, message list and random generator are all globals, so a case
// rebuilds the world before it sets its field, and dice are picked directly before the call that
// spends them. EventGame works on a world loaded from disk instead.
constexpr int32_t dunmere = 4;        // nation 0's land, between lands 3 and 5
constexpr int32_t testrow = 900;      // an event row beyond the table's end
constexpr int32_t otherdraws = 999;   // processevent's draws for another nation

// One requirement or effect pair of the test event.
struct pair_t {
  // The kind selects the rule and 0 ends a list; the value is that rule's limit, index or wanted
  // yes or no, and may be negative.
  int8_t kind;
  int16_t value;
};

class Events : public testing::Test {
 protected:
  // Tests overwrite the test row and also rows 0 to 2. As a member the guard is built before SetUp
  // and destroyed after TearDown, so it spans the whole test.
  tableguard<event_t, maxevents> g{event};
  int32_t oldturn = 0;
  void SetUp() override {
    // Lets a fatal stop be caught, so that a test can compare its message instead of ending the
    // run.
    setfatalcatch(1);
    fx_build();
    oldturn = turnnbr;
    // Turn 10 puts the chance's cap at 5 x 10 = 50, clear of the 15 and 25 expected below, and it
    // is the edge value for the turn requirement.
    turnnbr = 10;
    resetgeneral();
    // Rarity 1 leaves the event chance undivided.
    gameinfo.eventrarity = 1;
    plainland(dunmere);
  }
  void TearDown() override {
    turnnbr = oldturn;
    highestspellevent = -1;
    setfatalcatch(0);
  }

  // A land with 1000 people and nothing else: no units, fort, lab,
  // temple, sites, Vyrlance, scales or terrain.
  static void plainland(int32_t lnr) {
    killand(lnr);
    land_t& l = land[lnr];
    // The field counts people in tens, so 100 stands for 1000 people.
    l.population = 100;
    l.unrest = 0;
    l.lab = l.temple = l.fort = l.defence = 0;
    l.vyrstrength = 0;
    // Nobody is -1 here; 0 would make nation 0 the owner.
    l.vyrowner = -1;
    memset(l.scales, 0, sizeof l.scales);
    memset(l.sites, 0, sizeof l.sites);
    landgeo[lnr].terrain = 0;
  }
  // The test event: its class, requirements and effects.
  static int32_t testevent(std::vector<pair_t> reqs, std::vector<pair_t> effs, int8_t cls = 1) {
    event_t& e = event[testrow];
    // Clearing the row first removes the pairs of an earlier case. The zeros left behind a shorter
    // list also end it, as kind 0 does.
    e = event_t{};
    e.cls = cls;
    e.text = "Test text.";
    // The lists have to fit the row's arrays, as the loop runs to the length of the list.
    for (size_t i = 0; i < reqs.size(); i++) e.reqk[i] = reqs[i].kind, e.reqv[i] = reqs[i].value;
    for (size_t i = 0; i < effs.size(); i++) e.effk[i] = effs[i].kind, e.effv[i] = effs[i].value;
    return testrow;
  }
  // The texts of nation k's land messages.
  static std::vector<std::string> landtexts(int32_t k) {
    // Messages are gathered in the order they were written, so back() is the latest. Filtering by
    // kind keeps battle reports out of the list.
    std::vector<std::string> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].recipient == k && msg[m].kind == msg_land) out.push_back(msg[m].text);
    return out;
  }
};

TEST_F(Events, EachRequirementKindHoldsOrFailsOnItsField) {
  // make changes a freshly cleared Dunmere or the tables around it; valid is the exact answer
  // validevent must then give.
  struct reqcase {
    const char* name;
    pair_t req;
    std::function<void(land_t&)> make;
    int32_t valid;
  };
  const auto unitof = [](int32_t type, int32_t lnr, int32_t owner) { fx_unit(type, lnr, owner); };
  // Read from the game, so that the two season cases do not depend on which season the test turn
  // falls in.
  const int32_t season = getseason();
  // Limits are tried on both sides of the edge: with {5, 20} an unrest of 20 passes and 19 fails.
  // Some kinds look at the owner as well: {16, 2} refuses strength 3 when it is the owner's, but
  // accepts it when it is nation 1's. Productivity lies on the negative side of its scale, so -2
  // satisfies {51, 2} and -1 does not. The last two rows belong together: kind 55 sets no
  // condition, yet a population of 9, or 90 people, still fails, so that minimum holds apart from
  // the listed requirements.
  const reqcase cases[] = {
      {"lab", {2, 1}, [](land_t& l) { l.lab = 1; }, 1},
      {"no lab", {2, 1}, [](land_t&) {}, 0},
      {"people", {3, 100}, [](land_t&) {}, 1},
      {"too few people", {3, 101}, [](land_t&) {}, 0},
      {"coastal", {4, 1}, [](land_t&) { landgeo[5].terrain = ter_sea; }, 1},
      {"not coastal", {4, 1}, [](land_t&) {}, 0},
      {"unrest at least", {5, 20}, [](land_t& l) { l.unrest = 20; }, 1},
      {"unrest below", {5, 20}, [](land_t& l) { l.unrest = 19; }, 0},
      {"temple", {6, 1}, [](land_t& l) { l.temple = 1; }, 1},
      {"land province", {7, 1}, [](land_t&) {}, 1},
      {"sea wanted", {7, 0}, [](land_t&) {}, 0},
      {"sea province", {7, 0}, [](land_t&) { landgeo[dunmere].terrain = ter_sea; }, 1},
      {"unrest at most", {8, 10}, [](land_t& l) { l.unrest = 10; }, 1},
      {"unrest above", {8, 10}, [](land_t& l) { l.unrest = 11; }, 0},
      {"units at most", {9, 1}, [&](land_t&) { unitof(fx_soldier, dunmere, 0); }, 1},
      {"too many units", {9, 0}, [&](land_t&) { unitof(fx_soldier, dunmere, 0); }, 0},
      {"foreign units do not count", {9, 0}, [&](land_t&) { unitof(fx_soldier, dunmere, 1); }, 1},
      {"a gem of the path", {10, 2}, [](land_t&) { kingdom[0].kgems[2] = 1; }, 1},
      {"no gem of the path", {10, 2}, [](land_t&) { kingdom[0].kgems[2] = 0; }, 0},
      {"a commander", {11, 1}, [](land_t&) { fx_com("Ulf", fx_leader, dunmere, 0); }, 1},
      {"a commander unwanted", {11, 0}, [](land_t&) { fx_com("Ulf", fx_leader, dunmere, 0); }, 0},
      {"no commander", {11, 0}, [](land_t&) {}, 1},
      {"own Vyrlance", {12, 3}, [](land_t& l) { l.vyrstrength = 3, l.vyrowner = 0; }, 1},
      {"foreign Vyrlance", {12, 3}, [](land_t& l) { l.vyrstrength = 3, l.vyrowner = 1; }, 0},
      {"mountain", {13, 1}, [](land_t&) { landgeo[dunmere].terrain = ter_mountain; }, 1},
      {"no mountain", {13, 0}, [](land_t&) { landgeo[dunmere].terrain = ter_mountain; }, 0},
      {"forest", {14, 1}, [](land_t&) { landgeo[dunmere].terrain = ter_forest; }, 1},
      {"fort", {15, 1}, [](land_t& l) { l.fort = 1; }, 1},
      {"fort unwanted", {15, 0}, [](land_t& l) { l.fort = 1; }, 0},
      {"weak own Vyrlance", {16, 2}, [](land_t& l) { l.vyrstrength = 2, l.vyrowner = 0; }, 1},
      {"strong own Vyrlance", {16, 2}, [](land_t& l) { l.vyrstrength = 3, l.vyrowner = 0; }, 0},
      {"strong foreign Vyrlance", {16, 2}, [](land_t& l) { l.vyrstrength = 3, l.vyrowner = 1; }, 1},
      {"land nation on land", {17, 0}, [](land_t&) {}, 1},
      {"land nation at sea", {17, 0}, [](land_t&) { landgeo[dunmere].terrain = ter_sea; }, 0},
      {"sea nation at sea", {17, 0}, [](land_t& l) { l.owner = 1, landgeo[dunmere].terrain = ter_sea; }, 1},
      {"nation playing", {18, 1}, [](land_t&) {}, 1},
      {"nation not playing", {18, 5}, [](land_t&) {}, 0},
      {"some own Vyrlance", {19, 1}, [](land_t& l) { l.vyrstrength = 1, l.vyrowner = 0; }, 1},
      {"own Vyrlance unwanted", {19, 0}, [](land_t& l) { l.vyrstrength = 1, l.vyrowner = 0; }, 0},
      {"turn reached", {20, 10}, [](land_t&) {}, 1},
      {"turn not reached", {20, 11}, [](land_t&) {}, 0},
      {"fully ruled", {21, 0}, [](land_t& l) { l.vyrstrength = 1, l.vyrowner = 0; }, 1},
      {"fort held by another", {21, 0}, [](land_t& l) { l.vyrstrength = 1, l.vyrowner = 0, l.fortholder = 1; }, 0},
      {"type nowhere", {22, 7}, [](land_t&) {}, 1},
      {"type elsewhere", {22, 7}, [&](land_t&) { unitof(7, 2, 1); }, 0},
      {"swamp", {24, 1}, [](land_t&) { landgeo[dunmere].terrain = ter_swamp; }, 1},
      {"waste", {25, 1}, [](land_t&) {}, 0},
      {"type here", {26, 7}, [&](land_t&) { unitof(7, dunmere, 1); }, 1},
      {"type only elsewhere", {26, 7}, [&](land_t&) { unitof(7, 2, 1); }, 0},
      {"this season", {27, static_cast<int16_t>(season)}, [](land_t&) {}, 1},
      {"not this season", {28, static_cast<int16_t>(season)}, [](land_t&) {}, 0},
      {"two empty site slots", {29, 2}, [](land_t& l) { l.sites[0] = l.sites[1] = 1; }, 1},
      {"three wanted", {29, 3}, [](land_t& l) { l.sites[0] = l.sites[1] = 1; }, 0},
      {"fresh water", {30, 1}, [](land_t&) { landgeo[dunmere].terrain = ter_freshwater; }, 1},
      {"cold enough", {42, 2}, [](land_t& l) { l.scales[2] = 2; }, 1},
      {"not cold enough", {42, 2}, [](land_t& l) { l.scales[2] = 1; }, 0},
      {"productive enough", {51, 2}, [](land_t& l) { l.scales[1] = -2; }, 1},
      {"not productive enough", {51, 2}, [](land_t& l) { l.scales[1] = -1; }, 0},
      {"a kind without a rule", {55, 9}, [](land_t&) {}, 1},
      {"fewer than 100 people", {55, 9}, [](land_t& l) { l.population = 9; }, 0},
  };
  for (const reqcase& c : cases) {
    SCOPED_TRACE(c.name);
    // Units, gems and terrain set by one case would decide the next, so the world is rebuilt each
    // time.
    fx_build();
    plainland(dunmere);
    c.make(land[dunmere]);
    EXPECT_EQ(validevent(dunmere, testevent({c.req}, {})), c.valid);
  }
  // Only the first requirements up to a kind of 0 count.
  fx_build();
  plainland(dunmere);
  // The pair behind the 0 asks for 999 where the land has 100; it would fail if it were read.
  EXPECT_EQ(validevent(dunmere, testevent({{3, 100}, {0, 0}, {3, 999}}, {})), 1);
}

// Bad data in a row or a bad index must stop with its own message, and must not pass for a
// requirement that simply fails.
TEST_F(Events, BadRequirementsAndIndicesStop) {
  EXPECT_EQ(fx_fatalmessage([] { validevent(dunmere, testevent({{18, 26}}, {})); }), "bad req_nation");
  EXPECT_EQ(fx_fatalmessage([] { validevent(dunmere, testevent({{21, -1}}, {})); }), "bad req_fullowner");
  // Land numbers start at 1, so 0 is refused here, just as the numbers above the range are refused
  // below.
  EXPECT_EQ(fx_fatalmessage([] { validevent(0, testrow); }), "validevent: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { validevent(dunmere, -1); }), "validevent: bad evtnr");
  EXPECT_EQ(fx_fatalmessage([] { processevent(highestland + 1, testrow); }), "processevent: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { migrate(maxlands, 10); }), "migrate: bad lnr");
}

// The other nation is drawn 999 times at most, whatever the effects, and
// falls back to the land's owner.
TEST_F(Events, TroopsForAnotherNationGoToTheOwnerWhenNoneOtherPlays) {
  struct othercase {
    const char* name;
    int16_t nation1, nation2;  // controllers of kingdoms 1 and 2
    int32_t owner;             // of the commander the event makes
  };
  // Human and computer nations can be drawn; empty and eliminated ones cannot. With one candidate
  // left the outcome is certain without choosing dice.
  const othercase cases[] = {
      {"no other nation", ctl_none, ctl_none, 0},
      {"only nation 1", ctl_human, ctl_eliminated, 1},
      {"only nation 2", ctl_eliminated, ctl_computer, 2},
  };
  for (const othercase& c : cases) {
    SCOPED_TRACE(c.name);
    fx_build();
    plainland(dunmere);
    kingdom[1].controller = c.nation1;
    kingdom[2].controller = c.nation2;
    // Effect 1 says who gets what the later effects make, so it has to stand before effect 20; -1
    // asks for the drawn nation. The new commander takes the highest slot.
    processevent(dunmere, testevent({}, {{1, -1}, {20, fx_leader}}));
    EXPECT_EQ(unit[com[highestcom].unr].owner, c.owner);
    EXPECT_EQ(unit[com[highestcom].unr].lnr, dunmere);
  }
  kingdom[1].controller = kingdom[2].controller = ctl_none;
  const rndstate before = getrndstate();
  processevent(dunmere, testevent({}, {}));
  const rndstate after = getrndstate();
  // The generator is put back to where it stood before the event and moved on by 999 draws. Equal
  // states prove the exact number of draws, even for an event without effects. One draw more or
  // less would change the random results that follow in a seeded game.
  setrndstate(before);
  rndskip(otherdraws);
  const rndstate skipped = getrndstate();
  EXPECT_EQ(after.index, skipped.index);
  EXPECT_EQ(after.shift, skipped.shift);
  EXPECT_EQ(after.xorword, skipped.xorword);
  EXPECT_EQ(landtexts(0).back(), "An unexpected event has occured in Dunmere.\n\nTest text.");
}

TEST_F(Events, EffectsChangeTheLandWithinTheirBounds) {
  struct effcase {
    const char* name;
    pair_t eff;
    std::function<void(land_t&)> make;
    std::function<bool(const land_t&)> check;
  };
  // Amounts are chosen to meet the bounds: unrest 450 + 80 = 530 is held at 500, defence 100 + 50
  // at 125, a scale of -1 - 4 = -5 at -3, and strength 8 + 5 = 13 at 10. Strength 3 - 5 ends at 0
  // and also clears the owner to -1, so no owner is left with zero strength. The 25 taken from the
  // population are added to the one corpse already there. For effect 53 a value of 3 empties that
  // gem path alone, while 53 empties kinds 0 to 6 and leaves kind 7.
  const effcase cases[] = {
      {"people die into corpses", {10, 25}, [](land_t& l) { l.corpses = 1; },
       [](const land_t& l) { return l.population == 75 && l.corpses == 26; }},
      {"unrest held at 500", {12, 80}, [](land_t& l) { l.unrest = 450; }, [](const land_t& l) { return l.unrest == 500; }},
      {"unrest held at 0", {12, -80}, [](land_t& l) { l.unrest = 30; }, [](const land_t& l) { return l.unrest == 0; }},
      {"gold not below 0", {42, -900}, [](land_t&) {}, [](const land_t&) { return kingdom[0].gold == 0; }},
      {"a fort where none is", {47, 2}, [](land_t&) {}, [](const land_t& l) { return l.fort == 2; }},
      {"no fort over a fort", {47, 2}, [](land_t& l) { l.fort = 1; }, [](const land_t& l) { return l.fort == 1; }},
      {"defence held at 125", {50, 50}, [](land_t& l) { l.defence = 100; }, [](const land_t& l) { return l.defence == 125; }},
      {"the independents take it", {52, 0}, [](land_t& l) { l.defence = 5; },
       [](const land_t& l) { return l.owner == indepknr && l.fortholder == indepknr && l.defence == 0; }},
      {"scale up held at 3", {56, 2}, [](land_t& l) { l.scales[2] = 1; }, [](const land_t& l) { return l.scales[2] == 3; }},
      {"scale down held at -3", {59, 4}, [](land_t& l) { l.scales[4] = -1; }, [](const land_t& l) { return l.scales[4] == -3; }},
      {"Vyrlance gone at 0", {64, -5}, [](land_t& l) { l.vyrstrength = 3, l.vyrowner = 1; },
       [](const land_t& l) { return l.vyrstrength == 0 && l.vyrowner == -1; }},
      {"Vyrlance held at 10", {64, 5}, [](land_t& l) { l.vyrstrength = 8, l.vyrowner = 1; },
       [](const land_t& l) { return l.vyrstrength == 10 && l.vyrowner == 1; }},
      {"a site, revealed", {65, 1}, [](land_t& l) { l.sites[0] = 2; },
       [](const land_t& l) { return l.sites[1] == 1 && l.knownfeature[1] == 1; }},
      {"no site in a full land", {65, 1}, [](land_t& l) { for (int16_t& s : l.sites) s = 2; },
       [](const land_t& l) { return l.sites[0] == 2 && l.sites[3] == 2; }},
      {"owner's gems of one path lost", {53, 3}, [](land_t&) { kingdom[0].kgems[3] = 2, kingdom[0].kgems[4] = 2; },
       [](const land_t&) { return kingdom[0].kgems[3] == 0 && kingdom[0].kgems[4] == 2; }},
      {"every gem kind lost", {53, 53}, [](land_t&) { for (int16_t& n : kingdom[0].kgems) n = 2; },
       [](const land_t&) { return kingdom[0].kgems[0] == 0 && kingdom[0].kgems[6] == 0 && kingdom[0].kgems[7] == 2; }},
  };
  for (const effcase& c : cases) {
    SCOPED_TRACE(c.name);
    fx_build();
    plainland(dunmere);
    c.make(land[dunmere]);
    processevent(dunmere, testevent({}, {c.eff}));
    EXPECT_TRUE(c.check(land[dunmere]));
  }
}

TEST_F(Events, CursesAndDiseasesAreCountedForTheOwner) {
  for (int32_t i = 0; i < 3; i++) fx_unit(fx_soldier, dunmere, 0);
  unit[highestunit].aff |= ua_cursed;  // already cursed: not counted again
  fx_unit(fx_soldier, dunmere, 1);
  // A value of 100 hits each unit without depending on dice. Of nation 0's three units two are
  // newly cursed, and all three fall ill.
  processevent(dunmere, testevent({}, {{61, 100}, {62, 100}}));
  EXPECT_EQ(landtexts(0).back(),
            "An unexpected event has occured in Dunmere.\n\nTest text.\n\n2 of your military units have been "
            "cursed for the rest of their lives.\n\n3 of your military units have been diseased by festering toads.");
  // The last unit is nation 1's: it is cursed as well, though the count told to the owner leaves
  // it out.
  EXPECT_TRUE(unit[highestunit].aff & ua_cursed);
}

TEST_F(Events, TheFixedPartyIsFiveEquippedCommanders) {
  processevent(dunmere, testevent({}, {{1, 1}, {60, 0}}));
  // Five commanders are added in a row, so the first of them sits four slots below the highest.
  const int32_t first = highestcom - 4;
  const int16_t types[] = {646, 647, 648, 649, 650};
  for (int32_t i = 0; i < 5; i++) {
    const com_t& c = com[first + i];
    EXPECT_EQ(unit[c.unr].type, types[i]);
    EXPECT_EQ(unit[c.unr].owner, 1);
    // The sum over the item slots asks for at least one item without fixing which.
    EXPECT_GT(c.items[0] + c.items[1] + c.items[2] + c.items[3] + c.items[4] + c.items[5], 0) << i;
  }
  EXPECT_EQ(com[first + 2].cord, 2);
  EXPECT_EQ(com[first + 2].ctarg, 7);
}

// The first roll starts from 15 and each scale point is worth 5: Turmoil 2 gives 25, and Luck 2
// adds the same 10 as Misfortune 2 would. Order 3 would bring it to 0, but the floor is 3; the
// third roll is halved after the floor, so 3 becomes 1. The cap is 5 x 2 = 10 in turn 2, and
// rarity 2 turns 15 into 7, rounded down.
TEST_F(Events, TheChanceFollowsLandsCapitalTurnAndRarity) {
  struct chancecase {
    const char* name;
    int8_t turmoil, luck;  // the capital's scales 0 and 4
    int32_t turn, rarity, roll, chance;
  };
  // Nation 0 owns lands 1, 4 and 5: 2 x 3 + 2 = 8 on the later rolls.
  const chancecase cases[] = {
      {"first roll", 0, 0, 10, 1, 0, 15},
      {"later roll", 0, 0, 10, 1, 1, 8},
      {"third roll halved", 0, 0, 10, 1, 2, 4},
      {"turmoil", 2, 0, 10, 1, 0, 25},
      {"luck counts as much as misfortune", 0, -2, 10, 1, 0, 25},
      {"order, at least 3", -3, 0, 10, 1, 0, 3},
      {"order on the third roll", -3, 0, 10, 1, 2, 1},
      {"capped at 5 x the turn", 0, 0, 2, 1, 0, 10},
      {"none in turn 0", 0, 0, 0, 1, 0, 0},
      {"rare events", 0, 0, 10, 2, 0, 7},
      {"rarity 0 counts as 1", 0, 0, 10, 0, 0, 15},
  };
  for (const chancecase& c : cases) {
    SCOPED_TRACE(c.name);
    land[1].scales[scale_turmoil] = c.turmoil;
    land[1].scales[scale_misfortune] = c.luck;
    turnnbr = c.turn;
    gameinfo.eventrarity = static_cast<uint8_t>(c.rarity);
    EXPECT_EQ(eventchance(0, c.roll), c.chance);
  }
  // No capital: no scale term.
  land[1].scales[scale_turmoil] = 3;
  // Turmoil 3 would raise the chance to 30 if it still counted; 15 shows that it does not.
  kingdom[0].capital = -1;
  gameinfo.eventrarity = 1;
  turnnbr = 10;
  EXPECT_EQ(eventchance(0, 0), 15);
}

TEST_F(Events, ABadEventAvertedIsNotReplaced) {
  // Only nation 0 plays, in Dunmere alone: its first roll comes, the event
  // is bad and common; the later rolls (chances 4 and 2) fail.
  kingdom[1].controller = kingdom[2].controller = ctl_none;
  // With one land left the land draw is rnd(1), which must be 0. The later rolls stand at 2 x 1 +
  // 2 = 4 and, halved, 2.
  for (int32_t l = 1; l <= highestland; l++)
    if (l != dunmere && land[l].owner == 0) land[l].owner = indepknr;
  const int32_t guard = fx_unit(fx_soldier, dunmere, 0);
  unit[guard].abkind[0] = 235;
  // The draws in the order luck takes them: the first roll, the land, the die for good or bad, the
  // class, the averting ability, then the two later rolls. The test against 100 accepts whatever
  // comes; it is there to use up the ability's draw, so that the last two conditions meet the
  // right dice.
  const auto dice = [] {
    return rnd(100) < 15 && rnd(1) == 0 && rnd(100) >= 50 && rnd(100) >= 15 && rnd(100) < 100 && rnd(100) >= 4 &&
           rnd(100) >= 2;
  };
  // Without the ability the same dice bring a bad event; with it none.
  for (const int16_t averting : {0, 100}) {
    SCOPED_TRACE(averting);
    unit[guard].abval[0] = averting;
    // Messages of the first pass would otherwise be counted in the second.
    clearmsgs();
    ASSERT_TRUE(pickdice(dice));
    luck();
    EXPECT_EQ(landtexts(0).size(), averting ? 0u : 1u);
  }
}

// Misfortune raises the share of bad events everywhere, Luck the share of
// good ones only in the nation's own Vyrlance.
TEST_F(Events, LuckHelpsOnlyInTheOwnVyrlance) {
  // A class of -1 is a good event and 1 a bad one. The blank row behind them ends the table, which
  // leaves one candidate for each sign, so the text tells which side was drawn.
  event[0] = event_t{-1, {}, {}, {}, {}, 0, "Good."};
  event[1] = event_t{1, {}, {}, {}, {}, 0, "Bad."};
  event[2] = event_t{};
  kingdom[1].controller = kingdom[2].controller = ctl_none;
  for (int32_t l = 1; l <= highestland; l++)
    if (l != dunmere && land[l].owner == 0) land[l].owner = indepknr;
  struct luckcase {
    const char* name;
    int8_t scale;  // Dunmere's Misfortune (Luck below 0)
    int8_t vyrowner;
    int32_t die;   // against 50 - 10 x the scale
    const char* text;
  };
  // Luck 3 in the own Vyrlance moves the limit to 50 + 30 = 80, so 79 is still good; in another's
  // it stays at 50, and 50 is bad. Misfortune 3 lowers it to 20 even in another's Vyrlance: 20 is
  // bad and 19 good.
  const luckcase cases[] = {
      {"plain, 49", 0, -1, 49, "Good."},
      {"plain, 50", 0, -1, 50, "Bad."},
      {"luck in the own Vyrlance", -3, 0, 79, "Good."},
      {"luck in another's Vyrlance", -3, 1, 50, "Bad."},
      {"misfortune in another's Vyrlance", 3, 1, 20, "Bad."},
      {"misfortune, 19", 3, 1, 19, "Good."},
  };
  for (const luckcase& c : cases) {
    SCOPED_TRACE(c.name);
    land[dunmere].scales[scale_misfortune] = c.scale;
    land[dunmere].vyrowner = c.vyrowner;
    // Strength goes with the owner: a positive one where somebody rules, 0 where nobody does.
    land[dunmere].vyrstrength = c.vyrowner >= 0 ? 2 : 0;
    clearmsgs();
    // The roll comes, Dunmere, the die, a common class.
    ASSERT_TRUE(pickdice([&] { return rnd(100) < 15 && rnd(1) == 0 && rnd(100) == c.die && rnd(100) >= 15; }));
    luck();
    ASSERT_FALSE(landtexts(0).empty());
    // Just the first message is compared, because the later rolls are not fixed by the dice and
    // may bring more events.
    EXPECT_EQ(landtexts(0)[0], std::string("An unexpected event has occured in Dunmere.\n\n") + c.text);
  }
}

TEST_F(Events, MigrantsGoToANeighbourAndForeignOwnersHear) {
  land[dunmere].population = 1000;
  land[3].owner = 2;  // Dunmere's neighbours: 3 (nation 2's) and 5 (its own)
  // The draw picks among the two neighbours, 0 for land 3 and 1 for land 5.
  ASSERT_TRUE(pickdice([] { return rnd(2) == 0; }));
  EXPECT_EQ(migrate(dunmere, 10), 3);
  // Ten percent of 1000 leave.
  EXPECT_EQ(land[dunmere].population, 900);
  EXPECT_EQ(landtexts(2).back(),
            "An unexpected event has occured in Cold Reach.\n\nA huge number of people have suddenly immigrated to "
            "this province");
  // An own neighbour first: a second neighbour is drawn and taken.
  ASSERT_TRUE(pickdice([] { return rnd(2) == 1 && rnd(2) == 1; }));
  const int32_t people5 = land[5].population;
  EXPECT_EQ(migrate(dunmere, 10), 5);
  // Ten percent of the remaining 900 is 90, and half of that arrives.
  EXPECT_EQ(land[5].population, people5 + 45);
}

TEST_F(Events, SpellEventsRunFirstAndAnUnknownIdStops) {
  // With no nation playing, luck has no events of its own to roll, so what is told comes from the
  // queue.
  kingdom[0].controller = kingdom[1].controller = kingdom[2].controller = ctl_none;
  const int32_t e = spellevent(1);
  ASSERT_GE(e, 0);
  EXPECT_EQ(event[e].effk[0], evf_spellid);
  spellevents[0] = {1, dunmere};
  // This is the index of the last entry, so 0 means one waiting event and -1 an empty queue.
  highestspellevent = 0;
  luck();
  EXPECT_EQ(landtexts(0).back(), std::string("An unexpected event has occured in Dunmere.\n\n") + event[e].text);
  // The entry alone is replaced. The index is not set again, so the second call relies on luck
  // leaving it at 0.
  spellevents[0] = {77, dunmere};
  EXPECT_EQ(fx_fatalmessage([] { luck(); }), "luck: unkwn evt id");
}

// ---- in hosted games ------------------------------------------------------------------

class EventGame : public HostGameTest {
 public:
  void SetUp() override {
    HostGameTest::SetUp();
    mkdir(path("data").c_str(), 0700);
    // Battles are fought on these maps, so they must be written before a turn is hosted.
    ASSERT_GT(writebattlemaps(path("data").c_str()), 0);
  }
  static int32_t livingin(int32_t lnr) {
    int32_t n = 0;
    // Dead units keep their slot and may keep their land number, so hit points have to be checked
    // too.
    for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp >= 1 && unit[u].lnr == lnr;
    return n;
  }
};

TEST_F(EventGame, AMonsterAttackIsFoughtInLandZeroAndLeavesItEmpty) {
  // This fixture has no guard of its own, and the test row is overwritten below.
  tableguard<event_t, maxevents> g{event};
  loadworld();
  setfatalcatch(1);
  int32_t victim = -1;
  // Takes the first commander of nation 0 standing in a real land; free slots have a negative unit
  // number and are passed over before the unit is read.
  for (int32_t c = 0; c <= highestcom && victim < 0; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].owner == 0 && unit[com[c].unr].lnr >= 1 &&
        unit[com[c].unr].lnr <= highestland)
      victim = c;
  ASSERT_GE(victim, 0);
  const int32_t lnr = unit[com[victim].unr].lnr;
  kingdom[1].controller = kingdom[2].controller = ctl_none;
  for (int32_t c = 0; c <= highestcom; c++)  // the victim is the only commander there
    if (c != victim && com[c].unr >= 0 && unit[com[c].unr].lnr == lnr) unit[com[c].unr].hp = 0;
  event[testrow] = event_t{};
  event[testrow].cls = 1;
  event[testrow].effk[0] = 2;
  event[testrow].effv[0] = 511;
  event[testrow].text = "A monster.";
  // Clock and seed are both fixed, so that the fight runs the same way each time.
  setrndclock(5);
  seedrnd(5);
  clearmsgs();
  processevent(lnr, testrow);
  setfatalcatch(0);
  EXPECT_EQ(livingin(0), 0);
  const int32_t u = com[victim].unr;
  // The fight may go either way: the victim may have lost its slot, be dead, or be back in its own
  // land. What must not happen is that it lives on elsewhere.
  EXPECT_TRUE(u < 0 || unit[u].hp < 1 || unit[u].lnr == lnr);
  int32_t reports = 0;
  for (int32_t m = 0; m <= highestmsg; m++) reports += msg[m].recipient == 0 && msg[m].kind == msg_battle;
  EXPECT_GE(reports, 1);
  EXPECT_GE(battlesfought, 1);
}

TEST_F(EventGame, ThirtyTurnsOfTwoSeedsHaveEventsAndAnEmptyLandZero) {
  // Hosting changes the save directory, so an untouched copy is kept and put back before each
  // seed.
  fs::copy(path("save"), path("start"), fs::copy_options::recursive);
  // Seeds on which neither human nation is out within the 30 turns (on
  // others the game ends, as its rules say, before the last turn).
  for (const int32_t seed : {5, 7}) {
    SCOPED_TRACE(seed);
    fs::remove_all(path("save"));
    fs::copy(path("start"), path("save"), fs::copy_options::recursive);
    loadworld();
    int32_t events = 0;
    for (int32_t i = 0; i < 30; i++) {
      const int32_t hosted = turn;
      // Each turn gets its own seed: for seed 5 the third turn uses 5 x 1000 + 2 x 37 = 5074.
      ASSERT_NO_THROW(hostturn(seed * 1000 + i * 37)) << "turn " << hosted;
      for (int32_t k = 0; k < 2; k++) {
        if (access(turnfile(k).c_str(), F_OK) != 0) continue;  // eliminated in these turns
        // A match at position 0 makes this a test for the beginning of the text. The spelling has
        // to stay the same as in the game's message.
        for (const std::string& m : messages(k)) events += m.rfind("An unexpected event has occured in ", 0) == 0;
      }
      // The world is read back from disk, so the checks below look at what the turn saved and the
      // next turn starts from it.
      loadworld();
      ASSERT_EQ(turn, hosted + 1);
      EXPECT_EQ(livingin(0), 0) << "turn " << hosted;
    }
    // The count runs over all 30 turns of a seed, as a single turn may well pass without an event.
    EXPECT_GT(events, 0);
  }
}

}  // namespace
