// Battle maps: the terrain and the battle section of a map file.
#include "battle/battlemap.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/config.h"
#include "core/recio.h"
#include "core/runtime.h"

#include "battle/grid.h"

uint16_t cellflags[maxterrain][maxterrain];
float mapoffx = 0, mapoffz = 0;
float lightsign = 1.0f;
float terrlow = 0, terrhigh = 0;

// Every cell outside [0, flagsw) x [0, flagsd) is 0 but those within a
// terrain size laid out since (terrwidest, terrdeepest): the flags are set
// only within the terrain's size. A load from the cache widens the box by
// those and clears what lies outside its own size.
static int32_t flagsw = maxterrain, flagsd = maxterrain;

// The flags of a terrain cell, 0 outside the terrain.
uint16_t getcellflags(int32_t x, int32_t z) {
  if (x < 0 || z < 0 || x >= terrw || z >= terrd) return 0;
  return cellflags[x][z];
}

// The flags of the terrain cell under a battlefield square.
uint16_t squareflags(int32_t i, int32_t j) {
  return getcellflags(static_cast<int32_t>(mapoffx) + i, static_cast<int32_t>(mapoffz) + j);
}

// Obstacle cells under the field become obstacle squares.
static void markobstacles() {
  for (int32_t j = 0; j < bgh; j++)
    for (int32_t i = 0; i < bgw; i++)
      if (squareflags(i, j) & cell_obstacle) bgobst[i][j] = 1;
}

namespace {
// What GEMD read of the battle section beyond the tables it sets.
struct sectionfacts {
  bool present = false;  // the magic number was there
  int32_t version = 0, x = 0, z = 0, light = 0;
};
}  // namespace
static sectionfacts lastsection;

// The battle section: the field's place on the terrain, the light side, the
// scenery and the cell flags; obstacle cells become obstacle squares.
void GEMD(FILE* f) {
  fatalif(f == nullptr, "GEMD: bad file");
  lastsection = sectionfacts{};
  std::memset(cellflags, 0, sizeof cellflags);
  flagsw = std::clamp(terrw, 0, maxterrain);
  flagsd = std::clamp(terrd, 0, maxterrain);
  terrwidest = terrdeepest = 0;
  // Without a battle section the battlefield lies on the terrain's centre.
  mapoffx = static_cast<float>(terrw / 2 - bgw / 2);
  mapoffz = static_cast<float>(terrd / 2 - bgh / 2);
  clearrecfail();
  const int32_t magic = fgetint(f);
  if (recfail || magic != battlemapmagic) return;
  const int32_t version = fgetint(f);
  const int32_t x = fgetint(f);
  const int32_t z = fgetint(f);
  mapoffx = static_cast<float>(x - bgw / 2);
  mapoffz = static_cast<float>(z - bgh / 2);
  const int32_t light = fgetint(f);
  lastsection = sectionfacts{true, version, x, z, light};
  dbgprint("ver %d x %d z %d l %d\n", version, x, z, light);
  lightsign = light < 0 ? -1.0f : 1.0f;
  const int32_t n = fgetint(f);
  fatalif(recfail || n < -1 || n >= maxstatobjs, "GEMD: too many objects");
  for (int32_t k = 0; k <= n; k++) {
    for (int32_t i = 0; i < 6; i++) statobj[k].v[i] = static_cast<float>(fgetfloat(f));
    statobj[k].first = -1;
    statobj[k].type = static_cast<int16_t>(fgetshort(f));
  }
  highststatobj = n;
  regridstatobjs();
  fatalif(fgetint(f) != battlemapcheck, "GEMD: bad check 1\n");
  static uint8_t row[maxterrain * 2];  // one column of cell flags, read at once
  for (int32_t cx = 0; cx < terrw; cx++) {
    const size_t got = fread(row, 2, static_cast<size_t>(terrd), f);
    for (int32_t cz = 0; cz < terrd; cz++)
      cellflags[cx][cz] = static_cast<size_t>(cz) < got ? static_cast<uint16_t>(row[2 * cz] | (row[2 * cz + 1] << 8)) : 0;
  }
  fatalif(fgetint(f) != battlemapcheck, "GEMD: bad check 2\n");
  markobstacles();
}

