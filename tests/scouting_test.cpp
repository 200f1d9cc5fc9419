// Scouting reports: plural names and the other wording helpers, the one
// report per nation and land, what a report says at each inaccuracy, the
// spy phase's sources, and the reports in a hosted turn's files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <tuple>

#include "core/abilities.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/rnd.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "host/phases.h"
#include "host/scouting.h"
#include "tests/hostgame.h"
#include "tests/unitrules.h"

namespace {

// ---- wording ----------------------------------------------------------------------

TEST(PluralName, EachRuleInItsOrder) {
  struct row {
    int32_t count;
    const char* name;
    const char* plural;
  };
  const row rows[] = {
      {1, "Knight of the Chalice", "Knight of the Chalice"},
      {1, "Wolf", "Wolf"},
      {2, "Knight of the Chalice", "Knights of the Chalice"},
      {10, "Arch Bishop of Ulm", "Arch Bishops of Ulm"},
      {10, "Bishop of Ulm", "Bishops of Ulm"},
      {10, "King of the Deep", "Kings of the Deep"},
      {10, "Adept of the Pyre", "Adepts of the Pyre"},
      {10, "Knight of", "Knight ofs"},  // a title needs more after it
      {10, "Soulless of Ulm", "Soulless of Ulm"},
      {10, "Man at Arms", "Men at Arms"},
      {10, "Men at Arms", "Men at Arms"},
      {10, "Soulless", "Soulless"},
      {10, "less", "lesses"},  // not longer than "less": the "ess" rule
      {10, "Priestess", "Priestesses"},
      {10, "Swordsman", "Swordsmen"},
      {10, "Lizard Man", "Lizard Men"},
      {10, "Man", "Mans"},
      {10, "Wolf", "Wolves"},
      {10, "lf", "lfs"},
      {10, "Harpy", "Harpies"},
      {10, "y", "ys"},
      {10, "Hydras", "Hydras"},
      {10, "s", "ss"},
      {10, "Troll", "Trolls"},
      {0, "Troll", "Trolls"},
      {2, "Elf", "Elves"},
  };
  char buf[pluralnamelen];
  for (const row& r : rows) EXPECT_STREQ(pluralname(r.count, r.name, buf), r.plural) << r.name << " x" << r.count;
}

TEST(PluralName, ATitleKeepsAtMostEightyMoreCharacters) {
  const std::string rest(100, 'x');
  char buf[pluralnamelen];
  EXPECT_EQ(std::string(pluralname(3, ("Lord of " + rest).c_str(), buf)), "Lords of " + std::string(79, 'x'));
  EXPECT_EQ(std::strlen(pluralname(3, ("Arch Bishop of" + rest).c_str(), buf)), std::strlen("Arch Bishops of") + 80);
}

using Wording = UnitRules;

TEST_F(Wording, PronounsArticlesAndVerbs) {
  mktype(t_mon).flags = mf_female;
  mktype(t_mon + 1);
  const int32_t she = fx_unit(t_mon, 4, 0), he = fx_unit(t_mon + 1, 4, 0);
  EXPECT_STREQ(HeShe(she), "She");
  EXPECT_STREQ(heshe(she), "she");
  EXPECT_STREQ(hisher(she), "her");
  EXPECT_STREQ(himher(she), "her");
  for (int32_t u : {he, -1}) {
    EXPECT_STREQ(HeShe(u), "He");
    EXPECT_STREQ(heshe(u), "he");
    EXPECT_STREQ(hisher(u), "his");
    EXPECT_STREQ(himher(u), "him");
  }
  unit[she].type = -1;
  EXPECT_STREQ(heshe(she), "he");
  EXPECT_EQ(fx_fatalmessage([] { HeShe(maxunits); }), "HeShe: bad unr");

  struct art {
    const char* word;
    const char* cap;
    const char* low;
  };
  for (const art& a : {art{"apple", "An", "an"}, art{"Eagle", "An", "an"}, art{"Ur", "An", "an"},
                       art{"Troll", "A", "a"}, art{"yeti", "A", "a"}, art{"", "A", "a"}, art{nullptr, "A", "a"}}) {
    EXPECT_STREQ(indefart_cap(a.word), a.cap) << (a.word ? a.word : "null");
    EXPECT_STREQ(indefart(a.word), a.low) << (a.word ? a.word : "null");
  }
  EXPECT_STREQ(waswere(1), "was");
  EXPECT_STREQ(waswere(0), "were");
  EXPECT_STREQ(waswere(2), "were");
}

// ---- reports in records ---------------------------------------------------------------

// Land 7, owned by nation 1 and linked to nothing, observed by nation 0.
constexpr int32_t seen = 7;

class Scouting : public UnitRules {
 protected:
  // Monster rows with their names.
  static constexpr int32_t t_soldier = t_mon, t_giant = t_mon + 1, t_wyvern = t_mon + 2;
  static constexpr int32_t t_dragon = t_mon + 3, t_lord = t_mon + 4, t_ghost = t_mon + 5;

