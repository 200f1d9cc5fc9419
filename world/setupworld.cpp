// The set-up of a new world: victory points, names, population, resources,
// garrisons and magic sites.
#include "world/setupworld.h"

#include <algorithm>
#include <cstring>

#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "host/progress.h"
#include "world/garrison.h"
#include "world/mapfile.h"
#include "world/mapimage.h"

int32_t vpcount[3];
int32_t highestsite;
uint8_t sitesused[sitesusedlen];

namespace {

constexpr int32_t nametries = 25;       // draws of a province name, at most
constexpr int32_t vpbasedist = 119;     // the first victory-point distance, x20
constexpr int32_t vpdiststep = 20;      // refused draws per step of distance
constexpr int32_t vpmaxdraws = 100000;  // draws of one victory-point province, at most
constexpr int32_t sitemaxdraws = 50000; // draws of one site, at most
constexpr int32_t minsiterows = 100;    // a site table shorter than this is broken
constexpr int32_t vpmask = 0x7;         // the points in the victorypoints word
constexpr int32_t defaultpoptype = 39;  // population type of a province without one

// The base population by size (in tens).
constexpr int32_t popsmall = 400, popnormal = 800, poplarge = 1200;

// 1 when any of the terrain bits is set.
bool has(uint32_t terrain, uint32_t bits) { return (terrain & bits) != 0; }

int32_t vpof(int32_t lnr) { return land[lnr].victorypoints & vpmask; }

// A name drawn evenly from one list.
void drawname(int32_t list, char* dst) {
  const int32_t i = rnd(highestlandname[list] + 1);
  mystrncpy(dst, landnamelist[list][i] ? landnamelist[list][i] : "", namelen);
}

}  // namespace

// ---- names ----------------------------------------------------------------------------

void plainname(char* dst) { drawname(lnl_plain, dst); }
void swampname(char* dst) { drawname(lnl_swamp, dst); }
void farmname(char* dst) { drawname(lnl_farm, dst); }
void forestname(char* dst) { drawname(lnl_forest, dst); }
void mountainname(char* dst) { drawname(lnl_mountain, dst); }
void seaname(char* dst) { drawname(lnl_sea, dst); }

int32_t landnamecount(const char* name) {
  int32_t n = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) n += strncmp(land[l].name, name, namelen) == 0;
  return n;
}

// A name from the generator of the terrain, drawn again while it is taken.
void setlandname(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "setlandname: bad lnr");
  const uint32_t t = landgeo[lnr].terrain;
  for (int32_t tries = 1; tries <= nametries; tries++) {
    char* dst = land[lnr].name;
    if (has(t, ter_sea)) seaname(dst);
    else if (has(t, ter_swamp)) swampname(dst);
    else if (has(t, ter_farm)) farmname(dst);
    else if (has(t, ter_forest) && has(t, ter_mountain)) {
      if (rnd(100) < 50) forestname(dst);
      else mountainname(dst);
    } else if (has(t, ter_mountain)) mountainname(dst);
    else if (has(t, ter_forest)) forestname(dst);
    else plainname(dst);
    const int32_t dup = landnamecount(dst);
    dbgprint2("setlandname, dup%d try%d\n", dup, tries);
    if (dup < 2) return;
  }
}

// ---- one province's values ----------------------------------------------------------------

// Every step multiplies in floating point and truncates.
int32_t basepopulation(uint32_t t, double r) {
  int32_t pop = has(t, ter_small) ? popsmall : has(t, ter_large) ? poplarge : popnormal;
  auto times = [&pop](double f) { pop = static_cast<int32_t>(pop * f); };
  if (has(t, ter_farm)) times(1.5);
  if (has(t, ter_freshwater)) times(1.2);
  if (has(t, ter_waste)) times(0.25);
  else if (has(t, ter_swamp)) times(0.25);
  else if (has(t, ter_mountain)) times(0.5);
  else if (has(t, ter_forest)) times(0.75);
  if (has(t, ter_sea)) times(0.25 + 1.5 * r);
  else times(0.75 + 0.5 * r);
  return pop;
}

