// Wishes: the words a typed wish is read by, the dialog's steps around
// them, and the granting of each wish code when the ritual is cast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/combat.h"
#include "core/general.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/enchantments.h"
#include "host/rituals.h"
#include "host/wish.h"
#include "tests/fixture.h"
#include "tests/hostgame.h"

namespace {

constexpr int32_t castertype = 1091;
constexpr int32_t stays = 77;  // an argument left in hosta4 before the wish

class Wishes : public ::testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> mons{monster};
  int32_t oldlevel = dbglevel;
  fxworld w{};
  int32_t caster = -1, home = 0, wishspell = -1;
  size_t logstart = 0;

  void SetUp() override {
    logstart = fx_readlog().size();
    setfatalcatch(1);
    w = fx_build();
    fx_type(castertype, 0);
    home = w.capital[0];
    caster = fx_com("Ilona", castertype, home, 0);
    wishspell = name2spell("Wish");
    clearmsgs();
    seedrnd(5);
    dbglevel = 1;
  }
  void TearDown() override {
    dbglevel = oldlevel;
    resetservices();
    setfatalcatch(0);
  }

  // The dialog's steps on typed: the result, code and argument in a3, a4.
  int32_t typed(const char* text, int32_t& a3, int32_t& a4) {
    com[caster].hosta3 = 0;
    com[caster].hosta4 = stays;
    const int32_t r = wishwords(caster, text);
    a3 = com[caster].hosta3;
    a4 = com[caster].hosta4;
    return r;
  }
  // Casts "Wish" with code and arg stored; the report after its first line.
  std::string grant(int32_t code, int32_t arg) {
    com[caster].hosta3 = static_cast<int16_t>(code);
    com[caster].hosta4 = static_cast<int16_t>(arg);
    clearmsgs();
    castlabspell(caster, wishspell, 0);
    const std::string head = "Ilona has cast Wish.\n\n";
    std::string t = msg[0].text;
    EXPECT_EQ(t.rfind(head, 0), 0u) << t;
    return t.substr(head.size());
  }
  std::string log() const { return fx_readlog().substr(logstart); }
  static int32_t units(int32_t type, int32_t lnr, int32_t owner) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].type == type && unit[u].lnr == lnr && unit[u].owner == owner) n++;
    return n;
  }
};

