/*
 * Checks what becomes of a commander's stored order: rho() cancels it and pays back its cost,
 * hostordertext() puts it into words, and orderok() decides whether an order may be taken in at
 * all. The tests write straight into the shared tables for commanders, kingdoms, lands, spells and
 * items, then call one of the three and compare the tables or the text. The last test joins them:
 * whatever orderok() accepts, the others must handle without a fatal stop.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/capacity.h"
#include "host/orders.h"
#include "tablerows.h"
#include "tests/unitrules.h"

namespace {

// Spell rows past the shipped ones that the tests fill in.
constexpr int32_t t_spell = 700;

// Adds one commander in a land with a fort to the base fixture, and helpers that store an order
// without asking the checker. That lets a test hand rho() and hostordertext() orders that
// orderok() would refuse.
class Orders : public UnitRules {
 protected:
  int32_t c = -1;  // a commander of nation 0 in its land 4 (own fort)

  void SetUp() override {
    // The base comes first, then the unit type, then the commander made from it.
    UnitRules::SetUp();
    mktype(t_mon);
    c = mkcom(t_mon, 4, 0);
    land[4].fort = 1;
  }

  // A ritual spell row of first path path (second path none).
  static int32_t mkritual(int32_t row, int32_t path) {
    spell_t& s = spell[row];
    // Clears the whole row, so nothing is left from an earlier ritual put in the same place.
    s = spell_t{};
    s.name = "Test Ritual";
    s.school = 0;
    s.path[0] = static_cast<int8_t>(path);
    s.path[1] = -1;
    s.effect = 10001;
    return row;
  }
  // Narrows to the widths the commander stores, 8 bits for the code and 16 for the arguments, so
  // test values have to fit those.
  void give(int32_t cnr, int32_t code, int32_t a1, int32_t a2 = 0, int32_t a3 = 0) {
    com[cnr].ordercode = static_cast<int8_t>(code);
    com[cnr].hosta1 = static_cast<int16_t>(a1);
    com[cnr].hosta2 = static_cast<int16_t>(a2);
    com[cnr].hosta3 = static_cast<int16_t>(a3);
  }
  std::string text(int32_t cnr) {
    char buf[ordertextlen];
    // The return type makes a std::string of the text before buf goes out of scope.
    return hostordertext(cnr, buf, sizeof buf);
  }
};

// ---- rho ----------------------------------------------------------------------------

TEST_F(Orders, CancelRefundsWhatTheOrderCost) {
  // Paths 2 and 1 are chosen unequal, so the row with 10 and 5 gems shows which argument pays for
  // which: 10 go back to path 2 and 5 to path 1.
  item_t& both = mkitem(t_item, 8);
  both.mainpath = 2;
  both.secpath = 1;
  item_t& one = mkitem(t_item + 1, 8);
  one.mainpath = 5;
  // 4 x 150 gives the 600 gold expected for the fort row.
  fort[5].buildtime = 4;
  mkritual(t_spell, 0);
  mkritual(t_spell + 1, 7);
  mkritual(t_spell + 2, -1);
  // Empowerment is priced by the level already held: path 3 at level 2 pays back 45, path 0 at
  // level 0 pays back 50.
  com[c].paths[3] = 2;
  struct row {
    const char* what;
    int32_t owner, code, a1, a2, a3;
    int32_t gold;        // gold the owner gets back
    int32_t gems[8];     // gems the owner gets back, per path
    int32_t slaves;      // blood slaves the commander gets back
  };
  // Amounts left out are 0 and are checked as such. For rituals the second argument is the gems
  // and the third the target, so 7 and 3 give back 7. Blood takes two ways: a blood ritual refunds
  // to the kingdom's stock of path 7, a sacrifice to the commander who carried the slaves.
  const row rows[] = {
      {"lab", 0, oc_buildlab, 1, 0, 0, 200, {}, 0},
      {"lab, Arcoscephale", 6, oc_buildlab, 1, 0, 0, 100, {}, 0},
      {"temple", 0, oc_buildtemple, 1, 0, 0, 200, {}, 0},
      {"temple, Man", 3, oc_buildtemple, 1, 0, 0, 100, {}, 0},
      {"temple, Pangaea", 10, oc_buildtemple, 1, 0, 0, 100, {}, 0},
      {"temple, Arcoscephale", 6, oc_buildtemple, 1, 0, 0, 200, {}, 0},
      {"fort: build time x 150", 0, oc_buildfort, 5, 0, 0, 600, {}, 0},
      {"fort type out of range", 0, oc_buildfort, 99, 0, 0, 0, {}, 0},
      {"sacrifice", 0, oc_sacrifice, 5, 0, 0, 0, {}, 5},
      {"forge, two paths", 0, oc_forge, t_item, 10, 5, 0, {0, 5, 10}, 0},
      {"forge, no second path", 0, oc_forge, t_item + 1, 10, 5, 0, {0, 0, 0, 0, 0, 10}, 0},
      {"forge, no such item", 0, oc_forge, maxitems + 5, 10, 5, 0, {}, 0},
      {"ritual", 0, oc_cast, t_spell, 7, 3, 0, {7}, 0},
      {"monthly ritual", 0, oc_castmonthly, t_spell, 7, 3, 0, {7}, 0},
      {"blood ritual: blood slaves", 0, oc_cast, t_spell + 1, 4, 0, 0, {0, 0, 0, 0, 0, 0, 0, 4}, 0},
      {"ritual of no path", 0, oc_cast, t_spell + 2, 4, 0, 0, {}, 0},
      {"ritual spell 0", 0, oc_cast, 0, 4, 0, 0, {}, 0},
      {"ritual, no such spell", 0, oc_cast, 30000, 4, 0, 0, {}, 0},
      {"empower, level 0", 0, oc_empower, 0, 0, 0, 0, {50}, 0},
      {"empower, level 2", 0, oc_empower, 3, 0, 0, 0, {0, 0, 0, 45}, 0},
      {"empower holy: no gems", 0, oc_empower, path_holy, 0, 0, 0, {}, 0},
      {"empower, bad path", 0, oc_empower, -1, 0, 0, 0, {}, 0},
      {"dispel: astral pearls", 0, oc_dispel, 0, 6, 0, 0, {0, 0, 0, 0, 6}, 0},
      {"research refunds nothing", 0, oc_research, 3, 9, 9, 0, {}, 0},
      {"unknown code", 0, 13, 3, 9, 9, 0, {}, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // The price goes by the nation that owns the unit, so the row's nation has to own it before
    // the cancel.
    cu(c).owner = static_cast<int8_t>(r.owner);
    kingdom_t& k = kingdom[r.owner];
    // With an empty treasury the stock afterwards is the refund itself, free of earlier rows.
    k = kingdom_t{};
    // Starting from 2 shows that slaves are added, not set: the sacrifice of 5 has to end at 7.
    com[c].gems[path_blood] = 2;
    give(c, r.code, r.a1, r.a2, r.a3);
    ASSERT_EQ(rho(c), 1);
    EXPECT_EQ(k.gold, r.gold);
    for (int32_t p = 0; p < 8; p++) EXPECT_EQ(k.kgems[p], r.gems[p]) << "path " << p;
    // A refund that ended up in the spare fields would show here.
    for (int16_t s : k.kspare) EXPECT_EQ(s, 0);
    EXPECT_EQ(com[c].gems[path_blood], 2 + r.slaves);
    // The order is dropped even when there was nothing to give back.
    EXPECT_EQ(com[c].ordercode, oc_defend);
  }
}

TEST_F(Orders, RitualOfAPathWithoutGemsRefundsNothing) {
  // Holy (8) to 19 have no stock: the gems go nowhere, nothing else changes.
  for (int32_t path : {8, 9, 19}) {
    SCOPED_TRACE(path);
    mkritual(t_spell, path);
    // A copy of the whole row, so a change in a field nobody thought of is found too.
    const kingdom_t before = kingdom[0];
    give(c, oc_cast, t_spell, 10, 2);
    EXPECT_EQ(rho(c), 1);
    EXPECT_EQ(std::memcmp(&before, &kingdom[0], sizeof before), 0);
  }
  // 20 is the first path past the ones accepted above, and here the cancel ends in a fatal stop
  // instead of a silent loss.
  mkritual(t_spell, 20);
  give(c, oc_cast, t_spell, 10, 2);
  EXPECT_EQ(fx_fatalmessage([&] { rho(c); }), "rho: bad mt0");
}

TEST_F(Orders, RefundsStopAtTheStocksLimits) {
  mkritual(t_spell, 0);
  // 32000 + 32000 would be 64000, but the stock holds 16 bits and stops at 32767 instead of
  // turning negative.
  kingdom[0].kgems[0] = 32000;
  give(c, oc_cast, t_spell, 32000);
  rho(c);
  EXPECT_EQ(kingdom[0].kgems[0], 32767);
  // Carried slaves are kept in 8 bits: 120 + 100 stops at 127.
  com[c].gems[path_blood] = 120;
  give(c, oc_sacrifice, 100);
  rho(c);
  EXPECT_EQ(com[c].gems[path_blood], 127);
}

// After the cancel a1 still holds the target of the move, sneak and move-patrol orders. An attack
// also names a land, yet loses it like the rest.
TEST_F(Orders, CancelKeepsOnlyAMovementTarget) {
  struct row {
    int32_t code, a1after;
  };
  const row rows[] = {{oc_move, 5}, {oc_sneak, 5}, {oc_movepatrol, 5}, {oc_attack, 0},
                      {oc_patrol, 0}, {oc_entersite, 0}, {oc_defend, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    // Three different values, so one left behind shows which argument it came from.
    give(c, r.code, 5, 6, 7);
    EXPECT_EQ(rho(c), 1);
    EXPECT_EQ(com[c].ordercode, oc_defend);
    EXPECT_EQ(com[c].hosta1, r.a1after);
    EXPECT_EQ(com[c].hosta2, 0);
    EXPECT_EQ(com[c].hosta3, 0);
  }
}

TEST_F(Orders, FortUnderWayCancelsOnlyForAHumanAndWithoutRefund) {
  // -2 stands for a fort still being built, in contrast to the finished fort 1 of the fixture.
  land[4].fort = -2;
  for (int32_t ctl : {ctl_human, ctl_computer}) {
    SCOPED_TRACE(ctl);
    kingdom[0].controller = static_cast<int16_t>(ctl);
    // Not 0, so a loss of gold would show as well as a refund.
    kingdom[0].gold = 10;
    give(c, oc_buildfort, 1);
    const int32_t ok = rho(c);
    EXPECT_EQ(kingdom[0].gold, 10);
    // A computer player's cancel is refused and must leave both the code and its argument as they
    // were.
    if (ctl == ctl_computer) {
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(com[c].ordercode, oc_buildfort);
      EXPECT_EQ(com[c].hosta1, 1);
    } else {
      EXPECT_EQ(ok, 1);
      EXPECT_EQ(com[c].ordercode, oc_defend);
    }
  }
}

TEST_F(Orders, CancelRefusals) {
  // The arena champion stays in the death match; anyone else may leave.
  give(c, oc_deathmatch, 0);
  // Holding this item is what makes the commander the champion; once it is taken away the same
  // cancel goes through.
  com[c].items[2] = ITEM_CHAMPIONS_TRIDENT;
  EXPECT_EQ(rho(c), 0);
  EXPECT_EQ(com[c].ordercode, oc_deathmatch);
  com[c].items[2] = 0;
  EXPECT_EQ(rho(c), 1);
  // No commander, or none with a unit.
  EXPECT_EQ(rho(-1), 0);
  // Past the commanders in use, and on the next line past the array itself: both are refused
  // quietly rather than stopping.
  EXPECT_EQ(rho(highestcom + 1), 0);
  EXPECT_EQ(rho(maxcoms), 0);
  give(c, oc_move, 5);
  // Leaves the commander without a unit. The refusal must come before the order is touched, hence
  // the check that the move is still there.
  com[c].unr = -1;
  EXPECT_EQ(rho(c), 0);
  EXPECT_EQ(com[c].ordercode, oc_move);
}

// ---- hostordertext ----------------------------------------------------------------------

TEST_F(Orders, TextOfEveryPlainCode) {
  struct row {
    int32_t code;
    const char* text;
  };
  // Several codes share a text, such as 21 to 27 for Reanimate. Orders whose words depend on the
  // land, an item or a spell have tests of their own below.
  const row rows[] = {
      {1, "Move"}, {3, "Patrol"}, {4, "Research"}, {5, "Empowerment"}, {6, "Preach"},
      {7, "Search"}, {8, "Blood hunt"}, {10, "Prophet"}, {12, "Recruit"}, {14, "Call God"},
      {15, "Dispelling"}, {16, "Heal"}, {17, "Summon Allies"}, {18, "Build lab"},
      {19, "Build temple"}, {20, "Build fort"}, {21, "Reanimate"}, {22, "Reanimate"},
      {23, "Reanimate"}, {24, "Reanimate"}, {25, "Reanimate"}, {26, "Reanimate"},
      {27, "Reanimate"}, {30, "Pillage"}, {31, "Storm castle"}, {32, "Break siege"},
      {33, "Sacrifice"}, {34, "Instill uprising"}, {35, "Minor fort"}, {43, "Preach"},
      {44, "Demolish Fort"}, {45, "Demolish Lab"}, {46, "Move Patrol"}, {47, "Attack"},
      {48, "Assassinate"}, {49, "Death match"}, {50, "Enter site"}, {51, "Capture slaves"},
      {54, "Call Spirits"}, {55, "Call Shadows"}, {56, "Call Apparitions"}, {57, "Seduce"},
      {58, "Corrupt"}, {61, "Lure"},
      // Codes that are never stored, or no code at all.
      {13, "Unknown order"}, {28, "Unknown order"}, {29, "Unknown order"}, {36, "Unknown order"},
      {42, "Unknown order"}, {52, "Unknown order"}, {53, "Unknown order"}, {59, "Unknown order"},
      {62, "Unknown order"}, {127, "Unknown order"}, {-1, "Unknown order"}, {-2, "Unknown order"},
      {-20, "Unknown order"},
  };
  for (const row& r : rows) {
    // The arguments are not 0, to show that these texts take no notice of them.
    give(c, r.code, 5, 1, 1);
    EXPECT_EQ(text(c), r.text) << "code " << r.code;
  }
}

TEST_F(Orders, DefendSneakAndForgeTexts) {
  give(c, oc_defend, 0);
  EXPECT_EQ(text(c), "Defend");
  land[4].fortholder = 1;  // own land, another's fort
  EXPECT_EQ(text(c), "Siege");
  land[4].owner = 1;  // the fort is held, the land lost
  EXPECT_EQ(text(c), "Defend");
  cu(c).lnr = lnr_away;
  EXPECT_EQ(text(c), "Defend");
  // Back to land 4, because the sneak texts below compare the target with the commander's own
  // land.
  cu(c).lnr = 4;

  give(c, oc_sneak, 5);
  EXPECT_EQ(text(c), "Sneak");
  give(c, oc_sneak, 4);  // its own land
  EXPECT_EQ(text(c), "Hide");
  give(c, oc_sneak, 0);
  EXPECT_EQ(text(c), "Hide");

  mkitem(t_item, 8).name = "Ring of Tests";
  give(c, oc_forge, t_item, 5, 0);
  EXPECT_EQ(text(c), "Forge Ring of Tests");
  // One past the last item row: the text must give up on the name instead of reading beyond the
  // table.
  give(c, oc_forge, maxitems, 5, 0);
  EXPECT_EQ(text(c), "Unknown order");
}

TEST_F(Orders, RitualTextNamesTheTargetOnlyWhenItsNameIsKnown) {
  // Nation 1 owns land 2 and knows its neighbours 1 and 3; land 5 lies beyond.
  const int32_t caster = mkcom(t_mon, 2, 1);
  mkritual(t_spell, 0);
  struct row {
    int32_t code, target;
    const char* text;
  };
  // Target 0 and one outside the land table add nothing, a known land gives its name and another
  // one its number. The word "(monthly)" appears only when no target is named.
  const row rows[] = {
      {oc_cast, 0, "Cast Test Ritual"},
      {oc_cast, 3, "Cast Test Ritual at Cold Reach"},
      {oc_cast, 5, "Cast Test Ritual at 5"},
      {oc_cast, maxlands, "Cast Test Ritual"},
      {oc_castmonthly, 0, "Cast Test Ritual (monthly)"},
      {oc_castmonthly, 3, "Cast Test Ritual at Cold Reach"},
      {oc_castmonthly, 5, "Cast Test Ritual at 5"},
      {oc_castmonthly, 499, "Cast Test Ritual at 499"},
  };
  for (const row& r : rows) {
    give(caster, r.code, t_spell, 10, r.target);
    EXPECT_EQ(text(caster), r.text) << r.code << " at " << r.target;
  }
  give(caster, oc_cast, maxspells, 10, 3);
  EXPECT_EQ(text(caster), "Unknown order");
}

TEST_F(Orders, TextIsCutToTheBuffer) {
  give(c, oc_summonallies, 0);
  // Room for four letters and the closing null, so "Summon Allies" becomes "Summ".
  char buf[5];
  EXPECT_STREQ(hostordertext(c, buf, sizeof buf), "Summ");
  // A bad commander number is fatal here, whereas rho() just returns 0 for one.
  EXPECT_EQ(fx_fatalmessage([&] { hostordertext(highestcom + 1, buf, sizeof buf); }),
            "hostordertext: bad cnr");
  EXPECT_EQ(fx_fatalmessage([&] { hostordertext(-1, buf, sizeof buf); }), "hostordertext: bad cnr");
}

// ---- the intake's check ------------------------------------------------------------------

TEST_F(Orders, CheckerRangeEdges) {
  const int32_t ritual = mkritual(t_spell, 4);
  const int32_t holy = mkritual(t_spell + 1, path_holy);
  // Has a main path only, so gems in the third argument must make the order fail.
  item_t& one = mkitem(t_item, 8);
  one.mainpath = 3;
  const int32_t L = highestland;
  struct row {
    int32_t code, a1, a2, a3, ok;
  };
  // Unused arguments do not matter, so defend passes with odd ones. For rituals only a negative
  // target is refused: 32767 passes although it need not be a land. A spell row past the shipped
  // ones counts if the test filled it in, which is why ritual passes and shippedspells does not.
  const row rows[] = {
      // Codes: stored ones only.
      {oc_defend, -7, 30000, -1, 1}, {oc_lure, 0, 0, 0, 1}, {oc_recruit, 0, 0, 0, 1},
      {13, 0, 0, 0, 0}, {oc_itemritual0, 0, 0, 0, 0}, {oc_handslaves, 0, 0, 0, 0},
      {oc_alchemy, 0, 0, 0, 0}, {62, 0, 0, 0, 0}, {-128, 0, 0, 0, 0},
      // Target lands.
      {oc_move, 0, 0, 0, 0}, {oc_move, 1, 0, 0, 1}, {oc_move, L, 0, 0, 1}, {oc_move, L + 1, 0, 0, 0},
      {oc_movepatrol, L + 1, 0, 0, 0}, {oc_attack, 0, 0, 0, 0}, {oc_attack, L, 0, 0, 1},
      {oc_sneak, 0, 0, 0, 1}, {oc_sneak, -1, 0, 0, 0}, {oc_sneak, L + 1, 0, 0, 0},
      // Research brings no points of its own.
      {oc_research, 0, 0, 0, 1}, {oc_research, 0, 1, 0, 0},
      // Empowerment: gem paths only.
      {oc_empower, 0, 0, 0, 1}, {oc_empower, 7, 0, 0, 1}, {oc_empower, 8, 0, 0, 0},
      {oc_empower, -1, 0, 0, 0},
      // Rituals: a ritual row of a gem path, gems and target not negative.
      {oc_cast, ritual, 0, 0, 1}, {oc_castmonthly, ritual, 32767, 32767, 1},
      {oc_cast, ritual, -1, 0, 0}, {oc_cast, ritual, 0, -1, 0}, {oc_cast, holy, 0, 0, 0},
      {oc_cast, 1, 0, 0, 0} /* Fire Dart: not a ritual */, {oc_cast, shippedspells, 0, 0, 0},
      {oc_cast, -1, 0, 0, 0}, {oc_cast, maxspells, 0, 0, 0},
      // Forging: an item row, gems only for the paths it has.
      {oc_forge, t_item, 10, 0, 1}, {oc_forge, t_item, 10, 5, 0}, {oc_forge, t_item, -1, 0, 0},
      {oc_forge, 0, 0, 0, 0}, {oc_forge, shippeditems, 0, 0, 0}, {oc_forge, shippeditems - 1, 0, 0, 1},
      {oc_forge, maxitems, 0, 0, 0},
      {oc_dispel, 0, 0, 0, 1}, {oc_dispel, 0, -1, 0, 0},
      // Fort types.
      {oc_buildfort, 0, 0, 0, 0}, {oc_buildfort, 1, 0, 0, 1}, {oc_buildfort, maxforts - 1, 0, 0, 1},
      {oc_buildfort, maxforts, 0, 0, 0}, {oc_buildlab, 0, 0, 0, 0}, {oc_buildtemple, maxforts, 0, 0, 0},
      // Blood slaves a commander can carry.
      {oc_sacrifice, 0, 0, 0, 1}, {oc_sacrifice, 127, 0, 0, 1}, {oc_sacrifice, 128, 0, 0, 0},
      {oc_sacrifice, -1, 0, 0, 0},
      // Site slots and a scrying target.
      {oc_entersite, 0, 0, 0, 1}, {oc_entersite, 3, L, 0, 1}, {oc_entersite, 4, 0, 0, 0},
      {oc_entersite, -1, 0, 0, 0}, {oc_entersite, 0, L + 1, 0, 0},
  };
  for (const row& r : rows)
    EXPECT_EQ(orderok(c, r.code, r.a1, r.a2, r.a3), r.ok)
        << "code " << r.code << " (" << r.a1 << ", " << r.a2 << ", " << r.a3 << ")";
  // The number is checked by its range alone: the last slot passes although no commander was put
  // there.
  EXPECT_EQ(orderok(-1, oc_defend, 0, 0, 0), 0);
  EXPECT_EQ(orderok(maxcoms, oc_defend, 0, 0, 0), 0);
  EXPECT_EQ(orderok(maxcoms - 1, oc_defend, 0, 0, 0), 1);
}

