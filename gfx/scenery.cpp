// Scenery: filing, scattering, drawing and tree shade.
#include "gfx/scenery.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "art/q3f.h"
#include "battle/battlemap.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "gfx/models.h"
#include "gfx/sprites.h"
#include "gfx/terrain.h"
#include "gfx/texture.h"

// Compared with the sum of the x and z distances. They must rise in this order, since drawscenery
// draws a layer just inside the limits of the farther layers too.
float scendist1 = 100, scendist2 = 300, scendist3 = 500;
long scendrawn = 0;

namespace {

// Each list holds statobj numbers and ends at scenend, or at scencelllen when full. Zeroed memory
// is not an empty list, so clearscenery or regridscenery must run before the grid is used.
uint16_t statgrid[scencells][scencells][scenlayers][scencelllen];
// treeok refuses trees in this rectangle; createscenery sets it before it plants.
float sceneryrect[4];  // origin x, origin z, width, height of the battlefield

// Grid layers by distance: 0 far (large models), 1 trees, 2 near.
constexpr int32_t gl_far = 0, gl_tree = 1, gl_near = 2;
// Terrain cells per forest, bush, sea plant group and stone: a 256 x 256 terrain gets 26 forests,
// 163 bushes and 131 stones.
constexpr int32_t forestsper = 2500, bushesper = 400, seabushesper = 80, stonesper = 500;
constexpr int32_t cell_nontree = 0x8;  // besides water, no tree on these cells
constexpr int32_t mod_seaplant = 32, mod_broad = 12, mod_winter = 5, mod_bare = 14, mod_dead = 31,
                  mod_oak = 11, mod_cypress = 30, mod_palm = 13;

void emptygrid() {
  // Marking the first entry is enough, because readers stop there.
  for (auto& a : statgrid)
    for (auto& b : a)
      for (auto& l : b) l[0] = scenend;
}

// An object's grid column or row, limited to the terrain's whole cells.
int32_t cellof(float v, int32_t size) {
  // A partial cell at the edge is joined to the last whole one: for size 100 the last index is 2,
  // so v 99 gives 3 and is filed under 2. A size below 32 gives cell 0.
  const int32_t last = std::clamp(size / scencellside - 1, 0, scencells - 1);
  return std::clamp(static_cast<int32_t>(v / scencellside), 0, last);
}

}  // namespace

int32_t scenlayer(int32_t k) {
  const statobj_t& o = statobj[k];
  // Sprites go to the near layer. A model number outside the store falls through to the far layer.
  if (o.first >= 0) return gl_near;
  const int32_t m = o.type;
  const int32_t lv = m >= 0 && m <= highestqmod ? qmod[m].layer : -1;
  return lv == 0 ? gl_near : lv == 1 ? gl_tree : gl_far;
}

const uint16_t* scencell(int32_t cx, int32_t cz, int32_t layer) { return statgrid[cx][cz][layer]; }

void clearscenery() {
  clearstatobjs();
  emptygrid();
}

int32_t gridstatobj(int32_t k) {
  fatalif(k < 0 || k >= maxstatobjs, "gridstatobj: bad nr");
  // Position and type choose the list, so they must be set before filing. An object changed
  // afterwards stays in its old list until regridscenery runs.
  uint16_t* l = statgrid[cellof(statobj[k].v[so_x], terrw)][cellof(statobj[k].v[so_z], terrd)][scenlayer(k)];
  int32_t i = 0;
  while (i < scencelllen && l[i] != scenend) i++;
  // The list is full: the object stays in the table but is not filed, so it is not drawn.
  if (i == scencelllen) return 0;
  l[i] = static_cast<uint16_t>(k);
  // A list filled to its last entry has no end mark, which is why readers also test scencelllen.
  if (i + 1 < scencelllen) l[i + 1] = scenend;
  return 1;
}

void regridscenery() {
  emptygrid();
  for (int32_t k = 0; k <= highststatobj && k < maxstatobjs; k++) gridstatobj(k);
}

void showbattlemap(const char* name) {
  // Must come first: the lines below use the objects and the light side of the loaded map.
  LoadBattleMap(name);
  regridscenery();
  sunside = lightsign;
}

