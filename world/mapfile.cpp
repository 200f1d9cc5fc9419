// Map keyword files: header, description and geometry passes, the keyword
// check and the writer.
#include "world/mapfile.h"
#include "world/scenario.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/textutil.h"
#include "core/turnfiles.h"
#include "world/mapimage.h"

char maptitle[restoflinesize];
char mapdescr[mapdescrlen];
int32_t mapisscenario;
int32_t specstart[maxplayers];
int32_t startlands[maxstartlands];
int32_t highstart = -1;
int32_t mapindep = -1, mapfeatures = -1;
int32_t nohomelandnames;
char maperror[maperrorlen];

// The fixed -1 lets a pass refuse with a single return statement; callers that return null or 0
// ignore it. Text beyond maperrorlen is cut.
int32_t maprefuse(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  vsnprintf(maperror, sizeof maperror, format, ap);
  va_end(ap);
  return -1;
}

int32_t safemapname(const char* name) {
  // The ".." test looks anywhere in the name, so "a..b.map" is refused as well as "../b.map".
  return name[0] && !strchr(name, '/') && !strchr(name, '\\') && !strstr(name, "..");
}

// At most maxmapfile bytes of the maps directory's file, zero-ended.
char* loadmaptext(const char* name, int32_t* len) {
  *len = 0;
  if (!safemapname(name)) {
    maprefuse("map name %s is not a plain file name", name);
    return nullptr;
  }
  char path[maxpath];
  // snprintf returns the length the whole path would need, so a result equal to the buffer size
  // already means a cut path.
  if (snprintf(path, sizeof path, "%s/%s", mappath, name) >= static_cast<int>(sizeof path)) {
    maprefuse("%s", toolongtext(path));
    return nullptr;
  }
  FILE* f = openforreading(path);
  if (!f) {
    maprefuse("%s", openfail);
    return nullptr;
  }
  // The extra byte holds the closing zero when the file fills all maxmapfile bytes. A longer file
  // is cut there, not refused.
  char* text = static_cast<char*>(mymalloc(maxmapfile + 1));
  const size_t n = fread(text, 1, maxmapfile, f);
  // The error state has to be taken before fclose, after which the stream may no longer be asked.
  const int bad = ferror(f);
  fclose(f);
  if (bad) {
    myfree(text);
    maprefuse("%s: %s", path, strerror(EIO));
    return nullptr;
  }
  text[n] = 0;
  *len = static_cast<int32_t>(n);
  return text;
}

// startlands keeps its old entries, which no longer count once highstart is -1. mapdescr and
// defaultmapzoom are left alone here because scanmapheader resets them itself.
void clearmapheader() {
  for (int32_t& s : specstart) s = 0;
  highstart = -1;
  mapindep = -1;
  mapfeatures = -1;
  nohomelandnames = 0;
  mapisscenario = 0;
}

// ---- header scan ---------------------------------------------------------------
enum {
  hk_vyr2title, hk_scenario, hk_imagefile, hk_players, hk_description, hk_independents,
  hk_features, hk_start, hk_specstart, hk_nostart, hk_computerplayer, hk_nohomelandnames,
  hk_defaultmapzoom, hk_count
};
// The order must match the hk_ values above: the index matchkeyword finds is used directly as the
// case label.
static const char* const headerkeys[hk_count] = {
    "vyr2title", "scenario",  "imagefile", "players", "description",    "independents",
    "features",  "start",     "specstart", "nostart", "computerplayer", "nohomelandnames",
    "defaultmapzoom"};

// Sets the no-start bit of a province in 1..498.
static void setnostart(const char* args) {
  int32_t v[1];
  // The bit is or-ed in so that terrain already read survives. readmapgeo keeps the bit in turn,
  // so "#nostart" and "#terrain" may come in either order.
  if (lineints(args, v, 1) == 1 && v[0] >= 1 && v[0] <= maxmapprov) landgeo[v[0]].terrain |= ter_nostart;
}

