// The map image, province discovery, neighbour lists and distances.
#include "world/mapimage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/config.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/textutil.h"
#include "world/mapfile.h"

// Turns a TGA image into provinces, their neighbour lists and the distances between them.
// LoadBigMap reads and decodes a file and holds its pixels; findcentres then numbers the white
// pixels into landgeo, and FindNbors links pairs that lie close together with at most one red
// border between them. Centres must be found before neighbours, because the search uses
// highestland and the stored positions. Distances need only the finished neighbour lists, not the
// image.
uint8_t* bigmap;
int32_t bigmapw, bigmaph;
char bigmapname[500];
float defaultmapzoom = 1.0f;
float mapscale = 1.0f;
int32_t distlimit = landdistmax;

// The image pixels are the one block allowed to fail: a map from outside
// may ask for more than the machine has, and that refuses the map.
static void dropbigmap() {
  free(bigmap);
  bigmap = nullptr;
  bigmapw = bigmaph = 0;
  bigmapname[0] = 0;
}

void FreeBigMap() { dropbigmap(); }

// The old image is released first, so rgba must not be the block already held and name must not
// point into bigmapname, which is emptied before it is copied. The block must be one that free
// accepts.
void holdbigmap(uint8_t* rgba, int32_t w, int32_t h, const char* name) {
  dropbigmap();
  bigmap = rgba;
  bigmapw = w;
  bigmaph = h;
  mystrncpy(bigmapname, name, sizeof bigmapname);
}

int32_t LoadBigMap(const char* name) {
  dbgprint("LoadBigMap %s (%s)\n", name, bigmapname);
  // Only the name is compared, so a file changed on disk under the same name is not read again
  // until the held image is dropped.
  if (bigmap && strcmp(bigmapname, name) == 0) return 0;
  if (bigmap) {
    dbgprint("  freeing map %s\n", bigmapname);
    dropbigmap();
  }
  if (!safemapname(name)) return maprefuse("image name %s is not a plain file name", name);
  char path[maxpath];
  if (snprintf(path, sizeof path, "%s/%s", mappath, name) >= static_cast<int>(sizeof path))
    return maprefuse("%s", toolongtext(path));
  dbgprint("  loading map %s\n", path);
  FILE* f = openforreading(path);
  if (!f) return maprefuse("%s", openfail);
  fseek(f, 0, SEEK_END);
  const long size = ftell(f);
  fseek(f, 0, SEEK_SET);
  // The upper limit keeps the size within the int32_t that decodemapimage takes. A failed ftell
  // gives -1 and is refused here as well.
  if (size < 1 || size > INT32_MAX - 1) {
    fclose(f);
    return maprefuse("image %s: %s", name, size < 1 ? "the file is empty" : "the file is too large");
  }
  uint8_t* file = static_cast<uint8_t*>(malloc(static_cast<size_t>(size)));
  if (!file) {
    fclose(f);
    return maprefuse("image %s: no memory for the file", name);
  }
  const size_t got = fread(file, 1, static_cast<size_t>(size), f);
  fclose(f);
  int32_t w = 0, h = 0;
  uint8_t* rgba = got == static_cast<size_t>(size) ? decodemapimage(file, static_cast<int32_t>(size), &w, &h) : nullptr;
  if (got != static_cast<size_t>(size)) maprefuse("the file could not be read whole");
  free(file);
  if (!rgba) {
    // The decoder's reason is copied out first, because the new refusal is written to maperror too
    // and would otherwise be formatted from its own target.
    char why[maperrorlen];
    mystrncpy(why, maperror, sizeof why);
    return maprefuse("image %s: %s", name, why);
  }
  holdbigmap(rgba, w, h, name);
  mapscale = defaultmapzoom;
  dbgprint("  w%d h%d\n", w, h);
  return 1;
}

// ---- the province records ----------------------------------------------------------
void resetmaplands() {
  initlands();
  for (land_t& l : land) {
    l.vyrowner = -1;
    l.population = 65535;
    l.corpses = -1;
    l.corpses2 = -1;
  }
}

// ---- discovery -----------------------------------------------------------------------
static const uint8_t* pixel(int32_t x, int32_t y) {
  // Coordinates are clamped because the shifted probe lines of FPN can leave the image when a
  // centre lies near its edge. An image must be held.
  x = x < 0 ? 0 : (x >= bigmapw ? bigmapw - 1 : x);
  y = y < 0 ? 0 : (y >= bigmaph ? bigmaph - 1 : y);
  return bigmap + (static_cast<size_t>(y) * bigmapw + x) * 4;
}

