// The turn cycle of a game played at one machine.
#pragma once

// The turn cycle of game: in text-only mode, with --host, --finalhost or
// --superhost, it hosts at once, with the user's commands before and after;
// --host and --finalhost then end the program, --superhost hosts again.
[[noreturn]] void playturn(const char* game);
