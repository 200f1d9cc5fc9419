// Units that keep out of their land's battles.
#pragma once

#include <cstdint>

// 1 for a commander on a sneaking, uprising, preaching-abroad, assassination
// or seduction order, and for a stealthy unit of a squad whose leader is on
// one; else 0.
int32_t noncombatant(int32_t unr);
