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

// host_bugcheck(bugcheck_all): the world check that debug and test builds
// run between host phases.
void worldcheck();
