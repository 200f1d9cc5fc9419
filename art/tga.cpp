/*
 * Turns the bytes of a TGA file into RGBA pixels, and pixels back into TGA bytes or files. On the
 * way in, the header is checked first and yields the size and the pixel offset; the converter then
 * copies raw pixels or walks run-length packets, testing each packet against both the file and the
 * image. On the way out, the whole file is built in memory before it is written, so a failed write
 * can be abandoned.
 */
#include "art/tga.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "art/pixels.h"
#include "core/files.h"
#include "core/runtime.h"

// Filled before the header is judged, so after a refusal it can hold the refused file's fields;
// data shorter than a header leaves it as it was.
tgaheader lasttga;

// Image types read and written.
constexpr int tgatruecolour = 2, tgarle = 10;
// Descriptor bit: the first row stored is the top row.
constexpr int tgatopfirst = 0x20;

static int le16at(const uint8_t* p) { return p[0] | (p[1] << 8); }

// The four outputs are set only on success, so a caller must not read them after -1.
int tgainfo(const uint8_t* data, int32_t len, int* width, int* height, int* start, int* bottomup) {
  if (!data || len < tgaheadlen) {
    dbgprint("tgainfo: no tga\n");
    return -1;
  }
  tgaheader& h = lasttga;
  h.idlen = data[0];
  h.cmaptype = data[1];
  h.type = data[2];
  h.xorigin = le16at(data + 8);
  h.yorigin = le16at(data + 10);
  h.width = le16at(data + 12);
  h.height = le16at(data + 14);
  h.bits = data[16];
  h.desc = data[17];
  if (h.cmaptype == 1) {
    dbgprint("tgainfo: col info not supported\n");
    return -1;
  }
  if (h.cmaptype != 0) {
    dbgprint("tgainfo: no tga\n");
    return -1;
  }
  if (h.type != tgatruecolour && h.type != tgarle) {
    dbgprint("tgainfo: unsup tga type\n");
    return -1;
  }
  if (h.width < 1 || h.height < 1 || h.width > tgamaxsize || h.height > tgamaxsize) {
    dbgprint("tgainfo: bad size w%d h%d\n", h.width, h.height);
    return -1;
  }
  if (h.bits != 24 && h.bits != 32) {
    dbgprint("tgainfo: not 24/32-bit\n");
    return -1;
  }
  const int32_t first = tgaheadlen + h.idlen;
  // The size of run-length data can't be told from the header, so one byte is enough here and
  // tga2rgba32 checks each packet as it goes.
  const int64_t need = h.type == tgatruecolour ? (int64_t)h.width * h.height * (h.bits / 8) : 1;
  if (first + need > len) {
    dbgprint("tgainfo: file too short for its pixels (%d bytes)\n", len);
    return -1;
  }
  *width = h.width;
  *height = h.height;
  *start = first;
  *bottomup = (h.desc & tgatopfirst) ? 0 : 1;
  return h.bits == 32 ? h.type + tga32bit : h.type;
}

// The alpha of a 24-bit pixel under an alpha mode; may turn the pixel black
// (mode 4's shadow). rle: mode 3 applies only to run-length files.
static uint8_t alphaof(uint8_t* p, int mode, int rle) {
  // The pixel is already in red, green, blue order, because putpixel swaps the bytes before it
  // asks for the alpha.
  const int r = p[0], g = p[1], b = p[2];
  switch (mode) {
    case 1:
      return (r == 255 && g == 255 && b == 255) ? 0 : 255;
    case 2:
      return static_cast<uint8_t>((r + g + b) / 3);
    case 3:
      return rle ? static_cast<uint8_t>(255 - (r + g + b) / 3) : 255;
    case 4:
      // Tested before black, as the pixel is turned black here: 248,0,248 becomes 0,0,0 with alpha
      // 128, while a pixel that was black in the file gets alpha 0 below.
      if ((r == 255 || r == 248) && g == 0 && b == r) {
        p[0] = p[1] = p[2] = 0;
        return 128;
      }
      return (r <= 1 && g <= 1 && b <= 1) ? 0 : 255;
    default:
      return 255;
  }
}

// One stored pixel (blue, green, red[, alpha]) into dst as RGBA.
static void putpixel(const uint8_t* s, int bytes, uint8_t* d, int mode, int rle) {
  d[0] = s[2];
  d[1] = s[1];
  d[2] = s[0];
  d[3] = bytes == 4 ? s[3] : alphaof(d, mode, rle);
}

