/*
 * Loads the small font's sprites into textures and draws text as textured quads at the current
 * matrix origin. InitPrint must run before anything is drawn, as it fills the sprite tables and
 * then the per-character table that drawglyph binds from. The print functions build on drawglyph,
 * shifting the matrix along the line and restoring it afterwards.
 */
#include "gfx/font.h"

#include "art/trs.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "gfx/texture.h"

GLuint glyphtex[256];
float glyphwidth[256];
// 0 is unfiltered, 1 adds mipmaps with linear minifying, 2 also trilinear; InitPrint applies it
// while loading.
int fontfilter = 2;
// The character tables: texture by character.
static GLuint chartex[256];
// The longest text printstr draws.
constexpr int printmax = 500;

void InitPrint(const char* dir) {
  dbgprint("InitPrint\n");
  // These texture settings are shared globals, so they are put back once the font is loaded.
  const int keep[4] = {texmipmap, texminlinear, texmaglinear, textrilinear};
  texmipmap = texminlinear = fontfilter >= 1;
  textrilinear = fontfilter >= 2;
  uint8_t* f = static_cast<uint8_t*>(myloadmallocf("%s/smallfont.trs", dir));
  const int32_t len = loadedsize;
  int n = sfs(f, len);
  if (n < 0) {
    dbgprint("sfs: bad sprite header\n");
    n = 0;
  }
  for (int i = 0; i < 256; i++) {
    glyphtex[i] = 0;
    glyphwidth[i] = 0;
    if (i >= n) continue;
    glyphtex[i] = cst(f, len, i, 2, 0, 100, 0);
    // The cstlast values belong to the latest cst call, so this must directly follow it.
    glyphwidth[i] = glyphunits(cstlastcol, cstlastalpha);
    if (i % 32 == 0) dbgprint2("  %d\n", i);
  }
  setcharwidths(glyphwidth);
  for (int c = 0; c < 256; c++) {
    const int g = charglyph(c);
    chartex[c] = g >= 0 ? glyphtex[g] : 0;
  }
  myfree(f);
  texmipmap = keep[0], texminlinear = keep[1], texmaglinear = keep[2], textrilinear = keep[3];
}

void DeinitPrint() {
  dbgprint("DeinitPrint\n");
  for (GLuint& t : glyphtex) {
    if (t) glDeleteTextures(1, &t);
    t = 0;
  }
  // These are copies of names in glyphtex, already deleted above.
  for (GLuint& t : chartex) t = 0;
}

float drawglyph(int c) {
  c = charindex(c);
  const float w = charwidth[c];
  bindtex(chartex[c], 5);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex2f(0, 0);
  // Using w for both texture and position shows the glyph's left part undistorted.
  glTexCoord2f(w, 0), glVertex2f(w, 0);
  glTexCoord2f(w, 1), glVertex2f(w, 1);
  glTexCoord2f(0, 1), glVertex2f(0, 1);
  glEnd();
  return w;
}

// Leading spaces and newlines take no room, but a hardspace does and ends the skipping. The
// returned width includes the gap after the last glyph.
float printn(const char* text, int n) {
  glPushMatrix();
  float sum = 0;
  int started = 0;
  for (int i = 0; i < n && text[i]; i++) {
    const int c = static_cast<unsigned char>(text[i]);
    float adv;
    if (c == ' ' || c == '\n') {
      adv = started ? spacewidth : 0;
    } else if (c == hardspace) {
      adv = spacewidth;
      started = 1;
    } else {
      adv = drawglyph(c) + glyphgap;
      started = 1;
    }
    glTranslatef(adv, 0, 0);
    sum += adv;
  }
  glPopMatrix();
  return sum;
}

float printstr(const char* text) { return printn(text, printmax); }

float printcentred(const char* text) {
  const float w = static_cast<float>(strwidth(text));
  glPushMatrix();
  glTranslatef(-w / 2, 0, 0);
  printstr(text);
  glPopMatrix();
  return w;
}
