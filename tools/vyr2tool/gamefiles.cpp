// vyr2tool fixture, dump and crc: game directories for tests and a look
// inside game files for server operators.
#include "tools/vyr2tool/gamefiles.h"

#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/create.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/memory.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/spells.h"
#include "core/tempdir.h"
#include "core/textutil.h"
#include "core/turnfiles.h"
#include "core/tables.h"
#include "world/godfile.h"

// ---- fixture ----------------------------------------------------------------------

constexpr int fixturegame = 4242;  // the fixture's game number
constexpr int fixtureturn = 1;

// A unit of type in the next unit slot; its unr.
static int addunit(int type, int lnr, int owner, int hp) {
  int u = highestunit + 1;
  unit[u] = unit_t{};  // nothing left from an earlier world of the process
  clearunit(u);
  unit[u].type = (int16_t)type;
  unit[u].hp = (int16_t)hp;
  unit[u].lnr = (int16_t)lnr;
  unit[u].home = (int16_t)lnr;
  unit[u].owner = (int8_t)owner;
  highestunit = u;
  return u;
}

// A commander with its own unit in the next slots; its cnr.
static int addcom(const char* name, int type, int lnr, int owner, int armynr) {
  int c = highestcom + 1;
  int u = addunit(type, lnr, owner, 15);
  com[c] = com_t{};
  clearcom(c);
  mystrncpy(com[c].name, name, namelen);
  com[c].unr = (int16_t)u;
  com[c].armynr = (int16_t)armynr;
  for (int16_t& i : com[c].items) i = 0;
  for (int16_t& s : com[c].script) s = -1;
  unit[u].cnr = c;
  highestcom = c;
  return c;
}

static const char* const fixturelands[6] = {"Greywater", "Thornhold", "Saltmarch",
                                            "Redcliff",  "Lowmeadow", "Ashen Barrens"};

// The ring of six lands: 1..3 the nations' capitals, 4 nation 0's, the rest
// independent.
static void fixturering() {
  for (int l = 1; l <= 6; l++) {
    mystrncpy(land[l].name, fixturelands[l - 1], namelen);
    int owner = l <= 3 ? l - 1 : (l == 4 ? 0 : indepknr);
    land[l].owner = land[l].fortholder = (int8_t)owner;
    land[l].population = 800;
    land[l].poptype = 25;
    landgeo[l].mapx = (int16_t)(40 * l);
    landgeo[l].mapy = (int16_t)(30 * l);
    landgeo[l].nbrs[0] = (int16_t)(l % 6 + 1);
    landgeo[l].nbrs[1] = (int16_t)((l + 4) % 6 + 1);
    land[l].knowledge[0][0] = (uint8_t)l;
  }
  highestland = 6;
  mystrncpy(global_mappic, "ring.tga", mappiclen);
  mapimgscale = 1.0;
}

constexpr int capitalvyr = 6;  // the Vyrlance strength of a god and its capital
constexpr int fixturegems = 5;  // fire gems of each nation
constexpr int fixtureitem = 1;  // nation 0's treasury item

// Nation k of the fixture: its kingdom, a god in the fortified capital that
// carries its Vyrlance, a captain with a squad of four troops from the
// nation's own squad numbers, and one message.
static void fixturenation(int k) {
  static const char* const gods[3] = {"The Tide Mother", "The Iron Saint", "The Hollow Crown"};
  kingdom_t& kd = kingdom[k];
  const int cap = k + 1;
  kd.nation = (int16_t)k;
  kd.controller = (int16_t)(k == 2 ? ctl_computer : ctl_human);
  kd.ailevel = (int16_t)(k == 2 ? 2 : 0);
  kd.gold = 400 + 50 * k;
  kd.capital = (int16_t)cap;
  kd.homefort = 1;
  kd.kgems[path_fire] = fixturegems;
  mystrncpy(kd.godname, gods[k], namelen);
  land[cap].fort = 1;
  land[cap].temple = 1;
  land[cap].vyrowner = (int8_t)k;
  land[cap].vyrstrength = capitalvyr;
  int god = addcom(gods[k], 3, cap, k, 100);
  unit[com[god].unr].ben2 |= ben2_god;
  com[god].vyrstr = capitalvyr;
  kd.king_cnr = (int16_t)god;
  mystrncpy(vyr[k].godtitle, "Keeper of the Ring.", godtitlelen);
  vyr[k].specvyr = k + 1;  // the nation's own Default theme row
  spellbook[k][0] = 1;
  spellbook[k][1] = 2;
  int lead = addcom("Captain", 2, cap, k, 1);
  int squad = newsquadnr(k);
  com[lead].squads[0] = (int16_t)squad;
  for (int i = 0; i < 4; i++) unit[addunit(1, cap, k, 10)].snr = squad;
  int m = newmsg(-1, k, msg_land, cap);
  t2msg(m, "The season turns in %s.", fixturelands[k]);
}

