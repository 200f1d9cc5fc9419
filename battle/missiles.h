// Missile fire: a unit's missile weapons, the scatter of a shot and the
// castle towers that fire for the defender.
#pragma once

#include <cstdint>

// Landing square left by hitwhere.
extern int32_t hitx, hity;

// Castle towers: x, y, weapon, shots; highesttower -1 none (the battle
// set-up resets it).
constexpr int32_t maxtowers = 10;
struct tower_t {
  int16_t x, y, weapon, shots;
};
extern tower_t tower[maxtowers];
extern int32_t highesttower;

// Fires the unit's missile weapons at square (x, y): -2 when no weapon
// fired, else the sum of the shots (0 when a weapon only reloaded or was
// stopped by a storm). Fatal "shoot: bad unr", "shoot: bad lnr".
int32_t shoot(int32_t unr, int32_t x, int32_t y);
// One shot of weapon w at (x, y); 1. Fatal "s.sq.: bad w", "s.sq.: shooting
// with zero range weapon", "s.sq.: bad unr".
int32_t shootsq(int32_t unr, int32_t w, int32_t x, int32_t y);
// Scatters a shot from (x0, y0) aimed at (tx, ty) into hitx, hity; a random
// unit standing there, or -1. Fatal "hitwhere: bad x,y", "hitwhere: bad
// destx,desty", "hitwhere: bad vic".
int32_t hitwhere(int32_t prec, int32_t x0, int32_t y0, int32_t tx, int32_t ty, int32_t range);
// Sum of n steps of rnd (3) - 1; 0 for n below 1.
int32_t scatter(int32_t n);
// The flaming-arrow form of missile weapon w (w itself when it has none).
int32_t flamingweapon(int32_t w);

// Empties the tower table; the number of towers registered.
void cleartowers();
int32_t nbroftowers();
// Every registered tower fires its shots for the defender.
void towerfire();
// Registers a tower: its index, or -1 when ten are registered.
int32_t addtower(int32_t x, int32_t y, int32_t weapon, int32_t shots);
// The tower (or two) of a castle square for the defending nation.
// Fatal "npt: nad sd".
void npt(int32_t x, int32_t y, int32_t nation, int32_t base);
