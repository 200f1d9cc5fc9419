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

  // A message box with an Ok button; returns when it is pressed or after the
  // time-out given (seconds, 0 none). Headless: the text goes to standard
  // output.
  void (*showmessage)(const char* text, int timeout);
  // The unit information box for a unit before a fatal stop.
  void (*showunitbox)(int unr);
  // Plays a sample (volume 1..255, pan 0..255, 128 the centre); the channel,
  // or -1 when sound is off.
  int (*playsound)(int sample, int volume, int pan, int loop);
  // The list of a kingdom's commanders in a land: title, owner, land, list
  // commanders, the commander left out, list other units, offer Exit, offer
  // "Laboratory", offer "Throw it away". Returns a unit, -1 Exit, -2
  // "Laboratory", -3 "Throw it away". Headless: -1.
  int (*chooseunit)(const char* title, int knr, int lnr, int coms, int leftout, int units,
                    int exitentry, int labentry, int throwentry);
};

extern services svc;

// Puts the headless defaults back into every entry.
void resetservices();

// printf-style message box through the services; the time-out set by
// setmsgtimeout applies to the next box only.
void msgbox(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setmsgtimeout(int seconds);
