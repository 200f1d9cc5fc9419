// The process's own temporary directory and the start of the game state.
#include "core/tempdir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/files.h"
#include "core/records.h"
#include "core/runtime.h"

int bugtrap[5];

static int owned;

// 1 while this process owns its temporary directory.
int tempdirowned() { return owned; }

// 1 for a name the replay writer gives: "%d_%d.vcr" with a nation 0..16
// and a number 0..998.
static int isreplayname(const char* name) {
  int nation = -1, number = -1;
  if (sscanf(name, "%2d_%3d", &nation, &number) != 2) return 0;
  if (nation < 0 || nation >= maxplayers || number < 0 || number > 998) return 0;
  char expect[32];
  snprintf(expect, sizeof expect, "%d_%d.vcr", nation, number);
  return strcmp(expect, name) == 0;
}

// Removes the battle replays of the temporary directory by listing it.
// Kept to what the clean-up needs; the replay code owns replay files.
static void removereplays() {
  DIR* d = opendir(temppath);
  if (!d) return;
  while (struct dirent* e = readdir(d)) {
    if (!isreplayname(e->d_name)) continue;
    char path[pathlen + 300];
    snprintf(path, sizeof path, "%s/%s", temppath, e->d_name);
    remove(path);
  }
  closedir(d);
}

// Drops the files still being written, then removes this process's files
// of the temporary directory and the directory; nothing more unless it
// owns one.
void cleantemp() {
  abandonallkeeps();
  if (!owned) return;
  char path[pathlen + 20];
  snprintf(path, sizeof path, "%s/tmp_fl", temppath);
  remove(path);
  snprintf(path, sizeof path, "%s/tmpmon.trs", temppath);
  remove(path);
  removereplays();
  rmdir(temppath);
  owned = 0;
}

// The directory part of a path ("" when it has none).
static void parentof(const char* path, char* out) {
  snprintf(out, pathlen, "%s", path);
  char* slash = strrchr(out, '/');
  if (slash && slash != out) {
    *slash = 0;
  } else {
    out[0] = 0;
  }
}

// Creates a new temporary directory exclusively. A numbered name that is
// taken moves on to the next number; an exact name that exists stops, and
// so does one whose parent is missing (only the directory itself is made).
static void createtempdir() {
  char parent[pathlen];
  parentof(temppath, parent);
  if (parent[0] && tempnumbered) createdir(parent);
  if (parent[0] && !tempnumbered && !direxists("%s", parent)) {
    char msg[2 * pathlen + 80];
    snprintf(msg, sizeof msg, "Failed to create temp directory %s: the directory %s does not exist",
             temppath, parent);
    fatal(msg);
  }
  for (int tries = 0; tries < 1000; tries++) {
    if (mkdir(temppath, 0700) == 0) {
      owned = 1;
      return;
    }
    if (errno != EEXIST) break;
    if (!tempnumbered) fatal("Failed to create temp directory properly (already existed)");
    char old[pathlen];
    snprintf(old, sizeof old, "%s", temppath);
    tempnumber = (tempnumber + 1) % 50000;
    if (snprintf(temppath, pathlen, "%s/vyr%d", tempbase, tempnumber) >= pathlen) {
      fatal(toolongtext(tempbase));
      return;
    }
    dbgprint("*** Warning: temp directory '%s' exists, using '%s'\n", old, temppath);
  }
  fatal(pathfailtext("Failed to create temp directory", temppath, strerror(errno)));
}

// A new private directory "<base>/<stem>XXXXXX" becomes the temporary
// directory this process owns: 1, or 0 with errno set.
int createscratchtemp(const char* base, const char* stem) {
  char name[pathlen];
  int n = snprintf(name, sizeof name, "%s/%sXXXXXX", base, stem);
  if (n < 0 || n >= (int)sizeof name) {
    errno = ENAMETOOLONG;
    return 0;
  }
  if (!mkdtemp(name)) return 0;
  cleantemp();
  memcpy(temppath, name, (size_t)n + 1);
  tempnumbered = 0;
  owned = 1;
  return 1;
}

// Guard words set, old temporary files cleaned, the save directory and a
// new temporary directory made, the game state reset.
void general_init() {
  dbgprint("-- general_init --\n");
  for (int& w : bugtrap) w = 12345;
  cleantemp();
  createdir(savepath);
  createtempdir();
  resetgame(1);
}
