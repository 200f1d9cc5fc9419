// Little-endian record I/O, the 6-byte float and the two string encodings.
#include "core/recio.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/runtime.h"

int32_t recfail = 0;

// Clears the failure flag of the readers.
void clearrecfail() { recfail = 0; }

// One byte, or 0 with recfail set at the end of the file.
static uint32_t getb(FILE* f) {
  int c = getc_unlocked(f);  // files are read and written from one thread
  if (c == EOF) {
    recfail = 1;
    return 0;
  }
  return static_cast<uint32_t>(c);
}

// One byte: 1 written, 0 on a write error.
static int32_t putb(uint32_t v, FILE* f) { return putc_unlocked(static_cast<int>(v & 255), f) == EOF ? 0 : 1; }

// The low bytes of v, little-endian: the count written.
static int32_t putle(uint32_t v, int bytes, FILE* f) {
  int32_t n = 0;
  for (int i = 0; i < bytes; i++) n += putb(v >> (8 * i), f);
  return n;
}

// bytes bytes little-endian; missing ones read as 0 with recfail set.
static uint32_t getle(int bytes, FILE* f) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; i++) v |= getb(f) << (8 * i);
  return v;
}

// 4, 2 and 1 bytes little-endian: the count written.
int32_t fputint(int32_t v, FILE* f) { return putle(static_cast<uint32_t>(v), 4, f); }
int32_t fputshort(int32_t v, FILE* f) { return putle(static_cast<uint32_t>(v), 2, f); }
int32_t fputbyte(int32_t v, FILE* f) { return putle(static_cast<uint32_t>(v), 1, f); }

// 4 bytes, 2 bytes unsigned and 1 byte signed, little-endian.
int32_t fgetint(FILE* f) { return static_cast<int32_t>(getle(4, f)); }
int32_t fgetshort(FILE* f) { return static_cast<int32_t>(getle(2, f)); }
int32_t fgetbyte(FILE* f) { return static_cast<int8_t>(getle(1, f)); }

// trunc(x) as i32; values outside the range (and NaN) become INT32_MIN.
static int32_t truncint(double x) {
  double t = std::trunc(x);
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return INT32_MIN;
  return static_cast<int32_t>(t);
}

// 6 bytes: the low 16 bits of trunc(x * 65536), then trunc(x) as i32.
void fputfloat(double x, FILE* f) {
  double t = std::trunc(x * 65536.0);
  uint32_t low = 0;
  if (std::isfinite(t)) {
    double m = std::fmod(t, 65536.0);  // exact; sign follows t
    if (m < 0) m += 65536.0;
    low = static_cast<uint32_t>(m);
  }
  fputshort(static_cast<int32_t>(low), f);
  fputint(truncint(x), f);
}

// The 6-byte float back: whole part plus the fraction / 65536.
double fgetfloat(FILE* f) {
  int32_t frac = fgetshort(f);
  int32_t whole = fgetint(f);
  return whole + frac / 65536.0;
}

// n elements of size 1, 2 or 4 little-endian: the bytes written; fatal for
// another size.
int32_t putmany(const void* buffer, int32_t size, int32_t n, FILE* f) {
  if (n < 1) return 0;
  if (size != 1 && size != 2 && size != 4) {
    fatal("putmany: bad size");
    return 0;
  }
  // A little-endian machine holds the values as the file does.
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<int32_t>(fwrite_unlocked(buffer, 1, static_cast<size_t>(size) * n, f));
  // Encoded a block at a time: each value little-endian, as putle writes it.
  const unsigned char* p = static_cast<const unsigned char*>(buffer);
  unsigned char block[4096];
  int32_t written = 0;
  for (int32_t i = 0; i < n;) {
    int32_t k = 0;
    for (; i < n && k + size <= static_cast<int32_t>(sizeof block); i++, p += size) {
      uint32_t v = 0;
      if (size == 1) v = p[0];
      if (size == 2) {
        uint16_t h;
        memcpy(&h, p, 2);
        v = h;
      }
      if (size == 4) memcpy(&v, p, 4);
      for (int32_t b = 0; b < size; b++) block[k++] = static_cast<unsigned char>(v >> (8 * b));
    }
    written += static_cast<int32_t>(fwrite_unlocked(block, 1, static_cast<size_t>(k), f));
  }
  return written;
}

