// The camera: its scripted paths, keyboard control and the visible ground.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "battle/battlemap.h"
#include "battle/grid.h"
#include "battle/terrain.h"
#include "gfx/frame.h"
#include "gfx/video.h"

// The eye stands at camy + camheight: movecam keeps that sum above the ground, while followcampath
// puts the whole height in camy and zeroes camheight.
float camx, camy, camz, camheight, camrx, camry, camrz, camlookx, camlookz;
int visx0, visz0, visx1, visz1;

// Key points: x, y, z, pitch, yaw, roll.
constexpr int keyvalues = 6;
// Points are used in pairs: segment k runs from point 2k to 2k + 1, and the camera jumps between
// segments.
static float keypoints[4][keyvalues];
static int segments = 1, segfirst = 0;
static float segt = 0;

constexpr float pathseconds = 45;  // one segment's time
constexpr float degtorad = 0.01745277777777778f;

// The ground height, 0 without terrain.
static float ground(float x, float z) { return terrw > 0 ? terrheight(x, z) : 0; }

// Sets key point n.
static void keypoint(int n, float x, float y, float z, float rx, float ry, float rz) {
  const float v[keyvalues] = {x, y, z, rx, ry, rz};
  for (int i = 0; i < keyvalues; i++) keypoints[n][i] = v[i];
}

// Path 1 is placed relative to the map offset and the ground height, so the terrain must be loaded
// first; paths 2 and 3 use fixed coordinates. An unknown path holds the camera at the origin.
void setcampath(int path) {
  const float ox = mapoffx, oz = mapoffz;
  segments = 1;
  switch (path) {
    case 1:
      keypoint(0, ox + 50, ground(ox + 50, oz + 50) + 10, oz + 50, 30, 10, 0);
      keypoint(1, ox, ground(ox, oz + 70) + 40, oz + 70, 45, 0, 0);
      break;
    case 2:
      keypoint(0, 185, 41, 374, 27, 9, 0);
      keypoint(1, 173, 59, 374, 30, 9, 0);
      keypoint(2, 428, 92, 511, 45, -16, 0);
      keypoint(3, 226, 35, 374, 26, 1, 0);
      segments = 2;
      break;
    case 3:
      keypoint(0, 181, 20, 277, 30, 132, 0);
      keypoint(1, 192, 20, 265, 27, 101, 0);
      keypoint(2, 208, 14, 309, 21, 21, 0);
      keypoint(3, 189, 14, 300, 20, 29, 0);
      segments = 2;
      break;
    default:
      keypoint(0, 0, 0, 0, 0, 0, 0);
      keypoint(1, 0, 0, 0, 0, 0, 0);
      break;
  }
  resetcampath();
}

void resetcampath() {
  segfirst = 0;
  segt = 0;
}

// Blends the pair linearly, so dt 0.9 advances segt by 0.02. Past 1 the next pair starts from its
// beginning; with two segments segfirst goes 0, 2, then 4 wraps to 0.
void followcampath(float dt) {
  segt += dt / pathseconds;
  if (segt > 1) {
    segt = 0;
    segfirst += 2;
    if (segfirst >= segments * 2) segfirst = 0;
  }
  float v[keyvalues];
  for (int i = 0; i < keyvalues; i++)
    v[i] = keypoints[segfirst][i] + (keypoints[segfirst + 1][i] - keypoints[segfirst][i]) * segt;
  camx = v[0], camy = v[1], camz = v[2], camrx = v[3], camry = v[4], camrz = v[5];
  camheight = 0;
}

void keycamera(float dt) {
  // A long frame counts as half a second, so one call slides the camera at most 10 units per key.
  if (dt > 0.5f) dt = 0.5f;
  const float s = 20 * dt, yaw = camry * degtorad;
  const float c = cosf(yaw), sn = sinf(yaw);
  if (keydown[k_left] || keydown[k_kp4]) movecam(-s * c, 0, -s * sn);
  if (keydown[k_right] || keydown[k_kp6]) movecam(s * c, 0, s * sn);
  if (keydown[k_up] || keydown[k_kp8]) movecam(s * sn, 0, -s * c);
  if (keydown[k_down] || keydown[k_kp2]) movecam(-s * sn, 0, s * c);
  if (keydown[k_pageup]) movecam(0, s / 4, 0);
  if (keydown[k_pagedown]) movecam(0, -s / 4, 0);
  // Without freecam the pitch is not steered by keys, since movecam derives it from the height.
  if (!freecam) return;
  if (keydown[k_home]) camrx += s / 2;
  if (keydown[k_end]) camrx -= s / 2;
  if (keydown[k_kp7]) camry -= 2 * s;
  if (keydown[k_kp9]) camry += 2 * s;
}

