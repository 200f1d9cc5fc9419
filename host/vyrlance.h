// The spread of the gods' Vyrlance and the provinces' scales: host_sd walks
// one attempt of a god's Vyrlance from a land; the phases h_sd (sacrifices,
// gods, capitals, prophets, temples, victory points, inquisitors) and
// host_scales (seasons, Vyrlance, global enchantments, neighbouring sites)
// are declared in host/phases.h.
#pragma once

#include <cstdint>

// Kingdom whose god, capital, prophet and temples spread no Vyrlance.
constexpr int32_t novyrspreadknr = 14;
// Nation and site features the spread and the scales read.
constexpr int32_t feat_inquisition = 41, feat_vyrpush = 42;
constexpr int32_t feat_sitecold = 46, feat_siteheat = 47, feat_siteturmoil = 48;
constexpr int32_t feat_sitesloth = 49, feat_sitedeath = 50;
// Abilities: blood slaves sacrificed per turn, Vyrlance spread of a unit.
constexpr int32_t ab_sacrifice = 216, ab_vyrspread = 156;
// Global enchantments that move the scales (Fata Morgana, 53, calms the
// caster's lands).
constexpr int32_t ench_secondsun = 41, ench_mirethorn = 44;

// The walk's bounds: steps of one attempt, draws for one neighbour.
constexpr int32_t sdsteps = 1500, sdnbrdraws = 1000;

// One spread attempt of kingdom knr's Vyrlance from land lnr, made with
// chance percent: it walks from land to random neighbour until it raises
// a land of its own (or no one's) below the god's strength by 1, or pushes
// a foreign Vyrlance back by 1, at most 1500 steps. Nothing outside lands
// 1..highestland, nor for a kingdom without a god. Draws rnd(100) whatever
// the chance.
void host_sd(int32_t knr, int32_t lnr, int32_t chance);

// The Vyrlance strength of the kingdom's god commander, 0 without one.
int32_t godvyrstr(int32_t knr);
