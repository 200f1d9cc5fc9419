// The map image and province discovery: the held image, the provinces its
// white pixels make, the neighbours its red borders allow, the reset of the
// province records for a new world, and distances in neighbour steps.
//
// Image rows are held bottom row first; province y counts from the bottom.
#pragma once

#include <cstdint>

extern uint8_t* bigmap;        // RGBA, bigmapw x bigmaph, bottom row first; null none
extern int32_t bigmapw, bigmaph;
extern char bigmapname[500];   // the held image's name as asked for
extern float defaultmapzoom;   // the map view's starting zoom
extern float mapscale;         // the map view's zoom, set by each load
extern int32_t distlimit;      // depth limit of the distance search

constexpr int32_t maxmapside = 20000;
constexpr int32_t landdistmax = 6;   // landdist's reach in steps
constexpr int32_t nodist = 999;      // beyond the reach

// Decodes a TGA file's bytes into a new RGBA block (myfree), bottom row
// first. The block, or null with maperror set.
uint8_t* decodemapimage(const uint8_t* file, int32_t len, int32_t* w, int32_t* h);

// Loads the named image of the maps directory unless it is already held.
// 1 loaded, 0 already held, -1 refused (maperror says why; nothing held).
int32_t LoadBigMap(const char* name);
// Frees the held image.
void FreeBigMap();
// Holds an image already in memory (taken over, freed by the next load),
// as if loaded under the name.
void holdbigmap(uint8_t* rgba, int32_t w, int32_t h, const char* name);

// Resets the province records for a new world: the core reset, then
// Vyrlance owner -1, corpses -1 and population 65535.
void resetmaplands();

// Loads the image and makes its pure white pixels provinces 1.. in scanning
// order (bottom row first). The count, or -1 refused (also for more than
// 498 centres).
int32_t FindCapitals(const char* name);
// The provinces of the held image (FindCapitals without the load).
int32_t findcentres();
// Finds all neighbour pairs of the held image.
void FindNbors();
// Finds the neighbours of province a within the squared distance threshold.
void FPN(int32_t a, float threshold);

// Squared pixel distance between two provinces; fatal "bad provdist".
double provdist(int32_t a, int32_t b);
// 1 when the pixel (clamped to the image) is distinctly red.
int32_t isborder(int32_t x, int32_t y);
// Borders crossed between two points: 0, 1, 2 (two or more), 99 too long.
int32_t probeline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t skip);

// One direction of a neighbour link; nothing outside 1..498 or when full.
void addnbor(int32_t a, int32_t b);
void removenbor(int32_t a, int32_t b);

// Fewest neighbour steps from a to b, 1..6, else 999.
int32_t landdist(int32_t a, int32_t b);
// Fewest steps from any other province with victory points to l, else 999.
int32_t vpdist(int32_t l);
