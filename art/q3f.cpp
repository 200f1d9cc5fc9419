// The model store and the q3f reader and writer.
#include "art/q3f.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "core/memory.h"
#include "core/recio.h"
#include "core/runtime.h"

// Shared by the whole program. The highest indices below bound the loops over the store, and a
// file is appended just above them.
qmod_t qmod[maxqmods];
qtex_t qtex[maxqtex];
int32_t highestqmod = -1, highestqtex = -1;

namespace {

// The reader compares only these three bytes of the six-byte head.
constexpr uint8_t q3fmagic[3] = {0xFA, 0xF9, 0xFA};
constexpr int32_t q3fnamefrom = 1030;   // names stored from this version
constexpr int32_t q3flayerfrom = 1011;  // layer values stored from this version
constexpr int32_t trifloats = 9 + 9 + 6;
// 24 floats and one texture index make 100 bytes per triangle in the file.
constexpr int32_t tribytes = trifloats * 4 + 4;

// A bounded cursor over a file's bytes; running out sets fail.
struct q3fin {
  // Borrowed from the caller, so the bytes must outlive the cursor.
  const uint8_t* p;
  size_t n, at;
  int fail;
  size_t left() const { return at <= n ? n - at : 0; }
  const uint8_t* take(size_t k) {
    // Comparing k with what is left, instead of adding it to at, cannot overflow. Once fail is
    // set, all later reads fail as well, so callers may check after a group of reads.
    if (fail || k > left()) {
      fail = 1;
      return nullptr;
    }
    const uint8_t* r = p + at;
    at += k;
    return r;
  }
  int32_t i32() {
    const uint8_t* b = take(4);
    // A failed read also gives 0, so only fail tells it from a stored zero.
    if (!b) return 0;
    // The top byte is widened to unsigned first, since shifting it into the sign bit of an int is
    // to be avoided.
    return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  }
  float f32() {
    const uint32_t v = static_cast<uint32_t>(i32());
    float x;
    std::memcpy(&x, &v, 4);
    return x;
  }
  // An xorstring into a field; a text longer than the field fails.
  void str(char* out, int32_t size) {
    for (int32_t i = 0; i < size; i++) {
      const uint8_t* b = take(1);
      if (!b) break;
      out[i] = static_cast<char>(*b ^ xorstringmask);
      // The terminator is the only successful way out; a full field or the end of the data falls
      // through to the failure below.
      if (!out[i]) return;
    }
    out[size - 1] = 0;
    fail = 1;
  }
};

// Little-endian output into a byte vector.
struct q3fout {
  std::vector<uint8_t> b;
  void i32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int s = 0; s < 32; s += 8) b.push_back(static_cast<uint8_t>(u >> s));
  }
  void f32(float x) {
    uint32_t v;
    std::memcpy(&v, &x, 4);
    i32(static_cast<int32_t>(v));
  }
  void str(const char* s) {
    for (; *s; s++) b.push_back(static_cast<uint8_t>(*s) ^ xorstringmask);
    // A zero byte XORed with the mask is the mask itself, so this is the terminator str reads
    // back.
    b.push_back(xorstringmask);
  }
};

// Frees one texture's pixels (GL ids are the display's).
void freeqtexdata(int32_t t) {
  if (qtex[t].pix) myfree(qtex[t].pix);
  qtex[t] = qtex_t{};
}

// Drops what a refused file appended, back to the store's state before it.
void rollback(int32_t oldmod, int32_t oldtex, int32_t added) {
  // added counts just the slots whose arrays may have been allocated, starting above oldmod.
  for (int32_t m = oldmod + 1; m <= oldmod + added && m < maxqmods; m++) {
    freeqmoddata(m);
    // -1 marks the slot as reusable for newqmod, unlike the 0 left by freeqmoddata.
    qmod[m].ntri = -1;
  }
  for (int32_t t = oldtex + 1; t <= highestqtex && t < maxqtex; t++) freeqtexdata(t);
  // Set after the frees, because freeqmoddata moves highestqmod down by itself.
  highestqmod = oldmod;
  highestqtex = oldtex;
}

// Logs a refusal and undoes the file: 0.
int32_t refuse(const char* why, int32_t oldmod, int32_t oldtex, int32_t added) {
  dbgprint("%s", why);
  rollback(oldmod, oldtex, added);
  return 0;
}

}  // namespace

