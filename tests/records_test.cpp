/*
 * Checks what a reset or a clear leaves in the global game tables. The main tests build the
 * fixture's world, set further fields by hand, call resetgame or clearcom, and then compare tables
 * and settings. resetgame's argument decides whether the message store is emptied too. The tables
 * are shared by the whole program, so tests that need known contents build or reset them first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "tests/fixture.h"

TEST(Records, ResetGameEmptiesEveryTable) {
  fx_build();
  // Of these settings hofsize, victoryvalue and gflags must survive the reset; gametype, indepstr
  // and modcount must go back to 2, 3 and -1.
  gameinfo.hofsize = 12;
  gameinfo.victoryvalue = 40;
  gameinfo.gflags = gf_renaming;
  gameinfo.gametype = 1;
  gameinfo.indepstr = 7;
  gameinfo.modcount = 3;
  highestbattlespr = 17;
  highestusedhero = 4;
  itemsinplay[5] = 2;
  passwords[1][0] = 'x';
  land[3].knowledge[2][4] = 9;
  land[3].queue[7] = 44;
  kingdom[4].presets[3][0] = 5;
  kingdom[4].presets[3][1] = 6;
  research[1].rlevel[2] = 3;

  resetgame(1);

  // A top index of -1 marks an empty table, so loops that run up to it do nothing.
  EXPECT_EQ(highestunit, -1);
  EXPECT_EQ(highestcom, -1);
  EXPECT_EQ(highestench, -1);
  EXPECT_EQ(highestland, -1);
  EXPECT_EQ(highestmsg, -1);
  EXPECT_EQ(highestbattlespr, -1);
  EXPECT_EQ(highestusedhero, -1);

  // The whole array is walked, not just the part in use, and ASSERT ends the test at the first bad
  // entry instead of reporting each one.
  for (const unit_t& u : unit) {
    ASSERT_EQ(u.owner, -1);
    ASSERT_EQ(u.hp, 0);
    ASSERT_EQ(u.cnr, -1);
    ASSERT_EQ(u.lnr, -1);
    ASSERT_EQ(u.snr, -1);
    ASSERT_EQ(u.home, -1);
    ASSERT_EQ(u.ben2, 0u);
    ASSERT_EQ(u.x, 0);
  }
  for (const com_t& c : com) {
    ASSERT_EQ(c.unr, -1);
    ASSERT_EQ(c.name[0], 0);
    for (int16_t s : c.squads) ASSERT_EQ(s, -1);
  }
  for (int k = 0; k < maxkingdoms; k++) {
    const kingdom_t& kd = kingdom[k];
    SCOPED_TRACE(k);
    EXPECT_STREQ(kd.godname, "unknown");
    EXPECT_EQ(kd.mapfilter, 989);
    EXPECT_EQ(kd.canwin, 1);
    EXPECT_EQ(kd.gold, 0);
    EXPECT_EQ(kd.king_cnr, -1);
    EXPECT_EQ(kd.prophet, -1);
    EXPECT_EQ(kd.capital, -1);
    EXPECT_EQ(kd.nation, k == indepknr ? 10 : -1);
    EXPECT_EQ(kd.controller, k == indepknr ? ctl_indep : ctl_none);
    EXPECT_EQ(kd.treasury[0], -1);
    EXPECT_EQ(kd.treasury[treasurylen - 1], -1);
    EXPECT_EQ(kd.mercbidland[4], -1);
    EXPECT_EQ(kd.mercbid[4], 0);
    EXPECT_EQ(spellbook[k][0], -1);
    EXPECT_EQ(spellbook[k][spellbooklen - 1], -1);
    EXPECT_EQ(research[k].rlevel[2], 0);
    EXPECT_EQ(passwords[k][0], 0);
  }
  EXPECT_EQ(kingdom[4].presets[3][0], 0);
  EXPECT_EQ(kingdom[4].presets[3][1], 6);  // only the first value of a preset

  for (int l = 0; l < maxlands; l++) {
    ASSERT_EQ(land[l].name[0], 0);
    ASSERT_EQ(land[l].owner, indepknr);
    ASSERT_EQ(land[l].fortholder, indepknr);
    ASSERT_EQ(static_cast<uint8_t>(land[l].poptype), 255);
    ASSERT_EQ(land[l].tax, 100);
    ASSERT_EQ(land[l].fort, 0);
  }
  EXPECT_EQ(land[3].knowledge[2][4], 0);
  EXPECT_EQ(land[3].queue[7], 0);

  // Each table has its own mark for a free entry: 0 in espell, msg_free in kind, -1 in precipient
  // and mcnr.
  for (const ench_t& e : ench) ASSERT_EQ(e.espell, 0);
  for (const msg_t& m : msg) ASSERT_EQ(m.kind, msg_free);
  for (const auto& row : pmsg)
    for (const pmsg_t& p : row) ASSERT_EQ(p.precipient, -1);
  for (const merc_t& m : merc) {
    EXPECT_EQ(m.mcnr, -1);
    EXPECT_EQ(m.mname[0], 0);
  }
  EXPECT_EQ(mercsused[0], 0);
  for (int16_t h : hof) EXPECT_EQ(h, -1);
  EXPECT_EQ(itemsinplay[5], 0);
  for (const auto& row : warmatrix)
    for (int8_t w : row) ASSERT_EQ(w, 0);
  for (const vyr_t& v : vyr) {
    ASSERT_EQ(v.scales[0], 0);
    ASSERT_EQ(v.specvyr, 0);
  }
  EXPECT_STREQ(vyr[0].godtitle, "Lord of the Test Lands.");  // the title stays

  // Settings: defaults, except the three that keep their values.
  EXPECT_EQ(gameinfo.gametype, 2);
  EXPECT_EQ(gameinfo.replays, 1);
  EXPECT_EQ(gameinfo.autohost, 0);
  EXPECT_EQ(gameinfo.indepstr, 3);
  EXPECT_EQ(gameinfo.sitefreq, 40);
  EXPECT_EQ(gameinfo.richness, 2);
  EXPECT_EQ(gameinfo.eventrarity, 1);
  EXPECT_EQ(gameinfo.researchdiff, 1);
  EXPECT_EQ(gameinfo.wraparound, 0);
  EXPECT_EQ(gameinfo.winner, 255);
  EXPECT_EQ(gameinfo.startprov, 1);
  EXPECT_EQ(gameinfo.ginfocount, -1);
  EXPECT_EQ(gameinfo.victorykind, 0);
  EXPECT_EQ(gameinfo.modcount, -1);
  EXPECT_EQ(gameinfo.hofsize, 12);
  EXPECT_EQ(gameinfo.victoryvalue, 40);
  EXPECT_EQ(gameinfo.gflags, gf_renaming);
}

TEST(Records, ResetWithoutMessagesKeepsTheStore) {
  const fxworld w = fx_build();
  pmsg[1][3].precipient = 2;
  const int32_t top = highestmsg;
  // Copied before the reset, since comparing the entry with itself afterwards would prove nothing.
  char text[msgtextlen];
  std::memcpy(text, msg[w.msgs[1]].text, sizeof text);

  resetgame(0);

  EXPECT_EQ(highestmsg, top);
  EXPECT_EQ(msg[w.msgs[1]].kind, msg_land);
  EXPECT_EQ(msg[w.msgs[1]].recipient, 1);
  EXPECT_STREQ(msg[w.msgs[1]].text, text);
  EXPECT_EQ(pmsg[1][3].precipient, 2);
  // Everything else is reset as with messages.
  EXPECT_EQ(highestunit, -1);
  EXPECT_EQ(kingdom[indepknr].controller, ctl_indep);
}

// highestlandname is the index of the last usable name, or -1 for a list without names, for which
// the inner loop does not run. The entry behind it is either null or the text "end"; a list that
// fills its array has none.
TEST(Records, ProvinceNameListsEndBeforeTheirEndEntry) {
  resetgame(1);
  for (int list = 0; list < maxlandnamelists; list++) {
    SCOPED_TRACE(list);
    const int32_t top = highestlandname[list];
    ASSERT_GE(top, -1);
    for (int32_t i = 0; i <= top; i++) ASSERT_NE(landnamelist[list][i], nullptr);
    const char* next = top + 1 < landnamelistlen ? landnamelist[list][top + 1] : nullptr;
    if (next) {
      EXPECT_STREQ(next, "end");
    }
  }
}

// Clearing drops the unit link, the name, the squads and the spell position, but code that takes
// the slot again still finds the old armynr and kills in it.
TEST(Records, ClearComFreesTheSlotAndKeepsTheRest) {
  fx_build();
  const int32_t c = fx_com("Keeper", fx_leader, 1, 0, 77);
  com[c].squads[2] = 9;
  com[c].sqx[2] = 4;
  com[c].spellpos = 3;
  com[c].kills = 5;

  clearcom(c);

  EXPECT_EQ(com[c].unr, -1);
  EXPECT_EQ(com[c].name[0], 0);
  EXPECT_EQ(com[c].squads[2], -1);
  EXPECT_EQ(com[c].sqx[2], 0);
  EXPECT_EQ(com[c].spellpos, 0);
  EXPECT_EQ(com[c].armynr, 77);  // kept until the slot is used again
  EXPECT_EQ(com[c].kills, 5);
}

// Valid indices run from 0 to the table size minus 1; the last unit is tried as well, to catch a
// limit that is one too low. The catch mode must be on, since a refused index is a fatal stop.
TEST(Records, ClearHelpersRefuseBadIndices) {
  setfatalcatch(1);
  EXPECT_THROW(clearunit(-1), fatal_stop);
  EXPECT_THROW(clearunit(maxunits), fatal_stop);
  EXPECT_THROW(clearcom(maxcoms), fatal_stop);
  EXPECT_NO_THROW(clearunit(maxunits - 1));
  setfatalcatch(0);
}

TEST(Records, FixtureWorldIsLinked) {
  const fxworld w = fx_build();
  // com and unit point at each other through unr and cnr, and both directions must agree.
  for (int32_t c = 0; c <= highestcom; c++) {
    ASSERT_GE(com[c].unr, 0);
    ASSERT_EQ(unit[com[c].unr].cnr, c);
  }
  EXPECT_EQ(kingdom[2].controller, ctl_computer);
  EXPECT_EQ(kingdom[0].king_cnr, w.god[0]);
  EXPECT_EQ(hof[0], w.fallen);
  EXPECT_EQ(unit[com[w.fallen].unr].hp, 0);
  EXPECT_EQ(merc[w.mercband].mcnr, w.mercenary);
  EXPECT_EQ(unit[com[w.mercenary].unr].lnr, 499);
  EXPECT_EQ(ench[w.ench].eland, 2);
  EXPECT_EQ(endstats.laststatturn, w.statturns - 1);
  EXPECT_EQ(highestland, 6);
  for (int32_t l = 1; l <= 6; l++) {
    int links = 0;
    // A zero in nbrs is an unused place, so two entries remain for each of the six lands.
    for (int16_t n : landgeo[l].nbrs)
      if (n) links++;
    EXPECT_EQ(links, 2) << l;
  }
}
