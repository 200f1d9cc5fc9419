// Particles (camera-facing quads of the white explosion texture, moved by
// simple physics), fountains that emit them on a timer, and billboards
// (sprites standing in the battlefield).
#pragma once

#include <cstdint>

constexpr int32_t maxparticles = 15000, maxfountains = 100, maxbillboards = 10000;
// Particle flags: normal alpha blending (else additive), blinking, drag.
constexpr uint16_t pf_alpha = 1, pf_blink = 2, pf_drag = 4;

struct particle_t {
  uint16_t flags;
  float x, y, z, vx, vy, vz, gravity;
  float size;  // 0: a free slot
  float rate;  // alpha falls by rate per second, size grows by (1 + rate dt)
  float r, g, b, a;
};
struct fountain_t {
  uint32_t id;  // 0 free
  int32_t perburst;
  float period, timer, x, y, z, spread, gravity, rate, r, g, b;
};
struct billboard_t {
  int32_t file, sprite, key;
  float x, y, z, w, h, r, g, b, a;
};

extern particle_t particles[maxparticles];
extern int32_t highparticle;  // -1 none
extern fountain_t fountains[maxfountains];
extern int32_t highfountain;
extern billboard_t billboards[maxbillboards];
extern int32_t highbillboard;

int32_t addparticle(float x, float y, float z, float spread, float gravity, float size, float rate, uint16_t flags,
                    float r, float g, float b);
void addparticles(float x, float y, float z, float r, float g, float b, float size, int32_t n, float spread,
                  float gravity, float rate);
void addburst(float x, float y, float dx, float dy, uint16_t flags, float r, float g, float b, float alpha, float size,
              int32_t n, float spread, float rate);
void addcloud(float x, float y, float z, float r, float g, float b, int32_t n, float size);
void clearparticles();
// Frees one particle's slot.
void freeparticle(int32_t i);
void moveparticle(int32_t i, float dt);
void moveparticles(float dt);
void drawparticles();
int32_t addfountain(uint32_t id, float period, float delay, float x, float y, float z, float r, float g, float b,
                    int32_t perburst, float spread, float gravity, float rate);
void removefountain(uint32_t id);
void stepfountain(int32_t i, float dt);
void movefountains(float dt);
void setbillboardcolour(float r, float g, float b, float a);
int32_t addbillboard(int32_t file, int32_t sprite, int32_t key, float x, float y, float z, float w, float h);
void clearbillboards();
void drawbillboards();
void loadexpltex(const char* datadir);
void freeexpltex();
