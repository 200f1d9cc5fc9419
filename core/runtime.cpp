#include "core/runtime.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/services.h"
#include "core/tempdir.h"

int dbglevel = 0;

static const char fataltitle[] = "Något gick fel!";
static int fatalnest = 0;  // entries into fatal(); only ever grows
static int fatalcatch = 0;

void setfatalcatch(int on) {
  fatalcatch = on;
  fatalnest = 0;
}

void quitprogram(int status) {
  fflush(stdout);
  if (fatalcatch) throw fatal_stop("", status);
  exit(status);
}

// The clean-up every way out shares: the temporary files, a non-empty
// message (standard error, log, box), the display; then the exit.
[[noreturn]] static void endprogram(const char* message) {
  cleantemp();
  if (message[0]) {
    fprintf(stderr, "%s\n%s\n", fataltitle, message);
    dbgprint("%s\n", fataltitle);
    dbgprint("%s\n", message);
    svc.showerror(fataltitle, message);
  }
  svc.closedisplay();
  int status = message[0] ? 1 : 0;
  fflush(stdout);
  if (fatalcatch) {
    fatalnest = 0;
    throw fatal_stop(message, status);
  }
  exit(status);
}

void fatal(const char* message) {
  if (fatalnest >= 5) return;
  fatalnest++;
  endprogram(message);
}

void quitgame() {
  fatalnest++;
  endprogram("");
}

// Appends the text to "log.txt", opening and closing the file for every line.
static void logwrite(const char* text) {
  FILE* f = fopen("log.txt", "ab");
  if (!f) {
    fatal("error opening dbg-file");
    return;
  }
  size_t n = strlen(text);
  size_t w = fwrite(text, 1, n, f);
  if (fclose(f) != 0) w = 0;
  if (w != n) fatal("error writing to dbg-file");
}

// Lines of up to 2000 characters are written whole.
#define LOGAT(level)                      \
  if (dbglevel < (level)) return;         \
  char buf[4096];                         \
  va_list ap;                             \
  va_start(ap, format);                   \
  vsnprintf(buf, sizeof buf, format, ap); \
  va_end(ap);                             \
  logwrite(buf);

void dbgprint(const char* format, ...) { LOGAT(1) }
void dbgprint2(const char* format, ...) { LOGAT(2) }
void dbgprint0(const char* format, ...) { LOGAT(0) }

void clearlog() { remove("log.txt"); }
