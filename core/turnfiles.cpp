// The bodies of the turn, orders and world files.
#include "core/turnfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/listio.h"
#include "core/memory.h"
#include "core/readcheck.h"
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
std::vector<int32_t> bodyindices[maxbodylists];

// Every replay name crvcr gives (0..998) can be appended.
constexpr int maxtrnvcrs = 999;

void setfileversion(int32_t v) { fileversion = v; }

// ---- list helpers ----------------------------------------------------------

// The reader of the list being read, and the indices it has read.
static int (*listreader)(int32_t, FILE*) = nullptr;
static const char* listbad = "";
static uint8_t listseen[maxunits];

// One entry of a list: an index named a second time refuses the file.
static int readonce(int32_t i, FILE* f) {
  if (listseen[i]) {
    char r[120];
    snprintf(r, sizeof r, "%s%sindex %d named twice", listbad, listbad[0] ? ": " : "list ", (int)i);
    return refuse(r);
  }
  listseen[i] = 1;
  if (bodylists < maxbodylists) bodyindices[bodylists].push_back(i);
  return listreader(i, f);
}

// Reads one list of a body (see listio.h) and notes its count in
// bodycount. highest, when given, is set to -1 first.
static int bodylist(FILE* f, int32_t limit, const char* bad, int32_t* highest,
                    int (*rd)(int32_t, FILE*), int clamp = 0) {
  if (highest) *highest = -1;
  memset(listseen, 0, (size_t)limit);
  listreader = rd;
  listbad = bad;
  int count = readlist(f, limit, bad, "file ends inside a list", highest, readonce, clamp);
  if (count >= 0 && bodylists < maxbodylists) bodycount[bodylists++] = count;
  return count;
}

// The enchantments in force, the bands with a commander and the map image.
static void putenchs(FILE* f) {
  putlist(f, listlen(highestench, maxench), put_ench,
          [](int32_t i) { return ench[i].espell > 0; });
}

static void putmercs(FILE* f) {
  putlist(f, maxmercs, put_merc, [](int32_t i) { return merc[i].mcnr >= 0; });
}

static void putmap(FILE* f) {
  put_string(global_mappic, f);
  fputfloat(mapimgscale, f);
}

// The map image name and scale: 1, or 0 with a refusal.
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

// Nation p's turn body (what it may see of the world, its book, messages
// and statistics), then its replay files; nothing when p does not play.
void putturndata(int32_t p, FILE* f) {
  fatalif(p < 0 || p >= maxplayers, "putturndata: bad player");
  int ctl = kingdom[p].controller;
  dbgprint("put turn data for p%d (controller%d)\n", p, ctl);
  if (!(ctl > 0 || ctl == ctl_eliminatednow)) return;
  put_gameinfo(f);
  putmap(f);
  putlist(f, listlen(highestland, maxlands), put_land);
  putlist(f, maxkingdoms, put_kingdom);
  putlist(f, listlen(highestunit, maxunits), put_unit,
          [p](int32_t i) { return unitvisible(p, i); });
  putlist(f, listlen(highestcom, maxcoms), put_com, [p](int32_t i) { return comvisible(p, i); });
  putlist(f, maxvyr, put_vyr);
  fputint(p, f);
  put_spellbook(p, f);
  fputint(-1, f);
  putmercs(f);
  dbgprint2("turn file: highestench %d\n", highestench);
  putenchs(f);
  for (int i = 0; i < maxhof; i++) put_hofentry(i, f);
  putlist(f, listlen(highestmsg, maxmsgs), put_msg, [p](int32_t i) { return msg[i].recipient == p; });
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
      const int e = errno ? errno : EIO;
      vyrfree(buf);
      const char* target = keepstarget(f);
      fatal(target ? pathfailtext("Write error! Disc full???", target, strerror(e)) : "Write error! Disc full???");
    }
    vyrfree(buf);
  }
}

// Starts reading a body.
static void startbody() {
  clearreadfail();
  bodylists = 0;
  for (std::vector<int32_t>& v : bodyindices) v.clear();
}

// Only the settings of an open turn file: 1 or 0.
int getturnfileinfo(FILE* f) {
  startbody();
  if (!get_gameinfo(f)) return 0;
  dbgprint("got turn info from trn file\n");
  return 1;
}

