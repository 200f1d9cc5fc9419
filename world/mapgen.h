// The world-map generator: a map image with one white centre per province
// and red borders between them, and its keyword file.
#pragma once

#include <cstdint>

constexpr int32_t mapgenmax = 498;
constexpr int32_t mapgencell = 32;          // pixels per side of one centre's cell
constexpr int32_t mapgenlandstarts = 15, mapgenseastarts = 2;
constexpr int32_t mapgenstartgap = 3;       // fewest steps between two starts

// Writes dir/name.tga and dir/name.map (each for keeps) for nprov provinces
// (1..498) from the seed. Uses the province records and rnd as its work
// space. 1, or 0 with maperror set (nothing is then written).
int32_t mapgen(int32_t nprov, int32_t seed, const char* dir, const char* name);

// The same world built in memory: the province records (positions,
// neighbours, terrain), the image as RGB rows top row first (myfree), its
// size and the start list. 1, or 0 for nprov outside 1..498.
int32_t mapgenbuild(int32_t nprov, int32_t seed, uint8_t** rgb, int32_t* w, int32_t* h, int32_t* starts,
                    int32_t* nstarts);
