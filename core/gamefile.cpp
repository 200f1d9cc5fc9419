// Game file names, headers, atomic writes and checksums.
#include "core/gamefile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/randtab.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"

int32_t fileversion = gamefileversion;
int32_t gnumber = 0;
int32_t lastheaderrealm = 0;
int32_t rfherror = 0;
int32_t storedcrc = 0;
char rfhmessage[600];

static const unsigned char magic[6] = {1, 2, 4, 'V', 'Y', 'R'};
constexpr int maxgamename = 200;

// 1 for a game name of 1..200 characters that stays inside savepath (no
// slash, colon, ".." or ".").
int validgamename(const char* name) {
  if (!name || !name[0]) return 0;
  size_t n = strlen(name);
  if (n > maxgamename) return 0;
  if (strchr(name, '/') || strchr(name, '\\') || strchr(name, ':')) return 0;
  if (strstr(name, "..")) return 0;
  if (strcmp(name, ".") == 0) return 0;
  return 1;
}

// The path of the world file (realm -1), or of a nation's turn or orders
// file: 1, or 0 for a bad name or realm or a path that does not fit.
int gamefilepath(char* buf, int size, const char* game, int realm, int turnfile) {
  if (!validgamename(game)) return 0;
  int n;
  if (realm == -1) {
    n = snprintf(buf, size, "%s/%s/ftherlnd", savepath, game);
  } else {
    if (realm < 0 || realm >= (int)(sizeof nationstem / sizeof nationstem[0])) return 0;
    n = snprintf(buf, size, "%s/%s/%s.%s", savepath, game, nationstem[realm],
                 turnfile ? "trn" : "2h");
  }
  return n > 0 && n < size;
}

// ---- atomic writes ----------------------------------------------------

// A file written for keeps (see files.h): the open file, or null with
// errno set.
FILE* opengamefile(const char* path) { return openforkeeps(path); }

// Drops a file being written; the real name untouched.
void abandongamefile(FILE* f) { abandonkeeps(f); }

// The running sum of the file checksum carried over n more bytes.
static uint32_t crcsum(uint32_t s, const unsigned char* buf, size_t n) {
  for (size_t i = 0; i < n; i++) s += randtab[(buf[i] + (s & 255)) & 255];
  return s;
}

// Checksum of everything written to an open file so far, which is left at
// its end; -1 when it cannot be read back.
static int32_t crcofstream(FILE* f) {
  rewind(f);
  uint32_t s = 0;
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s = crcsum(s, buf, n);
  int bad = ferror(f) || fseek(f, 0, SEEK_END) != 0;
  return bad ? -1 : (int32_t)(s & 65535);
}

// Appends the checksum when withcrc is set and syncs the file (flushes it
// only, without sync), still under its temporary name: the checksum (0
// without). Fatal on a write error, the old file untouched.
static int32_t finish(FILE* f, int withcrc, int sync) {
  const char* target = keepstarget(f);
  fatalif(!target, "closegamefile: unknown file");
  char path[maxpath];
  snprintf(path, sizeof path, "%s", target);
  int32_t crc = 0;
  int bad = 0;
  if (withcrc) {
    crc = fflush(f) == 0 ? crcofstream(f) : -1;
    bad = crc < 0 || fputc(crc & 255, f) == EOF || fputc((crc >> 8) & 255, f) == EOF;
  }
  if (!bad) bad = sync ? !synckeeps(f) : !flushkeeps(f);
  if (bad) {
    int e = errno ? errno : EIO;
    abandonkeeps(f);
    fatal(pathfailtext("Write error! Disc full???", path, strerror(e)));
  }
  return crc;
}

int32_t finishgamefile(FILE* f, int withcrc) { return finish(f, withcrc, 1); }

// Renames a finished file over its real name. Fatal on an error, the old
// file untouched.
void commitgamefile(FILE* f) {
  const char* target = keepstarget(f);
  fatalif(!target, "closegamefile: unknown file");
  char path[maxpath];
  snprintf(path, sizeof path, "%s", target);
  if (!commitkeeps(f)) fatal(pathfailtext("Write error! Disc full???", path, strerror(errno)));
}