TEST(WishWords, MystristrFindsAWordAnywhereWhateverItsCase) {
  const struct {
    const char* text;
    const char* word;
    int32_t found;
  } cases[] = {
      {"Defend the WORLD", "world", 1}, {"world", "World", 1}, {"worl", "world", 0},
      {"the end", "end", 1},            {"", "end", 0},        {"ending", "end", 1},
      {"a blood slave", "blood slave", 1}, {"bloodslave", "blood slave", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(mystristr(c.text, c.word), c.found) << c.text << " / " << c.word;
}

TEST(WishWords, TheTablesHoldEveryCodeAndRuleInOrder) {
  for (int32_t i = 0; i < nwishcodes; i++) EXPECT_EQ(wishcodes[i].code, wish_nothing + i);
  for (int32_t i = 0; i < nwishrules; i++) EXPECT_EQ(wishrules[i].step, i + 1);
  for (const wishweapon_t& ww : wishweapons) EXPECT_GT(name2item(ww.item), 0) << ww.item;
}

// The word rules through the dialog's steps, first match in rule order.
TEST_F(Wishes, PhrasesMakeTheirCodeAndArgument) {
  const int32_t trident = name2item("Champion's Trident");
  const int32_t sword = name2item("Enchanted Sword"), staff = name2item("Staff of Storms");
  const int32_t sharp = name2item("Sword of Sharpness");
  ASSERT_EQ(trident, 1);
  ASSERT_EQ(std::string(nation[0].name), "Abysia");
  const struct {
    const char* text;
    int32_t code, arg;
  } cases[] = {
      {"the Champion's Trident", wish_item, trident},  // through the retry without "the "
      {"Champion's Trident", wish_item, trident},
      {"a champion's trident", wish_item, trident},
      {"defend the world", wish_armageddon, stays},     // "end" with "world"
      {"the end of everything", wish_armageddon, stays},
      {"genocide", wish_armageddon, stays},
      {"defend my people", wish_population, 1},
      {"kill the god of ulm and abysia", wish_godsdeath, 0},  // the first row named
      {"death to the leader of Pythium", wish_godsdeath, 2},
      {"lots of gems", wish_gems, 25},
      {"an army", wish_troops, 300},
      {"many troops", wish_troops, 300},
      {"death", wish_death, 1},
      {"To Die", wish_death, 1},
      {"I want nothing at all", wish_nothing, stays},
      {"Militia", wish_monster, name2mon("Militia")},  // a monster's name before "is militia"
      {"death match", wish_arena, 1},
      {"divine power", wish_vyrlance, 20},
      {"power", wish_strength, stays},
      {"more hit points", wish_strength, stays},
      {"magic power", wish_magic, stays},
      {"blood", wish_slaves, 250},
      {"blood slaves", wish_slaves, 250},
      {"huge nation", wish_provinces, 20},
      {"more lands", wish_provinces, 20},
      {"stop the starving", wish_food, 1},
      {"wine", wish_food, 1},
      {"experience", wish_fame, 500},
      {"a sword", wish_item, sword},
      {"a staff and a sword", wish_item, sword},  // sword before staff
      {"a staff", wish_item, staff},
      {"a weapon", wish_item, sharp},
      {"riches", wish_gold, 3000},
      {"copper", wish_gold, 1500},
  };
  for (const auto& c : cases) {
    int32_t a3 = 0, a4 = 0;
    EXPECT_EQ(typed(c.text, a3, a4), 1) << c.text;
    EXPECT_EQ(a3, c.code) << c.text;
    EXPECT_EQ(a4, c.arg) << c.text;
  }
}

// Given up: the whole text is a word of giving up, or empty; not
// understood: no rule, with or without "the ".
TEST_F(Wishes, GivenUpOrNotUnderstoodStoresNothing) {
  const struct {
    const char* text;
    int32_t result;
  } cases[] = {{"nothing", -1}, {"NIL", -1}, {"", -1}, {"Exit", -1},
               {"xyzzy", 0},    {"a ", 0},   {"the", 0}, {"a Nothing", 1},
               {"the death of a god", 0}};  // no nation named: the tests go on to no rule
  for (const auto& c : cases) {
    int32_t a3 = 0, a4 = 0;
    EXPECT_EQ(typed(c.text, a3, a4), c.result) << c.text;
    EXPECT_EQ(a3, c.result == 1 ? wish_nothing : 0) << c.text;
    EXPECT_EQ(a4, stays) << c.text;
  }
  EXPECT_NE(log().find("wish: the xyzzy\n"), std::string::npos);
}

// Rules 18, 19 and 23 draw: an artefact is of level 4; "anything" gives an
// item at a first draw of 32 or less, else 3500 gold below 50, else death;
// "item" an item of level 0..2.
TEST_F(Wishes, DrawingRulesFollowTheirDice) {
  int32_t seen[3] = {0, 0, 0};
  for (int32_t seed = 1; seed <= 80; seed++) {
    seedrnd(seed);
    const rndstate s = getrndstate();
    const int32_t first = rnd(100), second = rnd(100);
    setrndstate(s);
    int32_t a3 = 0, a4 = 0;
    ASSERT_EQ(typed("anything", a3, a4), 1);
    if (first <= 32) {
      EXPECT_EQ(a3, wish_item) << seed;
      ASSERT_GT(a4, 0) << seed;
      EXPECT_LE(item[a4].constlevel, 4) << seed;
      seen[0]++;
    } else if (second < 50) {
      EXPECT_EQ(a3, wish_gold) << seed;
      EXPECT_EQ(a4, 3500) << seed;
      seen[1]++;
    } else {
      EXPECT_EQ(a3, wish_death) << seed;
      EXPECT_EQ(a4, 1) << seed;
      seen[2]++;
    }
    seedrnd(seed);
    ASSERT_EQ(typed("an artifact", a3, a4), 1);
    EXPECT_EQ(a3, wish_item);
    ASSERT_GT(a4, 0);
    EXPECT_EQ(item[a4].constlevel, 4);
    seedrnd(seed);
    ASSERT_EQ(typed("some item", a3, a4), 1);
    EXPECT_EQ(a3, wish_item);
    ASSERT_GT(a4, 0);
    EXPECT_LE(item[a4].constlevel, 2);
  }
  for (int32_t n : seen) EXPECT_GT(n, 0);

  // The edge: a first draw of 32 still gives an item, 33 does not.
  for (const int32_t edge : {32, 33}) {
    int32_t seed = 1;
    for (; seed < 20000; seed++) {
      seedrnd(seed);
      if (rnd(100) == edge) break;
    }
    ASSERT_LT(seed, 20000);
    seedrnd(seed);
    int32_t a3 = 0, a4 = 0;
    ASSERT_EQ(typed("anything", a3, a4), 1);
    EXPECT_EQ(a3 == wish_item, edge == 32) << seed;
  }
}

// The dialog asks again after a wish it cannot give; Cancel gives it up.
TEST_F(Wishes, AskwishAsksAgainUntilUnderstoodOrGivenUp) {
  static int32_t asked;
  static const char* answers[] = {"a crown of stars", "lots of gems"};
  asked = 0;
  svc.asktext = [](const char* prompt, char* buffer, int n, int cancel) {
    EXPECT_STREQ(prompt, "what do you wish for");
    EXPECT_EQ(n, 45);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(buffer[0], 0);
    snprintf(buffer, n, "%s", answers[asked++]);
    return 1;
  };
  svc.showmessage = [](const char* text, int) { EXPECT_STREQ(text, "I cannot give you that"); };
  com[caster].hosta3 = 0;
  EXPECT_EQ(askwish(caster), 1);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(com[caster].hosta3, wish_gems);
  EXPECT_EQ(com[caster].hosta4, 25);
  resetservices();
  com[caster].hosta3 = 0;
  EXPECT_EQ(askwish(caster), -1);  // headless: nothing typed
  EXPECT_EQ(com[caster].hosta3, 0);
  EXPECT_NE(log().find("wish for: lots of gems\n"), std::string::npos);
}

// The wishes of the kingdom's stores, the caster's powers and new units.
TEST_F(Wishes, StoresPowersAndUnitsGrowByTheArgument) {
  kingdom_t& k = kingdom[0];
  for (int16_t& g : k.kgems) g = 10;
  k.gold = 100;
  EXPECT_EQ(grant(wish_gems, 25), "Suddenly huge amounts of magic gems appeared in the laboratory.");
  for (int32_t g = 0; g < 7; g++) EXPECT_EQ(k.kgems[g], 35) << g;
  EXPECT_EQ(k.kgems[7], 10);
  EXPECT_EQ(grant(wish_slaves, 250), "Suddenly a huge amount of girls appeared in the laboratory.");
  EXPECT_EQ(k.kgems[7], 260);
  EXPECT_EQ(grant(wish_gold, 1500), "");
  EXPECT_EQ(k.gold, 1600);

  com[caster].paths[0] = 9;
  com[caster].paths[1] = 10;
  com[caster].paths[8] = 3;  // holy is no magic path of the wish
  EXPECT_EQ(grant(wish_magic, 0), "");
  EXPECT_EQ(com[caster].paths[0], 10);
  EXPECT_EQ(com[caster].paths[1], 10);
  EXPECT_EQ(com[caster].paths[2], 1);
  EXPECT_EQ(com[caster].paths[8], 3);
  const int32_t u = com[caster].unr;
  grant(wish_strength, -5);  // no argument to check
  EXPECT_TRUE(unit[u].ben2 & ub2_might);
  unit[u].xp = 20;
  grant(wish_fame, 500);
  EXPECT_EQ(unit[u].xp, 520);

  const int32_t militia = 30, drake = name2mon("Fire Drake");
  ASSERT_GT(drake, 0);
  EXPECT_EQ(grant(wish_monster, drake), "Suddenly a Fire Drake appeared in the laboratory.");
  EXPECT_EQ(units(drake, home, 0), 1);
  const int32_t before = units(militia, home, 0);
  EXPECT_EQ(grant(wish_troops, 300), "Suddenly an army of 300 militias appeared in the laboratory.");
  EXPECT_EQ(units(militia, home, 0), before + 300);

  for (int16_t& t : k.treasury) t = -1;
  EXPECT_EQ(grant(wish_food, 1), "Suddenly the laboratory was filled with large cauldrons and wine bags.");
  int32_t pots = 0, bags = 0;
  for (int16_t t : k.treasury) {
    pots += t == name2item("Enormous Cauldron of Broth");
    bags += t == name2item("Endless Bag of Wine");
  }
  EXPECT_EQ(pots, 2);
  EXPECT_EQ(bags, 5);
}

// An item another nation's commander carries leaves it, with word to that
// nation, and goes onto the caster; the cast report says nothing of it.
TEST_F(Wishes, ItemIsTakenFromItsHolder) {
  const int32_t sword = name2item("Enchanted Sword");
  const int32_t holder = fx_com("Osric", castertype, w.capital[1], 1);
  com[holder].items[0] = static_cast<int16_t>(sword);
  EXPECT_EQ(grant(wish_item, sword), "");
  EXPECT_EQ(com[holder].items[0], 0);
  int32_t carried = 0;
  for (int16_t i : com[caster].items) carried += i == sword;
  EXPECT_EQ(carried, 1);
  ASSERT_EQ(highestmsg, 1);
  EXPECT_EQ(msg[1].recipient, 1);
  EXPECT_EQ(msg[1].kind, msg_com);
  EXPECT_EQ(msg[1].mvalue, static_cast<uint32_t>(holder));
  EXPECT_STREQ(msg[1].text, "Suddenly Osric's Enchanted Sword disappered in a puff of smoke.");

  // One the caster cannot wear goes into its nation's treasury.
  tableguard<item_t, maxitems> items{item};
  const int32_t staff = name2item("Staff of Storms");
  item[staff].pic = 27;  // cold-blooded bearers only
  monster[castertype].flags &= ~mf_coldblood;
  for (int16_t& t : kingdom[0].treasury) t = -1;
  grant(wish_item, staff);
  for (int16_t i : com[caster].items) EXPECT_NE(i, staff);
  EXPECT_EQ(kingdom[0].treasury[0], staff);
}

// Arguments out of their table and codes outside it grant nothing; so does
// a wish given up (code 0), the gems already spent.
TEST_F(Wishes, BadArgumentsGrantNothing) {
  const struct {
    int32_t code, arg;
  } cases[] = {
      {0, 0},           {9999, 1},           {10018, 1},          {wish_item, 0},
      {wish_item, -3},  {wish_item, 296},    {wish_item, 399},    {wish_monster, 0},
      {wish_monster, -1}, {wish_monster, 1097}, {wish_monster, 2400}, {wish_gold, 2999},
      {wish_gold, 0},   {wish_gems, 26},     {wish_slaves, 251},  {wish_troops, 30000},
      {wish_fame, 9999}, {wish_godsdeath, 17}, {wish_godsdeath, -1}, {wish_vyrlance, 100},
      {wish_provinces, 100}, {wish_arena, 0}, {wish_death, 0},     {wish_population, 2},
  };
  arenawished = 0;
  for (const auto& c : cases) {
    const kingdom_t before = kingdom[0];
    const int32_t units = highestunit, hp = unit[com[caster].unr].hp, xp = unit[com[caster].unr].xp;
    EXPECT_EQ(grant(c.code, c.arg), "") << c.code << " " << c.arg;
    EXPECT_EQ(memcmp(&before, &kingdom[0], sizeof before), 0) << c.code << " " << c.arg;
    EXPECT_EQ(highestunit, units) << c.code << " " << c.arg;
    EXPECT_EQ(highestmsg, 0) << c.code << " " << c.arg;
    EXPECT_EQ(unit[com[caster].unr].hp, hp);
    EXPECT_EQ(unit[com[caster].unr].xp, xp);
  }
  EXPECT_EQ(arenawished, 0);
  EXPECT_NE(log().find("*** Warning: fulfilwish: wish 10004 with argument 2999 outside its table"),
            std::string::npos);
  EXPECT_EQ(fx_fatalmessage([] { fulfilwish(-1, -1); }), "fulfilwish: bad cnr");
  EXPECT_EQ(fx_fatalmessage([] { fulfilwish(highestcom + 1, -1); }), "fulfilwish: bad cnr");
}

// The caster's own death and a god's: the dead caster's report turns to
// its province; a survivor ("But what the...") needs a mindless body.
TEST_F(Wishes, DeathWishesKillOrAreSurvived) {
  const std::string blow = " was hit by a giant thunder bolt followed by a hundred spears and a soul slay from hell.";
  const int32_t me = com[caster].unr;
  EXPECT_EQ(grant(wish_death, 1), "Suddenly Ilona" + blow);
  EXPECT_LT(unit[me].hp, 1);
  EXPECT_EQ(msg[0].kind, msg_land);
  EXPECT_EQ(msg[0].mvalue, static_cast<uint32_t>(home));
  EXPECT_EQ(highestmsg, 0);

  // Nation 1's god, dead: told on its province.
  caster = fx_com("Ilona", castertype, home, 0);
  const int32_t god = w.god[1], gl = unit[com[god].unr].lnr;
  ASSERT_EQ(kingdom[1].king_cnr, god);
  EXPECT_EQ(grant(wish_godsdeath, 1), std::string(com[god].name) + " the god of Atlantis" + blow);
  EXPECT_LT(unit[com[god].unr].hp, 1);
  EXPECT_EQ(msg[0].kind, msg_com);
  ASSERT_EQ(highestmsg, 1);
  EXPECT_EQ(msg[1].recipient, 1);
  EXPECT_EQ(msg[1].kind, msg_land);
  EXPECT_EQ(msg[1].mvalue, static_cast<uint32_t>(gl));
  EXPECT_EQ(std::string(msg[1].text), "Suddenly " + std::string(com[god].name) + blow);

  // Nation 2's god survives: both texts say so, its nation's on the god.
  const int32_t god2 = w.god[2], u2 = com[god2].unr;
  monster[unit[u2].type].mor = mor_mindless;
  unit[u2].hp = 20000;
  const std::string name2 = com[god2].name;
  EXPECT_EQ(grant(wish_godsdeath, 2), name2 + " the god of Pythium" + blow + "\n\nBut what the...  " + name2 + " survived....");
  EXPECT_GT(unit[u2].hp, 0);
  ASSERT_EQ(highestmsg, 1);
  EXPECT_EQ(msg[1].kind, msg_com);
  EXPECT_EQ(msg[1].mvalue, static_cast<uint32_t>(god2));
  EXPECT_EQ(std::string(msg[1].text), "Suddenly " + name2 + blow + "\n\nBut what the...  " + name2 + " survived....");

  // No god in a province, or none at all: nothing happens.
  unit[u2].lnr = 0;
  EXPECT_EQ(grant(wish_godsdeath, 2), "");
  kingdom[2].king_cnr = -1;
  EXPECT_EQ(grant(wish_godsdeath, 2), "");
  EXPECT_EQ(highestmsg, 0);
}

// The people of a foreign province and every unit there move into the
// caster's nation's province; with no such province nothing happens.
TEST_F(Wishes, PopulationMovesIntoOwnProvince) {
  for (int32_t l = 1; l <= highestland; l++) land[l].population = 20;
  // Nation 0 holds only land 4 whole; land 2 (nation 1's) is the only full one.
  for (int32_t l : {1, 5}) land[l].fortholder = 1;
  const int32_t s = 2, d = 4;
  land[s].population = 900;
  land[s].unrest = land[s].defence = 30;
  land[d].unrest = 0;
  const int32_t moved = fx_unit(fx_soldier, s, 1);
  EXPECT_EQ(grant(wish_population, 1), std::string("Suddenly a whole bunch of people appeared in ") + land[d].name + ".");
  EXPECT_EQ(land[d].population, 920);
  EXPECT_GE(land[d].unrest, 2);
  EXPECT_LE(land[d].unrest, 200);
  EXPECT_EQ(land[s].population, 0);
  EXPECT_EQ(land[s].unrest, 0);
  EXPECT_EQ(land[s].defence, 0);
  EXPECT_EQ(unit[moved].lnr, d);
  EXPECT_EQ(msg[0].kind, msg_land);
  EXPECT_EQ(msg[0].mvalue, static_cast<uint32_t>(d));
  ASSERT_EQ(highestmsg, 1);
  EXPECT_EQ(msg[1].recipient, 1);
  EXPECT_EQ(msg[1].kind, msg_land);
  EXPECT_EQ(msg[1].mvalue, static_cast<uint32_t>(s));
  EXPECT_EQ(std::string(msg[1].text), std::string("Suddenly everyone in ") + land[s].name + " was teleported away.");

  land[s].population = 900;
  land[d].fortholder = 1;
  const rndstate r0 = getrndstate();
  int32_t sdraws = 1;
  while (rnd(highestland - 1) + 1 != s) sdraws++;
  setrndstate(r0);
  EXPECT_EQ(grant(wish_population, 1), "");
  const rndstate r1 = getrndstate();
  EXPECT_EQ((r1.shift - r0.shift) * 500 + (r1.index - r0.index), sdraws + 5000);  // D never found
  EXPECT_EQ(land[s].population, 900);
  EXPECT_EQ(highestmsg, 0);
  EXPECT_NE(log().find("*** Warning: fulfilwish: no province of nation 0 to take the people"), std::string::npos);
}

// One draw per province: below 20, the Vyrlance sways to the caster's god
// and empty, weakly defended foreign provinces change hands.
TEST_F(Wishes, VyrlanceAndProvincesByTheDrawOfEach) {
  const int32_t n = highestland;
  bool takenseen = false, refusedseen = false, cappedseen = false;
  for (int32_t seed = 1; seed <= 40; seed++) {
    w = fx_build();
    caster = fx_com("Ilona", castertype, home, 0);
    for (int32_t l = 1; l <= n; l++) {
      land[l].vyrowner = static_cast<int8_t>(l % 3 == 0 ? 0 : l % 3 == 1 ? 1 : -1);
      land[l].vyrstrength = static_cast<int16_t>(l == 3 ? 10 : 1);
      land[l].defence = static_cast<int8_t>(l == 5 ? 10 : 0);
      land[l].temple = 1;
      land[l].unrest = 40;
    }
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].lnr == 2 || unit[u].lnr == 6) unit[u].hp = 0;  // 2 and 6 empty
    const land_t old[7] = {land[0], land[1], land[2], land[3], land[4], land[5], land[6]};
    seedrnd(seed);
    const rndstate s = getrndstate();
    int32_t draw[2][7];
    for (int32_t k = 0; k < 2; k++)
      for (int32_t l = 1; l <= n; l++) draw[k][l] = rnd(100);
    setrndstate(s);
    grant(wish_vyrlance, 20);
    grant(wish_provinces, 20);
    for (int32_t l = 1; l <= n; l++) {
      const land_t& o = old[l];
      const bool vsway = draw[0][l] < 20;
      int32_t vs = o.vyrstrength, vo = o.vyrowner;
      if (vsway && vo == 0) vs = std::min(vs + 1, 10);
      if (vsway && vo != 0 && --vs <= 0) vs = 0, vo = -1;
      EXPECT_EQ(land[l].vyrstrength, vs) << seed << " " << l;
      EXPECT_EQ(land[l].vyrowner, vo) << seed << " " << l;
      const bool taken = draw[1][l] < 20 && o.owner != 0 && o.defence < 10 && (l == 2 || l == 6);
      EXPECT_EQ(land[l].owner, taken ? 0 : o.owner) << seed << " " << l;
      EXPECT_EQ(land[l].fortholder, taken ? 0 : o.fortholder) << seed << " " << l;
      EXPECT_EQ(land[l].temple, taken ? 0 : 1) << seed << " " << l;
      EXPECT_EQ(land[l].unrest, taken ? 0 : 40) << seed << " " << l;
    }
    for (int32_t k = 0; k < 17; k++) EXPECT_EQ(msg[k + 1].recipient, k);
    const std::string god = com[kingdom[0].king_cnr].name;
    EXPECT_EQ(std::string(msg[1].text),
              "The has been a major disturbance in ownership of the world's provinces. " + god +
                  " suddenly owns provinces that had other rulers just a few minutes ago.");
    takenseen |= draw[1][2] < 20 || draw[1][6] < 20;
    refusedseen |= draw[1][5] < 20;
    cappedseen |= draw[0][3] < 20;
  }
  EXPECT_TRUE(takenseen && refusedseen && cappedseen);
}

