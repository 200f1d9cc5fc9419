// Proclamations that announce a new global enchantment to every nation.
#include "host/proclamations.h"

// Each text continues the heading of the message; an exhortation starts its
// own paragraph after the text. The rows are data/proclamations.txt, which
// tablegen writes into proclamations_gen.inc.
#include "proclamations_gen.inc"

static_assert(gen_nproclamations == nproclamations, "data/proclamations.txt: proclamations");

const proclamation_t* findproclamation(int32_t n) {
  for (const proclamation_t& p : proclamations)
    if (p.ench == n) return &p;
  return nullptr;
}