// The chosen map's header keywords, up to the next title.
int32_t scanmapheader(const char* text, int32_t len) {
  mapdescr[0] = 0;
  defaultmapzoom = 1.0f;
  // The scan moves on by one character even after a keyword, so a '#' inside a description or
  // other argument is looked at too.
  for (int32_t i = 0; i < len; i++) {
    if (text[i] != '#') continue;
    const char* at = text + i + 1;
    const int32_t k = matchkeyword(at, len - i - 1, headerkeys, hk_count);
    if (k < 0) continue;
    // The text passed in must start past the '#' of the map's own title, or the scan would end
    // here at once.
    if (k == hk_vyr2title) break;
    const char* args = at + strlen(headerkeys[k]);
    int32_t v[2];
    switch (k) {
      case hk_scenario: mapisscenario = 1; break;
      case hk_description: trimquoted(args, mapdescr, mapdescrlen); break;
      case hk_independents:
        // Values above the limit are lowered and negative ones ignored: 25 is stored as 10, while
        // -3 leaves mapindep unchanged.
        if (lineints(args, v, 1) == 1 && v[0] >= 0) mapindep = v[0] > maxmapindep ? maxmapindep : v[0];
        break;
      case hk_features:
        if (lineints(args, v, 1) == 1 && v[0] >= 0) mapfeatures = v[0] > maxmapfeatures ? maxmapfeatures : v[0];
        break;
      case hk_start:
        if (lineints(args, v, 1) == 1) {
          // The test comes before the increment: with 100 entries highstart is 99, and the next
          // "#start" is refused instead of written past the array.
          if (highstart + 1 >= maxstartlands) return maprefuse("too many #start");
          startlands[++highstart] = v[0];
        }
        break;
      case hk_specstart:
        // The first number is the nation and the second the province. A later line for the same
        // nation replaces the earlier one.
        if (lineints(args, v, 2) == 2 && v[0] >= 0 && v[0] < maxplayers && v[1] >= 1 && v[1] <= maxmapprov) {
          dbgprint("scanning specstart %d %d\n", v[0], v[1]);
          specstart[v[0]] = v[1];
        }
        break;
      case hk_nostart: setnostart(args); break;
      case hk_computerplayer:
        // This writes straight into the kingdom table, which clearmapheader does not reset.
        if (lineints(args, v, 2) == 2 && v[0] >= 0 && v[0] < maxplayers && v[1] >= 1 && v[1] <= 9) {
          kingdom[v[0]].controller = ctl_computer;
          kingdom[v[0]].ailevel = static_cast<int16_t>(v[1]);
          dbgprint("computerplayer %d %d\n", v[0], v[1]);
        }
        break;
      case hk_nohomelandnames: nohomelandnames = 1; break;
      case hk_defaultmapzoom: {
        char line[restoflinesize];
        float z;
        // The line is copied out first because sscanf skips line breaks as white space and could
        // otherwise take a number from a following line. Without a number the zoom stays as it
        // was.
        restofline(args, line);
        if (sscanf(line, "%f", &z) == 1) defaultmapzoom = z;
        break;
      }
      default: break;  // imagefile, players
    }
  }
  return 1;
}

// ---- description pass ------------------------------------------------------------
int32_t readmapdescr(const char* text, int32_t len) {
  static const char* const keys[] = {"vyr2title", "description", "imagefile"};
  mapdescr[0] = 0;
  int32_t found = 0;
  for (int32_t i = 0; i < len; i++) {
    if (text[i] != '#') continue;
    const char* at = text + i + 1;
    const int32_t k = matchkeyword(at, len - i - 1, keys, 3);
    // Index 0 is the title, which is skipped like an unknown word. This pass therefore does not
    // stop at a second title, and the last description and image line in the text win.
    if (k < 1) continue;
    const char* args = at + strlen(keys[k]);
    if (k == 1) {
      trimquoted(args, mapdescr, mapdescrlen);
      dbgprint("Found map description\n");
    } else {
      char line[restoflinesize];
      restofline(args, line);
      mystrncpy(global_mappic, line, mappiclen);
      found = 1;
    }
  }
  return found;
}