  void SetUp() override {
    UnitRules::SetUp();
    nametypes();
    fx_land(seen, "Mirefold", 1);
  }

  // The rows plain but for their names, giants huge, wyverns flying and
  // phantoms illusions.
  static void nametypes() {
    named(t_soldier, "Soldier");
    named(t_giant, "Giant").size = 7;
    named(t_wyvern, "Wyvern").flags = mf_flying;
    named(t_dragon, "Dragon");
    named(t_lord, "Sea Lord");
    named(t_ghost, "Phantom").flags = mf_illusion;
  }
  // An empty world with only the observed land.
  static void emptyworld() {
    resetgame(1);
    nametypes();
    fx_land(seen, "Mirefold", 1);
  }

  static monster_t& named(int32_t mnr, const char* name) {
    monster_t& m = mktype(mnr);
    std::snprintf(m.name, sizeof m.name, "%s", name);
    return m;
  }
  static void units(int32_t type, int32_t n, int32_t owner = 1, int32_t hp = 10, int32_t lnr = seen) {
    for (int32_t i = 0; i < n; i++) fx_unit(type, lnr, owner, hp);
  }
  // Nation 0's report on the land at inaccuracy q, from seed.
  static std::string reportof(int32_t q, int32_t seed = 1, int32_t lnr = seen, int32_t knr = 0) {
    seedrnd(seed);
    const int32_t m = newmsg(-1, knr, msg_scout, lnr);
    addscoutinfo(m, lnr, knr, q);
    return msg[m].text;
  }
  // The count a report at inaccuracy q gives for a true count n when the
  // next draw of rnd(200) is r.
  static int32_t estimated(int32_t n, int32_t q, int32_t r) {
    n += ((r - 100) * n * q) / 10000;
    return n > 10 ? (n + 5) / 10 * 10 : n;
  }
};

TEST_F(Scouting, OneReportPerNationAndLandTheMostAccurateKept) {
  const int32_t border = scoutmsg(0, seen, sq_border);
  ASSERT_GE(border, 0);
  EXPECT_EQ(msg[border].kind, msg_scout);
  EXPECT_EQ(msg[border].mvalue, uint32_t(seen));
  EXPECT_EQ(msg[border].mquality, uint32_t(sq_border));
  t2msg(border, "from the border");
  // A spy's report takes the border report's message, emptied.
  EXPECT_EQ(scoutmsg(0, seen, sq_spy), border);
  EXPECT_STREQ(msg[border].text, "");
  EXPECT_EQ(msg[border].mquality, uint32_t(sq_spy));
  t2msg(border, "from the spy");
  // A border report, or another spy's, never replaces it.
  const int32_t top = highestmsg;
  EXPECT_EQ(scoutmsg(0, seen, sq_border), -1);
  EXPECT_EQ(scoutmsg(0, seen, sq_spy), -1);
  EXPECT_STREQ(msg[border].text, "from the spy");
  EXPECT_EQ(highestmsg, top);
  EXPECT_EQ(scoutmsg(0, seen, sq_exact), border);
  // Other nations and lands have reports of their own.
  EXPECT_NE(scoutmsg(1, seen, sq_border), -1);
  EXPECT_NE(scoutmsg(0, 6, sq_border), -1);
  EXPECT_EQ(highestmsg, top + 2);
  EXPECT_EQ(fx_fatalmessage([] { scoutmsg(17, 1, 0); }), "scoutmsg: bad player");
}

TEST_F(Scouting, TheCountIsExactAtZeroElseOffAndRoundedToTens) {
  units(t_soldier, 17);
  units(t_ghost, 2);                           // illusions are not counted
  units(t_soldier, 2, 1, 0);                   // nor the dead
  units(t_soldier, 3, 2);                      // nor another nation's
  EXPECT_EQ(reportof(0).rfind("The province contains 17 hostile units. ", 0), 0u);
  EXPECT_EQ(msg[highestmsg].mthird, 17u);

  bool twenty = false;
  for (int32_t q : {sq_spy, sq_scout, sq_border})
    for (int32_t seed = 1; seed <= 60; seed++) {
      seedrnd(seed);
      const int32_t n = estimated(17, q, rndpeek(200));
      const std::string text = reportof(q, seed);
      EXPECT_EQ(msg[highestmsg].mthird, uint32_t(n)) << q << " " << seed;
      EXPECT_EQ(text.rfind("The province contains about " + std::to_string(n) + " hostile units. ", 0), 0u) << text;
      twenty |= n == 20;
    }
  EXPECT_TRUE(twenty);
}

TEST_F(Scouting, DefenceBelowFortyFiveSitesBelowEleven) {
  land[seen].defence = 10;
  land[seen].sites[0] = 1;
  land[seen].knownfeature[0] = 1;
  land[seen].sites[2] = 2;  // not yet found
  const std::string defence = "\n\nThe local defence of this province appears to be quite well organized. ";
  const std::string sitetext = std::string("The extraordinary ") + site[1].name + " is located here. ";
  for (int32_t q : {0, 10, 11, 20, 44, 45, 50}) {
    const std::string text = reportof(q);
    EXPECT_EQ(text.find(defence) != std::string::npos, q < 45) << q;
    EXPECT_EQ(text.find(sitetext) != std::string::npos, q < 11) << q;
    EXPECT_EQ(text.find(site[2].name), std::string::npos) << q;
  }
  EXPECT_EQ(reportof(0), "The province is free from hostile military units. " + defence + sitetext);

  struct band {
    int32_t defence;
    const char* text;
  };
  for (const band& b : {band{0, "has not organized any local defence"}, band{5, "only consists of one officer"},
                        band{19, "appears to be quite well organized"}, band{20, "exceptionally strong"}}) {
    land[seen].defence = static_cast<int8_t>(b.defence);
    EXPECT_NE(reportof(sq_scout).find(b.text), std::string::npos) << b.defence;
  }
  // An independent land has no local defence to report.
  land[seen].owner = land[seen].fortholder = indepknr;
  EXPECT_EQ(reportof(0).find("local defence"), std::string::npos);
}

TEST_F(Scouting, FortressesAndTheBesiegedSide) {
  land[seen].fort = 1;
  const std::string f = fort[1].name;
  EXPECT_EQ(reportof(sq_border), "The province is free from hostile military units. "
                                 "\n\nThere is a " + f + " located in this province. The " + f +
                                     " must be sieged and conquered if we are to take full control of this province. ");
  // Nation 2 holds the fortress while nation 1 besieges it.
  land[seen].fortholder = 2;
  EXPECT_NE(reportof(sq_border).find("\n\nThe army is besieging a " + f + ". "), std::string::npos);

  // In a land of its own the observer sees the fortress's holder; else the
  // land's owner, and a fortress of its own is no news.
  units(t_soldier, 4, 1);
  units(t_soldier, 2, 0);
  units(t_soldier, 3, 2);
  land[seen].owner = 0;
  const std::string own = reportof(0);
  EXPECT_EQ(own.rfind("The province contains 3 hostile units. ", 0), 0u) << own;
  EXPECT_NE(own.find("The army is besieging a " + f + ". "), std::string::npos);
  land[seen].owner = 1;
  land[seen].fortholder = 0;
  const std::string besieged = reportof(0);
  EXPECT_EQ(besieged.rfind("The province contains 4 hostile units. ", 0), 0u) << besieged;
  EXPECT_EQ(besieged.find(f), std::string::npos);
}

TEST_F(Scouting, TheArmyItsMainTroopsAndWhatCatchesTheEye) {
  // Only the counts matter for the main troops: the k-th needs above 2k + 1.
  struct mains {
    std::vector<int32_t> counts;
    const char* text;
  };
  const mains rows[] = {
      {{12, 1}, "The army consists of mainly Soldiers. "},
      {{12, 4}, "The army consists of mainly Soldiers and Giants. "},
      {{12, 9, 7, 5}, "The army consists of mainly Soldiers, Giants and Wyverns. "},
      {{12, 5, 20, 16, 14, 11}, "The army consists of mainly Wyverns, Dragons, Sea Lords, Soldiers and Phantoms. "},
  };
  const int32_t types[] = {t_soldier, t_giant, t_wyvern, t_dragon, t_lord, t_ghost};
  const char* const names[] = {"Soldier", "Giant", "Wyvern", "Dragon", "Sea Lord", "Phantom"};
  for (const mains& r : rows) {
    emptyworld();
    for (size_t i = 0; i < r.counts.size(); i++) named(types[i], names[i]);  // none stands out
    for (size_t i = 0; i < r.counts.size(); i++) units(types[i], r.counts[i]);
    const std::string text = reportof(sq_scout);
    EXPECT_NE(text.find(std::string(r.text) + "\n\nThe province"), std::string::npos) << text;
  }

  // A huge, a powerful and a flying group beside the main troops, each sure
  // to be seen; a commander is named at inaccuracy 30 only when it is the
  // powerful one.
  emptyworld();
  units(t_soldier, 12);
  units(t_giant, 3);
  units(t_wyvern, 2, 1, 60);  // 2 x 60: always seen flying
  units(t_dragon, 1, 1, 250);
  fx_com("Vashti", t_lord, seen, 1);
  const std::string picture = "The army consists of mainly Soldiers. 3 huge Giants were seen towering over the army. "
                              "A Dragon was also seen in the army, it radiated power. "
                              "Several Wyverns could also be seen flying over the army camp. "
                              "\n\nThe province has not organized any local defence. ";
  for (int32_t seed = 1; seed <= 5; seed++) {
    seedrnd(seed);
    const int32_t n = estimated(19, sq_scout, rndpeek(200));
    EXPECT_EQ(reportof(sq_scout, seed), "The province contains about " + std::to_string(n) + " hostile units. " + picture);
  }
  // One of each: the singular texts.
  emptyworld();
  units(t_soldier, 12);
  units(t_giant, 1);
  units(t_wyvern, 1, 1, 100);  // not above 100: not powerful, always seen flying
  EXPECT_NE(reportof(0).find("Soldiers. A huge Giant was seen towering over the army. "
                             "Sometimes a Wyvern could be seen flying over the army camp. \n\n"),
            std::string::npos);
}

TEST_F(Scouting, TheCommander) {
  // A weak commander is named when rnd(30) beats the inaccuracy: at 0 unless
  // the die shows 0. It is drawn after one flying draw per group.
  units(t_soldier, 5);
  const int32_t c = fx_com("Vashti", t_lord, seen, 1);
  const std::string named = "The army appears to be commanded by Vashti the Sea Lord. ";
  for (int32_t seed = 1; seed <= 40; seed++) {
    seedrnd(seed);
    const rndstate s = getrndstate();
    rndskip(2);
    const bool shown = rndpeek(30) > 0;
    setrndstate(s);
    EXPECT_EQ(reportof(0, seed).find(named) != std::string::npos, shown) << seed;
    EXPECT_EQ(reportof(sq_scout, seed).find("commanded"), std::string::npos) << seed;
  }
  // A mighty one is always named, and not as a powerful stranger.
  cu(c).hp = 250;
  com[c].paths[path_astral] = 10;
  const std::string text = reportof(sq_border);
  EXPECT_NE(text.find("Soldiers. The army appears to be commanded by Vashti the Sea Lord who radiates power. "),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("radiated power"), std::string::npos);
  // Alone it is the whole force.
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].type == t_soldier) unit[u].hp = 0;
  EXPECT_EQ(reportof(sq_border), "The province seems to contain only one hostile unit. "
                                 "The enemy force appears to consist of only Vashti the Sea Lord. "
                                 "But Vashti appears to be very powerful none then less. ");
  cu(c).hp = 20;
  com[c].paths[path_astral] = 0;
  EXPECT_EQ(reportof(0), "The province contains 1 hostile units. "
                         "The enemy force appears to consist of a single Sea Lord. "
                         "\n\nThe province has not organized any local defence. ");
}

