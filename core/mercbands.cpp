// Mercenary bands: the band table, a band made in a free merc slot and the
// draw of an unused band of a set.
#include "core/create.h"

#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "core/textutil.h"

// A band in the first free merc slot, made by the special side in land 499
// with its experience: the commander, or -1 when all slots are in use.
int32_t newmerc(const char* bandname, const char* leadername, int32_t unittype, int32_t comtype,
                int32_t count, int32_t b1, int32_t b2, int32_t xp, int32_t b3, int32_t b4) {
  // The search goes by mcnr alone: -1 marks a free slot, and the loop stops at the first one
  // because slot is then no longer negative.
  int32_t slot = -1;
  for (int32_t i = 0; i < maxmercs && slot < 0; i++)
    if (merc[i].mcnr == -1) slot = i;
  // This test comes before popgang, so a full table ends the call before a commander or unit has
  // been made that no merc entry would point to.
  if (slot < 0) {
    dbgprint("Can't create new mercs\n");
    return -1;
  }
  // Both types index monster[] in the debug print below, so they must lie in 0..maxmonsters-1.
  // With no free slot the call has already returned and bad types go unreported.
  fatalif(unittype < 0 || unittype >= maxmonsters || comtype < 0 || comtype >= maxmonsters,
          "newmerc: bad mnr");
  const int32_t c = popgang(unittype, comtype, count, specialknr, 499);
  // Printed before c is tested, so a failed attempt shows up in the debug output too, with a
  // negative cnr.
  dbgprint("Creating new mercs %s cnr %d comtype %s unittype %s\n", bandname, c,
           monster[comtype].name, monster[unittype].name);
  // merc[slot] has not been written yet, so after a failure its mcnr is still -1 and the next call
  // can take the same slot.
  if (c < 0) return -1;
  if (gangsquad >= 0)
    eachsquadunit(gangsquad, [&](int32_t u) {
      // Only living units without a commander number get the plain experience. The commander's
      // unit is set after the loop, so its doubled value stands whatever this walk touched.
      if (unit[u].hp >= 1 && unit[u].cnr < 0) {
        unit[u].home = home_merc;
        unit[u].xp = static_cast<int16_t>(xp);
      }
      return 0;
    });
  unit_t& lead = unit[com[c].unr];
  lead.home = home_merc;
  // The leader gets twice the band's experience: with xp 30, as for The Last Vigil, the units get
  // 30 and the leader 60. The doubled value must fit 16 bits, so xp may not exceed 16383.
  lead.xp = static_cast<int16_t>(2 * xp);
  // A null or empty leader name leaves the commander the name it already has. The null test has to
  // come first, since the second test reads the string.
  if (leadername && leadername[0]) mystrncpy(com[c].name, leadername, namelen);
  merc_t& m = merc[slot];
  mystrncpy(m.mname, bandname, mercnamelen);
  // This takes the slot: once mcnr is no longer -1, the search at the top passes it over.
  m.mcnr = static_cast<int16_t>(c);
  m.mowner = -1;
  // The parameters b1 to b4 are, in order, break-up size, price, favoured kingdom and its percent,
  // with xp between b2 and b3. Marrowgate Company passes 15, 150, 15, -1, 0, so mprice becomes 150
  // and mbreakup 15.
  m.mprice = static_cast<int16_t>(b2);
  m.mfavkingdom = static_cast<int16_t>(b3);
  m.mfavpercent = static_cast<int16_t>(b4);
  m.mturns = 0;
  m.mbreakup = static_cast<int16_t>(b1);
  return c;
}

