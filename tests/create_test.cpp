// Units, commanders, squad numbers, gangs, equipment, mercenary bands and
// the emptying of a land.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/create.h"
#include "core/squads.h"
#include "core/general.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t trooper = 1090;  // plain unit type
constexpr int32_t captain = 1091;  // plain commander type

// Numbers drawn from the game generator since state a.
int32_t drawssince(const rndstate& a) {
  // shift counts whole runs of 500 draws and index the place within a run. Going from shift 0,
  // index 498 to shift 1, index 3 gives 500 - 495 = 5 draws.
  const rndstate b = getrndstate();
  return (b.shift - a.shift) * 500 + (b.index - a.index);
}

class Create : public ::testing::Test {
 protected:
  // Members are built before SetUp runs, so the guards and oldlevel meet the tables and the debug
  // level as they were before the edits made there.
  tableguard<monster_t, maxmonsters> mons{monster};
  tableguard<magicskill_t, maxmagicskills> skills{magicskill};
  tableguard<item_t, maxitems> items{item};
  int32_t oldlevel = dbglevel;

  void SetUp() override {
    setfatalcatch(1);
    resetgame(1);
    resetgeneral();
    norandompaths = 0;
    for (int32_t t : {trooper, captain}) {
      monster_t& m = monster[t];
      m.flags = m.flags2 = 0;
      m.hp = 10;
      m.size = 2;
      for (int32_t i = 0; i < 6; i++) m.speck[i] = 0, m.specv[i] = 0;
    }
    // Rows that give either type magic are pointed at type 2499. Otherwise a new captain could get
    // paths and extra random draws, and the exact draw counts below would not hold.
    for (magicskill_t& s : magicskill)
      if (s.mnr == trooper || s.mnr == captain) s.mnr = 2499;
    for (int32_t l = 1; l <= 4; l++) fx_land(l, "Field", l == 4 ? indepknr : 0);
    // This comes last, so draws made during the setup cannot shift the numbers a test sees.
    setrndstate({0, 0, 0});
  }
  void TearDown() override {
    memset(landgeo, 0, sizeof landgeo);  // the map outlives a game reset
    dbglevel = oldlevel;
    setfatalcatch(0);
  }

  // count living units carrying squad snr.
  static int32_t squadcount(int32_t snr) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp >= 1 && unit[u].snr == snr) n++;
    return n;
  }
  // Gives side's whole squad range to living units, leaving out keepfree.
  static void fillsquads(int32_t first, int32_t size, int32_t keepfree) {
    // One living unit takes one number. Passing -1 as keepfree leaves no number open.
    for (int32_t n = first; n < first + size; n++) {
      if (n == keepfree) continue;
      unit[fx_unit(trooper, 3, 0)].snr = static_cast<int16_t>(n);
    }
  }
};

// Sides 0, 3 and 18 have a thousand numbers starting at side times 1000, so side 3 gets 3000 to
// 3999. Side 19 has 6000 numbers, and sides 24 and 25 share 25000 to 31999, which still fits the
// 16-bit snr. With nothing taken the first try succeeds, hence one draw.
TEST_F(Create, SquadNumberRanges) {
  struct range {
    int32_t side, first, size;
  };
  for (const range& r : {range{0, 0, 1000}, range{3, 3000, 1000}, range{18, 18000, 1000},
                         range{19, 19000, 6000}, range{24, 25000, 7000}, range{25, 25000, 7000}}) {
    for (int32_t i = 0; i < 20; i++) {
      const rndstate before = getrndstate();
      const int32_t n = newsquadnr(r.side);
      EXPECT_GE(n, r.first) << "side " << r.side;
      EXPECT_LT(n, r.first + r.size) << "side " << r.side;
      EXPECT_EQ(drawssince(before), 1);
    }
  }
  unit[fx_unit(trooper, 1, 0)].snr = 7;
  EXPECT_EQ(squadfree(7), 0);
  EXPECT_EQ(squadfree(8), 1);
  EXPECT_EQ(fx_fatalmessage([] { newsquadnr(-1); }), "newsquadnr: bad side");
}

