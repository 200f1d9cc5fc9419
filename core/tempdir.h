// The process's own temporary directory and the start of the game state.
#pragma once

// Five guard words beside the large tables; the host checks them.
extern int bugtrap[5];

// Sets the guard words, cleans up, creates the save directory and a new
// temporary directory of this process's own, then resets the game state.
// Only that directory is created: an exact name ("VYR2_TEMP") whose parent
// does not exist stops with "Failed to create temp directory PATH: the
// directory PARENT does not exist".
void general_init();

// Makes a new private directory "<base>/<stem>XXXXXX" (created exclusively)
// the temporary directory this process owns, so that every way out removes
// it: 1, or 0 with errno set.
int createscratchtemp(const char* base, const char* stem);

// Drops the files still being written for keeps, removes the program's own
// files of the temporary directory (the parked forces file, the temporary
// sprite file, battle replays) and then the directory itself; only a
// directory this process created is touched.
void cleantemp();

// 1 while this process owns its temporary directory.
int tempdirowned();
