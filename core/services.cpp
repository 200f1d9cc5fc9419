#include "core/services.h"

#include <cstdarg>
#include <cstdio>

#include "core/runtime.h"

static void noerrorbox(const char*, const char*) {}
static void nothing() {}
static void noint(int) {}
static void nothree(int, int, int) {}
// The text is already formatted, so it goes out through fputs and a percent sign in it prints as
// it stands. The flush gets the line out even if the program stops abruptly afterwards.
static void printmessage(const char* text, int) {
  fputs(text, stdout);
  fputc('\n', stdout);
  fflush(stdout);
}
static int nosample(int, int, int, int) { return -1; }
static int nochoice(const char*, int, int, int, int, int, int, int, int) { return -1; }
static void nosquarebox(const int16_t*, int) {}
static int noleave(const char*, int) { return 0; }
// A buffer of size 0 has no room even for the end mark, so it is left untouched.
static int notext(const char*, char* buffer, int n, int) {
  if (n > 0) buffer[0] = 0;
  return 0;
}
static void noprogress(int, const char*, const char*, float) {}
static void nofade(float) {}

// Constant-initialised, so fatal() works from the very first line.
constexpr services headless = {
    .showerror = noerrorbox,
    .closedisplay = nothing,
    .showmessage = printmessage,
    .playsound = nosample,
    .showunitbox = noint,
    .chooseunit = nochoice,
    .askleavebehind = noleave,
    .asktext = notext,
    .showprogress = noprogress,
    .fadesounds = nofade,
    .drawbattle = nothing,
    .drawbattledue = noint,
    .drawbattlefor = noint,
    .setbattlefog = nothing,
    .resetleaves = nothing,
    .clearterrainmarks = nothing,
    .placescenery = noint,
    .battleintro = nothree,
    .playbattlemusic = noint,
    .showsquarebox = nosquarebox,
    .refreshwait = nothing,
    .replacedsprites = nothing,
};

// A constexpr table is private to its source file; this copy has external linkage through the
// header's extern.
const services headlessservices = headless;
services svc = headless;

void resetservices() { svc = headless; }

void checkservices() {
  using anyentry = void (*)();
  struct entry {
    const char* name;
    bool set;
  };
  // The set flags are taken before the loop repairs any entry, so a missing showerror is still the
  // one named.
  const entry rows[] = {
      {"showerror", svc.showerror != nullptr},
      {"closedisplay", svc.closedisplay != nullptr},
      {"showmessage", svc.showmessage != nullptr},
      {"playsound", svc.playsound != nullptr},
      {"showunitbox", svc.showunitbox != nullptr},
      {"chooseunit", svc.chooseunit != nullptr},
      {"askleavebehind", svc.askleavebehind != nullptr},
      {"asktext", svc.asktext != nullptr},
      {"showprogress", svc.showprogress != nullptr},
      {"fadesounds", svc.fadesounds != nullptr},
      {"drawbattle", svc.drawbattle != nullptr},
      {"drawbattledue", svc.drawbattledue != nullptr},
      {"drawbattlefor", svc.drawbattlefor != nullptr},
      {"setbattlefog", svc.setbattlefog != nullptr},
      {"resetleaves", svc.resetleaves != nullptr},
      {"clearterrainmarks", svc.clearterrainmarks != nullptr},
      {"placescenery", svc.placescenery != nullptr},
      {"battleintro", svc.battleintro != nullptr},
      {"playbattlemusic", svc.playbattlemusic != nullptr},
      {"showsquarebox", svc.showsquarebox != nullptr},
      {"refreshwait", svc.refreshwait != nullptr},
      {"replacedsprites", svc.replacedsprites != nullptr},
  };
  // Works because each entry is a function pointer of one size, making the quotient the number of
  // entries. It compares counts only: a row listed twice in place of another would pass.
  static_assert(sizeof rows / sizeof rows[0] == sizeof(services) / sizeof(anyentry),
                "checkservices: one row per entry");
  for (const entry& e : rows) {
    if (e.set) continue;
    if (!svc.showerror) svc.showerror = headless.showerror;
    if (!svc.closedisplay) svc.closedisplay = headless.closedisplay;
    char text[80];
    snprintf(text, sizeof text, "checkservices: no %s", e.name);
    fatal(text);
    return;
  }
}

static int msgtimeout = 0;

void setmsgtimeout(int seconds) { msgtimeout = seconds; }

// The box's text, at most msgboxlen - 1 characters (longer ones are cut).
constexpr int msgboxlen = 5000;

void msgbox(const char* format, ...) {
  char text[msgboxlen];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  // Taken and cleared before the call, so a box opened from inside showmessage does not inherit
  // it. After setmsgtimeout(5), two msgbox calls pass 5 and then 0.
  const int timeout = msgtimeout;
  msgtimeout = 0;
  svc.showmessage(text, timeout);
}
