// Special abilities and magic items.
#include <gtest/gtest.h>

#include "core/abilities.h"
#include "core/services.h"
#include "core/battlefx.h"
#include "core/combat.h"
#include "core/records.h"
#include "core/tables.h"
#include "tests/unitrules.h"

using Abilities = UnitRules;

namespace {
// Item numbers the tests fill in through mkitem. HandSlotRules also uses A + 3 and A + 4, so those
// must stay free as well.
constexpr int32_t A = t_item, B = t_item + 1, C = t_item + 2;
}

// Checks both modes of getitemfx: a last argument of 1 adds the items up, 0 takes the largest
// single value. A gives 3 and B gives 2.
TEST_F(Abilities, ItemCopiesInARowDoNotAddUp) {
  mktype(t_mon);
  item_t& a = mkitem(A, 8);
  a.speck[0] = ab_attack;
  a.specv[0] = 3;
  item_t& b = mkitem(B, 8);
  b.speck[0] = ab_attack;
  b.specv[0] = 2;
  const int32_t c = mkcom(t_mon);
  struct row {
    int16_t slots[4];  // the four miscellaneous slots 4..7
    // slot is the last slot that added to the sum, -9 when none did. In the A, B, A row that is
    // slot 6, with 3 + 2 + 3 = 8.
    int32_t sum, best, slot;
  };
  const row rows[] = {
      {{A, A, 0, 0}, 3, 3, 4},  // the second copy follows the first
      {{A, 0, A, 0}, 3, 3, 4},  // an empty slot between does not separate them
      {{A, B, 0, 0}, 5, 3, 5},  // two different items add
      {{A, B, A, 0}, 8, 3, 6},  // separated by another item the copy counts again
      {{B, A, 0, 0}, 5, 3, 5},  // the larger replaces the smaller
      {{0, 0, 0, 0}, 0, 0, -9},
  };
  for (const row& r : rows) {
    // One commander serves all rows, so all eight slots are rewritten each time and nothing is
    // left from the row before.
    for (int32_t s = 0; s < 8; s++) com[c].items[s] = s >= 4 ? r.slots[s - 4] : 0;
    // Default mask: hands 0,1, head 2, body 3, feet 4, misc 5,6.
    monster[t_mon].speck[0] = ab_itemslots;
    monster[t_mon].specv[0] = 0x3c86 | 0xc000;  // four more misc slots
    EXPECT_EQ(getitemfx(c, ab_attack, 1), r.sum) << r.slots[0] << r.slots[1] << r.slots[2];
    // Must come before the next call, since fxitemslot is a global that getitemfx sets.
    EXPECT_EQ(fxitemslot, r.slot);
    EXPECT_EQ(getitemfx(c, ab_attack, 0), r.best);
  }
}

// Follows one kind through its sources: the unit's own slots hold 2 and 5, its type holds 4, and
// together they make 11.
TEST_F(Abilities, OwnSlotsMonsterAndComputedValuesCombine) {
  monster_t& m = mktype(t_mon);
  m.speck[2] = ab_attack;
  m.specv[2] = 4;
  m.speck[3] = ab_attack;  // only the first monster slot counts
  m.specv[3] = 9;
  const int32_t u = fx_unit(t_mon, 4, 0);
  unit[u].abkind[1] = ab_attack;
  unit[u].abval[1] = 2;
  unit[u].abkind[3] = ab_attack;
  unit[u].abval[3] = 5;
  // The third argument is the first own slot to look at: from 0 the sum is 2 + 5 = 7, while from 2
  // only the 5 remains.
  EXPECT_EQ(getslotfx(u, ab_attack, 0, 1), 7);
  EXPECT_EQ(getslotfx(u, ab_attack, 0, 0), 5);
  EXPECT_EQ(getslotfx(u, ab_attack, 2, 1), 5);
  EXPECT_EQ(getmonfx(t_mon, ab_attack, -1), 4);
  EXPECT_EQ(getunitfx(u, ab_attack, 1), 11);
  // The larger of the type's 4 and the unit's own 5.
  EXPECT_EQ(getunitfx(u, ab_attack, 0), 5);
  // Kind 0 marks an empty slot, so asking for it must not match the unused ones. Unit -1 also
  // gives 0 and does not stop the program.
  EXPECT_EQ(getunitfx(u, 0, 1), 0);
  EXPECT_EQ(getunitfx(-1, ab_attack, 1), 0);
  EXPECT_EQ(sumunitfx(4, 0, ab_attack), 11);
  // A second unit in land 4, of nation 1, with only its type's 4. Over all nations (-1) the sum
  // becomes 11 + 4 = 15; nation 0 stays at 11.
  fx_unit(t_mon, 4, 1);
  EXPECT_EQ(sumunitfx(4, -1, ab_attack), 15);
  EXPECT_EQ(sumunitfx(4, 0, ab_attack), 11);
  // Computed: blessing bits give resistances.
  unit[u].ben |= ub_shockres;
  EXPECT_EQ(getunitfx(u, ab_shockres, 1), 50);
}

