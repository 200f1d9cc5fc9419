// Little-endian record I/O on open files, the 6-byte float, and the two
// string encodings of the game files.
//
// Readers never fail loudly on a short file: a missing byte reads as 0 and
// sets recfail, so list readers can refuse a damaged file instead of looping
// on zeros. String readers are bounded by their destination field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The two encodings' fixed keys, shared by every file of every installation.
constexpr uint8_t xorstringmask = 0xa7;      // xorstring: every byte XOR this
constexpr uint8_t chainstringkey = 0x3d;     // chainstring: start of the key
constexpr int32_t maxstringlen = 10000;      // characters before the zero

// Set to 1 by any reader that ran out of bytes or refused a string; only
// clearrecfail() resets it.
extern int32_t recfail;
void clearrecfail();

// Write 4, 2 or 1 bytes little-endian; return the bytes written.
int32_t fputint(int32_t v, FILE* f);
int32_t fputshort(int32_t v, FILE* f);
int32_t fputbyte(int32_t v, FILE* f);

int32_t fgetint(FILE* f);    // 4 bytes little-endian
int32_t fgetshort(FILE* f);  // 2 bytes little-endian, 0..65535
int32_t fgetbyte(FILE* f);   // 1 byte, -128..127

// 6 bytes: u16 low bits of trunc(x * 65536), then i32 trunc(x).
void fputfloat(double x, FILE* f);
double fgetfloat(FILE* f);

// n elements of size 1, 2 or 4, each little-endian. putmany returns the
// bytes written. Fatal "putmany: bad size" / "getmany: bad size".
int32_t putmany(const void* buffer, int32_t size, int32_t n, FILE* f);
void getmany(void* buffer, int32_t size, int32_t n, FILE* f);

// xorstring: names. chainstring: passwords and message texts.
// Writers: fatal "put_string: string too long" past 10000 characters,
// "Can't write to file! Disc full???" when the terminator cannot be written.
void put_string(const char* text, FILE* f);
void put_chainstring(const char* text, FILE* f);

// Readers into a field of size characters (terminator included). Return
// the text's length, or -1 when the file ends first or the text does not fit
// the field (recfail set; the field holds a zero-ended prefix). A text of
// more than 10000 characters in a larger field is fatal
// "get_string: string too long".
int32_t get_string(char* buffer, int32_t size, FILE* f);
int32_t get_chainstring(char* buffer, int32_t size, FILE* f);

// The same, bounded by the array's own size.
template <size_t N>
int32_t get_string(char (&field)[N], FILE* f) {
  return get_string(field, static_cast<int32_t>(N), f);
}
template <size_t N>
int32_t get_chainstring(char (&field)[N], FILE* f) {
  return get_chainstring(field, static_cast<int32_t>(N), f);
}

// Byte order of data already in memory.
int32_t le16(const unsigned char* p);   // p[1] * 256 + p[0]
int32_t be16(const unsigned char* p);   // p[0] * 256 + p[1]
uint32_t be32(const unsigned char* p);  // big-endian 32-bit value
