// Upkeep and desertion, the units' terrain and natural forms, drowning out
// of their element, fort holders taking their provinces back, and the tidy
// end of a turn. host_upkeep, host_fortholders and host_aftermath, the
// phases, are declared in host/phases.h.
#pragma once

#include <cstdint>

// The gold upkeep of knr's living units: each type's gold cost (half for a
// holy type; nothing for a prophet, a god or a mercenary), the sum / 15.
// Fatal "calcupkeep: bad knr".
int32_t calcupkeep(int32_t knr);
// Every living unit on the map takes its terrain form (ability 245 on land,
// 246 at sea), keeping the hit points it had lost.
void terrainshapes();
// Units that cannot live where they stand die: armies that may not stand
// there lose their squads first; squads are mended afterwards.
void drownings();
// Plain units whose ability 193 form has fewer base hit points change back.
void revertforms();
