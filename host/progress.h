// The "Please Wait" screen shown while a turn is hosted, the computer players
// plan or a new world is created, and the sound fade the host starts with.
//
// The long computations call refreshwaitscreen() as often as they like; it draws
// (through svc.showprogress) at most every waitinterval milliseconds. A
// hidden battle reaches it through svc.refreshwait. Nothing is drawn in
// text-only mode, and headless the service draws nothing.
#pragma once

#include <cstdint>

constexpr int32_t waittitlelen = 500;   // characters of the title, at most
constexpr int32_t waittiplen = 2000;    // characters of the tip, at most
constexpr int32_t waitinterval = 100;   // ms that must pass between drawings
constexpr int32_t waitmaxstep = 250;    // ms of opacity change per drawing, at most
constexpr int32_t keyboardtipshare = 40;  // percent of tips taken from the keyboard list

// The one waiting screen. Opacity and rate keep their values from one
// screen to the next.
struct waitscreen_t {
  int32_t active;                 // 1 from startwaitscreen to endwaitscreen
  int32_t withtip;                // 1 when the tip is shown
  char title[waittitlelen + 1];
  char tip[waittiplen + 1];
  int32_t lastdraw;               // tick count of the last drawing
  float opacity;                  // the title's alpha, 0.2..1.0
  float rate;                     // its change per second, +0.4 or -0.4
};
extern waitscreen_t waitscreen;

// Opens the waiting screen with a title and, with withtip set, a tip drawn
// from the display generator (crnd). The first update draws at once.
// Nothing in text-only mode.
void startwaitscreen(const char* title, int32_t withtip);

// Draws a frame of the open screen when more than waitinterval ms have
// passed since the last one; returns at once otherwise. Nothing in
// text-only mode.
void refreshwaitscreen();

// Closes the waiting screen.
void endwaitscreen();

// Fades every sound out, unless sound is off; the second is the one the
// messages screen uses after a battle replay.
void fadeoutall();
void fadeoutall2();

// Test seam: t >= 0 fixes the tick count the waiting screen reads; t < 0
// goes back to the real clock (getticks).
void setwaitticks(int64_t t);
