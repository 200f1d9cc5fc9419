// Drawing the model store: GL textures of the model textures, one display
// list per used texture tagged with a drawing-state class, and a cache that
// skips repeated state changes and binds between models.
#pragma once

#include <cstdint>

#include "art/q3f.h"

// Drawing-state classes of a model's texture lists.
constexpr uint32_t qs_matte = 0, qs_shiny = 1, qs_double = 2;
constexpr float shinyspecular = 0.22f;  // specular red from which a texture is shiny

// Replaces the store by the file's models ("LoadQuorvel, time %d\n"): 1.
int32_t LoadQuorvel(const char* path);
// GL texture of model texture t. Fatal "failed to created texture object".
void createqtex(int32_t t);
// Textures of every model texture ("CreateTexObjs, time %d\n").
void CreateTexObjs();
// Textures the model's triangles use and that are not made yet.
void createmodtex(int32_t m);
// The model's triangles of texture t as GL triangles.
void drawtexpart(int32_t m, int32_t t, int normals);

// The three state lists; ResetQmodStates before a batch of models (fatal
// "ResetQmodStates: call Init first" without them).
void InitQmodStates();
void ResetQmodStates();
void setqstate(uint32_t cls);
void setqtexture(uint32_t tex);
// Trims, makes the textures and compiles the lists, once per model.
void OptimizeQmod(int32_t m);
void OptimizeQmods();
// Draws a model; a bad number logs "*** Failed to draw qmod %d\n" (level 2).
void drawqmod(int32_t m);
// Frees a model and its GL objects; the whole store and the state lists.
void delmod(int32_t m);
void DeinitQuorvelModel();
void copyqmod(int32_t src, int32_t dst);
// Cuts the transparent margins off the quads of a double-sided billboard.
void trimmod(int32_t m);
void trimmodrect(int32_t m, int32_t first, int32_t t);
// Editor views: picking names per triangle; corner normals as lines.
void DUR(int32_t m);
void drawnormals(int32_t m);

// State-list calls and texture binds the model cache issued (for tests).
extern long qstatecalls, qtexbinds;
