/*
 * Turns the list of box items into areas, row by row from the top down, with a frame around them
 * and a scrollbar when the rows are higher than box.maxh. makebox measures the rows, settles width
 * and position, then adds frame, title, items and scrollbar, and last runs the callbacks. Areas do
 * not last: relayoutbox empties the table and runs makebox again, so what must survive a scroll or
 * a key is kept in box or in the items. The scroll offset is a height counted from the first item;
 * rowsheight, maxscroll and layoutitems must therefore measure rows in the same way.
 */
#include "gui/layout.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "art/fontlayout.h"
#include "core/runtime.h"
#include "gfx/frame.h"
#include "gfx/sprites.h"
#include "gui/boxitems.h"
#include "gui/gui.h"

// A row takes 1.1 times the height of the item that ends it: 20 gives 22.
constexpr float rowspacing = 1.1f;
constexpr float scrollmargin = 30.0f;  // above and below the track
constexpr int maxcallbacks = 10;
constexpr unsigned char glyph_knob = 0xE8, glyph_sliderknob = 0xE9, glyph_up = 0xE0, glyph_down = 0xE1;

struct callback {
  void (*fn)(int, int, int);
  int a, b, c;
};
// Filled up to box.highcallback, which resetgui sets back to -1.
static callback callbacks[maxcallbacks];

// Frame style 1 (tiled) and style 2 (nine slices).
static int framestyle = 1;
static float tileu = 6.0f / 512, tilev = 6.0f / 128, texw = 512, texh = 128, stripw = 6, striph = 6;
static int tileanchor = 0;
static float sliceul = 0.1f, sliceur = 0.9f, slicevb = 0.1f, slicevt = 0.9f;

// The height of a row comes from the item that ends it. Until that item is met, the row's first
// item stands in, so an unfinished last row counts too. Alignment marks and step-backs inside a
// row do not stand in, as they take no room.
float rowsheight(int first, int last) {
  if (first < 0) first = 0;
  float h = 0, rowfirst = 0;
  int fresh = 1;
  for (int i = first; i <= last; i++) {
    const boxitem& it = boxitems[i];
    if (it.endsrow) {
      h += rowspacing * it.h - rowfirst;
      rowfirst = 0;
      fresh = 1;
    } else if (fresh && it.kind != gk_alignleft && it.kind != gk_aligncentre && it.kind != gk_stepback) {
      rowfirst = rowspacing * it.h;
      h += rowfirst;
      fresh = 0;
    }
  }
  return h;
}

int rowalign(int first, int last) {
  // The last mark in the range wins; without one, rows are centred.
  int a = gk_aligncentre;
  for (int i = first < 0 ? 0 : first; i <= last; i++)
    if (boxitems[i].kind == gk_alignleft || boxitems[i].kind == gk_aligncentre) a = boxitems[i].kind;
  return a;
}

float fixedtopheight() { return box.fixedtop >= 0 ? rowsheight(0, box.fixedtop) : 0; }

float maxscroll() {
  const float f = fixedtopheight();
  // Walks back from the end until the tail no longer fits below the fixed rows, and returns the
  // height through the item after that point. Ten rows of 22 with maxh 100: the tail reaches 110
  // at item 5, so the result is 7 * 22 = 154 and scrolling ends with items 6 to 9 in view.
  for (int i = highboxitem - 1; i >= 0; i--)
    if (rowsheight(i, highboxitem) + f >= box.maxh) return rowsheight(0, i + 1);
  return 0;
}

float knobposition() {
  if (box.scrollarea < 0) return box.scrollpos;
  const guiarea& k = guiareas[box.scrollarea];
  // An empty range would divide by 0, so the knob stays at the top.
  if (k.high <= k.low) return box.tracktop;
  // The reverse of scrolldrag: offset 60 in a range of 0 to 200 on a track of 300 from 500 down
  // gives 410.
  return box.tracktop - (box.scrolloffset - k.low) * box.tracklen / (k.high - k.low);
}

