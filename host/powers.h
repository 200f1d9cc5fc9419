// Commanders' per-turn powers: the abilities of carried items and of the
// commanders' own types, the standing orders of comstuff and the Eater of
// the Dead. The phases host_magicitems, comstuff and host_deadeater are
// declared in host/phases.h.
#pragma once

#include <cstdint>

// Casts ritual spell spellnr by commander cnr on target (-1 its own land).
// Returns 1 when cast.
int32_t castlabspell(int32_t cnr, int32_t spellnr, int32_t target);
