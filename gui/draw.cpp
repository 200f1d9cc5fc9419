// drawgui and the drawing primitives of the virtual 800 x 600 screen.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "core/runtime.h"
#include "gfx/font.h"
#include "gfx/sprites.h"
#include "gfx/texture.h"
#include "gfx/video.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/input.h"

constexpr float virtw = 800, virth = 600;
constexpr unsigned char glyph_on = 0xBD, glyph_off = 0xA7;

// Each axis has its own factor from virtual units to pixels: in a window 1600 wide x = 100 lands
// on pixel 200. A window that is not 4:3 therefore stretches shapes.
static float sx() { return screenwidth / virtw; }
static float sy() { return screenheight / virth; }

void guidrawrect(float x, float y, float w, float h) {
  glBegin(GL_QUADS);
  glVertex2f(x * sx(), y * sy());
  glVertex2f((x + w) * sx(), y * sy());
  glVertex2f((x + w) * sx(), (y + h) * sy());
  glVertex2f(x * sx(), (y + h) * sy());
  glEnd();
}

void guidrawtex(float x, float y, float w, float h, float u, float v, float du, float dv) {
  glBegin(GL_QUADS);
  glTexCoord2f(u, v), glVertex2f(x * sx(), y * sy());
  glTexCoord2f(u + du, v), glVertex2f((x + w) * sx(), y * sy());
  glTexCoord2f(u + du, v + dv), glVertex2f((x + w) * sx(), (y + h) * sy());
  glTexCoord2f(u, v + dv), glVertex2f(x * sx(), (y + h) * sy());
  glEnd();
}

void guidrawtexclip(float x, float y, float w, float h, float u, float v, float du, float dv, float cx,
                    float cy, float cw, float ch) {
  // A clip rectangle that starts off the screen loses the part outside: cx = -10 with cw = 100
  // becomes 0 and 90.
  if (cx < 0) cw += cx, cx = 0;
  if (cy < 0) ch += cy, cy = 0;
  if (cw > virtw) cw = virtw;
  if (ch > virth) ch = virth;
  const float x0 = x < cx ? cx : x, y0 = y < cy ? cy : y;
  const float x1 = x + w > cx + cw ? cx + cw : x + w, y1 = y + h > cy + ch ? cy + ch : y + h;
  // Nothing is left to draw, or the size is not positive; this must come before the divisions by w
  // and h below.
  if (x1 <= x0 || y1 <= y0 || w <= 0 || h <= 0) return;
  // The texture is cut in the same proportion as the rectangle: x = 0, w = 100 and a clip from 25
  // to 75 start at u + 0.25 du and cover 0.5 du, so the picture is cropped and not squeezed.
  guidrawtex(x0, y0, x1 - x0, y1 - y0, u + (x0 - x) / w * du, v + (y0 - y) / h * dv, du * (x1 - x0) / w,
             dv * (y1 - y0) / h);
}

void guidrawline(float x1, float y1, float x2, float y2) {
  glBegin(GL_LINES);
  glVertex2f(x1 * sx(), y1 * sy());
  glVertex2f(x2 * sx(), y2 * sy());
  glEnd();
}

void guidrawcolrect(float x, float y, float w, float h, float r, float g, float b, float a) {
  bindtex(0, 0);
  glColor4f(r, g, b, a);
  guidrawrect(x, y, w, h);
}

void guidrawpanel(float x, float y, float w, float h, float b) {
  // Centre, then the edges as strips of zero length, then the corners.
  guidrawtex(x, y, w, h, 0.5f, 0.5f, 0, 0);
  // The border lies outside x, y, w, h, so the whole panel measures w + 2b by h + 2b. Along an
  // edge one texture coordinate stays at 0.5, which stretches the middle line of the border.
  guidrawtex(x - b, y, b, h, 0, 0.5f, 0.5f, 0);
  guidrawtex(x + w, y, b, h, 0.5f, 0.5f, 0.5f, 0);
  guidrawtex(x, y - b, w, b, 0.5f, 0, 0, 0.5f);
  guidrawtex(x, y + h, w, b, 0.5f, 0.5f, 0, 0.5f);
  guidrawtex(x - b, y - b, b, b, 0, 0, 0.5f, 0.5f);
  guidrawtex(x + w, y - b, b, b, 0.5f, 0, 0.5f, 0.5f);
  guidrawtex(x - b, y + h, b, b, 0, 0.5f, 0.5f, 0.5f);
  guidrawtex(x + w, y + h, b, b, 0.5f, 0.5f, 0.5f, 0.5f);
}

