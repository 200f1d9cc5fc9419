// The sky wall behind the battlefield and the falling leaves (or snow) of
// the title background and the battle view. The sky centres on, and
// particles and leaves face, the frame function's camera (gfx/frame.h).
#pragma once

#include <cstdint>

#include "gfx/frame.h"

constexpr int32_t maxleaves = 25000;
constexpr int32_t leafsprite = 73;  // the spinning leaf of the misc file

struct leaf_t {
  float x, y, z, spinx, spiny, life;  // alive while life > 0
};
extern leaf_t leaves[maxleaves];
extern int32_t highleaf;

void loadskybox(const char* datadir);
void freeskybox();
// The sky wall at height factor h; 1 when it was drawn.
int32_t drawsky(float h);
void clearleaves();
void setleaves(int32_t file, int32_t sprite, float drift, float fall, float unused, float life);
int32_t addleaf(float x, float y, float z);
void addleaves(int32_t n, float x, float y, float z, float dx, float dy, float dz);
void moveleaves(float dt);
void drawleaves();
