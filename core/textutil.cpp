// Bounded string copy and append, case-insensitive comparison.
#include "core/textutil.h"

#include <cstring>

static char capbuf[250];

void mystrncpy(char* dst, const char* src, int32_t n) {
  if (n < 1) return;
  strncpy(dst, src, static_cast<size_t>(n - 1));
  dst[n - 1] = 0;
}

void mystrncat(char* dst, const char* src, int32_t n) {
  if (n < 1 || !src[0]) return;
  size_t cap = static_cast<size_t>(n);
  size_t len = strnlen(dst, cap);
  if (len >= cap) len = cap - 1;  // no zero inside the buffer: end it at its last byte
  while (len < cap - 1 && *src) dst[len++] = *src++;
  dst[len] = 0;
}

static int foldaz(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

int32_t mystrnicmp(const char* a, const char* b, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    int ca = foldaz(static_cast<unsigned char>(a[i]));
    int cb = foldaz(static_cast<unsigned char>(b[i]));
    if (ca != cb) return 1;
    if (ca == 0) return 0;
  }
  return 0;
}

int32_t mystricmp(const char* a, const char* b) { return mystrnicmp(a, b, 500000); }

char* capfirst(const char* text) {
  if (!text) return nullptr;
  if (text != capbuf) mystrncpy(capbuf, text, sizeof capbuf);
  if (capbuf[0] >= 'a' && capbuf[0] <= 'z') capbuf[0] = static_cast<char>(capbuf[0] - 'a' + 'A');
  return capbuf;
}

void strippercent(char* text) {
  for (; *text; text++)
    if (*text == '%') *text = ' ';
}

float samefloat(float f) { return f; }