// n elements of size 1, 2 or 4 little-endian; fatal for another size.
void getmany(void* buffer, int32_t size, int32_t n, FILE* f) {
  if (n < 1) return;
  if (size != 1 && size != 2 && size != 4) {
    fatal("getmany: bad size");
    return;
  }
  // Read a block at a time; bytes past the end of the file read as 0 with
  // recfail set, as getle reads them.
  if constexpr (std::endian::native == std::endian::little) {
    const size_t bytes = static_cast<size_t>(size) * n;
    const size_t got = fread_unlocked(buffer, 1, bytes, f);
    if (got < bytes) {
      memset(static_cast<unsigned char*>(buffer) + got, 0, bytes - got);
      recfail = 1;
    }
    return;
  }
  unsigned char* p = static_cast<unsigned char*>(buffer);
  unsigned char block[4096];
  for (int32_t i = 0; i < n;) {
    const int32_t want = std::min<int32_t>(n - i, static_cast<int32_t>(sizeof block) / size);
    const size_t bytes = static_cast<size_t>(want) * size;
    const size_t got = fread_unlocked(block, 1, bytes, f);
    if (got < bytes) {
      memset(block + got, 0, bytes - got);
      recfail = 1;
    }
    for (int32_t j = 0; j < want; j++, i++, p += size) {
      const unsigned char* b = block + static_cast<size_t>(j) * size;
      uint32_t v = 0;
      for (int32_t k = 0; k < size; k++) v |= static_cast<uint32_t>(b[k]) << (8 * k);
      if (size == 1) p[0] = static_cast<unsigned char>(v);
      if (size == 2) {
        uint16_t h = static_cast<uint16_t>(v);
        memcpy(p, &h, 2);
      }
      if (size == 4) memcpy(p, &v, 4);
    }
  }
}

// Writes text then its terminator; chained selects the running key.
static void putencoded(const char* text, FILE* f, int chained) {
  if (strnlen(text, maxstringlen + 1) > static_cast<size_t>(maxstringlen)) {
    fatal("put_string: string too long");
    return;
  }
  uint8_t key = chained ? chainstringkey : xorstringmask;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
    putb(*p ^ key, f);
    if (chained) key = static_cast<uint8_t>(key + *p);
  }
  if (!putb(key, f)) fatal("Can't write to file! Disc full???");
}

// Reads one encoded text into a field of size characters.
static int32_t getencoded(char* buffer, int32_t size, FILE* f, int chained) {
  if (size < 1) {
    recfail = 1;
    return -1;
  }
  uint8_t key = chained ? chainstringkey : xorstringmask;
  for (int32_t count = 0;; count++) {
    if (count == maxstringlen + 1) {
      buffer[size - 1] = 0;
      fatal("get_string: string too long");
      return -1;
    }
    if (count == size) {  // no room for this byte: the text is longer than its field
      buffer[size - 1] = 0;
      recfail = 1;
      return -1;
    }
    int c = fgetc(f);
    if (c == EOF) {
      buffer[count] = 0;
      recfail = 1;
      return -1;
    }
    uint8_t plain = static_cast<uint8_t>(c ^ key);
    buffer[count] = static_cast<char>(plain);
    if (!plain) return count;
    if (chained) key = static_cast<uint8_t>(key + plain);
  }
}

// The xor and chained encodings, written and read.
void put_string(const char* text, FILE* f) { putencoded(text, f, 0); }
void put_chainstring(const char* text, FILE* f) { putencoded(text, f, 1); }
int32_t get_string(char* buffer, int32_t size, FILE* f) { return getencoded(buffer, size, f, 0); }
int32_t get_chainstring(char* buffer, int32_t size, FILE* f) { return getencoded(buffer, size, f, 1); }

// Unsigned 16 and 32-bit values of a byte buffer in either byte order.
int32_t le16(const unsigned char* p) { return p[1] * 256 + p[0]; }
int32_t be16(const unsigned char* p) { return p[0] * 256 + p[1]; }
uint32_t be32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
