// Battle replays and the temporary forces file.
#include "core/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/capacity.h"
#include "core/config.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/listio.h"
#include "core/recio.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/serial.h"

int32_t btlchecks[maxbtlchecks];

static const char vcrmarker[9] = "_vcr_VCR";
constexpr int maxvcrnames = 999;

// ---- writing ---------------------------------------------------------------------

// The path of p's replay number n.
static void vcrpath(char* path, size_t size, int32_t p, int n) {
  if (snprintf(path, size, "%s/%d_%d.vcr", temppath, p, n) >= static_cast<int>(size))
    fatal(toolongtext(temppath));
}

// 1 when p's replay number n is taken: there, or being written.
static int vcrtaken(int32_t p, int n) {
  char path[maxpath];
  vcrpath(path, sizeof path, p, n);
  return fileexists("%s", path) || writingkeeps(path);
}

// Each nation's next number to try: every number below it is taken. Holds
// for the temporary directory it was set in, from deletevcrs (which starts
// it at 0) while replays come only from crvcr. A directory cleaned or a
// replay dropped unfinished shows as a missing number 0 or hint - 1, and
// the search then starts from 0 again.
static char vcrhintdir[pathlen];
static int vcrhint[maxplayers];

// Forgets the numbers; the searches start from 0.
static void forgetvcrhints() { vcrhintdir[0] = 0; }

// 1 while the numbers hold for the temporary directory.
static int vcrhinting() { return vcrhintdir[0] && strcmp(vcrhintdir, temppath) == 0; }

// The number p's search starts from.
static int vcrstart(int32_t p) {
  if (!vcrhinting()) return 0;
  const int h = vcrhint[p];
  if (h > 0 && !(vcrtaken(p, 0) && (h == 1 || vcrtaken(p, h - 1)))) return vcrhint[p] = 0;
  return h;
}

// Creates p's next free replay file with the battle values, the land and
// the sides' capitals, kingdoms, spellbooks, units, commanders and
// enchantments: the open file, or null when all names are taken.
FILE* crvcr(int32_t p, int32_t lnr, int32_t defender, int32_t attacker, int32_t castle,
            int32_t seed, int32_t laststandatt, int32_t laststanddef, int32_t eighth) {
  fatalif(p < 0 || p >= maxplayers, "crvcr: bad vcrgod");
  char path[maxpath];
  int n = vcrstart(p);
  while (n < maxvcrnames && vcrtaken(p, n)) n++;
  if (vcrhinting()) vcrhint[p] = n < maxvcrnames ? n + 1 : n;
  if (n >= maxvcrnames) return nullptr;
  vcrpath(path, sizeof path, p, n);
  FILE* f = opengamefile(path);
  if (!f) fatal(pathfailtext("crvcr: can't open", path, strerror(errno)));
  fwrite(vcrmarker, 1, 8, f);
  const int32_t v[8] = {lnr, defender, attacker, castle, seed, laststandatt, laststanddef, eighth};
  for (int32_t x : v) fputint(x, f);

  int32_t lands[3] = {lnr, -1, -1};
  if (attacker >= 0 && attacker < maxkingdoms) lands[1] = kingdom[attacker].capital;
  if (defender >= 0 && defender < maxkingdoms) lands[2] = kingdom[defender].capital;
  for (int i = 0; i < 3; i++) {
    int32_t l = lands[i];
    if (i == 0 ? (l >= 0 && l < maxlands) : (l >= 1 && l < maxlands)) {
      fputint(l, f);
      put_land(l, f);
    }
  }
  fputint(-1, f);
  auto side = [=](int32_t k) { return k == defender || k == attacker || k == specialknr; };
  putlist(f, maxkingdoms,
          [](int32_t k, FILE* g) {
            put_kingdom(k, g);
            put_vyr(k, g);
          },
          side);
  putlist(f, maxkingdoms, put_spellbook, side);
  putlist(f, listlen(highestunit, maxunits), put_unit, [](int32_t i) { return unit[i].hp > 0; });
  putlist(f, listlen(highestcom, maxcoms), put_com, [](int32_t i) { return com[i].unr >= 0; });
  putlist(f, listlen(highestench, maxench), put_ench,
          [](int32_t i) { return ench[i].espell > 0; });
  if (fputint(headercheck, f) == 0) fatal(pathfailtext("Write error! Disc full???", path, strerror(errno)));
  return f;
}

