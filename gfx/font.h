// The bitmap font: its glyph textures and text drawing. The layout that
// needs only widths (strwidth, SplitText, CutText) is in art/fontlayout.h.
#pragma once

#include <GL/gl.h>

#include "art/fontlayout.h"

extern GLuint glyphtex[256];
extern float glyphwidth[256];
extern int fontfilter;  // the filter level of the glyph textures

// Loads "%s/smallfont.trs" of the data directory: one texture per glyph,
// its brightness its alpha, and the character tables.
void InitPrint(const char* dir);
// Deletes every glyph texture.
void DeinitPrint();

// Draws text at the current GL position, one unit high: at most 500
// (printstr) or n (printn) characters; the advance.
float printstr(const char* text);
float printn(const char* text, int n);
// Draws the text centred on the current position; its width.
float printcentred(const char* text);
// One glyph quad; its width.
float drawglyph(int c);
