// vyr2tool info and orders: a game directory's standing, and one nation's
// turn played headless from its turn file to its orders file.
#include "tools/vyr2tool/gametools.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/capacity.h"
#include "core/config.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "core/turnfiles.h"
#include "host/changeorder.h"
#include "host/orders.h"
#include "host/rituals.h"
#include "tools/vyr2tool/ritualorder.h"
#include "tools/vyr2tool/wish.h"

// ---- command arguments ----------------------------------------------------------------

// A whole decimal number within lo..hi into *v: 1, else 0.
int wholenumber(const char* s, long long lo, long long hi, long long* v) {
  char* end = nullptr;
  const long long n = strtoll(s, &end, 10);
  if (!*s || *end || n < lo || n > hi) return 0;
  *v = n;
  return 1;
}

// ---- the game directory ---------------------------------------------------------------

// Points savepath at SAVEDIR of "SAVEDIR/GAME" and puts GAME into name: 1,
// or 0 after the refusal.
int setgamedir(const char* cmd, const char* arg, std::string* name) {
  const std::string g = arg;
  const size_t slash = g.find_last_of('/');
  const std::string dir =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : g.substr(0, slash));
  *name = slash == std::string::npos ? g : g.substr(slash + 1);
  if (!validgamename(name->c_str())) {
    fprintf(stderr, "vyr2tool %s: not a game name: %s\n", cmd, arg);
    return 0;
  }
  setpaths();
  if (snprintf(savepath, pathlen, "%s", dir.c_str()) >= pathlen) {
    fprintf(stderr, "vyr2tool %s: save directory name too long\n", cmd);
    return 0;
  }
  return 1;
}

// Why the last readfileheader refused: the version text, the opening
// failure, or what.
static std::string headerfail(const char* what) {
  if (rfherror == rfhbadversion) return rfhmessage;
  if (rfherror == rfhnotgamefile) return std::string(what) + ": not a game file";
  if (rfherror == rfhdamaged) return std::string(what) + ": damaged header";
  return openfail[0] ? std::string(what) + ": " + openfail : "no " + std::string(what);
}

// ---- info ----------------------------------------------------------------------------

// Nation knr's line of the info report.
static void infoline(int32_t knr) {
  int32_t lands = 0, forts = 0, units = 0, coms = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    if (land[l].owner == knr) lands++;
    if (land[l].fortholder == knr && land[l].fort > 0) forts++;
  }
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].owner == knr && unit[u].hp >= 1) units++;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u >= 0 && u < maxunits && unit[u].owner == knr && unit[u].hp >= 1) coms++;
  }
  printf("nation %d %s controller %d lands %d forts %d gold %d units %d commanders %d score %d\n",
         knr, nation[knr].name, kingdom[knr].controller, lands, forts, kingdom[knr].gold, units,
         coms, kingdom[knr].scores[7]);
}

// Nation knr's stored score values and its labs, temples and enchantments in force.
static void scorelines(int32_t knr) {
  printf("scores %d", knr);
  for (int32_t v : kingdom[knr].scores) printf(" %d", v);
  int32_t labs = 0, temples = 0, enchs = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    if (land[l].fortholder != knr) continue;
    labs += land[l].lab > 0;
    temples += land[l].temple > 0;
  }
  for (int32_t e = 0; e <= highestench && e < maxench; e++)
    enchs += ench[e].espell > 0 && ench[e].eowner == knr;
  printf("\nholdings %d labs %d temples %d enchantments %d\n", knr, labs, temples, enchs);
}

// Land lnr's line of the info report's --lands part, with units living
// units there.
static void landline(int32_t lnr, int32_t units) {
  const land_t& l = land[lnr];
  printf("land %d owner %d holder %d fort %d walls %d temple %d lab %d pop %d unrest %d defence %d"
         " vyrlance %d %d scales %d %d %d %d %d %d siege %d corpses %d %d units %d\n",
         lnr, l.owner, l.fortholder, l.fort, l.siegedef, l.temple, l.lab, l.population, l.unrest,
         l.defence, l.vyrstrength, l.vyrowner, l.scales[0], l.scales[1], l.scales[2], l.scales[3],
         l.scales[4], l.scales[5], l.siegeturns, l.corpses, l.corpses2, units);
}