int tga2rgba32(const uint8_t* data, int32_t len, uint8_t* dst, int alphamode, int* width,
               int* height) {
  int w, h, start, bottomup;
  const int type = tgainfo(data, len, &w, &h, &start, &bottomup);
  dbgprint("tga2rgba32 alphamode %d tgatype %d tgaadr%d dstadr%d tgalen%d\n", alphamode, type,
           (int)(intptr_t)data, (int)(intptr_t)dst, len);
  if (type < 0) return -1;
  fatalif(w > tgamaxsize || h > tgamaxsize, "tga2raw24: bad img size");
  const int bytes = type > tga32bit ? 4 : 3;
  // The remainder strips the 32-bit mark: 3210 % 3200 and 10 % 3200 are both 10.
  const int rle = (type % tga32bit) == tgarle;
  const int64_t total = static_cast<int64_t>(w) * h;
  const uint8_t* p = data + start;
  const uint8_t* end = data + len;
  if (!rle) {
    // Needs no bounds test in the loop, since tgainfo has refused a raw file too short for width x
    // height pixels.
    for (int64_t i = 0; i < total; i++, p += bytes) putpixel(p, bytes, dst + i * 4, alphamode, 0);
  } else {
    int64_t i = 0;
    while (i < total) {
      if (p >= end) {
        dbgprint("tga2rgba32: run-length data ends after %d of %d pixels\n", (int)i, (int)total);
        return -1;
      }
      const int hd = *p++;
      // The low seven bits hold the count less one and the top bit marks a run: 131 repeats one
      // pixel 4 times, 3 is followed by 4 separate pixels.
      const int n = (hd & 127) + 1;
      // dst has room for the image alone, so the packet is refused before any of it is written. i
      // counts over the whole image, so a packet may cross the end of a row.
      if (i + n > total) {
        dbgprint("tga2rgba32: run-length packet past the image at pixel %d\n", (int)i);
        return -1;
      }
      const int64_t need = hd >= 128 ? bytes : static_cast<int64_t>(n) * bytes;
      if (end - p < need) {
        dbgprint("tga2rgba32: run-length packet past the end of the file\n");
        return -1;
      }
      for (int k = 0; k < n; k++, i++) {
        putpixel(p, bytes, dst + i * 4, alphamode, 1);
        if (hd < 128) p += bytes;
      }
      // A run reads the same stored pixel n times, so p moves past it only now.
      if (hd >= 128) p += bytes;
    }
  }
  if (!bottomup) flip32(dst, w, h);
  *width = w;
  *height = h;
  return type;
}

// Appends a little-endian u16.
static void put16(std::vector<uint8_t>& v, int x) {
  v.push_back(static_cast<uint8_t>(x & 255));
  v.push_back(static_cast<uint8_t>((x >> 8) & 255));
}

std::vector<uint8_t> tgaencode(const uint8_t* pixels, int width, int height, int bits, int type,
                               int topfirst) {
  const int bytes = bits / 8;
  std::vector<uint8_t> v = {0, 0, static_cast<uint8_t>(type)};
  put16(v, 0);
  put16(v, 0);
  v.push_back(0);
  put16(v, 0);
  put16(v, 0);
  put16(v, width);
  put16(v, height);
  v.push_back(static_cast<uint8_t>(bits));
  v.push_back(topfirst ? tgatopfirst : 0);
  // The stored pixel order: memory rows as they are, or last row first.
  std::vector<uint8_t> px;
  px.reserve(static_cast<size_t>(width) * height * bytes);
  for (int r = 0; r < height; r++) {
    // Without topfirst an image of height 3 is stored as rows 2, 1, 0.
    const uint8_t* row = pixels + static_cast<size_t>(topfirst ? r : height - 1 - r) * width * bytes;
    for (int x = 0; x < width; x++) {
      const uint8_t* s = row + x * bytes;
      px.push_back(s[2]);
      px.push_back(s[1]);
      px.push_back(s[0]);
      if (bytes == 4) px.push_back(s[3]);
    }
  }
  if (type != tgarle) {
    v.insert(v.end(), px.begin(), px.end());
    return v;
  }
  const size_t n = static_cast<size_t>(width) * height;
  auto same = [&](size_t a, size_t b) { return memcmp(&px[a * bytes], &px[b * bytes], bytes) == 0; };
  size_t i = 0;
  while (i < n) {
    // A run stops at 128 because its count less one must fit seven bits; 5 equal pixels give the
    // byte 132.
    size_t run = 1;
    while (i + run < n && run < 128 && same(i, i + run)) run++;
    if (run >= 2) {
      v.push_back(static_cast<uint8_t>(128 + run - 1));
      v.insert(v.end(), px.begin() + i * bytes, px.begin() + (i + 1) * bytes);
      i += run;
      continue;
    }
    // For pixels A B C C C the loop takes B, then stops at the first C because the next equals it:
    // two literals, then a run of 3. The last pixel of the image has no successor and joins the
    // literals.
    size_t lit = 1;  // literals until two equal pixels start a run
    while (i + lit < n && lit < 128 && !(i + lit + 1 < n && same(i + lit, i + lit + 1))) lit++;
    v.push_back(static_cast<uint8_t>(lit - 1));
    v.insert(v.end(), px.begin() + i * bytes, px.begin() + (i + lit) * bytes);
    i += lit;
  }
  return v;
}

int writekeeps(const char* path, const std::vector<uint8_t>& bytes) {
  FILE* f = openforkeeps(path);
  if (!f) return 0;
  if (fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    // Kept aside because abandonkeeps may change errno; EIO stands in when no error number was
    // set, so the caller finds a reason.
    const int e = errno ? errno : EIO;
    abandonkeeps(f);
    errno = e;
    return 0;
  }
  return commitkeeps(f);
}

int savetga24(const uint8_t* rgb, int width, int height, const char* path) {
  dbgprint("Saving tga image w%d h%d\n", width, height);
  return writekeeps(path, tgaencode(rgb, width, height, 24, tgatruecolour, 1)) ? 1 : -1;
}

int savetga32(const uint8_t* rgba, int width, int height, const char* path) {
  dbgprint("Saving tga32 image w%d h%d\n", width, height);
  return writekeeps(path, tgaencode(rgba, width, height, 32, tgatruecolour, 1)) ? 1 : -1;
}
