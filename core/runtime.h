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

// Ends the program. An empty message is the ordinary quit (exit status 0);
// any other message is shown, logged and ends with exit status 1.
// Of nested calls only the first five do any work; a sixth returns.
void fatal(const char* message);

// fatal(message) when the low 16 bits of cond are non-zero.
void fatalif(int cond, const char* message);

// printf-style log lines: level 1 and up, level 2 and up, always.
void dbgprint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void dbgprint2(const char* format, ...) __attribute__((format(printf, 1, 2)));
void dbgprint0(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Removes "log.txt".
void clearlog();

// Test seam: while catching is on, fatal() throws fatal_stop instead of
// ending the process (after its clean-up steps). Used by tests only.
struct fatal_stop : std::runtime_error {
  explicit fatal_stop(const std::string& m) : std::runtime_error(m) {}
};
void setfatalcatch(int on);
