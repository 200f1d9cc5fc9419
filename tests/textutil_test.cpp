/*
 * Checks the string helpers at their limits, mostly with tables of cases run through one loop. The
 * copy and append tests fill the destination with '#' first, so that a byte written outside the
 * allowed range shows up. The length passed to those two is the size of the whole destination,
 * terminator included.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/textutil.h"

TEST(Textutil, BoundedCopy) {
  struct Case {
    const char* src;
    int32_t n;
    // Holds zero bytes in the middle, so the length is given separately; a plain string conversion
    // would stop at the first one.
    const char* want;  // bytes 0..7 of the destination, '#' untouched
    int wantlen;
  } cases[] = {
      {"abcdef", 4, "abc\0####", 8},       // three characters kept, dst[3] ends it
      {"ab", 6, "ab\0\0\0\0##", 8},       // zero-filled up to dst[n-1]
      {"abcdef", 1, "\0#######", 8},
      {"abcdef", 0, "########", 8},        // nothing written
      {"abcdef", -5, "########", 8},
      {"abcdefg", 8, "abcdefg\0", 8},
  };
  for (const Case& c : cases) {
    // The ninth byte is a guard that no case may touch.
    char dst[9];
    memset(dst, '#', sizeof dst);
    mystrncpy(dst, c.src, c.n);
    EXPECT_EQ(std::string(dst, 8), std::string(c.want, c.wantlen)) << c.src << " n=" << c.n;
    EXPECT_EQ(dst[8], '#');
  }
}

// Unlike in strncat, n counts the text already there: "abc" plus "def" with n 5 leaves "abcd" and
// the terminator.
TEST(Textutil, BoundedAppend) {
  struct Case {
    const char* dst;
    const char* src;
    int32_t n;
    const char* want;
  } cases[] = {
      {"abc", "def", 10, "abcdef"}, {"abc", "def", 5, "abcd"}, {"abcd", "x", 5, "abcd"},
      {"", "xyz", 3, "xy"},         {"abc", "def", 0, "abc"},  {"abcdef", "", 2, "abcdef"},
      {"abc", "d", 4, "abc"},
  };
  for (const Case& c : cases) {
    char dst[16];
    memset(dst, '#', sizeof dst);
    strcpy(dst, c.dst);
    mystrncat(dst, c.src, c.n);
    EXPECT_STREQ(dst, c.want) << c.dst << "+" << c.src << " n=" << c.n;
    // The first byte that must stay untouched: n, or the byte after the old terminator if that is
    // later. For "abcdef" with n 2 it is 7.
    size_t from = std::max(static_cast<size_t>(c.n > 0 ? c.n : 0), strlen(c.dst) + 1);
    for (size_t i = from; i < sizeof dst; i++) EXPECT_EQ(dst[i], '#') << "written past n at " << i;
  }
  char full[4] = {'a', 'b', 'c', 'd'};  // no terminator inside the buffer
  mystrncat(full, "x", 4);
  // With no terminator within n, the last byte is given up for one.
  EXPECT_EQ(std::string(full, 4), std::string("abc\0", 4));
}

TEST(Textutil, CaseInsensitiveCompare) {
  struct Case {
    const char* a;
    const char* b;
    int32_t n;
    int32_t want;
  } cases[] = {
      {"Hello World", "hELLO wORLD", 500000, 0},
      {"abc", "abc ", 500000, 1},     // trailing blank differs
      {"abc", "abd", 2, 0},           // only the first n count
      {"abc", "abd", 3, 1},
      {"ab", "AB", 0, 0},
      {"", "", 5, 0},
      {"", "a", 5, 1},
      {"\xc5sa", "\xe5sa", 10, 1},    // Latin-1 letters are not folded
      {"[", "{", 5, 1},               // nor are the neighbours of A-Z
      {"@", "`", 5, 1},
      {"Z", "z", 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mystrnicmp(c.a, c.b, c.n), c.want) << c.a << " / " << c.b << " n=" << c.n;
    // The result says only equal or different, not which comes first, so swapping the arguments
    // changes nothing.
    EXPECT_EQ(mystrnicmp(c.b, c.a, c.n), c.want) << "swapped";
  }
  EXPECT_EQ(mystricmp("Fire Drake", "fire drake"), 0);
  EXPECT_EQ(mystricmp("Fire Drake", "fire drake "), 1);
}

TEST(Textutil, Capfirst) {
  EXPECT_EQ(capfirst(nullptr), nullptr);
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {{"hello", "Hello"}, {"Hello", "Hello"}, {"\xe5sa", "\xe5sa"}, {"1abc", "1abc"}, {"", ""}, {"z", "Z"}};
  for (const Case& c : cases) EXPECT_STREQ(capfirst(c.in), c.want);

  std::string longtext(300, 'q');
  char* r = capfirst(longtext.c_str());
  // The result is cut to 249 characters.
  EXPECT_EQ(strlen(r), 249u);
  EXPECT_EQ(r[0], 'Q');
  // Each later call overwrites the earlier result, so a caller that needs it longer must copy it.
  EXPECT_EQ(capfirst("abc"), r);  // one static buffer
  EXPECT_STREQ(capfirst(r), "Abc");
}

TEST(Textutil, Strippercent) {
  char t[] = "100%s %d%%";
  strippercent(t);
  // Each percent sign becomes a blank, so the length stays the same.
  EXPECT_STREQ(t, "100 s  d  ");
  EXPECT_EQ(samefloat(1.25f), 1.25f);
}
