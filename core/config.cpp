// Directories, the config file and its settings.
#include "core/config.h"

#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/general.h"
#include "core/options.h"
#include "core/recio.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/textutil.h"

char datapath[pathlen];
char savepath[pathlen];
char temppath[pathlen];
char mappath[pathlen];
char modpath[pathlen];
int tempnumbered;
int tempnumber;
char tempbase[pathlen];

int mainmusic = 1;
int battlemusic = 1;
int configspare = 0;
int gfxdetail = -1;

// The settings of the config file back to their defaults.
void resetconfig() {
  mainmusic = 1;
  battlemusic = 1;
  configspare = 0;
  gfxdetail = -1;
}

// Formats into a path buffer of pathlen characters; a path that does not
// fit is refused ("path too long: ..."), never cut.
static void pathf(char* dst, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void pathf(char* dst, const char* format, ...) {
  char buf[pathlen];
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (n < 0 || n >= pathlen) {
    fatal(toolongtext(buf));
    return;
  }
  memcpy(dst, buf, (size_t)n + 1);
}

// A leading "~/" (or a lone "~") replaced by $HOME; fatal when the result
// does not fit.
void expandhome(char* path) {
  if (path[0] != '~' || path[1] != '/') return;
  const char* home = getenv("HOME");
  if (!home) return;
  if (path[2] == 0) {
    pathf(path, "%s", home);
  } else {
    pathf(path, "%s/%s", home, path + 2);
  }
}

// The system's temporary directory: the base of temppath unless the
// environment names one.
static const char systemtemp[] = "/tmp";

// An environment variable that is set to an empty text counts as unset.
static const char* nonempty(const char* name) {
  const char* v = getenv(name);
  return v && v[0] ? v : nullptr;
}

// mappath and modpath from the environment, else "maps" under datapath and
// "mods" under savepath.
static void setmapmodpaths() {
  const char* v;
  if ((v = nonempty("VYR2_MAPS"))) {
    pathf(mappath, "%s", v);
  } else {
    pathf(mappath, "%s/maps", datapath);
  }
  if ((v = nonempty("VYR2_MODS"))) {
    pathf(modpath, "%s", v);
  } else {
    pathf(modpath, "%s/mods", savepath);
  }
}

// tempbase: the expanded directory the numbered temporary name part lies
// in; a temppath that no longer ends in part is an exact name.
static void settempbase(const char* part) {
  size_t tl = strlen(temppath), pl = strlen(part);
  if (tempnumbered && tl >= pl && strcmp(temppath + tl - pl, part) == 0) {
    memcpy(tempbase, temppath, tl - pl);
    tempbase[tl - pl] = 0;
  } else {
    tempnumbered = 0;
    tempbase[0] = 0;
  }
}

void usebuiltdata() {
  if (nonempty("VYR2_DATA") || fileexists("%s/plains.v3m", datapath)) return;
  char exe[pathlen];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return;
  exe[n] = 0;
  char* slash = strrchr(exe, '/');
  if (!slash) return;
  *slash = 0;
  for (const char* up : {"", "/..", "/../.."}) {
    char dir[pathlen];
    if (snprintf(dir, sizeof dir, "%s%s/gamedata", exe, up) >= (int)sizeof dir) continue;
    char real[PATH_MAX];
    if (fileexists("%s/plains.v3m", dir) && realpath(dir, real) && strlen(real) < sizeof datapath) {
      strcpy(datapath, real);
      setmapmodpaths();
      return;
    }
  }
}

// Sets the data, save, temporary, map and mod directories from the defaults
// and the environment; draws a new temporary number while the numbered
// name is taken by a file (fatal after 1000 tries or for an exact name).
// A directory that does not fit its buffer stops with "path too long".
void setpaths() {
  for (int tries = 0;; tries++) {
    int n = rnd(50000);
    char part[32];
    snprintf(part, sizeof part, "/vyr%d", n);
    strcpy(datapath, ".");
    strcpy(savepath, ".");
    pathf(temppath, "%s%s", systemtemp, part);
    tempnumbered = 1;
    tempnumber = n;

    const char* v;
    if ((v = nonempty("VYR2_DATA"))) pathf(datapath, "%s", v);
    if ((v = nonempty("VYR2_SAVE"))) pathf(savepath, "%s", v);
    if ((v = nonempty("TMP"))) pathf(temppath, "%s%s", v, part);
    if ((v = nonempty("TEMP"))) pathf(temppath, "%s%s", v, part);
    if ((v = nonempty("VYR2_TEMP"))) {
      pathf(temppath, "%s", v);
      tempnumbered = 0;
    }

    expandhome(datapath);
    expandhome(savepath);
    expandhome(temppath);

    setmapmodpaths();
    settempbase(part);

    if (!fileexists("%s", temppath)) return;
    if (!tempnumbered || tries >= 1000) {
      char msg[pathlen + 60];
      snprintf(msg, sizeof msg, "The temporary directory '%s' is a file", temppath);
      fatal(msg);
      return;
    }
  }
}

// "%s/vyr2config" of savepath.
static std::string configname() { return std::string(savepath) + "/vyr2config"; }

// Reads the config file of savepath when it exists; one of another version
// is removed. Mods it names are enabled when they exist.
void readconfig() {
  std::string fn = configname();
  FILE* f = openforreading(fn.c_str());
  if (!f) return;
  if (fgetint(f) != configversion) {
    fclose(f);
    remove(fn.c_str());
    return;
  }
  fade = fgetint(f);
  sounddriver = fgetint(f);
  animback = fgetint(f);
  filtering = fgetint(f);
  fullscreen = fgetint(f);
  fsw = fgetint(f);
  fsh = fgetint(f);
  mainmusic = fgetint(f);
  battlemusic = fgetint(f);
  configspare = fgetint(f);
  guiopacity = fgetint(f);
  gfxdetail = fgetint(f);
  if (fsw <= 640) fsw = 640;
  if (fsh <= 400) fsh = 400;
  // A damaged size must not reach the video layer.
  if (fsw > 32768) fsw = 32768;
  if (fsh > 32768) fsh = 32768;

  // Each name takes at least one byte, so a huge count ends with the file.
  int n = fgetint(f);
  for (int i = 0; i < n; i++) {
    char name[modnamelen];
    if (get_string(name, f) < 0) break;
    if (fileexists("%s/%s", modpath, name)) enablemod(name);
  }
  clearrecfail();
  fclose(f);
}

// Writes the config file for keeps; fatal "cannot create config file PATH:
// REASON" when that fails.
void writeconfig() {
  std::string fn = configname();
  FILE* f = openforkeeps(fn.c_str());
  dbgprint("writing config file\n");
  if (!f) {
    fatal(pathfailtext("cannot create config file", fn.c_str(), strerror(errno)));
    return;
  }
  const int fields[] = {configversion, fade,       sounddriver, animback,    filtering,
                        fullscreen,    fsw,        fsh,         mainmusic,   battlemusic,
                        configspare,   guiopacity, gfxdetail,   hem + 1};
  int ok = 1;
  for (int v : fields) {
    if (fputint(v, f) != 4) ok = 0;
  }
  for (int i = 0; i <= hem; i++) put_string(enabledmods[i], f);
  if (!ok) {
    int e = errno ? errno : EIO;
    abandonkeeps(f);
    fatal(pathfailtext("cannot create config file", fn.c_str(), strerror(e)));
  } else if (!commitkeeps(f)) {
    fatal(pathfailtext("cannot create config file", fn.c_str(), strerror(errno)));
  }
}

// Creates modpath when it does not exist.
void createmoddir() {
  if (direxists("%s", modpath)) return;
  dbgprint("Creating mod directory '%s'\n", modpath);
  if (createdir(modpath) < 0) dbgprint("Failed to create mod directory");
}