// An unused band of set set with its items and equipment: its row, or -1
// (no band made, or none found in 100 draws).
int32_t randommerc(int32_t set) {
  // Draws are made over the whole table with repeats, and a row of another set or a used one costs
  // a try. A free band can therefore be missed: with one left among 50 rows and even draws, all
  // 100 tries fail about 13 times in 100.
  for (int32_t i = 0; i < 100; i++) {
    const int32_t r = rnd(mercbandrows);
    const mercband_t& b = mercband[r];
    // The used flag belongs to the table row, so a band cannot be drawn again until its flag is
    // cleared.
    if (b.set != set || mercsused[r]) continue;
    mercsused[r] = 1;
    const int32_t c = newmerc(b.band, b.leader, b.unittype, b.comtype, b.count, b.breakup,
                              b.price, b.xp, b.favkingdom, b.favpercent);
    if (c < 0) {
      // Nothing was made: the band stays for a later game turn.
      mercsused[r] = 0;
      // Gives up instead of drawing again, as a full merc table would refuse the next band as
      // well.
      return -1;
    }
    // Rows with empty braces hold two null names and add nothing. Each item has its own chance:
    // The Last Vigil passes 100 with its sword and 50 with its boots. Neither additem nor addequip
    // is told the commander, so both must follow newmerc directly, before another gang is made.
    for (int32_t j = 0; j < 2; j++)
      if (b.items[j]) additem(b.items[j], b.itemchance[j]);
    if (b.equip > 0) addequip(b.equip);
    // The result is the table row, not the commander number that newmerc returned; callers can
    // look the band up in mercband with it.
    return r;
  }
  // Also reached for a set number that no row has, after all 100 draws; no used flag has changed
  // by then.
  dbgprint("randommerc: no free band in set %d\n", set);
  return -1;
}