// ---- geometry pass ---------------------------------------------------------------
int32_t readmapgeo(const char* text, int32_t len) {
  // The switch below uses the positions in this list, so a new keyword belongs at the end. Both
  // spellings of neighbour share one case.
  static const char* const keys[] = {"vyr2title", "vyrversion", "neighbour", "neighbor", "terrain", "nostart"};
  int32_t valid = 0;
  for (int32_t i = 0; i < len; i++) {
    if (text[i] != '#') continue;
    const char* at = text + i + 1;
    const int32_t k = matchkeyword(at, len - i - 1, keys, 6);
    if (k < 0) continue;
    const char* args = at + strlen(keys[k]);
    int32_t v[2];
    switch (k) {
      case 0: valid = 1; break;
      case 1:
        // Version 214 still passes and 215 is refused. The refusal comes in mid-scan, so
        // neighbours and terrain from earlier lines have already been stored.
        if (lineints(args, v, 1) == 1 && v[0] > newestmapversion) {
          msgbox("%s", "This scenario requires a newer version of Duzovodoz.");
          return maprefuse("Duzovodoz version is too old");
        }
        break;
      case 2:
      case 3:
        if (lineints(args, v, 2) == 2 && v[0] >= 1 && v[0] <= maxmapprov && v[1] >= 1 && v[1] <= maxmapprov) {
          // A link is entered from both sides, since a file may name each pair once: "#neighbour 3
          // 7" puts 7 in the list of 3 and 3 in the list of 7. cmfwith writes pairs that way.
          addnbor(v[0], v[1]);
          addnbor(v[1], v[0]);
        }
        break;
      case 4:
        if (lineints(args, v, 2) == 2 && v[0] >= 1 && v[0] <= maxmapprov && v[1] >= 0) {
          uint32_t& t = landgeo[v[0]].terrain;
          // The new number replaces the old terrain, but a no-start bit set by an earlier
          // "#nostart" is carried over.
          t = static_cast<uint32_t>(v[1]) | (t & ter_nostart);
          dbgprint2("terrain %d %d\n", v[0], v[1]);
        }
        break;
      case 5: setnostart(args); break;
    }
  }
  return valid;
}

// ---- keyword check ---------------------------------------------------------------
// Every keyword of every pass; the check takes the longest that matches.
static const char* const allkeys[] = {
    // list, header, description and geometry
    "vyr2title", "title", "scenario", "imagefile", "landplayers", "seaplayers", "computerplayer",
    "players", "description", "independents", "features", "start", "specstart", "nostart",
    "nohomelandnames", "defaultmapzoom", "vyrversion", "neighbour", "neighbor", "terrain",
    "wraparound",
    // scenario
    "landname", "setland", "land", "god", "commander", "comname", "bodyguards", "units",
    "clearmagic", "mag_astral", "mag_nature", "mag_death", "mag_blood", "mag_fire", "mag_water",
    "mag_air", "mag_earth", "mag_priest", "mag_unpriest", "xp", "randomequip", "additem",
    "knownfeature", "feature", "killfeatures", "fort", "temple", "lab", "owner", "unrest",
    "population", "poptype", "defence", "defense", "vyrlancestr", "compspecvyr", "specvyr",
    "scale_chaos", "scale_lazy", "scale_cold", "scale_death", "scale_unluck", "scale_unmagic",
    "victorypoints", "victorycondition", "cannotwin", "allies", "nonamefilter", "startspell"};
static constexpr int32_t allkeycount = sizeof allkeys / sizeof allkeys[0];

// Plain ASCII ranges, so the result does not depend on the locale and a negative char is simply no
// letter.
static int isletter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The longest keyword the text begins with, or null.
static const char* longestkey(const char* at, int32_t left) {
  // Several entries can fit the same text: "landname" also begins with "land". Taking the longest
  // makes the result independent of the table's order and lets the province check recognise
  // "landname".
  const char* best = nullptr;
  for (const char* k : allkeys)
    if (iskeyword(at, left, k) && (!best || strlen(k) > strlen(best))) best = k;
  return best;
}

// The passes skip words they do not know, so a misspelt keyword would go unnoticed there; here it
// refuses the map. The first problem found ends the check.
int32_t checkmaptext(const char* text, int32_t len, int32_t nprov) {
  // keywords whose first number (or both, for the pairs) is a province
  struct provkey { const char* key; int32_t first, count; };
  // "first" is the index of the first number to test and "count" how many to test from there.
  // "specstart" has 1, 1 because its number 0 is a nation. first + count must not exceed 2, the
  // size of v below.
  static const provkey provkeys[] = {{"terrain", 0, 1}, {"neighbour", 0, 2}, {"neighbor", 0, 2},
                                     {"nostart", 0, 1}, {"start", 0, 1},     {"specstart", 1, 1},
                                     {"landname", 0, 1}};
  for (int32_t i = 0; i < len; i++) {
    // A '#' at the very end or before anything but a letter is passed over as ordinary text.
    if (text[i] != '#' || i + 1 >= len || !isletter(text[i + 1])) continue;
    const char* at = text + i + 1;
    const char* key = longestkey(at, len - i - 1);
    if (!key) {
      char word[40];
      int32_t n = 0;
      // At most 39 characters are copied, leaving room for the zero; a longer word is cut in the
      // message.
      while (n < 39 && i + 1 + n < len && (isletter(at[n]) || at[n] == '_' || (at[n] >= '0' && at[n] <= '9'))) {
        word[n] = at[n];
        n++;
      }
      word[n] = 0;
      return maprefuse("unknown keyword #%s", word);
    }
    for (const provkey& p : provkeys) {
      if (strcmp(p.key, key) != 0) continue;
      int32_t v[2];
      const int32_t got = lineints(at + strlen(key), v, p.first + p.count);
      // Running only to got keeps numbers missing from the line out of the test. With nprov 120,
      // "#specstart 5 130" skips the 5 and is refused for the 130.
      for (int32_t j = p.first; j < got; j++)
        if (v[j] > nprov) return maprefuse("#%s province %d above the image's %d", key, v[j], nprov);
    }
  }
  return 1;
}

