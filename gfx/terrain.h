// The battlefield terrain on screen: the colour rules (height, slope,
// noise, the hills' shadow), temporary colour marks, drawing in 8 x 8
// patches by level of detail, the square grid, picking, the ground tile and
// the terrain editor's tools. The grid itself is battle/terrain.
#pragma once

#include <cstdint>
#include <cstdio>

#include "battle/terrain.h"

// Quality distances (the graphics quality settings change them).
extern float viewdist, terrlod0, terrlod1, terrlod2;
// The sun's side along z: +1 or -1 (the battle map's light sign).
extern float sunside;
extern uint32_t tiletex;  // the ground tile, 0 none

// Ground kinds of getterrcol.
constexpr int32_t tk_plain = 1, tk_waste = 2, tk_sea = 3, tk_water = 4;
constexpr int32_t maxterrmarks = 1000;
constexpr int32_t patchside = 8;

// Colour and shadow of one grid point (draws crndf).
void getterrcol(int32_t kind, float m, int32_t x, int32_t z, int32_t* r, int32_t* g, int32_t* b, float* shadow);
// 1 when the terrain hides the sun from height h at (x, z).
int32_t sunblocked(int32_t x, float h, int32_t z);
// Mean absolute height step to the existing four neighbours.
float terrslope(int32_t x, int32_t z);
// Stores half the given colour (lit drawing doubles it); nothing outside.
void setterrcol(int32_t x, int32_t z, int32_t r, int32_t g, int32_t b);
void colourterrain(float m);
int32_t loadterrcol(const char* path);
void paintcell(int32_t x, int32_t z, float r, float g, float b);
void markterr(int32_t x, int32_t z, float r, float g, float b);
void undoterrmarks();
// Forgets every mark (their colours stay).
void clearterrainmarks();
extern int32_t hterrmark;

// Positions, normals and texture coordinates of the whole grid.
void buildterrarrays();
void terrvertsall();
int32_t LoadMap(const char* path);
int32_t SaveMap(const char* path);
void planenormal(const float* a, const float* b, float* x, float* y, float* z);
int32_t sh(const char* path, float maximum);
int32_t lhf(const char* path, float maximum);

// Index strips of one patch at a level (0..3): the strips' count, each of
// the given length; 0 when the patch lies outside the drawable grid.
int32_t patchstrips(int32_t x, int32_t z, int32_t level, uint32_t* idx, int32_t* striplen);
void drawterrain(float cx, float ch, float cz, int32_t x0, int32_t z0, int32_t x1, int32_t z1);
void drawpatch(int32_t x, int32_t z, int32_t level);
void drawterrainquads(int32_t x0, int32_t z0, int32_t x1, int32_t z1);
void drawgrid(int32_t x0, int32_t z0, int32_t nx, int32_t nz, int32_t step, float offset);
// The grid point under the pointer (virtual 800 x 600): 1, or 0 with -1, -1.
int32_t pickterr(float cx, float cz, float px, float py, int32_t* ox, int32_t* oz);
void loadtiletex(const char* datapath, int trilinear);
void freetiletex();
// Patches drawn by the last drawterrain (for tests and the benchmark).
extern long terrpatches;