// With one number free the call must find it. With none it gives up after exactly 500 draws,
// returns -1 and logs a warning.
TEST_F(Create, SquadNumbersWhenTheRangeIsNearlyFull) {
  fillsquads(2000, 1000, 2345);
  rndstate before = getrndstate();
  EXPECT_EQ(newsquadnr(2), 2345);
  EXPECT_GE(drawssince(before), 1);
  unit[fx_unit(trooper, 3, 0)].snr = 2345;
  dbglevel = 1;
  before = getrndstate();
  EXPECT_EQ(newsquadnr(2), -1);
  EXPECT_EQ(drawssince(before), 500);
  EXPECT_NE(fx_readlog().find("***** Warning: out of squads, player 2\n"), std::string::npos);
  // A dead unit frees its number.
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].snr == 2999) unit[u].hp = 0;
  EXPECT_EQ(newsquadnr(2), 2999);
}

// A number no unit carries but a commander's slot still holds is not
// handed out: the next unit given it would join that commander's squad in
// another land. Indexed (in battle) or not.
TEST_F(Create, SquadNumberHeldByACommandersSlotIsTaken) {
  // Neither 2345 nor 2999 has a living unit, but 2345 sits in slot 3 of a commander, so only 2999
  // may come back.
  for (const int indexed : {0, 1}) {
    fillsquads(2000, 1000, 2345);
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].snr == 2999) unit[u].hp = 0;  // 2345 and 2999 carried by nobody
    const int32_t c = newcom(trooper, 2);
    ASSERT_GE(c, 0);
    com[c].squads[3] = 2345;  // an empty squad kept in a slot
    if (indexed) sqindexstart();
    EXPECT_EQ(newsquadnr(2), 2999) << indexed;
    if (indexed) sqindexstop();
    // Empties the world for the second pass, so that fillsquads starts afresh and this commander
    // is gone.
    for (int32_t u = 0; u <= highestunit; u++) unit[u].hp = 0;
    com[c].unr = -1;
  }
}

// Here a unit goes into the slot after highestunit, without a random draw. Its hit points come
// from the type, and -1 in lnr, snr, home and cnr means that it is not placed or attached yet.
// Types -1 and 2500 end in a fatal stop.
TEST_F(Create, NewUnitFields) {
  const int32_t before = highestunit;
  const rndstate r0 = getrndstate();
  const int32_t u = newunit(trooper, 3);
  ASSERT_EQ(u, before + 1);
  EXPECT_EQ(highestunit, u);
  EXPECT_EQ(drawssince(r0), 0);
  const unit_t& x = unit[u];
  EXPECT_EQ(x.type, trooper);
  EXPECT_EQ(x.owner, 3);
  EXPECT_EQ(x.facing, 1);
  EXPECT_EQ(x.hp, 10);
  EXPECT_EQ(x.aff, 0u);
  EXPECT_EQ(x.lnr, -1);
  EXPECT_EQ(x.snr, -1);
  EXPECT_EQ(x.home, -1);
  EXPECT_EQ(x.cnr, -1);
  EXPECT_EQ(x.a1, -1);
  EXPECT_EQ(x.x, -1);
  EXPECT_EQ(x.tmp, 0);
  EXPECT_EQ(fx_fatalmessage([] { newunit(2500, 0); }), "newunit: bad mnr");
  EXPECT_EQ(fx_fatalmessage([] { newunit(-1, 0); }), "newunit: bad mnr");
}

