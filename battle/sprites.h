// Effect sprites lying on squares and moving sprites (missiles, thrown
// weapons and spells in flight, short pictures). Both carry game effects
// and run alike in hidden and shown battles; only the drawing is skipped.
#pragma once

#include <cstdint>

// ---- effect sprites ----------------------------------------------------------
constexpr int32_t maxbattlespr = 2500;
// Sprite numbers from visfxsprite on are visual effects (visfxsprite + vf).
constexpr int32_t visfxsprite = 10000;
struct battlespr_t {
  int16_t x, y;
  int16_t sprite;     // picture, 10000 + visual effect; -1 free
  int16_t frames, frametime, frame, timer;
  int16_t looping;    // 1 forever, 0 freed after the last frame
  int16_t ownerunit;  // -1 none
  int16_t side;       // whose turns make it strike, -1 none
  int16_t blast;      // effect it strikes with, 0 none
  int32_t blastvalue;
  int16_t value1, value2;  // value2: lifetime, 3 per round
  int32_t blastextra;
};
extern battlespr_t battlespr[maxbattlespr];
// highestbattlespr is in core/records.h.

// Every effect sprite freed.
void clearbattlespr();
// A new record with the defaults: its index, or -1 ("***warning: Out of
// battlespr!\n").
int32_t addbattlespr(int32_t x, int32_t y, int32_t sprite, int32_t frames, int32_t looping);
// Records made by unr lose their owner.
void unlinkbattlespr(int32_t unr);
// A record in use with a blast strikes its square for land lnr.
void blastbattlespr(int32_t lnr, int32_t index);
// At a turn's start every record in use loses one turn of lifetime
// (value2) and is freed at 0 or less; the highest index drops past free
// records at the top.
void agebattlesprs();
// The side's looping records with a blast strike again at the end of its
// turn. Fatal "non repeating effect sprite" for one that does not loop.
void repeatbattlesprs(int32_t side);
// High-water marks of highestbattlespr + 1 and highestms + 1 since the last
// resetspritepeaks (for benchmarks; they change no battle).
extern int32_t peakbattlespr, peakms;
// Both marks back to 0.
void resetspritepeaks();
// Animation and drawing; true while any record is in use.
bool drawbattlesprs(int32_t elapsed);

// ---- moving sprites ----------------------------------------------------------
constexpr int32_t maxms = 2000;
struct ms_t {
  int16_t x0, y0, x1, y1;
  int16_t dx, dy;       // jitter in 1/32 square
  int16_t arc;
  int16_t flyspr, flyframes, flytime;
  int16_t arrspr, linger;
  int16_t weapon, spell, power;
  int16_t ownerunit, blastside;
  int16_t mirrored;
  float efftimer;
  int32_t progress;     // -1 done, 0..9999 flying, 10000 arrived, above lingering
};
extern ms_t ms[maxms];
extern int32_t highestms;  // -1 empty

// The moving sprites emptied.
void clearms();
// New moving sprites: the slot, or -1 when full.
int32_t addms(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t arc, int32_t flyspr,
              int32_t flyframes, int32_t arrspr, int32_t linger);
int32_t addmw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t arc, int32_t flyspr,
              int32_t flyframes, int32_t arrspr, int32_t linger, int32_t ownerunit, int32_t weapon,
              int32_t spell, int32_t blastside);
// A spell in flight from the caster's square. Fatal "addmvspl: bad unr",
// "addmvspl: bad spellnr".
int32_t addmvspl(int32_t unr, int32_t spellnr, int32_t power, int32_t x1, int32_t y1,
                 int32_t blastside);
// A picture on a square / at a unit's place for linger x 20 time units.
void addsqspr(int32_t x, int32_t y, int32_t sprite, int32_t linger);
void addunitspr(int32_t unr, int32_t sprite, int32_t linger);
// A visual effect at the unit's place (display only).
void unitvisfx(int32_t unr, int32_t vf);
// Advances one slot by dt: 1 while active, 0 finished. Fatal "tickspr: bad ms".
int32_t tickspr(int32_t slot, int32_t dt, int32_t draw);
// Plays out every moving sprite, step by step, then empties the list: 0 when
// there were none, else 1. Safe to call from inside an arrival.
int32_t tickallspr();
// Screen flash of special blast codes (display only).
void blastflash(int32_t code);
// A visual effect's particles (display only). Fatal "drawvisfx: bad vf".
void drawvisfx(int32_t vf, float x, float y, float z);
