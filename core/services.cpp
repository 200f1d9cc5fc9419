#include "core/services.h"

#include <cstdarg>
#include <cstdio>

#include "core/runtime.h"

static void noerrorbox(const char*, const char*) {}
static void nothing() {}
static int nowindow(const char*, int, int, int, int, int, int) { return 0; }
static void nosizes(int, int, int, int) {}
static void nosound(int, const char*) {}
static void noint(int) {}
static void nothree(int, int, int) {}
static void notwo(int, int) {}
static void noperftest() { fatal("The performance test needs the display, which is not built yet"); }
static double nofps() { return -1.0; }
static void nomainmenu() { fatal("The main menu is not built yet; give a command-line mode"); }
static void printmessage(const char* text, int) {
  fputs(text, stdout);
  fputc('\n', stdout);
  fflush(stdout);
}
static void nounitbox(int) {}
static int nosample(int, int, int, int) { return -1; }
static int nochoice(const char*, int, int, int, int, int, int, int, int) { return -1; }

// Constant-initialised, so fatal() works from the very first line.
static constexpr services headless = {
    noerrorbox, nothing, nothing,                // showerror, releasegraphics, shutdowndisplay
    nowindow,   nosizes, nothing,                // openwindow, setdisplaysizes, loadgraphics
    nosound,    noint,   nothree, nothree, notwo, noint, notwo,  // sound .. battle switches
    nothing,                                     // startnetwork
    noperftest, nofps,   nomainmenu,             // runperftest, measurefps, runmainmenu
    printmessage, nounitbox, nosample,           // showmessage, showunitbox, playsound
    nochoice,                                    // chooseunit
};

services svc = headless;

void resetservices() { svc = headless; }

static int msgtimeout = 0;

void setmsgtimeout(int seconds) { msgtimeout = seconds; }

void msgbox(const char* format, ...) {
  char text[2000];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  const int timeout = msgtimeout;
  msgtimeout = 0;
  svc.showmessage(text, timeout);
}