// ---- the band table ---------------------------------------------------------------------
// set, band, leader ("" random), unit type, commander type, count, break-up
// size, price, experience, favoured kingdom, its percent, items with their
// chances, equipment level.
mercband_t mercband[mercbandrows] = {
    {0, "Marrowgate Company", "Osric Vell", 285, 291, 30, 15, 150, 15, -1, 0, {}, {}, 0},
    {0, "The Salt Dogs", "", 61, 34, 25, 10, 90, 5, -1, 0, {}, {}, 0},
    {0, "Hillbrook Archers", "Wenna Tarrow", 55, 35, 20, 8, 110, 10, -1, 0, {}, {}, 0},
    {0, "Red Ford Riders", "", 24, 44, 15, 6, 130, 10, -1, 0, {}, {}, 0},
    {0, "The Ninefold Shields", "Bram Okkelsen", 38, 36, 25, 10, 140, 10, -1, 0,
     {"Enchanted Shield", nullptr}, {50, 0}, 0},
    {0, "Crowmoor Slingers", "", 50, 34, 30, 12, 80, 3, -1, 0, {}, {}, 0},
    {0, "Iron Pelt Warband", "", 140, 141, 40, 5, 150, 3, -1, 0, {}, {}, 0},
    {0, "The Lantern Guard", "Aldis Fenn", 167, 35, 30, 12, 100, 5, -1, 0, {}, {}, 0},
    {0, "Stonewater Pikes", "", 221, 36, 30, 12, 120, 5, -1, 0, {}, {}, 0},
    {0, "Ashen Hand", "Keld Morrow", 53, 13, 20, 8, 110, 10, -1, 0, {}, {}, 0},
    {0, "The Thornwood Bows", "", 123, 136, 25, 10, 90, 5, -1, 0, {}, {}, 0},
    {0, "Greyhollow Militia", "", 18, 34, 40, 15, 60, 0, -1, 0, {}, {}, 0},
    {0, "Brass Bell Lancers", "Hale Dunrick", 19, 23, 12, 5, 160, 10, -1, 0, {}, {}, 0},
    {0, "The Gullwing Crossbows", "", 47, 35, 25, 10, 100, 5, -1, 0, {}, {}, 0},
    {0, "Fenrun Axes", "", 142, 147, 20, 8, 140, 15, -1, 0, {}, {}, 0},
    {0, "Oaksworn Hunters", "Mira Calloway", 124, 170, 25, 10, 100, 5, -1, 0, {}, {}, 1},
    {0, "The Quiet Spears", "", 201, 13, 30, 12, 90, 5, -1, 0, {}, {}, 0},
    {0, "Cinder Vale Hirdmen", "", 145, 141, 25, 10, 120, 10, -1, 0, {}, {}, 0},
    {0, "The Long Road Company", "Tobin Harl", 28, 34, 35, 14, 90, 3, -1, 0, {}, {}, 0},
    {0, "Mudlark Skirmishers", "", 167, 34, 20, 8, 70, 0, -1, 0, {}, {}, 0},
    {1, "The Gilded Fist", "Sander Quell", 286, 119, 30, 12, 200, 20, -1, 0,
     {"Enchanted Sword", nullptr}, {100, 0}, 0},
    {1, "Blackwater Raiders", "", 139, 141, 35, 12, 130, 10, -1, 0, {}, {}, 0},
    {1, "The Hollow Crowns", "Ysolde Marr", 22, 23, 15, 6, 220, 20, -1, 0,
     {"Black Steel Helmet", nullptr}, {75, 0}, 0},
    {1, "Saltmere Guard", "", 38, 118, 30, 12, 170, 15, -1, 0, {}, {}, 0},
    {1, "Widowfield Bowmen", "", 55, 36, 30, 12, 150, 15, -1, 0, {}, {}, 0},
    {1, "The Copper Moths", "Lisbet Ormond", 201, 94, 25, 10, 160, 10, -1, 0, {}, {}, 2},
    {1, "Kestrel Horse", "", 24, 44, 20, 8, 150, 15, -1, 0, {}, {}, 0},
    {1, "The Seventh Oath", "Corvin Aske", 61, 148, 30, 12, 140, 10, -1, 0, {}, {}, 1},
    {1, "Deepmoss Trappers", "", 125, 170, 25, 10, 120, 10, -1, 0, {}, {}, 1},
    {1, "Ironbark Wardens", "", 142, 147, 25, 10, 180, 20, -1, 0, {}, {}, 0},
    {1, "The Pale Banner", "Edrin Vasse", 286, 54, 30, 12, 190, 15, -1, 0, {}, {}, 0},
    {1, "Harrowgate Crossbows", "", 47, 118, 30, 12, 150, 10, -1, 0, {}, {}, 0},
    {1, "The Drowned Bell", "", 171, 169, 40, 15, 110, 5, -1, 0, {}, {}, 0},
    {1, "Wolfstair Pack", "Gorm Ulfrun", 284, 141, 20, 8, 130, 10, -1, 0, {}, {}, 0},
    {1, "Sundered Reach Pikes", "", 221, 118, 35, 14, 170, 15, -1, 0, {}, {}, 0},
    {1, "The Tallow Knives", "", 199, 35, 30, 12, 120, 10, -1, 0, {}, {}, 0},
    {1, "Glassmarsh Hunters", "Aud Tennick", 123, 105, 25, 10, 140, 10, -1, 0, {}, {}, 2},
    {1, "The Unbroken Line", "", 38, 13, 35, 14, 180, 15, -1, 0, {}, {}, 0},
    {1, "Coldharbour Riders", "", 137, 136, 20, 8, 140, 10, -1, 0, {}, {}, 0},
    {1, "The Bramble Court", "Oona Fairlie", 228, 170, 20, 8, 160, 10, -1, 0, {}, {}, 2},
    {2, "The Ember Choir", "Maelis Varro", 286, 302, 30, 12, 260, 25, -1, 0,
     {"Ring of Fire", nullptr}, {50, 0}, 3},
    {2, "Tuskborne Host", "", 150, 119, 6, 3, 280, 20, -1, 0, {}, {}, 0},
    {2, "The Last Vigil", "Hesper Grane", 22, 23, 20, 8, 300, 30, -1, 0,
     {"Enchanted Sword", "Boots of Quickness"}, {100, 50}, 0},
    {2, "Gravewind Company", "", 38, 310, 30, 12, 240, 20, -1, 0, {}, {}, 3},
    {2, "The Iron Psalm", "Brother Anselm", 286, 148, 35, 14, 250, 20, -1, 0, {}, {}, 2},
    {2, "Stormcrag Bowmen", "", 55, 119, 35, 14, 230, 25, -1, 0, {}, {}, 0},
    {2, "The Sable Wheel", "Varik Tollan", 19, 44, 20, 8, 270, 25, -1, 0,
     {"Bracers of Protection", nullptr}, {75, 0}, 0},
    {2, "Hearthless Legion", "", 286, 118, 45, 18, 260, 20, -1, 0, {}, {}, 0},
    {2, "The Moth King's Own", "Sorrel Vane", 201, 89, 30, 12, 250, 20, -1, 0, {}, {}, 3},
    {2, "Oldstone Wardens", "", 142, 54, 35, 14, 240, 25, -1, 0, {}, {}, 0},
};
