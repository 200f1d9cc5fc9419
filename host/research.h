// The research phase: the research points of each nation's researchers turn
// into levels of the seven schools, each level teaching its spells. The
// phase host_research is declared in host/phases.h.
#pragma once

#include <cstdint>

// Schools a nation researches (schoolname rows 0..6).
constexpr int32_t researchedschools = 7;
// A school at this level or above gains no more points.
constexpr int32_t researchtop = 9;

// The points school level level needs to reach the next one, after the
// game's research difficulty.
int32_t nextlevelcost(int32_t level);
