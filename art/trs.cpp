/*
 * Reads, decodes and writes sprite files: a header, a directory of fixed-size entries, and for
 * each sprite plain RGB565 pixels or packed runs. Every read starts from the raw bytes again, with
 * the header and directory checked first, then the entry, then the pixel data against the file
 * length, so nothing is remembered between calls. The writer reserves the directory, appends the
 * pixels and fills in their offsets as it goes; the skips it writes must agree with the decoder's
 * arithmetic.
 */
#include "art/trs.h"

#include <cstring>

#include "art/pixels.h"
#include "core/runtime.h"

// The position is the file number, so the order must match the spr_ constants, and the army files
// must stay in a row because ConvArmyNbr adds to spr_army.
const char* const sprfilename[nsprfiles] = {
    "guistuff", "army",  "army2", "army3", "army4",  "army5",   "army6", "army7",
    "army8",    "army9", "misc",  "misc2", "item",   "blast",   "tree",  "build",
    "ship",     "debris", "flag", "bullets", "res",  "mineral"};

const int armyfirst[narmyfiles + 1] = {0, 308, 520, 786, 990, 1262, 1588, 1906, 2086, 2200};

void ConvArmyNbr(int* file, int* sprite) {
  if (*file < 0 || *file >= nsprfiles || *sprite < 0) {
    dbgprint("sprfile %d spr %d\n", *file, *sprite);
    fatal("ConvArmyNbr: error!");
    return;
  }
  if (*file != spr_army) return;
  // Searched from the highest start down, so the first match is the right file: sprite 600 is
  // below 786 but not below 520 and becomes file 3, sprite 80. Below 308 nothing changes.
  for (int k = narmyfiles - 1; k >= 1; k--) {
    if (*sprite >= armyfirst[k]) {
      *file = spr_army + k;
      *sprite -= armyfirst[k];
      return;
    }
  }
}

