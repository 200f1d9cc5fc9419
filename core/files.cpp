// Files, whole-file loads and directory listings.
#include "core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/memory.h"
#include "core/runtime.h"

int32_t loadedsize = 0;

// Formats a path into buf; 0 when it did not fit.
static int formatpath(char* buf, const char* format, va_list ap) {
  int n = vsnprintf(buf, maxpath, format, ap);
  return n >= 0 && n < maxpath;
}

#define FORMATPATH(buf, okvar)          \
  char buf[maxpath];                    \
  int okvar;                            \
  {                                     \
    va_list ap;                         \
    va_start(ap, format);               \
    okvar = formatpath(buf, format, ap); \
    va_end(ap);                         \
  }

// How much of an over-long path its refusal shows.
constexpr int toolongshown = 60;

// "path too long: " and the first characters of the path.
const char* toolongtext(const char* path) {
  static char text[toolongshown + 40];
  snprintf(text, sizeof text, "path too long: %.*s...", toolongshown, path);
  return text;
}

// "<what> PATH: REASON", or the too-long text for a path over the limit.
const char* pathfailtext(const char* what, const char* path, const char* reason) {
  static char text[maxpath + 300];
  if (strlen(path) >= static_cast<size_t>(maxpath)) return toolongtext(path);
  snprintf(text, sizeof text, "%s %s: %s", what, path, reason);
  return text;
}

// A refused formatted path: a warning in the log.
static void warntoolong(const char* path) { dbgprint("*** Warning: %s\n", toolongtext(path)); }

// ---- reading outside files ----------------------------------------------

static const char notregular[] = "not a regular file";
const char* openreason = "";
char openfail[maxpath + 200];

// Records why an open was refused (the system's text copied, as the next
// strerror may overwrite it).
static void setopenfail(const char* path, const char* reason) {
  static char reasontext[200];
  snprintf(reasontext, sizeof reasontext, "%s", reason);
  openreason = reason == notregular ? notregular : reasontext;
  if (reason == notregular)
    snprintf(openfail, sizeof openfail, "%s: %.*s", notregular, maxpath, path);
  else
    snprintf(openfail, sizeof openfail, "%.*s: %s", maxpath, path, reason);
}

// Opened without waiting (a pipe would wait for a writer), checked on the
// descriptor itself, then switched back to ordinary blocking reads.
FILE* openforreading(const char* path) {
  openreason = "";
  openfail[0] = 0;
  struct stat st;
  if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
    setopenfail(path, notregular);
    return nullptr;
  }
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    setopenfail(path, strerror(errno));
    return nullptr;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    setopenfail(path, notregular);
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  FILE* f = flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ? nullptr : fdopen(fd, "rb");
  if (!f) {
    setopenfail(path, strerror(errno));
    close(fd);
  }
  return f;
}

// ---- writing for keeps --------------------------------------------------

// A file being written under its temporary name, and the name it becomes.
struct keepsfile {
  FILE* f;  // null = free slot
  char tmp[maxpath + 64];
  char target[maxpath];
  int synced;  // flushed (and synced unless scratch) ahead of the commit, nothing written since
};
constexpr int maxkeeps = 32;  // the host holds every turn file and the world file at once
static keepsfile keeps[maxkeeps];
static unsigned keepscounter;

// 32 bits nobody can guess, for the temporary names.
static uint32_t unguessable() {
  uint32_t v = 0;
  if (getrandom(&v, sizeof v, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof v)) return v;
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<uint32_t>(t.tv_nsec) ^ static_cast<uint32_t>(t.tv_sec) * 2654435761u;
}

// The slot of a file being written, null for any other file.
static keepsfile* findkeeps(FILE* f) {
  for (keepsfile& k : keeps)
    if (f && k.f == f) return &k;
  return nullptr;
}

