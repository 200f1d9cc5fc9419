// The field readers and writers the record images share (serial.cpp and
// serialforces.cpp only).
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "core/recio.h"
#include "core/serial.h"

namespace serialfields {

// The end of the current record: 1, or 0 with a reason when the file ran out.
inline int done(const char* what) {
  if (recfail) {
    char r[120];
    snprintf(r, sizeof r, "%s: file ends inside the record", what);
    return refuse(r);
  }
  return readfail[0] ? 0 : 1;
}

// 1 when lo <= v <= hi, else a refusal naming the field.
inline int inrange(int32_t v, int32_t lo, int32_t hi, const char* what) {
  if (v >= lo && v <= hi) return 1;
  char r[120];
  snprintf(r, sizeof r, "%s %d out of range", what, (int)v);
  return refuse(r);
}

// Field readers and writers of one width.
inline int16_t g16(FILE* f) { return (int16_t)fgetshort(f); }
inline uint8_t g8(FILE* f) { return (uint8_t)fgetbyte(f); }
inline int8_t gs8(FILE* f) { return (int8_t)fgetbyte(f); }
inline uint32_t g32(FILE* f) { return (uint32_t)fgetint(f); }

inline void p32s(const uint32_t* v, int n, FILE* f) { putmany(v, 4, n, f); }
inline void p16s(const int16_t* v, int n, FILE* f) { putmany(v, 2, n, f); }
inline void g16s(int16_t* v, int n, FILE* f) { getmany(v, 2, n, f); }
inline void p8s(const void* v, int n, FILE* f) { putmany(v, 1, n, f); }
inline void g8s(void* v, int n, FILE* f) { getmany(v, 1, n, f); }

// Reads the fields in turn, as the writers put them.
inline void g32to(FILE* f, std::initializer_list<uint32_t*> fields) {
  for (uint32_t* p : fields) *p = g32(f);
}
inline void g16to(FILE* f, std::initializer_list<int16_t*> fields) {
  for (int16_t* p : fields) *p = g16(f);
}
inline void gs8to(FILE* f, std::initializer_list<int8_t*> fields) {
  for (int8_t* p : fields) *p = gs8(f);
}
inline void g8to(FILE* f, std::initializer_list<uint8_t*> fields) {
  for (uint8_t* p : fields) *p = g8(f);
}

// 1 when every one of the n values is in lo..hi, else the first refusal.
inline int allin(const int16_t* v, int n, int32_t lo, int32_t hi, const char* what) {
  for (int i = 0; i < n; i++)
    if (!inrange(v[i], lo, hi, what)) return 0;
  return 1;
}

// A bounded string read: 0 with a reason when it does not fit or the file ends.
inline int getstr(char* buf, int size, FILE* f, int chain, const char* what) {
  int32_t n = chain ? get_chainstring(buf, size, f) : get_string(buf, size, f);
  if (n < 0) {
    char r[120];
    snprintf(r, sizeof r, "%s: damaged or too long text", what);
    return refuse(r);
  }
  return 1;
}

}  // namespace serialfields
