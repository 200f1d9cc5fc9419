// The absolute area functions of gui/boxitems.h.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "art/fontlayout.h"
#include "core/runtime.h"
#include "gfx/frame.h"
#include "gfx/sprites.h"
#include "gui/boxitems.h"

// Fills guiareas directly from coordinates on the 800 by 600 virtual screen, with no box layout in
// between. An adder takes an index from NGA, gives up when it is negative, and writes the fields
// its kind uses; the richer adders call a basic one and then patch the entry it returned. The two
// clip functions work later, on an entry already filled, and either shrink it in place or free it.
// The outline sprite is state shared between calls, so SetOutlineTex has to run before the outline
// adders.
static int outlinefile = -1, outlinenum = -1;

// Green exactly 1.0 is drawn untinted: a tint stores it as 0.99.
static float tintgreen(float r, float g, float b, float a) {
  // Opaque white keeps its 1.0, but white at alpha 0.5 comes back with green 0.99, so a faded
  // white still counts as tinted.
  return g == 1.0f && !(r == 1.0f && b == 1.0f && a == 1.0f) ? 0.99f : g;
}

int AGR(int id, float x, float y, float w, float h, float r, float g, float b, float a) {
  const int n = NGA();
  if (n < 0) return -1;
  guiarea& ar = guiareas[n];
  ar.kind = gk_rect;
  ar.id = id;
  ar.x = x, ar.y = y, ar.w = w, ar.h = h;
  ar.r = r, ar.g = g, ar.b = b, ar.a = a;
  ar.targetalpha = a;
  return n;
}

// The texture window is stored as an origin and an extent, not as two corners: 0, 0, 1, 1 is the
// whole texture. clipguiarea depends on this when it cuts the window.
int addguitex(int id, GLuint tex, int mode, float x, float y, float w, float h, float u, float v,
              float du, float dv) {
  const int n = NGA();
  if (n < 0) return -1;
  guiarea& a = guiareas[n];
  a.kind = gk_tex;
  a.id = id;
  a.texture = tex;
  a.texmode = static_cast<uint16_t>(mode);
  a.x = x, a.y = y, a.w = w, a.h = h;
  a.value1 = u, a.value2 = v, a.value3 = du, a.value4 = dv;
  a.targetalpha = 1.0f;
  return n;
}

// 1 when the rectangle lies wholly outside the virtual screen.
static int offscreen(float x, float y, float w, float h) {
  // The far edges are excluded and the near ones kept: x = 800 is outside, while x = -50 with w =
  // 50 ends exactly at 0 and still counts as visible.
  return x >= 800 || y >= 600 || x + w < 0 || y + h < 0;
}

int addguitexclip(int id, GLuint tex, int mode, float x, float y, float w, float h) {
  // An off-screen rectangle uses up no area and gives 0, whereas a failed NGA gives -1.
  if (offscreen(x, y, w, h)) return 0;
  return addguitex(id, tex, mode, x, y, w, h, 0, 0, 1, 1);
}

int addguiimage(int id, float r, float g, float b, float a, float x, float y, float w, float h,
                const char* format, ...) {
  char name[2500];
  va_list ap;
  va_start(ap, format);
  vsnprintf(name, sizeof name, format, ap);
  va_end(ap);
  const int e = cacheimage(name);
  if (e < 0) return -1;
  const float g2 = tintgreen(r, g, b, a);
  // Mode 5 goes with a green that tintgreen changed: white at alpha 0.5 gets it, while opaque
  // white or a green of 0.5 gets mode 2.
  const int n = addguitex(id, imagetexture(e), g2 != g ? 5 : 2, x, y, w, h, 0, 0, 1, 1);
  if (n < 0) return -1;
  guiareas[n].r = r, guiareas[n].g = g2, guiareas[n].b = b, guiareas[n].a = a;
  return n;
}

int addguiline(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float width,
               int smooth) {
  const int n = NGA();
  if (n < 0) return -1;
  guiarea& ar = guiareas[n];
  ar.kind = gk_line;
  ar.x = x1, ar.y = y1;
  // A line keeps its second end in value1 and value2, and its width in value3; clipguiline reads
  // and rewrites the ends in these fields.
  ar.value1 = x2, ar.value2 = y2, ar.value3 = width, ar.value4 = static_cast<float>(smooth);
  ar.r = r, ar.g = g, ar.b = b, ar.a = a;
  return n;
}

int addguilinepolar(float x, float y, float angle, float length, float r, float g, float b, float a,
                    float width) {
  // The angle is in radians from the positive x axis towards growing y: angle 0 and length 10 from
  // (100, 100) end at (110, 100).
  return addguiline(x, y, x + cosf(angle) * length, y + sinf(angle) * length, r, g, b, a, width, 1);
}

