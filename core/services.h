// What the headless libraries ask of the display.
//
// core, battle, mods, host and world never include a gfx/, gui/, net/ or
// app/ header; the program's top (app/) fills this table with the real
// services at start-up. The defaults do nothing (or print where a user
// must see the text), so the headless tests and tools run without a
// display, and no box ever waits for a click.
#pragma once

#include <cstdint>

// The steps of showprogress.
constexpr int progress_begin = 0, progress_frame = 1, progress_end = 2;

struct services {
  // ---- stops, boxes and sounds -------------------------------------------
  // Message box for a fatal stop; the text has already gone to standard
  // error and the log. Never waits when no one can answer.
  void (*showerror)(const char* title, const char* text);
  // Releases the graphics resources and shuts the display and sound down;
  // the last step of every way out.
  void (*closedisplay)();
  // A message box with an Ok button; returns when it is pressed or after the
  // time-out given (seconds, 0 none). Headless: the text goes to standard
  // output.
  void (*showmessage)(const char* text, int timeout);
  // Plays a sample (volume 1..255, pan 0..255, 128 the centre); the channel,
  // or -1 when sound is off.
  int (*playsound)(int sample, int volume, int pan, int loop);
  // The unit information box for a unit before a fatal stop.
  void (*showunitbox)(int unr);
  // The list of a kingdom's commanders in a land: title, owner, land, list
  // commanders, the commander left out, list other units, offer Exit, offer
  // "Laboratory", offer "Throw it away". Returns a unit, -1 Exit, -2
  // "Laboratory", -3 "Throw it away". Headless: -1.
  int (*chooseunit)(const char* title, int knr, int lnr, int coms, int leftout, int units,
                    int exitentry, int labentry, int throwentry);
  // The menu of a move that part of the army cannot make: the line reason,
  // an empty line, "remove unable units" when offerremove is set, and
  // "cancel". 1 for "remove unable units", else 0. Headless: 0.
  int (*askleavebehind)(const char* reason, int offerremove);
  // A line typed by the player under the prompt into buffer (n bytes, the
  // field prefilled from it), with Cancel when cancel is set: 1 Ok, 0
  // Cancel (the buffer emptied). Headless: the buffer emptied, 0.
  int (*asktext)(const char* prompt, char* buffer, int n, int cancel);
  // The waiting screen while a turn is hosted, the computer players think
  // or a world is created: progress_begin opens a new one, progress_frame
  // draws one frame with the title at opacity alpha (0..1) and the tip
  // (null for none), progress_end closes it. Headless: nothing.
  void (*showprogress)(int step, const char* title, const char* tip, float alpha);
  // Fades every playing sound to silence, its volume changing by rate (a
  // fraction of full volume per second, negative). Headless: nothing.
  void (*fadesounds)(float rate);

  // ---- the battle view: drawing only while the battle is shown ----------
  // One frame of the battle view.
  void (*drawbattle)();
  // One frame when that many frame intervals have passed since the last.
  void (*drawbattledue)(int intervals);
  // Frames for ms milliseconds.
  void (*drawbattlefor)(int ms);
  // The fog of the battle land's weather and magic.
  void (*setbattlefog)();
  // Clears the falling leaves and sets them up for a new battlefield.
  void (*resetleaves)();
  // Forgets the terrain's temporary colour marks.
  void (*clearterrainmarks)();
  // Places the scenery of the battle land and colours the terrain; the one
  // display step that draws from rnd (the battle re-seeds after it).
  void (*placescenery)(int lnr);
  // The intro box of a battle: attacker, defender, the land of its title.
  void (*battleintro)(int attacker, int defender, int titleland);
  // The music that opens a battle in the land.
  void (*playbattlemusic)(int lnr);
  // The unit information box for the units of one battle square (-1 empty).
  void (*showsquarebox)(const int16_t* units, int count);
  // Refreshes the hosting progress screen while a hidden battle runs.
  void (*refreshwait)();

  // ---- mods -----------------------------------------------------------------
  // The replacement sprites changed: every sprite texture is to be made
  // again on its next use. Headless: nothing.
  void (*replacedsprites)();
};

extern services svc;

// The headless entries, constant from the very first line.
extern const services headlessservices;

// Puts the headless defaults back into every entry.
void resetservices();

// Stops through fatal() naming the first unset (null) entry, e.g.
// "checkservices: no showprogress"; fatal's own entries fall back to the
// headless ones first so that the stop can be shown.
void checkservices();

// printf-style message box through the services; the time-out set by
// setmsgtimeout applies to the next box only.
void msgbox(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setmsgtimeout(int seconds);
