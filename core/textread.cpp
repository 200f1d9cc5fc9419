// Text readers of the keyword files.
#include "core/textread.h"

#include <cstdio>
#include <cstring>

static int isblank_(char c) { return c == ' ' || c == '\t'; }
static int islineend(char c) { return c == '\n' || c == '\r' || c == 0; }

// The rest of the line after a keyword, trimmed; returns its length.
int32_t restofline(const char* src, char* dst) {
  while (isblank_(*src)) src++;
  int32_t n = 0;
  while (!islineend(src[n]) && n < restoflinesize - 1) {
    dst[n] = src[n];
    n++;
  }
  while (n > 0 && isblank_(dst[n - 1])) n--;
  dst[n] = 0;
  return n;
}

// The first quoted text from src on, across lines, trimmed at its end.
int32_t trimquoted(const char* src, char* dst, int32_t max) {
  if (max < 1) return 0;
  dst[0] = 0;
  const char* q = strchr(src, '"');
  if (!q) return 0;
  q++;
  int32_t n = 0;
  while (q[n] && q[n] != '"' && n < max - 1) {
    dst[n] = q[n];
    n++;
  }
  while (n > 0 && (isblank_(dst[n - 1]) || dst[n - 1] == '\n' || dst[n - 1] == '\r')) n--;
  dst[n] = 0;
  return n;
}

// The quoted text that opens on this line, untrimmed.
int32_t getquoted(const char* src, char* dst, int32_t max) {
  if (max < 1) return 0;
  dst[0] = 0;
  while (!islineend(*src) && *src != '"') src++;
  if (*src != '"') return 0;
  src++;
  int32_t n = 0;
  while (src[n] && src[n] != '"' && n < max - 1) {
    dst[n] = src[n];
    n++;
  }
  dst[n] = 0;
  return n;
}

int32_t getquotedstr(const char* src, char* dst) { return getquoted(src, dst, quotedstrsize); }

// Prefix test of one keyword within the text left.
int32_t iskeyword(const char* at, int32_t left, const char* keyword) {
  int32_t k = static_cast<int32_t>(strlen(keyword));
  return k <= left && memcmp(at, keyword, static_cast<size_t>(k)) == 0;
}

// The first keyword of the list that matches, in list order; -1 none.
int32_t matchkeyword(const char* at, int32_t left, const char* const* keywords, int32_t n) {
  for (int32_t i = 0; i < n; i++)
    if (iskeyword(at, left, keywords[i])) return i;
  return -1;
}

// Integers of the rest of the line, scanned one after another.
int32_t lineints(const char* src, int32_t* v, int32_t n) {
  char line[restoflinesize];
  restofline(src, line);
  const char* p = line;
  int32_t got = 0;
  while (got < n) {
    int value, used = 0;
    if (sscanf(p, "%d%n", &value, &used) != 1) break;
    v[got++] = value;
    p += used;
  }
  return got;
}