// Armageddon thins every province's people by a fifth and tells each
// nation how many of its units died.
TEST_F(Wishes, ArmageddonThinsPeopleAndStrikesUnits) {
  for (int32_t l = 1; l <= highestland; l++) land[l].population = 1005;
  for (int32_t i = 0; i < 40; i++) fx_unit(fx_soldier, 4, 0, 1);
  int32_t alive[17] = {};
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].lnr >= 1 && unit[u].owner < 17) alive[unit[u].owner]++;
  EXPECT_EQ(grant(wish_armageddon, 0), "");
  for (int32_t l = 1; l <= highestland; l++) EXPECT_EQ(land[l].population, 804);
  int32_t left[17] = {};
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].lnr >= 1 && unit[u].owner < 17) left[unit[u].owner]++;
  ASSERT_EQ(highestmsg, 17);
  for (int32_t k = 0; k < 17; k++) {
    EXPECT_EQ(msg[k + 1].recipient, k);
    EXPECT_EQ(std::string(msg[k + 1].text),
              "The entire earth trembled in the most powerful earthquake every seen. After the earthquake meteors fell from the skies, surely hundreds of thousands of people must have died. " +
                  std::to_string(alive[k] - left[k]) + " of our military units died.");
  }
  EXPECT_GT(alive[0] - left[0], 0);
  EXPECT_LT(alive[0] - left[0], 40);
}