int32_t findcentres() {
  highestland = 0;
  landgeo[0].mapx = landgeo[0].mapy = -500;
  landgeo[0].nbrs[0] = 0;
  landgeo[0].terrain = 0;
  // The scan order fixes the province numbers, on which map files depend: white pixels at (9,0)
  // and (2,1) become provinces 1 and 2. Each white pixel counts by itself, so two touching ones
  // make two provinces.
  for (int32_t y = 0; y < bigmaph; y++) {
    const uint8_t* p = bigmap + static_cast<size_t>(y) * bigmapw * 4;
    for (int32_t x = 0; x < bigmapw; x++, p += 4) {
      if (p[0] != 255 || p[1] != 255 || p[2] != 255) continue;
      if (highestland >= maxmapprov) {
        dbgprint("%d capitals found\n", highestland);
        return maprefuse("more than %d province centres", maxmapprov);
      }
      const int32_t n = ++highestland;
      // The casts lose nothing for decoded images, whose sides are at most 20000 pixels.
      landgeo[n].mapx = static_cast<int16_t>(x);
      landgeo[n].mapy = static_cast<int16_t>(y);
      landgeo[n].nbrs[0] = 0;
      landgeo[n].terrain = 0;
    }
  }
  dbgprint("%d capitals found\n", highestland);
  return highestland;
}

int32_t FindCapitals(const char* name) {
  // Only a negative result is a refusal; 0 means the image was already held, and its centres are
  // still scanned afresh.
  if (LoadBigMap(name) < 0) return -1;
  dbgprint("FindCapitals\n");
  return findcentres();
}

double provdist(int32_t a, int32_t b) {
  fatalif(a < 1 || b < 1 || a >= maxlands || b >= maxlands, "bad provdist");
  const double dx = landgeo[a].mapx - landgeo[b].mapx, dy = landgeo[a].mapy - landgeo[b].mapy;
  return dx * dx + dy * dy;
}

int32_t isborder(int32_t x, int32_t y) {
  const uint8_t* p = pixel(x, y);
  // Each channel is compared with the mean of the three, so brightness alone makes no border. For
  // (200,30,30) the mean is about 87: 200 exceeds 104 and 30 is below 78, so it is one. White
  // fails, as 255 is not above 306.
  const float m = static_cast<float>(p[0] + p[1] + p[2]) * 0.33333334f;
  return p[0] > 1.2f * m && p[1] < 0.9f * m && p[2] < 0.9f * m;
}

// Once a border is counted, each further red pixel takes 1 from the cooldown of 25 and each other
// pixel takes 5. A thick or ragged border thus counts once: a solid run of 26 red pixels gives 1,
// while the 27th would count as a second.
constexpr int32_t probetoolong = 5000, probecooldown = 25, probewear = 5;

int32_t probeline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t skip) {
  const int32_t dx = x1 - x0, dy = y1 - y0;
  // Stepping along the longer axis moves at most one pixel per axis between samples, so the line
  // has no gaps. Both end points are left out.
  const int32_t n = abs(dx) > abs(dy) ? abs(dx) : abs(dy);
  if (n >= probetoolong) return 99;
  if (n < 2) return 0;
  int32_t count = 0, cooldown = skip;
  for (int32_t i = 1; i < n; i++) {
    if (isborder(x0 + dx * i / n, y0 + dy * i / n)) {
      if (cooldown <= 0) {
        // Two crossings already mean that another region lies between, so the exact number beyond
        // that is not needed.
        if (++count == 2) break;
        cooldown = probecooldown;
      } else {
        cooldown--;
      }
    } else if (cooldown > 0) {
      cooldown -= probewear;
    }
  }
  return count;
}

void FPN(int32_t a, float threshold) {
  dbgprint("FPN %d\n", a);
  fatalif(a < 0 || a >= maxlands, "FPN bad l");
  for (int32_t b = 1; b <= highestland; b++) {
    if (b == a || provdist(a, b) > threshold) continue;
    int32_t failed = 0;
    // Five lines are tried, shifted by (4k,k) at a and (k,4k) at b, so that one unlucky line does
    // not decide. A line fails with two crossings or when too long (99), and three failures reject
    // the pair. Seen from b the shifts change ends, so FindNbors tests each pair with two sets of
    // lines, and either set can link it.
    for (int32_t k = -2; k <= 2; k++)
      if (probeline(landgeo[a].mapx + 4 * k, landgeo[a].mapy + k, landgeo[b].mapx + k, landgeo[b].mapy + 4 * k, 0) > 1)
        failed++;
    if (failed > 2) continue;
    addnbor(a, b);
    addnbor(b, a);
    dbgprint2(failed ? " prov %d and %d are nbors (not unanimous)\n" : " prov %d and %d are nbors\n", a, b);
  }
}