// ---- the map file cache --------------------------------------------------------
//
// Each map file read whole is kept as the load left the tables, keyed on its
// path and its identity (device, inode, size, modification and status change
// times) from the fstat of the file opened for the load; a file that changes
// gets a new identity and is read again. A file modified less than racywindow
// seconds before it was opened is not kept: a rewrite within the clock's
// granularity could keep its size and times. The field's size is no part of
// an entry: the offsets and the obstacle squares are made per load.

namespace {
struct mapentry {
  std::string path;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtim{}, ctim{};
  uint64_t used = 0;  // the load count when last loaded, for eviction
  terrainsnapshot terrain;
  sectionfacts section;
  int32_t highobj = -1;
  std::vector<statobj_t> objs;   // statobj[0..highobj]
  std::vector<uint16_t> flags;   // the cell flags, terrw x terrd column by column
  int32_t recfailafter = 0;
  float low = 0, high = 0;
};
}  // namespace

static constexpr size_t maxcachedbytes = 16u << 20;
static constexpr time_t racywindow = 2;
static std::vector<mapentry> mapcache;
static uint64_t mapcacheloads = 0;
static int32_t mapfilereads = 0;

int32_t battlemapfilereads() { return mapfilereads; }

// 1 when the entry holds the file of this path and identity.
static bool samefile(const mapentry& e, const char* path, const struct stat& st) {
  return e.dev == st.st_dev && e.ino == st.st_ino && e.size == st.st_size && e.mtim.tv_sec == st.st_mtim.tv_sec &&
         e.mtim.tv_nsec == st.st_mtim.tv_nsec && e.ctim.tv_sec == st.st_ctim.tv_sec &&
         e.ctim.tv_nsec == st.st_ctim.tv_nsec && e.path == path;
}

// The cells outside [0, w) x [0, d) cleared, as far as any can be set; the
// caller writes every cell within.
static void clearflagsoutside(int32_t w, int32_t d) {
  for (int32_t x = 0; x < flagsw; x++) {
    const int32_t from = x < w ? std::min(d, flagsd) : 0;
    if (from < flagsd) std::memset(&cellflags[x][from], 0, static_cast<size_t>(flagsd - from) * sizeof cellflags[x][0]);
  }
  flagsw = w;
  flagsd = d;
}

// The tables a load of the entry's file sets, set from the entry, with GEMD's
// log line; the offsets and obstacle squares by the current field size.
static void restoremap(const mapentry& e) {
  flagsw = std::max({flagsw, terrwidest, std::clamp(terrw, 0, maxterrain)});
  flagsd = std::max({flagsd, terrdeepest, std::clamp(terrd, 0, maxterrain)});
  terrwidest = terrdeepest = 0;
  restoreterrain(e.terrain);
  // The flags as a clear of the whole table leaves them: those within the
  // terrain are written whole below.
  if (e.section.present) clearflagsoutside(terrw, terrd);
  else clearflagsoutside(0, 0);
  mapoffx = static_cast<float>(terrw / 2 - bgw / 2);
  mapoffz = static_cast<float>(terrd / 2 - bgh / 2);
  const sectionfacts& s = e.section;
  if (s.present) {
    mapoffx = static_cast<float>(s.x - bgw / 2);
    mapoffz = static_cast<float>(s.z - bgh / 2);
    dbgprint("ver %d x %d z %d l %d\n", s.version, s.x, s.z, s.light);
    lightsign = s.light < 0 ? -1.0f : 1.0f;
    if (!e.objs.empty()) std::memcpy(statobj, e.objs.data(), e.objs.size() * sizeof(statobj_t));
    highststatobj = e.highobj;
    regridstatobjs();
    for (int32_t x = 0; x < terrw; x++)
      std::memcpy(cellflags[x], &e.flags[static_cast<size_t>(x) * terrd], static_cast<size_t>(terrd) * 2);
    markobstacles();
  }
  recfail = e.recfailafter;
  terrlow = e.low;
  terrhigh = e.high;
}

