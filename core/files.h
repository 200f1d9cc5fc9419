// Files, whole-file loads and directory listings.
//
// Functions marked (f) take a printf-style path, formatted into a bounded
// buffer of maxpath characters. A path that does not fit is refused, never
// cut: the queries answer 0 (and log a warning), the loads stop.
//
// Every file from outside is opened through openforreading, every file
// written for keeps through openforkeeps/commitkeeps.
#pragma once

#include <cstdint>
#include <cstdio>

// The longest path the file functions take, its end included.
constexpr int maxpath = 2500;

// "path too long: " and the start of the path (one static buffer).
const char* toolongtext(const char* path);

// "<what> PATH: REASON" (one static buffer), or toolongtext(PATH) for a
// path over the limit. For the messages of failed opens and writes.
const char* pathfailtext(const char* what, const char* path, const char* reason);

// Opens a file from outside for reading. Links are followed, but anything
// other than a regular file (a pipe, a device, a directory) is refused
// before a byte is read, so no reader ever blocks on one. The open file, or
// null with openreason and openfail set.
FILE* openforreading(const char* path);
// Why the last openforreading refused: the reason alone ("not a regular
// file" or the system's text) and the whole message ("not a regular file:
// PATH" or "PATH: REASON"); empty after a success.
extern const char* openreason;
extern char openfail[maxpath + 200];

// Starts writing a file for keeps: a new temporary name beside it, unique
// to this process, created exclusively and never through a link. The open
// file (read and write), or null with errno set.
FILE* openforkeeps(const char* path);
// Finishes it: flushed, synced and renamed over its target. 1, or 0 with
// errno set; on failure the temporary is removed and the target untouched.
int commitkeeps(FILE* f);
// Flushes and syncs it ahead of the commit, which then only renames (when
// nothing was written since). 1, or 0 with errno set.
int synckeeps(FILE* f);
// Flushes it ahead of the commit without the sync, for a scratch file that
// nothing needs after a crash; the commit then only renames. 1, or 0 with
// errno set.
int flushkeeps(FILE* f);
// Drops it: the temporary removed, the target untouched.
void abandonkeeps(FILE* f);
// Drops every file still being written (the clean-up of every way out).
void abandonallkeeps();
// The target of a file being written, null when f is not one.
const char* keepstarget(FILE* f);
// 1 while this process is writing a file for keeps to path.
int writingkeeps(const char* path);

// Bytes read by the last whole-file load (myloadmalloc, vyrloadmalloc).
extern int32_t loadedsize;

// (f) 1 if the path is a file that can be opened for reading, else 0.
int32_t fileexists(const char* format, ...) __attribute__((format(printf, 1, 2)));
// (f) 1 if the path can be listed as a directory, else 0.
int32_t direxists(const char* format, ...) __attribute__((format(printf, 1, 2)));
// (f) The file's size in bytes; 0 when it does not exist.
int32_t filesize(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads at most n bytes into buffer; returns the count read.
// Fatal "error opening PATH: REASON" when the file cannot be opened.
int32_t loadfile(const char* path, void* buffer, int32_t n);

// Writes n bytes to the file for keeps (created or replaced whole). Fatal
// "savefile: error opening PATH: REASON" or "savefile: error writing to
// PATH: REASON"; the old file is then untouched.
void savefile(const char* path, const void* buffer, int32_t n);
// savefile() of the text without its terminating zero.
void savetext(const char* path, const char* text);
// Reads a one-line text file into buffer (1000 characters), trailing CR and
// LF removed.
void loadtext(const char* path, char* buffer);

// Copies a file (the target written for keeps); returns bytes copied, -1
// source not opened, -2 target not created, -3 a piece not written whole
// (the target is then untouched).
int32_t copyfile(const char* source, const char* target);

// 0 if the directory exists, 1 if it (and any missing parents) was created,
// -1 on failure (a path over the limit included).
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
// set to the bytes read. myloadmalloc: fatal "myloadmalloc: can't open
// PATH: REASON" for a missing, empty or irregular file. vyrloadmalloc (f):
// fatal "error opening PATH: REASON" when it does not open, "vyrloadmalloc:
// load failed: PATH: REASON" unless the whole file was read.
void* myloadmalloc(const char* path);
void* myloadmallocf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void* vyrloadmalloc(const char* format, ...) __attribute__((format(printf, 1, 2)));