// With highestunit at 7000, newunit takes a dead slot from the bottom instead of growing the
// table. Slot 0 is kept for the god and slot 1 because its commander 3 is in hof, so 2 and 3 are
// handed out. A table full of living units gives -1 and a warning.
TEST_F(Create, NewUnitReusesFreeSlotsInABigWorld) {
  highestunit = 7000;  // all dead after the reset
  unit[0].ben2 = ben2_god;  // a fallen god keeps its slot
  gameinfo.hofsize = 5;
  com[3].unr = 1;
  unit[1].cnr = 3;
  hof[0] = 3;  // a hall-of-fame commander keeps its slot
  EXPECT_EQ(newunit(trooper, 0), 2);
  EXPECT_EQ(newunit(trooper, 0), 3);
  EXPECT_EQ(highestunit, 7000);
  // A full table.
  highestunit = maxunits - 1;
  for (int32_t u = 0; u < maxunits; u++) unit[u].hp = 1;
  dbglevel = 1;
  EXPECT_EQ(newunit(trooper, 0), -1);
  EXPECT_NE(fx_readlog().find("Warning: Out of units!!!!\n"), std::string::npos);
}

// Recruitment's searches that start after the last slot given fill the
// same slots as searches from the bottom, under a floor too.
TEST_F(Create, HintedSlotSearchesFillTheSameSlots) {
  auto fill = [](bool hinted, int32_t floor) {
    resetgame(1);
    highestunit = 7000;
    // Leaves scattered free slots: 3, 5, 10, 16, 17, 24 and so on, with 10 then withdrawn as the
    // god's. The first one above floor 100 is 101, since 101 % 7 is 3.
    for (int32_t u = 0; u <= 7000; u++) unit[u].hp = (u % 7 == 3 || u % 11 == 5) ? 0 : 1;
    unit[10].hp = 0;
    unit[10].ben2 = ben2_god;  // a fallen god's slot is not free
    std::vector<int32_t> got;
    const allocfloorscope above(floor, -1);
    std::optional<freeslotscope> slots;
    // The optional keeps the scope object alive to the end of the lambda when hinted. A plain
    // local inside the if would be gone before the units are made.
    if (hinted) slots.emplace();
    for (int32_t i = 0; i < 40; i++) got.push_back(newunit(trooper, 0));
    return got;
  };
  for (const int32_t floor : {-1, 100}) {
    const std::vector<int32_t> plain = fill(false, floor);
    EXPECT_EQ(fill(true, floor), plain) << floor;
    EXPECT_EQ(plain.front(), floor < 0 ? 3 : 101) << floor;
  }
}

// The value stored with 226 goes into aff as it stands, here 0x2. The value with 185 is a
// percentage, and 100 makes it certain. The draw count is only bounded from below, as the second
// chance may lead to further draws.
TEST_F(Create, InnateAndRandomAfflictions) {
  monster[trooper].speck[0] = 226;
  monster[trooper].specv[0] = 0x2;
  int32_t u = newunit(trooper, 0);
  EXPECT_EQ(unit[u].aff, 0x2u);
  // A sure affliction chance draws the chance, the affliction and the
  // second chance.
  monster[trooper].speck[0] = 185;
  monster[trooper].specv[0] = 100;
  monster[trooper].mor = 10;
  for (int32_t i = 0; i < 20; i++) {
    const rndstate r0 = getrndstate();
    u = newunit(trooper, 0);
    EXPECT_NE(unit[u].aff, 0u);
    EXPECT_GE(drawssince(r0), 3);
  }
}

