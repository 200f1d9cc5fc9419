// The pretender design rules: the price of a god, the legality check the
// host and game creation make, which forms a nation may take, and the
// special Vyrlance themes' requirements.
#pragma once

#include <cstdint>

// Design points of every god; the price of a path level step and of a
// Vyrlance point; a scale step; the cheapest new path.
constexpr int32_t godbudget = 500;
constexpr int32_t pathstepcost = 8, vyrstepcost = 7, scalestepcost = 40;
constexpr int32_t minnewpathcost = 10;
// Path levels from this one up count against the four-path limit.
constexpr int32_t toppathlevel = 9, maxtoppaths = 4;

// Abilities of a form.
constexpr int32_t ab_startvyr = 242, ab_pathcost = 243, ab_godonly = 255, ab_godnot = 256;
// Themes' requirement kinds.
constexpr int32_t req_nation = 18, req_notnation = 23, req_scalemin = 40, req_scalemax = 50;
constexpr int32_t specvyrpairs = 7;

// The form's design value of ability fx (monster table), 0 none.
int32_t formab(int32_t mnr, int32_t fx);

// The design points kingdom k's god has spent. Fatal "gdp: bad p",
// "gdp: bad c", "gdp: bad u", "gdp: bad m", "gdp: bad f".
int32_t gdp(int32_t k);
// 1 when kingdom k's god is illegal: five or more of its pretender paths at
// 9 or more; with a negative mode also a form the nation may not take
// (unless its shape 193 may) or more than 500 points. Fatal "fg: bad p",
// "fg: bad c", "fg: bad u".
int32_t fg(int32_t k, int32_t mode);
// 1 when nation may take monster type mnr as its god's form.
int32_t formok(int32_t nation, int32_t mnr);
// Points spent on the god's Vyrlance strength above startvyr, on the
// scales of vyr record k and on its theme.
int32_t vyrcost(int32_t k, int32_t cnr, int32_t startvyr);
// 1 when theme row's requirements hold for nation and the scales of vyr
// record v. Fatal "specvyrok: bad row", "specvyrok: bad v".
int32_t specvyrok(int32_t nation, int32_t v, int32_t row);
// 1 when only the theme's nation requirements hold.
int32_t specvyrnation(int32_t nation, int32_t v, int32_t row);
// Moves kingdom k's scales to the nearest values its theme allows.
// Fatal "applyspecvyr: bad k", "applyspecvyr: bad row".
void applyspecvyr(int32_t k);
// The rows of the theme table before its end row.
int32_t specvyrrows();
