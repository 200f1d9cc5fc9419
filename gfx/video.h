// The SDL window and its OpenGL context, and the input polled from it:
// mouse, wheel, double clicks, the typed-key queue and the held-key table.
#pragma once

#include <cstdint>

// Starts the video layer, enables key repeat, probes the full-screen modes
// and opens the OpenGL window (resizable, or full screen). bits -1 takes
// the desktop's colour depth. Returns 0 on failure (after printing why),
// 1 on success. Without a display ("no display: ..." on standard error)
// SDL's windowless fallback drivers are refused unless SDL_VIDEODRIVER
// names one.
int InitVideo(const char* caption, int width, int height, int bits, int depthbuffer,
              int doublebuffer, int fullscreen);

// Sizes used when the display switches between full screen and window.
void setfullscreensize(int width, int height);
void setwindowsize(int width, int height);

// Shuts the video and audio layer down.
void quitsdl();

// The battle view's two drawing switches, toggled by its camera keys.
extern int battleswitch[2];

// ---- window state ----------------------------------------------------------
extern int screenwidth, screenheight;  // the drawable in pixels
// 1 full screen, 0 window, -1 iconified out of full screen.
extern int windowstate;
constexpr int ws_window = 0, ws_fullscreen = 1, ws_iconified = -1;
extern int bpp;                        // bits per pixel of every mode set
extern int bestw, besth;               // the largest full-screen mode found
extern int glreleased;                 // resources released and not reloaded
extern int videoreset;                 // the window was re-created; the frame function clears it
extern int windowactive;               // the last activation event
// badmouse (core/options.h): in a window, mouse y as delivered.

// What releases and rebuilds every OpenGL resource around a re-creation of
// the window; the program's top sets them (null: nothing to do).
extern void (*videoflush)();
extern void (*videoreload)();

// 1 unless in a window.
int isfullscreen();
// Re-creates the window in the asked mode (-1 sizes: the stored size of
// that mode; bits -1 keep); fatal "Resolution change failed" when SDL
// refuses. Returns 1.
int changeres(int width, int height, int bits, int depth, int doublebuffer, int fullscreen);
// The same gamma for red, green and blue; 0 with "SDL_SetGamma failed: %s\n".
int setgamma(float gamma);
void swapbuffers();
int hidecursor(int hide);
int warpmouse(int x, int y);

// ---- input -----------------------------------------------------------------
// Empties SDL's event queue into the input state below; acts on the last
// resize seen once the queue is empty.
void doevents();
// One key press: mode switches, the F12 quit, else a typed key.
void dokey(int sym, int mod, int unicode);

// The last press position if not taken yet (taking it), else the pointer;
// mousey counts from the bottom unless badmouse applies.
int mousex();
int mousey();
// Buttons pressed since the last call (taking them), else those held:
// 1 left, 2 right, 4 middle.
int mousebuttons();
constexpr int mb_left = 1, mb_right = 2, mb_middle = 4;
// +1 per wheel step up, -1 down; never reset.
int mousewheel();
// The last two presses (wheel steps included) less than 251 ms apart.
int isdoubleclick();
constexpr uint32_t doubleclickms = 251;

// The held-key table, one flag per key symbol 1..319.
constexpr int nkeysyms = 320;
extern uint8_t keydown[nkeysyms];
// The typed-key queue.
constexpr int keyqueuelen = 50;
// The oldest typed key, removed; -1 when none.
int getkey();
int keywaiting();
void clearkeys();

// The key-code variables: screens compare keys with these only.
extern int16_t k_up, k_down, k_right, k_left, k_insert, k_delete, k_home, k_end, k_pageup,
    k_pagedown, k_print, k_tab, k_lshift, k_rshift, k_lctrl, k_rctrl, k_lalt, k_altgr, k_kpperiod,
    k_return, k_escape, k_backspace;
extern int16_t k_kp0, k_kp1, k_kp2, k_kp3, k_kp4, k_kp5, k_kp6, k_kp7, k_kp8, k_kp9;
extern int16_t k_f1, k_f2, k_f3, k_f4, k_f5, k_f6, k_f7, k_f8, k_f9, k_f10, k_f11, k_f12;
