// Battle maps: a terrain block followed by the battle section, which says
// where the battlefield lies on the terrain, the light side, the scenery
// objects and the cell flags (obstacles, castle towers, colour marks).
#pragma once

#include <cstdint>
#include <cstdio>

#include "battle/terrain.h"

constexpr int32_t battlemapmagic = 4488;
constexpr int32_t battlemapcheck = 1234;
// Cell flag bits: an obstacle square, a castle tower, and two marks for the
// terrain colouring of the view (the ground of kind 4, at least half light).
constexpr uint16_t cell_obstacle = 0x1, cell_tower = 0x2, cell_ground4 = 0x4, cell_bright = 0x10;

// Cell flags of the terrain, [x][z]; cells outside the terrain are 0.
extern uint16_t cellflags[maxterrain][maxterrain];
// Battlefield square (i, j) lies on terrain cell (mapoffx + i, mapoffz + j).
extern float mapoffx, mapoffz;
extern float lightsign;  // -1.0 or 1.0
// The terrain's lowest height and its highest plus 10, for the camera.
extern float terrlow, terrhigh;

// The flags of terrain cell (x, z); 0 outside the terrain.
uint16_t getcellflags(int32_t x, int32_t z);
// The flags under battlefield square (i, j).
uint16_t squareflags(int32_t i, int32_t j);

// Loads "%s/%s" (data directory, name): the terrain, then the battle
// section. Fatal "LoadBattleMap: can't open file".
void LoadBattleMap(const char* name);
// Loads keep the tables of up to maxcachedbattlemaps map files read whole
// (16 MB at most) and set them again on the next load of the same, unchanged
// file. The number of loads that read their file.
constexpr int32_t maxcachedbattlemaps = 6;
int32_t battlemapfilereads();
// Reads the battle section from an open file. Fatal "GEMD: bad file",
// "GEMD: bad check 1\n", "GEMD: bad check 2\n", "GEMD: too many objects".
void GEMD(FILE* f);