void setboxtitle(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  vsnprintf(box.title, sizeof box.title, format, ap);
  va_end(ap);
}

int addboxcallback(int a, int b, int c, void (*fn)(int, int, int)) {
  // Callbacks run at the end of each makebox, relayouts included, so one that adds areas gets to
  // add them again after the table was emptied. Ten fit.
  if (box.highcallback >= maxcallbacks - 1) return -1;
  callbacks[++box.highcallback] = {fn, a, b, c};
  return box.highcallback;
}

void setboxtransp(int on) { box.boxtransp = on; }
void setpopuptransp(int on) { box.popuptransp = on; }

void setframetile(float edgew, float edgeh, float tw, float th, float sw, float sh, int anchor) {
  framestyle = 1;
  // The edge sizes are texture pixels and become fractions, such as 6 / 512; the strip sizes are
  // kept as they are, in screen units.
  tileu = edgew / tw, tilev = edgeh / th, texw = tw, texh = th, stripw = sw, striph = sh;
  tileanchor = anchor;
}

void setframeslices(float left, float bottom, float right, float top, float) {
  framestyle = 2;
  // The four values are positions in a 512-pixel texture, not widths, so right and top are counted
  // from the lower left as well.
  sliceul = left / 512, slicevb = bottom / 512, sliceur = right / 512, slicevt = top / 512;
}

int AGS(GLuint tex, float alpha, float target, float x, float y, float w, float h, float ul, float vb,
        float ur, float vt) {
  const int n = NGA();
  if (n < 0) return -1;
  guiarea& a = guiareas[n];
  a.kind = gk_tex;
  a.texture = tex;
  a.texmode = 5;
  a.x = x, a.y = y, a.w = w, a.h = h;
  a.r = framecolour.r, a.g = framecolour.g, a.b = framecolour.b, a.a = alpha;
  a.targetalpha = target;
  // The corners become an origin and an extent: ul 0.1 and ur 0.9 are kept as 0.1 and 0.8.
  a.value1 = ul, a.value2 = vb, a.value3 = ur - ul, a.value4 = vt - vb;
  return n;
}

// Puts an area into a group.
static void grouped(int n, int group) {
  // Accepts the -1 of a full table, so results can be passed on untested.
  if (n >= 0) guiareas[n].group = group;
}

static float minf(float a, float b) { return a < b ? a : b; }

// Style 1: a tiled centre, four edge strips and a shadow.
static void addframetile(float x, float y, float w, float h, int kind, int group, float d) {
  const float fa = framecolour.a;
  // A box frame reaches 5 beyond the rows on each side: 100 x 50 becomes 110 x 60.
  if (kind == 1) x -= 5, y -= 5, w += 10, h += 10;
  // The centre shows one texture pixel per unit, so a width of 256 in a 512 texture takes half of
  // it. The limit is the part between the edges; a larger frame stretches that part.
  const float su = minf(w / texw, 1 - 2 * tileu), sv = minf(h / texh, 1 - 2 * tilev);
  if (guifastgrx < 2) {
    // Anchor 0 takes the centre piece from the lower left of the inner texture, 1 from its upper
    // right, and other values from the middle.
    float u0 = tileu, v0 = tilev;
    if (tileanchor == 1) u0 = 1 - tileu - su, v0 = 1 - tilev - sv;
    if (tileanchor != 0 && tileanchor != 1) u0 = 0.5f - su / 2, v0 = 0.5f - sv / 2;
    grouped(AGS(bordertex, fa - d, fa, x, y, w, h, u0, v0, u0 + su, v0 + sv), group);
  } else {
    grouped(AGR(0, x, y, w, h, framecolour.r, framecolour.g, framecolour.b, fa), group);
  }
  if (kind > 0 && guifastgrx == 0) {
    const float sw = stripw, sh = striph;
    // The side strips run past the frame by sh at both ends and so cover the corners; the top and
    // bottom strips span just the width.
    grouped(AGS(bordertex, 1 - d, 1, x - sw, y - sh, sw, h + 2 * sh, 0, 0, tileu, 2 * tilev + sv), group);
    grouped(AGS(bordertex, 1 - d, 1, x + w, y - sh, sw, h + 2 * sh, 1 - tileu, 0, 1, 2 * tilev + sv), group);
    grouped(AGS(bordertex, 1 - d, 1, x, y - sh, w, sh, tileu, 0, tileu + su, tilev), group);
    grouped(AGS(bordertex, 1 - d, 1, x, y + h, w, sh, tileu, 1 - tilev, tileu + su, 1), group);
  }
  if (guifastgrx == 0) {
    const float e = kind > 0 ? stripw : 0;
    // The shadow is two black bars, 4 wide, right of and below the frame and shifted by 4. e moves
    // them outside the strips. A frame alpha of 0.8 gives them 0.24.
    grouped(AGR(0, x + w + e, y - e, 4, h - 4 + 2 * e, 0, 0, 0, fa * 0.3f), group);
    grouped(AGR(0, x - e + 4, y - e - 4, w + 2 * e, 4, 0, 0, 0, fa * 0.3f), group);
  }
}

