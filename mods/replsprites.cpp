// The replacement-sprite table.
#include "mods/replsprites.h"

#include <cstring>

#include "art/trs.h"
#include "core/gamefile.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "core/services.h"

namespace {

// A replacement: a TGA file standing for one sprite.
struct replacement {
  // A pair of numbers has at most one row, because RS looks for an existing one before it adds
  // another.
  int file, sprite, flags;  // file -1 free
  // Owned by the table: RS makes the copy with mymalloc, and RS or clearRS frees it. Null in a
  // free row.
  char* path;
};
replacement reps[maxreplacements];
// Bounds each search. Untouched rows are zeroed, so without this bound they would match file 0,
// sprite 0.
int highestrep = -1;

// The entry of (file, sprite), -1 none.
int findrep(int file, int sprite) {
  for (int i = 0; i <= highestrep; i++)
    if (reps[i].file == file && reps[i].sprite == sprite) return i;
  return -1;
}

// 1 when a mod's replacement path may be opened: the file name passes the
// game-name rule and no part of the path is "..".
int safereppath(const char* path) {
  const char* base = strrchr(path, '/');
  base = base ? base + 1 : path;
  // "mods/../a.tga" is refused because the dots fill a whole part; "a..b.tga" gets through this
  // loop.
  for (const char* p = path; (p = strstr(p, "..")); p += 2) {
    const int startpart = p == path || p[-1] == '/';
    const int endpart = p[2] == 0 || p[2] == '/';
    if (startpart && endpart) return 0;
  }
  return validgamename(base);
}

}  // namespace

int RS(int file, int sprite, int flags, const char* path) {
  dbgprint("Replacing sprite %d %d\n", file, sprite);
  if (file < 0 || file >= nsprfiles || sprite < 0) return -1;
  // Changes both numbers in place, so the lookup, the stored row and the sprite limit below all
  // use converted numbers.
  ConvArmyNbr(&file, &sprite);
  if (sprite >= sprpertable) return -1;
  if (path && !safereppath(path)) {
    dbgprint("*** Warning: replacement sprite refused: %s\n", path);
    return -1;
  }
  int i = findrep(file, sprite);
  if (i >= 0) {
    myfree(reps[i].path);
    // A new path refills the same row and keeps its entry number; a null path leaves a hole.
    // Removing entry 1 of 0..2 keeps highestrep at 2, and the next new pair gets 3.
    reps[i] = {-1, 0, 0, nullptr};
  } else {
    i = highestrep + 1;
    if (i >= maxreplacements) return -1;
  }
  if (path) {
    const size_t n = strlen(path) + 1;
    reps[i].path = static_cast<char*>(mymalloc(static_cast<int32_t>(n)));
    fatalif(!reps[i].path, "RS: out of mem");
    memcpy(reps[i].path, path, n);
    reps[i].file = file;
    reps[i].sprite = sprite;
    reps[i].flags = flags;
    if (i > highestrep) highestrep = i;
  }
  svc.replacedsprites();
  return i;
}

void clearRS() {
  dbgprint("Clearing replacment sprites\n");
  int freed = 0;
  for (int i = 0; i <= highestrep; i++) {
    if (reps[i].path) {
      myfree(reps[i].path);
      // The display is told only when a path was really freed.
      freed = 1;
    }
    reps[i] = {-1, 0, 0, nullptr};
  }
  highestrep = -1;
  if (freed) svc.replacedsprites();
}

// Does no conversion itself, so the caller must pass numbers that are already converted.
int findRS(int file, int sprite) { return findrep(file, sprite); }

const char* RSpath(int entry) {
  fatalif(entry < 0 || entry > highestrep, "RSpath: bad entry");
  return reps[entry].path;
}

int RSflags(int entry) {
  fatalif(entry < 0 || entry > highestrep, "RSflags: bad entry");
  return reps[entry].flags;
}

int highestRS() { return highestrep; }

void RSsprite(int entry, int* file, int* sprite) {
  fatalif(entry < 0 || entry > highestrep, "RSsprite: bad entry");
  *file = reps[entry].file;
  *sprite = reps[entry].sprite;
}