// The text block lives only for this call, so a pass has to copy whatever it wants to keep. On a
// failed load maperror has already been set by loadmaptext.
int32_t loadmapfile(const char* name, int32_t mode) {
  int32_t len;
  char* text = loadmaptext(name, &len);
  if (!text) return -1;
  int32_t r;
  if (mode == 3)
    r = readmapgeo(text, len);
  else if (mode == 0 || mode == 2)
    r = readscenario(text, mode);
  else
    r = readmapdescr(text, len);
  myfree(text);
  return r;
}

// ---- writer ----------------------------------------------------------------------
int32_t cmf(const char* path, const char* imagename) { return cmfwith(path, imagename, nullptr); }

int32_t cmfwith(const char* path, const char* imagename, const char* tail) {
  // From here on every way out must end the file exactly once, through abandonkeeps or
  // commitkeeps. Failures return 0, so the -1 from maprefuse is not passed on.
  FILE* f = openforkeeps(path);
  if (!f) {
    maprefuse("cmf: can't create file %s: %s", path, strerror(errno));
    return 0;
  }
  fputs("-- \n-- Map file for Zazeroved UZ\n-- \n-- Mirethorn Game Design\n", f);
  fputs("-- made with vyr2\n-- \n", f);
  fputs("\n-- Title and image file\n", f);
  fprintf(f, "#vyr2title A map with %d provinces.\n", highestland);
  fprintf(f, "#imagefile %s\n", imagename);
  // The version written must not exceed newestmapversion, or readmapgeo would refuse the program's
  // own maps.
  fprintf(f, "#vyrversion %d\n", mapversion);
  if (gameinfo.wraparound) fputs("#wraparound\n", f);
  if (mapdescr[0]) fprintf(f, "#description \"%s\"\n", mapdescr);
  fputs("\n-- Province names/terrains\n", f);
  for (int32_t l = 1; l <= highestland; l++) {
    if (land[l].name[0]) fprintf(f, "#landname %d \"%s\"\n", l, land[l].name);
    // The number includes the no-start bit, and readmapgeo stores it whole, so no separate
    // "#nostart" line is needed.
    fprintf(f, "#terrain %d %d\n", l, static_cast<int>(landgeo[l].terrain));
  }
  fputs("\n-- Province neighbours\n", f);
  // A neighbour list ends at its first 0 or after landnbrs entries. A pair is written only from
  // its lower province: 3 and 7 give "#neighbour 3 7" when a is 3 and nothing when a is 7. This
  // relies on the links being held on both sides, as readmapgeo enters them.
  for (int32_t a = 1; a <= highestland; a++)
    for (int32_t j = 0; j < landnbrs && landgeo[a].nbrs[j]; j++)
      if (landgeo[a].nbrs[j] > a) fprintf(f, "#neighbour %d %d\n", a, landgeo[a].nbrs[j]);
  fputs("\n--\n", f);
  // fputs writes the tail as it stands, so a '%' in it is not taken for a format.
  if (tail) fputs(tail, f);
  // The stream's error state persists, so one test here covers all the writes above.
  if (ferror(f)) {
    abandonkeeps(f);
    maprefuse("cmf: error writing %s", path);
    return 0;
  }
  // Buffered output can still fail at this point, so success is reported only after the commit.
  if (!commitkeeps(f)) {
    maprefuse("cmf: error writing %s: %s", path, strerror(errno));
    return 0;
  }
  return 1;
}