// The default fixture world: three nations (0 and 1 human, 2 computer) on
// a ring of six lands, each with a god, a capital and a few troops; a fallen
// hero in the hall of fame; one enchantment; two turns of statistics.
static void buildfixture() {
  resetgame(1);
  seedrnd(fixturegame);
  fixturering();
  for (int k = 0; k < 3; k++) fixturenation(k);
  kingdom[0].treasury[0] = fixtureitem;
  for (int i = 0; i < 3; i++) addunit(1, 6, indepknr, 10);
  int fallen = addcom("Wend the Bold", 2, 2, 1, 2);
  unit[com[fallen].unr].hp = 0;
  com[fallen].kills = 7;
  gameinfo.hofsize = 10;
  hof[0] = (int16_t)fallen;
  ench[0] = ench_t{12, 0, com[kingdom[0].king_cnr].unr, 0, 2, 4, 10};
  highestench = 0;
  warmatrix[0][1] = warmatrix[1][0] = war_declared;
  endstats.laststatturn = 1;
  for (int t = 0; t < 2; t++)
    for (int k = 0; k < 3; k++) endstats.series[st_provinces][t][k] = (uint16_t)(1 + t);
  mystrncpy(passwords[0], "opensesame", passlen);
  mystrncpy(masterpass, "ringmaster", passlen);
}

// A commander of nation owner leading a squad of count spearmen in lnr,
// with order code; its cnr.
static int addarmy(const char* name, int lnr, int owner, int armynr, int count, int code) {
  constexpr int leadertype = 2, spearman = 1;
  const int c = addcom(name, leadertype, lnr, owner, armynr);
  com[c].ordercode = (int8_t)code;
  if (count > 0) {
    const int squad = newsquadnr(owner);
    com[c].squads[0] = (int16_t)squad;
    for (int i = 0; i < count; i++) unit[addunit(spearman, lnr, owner, 10)].snr = (int16_t)squad;
  }
  return c;
}

// The economy set-up: the default world with a pillager in Greywater, a
// fort being ordered in Redcliff, nation 1's unfed troops in a Lowmeadow
// without people, nation 0's siege of the independents' Fortress in Ashen
// Barrens, and a nation 1 without gold but with many troops and a queue.
static void buildeconomy() {
  constexpr int greywater = 1, thornhold = 2, redcliff = 4, lowmeadow = 5, ashen = 6;
  constexpr int pillage = 30, buildfort = 20, defend = 0, fortress = 1, walls = 25;
  buildfixture();
  addarmy("Reaver", greywater, 0, 2, 20, pillage);
  com[addarmy("Mason", redcliff, 0, 3, 0, buildfort)].hosta1 = fortress;
  land[lowmeadow].owner = land[lowmeadow].fortholder = 1;
  land[lowmeadow].population = 0;
  addarmy("Forager", lowmeadow, 1, 3, 4, defend);
  land[ashen].owner = 0;
  land[ashen].fort = fortress;
  land[ashen].siegedef = walls;
  addarmy("Sapper", ashen, 0, 4, 20, defend);
  kingdom[1].gold = 0;
  for (int i = 0; i < 100; i++) addunit(1, thornhold, 1, 10);
  land[thornhold].qcom = 1;
  land[thornhold].qcomtype = 2;
  land[thornhold].qlen = 1;
  land[thornhold].queue[0] = 3;
}

