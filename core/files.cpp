// Files, whole-file loads and directory listings.
#include "core/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/memory.h"
#include "core/runtime.h"

int32_t loadedsize = 0;

static const int pathlen = 2500;

// Formats a path into buf; 0 when it did not fit.
static int formatpath(char* buf, const char* format, va_list ap) {
  int n = vsnprintf(buf, pathlen, format, ap);
  return n >= 0 && n < pathlen;
}

#define FORMATPATH(buf, okvar)          \
  char buf[pathlen];                    \
  int okvar;                            \
  {                                     \
    va_list ap;                         \
    va_start(ap, format);               \
    okvar = formatpath(buf, format, ap); \
    va_end(ap);                         \
  }

// Message "<prefix><path><suffix>" for fatal(), bounded.
static void fatalpath(const char* prefix, const char* path, const char* suffix) {
  char msg[pathlen + 100];
  snprintf(msg, sizeof msg, "%s%s%s", prefix, path, suffix);
  fatal(msg);
}

// 1 for an existing regular file.
static int isregular(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// 1 for a directory that can be opened for listing.
static int islistable(const char* path) {
  DIR* d = opendir(path);
  if (!d) return 0;
  closedir(d);
  return 1;
}

// 1 for a regular file that opens for reading.
int32_t fileexists(const char* format, ...) {
  FORMATPATH(path, ok)
  if (!ok || !isregular(path)) return 0;
  FILE* f = fopen(path, "rb");
  if (!f) return 0;
  fclose(f);
  return 1;
}

// 1 for a directory that can be listed.
int32_t direxists(const char* format, ...) {
  FORMATPATH(path, ok)
  return ok && islistable(path);
}

// The size of a regular file, held to the int32_t range; 0 when none.
static int32_t sizeof_file(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
}

// The size of a regular file; 0 when none or the path does not fit.
int32_t filesize(const char* format, ...) {
  FORMATPATH(path, ok)
  return ok ? sizeof_file(path) : 0;
}

// At most n bytes of the file into buffer: the count read; fatal when it
// does not open.
int32_t loadfile(const char* path, void* buffer, int32_t n) {
  FILE* f = fopen(path, "rb");
  if (!f) {
    fatalpath("error opening ", path, "");
    return 0;
  }
  size_t got = n > 0 ? fread(buffer, 1, static_cast<size_t>(n), f) : 0;
  fclose(f);
  return static_cast<int32_t>(got);
}

// Written under a temporary name beside the target and renamed over it when
// complete, so a failed write never leaves a half file under the real name.
void savefile(const char* path, const void* buffer, int32_t n) {
  char tmp[pathlen + 8];
  snprintf(tmp, sizeof tmp, "%s.new", path);
  FILE* f = fopen(tmp, "wb");
  if (!f) {
    fatal("savefile: error opening file");
    return;
  }
  size_t want = n > 0 ? static_cast<size_t>(n) : 0;
  size_t put = want ? fwrite(buffer, 1, want, f) : 0;
  int closed = fclose(f) == 0;
  if (put != want || !closed || rename(tmp, path) != 0) {
    remove(tmp);
    fatal("savefile: error writing to file");
  }
}

// The text without its zero, saved as savefile does.
void savetext(const char* path, const char* text) {
  savefile(path, text, static_cast<int32_t>(strlen(text)));
}

// A one-line text file into buffer (at most 999 characters), trailing CR
// and LF removed.
void loadtext(const char* path, char* buffer) {
  int32_t got = loadfile(path, buffer, 1000);
  int32_t end = got < 999 ? got : 999;
  buffer[end] = 0;
  while (end > 0 && (buffer[end - 1] == '\r' || buffer[end - 1] == '\n')) buffer[--end] = 0;
}

// Bytes copied; -1 source not opened, -2 target not created, -3 a write
// failed (the target is removed).
int32_t copyfile(const char* source, const char* target) {
  FILE* in = fopen(source, "rb");
  if (!in) return -1;
  FILE* out = fopen(target, "wb");
  if (!out) {
    fclose(in);
    return -2;
  }
  const int32_t piece = 5000;
  char* buf = static_cast<char*>(mymalloc(piece));
  int32_t total = 0;
  int failed = 0;
  for (;;) {
    size_t got = fread(buf, 1, piece, in);
    if (got == 0) break;
    if (fwrite(buf, 1, got, out) != got) {
      failed = 1;
      break;
    }
    total += static_cast<int32_t>(got);
  }
  myfree(buf);
  fclose(in);
  if (fclose(out) != 0) failed = 1;
  if (failed) {
    remove(target);
    return -3;
  }
  return total;
}

// 1 when the one directory was created.
static int makeonedir(const char* path) { return mkdir(path, 0777) == 0; }

// 0 when the directory exists, 1 when it (and missing parents) was made,
// -1 on failure.
int32_t createdir(const char* path) {
  if (islistable(path)) return 0;
  if (makeonedir(path)) return 1;
  size_t len = strlen(path);
  if (len >= static_cast<size_t>(pathlen)) return -1;
  // Create the missing parents from the top down, then the path itself.
  char buf[pathlen];
  memcpy(buf, path, len + 1);
  for (size_t i = 1; i < len; i++) {
    if (buf[i] != '/') continue;
    buf[i] = 0;
    if (!islistable(buf)) makeonedir(buf);
    buf[i] = '/';
  }
  return makeonedir(path) ? 1 : -1;
}

// Directory listings.
static const int dirslots = 10;
static const int patternlen = 1500;
static DIR* dirhandle[dirslots];  // null = free slot
static char dirpattern[dirslots][patternlen];
static int dirhigh = -1;  // highest slot ever used; never shrinks
static char direntry[256];

// The listing slot of a handle 10..19, -1 for any other.
static int slotof(int32_t handle) {
  int s = handle - 10;
  return (s >= 0 && s < dirslots) ? s : -1;
}

// A listing handle 10..19 in the first free slot, 0 on failure.
int32_t myopendir(const char* path) {
  int s = 0;
  while (s <= dirhigh && dirhandle[s]) s++;
  if (s >= dirslots) return 0;
  int n = snprintf(dirpattern[s], patternlen, "%s/*", path);
  if (n < 0 || n >= patternlen) {
    dirpattern[s][0] = 0;
    return 0;
  }
  DIR* d = opendir(path);
  if (!d) return 0;
  dirhandle[s] = d;
  if (s > dirhigh) dirhigh = s;
  return s + 10;
}

// Does nothing; 1.
int32_t myrewinddir(int32_t) { return 1; }

// The next entry name but "." (one static buffer), null at the end or for
// a bad handle.
char* myreaddir(int32_t handle) {
  int s = slotof(handle);
  if (s < 0 || !dirhandle[s]) return nullptr;
  for (;;) {
    struct dirent* e = readdir(dirhandle[s]);
    if (!e) return nullptr;
    if (strcmp(e->d_name, ".") == 0) continue;
    snprintf(direntry, sizeof direntry, "%s", e->d_name);
    return direntry;
  }
}

// 0, or -1 for a handle outside 10..19.
int32_t myclosedir(int32_t handle) {
  int s = slotof(handle);
  if (s < 0) return -1;
  if (dirhandle[s]) closedir(dirhandle[s]);
  dirhandle[s] = nullptr;
  return 0;
}

// Whole-file loads.

// The whole file in a guarded block, loadedsize its length; fatal for a
// missing or empty file.
void* myloadmalloc(const char* path) {
  int32_t size = sizeof_file(path);
  if (size < 1) {
    fatalpath("myloadmalloc: can't open ", path, "");
    return nullptr;
  }
  char* block = static_cast<char*>(mymalloc(size));
  if (!block) return nullptr;
  size_t got = 0;
  if (FILE* f = fopen(path, "rb")) {
    got = fread(block, 1, static_cast<size_t>(size), f);
    fclose(f);
  }
  loadedsize = static_cast<int32_t>(got);
  if (got < 1) {
    myfree(block);
    fatalpath("myloadmalloc: ", path, " was empty");
    return nullptr;
  }
  return block;
}

// myloadmalloc of a formatted path; fatal when it does not fit.
void* myloadmallocf(const char* format, ...) {
  FORMATPATH(path, ok)
  if (!ok) {
    fatalpath("myloadmalloc: can't open ", path, "");
    return nullptr;
  }
  return myloadmalloc(path);
}

// The whole file of a formatted path in a guarded block; fatal unless all
// of it was read.
void* vyrloadmalloc(const char* format, ...) {
  FORMATPATH(path, ok)
  if (!ok) {
    fatal("vyrloadmalloc: load failed");
    return nullptr;
  }
  FILE* probe = fopen(path, "rb");
  if (!probe) {
    fatalpath("error opening ", path, "");
    return nullptr;
  }
  fclose(probe);
  int32_t size = sizeof_file(path);
  char* block = static_cast<char*>(mymalloc(size));
  if (!block) return nullptr;
  int32_t got = loadfile(path, block, size);
  loadedsize = got;
  if (got < 1 || got != size) {
    myfree(block);
    fatal("vyrloadmalloc: load failed");
    return nullptr;
  }
  return block;
}
