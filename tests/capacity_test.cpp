// Commander capacity, item slots, calendar, counters and kingdom value.
#include <gtest/gtest.h>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/records.h"
#include "core/spells.h"
#include "core/tables.h"
#include "tests/unitrules.h"

using Capacity = UnitRules;

TEST_F(Capacity, SlotMasks) {
  struct row {
    uint32_t flags;
    int32_t mask182;
    int32_t kinds[9];
  };
  // Kinds are listed in slot order, which follows the mask's bits from the lowest up. The mask 0x2
  // | 0x100 | 0x800 gives a hand, a head and feet, then 0 for slots that don't exist. In the last
  // row the mask has only bit 0 set, which yields no slot at all.
  const row rows[] = {
      {0, 0, {1, 1, 2, 3, 4, 5, 5, 0, 0}},
      {mf_mounted, 0, {1, 1, 2, 3, 5, 5, 0, 0, 0}},  // no feet
      {mf_noitem, 0, {5, 5, 0, 0, 0, 0, 0, 0, 0}},
      {mf_mounted, 0x2 | 0x100 | 0x800, {1, 2, 4, 0, 0, 0, 0, 0, 0}},  // the ability replaces it
      {0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const row& r : rows) {
    monster_t& m = mktype(t_mon);
    m.flags = r.flags;
    // A mask of 0 in the row means the type gets no slot ability, so its flags decide.
    if (r.mask182) {
      m.speck[0] = ab_itemslots;
      m.specv[0] = r.mask182;
    }
    for (int32_t n = 0; n < 9; n++) EXPECT_EQ(slottype(t_mon, n), r.kinds[n]) << r.flags << " " << n;
  }
  mktype(t_mon).flags = mf_mounted;
  // Bits 1 and 2 are the hands, 7 the head, 10 the body, 12 and 13 the two misc slots. Bit 11, the
  // feet, is missing for a mounted type.
  EXPECT_EQ(itemslotmask(t_mon), 0x3486u);
  EXPECT_EQ(nbrofslots(t_mon, slot_feet), 0);
  EXPECT_EQ(nbrofslots(t_mon, slot_hand), 2);
  EXPECT_EQ(nbrofslots(t_mon, slot_misc), 2);
  EXPECT_EQ(slottype(-1, 0), 0);
}

TEST_F(Capacity, LostArmAndHeadSlots) {
  monster_t& m = mktype(t_mon);
  m.speck[0] = ab_itemslots;
  // Two hands, two heads and one misc slot, so slots 0 and 1 are hands, and 2 and 3 are heads. An
  // affliction takes the first of its pair and leaves the second.
  m.specv[0] = 0x2 | 0x4 | 0x80 | 0x100 | 0x1000;
  const int32_t c = mkcom(t_mon);
  const int32_t u = com[c].unr;
  EXPECT_EQ(unitslottype(u, 0), slot_hand);
  unit[u].aff = ua_lostarm;
  EXPECT_EQ(unitslottype(u, 0), 0);
  EXPECT_EQ(unitslottype(u, 1), slot_hand);  // the second hand is the first usable one
  unit[u].aff = ua_losthead;
  EXPECT_EQ(unitslottype(u, 2), 0);
  EXPECT_EQ(unitslottype(u, 3), slot_head);
  mkitem(t_item, 1);
  unit[u].aff = ua_lostarm;
  EXPECT_EQ(getitem(c, t_item), 1);
  // The index counts usable hands, not slots. With the first hand lost, index 0 is the second
  // hand, which holds the item, and index 1 finds none.
  EXPECT_EQ(comslotitem(c, slot_hand, 0), t_item);
  EXPECT_EQ(comslotitem(c, slot_hand, 1), 0);
  EXPECT_EQ(hasitem(c, t_item), 1);
  EXPECT_EQ(hasitem(c, t_item + 1), 0);
}

TEST_F(Capacity, CommanderCaps) {
  monster_t& m = mktype(t_mon);
  const int32_t c = mkcom(t_mon);
  // Started at -1 so that the zeros expected below prove both outputs are written.
  int32_t undead = -1, magic = -1;
  EXPECT_EQ(maxcomunits(c, &undead, &magic), 25);
  EXPECT_EQ(undead, 0);
  EXPECT_EQ(magic, 0);
  struct row {
    uint32_t flags2;
    int16_t xp;
    int8_t fire, death;
    uint32_t aff;
    int32_t n, u, mg;
  };
  // The last three columns are the caps for ordinary, undead and magic units. Fire skill is set in
  // rows that test the magic cap, death skill in the one that adds to the undead cap.
  const row rows[] = {
      {mf2_poorleader, 0, 0, 0, 0, 10, 0, 0},
      {mf2_goodleader, 60, 0, 0, 0, 50 + 15 + 30, 0, 0},
      {mf2_expertleader | mf2_okundeadleader, 0, 2, 0, 0, 85, 25, 10},
      {mf2_okundeadleader | mf2_goodundeadleader, 0, 0, 1, 0, 25, 45, 0},
      {mf2_noleader | mf2_poormagicleader, 0, 1, 0, 0, 0, 0, 15},  // keeps its magic cap
      {mf2_noleader | mf2_goodmagicleader, 0, 1, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, ua_mute, 7, 0, 0},
      {mf2_okmagicleader, 0, 0, 0, ua_feeble, 6, 0, 6},
  };
  // Every input a row uses is written anew, zeros included, so nothing carries over from the row
  // before.
  for (const row& r : rows) {
    m.flags2 = r.flags2;
    cu(c).xp = r.xp;
    cu(c).aff = r.aff;
    com[c].paths[0] = r.fire;
    com[c].paths[5] = r.death;
    EXPECT_EQ(maxcomunits(c, &undead, &magic), r.n) << r.flags2;
    EXPECT_EQ(undead, r.u) << r.flags2;
    EXPECT_EQ(magic, r.mg) << r.flags2;
  }
  // Leadership items add.
  m.flags2 = 0;
  cu(c).aff = 0;
  // The item goes straight into a slot without getitem(). Its 40 on top of the plain 25 gives 65,
  // and the call also shows that null is accepted for both outputs.
  mkitem(t_item, 8).speck[0] = ab_leader;
  item[t_item].specv[0] = 40;
  com[c].items[5] = t_item;
  EXPECT_EQ(maxcomunits(c, nullptr, nullptr), 65);
  // maxcoms is the first index past the last commander.
  EXPECT_EQ(fx_fatalmessage([] { maxcomunits(maxcoms, nullptr, nullptr); }), "maxcomunits: bad cnr");
  com[c].unr = -1;
  EXPECT_EQ(fx_fatalmessage([c] { maxcomunits(c, nullptr, nullptr); }), "maxcomunits: bad unr");
}

TEST_F(Capacity, CastersPriestsAndSacredUnits) {
  mktype(t_mon);
  const int32_t c = mkcom(t_mon);
  EXPECT_EQ(iscaster(c), 0);
  // Path 8 alone makes a caster and a priest but not a mage, and it also makes the commander's
  // unit sacred.
  com[c].paths[8] = 1;
  EXPECT_EQ(iscaster(c), 1);
  EXPECT_EQ(ismage(c), 0);
  EXPECT_EQ(ispriest(c), 1);
  EXPECT_EQ(issacred(com[c].unr), 1);
  cu(c).aff = ua_feeble;
  EXPECT_EQ(iscaster(c), 0);
  EXPECT_EQ(issacred(com[c].unr), 0);
  // Cleared before the hit points drop, so that death is the one reason left for losing
  // priesthood.
  cu(c).aff = 0;
  cu(c).hp = 0;
  EXPECT_EQ(ispriest(c), 0);
  const int32_t u = fx_unit(t_mon, 4, 0);
  EXPECT_EQ(issacred(u), 0);
  monster[t_mon].flags = mf_holy;
  EXPECT_EQ(issacred(u), 1);
}

TEST_F(Capacity, SeaAndLand) {
  monster_t& m = mktype(t_mon);
  const int32_t u = fx_unit(t_mon, 4, 0);
  EXPECT_EQ(maygoonland(u), 1);
  EXPECT_EQ(canenterwater(u), 0);
  m.flags = mf_aquatic;
  EXPECT_EQ(maygoonland(u), 0);
  EXPECT_EQ(canenterwater(u), 1);
  // The ability outweighs the aquatic flag, which is still set here.
  m.speck[0] = ab_goonland;
  m.specv[0] = 1;
  EXPECT_EQ(maygoonland(u), 1);
  m.flags = 0;
  m.speck[0] = ab_waterbreathing;
  EXPECT_EQ(canenterwater(u), 1);
  // With both flag and ability gone, the enchantment alone can explain the result.
  m.speck[0] = 0;
  newench(59, -1, -1, 5);  // a global blessing of the waters
  EXPECT_EQ(canenterwater(u), 1);
}

TEST_F(Capacity, Calendar) {
  struct row {
    int32_t turn, month, season;
  };
  // From turn 0 on, the rows agree with month = turn % 12 and season = month / 3: turn 26 is month
  // 2, season 0. A negative turn counts as month 0.
  const row rows[] = {{-3, 0, 0}, {0, 0, 0}, {1, 1, 0}, {5, 5, 1}, {11, 11, 3}, {12, 0, 0}, {26, 2, 0}};
  for (const row& r : rows) {
    turnnbr = r.turn;
    EXPECT_EQ(getmonth(), r.month) << r.turn;
    EXPECT_EQ(getseason(), r.season) << r.turn;
  }
  turnnbr = 0;
}

TEST_F(Capacity, KingdomCounters) {
  land[4].vyrowner = 0;
  land[4].vyrstrength = 3;
  land[5].vyrowner = 0;
  land[5].vyrstrength = 0;
  land[2].vyrowner = 1;
  land[2].vyrstrength = 2;
  // Land 4 gives 10 plus its strength of 3. Land 5 has strength 0 and adds nothing, not even the
  // 10.
  EXPECT_EQ(vyrscore(0), 13);
  EXPECT_EQ(vyrscore(1), 12);
  land[4].victorypoints = 0x102;  // bit 8 is not a point
  // The low three bits count: 0xf gives 7 and 0x102 gives 2. Asking for nation -1 adds up all
  // lands, 2 + 7 + 1.
  land[5].victorypoints = 0xf;
  land[2].victorypoints = 1;
  EXPECT_EQ(getvp(0), 2 + 7);
  EXPECT_EQ(getvp(-1), 10);
  EXPECT_EQ(nbroflands(0), 3);  // lands 1, 4 and 5
  EXPECT_EQ(isseanation(13), 1);
  EXPECT_EQ(isseanation(2), 0);

  research[1].rlevel[0] = 2;
  research[1].rpoints[0] = 7;
  research[1].rlevel[3] = 12;  // only ten levels count
  gameinfo.researchdiff = 3;
  // Unspent points count as they are, then each level reached adds its cost. The cost index is the
  // difficulty plus the level, held at 11: at difficulty 3, levels 8, 9 and 10 all use entry 11.
  int32_t expect = 7;
  for (int32_t l = 1; l <= 2; l++) expect += researchcost[3 + l < 12 ? 3 + l : 11];
  for (int32_t l = 1; l <= 10; l++) expect += researchcost[3 + l < 12 ? 3 + l : 11];
  EXPECT_EQ(totresearch(1), expect);
  EXPECT_EQ(fx_fatalmessage([] { totresearch(26); }), "grs: bad p");
}

TEST_F(Capacity, FortChoice) {
  fort_t& f = fort[maxforts - 1];
  // The test borrows the last row of the fort table and puts it back at the end.
  const fort_t keep = f;
  f = fort_t{};
  f.points = 10;
  EXPECT_EQ(fortallowed(2, maxforts - 1), 1);
  EXPECT_EQ(fortallowed(1, maxforts - 1), 1);
  // Flags 0x1 and 0x2 part the two nations in opposite ways: the first shuts out nation 1, the
  // second nation 2.
  f.flags = 0x1;
  EXPECT_EQ(fortallowed(1, maxforts - 1), 0);
  EXPECT_EQ(fortallowed(2, maxforts - 1), 1);
  f.flags = 0x2;
  EXPECT_EQ(fortallowed(1, maxforts - 1), 1);
  EXPECT_EQ(fortallowed(2, maxforts - 1), 0);
  f.flags = 0x4;  // only for nations with the special fort feature
  EXPECT_EQ(fortallowed(2, maxforts - 1), 0);
  f.flags = 0;
  f.points = 999;
  EXPECT_EQ(fortallowed(2, maxforts - 1), 0);
  f = keep;
  EXPECT_EQ(fx_fatalmessage([] { fortallowed(0, maxforts); }), "fortallowed: bad fort");
}

TEST_F(Capacity, KingdomValue) {
  // Clear the fixture's own valuables of kingdom 1 first.
  kingdom[1].gold = 0;
  // Later checks compare against a measured base, so whatever else the kingdom owns drops out.
  const int32_t base = kdv(1);
  land[2].defence = 10;
  // Ten points of defence are worth 1 + 2 + ... + 10 = 55.
  EXPECT_EQ(kdv(1), base + 55);
  kingdom[1].gold = 100;
  kingdom[1].mercbid[2] = 30;
  EXPECT_EQ(kdv(1), base + 55 + 130);

  // Gems: fire 15, earth 10, astral 8, air 4; raised by half.
  kingdom[1].gold = 0;
  kingdom[1].mercbid[2] = 0;
  land[2].defence = 0;
  // Both the kingdom's store and the gems its commanders carry are emptied, since either could add
  // to the value.
  for (int16_t& g : kingdom[1].kgems) g = 0;
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].owner == 1)
      for (int8_t& g : com[c].gems) g = 0;
  const int32_t nogems = kdv(1);
  kingdom[1].kgems[0] = 2;  // 30
  kingdom[1].kgems[3] = 1;  // 10
  kingdom[1].kgems[7] = 9;  // blood slaves count for nothing
  // 2 * 15 + 1 * 10 = 40, and half as much again is 60.
  EXPECT_EQ(kdv(1), nogems + 60);
  // Orders: sacrifice, empowerment and a temple.
  mktype(t_mon);
  const int32_t c = mkcom(t_mon, 2, 1);
  com[c].ordercode = 33;
  com[c].hosta1 = 4;
  // The sacrifice adds 4 * 10 = 40 after the raise by half, whereas empowerment's 400 below is
  // added to the gems before it: (40 + 400) * 3 / 2 = 660.
  EXPECT_EQ(kdv(1), nogems + 60 + 40);
  com[c].ordercode = 5;
  com[c].hosta1 = 4;  // astral: 50 gems of 8 = 400
  EXPECT_EQ(kdv(1), nogems + (40 + 400) * 3 / 2);
  com[c].hosta1 = 8;
  EXPECT_EQ(fx_fatalmessage([] { kdv(1); }), "kv_t: bad mt0");
  // hosta1 is still 8 from the failing case, and this order takes no notice of it.
  com[c].ordercode = 19;
  EXPECT_EQ(kdv(1), nogems + 60 + 200);
  com[c].ordercode = 20;
  com[c].hosta1 = 0;
  EXPECT_EQ(fx_fatalmessage([] { kdv(1); }), "kdv: bad fort");
  // Order 20 with this hosta1 stops kdv(), so it must go before the queue can be checked.
  com[c].ordercode = 0;
  // Recruitment queued in a land whose fort it holds.
  monster[t_mon].gcost = 35;
  // Two entries at 35 gold each add 70. The second is then set to maxmonsters, one past the last
  // type.
  land[2].qlen = 2;
  land[2].queue[0] = t_mon;
  land[2].queue[1] = t_mon;
  EXPECT_EQ(kdv(1), nogems + 60 + 70);
  land[2].queue[1] = maxmonsters;
  EXPECT_EQ(fx_fatalmessage([] { kdv(1); }), "kdv: bad m");
}
