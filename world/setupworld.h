// The set-up of a new world once its provinces and neighbours are known:
// victory-point provinces, province names, population, resources, the
// independent garrisons with their population types, and magic sites.
//
// Everything draws from the game generator rnd and its dice, except the
// population factor, which comes from crndf.
#pragma once

#include <cstdint>

// ---- settings and state ---------------------------------------------------------
// How many provinces are worth 1, 2 and 3 victory points.
extern int32_t vpcount[3];
// The last usable row of the site table, counted by setupworld.
extern int32_t highestsite;
// 1 for every site type placed in the world being set up (those a garrison
// or an earlier step put in a province count too).
constexpr int32_t sitesusedlen = 1000;
extern uint8_t sitesused[sitesusedlen];

// Site placement flags (the site table's flags word).
constexpr uint32_t sf_plain = 0x1;     // none of sea, mountain, swamp, waste, forest
constexpr uint32_t sf_forest = 0x2, sf_mountain = 0x4, sf_waste = 0x8, sf_sea = 0x20;
constexpr uint32_t sf_coast = 0x40;    // land with a sea neighbour
constexpr uint32_t sf_swamp = 0x80;
constexpr uint32_t sf_unique = 0x4000; // placed at most once per world

// The province name lists, one per terrain (rows of landnamelist).
constexpr int32_t lnl_plain = 0, lnl_swamp = 1, lnl_farm = 2, lnl_forest = 3;
constexpr int32_t lnl_mountain = 4, lnl_sea = 5;

// ---- the set-up ---------------------------------------------------------------------
// Sets up the world just reset and discovered: victory points by vpcount,
// then every province 1..highestland in order. Uses mapindep, mapfeatures
// and the game's independents strength and site frequency.
void setupworld();

// ---- names ----------------------------------------------------------------------------
// Gives the province a name from its terrain's list, drawing again (up to 25
// draws) while another province bears it. Fatal "setlandname: bad lnr".
void setlandname(int32_t lnr);
// Each copies a name drawn evenly from its list into dst (namelen characters).
void plainname(char* dst);
void swampname(char* dst);
void farmname(char* dst);
void forestname(char* dst);
void mountainname(char* dst);
void seaname(char* dst);
// How many provinces 1..highestland bear this name (namelen characters compared).
int32_t landnamecount(const char* name);

// ---- the steps of one province ------------------------------------------------------------
// Population (in tens) of a province of this terrain mask with population
// factor r (0 <= r < 1).
int32_t basepopulation(uint32_t terrain, double r);
// A resource bonus for this terrain mask (draws one open-ended d10).
int32_t resourcebonus(uint32_t terrain);
// The garrison strength of a province with this population and these victory
// points when no unit stands in it: mapindep when set, else from the game's
// independents strength (0 for none).
int32_t garrisonstrength(int32_t population, int32_t vp);
// The percent chance of each of a province's four site draws.
// Fatal "sitechance: bad lnr".
int32_t sitechance(int32_t lnr);

// ---- sites ------------------------------------------------------------------------------------
// 1 when site s may stand in the province by its terrain flags.
// Fatal "sitefits: bad lnr", "sitefits: bad site".
int32_t sitefits(int32_t s, int32_t lnr);
// A random site of the rarity (0 common, 1 uncommon, 2 rare) that may stand
// in the province and is not a unique one already used; falls back to
// rarity 0 and then to 0 (no site) with a warning when none fits.
// Fatal "randomsite: bad lnr", "randomsite: bad rarity", "randomsite: bad highestsite".
int32_t randomsite(int32_t lnr, int32_t rarity);
