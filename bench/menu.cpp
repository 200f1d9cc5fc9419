// One frame-function pass of a 200-item menu over the black scene, in a
// window (run it under xvfb-run for llvmpipe): the time per pass against
// the 20 ms frame, pacing sleeps left out. Data directory: build/gamedata,
// or the one given.
#include <chrono>
#include <cstdio>
#include <string>

#include "core/clock.h"
#include "core/config.h"
#include "gfx/frame.h"
#include "gfx/video.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/layout.h"

constexpr int budgetms = 20;

static void nosleep(int32_t) {}

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "build/gamedata";
  snprintf(datapath, sizeof datapath, "%s", dir.c_str());
  initticks();
  if (InitVideo("bench menu", 800, 600, -1, 1, 1, 0) != 1) return 1;
  attachgui();
  InitGLStuff();
  framesleep = nosleep;
  resetgui();
  setboxmaxh(560);
  for (int i = 0; i < 200; i++) boxtext(i + 1, "Menu entry number %d", i);
  makebox(-1, -1);
  const int passes = 200;
  doframe(0, scene_black);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < passes; i++) doframe(0, scene_black);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  printf("doframe, 200-item menu over scene 4: %.2f ms per pass (budget %d ms)\n", ms / passes, budgetms);
  return ms / passes <= budgetms ? 0 : 2;
}