// Style 2: nine slices of one border texture.
static void addframeslices(float x, float y, float w, float h, int group, float d) {
  const float fa = framecolour.a, s = borderscale;
  const float ul = sliceul, ur = sliceur, vb = slicevb, vt = slicevt;
  const float fu = minf(w / 512, ur - ul), fv = minf(h / 512, vt - vb);
  // Texture fractions back to sizes: 0.1 of 512 gives edges of 51.2.
  const float lw = ul * 512, bh = vb * 512, th = (1 - vt) * 512;
  // The centre is taken from the upper right of the inner part, so a small frame drops texture at
  // the left and bottom.
  grouped(AGS(bordertex, fa - d, fa, x, y, w, h, ur - fu, vt - fv, ur, vt), group);
  AGS(bordertex, 1 - d, 1, x, y + h, w, (s - vt) * 512, ul, vt, ur, s);
  AGS(bordertex, 1 - d, 1, x - lw, y + h, lw, th, 0, vt, ul, 1);
  AGS(bordertex, 1 - d, 1, x + w, y + h, lw, th, ur, vt, 1, 1);
  // The side pieces begin bh below the frame and so include the lower corners.
  AGS(bordertex, 1 - d, 1, x - lw, y - bh, lw, h + bh, 0, 0, ul, vb + fv);
  AGS(bordertex, 1 - d, 1, x + w, y - bh, lw, h + bh, ur, 0, 1, vb + fv);
  AGS(bordertex, 1 - d, 1, x, y - bh, w, bh, ul, 0, ul + fu, vb);
}

void addframe(float x, float y, float w, float h, int kind, int group) {
  // A frame colour without alpha is the way to have no frame at all.
  if (framecolour.a <= 0) return;
  const int transp = kind == 1 ? box.boxtransp : box.popuptransp;
  // The amount by which the alpha starts too low: a frame of 0.8 starts at 0.45 and animate raises
  // it. At 0 it appears at once.
  const float d = transp && guifade ? 0.35f : 0.0f;
  if (framestyle == 2)
    addframeslices(x, y, w, h, group, d);
  else
    addframetile(x, y, w, h, kind, group, d);
}

// A text area of the layout, in the item colour.
static int textarea(int id, float x, float y, float w, float h, const char* text, int16_t prio) {
  const int n = NGA();
  if (n < 0) return -1;
  guiarea& a = guiareas[n];
  a.kind = gk_text;
  a.id = id;
  a.x = x, a.y = y, a.w = w, a.h = h;
  a.r = itemcolour.r, a.g = itemcolour.g, a.b = itemcolour.b, a.a = itemcolour.a;
  a.priority = prio;
  copyguitext(a.text, text);
  return n;
}