int32_t addstatobj(int32_t file, int32_t number, float x, float y, float z, float yaw, float scale, float bright) {
  const int32_t i = highststatobj + 1;
  if (i >= maxstatobjs) return 0;
  statobj_t& o = statobj[i];
  o.v[so_x] = x;
  o.v[so_y] = y;
  o.v[so_z] = z;
  o.v[so_yaw] = yaw;
  o.v[so_bright] = bright;
  o.v[so_scale] = scale;
  o.first = static_cast<int16_t>(file);
  o.type = static_cast<int16_t>(number);
  // Raised before filing, as drawing and shading skip grid entries above highststatobj.
  highststatobj = i;
  // 0 here means a full cell list; the object still keeps its place in the table.
  return gridstatobj(i);
}

int32_t treeok(float x, float z) {
  const float* r = sceneryrect;
  // The rectangle's borders count as inside.
  if (x >= r[0] && x <= r[0] + r[2] && z >= r[1] && z <= r[1] + r[3]) return 0;
  // Rounds to the nearest cell. The inner max keeps clamp's upper bound from falling below 0 on an
  // empty terrain.
  const int32_t cx = std::clamp(static_cast<int32_t>(x + 0.5f), 0, std::max(terrw - 1, 0));
  const int32_t cz = std::clamp(static_cast<int32_t>(z + 0.5f), 0, std::max(terrd - 1, 0));
  return (getcellflags(cx, cz) & (cell_ground4 | cell_nontree)) ? 0 : 1;
}

// The tree model of a climate (draws rnd as the rules of the forest say).
static int32_t treemodel(int32_t cold, int32_t death, int32_t mask) {
  // The number of rnd draws depends on the branch taken, so reordering the tests changes
  // everything placed afterwards from the same seed.
  if (mask & land_sea) return mod_seaplant;
  if (cold >= 1) {
    // With rnd(100) from 0 to 99, cold 1 gives this tree 50 times in 100 and cold 2 gives it 30
    // times.
    if (rnd(100) < 70 - 20 * cold) return mod_broad;
    if (rnd(35) < 10 * death) return mod_dead;
    // Among the trees left, cold 1 gives mod_winter 60 times in 100 and cold 2 gives it 70 times.
    if (rnd(100) >= 10 * (5 - cold)) return mod_winter;
    return mod_bare;
  }
  if (cold == 0 && death > 0) {
    if (rnd(100) < 50) return mod_broad;
    return rnd(35) >= 10 * death ? mod_bare : mod_dead;
  }
  if (cold == 0) {
    if (rnd(100) < 50) return mod_broad;
    return rnd(35) >= 10 * death ? mod_oak : mod_cypress;
  }
  return mod_palm;
}

void createforest(int32_t cx, int32_t cz, int32_t r0, int32_t count, int32_t check, int32_t cold, int32_t death,
                  int32_t mask) {
  for (int32_t t = 0; t < count; t++) {
    float a = 0, r = 0;
    // A radius of 0 puts the trees in the centre cell and skips these two draws.
    if (r0 != 0) {
      a = rnd(1000) * 0.006283f;
      const float u = rnd(1000) / 1000.0f;
      // u 0.5 gives 0.75 of r0, so about half the trees stand in the outer quarter of the radius.
      r = (1 - u * u) * r0;
    }
    const float yaw = static_cast<float>(rnd(360));
    int32_t px = cx, pz = cz;
    if (r != 0) {
      px = static_cast<int32_t>(cx + std::cos(a) * r);
      pz = static_cast<int32_t>(cz + std::sin(a) * r);
    }
    // A tree that falls off the terrain or on refused ground is not replaced, so such forests come
    // out thinner than count.
    if (px < 0 || pz < 0 || px >= terrw || pz >= terrd) continue;
    const float fx = px + rnd(1000) / 1000.0f, fz = pz + rnd(1000) / 1000.0f;
    if (check && !treeok(fx, fz)) continue;
    const float h = terrheight(fx, fz);
    int32_t s = 0;
    // Samples four heights above the ground. With sunblocked giving 1 for a shaded point, two
    // shaded points make the brightness 0.8 and four make it 0.6.
    for (float lift : {0.2f, 1.2f, 2.2f, 3.2f})
      s += sunblocked(static_cast<int32_t>(fx), h + lift, static_cast<int32_t>(fz));
    const float bright = 1 - 0.1f * s;
    const int32_t model = treemodel(cold, death, mask);
    // 0.75 to just under 1.25.
    const float scale = rnd(1000) / 1000.0f * 0.5f + 0.75f;
    // A full table or a full cell list ends this forest; createscenery goes on with the next.
    if (!addstatobj(-1, model, fx, h, fz, yaw, scale, bright)) {
      dbgprint2("createforest: out of stat objs");
      return;
    }
  }
}

