/*
 * Turns the caller's nation controllers and a map into a finished game on disk. cng drives it:
 * mods and map choice first, then buildworld sets up the world nation by nation, then the turn
 * files and the world file are written to a staging directory and moved into the game's own
 * directory. The steps hand their results on through global tables such as kingdom, com and unit,
 * so their order matters. A refusal comes back as ng_refused with its reason in newgameerror,
 * while a broken invariant or a failed file operation ends in a fatal error.
 */
#include "world/newgame.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/setup.h"
#include "core/config.h"
#include "core/create.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/options.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "core/turnfiles.h"
#include "host/host.h"
#include "host/phases.h"
#include "host/progress.h"
#include "mods/mods.h"
#include "world/godfile.h"
#include "world/mapfile.h"
#include "world/mapimage.h"
#include "world/maplist.h"
#include "world/settings.h"
#include "world/setupworld.h"

char newgameerror[600];
uint16_t creatingworld = 0;

namespace {

constexpr int32_t sea1 = 1, sea2 = 13;   // the underwater nations of the nation choice
constexpr int32_t mercset_creation = 0;
constexpr int32_t mercchance = 90;

// Returns ng_refused so that a caller can store the reason and leave in a single statement.
int32_t refusegame(const char* text) {
  mystrncpy(newgameerror, text, sizeof newgameerror);
  return ng_refused;
}

// Tests only the unit count; the message tells which creation step let it grow too far. unitcheck
// also tests the commander links when its flag is set.
void checkunits(const char* message) { fatalif(highestunit >= maxsetupunits, message); }

// The game's files under the save directory: the world file, and per
// nation the turn, orders and check files.
void gamefile(char* buf, int32_t size, const char* base, const char* game, const char* leaf) {
  // snprintf returns the length it wanted to write, so a result of size or more means the path was
  // cut. A cut path could name a different file, so it is fatal.
  if (snprintf(buf, size, "%s/%s/%s", base, game, leaf) >= size) fatal(toolongtext(base));
}

// Removes the old game's files as a deletion does; its directory stays
// when other files remain in it.
void removeoldgame(const char* game) {
  char path[maxpath];
  gamefile(path, sizeof path, savepath, game, "ftherlnd");
  remove(path);
  // Results of remove are ignored, since many of these files need not exist: an unplayed nation
  // has none.
  for (int32_t n = 0; n < maxplayers; n++)
    for (const char* ext : {"trn", "2h", "chk"}) {
      char leaf[100];
      snprintf(leaf, sizeof leaf, "%s.%s", nationstem[n], ext);
      gamefile(path, sizeof path, savepath, game, leaf);
      remove(path);
    }
  gamefile(path, sizeof path, savepath, game, "scores.html");
  remove(path);
}

// Moves one staged file into the game directory; fatal when it cannot.
void movein(const char* stage, const char* game, const char* leaf) {
  char from[maxpath], to[maxpath];
  gamefile(from, sizeof from, stage, game, leaf);
  gamefile(to, sizeof to, savepath, game, leaf);
  // The stage lies inside the save directory, so the rename normally stays on one file system and
  // needs no copying.
  if (rename(from, to) != 0) fatal(pathfailtext("cng: can't move the new game into", to, strerror(errno)));
}

// The turn files, then the world file, written into a staging directory of
// the save directory, which the caller then moves in.
void writefiles(const char* stage, const char* game, int32_t gamenbr) {
  // createfileheader takes no directory, so savepath itself points at the stage while the files
  // are written. It must be put back at the end, because commitgame builds its target paths from
  // it.
  char keep[pathlen];
  mystrncpy(keep, savepath, pathlen);
  mystrncpy(savepath, stage, pathlen);
  for (int32_t k = 0; k < maxkingdoms; k++) {
    const int32_t c = kingdom[k].controller;
    // A human nation gets a turn file; a computer nation gets one only when comptrn is set.
    if (k >= maxplayers || !(c == ctl_human || (c == ctl_computer && comptrn))) continue;
    dbgprint("create return file %d\n", k);
    if (c == ctl_computer) passwords[k][0] = 0;
    FILE* f = createfileheader(game, gamenbr, 1, 1, k, passwords[k], 0);
    putturndata(k, f);
    closegamefile(f, 1);
  }
  dbgprint("create fatherland file\n");
  // The -1 stands where a nation's number goes in the turn files and selects the world file;
  // gameexists uses the same value.
  FILE* f = createfileheader(game, gamenbr, 1, 1, -1, worldfileword, 0);
  putfather(f);
  closegamefile(f, 0);
  mystrncpy(savepath, keep, pathlen);
}

// The staged game moved in: the old one's files removed first (unless net),
// the turn files moved, the world file last.
void commitgame(const char* stage, const char* game, int32_t net) {
  if (!net) removeoldgame(game);
  char dir[maxpath];
  if (snprintf(dir, sizeof dir, "%s/%s", savepath, game) >= (int)sizeof dir) fatal(toolongtext(savepath));
  if (createdir(dir) < 0) fatal(pathfailtext("cng: can't create", dir, strerror(errno)));
  // writefiles skips some nations, so only turn files that exist in the stage are moved.
  for (int32_t k = 0; k < maxplayers; k++) {
    char leaf[100], from[maxpath];
    snprintf(leaf, sizeof leaf, "%s.trn", nationstem[k]);
    gamefile(from, sizeof from, stage, game, leaf);
    if (fileexists("%s", from)) movein(stage, game, leaf);
  }
  // Going last, a freshly placed world file means that the turn files are already in the
  // directory.
  movein(stage, game, "ftherlnd");
  char sub[maxpath + 200];
  snprintf(sub, sizeof sub, "%s/%s", stage, game);
  // rmdir removes only empty directories, so the game's subdirectory has to go before the stage
  // that holds it.
  rmdir(sub);
  rmdir(stage);
}

// A new staging directory of the save directory, made exclusively.
void makestage(char* stage, int32_t size) {
  // A name already taken (EEXIST) moves on to the next number, up to 100 tries. Another error
  // stops at once, and its errno is still there for the message.
  for (int32_t i = 0; i < 100; i++) {
    if (snprintf(stage, size, "%s/.newgame-%d-%d", savepath, (int)getpid(), i) >= size) fatal(toolongtext(savepath));
    if (mkdir(stage, 0700) == 0) return;
    if (errno != EEXIST) break;
  }
  fatal(pathfailtext("cng: can't create", stage, strerror(errno)));
}

// Steps 6 to 12 on the chosen map: 1, or ng_refused.
int32_t buildworld(const char* mapname, const char* goddirname) {
  dbgprint("Creating World\n");
  // The map is loaded twice with different second arguments: here before a nation is placed, and
  // again once all nations are set up.
  if (loadmapfile(mapname, 3) < 0) return refusegame(maperror);
  setupworld();
  checkunits("cng6b: bad highestunit");
  unitcheck(dbglevel);
  for (int32_t k = 0; k < maxkingdoms; k++) {
    // Set before the controller tests, so unplayed kingdoms get their own number too.
    kingdom[k].nation = static_cast<int16_t>(k);
    const int32_t c = kingdom[k].controller;
    if (c != ctl_human && c != ctl_computer) continue;
    if (k >= maxplayers) continue;
    dbgprint("Setup nation %d\n", k);
    checkunits("cng99: bad highestunit");
    // The order of the three steps is fixed: setupstartland sets the capital where setupgod places
    // the god, and setupgod settles the home fort that setupstart builds.
    if (!setupstartland(k)) return ng_refused;
    checkunits("cng100: bad highestunit");
    unitcheck(dbglevel);
    checkunits("cng7: bad highestunit");
    if (!setupgod(k, goddirname)) return ng_refused;
    setupstart(k);
    checkunits("cng101: bad highestunit");
    unitcheck(dbglevel);
  }
  if (loadmapfile(mapname, 0) < 0) return refusegame(maperror);
  unitcheck(dbglevel);
  // Runs after the nation loop, so every capital is owned by now and the walks can keep out of the
  // other nations' provinces.
  extrastartlands();
  startstores();
  cheatcheck();
  // rnd(100) gives 0 to 99, so values 0 to 89 pass and randommerc runs in 90 of 100 games.
  if (rnd(100) < mercchance) randommerc(mercset_creation);
  updateendstats(0);
  unitcheck(dbglevel);
  return 1;
}

}  // namespace

