// vyr2tool mapgen and map check: a generated world map, and a map file read
// the way new-game creation reads it.
#include "tools/vyr2tool/maps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/config.h"
#include "core/memory.h"
#include "core/records.h"
#include "core/textutil.h"
#include "world/mapfile.h"
#include "world/mapgen.h"
#include "world/mapimage.h"
#include "world/maplist.h"

// Splits DIR/NAME at its last '/': "." for no directory.
static void splitpath(const std::string& p, std::string* dir, std::string* name) {
  // "a/b.map" gives "a" and "b.map", "/b.map" gives "/" and "b.map", and a path that ends in a
  // slash gives an empty name.
  const size_t slash = p.find_last_of('/');
  *dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
  *name = slash == std::string::npos ? p : p.substr(slash + 1);
}

// A whole decimal number, or 0 (v untouched).
static int wholenumber(const char* s, long* v) {
  char* end;
  const long n = strtol(s, &end, 10);
  // The end test refuses trailing characters as in "12x"; the empty string needs its own test,
  // because strtol stops at its end too. A sign is accepted, so callers check the range.
  if (!*s || *end) return 0;
  *v = n;
  return 1;
}

int tool_mapgen(int argc, char** argv) {
  long provinces = -1, seed = -1;
  const char* out = nullptr;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--provinces") == 0 && i + 1 < argc) {
      // Resetting to -1 matters when the option is repeated: wholenumber leaves the old value, so
      // "--provinces 50 --provinces x" would otherwise keep 50. The count is left to mapgen to
      // judge, while a bad seed ends here with status 2.
      if (!wholenumber(argv[++i], &provinces)) provinces = -1;
    } else if (strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      if (!wholenumber(argv[++i], &seed)) return fprintf(stderr, "vyr2tool mapgen: bad seed\n"), 2;
    } else if (!out && argv[i][0] != '-') {
      out = argv[i];
    } else {
      return fprintf(stderr, "vyr2tool mapgen: unexpected argument %s\n", argv[i]), 2;
    }
  }
  if (!out || seed < 0) return fprintf(stderr, "usage: vyr2tool mapgen --provinces N --seed S OUTDIR/NAME\n"), 2;
  std::string dir, name;
  splitpath(out, &dir, &name);
  // Large counts become -1 before the cast, since narrowing could turn one into a small count that
  // looks valid.
  if (!mapgen(static_cast<int32_t>(provinces < -1 || provinces > 100000 ? -1 : provinces), static_cast<int32_t>(seed),
              dir.c_str(), name.c_str())) {
    fprintf(stderr, "vyr2tool mapgen: %s\n", maperror);
    return 1;
  }
  return 0;
}

// The map read as new-game creation reads it: 1, or -1 with maperror.
static int readwhole(const char* name, std::string* title, std::string* image) {
  int32_t len;
  char* text = loadmaptext(name, &len);
  if (!text) return -1;
  static maplist list;
  // The list is static and keeps its content between calls, so its count is cleared first.
  list.count = 0;
  clearmapheader();
  int r = scanmapfile(text, len, 0, &list);
  if (r > 0) {
    // The entry holds offsets into the text, not copies, so the text must stay allocated until the
    // last step.
    const mapentry& e = list.entry[0];
    char line[restoflinesize];
    restofline(text + e.title, line);
    *title = line;
    restofline(text + e.image, line);
    *image = line;
    r = scanmapheader(text + e.title, len - e.title);
  }
  if (r > 0) {
    resetmaplands();
    r = FindCapitals(image->c_str());
  }
  // A negative result skips all the later steps, so maperror still names the first refusal.
  if (r >= 0) r = checkmaptext(text, len, highestland);
  if (r > 0) r = readmapgeo(text, len);
  myfree(text);
  return r;
}

int tool_map(int argc, char** argv) {
  if (argc != 3 || strcmp(argv[1], "check") != 0) return fprintf(stderr, "usage: vyr2tool map check FILE.map\n"), 2;
  std::string dir, name, title, image;
  splitpath(argv[2], &dir, &name);
  setpaths();
  // Set after setpaths so that this directory is the one that stands; the map is loaded by its
  // bare name.
  if (snprintf(mappath, pathlen, "%s", dir.c_str()) >= pathlen) return fprintf(stderr, "map %s: path too long\n", argv[2]), 1;
  if (readwhole(name.c_str(), &title, &image) < 0) {
    fprintf(stderr, "map %s: %s\n", argv[2], maperror);
    return 1;
  }
  printf("title %s\n", title.c_str());
  printf("image %s %d %d\n", image.c_str(), bigmapw, bigmaph);
  printf("provinces %d\n", highestland);
  for (int32_t l = 1; l <= highestland; l++) {
    const landgeo_t& g = landgeo[l];
    printf("land %d x %d y %d terrain %u nbrs", l, g.mapx, g.mapy, g.terrain);
    // A zero ends a short neighbour list; a full one has no zero and stops at landnbrs.
    for (int32_t j = 0; j < landnbrs && g.nbrs[j]; j++) printf(" %d", g.nbrs[j]);
    printf("\n");
  }
  printf("starts");
  // highstart is the last index in use, not a count.
  for (int32_t i = 0; i <= highstart; i++) printf(" %d", startlands[i]);
  printf("\n");
  FreeBigMap();
  return 0;
}