// Uses the last slot of each array, 5 for types and 3 for units, so a search that stops one short
// would fail.
TEST_F(Abilities, KindsMatchOnlyTheirOwnNumberInEverySlot) {
  monster_t& m = mktype(t_mon);
  m.speck[5] = ab_attack;  // the last monster slot
  m.specv[5] = 6;
  const int32_t u = fx_unit(t_mon, 4, 0);
  unit[u].abkind[3] = ab_attack;  // the last own slot
  unit[u].abval[3] = 2;
  EXPECT_EQ(getmonfx(t_mon, ab_attack, -1), 6);
  EXPECT_EQ(getslotfx(u, ab_attack, 3, 1), 2);
  EXPECT_EQ(getunitfx(u, ab_attack, 1), 8);
  // Numbers that agree with a kind in their low 16 bits only match nothing.
  for (const int32_t far : {ab_attack + 0x10000, ab_attack - 0x10000}) {
    // The slots are 16 bits wide. If the wanted kind were cut to that width, it would equal
    // ab_attack and return the stored values.
    EXPECT_EQ(getmonfx(t_mon, far, -1), 0) << far;
    EXPECT_EQ(getslotfx(u, far, 0, 1), 0) << far;
  }
  // The unit's kinds are signed, so this reads back as -1 and not as 65535.
  unit[u].abkind[3] = -1;  // a signed own kind against 0xffff
  EXPECT_EQ(getslotfx(u, 0xffff, 0, 1), 0);
  // The type's kinds are unsigned, so the same bits do equal 0xffff here and give the 6 stored
  // above.
  m.speck[5] = 0xffff;
  EXPECT_EQ(getmonfx(t_mon, 0xffff, -1), 6);
}

// The flag counts as 100 and is not added to the type's own 20: the result is 100, not 120.
TEST_F(Abilities, ResistanceFlagsGiveAHundred) {
  struct row {
    uint32_t flag;
    int32_t fx;
  };
  const row rows[] = {{mf_fireres, ab_fireres}, {mf_coldres, ab_coldres},
                      {mf_shockres, ab_shockres}, {mf_poisonres, ab_poisonres}};
  for (const row& r : rows) {
    monster_t& m = mktype(t_mon);
    m.flags = r.flag;
    m.speck[0] = static_cast<uint16_t>(r.fx);
    m.specv[0] = 20;
    EXPECT_EQ(getmonfx(t_mon, r.fx, -1), 100);
    const int32_t c = mkcom(t_mon);
    item_t& t = mkitem(A, 8);
    t.speck[0] = static_cast<int16_t>(r.fx);
    t.specv[0] = 25;
    com[c].items[5] = A;
    // The sum with the item is only bounded from below; the exact figure is checked in the
    // largest-value mode.
    EXPECT_GE(getitemfx(c, r.fx, 1), 100);
    EXPECT_EQ(getitemfx(c, r.fx, 0), 100);
  }
}