// The --enchantments part: a line per enchantment slot in use.
static void enchlines() {
  for (int32_t e = 0; e <= highestench && e < maxench; e++) {
    const ench_t& n = ench[e];
    if (n.espell < 1) continue;
    printf("ench %d number %d spell %d owner %d land %d turns %d might %d caster %d\n", e, n.espell,
           n.eextra, n.eowner, n.eland, n.eturns, n.emight, n.ecaster);
  }
}

// The --units part: a line per living unit in land lnr.
static void unitlines(int32_t lnr) {
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp < 1 || x.lnr != lnr) continue;
    printf("unit %d type %d owner %d hp %d squad %d com %d\n", u, x.type, x.owner, x.hp, x.snr,
           x.cnr);
  }
}

// The --gems part: a line per nation with a controller, its eight stocks.
static void gemlines() {
  for (int32_t k = 0; k < maxplayers; k++) {
    if (kingdom[k].controller == ctl_none) continue;
    printf("gems %d", k);
    for (int16_t g : kingdom[k].kgems) printf(" %d", g);
    printf("\n");
  }
}

// The info command's part after the standing: none, --lands,
// --enchantments, --units L or --gems.
struct infopart {
  char kind = 0;  // 'l' lands, 'e' enchantments, 'u' units, 'g' gems
  int32_t lnr = 0;
};

// The part argv[2..] asks for: 1, or 0 when they do not read.
static int readinfopart(int argc, char** argv, infopart* p) {
  if (argc == 2) return 1;
  const char* o = argv[2];
  if (argc == 3 && strcmp(o, "--lands") == 0) p->kind = 'l';
  if (argc == 3 && strcmp(o, "--enchantments") == 0) p->kind = 'e';
  if (argc == 3 && strcmp(o, "--gems") == 0) p->kind = 'g';
  if (argc == 4 && strcmp(o, "--units") == 0) {
    char* end;
    errno = 0;
    const long l = strtol(argv[3], &end, 10);
    if (end == argv[3] || *end || errno || l < 0 || l >= maxlands) return 0;
    p->kind = 'u';
    p->lnr = (int32_t)l;
  }
  return p->kind != 0;
}

// vyr2tool info: the world file's turn, a line per nation with a
// controller, and the winner, then with --lands a line per land,
// --enchantments a line per enchantment, --units L a line per living unit
// of land L, --gems a line per nation's gems; 0, 1 when the world file does
// not read, 2 for usage.
int tool_info(int argc, char** argv) {
  infopart part;
  if (argc < 2 || !readinfopart(argc, argv, &part)) {
    fprintf(stderr,
            "usage: vyr2tool info SAVEDIR/GAME [--lands | --enchantments | --units L | --gems]\n");
    return 2;
  }
  std::string game;
  if (!setgamedir("info", argv[1], &game)) return 1;
  resetgame(1);
  int turn = 0;
  char pass[passlen];
  FILE* f = readfileheader(game.c_str(), 0, -1, 0, -1, &turn, pass);
  if (!f) {
    fprintf(stderr, "vyr2tool info: %s: %s\n", argv[1], headerfail("world file").c_str());
    return 1;
  }
  const int ok = getfather(f);
  fclose(f);
  if (!ok) {
    fprintf(stderr, "vyr2tool info: %s: damaged world file: %s\n", argv[1], readfail);
    return 1;
  }
  printf("turn %d\n", turn);
  for (int32_t k = 0; k < maxplayers; k++)
    if (kingdom[k].controller != ctl_none) infoline(k);
  for (int32_t k = 0; k < maxplayers; k++)
    if (kingdom[k].controller != ctl_none) scorelines(k);
  printf("hof");
  for (int32_t i = 0; i < std::min<int32_t>(gameinfo.hofsize, maxhof); i++) printf(" %d", hof[i]);
  printf("\n");
  if (gameinfo.winner < maxplayers)
    printf("winner %d\n", gameinfo.winner);
  else
    printf("winner none\n");
  if (part.kind == 'e') enchlines();
  if (part.kind == 'u') unitlines(part.lnr);
  if (part.kind == 'g') gemlines();
  if (part.kind == 'l') {
    std::vector<int32_t> units(maxlands, 0);
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
      if (unit[u].hp >= 1 && unit[u].lnr >= 0 && unit[u].lnr < maxlands) units[unit[u].lnr]++;
    for (int32_t l = 0; l <= highestland && l < maxlands; l++) landline(l, units[l]);
  }
  return 0;
}

// ---- orders: the arguments -----------------------------------------------------------

