// Supply and starvation: in every land the supplies of the owner and of the
// fort holder against what their troops eat, and the siege turn counters.
// The phase host_starve is declared in host/phases.h.
#pragma once

#include <cstdint>

// The most a siege turn counter reaches.
constexpr int32_t maxsiegeturns = 99;

// The supplies knr's living units in the land eat, less their supply
// ability: supplyusage of core/province, walked over the economy phases'
// land index while it is on.
int32_t landusage(int32_t lnr, int32_t knr);
