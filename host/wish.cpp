// The words of a wish: the code table, the word rules and the dialog that
// asks for the wish when the ritual order is given.
#include "host/wish.h"

#include <cstring>
#include <iterator>

#include "core/create.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/tables.h"
#include "core/textutil.h"

// code, what it grants, argument kind, values.
const wishcode_t wishcodes[nwishcodes] = {
    {wish_nothing, "nothing", wa_none, {}},
    {wish_item, "a magic item", wa_item, {}},
    {wish_monster, "a monster", wa_monster, {}},
    {wish_slaves, "blood slaves", wa_fixed, {250}},
    {wish_gold, "gold", wa_fixed, {3000, 1500, 3500}},
    {wish_gems, "gems of every kind", wa_fixed, {25}},
    {wish_magic, "magic power", wa_none, {}},
    {wish_strength, "strength", wa_none, {}},
    {wish_armageddon, "armageddon", wa_none, {}},
    {wish_vyrlance, "Vyrlance", wa_fixed, {20}},
    {wish_troops, "troops", wa_fixed, {300}},
    {wish_food, "food", wa_fixed, {1}},
    {wish_population, "population", wa_fixed, {1}},
    {wish_death, "death", wa_fixed, {1}},
    {wish_godsdeath, "the death of a god", wa_nation, {}},
    {wish_provinces, "provinces", wa_fixed, {20}},
    {wish_arena, "an arena death match", wa_fixed, {1}},
    {wish_fame, "fame", wa_fixed, {500}},
};
static_assert(std::size(wishcodes) == 18);

const char* const wishleads[nwishleads] = {"a ", "an ", "many ", "lots of "};

// step, contains any, is, contains one of pair with one of with, how, code, argument.
const wishrule_t wishrules[nwishrules] = {
    {1, {"nothing", "exit", "cancel"}, {}, {}, {}, wh_code, wish_nothing, 0},
    {2, {}, {"death", "to die"}, {}, {}, wh_code, wish_death, 0},
    {3, {}, {}, {}, {}, wh_itemname, wish_item, 0},
    {4, {}, {}, {}, {}, wh_monstername, wish_monster, 0},
    {5, {"death match", "arena match", "arena game", "death game"}, {}, {}, {}, wh_code, wish_arena, 0},
    {6, {"vyrlance", "divine power", "divine authority"}, {}, {}, {}, wh_code, wish_vyrlance, 0},
    {7,
     {"strength", "physic", "hitpoint", "hit point", "defense", "defence", "attack"},
     {"power"},
     {},
     {},
     wh_code,
     wish_strength,
     0},
    {8,
     {"magical power", "magic power", "magic skill", "magic master", "magic might", "ultimate power"},
     {},
     {},
     {},
     wh_code,
     wish_magic,
     0},
    {9,
     {"armageddon", "genocide"},
     {},
     {"death", "end"},
     {"world", "everyone", "everything"},
     wh_code,
     wish_armageddon,
     0},
    {10, {"blood slave"}, {"slaves", "blood"}, {}, {}, wh_code, wish_slaves, 0},
    {11, {"gems", "vis"}, {}, {}, {}, wh_code, wish_gems, 0},
    {12, {"troops", "military", "units"}, {"army", "militia"}, {}, {}, wh_code, wish_troops, 0},
    {13, {"provinces", "lands"}, {}, {"large", "huge"}, {"nation"}, wh_code, wish_provinces, 0},
    {14,
     {"food", "supply", "supplies", "broth", "wine"},
     {},
     {"starv"},
     {"no", "stop", "end"},
     wh_code,
     wish_food,
     0},
    {15,
     {"population", "people", "populace", "enemies", "friends", "peasants", "commoners"},
     {},
     {},
     {},
     wh_code,
     wish_population,
     0},
    {16, {}, {}, {"death", "kill", "die"}, {"god", "leader"}, wh_godofnation, wish_godsdeath, 0},
    {17, {"fame", "experience", "combat skill", "fighting skill"}, {}, {}, {}, wh_code, wish_fame, 0},
    {18, {"artefact", "artifact"}, {}, {}, {}, wh_artefact, wish_item, 0},
    {19, {"something", "anything"}, {}, {}, {}, wh_anything, 0, 0},
    {20, {"sword", "staff", "weapon"}, {}, {}, {}, wh_weapon, wish_item, 0},
    {21, {"gold", "money", "wealth", "riches"}, {}, {}, {}, wh_code, wish_gold, 3000},
    {22, {"silver", "copper", "dough"}, {}, {}, {}, wh_code, wish_gold, 1500},
    {23, {"item"}, {}, {}, {}, wh_randomitem, wish_item, 0},
    {24, {}, {}, {}, {}, wh_unknown, 0, 0},
};
static_assert(std::size(wishrules) == 24);

const wishweapon_t wishweapons[nwishweapons] = {
    {"sword", "Enchanted Sword"},
    {"staff", "Staff of Storms"},
    {"weapon", "Sword of Sharpness"},
};
static_assert(std::size(wishweapons) == 3);

