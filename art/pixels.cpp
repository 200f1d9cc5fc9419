/*
 * Converts sprite pixels between RGB565 and RGBA and reworks RGBA images in place. Two 16-bit
 * values are reserved for clear and shadow, so packing steers real colours away from them and
 * unpacking turns them into alpha. The fill functions give clear pixels a neighbouring colour and
 * share fillmemory, which lasts between calls, so their results can depend on the pixels and
 * images handled before.
 */
#include "art/pixels.h"

#include <cstring>
#include <vector>

uint16_t rgb565(int r, int g, int b) {
  auto cap = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  // Red and blue keep 5 bits and green 6: 200, 100, 50 packs to 0xCB26 and unpacks to 200, 100,
  // 48.
  const uint16_t p = static_cast<uint16_t>(((cap(r) & 0xF8) << 8) | ((cap(g) & 0xFC) << 3) | (cap(b) >> 3));
  if (p == px_clear) return 0x0841;  // the darkest grey that is not clear
  // One step less blue keeps a real magenta from turning into a shadow.
  if (p == px_shadow) return 0xF81E;
  return p;
}

void rgba565(uint16_t p, uint8_t* rgba) {
  if (p == px_clear || p == px_shadow) {
    rgba[0] = rgba[1] = rgba[2] = 0;
    rgba[3] = p == px_clear ? 0 : shadowalpha;
    return;
  }
  rgba[0] = static_cast<uint8_t>((p >> 8) & 0xF8);
  rgba[1] = static_cast<uint8_t>((p >> 3) & 0xFC);
  rgba[2] = static_cast<uint8_t>((p & 31) << 3);
  rgba[3] = 255;
}

void flip32(uint8_t* img, int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Stopping at half the height swaps each pair once; an odd middle row stays put.
  for (int y = 0; y < height / 2; y++) {
    uint8_t* a = img + y * row;
    uint8_t* b = img + (height - 1 - y) * row;
    memcpy(tmp.data(), a, row);
    memcpy(a, b, row);
    memcpy(b, tmp.data(), row);
  }
}

void halfsize32(uint8_t* img, int width, int height) {
  const int nw = width / 2, nh = height / 2;
  for (int y = 0; y < nh; y++) {
    const int y0 = 2 * y, y1 = 2 * y + 1 < height ? 2 * y + 1 : height - 1;
    for (int x = 0; x < nw; x++) {
      const int x0 = 2 * x, x1 = 2 * x + 1 < width ? 2 * x + 1 : width - 1;
      for (int c = 0; c < 4; c++) {
        const int s = img[(y0 * width + x0) * 4 + c] + img[(y0 * width + x1) * 4 + c] +
                      img[(y1 * width + x0) * 4 + c] + img[(y1 * width + x1) * 4 + c];
        // Output never runs ahead of the blocks still to be read, so one buffer suffices. Adding 2
        // rounds halves up: a sum of 42 gives 11.
        img[(y * nw + x) * 4 + c] = static_cast<uint8_t>((s + 2) / 4);
      }
    }
  }
}

int fillmemory[3] = {128, 128, 128};

int fillcolour(const uint8_t* img, int width, int height, int x, int y, int channel) {
  int sum = 0, n = 0;
  for (int dy = -1; dy <= 1; dy++) {
    for (int dx = -1; dx <= 1; dx++) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      const uint8_t* p = img + (static_cast<size_t>(py) * width + px) * 4;
      // Clear pixels are skipped because their colour carries no meaning and would darken the
      // average.
      if (p[3] == 0) continue;
      sum += p[channel];
      n++;
    }
  }
  if (n) fillmemory[channel] = sum / n;
  return fillmemory[channel];
}

void filltransparent(uint8_t* img, int width, int height) {
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      uint8_t* p = img + (static_cast<size_t>(y) * width + x) * 4;
      if (p[3] != 0) continue;
      // Alpha stays 0, so a filled pixel never counts as a neighbour of the next one; pixels far
      // from opaque ones repeat the last remembered average.
      for (int c = 0; c < 3; c++) p[c] = static_cast<uint8_t>(fillcolour(img, width, height, x, y, c));
    }
  }
}
