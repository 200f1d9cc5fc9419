// Returning the world's records to the empty state.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/records.h"
#include "core/tables.h"
#include "core/textutil.h"

// Every land zeroed, owned and held by the independents, no population
// type, full tax.
void initlands() {
  for (land_t& l : land) {
    std::memset(&l, 0, sizeof l);
    l.owner = indepknr;
    l.fortholder = indepknr;
    l.poptype = poptype_none;
    l.tax = 100;
  }
}

// Empties one kingdom's own records: the kingdom, its password, spellbook
// and research.
static void resetkingdom(int k) {
  kingdom_t& kd = kingdom[k];
  kd.controller = ctl_none;
  kd.gold = 0;
  kd.king_cnr = -1;
  kd.prophet = -1;
  kd.nation = -1;
  kd.capital = -1;
  kd.rebirth = 0;
  kd.kspare2 = 0;
  kd.canwin = 1;
  kd.mapfilter = 989;
  passwords[k][0] = 0;
  mystrncpy(kd.godname, "unknown", namelen);
  std::fill(std::begin(spellbook[k]), std::end(spellbook[k]), int16_t(-1));
  std::fill(std::begin(kd.kgems), std::end(kd.kgems), int16_t(0));
  std::fill(std::begin(kd.kspare), std::end(kd.kspare), int16_t(0));
  std::fill(std::begin(kd.treasury), std::end(kd.treasury), int16_t(-1));
  research[k] = research_t{};
  std::fill(std::begin(kd.mercbid), std::end(kd.mercbid), int16_t(0));
  std::fill(std::begin(kd.mercbidland), std::end(kd.mercbidland), int16_t(-1));
  for (auto& preset : kd.presets) preset[0] = 0;
}

// The highest index before the "end" entry of one province name list.
static int32_t lastlandname(int list) {
  int32_t i = 0;
  while (i < landnamelistlen && landnamelist[list][i] && mystricmp(landnamelist[list][i], "end") != 0)
    i++;
  return i - 1;
}

// The game settings of a new game.
static void resetgameinfo() {
  gameinfo_t& g = gameinfo;
  g.gametype = 2;
  g.replays = 1;
  g.autohost = 0;
  g.indepstr = 3;
  g.sitefreq = 40;
  g.richness = 2;
  g.eventrarity = 1;
  g.researchdiff = 1;
  g.wraparound = 0;
  g.winner = 255;
  g.startprov = 1;
  g.ginfocount = -1;
  g.victorykind = 0;
  g.modcount = -1;
}

// Every world table back to the empty state; withmessages also empties the
// messages and letters. The typed passwords are cleared on the first call.
void resetgame(int32_t withmessages) {
  static int firstcall = 1;

  highestunit = -1;
  highestcom = -1;
  highestench = -1;
  highestland = -1;
  highestbattlespr = -1;
  highestusedhero = -1;

  for (ench_t& e : ench) e.espell = 0;

  for (int32_t u = 0; u < maxunits; u++) clearunit(u);
  for (int32_t c = 0; c < maxcoms; c++) clearcom(c);

  for (int k = 0; k < maxkingdoms; k++) resetkingdom(k);
  kingdom[indepknr].nation = 10;
  kingdom[indepknr].controller = ctl_indep;

  static_assert(maxlandnamelists == 6, "six province name lists");
  for (int list = 0; list < maxlandnamelists; list++)
    highestlandname[list] = lastlandname(list);

  for (vyr_t& v : vyr) {
    std::fill(std::begin(v.scales), std::end(v.scales), int8_t(0));
    v.specvyr = 0;
  }

  for (merc_t& m : merc) {
    m.mcnr = -1;
    m.mname[0] = 0;
  }
  std::fill(std::begin(mercsused), std::end(mercsused), uint8_t(0));

  initlands();

  std::fill(std::begin(hof), std::end(hof), int16_t(-1));
  std::fill(std::begin(itemsinplay), std::end(itemsinplay), uint8_t(0));
  gameinfo.winner = 255;
  std::memset(warmatrix, 0, sizeof warmatrix);

  resetgameinfo();

  if (withmessages) {
    for (msg_t& m : msg) m.kind = msg_free;
    highestmsg = -1;
    for (auto& row : pmsg)
      for (pmsg_t& p : row) p.precipient = pmsg_none;
  }

  if (firstcall) {
    std::memset(typedpass, 0, sizeof typedpass);
    firstcall = 0;
  }
}