void FindNbors() {
  dbgprint("FindNbors (hl%d)\n", highestland);
  float shortest = 99999.0f, longest = 0.0f;
  for (int32_t a = 1; a <= highestland; a++)
    for (int32_t b = 1; b <= highestland; b++) {
      if (a == b) continue;
      const float d = static_cast<float>(provdist(a, b));
      if (d < shortest) shortest = d;
      if (d > longest) longest = d;
    }
  // The limit lies 5% of the way from the shortest to the longest squared distance. With 400 and
  // 40400 it is 2400, or about 49 pixels.
  const float threshold = (longest - shortest) * 0.05f + shortest;
  dbgprint2(" gooddist=%f\n", threshold);
  for (int32_t l = 1; l <= highestland; l++) FPN(l, threshold);
  dbgprint2(" done\n");
}

// ---- neighbour lists -------------------------------------------------------------------
static int okprov(int32_t l) { return l >= 1 && l <= maxmapprov; }

void addnbor(int32_t a, int32_t b) {
  if (!okprov(a) || !okprov(b)) return;
  int16_t* n = landgeo[a].nbrs;
  for (int32_t i = 0; i < landnbrs; i++) {
    if (n[i] == b) return;
    if (n[i] == 0) {
      n[i] = static_cast<int16_t>(b);
      // The list ends at its first 0. findcentres clears only the first slot, so the slot after a
      // new entry may still hold a number from an earlier map and must be zeroed here.
      if (i + 1 < landnbrs) n[i + 1] = 0;
      return;
    }
  }
}

void removenbor(int32_t a, int32_t b) {
  if (!okprov(a) || !okprov(b)) return;
  int16_t* n = landgeo[a].nbrs;
  for (int32_t i = 0; i < landnbrs && n[i];) {
    if (n[i] != b) {
      i++;
      continue;
    }
    // The rest moves down one place, and i stays put because the next entry now stands there. In a
    // full list the last slot would keep a second copy, hence the zero after the loop.
    for (int32_t j = i; j < landnbrs - 1 && n[j]; j++) n[j] = n[j + 1];
    n[landnbrs - 1] = 0;
  }
}

// ---- distances -------------------------------------------------------------------------
// Breadth-first search from a, at most distlimit steps: the same answers as
// the depth-first search with its shrinking limit, without its cost on
// dense maps. The first step may come back to a itself.
static int32_t searchdist(int32_t a, int32_t b) {
  // A fresh stamp for each search marks the visited provinces without clearing the array. Each
  // province is queued at most once, so maxlands places are enough.
  static int32_t seen[maxlands], stamp;
  static int16_t queue[maxlands];
  if (++stamp == 0) {
    memset(seen, 0, sizeof seen);
    stamp = 1;
  }
  int32_t head = 0, tail = 0;
  queue[tail++] = static_cast<int16_t>(a);
  seen[a] = stamp;
  for (int32_t depth = 1; depth <= distlimit && head < tail; depth++) {
    // The end of the current level is fixed before the loop, because tail grows as the next level
    // is queued.
    const int32_t levelend = tail;
    for (; head < levelend; head++) {
      const int16_t* n = landgeo[queue[head]].nbrs;
      for (int32_t i = 0; i < landnbrs && n[i]; i++) {
        // The target is tested before the visited check, so a search from a province to itself
        // gives 2 through a neighbour that links back, not 0.
        if (n[i] == b) return depth;
        if (n[i] < 0 || n[i] >= maxlands || seen[n[i]] == stamp) continue;
        seen[n[i]] = stamp;
        queue[tail++] = n[i];
      }
    }
  }
  return nodist;
}

int32_t landdist(int32_t a, int32_t b) {
  fatalif(a < 0 || a >= maxlands || b < 0 || b >= maxlands, "landdist: bad lnr");
  // searchdist reads this limit and the last call may have lowered it, so it is reset each time.
  distlimit = landdistmax;
  const int32_t d = searchdist(a, b);
  if (d < distlimit) distlimit = d;
  return d;
}

