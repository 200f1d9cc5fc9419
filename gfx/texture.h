// OpenGL textures: from RGBA pixels, TGA files and sprites, and the bind
// cache that switches texture and blend mode together.
#pragma once

#include <cstdint>

#include <GL/gl.h>

// Filter flags for new textures; set from the filtering level.
extern int texmipmap, texminlinear, texmaglinear, textrilinear;
// Sets them from a filtering level 0..3.
void setfiltering(int level);

// A texture of width x height RGBA pixels; with alpha, transparent pixels
// first take their neighbours' colour and the texture keeps its alpha.
// Fatal "error building mipmaps (out of memory?)" when GLU fails.
GLuint makegltex(int width, int height, uint8_t* pixels, int alpha, int repeat);

// A texture from a TGA file under an alpha mode (0..5; 5 grey), with a
// brightness in percent. A missing or empty file is fatal (the loader); a
// file the reader refuses logs "*** CrTex Warning: unknown tga type\n" and
// gives a 1 x 1 grey texture.
GLuint CrTex(const char* path, int alphamode, int brightness, int repeat);

// A texture from sprite i of a sprite file's bytes, with its alpha and
// colour modes and brightness; leaves the glyph measurement (cstlastcol,
// cstlastalpha). A sprite the reader refuses logs its reason and gives a
// 1 x 1 grey texture (measuring no column).
GLuint cst(const uint8_t* file, int32_t len, int sprite, int alphamode, int colourmode, int brightness,
           int repeat);
extern int cstlastcol, cstlastalpha;

// A 1 x 1 grey texture: the safe result for refused images.
GLuint greytex();

// Binds a texture (0: texturing off) with blend mode 0..5 (see the table in
// texture.cpp); a repeated call changes no GL state.
void bindtex(GLuint tex, int mode);
// Texturing, blending and alpha test off; the cached mode becomes none.
void unbindtex();
// GL binds bindtex has issued (for tests).
extern long texbinds;
