#include "core/turnfiles.h"

#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/memory.h"
#include "core/recio.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/serial.h"

char global_mappic[mappiclen];
double mapimgscale = 1.0;
long turnbodyend = 0;
int32_t bodycount[maxbodylists];
int32_t bodylists = 0;

constexpr int maxtrnvcrs = 100;

void setfileversion(int32_t v) { fileversion = v; }

// ---- list helpers ----------------------------------------------------------

// Reads one list: an i32 index and a record until the end mark -1 (other
// negative indices refuse the file, as a damaged list would loop). An
// index of limit or more refuses the file with bad (or goes to slot
// limit - 1 when clamp is set). highest, when given, is set to -1 first and
// raised by the indices read. Returns the count, or -1 when refused.
static int readlist(FILE* f, int32_t limit, const char* bad, int32_t* highest,
                    int (*rd)(int32_t, FILE*), int clamp = 0) {
  if (highest) *highest = -1;
  int count = 0;
  for (;;) {
    int32_t i = fgetint(f);
    if (recfail) return refuse("file ends inside a list"), -1;
    if (i == -1) {
      if (bodylists < maxbodylists) bodycount[bodylists++] = count;
      return count;
    }
    if (i < 0) return refuse("negative list index"), -1;
    if (i >= limit) {
      if (!clamp) return refuse(bad), -1;
      i = limit - 1;
    }
    if (!rd(i, f)) return -1;
    if (highest && i > *highest) *highest = i;
    count++;
  }
}

// The closing word of a body: 1, or a refusal with bad.
static int readcheck(FILE* f, const char* bad) {
  int32_t c = fgetint(f);
  if (recfail) return refuse("file ends before the closing check");
  if (c != headercheck) return refuse(bad);
  return 1;
}

static void putenchs(FILE* f) {
  int top = highestench < maxench - 1 ? highestench : maxench - 1;
  for (int i = 0; i <= top; i++)
    if (ench[i].espell > 0) {
      fputint(i, f);
      put_ench(i, f);
    }
  fputint(-1, f);
}

static void putmercs(FILE* f) {
  for (int i = 0; i < maxmercs; i++)
    if (merc[i].mcnr >= 0) {
      fputint(i, f);
      put_merc(i, f);
    }
  fputint(-1, f);
}

static void putmap(FILE* f) {
  put_string(global_mappic, f);
  fputfloat(mapimgscale, f);
}

static int getmap(FILE* f) {
  if (get_string(global_mappic, f) < 0) return refuse("map image name damaged");
  mapimgscale = fgetfloat(f);
  return !recfail || refuse("file ends inside the map section");
}

// The spellbook-and-research entry of kingdom k.
static int getspellentry(int32_t k, FILE* f) { return get_spellbook(k, f); }

// ---- turn file ----------------------------------------------------------------

// 1 when unit u belongs in nation p's turn file.
static int unitvisible(int32_t p, int32_t u) {
  const unit_t& x = unit[u];
  int hof = x.cnr >= 0 && inhalloffame(x.cnr);
  return (x.owner == p || x.home == home_merc || hof) && (x.hp >= 1 || hof);
}

// 1 when commander c belongs in nation p's turn file.
static int comvisible(int32_t p, int32_t c) {
  int32_t u = com[c].unr;
  if (u < 0) return 0;
  return unit[u].owner == p || unit[u].home == home_merc || inhalloffame(c);
}

void putturndata(int32_t p, FILE* f) {
  fatalif(p < 0 || p >= maxplayers, "putturndata: bad player");
  int ctl = kingdom[p].controller;
  dbgprint("put turn data for p%d (controller%d)\n", p, ctl);
  if (!(ctl > 0 || ctl == ctl_eliminatednow)) return;
  put_gameinfo(f);
  putmap(f);
  for (int i = 0; i <= highestland && i < maxlands; i++) {
    fputint(i, f);
    put_land(i, f);
  }
  fputint(-1, f);
  for (int i = 0; i < maxkingdoms; i++) {
    fputint(i, f);
    put_kingdom(i, f);
  }
  fputint(-1, f);
  for (int i = 0; i <= highestunit && i < maxunits; i++)
    if (unitvisible(p, i)) {
      fputint(i, f);
      put_unit(i, f);
    }
  fputint(-1, f);
  for (int i = 0; i <= highestcom && i < maxcoms; i++)
    if (comvisible(p, i)) {
      fputint(i, f);
      put_com(i, f);
    }
  fputint(-1, f);
  for (int i = 0; i < maxvyr; i++) {
    fputint(i, f);
    put_vyr(i, f);
  }
  fputint(-1, f);
  fputint(p, f);
  put_spellbook(p, f);
  fputint(-1, f);
  putmercs(f);
  dbgprint2("turn file: highestench %d\n", highestench);
  putenchs(f);
  for (int i = 0; i < maxhof; i++) put_hofentry(i, f);
  for (int i = 0; i <= highestmsg && i < maxmsgs; i++)
    if (msg[i].recipient == p) {
      fputint(i, f);
      put_msg(i, f);
    }
  fputint(-1, f);
  put_itemsinplay(f);
  put_warmatrix(f);
  if ((gameinfo.gflags & (gf_noinfo | gf_nographs)) == 0) {
    fputint(1, f);
    put_endstats(f);
  } else {
    fputint(0, f);
  }
  fputint(headercheck, f);

  for (int n = 0; n < maxtrnvcrs && fileexists("%s/%d_%d.vcr", temppath, p, n); n++) {
    dbgprint("player %d, adding VCR nr %d\n", p, n);
    if (filesize("%s/%d_%d.vcr", temppath, p, n) < 1) continue;
    void* buf = vyrloadmalloc("%s/%d_%d.vcr", temppath, p, n);
    if (fwrite(buf, 1, loadedsize, f) != (size_t)loadedsize) {
      vyrfree(buf);
      fatal("Write error! Disc full???");
    }
    vyrfree(buf);
  }
}

