// Index-and-record lists of the game, replay and parked-forces files: each
// entry an i32 index and its record, the list closed by the index -1.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/recio.h"

// How many of the indices 0..highest lie below limit.
inline int32_t listlen(int32_t highest, int32_t limit) {
  return highest < limit ? highest + 1 : limit;
}

// Writes index and record (put(i, f)) for each i in 0..n-1 that keep(i)
// accepts, then the end mark.
template <class Put, class Keep>
void putlist(FILE* f, int32_t n, Put put, Keep keep) {
  for (int32_t i = 0; i < n; i++)
    if (keep(i)) {
      fputint(i, f);
      put(i, f);
    }
  fputint(-1, f);
}

template <class Put>
void putlist(FILE* f, int32_t n, Put put) {
  putlist(f, n, put, [](int32_t) { return 1; });
}

// Reads one list until the end mark, calling rd for each entry. Other
// negative indices refuse the file (a damaged list would loop); an index of
// limit or more refuses it with bad, or goes to slot limit - 1 when clamp is
// set; a file that runs out refuses it with ends. highest, when given, is
// raised by the indices read. Returns the count, or -1 when refused.
int readlist(FILE* f, int32_t limit, const char* bad, const char* ends, int32_t* highest,
             int (*rd)(int32_t, FILE*), int clamp = 0);

// The closing check word: 1, or a refusal with ends (the file ran out) or bad.
int readcheck(FILE* f, const char* bad, const char* ends = "file ends before the closing check");
