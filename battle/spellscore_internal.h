// What the spell score files share: the pass state, the caster's spell as
// every unit of a target scan sees it, and the score of one unit
// (unitscore.cpp).
#pragma once

#include <cstdint>

#include "core/tables.h"

// The depth of nested scoring passes (0 outside one) and the stamp of the
// outermost pass, raised at its start: the unit facts hold only for the
// pass that wrote them (spellscore.cpp).
extern int32_t scoringdepth;
extern uint32_t passstamp;
// Forgets every unit fact (when the stamp wraps).
void clearunitfacts();

// What one caster's spell brings to every unit it is weighed against: the
// same for all the units of one target scan.
struct spellctx {
  int32_t cnr, cu, round, lvl, above, e, owner;
  uint32_t fl;
  int64_t d;  // the damage before the unit's own terms
  const spell_t* sp;
};

// The caster's level, the effect and its damage for spellnr.
spellctx makespellctx(int32_t cnr, int32_t cu, int32_t spellnr, int32_t round);
// Value for the caster's side of the spell striking unit unr; 0 for a unit
// it cannot touch. Fatal "spellunitscore: bad vic".
int32_t unitscore(const spellctx& k, int32_t unr);