float clampcamx(float x, float z) {
  // The allowed width grows by a quarter of the distance past the ground's z edge: 40 beyond lets
  // x go 10 outside on either side.
  const float beyond = z - (bgh + mapoffz);
  const float d = beyond > 0 ? beyond / 4 : 0;
  if (x < mapoffx - d) x = mapoffx - d;
  if (x > mapoffx + bgw + d) x = mapoffx + bgw + d;
  return x;
}

void movecam(float dx, float dy, float dz) {
  camx += dx;
  camy += dy;
  camz += dz;
  if (!freecam) {
    // A purely vertical move leaves x as it is.
    if (dx != 0 || dz != 0) camx = clampcamx(camx, camz);
    if (camheight < 1) camheight = 1;
    if (camz < mapoffz + 5) camz = mapoffz + 5;
    if (camz > terrd - 1) camz = static_cast<float>(terrd - 1);
  }
  if (freecam) return;
  const float far = bgh + mapoffz + 10;
  // Moving back past far raises the camera half a unit per unit: 20 beyond gives height 17 and
  // pitch 23. At far itself both branches meet at height 7 and pitch 21.
  if (dz != 0 && camz > far) camheight = (camz - far) * 0.5f + 7;
  if (camz > far) {
    camrx = (camz - far) * 0.1f + 21;
  } else {
    // Lower heights look flatter: height 1 gives 21 - 15 = 6.
    camrx = 21 - (7 - camheight) * 2.5f;
    camrx = camrx < 0 ? 0 : camrx > 21 ? 21 : camrx;
  }
  // Keeps the eye at least 1 above the ground at the looked-at z. With ground 12 and camy 5,
  // camheight becomes at least 8.
  const float lift = ground(camx, camz + camlookz) + 1 - camy;
  if (camheight < lift) camheight = lift;
}

// Finds where the view ray through a window point meets height h. It reads the current GL matrices
// and viewport, so the camera must already be applied.
void groundpoint(float x, float y, float h, float* gx, float* gz) {
  GLdouble model[16], proj[16];
  GLint view[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, view);
  GLdouble nx, ny, nz, fx, fy, fz;
  gluUnProject(x, y, 0, model, proj, view, &nx, &ny, &nz);
  gluUnProject(x, y, 1, model, proj, view, &fx, &fy, &fz);
  // t runs from the far point (0) to the near point (1): near y 20, far y -30 and h 0 give 30 / 50
  // = 0.6. A ray ending above h yields its far point, and the inner test keeps the divisor
  // positive.
  double t = 0;
  if (h >= fy) t = h < ny ? (h - fy) / (ny - fy) : 1;
  *gx = static_cast<float>(fx + (nx - fx) * t);
  *gz = static_cast<float>(fz + (nz - fz) * t);
}

void visiblerect(float low, float high) {
  const float w = static_cast<float>(screenwidth), h = static_cast<float>(screenheight);
  const float mid = (low + high) / 2;
  // Window y counts from the bottom, so the lower corners are probed at both heights and the upper
  // ones at low alone.
  const float probes[][3] = {{w / 2, h / 2, mid}, {0, 0, low}, {0, 0, high}, {w, 0, low},
                             {w, 0, high},        {0, h, low}, {w, h, low}};
  float x0 = 1e9f, z0 = 1e9f, x1 = -1e9f, z1 = -1e9f;
  for (const auto& p : probes) {
    float gx, gz;
    groundpoint(p[0], p[1], p[2], &gx, &gz);
    x0 = fminf(x0, gx), z0 = fminf(z0, gz), x1 = fmaxf(x1, gx), z1 = fmaxf(z1, gz);
  }
  visx0 = static_cast<int>(x0) - 1, visz0 = static_cast<int>(z0) - 1;
  visx1 = static_cast<int>(x1) + 1, visz1 = static_cast<int>(z1) + 1;
  if (visx0 < 0) visx0 = 0;
  if (visz0 < 0) visz0 = 0;
  if (visx1 > terrw - 1) visx1 = terrw - 1;
  // Stops one row earlier than the x limit so that row visz1 + 1 still exists.
  if (visz1 + 1 > terrd - 1) visz1 = terrd - 2;
}
