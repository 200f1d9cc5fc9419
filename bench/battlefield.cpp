// Drawing the castle battlefield with its full scenery at 1024 x 768 as the
// frame function does (its projection, the visible ground rectangle): the
// milliseconds per frame of terrain, scenery and sky, against the 20 ms
// frame budget. Needs a display (run it under xvfb-run on llvmpipe).
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <string>

#include "battle/battlemap.h"
#include "battle/grid.h"
#include "core/clock.h"
#include "core/config.h"
#include "core/rnd.h"
#include "gfx/frame.h"
#include "gfx/models.h"
#include "gfx/scenery.h"
#include "gfx/sky.h"
#include "gfx/sprites.h"
#include "gfx/terrain.h"
#include "gfx/video.h"

int main(int argc, char** argv) {
  const std::string data = argc > 1 ? argv[1] : "build/gamedata";
  initticks();
  if (!InitVideo("battlefield bench", 1024, 768, -1, 1, 1, 0)) return 1;
  std::snprintf(datapath, sizeof datapath, "%s", data.c_str());
  initsprites(data.c_str());
  InitQmodStates();
  LoadQuorvel((data + "/vyr2mod.q3f").c_str());
  loadtiletex(data.c_str(), 0);
  loadskybox(data.c_str());
  bgw = 40;
  bgh = 30;
  clearscenery();
  showbattlemap("castle.v3m");
  seedrnd(11);
  createscenery(mapoffx, mapoffz, 40, 30, 0, 0, land_forest);
  colourterrain(40);
  const float cx = mapoffx + 20, cz = mapoffz + 40, cy = terrheight(cx, cz) + 14;
  constexpr int frames = 100;
  uint32_t t[3] = {0, 0, 0};
  long objects = 0, patches = 0;
  for (int f = 0; f < frames; f++) {
    // The frame function's projection, camera and visible ground.
    glViewport(0, 0, screenwidth, screenheight);
    setperspective();
    glRotatef(20, 1, 0, 0);
    glRotatef(static_cast<float>(f), 0, 1, 0);
    glTranslatef(-cx, -cy, -cz);
    camx = cx, camy = cy, camz = cz, camrx = 20, camry = static_cast<float>(f), camheight = 0;
    visiblerect(terrlow, terrhigh);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uint32_t a = getticks();
    drawterrain(cx, 0, cz, visx0, visz0, visx1, visz1);
    glFinish();
    uint32_t b = getticks();
    t[0] += b - a;
    drawscenery(cx, 0, cz, visx0, visz0, visx1, visz1);
    glFinish();
    a = getticks();
    t[1] += a - b;
    drawsky(0.5f);
    glFinish();
    t[2] += getticks() - a;
    objects += scendrawn;
    patches += terrpatches;
    swapbuffers();
  }
  std::printf("castle battlefield, %d frames at 1024 x 768: terrain %.2f ms (%ld patches), scenery %.2f ms "
              "(%ld objects), sky %.2f ms, total %.2f ms per frame (budget 20 ms)\n",
              frames, t[0] / double(frames), patches / frames, t[1] / double(frames), objects / frames,
              t[2] / double(frames), (t[0] + t[1] + t[2]) / double(frames));
  quitsdl();
  return 0;
}
