// The screen harness: a screen runs in a real window (under a virtual X
// server) while a script of commands feeds its frames through SDL's event
// queue. The clock is fake: pacing sleeps advance it, so frame pacing and
// time-outs run at once and alike on every run.
//
// Commands, one per string, taken in turn between passes of the frame
// function:
//   key NAME [ctrl|alt|shift]   a key press: a character, or return, escape,
//                               backspace, delete, tab, up, down, left, right
//   type TEXT                   the text's characters, one per pass
//   click X Y [right]           a press at a point of the virtual screen
//   clickid N                   a left press at the centre of area N's id
//   move X Y                    the pointer to a point of the virtual screen
//   wheel N                     N wheel steps (negative: down)
//   waitfor TEXT                waits until an area shows TEXT
//   pass N                      lets N passes run
//   ticks MS                    advances the clock
//   dump                        keeps the area dump (dumps())
//   shot FILE                   writes the next drawn frame's back buffer
//   hold                        keeps the left button held from here on
//   release                     lets it go
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harness {

// Opens the window once and brings the GUI up on the generated data.
void start();
// Runs the screen with the script; throws std::runtime_error when the
// passes run out (a screen left waiting with no command to answer it).
void run(const std::vector<std::string>& script, const std::function<void()>& screen, int maxpasses = 4000);
// The dumps taken by "dump", in order, each the area lines joined.
const std::vector<std::string>& dumps();
// The current areas as one text.
std::string dump();
// The fake clock.
uint32_t now();
void advance(uint32_t ms);
// Passes run by the last run().
int passes();
// With on, every drawn frame's back buffer is read before the swap;
// lastframelit() tells whether the last one had a pixel that is not black.
void watchframes(int on);
int lastframelit();

}  // namespace harness