// The area of one item, copying what the item carries.
static int itemarea(const boxitem& it, float x, float y) {
  const int n = NGA();
  if (n < 0) return -1;
  guiarea& a = guiareas[n];
  a.id = it.id;
  a.value = it.value;
  a.drawfn = it.drawfn;
  a.kind = it.kind;
  a.help = it.help;
  // Without an id the hit test would pass the area by and its help would not show.
  if (it.help >= 0 && it.id == 0) a.id = gid_helponly;
  a.sprfile = it.sprfile, a.sprnum = it.sprnum, a.sprkey = it.sprkey;
  a.texture = it.image;
  a.r = it.r, a.g = it.g, a.b = it.b, a.a = it.a;
  a.value1 = it.value1, a.value2 = it.value2;
  a.high = static_cast<float>(it.high);
  a.x = x, a.y = y, a.w = it.w, a.h = it.h;
  copyguitext(a.text, it.text);
  return n;
}

// The kind-specific pieces of an item's area (step g of the layout).
static void finisharea(int n, const boxitem& it, int index, float bx, float width, float H) {
  guiarea& a = guiareas[n];
  switch (it.kind) {
    case gk_separator:
      a.x = bx;
      // Leaves 20 at the right for the scrollbar.
      a.w = H > box.maxh ? width - 20 : width;
      break;
    case gk_radio:
      // Centred radio buttons share one left edge, taken from the widest: in a box of 300 with a
      // widest of 120 each starts 90 from the left.
      if (rowalign(0, index) == gk_aligncentre) a.x = bx + width / 2 - box.widestradio / 2;
      break;
    case gk_sprite30:
    case gk_sprite40:
    case gk_sprite50:
    case gk_sprite40c: {
      // The sprite sits in a square cell of c pixels that is scaled to the item's size. A sprite
      // 20 wide in a cell of 40 and an item 80 wide is drawn 40 wide and 20 to the right, so it
      // stays centred.
      const float c = it.kind == gk_sprite30 ? 30 : it.kind == gk_sprite50 ? 50 : 40;
      const float pw = static_cast<float>(spritewidth(it.sprfile, it.sprnum));
      const float ph = static_cast<float>(spriteheight(it.sprfile, it.sprnum));
      a.kind = gk_sprite;
      a.w = pw * it.w / c;
      a.h = ph * it.h / c;
      a.x += (c - pw) * it.w / (2 * c);
      // This kind is centred upward too; the others stand on the bottom edge.
      if (it.kind == gk_sprite40c) a.y += (c - ph) * it.h / (2 * c);
      break;
    }
    case gk_scaledsprite:
      a.kind = gk_sprite;
      // A scale of 0.5 on a height of 40 gives 20, raised by 10 to the middle of the row.
      a.h = it.h * it.value1;
      a.y += (it.h - a.h) / 2;
      break;
    case gk_rect:
      a.targetalpha = a.a;
      break;
    case gk_rows:
    case gk_rows3: {
      // One item becomes two or three text areas, split at the line breaks, each with its own id.
      // With three rows in a height of 60, each is 20 high and the first is raised by 40.
      const int three = it.kind == gk_rows3;
      const float part = three ? it.h / 3 : it.h / 2;
      a.kind = gk_text;
      a.h = part;
      a.y += it.h - part;
      a.priority = 500;
      const char* br = static_cast<const char*>(memchr(it.text, '\n', guitextlen));
      // Without a line break the whole text stays in the top part.
      if (!br) break;
      a.text[br - it.text] = 0;
      char rest[guitextlen];
      copyguitext(rest, br + 1);
      char* br2 = three ? strchr(rest, '\n') : nullptr;
      if (br2) *br2 = 0;
      const float x = a.x, w = a.w, y = a.y;
      textarea(it.id2, x, y - part, w, part, rest, 500);
      if (br2) textarea(it.id3, x, y - 2 * part, w, part, br2 + 1, 500);
      break;
    }
    case gk_intslider:
    case gk_floatslider: {
      a.kind = gk_text;
      // The item's own area is reduced to the label, without an id; the knob below is the control.
      a.id = 0;
      a.value = nullptr;
      // The text width is counted in units of its size: a label of 4 units at height 20 takes 80,
      // and the track starts 10 after it.
      const float barx = static_cast<float>(strwidth(it.text)) * it.h + a.x + 10;
      const float ax = a.x, ay = a.y, ah = a.h;
      const float rr = a.r, gg = a.g, bb = a.b, aa = a.a;
      const int k = NGA();
      if (k < 0) break;
      guiarea& kn = guiareas[k];
      kn.kind = it.kind;
      kn.id = gid_knob;
      kn.low = static_cast<float>(it.low), kn.high = static_cast<float>(it.high);
      // The knob writes straight into the caller's variable, which therefore has to exist as long
      // as the box is up.
      kn.value = it.value;
      kn.step = it.step;
      kn.barstart = barx;
      float v = 0;
      if (it.value) v = it.kind == gk_intslider ? static_cast<float>(*static_cast<int*>(it.value))
                                                 : *static_cast<float*>(it.value);
      // A value of 25 in a range of 0 to 100 puts the knob at a quarter; an empty range puts it at
      // the start.
      const float f = it.high != it.low ? (v - it.low) / (it.high - it.low) : 0;
      kn.x = barx + sliderlen * f + 5;
      kn.w = 14;
      kn.y = ay, kn.h = ah;
      kn.r = rr, kn.g = gg, kn.b = bb, kn.a = aa;
      (void)ax;
      kn.text[0] = static_cast<char>(glyph_sliderknob);
      kn.text[1] = 0;
      break;
    }
    case gk_textarea: {
      char* buf = static_cast<char*>(it.value);
      const float lh = it.value2;
      const float x = a.x, top = a.y + a.h;
      const float rr = a.r, gg = a.g, bb = a.b, aa = a.a;
      if (buf && lh > 0) {
        // The split works in units of the line height: 700 at 20 allows rows 35 wide.
        const int rows = SplitText(buf, box.maxw / lh);
        int start[12], len[12];
        // At most the first 12 rows become areas, as many as the copies hold.
        const int shown = rows < 12 ? rows : 12;
        for (int i = 0; i < shown; i++) start[i] = rowstart[i], len[i] = rowlen[i];
        for (int i = 0; i < shown; i++) {
          char line[guitextlen];
          snprintf(line, sizeof line, "%.*s", len[i], buf + start[i]);
          const int t = textarea(0, x, top - (i + 1) * lh, it.w, lh, line, 0);
          // textarea uses the general item colour, so this item's own colour is put over it.
          if (t >= 0) guiareas[t].r = rr, guiareas[t].g = gg, guiareas[t].b = bb, guiareas[t].a = aa;
        }
      }
      // Set in each layout, because a relayout can give the area another index. It also means a
      // text area takes keys without being clicked first.
      activefield = n;
      break;
    }
    default:
      break;
  }
}

