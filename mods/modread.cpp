// The readers' toolkit: problems, the bounded loader, keywords and
// arguments.
#include "mods/modread.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "art/tga.h"
#include "core/config.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "core/textread.h"
#include "mods/replsprites.h"

// Gives the mod readers bounded access to a text and turns bad content into recorded problems
// instead of a stop. loadmodtext supplies a zero-ended text, runreader walks it from '#' to '#',
// matchword picks the command, and the argument helpers read its values and report through
// moderror or modwarn. Positions are byte offsets, and a next parameter tells the scan where to go
// on. The problem list, the error count and the check mode are shared by all texts, so
// clearmodproblems has to run before each application.
std::vector<modproblem> modproblems;
int modcheckmode;
static int errorsnow;

int moderrors() { return errorsnow > 0; }

int32_t lineof(modtext& t, int32_t pos) {
  if (pos < t.linepos) t.linepos = 0, t.line = 1;
  const char* p = t.text + t.linepos;
  const char* end = t.text + pos;
  while (p < end) {
    const char* nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!nl) break;
    t.line++;
    p = nl + 1;
  }
  t.linepos = pos;
  return t.line;
}

// Records one problem; the text is formatted into a bounded buffer.
static void addproblem(modtext& t, int32_t pos, int error, const char* format, va_list ap) {
  // Errors count in every mode, because moderrors decides whether an application is refused;
  // warnings outside check mode are dropped before any formatting or line counting.
  if (error) errorsnow++;
  if (!error && !modcheckmode) return;
  char text[600];
  vsnprintf(text, sizeof text, format, ap);
  modproblems.push_back({t.file, pos < 0 ? 0 : lineof(t, pos), error, text});
}

void moderror(modtext& t, int32_t pos, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  addproblem(t, pos, 1, format, ap);
  va_end(ap);
}

void modwarn(modtext& t, int32_t pos, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  addproblem(t, pos, 0, format, ap);
  va_end(ap);
}

// Resets the error count for a new application.
void clearmodproblems() {
  modproblems.clear();
  errorsnow = 0;
}

// Resets t without freeing, so t must not own a text yet, and keeps only the name pointer, which
// has to outlive the use of t.
int loadmodtext(const char* name, int file, modtext* t, char* why, int whysize) {
  *t = modtext{};
  t->name = name;
  t->file = file;
  why[0] = 0;
  char path[maxpath];
  if (snprintf(path, sizeof path, "%s/%s", modpath, name) >= (int)sizeof path) {
    snprintf(why, static_cast<size_t>(whysize), "%s", toolongtext(path));
    return 0;
  }
  FILE* f = openforreading(path);
  if (!f) {
    snprintf(why, static_cast<size_t>(whysize), "myloadmalloc: can't open %s", path);
    return 0;
  }
  struct stat st;
  const int statok = fstat(fileno(f), &st) == 0;
  // Tested on the full file size, before it is narrowed to 32 bits and allocated.
  if (statok && st.st_size > maxmodfile) {
    fclose(f);
    snprintf(why, static_cast<size_t>(whysize), "mod file too large");
    return 0;
  }
  const int32_t size = statok ? static_cast<int32_t>(st.st_size) : 0;
  char* buf = size > 0 ? static_cast<char*>(mymalloc(size + 1)) : nullptr;
  const size_t got = buf ? fread(buf, 1, static_cast<size_t>(size), f) : 0;
  fclose(f);
  // An empty file, a failed fstat (size 0) and a read that gave nothing all end here.
  if (got == 0) {
    if (buf) myfree(buf);
    snprintf(why, static_cast<size_t>(whysize), "myloadmalloc: %s was empty", path);
    return 0;
  }
  buf[got] = 0;
  t->text = buf;
  t->owned = true;
  t->len = static_cast<int32_t>(got);
  // A zero byte inside would end string functions early while len goes on past it. Ownership is
  // set above so that freemodtext releases the block.
  if (memchr(buf, 0, got)) {
    freemodtext(t);
    snprintf(why, static_cast<size_t>(whysize), "not a text file");
    return 0;
  }
  return 1;
}

// Clearing owned makes a second call free nothing, and loops over the texts use the flag to skip
// files that failed to load.
void freemodtext(modtext* t) {
  if (t->owned) myfree(const_cast<char*>(t->text));
  t->owned = false;
  t->text = "";
  t->len = 0;
}

// The first table word that the text begins with wins, so where one word begins another, the
// longer has to stand first. With icon in the table, icons matches with *chars 4. The test against
// left keeps the compare inside the text.
int matchword(const char* at, int32_t left, const modword* words, int n, int32_t* chars) {
  for (int i = 0; i < n; i++) {
    const char* w = words[i].word;
    if (w[0] != at[0]) continue;
    const int32_t k = static_cast<int32_t>(strlen(w));
    if (k <= left && memcmp(at, w, static_cast<size_t>(k)) == 0) {
      *chars = k;
      return words[i].code;
    }
  }
  return -1;
}