TEST_F(Orders, WhatTheCheckerLetsThroughNeverStopsTheRules) {
  // Every shipped ritual and item, with gems in every argument, as an order
  // read from a file: when the checker takes it, the kingdom value, the
  // cancel and the text run to the end.
  struct arg {
    // Both ends are included, so a range can run one step past the valid values and give the
    // checker something to refuse.
    int32_t code, first, last;
  };
  const arg codes[] = {{oc_cast, 0, shippedspells}, {oc_castmonthly, 0, shippedspells},
                       {oc_forge, 0, shippeditems},  {oc_empower, -1, 10},
                       {oc_buildfort, -1, maxforts + 1}, {oc_sacrifice, -1, 200}};
  char buf[ordertextlen];
  int32_t taken = 0;
  for (const arg& a : codes)
    for (int32_t v = a.first; v <= a.last; v++)
      for (int32_t g : {0, 9}) {
        if (!orderok(c, a.code, v, g, g)) continue;
        taken++;
        give(c, a.code, v, g, g);
        // The value and the text come before the cancel, which would turn the order into defend
        // and leave them nothing to work on.
        EXPECT_EQ(fx_fatalmessage([&] { kdv(0); }), "") << a.code << " " << v;
        EXPECT_EQ(fx_fatalmessage([&] { hostordertext(c, buf, sizeof buf); }), "") << a.code << " " << v;
        EXPECT_EQ(fx_fatalmessage([&] { rho(c); }), "") << a.code << " " << v;
      }
  // If the checker refused everything, the loop would prove nothing and still pass; this guards
  // against that.
  EXPECT_GT(taken, 0);
}

}  // namespace
