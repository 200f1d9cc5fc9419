// The back buffer read back into an image (tests and tools).
#pragma once

#include <cstdint>
#include <vector>

// The back buffer's RGBA pixels, top row first (read before a swap: after
// one the back buffer's content is undefined).
std::vector<uint8_t> readbackbuffer(int width, int height);
// Writes the back buffer as a 32-bit TGA: 1, or -1.
int screenshot(const char* path, int width, int height);