// "<path>.<pid>-<counter>-<random>.tmp" created exclusively; a name that is
// taken (or a link planted there) moves on to a new one.
FILE* openforkeeps(const char* path) {
  if (!path || strlen(path) >= static_cast<size_t>(maxpath)) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  keepsfile* k = nullptr;
  for (keepsfile& s : keeps)
    if (!s.f && !k) k = &s;
  fatalif(!k, "openforkeeps: too many files being written");
  for (int tries = 0; tries < 20; tries++) {
    snprintf(k->tmp, sizeof k->tmp, "%s.%d-%u-%08x.tmp", path, static_cast<int>(getpid()),
             ++keepscounter, unguessable());
    int fd = open(k->tmp, O_CREAT | O_EXCL | O_NOFOLLOW | O_RDWR | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST || errno == ELOOP) continue;
      return nullptr;
    }
    FILE* f = fdopen(fd, "w+b");
    if (!f) {
      int e = errno;
      close(fd);
      unlink(k->tmp);
      errno = e;
      return nullptr;
    }
    snprintf(k->target, sizeof k->target, "%s", path);
    k->f = f;
    k->synced = 0;
    return f;
  }
  errno = EEXIST;
  return nullptr;
}

// Flushed, synced, closed and renamed over the target: 1, or 0 with errno
// (the temporary removed).
int synckeeps(FILE* f) {
  keepsfile* k = findkeeps(f);
  fatalif(!k, "synckeeps: unknown file");
  if (fflush(f) != 0 || ferror(f) || fsync(fileno(f)) != 0) return 0;
  k->synced = 1;
  return 1;
}

// Flushed for the commit, not synced: 1, or 0 with errno.
int flushkeeps(FILE* f) {
  keepsfile* k = findkeeps(f);
  fatalif(!k, "flushkeeps: unknown file");
  if (fflush(f) != 0 || ferror(f)) return 0;
  k->synced = 1;
  return 1;
}

int commitkeeps(FILE* f) {
  keepsfile* k = findkeeps(f);
  fatalif(!k, "commitkeeps: unknown file");
  int e = 0;
  if (!k->synced) {
    if (fflush(f) != 0 || ferror(f)) e = errno ? errno : EIO;
    if (!e && fsync(fileno(f)) != 0) e = errno;
  }
  if (fclose(f) != 0 && !e) e = errno;
  k->f = nullptr;
  if (!e && rename(k->tmp, k->target) != 0) e = errno;
  if (e) {
    unlink(k->tmp);
    errno = e;
    return 0;
  }
  return 1;
}

// Closed and removed; the target untouched.
void abandonkeeps(FILE* f) {
  keepsfile* k = findkeeps(f);
  fatalif(!k, "abandonkeeps: unknown file");
  fclose(f);
  unlink(k->tmp);
  k->f = nullptr;
}

// Every file still being written dropped.
void abandonallkeeps() {
  for (keepsfile& k : keeps)
    if (k.f) abandonkeeps(k.f);
}

// The target of a file being written, or null.
const char* keepstarget(FILE* f) {
  keepsfile* k = findkeeps(f);
  return k ? k->target : nullptr;
}

// 1 while a file for path is being written.
int writingkeeps(const char* path) {
  for (const keepsfile& k : keeps)
    if (k.f && strcmp(k.target, path) == 0) return 1;
  return 0;
}

// ---- queries --------------------------------------------------------------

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
  if (!ok) {
    warntoolong(path);
    return 0;
  }
  FILE* f = openforreading(path);
  if (!f) return 0;
  fclose(f);
  return 1;
}

// 1 for a directory that can be listed.
int32_t direxists(const char* format, ...) {
  FORMATPATH(path, ok)
  if (!ok) warntoolong(path);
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
  if (!ok) warntoolong(path);
  return ok ? sizeof_file(path) : 0;
}

// ---- loads and saves ------------------------------------------------------

// At most n bytes of the file into buffer: the count read; fatal when it
// does not open.
int32_t loadfile(const char* path, void* buffer, int32_t n) {
  FILE* f = openforreading(path);
  if (!f) {
    fatal(pathfailtext("error opening", path, openreason));
    return 0;
  }
  size_t got = n > 0 ? fread(buffer, 1, static_cast<size_t>(n), f) : 0;
  fclose(f);
  return static_cast<int32_t>(got);
}

