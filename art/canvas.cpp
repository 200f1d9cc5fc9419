/*
 * Fills shapes into a flat pixel array by testing each pixel centre in a box around the shape.
 * Shapes may reach past the canvas: put drops what falls outside, so the loops do no clipping.
 * Later shapes cover earlier ones, except a shadow, which goes on clear pixels alone, and outline
 * belongs at the end.
 */
#include "art/canvas.h"

#include <algorithm>
#include <cmath>

rgb shade(rgb c, float f) {
  auto s = [f](int v) { return std::clamp(static_cast<int>(v * f), 0, 255); };
  return {s(c.r), s(c.g), s(c.b)};
}

rgb mix(rgb a, rgb b, float t) {
  // A t outside 0..1 runs past the two colours and is then clamped to 0..255.
  auto m = [t](int x, int y) { return std::clamp(static_cast<int>(x + (y - x) * t), 0, 255); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

void canvas::put(int x, int y, uint16_t p) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  pix[static_cast<size_t>(y) * w + x] = p;
}

uint16_t canvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= w || y >= h) return px_clear;
  return pix[static_cast<size_t>(y) * w + x];
}

void canvas::rect(float x0, float y0, float x1, float y1, rgb c) {
  // The corners may come in either order. A centre exactly on the border counts, so rectangles
  // that share an edge leave no gap: 1.2 to 2.4 takes column 1, whose centre is 1.5, and not
  // column 2.
  for (int y = static_cast<int>(std::floor(std::min(y0, y1))); y <= std::max(y0, y1); y++)
    for (int x = static_cast<int>(std::floor(std::min(x0, x1))); x <= std::max(x0, x1); x++)
      if (x + 0.5f >= std::min(x0, x1) && x + 0.5f <= std::max(x0, x1) && y + 0.5f >= std::min(y0, y1) &&
          y + 0.5f <= std::max(y0, y1))
        put(x, y, c);
}

void canvas::ellipse(float cx, float cy, float rx, float ry, rgb c) {
  // A zero radius would divide by zero below.
  if (rx <= 0 || ry <= 0) return;
  for (int y = static_cast<int>(cy - ry - 1); y <= cy + ry + 1; y++)
    for (int x = static_cast<int>(cx - rx - 1); x <= cx + rx + 1; x++) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) put(x, y, c);
    }
}

void canvas::shadowellipse(float cx, float cy, float rx, float ry) {
  for (int y = static_cast<int>(cy - ry - 1); y <= cy + ry + 1; y++)
    for (int x = static_cast<int>(cx - rx - 1); x <= cx + rx + 1; x++) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f && at(x, y) == px_clear) put(x, y, px_shadow);
    }
}

void canvas::line(float x0, float y0, float x1, float y1, float thick, rgb c) {
  const float r = thick / 2;
  const float dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
  for (int y = static_cast<int>(std::min(y0, y1) - r - 1); y <= std::max(y0, y1) + r + 1; y++)
    for (int x = static_cast<int>(std::min(x0, x1) - r - 1); x <= std::max(x0, x1) + r + 1; x++) {
      const float px = x + 0.5f, py = y + 0.5f;
      // t is the nearest point's place along the segment. Clamping it to the ends gives the round
      // caps, and a segment of no length uses t 0 and becomes a dot.
      float t = l2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / l2 : 0;
      t = std::clamp(t, 0.0f, 1.0f);
      const float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
      if (ex * ex + ey * ey <= r * r) put(x, y, c);
    }
}

void canvas::triangle(float x0, float y0, float x1, float y1, float x2, float y2, rgb c) {
  const float minx = std::min({x0, x1, x2}), maxx = std::max({x0, x1, x2});
  const float miny = std::min({y0, y1, y2}), maxy = std::max({y0, y1, y2});
  auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  for (int y = static_cast<int>(miny); y <= maxy; y++)
    for (int x = static_cast<int>(minx); x <= maxx; x++) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float a = edge(x0, y0, x1, y1, px, py), b = edge(x1, y1, x2, y2, px, py),
                  d = edge(x2, y2, x0, y0, px, py);
      // Each value's sign tells on which side of an edge the centre lies. Accepting all positive
      // or all negative lets the corners come in either winding.
      if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) put(x, y, c);
    }
}

void canvas::ring(float cx, float cy, float r0, float r1, rgb c) {
  for (int y = static_cast<int>(cy - r1 - 1); y <= cy + r1 + 1; y++)
    for (int x = static_cast<int>(cx - r1 - 1); x <= cx + r1 + 1; x++) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
      if (d >= r0 && d <= r1) put(x, y, c);
    }
}

void canvas::outline(rgb c) {
  // Neighbours are read from a copy, so that a new edge pixel does not count as painted and the
  // edge stays one pixel wide.
  std::vector<uint16_t> old = pix;
  const uint16_t edge = rgb565(c.r, c.g, c.b);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint16_t p = old[static_cast<size_t>(y) * w + x];
      if (p != px_clear && p != px_shadow) continue;
      int near = 0;
      for (int k = 0; k < 4 && !near; k++) {
        // k picks right, left, below, above; diagonal neighbours do not count.
        const int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const uint16_t q = old[static_cast<size_t>(ny) * w + nx];
        near = q != px_clear && q != px_shadow;
      }
      if (near) pix[static_cast<size_t>(y) * w + x] = edge;
    }
}
