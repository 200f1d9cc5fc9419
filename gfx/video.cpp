#include "gfx/video.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "core/options.h"
#include "core/runtime.h"

int battleswitch[2] = {0, 1};

int screenwidth = 800, screenheight = 600;
int windowstate = ws_window;
int bpp = -1;
int bestw = 640, besth = 400;
int glreleased = 0, videoreset = 0, windowactive = 1;
void (*videoflush)() = nullptr;
void (*videoreload)() = nullptr;

static int fullw = 800, fullh = 600, windw = 800, windh = 600;

uint8_t keydown[nkeysyms];
static uint16_t keyqueue[keyqueuelen];
static int lastkey = -1;  // index of the last queued key, -1 empty

// Mouse state: pointer, last press (-1 taken), held and pressed-since bits,
// wheel counter, the tick times of the last two presses.
static int ptrx, ptry, pressx = -1, pressy = -1, heldbits, pressedbits, wheel;
static uint32_t lastpress, prevpress;

int16_t k_up, k_down, k_right, k_left, k_insert, k_delete, k_home, k_end, k_pageup, k_pagedown,
    k_print, k_tab, k_lshift, k_rshift, k_lctrl, k_rctrl, k_lalt, k_altgr, k_kpperiod, k_return,
    k_escape, k_backspace;
int16_t k_kp0, k_kp1, k_kp2, k_kp3, k_kp4, k_kp5, k_kp6, k_kp7, k_kp8, k_kp9;
int16_t k_f1, k_f2, k_f3, k_f4, k_f5, k_f6, k_f7, k_f8, k_f9, k_f10, k_f11, k_f12;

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

// The full-screen modes probed at start-up, in order.
static const int probemodes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 854},
                                    {1280, 960},  {1280, 1024}, {1600, 1200}, {1600, 1280}, {1920, 1440},
                                    {2048, 1536}, {2304, 1728}, {2400, 1800}};

// Finds the largest full-screen mode SDL accepts at 32 bits.
static void probemodesizes() {
  bestw = 640;
  besth = 400;
  for (const auto& m : probemodes) {
    if (!SDL_VideoModeOK(m[0], m[1], 32, SDL_OPENGL | SDL_FULLSCREEN)) continue;
    bestw = m[0];
    if (m[0] == 1280 && (m[1] == 854 || m[1] == 960)) {
      if (besth < m[1]) besth = m[1];
    } else {
      besth = m[1];
    }
  }
}

// Fills the key-code variables with SDL's key symbols.
static void setkeycodes() {
  k_up = SDLK_UP, k_down = SDLK_DOWN, k_right = SDLK_RIGHT, k_left = SDLK_LEFT;
  k_insert = SDLK_INSERT, k_delete = SDLK_DELETE, k_home = SDLK_HOME, k_end = SDLK_END;
  k_pageup = SDLK_PAGEUP, k_pagedown = SDLK_PAGEDOWN, k_print = SDLK_PRINT, k_tab = SDLK_TAB;
  k_lshift = SDLK_LSHIFT, k_rshift = SDLK_RSHIFT, k_lctrl = SDLK_LCTRL, k_rctrl = SDLK_RCTRL;
  k_lalt = SDLK_LALT, k_altgr = SDLK_MODE, k_kpperiod = SDLK_KP_PERIOD, k_return = SDLK_RETURN;
  k_escape = SDLK_ESCAPE, k_backspace = SDLK_BACKSPACE;
  int16_t* kp[10] = {&k_kp0, &k_kp1, &k_kp2, &k_kp3, &k_kp4, &k_kp5, &k_kp6, &k_kp7, &k_kp8, &k_kp9};
  for (int i = 0; i < 10; i++) *kp[i] = static_cast<int16_t>(SDLK_KP0 + i);
  int16_t* f[12] = {&k_f1, &k_f2, &k_f3, &k_f4, &k_f5, &k_f6, &k_f7, &k_f8, &k_f9, &k_f10, &k_f11, &k_f12};
  for (int i = 0; i < 12; i++) *f[i] = static_cast<int16_t>(SDLK_F1 + i);
}