int32_t closegamefile(FILE* f, int withcrc) {
  const int32_t crc = finishgamefile(f, withcrc);
  commitgamefile(f);
  return crc;
}

void closereplayfile(FILE* f) {
  finish(f, 0, 0);
  commitgamefile(f);
}

// ---- header -------------------------------------------------------------

// Creates the game directory and the file, writes its header and returns
// the open pending file; fatal for a bad realm, name or turn.
FILE* createfileheader(const char* game, int gamenbr, int turn, int turnfile, int realm,
                       const char* password, int reserved) {
  (void)reserved;  // the header's reserved words are always written 0
  if (game && validgamename(game)) {
    char dir[maxpath];
    if (snprintf(dir, sizeof dir, "%s/%s", savepath, game) >= (int)sizeof dir) fatal(toolongtext(savepath));
    if (createdir(dir) < 0) dbgprint("createdir '%s' failed\n", dir);
  }
  fatalif(realm < -1 || realm > indepknr, "cfh: bad realmnbr");
  fatalif(!game || !validgamename(game), "cfh: bad gname");
  fatalif(turn < 0 || turn > 30000, "cfh: bad turnnbr");
  dbgprint2("createfileheader: gname %s realm %d turn %d turnfile %d\n", game, realm, turn,
            turnfile);
  char path[maxpath];
  fatalif(realm >= (int)(sizeof nationstem / sizeof nationstem[0]), "cfh: bad realmnbr");
  if (!gamefilepath(path, sizeof path, game, realm, turnfile)) fatal(toolongtext(savepath));
  FILE* f = opengamefile(path);
  if (!f) fatal(pathfailtext("cfh: can't open", path, strerror(errno)));
  fwrite(magic, 1, sizeof magic, f);
  fputint(0, f);
  fputint(gamefileversion, f);
  fputint(turn, f);
  fputint(turnfile, f);
  fputint(gamenbr, f);
  fputint(realm, f);
  fputint(0, f);
  fputint(0, f);
  put_string(game, f);
  put_chainstring(password ? password : "", f);
  put_chainstring(realm == -1 ? masterpass : "", f);
  fputint(headercheck, f);
  return f;
}

// Reads one bounded string; 0 when it is longer than size - 1 or the file ends.
static int getbounded(char* buf, int size, FILE* f, int chain) {
  int32_t n = chain ? get_chainstring(buf, size, f) : get_string(buf, size, f);
  return n >= 0 && !recfail;
}

// Fills rfhmessage for a version outside oldestfileversion..gamefileversion.
static void setversionmessage(int version, const char* game, int realm, int tflag) {
  if (version < oldestfileversion)
    snprintf(rfhmessage, sizeof rfhmessage,
             "Save files are too old %d %d (%s), nation %d, .trn %d\n", gamefileversion,
             version, game, realm, tflag);
  else
    snprintf(rfhmessage, sizeof rfhmessage,
             "Duzovodoz version is too old\n"
             "Please install the newest release of the game from its home page.\n"
             "myversion%d fileversion%d nation%d",
             gamefileversion, version, realm);
}

// The header check shared by readfileheader and readheaderstream; game and
// tflag only go into the version message.
static int readheader(FILE* f, const char* game, int tflagarg, int wantgame, int wantturn,
                      int realm, int* outturn, char* outpass, char* outgame, int gamesize) {
  unsigned char m[6];
  clearrecfail();
  if (fread(m, 1, 6, f) != 6 || memcmp(m, magic, 6) != 0) {
    rfherror = rfhnotgamefile;
    return 0;
  }
  int32_t v[8];
  for (int i = 0; i < 8; i++) v[i] = fgetint(f);
  if (recfail) {
    rfherror = rfhdamaged;
    return 0;
  }
  int32_t version = v[1], turn = v[2], gnr = v[4];
  fileversion = version;
  lastheaderrealm = v[5];
  if (version < oldestfileversion || version > gamefileversion) {
    setversionmessage(version, game, realm, tflagarg < 0 ? v[3] : tflagarg);
    rfherror = rfhbadversion;
    return 0;
  }
  *outturn = turn;
  if (wantgame != 0 && wantgame != gnr) {
    rfherror = rfhwronggame;
    return 0;
  }
  if (wantturn >= 0 && realm >= 0 && turn != wantturn) {
    rfherror = 0;
    return 0;
  }
  gnumber = gnr;
  char name[maxgamename + 1];
  char pass[passlen];
  if (!getbounded(outgame ? outgame : name, outgame ? gamesize : (int)sizeof name, f, 0) ||
      !getbounded(pass, passlen, f, 1)) {
    rfherror = rfhdamaged;
    return 0;
  }
  if (outpass) strcpy(outpass, pass);
  if (version >= 204 && !getbounded(filemasterpass, passlen, f, 1)) {
    rfherror = rfhdamaged;
    return 0;
  }
  if (fgetint(f) != headercheck || recfail) {
    rfherror = rfhdamaged;
    return 0;
  }
  return 1;
}

