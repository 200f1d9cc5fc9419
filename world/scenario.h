// The scenario pass over a map file: the keyword commands that set up
// provinces, commanders, gods, nations and the victory condition of a new
// world after the random set-up, so that a scenario overrides it.
//
// Commands act at once in file order. "land" and "setland" choose the
// current province; "commander" and "god" make the current commander (the
// gang of core/create.h), which the pass does not reset first. Numbers
// outside their ranges or tables and unknown names make a line do nothing.
#pragma once

#include <cstdint>

// The pass's modes: every command, or every command but "god".
constexpr int scen_all = 0, scen_keepgods = 2;

// Runs the scenario pass over a map file's zero-ended text; mode scen_keepgods
// skips the "god" lines. Afterwards every god's path levels are copied into
// its kingdom. Returns 1 when the text has a "vyr2title" line, else 0.
// Fatal "#god: this nation is not in play", "bad god cnr", "bad god unr",
// "Duzovodoz version is too old" (after its message box), and name2spell's
// stop for an unknown "startspell".
int readscenario(const char* mapfile, int mode);

// The highest map version a scenario may ask for with "vyrversion".
constexpr int32_t scenarioversion = 214;
