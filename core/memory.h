// The guarded allocator. Every heap block of the program goes through it.
//
// A block is: size (u32 little-endian), "1111", the data, "1111". A freed
// block has '2' in place of the first low guard byte. Overruns and double
// frees are caught at the next check and end the program through fatal().
#pragma once

#include <cstdint>

// A guarded block of n data bytes (not cleared). Fatal "out of memory!".
void* mymalloc(int32_t n);

// Checks the block, marks it freed and releases it. Fatal "myfree: adr==0".
void myfree(void* adr);

// Checks one block's guards; returns its size, or -1 after a failed check.
int32_t mymemcheck(void* adr);

// Checks every tracked block (the first 100 live at the same time).
void mymemcheckall();

// The names the game-file code uses.
void* vyrmalloc(int32_t n);
void vyrfree(void* adr);
