// Bounded string copy and append, case-insensitive comparison.
#include "core/textutil.h"

#include <cstring>

static char capbuf[250];

// At most n-1 characters, always zero-ended; n < 1 does nothing.
void mystrncpy(char* dst, const char* src, int32_t n) {
  if (n < 1) return;
  strncpy(dst, src, static_cast<size_t>(n - 1));
  dst[n - 1] = 0;
}

// Appends src inside a buffer of n characters, zero-ended.
void mystrncat(char* dst, const char* src, int32_t n) {
  if (n < 1 || !src[0]) return;
  size_t cap = static_cast<size_t>(n);
  size_t len = strnlen(dst, cap);
  if (len >= cap) len = cap - 1;  // no zero inside the buffer: end it at its last byte
  while (len < cap - 1 && *src) dst[len++] = *src++;
  dst[len] = 0;
}

// A-Z to a-z, every other byte as it is.
static int foldaz(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// 0 when the first n characters match with A-Z folded, else 1.
int32_t mystrnicmp(const char* a, const char* b, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    int ca = foldaz(static_cast<unsigned char>(a[i]));
    int cb = foldaz(static_cast<unsigned char>(b[i]));
    if (ca != cb) return 1;
    if (ca == 0) return 0;
  }
  return 0;
}

// mystrnicmp over the whole texts.
int32_t mystricmp(const char* a, const char* b) { return mystrnicmp(a, b, 500000); }

// The text with its first letter in capitals, in one static buffer.
char* capfirst(const char* text) {
  if (!text) return nullptr;
  if (text != capbuf) mystrncpy(capbuf, text, sizeof capbuf);
  if (capbuf[0] >= 'a' && capbuf[0] <= 'z') capbuf[0] = static_cast<char>(capbuf[0] - 'a' + 'A');
  return capbuf;
}

// Every '%' in the text replaced by a blank.
void strippercent(char* text) {
  for (; *text; text++)
    if (*text == '%') *text = ' ';
}

float samefloat(float f) { return f; }
