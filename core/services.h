// The display, sound and network services the headless core calls.
//
// The core never includes a gfx/, gui/ or net/ header; the game executable
// fills this table with the real services before start-up. The defaults
// do nothing (or stop with a clear message where the core cannot go on),
// so the headless tests and tools run without a display, and no message box
// ever waits for a click.
#pragma once

struct services {
  // Message box for a fatal stop; the text has already gone to standard
  // error and the log. Never waits when no one can answer.
  void (*showerror)(const char* title, const char* text);
  // Releases textures, models and display lists (nothing in text-only mode).
  void (*releasegraphics)();
  // Shuts the video and audio layer down.
  void (*shutdowndisplay)();

  // Opens the window and its OpenGL context; 0 on failure.
  int (*openwindow)(const char* caption, int width, int height, int bits, int depthbuffer,
                    int doublebuffer, int fullscreen);
  // Sizes used when the display switches between full screen and window.
  void (*setdisplaysizes)(int fsw, int fsh, int winw, int winh);
  // Loads every graphics resource; failures inside are fatal there.
  void (*loadgraphics)();

  // Starts the sound mixer on a driver (1..5) with samples from datadir.
  void (*startsound)(int driver, const char* datadir);
  // Master volume in percent.
  void (*setmastervolume)(int percent);
  // The GUI's hover, click and toggle samples (-1 none) and their volumes.
  void (*setguisounds)(int hover, int click, int toggle);
  void (*setguivolumes)(int hover, int click, int toggle);
  // Hands the fade flag and the fast-graphics level to the GUI and the
  // battle view.
  void (*setdisplaysettings)(int fade, int fastgrx);
  // The battle view's detail level (negative counts as 10).
  void (*setgraphicsquality)(int level);
  // Turns one of the battle view's two drawing switches (0 or 1) on or off.
  void (*setbattleswitch)(int which, int on);

  // Prepares the network layer.
  void (*startnetwork)();

  // The performance test screen; returns when the user leaves it.
  void (*runperftest)();
  // Frames per second of the first-start measurement; negative when the
  // display cannot measure yet (then nothing is chosen or stored).
  double (*measurefps)();
  // The title screen and main menu; never returns.
  void (*runmainmenu)();
};

extern services svc;

// Puts the headless defaults back into every entry.
void resetservices();
