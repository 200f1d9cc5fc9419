// Game file header, file checksum, atomic game-file writes and the
// integrity reports of the verification mode.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int gamefileversion = 212;   // the version every file is written with
constexpr int oldestfileversion = 183; // older files are refused
constexpr int headercheck = 12345;     // closes the header and every body

// Set by every header read: the version, the game number read, and the
// reason of the last refusal (rfh* below).
extern int32_t fileversion;
extern int32_t gnumber;
extern int32_t rfherror;
// The realm field of the last header read (-1 the world file, else a nation).
extern int32_t lastheaderrealm;

// Reasons in rfherror. 0 covers a missing file and a file of another turn.
constexpr int rfhnotgamefile = -1;  // no magic at the start
constexpr int rfhwronggame = -2;    // another game number
constexpr int rfhbadversion = -3;   // version outside 183..212 (rfhmessage says which)
constexpr int rfhdamaged = -4;      // truncated header, bad string or bad check word

// The too-old or too-new text of the last rfhbadversion refusal; callers
// show it (the verification mode stops with it).
extern char rfhmessage[600];

// 1 when a game name may become part of a path: not empty, at most 200
// characters, no '/', '\\' or ':', not "." or "..", no ".." inside.
int validgamename(const char* name);

// Builds a game file's path under savepath: "%s/%s/ftherlnd" for realm -1,
// else "%s/%s/%s.trn" (turnfile set) or "%s/%s/%s.2h" with the nation's
// stem. Returns 1, or 0 for a bad game name or a realm without a stem.
int gamefilepath(char* buf, int size, const char* game, int realm, int turnfile);

// Creates the game directory when needed and starts writing the file named
// by (game, realm, turnfile) for keeps (openforkeeps, files.h): nothing
// reaches the real name before closegamefile. Writes the header; the
// password is the argument, the master password is masterpass for the
// world file (realm -1) and empty for every other file. The reserved words
// are always written 0. Fatal on a bad realm, game name or turn, and
// "cfh: can't open PATH: REASON" when the file cannot be created.
FILE* createfileheader(const char* game, int gamenbr, int turn, int turnfile, int realm,
                       const char* password, int reserved);

// Starts writing any path for keeps (createfileheader, the replay writer):
// the open file, or null with errno set.
FILE* opengamefile(const char* path);

// Finishes a file started by opengamefile/createfileheader: appends the
// two checksum bytes when withcrc is set and renames it over the real name.
// Returns the checksum (0 without one). A write error is fatal ("Write
// error! Disc full??? PATH: REASON") and leaves the old file untouched.
int32_t closegamefile(FILE* f, int withcrc);

// closegamefile in two steps, so that several files can be written whole
// and then renamed one after another: finishgamefile appends the checksum
// and syncs (the checksum returned), commitgamefile renames.
int32_t finishgamefile(FILE* f, int withcrc);
void commitgamefile(FILE* f);

// closegamefile(f, 0) without the sync, for the battle replays: scratch
// files of the temporary directory that the synced turn files take in
// later. The same fatal on a write error.
void closereplayfile(FILE* f);

// Drops a file started by opengamefile without touching the real name.
void abandongamefile(FILE* f);

// Opens a game file (openforreading: only a regular file) and checks its
// header; on success the file stands at the body. wantgame 0 accepts any
// game number, wantturn -1 any turn. Returns null on refusal with rfherror
// set; a file that did not open leaves rfherror 0 and openfail saying why. outpass receives the nation
// password (at most passlen - 1 characters, passlen 50).
FILE* readfileheader(const char* game, int wantgame, int wantturn, int turnfile, int realm,
                     int* outturn, char* outpass);

// The turn in the world file of game, -1 when its header does not read.
int32_t worldfileturn(const char* game);

// The same on an open stream positioned at the header (file tools, tests).
// Does not close the stream on refusal.
int readheaderstream(FILE* f, int wantgame, int wantturn, int realm, int* outturn,
                     char* outpass, char* outgame, int gamesize);

// The 16-bit checksum of a buffer. With stored set the last two bytes are
// left out and kept in storedcrc as the checksum found in the buffer.
int32_t calccrc(const unsigned char* buffer, int32_t length, int stored);
extern int32_t storedcrc;

// Appends the checksum to a file (written again for keeps); returns the
// checksum. Fatal "addcrc: can't open PATH: REASON".
int32_t addcrc(const char* path);

// 1 when the file's last two bytes are the checksum of the bytes before
// them; 0 otherwise, also for a missing, empty or one-byte file.
int checkcrc(const char* path);

// The verification mode: a ".chk" report for every nation's orders file
// and "ftherlnd.chk" for the world file; a refused file is reported and the
// others are still checked. Returns 0 for a bad game name, else 1 with
// verifiedfiles (the files found) and refusedfiles (those refused) set.
int checkgamefiles(const char* game);
extern int32_t verifiedfiles, refusedfiles;
