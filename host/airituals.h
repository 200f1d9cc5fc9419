// The computer player's ritual choice: which ritual each mage in a lab casts
// this turn, with how many gems and at which province. The pass itself,
// ai_rituals, is declared with the others in host/ai.h.
#pragma once

#include <cstdint>

// The value of ritual splnr cast by commander cnr now (0: not worth it) with
// the order's gems and target; extra is always 0. All three are set to 0
// first. Fatal "evallabspell: bad cnr", "evallabspell: bad spellnr".
int32_t evallabspell(int32_t cnr, int32_t splnr, int32_t& gems, int32_t& target, int32_t& extra);

// A random land whose fort holder is hostile to knr and whose owner is a
// nation 0..16, drawn with one rnd over their count in land order; 0 none.
// Fatal "ai_randenemyland: bad knr".
int32_t ai_randenemyland(int32_t knr);

// While one lives (the ritual pass of one computer turn) the lands
// ai_randenemyland draws from are listed once per nation and kept; outside
// any, every call lists them afresh.
struct enemylandscope {
  enemylandscope();
  ~enemylandscope();
  enemylandscope(const enemylandscope&) = delete;
  enemylandscope& operator=(const enemylandscope&) = delete;
};
// Stances changed (a war was declared): the next draw lists the lands again.
void ai_enemylandschanged();