// Builds up regeneration step by step on one type: 5 everywhere, 7 more at sea, 20 from an item.
TEST_F(Abilities, RegenerationRules) {
  monster_t& m = mktype(t_mon);
  m.speck[0] = ab_regen;
  m.specv[0] = 5;
  m.speck[1] = ab_searegen;
  m.specv[1] = 7;
  landgeo[5].terrain = ter_sea;
  EXPECT_EQ(getmonfx(t_mon, ab_regen, 4), 5);
  // Land 5 was made sea, so both values count: 5 + 7 = 12. Land 4, and -1 for no land, give the
  // plain 5.
  EXPECT_EQ(getmonfx(t_mon, ab_regen, 5), 12);
  EXPECT_EQ(getmonfx(t_mon, ab_regen, -1), 5);

  // Items regenerate a living commander, never a lifeless one.
  item_t& t = mkitem(A, 8);
  t.speck[0] = ab_regen;
  t.specv[0] = 20;
  const int32_t c = mkcom(t_mon);
  com[c].items[5] = A;
  EXPECT_EQ(getitemfx(c, ab_regen, 1), 25);
  m.flags |= mf_inanimate;
  EXPECT_EQ(getitemfx(c, ab_regen, 1), 5);
  // No item counted, so the slot is reset and does not keep the one from the call before.
  EXPECT_EQ(fxitemslot, -9);

  // Home-only regeneration of plain units.
  m.flags = 0;
  m.speck[2] = ab_homeregen;
  m.specv[2] = 1;
  const int32_t u = fx_unit(t_mon, 4, 0);
  EXPECT_EQ(getunitfx(u, ab_regen, 1), 5);
  // The unit stands in land 4, so a home of 1 puts it away from home and its regeneration drops to
  // 0.
  unit[u].home = 1;
  EXPECT_EQ(getunitfx(u, ab_regen, 1), 0);
  // A commander keeps it away from home.
  cu(c).home = 1;
  EXPECT_EQ(getitemfx(c, ab_regen, 1), 25);
}

// The settings pile up on one commander without a reset, so the order of the lines matters to the
// expected values.
TEST_F(Abilities, HeroAndPathTerms) {
  mktype(t_mon);
  const int32_t c = mkcom(t_mon);
  com[c].paths[5] = 2;  // death
  com[c].paths[9] = 1;  // unholy
  // Death 2 and unholy 1 give 3.
  EXPECT_EQ(getitemfx(c, ab_fear, 1), 3);
  com[c].heroab = 101;
  com[c].hlvl = 40;
  // The hero ability at level 40 raises fear from 3 to 5.
  EXPECT_EQ(getitemfx(c, ab_fear, 1), 5);
  item_t& t = mkitem(A, 8);
  t.speck[0] = ab_terror;
  t.specv[0] = 2;
  com[c].items[5] = A;
  // The item's terror of 2 adds 10 to fear: 5 becomes 15.
  EXPECT_EQ(getitemfx(c, ab_fear, 1), 15);
  EXPECT_EQ(getitemfx(c, ab_strength, 1), 5);
  EXPECT_EQ(getitemfx(c, ab_mr, 1), 2);
  com[c].paths[6] = 3;  // nature feeds supply
  EXPECT_EQ(getitemfx(c, ab_supply, 1), 15);
  com[c].paths[2] = 2;
  EXPECT_EQ(getitemfx(c, ab_seacarry, 1), 4);
  EXPECT_EQ(getitemfx(c, ab_waterbreathing, 1), 1);
  // A fire shield is at least the fire level + 6.
  cu(c).ben2 |= ub2_fireshield;
  com[c].paths[0] = 3;
  // Fire level 3 gives 3 + 6 = 9.
  EXPECT_EQ(getitemfx(c, ab_fireshield, 1), 9);
}

// getiba puts the bits of worn items on the commander's unit. One eye-taking item leaves it
// seeing; the second blinds it.
TEST_F(Abilities, SecondEyeItemBlindsUnlessExtraEyes) {
  mktype(t_mon);
  item_t& a = mkitem(A, 8);
  a.aff = ua_losteye;
  a.ben = ub_strength4;
  item_t& b = mkitem(B, 8);
  b.aff = ua_losteye;
  const int32_t c = mkcom(t_mon);
  com[c].items[5] = A;
  getiba(c);
  // The strength bit checked next shows that the item was applied, so the missing blindness is not
  // just a call that did nothing.
  EXPECT_EQ(cu(c).aff & ua_blind, 0u);
  EXPECT_NE(cu(c).ben & ub_strength4, 0u);
  com[c].items[6] = B;
  getiba(c);
  EXPECT_NE(cu(c).aff & ua_blind, 0u);

  const int32_t d = mkcom(t_mon);
  // Changed only after c was handled. The extra eye makes up for one of the two lost, so d can
  // still see.
  b.speck[0] = ab_eyes;
  b.specv[0] = 1;
  com[d].items[5] = A;
  com[d].items[6] = B;
  getiba(d);
  EXPECT_EQ(cu(d).aff & ua_blind, 0u);
  // clearbattlefx takes the bits away again.
  clearbattlefx(com[c].unr);
  EXPECT_EQ(cu(c).aff & ua_blind, ua_blind);  // blindness is lasting
  EXPECT_EQ(cu(c).ben & ub_strength4, 0u);
}

