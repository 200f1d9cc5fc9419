// The test world builder.
#include "tests/fixture.h"

#include <cstdio>

#include "core/msg.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"

// Changes just the fields set here, so calling it again for a land renames it and keeps its fort,
// temple and the rest. highestland never goes down: making land 2 after land 6 leaves it at 6.
int32_t fx_land(int32_t lnr, const char* name, int32_t owner) {
  fatalif(lnr < 0 || lnr >= maxlands, "fx_land: bad lnr");
  land_t& l = land[lnr];
  mystrncpy(l.name, name, namelen);
  l.owner = static_cast<int8_t>(owner);
  l.fortholder = static_cast<int8_t>(owner);
  l.population = 1000;
  l.poptype = 25;
  if (lnr > highestland) highestland = lnr;
  return lnr;
}

// A 0 entry marks the end of the neighbour list. The search also stops at an entry that is already
// there, so a repeated link changes nothing. Linking 1 to 2 and then 6 to 1 gives land 1 the list
// 2, 6.
void fx_link(int32_t a, int32_t b) {
  for (int32_t side = 0; side < 2; side++) {
    int16_t* nbrs = landgeo[side ? b : a].nbrs;
    const int16_t other = static_cast<int16_t>(side ? a : b);
    int32_t i = 0;
    while (i < landnbrs && nbrs[i] != 0 && nbrs[i] != other) i++;
    fatalif(i >= landnbrs, "fx_link: too many neighbours");
    nbrs[i] = other;
  }
}

// Takes the slot after the highest one and never fills gaps, so units made in a row have
// consecutive numbers. clearunit has to come before the fields are set, or it would undo them.
int32_t fx_unit(int32_t type, int32_t lnr, int32_t owner, int32_t hp) {
  const int32_t u = highestunit + 1;
  fatalif(u >= maxunits, "fx_unit: out of units");
  clearunit(u);
  unit_t& x = unit[u];
  x.type = static_cast<int16_t>(type);
  x.hp = static_cast<int16_t>(hp);
  x.lnr = static_cast<int16_t>(lnr);
  x.home = static_cast<int16_t>(lnr);
  x.owner = static_cast<int8_t>(owner);
  x.x = -1;
  x.y = -1;
  highestunit = u;
  return u;
}

int32_t fx_com(const char* name, int32_t type, int32_t lnr, int32_t owner, int32_t armynr) {
  const int32_t c = highestcom + 1;
  // Checked before fx_unit runs, so a full commander table does not leave a unit without its
  // commander.
  fatalif(c >= maxcoms, "fx_com: out of commanders");
  const int32_t u = fx_unit(type, lnr, owner, 20);
  com[c] = com_t{};  // a reused slot keeps paths and gems through clearcom
  clearcom(c);
  com_t& k = com[c];
  mystrncpy(k.name, name, namelen);
  k.unr = static_cast<int16_t>(u);
  k.armynr = static_cast<int16_t>(armynr);
  for (int16_t& i : k.items) i = 0;
  for (int16_t& s : k.script) s = -1;
  k.ordercode = 0;
  k.deaths = 0;
  unit[u].cnr = c;
  highestcom = c;
  return c;
}

// Land and owner come from the commander's own unit, so place that first. With n at 0 the squad
// number is still entered and the result is -1; otherwise the new units are numbered upwards from
// the result without a gap.
int32_t fx_squad(int32_t cnr, int32_t slot, int32_t snr, int32_t n, int32_t type) {
  fatalif(cnr < 0 || cnr > highestcom || slot < 0 || slot > 4, "fx_squad: bad cnr");
  com[cnr].squads[slot] = static_cast<int16_t>(snr);
  const unit_t& lead = unit[com[cnr].unr];
  int32_t first = -1;
  for (int32_t i = 0; i < n; i++) {
    const int32_t u = fx_unit(type, lead.lnr, lead.owner);
    unit[u].snr = static_cast<int16_t>(snr);
    if (first < 0) first = u;
  }
  return first;
}

// Nation k: kingdom record, god, capital and its message.
static void fx_nation(fxworld& w, int32_t k) {
  // The name tables have three entries, so k must be 0 to 2, and w.capital and the lands must be
  // filled in before this runs. Gold comes to 500, 600 and 700.
  static const char* const names[3] = {"Aldmere", "Brasklund", "Corvane"};
  static const char* const gods[3] = {"The Ash King", "The Moon Wife", "The Old Oak"};
  kingdom_t& kd = kingdom[k];
  kd.nation = static_cast<int16_t>(k);
  kd.controller = static_cast<int16_t>(k == 2 ? ctl_computer : ctl_human);
  kd.ailevel = static_cast<int16_t>(k == 2 ? 2 : 0);
  kd.gold = 500 + 100 * k;
  kd.capital = static_cast<int16_t>(w.capital[k]);
  mystrncpy(kd.godname, gods[k], namelen);
  land[w.capital[k]].fort = 1;
  land[w.capital[k]].temple = 1;
  land[w.capital[k]].lab = 1;
  w.god[k] = fx_com(gods[k], fx_godtype, w.capital[k], k, 100 + k);
  unit[com[w.god[k]].unr].ben2 |= ben2_god;
  com[w.god[k]].vyrstr = 3;
  kd.king_cnr = static_cast<int16_t>(w.god[k]);
  mystrncpy(vyr[k].godtitle, "Lord of the Test Lands.", godtitlelen);
  spellbook[k][0] = 1;
  w.msgs[k] = newmsg(-1, k, msg_land, w.capital[k]);
  t2msg(w.msgs[k], "Welcome to %s.", names[k]);
}

