/*
 * Reads GL's back buffer into memory and can save it as an image file; both need a current GL
 * context.
 */
#include "gfx/screenshot.h"

#include <GL/gl.h>

#include <cstddef>

#include "art/pixels.h"
#include "art/tga.h"

std::vector<uint8_t> readbackbuffer(int width, int height) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // glReadPixels returns the bottom row first.
  flip32(px.data(), width, height);
  return px;
}

int screenshot(const char* path, int width, int height) {
  const std::vector<uint8_t> px = readbackbuffer(width, height);
  return savetga32(px.data(), width, height, path);
}