// Starts reading a body.
static void startbody() {
  clearreadfail();
  bodylists = 0;
}

int getturnfileinfo(FILE* f) {
  startbody();
  if (!get_gameinfo(f)) return 0;
  dbgprint("got turn info from trn file\n");
  return 1;
}

int getturndata(int32_t p, FILE* f) {
  startbody();
  if (!get_gameinfo(f)) return 0;
  dbgprint("got turn info for player %d\n", p);
  if (!getmap(f)) return 0;
  dbgprint("get turn data for player %d global_mappic %s fileversion %d\n", p, global_mappic,
           fileversion);
  int n = readlist(f, maxlands, "gettrndta: bad lnr", &highestland, getland);
  if (n < 0) return 0;
  dbgprint("lands %d ", n);
  if ((n = readlist(f, maxkingdoms, "gettrndta: bad kdm", nullptr, get_kingdom)) < 0) return 0;
  dbgprint("kingdoms %d ", n);
  if ((n = readlist(f, maxunits, "gettrndta: bad unr", &highestunit, get_unit)) < 0) return 0;
  dbgprint("units %d ", n);
  if ((n = readlist(f, maxcoms, "gettrndta: bad cnr", &highestcom, get_com)) < 0) return 0;
  dbgprint("coms %d ", n);
  if (readlist(f, maxvyr, "gettrndta: bad vyr", nullptr, get_vyr) < 0) return 0;
  if (readlist(f, maxkingdoms, "gettrndta: bad spellbook", nullptr, getspellentry) < 0) return 0;
  if (readlist(f, maxmercs, "", nullptr, get_merc, 1) < 0) return 0;
  if (readlist(f, maxench, "gettrndta: bad ench", &highestench, get_ench) < 0) return 0;
  for (int i = 0; i < maxhof; i++)
    if (!get_hofentry(i, f)) return 0;
  if (readlist(f, maxmsgs, "gettrndta: bad msg", &highestmsg, get_msg) < 0) return 0;
  if (!get_itemsinplay(f) || !get_warmatrix(f)) return 0;
  int32_t stats = fgetint(f);
  if (recfail) return refuse("file ends before the statistics");
  if (stats == 1) {
    if (!get_endstats(f)) return 0;
  } else {
    endstats.laststatturn = -1;
  }
  if (!readcheck(f, "getturndata: bad CHECK")) return 0;
  turnbodyend = ftell(f);
  dbgprint("[eof]\n");
  return 1;
}

// ---- orders file ----------------------------------------------------------------

void put2hdata(int32_t p, FILE* f) {
  fatalif(p < 0 || p >= maxplayers, "put2hdata: bad player");
  for (int i = 0; i <= highestland && i < maxlands; i++)
    if (land[i].owner == p) {
      fputint(i, f);
      put_land(i, f);
    }
  fputint(-1, f);
  fputint(p, f);
  put_kingdom(p, f);
  put_spellbook(p, f);
  fputint(-1, f);
  for (int i = 0; i <= highestunit && i < maxunits; i++)
    if (unit[i].hp > 0 && unit[i].owner == p) {
      fputint(i, f);
      put_unit(i, f);
    }
  fputint(-1, f);
  for (int i = 0; i <= highestcom && i < maxcoms; i++)
    if (com[i].unr >= 0 && unit[com[i].unr].owner == p) {
      fputint(i, f);
      put_com(i, f);
    }
  fputint(-1, f);
  for (int s = 0; s < maxpmsgs; s++)
    if (pmsg[p][s].precipient != -1) {
      fputint(s, f);
      put_pmsg(p, s, f);
    }
  fputint(-1, f);
  fputint(headercheck, f);
}

static int readerof2h = 0;  // the nation whose letters get2hdata reads

static int getkingdomentry(int32_t k, FILE* f) { return get_kingdom(k, f) && get_spellbook(k, f); }
static int getletter(int32_t s, FILE* f) { return get_pmsg(readerof2h, s, f); }

// Raises a counter to at least v.
static void raiseto(int32_t* counter, int32_t v) {
  if (v > *counter) *counter = v;
}