// getitem answers with the slot used, or a negative code: -10 minus the first slot of the kind
// when it is taken, so -10 for hands and -12 for the head, and -20 when the wearer cannot use the
// item at all.
TEST_F(Abilities, HandSlotRules) {
  mktype(t_mon);  // hands 0,1, head 2, body 3, feet 4, misc 5,6
  mkitem(A, 1);   // one-handed
  mkitem(B, 2);   // two-handed
  mkitem(C, 6);   // helmet
  struct row {
    int16_t before[3];  // slots 0..2
    int32_t inr;
    int32_t result;
  };
  const row rows[] = {
      {{0, 0, 0}, A, 0},      {{A, 0, 0}, A, 1},    {{A, A, 0}, A, -10},
      {{0, 0, 0}, B, 0},      {{A, 0, 0}, B, -10},  // the second hand is not enough
      {{B, 0, 0}, A, -10},    // refused beside a two-handed one
      {{B, 0, 0}, B, -10},    {{0, 0, 0}, C, 2},
      {{0, 0, C}, C, -12},
  };
  for (const row& r : rows) {
    // A new commander for each row, so no row depends on the one before.
    const int32_t c = mkcom(t_mon);
    for (int32_t s = 0; s < 3; s++) com[c].items[s] = r.before[s];
    EXPECT_EQ(getitem(c, r.inr), r.result) << r.before[0] << " " << r.before[1] << " " << r.inr;
  }
  // One hand slot only: a two-handed item does not fit the last hand.
  monster_t& one = mktype(t_mon + 1);
  one.speck[0] = ab_itemslots;
  // Compared with the mask 0x3c86 in the first test, this leaves one hand, the head and one
  // miscellaneous slot, and no feet.
  one.specv[0] = 0x2 | 0x80 | 0x1000;
  const int32_t c = mkcom(t_mon + 1);
  EXPECT_EQ(getitem(c, B), -10);
  EXPECT_EQ(getitem(c, A), 0);
  // Nothing of the kind: boots on a type without feet.
  mkitem(A + 3, 7);
  EXPECT_EQ(getitem(c, A + 3), -20);
  // Kind 0 belongs to no slot, so it is refused like the boots.
  mkitem(A + 4, 0);
  EXPECT_EQ(getitem(c, A + 4), -20);
}

// Each rule is tried with a type that breaks it and then, for two of them, with one that fits;
// slot 5 is the first miscellaneous slot.
TEST_F(Abilities, WearerRestrictions) {
  monster_t& m = mktype(t_mon);
  item_t& t = mkitem(A, 8);
  const int32_t c = mkcom(t_mon);
  t.pic = 27;
  EXPECT_EQ(getitem(c, A), -20);
  m.flags = mf_coldblood;
  EXPECT_EQ(getitem(c, A), 5);
  // Slot 5 must be empty again, because the last check expects 5 once more.
  com[c].items[5] = 0;
  t.pic = 26;
  m.flags = mf_inanimate;
  EXPECT_EQ(getitem(c, A), -20);
  // Turns off the picture rule, so that only ab_restrict decides the next two results.
  t.pic = 0;
  t.speck[1] = ab_restrict;
  t.specv[1] = static_cast<int32_t>(mf_undead);
  m.flags = mf_undead;
  EXPECT_EQ(getitem(c, A), -20);
  m.flags = mf_animal;
  EXPECT_EQ(getitem(c, A), 5);
  EXPECT_EQ(fx_fatalmessage([] { getitem(0, maxitems); }), "getitem: bad item");
}

