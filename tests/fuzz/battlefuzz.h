// The rules past the world reader: every land of an accepted world that
// holds two sides fights its battle, hidden and from a fixed seed, with the
// rest of the world parked in a forces file as the host parks it. Shared by
// the battle fuzz target and the regression test that replays its inputs.
// The rules bound every battle (from round 75 the attacker's units are
// struck down); one that does not end is the fuzzer's time-out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/config.h"
#include "core/gamefile.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/runtime.h"
#include "core/turnfiles.h"
#include "battle/mapgen.h"
#include "battle/scenario.h"

constexpr int32_t fuzzbattleseed = 7;  // every battle is fought from this seed

// A scratch directory with every battle map, made on first use and removed
// at exit.
inline const char* fuzzmapdir() {
  struct mapsdir {
    std::string dir;
    mapsdir() {
      const char* base = getenv("TMPDIR");
      std::string tmpl = std::string(base && base[0] ? base : "/tmp") + "/vyr2fuzzXXXXXX";
      if (mkdtemp(tmpl.data()) && writebattlemaps(tmpl.c_str()) == nbattlemaps) dir = tmpl;
    }
    ~mapsdir() {
      std::error_code ec;
      if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  };
  static mapsdir m;
  return m.dir.empty() ? nullptr : m.dir.c_str();
}

// The world body of buf read into a reset world: 1, or 0 when refused.
inline int fuzzreadworld(std::vector<uint8_t>& buf) {
  resetgame(1);
  FILE* f = fmemopen(buf.data(), buf.size(), "rb");
  if (!f) return 0;
  int ok = getfather(f);
  fclose(f);
  return ok;
}

// Highest unit and commander lowered to the last ones in use.
inline void fuzztrim() {
  while (highestunit >= 0 && unit[highestunit].hp <= 0) highestunit--;
  while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
}

// The battle of land lnr on the world just read, as the host fights it:
// the rest parked in the forces file, the tables holding only the battle's
// units, the parked ones laid back afterwards. 1 when a battle was fought.
inline int fuzzlandbattle(int32_t lnr, std::vector<uint8_t>& park) {
  int32_t defender = -1, attacker = -1;
  if (!gamebattle(lnr, &defender, &attacker)) return 0;
  const int32_t castle = land[lnr].fort > 0 && land[lnr].fortholder == defender;
  FILE* f = fmemopen(park.data(), park.size(), "w+b");
  fatalif(f == nullptr, "fuzzlandbattle: no forces file");
  sf(lnr, f);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp <= 0 || unit[u].lnr != lnr) clearunit(u);
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) clearcom(c);
  fuzztrim();
  fightbattle(lnr, defender, attacker, castle, fuzzbattleseed);
  endscenario();
  const int32_t version = fileversion;
  setfileversion(gamefileversion);
  rewind(f);
  const int back = loadfor(f);
  fclose(f);
  setfileversion(version);
  // The forces file is the program's own: not reading it back is a fault.
  fatalif(!back, "fuzzlandbattle: parked forces not read back");
  return 1;
}

// Reads the world body; when accepted, fights the battle of every land with
// two sides, each on the world as read. 1 when the reader accepted it.
inline int fuzzbattles(std::vector<uint8_t>& buf) {
  const char* maps = fuzzmapdir();
  fatalif(maps == nullptr, "fuzzbattles: no battle maps");
  struct keepdatapath {
    char saved[pathlen];
    explicit keepdatapath(const char* use) {
      snprintf(saved, sizeof saved, "%s", datapath);
      snprintf(datapath, sizeof datapath, "%s", use);
    }
    ~keepdatapath() { snprintf(datapath, sizeof datapath, "%s", saved); }
  } keep(maps);
  static std::vector<uint8_t> park(4u << 20);
  const int ok = fuzzreadworld(buf);
  const int32_t lands = ok ? highestland : -1;
  for (int32_t l = 0; l <= lands && l < maxlands; l++)
    if (fuzzlandbattle(l, park) && l < lands && !fuzzreadworld(buf))
      fatal("fuzzbattles: the world reads differently");
  resetgame(1);
  return ok;
}
