// The bitmap font's character table and the text layout that needs only the
// glyph widths: strwidth, SplitText, CutText.
//
// Widths are in font units (one unit is the glyph cell's height). Text
// bytes are read as unsigned, so the Latin-1 letters have their glyphs.
#pragma once

#include <cstdint>

// Glyphs in "smallfont.trs", and its cell size in pixels.
constexpr int nglyphs = 103;
constexpr int glyphcell = 64;
// Glyphs drawn as the down and up arrows.
constexpr int glyph_downarrow = 101, glyph_uparrow = 102;
// The advance of a space, and the gap after every glyph.
constexpr float spacewidth = 0.25f, glyphgap = 0.02f;
// The narrow blank: advances like a space, never breaks a word.
constexpr int hardspace = 164;

// The glyph of a character (0..255), -1 for none.
int charglyph(int c);

// The current font's width of each character (0 for none); the font loader
// fills it from the glyph widths.
extern float charwidth[256];

// Fills charwidth from the widths of the font's glyphs (nglyphs of them).
void setcharwidths(const float* glyphwidth);

// A glyph's width from its measurement: the last column holding ink and the
// largest alpha in it ((column + 1 + alpha / 256) / 64); 0 when no column.
float glyphunits(int lastcolumn, int alpha);

// c itself for 0..255; else 0 and "***** Warning: unprintable char %d\n".
int charindex(int c);

// The width of a text: leading spaces add nothing, every later space 0.25,
// the narrow blank 0.25, any other byte its width + 0.02.
double strwidth(const char* text);

// The row tables SplitText writes.
constexpr int maxsplitrows = 200;
extern int rowstart[maxsplitrows], rowlen[maxsplitrows];
extern float rowwidth[maxsplitrows];

// Splits a text into rows no wider than maxwidth (a word wider than that
// gets a row of its own); two newlines in a row begin a new row. The number
// of rows, at most maxsplitrows (the rest of the text is left out). Fatal
// "SplitText: bad txt pntr" for a null text.
int SplitText(const char* text, float maxwidth);

// The longest start of the text (at most 4999 bytes) that fits the width,
// ended also by a second newline in a row; in one static buffer. Fatal
// "CutText: bad txt pntr" for a null text.
char* CutText(const char* text, float width);
