// The headless side of the battle view: the battle message lines and the
// delayed-sound queue, which battles keep whether or not they are shown,
// and the drawing calls the engine makes, which do nothing without a
// display.
#pragma once

#include <cstdint>

constexpr int32_t battlemsglines = 4, battlemsglen = 200;
constexpr int32_t maxdelayedsounds = 30;

// Adds one printf-style line (at most 200 characters) to the four message
// lines, the oldest scrolling out; an empty text clears the list.
void battlemsg(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Line i (0 oldest .. 3 newest); "" when empty.
const char* battlemsgline(int32_t i);

// Queues battle sound n after a delay of rnd(275) x 100 / btlspeed ms. The
// delay is drawn for every request, queued or not, so that shown and hidden
// battles draw alike. Once two are pending only every second further
// request is queued.
void delaysound(int32_t n, int32_t volume, int32_t pan);
void cleardelayedsounds();
int32_t nbrofdelayedsounds();
// Plays the queued sounds whose time has come (only while shown).
void playdelayedsounds();

// Drawing: one frame, one frame when one is due, frames for ms
// milliseconds. Nothing when the battle is not shown.
void drawbattle();
void drawbattle_due();
void drawbattle_ms(int32_t ms);
// The battle view's fog for the battle land; nothing when not shown.
void setbattlefog();
