// mkdata DIR: writes the game's battle maps into the data directory.
//
// Each map is made in a private scratch directory inside DIR and then
// written into DIR for keeps, so nothing planted in DIR can redirect a
// write; the scratch directory is removed on every way out.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battle/mapgen.h"
#include "core/files.h"

static char scratch[maxpath];

// Removes what the map writer may have left in the scratch directory, then
// the directory.
static void removescratch() {
  if (!scratch[0]) return;
  char p[maxpath + 100];
  for (int32_t i = 0; i < nmapfiles; i++) {
    snprintf(p, sizeof p, "%s/%s", scratch, mapfilename(i));
    unlink(p);
    snprintf(p, sizeof p, "%s/%s.tmp", scratch, mapfilename(i));
    unlink(p);
  }
  rmdir(scratch);
  scratch[0] = 0;
}

// The whole file into v: 1, or 0 after its message.
static int readmade(const char* path, std::vector<unsigned char>* v) {
  FILE* f = openforreading(path);
  if (!f) {
    fprintf(stderr, "mkdata: %s\n", openfail);
    return 0;
  }
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) v->insert(v->end(), buf, buf + n);
  const int bad = ferror(f);
  fclose(f);
  if (bad) fprintf(stderr, "mkdata: %s: %s\n", path, strerror(EIO));
  return !bad;
}

// Map i made in the scratch directory and written into dir for keeps: 1,
// or 0 after its message.
static int keepmap(const char* dir, int32_t i) {
  char made[maxpath + 100], target[maxpath];
  snprintf(made, sizeof made, "%s/%s", scratch, mapfilename(i));
  if (snprintf(target, sizeof target, "%s/%s", dir, mapfilename(i)) >= (int)sizeof target) {
    fprintf(stderr, "mkdata: %s\n", toolongtext(target));
    return 0;
  }
  if (!writebattlemap(scratch, i)) {
    fprintf(stderr, "mkdata: cannot make %s in %s\n", mapfilename(i), scratch);
    return 0;
  }
  std::vector<unsigned char> v;
  const int ok = readmade(made, &v);
  unlink(made);
  if (!ok) return 0;
  FILE* f = openforkeeps(target);
  if (!f) {
    fprintf(stderr, "mkdata: %s\n", pathfailtext("cannot create", target, strerror(errno)));
    return 0;
  }
  if (fwrite(v.data(), 1, v.size(), f) != v.size()) {
    const int e = errno ? errno : EIO;
    abandonkeeps(f);
    fprintf(stderr, "mkdata: %s\n", pathfailtext("cannot write", target, strerror(e)));
    return 0;
  }
  if (!commitkeeps(f)) {
    fprintf(stderr, "mkdata: %s\n", pathfailtext("cannot write", target, strerror(errno)));
    return 0;
  }
  return 1;
}

// 0 when every battle map was written, 1 when some failed, 2 for usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: mkdata DIR\n");
    return 2;
  }
  const char* dir = argv[1];
  if (snprintf(scratch, sizeof scratch, "%s/.mkdataXXXXXX", dir) >= (int)sizeof scratch) {
    fprintf(stderr, "mkdata: %s\n", toolongtext(dir));
    return 1;
  }
  if (!mkdtemp(scratch)) {
    fprintf(stderr, "mkdata: cannot create a scratch directory in %s: %s\n", dir, strerror(errno));
    scratch[0] = 0;
    return 1;
  }
  atexit(removescratch);
  int32_t n = 0;
  for (int32_t i = 0; i < nmapfiles; i++) n += keepmap(dir, i);
  removescratch();
  if (n != nmapfiles) {
    fprintf(stderr, "mkdata: wrote %d of %d battle maps into %s\n", n, nmapfiles, dir);
    return 1;
  }
  return 0;
}