int32_t newgamename(const char* name) {
  if (!name || !name[0] || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return 0;
  for (const char* r : {"newlords", "rawsound", "doc", "debug", "maps", "mods"})
    if (mystricmp(name, r) == 0) return 0;
  if (strlen(name) > (size_t)newgamenamelen) return 0;
  // Explicit ranges keep the test independent of the locale. Slashes, dots and spaces fail, so an
  // accepted name is a single directory name.
  for (const char* c = name; *c; c++)
    if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' ||
          *c == '-'))
      return 0;
  return 1;
}

int32_t gameexists(const char* name) {
  // Starts at -1, the world file, then tries each nation's turn file. The first that opens settles
  // it; the turn and password read are not used.
  for (int32_t realm = -1; realm < maxplayers; realm++) {
    int32_t turn = 0;
    char pass[passlen];
    FILE* f = readfileheader(name, 0, -1, 1, realm, &turn, pass);
    if (f) {
      fclose(f);
      return 1;
    }
  }
  return 0;
}

void unitcheck(int32_t flag) {
  fatalif(highestunit >= maxsetupunits, "unit overflow");
  if (flag < 1) return;
  for (int32_t c = 0; c <= highestcom; c++) {
    // A negative unr means the commander has no unit. Otherwise the link must hold both ways: if
    // com[7].unr is 12, unit[12].cnr must be 7.
    const int32_t u = com[c].unr;
    if (u < 0) continue;
    fatalif(u >= maxunits || unit[u].cnr != c, "damn inconsistency!");
  }
}