TEST_F(Scouting, ScoutValueAndBadArguments) {
  const int32_t u = fx_unit(t_soldier, seen, 1, 30);
  EXPECT_EQ(scoutvalue(u), 30);
  monster[t_soldier].flags |= mf_ethereal;
  EXPECT_EQ(scoutvalue(u), 60);
  unit[u].abkind[0] = ab_awe;
  unit[u].abval[0] = 2;
  unit[u].abkind[1] = ab_fear;
  unit[u].abval[1] = 3;
  EXPECT_EQ(scoutvalue(u), 60 + 10 + 30);
  const int32_t c = fx_com("Mage", t_lord, seen, 1);
  com[c].paths[path_fire] = 2;
  com[c].paths[path_holy] = 5;  // not one of the eight
  EXPECT_EQ(scoutvalue(com[c].unr), 20 + 30);

  const int32_t m = newmsg(-1, 0, msg_scout, seen);
  EXPECT_EQ(fx_fatalmessage([&] { addscoutinfo(m, 500, 0, 0); }), "addscoutinfo: bad lnr");
  EXPECT_EQ(fx_fatalmessage([&] { addscoutinfo(m, -1, 0, 0); }), "addscoutinfo: bad lnr");
  EXPECT_EQ(fx_fatalmessage([&] { addscoutinfo(m, seen, 17, 0); }), "addscoutinfo: bad player");
  EXPECT_EQ(fx_fatalmessage([&] { addscoutinfo(m, seen, -1, 0); }), "addscoutinfo: bad player");
  unit[u].type = -1;
  EXPECT_EQ(fx_fatalmessage([&] { addscoutinfo(m, seen, 0, 0); }), "mc: bad m");
}

