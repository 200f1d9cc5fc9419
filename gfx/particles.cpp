// Particles, fountains and billboards.
#include "gfx/particles.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "core/clock.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "gfx/sky.h"
#include "gfx/sprites.h"
#include "gfx/texture.h"

// Slots 0 to highparticle may be in use and size 0 marks a free one between them. Loops stop at
// highparticle, so it must not fall below a live slot.
particle_t particles[maxparticles];
int32_t highparticle = -1;
fountain_t fountains[maxfountains];
int32_t highfountain = -1;
billboard_t billboards[maxbillboards];
int32_t highbillboard = -1;

// Where the search for a free slot starts. Freeing a slot lowers it, so a freed slot is not passed
// over.
static int32_t freehint = 0;
static GLuint expltex = 0;
// Copied into a billboard when it is added; a later change does not touch those already standing.
static float bbcolour[4] = {1, 1, 1, 1};
constexpr int exploblend = 5;           // bindtex mode of the explosion texture
// The counter shows the particle for 256 counts and hides it for the next 256.
constexpr uint32_t blinkbit = 0x100;    // a blinking particle shows while this bit is set
// Shifts the phase from slot to slot, so that a burst does not blink in step: slots 11 apart
// differ by 253 counts, nearly opposite.
constexpr uint32_t blinkstep = 23;      // counter step per slot
constexpr float fountainsize = 0.5f;

int32_t addparticle(float x, float y, float z, float spread, float gravity, float size, float rate, uint16_t flags,
                    float r, float g, float b) {
  // The min keeps the start at most one past the highest slot in use, so the pool grows without a
  // gap.
  int32_t i = std::min(freehint, highparticle + 1);
  while (i <= highparticle && particles[i].size != 0) i++;
  // The pool is full. Callers that go on to change the new particle must test for -1 before
  // indexing.
  if (i >= maxparticles) return -1;
  particle_t& p = particles[i];
  p.x = x;
  p.y = y;
  p.z = z;
  // With crndf from 0 to 1 the speeds centre on zero and spread is their full width: a spread of 4
  // gives -2 to 2 on each axis.
  p.vx = static_cast<float>((crndf() - 0.5) * spread);
  p.vy = static_cast<float>((crndf() - 0.5) * spread);
  p.vz = static_cast<float>((crndf() - 0.5) * spread);
  p.gravity = gravity;
  p.size = size;
  p.rate = rate;
  p.flags = flags;
  p.r = r;
  p.g = g;
  p.b = b;
  p.a = 1;
  highparticle = std::max(highparticle, i);
  freehint = i + 1;
  return i;
}

void addparticles(float x, float y, float z, float r, float g, float b, float size, int32_t n, float spread,
                  float gravity, float rate) {
  for (int32_t k = 0; k < n; k++) addparticle(x, y, z, spread, gravity, size, rate, 0, r, g, b);
}

void addburst(float x, float y, float dx, float dy, uint16_t flags, float r, float g, float b, float alpha, float size,
              int32_t n, float spread, float rate) {
  for (int32_t k = 0; k < n; k++) {
    const int32_t i = addparticle(x, y, 0, spread, 0, size, rate, flags, r, g, b);
    if (i < 0) continue;
    // The push comes on top of the even spread, so the burst leans toward (dx, dy) while its
    // particles still scatter.
    particles[i].vx += static_cast<float>(crndf() * dx);
    particles[i].vy += static_cast<float>(crndf() * dy);
    particles[i].a = alpha;
  }
}

