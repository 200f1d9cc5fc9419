/*
 * Drives commander menus and order changes without a real screen: stub functions stand in for the
 * player, give preset answers and record what was asked. SetUp builds a small world with one
 * commander; a test then alters lands, paths or gems in the global tables, sets an answer, calls
 * the order functions and reads the result from the commander's record and the recordings. These
 * are shared globals, so tests that loop over commander states call SetUp again for each row.
 * Nothing may use the commander before SetUp, since c is -1 until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/abilities.h"
#include "core/paths.h"
#include "core/runtime.h"
#include "core/records.h"
#include "core/services.h"
#include "core/tables.h"
#include "core/rules.h"
#include "host/changeorder.h"
#include "host/orders.h"
#include "host/selection.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t t_mon = 900;  // the commanders' own monster row

// What the screens were asked and what they answer.
std::vector<std::string> shown;
std::vector<std::string> menutitles;
std::vector<orderentry> lastmenu;
int32_t menuanswer = menu_cancel;
int32_t landanswer = -1;
int32_t siteanswer = 0;

void capture(const char* text, int) { shown.emplace_back(text); }
// Returns the preset answer without looking for it among the entries, so a test can choose a code
// whether or not the menu offers it.
int32_t answer(const char* title, const std::vector<orderentry>& e) {
  menutitles.emplace_back(title);
  lastmenu = e;
  return menuanswer;
}
int32_t answerland(const char*) { return landanswer; }
int32_t answersite(int32_t, int32_t) { return siteanswer; }
int32_t maysneak(int32_t) { return 1; }

// Commander cnr is moved to land lnr.
void place(int32_t cnr, int32_t lnr) { unit[com[cnr].unr].lnr = static_cast<int16_t>(lnr); }
// Gives commander cnr's unit special ability fx.
void ability(int32_t cnr, int32_t fx) {
  unit[com[cnr].unr].abkind[0] = static_cast<int16_t>(fx);
  unit[com[cnr].unr].abval[0] = 1;
}

class ChangeOrder : public ::testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> mg{monster};
  fxworld w{};
  int32_t c = -1;  // nation 0's commander in its land 4 (own, fort held, no buildings)

  // Also called by hand between table rows, where no TearDown runs, so it must itself clear the
  // recordings and answers of the row before.
  void SetUp() override {
    w = fx_build();
    fx_nofeatures();
    fx_type(t_mon, 0);
    c = fx_com("Orrin", t_mon, 4, 0);
    shown.clear();
    menutitles.clear();
    lastmenu.clear();
    menuanswer = menu_cancel;
    landanswer = -1;
    siteanswer = 0;
    svc.showmessage = capture;
    // The headless screens go in first and the three stubs on top; the other way round this
    // assignment would wipe the stubs out. Tests that need further screens add them after SetUp
    // for the same reason.
    ordscreens = headlessordscreens;
    ordscreens.choose = answer;
    ordscreens.chooseland = answerland;
    ordscreens.entersite = answersite;
  }
  void TearDown() override {
    resetservices();
    ordscreens = headlessordscreens;
    // highestselcom is the last used index of selcom, not a count, so -1 is an empty selection.
    highestselcom = -1;
  }
  std::vector<int32_t> codes(int32_t cnr) {
    std::vector<int32_t> r;
    for (const orderentry& e : changeorderentries(cnr)) r.push_back(e.code);
    return r;
  }
  // Finds an entry by its exact text, or returns null. The list is static so that the pointer
  // outlives the call, but the next call replaces the list and makes earlier pointers invalid:
  // read an entry's fields before asking for another.
  const orderentry* entry(int32_t cnr, const std::string& text) {
    static std::vector<orderentry> keep;
    keep = changeorderentries(cnr);
    for (const orderentry& e : keep)
      if (e.text == text) return &e;
    return nullptr;
  }
};

bool has(const std::vector<int32_t>& v, int32_t code) { return std::find(v.begin(), v.end(), code) != v.end(); }

// Each refusal: its message (empty for none) and the order left behind.
TEST_F(ChangeOrder, RefusalsAndTheirMessages) {
  struct row {
    const char* what;
    void (*setup)(int32_t c);
    int32_t code;
    // Null skips the message check, while an empty text demands that nothing was shown. The
    // wrong-path row uses null because its text depends on the site's path;
    // SiteMessagesAndScryingTarget checks that one.
    const char* message;
    int32_t left;  // order left; the old one was patrol
  };
  // The sacrifice rows also pin the order of the checks. The first has neither temple nor slaves
  // and still gets the nation message; the second lacks slaves too and gets the temple message.
  // With temple and slaves but no holy level the refusal is silent.
  static const row rows[] = {
      {"sacrifice, wrong nation", [](int32_t c) { com[c].paths[path_holy] = 1; kingdom[0].nation = 1; },
       oc_sacrifice, "Only priests of Abysia, Vanheim or Mictlan can perform blood sacrifices.", oc_defend},
      {"sacrifice, no temple", [](int32_t c) { com[c].paths[path_holy] = 1; }, oc_sacrifice,
       "A temple is required for blood sacrifices.", oc_defend},
      {"sacrifice, no slaves", [](int32_t c) { com[c].paths[path_holy] = 1; land[4].temple = 1; }, oc_sacrifice,
       "In order to perform a sacrifice Orrin must be given some blood slaves.", oc_defend},
      {"sacrifice, not a priest", [](int32_t c) { land[4].temple = 1; com[c].gems[path_blood] = 3; }, oc_sacrifice,
       "", oc_defend},
      {"site of the wrong path", [](int32_t) { siteanswer = -1; land[4].sites[1] = 1; }, oc_entersite0 + 1,
       nullptr, oc_defend},
      {"site taken", [](int32_t) { siteanswer = -2; }, oc_entersite0,
       "Only one commander can enter a site at once", oc_defend},
      {"undead preacher", [](int32_t) { monster[t_mon].flags |= mf_undead; }, oc_preach, "", oc_defend},
      {"preacher of Mictlan", [](int32_t c) { com[c].paths[path_holy] = 2; kingdom[0].nation = 14; }, oc_preach,
       "", oc_defend},
      {"break siege of an own land", [](int32_t) { land[4].fort = 1; }, oc_breaksiege, "", oc_defend},
      {"storm a castle still defended", [](int32_t) { land[4].fort = 1; land[4].fortholder = 1; land[4].defence = 5; },
       oc_stormcastle, "", oc_defend},
      {"move to its own land", [](int32_t c) { com[c].hosta1 = 4; }, oc_move, "", oc_defend},
      {"forge without a lab", [](int32_t c) { com[c].paths[path_fire] = 1; }, oc_forge, "", oc_defend},
      {"blood hunt abroad", [](int32_t c) { place(c, 2); }, oc_bloodhunt, "", oc_defend},
      {"change shape without the ability", [](int32_t) {}, oc_changeshape, "", oc_defend},
      {"ritual without a lab keeps the old order", [](int32_t c) { com[c].paths[path_fire] = 1; }, oc_cast, "",
       oc_patrol},
      {"slaves without a lab keep the old order", [](int32_t c) { com[c].gems[path_blood] = 4; }, oc_handslaves, "",
       oc_patrol},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    SetUp();
    // Differs from oc_defend, so a refusal that falls back to defending can be told from one that
    // leaves the old order alone.
    com[c].ordercode = oc_patrol;
    r.setup(c);
    changeoneorder(c, r.code);
    EXPECT_EQ(com[c].ordercode, r.left);
    if (r.message) {
      if (*r.message)
        EXPECT_EQ(shown, std::vector<std::string>{r.message});
      else
        EXPECT_TRUE(shown.empty());
    }
  }
}

TEST_F(ChangeOrder, AMoveWithNoMoveCheckInstalledIsStored) {
  // Saved here and put back by hand at the end. EXPECT carries on after a failure, so that last
  // line is still reached; an ASSERT would return early and leave the pointer null.
  const mapmovecheck_t kept = mapmovecheck;
  mapmovecheck = nullptr;
  com[c].ordercode = oc_move;
  com[c].hosta1 = 2;
  changeoneorder(c, oc_move);
  EXPECT_EQ(com[c].ordercode, oc_move);
  mapmovecheck = kept;
}

TEST_F(ChangeOrder, SiteMessagesAndScryingTarget) {
  land[4].sites[0] = 1;
  siteanswer = -1;
  changeoneorder(c, oc_entersite0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::string("Only ") + pathname[site[1].path] + " mages can enter this site");

  // A scrying site asks for a target; cancelling the picker withdraws the order.
  siteanswer = 1;
  site_t keep = site[1];
  site[1].featk[0] = 72;
  // landanswer is still -1 from SetUp, which counts as a cancelled picker.
  changeoneorder(c, oc_entersite0);
  EXPECT_EQ(com[c].ordercode, oc_defend);
  landanswer = 5;
  changeoneorder(c, oc_entersite0);
  // The menu code oc_entersite0 also tells the site's slot; what is stored is the plain
  // oc_entersite, with the picked land 5 in hosta2.
  EXPECT_EQ(com[c].ordercode, oc_entersite);
  EXPECT_EQ(com[c].hosta1, 0);
  EXPECT_EQ(com[c].hosta2, 5);
  site[1] = keep;
}

TEST_F(ChangeOrder, PreachingAtFullStrengthWarnsButPreaches) {
  com[c].paths[path_holy] = 2;
  land[4].vyrowner = 0;
  // Strength 2 already equals the priest's holy level 2, hence the warning. With the temple the
  // limit becomes 3, which is above 2, and the warning goes away.
  land[4].vyrstrength = 2;
  changeoneorder(c, oc_preach);
  EXPECT_EQ(com[c].ordercode, oc_preach);
  EXPECT_EQ(shown, std::vector<std::string>{
                       "Orrin\n\nPreaching cannot be used to raise the vyrlance of this province any higher."});
  // A temple in a held fort adds one: no warning.
  shown.clear();
  land[4].temple = 1;
  changeoneorder(c, oc_preach);
  EXPECT_EQ(com[c].ordercode, oc_preach);
  EXPECT_TRUE(shown.empty());
}

TEST_F(ChangeOrder, SacrificeAndHandingSlaves) {
  place(c, 1);  // the capital: temple, lab, fort held
  com[c].paths[path_holy] = 1;
  com[c].gems[path_blood] = 3;
  const int32_t other = fx_com("Vess", t_mon, 1, 0);
  // This rival order alone refuses c; once it is changed to oc_defend, the same call with the same
  // temple and slaves succeeds.
  com[other].ordercode = oc_sacrifice;
  changeoneorder(c, oc_sacrifice);
  EXPECT_EQ(shown, std::vector<std::string>{"Only one priest at once may perform a sacrifice in this temple."});
  EXPECT_EQ(com[c].ordercode, oc_defend);
  com[other].ordercode = oc_defend;
  changeoneorder(c, oc_sacrifice);
  EXPECT_EQ(com[c].ordercode, oc_sacrifice);

  com[c].ordercode = oc_patrol;
  const int32_t before = kingdom[0].kgems[path_blood];
  // Handing over happens at once instead of becoming an order: the 3 slaves reach the kingdom's
  // stock and patrol stays.
  changeoneorder(c, oc_handslaves);
  EXPECT_EQ(kingdom[0].kgems[path_blood], before + 3);
  EXPECT_EQ(com[c].gems[path_blood], 0);
  EXPECT_EQ(com[c].ordercode, oc_patrol);
}

TEST_F(ChangeOrder, ReanimateMenuByLevelAndNation) {
  com[c].paths[path_unholy] = 5;
  const auto texts = [&]() {
    std::vector<std::string> t;
    for (const orderentry& e : reanimateentries(c)) t.push_back(e.text);
    return t;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"reanimate ghouls", "reanimate soulless",
                                               "reanimate longdead warriors", "reanimate longdead horsemen",
                                               "reanimate wight", "Cancel"}));
  kingdom[0].nation = 5;
  com[c].paths[path_unholy] = 4;
  EXPECT_EQ(texts(), (std::vector<std::string>{"reanimate ghouls", "reanimate soulless",
                                               "reanimate longdead warriors", "reanimate tomb wyrm", "Cancel"}));
  menuanswer = oc_reanimwyrm;
  // The code passed in opens the menu; the order stored is the menu's answer, here oc_reanimwyrm.
  changeoneorder(c, oc_reanimghouls);
  EXPECT_EQ(menutitles, std::vector<std::string>{"Reanimate (Orrin)"});
  EXPECT_EQ(com[c].ordercode, oc_reanimwyrm);
  // Nation 10 reanimates without a choice.
  kingdom[0].nation = 10;
  changeoneorder(c, oc_reanimghouls);
  EXPECT_EQ(com[c].ordercode, oc_reanimate);
  // Still the single title from the call before, so no second menu was opened.
  EXPECT_EQ(menutitles.size(), 1u);
}

TEST_F(ChangeOrder, ConstructionIsPaidOrNotStored) {
  com[c].paths[path_fire] = 1;
  kingdom[0].homefort = 1;
  menuanswer = oc_buildlab;
  // 150 is below the lab's price of 200, so nothing is paid, the order ends as oc_defend and no
  // message appears. With 250 the price is taken at once and 50 remain.
  kingdom[0].gold = 150;
  changeoneorder(c, oc_construct);
  EXPECT_EQ(com[c].ordercode, oc_defend);
  EXPECT_EQ(kingdom[0].gold, 150);
  EXPECT_TRUE(shown.empty());
  kingdom[0].gold = 250;
  changeoneorder(c, oc_construct);
  EXPECT_EQ(com[c].ordercode, oc_buildlab);
  EXPECT_EQ(com[c].hosta1, 1);
  EXPECT_EQ(kingdom[0].gold, 50);
  EXPECT_EQ(menutitles.back(), "Construct Building (Orrin)");

  std::vector<std::string> t;
  for (const orderentry& e : lastmenu) t.push_back(e.text);
  char fortentry[40];
  // The price comes from the fort row that homefort names, 1 here, at 150 gold for each unit of
  // buildtime; a buildtime of 2 would read 300.
  std::snprintf(fortentry, sizeof fortentry, "build fortress (%d)", fort[1].buildtime * 150);
  EXPECT_EQ(t, (std::vector<std::string>{fortentry, "build lab (200)", "Cancel"}));
}

// The offered codes by the commander's kind and standing.
TEST_F(ChangeOrder, EntriesByStanding) {
  struct row {
    const char* what;
    void (*setup)(int32_t c);
    // Both lists are partial: a code found in neither is not checked.
    std::vector<int32_t> offered, withheld;
  };
  // The two siege rows mirror each other. Land 5 is owned by nation 1 while the commander's side
  // has the fort, which offers oc_breaksiege; land 4 is its own but nation 1 holds the fort, which
  // offers oc_stormcastle.
  const row rows[] = {
      {"plain commander at home", [](int32_t) {},
       {oc_defend, oc_patrol, oc_bloodhunt, oc_construct, oc_pillage},
       {oc_cast, oc_preach, oc_attack, oc_research, oc_breaksiege}},
      {"mage in its capital", [](int32_t c) { place(c, 1); com[c].paths[path_fire] = 2; },
       {oc_research, oc_cast, oc_forge, oc_alchemy, oc_empower, oc_search}, {oc_preach}},
      {"priest at home", [](int32_t c) { com[c].paths[path_holy] = 1; }, {oc_preach, oc_sacrifice},
       {oc_preachabroad}},
      {"immobile commander", [](int32_t) { monster[t_mon].flags |= mf_immobile; }, {oc_defend}, {oc_patrol}},
      {"at sea", [](int32_t) { landgeo[4].terrain |= ter_sea; }, {oc_patrol}, {oc_bloodhunt}},
      {"scout abroad", [](int32_t c) { place(c, 2); ability(c, 213); },
       {oc_attack, oc_assassinate}, {oc_defend, oc_patrol, oc_bloodhunt}},
      {"priest abroad", [](int32_t c) { place(c, 2); com[c].paths[path_holy] = 1; }, {oc_preachabroad}, {oc_preach}},
      {"held fort in a land another owns",
       [](int32_t c) { place(c, 5); land[5].owner = 1; land[5].fort = 1; land[5].lab = 1; },
       {oc_defend, oc_breaksiege, oc_demolishlab, oc_empower}, {oc_attack, oc_patrol, oc_construct}},
      {"besieging its own land", [](int32_t) { land[4].fort = 1; land[4].fortholder = 1; },
       {oc_defend, oc_stormcastle, oc_patrol}, {oc_construct, oc_pillage, oc_search}},
      {"shape changer", [](int32_t c) { ability(c, ab_shapechange); }, {oc_changeshape}, {}},
      {"unholy priest", [](int32_t c) { com[c].paths[path_unholy] = 1; }, {oc_reanimghouls, oc_preach},
       {oc_callspirits}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    SetUp();
    r.setup(c);
    const std::vector<int32_t> v = codes(c);
    for (int32_t o : r.offered) EXPECT_TRUE(has(v, o)) << o;
    for (int32_t o : r.withheld) EXPECT_FALSE(has(v, o)) << o;
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back(), menu_cancel);
  }
}

TEST_F(ChangeOrder, EntryTextsKeysAndHelp) {
  const orderentry* d = entry(c, "Defend Province");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->key, 'D');
  // The defend entry is worded by the standing in the land: an own fort gives Defend Castle, a
  // fort held by nation 1 gives Maintain Siege.
  land[4].fort = 1;
  EXPECT_NE(entry(c, "Defend Castle"), nullptr);
  land[4].fortholder = 1;
  EXPECT_NE(entry(c, "Maintain Siege"), nullptr);
  land[4].fortholder = 0;

  ordscreens.maysneak = maysneak;
  const orderentry* h = entry(c, "Hide");
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(h->help, "Hidden units will not defend the province");
  // The present order decides the wording: while moving, the entry reads Sneak and Hide is gone.
  com[c].ordercode = oc_move;
  EXPECT_NE(entry(c, "Sneak"), nullptr);
  EXPECT_EQ(entry(c, "Hide"), nullptr);
  place(c, 2);
  com[c].ordercode = oc_defend;
  EXPECT_STREQ(entry(c, "Hide")->help, "Hidden units will not attack the province");

  com[c].paths[path_holy] = 1;
  const orderentry* p = entry(c, "Preach the Teachings of God");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->code, oc_preachabroad);
  EXPECT_EQ(p->key, 'P');
}

TEST_F(ChangeOrder, MenuChoiceGoesToTheSelectedCommandersOfTheNation) {
  const int32_t mate = fx_com("Tamsin", t_mon, 4, 0);
  const int32_t foe = fx_com("Ulric", t_mon, 4, 1);
  // This is the last index, so three commanders are selected. c is among them, which spreads its
  // choice to the others of its nation; the one of nation 1 keeps its order.
  highestselcom = 2;
  selcom[0] = mate;
  selcom[1] = c;
  selcom[2] = foe;
  menuanswer = oc_patrol;
  changeorder(c);
  EXPECT_EQ(menutitles, std::vector<std::string>{"Change order for Orrin"});
  EXPECT_EQ(com[mate].ordercode, oc_patrol);
  EXPECT_EQ(com[c].ordercode, oc_patrol);
  EXPECT_EQ(com[foe].ordercode, oc_defend);

  // Not selected: the choice is its own alone; Cancel changes nothing.
  highestselcom = 0;
  selcom[0] = mate;
  menuanswer = oc_pillage;
  changeorder(c);
  EXPECT_EQ(com[c].ordercode, oc_pillage);
  EXPECT_EQ(com[mate].ordercode, oc_patrol);
  menuanswer = menu_cancel;
  changeorder(c);
  EXPECT_EQ(com[c].ordercode, oc_pillage);
}

int32_t castresult = 0;
int32_t pickspell(int32_t, const char*) { return 7; }
// A negative castresult is handed back with the commander untouched; otherwise the order and the
// spell number are written here, before the caller goes on.
int32_t cast(int32_t cnr, int32_t sp, int32_t) {
  if (castresult < 0) return castresult;
  com[cnr].ordercode = oc_cast;
  com[cnr].hosta1 = static_cast<int16_t>(sp);
  return oc_cast;
}
int32_t oneritual(int32_t, int32_t n) { return n == 0 ? 7 : -1; }

TEST_F(ChangeOrder, RitualsInALaboratory) {
  place(c, 1);
  com[c].paths[path_fire] = 1;
  ordscreens.choosespell = pickspell;
  ordscreens.castrit = cast;
  castresult = 0;
  changeoneorder(c, oc_castmonthly);
  // The stub stored oc_cast, so the monthly code must have been put in after it returned, leaving
  // the spell number in hosta1 alone.
  EXPECT_EQ(com[c].ordercode, oc_castmonthly);
  EXPECT_EQ(com[c].hosta1, 7);
  struct row {
    int32_t result;
    const char* message;
  };
  const row rows[] = {{-5, "This spell cannot be cast under water."},
                      {-4, "This spell can only be cast under water."},
                      {-6, "The caster is too immobile to use this spell."}};
  for (const row& r : rows) {
    shown.clear();
    castresult = r.result;
    changeoneorder(c, oc_cast);
    EXPECT_EQ(shown, std::vector<std::string>{r.message});
    // A ritual that the cast itself refuses ends in oc_defend, unlike a missing lab, which leaves
    // the old order standing.
    EXPECT_EQ(com[c].ordercode, oc_defend);
  }
  // An item's ritual is offered by name, also to a commander that is no mage.
  com[c].paths[path_fire] = 0;
  ordscreens.itemritual = oneritual;
  char text[80];
  std::snprintf(text, sizeof text, "Cast Item Spell: %s", spell[7].name);
  const orderentry* e = entry(c, text);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->code, oc_itemritual0);
  castresult = 0;
  changeoneorder(c, oc_cast);
  EXPECT_EQ(com[c].ordercode, oc_cast);
}

TEST_F(ChangeOrder, BadCommandersStop) {
  // While this is on, a fatal stop arrives as an exception that the test can catch. It is switched
  // off before the last call, because changeoneorder must simply return for commander -1.
  setfatalcatch(1);
  EXPECT_THROW(changeorderentries(-1), fatal_stop);
  // The commander number stays valid but has no unit, which stops both functions.
  com[c].unr = -1;
  EXPECT_THROW(changeorderentries(c), fatal_stop);
  EXPECT_THROW(changeoneorder(c, oc_patrol), fatal_stop);
  setfatalcatch(0);
  changeoneorder(-1, oc_patrol);  // nothing at all
}

}  // namespace