// A two-handed item is forced on a commander who holds two one-handed ones. Both must go, and the
// mode decides where.
TEST_F(Abilities, ForcedEquipAndTreasury) {
  mktype(t_mon);
  mkitem(A, 1);
  mkitem(B, 2);
  struct row {
    int32_t mode, lab;
    int32_t kept;  // items that reach the treasury
  };
  // Mode 0 loses both items, mode 1 saves them only where the land has a laboratory, and mode 2
  // saves them even without one.
  const row rows[] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 2}, {2, 0, 2}};
  for (const row& r : rows) {
    // A fresh world for each row, or items saved by an earlier row would be counted again.
    w = fx_build();
    const int32_t c = mkcom(t_mon, 4);
    land[4].lab = static_cast<int8_t>(r.lab);
    com[c].items[0] = A;
    com[c].items[1] = A;
    EXPECT_EQ(getitemf(c, B, r.mode), 0);
    EXPECT_EQ(com[c].items[0], B);
    EXPECT_EQ(com[c].items[1], 0);
    int32_t kept = 0;
    for (int16_t t : kingdom[0].treasury) kept += t == A;
    EXPECT_EQ(kept, r.kept) << r.mode << r.lab;
  }
  // A free slot needs no force.
  const int32_t c = mkcom(t_mon, 4);
  EXPECT_EQ(getitemf(c, A, 0), 0);
  EXPECT_EQ(fx_fatalmessage([] { getitemf(-1, A, 0); }), "getitemf: bad cnr");
}

// addtreasury returns the slot it filled, or -1. With a last argument of 1 a full treasury gives
// up its last slot, 49.
TEST_F(Abilities, FullTreasury) {
  for (int32_t i = 0; i < treasurylen; i++) EXPECT_EQ(addtreasury(1, A, 0), i);
  EXPECT_EQ(addtreasury(1, B, 0), -1);
  EXPECT_EQ(kingdom[1].treasury[49], A);
  EXPECT_EQ(addtreasury(1, B, 1), 49);
  EXPECT_EQ(kingdom[1].treasury[49], B);
  // Nation -1 and item 0 are turned away without stopping the program.
  EXPECT_EQ(addtreasury(-1, A, 0), -1);
  EXPECT_EQ(addtreasury(2, 0, 0), -1);
  // A gap in the middle is filled before anything else is tried.
  kingdom[1].treasury[7] = 0;
  EXPECT_EQ(addtreasury(1, C, 0), 7);
}

namespace {
int32_t answer[4];
int32_t asked;
int32_t lastlab;
// Stands in for the unit picker: it hands out the answers in order and repeats the fourth once
// they run out. It also records whether the laboratory was offered.
int scripted(const char*, int, int, int, int, int, int, int lab, int) {
  lastlab = lab;
  return answer[asked < 3 ? asked++ : 3];
}
struct chooserguard {
  // Saved before the constructor's body replaces it, so the destructor restores the old picker
  // even when a test leaves early.
  decltype(svc.chooseunit) old = svc.chooseunit;
  chooserguard() { svc.chooseunit = scripted; asked = 0; }
  ~chooserguard() { svc.chooseunit = old; }
};
}  // namespace