// The four triangle arrays for n triangles, in guarded blocks.
void allocqmod(int32_t m, int32_t n) {
  fatalif(m < 0 || m >= maxqmods, "allocqmod: bad nr");
  // Existing array pointers are overwritten, not freed, so the slot must own none on entry.
  qmod_t& q = qmod[m];
  q.ntri = n;
  if (n <= 0) {
    q.pos = q.norm = q.uv = nullptr;
    q.tex = nullptr;
    return;
  }
  // Per triangle: 9 floats of positions, 9 of normals, one texture index and 6 floats of texture
  // coordinates.
  q.pos = static_cast<float*>(mymalloc(n * 36));
  q.norm = static_cast<float*>(mymalloc(n * 36));
  q.tex = static_cast<int32_t*>(mymalloc(n * 4));
  q.uv = static_cast<float*>(mymalloc(n * 24));
  fatalif(!q.pos || !q.norm || !q.tex || !q.uv, "out of memory");
}

void freeqmoddata(int32_t m) {
  fatalif(m < 0 || m >= maxqmods, "freeqmoddata: bad nr");
  qmod_t& q = qmod[m];
  q.name[0] = 0;
  for (void* p : {static_cast<void*>(q.pos), static_cast<void*>(q.norm), static_cast<void*>(q.tex),
                  static_cast<void*>(q.uv), static_cast<void*>(q.cls), static_cast<void*>(q.gltex),
                  static_cast<void*>(q.lists)})
    if (p) myfree(p);
  // Nulling the pointers makes a second call on the same slot free nothing.
  q.pos = q.norm = q.uv = nullptr;
  q.tex = nullptr;
  q.cls = q.gltex = q.lists = nullptr;
  // The count must be zero before the loop at the end, which lowers highestqmod past empty slots.
  // With 7 the highest and 5 and 6 already empty, freeing 7 lowers it to 4 if that has triangles.
  q.ntri = 0;
  q.nused = -1;
  q.flattex = q.flatlist = 0;
  while (highestqmod >= 0 && qmod[highestqmod].ntri <= 0 && !qmod[highestqmod].lists) highestqmod--;
}

void clearqstore() {
  // Goes over the full arrays, not just up to the highest index, and also resets flags and layers,
  // which freeqmoddata leaves alone.
  for (int32_t m = 0; m < maxqmods; m++) {
    freeqmoddata(m);
    qmod[m] = qmod_t{};
    qmod[m].nused = -1;
  }
  for (int32_t t = 0; t < maxqtex; t++) freeqtexdata(t);
  highestqmod = highestqtex = -1;
}

int32_t newqmod() {
  // Takes the first slot below the highest one marked -1, otherwise the one after the highest.
  // With highest 5 and slot 2 marked, it returns 2; with none marked, 6.
  int32_t m = 0;
  while (m <= highestqmod && !(qmod[m].ntri == -1 && m < highestqmod)) m++;
  // A full store gives -1, so the result must be checked before it is used as an index.
  if (m >= maxqmods) return -1;
  if (m > highestqmod) highestqmod = m;
  qmod[m] = qmod_t{};
  qmod[m].nused = -1;
  return m;
}

void copyqmoddata(int32_t src, int32_t dst) {
  fatalif(src < 0 || src >= maxqmods || dst < 0 || dst >= maxqmods, "copyqmod: bad nr");
  const qmod_t& s = qmod[src];
  qmod_t& d = qmod[dst];
  // At most 24 characters are copied, and the next line ends the text even when no zero was among
  // them.
  std::memcpy(d.name, s.name, 24);
  d.name[24] = 0;
  d.flags = s.flags;
  d.layer = s.layer;
  // Allocates fresh arrays without freeing old ones: dst must be empty and differ from src.
  allocqmod(dst, s.ntri);
  if (s.ntri > 0) {
    std::memcpy(d.pos, s.pos, s.ntri * 36);
    std::memcpy(d.norm, s.norm, s.ntri * 36);
    std::memcpy(d.tex, s.tex, s.ntri * 4);
    std::memcpy(d.uv, s.uv, s.ntri * 24);
  }
  d.nused = -1;
  // The display data is not shared, otherwise freeing both models would free the same blocks
  // twice.
  d.cls = d.gltex = d.lists = nullptr;
  d.flattex = d.flatlist = 0;
}

int32_t usestex(int32_t m, int32_t t) {
  for (int32_t i = 0; i < qmod[m].ntri; i++)
    if (qmod[m].tex[i] == t) return 1;
  return 0;
}

int32_t counttex(int32_t m) {
  int32_t n = 0;
  // Each texture adds at most 1 however many triangles use it; the cost is textures times
  // triangles.
  for (int32_t t = 0; t <= highestqtex; t++) n += usestex(m, t);
  return n;
}

void qmodsize(int32_t m, float* w, float* h, float* d) {
  // Width and depth are twice the farthest reach from the origin, so an off-centre model measures
  // wider than it is: x from -1 to 3 gives 6. Height counts only what rises above y 0.
  float mx = 0, my = 0, mz = 0;
  for (int32_t i = 0; i < qmod[m].ntri * 3; i++) {
    const float* p = qmod[m].pos + i * 3;
    mx = std::max(mx, std::abs(p[0]));
    my = std::max(my, p[1]);
    mz = std::max(mz, std::abs(p[2]));
  }
  *w = 2 * mx;
  *h = my;
  *d = 2 * mz;
}

