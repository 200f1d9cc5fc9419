/*
 * Connects the GUI to the frame code: attachgui fills framegui with the event, drawing and popup
 * callbacks, and guistart, reached through its start entry, loads the textures, picks the colours
 * and raises guiready.
 */
#include "gui/display.h"

#include "core/memory.h"
#include "core/options.h"
#include "core/runtime.h"
#include "gfx/frame.h"
#include "gui/dialogs.h"
#include "gui/gui.h"
#include "gui/input.h"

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

// The GUI part of the graphics start-up: textures and colours.
static void guistart(const char* datadir) {
  loadguitex(datadir);
  if (fastgrx == 0) {
    // guiopacity is a percentage, so 60 gives an alpha of 0.6; -1 stands for no setting and gives
    // 0.85.
    setframecolour(1, 1, 1, guiopacity == -1 ? 0.85f : guiopacity / 100.0f);
    setitemcolour(0, 0, 0, 0.8f);
  } else {
    setframecolour(0.8f, 0.8f, 0.7f, 1);
    setitemcolour(0, 0, 0, 1);
  }
  // Set last, so the message boxes draw only after the textures and colours are in place.
  guiready = 1;
}

static void readpopup(float* r) {
  for (int i = 0; i < 4; i++) r[i] = popuprect[i];
}

static void forgetpopup() {
  popuprect[0] = 800, popuprect[1] = 600, popuprect[2] = popuprect[3] = 0;
}

static void drawall() { drawgui(-1, -1); }

void attachgui() {
  framegui = frameguihooks{.events = guievents,
                           .draw = drawall,
                           .popuprect = readpopup,
                           .forgetpopup = forgetpopup,
                           .insidebox = insidebox,
                           .start = guistart};
}