int get2hdata(int32_t p, FILE* f) {
  fatalif(p < 0 || p >= maxplayers, "get2hdata: bad player");
  startbody();
  dbgprint("get 2h data for player %d\n", p);
  int32_t top;
  if (readlist(f, maxlands, "get2hdata: bad lnr", nullptr, getland) < 0) return 0;
  if (readlist(f, maxkingdoms, "get2hdata: bad knr", nullptr, getkingdomentry) < 0) return 0;
  if (readlist(f, maxunits, "get2hdata: bad unr", &top, get_unit) < 0) return 0;
  raiseto(&highestunit, top);
  if (readlist(f, maxcoms, "get2hdata: bad cnr", &top, get_com) < 0) return 0;
  raiseto(&highestcom, top);
  readerof2h = p;
  if (readlist(f, maxpmsgs, "get2hdata: bad letter slot", nullptr, getletter) < 0) return 0;
  return readcheck(f, "get2hdata: bad CHECK");
}

int32_t create2hfile(int32_t p, const char* game, int32_t turn, int32_t gamenbr) {
  fatalif(p < 0 || p >= maxplayers, "create2hfile: bad player");
  FILE* f = createfileheader(game, gamenbr, turn, 0, p, passwords[p], 0);
  if (!f) fatal("ppt: error creating turn file");
  put2hdata(p, f);
  return closegamefile(f, 1);
}

// ---- world file ------------------------------------------------------------------

void putfather(FILE* f) {
  put_gameinfo(f);
  putmap(f);
  for (int i = 0; i <= highestland && i < maxlands; i++) {
    fputint(i, f);
    put_land(i, f);
  }
  fputint(-1, f);
  for (int i = 0; i < maxkingdoms; i++) {
    fputint(i, f);
    put_kingdom(i, f);
  }
  fputint(-1, f);
  for (int i = 0; i <= highestunit && i < maxunits; i++) {
    fputint(i, f);
    put_unit(i, f);
  }
  fputint(-1, f);
  for (int i = 0; i <= highestcom && i < maxcoms; i++) {
    fputint(i, f);
    put_com(i, f);
  }
  fputint(-1, f);
  for (int i = 0; i < maxkingdoms; i++) {
    fputint(i, f);
    put_vyr(i, f);
  }
  fputint(-1, f);
  for (int i = 0; i < maxkingdoms; i++) {
    fputint(i, f);
    put_spellbook(i, f);
  }
  fputint(-1, f);
  putmercs(f);
  putmany(mercsused, 1, mercbands, f);
  putenchs(f);
  int hofn = gameinfo.hofsize > maxhof ? maxhof : gameinfo.hofsize;
  for (int i = 0; i < hofn; i++) put_hofentry(i, f);
  put_itemsinplay(f);
  put_warmatrix(f);
  fatalif(highestusedhero < -1 || highestusedhero >= maxusedheroes, "putfather: bad usedheroes");
  fputint(highestusedhero, f);
  putmany(usedheroes, 2, highestusedhero + 1, f);
  for (int i = 0; i < maxkingdoms; i++) put_chainstring(passwords[i], f);
  put_endstats(f);
  fputint(headercheck, f);
}

int getfatherinfo(FILE* f) {
  startbody();
  return get_gameinfo(f);
}

int getfather(FILE* f) {
  startbody();
  if (!get_gameinfo(f) || !getmap(f)) return 0;
  if (readlist(f, maxlands, "getfather: bad lnr", &highestland, getland) < 0) return 0;
  if (readlist(f, maxkingdoms, "getfather: bad knr", nullptr, get_kingdom) < 0) return 0;
  if (readlist(f, maxunits, "getfather: bad unr", &highestunit, get_unit) < 0) return 0;
  if (readlist(f, maxcoms, "getfather: bad cnr", &highestcom, get_com) < 0) return 0;
  if (readlist(f, maxvyr, "getfather: bad vyr", nullptr, get_vyr) < 0) return 0;
  if (readlist(f, maxkingdoms, "getfather: bad spellbook", nullptr, getspellentry) < 0) return 0;
  if (readlist(f, maxmercs, "", nullptr, get_merc, 1) < 0) return 0;
  getmany(mercsused, 1, mercbands, f);
  if (readlist(f, maxench, "getfather: bad ench", &highestench, get_ench) < 0) return 0;
  for (int i = 0; i < gameinfo.hofsize; i++)
    if (!get_hofentry(i, f)) return 0;
  if (!get_itemsinplay(f) || !get_warmatrix(f)) return 0;
  int32_t n = fgetint(f);
  if (recfail) return refuse("file ends before the heroes");
  if (n < -1 || n >= maxusedheroes) return refuse("getfather: bad usedheroes");
  highestusedhero = n;
  getmany(usedheroes, 2, n + 1, f);
  for (int i = 0; i < maxkingdoms; i++)
    if (get_chainstring(passwords[i], f) < 0) return refuse("password damaged");
  if (!get_endstats(f)) return 0;
  return readcheck(f, "getfather: bad CHECK");
}
