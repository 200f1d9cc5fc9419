#include "gfx/video.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>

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

int InitVideo(const char* caption, int width, int height, int bits, int depthbuffer,
              int doublebuffer, int fullscreen) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
    printf("Could not init SDL: %s\n", SDL_GetError());
    return 0;
  }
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