fxworld fx_build() {
  resetgame(1);
  // Neighbours left from an earlier build would stay in the lists, since fx_link only adds.
  for (auto& g : landgeo) g = {};  // resetgame keeps the map geometry
  fxworld w{};
  w.nations = 3;
  w.lands = 6;
  static const char* const landnames[6] = {"Ashford", "Barrow Fen", "Cold Reach",
                                          "Dunmere", "Elder Vale", "Far Wastes"};
  for (int32_t l = 1; l <= 6; l++) fx_land(l, landnames[l - 1], l <= 3 ? l - 1 : (l == 6 ? indepknr : 0));
  // l % 6 + 1 is the next land round the ring: 1 gives 2, and 6 gives 1.
  for (int32_t l = 1; l <= 6; l++) fx_link(l, l % 6 + 1);
  for (int32_t k = 0; k < 3; k++) w.capital[k] = k + 1;
  for (int32_t k = 0; k < 3; k++) fx_nation(w, k);
  // Each relation is written in both directions; the pair 1 and 2 keeps what resetgame set.
  warmatrix[0][1] = warmatrix[1][0] = war_declared;
  warmatrix[0][2] = warmatrix[2][0] = war_allied;

  // Nation 0: a squad leader and three loose soldiers in land 1.
  w.hero = fx_com("Hald the Grey", fx_leader, 1, 0, 7);
  w.squad = 3;
  w.squadsize = 4;
  fx_squad(w.hero, 0, w.squad, w.squadsize);
  w.loose = 3;
  for (int32_t i = 0; i < w.loose; i++) fx_unit(fx_soldier, 1, 0);
  // Independents guard land 6.
  for (int32_t i = 0; i < 5; i++) fx_unit(fx_soldier, 6, indepknr);

  // Nation 1: a fallen commander kept in the hall of fame.
  w.fallen = fx_com("Sera Vantik", fx_leader, 2, 1, 9);
  // The commander is made alive and then killed through its unit's hit points, so its record and
  // the link to the unit stay for the hall of fame entry.
  unit[com[w.fallen].unr].hp = 0;
  com[w.fallen].deaths = 1;
  com[w.fallen].kills = 12;
  gameinfo.hofsize = 10;
  hof[0] = static_cast<int16_t>(w.fallen);

  // A mercenary band for hire, parked in land 499 under side 24.
  w.mercband = 0;
  w.mercenary = fx_com("Captain Orlo", fx_leader, 499, specialknr, 1);
  // fx_unit set the home to land 499 along with the place. Just the captain's is changed; the six
  // band units made next keep 499 as home.
  unit[com[w.mercenary].unr].home = home_merc;
  fx_squad(w.mercenary, 0, 1, 6);
  merc_t& m = merc[w.mercband];
  mystrncpy(m.mname, "Orlo's Lances", mercnamelen);
  m.mcnr = static_cast<int16_t>(w.mercenary);
  m.mowner = -1;
  m.mprice = 80;
  m.mfavkingdom = 1;
  m.mfavpercent = 20;
  m.mturns = 0;
  m.mbreakup = 3;
  mercsused[0] = 1;

  // Nation 0's enchantment on land 2, cast by its god.
  w.ench = 0;
  // The caster is entered as the god's unit number, not its commander number.
  ench[0] = ench_t{12, 0, com[w.god[0]].unr, 0, 2, 5, 10};
  highestench = 0;

  // Three turns of statistics.
  w.statturns = 3;
  for (int32_t t = 0; t < w.statturns; t++)
    for (int32_t k = 0; k < 3; k++) {
      // Of the three series only income depends on the nation, so it shows up swapped nations:
      // turn 2 of nation 1 has 3 provinces, income 121 and army 22.
      endstats.series[st_provinces][t][k] = static_cast<uint16_t>(1 + t);
      endstats.series[st_income][t][k] = static_cast<uint16_t>(100 + 10 * t + k);
      endstats.series[st_army][t][k] = static_cast<uint16_t>(20 + t);
    }
  // An index, not a count: three turns give 2.
  endstats.laststatturn = static_cast<int16_t>(w.statturns - 1);
  return w;
}

std::string fx_readlog() {
  std::string s;
  if (FILE* f = std::fopen("log.txt", "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

void fx_nofeatures() {
  for (specvyr_t& t : specvyr)
    for (int32_t i = 0; i < 18; i++) t.featk[i] = t.featv[i] = 0;
  for (nation_t& n : nation)
    for (int32_t i = 0; i < 15; i++) n.featk[i] = 0, n.featv[i] = 0;
}

monster_t& fx_type(int32_t mnr, int16_t enc) {
  monster_t& m = monster[mnr];
  // The whole row is emptied first, so fields not named below do not keep their earlier values.
  // The returned reference lets a test go on to change single fields.
  m = monster_t{};
  std::snprintf(m.name, sizeof m.name, "Test Type %d", mnr);
  m.spr1 = 1;
  m.ap = 12;
  m.mapmove = 1;
  m.size = 2;
  m.hp = 10;
  m.str = 10;
  m.enc = enc;
  m.prec = 10;
  m.att = 10;
  m.def = 10;
  m.mr = 10;
  m.mor = 10;
  return m;
}

weapon_t& fx_weapon(int32_t wnr, int16_t range) {
  weapon_t& x = weapon[wnr];
  x = weapon_t{};
  std::snprintf(x.name, sizeof x.name, "Test Weapon %d", wnr);
  x.dmg = 5;
  x.len = 2;
  x.range = range;
  x.nratt = 1;
  return x;
}