// ---- the phase ----------------------------------------------------------------------

// The fixture ring: nation 0 owns 1, 4 and 5, nation 1 owns 2, the computer
// nation 2 owns 3 and the independents 6. Nation 6 is human; land 7 is
// nation 2's with its fortress held by nation 0.
TEST_F(Scouting, EverySourceReportsItsTitleAndTheBestOneStays) {
  kingdom[6].controller = ctl_human;
  land[seen].owner = 2;
  land[seen].fortholder = 0;
  auto enchant = [](int32_t nr, int32_t lnr, int32_t knr) {
    ench[++highestench] = ench_t{static_cast<int16_t>(nr), 0, com[0].unr, static_cast<int16_t>(knr),
                                 static_cast<int16_t>(lnr), 5, 10};
  };
  enchant(15, -1, 1);  // the Eyes of God of nation 1
  enchant(36, 6, 1);   // nation 1 scrying
  enchant(37, 2, 1);   // on its own land: nothing
  land[3].vyrowner = 1, land[3].vyrstrength = 2;
  land[2].vyrowner = 1, land[2].vyrstrength = 2;  // its own
  land[5].vyrowner = 1, land[5].vyrstrength = 0;  // not strong enough
  land[6].vyrowner = 6, land[6].vyrstrength = 1;  // the priestesses'
  const int32_t spy = fx_com("Mirel", fx_leader, 2, 0);
  cu(spy).abkind[0] = 214;
  cu(spy).abval[0] = 1;
  fx_com("Oskar", fx_leader, 4, 1);
  fx_com("Dead Brann", fx_leader, 1, 1);
  unit[com[highestcom].unr].hp = 0;
  fx_com("Ulla", fx_leader, 4, 0);  // at home

  std::remove("log.txt");
  dbglevel = 2;
  const int32_t before = highestmsg;
  host_spy();
  dbglevel = 0;

  using key = std::pair<int32_t, int32_t>;  // recipient, land
  std::map<key, std::pair<uint32_t, std::string>> got;
  for (int32_t m = before + 1; m <= highestmsg; m++) {
    ASSERT_EQ(msg[m].kind, msg_scout);
    const std::string text = msg[m].text;
    const size_t end = text.find("\n\n");
    ASSERT_NE(end, std::string::npos) << text;
    EXPECT_EQ(text.compare(end + 2, 13, "The province "), 0) << text;
    ASSERT_TRUE(got.emplace(key{msg[m].recipient, int32_t(msg[m].mvalue)}, std::make_pair(msg[m].mquality, text.substr(0, end)))
                    .second);
  }
  const std::map<key, std::pair<uint32_t, std::string>> want = {
      {{0, 2}, {10, "A report from Mirel who is spying in Barrow Fen"}},
      {{0, 3}, {50, "This is what we know about the military strength of Cold Reach."}},
      {{0, 6}, {50, "This is what we know about the military strength of Far Wastes."}},
      {{0, 7}, {20, "This is what we know about the army that is besieging us in Mirefold."}},
      {{1, 1}, {50, "This is what we know about the military strength of Ashford."}},
      {{1, 3}, {0, "The Eyes of God have looked at Cold Reach."}},
      {{1, 4}, {30, "A report from Oskar who is scouting in Dunmere"}},
      {{1, 6}, {0, "You are scrying at Far Wastes"}},
      {{6, 6}, {40, "The priestesses have scryed upon Far Wastes."}},
  };
  EXPECT_EQ(got, want);
  EXPECT_NE(fx_readlog().find("host: spy\n  godeye\n  priestesses\n  neighbour\n  scrying\n  scout/spy\n"
                              "  Mirel scouting in (2)Barrow Fen\n  Oskar scouting in (4)Dunmere\n  sieging\n"),
            std::string::npos)
      << fx_readlog();
}

