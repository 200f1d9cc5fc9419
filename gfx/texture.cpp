/*
 * Turns TGA files, sprites and raw pixels into OpenGL textures and switches between them with as
 * few state changes as possible. CrTex and cst decode an image, adjust its colours and alpha in a
 * temporary buffer and pass it to makegltex, which uploads it under the current filter flags;
 * refused images end in greytex. bindtex skips work by comparing with boundtex and boundmode, so
 * these must match the real GL state. Code that changes texturing, blending or the alpha test
 * directly should call unbindtex before bindtex is used again.
 */
#include "gfx/texture.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdio>

#include <vector>

#include "art/pixels.h"
#include "art/tga.h"
#include "art/trs.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/rnd.h"
#include "core/runtime.h"

// The cached texture and blend mode; nomode after unbindtex.
constexpr int nomode = -1;
// 0 stands for texturing switched off, not merely for no texture bound.
static GLuint boundtex = 0;
static int boundmode = nomode;

// Puts the cached texture back after a texture was made.
static void rebind() { glBindTexture(GL_TEXTURE_2D, boundtex); }

// Read when a texture is made; changing them leaves existing textures as they are.
int texmipmap = 1, texminlinear = 1, texmaglinear = 1, textrilinear = 0;
int cstlastcol = -1, cstlastalpha = 0;
long texbinds = 0;

// Levels 1 and 2 give the same flags, and texmipmap is not touched.
void setfiltering(int level) {
  texminlinear = texmaglinear = level >= 1;
  textrilinear = level >= 3;
}

GLuint makegltex(int width, int height, uint8_t* pixels, int alpha, int repeat) {
  // Works in place, so the caller's pixels may be changed.
  if (alpha) filltransparent(pixels, width, height);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texmaglinear ? GL_LINEAR : GL_NEAREST);
  GLint minf;
  // A mipmap filter is chosen only when mipmaps get built; without the smaller levels GL would
  // treat the texture as incomplete. textrilinear takes precedence over texminlinear.
  if (texmipmap)
    minf = textrilinear ? GL_LINEAR_MIPMAP_LINEAR : texminlinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  else
    minf = texminlinear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minf);
  const GLint internal = alpha ? GL_RGBA : GL_RGB;
  if (texmipmap) {
    fatalif(gluBuild2DMipmaps(GL_TEXTURE_2D, internal, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels) != 0,
            "error building mipmaps (out of memory?)");
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  // The upload bound t behind bindtex's back. Without this, a bindtex call for the cached texture
  // would be skipped and drawing would use t.
  rebind();
  return t;
}

GLuint greytex() {
  uint8_t px[4] = {128, 128, 128, 255};
  const int keep = texmipmap;
  // A single pixel needs no mipmaps; the shared flag is put back for the textures that follow.
  texmipmap = 0;
  const GLuint t = makegltex(1, 1, px, 0, 0);
  texmipmap = keep;
  return t;
}

GLuint CrTex(const char* path, int alphamode, int brightness, int repeat) {
  uint8_t* file = static_cast<uint8_t*>(myloadmalloc(path));
  const int32_t len = loadedsize;
  int w, h, start, bu;
  if (tgainfo(file, len, &w, &h, &start, &bu) < 0) {
    dbgprint("*** CrTex Warning: unknown tga type\n");
    myfree(file);
    return greytex();
  }
  std::vector<uint8_t> px;
  try {
    px.resize(static_cast<size_t>(w) * h * 4);
  } catch (const std::bad_alloc&) {
    printf("gfxinit: out of memory");
    fatal("gfxinit: out of memory");
    return 0;
  }
  // Mode 5 is read as mode 4 and turned grey below, after the brightness.
  if (tga2rgba32(file, len, px.data(), alphamode == 5 ? 4 : alphamode, &w, &h) < 0) {
    dbgprint("*** CrTex Warning: unknown tga type\n");
    myfree(file);
    return greytex();
  }
  myfree(file);
  const size_t n = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < n; i++) {
    uint8_t* p = &px[i * 4];
    if (brightness != 100)
      for (int c = 0; c < 3; c++) {
        // At 150 percent, 200 becomes 300 and is held at 255.
        const int v = p[c] * brightness / 100;
        p[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
      }
    if (alphamode == 5) {
      // The weights add up to 100; with the 1 added to green, white gives 25550 / 100 = 255 and
      // black still gives 0.
      int g = (35 * p[0] + 50 * (p[1] + 1) + 15 * p[2]) / 100;
      g = g > 255 ? 255 : g;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(g);
    }
  }
  return makegltex(w, h, px.data(), alphamode != 0, repeat);
}