void createscenery(float ox, float oz, float w, float h, int32_t cold, int32_t death, int32_t mask) {
  const int32_t n = terrw * terrd;
  // Must be set before the forests are made, because treeok reads it.
  sceneryrect[0] = ox;
  sceneryrect[1] = oz;
  sceneryrect[2] = w;
  sceneryrect[3] = h;
  // Divides f to give the radius: an f of 12 gives 48 when cold is negative and 16 otherwise, so
  // the same number of trees stands farther apart.
  const float k = cold < 0 ? 0.25f : 0.75f;
  for (int32_t i = 0; i < n / forestsper; i++) {
    const int32_t x = rnd(terrw), z = rnd(terrd);
    int32_t f;
    if (mask & land_forest) f = rnd(15) + 2 * (6 - death);
    else if (mask & land_waste) f = rnd(15) - 2 * death;
    else f = rnd(15) + 5 - 2 * death;
    // Not each try gives a forest: on waste land with death 2, f runs from -4 to 10 and a third of
    // the tries end here.
    if (f <= 0) continue;
    // For f 10 this is 15 to 44 trees; death 2 then raises 20 to 32.
    int32_t count = static_cast<int32_t>((rnd(100) + 50) * f * f * 0.003);
    if (death > 0) count = count * (100 + 30 * death) / 100;
    createforest(x, z, static_cast<int32_t>(f / k), count, 1, cold, death, mask);
  }
  const int32_t sea = mask & land_sea;
  const int32_t groups = sea ? n / seabushesper : n / bushesper;
  for (int32_t i = 0; i < groups; i++) {
    const int32_t x = rnd(terrw), z = rnd(terrd);
    const int32_t members = sea ? rnd(5) + 1 : 1;
    for (int32_t j = 0; j < members; j++) {
      const float dx = rnd(150) / 100.0f, dz = rnd(150) / 100.0f, s = rnd(100) / 100.0f;
      const float size = (0.5f * s + 0.75f) / 2;
      // At sea sprites 5 to 14. On land sprite 3 comes up death times in 3, otherwise 0 or 1 with
      // a second draw.
      const int32_t spr = sea ? rnd(10) + 5 : rnd(3) < death ? 3 : rnd(2);
      addstatobj(spr_scenery, spr, x + dx, terrheight(x + dx, z + dz), z + dz, 0, size, 1);
    }
  }
  const int32_t stones = n / stonesper;
  for (int32_t i = 0; i < stones; i++) {
    const int32_t x = rnd(terrw), z = rnd(terrd);
    const float dx = rnd(100) / 100.0f, dz = rnd(100) / 100.0f, s = rnd(100) / 100.0f;
    const float size = (0.5f * s + 0.75f) / 2;
    const int32_t spr = rnd(2) + 2;
    addstatobj(spr_scenery, spr, x + dx, terrheight(x + dx, z + dz), z + dz, 0, size, 1);
  }
  dbgprint("Created %d bushes and %d stones\n", groups, stones);
}

float cellshade(float x, float y, float z, int32_t cx, int32_t cz, int32_t layer) {
  if (cx < 0 || cz < 0 || cx >= scencells || cz >= scencells) return 0;
  const uint16_t* l = statgrid[cx][cz][layer];
  float v = 0;
  for (int32_t i = 0; i < scencelllen && l[i] != scenend; i++) {
    const statobj_t& o = statobj[l[i]];
    // The grid may still list numbers beyond the end of the table.
    if (l[i] > highststatobj) continue;
    // Counts trees within one unit on both axes whose foot is less than 3 below the point or
    // higher.
    if (std::abs(o.v[so_x] - x) > 1 || std::abs(o.v[so_z] - z) > 1 || o.v[so_y] <= y - 3) continue;
    // One tree gives 0.25, two 0.35 and three 0.45; a fourth reaches the limit of 0.5.
    v = v == 0 ? 0.25f : v + 0.1f;
  }
  return std::min(v, 0.5f);
}