void addcloud(float x, float y, float z, float r, float g, float b, int32_t n, float size) {
  for (int32_t k = 0; k < n; k++) {
    const float px = static_cast<float>(x + 2 * crndf() - 1), py = static_cast<float>(y + 2 * crndf() - 1),
                pz = static_cast<float>(z + 2 * crndf() - 1);
    const int32_t i = addparticle(px, py, pz, 0.1f, 0, size, 0.02f, 0, r, g, b);
    if (i < 0) continue;
    // Ages the particle by ten seconds at once, so the cloud appears already spread out: at rate
    // 0.02 its size grows by a factor of 1.2.
    moveparticle(i, 10);
    // That move frees the slot when the particle ends at or below y 0, and a freed slot must not
    // be written to.
    if (particles[i].size == 0) continue;
    // Replaces the alpha the ageing left. From 0.03 at 0.02 per second it falls to the 0.01 limit
    // in about a second of movement.
    particles[i].a = 0.03f;
    particles[i].vz = 0;
  }
}

void clearparticles() {
  // Both loops run up to the high marks, so the slots are freed before the marks are reset.
  for (int32_t i = 0; i <= highparticle; i++) particles[i].size = 0;
  for (int32_t i = 0; i <= highfountain; i++) fountains[i].id = 0;
  highparticle = highfountain = -1;
  freehint = 0;
}

void freeparticle(int32_t i) {
  fatalif(i < 0 || i >= maxparticles, "freeparticle: bad nr");
  particles[i].size = 0;
  while (highparticle >= 0 && particles[highparticle].size == 0) highparticle--;
  freehint = std::min(freehint, i);
}

// Velocity v moved toward target by d, not past it.
static float toward(float v, float target, float d) { return v > target ? std::max(v - d, target) : std::min(v + d, target); }

// Moves with the velocity from before this step, then changes the velocity. May free the slot, so
// callers must look at size again before using the particle.
void moveparticle(int32_t i, float dt) {
  fatalif(i < 0 || i >= maxparticles, "moveparticle: bad nr");
  particle_t& p = particles[i];
  p.y += p.vy * dt;
  p.a -= p.rate * dt;
  // Gone once it reaches the ground or is nearly invisible. With alpha 1 and rate 0.5 it lasts
  // about 1.98 seconds.
  if (p.y <= 0 || p.a < 0.01f) {
    freeparticle(i);
    return;
  }
  p.vy -= p.gravity * dt;
  p.x += p.vx * dt;
  p.z += p.vz * dt;
  // Drag takes one unit of speed per second off x and z. A rise slows to 0 and a fall faster than
  // 1 slows to 1: vy -3 with dt 0.5 becomes -2.5.
  if (p.flags & pf_drag) {
    p.vx = toward(p.vx, 0, dt);
    p.vz = toward(p.vz, 0, dt);
    if (p.vy > 0) p.vy = std::max(p.vy - dt, 0.0f);
    else if (p.vy < -1) p.vy = std::min(p.vy + dt, -1.0f);
  }
  p.size *= 1 + p.rate * dt;
}

void moveparticles(float dt) {
  // highparticle is read again on each pass, since moveparticle can lower it by freeing the last
  // slots.
  for (int32_t i = 0; i <= highparticle; i++)
    if (particles[i].size != 0) moveparticle(i, dt);
}

