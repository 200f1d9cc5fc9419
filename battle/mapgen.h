// The battle maps of the game, made by code: each map's terrain heights and
// colours, its scenery, its obstacles and, where a fort's walls stand, its
// tower cells. The data build writes them into the data directory; tests
// write them into a scratch directory.
#pragma once

#include <cstdint>

constexpr int32_t nbattlemaps = 16;
// The file names, ".v3m" included, by map number.
extern const char* const battlemapfiles[nbattlemaps];
constexpr int32_t map_sea = 0, map_kelpfort = 1, map_kelpcit = 2, map_maus = 3, map_watchtow = 4;
constexpr int32_t map_wiztower = 5, map_hillfort = 6, map_fortcity = 7, map_citadel = 8, map_darkcit = 9;
constexpr int32_t map_castle = 10, map_arena = 11, map_mount = 12, map_crater = 13, map_swamp = 14;
constexpr int32_t map_plains = 15;
// The title backdrop: a camp at night in a forest clearing (no battle is
// fought there).
constexpr int32_t map_campfire = 16;
// Every map file the data directory holds: the battle maps and the backdrop.
constexpr int32_t nmapfiles = nbattlemaps + 1;
// The file name of map n (0..nmapfiles - 1), null outside.
const char* mapfilename(int32_t n);
constexpr int32_t campfirew = 256, campfired = 384, campfirex = 204, campfirez = 284;

// Terrain size and battlefield centre of every generated map; a field of up
// to 80 x 198 squares fits around the centre.
constexpr int32_t genmapw = 128, genmapd = 256, genmapcx = 64, genmapcz = 128;

// Writes one map ("%s/%s", dir, file name) from its index (the backdrop
// included): 1, or 0 when the
// file cannot be written.
int32_t writebattlemap(const char* dir, int32_t n);
// Writes every map; the number written.
int32_t writebattlemaps(const char* dir);
