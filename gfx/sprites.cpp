/*
 * Keeps sprite files in memory and turns their sprites into OpenGL textures for drawing. A draw
 * call checks its numbers in drawable, which has FSA find or build a variant for the key; a build
 * takes a mod's replacement TGA if there is one, else the bytes that loadtrs caches. The file
 * cache and the variant table are independent: dropping a file leaves its textures usable, and
 * flushsprites leaves the files cached. File and sprite numbers go through ConvArmyNbr before they
 * index the variant table. initsprites has to run first, since it sets the data path and marks the
 * slots empty.
 */
#include "gfx/sprites.h"

#include <cstring>
#include <string>
#include <vector>

#include "art/tga.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/memory.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "gfx/texture.h"
#include "gfx/video.h"

// One cached file.
struct trsslot {
  // Owned by the slot and released with myfree.
  uint8_t* bytes;
  int32_t size;
  int file;  // -1 empty
};
static trsslot slots[trsslots];
// The slot filled last; starting at the last one makes the first load take slot 0.
static int slotcounter = trsslots - 1;
static char sprdatapath[maxpath];

// The variant tables.
struct variant {
  GLuint tex;
  int16_t width, height;  // -1 unknown
  int16_t scale;
  int16_t key;
};
// Indexed by the numbers ConvArmyNbr gives. Variants fill from 0 up, so entry 0 knows the size
// once the sprite has been fetched; texture 0 marks a free entry.
static variant variants[nsprfiles][sprpertable][sprvariants];

// Virtual screen size.
constexpr float virtw = 800, virth = 600;

void initsprites(const char* dir) {
  snprintf(sprdatapath, sizeof sprdatapath, "%s", dir);
  for (auto& f : variants)
    for (auto& s : f)
      for (variant& v : s) v = {0, -1, -1, 1, -1};
  // A zeroed slot would count as holding file 0, so each gets -1 before loadtrs searches them.
  for (trsslot& s : slots) {
    if (s.bytes) myfree(s.bytes);
    s = {nullptr, 0, -1};
  }
  slotcounter = trsslots - 1;
}

// Drops the file of a slot.
static void flushtrs(int slot) {
  dbgprint2("Flushing trs file %d from cache\n", slots[slot].file);
  if (slots[slot].bytes) myfree(slots[slot].bytes);
  slots[slot] = {nullptr, 0, -1};
}

int32_t trscachedbytes() {
  int32_t n = 0;
  // Empty slots have size 0 and need no test.
  for (const trsslot& s : slots) n += s.size;
  return n;
}

int trsslotfile(int slot) { return slot >= 0 && slot < trsslots ? slots[slot].file : -1; }

int loadtrs(int file) {
  fatalif(file < 0 || file >= nsprfiles, "loadtrs: bad file");
  for (int i = 0; i < trsslots; i++)
    if (slots[i].file == file) return i;
  // A miss takes the slot after the last one filled, in rotation, however recently its file was
  // used.
  slotcounter = (slotcounter + 1) % trsslots;
  const int slot = slotcounter;
  fatalif(!sprdatapath[0], "sprdatapath not set");
  dbgprint2("Loading %s/%s at %d (cs %d)\n", sprdatapath, sprfilename[file], slot, trscachedbytes());
  if (slots[slot].file >= 0) flushtrs(slot);
  const int32_t size = filesize("%s/%s.trs", sprdatapath, sprfilename[file]);
  // The new slot is already empty here, so only other files are dropped, from slot 0 up, until the
  // sum fits. With 400000, 300000 and 200000 bytes in slots 0..2, a 200000-byte file drops slot 0
  // alone: 500000 + 200000 is within 1000000. A file larger than the whole budget empties the
  // cache and is still loaded.
  for (int i = 0; i < trsslots; i++)
    if (slots[i].file >= 0 && trscachedbytes() + size > trsbudget) flushtrs(i);
  slots[slot].bytes = static_cast<uint8_t*>(myloadmallocf("%s/%s.trs", sprdatapath, sprfilename[file]));
  // loadedsize describes the latest load, so it is taken before anything else is loaded.
  slots[slot].size = loadedsize;
  slots[slot].file = file;
  return slot;
}

const uint8_t* trsbuffer(int file, int32_t* len) {
  // The second test keeps file -1 from matching an empty slot. The pointer lasts only until its
  // slot is flushed, which a later miss in loadtrs may do; len is left alone when null is
  // returned.
  for (const trsslot& s : slots)
    if (s.file == file && file >= 0) {
      *len = s.size;
      return s.bytes;
    }
  return nullptr;
}

// The texture maker's modes for a key: alpha mode, colour mode, brightness.
static void keymodes(int key, int* alpha, int* colour, int* bright) {
  *alpha = key, *colour = 0, *bright = 100;
  // Keys 6 and 7 share alpha mode 4: 6 doubles the brightness, 7 selects colour mode 3. Other keys
  // serve as their own alpha mode.
  if (key == 6) *alpha = 4, *bright = 200;
  if (key == 7) *alpha = 4, *colour = 3;
}