void scaleqmod(int32_t m, float f) {
  // Normals stay as they are, since scaling all axes by the same positive factor keeps their
  // directions.
  for (int32_t i = 0; i < qmod[m].ntri * 9; i++) qmod[m].pos[i] *= f;
}

void scaleallqmods(float f) {
  for (int32_t m = 0; m <= highestqmod; m++) scaleqmod(m, f);
}

int32_t readq3fmem(const uint8_t* data, size_t n) {
  q3fin in{data, n, 0, 0};
  // Remembered so that any later refusal can restore the store as it was before this file.
  const int32_t oldmod = highestqmod, oldtex = highestqtex;
  const uint8_t* head = in.take(6);
  if (!head || std::memcmp(head, q3fmagic, 3) != 0) return refuse("Not a quorvel file\n", oldmod, oldtex, 0);
  const int32_t version = in.i32();
  dbgprint("Quorvel file version %d\n", version);
  fatalif(version >= q3fversion + 1, "Quorvel file is too new\n");
  // 64-bit arithmetic keeps the + 1 from overflowing at the largest index; a stored -1 means no
  // models.
  const int64_t count = static_cast<int64_t>(in.i32()) + 1;  // the file's highest index + 1
  if (in.fail || count < 0 || count > maxqmods - 1 - oldmod)
    return refuse("Quorvel: bad model count\n", oldmod, oldtex, 0);
  const int32_t filemods = static_cast<int32_t>(count);
  highestqmod = oldmod + filemods;
  dbgprint("Quorvel highestqmod %d (filemods %d)\n", highestqmod, filemods);
  const int32_t base = oldtex;
  int32_t maxtexref = -1;
  for (int32_t k = 0; k < filemods; k++) {
    const int32_t m = oldmod + 1 + k;
    qmod_t& q = qmod[m];
    // Overwriting without freeing relies on slots above the old highest index owning no blocks.
    q = qmod_t{};
    q.nused = -1;
    if (version >= q3fnamefrom) in.str(q.name, sizeof q.name);
    else std::strcpy(q.name, "?");
    q.flags = static_cast<uint32_t>(in.i32());
    const int32_t ntri = in.i32();
    q.layer = version >= q3flayerfrom ? in.i32() : 1;
    // Dividing the bytes left bounds the count before anything is allocated: 250 bytes left admit
    // two triangles at most. The refusal passes k, as this slot has no arrays yet; later ones pass
    // k + 1.
    if (in.fail || ntri < 0 || static_cast<size_t>(ntri) > in.left() / tribytes)
      return refuse("Quorvel: bad triangle count\n", oldmod, oldtex, k);
    allocqmod(m, ntri);
    for (int32_t i = 0; i < ntri; i++) {
      for (int32_t c = 0; c < 9; c++) q.pos[i * 9 + c] = in.f32();
      for (int32_t c = 0; c < 9; c++) q.norm[i * 9 + c] = in.f32();
      const int32_t t = in.i32();
      if (t < -1) return refuse("Quorvel: bad texture index\n", oldmod, oldtex, k + 1);
      // The textures come after the models in the file, so the upper bound can be tested only once
      // their count is known.
      maxtexref = std::max(maxtexref, t);
      // Indices in the file start at 0 and move up behind the textures already loaded: with oldtex
      // 11, file texture 0 becomes 12.
      q.tex[i] = t + base + 1;
      for (int32_t c = 0; c < 6; c++) q.uv[i * 6 + c] = in.f32();
    }
    if (in.fail) return refuse("Quorvel: short file\n", oldmod, oldtex, k + 1);
  }
  // Reading the check value here shows that the model section ended where expected.
  if (in.i32() != q3fcheck || in.fail) return refuse("bad check1\n", oldmod, oldtex, filemods);
  const int64_t texcount = static_cast<int64_t>(in.i32()) + 1;
  if (in.fail || texcount < 0 || texcount > maxqtex - 1 - oldtex || maxtexref >= texcount)
    return refuse("Quorvel: bad texture count\n", oldmod, oldtex, filemods);
  const int32_t filetex = static_cast<int32_t>(texcount);
  highestqtex = oldtex + filetex;
  dbgprint("Quorvel highestqtex %d (fileqtex %d)\n", highestqtex, filetex);
  for (int32_t k = 0; k < filetex; k++) {
    qtex_t& t = qtex[oldtex + 1 + k];
    t = qtex_t{};
    const int32_t w = in.i32();
    if (in.fail || w < 0 || w > q3fmaxtexside) return refuse("Quorvel: bad texture size\n", oldmod, oldtex, filemods);
    // An empty texture is stored as its width alone, yet it keeps its slot so later indices stay
    // right.
    if (w == 0) continue;
    const int32_t h = in.i32();
    if (in.fail || h <= 0 || h > q3fmaxtexside) return refuse("Quorvel: bad texture size\n", oldmod, oldtex, filemods);
    for (float& v : t.amb) v = in.f32();
    for (float& v : t.dif) v = in.f32();
    for (float& v : t.spec) v = in.f32();
    t.shine = in.f32();
    const uint8_t* a = in.take(1);
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    // The pixels are claimed from the input before allocating, so a short file costs no memory.
    const uint8_t* px = in.take(bytes);
    if (!a || !px) return refuse("Quorvel: short file\n", oldmod, oldtex, filemods);
    t.alpha = *a;
    t.pix = static_cast<uint8_t*>(mymalloc(static_cast<int32_t>(bytes)));
    fatalif(t.pix == nullptr, "out of memory");
    // The store keeps its own copy, as the input buffer belongs to the caller.
    std::memcpy(t.pix, px, bytes);
    t.w = w;
    t.h = h;
  }
  // Success needs this second check value; bytes after it are not looked at.
  if (in.i32() != q3fcheck || in.fail) return refuse("bad check2\n", oldmod, oldtex, filemods);
  return 1;
}

