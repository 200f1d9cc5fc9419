// In-memory image operations on RGBA and RGB565 pixels.
#pragma once

#include <cstdint>

// RGB565 pixels of sprite art: 0 is transparent, full magenta a shadow.
constexpr uint16_t px_clear = 0, px_shadow = 0xF81F;
// The alpha of a shadow pixel.
constexpr uint8_t shadowalpha = 128;

// Packs a colour as RGB565, never as the transparent or the shadow value.
uint16_t rgb565(int r, int g, int b);
// Unpacks an RGB565 pixel to RGBA: 0 transparent black, the shadow black at
// alpha 128, anything else opaque.
void rgba565(uint16_t p, uint8_t* rgba);

// Turns an RGBA image upside down.
void flip32(uint8_t* img, int width, int height);

// Halves an RGBA image into the start of the same buffer: each channel the
// rounded average of a 2 x 2 block, the last column and row clamped.
void halfsize32(uint8_t* img, int width, int height);

// The fill memory: the last neighbour averages of fillcolour (red, green,
// blue), 128 each at start.
extern int fillmemory[3];

// The average of one channel over the pixels of the 3 x 3 block around
// (x, y) that lie in the image and are not transparent; remembered, and the
// remembered value when there is no such pixel.
int fillcolour(const uint8_t* img, int width, int height, int x, int y, int channel);

// Gives every transparent pixel, in row order, the colour of its opaque
// neighbours (fillcolour); alpha stays 0.
void filltransparent(uint8_t* img, int width, int height);
