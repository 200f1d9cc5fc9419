/*
 * Checks the lookup functions over the global unit, commander, squad, land and site tables, along
 * with a few pure number helpers. Most tests build the small fixture world, change a link or a
 * field by hand, and compare what the queries report. The links run both ways: a unit names its
 * commander and squad, and a commander names its unit and squads, so several tests break one side
 * and expect a repair, a -1 or a fatal stop. Tests that read the log raise dbglevel and clear the
 * log first; those that expect a fatal stop switch catching on and off around it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "tests/fixture.h"

// The larger difference counts in full and the smaller one only in part: 4 by 10 gives 12, and 7
// by 1 stays 7. Direction does not matter, so -4 by 4 gives the same 6 as 4 by 4.
TEST(Queries, BtlDist) {
  struct {
    int32_t x1, y1, x2, y2, d;
  } cases[] = {
      {0, 0, 1, 1, 1},   {0, 0, 4, 4, 6},  {0, 0, 10, 10, 16}, {0, 0, 5, 0, 5},
      {3, 3, 0, 0, 5},   {0, 0, 7, 1, 7},  {2, 9, 2, 9, 0},    {0, 0, 7, 7, 11},
      {5, 5, 1, 15, 12}, {0, 0, -4, 4, 6},
  };
  for (const auto& c : cases)
    EXPECT_EQ(btldist(c.x1, c.y1, c.x2, c.y2), c.d) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

// Adds 1, 2, 3 and so on for n terms, with no term above cap: n 5 and cap 3 give 1+2+3+3+3 = 12. A
// negative n gives the negated sum. The last two rows test the range: INT_MIN terms of 1 just fit,
// and 100000 uncapped terms stop at INT_MAX.
TEST(Queries, TriSum) {
  struct {
    int32_t n, cap, sum;
  } cases[] = {
      {5, 3, 12}, {-2, 3, -3}, {0, 3, 0},  {3, 10, 6}, {1, 1, 1},
      {4, 0, 0},  {-5, 3, -12}, {INT_MIN, 1, INT_MIN}, {100000, 100000, INT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(trisum(c.n, c.cap), c.sum) << c.n << " " << c.cap;
}

// The cost starts at 5 and doubles for each level above 1, so level 6 costs 5 x 32 = 160. Levels
// below 1 cost the same as level 1, and a cost too large for the type stays at INT_MAX.
TEST(Queries, ItemGemCost) {
  struct {
    int32_t level, cost;
  } cases[] = {{-3, 5}, {0, 5}, {1, 5}, {2, 10}, {3, 20}, {4, 40}, {6, 160}, {60, INT_MAX}};
  for (const auto& c : cases) EXPECT_EQ(itemgemcost(c.level), c.cost) << c.level;
}

TEST(Queries, CountsPerLandAndOwner) {
  const fxworld w = fx_build();
  // Land 1: nation 0's god, the squad leader, its squad and the loose units.
  EXPECT_EQ(nbrofunits(1, 0), 2 + w.squadsize + w.loose);
  // Commanders and squad members are not free units, so just the loose ones remain.
  EXPECT_EQ(nbroffreeunits(1, 0), w.loose);
  EXPECT_EQ(nbrofcoms(1, 0), 2);
  EXPECT_EQ(nbrofunits(1, 1), 0);
  EXPECT_EQ(nbrofunits(6, -1), 5);
  EXPECT_EQ(nbrofcoms(2, 1), 1);  // the fallen commander's unit is dead
  EXPECT_EQ(nbrofunits(2, -1), 1);

  int32_t living = 0, size = 0;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp >= 1) {
      // A tally made straight from the table, counting units with at least 1 hit point, to hold
      // the queries against.
      living++;
      size += monster[unit[u].type].size;
    }
  // A -1 for land or owner lifts that filter; with both at -1 the whole world is counted.
  EXPECT_EQ(nbrofunits(-1, -1), living);
  EXPECT_EQ(sumunitsize(-1, -1), size);

  // landunitsize and landcomcount take no owner, so this call is what ties their answers to nation
  // 0. It has to come before them.
  calclandarmies(0);
  for (int32_t l = 1; l <= highestland; l++) {
    EXPECT_EQ(landunitsize(l), sumunitsize(l, 0)) << l;
    EXPECT_EQ(landcomcount(l), nbrofcoms(l, 0)) << l;
  }
  EXPECT_EQ(landcomcount(1), 2);
  // Land numbers outside the map give 0 and no fatal stop.
  EXPECT_EQ(landunitsize(0), 0);
  EXPECT_EQ(landunitsize(highestland + 1), 0);
  EXPECT_EQ(landcomcount(-1), 0);
}

// Saves a monster row and puts it back when the test ends.
struct monsterrow {
  int32_t mnr;
  monster_t saved;
  // Copies the whole row, so a test may change whichever fields it likes. The destructor also runs
  // when a failed ASSERT leaves the test early, which protects later tests that share the table.
  explicit monsterrow(int32_t m) : mnr(m), saved(monster[m]) {}
  ~monsterrow() { monster[mnr] = saved; }
};

TEST(Queries, ComUnitsSortsTheSquadsByKind) {
  const fxworld w = fx_build();
  monsterrow keep1(fx_soldier), keep2(fx_leader), keep3(fx_godtype);
  monster[fx_soldier].flags2 = 0;
  monster[fx_leader].flags2 = mf2_undeadleader;
  monster[fx_godtype].flags2 = mf2_magicbeing | mf2_undeadleader;
  fx_squad(w.hero, 1, 8, 2, fx_leader);    // undead
  // These three carry both flags. They must be counted once, as undead, giving 2 + 3 = 5 and no
  // magic beings.
  fx_squad(w.hero, 2, 9, 3, fx_godtype);   // undead before magic
  // Neither of these two soldiers may be counted: one is moved to another land, the other is
  // killed.
  const int32_t away = fx_squad(w.hero, 4, 11, 2);
  unit[away].lnr = 4;  // not in the commander's land
  unit[away + 1].hp = 0;

  int32_t undead = -1, magic = -1;
  EXPECT_EQ(comunits(w.hero, &undead, &magic), w.squadsize);
  EXPECT_EQ(undead, 5);
  EXPECT_EQ(magic, 0);

  // With the undead flag gone the same three units change group, so 5 and 0 become 2 and 3. The
  // returned number covers only ordinary units and stays the same.
  monster[fx_godtype].flags2 = mf2_magicbeing;
  EXPECT_EQ(comunits(w.hero, &undead, &magic), w.squadsize);
  EXPECT_EQ(undead, 2);
  EXPECT_EQ(magic, 3);
  // The caller may pass null for the counts it does not need.
  EXPECT_EQ(comunits(w.god[0], nullptr, nullptr), 0);

  EXPECT_EQ(comhassquads(w.hero), 1);
  EXPECT_EQ(comhassquads(w.god[0]), 0);
}

TEST(Queries, Links) {
  const fxworld w = fx_build();
  const int32_t hu = com[w.hero].unr;
  const int32_t member = firstsquadunit(w.squad);
  ASSERT_GE(member, 0);
  EXPECT_EQ(unit2com(hu), w.hero);
  // unit2com answers only for the commander's own unit, while unit2leader also follows a squad
  // member up to its leader.
  EXPECT_EQ(unit2com(member), -1);
  EXPECT_EQ(unit2com(-1), -1);
  EXPECT_EQ(unit2leader(hu), w.hero);
  EXPECT_EQ(unit2leader(member), w.hero);
  EXPECT_EQ(unit2leader(com[w.god[1]].unr), w.god[1]);
  EXPECT_EQ(unit2leader(member + w.squadsize), -1);  // a loose unit
  EXPECT_EQ(findsquadcom(w.squad), w.hero);
  EXPECT_EQ(findsquadcom(-1), -1);
  EXPECT_EQ(findsquadcom(99), -1);
  EXPECT_EQ(squad2com(w.squad), w.hero);
  // squad2com leaves the slot where it found the squad in the global squadslot, or -1 when it
  // found none, so the value has to be read before the next call.
  EXPECT_EQ(squadslot, 0);
  EXPECT_EQ(squad2com(99), -1);
  EXPECT_EQ(squadslot, -1);
  EXPECT_EQ(nbrofsquadunits(w.squad), w.squadsize);
  // A bad squad number gives -1, which differs from the 0 of a squad without units.
  EXPECT_EQ(nbrofsquadunits(-1), -1);
  EXPECT_EQ(sumsquadsize(w.squad), w.squadsize * monster[fx_soldier].size);

  // A squad slot of a commander without a unit does not lead.
  com[w.hero].unr = -1;
  EXPECT_EQ(findsquadcom(w.squad), -1);
  EXPECT_EQ(squad2com(w.squad), -1);
}

TEST(Queries, BrokenCommanderLinkIsFatal) {
  const fxworld w = fx_build();
  const int32_t hu = com[w.hero].unr;
  // The unit still names the hero, but the hero now names the god's unit. unit2com compares both
  // directions and stops when they disagree.
  com[w.hero].unr = static_cast<int16_t>(com[w.god[0]].unr);
  dbglevel = 1;
  clearlog();
  setfatalcatch(1);
  EXPECT_EQ(fx_fatalmessage([&] { unit2com(hu); }), "unit2com inconsistency");
  setfatalcatch(0);
  dbglevel = 0;
  const std::string log = fx_readlog();
  clearlog();
  EXPECT_NE(log.find("---------- unit2com -----------\n"), std::string::npos);
  EXPECT_NE(log.find("unr" + std::to_string(hu) + " cnr" + std::to_string(w.hero) + " (deaths0) unr" +
                     std::to_string(com[w.god[0]].unr) + "\n"),
            std::string::npos);
  EXPECT_NE(log.find("highestunit " + std::to_string(highestunit) + " highestcom " +
                     std::to_string(highestcom) + "\n"),
            std::string::npos);

  // A link to a commander number above the counter.
  com[w.hero].unr = static_cast<int16_t>(hu);
  // The commander's side is sound again, so the unit's number alone is at fault here.
  unit[hu].cnr = highestcom + 1;
  setfatalcatch(1);
  EXPECT_EQ(fx_fatalmessage([&] { unit2com(hu); }), "unit2com inconsistency");
  // This number lies beyond the commander table itself, so it has to be caught before it is used
  // as an index.
  unit[hu].cnr = maxcoms + 100;
  EXPECT_EQ(fx_fatalmessage([&] { unit2com(hu); }), "unit2com inconsistency");
  setfatalcatch(0);
}

// The steps build on each other: units dropped early stay out, so the expected count goes from the
// full squad to one less, then two less, then 0.
TEST(Queries, FixUnitSquadsClearsSquadsWithoutAValidLeader) {
  const fxworld w = fx_build();
  const int32_t first = firstsquadunit(w.squad);
  const int32_t hu = com[w.hero].unr;

  // Squad kept: leader alive, same owner, same land.
  fixunitsquads();
  EXPECT_EQ(nbrofsquadunits(w.squad), w.squadsize);

  // A member that strayed into another land loses its squad.
  unit[first].lnr = 4;
  fixunitsquads();
  EXPECT_EQ(unit[first].snr, -1);
  EXPECT_EQ(nbrofsquadunits(w.squad), w.squadsize - 1);

  // A member of another owner loses it too.
  unit[first + 1].owner = 1;
  fixunitsquads();
  EXPECT_EQ(unit[first + 1].snr, -1);

  // A leader in the scratch land keeps its squad wherever the units are.
  unit[hu].lnr = 0;
  // The leader now stands in land 0, so this member in land 5 would fail a plain comparison of
  // lands.
  unit[first + 2].lnr = 5;
  fixunitsquads();
  EXPECT_EQ(unit[first + 2].snr, w.squad);
  EXPECT_EQ(nbrofsquadunits(w.squad), w.squadsize - 2);

  // A dead leader keeps none.
  unit[hu].hp = 0;
  fixunitsquads();
  EXPECT_EQ(nbrofsquadunits(w.squad), 0);

  // A squad number nobody leads.
  const int32_t stray = fx_unit(fx_soldier, 1, 0);
  unit[stray].snr = 42;
  fixunitsquads();
  EXPECT_EQ(unit[stray].snr, -1);
}

// A squad slot survives only while a living unit carries its number. Slot 1 has no unit and slot 2
// has only a dead one, so both become -1.
TEST(Queries, FixComSquadsDropsEmptySquads) {
  const fxworld w = fx_build();
  com[w.hero].squads[1] = 20;  // no unit carries it
  const int32_t dead = fx_squad(w.hero, 2, 21, 1);
  unit[dead].hp = 0;
  com[w.fallen].squads[0] = 22;  // its unit is dead, but it still has one
  fixcomsquads();
  EXPECT_EQ(com[w.hero].squads[0], w.squad);
  EXPECT_EQ(com[w.hero].squads[1], -1);
  EXPECT_EQ(com[w.hero].squads[2], -1);
  EXPECT_EQ(com[w.fallen].squads[0], -1);
  EXPECT_EQ(com[w.mercenary].squads[0], 1);
}

TEST(Queries, ArmyNumbers) {
  const fxworld w = fx_build();
  EXPECT_EQ(armynrused(0, com[w.god[0]].armynr), 1);
  EXPECT_EQ(armynrused(1, com[w.god[0]].armynr), 0);
  EXPECT_EQ(armynrused(1, com[w.fallen].armynr), 1);  // a dead commander keeps its number

  // An owner without commanders: the first draw.
  seedrnd(77);
  // rndpeek shows the coming draw without using it up, so getfreearmynr makes the same draw.
  // Adding 1 moves the range to 1..30000 and keeps 0 from being an army number.
  const int32_t first = rndpeek(30000) + 1;
  EXPECT_EQ(getfreearmynr(5), first);
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 30000);

  // The first draw is taken: the next one that is free.
  seedrnd(77);
  // Reseeding repeats the first draw, and the hero of nation 0 now holds that number, so another
  // draw is needed.
  com[w.hero].armynr = static_cast<int16_t>(first);
  const int32_t n = getfreearmynr(0);
  EXPECT_NE(n, first);
  EXPECT_EQ(armynrused(0, n), 0);
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 30000);
}

TEST(Queries, Sites) {
  resetgame(1);
  int32_t hidden = -1, known = -1;
  // Picks the first named site above level 0 and the first at level 0 from the table, so the test
  // does not depend on fixed row numbers.
  for (int32_t s = 1; s < maxsites && site[s].path < siteendpath; s++) {
    if (!site[s].name) continue;
    if (site[s].level > 0 && hidden < 0) hidden = s;
    if (site[s].level == 0 && known < 0) known = s;
  }
  ASSERT_GT(hidden, 0);
  ASSERT_GT(known, 0);

  EXPECT_EQ(sitename2nr(site[hidden].name), hidden);
  std::string upper = site[hidden].name;
  // Subtracting 32 turns an ASCII small letter into its capital: 'a' is 97 and 'A' is 65. The name
  // lookup must ignore the difference.
  for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
  EXPECT_EQ(sitename2nr(upper.c_str()), hidden);
  dbglevel = 1;
  clearlog();
  EXPECT_EQ(sitename2nr("No Such Place Anywhere"), -1);
  dbglevel = 0;
  EXPECT_NE(fx_readlog().find("***** Warning: no site called No Such Place Anywhere\n"), std::string::npos);
  clearlog();

  // The result is the slot that was filled. A site above level 0 starts unknown to the players,
  // while one of level 0 is known at once.
  EXPECT_EQ(addfeatnr(3, hidden), 0);
  EXPECT_EQ(land[3].knownfeature[0], 0);
  EXPECT_EQ(addfeat(3, site[known].name), 1);
  EXPECT_EQ(land[3].knownfeature[1], 1);
  land[3].sites[2] = -1;  // 0 or less counts as free
  EXPECT_EQ(addfeatnr(3, known), 2);
  EXPECT_EQ(addfeatnr(3, known), 3);
  EXPECT_EQ(addfeatnr(3, hidden), -1);  // full: the four stay
  EXPECT_EQ(land[3].sites[0], hidden);
  EXPECT_EQ(land[3].sites[3], known);
  // Site 0 means no site, so nothing is placed and the land stays empty.
  EXPECT_EQ(addfeatnr(4, 0), -1);
  EXPECT_EQ(addfeat(4, "No Such Place Anywhere"), -1);
  EXPECT_EQ(land[4].sites[0], 0);

  setfatalcatch(1);
  EXPECT_EQ(fx_fatalmessage([] { sitename2nr(nullptr); }), "sitename2nr: bad ptr");
  EXPECT_EQ(fx_fatalmessage([] { addfeatnr(500, 1); }), "addfeatnr: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { addfeatnr(-1, 1); }), "addfeatnr: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { addfeatnr(4, maxsites); }), "addfeatnr: bad site");
  setfatalcatch(0);
}

TEST(Queries, UnitChecks) {
  const fxworld w = fx_build();
  const int32_t hu = com[w.hero].unr;
  setfatalcatch(1);
  EXPECT_NO_THROW(checkunit(hu, "host_move"));
  EXPECT_NO_THROW(checkcom(w.hero, "host_move"));
  EXPECT_EQ(fx_fatalmessage([] { checkunit(highestunit + 1, "host_move"); }), "host_move: bad unr");
  EXPECT_EQ(fx_fatalmessage([] { checkunit(-1, "x"); }), "x: bad unr");
  // The text passed in, usually the caller's name, opens the message, and checkcom adds the bad
  // number.
  EXPECT_EQ(fx_fatalmessage([] { checkcom(highestcom + 1, "getdef"); }),
            "getdef: bad cnr " + std::to_string(highestcom + 1));
  unit[hu].owner = 26;
  EXPECT_EQ(fx_fatalmessage([&] { checkcom(w.hero, "getdef"); }), "getdef: bad owner");
  // The owner is put back first, so that the next failure can come only from the hit points.
  unit[hu].owner = 0;
  unit[hu].hp = -1;
  EXPECT_EQ(fx_fatalmessage([&] { checkunit(hu, "getdef"); }), "getdef: unit dead");
  unit[hu].hp = 0;  // dead but not below 0
  EXPECT_NO_THROW(checkunit(hu, "getdef"));

  EXPECT_NO_THROW(unitfatalif(0, "never", hu));
  dbglevel = 1;
  clearlog();
  // The unit is dumped to the log before the stop, which is why dbglevel is raised here.
  EXPECT_EQ(fx_fatalmessage([&] { unitfatalif(1, "getmr: bad thing", hu); }), "getmr: bad thing");
  dbglevel = 0;
  setfatalcatch(0);
  const std::string log = fx_readlog();
  clearlog();
  const unit_t& u = unit[hu];
  const std::string dump = "--------- Unit nbr " + std::to_string(hu) + " ------------\nowner: 0 (" +
                           nation[0].name + ")\ntype: " + std::to_string(u.type) + " (" +
                           monster[u.type].name + ")\nhp: 0  lnr: 1  snr: -1  order: 0\nx:-1  y:-1\n\n";
  EXPECT_NE(log.find(dump), std::string::npos) << log;
}

TEST(Queries, DumpUnitOfAnUnusualUnit) {
  resetgame(1);
  // Owner 30 has no nation, so the dump ends after the bare owner number. For maxunits, just past
  // the table, it prints the heading alone and reads no record.
  unit[4].owner = 30;
  dbglevel = 1;
  clearlog();
  dumpunit(4);
  dumpunit(maxunits);
  dbglevel = 0;
  EXPECT_EQ(fx_readlog(), "--------- Unit nbr 4 ------------\nowner: 30\n\n--------- Unit nbr " +
                              std::to_string(maxunits) + " ------------\n\n");
  clearlog();
}
