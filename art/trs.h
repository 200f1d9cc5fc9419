// Sprite files (.trs): the directory, the two pixel forms, the writer, and
// the numbering of the 22 files.
//
// All integers big-endian. Readers take the file's bytes and length and
// never read past them: a file they refuse gets a log line and a 0 or -1
// answer, never a stop (sprite files are outside input once mods can
// replace them).
#pragma once

#include <cstdint>
#include <vector>

// The sprite files by number; each name + ".trs" in the data directory.
constexpr int nsprfiles = 22;
extern const char* const sprfilename[nsprfiles];
constexpr int spr_gui = 0, spr_army = 1, spr_misc = 10, spr_misc2 = 11, spr_item = 12;
constexpr int spr_blast = 13, spr_tree = 14, spr_build = 15, spr_ship = 16, spr_debris = 17;
constexpr int spr_flag = 18, spr_bullets = 19, spr_res = 20, spr_mineral = 21;
// The army files 1..9 as one numbering through file 1: armyfirst[k] is the
// first number of file 1 + k; armyfirst[9] the end of the last file's range.
constexpr int narmyfiles = 9;
extern const int armyfirst[narmyfiles + 1];
// Sprites per file that the drawing tables hold.
constexpr int sprpertable = 500;

// Maps (1, n) to the army file that holds n and the number inside it; other
// files unchanged. Logs "sprfile %d spr %d\n" and is fatal ("ConvArmyNbr:
// error!") for a file outside 0..21 or a negative sprite.
void ConvArmyNbr(int* file, int* sprite);

// The directory's limits and layout.
constexpr int trsmaxsprites = 9999;
constexpr int trsheadlen1 = 10, trsheadlen2 = 12;  // also the entry sizes
// Entry flag: drawn at half its pixel size.
constexpr int trs_doubleres = 1;
// A packed run's pixel count that means no pixels.
constexpr int trs_norun = 65535;
// The width of the canvas that packed skips are measured on.
constexpr int trs_canvas = 800;

// One directory entry.
struct trsentry {
  int width, height;  // 1..256
  int flags;          // 0 in version 1 files
  uint32_t unpacked;  // offset of the unpacked pixels, 0 none
  uint32_t packed;    // offset of the packed pixels, 0 none
};

// The number of sprites, or -1 with a log line ("sfs: bad sprite header")
// for a file that is not a sprite file or whose directory does not fit.
int sfs(const uint8_t* f, int32_t len);

// Entry i: 1, or 0 with a log line for a bad file or a number out of range.
int trsgetentry(const uint8_t* f, int32_t len, int sprite, trsentry* e);

// Decodes sprite i as RGB565 into dst, rows dw long, clipped to dw x dh and
// cleared first; the top row first. 1, or 0 with a log line for a bad file,
// a bad number, a sprite without data or pixels outside the file (dst is
// then all clear).
int trsdecode(const uint8_t* f, int32_t len, int sprite, uint16_t* dst, int dw, int dh);

// Sprite i as width x height RGBA pixels (top row first, alpha 0 clear, 128
// shadow, else 255) into out; 1, or 0 as trsdecode.
int trsrgba(const uint8_t* f, int32_t len, int sprite, std::vector<uint8_t>* out, trsentry* e);

// The raw pixel of an unpacked sprite at (x, y), clamped into the sprite;
// -1 with a log line when the file is not version 2 ("GSP: use filever.
// 2"), has no unpacked data ("GSP: need unpacked data") or is bad.
int GSP(const uint8_t* f, int32_t len, int sprite, int x, int y);

// A sprite to be written.
struct trssprite {
  int width = 1, height = 1;   // 1..256
  int flags = 0;
  int packed = 1;              // 1: packed runs, 0: unpacked pixels
  std::vector<uint16_t> pix;   // width x height, top row first
};

// A version 2 sprite file of the sprites.
std::vector<uint8_t> trsencode(const std::vector<trssprite>& sprites);