// Commander slots 0 and 2 belong to living units and 1 is free, so newcom fills the gap and
// highestcom stays at 2. Old values are planted in hosta4 and vyrstr to show that newcom does not
// clear them.
TEST_F(Create, NewCommanderFields) {
  com[0].unr = 0;  // slot 0 busy, slot 1 free below highestcom
  unit[0].hp = 5;
  highestunit = 0;
  highestcom = 2;
  com[2].unr = 1;
  unit[1].hp = 5;
  highestunit = 1;
  com[1].hosta4 = 9;
  com[1].vyrstr = 4;
  const rndstate r0 = getrndstate();
  const int32_t c = newcom(captain, 2);
  ASSERT_EQ(c, 1);
  EXPECT_EQ(drawssince(r0), 1);  // its name
  const com_t& k = com[c];
  EXPECT_EQ(unit[k.unr].cnr, c);
  EXPECT_EQ(unit[k.unr].owner, 2);
  EXPECT_GT(strlen(k.name), 0u);
  for (int32_t i = 0; i < 5; i++) {
    EXPECT_EQ(k.squads[i], -1);
    EXPECT_EQ(k.script[i], -1);
  }
  for (int32_t i = 0; i < 8; i++) EXPECT_EQ(k.items[i], 0);
  EXPECT_EQ(k.ordercode, 0);
  EXPECT_EQ(k.hosta4, 9);  // left as the slot had it
  EXPECT_EQ(k.vyrstr, 4);
  EXPECT_EQ(highestcom, 2);
}

// The rows are added behind the shipped ones. Code 50 spends a single draw on its two levels, and
// code 3 adds one level to path 3. The first eight paths therefore sum to 2 + 1 = 3, and path 3
// has at least 1 because the random pick may land there too.
TEST_F(Create, CommanderMagicPaths) {
  const int32_t row = shippedmagicskills;
  magicskill[row] = {captain, 50, 2};
  magicskill[row + 1] = {captain, 3, 1};
  magicskill[row + 2] = {captain, 54, 1};
  magicskill[row + 3] = {-1, 0, 0};
  rndstate r0 = getrndstate();
  int32_t c = newcom(captain, 8);
  EXPECT_EQ(drawssince(r0), 2);  // name and the random path
  int32_t sum = 0;
  for (int32_t p = 0; p < 8; p++) sum += com[c].paths[p];
  EXPECT_EQ(sum, 3);
  EXPECT_GE(com[c].paths[3], 1);
  EXPECT_EQ(com[c].paths[9], 1);  // priest of nation 8: unholy
  EXPECT_EQ(com[c].paths[8], 0);
  // With random paths off, the two random levels are only counted in randompathlevels, no path is
  // drawn and path 3 is exactly 1. The priest level goes to path 8 for nation 1, not to path 9.
  norandompaths = 1;
  r0 = getrndstate();
  c = newcom(captain, 1);
  EXPECT_EQ(drawssince(r0), 1);
  EXPECT_EQ(randompathlevels, 2);
  EXPECT_EQ(com[c].paths[3], 1);
  EXPECT_EQ(com[c].paths[8], 1);
}

// The arguments are troop type, commander type, count, owner and land. popgang leaves its
// commander, squad and slot count in gangcom, gangsquad and gangslots, and the later gang calls
// work on those. addgangunits therefore joins the same squad, making 6 + 2 = 8.
TEST_F(Create, GangWithTroops) {
  const rndstate r0 = getrndstate();
  const int32_t c = popgang(trooper, captain, 6, 1, 2);
  ASSERT_GE(c, 0);
  EXPECT_EQ(drawssince(r0), 2);  // squad number and name
  EXPECT_EQ(gangcom, c);
  EXPECT_EQ(gangslots, 1);
  EXPECT_EQ(com[c].squads[0], gangsquad);
  EXPECT_EQ(squadcount(gangsquad), 6);
  EXPECT_GE(gangsquad, 1000);
  EXPECT_LT(gangsquad, 2000);
  EXPECT_EQ(unit[com[c].unr].lnr, 2);
  const int32_t last = highestunit;
  EXPECT_EQ(unit[last - 1].lnr, 2);
  EXPECT_EQ(unit[last - 1].home, 2);
  EXPECT_EQ(unit[last - 1].tmp, 0);
  EXPECT_EQ(com[c].cord, 0);
  EXPECT_EQ(addgangunits(trooper, 2), gangsquad);
  EXPECT_EQ(squadcount(gangsquad), 8);
  setgangorder(3, 2);
  EXPECT_EQ(com[c].cord, 3);
  EXPECT_EQ(com[c].ctarg, 2);
}

