#include "gui/display.h"

#include "core/memory.h"
#include "core/options.h"
#include "core/runtime.h"

int graphicsquality = 10;

void flushopengl() {
  if (textonly) return;
  dbgprint("flushopengl\n");
  mymemcheckall();
}

void SetGraphicsQuality(int level) {
  dbgprint("SetGraphicsQuality %d\n", level);
  graphicsquality = level < 0 ? 10 : level;
}

double benchmark(int, int) { return -1.0; }
