#include "core/runtime.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

int dbglevel = 0;

static int fatalnest = 0;
static int fatalcatch = 0;

void setfatalcatch(int on) {
  fatalcatch = on;
  fatalnest = 0;
}

void fatal(const char* message) {
  if (fatalnest >= 5) return;
  fatalnest++;
  if (message[0]) {
    fprintf(stderr, "Något gick fel!\n%s\n", message);
  }
  if (fatalcatch) {
    fatalnest = 0;
    throw fatal_stop(message);
  }
  exit(message[0] ? 1 : 0);
}

void fatalif(int cond, const char* message) {
  if (cond & 0xffff) fatal(message);
}

static void logwrite(const char* text) {
  FILE* f = fopen("log.txt", "ab");
  if (!f) fatal("error opening dbg-file");
  size_t n = 0;
  while (text[n]) n++;
  if (f && fwrite(text, 1, n, f) != n) {
    fclose(f);
    fatal("error writing to dbg-file");
    return;
  }
  if (f) fclose(f);
}

#define LOGAT(level)                         \
  if (dbglevel < (level)) return;            \
  char buf[4096];                            \
  va_list ap;                                \
  va_start(ap, format);                      \
  vsnprintf(buf, sizeof buf, format, ap);    \
  va_end(ap);                                \
  logwrite(buf);

void dbgprint(const char* format, ...) { LOGAT(1) }
void dbgprint2(const char* format, ...) { LOGAT(2) }
void dbgprint0(const char* format, ...) { LOGAT(0) }

void clearlog() { remove("log.txt"); }
