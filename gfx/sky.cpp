// The sky box and the falling leaves.
#include "gfx/sky.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "art/trs.h"
#include "core/rnd.h"
#include "gfx/frame.h"
#include "gfx/sprites.h"
#include "gfx/terrain.h"
#include "gfx/texture.h"

// Slots up to highleaf may be in use; a life of 0 or less marks a free one.
leaf_t leaves[maxleaves];
int32_t highleaf = -1;

namespace {

constexpr int32_t nskytex = 6;
GLuint skytex[nskytex];
constexpr float skymargin = 0.2f;
constexpr float leafhalf = 0.05f;
constexpr float spinxrate = 100, spinyrate = 250;

// The leaf settings.
int32_t leaffile = 10, leafspr = leafsprite;
float leafdrift = 0.1f, leaffall = -3.0f, leaflife = 4.5f;
// Where addleaf starts its search; moveleaves lowers it to the first dead slot it meets.
int32_t leafhint = 0;

}  // namespace

void loadskybox(const char* datadir) {
  for (int32_t i = 0; i < nskytex; i++) {
    char path[2200];
    // Loads skybox1.tga to skybox6.tga.
    snprintf(path, sizeof path, "%s/skybox%d.tga", datadir, i + 1);
    skytex[i] = CrTex(path, 0, 100, 0);
  }
}

void freeskybox() {
  for (GLuint& t : skytex) {
    if (t) glDeleteTextures(1, &t);
    t = 0;
  }
}

int32_t drawsky(float h) {
  const float s = 2 * viewdist;
  // The wall's foot is b above the bottom of a box of side s, and t is the part of the picture cut
  // off below it. With viewdist 100, h 0.25 and the camera 10 high, s is 200, b 40 and t 0.2, so
  // the upper 80 percent is drawn from -60 upward.
  const float b = s * h - (camheight + camy);
  const float t = b / s;
  int32_t drawn = 0;
  glDisable(GL_CULL_FACE);
  glPushMatrix();
  glTranslatef(camx + camlookx, camy + camheight, camz + camlookz);
  // At t 1 or more the foot is at or above the top of the wall and nothing is left to draw.
  if (t < 1) {
    bindtex(skytex[0], 0);
    glColor4f(1, 1, 1, 1);
    const float x0 = -s / 2 - skymargin, x1 = s / 2 + skymargin, top = s / 2 + skymargin, z = -s / 2;
    glBegin(GL_QUADS);
    glTexCoord2f(0, t), glVertex3f(x0, b - s / 2, z);
    glTexCoord2f(1, t), glVertex3f(x1, b - s / 2, z);
    glTexCoord2f(1, 1), glVertex3f(x1, top, z);
    glTexCoord2f(0, 1), glVertex3f(x0, top, z);
    glEnd();
    drawn = 1;
  }
  glPopMatrix();
  unbindtex();
  glEnable(GL_CULL_FACE);
  return drawn;
}

void clearleaves() {
  for (int32_t i = 0; i <= highleaf; i++) leaves[i].life = 0;
  highleaf = -1;
  leafhint = 0;
}

void setleaves(int32_t file, int32_t sprite, float drift, float fall, float unused, float life) {
  (void)unused;
  // Sprite, drift and fall apply at once to leaves already in the air, as they are read while
  // moving and drawing. The life applies to leaves added later.
  leaffile = file;
  leafspr = sprite;
  leafdrift = drift;
  leaffall = fall;
  leaflife = life;
}

int32_t addleaf(float x, float y, float z) {
  // A hint at the end means no free slot was found below it; adding fails until moveleaves meets a
  // dead leaf.
  if (leafhint >= maxleaves) return -1;
  int32_t i = leafhint;
  while (i <= highleaf && leaves[i].life > 0) i++;
  if (i >= maxleaves) return -1;
  leaves[i] = leaf_t{x, y, z, 0, 0, leaflife};
  highleaf = std::max(highleaf, i);
  leafhint = i + 1;
  return i;
}

void addleaves(int32_t n, float x, float y, float z, float dx, float dy, float dz) {
  for (int32_t k = 0; k < n; k++)
    addleaf(static_cast<float>(x + crndf() * dx), static_cast<float>(y + crndf() * dy),
            static_cast<float>(z + crndf() * dz));
}

void moveleaves(float dt) {
  for (int32_t i = 0; i <= highleaf; i++) {
    leaf_t& l = leaves[i];
    if (l.life > 0) {
      l.x += leafdrift * dt;
      l.y += leaffall * dt;
      // Other sprites, such as snow, do not turn.
      if (leafspr == leafsprite) {
        l.spinx += spinxrate * dt;
        l.spiny += spinyrate * dt;
      }
      l.life -= dt;
    }
    // Tested for slots that were already dead too. The loop runs upward, so the hint ends on the
    // lowest free slot it met.
    if (l.life <= 0 && i < leafhint) leafhint = i;
  }
  while (highleaf >= 0 && leaves[highleaf].life <= 0) highleaf--;
}

void drawleaves() {
  if (highleaf < 0) return;
  // ConvArmyNbr gets copies because it may change them; the spin test below needs the sprite
  // number as it was set.
  int file = leaffile, spr = leafspr;
  ConvArmyNbr(&file, &spr);
  const int var = fetchspr(file, spr, 4);
  if (var < 0) return;
  bindtex(sprtexture(file, spr, var), 1);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  // The leaves are not sorted by depth, so they must not hide one another through the depth
  // buffer.
  glDepthMask(GL_FALSE);
  for (int32_t i = 0; i <= highleaf; i++) {
    const leaf_t& l = leaves[i];
    if (l.life <= 0) continue;
    glPushMatrix();
    glTranslatef(l.x, l.y, l.z);
    if (leafspr == leafsprite) {
      glRotatef(l.spiny, 0, 1, 0);
      glRotatef(l.spinx, 1, 0, 0);
    }
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex3f(-leafhalf, -leafhalf, 0);
    glTexCoord2f(1, 0), glVertex3f(leafhalf, -leafhalf, 0);
    glTexCoord2f(1, 1), glVertex3f(leafhalf, leafhalf, 0);
    glTexCoord2f(0, 1), glVertex3f(-leafhalf, leafhalf, 0);
    glEnd();
    glPopMatrix();
  }
  unbindtex();
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}
