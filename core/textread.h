// Text readers of the keyword files (maps and mods) and the keyword test.
//
// A keyword is '#' and letters anywhere in a text; each reader takes the
// position just after a keyword. Every source text is zero-ended: the
// readers never look past the zero, so a file's loader ends it with one.
#pragma once

#include <cstdint>

constexpr int32_t restoflinesize = 2500;  // restofline's destination: 2499 characters and the end
constexpr int32_t quotedstrsize = 496;    // getquotedstr's destination: 495 characters and the end

// The rest of the line: blanks and tabs skipped, copied up to the next LF,
// CR or the end (at most 2499 characters), trailing blanks and tabs removed.
// dst holds restoflinesize characters. Returns the length ("" and 0 for an
// empty rest).
int32_t restofline(const char* src, char* dst);

// The text between the first double quote from src on (line ends may be
// passed) and the next one, or the end of the text when none closes it; at
// most max-1 characters, trailing blanks, tabs, LF and CR removed. Returns
// the length; "" and 0 when no quote comes before the end.
int32_t trimquoted(const char* src, char* dst, int32_t max);

// The text after the first double quote before the end of the line, up to
// the next double quote or the end of the text, at most max-1 characters,
// untrimmed. Returns the length; "" and 0 when the line has no quote.
int32_t getquoted(const char* src, char* dst, int32_t max);
// getquoted into a destination of quotedstrsize characters.
int32_t getquotedstr(const char* src, char* dst);

// 1 when the text at (left characters remain) begins with the keyword's
// letters, compared case-sensitively over the keyword's own length.
int32_t iskeyword(const char* at, int32_t left, const char* keyword);
// The index of the first of n keywords (in their test order) that the text
// at begins with, or -1.
int32_t matchkeyword(const char* at, int32_t left, const char* const* keywords, int32_t n);

// Reads up to n integers ("%d" scans in turn) from the rest of the line
// after a keyword into v. Returns how many were read.
int32_t lineints(const char* src, int32_t* v, int32_t n);
