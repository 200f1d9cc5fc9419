// The computer player's building, magic and religion passes (declared with
// the pass list in host/ai.h) and the helpers they share.
#pragma once

#include <cstdint>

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
