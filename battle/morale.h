// The start of every side's turn: action points, fatigue and morale, auras
// and lasting effects, breaking free, tower fire and item spells, battle-wide
// enchantments, break tests, leadership and the army rout; the morale-loss
// routines that damage and fear use.
#pragma once

#include <cstdint>

// setup 1 for the set-up turns, closing 1 for the aftermath's closing turns.
void newround(int32_t side, int32_t setup, int32_t closing);
// Adds to the unit's morale loss by how far its morale falls short of
// threat. Fatal "moraleloss: bad vic". 0.
int32_t moraleloss(int32_t unr, int32_t threat);
// The same for a squad's living units, in smaller steps. 1.
int32_t squadmoraleloss(int32_t snr, int32_t threat);
// 1 when the side has a commander in the battle land, neither routing nor
// retreating, with undead (magic) leadership.
int32_t hasundeadleader(int32_t side);
int32_t hasmagicleader(int32_t side);
// The lasting effects of one turn on one unit.
void unitroundfx(int32_t unr, int32_t closing);
// The phantasms of Mists of Deception and Fata Morgana.
constexpr int32_t mon_phantasmalwarrior = 297, mon_phantasmalwolf = 298;
constexpr int32_t mon_phantasmalbeast = 695, mon_phantasmalknight = 696;
// A monster type for Mists of Deception.
int32_t phantasmtype();
