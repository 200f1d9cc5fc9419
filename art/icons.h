// The small pictures of the non-army sprite files: map and GUI icons,
// flags, blasts, trees and stones, items, missiles.
#pragma once

#include "art/trs.h"

// Sprite n of sprite file `file` (not an army file).
trssprite iconsprite(int file, int n);

// The sprites of "misc.trs" that the displays name.
constexpr int misc_victory = 11, misc_replay = 13, misc_temple = 14, misc_fort = 15;
constexpr int misc_leaf = 73, misc_rain = 74, misc_ash = 75;
constexpr int misc_scales = 33;      // 33 + 7 x scale + value (-3..3)
constexpr int misc_gems = 85;        // 85 + path
constexpr int misc_pips = 98;        // 98 + path
constexpr int misc_ench = 109;
constexpr int misc_vyr0 = 119;       // 119 + strength (-5..5)
constexpr int misc_income = 128;     // 128 + level (0..4)
constexpr int misc_sites = 157;      // 157 + 3 x path + level (0..2)
constexpr int misc_nofort = 196;