static int be16at(const uint8_t* p) { return (p[0] << 8) | p[1]; }
// The top byte is made unsigned before the shift, as 128 or more shifted by 24 would not fit an
// int.
static uint32_t be32at(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// The version of a file whose magic was checked: 1 or 2.
static int trsversion(const uint8_t* f) { return be16at(f + 6); }

int sfs(const uint8_t* f, int32_t len) {
  if (!f || len < trsheadlen2 || f[0] != 'T' || f[1] != 'C' || f[2] != 'S') {
    dbgprint("sfs: bad sprite header\n");
    return -1;
  }
  const int n = be16at(f + 4), v = trsversion(f);
  if (v != 1 && v != 2) {
    dbgprint("sfs: bad sprite header (version %d)\n", v);
    return -1;
  }
  if (n > trsmaxsprites) {
    dbgprint("sfs: bad ant\n");
    return -1;
  }
  // The header is as long as one entry in both versions, so 100 sprites of version 2 need 12 +
  // 1200 bytes.
  const int entry = v == 1 ? trsheadlen1 : trsheadlen2;
  if (static_cast<int64_t>(entry) + static_cast<int64_t>(n) * entry > len) {
    dbgprint("sfs: directory past the end of the file\n");
    return -1;
  }
  return n;
}

// The two offsets are handed out as stored; whoever follows one must test it against len first.
int trsgetentry(const uint8_t* f, int32_t len, int sprite, trsentry* e) {
  const int n = sfs(f, len);
  if (n < 0) return 0;
  if (sprite < 0 || sprite >= n) {
    dbgprint("sprnbr too high for this file\n");
    return 0;
  }
  const uint8_t* p;
  if (trsversion(f) == 1) {
    p = f + trsheadlen1 + trsheadlen1 * sprite;
    e->flags = 0;
    e->unpacked = be32at(p + 2);
    e->packed = be32at(p + 6);
  } else {
    p = f + trsheadlen2 + trsheadlen2 * sprite;
    e->flags = be16at(p + 2);
    e->unpacked = be32at(p + 4);
    e->packed = be32at(p + 8);
  }
  // A byte can't hold 256, so 0 stands for it, and a size is never 0.
  e->width = p[0] ? p[0] : 256;
  e->height = p[1] ? p[1] : 256;
  return 1;
}

// Decodes the packed runs at offset off into dst (already clear); 0 when a
// run reaches past the file.
static int unpackruns(const uint8_t* f, int32_t len, uint32_t off, const trsentry& e, uint16_t* dst,
                      int dw, int dh) {
  auto fits = [&](uint32_t at, int64_t n) { return static_cast<int64_t>(at) + n <= len; };
  if (!fits(off, 2)) return 0;
  const int runs = be16at(f + off) + 1;
  uint32_t p = off + 2;
  int64_t row = 0, col = 0;
  for (int r = 0; r < runs; r++) {
    if (!fits(p, 4)) return 0;
    // Skips are stored in bytes, two to a pixel.
    int s = be16at(f + p) / 2;
    const int count = be16at(f + p + 2);
    p += 4;
    // Rounds to the nearest whole row, which lets a skip move back to the left. From the end of a
    // run at row 2, column 10 to row 3, column 4 is 794 pixels: one row down, then 794 - 800 = -6
    // columns.
    if (s >= trs_canvas / 2) {
      const int rows = (s + trs_canvas / 2) / trs_canvas;
      row += rows;
      s -= rows * trs_canvas;
    }
    col += s;
    // The skip has been applied by now, so a run without pixels still moves the position.
    if (count == trs_norun) continue;
    const int n = count + 1;
    if (!fits(p, static_cast<int64_t>(n) * 2)) return 0;
    for (int k = 0; k < n; k++, col++, p += 2) {
      // Pixels outside the sprite or dst are dropped, but col and p still advance, so later runs
      // keep their place.
      if (col < 0 || row < 0 || col >= e.width || row >= e.height || col >= dw || row >= dh) continue;
      dst[row * dw + col] = static_cast<uint16_t>(be16at(f + p));
    }
  }
  return 1;
}

int trsdecode(const uint8_t* f, int32_t len, int sprite, uint16_t* dst, int dw, int dh) {
  // Done before the entry is looked up, so a refused file or number also leaves dst clear.
  memset(dst, 0, sizeof(uint16_t) * static_cast<size_t>(dw) * dh);
  trsentry e;
  if (!trsgetentry(f, len, sprite, &e)) return 0;
  // Unpacked pixels win when an entry has both forms.
  if (e.unpacked) {
    if (static_cast<int64_t>(e.unpacked) + 2LL * e.width * e.height > len) {
      dbgprint("dss: unpacked pixels of sprite %d past the end of the file\n", sprite);
      return 0;
    }
    const uint8_t* p = f + e.unpacked;
    for (int y = 0; y < e.height && y < dh; y++)
      for (int x = 0; x < e.width && x < dw; x++)
        dst[y * dw + x] = static_cast<uint16_t>(be16at(p + 2 * (y * e.width + x)));
    return 1;
  }
  if (e.packed) {
    if (unpackruns(f, len, e.packed, e, dst, dw, dh)) return 1;
    // Wipes what was drawn by the runs before the bad one.
    memset(dst, 0, sizeof(uint16_t) * static_cast<size_t>(dw) * dh);
    dbgprint("dss: packed run of sprite %d past the end of the file\n", sprite);
    return 0;
  }
  dbgprint("dss: no data\n");
  return 0;
}

int trsrgba(const uint8_t* f, int32_t len, int sprite, std::vector<uint8_t>* out, trsentry* e) {
  if (!trsgetentry(f, len, sprite, e)) return 0;
  const size_t n = static_cast<size_t>(e->width) * e->height;
  std::vector<uint16_t> raw(n);
  out->assign(n * 4, 0);
  if (!trsdecode(f, len, sprite, raw.data(), e->width, e->height)) return 0;
  for (size_t i = 0; i < n; i++) rgba565(raw[i], out->data() + i * 4);
  return 1;
}

int GSP(const uint8_t* f, int32_t len, int sprite, int x, int y) {
  trsentry e;
  if (!trsgetentry(f, len, sprite, &e)) return -1;
  if (trsversion(f) != 2) {
    dbgprint("GSP: use filever. 2\n");
    return -1;
  }
  if (!e.unpacked || static_cast<int64_t>(e.unpacked) + 2LL * e.width * e.height > len) {
    dbgprint("GSP: need unpacked data\n");
    return -1;
  }
  x = x < 0 ? 0 : x >= e.width ? e.width - 1 : x;
  y = y < 0 ? 0 : y >= e.height ? e.height - 1 : y;
  return be16at(f + e.unpacked + 2 * (y * e.width + x));
}

static void put16(std::vector<uint8_t>& v, int x) {
  v.push_back(static_cast<uint8_t>((x >> 8) & 255));
  v.push_back(static_cast<uint8_t>(x & 255));
}
// Overwrites four bytes that must already exist; trsencode uses it for offsets in the reserved
// directory.
static void set32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; i++) v[at + i] = static_cast<uint8_t>((x >> (24 - 8 * i)) & 255);
}

