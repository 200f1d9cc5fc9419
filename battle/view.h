// The headless side of the battle view: the battle message lines and the
// delayed-sound queue, which battles keep whether or not they are shown,
// and the display calls the engine makes, which go to the services table
// (core/services.h) only while the battle is shown.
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
// Slots up to the highest in use.
int32_t nbrofdelayedsounds();
// While the battle is shown, plays the queued sounds whose time has come
// (playsound, no loop) and frees their slots.
void playdelayedsounds();

// Drawing: one frame, one frame when one is due, frames for ms
// milliseconds. Nothing when the battle is not shown.
void drawbattle();
void drawbattle_due();
void drawbattle_ms(int32_t ms);
// The battle view's fog for the battle land; nothing when not shown.
void setbattlefog();

// Display-only steps of a shown battle's start: the intro box, the opening
// music, and the scenery with the terrain colouring (which draws from rnd:
// the battle re-seeds the generator after it). Nothing when not shown.
void battleintro(int32_t attacker, int32_t defender, int32_t titleland);
void startbattlemusic(int32_t lnr);
void placescenery(int32_t lnr);

// Display state a battle sets whether or not it is shown: the falling
// leaves of a new field, and the terrain's colour marks forgotten.
void resetbattleleaves();
void clearterrmarks();
// Refreshes the host's progress screen while a hidden battle runs.
void updwaitscreen();

// The unit information box for the six slots of battle square x, y; the
// battle view opens it for a clicked square. Fatal "showsquareunits: bad
// square" off the grid.
void showsquareunits(int32_t x, int32_t y);