// The rituals set-up: the default world with a level-9 mage of nations 0
// and 1 in their capitals (printed "mage NATION CNR LAND"), laboratories in
// the three capitals, both nations rich in gems, blood slaves and gold with
// every ritual in the book, and corpses in Redcliff.
static void buildrituals() {
  constexpr int greywater = 1, thornhold = 2, redcliff = 4, mageslevel = 9, magetype = 2;
  constexpr int ritualgems = 300, ritualgold = 5000, corpses = 100, corpses2 = 44;
  constexpr int ritualeffect = 10000;  // effects from here on are rituals
  buildfixture();
  struct mage {
    const char* name;
    int knr, lnr;
  };
  static const mage mages[2] = {{"Ilona", 0, greywater}, {"Osric", 1, thornhold}};
  for (const mage& m : mages) {
    const int c = addcom(m.name, magetype, m.lnr, m.knr, 5);
    for (int p = path_fire; p <= path_blood; p++) com[c].paths[p] = (int8_t)mageslevel;
    printf("mage %d %d %d\n", m.knr, c, m.lnr);
  }
  for (int l = greywater; l <= 3; l++) land[l].lab = 1;
  for (int k = 0; k < 2; k++) {
    for (int16_t& g : kingdom[k].kgems) g = (int16_t)ritualgems;
    kingdom[k].gold = ritualgold;
    for (int s = 1; s < maxspells; s++)
      if (spell[s].effect >= ritualeffect) addtospellbook(s, k);
  }
  land[redcliff].corpses = corpses;
  land[redcliff].corpses2 = corpses2;
}

// The per-turn orders set-up: the default world with two prophet
// candidates of nation 0 and nation 1's assassin in Greywater, nation 0's
// fire mage searching Redcliff's hidden fire site, nation 1's Eater of the
// Dead about to grow in Thornhold, and a band for hire that nation 0 bids on.
static void buildturnphases() {
  constexpr int greywater = 1, thornhold = 2, redcliff = 4;
  constexpr int leadertype = 2, spearman = 1, eater = 994;
  constexpr int prophet = 10, assassinate = 48, search = 7;
  constexpr int appetite = 236, eaten = 238;
  constexpr int bandprice = 50, bandbreakup = 5, bandsize = 10, bid = 60;
  buildfixture();
  addarmy("Herald", greywater, 0, 5, 0, prophet);
  addarmy("Crier", greywater, 0, 6, 0, prophet);
  addarmy("Slayer", greywater, 1, 5, 0, assassinate);
  const int seeker = addarmy("Seeker", redcliff, 0, 7, 0, search);
  com[seeker].paths[path_fire] = 3;
  addfeat(redcliff, "Fire Spring");  // fire, search level 1: hidden
  const int u = addunit(eater, thornhold, 1, 10);
  unit[u].abkind[0] = appetite;
  unit[u].abval[0] = 5;
  unit[u].abkind[1] = eaten;
  unit[u].abval[1] = 51;
  newmerc("Test Band", "", spearman, leadertype, bandsize, bandbreakup, bandprice, 0, -1, 0);
  kingdom[0].mercbid[0] = bid;
  kingdom[0].mercbidland[0] = greywater;
}

// The fixture's set-ups by name; the first is the default.
struct fixturescenario {
  const char* name;
  void (*build)();
};
static const fixturescenario fixturescenarios[] = {
    {"default", buildfixture},
    {"economy", buildeconomy},
    {"rituals", buildrituals},
    {"turnphases", buildturnphases},
};

// The set-up named name, null when there is none.
static const fixturescenario* findscenario(const char* name) {
  for (const fixturescenario& s : fixturescenarios)
    if (strcmp(s.name, name) == 0) return &s;
  return nullptr;
}

