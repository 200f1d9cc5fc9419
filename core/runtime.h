// Fatal stops, consistency checks and the debug log.
//
// Three error paths are kept apart in this program:
//   - an inconsistency inside the program stops it through fatal()/fatalif();
//   - a mistake a user or a peer can make gets a message and play goes on;
//   - an oddity is a "*** Warning:" line in the log (dbgprint).
#pragma once

#include <stdexcept>
#include <string>

extern int dbglevel;  // 0 silent, 1 dbgprint, 2 also dbgprint2

// Ends the program: removes the temporary files, shows a non-empty message
// (standard error, log, message box), releases the display and exits with
// status 1. An empty message is the ordinary quit, as quitgame(). Of nested
// calls only the first five do any work; a sixth returns to its caller at
// once.
void fatal(const char* message);

// The ordinary quit: the same clean-up as fatal() without a message, then
// exit status 0.
[[noreturn]] void quitgame();

// fatal(message) when the low 16 bits of cond are non-zero. Inline: it
// guards nearly every index on the battle engine's hot path.
inline void fatalif(int cond, const char* message) {
  if (cond & 0xffff) fatal(message);
}

// Ends the process with the given status without any clean-up; for the
// command-line options that stop before anything was set up.
[[noreturn]] void quitprogram(int status);

// printf-style log lines: level 1 and up, level 2 and up, always.
// The log adds nothing to the text; callers put their own line ends.
void dbgprint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void dbgprint2(const char* format, ...) __attribute__((format(printf, 1, 2)));
void dbgprint0(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Removes "log.txt".
void clearlog();

// Test seam: while catching is on, fatal(), quitgame() and quitprogram() throw
// fatal_stop instead of ending the process (after fatal's clean-up steps).
struct fatal_stop : std::runtime_error {
  int status;  // the exit status the process would have ended with
  explicit fatal_stop(const std::string& m, int st = 1) : std::runtime_error(m), status(st) {}
};
void setfatalcatch(int on);