// Makes variant v of (file, sprite) for the key.
static void buildvariant(int file, int sprite, int key, int repeat, variant& v) {
  if (v.tex) glDeleteTextures(1, &v.tex);
  int alpha, colour, bright;
  keymodes(key, &alpha, &colour, &bright);
  int flags = 0;
  const int r = findRS(file, sprite);
  // A replacement wins over the sprite file, which is then not loaded at all.
  if (r >= 0) {
    int32_t len = filesize("%s", RSpath(r));
    // Room for the fixed header and the longest id field a TGA can have, 255 bytes.
    std::vector<uint8_t> head(tgaheadlen + 255 + 1);
    int w = 0, h = 0, start, bu;
    FILE* f = len > 0 ? openforreading(RSpath(r)) : nullptr;
    const size_t got = f ? fread(head.data(), 1, head.size(), f) : 0;
    if (f) fclose(f);
    // The header alone: the pixels are checked when CrTex reads the file.
    if (got < static_cast<size_t>(tgaheadlen) || tgainfo(head.data(), len, &w, &h, &start, &bu) < 1) {
      dbgprint("FSA: Bad tga file\n");
      v.tex = greytex();
      w = h = 1;
    } else {
      v.tex = CrTex(RSpath(r), alpha, bright, repeat);
    }
    v.width = static_cast<int16_t>(w);
    v.height = static_cast<int16_t>(h);
    flags = RSflags(r);
  } else {
    const int slot = loadtrs(file);
    fatalif(!slots[slot].bytes, "fsa: bug");
    const uint8_t* b = slots[slot].bytes;
    const int32_t len = slots[slot].size;
    trsentry e;
    if (sfs(b, len) <= sprite || !trsgetentry(b, len, sprite, &e)) {
      dbgprint("sprnbr too high for this file\n");
      v.tex = greytex();
      v.width = v.height = 1;
    } else {
      v.tex = cst(b, len, sprite, alpha, colour, bright, repeat);
      v.width = static_cast<int16_t>(e.width);
      v.height = static_cast<int16_t>(e.height);
      flags = e.flags;
    }
  }
  v.scale = 1;
  // Only the reported size is halved, not the texture: a sprite stored 64 wide reports 32.
  if (flags & trs_doubleres) {
    v.scale = 2;
    v.width = static_cast<int16_t>(v.width / 2);
    v.height = static_cast<int16_t>(v.height / 2);
  }
  v.key = static_cast<int16_t>(key);
}

// Only the upper sprite bound is checked, so the caller passes a valid file and a sprite of at
// least 0, as drawable ensures. repeat counts only when a variant is built; a cached one is
// matched by key alone.
int FSA(int file, int sprite, int key, int repeat) {
  ConvArmyNbr(&file, &sprite);
  if (sprite >= sprpertable) {
    dbgprint("bad spritenbr\n");
    return -1;
  }
  // Keys from 10 up share the texture of the key ten lower: 14 finds or builds key 4. The draw
  // functions still see 14 and choose another bind mode for it.
  if (key >= 10) key -= 10;
  variant* vs = variants[file][sprite];
  for (int i = 0; i < sprvariants; i++) {
    if (vs[i].tex && vs[i].key == key) return i;
    // Variants fill in order, so the first free entry ends the search: no match can lie behind it.
    if (!vs[i].tex) {
      buildvariant(file, sprite, key, repeat, vs[i]);
      return i;
    }
  }
  // Every entry holds another key, so one is rebuilt; an index from an earlier FSA may then stand
  // for a different key.
  const int i = crnd(sprvariants);
  buildvariant(file, sprite, key, repeat, vs[i]);
  return i;
}

int fetchspr(int file, int sprite, int key) { return FSA(file, sprite, key, 0); }

GLuint sprtexture(int file, int sprite, int v) {
  // FSA converted only its own copies, so the caller's numbers are converted again here.
  ConvArmyNbr(&file, &sprite);
  if (sprite >= sprpertable || v < 0 || v >= sprvariants) return 0;
  return variants[file][sprite][v].tex;
}

int spritewidth(int file, int sprite) {
  ConvArmyNbr(&file, &sprite);
  if (sprite >= sprpertable) return -1;
  const int w = variants[file][sprite][0].width;
  fatalif(w < 0, "spritewidth: unfetched spr");
  return w;
}

int spriteheight(int file, int sprite) {
  ConvArmyNbr(&file, &sprite);
  if (sprite >= sprpertable) return -1;
  return variants[file][sprite][0].height;
}

