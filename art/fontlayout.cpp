/*
 * Maps text bytes to glyphs and widths, then measures, wraps and cuts text by adding up those
 * widths. charwidth starts as zeros, so setcharwidths has to run before strwidth, SplitText or
 * CutText. strwidth counts every space after the first character, while the other two count a run
 * of blanks once. SplitText leaves its rows in shared arrays and CutText its copy in a shared
 * buffer, so each call overwrites the result before it.
 */
#include "art/fontlayout.h"

#include "core/runtime.h"

// Character to glyph: each row is a glyph run of consecutive characters.
struct glyphrun {
  int first, last, glyph;  // characters first..last get glyph, glyph + 1, ...
};
static const glyphrun glyphruns[] = {
    {'A', 'Z', 0},   {197, 197, 26}, {196, 196, 27}, {214, 214, 28}, {220, 220, 29},
    {'a', 'z', 30},  {229, 229, 56}, {228, 228, 57}, {246, 246, 58}, {252, 252, 59},
    {204, 204, 57},  {',', ',', 60}, {'.', '.', 61}, {';', ';', 62}, {':', ':', 63},
    {'-', '-', 64},  {'+', '+', 65}, {'/', '/', 66}, {'\\', '\\', 67}, {'(', '(', 68},
    {')', ')', 69},  {'<', '<', 70}, {'>', '>', 71}, {39, 39, 72},   {146, 146, 72},
    {'*', '*', 73},  {'!', '!', 74}, {'?', '?', 75}, {'#', '#', 76}, {64, 64, 77},
    {'$', '$', 78},  {'%', '%', 79}, {163, 163, 80}, {'&', '&', 81}, {'=', '=', 82},
    {'0', '9', 83},  {'_', '_', 93}, {167, 167, 94}, {189, 189, 95}, {233, 233, 96},
    {232, 232, 97},  {'{', '{', 98}, {'}', '}', 99}, {237, 237, 100}, {225, 225, 101},
    {224, 224, 102},
};

// No two runs overlap, so their order is free. 'C' gives 0 + 67 - 65 = 2 and '7' gives 83 + 7 =
// 90.
int charglyph(int c) {
  for (const glyphrun& r : glyphruns)
    if (c >= r.first && c <= r.last) return r.glyph + c - r.first;
  return -1;
}

float charwidth[256];

void setcharwidths(const float* glyphwidth) {
  for (int c = 0; c < 256; c++) {
    const int g = charglyph(c);
    // Space, newline and the narrow blank have no glyph and get 0 here, so the layout code adds
    // spacewidth for blanks itself.
    charwidth[c] = g >= 0 && g < nglyphs ? glyphwidth[g] : 0.0f;
  }
}

float glyphunits(int lastcolumn, int alpha) {
  if (lastcolumn < 0) return 0.0f;
  // Column 31 with alpha 128 gives (32 + 0.5) / 64, about 0.508.
  return (lastcolumn + 1 + alpha / 256.0f) / glyphcell;
}

int charindex(int c) {
  if (c >= 0 && c <= 255) return c;
  dbgprint("***** Warning: unprintable char %d\n", c);
  return 0;
}

// The byte at i as 0..255.
static int byteat(const char* t, int i) { return static_cast<unsigned char>(t[i]); }

double strwidth(const char* text) {
  double w = 0;
  int started = 0;
  for (int i = 0; text[i]; i++) {
    const int c = byteat(text, i);
    if (c == ' ') {
      if (started) w += spacewidth;
    } else if (c == hardspace) {
      w += spacewidth;
      started = 1;
    } else {
      w += charwidth[c] + glyphgap;
      started = 1;
    }
  }
  return w;
}

int rowstart[maxsplitrows], rowlen[maxsplitrows];
float rowwidth[maxsplitrows];

// brk is the first blank after the latest whole word and brkw the width before it. With advances
// of 0.5 and maxwidth 1.5, "ab cd" reaches 1.75 at c and falls back to brk 2: row "ab " has length
// 3 and width 1.0, and the next row starts at c.
int SplitText(const char* text, float maxwidth) {
  fatalif(text == nullptr, "SplitText: bad txt pntr");
  int rows = 0, start = 0;
  while (text[start] && rows < maxsplitrows) {
    float w = 0, brkw = 0;
    int brk = -1, afterchar = 0, newlines = 0, i = start;
    int end, next;  // the row's last index + 1 and the next row's start
    float width;
    for (;; i++) {
      const int c = byteat(text, i);
      if (c == 0) {
        if (afterchar) {
          brk = i;
          brkw = w;
        }
        if (brk >= 0) {
          end = brk == i ? i : brk + 1;
          width = brkw;
        } else {
          end = i;
          width = w;
        }
        next = i;
        break;
      }
      const float before = w;
      if (c == ' ' || c == '\n') {
        // Only the first blank after a word counts, so blanks at a row's start add no width. A
        // single newline acts as a space.
        if (afterchar) {
          brk = i;
          brkw = w;
          w += spacewidth;
          afterchar = 0;
        }
        if (c == '\n') newlines++;
      } else if (c == hardspace) {
        w += spacewidth;
        afterchar = 1;
      } else {
        w += charwidth[c] + glyphgap;
        newlines = 0;
        afterchar = 1;
      }
      if (w > maxwidth || newlines >= 2) {
        if (brk >= 0) {
          end = brk + 1;
          width = brkw;
          next = brk + 1;
        } else {
          // With no blank to fall back on, the row takes this byte too, so every row advances by
          // at least one and the loop ends.
          end = i + 1;
          width = before;
          next = i + 1;
        }
        break;
      }
    }
    rowstart[rows] = start;
    rowlen[rows] = end - start;
    rowwidth[rows] = width;
    rows++;
    start = next;
  }
  return rows;
}

// The longest copy CutText makes, its end included.
constexpr int cutbufsize = 5000;
static char cutbuf[cutbufsize];

char* CutText(const char* text, float width) {
  fatalif(text == nullptr, "CutText: bad txt pntr");
  float w = 0;
  int afterchar = 0, newlines = 0, i = 0;
  for (; text[i] && i < cutbufsize - 1; i++) {
    const int c = byteat(text, i);
    if (c == ' ' || c == '\n') {
      if (afterchar) w += spacewidth;
      afterchar = 0;
      if (c == '\n') newlines++;
    } else if (c == hardspace) {
      w += spacewidth;
      afterchar = 1;
    } else {
      w += charwidth[c] + glyphgap;
      newlines = 0;
      afterchar = 1;
    }
    // Tested before the copy, so the byte that overflows is left out, even in mid-word.
    if (w > width || newlines >= 2) break;
    cutbuf[i] = text[i];
  }
  cutbuf[i] = 0;
  return cutbuf;
}
