/*
 * Checks the byte formats of the record readers and writers, one group of functions per test.
 * written() runs a writer on a temporary file and hands back its bytes for comparison; holding()
 * goes the other way and turns bytes into a file for a reader. Short or refused reads are noted in
 * the global recfail, which the fixture clears before each test and some tests clear again between
 * cases. Fatal stops arrive as exceptions during a test, so that their messages can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "core/recio.h"
#include "core/runtime.h"
#include "tests/testutil.h"

namespace {

// The bytes that the writer puts into a file.
std::string written(const std::function<void(FILE*)>& w) {
  FILE* f = tmpfile();
  w(f);
  long n = ftell(f);
  rewind(f);
  std::string s(static_cast<size_t>(n), '\0');
  size_t got = fread(s.data(), 1, s.size(), f);
  fclose(f);
  // A short read shortens the result instead of leaving zero bytes at its end that would look
  // written.
  s.resize(got);
  return s;
}

// A file holding the bytes, open for reading.
FILE* holding(const std::string& bytes) {
  FILE* f = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), f);
  // C requires a repositioning between writing and reading one stream, and the reader must start
  // at the first byte. The caller owns the file and must close it.
  rewind(f);
  return f;
}

std::string B(std::initializer_list<int> v) {
  std::string s;
  for (int c : v) s += static_cast<char>(c);
  return s;
}

class Recio : public ::testing::Test {
 protected:
  void SetUp() override {
    setfatalcatch(1);
    clearrecfail();
  }
  void TearDown() override { setfatalcatch(0); }
};

}  // namespace

// Integers go out low byte first, negative ones in two's complement: -2 as an int becomes fe ff ff
// ff. Each writer returns the number of bytes it wrote.
TEST_F(Recio, IntegerWrites) {
  struct Case {
    std::function<int32_t(FILE*)> put;
    std::string bytes;
  } cases[] = {
      {[](FILE* f) { return fputint(1, f); }, B({1, 0, 0, 0})},
      {[](FILE* f) { return fputint(-2, f); }, B({0xfe, 0xff, 0xff, 0xff})},
      {[](FILE* f) { return fputint(0x12345678, f); }, B({0x78, 0x56, 0x34, 0x12})},
      {[](FILE* f) { return fputshort(0x1234, f); }, B({0x34, 0x12})},
      {[](FILE* f) { return fputshort(-1, f); }, B({0xff, 0xff})},
      {[](FILE* f) { return fputbyte(200, f); }, B({0xc8})},
      {[](FILE* f) { return fputbyte(-1, f); }, B({0xff})},
  };
  for (const Case& c : cases) {
    int32_t n = 0;
    EXPECT_EQ(written([&](FILE* f) { n = c.put(f); }), c.bytes);
    EXPECT_EQ(n, static_cast<int32_t>(c.bytes.size()));
  }
}

// Shorts come back unsigned and bytes signed: ff ff reads as 65535, but a single ff as -1. A read
// that runs out of bytes still returns what it got: 01 02 read as an int gives 0x0201, and recfail
// is 1 although two bytes were missing.
TEST_F(Recio, IntegerReads) {
  struct Case {
    std::string bytes;
    int32_t (*get)(FILE*);
    int32_t want;
    int32_t fails;
  } cases[] = {
      {B({0xff, 0xff}), fgetshort, 65535, 0},
      {B({0x34, 0x12}), fgetshort, 0x1234, 0},
      {B({0xff}), fgetbyte, -1, 0},
      {B({0x7f}), fgetbyte, 127, 0},
      {B({0x80}), fgetbyte, -128, 0},
      {B({0xfe, 0xff, 0xff, 0xff}), fgetint, -2, 0},
      {B({0x78, 0x56, 0x34, 0x12}), fgetint, 0x12345678, 0},
      {B({0x01, 0x02}), fgetint, 0x0201, 1},  // missing bytes read as 0
      {B({0x05}), fgetshort, 5, 1},
      {"", fgetbyte, 0, 1},
  };
  for (const Case& c : cases) {
    clearrecfail();
    FILE* f = holding(c.bytes);
    EXPECT_EQ(c.get(f), c.want);
    EXPECT_EQ(recfail, c.fails);
    fclose(f);
  }
}

// A float takes six bytes: the fraction in steps of 1/65536 as two bytes, then the whole part as
// four. 2.25 gives 0.25 * 65536 = 0x4000, stored as 00 40, then 02 00 00 00. For -1.5 the whole
// part is -1 and the fraction's 0x8000 reads back as +0.5, so the result is -0.5.
TEST_F(Recio, Floats) {
  struct Case {
    double x;
    std::string bytes;
    double back;
  } cases[] = {
      {1.0, B({0, 0, 1, 0, 0, 0}), 1.0},
      {0.5, B({0, 0x80, 0, 0, 0, 0}), 0.5},
      {2.25, B({0, 0x40, 2, 0, 0, 0}), 2.25},
      {0.0, B({0, 0, 0, 0, 0, 0}), 0.0},
      {-1.5, B({0, 0x80, 0xff, 0xff, 0xff, 0xff}), -0.5},  // parts truncated apart
  };
  for (const Case& c : cases) {
    std::string got = written([&](FILE* f) { fputfloat(c.x, f); });
    EXPECT_EQ(got, c.bytes) << c.x;
    FILE* f = holding(got);
    EXPECT_EQ(fgetfloat(f), c.back) << c.x;
    fclose(f);
  }
  for (double x : {0.1, 3.14159, 1234.5678, 32767.99}) {
    FILE* f = holding(written([&](FILE* w) { fputfloat(x, w); }));
    EXPECT_NEAR(fgetfloat(f), x, 1.0 / 65536) << x;
    fclose(f);
  }
  for (double x : {1e300, -1e300, std::nan(""), 40000.5})  // out of range: written, never undefined
    EXPECT_EQ(written([&](FILE* f) { fputfloat(x, f); }).size(), 6u);
}

// putmany takes the element size, then the count, and returns bytes, here 4 * 3 = 12; the elements
// are stored low byte first.
TEST_F(Recio, Runs) {
  int32_t ints[3] = {1, -1, 0x01020304};
  int16_t shorts[2] = {0x0102, -2};
  unsigned char bytes[2] = {9, 250};
  int32_t n = 0;
  EXPECT_EQ(written([&](FILE* f) { n = putmany(ints, 4, 3, f); }),
            B({1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 4, 3, 2, 1}));
  EXPECT_EQ(n, 12);
  EXPECT_EQ(written([&](FILE* f) { putmany(shorts, 2, 2, f); }), B({2, 1, 0xfe, 0xff}));
  EXPECT_EQ(written([&](FILE* f) { putmany(bytes, 1, 2, f); }), B({9, 250}));
  EXPECT_EQ(written([&](FILE* f) { n = putmany(ints, 4, 0, f); }), "");
  EXPECT_EQ(n, 0);

  int32_t back[3] = {};
  FILE* f = holding(written([&](FILE* w) { putmany(ints, 4, 3, w); }));
  getmany(back, 4, 3, f);
  fclose(f);
  EXPECT_EQ(memcmp(back, ints, sizeof ints), 0);
  EXPECT_EQ(recfail, 0);
  // Filled with 7 so that an element left untouched would show. Five bytes make two shorts and
  // half of a third, whose missing high byte reads as 0.
  int16_t sback[3] = {7, 7, 7};
  f = holding(B({2, 1, 0xfe, 0xff, 5}));
  getmany(sback, 2, 3, f);  // the last element runs off the end
  fclose(f);
  EXPECT_EQ(sback[0], 0x0102);
  EXPECT_EQ(sback[1], -2);
  EXPECT_EQ(sback[2], 5);
  EXPECT_EQ(recfail, 1);

  EXPECT_EQ(fatalof([&] { written([&](FILE* w) { putmany(ints, 3, 1, w); }); }), "putmany: bad size");
  f = holding(B({1, 2, 3}));
  EXPECT_EQ(fatalof([&] { getmany(back, 8, 1, f); }), "getmany: bad size");
  fclose(f);
}

// Both encodings end with an encoded zero. put_string xors each byte with one mask, so the end is
// the mask itself. put_chainstring adds each plain letter to its key modulo 256, so the end is the
// final key: k + 'a' + 'a' after two letters.
TEST_F(Recio, StringEncodings) {
  const uint8_t m = xorstringmask, k = chainstringkey;
  EXPECT_EQ(written([](FILE* f) { put_string("", f); }), B({m}));
  EXPECT_EQ(written([](FILE* f) { put_chainstring("", f); }), B({k}));
  std::string x = written([](FILE* f) { put_string("aa", f); });
  EXPECT_EQ(x, B({'a' ^ m, 'a' ^ m, m}));
  std::string c = written([](FILE* f) { put_chainstring("aa", f); });
  EXPECT_EQ(c, B({'a' ^ k, 'a' ^ ((k + 'a') & 255), (k + 'a' + 'a') & 255}));
  EXPECT_NE(c[0], c[1]);

  for (const char* t : {"", "a", "aa", "Sir Gallant of the \xe5 Marsh", "%s%n\x7f\x80\xff"}) {
    char buf[64];
    FILE* f = holding(written([&](FILE* w) { put_string(t, w); }));
    EXPECT_EQ(get_string(buf, f), static_cast<int32_t>(strlen(t)));
    EXPECT_STREQ(buf, t);
    fclose(f);
    f = holding(written([&](FILE* w) { put_chainstring(t, w); }));
    EXPECT_EQ(get_chainstring(buf, f), static_cast<int32_t>(strlen(t)));
    EXPECT_STREQ(buf, t);
    fclose(f);
  }
  EXPECT_EQ(recfail, 0);

  // Two texts in a row, and a read that finds the file's end first.
  FILE* f = holding(written([](FILE* w) {
    put_chainstring("first", w);
    put_string("second", w);
  }));
  char buf[16];
  EXPECT_EQ(get_chainstring(buf, f), 5);
  EXPECT_EQ(get_string(buf, f), 6);
  EXPECT_STREQ(buf, "second");
  EXPECT_EQ(recfail, 0);
  EXPECT_EQ(get_string(buf, f), -1);
  EXPECT_EQ(recfail, 1);
  fclose(f);
}

TEST_F(Recio, StringLengthLimits) {
  std::string t10000(10000, 'w'), t10001(10001, 'w');
  static char big[20000];
  for (int chained = 0; chained < 2; chained++) {
    auto put = chained ? put_chainstring : put_string;
    using reader = int32_t (*)(char*, int32_t, FILE*);
    // The reader names are overloaded, so the cast is needed to pick the form that takes the field
    // size.
    reader get = chained ? static_cast<reader>(get_chainstring) : static_cast<reader>(get_string);
    SCOPED_TRACE(chained);
    std::string enc = written([&](FILE* w) { put(t10000.c_str(), w); });
    EXPECT_EQ(enc.size(), 10001u);
    FILE* f = holding(enc);
    EXPECT_EQ(get(big, 10001, f), 10000);
    EXPECT_EQ(std::string(big), t10000);
    fclose(f);

    EXPECT_EQ(fatalof([&] { written([&](FILE* w) { put(t10001.c_str(), w); }); }), "put_string: string too long");
    // The stop is caught inside the writer so that written() still runs to its end and can return
    // what reached the file.
    EXPECT_EQ(written([&](FILE* w) {
                try {
                  put(t10001.c_str(), w);
                } catch (const fatal_stop&) {
                }
              }),
              "");  // nothing of the refused text reached the file

    // Encoded by hand: n letters, then the terminator when ended is set.
    auto encoded = [&](int n, bool ended) {
      std::string e;
      uint8_t key = chained ? chainstringkey : xorstringmask;
      for (int i = 0; i < n; i++) {
        e += static_cast<char>('w' ^ key);
        if (chained) key = static_cast<uint8_t>(key + 'w');
      }
      if (ended) e += static_cast<char>(key);
      return e;
    };
    // Ties the hand-made encoding to the real writer before the cases below rely on it.
    EXPECT_EQ(encoded(10000, true), enc);

    // In a field larger than the limit the limit alone decides: 10000
    // letters and the end are read, 10001 letters stop the program whether
    // the end follows, the file ends or more letters follow.
    clearrecfail();
    f = holding(encoded(10000, true));
    EXPECT_EQ(get(big, sizeof big, f), 10000);
    EXPECT_EQ(recfail, 0);
    fclose(f);
    for (auto [n, ended] : {std::pair{10001, true}, {10001, false}, {10002, true}, {10005, false}}) {
      SCOPED_TRACE(n);
      f = holding(encoded(n, ended));
      EXPECT_EQ(fatalof([&] { get(big, sizeof big, f); }), "get_string: string too long");
      fclose(f);
    }
    // 9999 letters then the file's end: refused, not stopped.
    clearrecfail();
    f = holding(encoded(9999, false));
    EXPECT_EQ(get(big, sizeof big, f), -1);
    EXPECT_EQ(recfail, 1);
    fclose(f);

    // A field of exactly 10001 holds the longest text; one of 10000 does not.
    clearrecfail();
    f = holding(enc);
    EXPECT_EQ(get(big, 10000, f), -1);
    EXPECT_EQ(recfail, 1);
    // The field keeps the 9999 letters that fit and a closing zero, even though the read is
    // refused.
    EXPECT_EQ(strlen(big), 9999u);
    fclose(f);
  }
}

// The readers learn the size of name from its array type, 5 here, so four letters and the zero
// fit. Longer texts return -1, leave the first four letters and set recfail; canary lies directly
// behind name and shows a write past its end.
TEST_F(Recio, StringLongerThanItsField) {
  struct Record {
    char name[5];
    char canary[4];
  };
  struct Case {
    const char* text;
    int32_t want;
    const char* stored;
  } cases[] = {{"abcd", 4, "abcd"}, {"abcde", -1, "abcd"}, {"abcdefghijkl", -1, "abcd"}};
  for (int chained = 0; chained < 2; chained++)
    for (const Case& c : cases) {
      clearrecfail();
      Record r;
      memcpy(r.canary, "CCCC", 4);
      FILE* f = holding(written([&](FILE* w) { chained ? put_chainstring(c.text, w) : put_string(c.text, w); }));
      EXPECT_EQ(chained ? get_chainstring(r.name, f) : get_string(r.name, f), c.want) << c.text;
      EXPECT_STREQ(r.name, c.stored);
      EXPECT_EQ(std::string(r.canary, 4), "CCCC");
      EXPECT_EQ(recfail, c.want < 0 ? 1 : 0);
      fclose(f);
    }
}

// Bytes of 0x80 and above must not be sign-extended: be32 of ff fe fd fc is the unsigned
// 0xfffefdfc, and le16 of ff fe is 0xfeff, a positive number.
TEST_F(Recio, MemoryByteOrder) {
  const unsigned char p[4] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(le16(p), 0x3412);
  EXPECT_EQ(be16(p), 0x1234);
  EXPECT_EQ(be32(p), 0x12345678u);
  const unsigned char q[4] = {0xff, 0xfe, 0xfd, 0xfc};
  EXPECT_EQ(be32(q), 0xfffefdfcu);
  EXPECT_EQ(le16(q), 0xfeff);
}
