// Battle maps: the terrain and the battle section of a map file.
#include "battle/battlemap.h"

#include <cstring>

#include "core/files.h"
#include "core/config.h"
#include "core/recio.h"
#include "core/runtime.h"

#include "battle/grid.h"

uint16_t cellflags[maxterrain][maxterrain];
float mapoffx = 0, mapoffz = 0;
float lightsign = 1.0f;
float terrlow = 0, terrhigh = 0;

// The flags of a terrain cell, 0 outside the terrain.
uint16_t getcellflags(int32_t x, int32_t z) {
  if (x < 0 || z < 0 || x >= terrw || z >= terrd) return 0;
  return cellflags[x][z];
}

// The flags of the terrain cell under a battlefield square.
uint16_t squareflags(int32_t i, int32_t j) {
  return getcellflags(static_cast<int32_t>(mapoffx) + i, static_cast<int32_t>(mapoffz) + j);
}

// The battle section: the field's place on the terrain, the light side, the
// scenery and the cell flags; obstacle cells become obstacle squares.
void GEMD(FILE* f) {
  fatalif(f == nullptr, "GEMD: bad file");
  std::memset(cellflags, 0, sizeof cellflags);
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
  for (int32_t j = 0; j < bgh; j++)
    for (int32_t i = 0; i < bgw; i++)
      if (squareflags(i, j) & cell_obstacle) bgobst[i][j] = 1;
}

// The terrain and the battle section of a map file of the data directory.
void LoadBattleMap(const char* name) {
  char path[pathlen + 100];
  snprintf(path, sizeof path, "%s/%s", datapath, name);
  dbgprint("Loading battle map %s\n", path);
  FILE* f = openforreading(path);
  fatalif(f == nullptr, pathfailtext("LoadBattleMap: can't open", path, openreason));
  if (f == nullptr) return;
  readterrain(f);
  GEMD(f);
  fclose(f);
  terrminmax(&terrlow, &terrhigh);
  terrhigh += 10;
}