int32_t nexthash(const modtext& t, int32_t pos) {
  if (pos >= t.len) return -1;
  const char* h = static_cast<const char*>(memchr(t.text + pos, '#', static_cast<size_t>(t.len - pos)));
  return h ? static_cast<int32_t>(h - t.text) : -1;
}

void markknown(modtext& t, int32_t pos) {
  if (t.marks) (*t.marks)[static_cast<size_t>(pos)] |= mark_known;
}

static int isblankc(char c) { return c == ' ' || c == '\t'; }
static int islineend(char c) { return c == '\n' || c == '\r' || c == 0; }

// One "%d" from p (blanks skipped), saturated; 1 and *end past it, or 0.
static int scanint(const char* p, int32_t* v, const char** end) {
  while (isblankc(*p) || *p == '\v' || *p == '\f') p++;
  int neg = 0;
  if (*p == '-' || *p == '+') neg = *p++ == '-';
  if (*p < '0' || *p > '9') return 0;
  long long n = 0;
  while (*p >= '0' && *p <= '9') {
    // Growth stops once n is past 2147483648, but the digits are still consumed. That keeps
    // -2147483648 exact, lets 99999999999 end as INT_MAX and stays within a long long.
    if (n <= INT_MAX + 1LL) n = n * 10 + (*p - '0');
    p++;
  }
  if (neg) n = -n;
  *v = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int32_t>(n);
  *end = p;
  return 1;
}

int argints(const char* args, int32_t* v, int n) {
  char line[restoflinesize];
  if (restofline(args, line) == 0) return 0;
  const char* p = line;
  int got = 0;
  while (got < n && scanint(p, &v[got], &p)) got++;
  // With n 2, "5 x" returns 1 and "x" returns -1; entries of v beyond the count are not written.
  return got == 0 ? -1 : got;
}

int argint(modtext& t, int32_t hash, const char* args, int32_t* v) {
  const int r = argints(args, v, 1);
  if (r == 0) return arg_none;
  if (r < 0) {
    modwarn(t, hash, "not a number: ignored");
    return arg_bad;
  }
  return arg_read;
}

// The opening quote on the rest of the line at args (looked for over at
// most restoflinesize characters), null when none.
static const char* openquote(const char* args) {
  for (int32_t n = 0; n < restoflinesize && !islineend(args[n]); n++)
    if (args[n] == '"') return args + n;
  return nullptr;
}

int hasquote(const char* args) { return openquote(args) != nullptr; }

int32_t argquoted(modtext& t, int32_t hash, const char* args, char* dst, int32_t max, int32_t* next) {
  dst[0] = 0;
  const char* open = openquote(args);
  if (!open) {
    *next = static_cast<int32_t>(args - t.text);
    return 0;
  }
  const int32_t n = getquoted(open, dst, max);
  const char* body = open + 1;
  const char* end = t.text + t.len;
  const char* close = static_cast<const char*>(memchr(body, '"', static_cast<size_t>(end - body)));
  const size_t span = static_cast<size_t>((close ? close : end) - body);
  // A quote on a later line does not close this text. The scan then goes on right after the
  // characters read, so commands on the following lines are still found.
  if (!close || memchr(body, '\n', span) || memchr(body, '\r', span)) {
    modwarn(t, hash, "unclosed text");
    *next = static_cast<int32_t>(body + n - t.text);
  } else {
    // For an array of 50, a text of 60 characters keeps 49, but next still passes the closing
    // quote, so a '#' in the cut part is not taken as a command.
    if (close - body > n) modwarn(t, hash, "text cut to %d characters", max - 1);
    *next = static_cast<int32_t>(close + 1 - t.text);
  }
  if (t.marks)
    for (const char* p = body; p < t.text + *next; p++) (*t.marks)[static_cast<size_t>(p - t.text)] |= mark_quoted;
  return n;
}

int32_t clampwarn(modtext& t, int32_t hash, const char* what, int32_t v, int32_t lo, int32_t hi) {
  const int32_t c = v < lo ? lo : v > hi ? hi : v;
  if (c != v) modwarn(t, hash, "%s %d clamped to %d", what, v, c);
  return c;
}

int inrangewarn(modtext& t, int32_t hash, const char* what, int32_t v, int32_t lo, int32_t hi) {
  if (v >= lo && v <= hi) return 1;
  modwarn(t, hash, "%s %d ignored", what, v);
  return 0;
}

int modsprite(modtext& t, int32_t hash, int file, int sprite, int flags, const char* name) {
  char path[maxpath];
  if (snprintf(path, sizeof path, "%s/%s", modpath, name) >= (int)sizeof path) {
    modwarn(t, hash, "missing image %s", name);
    return 0;
  }
  // Only the start of the file is read; the full size comes from the seek, since tgainfo is given
  // both.
  uint8_t head[tgaheadlen + 256];
  size_t got = 0;
  long size = 0;
  FILE* f = openforreading(path);
  if (f) {
    got = fread(head, 1, sizeof head, f);
    if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
    fclose(f);
  }
  int w, h, start, bu;
  if (!f || got < static_cast<size_t>(tgaheadlen) || size > INT32_MAX ||
      tgainfo(head, static_cast<int32_t>(size), &w, &h, &start, &bu) < 1) {
    dbgprint("*** Warning: mod %s: unreadable image %s\n", t.name, name);
    modwarn(t, hash, "missing image %s", name);
    return 0;
  }
  return RS(file, sprite, flags, path) >= 0;
}