// Written for keeps, so a failed write never leaves a half file under the
// real name.
void savefile(const char* path, const void* buffer, int32_t n) {
  FILE* f = openforkeeps(path);
  if (!f) {
    fatal(pathfailtext("savefile: error opening", path, strerror(errno)));
    return;
  }
  size_t want = n > 0 ? static_cast<size_t>(n) : 0;
  size_t put = want ? fwrite(buffer, 1, want, f) : 0;
  if (put != want) {
    int e = errno ? errno : EIO;
    abandonkeeps(f);
    fatal(pathfailtext("savefile: error writing to", path, strerror(e)));
    return;
  }
  if (!commitkeeps(f)) fatal(pathfailtext("savefile: error writing to", path, strerror(errno)));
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
// failed (the target untouched).
int32_t copyfile(const char* source, const char* target) {
  FILE* in = openforreading(source);
  if (!in) return -1;
  FILE* out = openforkeeps(target);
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
  if (failed) {
    abandonkeeps(out);
    return -3;
  }
  return commitkeeps(out) ? total : -3;
}

// 1 when the one directory was created.
static int makeonedir(const char* path) { return mkdir(path, 0777) == 0; }

// 0 when the directory exists, 1 when it (and missing parents) was made,
// -1 on failure.
int32_t createdir(const char* path) {
  size_t len = strlen(path);
  if (len >= static_cast<size_t>(maxpath)) {
    warntoolong(path);
    return -1;
  }
  if (islistable(path)) return 0;
  if (makeonedir(path)) return 1;
  // Create the missing parents from the top down, then the path itself.
  char buf[maxpath];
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

// The rest of an open file in a guarded block of size bytes; loadedsize
// the count read. Null (nothing allocated) for size 0.
static char* loadopened(FILE* f, int32_t size) {
  loadedsize = 0;
  if (size < 1) return nullptr;
  char* block = static_cast<char*>(mymalloc(size));
  if (!block) return nullptr;
  loadedsize = static_cast<int32_t>(fread(block, 1, static_cast<size_t>(size), f));
  return block;
}

// The size of an open regular file, held to the int32_t range.
static int32_t sizeofopened(FILE* f) {
  struct stat st;
  if (fstat(fileno(f), &st) != 0) return 0;
  return st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
}

// An outside file read whole through openforreading: the block (null when
// the file did not open, openreason saying why, or was empty), its size
// when opened, and whether a read failed.
static char* loadwhole(const char* path, int* opened, int32_t* size, int* bad) {
  FILE* f = openforreading(path);
  *opened = f != nullptr;
  *size = 0;
  *bad = 0;
  if (!f) return nullptr;
  *size = sizeofopened(f);
  char* block = loadopened(f, *size);
  *bad = ferror(f);
  fclose(f);
  return block;
}

// The whole file in a guarded block, loadedsize its length; fatal for a
// missing, empty or irregular file.
void* myloadmalloc(const char* path) {
  int opened, bad;
  int32_t size;
  char* block = loadwhole(path, &opened, &size, &bad);
  if (!opened) {
    fatal(pathfailtext("myloadmalloc: can't open", path, openreason));
    return nullptr;
  }
  if (size < 1 || loadedsize < 1) {
    if (block) myfree(block);
    fatal(pathfailtext("myloadmalloc: can't open", path, bad ? strerror(EIO) : "the file is empty"));
    return nullptr;
  }
  return block;
}

// myloadmalloc of a formatted path; fatal when it does not fit.
void* myloadmallocf(const char* format, ...) {
  FORMATPATH(path, ok)
  if (!ok) {
    fatal(toolongtext(path));
    return nullptr;
  }
  return myloadmalloc(path);
}

// The whole file of a formatted path in a guarded block; fatal unless all
// of it was read.
void* vyrloadmalloc(const char* format, ...) {
  FORMATPATH(path, ok)
  if (!ok) {
    fatal(toolongtext(path));
    return nullptr;
  }
  int opened, bad;
  int32_t size;
  char* block = loadwhole(path, &opened, &size, &bad);
  if (!opened) {
    fatal(pathfailtext("error opening", path, openreason));
    return nullptr;
  }
  if (size < 1 || loadedsize != size) {
    if (block) myfree(block);
    const char* why = bad ? strerror(EIO) : (size < 1 ? "the file is empty" : "the file ended early");
    fatal(pathfailtext("vyrloadmalloc: load failed:", path, why));
    return nullptr;
  }
  return block;
}
