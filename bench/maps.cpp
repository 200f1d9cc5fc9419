// World-map benchmark: mapgen at 498 provinces, then on that map the
// discovery (centres and neighbours from the image), the geometry pass and
// the new world's set-up with 25 victory points.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/config.h"
#include "core/memory.h"
#include "core/records.h"
#include "core/rnd.h"
#include "world/mapfile.h"
#include "world/mapgen.h"
#include "world/mapimage.h"
#include "world/setupworld.h"

// Runs mapgen, discovery, geometry and set-up in turn on one scratch map and prints a steady-clock
// time for each. The stages share the global land tables, so they run in this order. When mapgen,
// discovery or geometry fails, maperror is printed and the program ends with 1.
static double nowms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int main() {
  char dir[] = "/tmp/vyr2_benchmaps_XXXXXX";
  if (!mkdtemp(dir)) return 1;
  snprintf(mappath, pathlen, "%s", dir);
  double t = nowms();
  if (!mapgen(498, 49801, dir, "bench")) return fprintf(stderr, "mapgen: %s\n", maperror), 1;
  printf("mapgen 498: %.1f ms\n", nowms() - t);

  resetmaplands();
  t = nowms();
  if (FindCapitals("bench.tga") != 498) return fprintf(stderr, "discovery: %s\n", maperror), 1;
  FindNbors();
  const double disc = nowms() - t;
  int pairs = 0;
  // A pair is counted from its lower land only: with 3 and 7 adjacent, land 3 counts 7 and land 7
  // skips 3.
  for (int l = 1; l <= highestland; l++)
    for (int j = 0; j < landnbrs && landgeo[l].nbrs[j]; j++) pairs += landgeo[l].nbrs[j] > l;
  printf("discovery (image load, centres, neighbours): %.1f ms, %d pairs\n", disc, pairs);

  // A list ends at its first 0, so this empties every neighbour list before the map file is
  // loaded.
  for (int l = 1; l <= highestland; l++) landgeo[l].nbrs[0] = 0;
  t = nowms();
  if (loadmapfile("bench.map", 3) != 1) return fprintf(stderr, "geometry: %s\n", maperror), 1;
  const double geo = nowms() - t;
  printf("geometry pass: %.1f ms\n", geo);
  // 15 + 7 + 3 makes the 25 victory points.
  vpcount[0] = 15;
  vpcount[1] = 7;
  vpcount[2] = 3;
  seedrnd(25);
  t = nowms();
  setupworld();
  const double setup = nowms() - t;
  printf("setupworld (25 victory points): %.1f ms\n", setup);
  printf("discovery, geometry and set-up together: %.1f ms\n", disc + geo + setup);
  FreeBigMap();
  for (const char* f : {"bench.map", "bench.tga"}) unlink((std::string(dir) + "/" + f).c_str());
  rmdir(dir);
  return 0;
}