class WishHosted : public HostGameTest {
 protected:
  // Nation 0's god casts a wish of code (argument 1) in turn 1: whether
  // the new world has an arena, and whether nation 0 is told of it.
  std::pair<bool, bool> arenaafter(int32_t code) {
    writeorders(0, [code] {
      com_t& g = com[kingdom[0].king_cnr];
      g.ordercode = oc_cast;
      g.hosta1 = static_cast<int16_t>(name2spell("Wish"));
      g.hosta2 = 0;
      g.hosta3 = static_cast<int16_t>(code);
      g.hosta4 = 1;
    });
    hostturn();
    loadworld();
    const bool arena = findench(ench_arena, 0, -1) >= 0;
    bool told = false;
    for (const std::string& m : messages(0))
      told |= m.rfind("A death match competition is scheduled in the arena.", 0) == 0;
    return {arena, told};
  }
};

// A wish for the arena, cast in the ritual phase, opens the arena in the
// enchantment phase of the same host run (on turn 1 only a wish can).
TEST_F(WishHosted, ArenaWishOpensTheArenaThisTurn) {
  EXPECT_EQ(arenaafter(wish_arena), std::make_pair(true, true));
}
TEST_F(WishHosted, NoArenaOnTurnOneWithoutTheWish) {
  EXPECT_EQ(arenaafter(wish_nothing), std::make_pair(false, false));
}

}  // namespace