// One change asked for on the command line, applied in the order given.
struct orderchange {
  char kind;            // 'o' order, 'm' move, 'g' gift, 'l' letter, 'w' wish
  const char* arg;      // the option's value as given
  long long v[5];       // its numbers
  int n;                // how many
  std::string text;     // a letter's or a wish's text
};

// The option's value read as at least min and at most max comma-separated
// integers (with text set: one integer, then the rest as text): 1, or 0
// when it does not read so.
static int readvalues(const char* s, int min, int max, bool withtext, orderchange* c) {
  c->n = 0;
  const char* p = s;
  while (c->n < max) {
    errno = 0;
    char* end;
    long long v = strtoll(p, &end, 10);
    if (end == p || errno) return 0;
    c->v[c->n++] = v;
    if (*end == 0) return c->n >= min && !withtext;
    if (*end != ',') return 0;
    p = end + 1;
    if (withtext) {
      c->text = p;
      return 1;
    }
  }
  return 0;
}

constexpr int orders_usage = 2, orders_refused = 1;

// The usage line; 2.
static int ordersusage() {
  fprintf(stderr,
          "usage: vyr2tool orders SAVEDIR/GAME NATION [--order CNR,CODE[,A1[,A2[,A3]]]]...\n"
          "       [--order CNR,9|60,SPELL,GEMS[,TARGET] [--wish TEXT]]...\n"
          "       [--move CNR,LAND]... [--gift TO,KIND,AMOUNT]... [--letter TO,TEXT]... [--raw]\n");
  return orders_usage;
}

// A refusal of the command; 1.
static int ordersfail(const char* format, ...) __attribute__((format(printf, 1, 2)));
static int ordersfail(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  fprintf(stderr, "vyr2tool orders: ");
  vfprintf(stderr, format, ap);
  fprintf(stderr, "\n");
  va_end(ap);
  return orders_refused;
}

// The changes of argv[3..]: 0, or the exit code after the message.
static int readchanges(int argc, char** argv, std::vector<orderchange>* out, bool* raw) {
  struct optionform {
    const char* name;
    char kind;
    int min, max;
    bool text;
    const char* form;
  };
  static const optionform forms[] = {
      {"--order", 'o', 2, 5, false, "CNR,CODE[,A1[,A2[,A3]]]"},
      {"--move", 'm', 2, 2, false, "CNR,LAND"},
      {"--gift", 'g', 3, 3, false, "TO,KIND,AMOUNT"},
      {"--letter", 'l', 1, 1, true, "TO,TEXT"},
  };
  for (int i = 3; i < argc; i++) {
    if (strcmp(argv[i], "--raw") == 0) {
      *raw = true;
      continue;
    }
    if (strcmp(argv[i], "--wish") == 0 && i + 1 < argc) {
      out->push_back(orderchange{'w', argv[i + 1], {0, 0, 0, 0, 0}, 0, argv[i + 1]});
      i++;
      continue;
    }
    const optionform* fm = nullptr;
    for (const optionform& o : forms)
      if (strcmp(argv[i], o.name) == 0) fm = &o;
    if (!fm || i + 1 >= argc) return ordersusage();
    orderchange c{fm->kind, argv[++i], {0, 0, 0, 0, 0}, 0, ""};
    if (!readvalues(c.arg, fm->min, fm->max, fm->text, &c))
      return ordersfail("%s %s: not of the form %s", fm->name, c.arg, fm->form);
    out->push_back(c);
  }
  return 0;
}

// ---- orders: the changes -------------------------------------------------------------

constexpr uint16_t vp_replay = 8;       // a land's flag: a replay of this turn was fought there
constexpr int32_t maxlettertext = 699;  // what the letter screen lets through
constexpr int32_t gift_gold = 1, gift_item = 2, gift_gems0 = 10, gift_gems6 = 16, gift_slaves = 17;

// The first free letter slot of knr, -1 none.
static int32_t freeletterslot(int32_t knr) {
  for (int32_t s = 0; s < maxpmsgs; s++)
    if (pmsg[knr][s].precipient == pmsg_none) return s;
  return -1;
}

// 1 when v fits the integer range lo..hi.
static bool within(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }

