// Files, whole-file loads and directory listings.
//
// Functions marked (f) take a printf-style path, formatted into a bounded
// buffer of 2500 characters; a path that does not fit counts as missing.
#pragma once

#include <cstdint>

// Bytes read by the last whole-file load (myloadmalloc, vyrloadmalloc).
extern int32_t loadedsize;

// (f) 1 if the path is a file that can be opened for reading, else 0.
int32_t fileexists(const char* format, ...) __attribute__((format(printf, 1, 2)));
// (f) 1 if the path can be listed as a directory, else 0.
int32_t direxists(const char* format, ...) __attribute__((format(printf, 1, 2)));
// (f) The file's size in bytes; 0 when it does not exist.
int32_t filesize(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads at most n bytes into buffer; returns the count read.
// Fatal "error opening %s" when the file cannot be opened.
int32_t loadfile(const char* path, void* buffer, int32_t n);

// Writes n bytes to the file (created or replaced whole). Fatal when the
// file cannot be opened or fewer than n bytes were written.
void savefile(const char* path, const void* buffer, int32_t n);
// savefile() of the text without its terminating zero.
void savetext(const char* path, const char* text);
// Reads a one-line text file into buffer (1000 characters), trailing CR and
// LF removed.
void loadtext(const char* path, char* buffer);

// Copies a file; returns bytes copied, -1 source not opened, -2 target not
// created, -3 a piece not written whole (the target is then removed).
int32_t copyfile(const char* source, const char* target);

// 0 if the directory exists, 1 if it (and any missing parents) was created,
// -1 on failure.
int32_t createdir(const char* path);

// Directory listings: up to 10 open at once. A handle is 10..19; 0 is
// failure. Entry "." is never listed; ".." is.
int32_t myopendir(const char* path);
int32_t myrewinddir(int32_t handle);  // does nothing, returns 1
// Next entry name (one static buffer, overwritten by the next call), or
// null at the end or for a bad handle.
char* myreaddir(int32_t handle);
int32_t myclosedir(int32_t handle);   // 0, or -1 for a handle outside 10..19

// Whole-file loads into a guarded block (free with myfree); loadedsize is
// set to the bytes read. myloadmalloc: fatal "myloadmalloc: can't open %s"
// for a missing or empty file. vyrloadmalloc (f): fatal "vyrloadmalloc:
// load failed" unless the whole file was read.
void* myloadmalloc(const char* path);
void* myloadmallocf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void* vyrloadmalloc(const char* format, ...) __attribute__((format(printf, 1, 2)));