// Lays out the items into areas from the top y down (steps 7 and 8); T,
// the scroll track's top, is lowered to the fixed top's bottom.
static void layoutitems(float bx, float y, float width, float H, float V, float* T) {
  // Gives each item the height rowsheight(0, i) would, in one pass instead of a walk from the
  // start for each.
  static float through[maxboxitems];  // rowsheight(0, i)
  {
    float h = 0, rowfirst = 0;
    int fresh = 1;
    for (int i = 0; i <= highboxitem; i++) {
      const boxitem& it = boxitems[i];
      if (it.endsrow) {
        h += rowspacing * it.h - rowfirst, rowfirst = 0, fresh = 1;
      } else if (fresh && it.kind != gk_alignleft && it.kind != gk_aligncentre && it.kind != gk_stepback) {
        rowfirst = rowspacing * it.h, h += rowfirst, fresh = 0;
      }
      through[i] = h;
    }
  }
  const float bottom = y - V;
  // prevx and prevtop remember where the last item stood, for a step back; savex and savey
  // remember where to return to on a step forward.
  float cx = 0, cy = y, prevx = 0, prevtop = y, savex = 0, savey = y;
  int rowstarted = 0, found = 0, align = gk_aligncentre;
  for (int i = 0; i <= highboxitem; i++) {
    const boxitem& it = boxitems[i];
    // Read before the scroll test, so that an alignment set in a row scrolled out of view still
    // holds for the rows below.
    if (it.kind == gk_alignleft || it.kind == gk_aligncentre) align = it.kind;
    const int fixed = i <= box.fixedtop;
    if (!fixed && !found) {
      // Skips rows until the height through them reaches the offset: with rows of 22 and an offset
      // of 44, the first is skipped and the second opens the view.
      if (through[i] < box.scrolloffset) continue;
      found = 1;
    }
    // Fixed rows are placed even when they reach past the bottom; others are left out.
    if (!fixed && !(bottom < cy - it.h)) continue;
    const float rowtop = cy;
    if (it.kind == gk_alignleft || it.kind == gk_aligncentre || it.kind == gk_vspace) {
      // A mark or gap inside a row does nothing; one that ends a row moves down by its height.
      if (!it.endsrow) continue;
      prevx = cx, prevtop = cy;
      cy -= rowspacing * it.h;
      rowstarted = 0;
      continue;
    }
    if (it.kind == gk_stepback) {
      savex = cx, savey = cy;
      // value1 is the part of the way back to the last item's left edge: from 180 towards 100 by
      // 0.5 gives 140.
      cx -= (cx - prevx) * it.value1;
      cy = prevtop;
      continue;
    }
    if (it.kind == gk_stepfwd) {
      cx = savex, cy = savey;
      continue;
    }
    const float ny = cy - rowspacing * it.h;
    float x = cx;
    // Centring uses the first item's own width; what follows in the row is set to its right.
    if (!rowstarted) x = align == gk_alignleft ? bx : bx + width / 2 - it.w / 2;
    // A tab's width is a distance from the box's left edge, not from the last item.
    if (it.kind == gk_tab) x = bx + it.w;
    if (it.kind != gk_tab) {
      const int n = itemarea(it, x, ny);
      if (n >= 0) finisharea(n, it, i, bx, width, H);
    }
    // The track then begins below the fixed rows, beside the part that scrolls.
    if (i == box.fixedtop) *T = ny;
    if (it.endsrow) {
      rowstarted = 0;
      cy = ny;
    } else if (it.kind == gk_tab) {
      cy = rowtop;
      cx = bx + it.w;
      rowstarted = 1;
    } else {
      cy = rowtop;
      // The gap between items is a tenth of the height: 60 wide and 20 high moves on by 62.
      cx = x + it.w + it.h / 10;
      rowstarted = 1;
    }
    prevx = x, prevtop = rowtop;
  }
}

