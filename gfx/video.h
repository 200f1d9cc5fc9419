// The SDL window and its OpenGL context.
#pragma once

// Starts the video layer, enables key repeat, probes the full-screen modes
// and opens the OpenGL window (resizable, or full screen). bits -1 takes
// the desktop's colour depth. Returns 0 on failure (after printing why),
// non-zero on success. Without a display ("no display: ..." on standard
// error) SDL's windowless fallback drivers are refused unless
// SDL_VIDEODRIVER names one.
int InitVideo(const char* caption, int width, int height, int bits, int depthbuffer,
              int doublebuffer, int fullscreen);

// Sizes used when the display switches between full screen and window.
void setfullscreensize(int width, int height);
void setwindowsize(int width, int height);

// Loads the graphics resources: for now the GL defaults.
void InitGLStuff();

// Shuts the video and audio layer down.
void quitsdl();

// The battle view's two drawing switches, toggled by its camera keys.
extern int battleswitch[2];