int32_t resourcebonus(uint32_t t) {
  int32_t res = openroll(10) + (has(t, ter_small) ? 5 : has(t, ter_large) ? 15 : 10);
  if (has(t, ter_farm)) res = static_cast<int32_t>(res * 0.5);
  if (has(t, ter_mountain)) res *= 2;
  else if (has(t, ter_forest)) res = static_cast<int32_t>(res * 1.5);
  return res;
}

int32_t garrisonstrength(int32_t pop, int32_t vp) {
  if (mapindep >= 0) return mapindep;
  const int32_t i = gameinfo.indepstr;
  if (i <= 0) return 0;
  const int32_t a = (pop > 1000) + (pop > 1500) + (pop > 2000) - (pop < 350) - (pop < 150) + 2 * vp;
  return std::max(1, a + i);
}

int32_t sitechance(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "sitechance: bad lnr");
  const uint32_t t = landgeo[lnr].terrain;
  int32_t c = mapfeatures >= 0 ? mapfeatures : gameinfo.sitefreq;
  if (has(t, ter_manysites)) return c + 25;
  if (vpof(lnr) > 0) c += 20;
  if (has(t, ter_farm)) {
    c -= 20;
    if (c < 6) c = 5;
  } else if (has(t, ter_waste)) c += 20;
  else if (has(t, ter_swamp | ter_forest | ter_mountain)) c += 10;
  return c;
}

// ---- sites ----------------------------------------------------------------------------------

int32_t sitefits(int32_t s, int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "sitefits: bad lnr");
  fatalif(s < 0 || s >= maxsites, "sitefits: bad site");
  const uint32_t f = site[s].flags, t = landgeo[lnr].terrain;
  const bool plain = !has(t, ter_sea | ter_mountain | ter_swamp | ter_waste | ter_forest);
  return ((f & sf_plain) && plain) || ((f & sf_forest) && has(t, ter_forest)) ||
         ((f & sf_mountain) && has(t, ter_mountain)) || ((f & sf_waste) && has(t, ter_waste)) ||
         ((f & sf_sea) && has(t, ter_sea)) || ((f & sf_coast) && lic(lnr)) ||
         ((f & sf_swamp) && has(t, ter_swamp));
}

namespace {

// 1 when site s may be drawn for the province at this rarity.
int32_t siteallowed(int32_t s, int32_t lnr, int32_t rarity) {
  if (site[s].rarity != rarity) return 0;
  if ((site[s].flags & sf_unique) && s < sitesusedlen && sitesused[s]) return 0;
  return sitefits(s, lnr);
}

// 1 when any site 0..highestsite may be drawn.
int32_t anysite(int32_t lnr, int32_t rarity) {
  for (int32_t s = 0; s <= highestsite; s++)
    if (siteallowed(s, lnr, rarity)) return 1;
  return 0;
}

}  // namespace

int32_t randomsite(int32_t lnr, int32_t rarity) {
  fatalif(lnr < 0 || lnr >= maxlands - 1, "randomsite: bad lnr");
  fatalif(rarity < 0 || rarity > 2, "randomsite: bad rarity");
  fatalif(highestsite < minsiterows || highestsite >= maxsites, "randomsite: bad highestsite");
  if (!anysite(lnr, rarity)) {
    dbgprint("*** Warning: randomsite: no site of rarity %d for land %d\n", rarity, lnr);
    if (rarity == 0 || !anysite(lnr, 0)) {
      dbgprint("*** Warning: randomsite: no site for land %d\n", lnr);
      return 0;
    }
    rarity = 0;
  }
  int32_t s = 0;
  for (int32_t draw = 0; draw < sitemaxdraws; draw++) {
    s = rnd(highestsite + 1);
    if (siteallowed(s, lnr, rarity)) return s;
  }
  // Never reached in practice: the next allowed row after the last draw.
  dbgprint("*** Warning: randomsite: %d draws for land %d\n", sitemaxdraws, lnr);
  for (int32_t i = 1; i <= highestsite + 1; i++) {
    const int32_t x = (s + i) % (highestsite + 1);
    if (siteallowed(x, lnr, rarity)) return x;
  }
  return 0;
}

