// mkdata DIR: writes the game's battle maps into the data directory.
#include <cstdio>

#include "battle/mapgen.h"

// 0 when every battle map was written, 1 when some failed, 2 for usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: mkdata DIR\n");
    return 2;
  }
  const int n = writebattlemaps(argv[1]);
  if (n != nbattlemaps) {
    fprintf(stderr, "mkdata: wrote %d of %d battle maps into %s\n", n, nbattlemaps, argv[1]);
    return 1;
  }
  return 0;
}
