// Reading the index-and-record lists of the game files.
#include "core/listio.h"

#include "core/gamefile.h"
#include "core/serial.h"

// Reads index-and-record entries until the end mark: the count, or -1 with
// a refusal (file ends, negative index, index at limit unless clamp puts
// it on the last slot, or a record rd refuses). *highest is raised to the
// highest index read.
int readlist(FILE* f, int32_t limit, const char* bad, const char* ends, int32_t* highest,
             int (*rd)(int32_t, FILE*), int clamp) {
  int count = 0;
  for (;;) {
    int32_t i = fgetint(f);
    if (recfail) return refuse(ends), -1;
    if (i == -1) return count;
    if (i < 0) return refuse("negative list index"), -1;
    if (i >= limit) {
      if (!clamp) return refuse(bad), -1;
      i = limit - 1;
    }
    if (!rd(i, f)) return -1;
    if (highest && i > *highest) *highest = i;
    count++;
  }
}

// 1 when the next word is the check word, else 0 with a refusal.
int readcheck(FILE* f, const char* bad, const char* ends) {
  int32_t c = fgetint(f);
  if (recfail) return refuse(ends);
  if (c != headercheck) return refuse(bad);
  return 1;
}
