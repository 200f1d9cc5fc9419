// mksound DIR: writes every sample file the sample table names into the
// data directory, each made fresh and written for keeps (a temporary name
// renamed over the old file when whole).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "art/synth.h"
#include "core/files.h"
#include "core/tables.h"

// 1 when an earlier row already names the same file.
static int seenbefore(int32_t i) {
  for (int32_t j = 0; j < i; j++)
    if (std::strcmp(sample[j].file, sample[i].file) == 0) return 1;
  return 0;
}

// The file of table row i written into dir: 1, or 0 after its message.
static int keepsample(const char* dir, int32_t i) {
  char target[maxpath];
  if (snprintf(target, sizeof target, "%s/%s", dir, sample[i].file) >= (int)sizeof target) {
    fprintf(stderr, "mksound: %s\n", toolongtext(target));
    return 0;
  }
  std::vector<uint8_t> bytes;
  if (!synthrow(sample[i], &bytes)) {
    fprintf(stderr, "mksound: no recipe for %s (sample %d)\n", sample[i].file, i);
    return 0;
  }
  FILE* f = openforkeeps(target);
  if (!f) {
    fprintf(stderr, "mksound: %s\n", pathfailtext("cannot create", target, strerror(errno)));
    return 0;
  }
  if (fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    const int e = errno ? errno : EIO;
    abandonkeeps(f);
    fprintf(stderr, "mksound: %s\n", pathfailtext("cannot write", target, strerror(e)));
    return 0;
  }
  if (!commitkeeps(f)) {
    fprintf(stderr, "mksound: %s\n", pathfailtext("cannot write", target, strerror(errno)));
    return 0;
  }
  return 1;
}

// 0 when every file was written, 1 when some failed, 2 for usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: mksound DIR\n");
    return 2;
  }
  const char* dir = argv[1];
  char sub[maxpath];
  if (snprintf(sub, sizeof sub, "%s/rawsound", dir) >= (int)sizeof sub || createdir(sub) < 0) {
    fprintf(stderr, "mksound: %s\n", pathfailtext("cannot create", sub, strerror(errno)));
    return 1;
  }
  int32_t files = 0, written = 0;
  for (int32_t i = 0; i < maxsamples; i++) {
    if (seenbefore(i)) continue;
    files++;
    written += keepsample(dir, i);
  }
  if (written != files) {
    fprintf(stderr, "mksound: wrote %d of %d sample files into %s\n", written, files, dir);
    return 1;
  }
  return 0;
}
