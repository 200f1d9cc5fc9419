// The nations' start armies and start spells of a new game.
//
// A nation whose features name a start army (90 commander, 91 unit type,
// 92 unit count, 93 scout) gets that army; otherwise the built-in army of its
// nation row and theme. The start spells are added by name either way.
// Themes are matched by their exact name; a row without theme serves every
// other theme of its nation.
#pragma once

#include <cstdint>

// count units of type in the commander's squad slot 0..2; count 0 ends.
struct startgroup_t {
  int8_t slot;
  int16_t count;
  int16_t type;
};

// A commander placed in the capital, with up to four groups; type -1 none.
struct startcom_t {
  int16_t type;
  startgroup_t groups[4];
};

struct startarmy_t {
  int8_t nation;
  const char* theme;    // nullptr: any other theme
  startcom_t coms[3];   // in the order they are made
  int8_t knownmark;     // the capital's second site slot becomes known
  int16_t population;   // the capital's "population", 0 unchanged
  int16_t resbonus;     // the capital's resource bonus, 0 unchanged
  int8_t gang;          // the first commander and its one group through popgang
};

constexpr int32_t startarmyrows = 27;
extern const startarmy_t startarmies[startarmyrows];

constexpr int32_t startspellmax = 9;
struct startspells_t {
  int8_t nation;
  const char* theme;                    // nullptr: any other theme
  const char* spells[startspellmax + 1];  // nullptr ends
};

constexpr int32_t startspellrows = 33;
extern const startspells_t startspelllist[startspellrows];

// Start-army features.
constexpr int32_t feat_startcom = 90, feat_startunit = 91, feat_startcount = 92;
constexpr int32_t feat_startscout = 93;

// The row of a table for nation nat under theme (exact name), -1 none.
int32_t findstartarmy(int32_t nat, const char* theme);
int32_t findstartspells(int32_t nat, const char* theme);

// Kingdom knr's start army in its capital. Fatal "startarmy: bad knr",
// "startarmy: bad capital", "startarmy: bad theme".
void startarmy(int32_t knr);
// Kingdom knr's start spells added to its spellbook (fatal
// "name2spell: no such spell!!" for a name not in the spell table).
// Fatal "startspells: bad knr", "startspells: bad theme".
void startspells(int32_t knr);
// startarmy, then startspells.
void startforces(int32_t knr);