// ---- the set-up ---------------------------------------------------------------------------

namespace {

// The first row of the site table whose path ends it, minus 1.
int32_t countsites() {
  const int32_t rows = std::min(maxsites, sitesusedlen);
  int32_t s = 0;
  while (s < rows && site[s].path != siteendpath) s++;
  return s - 1;
}

// A province 1..highestland without victory points, or 0 when none is left.
int32_t firstfreevp() {
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (vpof(l) == 0) return l;
  return 0;
}

// Places vpcount's provinces, each as far from the others as the draws
// allow. Stops with a warning when no province without points is left.
void placevictorypoints() {
  const int32_t total = vpcount[0] + vpcount[1] + vpcount[2];
  for (int32_t v = 1; v <= 3; v++) {
    for (int32_t j = 0; j < vpcount[v - 1]; j++) {
      if (firstfreevp() == 0) {
        dbgprint("*** Warning: setupworld: no province left for victory points %d\n", v);
        return;
      }
      int32_t d = vpbasedist - 2 * total;
      int32_t p = 0;
      for (int32_t draw = 0;; draw++) {
        if (draw == vpmaxdraws) {
          p = firstfreevp();
          dbgprint("*** Warning: setupworld: victory points placed without a draw in %d\n", p);
          break;
        }
        p = rnd(highestland) + 1;
        refreshwaitscreen();
        dbgprint2("... trying %d, mindist %d\n", p, d / vpdiststep);
        if (p >= 1 && p < maxlands && vpof(p) == 0 && vpdist(p) >= d / vpdiststep) break;
        d--;
      }
      dbgprint("VP in %d, mindist %d\n", p, d / vpdiststep);
      land[p].victorypoints = static_cast<uint16_t>(v);
    }
  }
}

// The sites in the province count as placed, so a unique one stays single.
void markused(int32_t l) {
  for (int16_t s : land[l].sites)
    if (s > 0 && s < sitesusedlen) sitesused[s] = 1;
}

// Up to four random sites for the province after those it has.
void placesites(int32_t l) {
  land_t& ld = land[l];
  markused(l);  // the garrison's home site
  int32_t n = 0;
  while (n < landsites && ld.sites[n] != 0) n++;
  const int32_t c = sitechance(l);
  for (int32_t attempt = 0; attempt < landsites && n < landsites; attempt++) {
    if (rnd(100) >= c) continue;
    int32_t rarity = 0;
    if (rnd(100) >= 75) rarity = rnd(100) < 90 ? 1 : 2;
    const int32_t s = randomsite(l, rarity);
    if (s <= 0) continue;
    sitesused[s] = 1;
    ld.sites[n] = static_cast<int16_t>(s);
    ld.knownfeature[n] = site[s].level < 1 ? 1 : 0;
    n++;
  }
}

// Name, population, resources, garrison, population type and sites.
void setupland(int32_t l) {
  land_t& ld = land[l];
  const uint32_t t = landgeo[l].terrain;
  if (ld.name[0] == 0) setlandname(l);
  const int32_t pop = basepopulation(t, crndf());
  ld.population = static_cast<uint16_t>(pop);
  ld.resbonus = static_cast<int16_t>(resourcebonus(t));
  dbgprint("land %d (spec%d) pop %d bres %d\n", l, static_cast<int32_t>(t), pop, ld.resbonus);
  ld.corpses = ld.corpses2 = 0;
  const int32_t s = nbrofunits(l, -1) == 0 ? garrisonstrength(pop, vpof(l)) : 0;
  placegarrison(l, s);
  if (ld.poptype < 0) ld.poptype = defaultpoptype;
  placesites(l);
}

}  // namespace

void setupworld() {
  highestsite = countsites();
  memset(sitesused, 0, sizeof sitesused);
  for (int32_t l = 1; l <= highestland && l < maxlands - 1; l++) markused(l);
  placevictorypoints();
  for (int32_t l = 1; l <= highestland && l < maxlands - 1; l++) setupland(l);
}