int InitVideo(const char* caption, int width, int height, int bits, int depthbuffer,
              int doublebuffer, int fullscreen) {
  screenwidth = width;
  screenheight = height;
  memset(keydown, 0, sizeof keydown);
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
  probemodesizes();
  bpp = bits < 0 ? info->vfmt->BitsPerPixel : bits;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthbuffer ? 16 : 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, doublebuffer ? 1 : 0);
  windowstate = fullscreen ? ws_fullscreen : ws_window;
  fullw = windw = width;
  fullh = windh = height;
  const Uint32 flags = SDL_OPENGL | (fullscreen ? SDL_FULLSCREEN : SDL_RESIZABLE);
  if (!SDL_SetVideoMode(width, height, bpp, flags)) {
    printf("SDL_SetVideoMode failed: %s\n", SDL_GetError());
    return 0;
  }
  SDL_WM_SetCaption(caption, caption);
  SDL_EnableUNICODE(1);
  setkeycodes();
  return 1;
}

void quitsdl() { SDL_Quit(); }

int isfullscreen() { return windowstate != ws_window; }

void swapbuffers() { SDL_GL_SwapBuffers(); }

int hidecursor(int hide) {
  SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
  return 1;
}

int warpmouse(int x, int y) {
  SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
  return 1;
}

int setgamma(float gamma) {
  if (SDL_SetGamma(gamma, gamma, gamma) < 0) {
    printf("SDL_SetGamma failed: %s\n", SDL_GetError());
    return 0;
  }
  return 1;
}

// ---- mode changes -----------------------------------------------------------

// Releases every OpenGL resource unless already released.
static void release() {
  if (glreleased) return;
  if (videoflush) videoflush();
  glreleased = 1;
}

// Rebuilds them after a re-creation of the window.
static void reload() {
  if (!glreleased) return;
  if (videoreload) videoreload();
  videoreset = 1;
  glreleased = 0;
}

static void viewport() { glViewport(0, 0, screenwidth, screenheight); }

// Sets the video mode; on failure the message, then fatal when fatalfail.
static int setmode(int w, int h, int full, int fatalfail) {
  if (SDL_SetVideoMode(w, h, bpp, SDL_OPENGL | (full ? SDL_FULLSCREEN : SDL_RESIZABLE))) return 1;
  char msg[300];
  snprintf(msg, sizeof msg, "SDL_SetVideoMode failed: %s\n", SDL_GetError());
  if (fatalfail) {
    fatal(msg);
  } else {
    printf("%s", msg);
  }
  return 0;
}

// To a window of the stored window size.
static void towindow(int fatalfail) {
  release();
  screenwidth = windw;
  screenheight = windh;
  setmode(windw, windh, 0, fatalfail);
  viewport();
  reload();
  windowstate = ws_window;
}

// To full screen from a window.
static void tofullscreen() {
  release();
  windw = screenwidth;
  windh = screenheight;
  screenwidth = fullw;
  screenheight = fullh;
  setmode(fullw, fullh, 1, 1);
  reload();
  windowstate = ws_fullscreen;
  viewport();
}

// Iconifies out of full screen; the resources stay released.
static void iconify() {
  release();
  screenwidth = windw;
  screenheight = windh;
  setmode(windw, windh, 0, 1);
  SDL_WM_IconifyWindow();
  viewport();
  windowstate = ws_iconified;
}

// Back to full screen from iconified.
static void restore() {
  release();
  screenwidth = fullw;
  screenheight = fullh;
  setmode(fullw, fullh, 1, 0);
  viewport();
  reload();
  windowstate = ws_fullscreen;
}

int changeres(int width, int height, int bits, int depth, int doublebuffer, int fullscreen) {
  (void)depth;
  (void)doublebuffer;
  release();
  if (windowstate == ws_window) {
    windw = screenwidth;
    windh = screenheight;
  }
  if (bits != -1) bpp = bits;
  screenwidth = width != -1 ? width : fullscreen ? fullw : windw;
  screenheight = height != -1 ? height : fullscreen ? fullh : windh;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (!SDL_SetVideoMode(screenwidth, screenheight, bpp, SDL_OPENGL | (fullscreen ? SDL_FULLSCREEN : SDL_RESIZABLE))) {
    printf("SDL_SetVideoMode failed: %s\n", SDL_GetError());
    fatal("Resolution change failed");
    return 1;
  }
  viewport();
  reload();
  windowstate = fullscreen ? ws_fullscreen : ws_window;
  SDL_Delay(200);
  heldbits = pressedbits = 0;
  return 1;
}

// ---- events -----------------------------------------------------------------