// The checksum block from btlchecks' leading non-zero entries, then the
// turn and hall-of-fame block.
void writechecksums(FILE* f) {
  int c = 0;
  while (c < maxbtlchecks && btlchecks[c] != 0) c++;
  fputint(vcrcheckmagic, f);
  fputshort(c, f);
  for (int i = 0; i < c; i++) fputint(btlchecks[i], f);
  fputint(vcrcheckend, f);
  const int32_t n = gameinfo.hofsize < maxhof ? gameinfo.hofsize : maxhof;
  fputint(vcrextramagic, f);
  fputint(turnnbr, f);
  fputbyte(n, f);
  for (int32_t i = 0; i < n; i++) fputshort(hof[i], f);
  fputint(vcrextraend, f);
}

// ---- finding and reading -------------------------------------------------------

// Moves past the n-th marker from the stream's position, leaving it at the
// marker's second half: 1 found, 0 not.
int findvcr(int32_t n, FILE* f) {
  char win[8] = {0};
  int filled = 0, found = 0;
  for (;;) {
    int c = getc(f);
    if (c == EOF) return 0;
    memmove(win, win + 1, 7);
    win[7] = (char)c;
    if (filled < 8) filled++;
    if (filled == 8 && memcmp(win, vcrmarker, 8) == 0) {
      if (found == n) return fseek(f, -4, SEEK_CUR) == 0;
      found++;
      filled = 0;  // markers do not overlap
    }
  }
}

// Reads "_VCR"; 1, or 0 with a refusal.
static int readsecondhalf(FILE* f) {
  char m[4];
  if (fread(m, 1, 4, f) != 4 || memcmp(m, vcrmarker + 4, 4) != 0) return refuse("bad vcr header");
  return 1;
}

// After findvcr: the first three battle values; 1, or 0 when damaged.
int readvcrheader(int32_t* lnr, int32_t* defender, int32_t* attacker, FILE* f) {
  clearreadfail();
  if (!readsecondhalf(f)) return 0;
  *lnr = fgetint(f);
  *defender = fgetint(f);
  *attacker = fgetint(f);
  return !recfail || refuse("file ends inside the replay header");
}

// One replay list (see listio.h); highest, when given, is set to -1 first.
static int readvcrlist(FILE* f, int32_t limit, const char* bad, int32_t* highest,
                       int (*rd)(int32_t, FILE*)) {
  if (highest) *highest = -1;
  return readlist(f, limit, bad, "file ends inside a replay list", highest, rd);
}

// A replay's kingdom entry: the kingdom, and its Vyrlance from version 186.
static int getvcrkingdom(int32_t k, FILE* f) {
  if (!get_kingdom(k, f)) return 0;
  return fileversion < 186 || get_vyr(k, f);
}