// readheader on an open stream: 1 when the header holds, else 0 with
// rfherror.
int readheaderstream(FILE* f, int wantgame, int wantturn, int realm, int* outturn,
                     char* outpass, char* outgame, int gamesize) {
  filemasterpass[0] = 0;
  rfherror = 0;
  return readheader(f, "", -1, wantgame, wantturn, realm, outturn, outpass, outgame, gamesize);
}

// Opens a game file and reads its header: the file positioned at the body,
// or null (rfherror says why when the header was read).
FILE* readfileheader(const char* game, int wantgame, int wantturn, int turnfile, int realm,
                     int* outturn, char* outpass) {
  filemasterpass[0] = 0;
  rfherror = 0;
  fatalif(realm < -1 || realm > indepknr, "rfh: bad realmnbr");
  fatalif(!game || !outturn, "rfh: bad pointer");
  char path[maxpath];
  if (!gamefilepath(path, sizeof path, game, realm, turnfile)) return nullptr;
  FILE* f = openforreading(path);
  if (!f) return nullptr;
  if (!readheader(f, game, turnfile, wantgame, wantturn, realm, outturn, outpass, nullptr, 0)) {
    fclose(f);
    return nullptr;
  }
  return f;
}

// The world file's turn, -1 when its header does not read.
int32_t worldfileturn(const char* game) {
  int32_t t = -1;
  char pass[passlen];
  FILE* f = readfileheader(game, 0, -1, 1, -1, &t, pass);
  if (!f) return -1;
  fclose(f);
  return t;
}

// ---- checksum -----------------------------------------------------------

// The checksum of buffer; with stored the last two bytes are the stored
// checksum (storedcrc, -1 for a buffer under 2 bytes) and are left out.
int32_t calccrc(const unsigned char* buffer, int32_t length, int stored) {
  fatalif(!buffer && length > 0, "calccrc: bad ptr");
  if (stored) {
    if (length < 2) {
      storedcrc = -1;
      return 0;
    }
    length -= 2;
    storedcrc = buffer[length] | (buffer[length + 1] << 8);
  }
  return (int32_t)(crcsum(0, buffer, length > 0 ? static_cast<size_t>(length) : 0) & 65535);
}

// Appends the checksum to a file, written again for keeps: the checksum.
// Fatal when it cannot be read or written.
int32_t addcrc(const char* path) {
  if (!fileexists("%s", path)) fatal(pathfailtext("addcrc: can't open", path, openreason));
  int32_t size = filesize("%s", path);
  unsigned char* buf = nullptr;
  int32_t n = 0;
  if (size > 0) {
    buf = (unsigned char*)vyrloadmalloc("%s", path);
    n = loadedsize;
  }
  int32_t crc = calccrc(buf, n, 0);
  FILE* f = openforkeeps(path);
  int bad = !f;
  if (f) {
    bad |= n > 0 && fwrite(buf, 1, n, f) != (size_t)n;
    bad |= fputc(crc & 255, f) == EOF;
    bad |= fputc((crc >> 8) & 255, f) == EOF;
    if (bad) {
      int e = errno;
      abandonkeeps(f);
      errno = e;
    } else {
      bad = !commitkeeps(f);
    }
  }
  int e = errno ? errno : EIO;
  if (buf) vyrfree(buf);
  if (bad) fatal(pathfailtext("addcrc: can't open", path, strerror(e)));
  dbgprint2("addcrc: done\n");
  return crc;
}

