// Scores, the hall of fame, victory and elimination. The phases
// host_winners, hl, host_scorelist, host_finalscores and host_becomehero are
// declared in host/phases.h.
#pragma once

#include <cstdint>

// The hall-of-fame score: (4 x deaths survived + kills) x 2 + experience;
// -1 for a commander outside 0..highestcom or without a unit.
int32_t comscore(int32_t cnr);
// Nation knr out of the game: controller -2 (human) or -1, its lands,
// forts and Vyrlance given up, its units killed.
void eliminate(int32_t knr);
// Every living unit of knr killed.
void killallunits(int32_t knr);
// A hero ability drawn for commander cnr, at hero level 100; returns it.
int32_t randheroab(int32_t cnr);
// The n-th (from 0) nation 0..16 in play other than knr, -1 when fewer.
int32_t nthothernation(int32_t knr, int32_t n);