int32_t readq3f(const char* path) {
  FILE* f = openforreading(path);
  if (!f) {
    dbgprint("Can't open file (%s)\n", path);
    return 0;
  }
  std::vector<uint8_t> buf;
  uint8_t chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, f)) > 0) buf.insert(buf.end(), chunk, chunk + got);
  fclose(f);
  // Tested here as well as in readq3fmem so that the message can name the path; the store is still
  // untouched.
  if (buf.size() < 3 || std::memcmp(buf.data(), q3fmagic, 3) != 0) {
    dbgprint("Not a quorvel file (%s)\n", path);
    return 0;
  }
  return readq3fmem(buf.data(), buf.size());
}

std::vector<uint8_t> q3fbytes() {
  q3fout o;
  for (uint8_t b : {uint8_t{0xFA}, uint8_t{0xF9}, uint8_t{0xFA}, uint8_t{'Q'}, uint8_t{'3'}, uint8_t{'F'}})
    o.b.push_back(b);
  o.i32(q3fversion);
  // The highest index is written, not a count, so an empty store writes -1 and the reader adds 1.
  // Field order must match readq3fmem throughout.
  o.i32(highestqmod);
  for (int32_t m = 0; m <= highestqmod; m++) {
    const qmod_t& q = qmod[m];
    o.str(q.name);
    o.i32(static_cast<int32_t>(q.flags));
    // Slots marked -1 are written with no triangles, which keeps the numbers of the models after
    // them.
    const int32_t n = std::max(q.ntri, 0);
    o.i32(n);
    o.i32(q.layer);
    for (int32_t i = 0; i < n; i++) {
      for (int32_t c = 0; c < 9; c++) o.f32(q.pos[i * 9 + c]);
      for (int32_t c = 0; c < 9; c++) o.f32(q.norm[i * 9 + c]);
      // Indices are written as they stand; loading into an empty store has base -1, so they come
      // back unchanged.
      o.i32(q.tex[i]);
      for (int32_t c = 0; c < 6; c++) o.f32(q.uv[i * 6 + c]);
    }
  }
  o.i32(q3fcheck);
  o.i32(highestqtex);
  for (int32_t k = 0; k <= highestqtex; k++) {
    const qtex_t& t = qtex[k];
    o.i32(t.w > 0 ? t.w : 0);
    if (t.w <= 0) continue;
    o.i32(t.h);
    for (float v : t.amb) o.f32(v);
    for (float v : t.dif) o.f32(v);
    for (float v : t.spec) o.f32(v);
    o.f32(t.shine);
    o.b.push_back(t.alpha);
    o.b.insert(o.b.end(), t.pix, t.pix + static_cast<size_t>(t.w) * t.h * 4);
  }
  o.i32(q3fcheck);
  return o.b;
}

int32_t saveq3f(const char* path) {
  // The bytes are complete before the file is opened, so building them cannot leave it half
  // written.
  const std::vector<uint8_t> b = q3fbytes();
  FILE* f = openforkeeps(path);
  if (!f) return 0;
  if (fwrite(b.data(), 1, b.size(), f) != b.size()) {
    // A short write goes to abandonkeeps and never reaches commitkeeps, whose result otherwise
    // decides the return value.
    abandonkeeps(f);
    return 0;
  }
  return commitkeeps(f);
}
