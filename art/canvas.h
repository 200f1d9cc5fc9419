// A small painter on RGB565 pixels, for the generated artwork.
//
// Coordinates are pixels with y growing downward (sprite rows are stored
// top row first); shapes are filled where a pixel's centre lies inside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "art/pixels.h"

struct rgb {
  int r, g, b;
};

// The colour scaled by f (0 black, 1 itself), capped at 255.
rgb shade(rgb c, float f);
// The colour moved towards another by t (0..1).
rgb mix(rgb a, rgb b, float t);

struct canvas {
  int w, h;
  std::vector<uint16_t> pix;  // w x h, px_clear where nothing was painted

  canvas(int width, int height) : w(width), h(height), pix(static_cast<size_t>(width) * height, px_clear) {}
  // Paints one pixel (inside the canvas only).
  void put(int x, int y, uint16_t p);
  void put(int x, int y, rgb c) { put(x, y, rgb565(c.r, c.g, c.b)); }
  // The pixel at (x, y), px_clear outside.
  uint16_t at(int x, int y) const;
  void rect(float x0, float y0, float x1, float y1, rgb c);
  void ellipse(float cx, float cy, float rx, float ry, rgb c);
  // Only over pixels already painted.
  void shadowellipse(float cx, float cy, float rx, float ry);
  // A line of the given thickness with round ends.
  void line(float x0, float y0, float x1, float y1, float thick, rgb c);
  void triangle(float x0, float y0, float x1, float y1, float x2, float y2, rgb c);
  // A ring between two radii.
  void ring(float cx, float cy, float r0, float r1, rgb c);
  // A dark edge around everything painted, for legibility on any ground.
  void outline(rgb c);
};
