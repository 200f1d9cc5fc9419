#include "gfx/video.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/runtime.h"

int battleswitch[2] = {0, 1};

static int fullw = 800, fullh = 600, windw = 800, windh = 600;

void setfullscreensize(int width, int height) {
  fullw = width;
  fullh = height;
}

void setwindowsize(int width, int height) {
  windw = width;
  windh = height;
}

// SDL's video drivers that open no window: the text-mode ones and the
// null one. SDL falls back to them when it finds no display; they are
// used only when SDL_VIDEODRIVER asks for one.
static const char* const windowlessdrivers[] = {"aalib", "caca", "dummy"};

// 1 when the user chose SDL's video driver through SDL_VIDEODRIVER.
static int drivergiven() {
  const char* v = getenv("SDL_VIDEODRIVER");
  return v && v[0];
}

// "no display: ..." on standard error: why no window can open, and (when
// known) the windowless driver SDL fell back to.
static void nodisplay(const char* fallback) {
  const char* d = getenv("DISPLAY");
  if (d && d[0])
    fprintf(stderr, "no display: cannot open the X display \"%s\"", d);
  else
    fprintf(stderr, "no display: DISPLAY is not set");
  if (fallback)
    fprintf(stderr, "; SDL found only its \"%s\" video driver, which opens no window", fallback);
  fprintf(stderr, "\n");
}

// After SDL's video is up: 0, with the video shut down again and the
// reason on standard error, when SDL fell back to a windowless driver that
// nobody asked for.
static int usabledriver() {
  char name[64];
  if (drivergiven() || !SDL_VideoDriverName(name, sizeof name)) return 1;
  for (const char* w : windowlessdrivers) {
    if (strcmp(name, w) != 0) continue;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // gives a text-mode driver's terminal back
    nodisplay(name);
    return 0;
  }
  return 1;
}

// SDL_Init of the video. Unless the user chose the driver, a text-mode
// fallback is started on libcaca's null output, so that it neither takes
// the terminal over nor ends the process for want of one before it can be
// refused; the user's own CACA_DRIVER is put back afterwards.
static int startsdlvideo() {
  const Uint32 flags = SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE;
  if (drivergiven()) return SDL_Init(flags);
  const char* old = getenv("CACA_DRIVER");
  const std::string keep = old ? old : "";
  setenv("CACA_DRIVER", "null", 1);
  int r = SDL_Init(flags);
  if (old)
    setenv("CACA_DRIVER", keep.c_str(), 1);
  else
    unsetenv("CACA_DRIVER");
  return r;
}

int InitVideo(const char* caption, int width, int height, int bits, int depthbuffer,
              int doublebuffer, int fullscreen) {
  if (startsdlvideo() < 0) {
    printf("Could not init SDL: %s\n", SDL_GetError());
    if (!drivergiven()) nodisplay(nullptr);
    return 0;
  }
  if (!usabledriver()) return 0;
  SDL_EnableKeyRepeat(500, 30);
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (!info) {
    printf("SDL_GetVideoInfo failed: %s\n", SDL_GetError());
    return 0;
  }
  if (bits < 0) bits = info->vfmt->BitsPerPixel;

  SDL_Rect** modes = SDL_ListModes(nullptr, SDL_OPENGL | SDL_FULLSCREEN);
  if (modes == nullptr) {
    dbgprint("no full-screen modes\n");
  } else if (modes == (SDL_Rect**)-1) {
    dbgprint("any full-screen mode\n");
  } else {
    for (int i = 0; modes[i]; i++) dbgprint("full-screen mode %dx%d\n", modes[i]->w, modes[i]->h);
  }

  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthbuffer ? 16 : 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, doublebuffer ? 1 : 0);
  Uint32 flags = SDL_OPENGL | (fullscreen ? SDL_FULLSCREEN : SDL_RESIZABLE);
  if (!SDL_SetVideoMode(width, height, bits, flags)) {
    printf("SDL_SetVideoMode failed: %s\n", SDL_GetError());
    return 0;
  }
  SDL_WM_SetCaption(caption, caption);
  return 1;
}

void InitGLStuff() {
  dbgprint("-- InitGLStuff --\n");
  glClearColor(0, 0, 0, 1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void quitsdl() { SDL_Quit(); }