// The scrollbar: knob and arrows (step 9).
static void addscrollbar(float x, float y, float width, float V, float T) {
  T -= scrollmargin;
  // With the top at 500, a height of 450 and no fixed rows, the track starts at 470 and is 390
  // long, leaving 30 at each end for the arrows.
  const float L = T - (y - V) - scrollmargin;
  box.tracktop = T;
  box.tracklen = L;
  // A first layout starts at the top; later ones keep the position set by scrolling.
  if (box.scrollpos == noscroll) box.scrollpos = T;
  const int k = NGA();
  if (k < 0) return;
  guiarea& a = guiareas[k];
  a.kind = gk_scrollknob;
  a.id = gid_knob;
  a.x = x + width - 15, a.w = 15, a.h = box.textsize;
  a.y = box.scrollpos - box.textsize / 2;
  a.low = fixedtopheight();
  a.high = maxscroll();
  a.value = &box.scrolloffset;
  // An offset from a scroll slot may belong to a box of another length, so it is brought into this
  // one's range.
  if (box.scrolloffset > static_cast<int>(a.high)) box.scrolloffset = static_cast<int>(a.high);
  if (box.scrolloffset < static_cast<int>(a.low)) box.scrolloffset = static_cast<int>(a.low);
  a.r = itemcolour.r, a.g = itemcolour.g, a.b = itemcolour.b, a.a = itemcolour.a;
  a.text[0] = static_cast<char>(glyph_knob), a.text[1] = 0;
  box.scrollarea = k;
  const char up[2] = {static_cast<char>(glyph_up), 0}, down[2] = {static_cast<char>(glyph_down), 0};
  addguitext(gid_arrowup, x + width - 13, T + 3, 25, "%s", up);
  addguitext(gid_arrowdown, x + width - 13, T - L - 25, 25, "%s", down);
}