// Text one area height high at a virtual position.
static void drawtext(const char* text, float x, float y, float h) {
  glPushMatrix();
  // Moved before scaling, or the position would be multiplied by the text height too.
  glTranslatef(x * sx(), y * sy(), 0);
  glScalef(h * sx(), h * sy(), 1);
  printstr(text);
  glPopMatrix();
}

// The colour unless the area is highlighted.
static void areacolour(const guiarea& a, int lit) {
  // When lit, the highlight colour that drawarea set before its switch stays current.
  if (!lit) glColor4f(a.r, a.g, a.b, a.a);
}

// A sprite area: untinted, tinted, or tinted and brightened.
static void drawsprite(const guiarea& a, int lit) {
  // Green alone decides whether a sprite is tinted: a colour with g = 1 takes this path whatever
  // its red and blue are.
  if (a.g == 1.0f && !lit) {
    drawsprpart(a.sprfile, a.sprnum, a.sprkey, a.x, a.y, a.w, a.h, 1, 1);
    return;
  }
  if (a.g != 1.0f) {
    if (lit)
      glColor4f(1, 0.2f, 0.2f, a.a);
    else
      glColor4f(a.r, a.g, a.b, a.a);
  }
  drawsprpart(a.sprfile, a.sprnum, 14, a.x, a.y, a.w, a.h, 1, 1);
  if (a.g > 1.0f) {
    // Colour parts above 1 cannot brighten in a single pass, so the excess is added in a second
    // one: g = 1.5 adds 0.5 * 0.75 = 0.375 of the sprite's green where it is opaque. Normal
    // blending has to be restored afterwards for the areas that follow.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(a.r - 1, a.g - 1, a.b - 1, 0.75f);
    drawsprpart(a.sprfile, a.sprnum, 14, a.x, a.y, a.w, a.h, 1, 1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
}

// A filled blended rectangle, texturing off.
static void blendrect(float x, float y, float w, float h) {
  bindtex(0, 5);
  glEnable(GL_BLEND);
  guidrawrect(x, y, w, h);
}

// One area by its kind.
static void drawarea(int i) {
  guiarea& a = guiareas[i];
  const int lit = i == hovered && a.id != gid_helponly;
  if (lit)
    glColor4f(1, 0.2f, 0.2f, 1);
  else
    glColor4f(1, 1, 1, 1);
  switch (a.kind) {
    case gk_text:
      areacolour(a, lit);
      drawtext(a.text, a.x, a.y, a.h);
      break;
    case gk_toggle: {
      areacolour(a, lit);
      drawtext(a.text, a.x + 20, a.y, a.h);
      // A toggle without a variable shows as off.
      const char g[2] = {static_cast<char>(a.value && *static_cast<int*>(a.value) ? glyph_on : glyph_off), 0};
      drawtext(g, a.x, a.y, a.h);
      break;
    }
    case gk_input:
      fatalif(!a.value, "guiinput: bad value");
      areacolour(a, lit);
      // A field without a label, as the dialogs make it, becomes the active one whenever it is
      // drawn; of several, the last one drawn wins.
      if (!a.text[0]) activefield = i;
      drawtext(fieldtext(i).c_str(), a.x, a.y, a.h);
      break;
    case gk_radio:
      // Radio items with id 0 or below keep their own colour under the mouse, as they cannot be
      // chosen.
      if (!(lit && a.id > 0)) glColor4f(a.r, a.g, a.b, a.a);
      drawtext(a.text, a.x + 20, a.y, a.h);
      drawtext(a.value1 != 0 ? "}" : "{", a.x, a.y, a.h);
      break;
    case gk_sprite:
      drawsprite(a, lit);
      break;
    case gk_blink:
      // With value1 at 1000 the sprite shows only while value2 is above 500.
      if (a.value2 > a.value1 / 2) drawsprpart(a.sprfile, a.sprnum, a.sprkey, a.x, a.y, a.w, a.h, 1, 1);
      break;
    case gk_rect:
      bindtex(0, 0);
      if (a.a != 1.0f) glEnable(GL_BLEND);
      glColor4f(a.r, a.g, a.b, a.a);
      guidrawrect(a.x, a.y, a.w, a.h);
      glColor4f(1, 1, 1, 1);
      glDisable(GL_BLEND);
      break;
    case gk_bar:
      bindtex(bartex, 2);
      // The border of 5 is drawn outside the rectangle, so the insets bring the panel back to the
      // area's full width.
      guidrawpanel(a.x + 5, a.y + 7.5f, a.w - 10, a.h - 15, 5);
      bindtex(barfilltex, 5);
      glColor4f(a.r, a.g, a.b, a.a);
      // value1 is a fraction, not clamped here: for a width of 108 and 0.25 the fill is 100 * 0.25
      // = 25 long, and above 1 it would run past the frame.
      guidrawtex(a.x + 4, a.y + 6, (a.w - 8) * a.value1, a.h - 12, 0, 0, 1, 1);
      glColor4f(1, 1, 1, 1);
      break;
    case gk_marker:
      glColor4f(a.r, a.g, a.b, a.a);
      blendrect(a.x, a.y + a.value1 * a.h, a.w, 2);
      glDisable(GL_BLEND);
      break;
    case gk_intslider:
    case gk_floatslider: {
      if (!lit) glColor4f(itemcolour.r, itemcolour.g, itemcolour.b, itemcolour.a);
      drawtext(a.text, a.x, a.y, a.h);
      glColor4f(itemcolour.r, itemcolour.g, itemcolour.b, itemcolour.a * 0.6f);
      blendrect(a.barstart, a.y + a.h / 2 - 1.5f, sliderlen, 3);
      // The kind decides how the untyped pointer is read, so it must match the variable behind it.
      const int v = a.kind == gk_intslider ? *static_cast<int*>(a.value)
                                           : static_cast<int>(*static_cast<float*>(a.value));
      char num[20];
      snprintf(num, sizeof num, "%d", v);
      glColor4f(itemcolour.r, itemcolour.g, itemcolour.b, itemcolour.a);
      drawtext(num, a.barstart + 160, a.y, a.h);
      break;
    }
    case gk_separator:
      glColor4f(a.r, a.g, a.b, a.a);
      blendrect(a.x, a.y + a.h / 2, a.w, 2);
      break;
    case gk_line:
      bindtex(0, 5);
      // OpenGL takes the width in pixels, so unlike the end points it does not grow with the
      // window.
      glLineWidth(a.value3);
      glColor4f(a.r, a.g, a.b, a.a);
      glEnable(GL_BLEND);
      if (a.value4 != 0) glEnable(GL_LINE_SMOOTH);
      // value1 and value2 are the end point, not a size. The area still needs a positive h, or
      // drawgui passes over it.
      guidrawline(a.x, a.y, a.value1, a.value2);
      glDisable(GL_LINE_SMOOTH);
      break;
    case gk_scrollknob:
      areacolour(a, lit);
      drawtext(a.text, a.x, a.y, a.h);
      glColor4f(a.r, a.g, a.b, a.a);
      bindtex(0, 5);
      // The negative height draws upwards: with tracktop 400 and tracklen 200 the track runs from
      // 410 to 190, 10 beyond each end.
      guidrawrect(a.x + a.w / 2 - 1, box.tracktop + 10, 3, -(box.tracklen + 20));
      break;
    case gk_tex:
      glColor4f(a.r, a.g, a.b, a.a);
      bindtex(a.texture, a.texmode);
      guidrawtex(a.x, a.y, a.w, a.h, a.value1, a.value2, a.value3, a.value4);
      break;
    case gk_drawfunc:
      if (a.drawfn) a.drawfn(a.x, a.y, a.w, a.h, static_cast<int>(a.value1));
      break;
    case gk_image:
      bindtex(a.texture, a.sprkey);
      guidrawtex(a.x, a.y, a.w, a.h, 0, 0, 1, 1);
      // The tint is a quarter-opaque rectangle laid over the finished image; as with sprites, g =
      // 1 means no tint.
      if (a.g != 1.0f || lit) {
        bindtex(0, 5);
        glEnable(GL_BLEND);
        if (lit)
          glColor4f(1, 0.5f * a.g, 0.5f * a.b, 0.25f);
        else
          glColor4f(a.r, a.g, a.b, 0.25f);
        guidrawrect(a.x, a.y, a.w, a.h);
      }
      break;
    default:
      break;
  }
}

void drawgui(int only, int skip) {
  // Later areas cover earlier ones, so the order in which areas are added is the stacking order.
  for (int i = 0; i <= highguiarea; i++) {
    const guiarea& a = guiareas[i];
    if (a.h <= 0) continue;
    // -1 turns either filter off, so drawgui(-1, -1) draws all groups.
    if (only != -1 && a.group != only) continue;
    if (skip != -1 && a.group == skip) continue;
    drawarea(i);
  }
  // Resets the current colour, which would otherwise tint whatever is drawn next.
  glColor4f(1, 1, 1, 1);
}