// Appends a typed key; the 51st waiting key is dropped.
static void typekey(int code) {
  if (code == 0 || lastkey >= keyqueuelen - 1) return;
  keyqueue[++lastkey] = static_cast<uint16_t>(code);
}

void dokey(int sym, int mod, int unicode) {
  const int alt = mod & (KMOD_LALT | KMOD_RALT), ctrl = mod & (KMOD_LCTRL | KMOD_RCTRL);
  if (sym == SDLK_TAB && alt && windowstate == ws_fullscreen) {
    iconify();
    return;
  }
  if (windowstate != ws_iconified &&
      ((sym == SDLK_TAB && ctrl) || (sym == SDLK_RETURN && (alt || (mod & KMOD_MODE))))) {
    if (windowstate == ws_fullscreen)
      towindow(1);
    else
      tofullscreen();
    return;
  }
  if (sym == SDLK_F12) {
    if (keydown[SDLK_LSHIFT] && keydown[SDLK_LCTRL]) fatal("");
    return;
  }
  int code;
  if ((sym >= '0' && sym <= '8' && (unicode == 0 || (unicode >= 27 && unicode <= 31) || unicode == 127)) ||
      unicode > 1000) {
    code = sym;
  } else if (unicode & 127) {
    code = unicode;
  } else {
    const int silent = sym == SDLK_LSHIFT || sym == SDLK_RSHIFT || sym == SDLK_CAPSLOCK ||
                       sym == SDLK_LCTRL || sym == SDLK_RCTRL || sym == SDLK_LALT ||
                       sym == SDLK_RALT || sym == SDLK_MODE;
    code = silent ? 0 : sym;
  }
  if (sym < 1 || sym >= nkeysyms) return;
  typekey(code);
  keydown[sym] = 1;
}

void doevents() {
  SDL_Event e;
  int resizew = 0, resizeh = 0;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_ACTIVEEVENT:
        if (!(e.active.state & SDL_APPACTIVE)) break;
        windowactive = e.active.gain;
        if (!e.active.gain && windowstate == ws_fullscreen) iconify();
        if (e.active.gain && windowstate == ws_iconified) restore();
        break;
      case SDL_KEYDOWN:
        dokey(e.key.keysym.sym, e.key.keysym.mod, e.key.keysym.unicode);
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym >= 1 && e.key.keysym.sym < nkeysyms) keydown[e.key.keysym.sym] = 0;
        break;
      case SDL_MOUSEMOTION:
        ptrx = e.motion.x;
        ptry = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) heldbits |= mb_left;
        if (e.button.button == SDL_BUTTON_MIDDLE) heldbits |= mb_middle;
        if (e.button.button == SDL_BUTTON_RIGHT) heldbits |= mb_right;
        if (e.button.button == SDL_BUTTON_WHEELUP) wheel++;
        if (e.button.button == SDL_BUTTON_WHEELDOWN) wheel--;
        pressedbits |= heldbits;
        pressx = e.button.x;
        pressy = e.button.y;
        prevpress = lastpress;
        lastpress = getticks();
        break;
      case SDL_MOUSEBUTTONUP:
        heldbits = 0;
        break;
      case SDL_QUIT:
        fatal("");
        break;
      case SDL_VIDEORESIZE:
        resizew = e.resize.w;
        resizeh = e.resize.h;
        break;
      default:
        break;
    }
  }
  if (resizew >= 1 && !isfullscreen()) {
    windw = resizew;
    windh = resizeh;
    towindow(0);
  }
}

int mousex() {
  if (pressx >= 0) {
    const int x = pressx;
    pressx = -1;
    return x;
  }
  return ptrx;
}

int mousey() {
  int y = ptry;
  if (pressy >= 0) {
    y = pressy;
    pressy = -1;
  }
  if (badmouse && windowstate == ws_window) return y;
  return screenheight - y;
}

int mousebuttons() {
  if (pressedbits) {
    const int b = pressedbits;
    pressedbits = 0;
    return b;
  }
  return heldbits;
}

int mousewheel() { return wheel; }

int isdoubleclick() { return lastpress - prevpress < doubleclickms; }

int getkey() {
  if (lastkey < 0) return -1;
  const int k = keyqueue[0];
  memmove(keyqueue, keyqueue + 1, sizeof(keyqueue[0]) * lastkey);
  lastkey--;
  return k;
}

int keywaiting() { return lastkey >= 0; }

void clearkeys() { lastkey = -1; }