float statobjshade(float x, float y, float z) {
  float best = 0;
  const int32_t cx = static_cast<int32_t>(x / scencellside);
  // Steps three times toward the sun, 2 along z and 1 up each time, so trees farther off shade the
  // point through their upper parts.
  for (int i = 0; i < 3; i++) {
    const int32_t cz = static_cast<int32_t>(z / scencellside);
    // Two samples half a unit apart soften the edge: a tree that just one of them meets gives
    // 0.125.
    const float sum = cellshade(x - 0.25f, y, z, cx, cz, gl_tree) + cellshade(x + 0.25f, y, z, cx, cz, gl_tree);
    if (sum > 0) best = std::max(best, sum / 2);
    // cellshade stops at 0.5, so no later step can give more.
    if (best >= 0.5f) break;
    z += sunside >= 0 ? 2 : -2;
    y += 1;
  }
  return best;
}

// 1 while drawstatcell last drew a model, 0 a sprite.
static int drawingmodels = 1;

void drawstatcell(int32_t cx, int32_t cz, int32_t layer) {
  const uint16_t* l = statgrid[cx][cz][layer];
  for (int32_t i = 0; i < scencelllen && l[i] != scenend; i++) {
    if (l[i] > highststatobj) continue;
    const statobj_t& o = statobj[l[i]];
    const float sc = o.v[so_scale];
    if (o.first < 0) {
      // Sprites change the texture and lighting behind the model cache's back, so it must be reset
      // before the next model or it would skip changes that are needed.
      if (!drawingmodels) {
        ResetQmodStates();
        drawingmodels = 1;
      }
      glPushMatrix();
      glTranslatef(o.v[so_x], o.v[so_y], o.v[so_z]);
      glRotatef(o.v[so_yaw], 0, 1, 0);
      glScalef(sc, sc, sc);
      glColor3f(o.v[so_bright], o.v[so_bright], o.v[so_bright]);
      drawqmod(o.type);
      glPopMatrix();
    } else {
      if (drawingmodels) {
        unbindtex();
        glDisable(GL_LIGHTING);
        drawingmodels = 0;
      }
      // A sprite that cannot be fetched is neither drawn nor counted in scendrawn.
      if (fetchspr(o.first, o.type, 4) < 0) continue;
      glColor3f(o.v[so_bright], o.v[so_bright], o.v[so_bright]);
      // 32 sprite pixels make one terrain unit at scale 1; 64 pixels at scale 0.5 are also one
      // unit.
      drawsprquad(o.first, o.type, 4, o.v[so_x], o.v[so_y], o.v[so_z], spritewidth(o.first, o.type) * sc / 32,
                  spriteheight(o.first, o.type) * sc / 32);
    }
    scendrawn++;
  }
}

void drawscenery(float cx, float ch, float cz, int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
  (void)ch;
  scendrawn = 0;
  // The reset and the flag belong together: drawstatcell relies on the flag to know that the model
  // state is current.
  ResetQmodStates();
  drawingmodels = 1;
  const float d3 = scendist3;
  // Starts 31 before the range, since a cell can begin that far ahead of a point inside it, then
  // cuts to scendist3 and the terrain.
  const int32_t xa = std::max(static_cast<int32_t>(std::max(static_cast<float>(x0 - 31), cx - d3)), 0);
  const int32_t xb = std::min(static_cast<int32_t>(std::min(static_cast<float>(x1 + 8), cx + d3)), terrw - 1);
  const int32_t za = std::max(static_cast<int32_t>(std::max(static_cast<float>(z0 - 31), cz - d3)), 0);
  const int32_t zb = std::min(static_cast<int32_t>(std::min(static_cast<float>(z1 + 8), cz + d3)), terrd - 1);
  for (int32_t z = za; z <= zb; z += scencellside)
    for (int32_t x = xa; x <= xb; x += scencellside) {
      const int32_t gx = std::min(x / scencellside, scencells - 1), gz = std::min(z / scencellside, scencells - 1);
      // Sum of the x and z distances: 60 and 50 make 110, which with the starting limits draws the
      // far and tree layers but not the near one.
      const float d = std::abs(cx - x) + std::abs(cz - z);
      if (d >= scendist3) continue;
      drawstatcell(gx, gz, gl_far);
      if (d >= scendist2) continue;
      drawstatcell(gx, gz, gl_tree);
      if (d < scendist1) drawstatcell(gx, gz, gl_near);
    }
  unbindtex();
  glEnable(GL_LIGHTING);
  glColor3f(1, 1, 1);
}
