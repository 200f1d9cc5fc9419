// Province and kingdom values: supplies, gold, resources, gem income,
// research and Vyrlance strength, computed on demand from a land's fields,
// its scales, Vyrlance, forts, sites, the global enchantments in force and
// the general constants (core/general.h).
#pragma once

#include <cstdint>

// Feature numbers shared by nation attributes, Vyrlance themes and sites.
constexpr int32_t feat_gold = 13, feat_resources = 14, feat_lifelesshp = 43;
constexpr int32_t feat_income59 = 59, feat_forgebonus = 63, feat_prefcold = 73;
// The province defence: two theme marks, and a nation's own defence
// commanders, their troops and multipliers.
constexpr int32_t feat_ashenempire = 36, feat_soulgate = 38, feat_defcom1 = 74, feat_defcom2 = 75;
constexpr int32_t feat_defunit1 = 76, feat_defunit2 = 78, feat_defmult1 = 80, feat_defmult2 = 82;

// ---- features -----------------------------------------------------------------
// The kingdom's value of feature feat: its special Vyrlance theme first, then
// its nation row's attributes; 0 when absent or knr outside 0..16.
// Fatal "getfeat: bad sd" when the kingdom's theme row is bad.
int32_t getfeat(int32_t knr, int32_t feat);
// The kingdom's preferred cold scale (feature 73; negative prefers heat).
int32_t getprefcold(int32_t knr);
// Feature feat of land lnr: its sites the owner knows (all of them with all
// set), then the theme of its Vyrlance owner when the strength is above 0.
// adding sums the values, else the largest wins. 0 outside lands 0..500.
int32_t getlandfeat(int32_t lnr, int32_t feat, int32_t adding, int32_t all);
// name2specvyr (theme row by name, 0 with a warning) is in core/tables.h.

// ---- supplies -----------------------------------------------------------------
// Supplies forts of knr bring to lnr through knr's own lands: 4 x admin of a
// fort knr holds there, divided by depth above 1, best over the neighbours
// that are neither from nor from2 while depth < maxdepth.
// Fatal "supline: bad lnr" outside 1..499.
int32_t supline(int32_t lnr, int32_t knr, int32_t from, int32_t from2, int32_t depth,
                int32_t maxdepth);
// Supplies the land gives knr; withforts adds fort storage and supply lines.
int32_t gs(int32_t lnr, int32_t knr, int32_t withforts);
// Supplies knr's living units in the land eat.
int32_t supplyusage(int32_t lnr, int32_t knr);

// ---- gold ---------------------------------------------------------------------
// Base gold of a land, at least 0. Fatal "gbi: bad lnr".
int32_t gbi(int32_t lnr);
// Gold the land gives knr this turn. Fatal "gi: bad lnr".
int32_t gi(int32_t lnr, int32_t knr);
// knr's gold over the lands it owns or whose fort it holds.
// Fatal "getkinc: bad player" outside 0..25.
int32_t getkinc(int32_t knr);

// ---- resources ------------------------------------------------------------------
// Base resources of a land for knr. Fatal "gbr: bad lnr".
int32_t gbr(int32_t lnr, int32_t knr);
// Administration of the neighbouring forts the owner owns and holds.
// Fatal "grd: bad lnr".
int32_t grd(int32_t lnr);
// Resources the land gives knr. Fatal "gr: bad lnr".
int32_t gr(int32_t lnr, int32_t knr);
// Resource cost of the land's recruitment queues; 0 for lnr < 0.
int32_t rq(int32_t lnr);

// ---- gems, research, Vyrlance ---------------------------------------------------
// knr's gem income of one path 0..7.
int32_t visinc(int32_t knr, int32_t path);
// Research points of commander cnr, with extra added to its path levels.
int32_t getresearch(int32_t cnr, int32_t extra);
// Lands 1..highestland whose fort knr holds and that have a temple.
int32_t nbrtemples(int32_t knr);
// Vyrlance strength of the kingdom's god. Fatal "getvyrstr: bad player",
// "getvyrstr: bad god".
int32_t getvyrstr(int32_t knr);
// The path 0..7 of the commander's highest level (first on ties, 0 none).
int32_t bestpath(int32_t cnr);