namespace {

constexpr int32_t nationrows = 17;        // the nations a god's death can name
constexpr int32_t artefactlevel = 4;      // construction level of an artefact
constexpr int32_t anyitemchance = 32;     // "anything": an item at 32 or less
constexpr int32_t anygoldchance = 50;     // then gold below 50, else death
constexpr int32_t anygold = 3500;
constexpr int32_t anyitemlevels = 5, itemlevels = 3;

// 1 when text contains one of the words.
bool containsany(const char* text, const char* const* words) {
  for (int32_t i = 0; i < wishwordsmax && words[i]; i++)
    if (mystristr(text, words[i])) return true;
  return false;
}

// 1 when text is one of the words.
bool isany(const char* text, const char* const* words) {
  for (int32_t i = 0; i < wishwordsmax && words[i]; i++)
    if (mystricmp(text, words[i]) == 0) return true;
  return false;
}

// 1 when rule w's words match text; a rule without words matches.
bool wordsmatch(const wishrule_t& w, const char* text) {
  if (!w.any[0] && !w.is[0] && !w.pair[0]) return true;
  if (containsany(text, w.any) || isany(text, w.is)) return true;
  return w.pair[0] && containsany(text, w.pair) && containsany(text, w.with);
}

// The first nation row 0..16 whose name text contains, -1 none.
int32_t namednation(const char* text) {
  for (int32_t n = 0; n < nationrows; n++)
    if (nation[n].name[0] && mystristr(text, nation[n].name)) return n;
  return -1;
}

// Stores code and argument in cnr's order; wa_none codes keep hosta4.
void storewish(int32_t cnr, int32_t code, int32_t arg) {
  com[cnr].hosta3 = static_cast<int16_t>(code);
  const wishcode_t* c = findwishcode(code);
  if (c && c->arg == wa_none) return;
  if (c && c->arg == wa_fixed && arg == 0) arg = c->values[0];
  com[cnr].hosta4 = static_cast<int16_t>(arg);
}

// Rule w's code and argument for text into cnr's order: 1 stored, 0 the
// rule does not apply after all (the tests go on), -1 not understood.
int32_t applyrule(const wishrule_t& w, int32_t cnr, const char* text) {
  switch (w.how) {
    case wh_code: storewish(cnr, w.code, w.arg); return 1;
    case wh_itemname: {
      const int32_t i = name2item(text);
      if (i <= 0) return 0;
      storewish(cnr, wish_item, i);
      return 1;
    }
    case wh_monstername: {
      const int32_t m = name2mon(text);
      if (m < 0) return 0;
      storewish(cnr, wish_monster, m);
      return 1;
    }
    case wh_godofnation: {
      const int32_t n = namednation(text);
      if (n < 0) return 0;
      storewish(cnr, wish_godsdeath, n);
      return 1;
    }
    case wh_artefact: storewish(cnr, wish_item, randomitem(artefactlevel)); return 1;
    case wh_anything:
      if (rnd(100) <= anyitemchance)
        storewish(cnr, wish_item, randomitem(rnd(anyitemlevels)));
      else if (rnd(100) < anygoldchance)
        storewish(cnr, wish_gold, anygold);
      else
        storewish(cnr, wish_death, 0);
      return 1;
    case wh_weapon:
      for (const wishweapon_t& ww : wishweapons)
        if (mystristr(text, ww.word)) {
          storewish(cnr, wish_item, name2item(ww.item));
          return 1;
        }
      return 0;
    case wh_randomitem: storewish(cnr, wish_item, randomitem(rnd(itemlevels))); return 1;
    case wh_unknown: return -1;
  }
  return -1;
}

}  // namespace

// The code table's row of code.
const wishcode_t* findwishcode(int32_t code) {
  for (const wishcode_t& c : wishcodes)
    if (c.code == code) return &c;
  return nullptr;
}

// Compares word at every position of text.
int32_t mystristr(const char* text, const char* word) {
  const int32_t n = static_cast<int32_t>(strlen(word));
  for (const char* p = text; *p; p++)
    if (mystrnicmp(p, word, n) == 0) return 1;
  return 0;
}

// The first word rule that matches, in step order.
int32_t wish(int32_t cnr, const char* text) {
  fatalif(cnr < 0 || cnr >= maxcoms, "wish: bad cnr");
  dbgprint("wish: %s\n", text);
  for (const wishrule_t& w : wishrules) {
    if (!wordsmatch(w, text)) continue;
    const int32_t r = applyrule(w, cnr, text);
    if (r != 0) return r;
  }
  return -1;
}

// Steps 2 to 4 of the dialog on the typed text.
int32_t wishwords(int32_t cnr, const char* typed) {
  if (!typed[0] || mystricmp(typed, "nothing") == 0 || mystricmp(typed, "nil") == 0 ||
      mystricmp(typed, "exit") == 0)
    return -1;
  const char* text = typed;
  for (const char* lead : wishleads) {
    const size_t n = strlen(lead);
    if (strncmp(text, lead, n) == 0) text += n;
  }
  if (wish(cnr, text) == 1) return 1;
  constexpr const char* the = "the ";
  constexpr size_t thelen = 4;
  if (strncmp(text, the, thelen) == 0) return wish(cnr, text + thelen) == 1 ? 1 : 0;
  char withthe[wishtextlen + thelen + 1];
  snprintf(withthe, sizeof withthe, "%s%s", the, text);
  return wish(cnr, withthe) == 1 ? 1 : 0;
}

// The dialog again after each wish it cannot give.
int32_t askwish(int32_t cnr) {
  constexpr int32_t asklen = 45;  // what the dialog is asked for; it holds 42
  for (;;) {
    char text[asklen + 1] = "";
    svc.asktext("what do you wish for", text, asklen, 1);
    text[wishtextlen] = 0;
    dbgprint("wish for: %s\n", text);
    const int32_t r = wishwords(cnr, text);
    if (r != 0) return r;
    msgbox("%s", "I cannot give you that");
  }
}