// All of 5000 to 5999 is taken, so the ten troops are dropped but the commander is still made. The
// return value looks normal; gangslots 0 and squads[0] at -1 tell the difference.
TEST_F(Create, GangWithoutASquadNumberIsMadeWithoutTroops) {
  fillsquads(5000, 1000, -1);
  const int32_t units = highestunit;
  const rndstate r0 = getrndstate();
  const int32_t c = popgang(trooper, captain, 10, 5, 1);
  ASSERT_GE(c, 0);
  EXPECT_EQ(drawssince(r0), 501);  // 500 tries and the name
  EXPECT_EQ(highestunit, units + 1);  // the commander's unit only
  EXPECT_EQ(gangslots, 0);
  EXPECT_EQ(com[c].squads[0], -1);
  EXPECT_EQ(unit[com[c].unr].lnr, 1);
}

// The first squad comes with popgang and three more fill slots 1 to 3. The commander's fifth slot
// stays empty: both calls refuse it and make no units.
TEST_F(Create, AtMostFourGangSquads) {
  const int32_t c = popgang(trooper, captain, 3, 0, 1);
  ASSERT_GE(c, 0);
  int32_t snr[3];
  for (int32_t i = 0; i < 3; i++) {
    snr[i] = addgangsquad(trooper, 2);
    ASSERT_GE(snr[i], 0);
    EXPECT_EQ(com[c].squads[i + 1], snr[i]);
    EXPECT_EQ(squadcount(snr[i]), 2);
  }
  EXPECT_EQ(gangslots, 4);
  const int32_t units = highestunit;
  EXPECT_EQ(addgangsquad(trooper, 2), -1);
  EXPECT_EQ(addbodyguards(trooper, 2), -1);
  EXPECT_EQ(highestunit, units);
  EXPECT_EQ(com[c].squads[4], -1);
}

// An empty squad is refused and uses up no slot, so the bodyguards land in slot 1, with squad
// order 4. With gangcom at -1 these helpers have nobody to work on and stop.
TEST_F(Create, BodyguardsAndEmptySquads) {
  const int32_t c = popgang(trooper, captain, 3, 0, 1);
  EXPECT_EQ(addgangsquad(trooper, 0), -1);
  const int32_t g = addbodyguards(trooper, 4);
  ASSERT_GE(g, 0);
  EXPECT_EQ(com[c].squads[1], g);
  EXPECT_EQ(com[c].sqord[1], 4);
  gangcom = -1;
  EXPECT_EQ(fx_fatalmessage([] { addbodyguards(trooper, 1); }), "addbodyguards: bad cnr");
  EXPECT_EQ(fx_fatalmessage([] { additem("Enchanted Sword", 100); }), "additem: bad cnr");
  EXPECT_EQ(fx_fatalmessage([] { addequip(1); }), "addequip: bad cnr");
}

