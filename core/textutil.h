// Bounded string copy and append, case-insensitive comparison, and small
// text helpers.
#pragma once

#include <cstdint>

// Copies at most n-1 characters, zero-fills the rest of dst up to dst[n-1]
// and always zero-ends at dst[n-1] at the latest. n < 1 does nothing.
void mystrncpy(char* dst, const char* src, int32_t n);

// Appends src to the text in dst, a buffer of n characters in all; never
// writes past dst[n-1] and leaves dst zero-ended. An empty src or n < 1
// changes nothing.
void mystrncat(char* dst, const char* src, int32_t n);

// 0 when the first n characters match apart from the case of A-Z (or both
// texts end together before n), else 1. Not an ordering.
int32_t mystrnicmp(const char* a, const char* b, int32_t n);
int32_t mystricmp(const char* a, const char* b);

// Copy of at most 249 characters with a first a-z raised to A-Z, in one
// static buffer overwritten by every call; null for a null text.
char* capfirst(const char* text);

// Replaces every '%' by a space.
void strippercent(char* text);

// Returns f unchanged.
float samefloat(float f);