// A turn body into the world, turnbodyend after it: 1, or 0 with a refusal.
int getturndata(int32_t p, FILE* f) {
  startbody();
  if (!get_gameinfo(f)) return 0;
  dbgprint("got turn info for player %d\n", p);
  if (!getmap(f)) return 0;
  dbgprint("get turn data for player %d global_mappic %s fileversion %d\n", p, global_mappic,
           fileversion);
  int n = bodylist(f, maxlands, "gettrndta: bad lnr", &highestland, getland);
  if (n < 0) return 0;
  dbgprint("lands %d ", n);
  if ((n = bodylist(f, maxkingdoms, "gettrndta: bad kdm", nullptr, get_kingdom)) < 0) return 0;
  dbgprint("kingdoms %d ", n);
  if ((n = bodylist(f, maxunits, "gettrndta: bad unr", &highestunit, get_unit)) < 0) return 0;
  dbgprint("units %d ", n);
  if ((n = bodylist(f, maxcoms, "gettrndta: bad cnr", &highestcom, get_com)) < 0 || !checkcomlinks())
    return 0;
  dbgprint("coms %d ", n);
  if (bodylist(f, maxvyr, "gettrndta: bad vyr", nullptr, get_vyr) < 0) return 0;
  if (bodylist(f, maxkingdoms, "gettrndta: bad spellbook", nullptr, getspellentry) < 0) return 0;
  if (bodylist(f, maxmercs, "", nullptr, get_merc, 1) < 0) return 0;
  if (bodylist(f, maxench, "gettrndta: bad ench", &highestench, get_ench) < 0) return 0;
  for (int i = 0; i < maxhof; i++)
    if (!get_hofentry(i, f)) return 0;
  if (bodylist(f, maxmsgs, "gettrndta: bad msg", &highestmsg, get_msg) < 0) return 0;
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

// Nation p's orders body: its lands, kingdom, book, units, commanders and
// letters.
void put2hdata(int32_t p, FILE* f) {
  fatalif(p < 0 || p >= maxplayers, "put2hdata: bad player");
  putlist(f, listlen(highestland, maxlands), put_land, [p](int32_t i) { return land[i].owner == p; });
  fputint(p, f);
  put_kingdom(p, f);
  put_spellbook(p, f);
  fputint(-1, f);
  putlist(f, listlen(highestunit, maxunits), put_unit,
          [p](int32_t i) { return unit[i].hp > 0 && unit[i].owner == p; });
  putlist(f, listlen(highestcom, maxcoms), put_com,
          [p](int32_t i) { return com[i].unr >= 0 && unit[com[i].unr].owner == p; });
  putlist(f, maxpmsgs, [p](int32_t s, FILE* g) { put_pmsg(p, s, g); },
          [p](int32_t s) { return pmsg[p][s].precipient != -1; });
  fputint(headercheck, f);
}

static int readerof2h = 0;  // the nation whose letters get2hdata reads

// An orders file's kingdom entry: the kingdom and its book; and p's letter
// slot s.
static int getkingdomentry(int32_t k, FILE* f) { return get_kingdom(k, f) && get_spellbook(k, f); }
static int getletter(int32_t s, FILE* f) { return get_pmsg(readerof2h, s, f); }

// Raises a counter to at least v.
static void raiseto(int32_t* counter, int32_t v) {
  if (v > *counter) *counter = v;
}

// An orders body laid over the world (the unit and commander counters only
// rise): 1, or 0 with a refusal.
int get2hdata(int32_t p, FILE* f) {
  fatalif(p < 0 || p >= maxplayers, "get2hdata: bad player");
  startbody();
  dbgprint("get 2h data for player %d\n", p);
  int32_t top;
  if (bodylist(f, maxlands, "get2hdata: bad lnr", nullptr, getland) < 0) return 0;
  if (bodylist(f, maxkingdoms, "get2hdata: bad knr", nullptr, getkingdomentry) < 0) return 0;
  if (bodylist(f, maxunits, "get2hdata: bad unr", &top, get_unit) < 0) return 0;
  raiseto(&highestunit, top);
  if (bodylist(f, maxcoms, "get2hdata: bad cnr", &top, get_com) < 0) return 0;
  raiseto(&highestcom, top);
  if (!checkcomlinks()) return 0;
  readerof2h = p;
  if (bodylist(f, maxpmsgs, "get2hdata: bad letter slot", nullptr, getletter) < 0) return 0;
  return readcheck(f, "get2hdata: bad CHECK");
}

// Nation p's whole orders file: the checksum.
int32_t create2hfile(int32_t p, const char* game, int32_t turn, int32_t gamenbr) {
  fatalif(p < 0 || p >= maxplayers, "create2hfile: bad player");
  FILE* f = createfileheader(game, gamenbr, turn, 0, p, passwords[p], 0);
  if (!f) fatal("ppt: error creating turn file");
  put2hdata(p, f);
  return closegamefile(f, 1);
}

// ---- world file ------------------------------------------------------------------

// The world body: every table, the used heroes, passwords and statistics.
void putfather(FILE* f) {
  put_gameinfo(f);
  putmap(f);
  putlist(f, listlen(highestland, maxlands), put_land);
  putlist(f, maxkingdoms, put_kingdom);
  putlist(f, listlen(highestunit, maxunits), put_unit);
  putlist(f, listlen(highestcom, maxcoms), put_com);
  putlist(f, maxkingdoms, put_vyr);
  putlist(f, maxkingdoms, put_spellbook);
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

// Only the settings of an open world file: 1 or 0.
int getfatherinfo(FILE* f) {
  startbody();
  return get_gameinfo(f);
}

// A world body into the world: 1, or 0 with a refusal.
int getfather(FILE* f) {
  startbody();
  if (!get_gameinfo(f) || !getmap(f)) return 0;
  if (bodylist(f, maxlands, "getfather: bad lnr", &highestland, getland) < 0) return 0;
  if (bodylist(f, maxkingdoms, "getfather: bad knr", nullptr, get_kingdom) < 0) return 0;
  if (bodylist(f, maxunits, "getfather: bad unr", &highestunit, get_unit) < 0) return 0;
  if (bodylist(f, maxcoms, "getfather: bad cnr", &highestcom, get_com) < 0 || !checkcomlinks()) return 0;
  if (bodylist(f, maxvyr, "getfather: bad vyr", nullptr, get_vyr) < 0) return 0;
  if (bodylist(f, maxkingdoms, "getfather: bad spellbook", nullptr, getspellentry) < 0) return 0;
  if (bodylist(f, maxmercs, "", nullptr, get_merc, 1) < 0) return 0;
  getmany(mercsused, 1, mercbands, f);
  if (bodylist(f, maxench, "getfather: bad ench", &highestench, get_ench) < 0) return 0;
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