// cord 1 is the charge: a captain with 30 hit points gets it and one with 10 does not. popcom
// refuses lands 0 and 500.
TEST_F(Create, TemporaryGangsAndIndependentCommanders) {
  int32_t c = poptempgang(trooper, captain, 2, 0, 1);
  EXPECT_EQ(unit[com[c].unr].tmp, 1);
  EXPECT_EQ(unit[highestunit - 1].tmp, 1);
  // An independent without magic and with more than 24 hit points charges.
  monster[captain].hp = 30;
  c = popcom(captain, 4);
  EXPECT_EQ(c, gangcom);
  EXPECT_EQ(unit[com[c].unr].owner, indepknr);
  EXPECT_EQ(com[c].cord, 1);
  EXPECT_EQ(com[c].squads[0], -1);
  EXPECT_EQ(gangsquad, -1);
  monster[captain].hp = 10;
  EXPECT_EQ(com[popcom(captain, 4)].cord, 0);
  // A berserker charges for any owner.
  monster[captain].speck[0] = 190;
  monster[captain].specv[0] = 3;
  EXPECT_EQ(com[popgang(trooper, captain, 1, 0, 1)].cord, 1);
  EXPECT_EQ(fx_fatalmessage([] { popcom(captain, 0); }), "popcom: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { popcom(captain, 500); }), "popcom: bad lnr");
}

// A gang without troops is enough to give additem a commander. Its second argument is a
// percentage, and 0 still costs one draw. An unknown name gives 0 with a warning, and upper and
// lower case count as the same.
TEST_F(Create, NamedItems) {
  popgang(trooper, captain, 0, 0, 1);
  rndstate r0 = getrndstate();
  EXPECT_EQ(additem("Enchanted Sword", 0), 0);
  EXPECT_EQ(drawssince(r0), 1);
  dbglevel = 1;
  EXPECT_EQ(additem("No Such Blade", 100), 0);
  EXPECT_NE(fx_readlog().find("*** Warning: additem, No item called No Such Blade\n"),
            std::string::npos);
  EXPECT_EQ(additem("enchanted sword", 100), name2item("Enchanted Sword"));
}

TEST_F(Create, RandomItemsOfALevel) {
  for (int32_t level = 1; level < 5; level++)
    for (int32_t i = 0; i < 20; i++) {
      const int32_t n = randomitem(level);
      ASSERT_GT(n, 0) << "level " << level;
      EXPECT_EQ(item[n].constlevel, level);
    }
  const rndstate r0 = getrndstate();
  EXPECT_EQ(randomitem(77), 0);
  EXPECT_EQ(drawssince(r0), 0);
}

// Gems are 8-bit, so 120 in path 0 is close to the top of 127: adding 8 or more without a limit
// would wrap to a negative count. Where the commander has no level in a path, the gems must stay
// exactly as they were.
TEST_F(Create, EquipmentNeverLowersGems) {
  for (int32_t seed = 0; seed < 200; seed++) {
    setrndstate({seed % 500, seed % 17, 0});
    const int32_t c = popgang(trooper, captain, 0, 0, 1);
    com_t& k = com[c];
    for (int32_t p = 0; p < 8; p++) {
      k.paths[p] = static_cast<int8_t>((seed + p) % 4);
      k.gems[p] = static_cast<int8_t>(p == 0 ? 120 : seed % 3);
    }
    int8_t before[8];
    memcpy(before, k.gems, 8);
    addequip(1 + seed % 6);
    for (int32_t p = 0; p < 8; p++) {
      EXPECT_GE(k.gems[p], before[p]) << "seed " << seed << " path " << p;
      if (k.paths[p] == 0) {
        EXPECT_EQ(k.gems[p], before[p]);
      }
    }
    // Keep the tables small.
    resetgame(1);
    for (int32_t l = 1; l <= 4; l++) fx_land(l, "Field", 0);
  }
}

// The numbers after the two types are troop count, mbreakup, mprice, xp, mfavkingdom and
// mfavpercent. The leader gets twice the band's xp, 20 for 10. A name is drawn even when one is
// given, which together with the squad number makes two draws.
TEST_F(Create, MercenaryBand) {
  const rndstate r0 = getrndstate();
  const int32_t c = newmerc("Test Lances", "Orm the Tall", trooper, captain, 5, 3, 120, 10, 2, 25);
  ASSERT_GE(c, 0);
  EXPECT_EQ(drawssince(r0), 2);
  const merc_t& m = merc[0];
  EXPECT_STREQ(m.mname, "Test Lances");
  EXPECT_EQ(m.mcnr, c);
  EXPECT_EQ(m.mowner, -1);
  EXPECT_EQ(m.mprice, 120);
  EXPECT_EQ(m.mfavkingdom, 2);
  EXPECT_EQ(m.mfavpercent, 25);
  EXPECT_EQ(m.mturns, 0);
  EXPECT_EQ(m.mbreakup, 3);
  EXPECT_STREQ(com[c].name, "Orm the Tall");
  const unit_t& lead = unit[com[c].unr];
  EXPECT_EQ(lead.owner, specialknr);
  EXPECT_EQ(lead.lnr, 499);
  EXPECT_EQ(lead.home, home_merc);
  EXPECT_EQ(lead.xp, 20);
  EXPECT_EQ(squadcount(com[c].squads[0]), 5);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].snr == com[c].squads[0]) {
      EXPECT_EQ(unit[u].home, home_merc);
      EXPECT_EQ(unit[u].xp, 10);
      EXPECT_EQ(unit[u].lnr, 499);
    }
  // Without a leader name the drawn one stays; a long band name is cut.
  const std::string longname(150, 'b');
  const int32_t c2 = newmerc(longname.c_str(), "", trooper, captain, 1, 1, 1, 0, -1, 0);
  ASSERT_GE(c2, 0);
  EXPECT_EQ(strlen(merc[1].mname), static_cast<size_t>(mercnamelen - 1));
  EXPECT_GT(strlen(com[c2].name), 0u);
}

