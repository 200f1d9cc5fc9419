// The scenario pass over a map file.
#include "world/scenario.h"

#include <cstring>

#include "core/create.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "core/turnfiles.h"
#include "world/maptext.h"

namespace {

// ---- the commands, in the order the pass tests them -----------------------------
enum scencmd : int32_t {
  sc_title, sc_imagefile, sc_wraparound, sc_version, sc_landname, sc_landplayers, sc_setland,
  sc_land, sc_god, sc_commander, sc_comname, sc_bodyguards, sc_units, sc_clearmagic,
  sc_magastral, sc_magnature, sc_magdeath, sc_magblood, sc_magfire, sc_magwater, sc_magair,
  sc_magearth, sc_magpriest, sc_magunpriest, sc_xp, sc_randomequip, sc_additem,
  sc_knownfeature, sc_features, sc_feature, sc_killfeatures, sc_fort, sc_temple, sc_lab,
  sc_owner, sc_unrest, sc_population, sc_poptype, sc_defence, sc_defense, sc_vyrlancestr,
  sc_compspecvyr, sc_specvyr, sc_scalechaos, sc_scalelazy, sc_scalecold, sc_scaledeath,
  sc_scaleunluck, sc_scaleunmagic, sc_victorypoints, sc_victorycondition, sc_cannotwin,
  sc_allies, sc_nostart, sc_nonamefilter, sc_startspell, sc_count
};

// A longer keyword that begins with a shorter one comes first ("landname" and
// "landplayers" before "land", "features" before "feature").
const char* const scenkeywords[sc_count] = {
  "vyr2title", "imagefile", "wraparound", "vyrversion", "landname", "landplayers", "setland",
  "land", "god", "commander", "comname", "bodyguards", "units", "clearmagic",
  "mag_astral", "mag_nature", "mag_death", "mag_blood", "mag_fire", "mag_water", "mag_air",
  "mag_earth", "mag_priest", "mag_unpriest", "xp", "randomequip", "additem",
  "knownfeature", "features", "feature", "killfeatures", "fort", "temple", "lab",
  "owner", "unrest", "population", "poptype", "defence", "defense", "vyrlancestr",
  "compspecvyr", "specvyr", "scale_chaos", "scale_lazy", "scale_cold", "scale_death",
  "scale_unluck", "scale_unmagic", "victorypoints", "victorycondition", "cannotwin",
  "allies", "nostart", "nonamefilter", "startspell",
};

// The magic path each "mag_" command sets (sc_magastral .. sc_magunpriest).
constexpr int32_t path_fire = 0, path_air = 1, path_water = 2, path_earth = 3, path_astral = 4;
constexpr int32_t path_death = 5, path_nature = 6, path_blood = 7, path_holy = 8, path_unholy = 9;
constexpr int32_t magpath[] = {path_astral, path_nature, path_death, path_blood, path_fire,
                               path_water, path_air, path_earth, path_holy, path_unholy};
static_assert(sizeof(magpath) / sizeof(magpath[0]) == sc_magunpriest - sc_magastral + 1);
constexpr int32_t elementpaths = 8;  // fire .. blood: what "god" and "clearmagic" empty

// Limits of the commands' numbers.
constexpr int32_t lastmapland = maxlands - 2;          // provinces 1..498
constexpr int32_t maxguards = 100, maxsquad = 999;     // "bodyguards" and "units" counts
constexpr int32_t maxmaglevel = 19, maxxp = 900;
constexpr int32_t maxequip = 4;
constexpr int32_t maxunrest = 500, maxpopulation = 250000, maxdefence = 125;
constexpr int32_t firstpoptype = 25, lastpoptype = 74;
constexpr int32_t maxvyrstr = 10, maxscale = 3, maxvp = 7, maxvictorykind = 5;

// The state of one pass.
struct scenpass {
  int32_t keepgods;
  int32_t land;       // current province, -1 none; may lie outside 1..498
  int32_t lastgod;    // the god "god" replaced last, -1 none
  int32_t godnation;  // its nation
  int32_t result;     // 1 once "vyr2title" was seen
};

int32_t ismapland(int32_t l) { return l >= 1 && l <= lastmapland; }
int32_t isnation(int32_t k) { return k >= 0 && k < maxplayers; }

// The current commander (the gang's), or -1 when there is none.
int32_t curcom() {
  if (gangcom < 0 || gangcom >= maxcoms || com[gangcom].unr < 0) return -1;
  return gangcom;
}

// The nation's god commander with its unit, or -1.
int32_t godof(int32_t k) {
  const int32_t c = kingdom[k].king_cnr;
  if (c < 0 || c >= maxcoms || com[c].unr < 0) return -1;
  return c;
}

// A monster type a scenario may create: a row of the table before its end.
// Other numbers are logged and refused.
int32_t realmonster(int32_t t, const char* kw) {
  if (t >= 0 && t < nbrofmonsters()) return 1;
  dbgprint("*** Warning: #%s: no monster type %d\n", kw, t);
  return 0;
}

// The site rows before the table's end record.
int32_t sitecount() {
  int32_t n = 0;
  while (n < maxsites && site[n].path < siteendpath) n++;
  return n;
}

// A type given as a number (nums read) or, after count numbers, a quoted
// name: the monster row, or -1 when none (names logged with what).
int32_t typearg(const char* src, const int32_t* v, int32_t nums, int32_t count, const char* kw,
                const char* what) {
  if (nums > count) return realmonster(v[count], kw) ? v[count] : -1;
  char name[quotedstrsize];
  if (getquotedstr(src, name) < 1) return -1;
  const int32_t t = name2mon(name);
  if (t < 0) dbgprint("Nonexisting %s type: %s\n", what, name);
  return t;
}

// Copies a quoted name from a file into a record's name field.
void setname(char* dst, const char* name) {
  mystrncpy(dst, name, namelen);
  strippercent(dst);
}

// "god": the nation's god becomes the monster type t, loses its elemental
// and sorcery paths and becomes the current commander.
void replacegod(scenpass& p, int32_t k, int32_t t) {
  dbgprint("Replacing god: %d %d\n", k, t);
  fatalif(kingdom[k].controller == ctl_none, "#god: this nation is not in play");
  const int32_t c = kingdom[k].king_cnr;
  fatalif(c < 0 || c >= maxcoms, "bad god cnr");
  const int32_t u = com[c].unr;
  fatalif(u < 0 || u >= maxunits, "bad god unr");
  unit[u].type = static_cast<int16_t>(t);
  unit[u].hp = monster[t].hp;
  for (int32_t i = 0; i < elementpaths; i++) com[c].paths[i] = 0;
  // The god's gang: squads added after it go to the god, in its land.
  gangcom = c;
  gangowner = k;
  gangland = unit[u].lnr;
  gangsquad = com[c].squads[0];
  gangslots = 0;
  while (gangslots < 4 && com[c].squads[gangslots] >= 0) gangslots++;
  p.lastgod = c;
  p.godnation = k;
}

// A site given as a number (at least 1, a row of the table) or a quoted
// name, put into the province's first free slot; the slot or -1.
int32_t placesite(int32_t l, const char* src, const int32_t* v, int32_t nums, const char* kw) {
  if (nums >= 1) {
    if (v[0] < 1) return -1;
    if (v[0] >= sitecount()) {
      dbgprint("*** Warning: #%s: no site %d\n", kw, v[0]);
      return -1;
    }
    return addfeatnr(l, v[0]);
  }
  char name[quotedstrsize];
  if (getquotedstr(src, name) < 1) return -1;
  return addfeat(l, name);
}

// The commands that need a current commander c.
void comcommand(scenpass& p, int32_t cmd, const char* src, const int32_t* v, int32_t nums) {
  const int32_t c = curcom();
  if (c < 0) return;
  const char* kw = scenkeywords[cmd];
  if (cmd >= sc_magastral && cmd <= sc_magunpriest) {
    if (nums < 1 || v[0] < 0) return;
    com[c].paths[magpath[cmd - sc_magastral]] = static_cast<int8_t>(v[0] > maxmaglevel - 1 ? maxmaglevel : v[0]);
    return;
  }
  char name[quotedstrsize];
  switch (cmd) {
    case sc_comname:
      if (getquotedstr(src, name) < 1) return;
      setname(com[c].name, name);
      if (c == p.lastgod) setname(kingdom[p.godnation].godname, name);
      return;
    case sc_bodyguards:
    case sc_units: {
      if (nums < 1) return;
      const int32_t cap = cmd == sc_bodyguards ? maxguards : maxsquad;
      const int32_t n = v[0] > cap - 1 ? cap : v[0];
      const int32_t t = typearg(src, v, nums, 1, kw, "unit");
      if (t < 0 || n < 1) return;
      if (cmd == sc_bodyguards) addbodyguards(t, n);
      else addgangsquad(t, n);
      return;
    }
    case sc_clearmagic:
      for (int32_t i = 0; i < elementpaths; i++) com[c].paths[i] = 0;
      return;
    case sc_xp:
      if (nums < 1 || v[0] < 0) return;
      unit[com[c].unr].xp = static_cast<int16_t>(v[0] > maxxp - 1 ? maxxp : v[0]);
      return;
    case sc_randomequip:
      if (nums >= 1 && v[0] >= 0 && v[0] <= maxequip) addequip(v[0]);
      return;
    case sc_additem:
      if (getquotedstr(src, name) >= 1) additem(name, 100);
      return;
  }
}

// The commands that need a current province 1..498.
void landcommand(scenpass& p, int32_t cmd, const char* src, const int32_t* v, int32_t nums) {
  if (!ismapland(p.land)) return;
  land_t& l = land[p.land];
  const char* kw = scenkeywords[cmd];
  const int32_t n = nums >= 1 ? v[0] : 0;
  switch (cmd) {
    case sc_commander: {
      const int32_t t = typearg(src, v, nums, 0, kw, "unit");
      if (t >= 0) popgang(0, t, 0, l.fortholder, p.land);
      return;
    }
    case sc_knownfeature: {
      const int32_t slot = placesite(p.land, src, v, nums, kw);
      if (slot >= 0) l.knownfeature[slot] = 1;
      return;
    }
    case sc_feature: placesite(p.land, src, v, nums, kw); return;
    case sc_killfeatures:
      for (int16_t& s : l.sites) s = 0;
      return;
    case sc_temple: l.temple = 1; return;
    case sc_lab: l.lab = 1; return;
  }
  if (nums < 1) return;
  switch (cmd) {
    case sc_fort:
      if (n >= 0 && n < maxforts) l.fort = static_cast<int8_t>(n);
      else dbgprint("*** Warning: #%s: no fort %d\n", kw, n);
      return;
    case sc_owner:
      if (n < 0 || n >= maxkingdoms) return;
      l.owner = l.fortholder = static_cast<int8_t>(n < maxplayers ? n : indepknr);
      if (n >= maxplayers) l.defence = 0;
      return;
    case sc_unrest:
      if (n >= 0 && n <= maxunrest) l.unrest = static_cast<int16_t>(n);
      return;
    case sc_population:
      if (n >= 0 && n <= maxpopulation) l.population = static_cast<uint16_t>(n / 10);
      return;
    case sc_poptype:
      if (n >= firstpoptype && n <= lastpoptype) l.poptype = static_cast<int8_t>(n);
      return;
    case sc_defence:
    case sc_defense:
      if (l.owner >= 0 && l.owner < maxplayers && n >= 0 && n <= maxdefence) l.defence = static_cast<int8_t>(n);
      return;
  }
}

// The commands on a nation given as the first number.
void nationcommand(int32_t cmd, const char* src, const int32_t* v, int32_t nums) {
  if (nums < 1 || !isnation(v[0])) return;
  const int32_t k = v[0];
  char name[quotedstrsize];
  if (cmd >= sc_scalechaos && cmd <= sc_scaleunmagic) {
    if (nums >= 2 && v[1] >= -maxscale && v[1] <= maxscale)
      vyr[k].scales[cmd - sc_scalechaos] = static_cast<int8_t>(v[1]);
    return;
  }
  switch (cmd) {
    case sc_vyrlancestr: {
      const int32_t g = godof(k);
      if (g >= 0 && nums >= 2 && v[1] >= 1 && v[1] <= maxvyrstr) com[g].vyrstr = static_cast<int8_t>(v[1]);
      return;
    }
    case sc_compspecvyr:
    case sc_specvyr: {
      if (cmd == sc_compspecvyr && kingdom[k].controller != ctl_computer) return;
      if (getquotedstr(src, name) < 1) return;
      const int32_t t = name2specvyr(name);
      if (t > 0) vyr[k].specvyr = t;
      return;
    }
    case sc_cannotwin: kingdom[k].canwin = 0; return;
    case sc_allies:
      if (nums >= 2 && isnation(v[1])) warmatrix[k][v[1]] = warmatrix[v[1]][k] = war_allied;
      return;
    case sc_startspell: {
      if (getquotedstr(src, name) < 1) return;
      const int32_t s = name2spell(name);
      if (s > 0) addtospellbook(s, k);
      return;
    }
  }
}

// Acts on one command whose arguments begin at src.
void scencommand(scenpass& p, int32_t cmd, const char* src) {
  int32_t v[2] = {0, 0};
  const int32_t nums = lineints(src, v, 2);
  switch (cmd) {
    case sc_title: p.result = 1; return;
    case sc_imagefile: {
      char line[restoflinesize];
      restofline(src, line);
      mystrncpy(global_mappic, line, mappiclen);
      return;
    }
    case sc_wraparound: gameinfo.wraparound = 1; return;
    case sc_version:
      if (nums >= 1 && v[0] > scenarioversion) {
        msgbox("%s", "This scenario requires a newer version of Duzovodoz.");
        fatal("Duzovodoz version is too old");
      }
      return;
    case sc_landname: {
      char name[quotedstrsize];
      if (nums >= 1 && ismapland(v[0]) && getquotedstr(src, name) >= 1) setname(land[v[0]].name, name);
      return;
    }
    case sc_landplayers:
    case sc_features: return;  // header keywords of the map list
    case sc_setland:
    case sc_land:
      // A number that cannot be read keeps the current province.
      if (nums >= 1) p.land = v[0];
      if (cmd == sc_land && ismapland(p.land)) killand(p.land);
      return;
    case sc_god: {
      if (p.keepgods || nums < 1 || !isnation(v[0])) return;
      const int32_t t = typearg(src, v, nums, 1, scenkeywords[cmd], "god");
      if (t >= 0) replacegod(p, v[0], t);
      return;
    }
    case sc_victorypoints:
      if (nums >= 2 && ismapland(v[0]) && v[1] >= 1 && v[1] <= maxvp) land[v[0]].victorypoints |= static_cast<uint16_t>(v[1]);
      return;
    case sc_victorycondition:
      if (nums >= 2 && v[0] >= 0 && v[0] <= maxvictorykind) {
        gameinfo.victorykind = static_cast<int16_t>(v[0]);
        gameinfo.victoryvalue = static_cast<int16_t>(v[1]);
      }
      return;
    case sc_nostart:
      if (nums >= 1 && ismapland(v[0])) landgeo[v[0]].terrain |= ter_nostart;
      return;
    case sc_nonamefilter: gameinfo.gflags |= gf_nonamefilter; return;
    case sc_commander:
    case sc_knownfeature:
    case sc_feature:
    case sc_killfeatures:
    case sc_fort:
    case sc_temple:
    case sc_lab:
    case sc_owner:
    case sc_unrest:
    case sc_population:
    case sc_poptype:
    case sc_defence:
    case sc_defense: landcommand(p, cmd, src, v, nums); return;
    case sc_vyrlancestr:
    case sc_compspecvyr:
    case sc_specvyr:
    case sc_cannotwin:
    case sc_allies:
    case sc_startspell: nationcommand(cmd, src, v, nums); return;
  }
  if (cmd >= sc_scalechaos && cmd <= sc_scaleunmagic) nationcommand(cmd, src, v, nums);
  else comcommand(p, cmd, src, v, nums);
}

// Every god's ten path levels into its kingdom's record.
void copygodpaths() {
  for (int32_t k = 0; k < maxplayers; k++) {
    const int32_t g = godof(k);
    if (g < 0) continue;
    for (int32_t i = 0; i < 10; i++) kingdom[k].godpaths[i] = com[g].paths[i];
  }
}

}  // namespace

int readscenario(const char* mapfile, int mode) {
  fatalif(mapfile == nullptr, "readscenario: no text");
  scenpass p{mode == scen_keepgods ? 1 : 0, -1, -1, -1, 0};
  for (const char* at = mapfile; *at; at++) {
    if (*at != '#') continue;
    const char* kw = at + 1;
    const int32_t left = static_cast<int32_t>(strnlen(kw, 64));
    const int32_t cmd = matchkeyword(kw, left, scenkeywords, sc_count);
    if (cmd < 0) continue;
    scencommand(p, cmd, kw + strlen(scenkeywords[cmd]));
  }
  copygodpaths();
  return p.result;
}