// After findvcr: the battle values and lands, with whole also the
// kingdoms, spellbooks, units, commanders and enchantments; 1 or 0.
int readvcr(vcrparams* out, int whole, FILE* f) {
  clearreadfail();
  if (!readsecondhalf(f)) return 0;
  int32_t v[8];
  for (int i = 0; i < 8; i++) v[i] = fgetint(f);
  if (recfail) return refuse("file ends inside the replay header");
  *out = vcrparams{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
  int n = readvcrlist(f, maxlands, "readvcr: bad lnr", nullptr, getland);
  if (n < 0) return 0;
  dbgprint("lands %d ", n);
  if (!whole) return 1;
  if ((n = readvcrlist(f, maxkingdoms, "readvcr: bad kdm", nullptr, getvcrkingdom)) < 0) return 0;
  dbgprint("kingdoms %d ", n);
  if ((n = readvcrlist(f, maxkingdoms, "readvcr: bad kdm2", nullptr, get_spellbook)) < 0) return 0;
  dbgprint("Spellbooks %d ", n);
  if ((n = readvcrlist(f, maxunits, "readvcr: bad unr", &highestunit, get_unit)) < 0) return 0;
  dbgprint("units %d ", n);
  if ((n = readvcrlist(f, maxcoms, "readvcr: bad cnr", &highestcom, get_com)) < 0) return 0;
  dbgprint("coms %d ", n);
  if (readvcrlist(f, maxench, "readvcr: bad ench", &highestench, get_ench) < 0) return 0;
  if (!readcheck(f, "readvcr: bad CHECK", "file ends before the replay check")) return 0;
  dbgprint("...\n");
  return 1;
}

// The checksum block into btlchecks: the count, -1 without a block, -2 for
// a damaged one (the table cleared either way).
int32_t readchecksums(FILE* f) {
  clearreadfail();
  int32_t m = fgetint(f);
  dbgprint("readchecksum %d 0x%x (checkmagic=88288 0x%x)\n", m, m, vcrcheckmagic);
  memset(btlchecks, 0, sizeof btlchecks);
  if (m != vcrcheckmagic || recfail) return -1;
  int32_t c = fgetshort(f);
  dbgprint("readchecksum %d checksums\n", c);
  for (int i = 0; i < c; i++) {
    int32_t x = fgetint(f);
    if (i < maxbtlchecks) btlchecks[i] = x;
    if (recfail) break;
  }
  if (recfail || fgetint(f) != vcrcheckend || recfail) {
    memset(btlchecks, 0, sizeof btlchecks);
    refuse("readchecksums: bad check");
    return -2;
  }
  return c;
}

static_assert(sizeof(vcrextra::hof) / sizeof(int16_t) == maxhof, "vcrextra: hall of fame size");

// The turn and hall-of-fame block when it follows (1), else 0 with the
// stream back where it stood and out->present 0.
int readvcrextra(FILE* f, vcrextra* out) {
  *out = vcrextra{};
  const long at = ftell(f);
  if (at < 0) return 0;
  clearreadfail();
  vcrextra x;
  int ok = fgetint(f) == vcrextramagic && !recfail;
  if (ok) {
    x.turn = fgetint(f);
    x.hofsize = fgetbyte(f);
    ok = !recfail && x.turn >= 0 && x.turn <= 30000 && x.hofsize >= 0 && x.hofsize <= maxhof;
  }
  for (int32_t i = 0; i < maxhof; i++) x.hof[i] = -1;
  for (int32_t i = 0; ok && i < x.hofsize; i++) {
    const int32_t c = fgetshort(f);
    x.hof[i] = static_cast<int16_t>(c < maxcoms ? c : -1);
    ok = !recfail && (c < maxcoms || c == 0xffff);
  }
  ok = ok && fgetint(f) == vcrextraend && !recfail;
  clearreadfail();
  if (!ok) {
    fseek(f, at, SEEK_SET);
    return 0;
  }
  x.present = 1;
  *out = x;
  return 1;
}

// Puts the block's turn and hall of fame in force when present: the values
// it replaced.
vcrextra usevcrextra(const vcrextra& x) {
  vcrextra before;
  before.present = 1;
  before.turn = turnnbr;
  before.hofsize = gameinfo.hofsize;
  std::memcpy(before.hof, hof, sizeof before.hof);
  if (x.present) {
    turnnbr = x.turn;
    gameinfo.hofsize = static_cast<uint8_t>(x.hofsize);
    std::memcpy(hof, x.hof, sizeof hof);
  }
  return before;
}

// Removes every nation's numbered replays up to the first gap; the
// searches for a free number start from 0 in this directory from now on.
void deletevcrs() {
  forgetvcrhints();
  for (int p = 0; p < maxplayers; p++)
    for (int n = 0; n < maxvcrnames; n++) {
      char path[maxpath];
      if (snprintf(path, sizeof path, "%s/%d_%d.vcr", temppath, p, n) >= (int)sizeof path) return;
      if (!fileexists("%s", path)) break;
      remove(path);
    }
  snprintf(vcrhintdir, sizeof vcrhintdir, "%s", temppath);
  for (int& h : vcrhint) h = 0;
}

// ---- the temporary forces file ---------------------------------------------------

// The bytes of the parked forces file, kept between battles for their room.
static bytesink parkbytes;

// Appends the 4 bytes of v, little-endian.
static void putword(bytesink& out, int32_t v) {
  const uint32_t w = static_cast<uint32_t>(v);
  unsigned char* p = out.grow(4);
  p[0] = static_cast<unsigned char>(w);
  p[1] = static_cast<unsigned char>(w >> 8);
  p[2] = static_cast<unsigned char>(w >> 16);
  p[3] = static_cast<unsigned char>(w >> 24);
}

// Parks the units and commanders outside land lnr (the fallen god and
// famous ones included) in the temporary forces file, written in one piece.
void sfcopy(int32_t lnr, FILE* f, parkedforces* keep) {
  if (keep) {
    keep->unr.clear();
    keep->cnr.clear();
    keep->units.clear();
    keep->coms.clear();
  }
  bytesink& b = parkbytes;
  b.used = 0;
  putword(b, tmpflmagic);
  for (int32_t i = 0, n = listlen(highestunit, maxunits); i < n; i++) {
    const unit_t& u = unit[i];
    if (u.lnr == lnr || !(u.hp > 0 || (u.ben2 & ben2_god) || inhalloffame(u.cnr))) continue;
    putword(b, i);
    put_unitbytes(i, b);
    if (keep) {
      keep->unr.push_back(i);
      keep->units.push_back(u);
    }
  }
  putword(b, -1);
  for (int32_t i = 0, n = listlen(highestcom, maxcoms); i < n; i++) {
    if (com[i].unr < 0 || unit[com[i].unr].lnr == lnr) continue;
    putword(b, i);
    put_combytes(i, b);
    if (keep) {
      keep->cnr.push_back(i);
      keep->coms.push_back(com[i]);
    }
  }
  putword(b, -1);
  putword(b, headercheck);
  if (fwrite(b.room.data(), 1, b.used, f) != b.used) fatal("sf: Write error! Disc full?");
}

void sf(int32_t lnr, FILE* f) { sfcopy(lnr, f, nullptr); }

// Reads the parked units and commanders back: 1, or 0 with a refusal.
int loadfor(FILE* f) {
  clearreadfail();
  int32_t m = fgetint(f);
  if (recfail || m != tmpflmagic) return refuse("loadfor: bad header");
  if (readlist(f, maxunits, "loadfor: bad unr", "file ends inside the parked units", &highestunit,
               get_unit) < 0 ||
      readlist(f, maxcoms, "loadfor: bad cnr", "file ends inside the parked commanders",
               &highestcom, get_com) < 0)
    return 0;
  int32_t c = fgetint(f);
  if (recfail || c != headercheck) return refuse("readfor: bad CHECK");
  return 1;
}

// The copy laid back in the file's order, the highest counters raised by
// the indices as the list reader raises them.
int loadforcopy(const parkedforces& p) {
  clearreadfail();
  for (size_t k = 0; k < p.unr.size(); k++) {
    if (!copy_unit(p.unr[k], p.units[k])) return 0;
    if (p.unr[k] > highestunit) highestunit = p.unr[k];
  }
  for (size_t k = 0; k < p.cnr.size(); k++) {
    if (!copy_com(p.cnr[k], p.coms[k])) return 0;
    if (p.cnr[k] > highestcom) highestcom = p.cnr[k];
  }
  return 1;
}
