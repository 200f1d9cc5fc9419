// The model store and its file: triangle models (qmod) and their textures
// (qtex) in two fixed tables, and the q3f reader and writer. Pure data: the
// GL fields are plain numbers that only the display fills in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t maxqmods = 2500;
constexpr int32_t maxqtex = 2000;
constexpr int32_t q3fversion = 1030;       // written; 1031 and above refused
constexpr int32_t q3fcheck = 123876;       // check word after models and at the end
constexpr int32_t q3fmaxtexside = 4096;    // largest texture side a file may hold
constexpr uint32_t qf_doublesided = 2;     // drawn blended and unlit
constexpr uint32_t qf_fromsprites = 4;     // built from sprite pictures

struct qmod_t {
  char name[28];
  uint32_t flags;
  int32_t ntri;       // triangles; 0 after deletion, -1 a free slot for newqmod
  int32_t layer;      // scenery layer value
  float* pos;         // [ntri][3][3] corner positions
  float* norm;        // [ntri][3][3] corner normals
  int32_t* tex;       // [ntri] qtex index, -1 none
  float* uv;          // [ntri][3][2] texture coordinates
  int32_t nused;      // used textures, -1 until optimised
  uint32_t* cls;      // [nused] state class
  uint32_t* gltex;    // [nused] GL texture
  uint32_t* lists;    // [nused] display list
  uint32_t flattex;   // flat picture: GL texture (0 none) and its list
  uint32_t flatlist;
};

struct qtex_t {
  int32_t w, h;        // w 0: an empty slot
  float amb[4], dif[4], spec[4], shine;
  uint8_t alpha;
  uint8_t* pix;        // w x h RGBA, first row at the bottom
  uint32_t gltex;      // 0 until created
};

extern qmod_t qmod[maxqmods];
extern qtex_t qtex[maxqtex];
extern int32_t highestqmod, highestqtex;  // -1 none

// Reads a q3f file into the store, after what it holds. 1, or 0 with a log
// line (nothing of the file is kept). A version of 1031 or more is fatal
// "Quorvel file is too new\n".
int32_t readq3f(const char* path);
// Writes the whole store as a q3f file: 1, or 0 when it cannot be created.
int32_t saveq3f(const char* path);
// The same on memory (tests, the generator, the fuzz target).
int32_t readq3fmem(const uint8_t* data, size_t n);
std::vector<uint8_t> q3fbytes();

// A cleared model slot, or -1 when the store is full.
int32_t newqmod();
// Frees a model's triangle arrays (count 0, name cleared); the GL side is
// the display's (delmod). Lowers highestqmod past empty models.
void freeqmoddata(int32_t m);
// Empties the whole store without touching GL (the display deletes its
// objects first).
void clearqstore();
// Allocates a model's four triangle arrays for n triangles.
void allocqmod(int32_t m, int32_t n);
// Copies model src into dst (arrays duplicated, nothing optimised); the
// destination must be freed by the caller first.
void copyqmoddata(int32_t src, int32_t dst);
// Number of distinct textures a model's triangles use, and whether it uses t.
int32_t counttex(int32_t m);
int32_t usestex(int32_t m, int32_t t);
// Model size: 2 x largest |x|, largest y (not below 0), 2 x largest |z|.
void qmodsize(int32_t m, float* w, float* h, float* d);
// Corner positions times a factor.
void scaleqmod(int32_t m, float f);
void scaleallqmods(float f);
