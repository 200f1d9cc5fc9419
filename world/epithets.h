// Epithets: the title a pretender god gets from the epithet table, chosen
// to fit its paths, scales, strength, nation and form.
#pragma once

#include <cstdint>

constexpr int32_t epitetgroups = 20;   // exclusive groups; 10..19 last the run
constexpr int32_t runepitetgroups = 10;
constexpr int32_t maxgodepitets = 10;
constexpr int32_t epitetmaxrows = 9998;
constexpr int32_t epitetfrontrank = 9;  // from this rank an epithet goes first
constexpr int32_t epitettextlen = 250;

// Condition kinds of the table.
constexpr int32_t ek_path = 1000, ek_elements = 1051, ek_sorceries = 1052, ek_allpaths = 1053;
constexpr int32_t ek_scaleup = 2000, ek_scaledown = 2100, ek_vyr = 1, ek_male = 2;
constexpr int32_t ek_nation = 3, ek_group = 4, ek_fear = 5, ek_awe = 6, ek_strength = 7;
constexpr int32_t ek_undead = 11, ek_demon = 12, ek_immortal = 14, ek_immobile = 15;
constexpr int32_t ek_inanimate = 16;

// The number of epithets given; the title (at most 149 characters) goes
// into the vyr record of the owner of commander cnr's unit; k is the
// nation for kind-3 conditions and the title words. Fatal "ge: bad unr",
// "ge: bad mnr", "ge: bad player", "ge: bang".
int32_t ge(int32_t k, int32_t cnr);
// 1 when epithet row may be given now. Fatal "epitetok: bad cnr",
// "epitetok: bad epnr", "epitetok: bad unr", "epitetok: bad player".
int32_t epitetok(int32_t k, int32_t cnr, int32_t row);
// Takes the exclusive groups of the row (same fatal checks).
void epitetmark(int32_t k, int32_t cnr, int32_t row);
// The row's rank.
int32_t epitetrank(int32_t row);
// Test seam: frees every exclusive group, those that last the run too.
void clearepitetgroups();