void addguiarrow(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float width,
                 int group) {
  // Only a line with both ends past the same edge is dropped here. One whose ends lie past
  // different edges may still cross the screen, so it is kept.
  if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= 800 && x2 >= 800) || (y1 >= 600 && y2 >= 600))
    return;
  // The difference runs from the tip (x2, y2) back to the tail, because the shaft and both head
  // strokes are drawn outwards from the tip.
  const float dx = x1 - x2, dy = y1 - y2;
  const float len = sqrtf(dx * dx + dy * dy);
  float angle;
  // A vertical arrow would divide by zero below, so it gets about half pi with the sign of dy. An
  // arrow of no length lands here too.
  if (dx == 0) {
    angle = dy <= 0 ? -1.57075f : 1.57075f;
  } else {
    angle = atanf(dy / dx);
    // atanf covers only the right half plane, so a tail to the left needs half a turn more: dx =
    // -10, dy = 10 gives -0.785, then about 2.356.
    if (dx < 0) angle += 3.1415f;
  }
  // The head grows with the stroke: widths up to 1 give 7, width 3 gives 7 + 3 * 2 = 13.
  const float head = width <= 1 ? 7 : 7 + 3 * (width - 1);
  const int parts[3] = {addguilinepolar(x2, y2, angle, len, r, g, b, a, width),
                        addguilinepolar(x2, y2, angle + 0.4f, head, r, g, b, a, width),
                        addguilinepolar(x2, y2, angle - 0.4f, head, r, g, b, a, width)};
  // A stroke that got no area is skipped; the others still receive the group.
  for (int p : parts)
    if (p >= 0) guiareas[p].group = group;
}

int addguisprite(int id, int file, int num, int key, float x, float y, float w, float h) {
  const int n = NGA();
  if (n < 0) return -1;
  guiarea& a = guiareas[n];
  a.kind = gk_sprite;
  a.id = id;
  a.sprfile = static_cast<int16_t>(file), a.sprnum = static_cast<int16_t>(num);
  a.sprkey = static_cast<uint16_t>(key);
  a.x = x, a.y = y, a.w = w, a.h = h;
  return n;
}

int addguisprite50(int id, int file, int num, int key, float x, float y, float sw, float sh) {
  if (offscreen(x, y, sw, sh)) return 0;
  fetchspr(file, num, key);
  // The sprite is scaled as if 50 pixels filled the cell. A width of 75 in a cell 40 wide becomes
  // 60, and x moves left by 20, so the right edges meet while the top stays at y.
  const float w = spritewidth(file, num) / 50.0f * sw, h = spriteheight(file, num) / 50.0f * sh;
  return addguisprite(id, file, num, key, x - (w - sw), y, w, h);
}

int addguicolsprite(int id, int file, int num, int key, float x, float y, float w, float h, float r,
                    float g, float b, float a) {
  const int n = addguisprite(id, file, num, key, x, y, w, h);
  if (n < 0) return -1;
  guiarea& ar = guiareas[n];
  // Here a green of 1.0 becomes 0.99 even for opaque white, unlike in tintgreen.
  ar.r = r, ar.g = g == 1.0f ? 0.99f : g, ar.b = b;
  ar.a = a < 0 ? 0 : a > 1 ? 1 : a;
  return n;
}

int addguianimsprite(int id, int file, int num, int key, float x, float y, float w, float h, float period) {
  const int n = addguisprite(id, file, num, key, x, y, w, h);
  if (n < 0 || period <= 0) return n;
  guiarea& a = guiareas[n];
  a.kind = gk_blink;
  a.value1 = period;
  // The starting phase comes from the frame clock: 2560 leaves 512, which at period 2 stores 1.0.
  // Sprites with the same period added at one clock value start in step.
  a.value2 = static_cast<float>(frameclock() % 1024) / 1024.0f * period;
  return n;
}

void SetOutlineTex(int file, int num) { outlinefile = file, outlinenum = num; }

// The id argument is ignored and the area gets id 0.
int addguioutline(int, float x, float y, float w, float h) {
  const int n = addguisprite(0, outlinefile, outlinenum, 4, x, y, w, h);
  if (n >= 0) guiareas[n].g = 0.99f, guiareas[n].a = 0.9f;
  return n;
}

int addguioutlined(int id, int file, int num, int key, float x, float y, float w, float h, float alpha) {
  fatalif(outlinefile < 0, "bug: SetOutlineTex first");
  if (file < 0 || num < 0) return addguisprite(id, outlinefile, outlinenum, 0, x, y, w, h);
  // The outline goes in first with id 0, and the sprite follows one unit inside it on each side
  // with the caller's id: a 50 unit outline holds a 48 unit sprite. With no sprite to show, the
  // branch above gives the id to the outline itself.
  addguisprite(0, outlinefile, outlinenum, 0, x, y, w, h);
  const int n = addguisprite(id, file, num, key, x + 1, y + 1, w - 2, h - 2);
  if (n >= 0 && alpha != 1.0f) guiareas[n].g = 0.99f, guiareas[n].a = alpha;
  return n;
}

// A text area of kind 1 at a size.
static int textarea(int id, float x, float y, float size, float r, float g, float b, float a, const char* text) {
  const int n = NGA();
  if (n < 0) return -1;
  guiarea& ar = guiareas[n];
  ar.kind = gk_text;
  ar.id = id;
  copyguitext(ar.text, text);
  ar.x = x, ar.y = y, ar.h = size;
  // Measured on the stored copy, not the argument, so the width fits the text the area really
  // holds. A strwidth of 4.2 at size 20 gives 84.
  ar.w = static_cast<float>(strwidth(ar.text)) * size;
  ar.r = r, ar.g = tintgreen(r, g, b, a), ar.b = b, ar.a = a;
  return n;
}