// The variant to draw: checks the numbers (logging "bad sprite filenbr" or
// "bad spritenbr") and fetches; -1 when nothing is to be drawn.
static int drawable(int file, int sprite, int key) {
  if (file < 0 || file >= nsprfiles) {
    dbgprint("bad sprite filenbr\n");
    return -1;
  }
  if (sprite < 0) {
    dbgprint("bad spritenbr\n");
    return -1;
  }
  return FSA(file, sprite, key, 0);
}

void drawspr(int file, int sprite, int key, float x, float y, float w, float h) {
  drawsprpart(file, sprite, key, x, y, w, h, 1, 1);
}

void drawsprpart(int file, int sprite, int key, float x, float y, float w, float h, float u, float v) {
  const int var = drawable(file, sprite, key);
  if (var < 0) return;
  bindtex(sprtexture(file, sprite, var), key == 0 ? 0 : key == 14 ? 5 : 2);
  // From virtual to real pixels: on a 1600 x 1200 screen x = 100 becomes 200. u and v are the
  // texture's far edges, so values below 1 show only part of the sprite.
  const float sx = screenwidth / virtw, sy = screenheight / virth;
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex2f(x * sx, y * sy);
  glTexCoord2f(u, 0), glVertex2f((x + w) * sx, y * sy);
  glTexCoord2f(u, v), glVertex2f((x + w) * sx, (y + h) * sy);
  glTexCoord2f(0, v), glVertex2f(x * sx, (y + h) * sy);
  glEnd();
}

void drawsprquad(int file, int sprite, int key, float x, float y, float z, float w, float h) {
  const int var = drawable(file, sprite, key);
  if (var < 0) return;
  bindtex(sprtexture(file, sprite, var), key == 0 ? 0 : key == 14 ? 4 : 1);
  // The quad stands on (x, y, z): x is its middle, y its lower edge.
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex3f(x - w / 2, y, z);
  glTexCoord2f(1, 0), glVertex3f(x + w / 2, y, z);
  glTexCoord2f(1, 1), glVertex3f(x + w / 2, y + h, z);
  glTexCoord2f(0, 1), glVertex3f(x - w / 2, y + h, z);
  glEnd();
}

void drawsprrot(int file, int sprite, int key, float x, float y, float w, float h, float angle) {
  const int var = drawable(file, sprite, key);
  if (var < 0) return;
  bindtex(sprtexture(file, sprite, var), key == 0 ? 0 : key == 14 ? 5 : 2);
  // Size 0 asks for the sprite's own. drawable has fetched the sprite by now, so a size is known.
  if (w == 0) w = spritewidth(file, sprite);
  if (h == 0) h = spriteheight(file, sprite);
  const float sx = screenwidth / virtw, sy = screenheight / virth;
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(-angle, 0, 0, 1);
  // The corners lie around the origin, so the turn is about the sprite's centre.
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex2f(-w / 2 * sx, -h / 2 * sy);
  glTexCoord2f(1, 0), glVertex2f(w / 2 * sx, -h / 2 * sy);
  glTexCoord2f(1, 1), glVertex2f(w / 2 * sx, h / 2 * sy);
  glTexCoord2f(0, 1), glVertex2f(-w / 2 * sx, h / 2 * sy);
  glEnd();
  glPopMatrix();
}

void flushsprites() {
  for (auto& f : variants)
    for (auto& s : f)
      for (variant& v : s) {
        if (v.tex) glDeleteTextures(1, &v.tex);
        // The key may stay as it is: FSA compares it only where a texture exists.
        v.tex = 0;
        v.width = v.height = -1;
      }
}

int GetSpritePix(int file, int sprite, int x, int y) {
  ConvArmyNbr(&file, &sprite);
  // trsbuffer only looks in the cache, so the file has to be loaded first.
  loadtrs(file);
  int32_t len = 0;
  const uint8_t* b = trsbuffer(file, &len);
  fatalif(!b, "GetSpritePix, weird");
  return GSP(b, len, sprite, x, y);
}

int sprtotga(const uint8_t* f, int32_t len, int sprite, const char* path, int width, int height) {
  std::vector<uint8_t> px;
  trsentry e;
  if (!trsrgba(f, len, sprite, &px, &e) || width < 1 || height < 1) return -1;
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4, 0);
  // A sprite larger than the canvas gets negative offsets and is cropped on both sides: 20 wide on
  // a canvas of 10 gives -5, so columns 5..14 land on 0..9. Around a smaller sprite the canvas
  // keeps its zeros, alpha included.
  const int ox = (width - e.width) / 2, oy = (height - e.height) / 2;
  for (int y = 0; y < e.height; y++)
    for (int x = 0; x < e.width; x++) {
      const int dx = x + ox, dy = y + oy;
      if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
      memcpy(&out[(static_cast<size_t>(dy) * width + dx) * 4], &px[(static_cast<size_t>(y) * e.width + x) * 4], 4);
    }
  return savetga32(out.data(), width, height, path);
}