// The refusal comes before any work: no number is drawn, and no unit or commander is left behind
// without a band.
TEST_F(Create, FiveBandsInUseMakeNoSixth) {
  for (int32_t i = 0; i < maxmercs; i++)
    ASSERT_GE(newmerc("Band", "", trooper, captain, 2, 1, 50, 0, -1, 0), 0);
  const int32_t units = highestunit, coms = highestcom;
  const rndstate r0 = getrndstate();
  dbglevel = 1;
  EXPECT_EQ(newmerc("Sixth", "", trooper, captain, 2, 1, 50, 0, -1, 0), -1);
  EXPECT_EQ(drawssince(r0), 0);
  EXPECT_EQ(highestunit, units);
  EXPECT_EQ(highestcom, coms);
  EXPECT_NE(fx_readlog().find("Can't create new mercs\n"), std::string::npos);
}

// Names must leave room for the terminating zero within mercnamelen and namelen. The set is
// checked with ASSERT because it indexes perset. Rows 0 and 6 are compared field by field, so a
// shifted row shows up here.
TEST_F(Create, BandTable) {
  int32_t perset[3] = {};
  for (const mercband_t& b : mercband) {
    ASSERT_GE(b.set, 0);
    ASSERT_LE(b.set, 2);
    perset[b.set]++;
    EXPECT_NE(b.band, nullptr);
    EXPECT_LT(strlen(b.band), static_cast<size_t>(mercnamelen));
    EXPECT_LT(strlen(b.leader), static_cast<size_t>(namelen));
    EXPECT_GE(b.unittype, 0);
    EXPECT_LT(b.unittype, maxmonsters);
    EXPECT_GE(b.comtype, 0);
    EXPECT_LT(b.comtype, maxmonsters);
    for (int32_t j = 0; j < 2; j++)
      if (b.items[j]) {
        EXPECT_GT(name2item(b.items[j]), 0) << b.items[j];
      }
  }
  EXPECT_GT(perset[0], 0);
  const mercband_t& r0 = mercband[0];
  EXPECT_EQ(r0.set, 0);
  EXPECT_EQ(r0.unittype, 285);
  EXPECT_EQ(r0.comtype, 291);
  EXPECT_EQ(r0.count, 30);
  EXPECT_EQ(r0.breakup, 15);
  EXPECT_EQ(r0.price, 150);
  EXPECT_EQ(r0.xp, 15);
  EXPECT_EQ(r0.favkingdom, -1);
  EXPECT_EQ(r0.favpercent, 0);
  const mercband_t& r6 = mercband[6];
  EXPECT_EQ(r6.set, 0);
  EXPECT_EQ(r6.unittype, 140);
  EXPECT_EQ(r6.comtype, 141);
  EXPECT_EQ(r6.count, 40);
  EXPECT_EQ(r6.breakup, 5);
  EXPECT_EQ(r6.price, 150);
  EXPECT_EQ(r6.xp, 3);
}