// The commander a change names, checked to be a living one of the nation:
// 1, or 0 after the refusal.
static int owncom(int32_t knr, const orderchange& c, const char* opt) {
  const long long cnr = c.v[0];
  if (!within(cnr, 0, highestcom) || com[cnr].unr < 0 || unit[com[cnr].unr].hp < 1)
    return !ordersfail("%s %s: no commander %lld", opt, c.arg, cnr);
  if (unit[com[cnr].unr].owner != knr)
    return !ordersfail("%s %s: commander %lld is not of nation %d", opt, c.arg, cnr, knr);
  return 1;
}

// An order through the order rules, or with raw stored as given: 0, or 1
// after the refusal.
static int giveorder(int32_t knr, const orderchange& c, bool raw) {
  if (!owncom(knr, c, "--order")) return 1;
  const int32_t cnr = (int32_t)c.v[0];
  if (!within(c.v[1], INT8_MIN, INT8_MAX))
    return ordersfail("--order %s: code %lld outside %d..%d", c.arg, c.v[1], INT8_MIN, INT8_MAX);
  const bool ritual = c.v[1] == oc_cast || c.v[1] == oc_castmonthly;
  if (!raw && ritual && c.n >= 4) {
    if (!within(c.v[2], 0, INT16_MAX) || !within(c.v[3], 0, INT16_MAX) ||
        (c.n == 5 && !within(c.v[4], 0, INT16_MAX)))
      return ordersfail("--order %s: a value outside 0..%d", c.arg, INT16_MAX);
    const std::string why = ritualorder(cnr, (int32_t)c.v[1], (int32_t)c.v[2], (int32_t)c.v[3],
                                        c.n == 5 ? (int32_t)c.v[4] : -1);
    if (!why.empty()) return ordersfail("--order %s: %s", c.arg, why.c_str());
    return 0;
  }
  if (!raw) {
    if (c.n > 2) return ordersfail("--order %s: arguments are stored only with --raw", c.arg);
    changeoneorder(cnr, (int32_t)c.v[1]);
    return 0;
  }
  for (int i = 2; i < c.n; i++)
    if (!within(c.v[i], INT16_MIN, INT16_MAX))
      return ordersfail("--order %s: argument %lld outside %d..%d", c.arg, c.v[i], INT16_MIN,
                        INT16_MAX);
  com_t& m = com[cnr];
  m.ordercode = (int8_t)c.v[1];
  m.hosta1 = (int16_t)c.v[2];
  m.hosta2 = (int16_t)c.v[3];
  m.hosta3 = (int16_t)c.v[4];
  return 0;
}

// The wish of the Wish order just given to the commander of change o, as
// its dialog would take text: 0, or 1 after the refusal.
static int givewish(const orderchange& c, const orderchange* o) {
  const int32_t cnr = o && o->kind == 'o' ? (int32_t)o->v[0] : -1;
  const com_t* m = cnr >= 0 ? &com[cnr] : nullptr;
  const bool wishorder = m && (m->ordercode == oc_cast || m->ordercode == oc_castmonthly) &&
                         m->hosta1 > 0 && m->hosta1 < maxspells &&
                         spell[m->hosta1].effect == ritualfirst + fam_wish;
  if (!wishorder) return ordersfail("--wish %s: it must follow an order of a Wish ritual", c.arg);
  if (typedwish(cnr, c.text.c_str()) == 0)
    return ordersfail("--wish %s: I cannot give you that", c.arg);
  return 0;
}

// A click on land t of the map with Ctrl held while commander c alone is
// selected: 0, or 1 after the refusal.
static int clickmove(int32_t knr, const orderchange& c) {
  if (!owncom(knr, c, "--move")) return 1;
  const int32_t cnr = (int32_t)c.v[0];
  if (!within(c.v[1], 1, highestland))
    return ordersfail("--move %s: land %lld outside 1..%d", c.arg, c.v[1], highestland);
  const int32_t t = (int32_t)c.v[1];
  if (!rho(cnr)) {
    fprintf(stderr, "vyr2tool orders: --move %s: the order cannot be cancelled; left as it is\n",
            c.arg);
    return 0;
  }
  com_t& m = com[cnr];
  const land_t& here = land[unit[m.unr].lnr];
  const bool ours = here.owner == knr;
  if (t != unit[m.unr].lnr && mapmovecheck(cnr, t)) {
    const bool go = ordscreens.maysneak(cnr) || ours;
    m.ordercode = (int8_t)(go ? oc_move : oc_defend);
    m.hosta1 = (int16_t)(go ? t : -1);
  } else if (ours || here.fortholder == knr) {
    m.ordercode = oc_defend;
    m.hosta1 = -1;
  } else {
    m.ordercode = oc_sneak;  // hiding in place
    m.hosta1 = 0;
  }
  return 0;
}

