// Giving a commander its order: every check and cost of an order, the
// sub-menus some orders open, and the "Change order" menu.
//
// The screens these orders open belong to the display; the host reaches them
// through orderscreens. The defaults answer as a headless run would: every
// picker and menu is cancelled, no screen opens, nothing can be entered,
// sneaked or cast.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of an order menu: the code it gives, its text, its shortcut key
// (0 none) and its help text ("" none).
struct orderentry {
  int32_t code;
  std::string text;
  char key;
  const char* help;
};

// The menu's answer when Cancel is chosen.
constexpr int32_t menu_cancel = -1000;

struct orderscreens {
  // Runs a menu titled title; the chosen entry's code or menu_cancel.
  int32_t (*choose)(const char* title, const std::vector<orderentry>& entries);
  // The province picker: a land, or -1 when cancelled.
  int32_t (*chooseland)(const char* title);
  // The ritual choice for commander cnr: a spell row, or -1 for none.
  int32_t (*choosespell)(int32_t cnr, const char* title);
  // Can commander cnr enter site slot n: > 0 yes, -1 wrong path, -2 taken.
  int32_t (*entersite)(int32_t cnr, int32_t n);
  // 1 when commander cnr may sneak.
  int32_t (*maysneak)(int32_t cnr);
  // Stores a ritual (spell, 1 when an item's) for commander cnr: the
  // resulting code, or -4 (land only), -5 (sea only), -6 (immobile).
  int32_t (*castrit)(int32_t cnr, int32_t spell, int32_t itemspell);
  // The spell of commander cnr's n-th item ritual (0..6), -1 none.
  int32_t (*itemritual)(int32_t cnr, int32_t n);
  // The Alchemy, Forge and Empowerment screens.
  void (*alchemy)(int32_t lnr);
  void (*forge)(int32_t cnr);
  void (*empower)(int32_t cnr);
};

extern orderscreens ordscreens;
// The headless answers above: no screen, each cancelled; entersite and
// maysneak are the movement rules' ces and maysneak.
extern const orderscreens headlessordscreens;

// Gives commander cnr order or action code with all its checks, costs and
// messages; the old order is cancelled first with its refund.
void changeoneorder(int32_t cnr, int32_t code);

// The entries the "Change order" menu offers commander cnr, Cancel last.
// Fatal "changeorder: bad cnr" / "bad unr" / "bad lnr".
std::vector<orderentry> changeorderentries(int32_t cnr);

// The "Change order" menu: the choice goes to every selected commander of
// the same nation when cnr is selected, else to cnr alone.
void changeorder(int32_t cnr);

// The sub-menus' entries (Cancel last) for commander cnr.
std::vector<orderentry> reanimateentries(int32_t cnr);
std::vector<orderentry> callspiritsentries(int32_t cnr);
std::vector<orderentry> constructentries(int32_t cnr);
