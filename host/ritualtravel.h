// The rule tables of the travel and personal rituals (host/ritualtravel.cpp,
// host/ritualpersonal.cpp): the forms a transformation draws, the paths each
// divination searches and the forms a fallen hero rises in. The families'
// entry points are declared in host/rituals.h.
#pragma once

#include <cstdint>
#include <iterator>

// Animal forms a transformation draws with rnd(15): Lobster, Wolf, Gryphon,
// Chimera, Black Hawk, Wyvern, Cave Drake, Fire Drake, Scorpion Beast,
// Kraken, Boar, Sea Serpent, Bog Beast, Ice Drake, Great Lion.
inline constexpr int16_t animalforms[] = {210, 284, 368, 487, 517, 520, 522, 523,
                                          524, 438, 549, 565, 578, 579, 628};
static_assert(std::size(animalforms) == 15);

// Forms of a transformation gone wrong, drawn with rnd(11): the Foul Spawns
// 453..461 and 530, the Dragonfly 591.
inline constexpr int16_t failedforms[] = {453, 454, 455, 456, 457, 458, 459, 460, 461, 530, 591};
static_assert(std::size(failedforms) == 11);

// The paths a site divination searches, by the spell's damage.
struct divinationrow {
  int32_t dmg;
  int32_t n;         // paths in the row
  int8_t paths[10];  // searched in this order
};
inline constexpr divinationrow divinationrows[] = {
    {0, 1, {0}},
    {1, 1, {1}},
    {2, 1, {2}},
    {3, 1, {3}},
    {4, 1, {4}},
    {5, 1, {5}},
    {6, 1, {6}},
    {7, 1, {7}},
    {8, 1, {8}},
    {9, 1, {9}},
    {51, 4, {0, 2, 1, 3}},                     // fire, water, air, earth
    {53, 8, {0, 1, 2, 3, 4, 5, 6, 7}},         // the eight paths of gems
    {55, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},  // every path
};
static_assert(std::size(divinationrows) == 13);
// The search level of a divination: every hidden site of the path.
constexpr int32_t divinationlevel = 9;

// The forms of rebirth: the Mummy of "Ritual of Rebirth", the Giant Mummy
// of a large hero, the second Mummy of a flying one. A hero of one of these
// may rise again even when its type is inanimate.
constexpr int32_t mon_mummy = 398, mon_giantmummy = 742, mon_flyingmummy = 743;
inline constexpr int16_t rebirthforms[] = {mon_mummy, mon_giantmummy, mon_flyingmummy};
static_assert(std::size(rebirthforms) == 3);
// A hero of this size or more rises as the Giant Mummy.
constexpr int32_t giantrebirthsize = 4;
// The places of the hall of fame a rebirth looks at.
constexpr int32_t rebirthplaces = 10;
