// Battlefield scenery: the objects of the battle table (battle/terrain's
// statobj: v[0..2] position, v[3] yaw in degrees, v[4] brightness, v[5]
// scale; `first` -1 for a model of the store, else a sprite file; `type`
// the model or sprite number), filed in a 32 x 32 grid of three distance
// layers, scattered over the terrain for a shown battle, drawn by distance,
// and the shade trees cast on the ground.
#pragma once

#include <cstdint>

#include "battle/terrain.h"

constexpr int32_t scencells = 32;      // grid cells per axis
constexpr int32_t scencellside = 32;   // terrain units per cell
constexpr int32_t scenlayers = 3;
constexpr int32_t scencelllen = 100;   // objects per cell and layer
constexpr uint16_t scenend = 65535;
constexpr int32_t so_x = 0, so_y = 1, so_z = 2, so_yaw = 3, so_bright = 4, so_scale = 5;
// Terrain mask bits of the battle's land.
constexpr int32_t land_sea = 0x4, land_waste = 0x40, land_forest = 0x80;
constexpr int32_t spr_scenery = 14;    // the sprite file of bushes, stones and sea plants

// Quality distances of the three layers (far, middle, near).
extern float scendist1, scendist2, scendist3;

// No objects, an empty grid.
void clearscenery();
// Files the battle table afresh (after a battle map was read into it).
void regridscenery();
// Loads a battle map for display: the map, its objects filed in the
// scenery grid and the sun on the map's light side.
void showbattlemap(const char* name);
// Appends an object and files it: 1, or 0 when the table or its list is full.
int32_t addstatobj(int32_t file, int32_t number, float x, float y, float z, float yaw, float scale, float bright);
int32_t gridstatobj(int32_t k);
// Forests, bushes or sea plants, and stones, drawn with rnd.
void createscenery(float ox, float oz, float w, float h, int32_t cold, int32_t death, int32_t mask);
void createforest(int32_t cx, int32_t cz, int32_t r0, int32_t count, int32_t check, int32_t cold, int32_t death,
                  int32_t mask);
int32_t treeok(float x, float z);
void drawscenery(float cx, float ch, float cz, int32_t x0, int32_t z0, int32_t x1, int32_t z1);
void drawstatcell(int32_t cx, int32_t cz, int32_t layer);
// 0..0.5: how much the trees shade the point from the sun.
float statobjshade(float x, float y, float z);
float cellshade(float x, float y, float z, int32_t cx, int32_t cz, int32_t layer);
// The grid layer and the list of a cell (for tests).
int32_t scenlayer(int32_t k);
const uint16_t* scencell(int32_t cx, int32_t cz, int32_t layer);
// Objects drawn by the last drawscenery.
extern long scendrawn;
