// The generated artwork: every sprite file, the font and the TGA images
// the display reads at start-up, made as bytes in their real formats.
#pragma once

#include <cstdint>
#include <vector>

#include "art/trs.h"

// Sprites in each sprite file as generated (the army files cover their
// whole numbering range).
int artspritecount(int file);

// The sprites of sprite file 0..21.
std::vector<trssprite> makesprites(int file);

// The font's 103 glyphs, 64 x 64 each, white ink whose brightness is its
// alpha.
std::vector<trssprite> makefontsprites();

// The files the generator writes: names and contents.
int nartfiles();
const char* artfilename(int i);
std::vector<uint8_t> makeartfile(int i);

// Text painted with the font's patterns into an RGB565 sprite (title art).
trssprite textsprite(const char* text, int width, int height, int r, int g, int b);
