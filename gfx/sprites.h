// The sprite cache: up to ten sprite files in memory under a byte budget,
// textures made on demand (three keyed variants per sprite), mod
// replacements by TGA file, and sprite drawing.
#pragma once

#include <cstdint>

#include <GL/gl.h>

#include "art/trs.h"
#include "mods/replsprites.h"

constexpr int trsslots = 10;
constexpr int32_t trsbudget = 1000000;
constexpr int sprvariants = 3;

// Empties the cache and every variant; dir is the data directory.
void initsprites(const char* dir);
// The slot holding sprite file `file`, loading it (and dropping others to
// keep the budget) when it is not cached.
int loadtrs(int file);
// The cached bytes of a file and their length, or null when not cached.
const uint8_t* trsbuffer(int file, int32_t* len);
// The file in a slot (-1 empty) and the bytes cached in all slots.
int trsslotfile(int slot);
int32_t trscachedbytes();

// The variant 0..2 holding a texture of (file, sprite) for the key, made
// when missing; -1 for a sprite number past the tables ("bad spritenbr").
int FSA(int file, int sprite, int key, int repeat);
int fetchspr(int file, int sprite, int key);
// The texture of a variant (after FSA).
GLuint sprtexture(int file, int sprite, int variant);
// Pixel size of variant 0, halved for double resolution; spritewidth of an
// unfetched sprite is fatal ("spritewidth: unfetched spr"), spriteheight
// then gives -1.
int spritewidth(int file, int sprite);
int spriteheight(int file, int sprite);

// 2D quads on the virtual 800 x 600 screen, an upright 3D quad, a rotated
// 2D quad. A bad file or sprite number logs and draws nothing.
void drawspr(int file, int sprite, int key, float x, float y, float w, float h);
void drawsprpart(int file, int sprite, int key, float x, float y, float w, float h, float u, float v);
void drawsprquad(int file, int sprite, int key, float x, float y, float z, float w, float h);
void drawsprrot(int file, int sprite, int key, float x, float y, float w, float h, float angle);

// The replacements (RS, clearRS) are the mod library's table; the program's
// top hands flushsprites to it as the services' replacedsprites.
// Deletes every variant texture.
void flushsprites();

// The raw pixel of an unpacked sprite of a cached file, -1 when refused.
int GetSpritePix(int file, int sprite, int x, int y);
// Writes the sprite centred on a width x height canvas as a 32-bit TGA: 1,
// or -1.
int sprtotga(const uint8_t* f, int32_t len, int sprite, const char* path, int width, int height);