void drawparticles() {
  if (highparticle < 0) return;
  bindtex(expltex, exploblend);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  // Particles are drawn in slot order, not by depth. Without depth writes a near one cannot cut
  // out those drawn after it.
  glDepthMask(GL_FALSE);
  // No 16-bit flag value equals -1, so the first particle drawn sets the blend mode.
  int32_t lastflags = -1;
  uint32_t counter = getticks();
  // The counter advances for free slots too, so a particle's blink phase depends on its slot and
  // not on how many are alive.
  for (int32_t i = 0; i <= highparticle; i++, counter += blinkstep) {
    const particle_t& p = particles[i];
    if (p.size <= 0) continue;
    if (p.flags != lastflags) {
      glBlendFunc(GL_SRC_ALPHA, (p.flags & pf_alpha) ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
      lastflags = p.flags;
    }
    if ((p.flags & pf_blink) && !(counter & blinkbit)) continue;
    const float s = p.size / 2;
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    // Turning by the negated camera angles makes the quad face the viewer.
    glRotatef(-camry, 0, 1, 0);
    glRotatef(-camrx, 1, 0, 0);
    glColor4f(p.r, p.g, p.b, p.a);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex3f(-s, -s, 0);
    glTexCoord2f(1, 0), glVertex3f(s, -s, 0);
    glTexCoord2f(1, 1), glVertex3f(s, s, 0);
    glTexCoord2f(0, 1), glVertex3f(-s, s, 0);
    glEnd();
    glPopMatrix();
  }
  unbindtex();
  glDepthMask(GL_TRUE);
  // The last particle may have left additive blending on.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
}

// The id must not be 0, the mark of a free slot. Several fountains may share an id; removefountain
// then removes them together.
int32_t addfountain(uint32_t id, float period, float delay, float x, float y, float z, float r, float g, float b,
                    int32_t perburst, float spread, float gravity, float rate) {
  int32_t i = 0;
  while (i <= highfountain && fountains[i].id != 0) i++;
  if (i >= maxfountains) {
    dbgprint("out of founts\n");
    return -1;
  }
  // The values follow the field order of fountain_t. The delay fills timer, so the first burst
  // waits for delay and later ones for period.
  fountains[i] = fountain_t{id, perburst, period, delay, x, y, z, spread, gravity, rate, r, g, b};
  highfountain = std::max(highfountain, i);
  return i;
}

void removefountain(uint32_t id) {
  for (int32_t i = 0; i <= highfountain; i++)
    if (fountains[i].id == id) fountains[i].id = 0;
  while (highfountain >= 0 && fountains[highfountain].id == 0) highfountain--;
}

void stepfountain(int32_t i, float dt) {
  fountain_t& f = fountains[i];
  f.timer -= dt;
  if (f.timer > 0) return;
  // Adding the period keeps the overshoot: timer 0.1, dt 0.3 and period 1 leave 0.8. The floor of
  // 0 drops any larger debt, so one call gives at most one burst.
  f.timer = std::max(f.timer + f.period, 0.0f);
  for (int32_t k = 0; k < f.perburst; k++)
    addparticle(f.x, f.y, f.z, f.spread, f.gravity, fountainsize, f.rate, 0, f.r, f.g, f.b);
}

void movefountains(float dt) {
  for (int32_t i = 0; i <= highfountain; i++)
    if (fountains[i].id != 0) stepfountain(i, dt);
}

void setbillboardcolour(float r, float g, float b, float a) {
  bbcolour[0] = r;
  bbcolour[1] = g;
  bbcolour[2] = b;
  bbcolour[3] = a;
}

int32_t addbillboard(int32_t file, int32_t sprite, int32_t key, float x, float y, float z, float w, float h) {
  // Billboards are appended and cleared together, so the slots up to highbillboard have no gaps to
  // search.
  const int32_t i = highbillboard + 1;
  if (i >= maxbillboards) return -1;
  billboards[i] = billboard_t{file, sprite, key, x, y, z, w, h, bbcolour[0], bbcolour[1], bbcolour[2], bbcolour[3]};
  highbillboard = i;
  return i;
}

void clearbillboards() { highbillboard = -1; }

void drawbillboards() {
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  for (int32_t i = 0; i <= highbillboard; i++) {
    const billboard_t& b = billboards[i];
    if (b.file < 0) continue;
    glColor4f(b.r, b.g, b.b, b.a);
    drawsprquad(b.file, b.sprite, b.key, b.x, b.y, b.z, b.w, b.h);
  }
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glColor4f(1, 1, 1, 1);
}

void loadexpltex(const char* datadir) {
  char path[2200];
  snprintf(path, sizeof path, "%s/expl_white.tga", datadir);
  expltex = CrTex(path, 2, 100, 0);
}

void freeexpltex() {
  // 0 means no texture is loaded, so a second call does nothing.
  if (expltex) glDeleteTextures(1, &expltex);
  expltex = 0;
}
