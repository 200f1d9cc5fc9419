// Battle set-up: the per-battle state of every unit, the sides and their
// flags, the province's automatic defence, the battlefield's size and
// weather, the squads for loose units and blood slaves, placement, the
// set-up turns and the items' automatic spells; the temporary units made for
// one battle and their removal afterwards.
#pragma once

#include <cstdint>

// Kills a unit outside the battle's display: the unit killer of the battle
// and the host.
void battlekill(int32_t unr);

// Prepares a battle in land (0..499, else fatal "initbtl: bad lnr").
void initbtl(int32_t lnr, int32_t defender, int32_t attacker, int32_t castlemode,
             int32_t laststanddef, int32_t laststandatt);
// Squads, placement, set-up turns and item spells, after the battle map is
// loaded. Fatal "setupbtl: bad lnr".
void setupbtl(int32_t lnr, int32_t defender, int32_t attacker);

// Every unit's battle fields to their start.
void resetbattleunits();
// The province's own defenders for its owner. Fatal "autodefence: bad lnr".
void autodefence(int32_t lnr);
// The field's size, weather and emptied squares for the battle land.
void sizebattlefield(int32_t castlemode);
// Items' automatic spells: mode 0 at set-up, mode 1 every turn.
void itemautospells(int32_t side, int32_t mode);
// One battle squad for the side's loose units (fatal "cms failed").
void cms(int32_t side);
// The side's carried blood slaves take the field as guards (not at sea).
// Fatal "css: bad player" outside 0..25.
void css(int32_t side);
// n temporary units of type for the commander in a new squad of its own:
// the squad number, or -1.
int32_t nt2c(int32_t cnr, int32_t type, int32_t n);

// count temporary units in land and squad; the last unr, -1 none.
int32_t newtempunits(int32_t type, int32_t owner, int32_t count, int32_t lnr, int32_t squad);
// count units in land, each joining squad through its commander's army
// rules when it has one; the last unr, -1 none.
int32_t newunitstosquad(int32_t type, int32_t owner, int32_t count, int32_t lnr, int32_t squad);
// The type's level in exactly that path (0 none).
int32_t getmagicskill2(int32_t type, int32_t path);
// A summon on the battlefield near (x, y): unr or -1. squad -1 takes a new
// battle squad. Fatal "newtempunit: bad mnr".
int32_t newtempunit(int32_t type, int32_t x, int32_t y, int32_t owner, int32_t squad);
// A temporary commander on the battlefield: cnr or -1. Fatal "ntc: bad u".
int32_t ntc(int32_t type, int32_t x, int32_t y, int32_t owner);

// Blood slaves of the commander's owner within 8 squares of it; killslaves
// kills up to n of them and returns how many died.
int32_t nofslaves(int32_t cnr);
int32_t killslaves(int32_t cnr, int32_t n);

// Removes the temporary units of a land (and with arena set the arena's
// gladiators). Fatal "ratu: bad lnr".
void ratu(int32_t lnr, int32_t arena);