// A chosen row is marked in mercsused. Once a whole set is marked, the random picks end after 100
// draws with -1, and a set number without rows gives -1 as well.
TEST_F(Create, RandomBands) {
  const int32_t r = randommerc(0);
  ASSERT_GE(r, 0);
  EXPECT_EQ(mercband[r].set, 0);
  EXPECT_EQ(mercsused[r], 1);
  EXPECT_STREQ(merc[0].mname, mercband[r].band);
  EXPECT_EQ(merc[0].mprice, mercband[r].price);
  EXPECT_EQ(merc[0].mbreakup, mercband[r].breakup);
  // Every row of set 2 used: 100 draws, then -1.
  for (int32_t i = 0; i < mercbandrows; i++)
    if (mercband[i].set == 2) mercsused[i] = 1;
  const rndstate r0 = getrndstate();
  EXPECT_EQ(randommerc(2), -1);
  EXPECT_EQ(drawssince(r0), 100);
  EXPECT_EQ(randommerc(9), -1);
  // With every merc slot taken nothing is made and the row stays unused.
  for (int32_t i = 0; i < maxmercs; i++) merc[i].mcnr = 0;
  for (int32_t i = 0; i < mercbandrows; i++) mercsused[i] = 0;
  EXPECT_EQ(randommerc(1), -1);
  for (int32_t i = 0; i < mercbandrows; i++) EXPECT_EQ(mercsused[i], 0);
}

// Three units stand in land 0 and one in land 1, so killand(0) must spare the last. Land 0 also
// loses its fort, scales and terrain, while the later call for land 1 kills the unit and leaves
// the fort.
TEST_F(Create, EmptyingALand) {
  for (int32_t i = 0; i < 3; i++) fx_unit(trooper, 0, 1);
  const int32_t other = fx_unit(trooper, 1, 1);
  land[0].fort = 2;
  land[0].defence = 10;
  land[0].vyrowner = 3;
  land[0].vyrstrength = 2;
  land[0].scales[2] = 3;
  landgeo[0].terrain = ter_sea;
  killand(0);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].lnr == 0) {
      EXPECT_LT(unit[u].hp, 1);
    }
  EXPECT_EQ(unit[other].hp, 10);
  EXPECT_EQ(land[0].fort, 0);
  EXPECT_EQ(land[0].defence, 0);
  EXPECT_EQ(land[0].vyrowner, -1);
  EXPECT_EQ(land[0].vyrstrength, 0);
  EXPECT_EQ(land[0].scales[2], 0);
  EXPECT_EQ(landgeo[0].terrain, 0u);
  // Other lands keep their fields.
  land[1].fort = 2;
  killand(1);
  EXPECT_LT(unit[other].hp, 1);
  EXPECT_EQ(land[1].fort, 2);
  // This is one past the last valid index, and killand must stop on it. Setting -1 afterwards
  // means no units, so later loops up to highestunit do not run past the table.
  highestunit = maxunits;
  EXPECT_EQ(fx_fatalmessage([] { killand(1); }), "killand: unit overflow");
  highestunit = -1;
}

// No template is found for kinds 0 to 4, and popgarrison ends in a fatal stop on a bad row.
TEST_F(Create, NoGarrisonTemplates) {
  for (int32_t kind = 0; kind < 5; kind++) EXPECT_EQ(pickgarrison(0, kind), -1);
  EXPECT_EQ(fx_fatalmessage([] { popgarrison(1, 1, 0); }), "popgarrison: bad row");
}

}  // namespace