int addguicoltext(int id, float x, float y, float size, float r, float g, float b, float a, const char* format,
                  ...) {
  char text[2500];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  return textarea(id, x, y, size, r, g, b, a, text);
}

int addguitext(int id, float x, float y, float size, const char* format, ...) {
  char text[2500];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  return textarea(id, x, y, size, itemcolour.r, itemcolour.g, itemcolour.b, itemcolour.a, text);
}

int addguitextprio(int id, float x, float y, float size, const char* format, ...) {
  char text[2500];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  const int n = textarea(id, x, y, size, itemcolour.r, itemcolour.g, itemcolour.b, itemcolour.a, text);
  if (n >= 0) guiareas[n].priority = 250;
  return n;
}

int addguiclick(int id, float x, float y, float w, float h) {
  const int n = NGA();
  if (n < 0) return -1;
  guiarea& a = guiareas[n];
  a.kind = gk_click;
  a.id = id;
  a.x = x, a.y = y, a.w = w, a.h = h;
  return n;
}

// Frees an area.
static void freearea(int n) {
  // Height 0 marks the entry free. Nothing moves and highguiarea stays, so the indices of other
  // areas remain valid.
  guiareas[n].h = 0;
  guiareas[n].group = 0;
}

// Returns 1 when the line misses the rectangle and was freed, 0 when its ends were cut in place.
int clipguiline(int n, float x, float y, float w, float h) {
  fatalif(n < 0 || n > highguiarea, "clipguiline: bad area");
  guiarea& a = guiareas[n];
  float x1 = a.x, y1 = a.y, x2 = a.value1, y2 = a.value2;
  // Liang-Barsky on the rectangle.
  float t0 = 0, t1 = 1;
  const float dx = x2 - x1, dy = y2 - y1;
  const float p[4] = {-dx, dx, -dy, dy}, q[4] = {x1 - x, x + w - x1, y1 - y, y + h - y1};
  for (int i = 0; i < 4; i++) {
    // The line runs parallel to this edge, so there is no crossing to compute: it is either
    // outside for its whole length or not limited by this edge.
    if (p[i] == 0) {
      if (q[i] < 0) {
        freearea(n);
        return 1;
      }
      continue;
    }
    // From (0, 50) to (200, 50) against x = 50, w = 100, the left edge gives -50 / -200 = 0.25 and
    // the right one 150 / 200 = 0.75, so the ends become 50 and 150.
    const float t = q[i] / p[i];
    if (p[i] < 0 && t > t0) t0 = t;
    if (p[i] > 0 && t < t1) t1 = t;
  }
  // The line would leave the rectangle before entering it, so it passes by a corner or stops
  // short.
  if (t0 > t1) {
    freearea(n);
    return 1;
  }
  a.x = x1 + dx * t0, a.y = y1 + dy * t0, a.value1 = x1 + dx * t1, a.value2 = y1 + dy * t1;
  return 0;
}

int clipguiarea(int n, float x, float y, float w, float h) {
  fatalif(n < 0 || n > highguiarea, "clipguiarea: bad area");
  guiarea& a = guiareas[n];
  // Merely touching an edge counts as outside here, and the caller learns from the 1 that the
  // index is no longer in use.
  if (a.x >= x + w || a.y >= y + h || a.x + a.w <= x || a.y + a.h <= y) {
    freearea(n);
    return 1;
  }
  const int textured = a.kind == gk_tex || a.kind == gk_image;
  // With guifastgrx 0 an untextured area that straddles the edge keeps its full size.
  if (!textured && guifastgrx == 0) return 0;
  // An image keeps its blend mode in sprkey; it becomes a plain texture area, whose value fields
  // can describe the part left visible.
  if (a.kind == gk_image) {
    a.kind = gk_tex;
    a.texmode = a.sprkey;
    a.value1 = 0, a.value2 = 0, a.value3 = 1, a.value4 = 1;
  }
  const float nx0 = a.x < x ? x : a.x, ny0 = a.y < y ? y : a.y;
  const float nx1 = a.x + a.w > x + w ? x + w : a.x + a.w, ny1 = a.y + a.h > y + h ? y + h : a.y + a.h;
  if (textured) {
    // Uses the old position, size and extent, so it must come before they are overwritten. An area
    // at x = 100, w = 200 cut to 150..300 gets u = 0.25 and, from a full extent of 1, 0.75.
    const float u = a.value1 + (nx0 - a.x) / a.w * a.value3, v = a.value2 + (ny0 - a.y) / a.h * a.value4;
    a.value3 *= (nx1 - nx0) / a.w;
    a.value4 *= (ny1 - ny0) / a.h;
    a.value1 = u, a.value2 = v;
  }
  a.x = nx0, a.y = ny0, a.w = nx1 - nx0, a.h = ny1 - ny0;
  return 0;
}