void makebox(float x, float y) {
  if (box.title[0]) {
    // The title is set at size 20 with 100 to spare, and never needs less than 225: 10 units give
    // 300.
    const float t = static_cast<float>(strwidth(box.title)) * 20 + 100;
    const float need = t > 225 ? t : 225;
    if (need > box.widest) box.widest = need;
  }
  const float H = rowsheight(0, highboxitem);
  const float V = H < box.maxh ? H : box.maxh;
  // The width is settled while no scroll position is set. addscrollbar sets one, so relayouts skip
  // this block; without that, the bar's extra width would be added again each time.
  if (box.scrollpos == noscroll) {
    if (box.widest < box.minw) box.widest = box.minw;
    if (box.widest > box.maxw) box.widest = box.maxw;
    if (H > box.maxh) box.widest += box.textsize + 20;
    float pos;
    int offset;
    if (takependingscroll(&pos, &offset)) box.scrollpos = pos, box.scrolloffset = offset;
  }
  const float width = box.widest;
  // Kept before -1 and -2 are worked out, so a relayout computes the centre or pointer position
  // afresh.
  box.lastx = x, box.lasty = y;
  if (x == -1) x = 400 - width / 2;
  if (x == -2) {
    x = vmousex - width / 2;
    if (x > 800 - width - 25) x = 800 - width - 25;
    if (x < 25) x = 25;
  }
  if (y == -1) {
    // y is the top edge: a height of 300 gives 490, and 568 is the limit.
    y = V / 2 + 340;
    if (y > 568) y = 568;
  }
  if (y == -2) {
    y = vmousey + V / 2;
    if (y > 575) y = 575;
    // Comes last, so for a very tall box keeping the bottom at 25 wins over the limit at the top.
    if (y < V + 25) y = V + 25;
  }
  float T = y;
  if (box.frame) {
    const int style = box.title[0] ? border_titled : border_box;
    SetBorderTex(borderstyle[style]);
    borderscale = borderstylescale[style];
    addframe(x, y - V, width, V, 1, 0);
    // Stored for insidebox just when a frame is drawn; a box without one leaves the earlier
    // rectangle in place.
    box.bx = x, box.by = y - V, box.bw = width, box.bh = V;
    if (box.title[0]) {
      const float tw = static_cast<float>(strwidth(box.title));
      // Half the title's width at size 20 is tw * 10, which centres it.
      const int n = addguitext(0, x + width / 2 - tw * 10, y + 12, 20, "%s", box.title);
      if (n >= 0) guiareas[n].r *= 1.1f, guiareas[n].g *= 1.1f, guiareas[n].b *= 1.1f;
    }
  }
  layoutitems(x, y, width, H, V, &T);
  if (H <= box.maxh) {
    // The table was refilled without a knob, so an old index would name some other area.
    box.scrollarea = -1;
    dragbar = -1;
  } else {
    addscrollbar(x, y, width, V, T);
  }
  // Runs last, when the areas of the box are in the table.
  for (int i = 0; i <= box.highcallback; i++) callbacks[i].fn(callbacks[i].a, callbacks[i].b, callbacks[i].c);
}

void makeboxnoframe(float x, float y) {
  const int keep = box.frame;
  box.frame = 0;
  makebox(x, y);
  box.frame = keep;
}

void relayoutbox() {
  clearguiareas();
  const int keep = box.boxtransp;
  // Makes the frame appear at its full alpha; otherwise each scroll step or key would start its
  // fade again.
  box.boxtransp = 0;
  makebox(box.lastx, box.lasty);
  box.boxtransp = keep;
}
