// vyr2tool wish: a typed wish on a scratch commander whose order arguments
// are 0.
#include "tools/vyr2tool/wish.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/records.h"
#include "core/rnd.h"
#include "core/textutil.h"
#include "host/wish.h"
#include "tools/vyr2tool/gametools.h"

// The typed text as the dialog's field holds it, then the dialog's steps.
int32_t typedwish(int32_t cnr, const char* text) {
  char typed[wishtextlen + 1];
  mystrncpy(typed, text, sizeof typed);
  return wishwords(cnr, typed);
}

namespace {

// The usage line; 2.
int wishusage() {
  fprintf(stderr, "usage: vyr2tool wish [--seed S] TEXT\n");
  return 2;
}

}  // namespace

// The wish of TEXT for commander 0 of a reset world, seeded when asked.
int tool_wish(int argc, char** argv) {
  const char* text = nullptr;
  long long seed = -1;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--seed") && i + 1 < argc) {
      if (!wholenumber(argv[++i], 0, 2147483647, &seed)) return wishusage();
    } else if (!text) {
      text = argv[i];
    } else {
      return wishusage();
    }
  }
  if (!text) return wishusage();
  resetgame(1);
  if (seed >= 0) seedrnd((int32_t)seed);
  constexpr int32_t scratch = 0;
  com[scratch].hosta3 = com[scratch].hosta4 = 0;
  const int32_t r = typedwish(scratch, text);
  if (r == 1) {
    printf("wish %d %d\n", com[scratch].hosta3, com[scratch].hosta4);
    return 0;
  }
  printf("%s\n", r < 0 ? "wish given up" : "I cannot give you that");
  return 1;
}