// The stock a gift of kind takes from: gold, gems or blood slaves; null for
// an item or an unknown kind.
static int64_t giftstock(int32_t knr, long long kind) {
  if (kind == gift_gold) return kingdom[knr].gold;
  if (within(kind, gift_gems0, gift_gems6)) return kingdom[knr].kgems[kind - gift_gems0];
  if (kind == gift_slaves) return kingdom[knr].kgems[path_blood];
  return -1;
}

// A gift in a letter slot, taken from the stock; with raw stored as given
// and nothing taken: 0, or 1 after the refusal.
static int givegift(int32_t knr, const orderchange& c, bool raw) {
  const long long to = c.v[0], kind = c.v[1], amount = c.v[2];
  const int32_t s = freeletterslot(knr);
  if (s < 0) return ordersfail("--gift %s: all %d letter slots are in use", c.arg, maxpmsgs);
  if (raw) {
    if (!within(to, INT8_MIN, INT8_MAX) || !within(kind, INT8_MIN, INT8_MAX) ||
        !within(amount, 0, UINT32_MAX))
      return ordersfail("--gift %s: a value does not fit its field", c.arg);
  } else {
    if (!within(to, 0, maxplayers - 1) || to == knr ||
        (kingdom[to].controller != ctl_human && kingdom[to].controller != ctl_computer))
      return ordersfail("--gift %s: nation %lld cannot receive gifts", c.arg, to);
    if (kind == gift_item) {
      int32_t slot = -1;
      for (int32_t i = 0; i < treasurylen && slot < 0; i++)
        if (amount > 0 && kingdom[knr].treasury[i] == amount) slot = i;
      if (slot < 0) return ordersfail("--gift %s: item %lld is not in the treasury", c.arg, amount);
      kingdom[knr].treasury[slot] = -1;
    } else {
      const int64_t have = giftstock(knr, kind);
      if (have < 0) return ordersfail("--gift %s: no gift of kind %lld", c.arg, kind);
      if (!within(amount, 1, have))
        return ordersfail("--gift %s: amount %lld outside 1..%lld", c.arg, amount, (long long)have);
      if (kind == gift_gold)
        kingdom[knr].gold -= (int32_t)amount;
      else
        kingdom[knr].kgems[kind == gift_slaves ? path_blood : kind - gift_gems0] -= (int16_t)amount;
    }
  }
  pmsg[knr][s] = pmsg_t{(int8_t)to, (int8_t)kind, "", (uint32_t)amount};
  return 0;
}

// A letter in a letter slot; with raw to any recipient: 0, or 1 after the
// refusal.
static int giveletter(int32_t knr, const orderchange& c, bool raw) {
  const long long to = c.v[0];
  const int32_t s = freeletterslot(knr);
  if (s < 0) return ordersfail("--letter %s: all %d letter slots are in use", c.arg, maxpmsgs);
  const size_t most = raw ? msgtextlen - 1 : maxlettertext;
  if (c.text.empty() || c.text.size() > most)
    return ordersfail("--letter %s: the text must hold 1..%zu characters", c.arg, most);
  if (raw ? !within(to, INT8_MIN, INT8_MAX)
          : to != pmsg_allhumans && (!within(to, 0, maxplayers - 1) || to == knr ||
                                     kingdom[to].controller != ctl_human))
    return ordersfail("--letter %s: nation %lld cannot receive letters", c.arg, to);
  pmsg_t& p = pmsg[knr][s];
  p.precipient = (int8_t)to;
  p.pkind = 0;
  p.pamount = 0;
  mystrncpy(p.ptext, c.text.c_str(), msgtextlen);
  return 0;
}

// ---- orders: the turn ----------------------------------------------------------------