// 1 when the file's stored checksum holds.
int checkcrc(const char* path) {
  int32_t size = filesize("%s", path);
  if (size < 2) return 0;
  unsigned char* buf = (unsigned char*)vyrloadmalloc("%s", path);
  int32_t crc = calccrc(buf, loadedsize, 1);
  vyrfree(buf);
  dbgprint2("checkcrc: done\n");
  return crc == storedcrc;
}

// ---- verification mode --------------------------------------------------

int32_t verifiedfiles = 0;
int32_t refusedfiles = 0;

static const char reportcorrupted[] = "Error: corrupted file\n";
static const char reportrotten[] = "Error: something is rotten\n";
static const char reportunreadable[] = "Error: cannot read the file\n";
constexpr int reportindent = 2;  // spaces before each line under a report's first

// 1 when anything (a file, a directory, a link) is at path.
static int pathtaken(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

// The report of a refused header: "something is rotten", and for a bad
// version the version message under it, indented.
static void saverefusal(const char* chk) {
  if (rfherror != rfhbadversion) {
    savetext(chk, reportrotten);
    return;
  }
  char text[sizeof reportrotten + 2 * sizeof rfhmessage];
  int n = snprintf(text, sizeof text, "%s", reportrotten);
  int atline = 1;
  for (const char* c = rfhmessage; *c && n < (int)sizeof text - reportindent - 2; c++) {
    if (atline)
      for (int i = 0; i < reportindent; i++) text[n++] = ' ';
    text[n++] = *c;
    atline = *c == '\n';
  }
  if (!atline) text[n++] = '\n';
  text[n] = 0;
  savetext(chk, text);
}

// One file's report into chk: 1 when the file is sound, 0 after writing
// why it was refused. An orders file needs its checksum; the world file
// has none.
static int verifyfile(const char* game, int realm, const char* path, const char* chk) {
  if (!fileexists("%s", path)) {
    savetext(chk, reportunreadable);
    return 0;
  }
  if (realm >= 0 && !checkcrc(path)) {
    savetext(chk, reportcorrupted);
    return 0;
  }
  int turn = 0;
  char pass[passlen];
  FILE* f = readfileheader(game, 0, -1, 0, realm, &turn, pass);
  if (!f) {
    saverefusal(chk);
    return 0;
  }
  char text[200];
  snprintf(text, sizeof text, realm >= 0 ? "2h file is OK!\n  gamenbr %d\n  turnnbr %d\n"
                                        : "Fatherland file\n  gamenbr %d\n  turnnbr %d\n",
           gnumber, turn);
  savetext(chk, text);
  fclose(f);
  return 1;
}

// Verification mode: a .chk file beside each nation's orders file and the
// world file saying whether it is sound, or why it was refused; every file
// is reported, whatever the others hold. verifiedfiles counts the files
// found, refusedfiles those refused. 0 for a bad game name, else 1.
int checkgamefiles(const char* game) {
  verifiedfiles = refusedfiles = 0;
  if (!validgamename(game)) return 0;
  char path[2600], chk[2600];
  for (int p = 0; p < maxplayers; p++) {
    snprintf(chk, sizeof chk, "%s/%s/%s.chk", savepath, game, nationstem[p]);
    if (fileexists("%s", chk)) remove(chk);
    gamefilepath(path, sizeof path, game, p, 0);
    if (!pathtaken(path)) continue;
    verifiedfiles++;
    if (!verifyfile(game, p, path, chk)) refusedfiles++;
  }
  snprintf(chk, sizeof chk, "%s/%s/ftherlnd.chk", savepath, game);
  if (fileexists("%s", chk)) remove(chk);
  gamefilepath(path, sizeof path, game, -1, 0);
  if (pathtaken(path)) {
    verifiedfiles++;
    if (!verifyfile(game, -1, path, chk)) refusedfiles++;
  }
  return 1;
}