TEST_F(Abilities, TransferDialog) {
  mktype(t_mon);
  item_t& t = mkitem(A, 8);
  t.ben = ub_strength4;
  // Has to be read before the guard below swaps in the scripted picker.
  const auto headless = svc.chooseunit;
  chooserguard g;
  const int32_t from = mkcom(t_mon, 1, 0);
  const int32_t to = mkcom(t_mon, 1, 0);
  // Sets the giver's strength bit by hand, as getiba would for a worn item, so that the test can
  // see it move with the item. The answers are not reset.
  auto reset = [&] {
    com[from].items[5] = A;
    cu(from).ben |= ub_strength4;
    com[to].items[5] = 0;
    com[to].items[6] = 0;
    asked = 0;
  };

  // The headless picker cancels.
  svc.chooseunit = headless;
  reset();
  EXPECT_EQ(giveitem(from, 1, 5), 0);
  svc.chooseunit = scripted;
  // Cancel, after two answers that mean nothing.
  reset();
  // -7 and -9 are no valid choices, so giveitem must ask again; -1 then cancels, which makes three
  // questions.
  answer[0] = -7;
  answer[1] = -9;
  answer[2] = -1;
  EXPECT_EQ(giveitem(from, 1, 5), 0);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(com[from].items[5], A);
  EXPECT_EQ(lastlab, 1);  // land 1 is nation 0's with a laboratory

  // To another commander.
  reset();
  // The answer is a unit number, not a commander number.
  answer[0] = com[to].unr;
  EXPECT_EQ(giveitem(from, 1, 5), 1);
  EXPECT_EQ(com[from].items[5], 0);
  EXPECT_EQ(com[to].items[5], A);
  EXPECT_EQ(cu(from).ben & ub_strength4, 0u);
  EXPECT_NE(cu(to).ben & ub_strength4, 0u);

  // To the laboratory, and a full laboratory.
  reset();
  answer[0] = -2;
  EXPECT_EQ(giveitem(from, 1, 5), 1);
  EXPECT_EQ(kingdom[0].treasury[0], A);
  EXPECT_EQ(com[from].items[5], 0);
  reset();
  for (int16_t& x : kingdom[0].treasury) x = B;
  // The answer is still -2. With no room the result is 1 all the same, but the item stays with the
  // giver.
  EXPECT_EQ(giveitem(from, 1, 5), 1);
  EXPECT_EQ(com[from].items[5], A);

  // Thrown away from the treasury; no laboratory entry for the treasury.
  reset();
  answer[0] = -3;
  // A giver of -1 means the treasury, and the last argument is then a treasury slot. Slot 4 holds
  // a B from the filling above.
  EXPECT_EQ(giveitem(-1, 1, 4), 1);
  // The slot is left at -1 and not 0, and the call below must still take it for empty.
  EXPECT_EQ(kingdom[0].treasury[4], -1);
  EXPECT_EQ(lastlab, 0);
  EXPECT_EQ(giveitem(-1, 1, 4), 0);  // empty slot

  EXPECT_EQ(fx_fatalmessage([] { giveitem(0, 0, 1); }), "giveitem: bad lnr");
  EXPECT_EQ(fx_fatalmessage([] { giveitem(-1, 1, 50); }), "giveitem: bad itemnr");
  // One past the commander's last slot, 7, just as 50 above is one past the treasury's last.
  EXPECT_EQ(fx_fatalmessage([&] { giveitem(from, 1, 8); }), "giveitem: bad itemnr");
}

TEST_F(Abilities, ItemRituals) {
  mktype(t_mon);
  int32_t ritual = -1, battle = -1;
  // Takes the first spell of each sort from the table, so the test needs no fixed spell numbers.
  // Effects from 10000 up count as rituals and 1..999 as battle spells.
  for (int32_t i = 1; i < maxspells && spell[i].name && std::strcmp(spell[i].name, "end"); i++) {
    if (ritual < 0 && spell[i].effect >= 10000) ritual = i;
    if (battle < 0 && spell[i].effect > 0 && spell[i].effect < 1000) battle = i;
  }
  // Stops the test here if none was found, since -1 would be used as an index below.
  ASSERT_GT(ritual, 0);
  ASSERT_GT(battle, 0);
  item_t& a = mkitem(A, 8);
  a.spell = spell[battle].name;
  item_t& b = mkitem(B, 8);
  b.spell = spell[ritual].name;
  const int32_t c = mkcom(t_mon);
  com[c].items[5] = A;
  com[c].items[6] = B;
  // The second argument counts rituals only: the battle spell in slot 5 is passed over, so number
  // 0 is the ritual in slot 6 and number 1 does not exist.
  EXPECT_EQ(itemritual(c, 0), ritual);
  EXPECT_EQ(itemritual(c, 1), 0);
}

TEST_F(Abilities, BadNumbersStop) {
  EXPECT_EQ(fx_fatalmessage([] { getitemfx(maxcoms, 1, 1); }), "getitemfx: bad cnr");
  // -1 stands for no commander and gives 0, while a number past the table is fatal. getiba accepts
  // neither.
  EXPECT_EQ(getitemfx(-1, 1, 1), 0);
  EXPECT_EQ(fx_fatalmessage([] { getiba(-1); }), "getiba: bad cnr");
  const int32_t c = w.hero;
  com[c].items[5] = maxitems;
  EXPECT_EQ(fx_fatalmessage([c] { getitemfx(c, 1, 1); }), "getitemfx: bad item");
  // Cleared so that the bad item does not stop the next call before it reaches the type check.
  com[c].items[5] = 0;
  unit[com[c].unr].type = maxmonsters;
  EXPECT_EQ(fx_fatalmessage([c] { getitemfx(c, 1, 1); }), "getitemfx: bad mnr");
}