// vyr2tool fixture: the fixture world of a set-up with a battle replay,
// written as the three turn files, the two human orders files and the world
// file; 0, 1 for a bad name, path or set-up, 2 for usage.
int tool_fixture(int argc, char** argv) {
  const fixturescenario* sc = &fixturescenarios[0];
  if (argc == 5 && strcmp(argv[3], "--scenario") == 0) {
    sc = findscenario(argv[4]);
    if (!sc) {
      fprintf(stderr, "vyr2tool fixture: unknown scenario: %s (scenarios:", argv[4]);
      for (const fixturescenario& s : fixturescenarios) fprintf(stderr, " %s", s.name);
      fprintf(stderr, ")\n");
      return 1;
    }
  } else if (argc != 3) {
    fprintf(stderr, "usage: vyr2tool fixture SAVEDIR GAME [--scenario NAME]\n");
    return 2;
  }
  if (!validgamename(argv[2])) {
    fprintf(stderr, "vyr2tool fixture: not a game name: %s\n", argv[2]);
    return 1;
  }
  setpaths();
  if (snprintf(savepath, pathlen, "%s", argv[1]) >= pathlen) {
    fprintf(stderr, "vyr2tool fixture: save directory name too long\n");
    return 1;
  }
  general_init();
  sc->build();
  const char* game = argv[2];

  // A battle in nation 1's capital, replayed by nation 0.
  memset(btlchecks, 0, sizeof btlchecks);
  for (int i = 0; i < 6; i++) btlchecks[i] = 7001 + 13 * i;
  FILE* v = crvcr(0, 2, 1, 0, 0, 31337, 0, 0, 0);
  if (!v) fatal("fixture: no replay name free");
  writechecksums(v);
  closegamefile(v, 0);
  int m = newmsg(-1, 0, msg_battle, 31337);
  msg[m].mquality = 2;
  t2msg(m, "Battle at %s.", land[2].name);

  int trn = 0, orders = 0;
  for (int p = 0; p < 3; p++) {
    FILE* f = createfileheader(game, fixturegame, fixtureturn, 1, p, passwords[p], 0);
    putturndata(p, f);
    closegamefile(f, 1);
    trn++;
  }
  for (int p = 0; p < 3; p++)
    if (kingdom[p].controller == ctl_human) {
      create2hfile(p, game, fixtureturn, fixturegame);
      orders++;
    }
  FILE* f = createfileheader(game, fixturegame, fixtureturn, 1, -1, "", 0);
  putfather(f);
  closegamefile(f, 0);
  cleantemp();
  printf("fixture: %s/%s: world file, %d turn files, %d orders files, game %d turn %d\n",
         savepath, game, trn, orders, fixturegame, fixtureturn);
  return 0;
}

// ---- dump ---------------------------------------------------------------------------

constexpr int headerwords = 8;  // the header's integers after its magic

// The header's integers (version, turn, .., turn-file flag, game, realm, ..)
// read again, the stream left where it was.
static void readheaderwords(FILE* f, int32_t* h) {
  long body = ftell(f);
  fseek(f, 6, SEEK_SET);
  for (int i = 0; i < headerwords; i++) h[i] = fgetint(f);
  fseek(f, body, SEEK_SET);
}

// A one-line refusal of the dumped file.
static int dumpfail(const char* path, const char* reason) {
  fprintf(stderr, "vyr2tool dump: %s: %s\n", path, reason);
  return 1;
}

// The list counts of the last body read.
static void printcounts(const char* const* names, int n) {
  printf("lists:");
  for (int i = 0; i < n && i < bodylists; i++) printf(" %s %d", names[i], bodycount[i]);
  printf("\n");
}

// Reads and prints the replays from the stream's position; -1 when one is
// damaged (readfail says why), else the count.
static int dumpreplays(FILE* f) {
  int n = 0;
  while (findvcr(0, f)) {
    vcrparams vp{};
    if (!readvcr(&vp, 1, f)) return -1;
    int32_t c = readchecksums(f);
    if (c == -2) return -1;
    printf("replay %d: land %d defender %d attacker %d seed %d checksums %d\n", n, vp.land,
           vp.defender, vp.attacker, vp.seed, c < 0 ? 0 : c);
    n++;
  }
  return n;
}

// Reads the body after a game file's header and prints its list counts
// (and a turn file's replays): 0, or 1 after the refusal.
static int dumpbody(const char* path, FILE* f, int realm, int tflag) {
  if (realm == -1) {
    static const char* const names[] = {"lands", "kingdoms", "units", "commanders",
                                        "vyrlance", "spellbooks", "mercenaries", "enchantments"};
    if (!getfather(f)) return dumpfail(path, readfail);
    printcounts(names, 8);
    printf("settings: hall of fame %d, %s, map \"%s\"\n", gameinfo.hofsize,
           gameinfo.gametype == 1 ? "hot seat" : "network", global_mappic);
  } else if (tflag) {
    static const char* const names[] = {"lands", "kingdoms", "units", "commanders", "vyrlance",
                                        "spellbooks", "mercenaries", "enchantments", "messages"};
    if (!getturndata(realm, f)) return dumpfail(path, readfail);
    printcounts(names, 9);
    fseek(f, turnbodyend, SEEK_SET);
    int n = dumpreplays(f);
    if (n < 0) return dumpfail(path, readfail);
    printf("replays: %d\n", n);
  } else {
    static const char* const names[] = {"lands", "kingdoms", "units", "commanders", "letters"};
    if (!get2hdata(realm, f)) return dumpfail(path, readfail);
    printcounts(names, 5);
  }
  return 0;
}

