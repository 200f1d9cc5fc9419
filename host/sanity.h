// The world's consistency check, run by the host between its phases.
#pragma once

#include <cstdint>

// The level the host runs the check with after its last phase: every check.
constexpr int32_t bugcheck_all = 100;

// The consistency check: the five guard words and every playing kingdom's
// god; with level > 0 also every unit's commander link, and every living
// unit's owner and type; a warning for a mercenary band without a name.
// Inconsistencies are fatal, in the rules' own wording. The one repair: a
// living unit with a negative owner is killed while the debug level is 0
// (fatal above).
void host_bugcheck(int32_t level);

// 1: the host runs worldcheck after its order intake and after every
// phase. Off in the game; the test tools and the soak turn it on.
extern int32_t worldchecks;

// The world check between host phases: the guard words and gods as
// host_bugcheck checks them (repairing nothing), then the counters below their tables' capacity, every commander's unit
// pointing back, no unit led twice or in two commanders' squads, every
// living unit in a land (or a marker), owned, and in its squad's leader's
// land and nation, and no dead unit left in a squad. Fatal "worldcheck
// after PHASE: WHAT" naming the phase just run (after null: "world").
void worldcheck(const char* after = nullptr);