// Reads one number for a command: 1 read, 0 nothing to set.
static int numberfor(modtext& t, int32_t hash, const char* args, const char* what, const char* emptyerr,
                     int32_t* v) {
  const int r = argint(t, hash, args, v);
  if (r == arg_none) {
    if (emptyerr) {
      moderror(t, hash, "%s", emptyerr);
    } else {
      modwarn(t, hash, "#%s without a value: ignored", what);
    }
  }
  // A rest that is no number was already reported by argint, so it just returns 0 here.
  return r == arg_read;
}

int clampnum(modtext& t, int32_t hash, const char* args, const char* what, const char* emptyerr, int32_t lo,
             int32_t hi, int32_t* v) {
  if (!numberfor(t, hash, args, what, emptyerr, v)) return 0;
  *v = clampwarn(t, hash, what, *v, lo, hi);
  return 1;
}

int rangenum(modtext& t, int32_t hash, const char* args, const char* what, const char* emptyerr, int32_t lo,
             int32_t hi, int32_t* v) {
  // *v is written even when the range test fails, so callers must go by the result and not by *v.
  return numberfor(t, hash, args, what, emptyerr, v) && inrangewarn(t, hash, what, *v, lo, hi);
}

int twonums(modtext& t, int32_t hash, const char* args, const char* what, const char* emptyerr, int32_t* v) {
  const int r = argints(args, v, 2);
  if (r == 2) return 1;
  // One number, or a rest that is no number, gets only the warning, and v[0] may then be set
  // although 0 is returned.
  if (r == 0 && emptyerr) {
    moderror(t, hash, "%s", emptyerr);
  } else {
    modwarn(t, hash, "#%s needs two numbers: ignored", what);
  }
  return 0;
}

// The select and new keywords of all readers.
static const char* const selectwords[] = {"selectweapon", "newweapon",     "selectarmor", "newarmor",
                                          "selectmonster", "newmonster",   "selectspell", "selectitem",
                                          "selectnametype", "selectnation"};

void checkmissingend(modtext& t, int32_t hash, const char* at, int32_t left) {
  for (const char* w : selectwords) {
    const int32_t k = static_cast<int32_t>(strlen(w));
    if (k <= left && memcmp(at, w, static_cast<size_t>(k)) == 0) {
      modwarn(t, hash, "#%s while an entry is open (a missing #end)", w);
      return;
    }
  }
}

void warnopenentry(modtext& t, int32_t selectedat) {
  modwarn(t, selectedat, "entry still open at the end of the file (a missing #end)");
}

// A select by quoted name or by number: the row, or -1 with the error.
int selectrow(modtext& t, int32_t h, const char* args, int32_t* next, int (*byname)(const char*),
              const char* kind, int last, const char* bad) {
  int32_t n = -1;
  if (hasquote(args)) {
    char name[modargsize];
    argquoted(t, h, args, name, sizeof name, next);
    n = byname(name);
    if (n < 0) dbgprint("Nonexisting %s type: %s\n", kind, name);
  } else if (argints(args, &n, 1) != 1) {
    n = -1;
  }
  // Rows found by name pass the same range test as numbers. In the number case next is untouched,
  // so the scan goes on right after the keyword.
  if (n < 0 || n > last) {
    moderror(t, h, "%s", bad);
    return -1;
  }
  return n;
}

// One pass of a select-and-entry reader.
void runreader(modtext& t, const entryreader& r) {
  // The state of the scan: below 0 only select words are looked up, otherwise only entry words.
  int cur = -1;
  int32_t openat = -1;
  for (int32_t h = nexthash(t, 0); h >= 0;) {
    const char* at = t.text + h + 1;
    const int32_t left = t.len - h - 1;
    int32_t chars = 0, next = h + 1;
    if (cur < 0) {
      const int code = matchword(at, left, r.select, r.nselect, &chars);
      if (code >= 0) {
        markknown(t, h);
        next = h + 1 + chars;
        // A failed select leaves cur below 0, so the entry commands after it are passed over
        // unmarked until another select succeeds.
        cur = r.doselect(t, h, code, at + chars, &next);
        if (cur >= 0) openat = h;
      }
    } else {
      const int code = matchword(at, left, r.entry, r.nentry, &chars);
      if (code >= 0) {
        markknown(t, h);
        next = h + 1 + chars;
        if (code == r.endcode) {
          cur = -1;
        } else {
          r.command(t, h, code, at + chars, &next, cur);
        }
      } else {
        // A select word here does not switch entries: later commands still go to cur until
        // endcode.
        checkmissingend(t, h, at, left);
      }
    }
    h = nexthash(t, next);
  }
  if (cur >= 0) warnopenentry(t, openat);
}