GLuint cst(const uint8_t* file, int32_t len, int sprite, int alphamode, int colourmode, int brightness,
           int repeat) {
  // Reset before decoding, so a refused sprite does not leave the previous glyph's measurement
  // behind.
  cstlastcol = -1;
  cstlastalpha = 0;
  trsentry e;
  std::vector<uint8_t> px;
  if (!trsrgba(file, len, sprite, &px, &e)) return greytex();
  const int w = e.width, h = e.height;
  flip32(px.data(), w, h);
  auto cap = [](int v) { return static_cast<uint8_t>(v > 255 ? 255 : v < 0 ? 0 : v); };
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      int c0 = p[0], c1 = p[1], c2 = p[2], a = p[3];
      switch (alphamode) {
        case 0: a = 255; break;
        case 1: a = (c0 >= 247 && c1 >= 247 && c2 >= 247) ? 0 : 255; break;
        // Brightness becomes opacity, and faint pixels vanish: (10, 6, 5) averages 7 and gets
        // alpha 0.
        case 2: a = (c0 + c1 + c2) / 3; a = a < 8 ? 0 : a; break;
        // Dark pixels become opaque: black gives 255 - 17 / 3 = 250, while white gives -5, which
        // cap raises to 0.
        case 3: c0 += 7, c1 += 3, c2 += 7, a = 255 - (c0 + c1 + c2) / 3; break;
        case 5: c0 = c1 = c2 = (35 * c0 + 50 * (c1 + 1) + 15 * c2) / 100; break;
        default: break;
      }
      if (colourmode == 1) {
        c0 = 255 - c0, c1 = 255 - c1, c2 = 255 - c2;
      } else if (colourmode == 3) {
        // One random floor shared by red and green keeps dark pixels yellowish; blue is tripled
        // but kept at 176 or more.
        const int r = crnd(100) + 50;
        c0 = std::max(r, c0 * 3 / 2);
        c1 = std::max(r, c1 * 3 / 2);
        c2 = std::clamp(3 * c2, 176, 255);
      }
      if (brightness != 100) c0 = c0 * brightness / 100, c1 = c1 * brightness / 100, c2 = c2 * brightness / 100;
      // Values may leave the byte range until here, so the steps above must work on ints.
      p[0] = cap(c0), p[1] = cap(c1), p[2] = cap(c2), p[3] = cap(a);
      // Finds the rightmost column with any opacity and the highest alpha in it: alpha 40 in
      // column 5, then 10 and 90 in column 7, leaves 7 and 90. Mode 0 makes every pixel opaque, so
      // it yields the last column.
      if (p[3] >= 1 && (x > cstlastcol || (x == cstlastcol && p[3] > cstlastalpha))) {
        cstlastcol = x;
        cstlastalpha = p[3];
      }
    }
  return makegltex(w, h, px.data(), alphamode != 0, repeat);
}

// Blend modes: blending, alpha test, modulate (else replace).
static const int blendtable[6][3] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 1}, {1, 0, 1}};

void bindtex(GLuint tex, int mode) {
  if (tex != boundtex) {
    if (tex) {
      // Texturing is off only while the cached texture is 0, so moving between two textures needs
      // no enable.
      if (!boundtex) glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, tex);
      texbinds++;
    } else {
      glDisable(GL_TEXTURE_2D);
    }
    boundtex = tex;
  }
  if (mode != boundmode) {
    // A mode outside the table is cached but leaves the GL state alone.
    if (mode >= 0 && mode <= 5) {
      const int* m = blendtable[mode];
      if (m[0]) glEnable(GL_BLEND); else glDisable(GL_BLEND);
      if (m[1]) glEnable(GL_ALPHA_TEST); else glDisable(GL_ALPHA_TEST);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m[2] ? GL_MODULATE : GL_REPLACE);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    boundmode = mode;
  }
}

// Issues its calls without consulting the cache, which brings GL and cache back into step; the
// next bindtex then sets its mode in full.
void unbindtex() {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  boundtex = 0;
  boundmode = nomode;
}