// A god file's body: form, name, strength, paths, scales, theme and fort;
// 0, or 1 after the refusal.
static int dumpgodbody(const char* path, FILE* f, int realm) {
  clearreadfail();
  clearrecfail();
  const int ok = get_unit(0, f) && get_godcom(0, f) && get_vyr(realm, f);
  const int32_t fortnr = fgetint(f), mark = fgetint(f);
  if (!ok || recfail) return dumpfail(path, readfail[0] ? readfail : "it ends early");
  if (mark != godfilemark) return dumpfail(path, "no end mark 123");
  const unit_t& u = unit[0];
  const vyr_t& v = vyr[realm];
  printf("form %d \"%s\"\n", u.type, monster[u.type].name);
  printf("name \"%s\" title \"%s\"\n", com[0].name, v.godtitle);
  printf("strength %d\n", com[0].vyrstr);
  printf("paths");
  for (int p = 0; p < 10; p++) printf(" %d", com[0].paths[p]);
  printf("\nscales");
  for (int s = 0; s < 6; s++) printf(" %d", v.scales[s]);
  printf("\ntheme %d \"%s\"\n", v.specvyr, specvyr[v.specvyr].name ? specvyr[v.specvyr].name : "");
  printf("fort %d \"%s\"\n", fortnr, fortnr >= 0 && fortnr < maxforts && fort[fortnr].name ? fort[fortnr].name : "?");
  return 0;
}

// Prints a world, turn or orders file: its header, checksum and body; 0 when
// all of it reads and the checksum holds, else 1 after the refusal.
static int dumpgamefile(const char* path, FILE* f) {
  int turn = 0;
  char pass[passlen], name[256];
  if (!readheaderstream(f, 0, -1, -1, &turn, pass, name, sizeof name)) {
    char r[120];
    if (rfherror == rfhnotgamefile) return dumpfail(path, "not a game file");
    if (rfherror == rfhbadversion)
      snprintf(r, sizeof r, "version %d outside %d..%d", fileversion, oldestfileversion,
               gamefileversion);
    else
      snprintf(r, sizeof r, "damaged header");
    return dumpfail(path, r);
  }
  // The header's own fields, read again for the summary.
  int32_t h[headerwords];
  readheaderwords(f, h);
  int realm = h[5], tflag = h[3];
  const int godfile = !tflag && h[4] == godfilegame && strcmp(name, goddir) == 0;
  const char* kind = realm == -1 ? "world file" : godfile ? "god file" : (tflag ? "turn file" : "orders file");
  printf("%s: %s\n", path, kind);
  printf("header: version %d turn %d game %d realm %d turnfile %d name \"%s\" password %s"
         " master password %s\n",
         h[1], h[2], h[4], realm, tflag, name, pass[0] ? "set" : "none",
         filemasterpass[0] ? "set" : "none");
  if (realm < -1 || realm >= maxplayers) return dumpfail(path, "realm outside the nations");

  int crcok = 1;
  if (realm >= 0) {
    crcok = checkcrc(path);
    printf("checksum: %s\n", crcok ? "ok" : "BAD");
  } else {
    printf("checksum: none (world file)\n");
  }
  resetgame(1);
  if (godfile ? dumpgodbody(path, f, realm) : dumpbody(path, f, realm, tflag)) return 1;
  if (!crcok) return dumpfail(path, "checksum does not hold");
  return 0;
}

// A message's text in double quotes, with backslash, quote and line end
// escaped.
static void printquoted(const char* t) {
  putchar('"');
  for (; *t; t++) {
    if (*t == '\\' || *t == '"')
      printf("\\%c", *t);
    else if (*t == '\n')
      printf("\\n");
    else
      putchar(*t);
  }
  putchar('"');
}