// The bytes an entry holds for a terrain of w x d points and its scenery.
static size_t entrybytes(int32_t w, int32_t d, int32_t highobj) {
  const size_t points = static_cast<size_t>(w) * static_cast<size_t>(d);
  constexpr size_t perpoint = sizeof(float) + terrpointbytes + sizeof(uint16_t);  // height, vertex block, cell flags
  return points * perpoint + static_cast<size_t>(highobj + 1) * sizeof(statobj_t);
}

// The bytes the cache's entries hold.
static size_t mapcachebytes() {
  size_t n = 0;
  for (const mapentry& c : mapcache) n += entrybytes(c.terrain.w, c.terrain.d, c.highobj);
  return n;
}

// The tables the load just set kept for the file, the least recently loaded
// entries dropped while the cache would hold more than maxcachedbattlemaps entries
// or maxcachedbytes bytes; a map larger than that alone is not kept.
static void keepmap(const char* path, const struct stat& st) {
  const int32_t highobj = lastsection.present ? highststatobj : -1;
  const size_t need = entrybytes(terrw, terrd, highobj);
  if (need > maxcachedbytes) return;
  while (!mapcache.empty() && (static_cast<int32_t>(mapcache.size()) >= maxcachedbattlemaps ||
                               mapcachebytes() + need > maxcachedbytes)) {
    auto old = mapcache.begin();
    for (auto c = mapcache.begin(); c != mapcache.end(); ++c)
      if (c->used < old->used) old = c;
    mapcache.erase(old);
  }
  mapentry* e = &mapcache.emplace_back();
  e->path = path;
  e->dev = st.st_dev;
  e->ino = st.st_ino;
  e->size = st.st_size;
  e->mtim = st.st_mtim;
  e->ctim = st.st_ctim;
  e->used = mapcacheloads;
  saveterrain(&e->terrain);
  e->section = lastsection;
  e->highobj = highobj;
  e->objs.assign(statobj, statobj + (e->highobj + 1));
  e->flags.clear();
  if (lastsection.present)
    for (int32_t x = 0; x < terrw; x++) e->flags.insert(e->flags.end(), cellflags[x], cellflags[x] + terrd);
  e->recfailafter = recfail;
  e->low = terrlow;
  e->high = terrhigh;
}

// 1 when a file of this identity, opened now, may be kept: a regular file
// whose last change lies racywindow seconds or more in the past.
static bool keepable(const struct stat& st) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return S_ISREG(st.st_mode) && st.st_mtim.tv_sec + racywindow <= now.tv_sec;
}

// The terrain and the battle section of a map file of the data directory.
void LoadBattleMap(const char* name) {
  char path[pathlen + 100];
  snprintf(path, sizeof path, "%s/%s", datapath, name);
  dbgprint("Loading battle map %s\n", path);
  FILE* f = openforreading(path);
  fatalif(f == nullptr, pathfailtext("LoadBattleMap: can't open", path, openreason));
  if (f == nullptr) return;
  mapcacheloads++;
  struct stat st {};
  const bool known = fstat(fileno(f), &st) == 0;
  if (known)
    for (mapentry& e : mapcache)
      if (samefile(e, path, st)) {
        fclose(f);
        e.used = mapcacheloads;
        restoremap(e);
        return;
      }
  mapfilereads++;
  readterrain(f);
  GEMD(f);
  fclose(f);
  terrminmax(&terrlow, &terrhigh);
  terrhigh += 10;
  // A terrain of a refused size leaves GEMD reading from the wrong place:
  // such a file is read every time.
  if (known && terrw > 0 && keepable(st)) keepmap(path, st);
}