// Reads nation knr's turn file (with its replays flagged on the map) and,
// when this turn's orders were saved already, lays them over it: 0, or 1
// after the refusal. turn and gamenbr receive the turn file's.
static int readturn(const std::string& game, int32_t knr, int* turn, int32_t* gamenbr) {
  const char* g = game.c_str();
  int oturn = -1;
  char pass[passlen];
  if (FILE* o = readfileheader(g, 0, -1, 0, knr, &oturn, pass)) {
    fclose(o);
  } else {
    oturn = -1;
  }
  const int32_t ogame = oturn >= 0 ? gnumber : 0;
  FILE* f = readfileheader(g, 0, -1, 1, knr, turn, passwords[knr]);
  if (!f) return ordersfail("%s: %s", g, headerfail("turn file").c_str());
  *gamenbr = gnumber;
  mystrncpy(masterpass, filemasterpass, passlen);
  char path[pathlen + 300];
  gamefilepath(path, sizeof path, g, knr, 1);
  if (!checkcrc(path)) {
    fclose(f);
    return ordersfail("%s: Turn file is corrupted", path);
  }
  if (oturn >= 0 && ogame != *gamenbr) {
    dbgprint("***** Warning: 2h file from another game\n");
    oturn = -1;
  }
  dbgprint("ppt: gameturn %d turn %d\n", *turn, oturn);
  if (!getturndata(knr, f)) {
    fclose(f);
    return ordersfail("%s: damaged turn file: %s", path, readfail);
  }
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) land[l].victorypoints &= ~vp_replay;
  fseek(f, turnbodyend, SEEK_SET);
  int32_t vcrs = 0, lnr, def, att;
  while (findvcr(0, f) && readvcrheader(&lnr, &def, &att, f)) {
    if (lnr >= 1 && lnr <= highestland) land[lnr].victorypoints |= vp_replay;
    vcrs++;
  }
  dbgprint("player %d has %d vcrs\n", knr, vcrs);
  fclose(f);
  if (oturn != *turn) return 0;

  // Continue where it was left.
  gamefilepath(path, sizeof path, g, knr, 0);
  if (!checkcrc(path)) {
    fprintf(stderr, "%s't turn file is corrupted and will not be used\n", nation[knr].name);
    return 0;
  }
  FILE* o = readfileheader(g, 0, *turn, 0, knr, &oturn, pass);
  if (!o) return ordersfail("%s: %s", path, headerfail("orders file").c_str());
  const int ok = get2hdata(knr, o);
  fclose(o);
  if (!ok) return ordersfail("%s: damaged orders file: %s", path, readfail);
  return 0;
}

// The map-move check while none is installed: every move is allowed.
static int32_t anymove(int32_t, int32_t) { return 1; }

// The allowing map-move check for the life of a scope when none is set.
struct movecheckscope {
  mapmovecheck_t old = mapmovecheck;
  movecheckscope() {
    if (!mapmovecheck) mapmovecheck = anymove;
  }
  ~movecheckscope() { mapmovecheck = old; }
};

// Applies one change after the change before it (null for none): 0, or 1
// after the refusal.
static int applychange(int32_t knr, const orderchange& c, const orderchange* before, bool raw) {
  switch (c.kind) {
    case 'w': return givewish(c, before);
    case 'o': return giveorder(knr, c, raw);
    case 'm': return clickmove(knr, c);
    case 'g': return givegift(knr, c, raw);
    default: return giveletter(knr, c, raw);
  }
}

// vyr2tool orders: nation NATION's turn from its turn file (and this turn's
// orders file, continued), the changes applied in the order given, written
// as its orders file; prints each commander's stored order. 0, 1 refused
// (nothing written), 2 usage.
int tool_orders(int argc, char** argv) {
  if (argc < 3) return ordersusage();
  std::vector<orderchange> changes;
  bool raw = false;
  if (int r = readchanges(argc, argv, &changes, &raw)) return r;
  char* end;
  errno = 0;
  const long knr = strtol(argv[2], &end, 10);
  if (end == argv[2] || *end || errno || !within(knr, 0, maxplayers - 1))
    return ordersfail("not a nation 0..%d: %s", maxplayers - 1, argv[2]);
  std::string game;
  if (!setgamedir("orders", argv[1], &game)) return orders_refused;
  resetgame(1);
  int turn = 0;
  int32_t gamenbr = 0;
  if (readturn(game, (int32_t)knr, &turn, &gamenbr)) return orders_refused;
  movecheckscope allowmoves;
  for (size_t i = 0; i < changes.size(); i++)
    if (applychange((int32_t)knr, changes[i], i > 0 ? &changes[i - 1] : nullptr, raw))
      return orders_refused;
  create2hfile((int32_t)knr, game.c_str(), turn, gamenbr);
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const com_t& m = com[c];
    if (m.unr < 0 || unit[m.unr].owner != knr) continue;
    printf("com %d order %d %d %d %d\n", c, m.ordercode, m.hosta1, m.hosta2, m.hosta3);
  }
  return 0;
}