// vyr2tool dump --messages: the messages of a turn file, one line each; 0,
// or 1 after the refusal.
static int dumpmessages(const char* path) {
  FILE* f = openforreading(path);
  if (!f) return dumpfail(path, openreason);
  fileversion = gamefileversion;
  resetgame(1);
  int turn = 0;
  char pass[passlen], name[256];
  int32_t realm = -1, tflag = 0;
  if (readheaderstream(f, 0, -1, -1, &turn, pass, name, sizeof name)) {
    int32_t h[headerwords];
    readheaderwords(f, h);
    tflag = h[3];
    realm = h[5];
  }
  int r = 0;
  if (!tflag || realm < 0 || realm >= maxplayers)
    r = dumpfail(path, "not a turn file");
  else if (!checkcrc(path))
    r = dumpfail(path, "checksum does not hold");
  else if (!getturndata(realm, f))
    r = dumpfail(path, readfail);
  fclose(f);
  if (r) return r;
  for (int m = 0; m <= highestmsg && m < maxmsgs; m++) {
    const msg_t& g = msg[m];
    if (g.kind == msg_free) continue;
    printf("msg %d %u %u %u ", g.kind, g.mvalue, g.mquality, g.mthird);
    printquoted(g.text);
    putchar('\n');
  }
  return 0;
}

// vyr2tool dump: a replay, a temporary forces file or a game file
// summarised, or a turn file's messages; 0 when it reads whole, 1 on
// damage, 2 for usage.
int tool_dump(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "--messages") == 0) return dumpmessages(argv[2]);
  if (argc != 2) {
    fprintf(stderr, "usage: vyr2tool dump [--messages] FILE\n");
    return 2;
  }
  const char* path = argv[1];
  FILE* f = openforreading(path);
  if (!f) return dumpfail(path, openreason);
  unsigned char start[8] = {0};
  size_t got = fread(start, 1, 8, f);
  rewind(f);
  int r;
  fileversion = gamefileversion;
  resetgame(1);
  if (got == 8 && memcmp(start, "_vcr_VCR", 8) == 0) {
    printf("%s: replay\n", path);
    int n = dumpreplays(f);
    r = n < 0 ? dumpfail(path, readfail) : (n == 0 ? dumpfail(path, "no replay") : 0);
  } else if (got >= 4 && le16(start) == tmpflmagic && start[2] == 0 && start[3] == 0) {
    printf("%s: temporary forces file\n", path);
    r = loadfor(f) ? 0 : dumpfail(path, readfail);
    if (r == 0) printf("units up to %d, commanders up to %d\n", highestunit, highestcom);
  } else {
    r = dumpgamefile(path, f);
  }
  fclose(f);
  return r;
}

// ---- crc ------------------------------------------------------------------------------

constexpr int headerrealm = 26;  // offset of a game file header's realm

// The kind of a file that carries no checksum (the world file, a replay, a
// temporary forces file), told by its first bytes; null for any other.
static const char* uncheckedkind(const char* path) {
  FILE* f = openforreading(path);
  if (!f) return nullptr;
  unsigned char start[headerrealm + 4] = {0};
  size_t got = fread(start, 1, sizeof start, f);
  fclose(f);
  static const unsigned char gamemagic[6] = {1, 2, 4, 'V', 'Y', 'R'};
  const unsigned char* r = start + headerrealm;
  uint32_t realm = r[0] | r[1] << 8 | r[2] << 16 | (uint32_t)r[3] << 24;
  if (got == sizeof start && memcmp(start, gamemagic, 6) == 0 && (int32_t)realm == -1)
    return "world file";
  if (got >= 8 && memcmp(start, "_vcr_VCR", 8) == 0) return "replay";
  if (got >= 4 && le16(start) == tmpflmagic && start[2] == 0 && start[3] == 0)
    return "temporary forces file";
  return nullptr;
}

// vyr2tool crc: 0 when the file's checksum holds, 1 when not or unreadable,
// 2 for usage or a kind of file that carries no checksum.
int tool_crc(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: vyr2tool crc FILE\n");
    return 2;
  }
  const char* path = argv[1];
  if (!fileexists("%s", path)) {
    fprintf(stderr, "vyr2tool crc: %s: cannot open the file\n", path);
    return 1;
  }
  if (const char* kind = uncheckedkind(path)) {
    printf("%s: this kind of file carries no checksum (%s)\n", path, kind);
    return 2;
  }
  if (filesize("%s", path) < 2) {
    printf("%s: checksum does not hold (file too short)\n", path);
    return 1;
  }
  unsigned char* buf = (unsigned char*)vyrloadmalloc("%s", path);
  int32_t calc = calccrc(buf, loadedsize, 1);
  vyrfree(buf);
  if (calc == storedcrc) {
    printf("%s: checksum holds (0x%04x)\n", path, calc);
    return 0;
  }
  printf("%s: checksum does not hold (stored 0x%04x, computed 0x%04x)\n", path, storedcrc, calc);
  return 1;
}