int32_t vpdist(int32_t l) {
  int32_t best = nodist;
  for (int32_t p = 1; p <= highestland; p++) {
    // Only the low three bits count as victory points here; a value of 8 is treated as none.
    if (p == l || (land[p].victorypoints & 7) == 0) continue;
    const int32_t d = landdist(p, l);
    if (d < best) best = d;
  }
  return best;
}

// ---- TGA decoding ----------------------------------------------------------------------
constexpr int32_t tgaheaderlen = 18;
constexpr uint8_t tgatruecolour = 2, tgarunlength = 10, tgatopfirst = 0x20;

// True-colour TGA, 24 or 32 bits, plain or run-length, as RGBA (alpha 255
// for 24 bits) with the bottom row first. Data that ends early refuses; a
// run past the last pixel is cut there.
uint8_t* decodemapimage(const uint8_t* file, int32_t len, int32_t* w, int32_t* h) {
  if (len < tgaheaderlen) {
    maprefuse("no tga header");
    return nullptr;
  }
  if (file[1] != 0) {
    maprefuse(file[1] == 1 ? "tgainfo: col info not supported" : "tgainfo: no tga");
    return nullptr;
  }
  const uint8_t type = file[2], bits = file[16];
  if (type != tgatruecolour && type != tgarunlength) {
    maprefuse("tgainfo: unsup tga type");
    return nullptr;
  }
  const int32_t width = file[12] | (file[13] << 8), height = file[14] | (file[15] << 8);
  if (width < 1 || height < 1 || width > maxmapside || height > maxmapside) {
    maprefuse("tgainfo: bad size w%d h%d", width, height);
    return nullptr;
  }
  if (bits != 24 && bits != 32) {
    maprefuse("tgainfo: not 24/32-bit");
    return nullptr;
  }
  const int32_t bpp = bits / 8;
  const size_t count = static_cast<size_t>(width) * height;
  uint8_t* out = static_cast<uint8_t*>(malloc(count * 4));
  if (!out) {
    maprefuse("no memory for %d x %d pixels", width, height);
    return nullptr;
  }
  // The first header byte gives the length of an identification field that stands between the
  // header and the pixels.
  size_t at = tgaheaderlen + file[0];
  const size_t end = static_cast<size_t>(len);
  // TGA stores blue, green, red and then alpha, so the colour bytes are turned round.
  auto put = [&](size_t i, const uint8_t* s) {
    out[i * 4] = s[2];
    out[i * 4 + 1] = s[1];
    out[i * 4 + 2] = s[0];
    out[i * 4 + 3] = bpp == 4 ? s[3] : 255;
  };
  size_t done = 0;
  while (done < count) {
    if (type == tgatruecolour) {
      // Plain data is checked as a whole, which lets the copy loop run without a test for each
      // pixel.
      if (at + count * bpp > end) break;
      for (; done < count; done++, at += bpp) put(done, file + at);
      break;
    }
    if (at >= end) break;
    const uint8_t head = file[at++];
    // The low seven bits hold the length less one and the top bit marks a repeated pixel: 0x83
    // repeats one pixel 4 times, 0x03 is followed by 4 separate pixels.
    const size_t run = (head & 127) + 1;
    if (head & 128) {
      if (at + bpp > end) break;
      for (size_t k = 0; k < run && done < count; k++) put(done++, file + at);
      at += bpp;
    } else {
      size_t k = 0;
      for (; k < run && done < count && at + bpp <= end; k++, at += bpp) put(done++, file + at);
      // The packet ran out of data with pixels still missing. Stopping here keeps leftover bytes
      // from being read as a new packet head.
      if (k < run && done < count) break;
    }
  }
  if (done < count) {
    free(out);
    maprefuse("the pixel data ends early");
    return nullptr;
  }
  if (file[17] & tgatopfirst) {
    const size_t row = static_cast<size_t>(width) * 4;
    uint8_t* tmp = static_cast<uint8_t*>(malloc(row));
    if (!tmp) {
      free(out);
      maprefuse("no memory for %d x %d pixels", width, height);
      return nullptr;
    }
    // Rows are swapped in pairs from the outside in; the middle row of an odd height stays where
    // it is.
    for (int32_t y = 0; y < height / 2; y++) {
      uint8_t* a = out + y * row;
      uint8_t* b = out + (height - 1 - y) * row;
      memcpy(tmp, a, row);
      memcpy(a, b, row);
      memcpy(b, tmp, row);
    }
    free(tmp);
  }
  *w = width;
  *h = height;
  return out;
}
