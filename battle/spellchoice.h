// The computer's battle spell choice: every spell of the book and of the
// commander's items is scored, the best is cast with the gems it is worth.
#pragma once

#include <cstdint>

// Chooses and casts one spell; favspell (0 none) is the script's spell and
// wins whenever it scores. The spell cast, -9 nothing to cast, -10 refused
// by castspell. Fatal "com_castspl: bad cnr".
int32_t com_castspl(int32_t cnr, int32_t favspell, int32_t sound, int32_t round, int32_t mayusegems);
// The score of casting spellnr now (isitem 1: an item's spell) and its target
// in *x, *y; 1 or more worth casting, 0 worthless, or -1..-6 refused.
// Fatal "evalspell: bad cnr", "evalspell: bad unr", "evalspell: bad monster".
int32_t evalspell(int32_t cnr, int32_t spellnr, int32_t isitem, int32_t round, int32_t mayusegems,
                  int32_t* x, int32_t* y);
// The n-th (from 0) spell the commander's items grant, 0 none.
// Fatal "gispl: bad cnr".
int32_t gispl(int32_t cnr, int32_t n);
