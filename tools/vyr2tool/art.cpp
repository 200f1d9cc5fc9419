/*
 * Draws the sprites of one file onto a single opaque sheet and saves it as a TGA. A first pass
 * over the entries finds the largest width and height, which fix the cell size and so the sheet
 * size. A second pass decodes each sprite and blends it over a checkerboard in the cell given by
 * its index. Sprites that fail to decode are counted and leave their cell empty.
 */
#include "tools/vyr2tool/art.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "art/tga.h"
#include "art/trs.h"
#include "core/files.h"

// The whole file; 0 after a message when it cannot be read.
static int readall(const char* path, std::vector<uint8_t>* v) {
  FILE* f = openforreading(path);
  if (!f) {
    fprintf(stderr, "sprites: %s\n", openfail);
    return 0;
  }
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) v->insert(v->end(), buf, buf + n);
  fclose(f);
  return 1;
}

int tool_sprites(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    fprintf(stderr, "usage: vyr2tool sprites FILE.trs OUT.tga [COLUMNS]\n");
    return 2;
  }
  // atoi gives 0 for text that is no number, which the range test then refuses.
  const int cols = argc == 4 ? atoi(argv[3]) : 16;
  if (cols < 1 || cols > 256) {
    fprintf(stderr, "sprites: bad column count %s\n", argv[3]);
    return 2;
  }
  std::vector<uint8_t> f;
  if (!readall(argv[1], &f)) return 1;
  const int32_t len = static_cast<int32_t>(f.size());
  const int n = sfs(f.data(), len);
  if (n < 0) {
    fprintf(stderr, "sprites: %s: not a sprite file\n", argv[1]);
    return 1;
  }
  // Starting at 1 keeps the sheet from having zero size when there are no readable sprites.
  int cw = 1, ch = 1;
  for (int i = 0; i < n; i++) {
    trsentry e;
    if (!trsgetentry(f.data(), len, i, &e)) continue;
    cw = e.width > cw ? e.width : cw;
    ch = e.height > ch ? e.height : ch;
  }
  // One spare pixel on each side of the cell; the + 1 in ox and oy below steps over it.
  cw += 2;
  ch += 2;
  // Rounds up: 17 sprites in 16 columns give (17 + 15) / 16 = 2 rows. With fewer sprites than
  // columns the sheet is only as wide as the sprites need.
  const int rows = n ? (n + cols - 1) / cols : 1;
  const int w = cw * (n < cols ? (n ? n : 1) : cols), h = ch * rows;
  // The limit is in pixels; at four bytes each it allows a 256 MiB buffer.
  if (static_cast<int64_t>(w) * h > 64 * 1024 * 1024) {
    fprintf(stderr, "sprites: sheet too large (%d x %d)\n", w, h);
    return 1;
  }
  std::vector<uint8_t> sheet(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t* p = &sheet[(static_cast<size_t>(y) * w + x) * 4];
      const uint8_t v = ((x / 8 + y / 8) % 2) ? 96 : 128;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  int bad = 0;
  for (int i = 0; i < n; i++) {
    trsentry e;
    std::vector<uint8_t> rgba;
    if (!trsrgba(f.data(), len, i, &rgba, &e)) {
      bad++;
      continue;
    }
    const int ox = (i % cols) * cw + 1, oy = (i / cols) * ch + 1;
    for (int y = 0; y < e.height; y++)
      for (int x = 0; x < e.width; x++) {
        const uint8_t* s = &rgba[(static_cast<size_t>(y) * e.width + x) * 4];
        if (s[3] == 0) continue;
        uint8_t* d = &sheet[(static_cast<size_t>(oy + y) * w + ox + x) * 4];
        // Weighted by the sprite's alpha: 200 at alpha 128 over grey 96 gives (25600 + 12192) /
        // 255 = 148. The sheet's own alpha stays 255.
        for (int c = 0; c < 3; c++) d[c] = static_cast<uint8_t>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
      }
  }
  if (savetga32(sheet.data(), w, h, argv[2]) < 0) {
    fprintf(stderr, "sprites: %s\n", pathfailtext("cannot write", argv[2], strerror(errno ? errno : EIO)));
    return 1;
  }
  printf("%d sprites, %d refused, %d x %d\n", n, bad, w, h);
  // A refused sprite makes the exit code 1 although the sheet has been written.
  return bad ? 1 : 0;
}
