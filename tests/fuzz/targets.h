// The fuzzed readers: one entry per target, shared by the libFuzzer mains
// and the regression test that replays the saved crash inputs.
//
// Body targets take one leading byte that picks the file version
// (183 + byte % 30), so the version gates are explored too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "art/q3f.h"
#include "art/tga.h"
#include "art/trs.h"
#include "core/config.h"
#include "core/gamefile.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/tables.h"
#include "core/turnfiles.h"
#include "mods/modread.h"
#include "mods/mods.h"
#include "tests/fuzz/battlefuzz.h"

// battle: a world body as for world; when read, every battle is fought.
// tga and trs: a whole image or sprite file, no version byte.
// q3f: a whole model file into an empty store.
// mod: a mod file's text, every reader over it as the check runs them.
enum fuzztarget { fz_header, fz_world, fz_turn, fz_orders, fz_replay, fz_tmpfl, fz_battle, fz_tga, fz_trs,
                  fz_q3f, fz_mod, fz_count };

inline const char* const fuzzname[fz_count] = {"header", "world",  "turn", "orders", "replay",
                                               "tmpfl",  "battle", "tga",  "trs", "q3f", "mod"};

// The largest image the tga target converts (the program would allocate it).
constexpr int64_t fuzzmaxpixels = 1 << 22;

// The image reader over a whole file, under an alpha mode from its length.
inline int fuzztga(const uint8_t* data, size_t n) {
  int w, h, start, bu;
  const int32_t len = static_cast<int32_t>(n);
  if (tgainfo(data, len, &w, &h, &start, &bu) < 0) return 0;
  if (static_cast<int64_t>(w) * h > fuzzmaxpixels) return 0;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  return tga2rgba32(data, len, out.data(), static_cast<int>(n % 6), &w, &h) > 0;
}

// The sprite reader: every sprite (up to 64) decoded and one pixel read.
inline int fuzztrs(const uint8_t* data, size_t n) {
  const int32_t len = static_cast<int32_t>(n);
  const int count = sfs(data, len);
  if (count < 0) return 0;
  std::vector<uint8_t> rgba;
  for (int i = 0; i < count && i < 64; i++) {
    trsentry e;
    trsrgba(data, len, i, &rgba, &e);
    GSP(data, len, i, i, -i);
  }
  return 1;
}

// The model reader over a whole file. A version the program refuses as
// too new stops it by design, so such inputs are not read.
inline int fuzzq3f(const uint8_t* data, size_t n) {
  if (n >= 10 && static_cast<int32_t>(data[6] | data[7] << 8 | data[8] << 16 | static_cast<uint32_t>(data[9]) << 24) > q3fversion)
    return 0;
  clearqstore();
  const int ok = readq3fmem(data, n);
  clearqstore();
  return ok;
}

// Every mod reader over the text (cut at a NUL byte, as the loader
// refuses those), in the check's mode, then the tables restored.
inline int fuzzmod(const uint8_t* data, size_t n) {
  std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), n));
  snprintf(modpath, sizeof modpath, "%s", "/nonexistent-mods");
  modcheckmode = 1;
  restoremods();
  clearmodproblems();
  std::vector<uint8_t> marks(text.size() + 1);
  modtext t;
  t.name = "fuzz.vm";
  t.text = text.c_str();
  t.len = static_cast<int32_t>(text.size());
  t.marks = &marks;
  modhighspr = 0;
  for (int m = 0; m < maxmonsters && monster[m].spr1 != monsterendspr; m++)
    if (monster[m].spr1 > modhighspr) modhighspr = monster[m].spr1;
  for (void (*read)(modtext&) : {modweapons, modarmors, modunits, modspells, moditems, modnames, modnations, modgeneral})
    read(t);
  const int ok = !moderrors();
  restoremods();
  clearmodproblems();
  modcheckmode = 0;
  return ok;
}

// Reads the replays from the stream's position; stops at the first damaged one.
inline void fuzzreplays(FILE* f) {
  for (int n = 0; n < 100 && findvcr(0, f); n++) {
    vcrparams vp{};
    if (!readvcr(&vp, 1, f)) return;
    const int32_t c = readchecksums(f);
    if (c == -2) return;
    vcrextra x;
    if (c >= 0) readvcrextra(f, &x);
  }
}

// Runs one reader over data. Returns 1 when the reader accepted it.
inline int fuzzone(int target, const uint8_t* data, size_t n) {
  if (target == fz_tga) return fuzztga(data, n);
  if (target == fz_trs) return fuzztrs(data, n);
  if (target == fz_q3f) return fuzzq3f(data, n);
  if (target == fz_mod) return fuzzmod(data, n);
  size_t skip = target == fz_header ? 0 : 1;
  if (n <= skip) return 0;
  if (skip) fileversion = oldestfileversion + data[0] % (gamefileversion - oldestfileversion + 1);
  std::vector<uint8_t> buf(data + skip, data + n);
  FILE* f = fmemopen(buf.data(), buf.size(), "rb");
  if (!f) return 0;
  int ok = 0;
  switch (target) {
    case fz_header: {
      int turn = 0;
      char pass[passlen], name[256];
      ok = readheaderstream(f, 0, -1, -1, &turn, pass, name, sizeof name);
      break;
    }
    case fz_world:
      ok = getfather(f);
      break;
    case fz_turn:
      ok = getturndata(0, f);
      if (ok) fuzzreplays(f);
      break;
    case fz_orders:
      ok = get2hdata(0, f);
      break;
    case fz_replay:
      fuzzreplays(f);
      ok = 1;
      break;
    case fz_tmpfl:
      ok = loadfor(f);
      break;
    case fz_battle:
      ok = fuzzbattles(buf);
      break;
    default:
      break;
  }
  fclose(f);
  return ok;
}
