// mkart DIR: writes the artwork into the data directory: the 22 sprite
// files, the font and the TGA images, each written for keeps (a temporary
// beside it, renamed when whole).
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "art/artwork.h"
#include "art/tga.h"
#include "core/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: mkart DIR\n");
    return 2;
  }
  for (int i = 0; i < nartfiles(); i++) {
    char target[maxpath];
    if (snprintf(target, sizeof target, "%s/%s", argv[1], artfilename(i)) >= (int)sizeof target) {
      fprintf(stderr, "mkart: %s\n", toolongtext(target));
      return 1;
    }
    if (!writekeeps(target, makeartfile(i))) {
      fprintf(stderr, "mkart: %s\n", pathfailtext("cannot write", target, strerror(errno ? errno : EIO)));
      return 1;
    }
  }
  return 0;
}
