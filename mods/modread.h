// The mod readers' shared toolkit: one loaded mod text, the problems found
// in it, keyword tables and the argument readers.
//
// A reader never stops the program on a mod's content: what the mod
// language calls fatal is recorded as an error of the command's line and
// the reader goes on as if the command were not there; the caller then
// refuses the whole application.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The largest mod file read (bytes).
constexpr int32_t maxmodfile = 16 * 1024 * 1024;
// The longest text a mod gives to a "%s/%s" path or a description.
constexpr int32_t modargsize = 2500;

// One mod file in memory, zero-ended, with its line bookkeeping.
struct modtext {
  const char* name = "";  // the file name as enabled
  const char* text = "";
  int32_t len = 0;
  int file = 0;           // its place in the list being applied
  int32_t linepos = 0;    // the line count is known up to here
  int32_t line = 1;
  std::vector<uint8_t>* marks = nullptr;  // check mode: per byte, mark_* bits
  bool owned = false;     // text is a block of loadmodtext's
};

// Per-byte marks of the check mode: a '#' some reader took, and a byte
// inside a quoted text some reader read.
constexpr uint8_t mark_known = 1, mark_quoted = 2;

// One problem found: an error refuses the application, a warning is
// reported by the check alone.
struct modproblem {
  int file;
  int32_t line;
  int error;
  std::string text;
};

// The problems of the application running now; warnings are kept only in
// check mode.
extern std::vector<modproblem> modproblems;
extern int modcheckmode;
// 1 once an error was recorded in this application.
int moderrors();
// Forgets the problems and the error count.
void clearmodproblems();

// The line of byte pos (1 from the start), counted forward from the last
// answer; a position before it counts again from the start.
int32_t lineof(modtext& t, int32_t pos);
// An error or warning at the line of byte pos (-1: line 0, the whole file).
void moderror(modtext& t, int32_t pos, const char* format, ...) __attribute__((format(printf, 3, 4)));
void modwarn(modtext& t, int32_t pos, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Loads "%s/%s" (the mods directory, name) into t: 1, or 0 with the reason
// in why (missing, empty, over maxmodfile, holding a NUL byte). The text is
// freed with freemodtext.
int loadmodtext(const char* name, int file, modtext* t, char* why, int whysize);
void freemodtext(modtext* t);

// A keyword: the letters compared (its prefix over the chars given) and the
// reader's code for it.
struct modword {
  const char* word;
  int code;
};
// The code of the first word of the table that the text at begins with, or
// -1; *chars gets the compared length.
int matchword(const char* at, int32_t left, const modword* words, int n, int32_t* chars);

// The next '#' at or after pos, or -1.
int32_t nexthash(const modtext& t, int32_t pos);
// Marks the '#' at pos as known (check mode).
void markknown(modtext& t, int32_t pos);

// The result of a number read from the rest of a line.
constexpr int arg_none = 0, arg_read = 1, arg_bad = -1;
// Up to n integers from the rest of the line at args ("%d" in turn,
// saturated to i32). The count read; 0 for an empty rest; -1 when the rest
// is not empty but does not begin with a number.
int argints(const char* args, int32_t* v, int n);
// One integer: arg_read, arg_none (empty rest) or arg_bad (a warning given
// for hash's line).
int argint(modtext& t, int32_t hash, const char* args, int32_t* v);

// The quoted text that opens on the rest of the line at args (at most
// max-1 characters), as the map readers' getquoted; *next is where the scan
// goes on: after the closing quote, or after the text read when none
// closes it. Warnings for a cut or unclosed text. The length; 0 (and
// *next = args) when the line has no quote.
int32_t argquoted(modtext& t, int32_t hash, const char* args, char* dst, int32_t max, int32_t* next);

// A row named by a quoted name (byname; one not found logs "Nonexisting
// KIND type: NAME") or by a number: the row 0..last, or -1 with the error
// bad.
int selectrow(modtext& t, int32_t h, const char* args, int32_t* next, int (*byname)(const char*),
              const char* kind, int last, const char* bad);

// 1 when the rest of the line at args opens a quoted text.
int hasquote(const char* args);

// A number command: the value read, clamped into lo..hi (clampnum) or
// else ignored (rangenum). 1 and *v to set; 0 when nothing is to be set.
// An empty rest is the error emptyerr (null: a warning that it was
// ignored); a rest that is no number is ignored with a warning.
int clampnum(modtext& t, int32_t hash, const char* args, const char* what, const char* emptyerr, int32_t lo,
             int32_t hi, int32_t* v);
int rangenum(modtext& t, int32_t hash, const char* args, const char* what, const char* emptyerr, int32_t lo,
             int32_t hi, int32_t* v);
// Two numbers for a command that needs both: 1, or 0 with the error
// emptyerr (null: a warning) for an empty rest or a warning for fewer.
int twonums(modtext& t, int32_t hash, const char* args, const char* what, const char* emptyerr, int32_t* v);

// Every select and new keyword of every reader: a '#' word that one of them
// begins while an entry is open gets a warning (a missing "end").
void checkmissingend(modtext& t, int32_t hash, const char* at, int32_t left);
// The warning of a reader that ends the file with an entry open.
void warnopenentry(modtext& t, int32_t selectedat);

// v clamped into lo..hi, with a warning when it moved.
int32_t clampwarn(modtext& t, int32_t hash, const char* what, int32_t v, int32_t lo, int32_t hi);
// 1 when v is inside lo..hi; else 0 and a warning that it was ignored.
int inrangewarn(modtext& t, int32_t hash, const char* what, int32_t v, int32_t lo, int32_t hi);

// The one-select readers share this frame: select (the entry or -1, with
// its errors given) and an entry command on the current entry.
struct entryreader {
  const modword* select;
  int nselect;
  const modword* entry;
  int nentry;
  int (*doselect)(modtext& t, int32_t h, int code, const char* args, int32_t* next);
  void (*command)(modtext& t, int32_t h, int code, const char* args, int32_t* next, int cur);
  int endcode = 0;  // the entry table's "end"
};
constexpr int code_end = 0;  // the entry tables' "end" unless a reader names its own

// Scans the file: select commands while no entry is current, entry commands
// (endcode closes) while one is.
void runreader(modtext& t, const entryreader& r);

// The readers of one file, in the order an application runs them.
void modweapons(modtext& t);
void modarmors(modtext& t);
void modunits(modtext& t);
void modspells(modtext& t);
void moditems(modtext& t);
void modnames(modtext& t);
void modnations(modtext& t);
void modgeneral(modtext& t);

// Registers the TGA "%s/%s" (mods directory, name) for a sprite when its
// header reads; else a warning and nothing. 1 when registered.
int modsprite(modtext& t, int32_t hash, int file, int sprite, int flags, const char* name);
