// A small world for tests, written straight into the world's records.
//
// fx_build() resets the game and makes the standard world: three nations
// (0 human, 1 human, 2 computer) with a god each in its capital (lands 1..3),
// six lands in a ring (4 and 5 nation 0's, 6 the independents'), plain
// units, a commander leading a squad, a dead commander kept in the hall of
// fame, a mercenary band for hire, one message per nation, an enchantment on
// a land and three turns of statistics. The building blocks below make
// further pieces; each raises the tables' highest-used counters as the
// game's own code would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/runtime.h"

// Monster types the fixture uses (any row with a name serves).
constexpr int32_t fx_soldier = 1;
constexpr int32_t fx_leader = 2;
constexpr int32_t fx_godtype = 3;

struct fxworld {
  int32_t nations;      // 3: kingdoms 0..2
  int32_t lands;        // 6: lands 1..6
  int32_t capital[3];   // each nation's capital land
  int32_t god[3];       // each nation's god commander
  int32_t hero;         // nation 0's living commander in land 1, leading squad
  int32_t squad;        // the squad number hero leads (slot 0)
  int32_t squadsize;    // living units in that squad
  int32_t loose;        // nation 0's plain units in land 1 without a squad
  int32_t fallen;       // nation 1's dead commander kept in the hall of fame
  int32_t mercband;     // merc slot of the band for hire
  int32_t mercenary;    // the band's commander (owner 24, land 499)
  int32_t ench;         // ench slot: nation 0's enchantment on land 2
  int32_t msgs[3];      // one message per nation
  int32_t statturns;    // recorded statistics turns (endstats 0..statturns-1)
};

// resetgame(1), then the standard world above.
fxworld fx_build();

// A land named name owned by owner (fort holder too); highestland >= lnr.
int32_t fx_land(int32_t lnr, const char* name, int32_t owner);
// Makes a and b neighbours of each other.
void fx_link(int32_t a, int32_t b);
// A living plain unit in slot highestunit + 1; returns its unr.
int32_t fx_unit(int32_t type, int32_t lnr, int32_t owner, int32_t hp = 10);
// A commander (slot highestcom + 1) with its own unit, linked both ways,
// army number armynr; returns its cnr.
int32_t fx_com(const char* name, int32_t type, int32_t lnr, int32_t owner, int32_t armynr = 1);
// Gives commander cnr squad snr in slot and n new plain units of type in
// its land carrying that squad number; returns the first new unit.
int32_t fx_squad(int32_t cnr, int32_t slot, int32_t snr, int32_t n, int32_t type = fx_soldier);

// No nation and no Vyrlance theme has a feature.
void fx_nofeatures();

struct monster_t;
struct weapon_t;
// Monster row mnr made plain: "Test Type <mnr>", every statistic 10, size 2,
// 10 hit points, 12 action points, encumbrance enc, no weapons or flags.
monster_t& fx_type(int32_t mnr, int16_t enc);
// Weapon row wnr made plain: "Test Weapon <wnr>", damage 5, length 2, one
// attack, the given range, nothing else.
weapon_t& fx_weapon(int32_t wnr, int16_t range);

// ---- test helpers ----------------------------------------------------------------

// Keeps a copy of a compiled-in table and puts it back at the end of a test.
template <class T, size_t N>
struct tableguard {
  T (&ref)[N];
  std::vector<T> copy;
  explicit tableguard(T (&a)[N]) : ref(a), copy(a, a + N) {}
  ~tableguard() { std::copy(copy.begin(), copy.end(), ref); }
};

// The message of the fatal stop fn ends in, "" when it returns. Needs
// setfatalcatch(1).
template <class F>
std::string fx_fatalmessage(F fn) {
  try {
    fn();
  } catch (const fatal_stop& e) {
    return e.what();
  }
  return "";
}

// The whole of "log.txt" in the current directory, "" when there is none.
std::string fx_readlog();