// The whole creation: mods, the map, the world, every nation, the files.
int32_t cng(const char* name, int32_t net) {
  // Cleared first, because the map choice below supplies a message only when this is still empty.
  newgameerror[0] = 0;
  if (!applymods()) {
    // A mod the game would carry is refused: no game is made with it.
    mystrncpy(newgameerror, moderrorline, sizeof newgameerror);
    resetgame(1);
    return ng_refused;
  }
  if (!name) {
    resetgame(1);
    return ng_cancelled;  // the nation selection is a screen
  }
  EM2GI();
  checkunits("cng: bad highestunit");
  int32_t count = 0, sea = 0;
  for (int32_t k = 0; k < maxplayers; k++) {
    if (kingdom[k].controller <= 0) continue;
    count++;
    // Adds 1 for an underwater nation. With five nations played, 1 and 13 among them, choosemap is
    // asked for 3 land and 2 sea nations.
    sea += k == sea1 || k == sea2;
  }
  char mapname[mapnamelen], image[mappiclen];
  if (choosemap(count - sea, sea, mapname, image) != 1) {
    if (!newgameerror[0]) refusegame(maperror[0] ? maperror : "no map was chosen");
    return ng_cancelled;
  }
  checkunits("cng3: bad highestunit");
  resetmaplands();
  if (FindCapitals(image) < 0) return refusegame(maperror);
  mystrncpy(global_mappic, image, mappiclen);
  checkunits("cng4: bad highestunit");
  checkunits("cng5: bad highestunit");
  optsettings(settings_local);
  checkunits("cng6: bad highestunit");
  // Tested before makestage, so a bad name leaves nothing on disk.
  if (!newgamename(name))
    return refusegame("That is not a valid game name.\n\nOnly normal filenames can be used.");

  // Drawn once, so the world file and every turn file of the game carry the same number.
  const int32_t gamenbr = rand();
  creatingworld = 1;
  startwaitscreen("Creating World", 0);
  // battlekill stands in only while the world is built; the old handler is put back before the
  // result is looked at, so a refusal restores it too.
  const unitkiller_t killer = unitkiller;
  unitkiller = battlekill;
  const int32_t built = buildworld(mapname, net ? name : goddir);
  unitkiller = killer;
  if (built != 1) {
    endwaitscreen();
    creatingworld = 0;
    return ng_refused;
  }
  char stage[maxpath];
  makestage(stage, sizeof stage);
  writefiles(stage, name, gamenbr);
  commitgame(stage, name, net);
  endwaitscreen();
  creatingworld = 0;
  return ng_written;
}
