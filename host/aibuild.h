// The computer player's building, magic and religion passes (declared with
// the pass list in host/ai.h) and the helpers they share.
#pragma once

#include <cstdint>

#include "core/capacity.h"
#include "core/paths.h"
#include "core/records.h"

// Gold of a lab and a temple for nation knr (what rho refunds).
int32_t ai_labcost(int32_t knr);
int32_t ai_templecost(int32_t knr);
// Living commanders of any owner in land lnr whose order code is order.
int32_t nbrlandorder(int32_t lnr, int32_t order);
// knr's caster other than except in a land it holds with a lab, not feeble
// minded, with the highest level in path p (the first of equals); -1 none.
int32_t ai_bestcaster(int32_t knr, int32_t p, int32_t except);
// Puts a commander on a new fort in a safe land of the nation. Not in the
// pass list.
void ai_buildfort(int32_t knr);

// ---- cheap forms of the path tests ---------------------------------------------
// A level above 0 needs a stored level in the path, so these answer the
// commanders without one before the full tests (boosts, items, scales).
inline bool ai_storedpath(int32_t cnr, int32_t first, int32_t last) {
  for (int32_t p = first; p <= last; p++)
    if (com[cnr].paths[p] > 0) return true;
  return false;
}
// getpathlevel of a single path 0..9.
inline int32_t ai_pathlevel(int32_t cnr, int32_t p) { return ai_storedpath(cnr, p, p) ? getpathlevel(cnr, p) : 0; }
inline bool ai_ismage(int32_t cnr) { return ai_storedpath(cnr, path_fire, path_blood) && ismage(cnr); }
inline bool ai_iscaster(int32_t cnr) { return ai_storedpath(cnr, path_fire, path_unholy) && iscaster(cnr); }
inline bool ai_ispriest(int32_t cnr) { return ai_storedpath(cnr, path_holy, path_holy) && ispriest(cnr); }
inline bool ai_isunholy(int32_t cnr) { return ai_storedpath(cnr, path_unholy, path_unholy) && isunholy(cnr); }