// A run to be written: the skip in pixels from the end of the last run, and
// the pixels.
struct trsrun {
  int skip;
  std::vector<uint16_t> pix;
};

// The packed runs of a sprite: one per stretch of non-clear pixels in a
// row; distances too long for one skip get empty runs between.
static std::vector<trsrun> makeruns(const trssprite& s) {
  std::vector<trsrun> runs;
  // Skips are doubled when written, and 2 x 32767 = 65534 still fits 16 bits.
  constexpr int maxskip = 32767;
  int64_t at = 0;  // canvas position after the last run
  for (int y = 0; y < s.height; y++) {
    int x = 0;
    while (x < s.width) {
      if (s.pix[y * s.width + x] == px_clear) {
        x++;
        continue;
      }
      int end = x;
      while (end < s.width && s.pix[y * s.width + end] != px_clear) end++;
      int64_t d = static_cast<int64_t>(y) * trs_canvas + x - at;
      // A skip below half the canvas moves within the row; longer skips
      // count rows, so a short skip forward must stay below 400.
      while (d > maxskip) {
        // 32767 - 767 = 32000, or 40 rows, so the decoder moves down and leaves the column alone.
        const int64_t step = maxskip - maxskip % trs_canvas;  // whole rows
        runs.push_back({static_cast<int>(step), {}});
        d -= step;
      }
      runs.push_back({static_cast<int>(d), {s.pix.begin() + y * s.width + x, s.pix.begin() + y * s.width + end}});
      at = static_cast<int64_t>(y) * trs_canvas + end;
      x = end;
    }
  }
  // The file stores the number of runs less one and so can't express zero; a wholly clear sprite
  // gets one empty run.
  if (runs.empty()) runs.push_back({0, {}});
  return runs;
}

std::vector<uint8_t> trsencode(const std::vector<trssprite>& sprites) {
  const int n = static_cast<int>(sprites.size());
  std::vector<uint8_t> v = {'T', 'C', 'S', 0};
  put16(v, n);
  put16(v, 2);
  put16(v, 0);
  put16(v, 0);
  // Reserves the directory as zeros, so the offset of the form a sprite does not use stays 0,
  // meaning none.
  v.resize(trsheadlen2 + static_cast<size_t>(trsheadlen2) * n, 0);
  for (int i = 0; i < n; i++) {
    const trssprite& s = sprites[i];
    const size_t e = trsheadlen2 + static_cast<size_t>(trsheadlen2) * i;
    v[e] = static_cast<uint8_t>(s.width & 255);
    v[e + 1] = static_cast<uint8_t>(s.height & 255);
    v[e + 2] = static_cast<uint8_t>((s.flags >> 8) & 255);
    v[e + 3] = static_cast<uint8_t>(s.flags & 255);
    // Taken before the sprite's data is appended, so it points at its first byte.
    const uint32_t off = static_cast<uint32_t>(v.size());
    if (!s.packed) {
      set32(v, e + 4, off);
      for (uint16_t p : s.pix) put16(v, p);
      continue;
    }
    set32(v, e + 8, off);
    const std::vector<trsrun> runs = makeruns(s);
    put16(v, static_cast<int>(runs.size()) - 1);
    for (const trsrun& r : runs) {
      put16(v, r.skip * 2);
      // A run stays within one row of at most 256 pixels, so its count less one can't be mistaken
      // for trs_norun.
      put16(v, r.pix.empty() ? trs_norun : static_cast<int>(r.pix.size()) - 1);
      for (uint16_t p : r.pix) put16(v, p);
    }
  }
  return v;
}
