// The mercenary phase: the auction of the five bands when their contracts
// end, bands going back to the pool or breaking up, and new bands for hire.
// The phase hostm is declared in host/phases.h.
#pragma once

#include <cstdint>

// Where a band for hire waits, and the side it stands with.
constexpr int32_t mercpool = 499;
// Months a bought band serves.
constexpr int32_t mercmonths = 3;
// Pangaea, whose bids count for less.
constexpr int32_t knr_pangaea = 10;

// The kingdoms 0..16 played by a human or the computer.
int32_t nbrplayers();
// Band m's end: every bid on it goes back to its kingdom and the slot is
// empty. Fatal "dissolvemerc: bad m".
void dissolvemerc(int32_t m);
// What kingdom c's bid on band m is worth in the auction: doubled for the
// present owner, scaled by the favoured kingdom's percent and Pangaea's
// 125; -1 when the land named with it is not c's. Fatal "bidvalue: bad m",
// "bidvalue: bad c".
int32_t bidvalue(int32_t m, int32_t c);
