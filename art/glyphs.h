// The glyphs of the bitmap font, drawn into the 64 x 64 cells of
// "smallfont.trs" in the font's glyph order.
#pragma once

#include <cstdint>
#include <vector>

// Glyph g (0..nglyphs-1) as a 64 x 64 grey image (0 clear, 255 full ink),
// top row first.
std::vector<uint8_t> drawglyphcell(int g);

// The grid pattern of glyph g: its rows ('#' ink) and the grid row of the
// first one (0..10; capitals start at 2, the baseline is below row 8).
const char* glyphpattern(int g, int* toprow);
