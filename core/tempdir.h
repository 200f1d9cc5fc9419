// The process's own temporary directory and the start of the game state.
#pragma once

// Five guard words beside the large tables; the host checks them.
extern int bugtrap[5];

// Sets the guard words, cleans up, creates the save directory and a new
// temporary directory of this process's own, then resets the game state.
void general_init();

// Removes the program's own files of the temporary directory (the parked
// forces file, the temporary sprite file, battle replays) and then the
// directory itself; only a directory this process created is touched.
void cleantemp();

// 1 while this process owns its temporary directory.
int tempdirowned();
