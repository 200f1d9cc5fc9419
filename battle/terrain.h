// The battlefield terrain (heights and colours of a height field) and the
// scenery objects standing on it. Battles read both from a battle map even
// without display: the map's battle section follows the terrain block and
// its size comes from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

constexpr int32_t maxterrain = 1024;  // grid points per axis
// Bytes per grid point of the vertex arrays' block: position, texture
// coordinates, normal and colour.
constexpr size_t terrpointbytes = 36;

extern int32_t terrw, terrd;  // grid points along x and z, 0 = no terrain
// Heights indexed [x][z]; only x < terrw, z < terrd hold data.
extern float terrheights[maxterrain][maxterrain];
// Per grid point (index z * terrw + x): positions, texture coordinates,
// normals and RGBA colours, in one guarded block.
extern float* terrpos;
extern float* terrtc;
extern float* terrnorm;
extern uint8_t* terrcol;

// Empties the terrain; 1.
int32_t initterrain();
// Reads a terrain block at the file's position and rebuilds the arrays.
// A width or depth outside 2..1024 is refused ("readterrain: bad size %d x
// %d\n", no terrain); fatal "readterrain: short file" when the block ends
// early.
void readterrain(FILE* f);
// The terrain as readterrain left it: the size, the heights and the vertex
// arrays' block (positions, texture coordinates, normals, colours).
struct terrainsnapshot {
  int32_t w = 0, d = 0;
  std::vector<float> heights;  // column by column, w * d
  std::vector<uint8_t> block;  // w * d * 36 bytes
};
// The current terrain copied into s.
void saveterrain(terrainsnapshot* s);
// The terrain set as readterrain set it when s was saved: the size, the
// heights within it and new vertex arrays with the saved contents.
void restoreterrain(const terrainsnapshot& s);
// Writes the terrain block of the current terrain.
void writeterrain(FILE* f);
// Lowest and highest height; 99999 and -99999 for an empty terrain.
void terrminmax(float* low, float* high);
// The interpolated ground height at (x, z).
float terrheight(float x, float z);
// (Re)allocates the four per-point arrays. Fatal "LHF: out of memory".
// Raises terrwidest and terrdeepest to the size.
void LHF();
// The largest size laid out by LHF since a battle map load last took them
// in (every setter of the size lays it out): the cell flags are set only
// within the terrain's size.
extern int32_t terrwidest, terrdeepest;
void freeterrarrays();
// Texture coordinates, positions and normals of a region.
void terruv();
void terrverts(int32_t x0, int32_t z0, int32_t w, int32_t d);

// ---- scenery objects -------------------------------------------------------
constexpr int32_t maxstatobjs = 10000;

struct statobj_t {
  float v[6];     // x, y, z and three more values
  int16_t first;  // -1 when read from a battle map
  int16_t type;   // object type
};

extern statobj_t statobj[maxstatobjs];
extern int32_t highststatobj;  // -1 none

// No scenery (the grid rebuilt).
void clearstatobjs();
// Rebuilds the objects' lookup grid (cells of 8 x 8 terrain units).
void regridstatobjs();
// The first object of the grid cell holding (x, z) and its chain: the next
// object of the same cell, -1 at the end.
constexpr int32_t statgridcell = 8;
int32_t firststatobj(float x, float z);
int32_t nextstatobj(int32_t k);
