// Wishes: the words of a wish asked when the ritual order is given, the
// code and argument they make (the caster's hosta3 and hosta4) and the
// granting of the stored wish when the ritual is cast.
#pragma once

#include <cstdint>

// Wish codes (hosta3); 0 is no wish and grants nothing.
constexpr int32_t wish_nothing = 10000, wish_item = 10001, wish_monster = 10002;
constexpr int32_t wish_slaves = 10003, wish_gold = 10004, wish_gems = 10005;
constexpr int32_t wish_magic = 10006, wish_strength = 10007, wish_armageddon = 10008;
constexpr int32_t wish_vyrlance = 10009, wish_troops = 10010, wish_food = 10011;
constexpr int32_t wish_population = 10012, wish_death = 10013, wish_godsdeath = 10014;
constexpr int32_t wish_provinces = 10015, wish_arena = 10016, wish_fame = 10017;

// The dialog's text field holds at most this many characters.
constexpr int32_t wishtextlen = 42;

// How a code's argument is made and checked.
enum wisharg : int8_t {
  wa_none,    // no argument: the order's hosta4 stays as it was
  wa_fixed,   // one of the row's values
  wa_item,    // an item row
  wa_monster, // a monster row
  wa_nation,  // a nation row 0..16
};

// One wish code: what it grants and its argument (the first value is the
// one a word rule sets unless the rule names another).
struct wishcode_t {
  int32_t code;
  const char* what;
  wisharg arg;
  int32_t values[3];  // wa_fixed: the values taken, 0 ends
};
constexpr int32_t nwishcodes = 18;
extern const wishcode_t wishcodes[nwishcodes];

// The leading words dropped from a typed wish, each tested once in order.
constexpr int32_t nwishleads = 4;
extern const char* const wishleads[nwishleads];

// How a word rule that matches makes its code and argument.
enum wishhow : int8_t {
  wh_code,        // the rule's code, its argument from the rule or the code table
  wh_itemname,    // the whole text is an item's name
  wh_monstername, // the whole text is a monster type's name
  wh_godofnation, // the death of the first nation named (none named: go on)
  wh_artefact,    // an item of construction level 4
  wh_anything,    // an item, 3500 gold or the caster's death by the dice
  wh_weapon,      // the first of the weapon words names the item
  wh_randomitem,  // an item of a random level 0..2
  wh_unknown,     // not understood
};

constexpr int32_t wishwordsmax = 8;
// One word rule. It matches when the text contains a word of any, or is a
// word of is, or contains a word of pair and one of with; a rule with none
// of the three matches by its how alone.
struct wishrule_t {
  int32_t step;  // its number in the order 1..24
  const char* any[wishwordsmax];
  const char* is[wishwordsmax];
  const char* pair[wishwordsmax];
  const char* with[wishwordsmax];
  wishhow how;
  int32_t code;
  int32_t arg;  // 0: the code table's first value
};
constexpr int32_t nwishrules = 24;
extern const wishrule_t wishrules[nwishrules];

// The weapon words of step 20 and the item each names, in order.
struct wishweapon_t {
  const char* word;
  const char* item;
};
constexpr int32_t nwishweapons = 3;
extern const wishweapon_t wishweapons[nwishweapons];

// The code table's row of code, null for none.
const wishcode_t* findwishcode(int32_t code);

// 1 when word occurs anywhere in text, A-Z folded, else 0.
int32_t mystristr(const char* text, const char* word);

// Understands text as a wish and stores its code and argument in cnr's
// order: 1 understood, -1 not (nothing stored). Fatal "wish: bad cnr".
int32_t wish(int32_t cnr, const char* text);

// The dialog's steps after the typing: 1 the typed text made cnr's wish,
// -1 it gives the wish up, 0 not understood (the player asks again).
int32_t wishwords(int32_t cnr, const char* typed);

// Asks the player for cnr's wish until it is understood or given up: 1
// stored, -1 given up (the code stays as it was, 0 after the order).
int32_t askwish(int32_t cnr);

// Grants cnr's stored wish, its texts into report (the cast report, -1
// none). Fatal "fulfilwish: bad cnr".
void fulfilwish(int32_t cnr, int32_t report);