// ---- a hosted turn ----------------------------------------------------------------------

using HostedScouting = HostGameTest;

// The tool fixture's ring: nation 0 owns 1 and 4, nation 1 owns 2, the
// computer nation 2 owns 3, the independents 5 and 6 (with three units).
TEST_F(HostedScouting, TheTurnFileCarriesTheReports) {
  loadworld();
  const int32_t c = newcom(2, 0);
  ASSERT_GE(c, 0);
  mystrncpy(com[c].name, "Mirel", namelen);
  unit[com[c].unr].lnr = 2;
  unit[com[c].unr].abkind[0] = 214;
  unit[com[c].unr].abval[0] = 1;
  com[c].armynr = 50;
  com[c].ordercode = oc_sneak;  // hidden, so no battle takes the land
  com[c].hosta1 = 0;
  FILE* f = createfileheader(game, gamenbr, turn, 1, -1, worldfileword, 0);
  putfather(f);
  closegamefile(f, 0);
  writeorders(0);
  writeorders(1);
  hostturn();

  messages(0);
  std::map<int32_t, std::pair<uint32_t, std::string>> reports;
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].recipient == 0 && msg[m].kind == msg_scout) reports[int32_t(msg[m].mvalue)] = {msg[m].mquality, msg[m].text};
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[2].first, uint32_t(sq_spy));
  EXPECT_EQ(reports[2].second.rfind("A report from Mirel who is spying in Thornhold\n\nThe province contains about ", 0), 0u)
      << reports[2].second;
  for (int32_t l : {3, 5, 6}) EXPECT_EQ(reports[l].first, uint32_t(sq_border)) << l;
  const std::regex wastes(
      "This is what we know about the military strength of Ashen Barrens\\.\n\n"
      "The province contains about ([234]) hostile units\\. .*");
  std::smatch mt;
  ASSERT_TRUE(std::regex_match(reports[6].second, mt, wastes)) << reports[6].second;
  // The independents have no local defence, and a border sees no sites.
  EXPECT_EQ(reports[6].second.find("\n\n", 70), std::string::npos);
  EXPECT_EQ(reports[5].second.rfind("This is what we know about the military strength of Lowmeadow.\n\n"
                                    "The province is free from hostile military units. ",
                                    0),
            0u);
  // Nation 1's land 2 borders lands 1 and 3.
  messages(1);
  int32_t ones = 0;
  for (int32_t m = 0; m <= highestmsg; m++) ones += msg[m].recipient == 1 && msg[m].kind == msg_scout;
  EXPECT_EQ(ones, 2);
}

}  // namespace
