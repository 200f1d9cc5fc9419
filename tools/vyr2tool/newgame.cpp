/*
 * Creates a new game, or a random god file, from command-line arguments alone. Both commands first
 * check their arguments, then turn on textonly and the catching of fatal stops, set the save
 * directory, seed the generators and only then do the work, reporting failures by exit status. A
 * new game is described entirely through globals: the settings go through the option parser, the
 * map becomes a directory and a file name, and the nations become controllers in the kingdom
 * table, which cng then works from. Seeding comes late on purpose, so that a result depends on the
 * seed and not on earlier steps.
 */
#include "tools/vyr2tool/newgame.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/general.h"
#include "core/options.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/tempdir.h"
#include "core/textutil.h"
#include "host/pretender.h"
#include "world/epithets.h"
#include "world/godfile.h"
#include "world/newgame.h"
#include "world/randgod.h"
#include "tools/vyr2tool/gametools.h"

namespace {

// The settings vyr2tool newgame takes as name=value: the new-game option
// of that name. A valued one writes *value; a flag takes 1 (or 0: unset).
struct setting_t {
  const char* name;
  int* value;   // null: a flag or the master password
};
// A row with a variable lets applysetting see whether the parser took the value; the null rows are
// treated by name or as flags.
const setting_t settings[] = {
    {"hofsize", &newhofsize},     {"research", &newresearch},   {"indepstr", &newindepstr},
    {"magicsites", &newmagicsites}, {"richness", &newrichness}, {"startprov", &newstartprov},
    {"eventrarity", &neweventrarity}, {"totalvp", &newtotalvp}, {"requiredvp", &newrequiredvp},
    {"vicprov", &newvicprov},     {"vicvyr", &newvicvyr},       {"capitalvp", nullptr},
    {"renaming", nullptr},        {"noscoregraphs", nullptr},   {"nonationinfo", nullptr},
    {"masterpass", nullptr},
};

// "all" or nation numbers 0..16 with commas, into mask bits: 1, else 0.
int nationlist(const char* s, uint32_t* mask) {
  if (strcmp(s, "all") == 0) {
    *mask = (1u << maxplayers) - 1;
    return 1;
  }
  std::string w = s;
  size_t at = 0;
  for (;;) {
    const size_t comma = w.find(',', at);
    long long n = 0;
    // Without a further comma the length is huge and substr cuts it at the end of the string. Bits
    // are added to the mask, so "2,5" gives 4 + 32 = 36, a repeated number changes nothing and a
    // repeated option adds its nations.
    if (!wholenumber(w.substr(at, comma - at).c_str(), 0, maxplayers - 1, &n)) return 0;
    *mask |= 1u << n;
    if (comma == std::string::npos) return 1;
    at = comma + 1;
  }
}

// One setting through the option parser: 1, or 0 with a message.
int applysetting(const char* word) {
  // Split at the first '=', so a password may contain more of them.
  const char* eq = strchr(word, '=');
  const std::string name = eq ? std::string(word, eq - word) : word;
  const char* value = eq ? eq + 1 : "";
  for (const setting_t& s : settings) {
    if (name != s.name) continue;
    const std::string option = "--" + name;
    if (s.value) {
      // The parser gets the option and its value as two successive words. INT_MIN serves as a
      // mark: if it is still there afterwards the value was not taken, and the old one is put
      // back. "totalvp=9" leaves 9 in newtotalvp.
      const int before = *s.value;
      *s.value = INT_MIN;
      parseswitch(option.c_str());
      parseswitch(value);
      if (*s.value == INT_MIN) {
        *s.value = before;
        fprintf(stderr, "vyr2tool newgame: %s: value refused: %s\n", name.c_str(), value);
        return 0;
      }
      return 1;
    }
    if (name == "masterpass") {
      parseswitch(option.c_str());
      parseswitch(value);
      return 1;
    }
    // 0 hands the parser nothing, so the flag keeps the state it had.
    if (strcmp(value, "1") == 0) parseswitch(option.c_str());
    else if (strcmp(value, "0") != 0) {
      fprintf(stderr, "vyr2tool newgame: %s: value refused: %s (1 or 0)\n", name.c_str(), value);
      return 0;
    }
    return 1;
  }
  fprintf(stderr, "vyr2tool newgame: unknown setting: %s\n", name.c_str());
  return 0;
}

// The defaults 0 for ai and -1 for seed lie outside the accepted ranges and so mean "not given".
struct newgameargs {
  const char* savedir = nullptr;
  const char* game = nullptr;
  const char* map = nullptr;
  uint32_t nations = 0, humans = 0;
  int havenations = 0;
  long long ai = 0, seed = -1;
  int comptrn = 0;
  std::vector<const char*> mods;  // --enablemod, in order
};

int newgameusage() {
  fprintf(stderr,
          "usage: vyr2tool newgame SAVEDIR GAME --map FILE.map --nations LIST|all --ai LEVEL --seed S\n"
          "                        [--human LIST] [--comptrn] [--enablemod NAME]... [setting=value...]\n");
  return 2;
}

// The arguments, the settings left in *settingwords: 1, else 0.
int parsenewgame(int argc, char** argv, newgameargs* a, int* firstsetting) {
  *firstsetting = argc;
  int i = 1;
  // The first two plain words are SAVEDIR and GAME; the next one with an '=' ends the options. An
  // option without its value falls through to the final refusal.
  for (; i < argc; i++) {
    const char* w = argv[i];
    const int more = i + 1 < argc;
    if (!strcmp(w, "--map") && more) a->map = argv[++i];
    else if (!strcmp(w, "--nations") && more) {
      if (!nationlist(argv[++i], &a->nations)) return 0;
      a->havenations = 1;
    } else if (!strcmp(w, "--human") && more) {
      if (!nationlist(argv[++i], &a->humans)) return 0;
    } else if (!strcmp(w, "--ai") && more) {
      if (!wholenumber(argv[++i], 1, 4, &a->ai)) return 0;
    } else if (!strcmp(w, "--seed") && more) {
      if (!wholenumber(argv[++i], 0, INT_MAX, &a->seed)) return 0;
    } else if (!strcmp(w, "--enablemod") && more) {
      a->mods.push_back(argv[++i]);
    } else if (!strcmp(w, "--comptrn")) a->comptrn = 1;
    else if (w[0] != '-' && !a->savedir) a->savedir = w;
    else if (w[0] != '-' && !a->game) a->game = w;
    else if (w[0] != '-' && strchr(w, '=')) break;
    else return 0;
  }
  *firstsetting = i;
  // From the first setting on only settings may follow, so an option after "totalvp=9" is refused.
  for (int j = i; j < argc; j++)
    if (argv[j][0] == '-' || !strchr(argv[j], '=')) return 0;
  return a->savedir && a->game && a->map && a->havenations && a->ai && a->seed >= 0;
}

// savepath from the argument; 1, else 0 with a message.
int setsavedir(const char* cmd, const char* dir) {
  setpaths();
  if (snprintf(savepath, pathlen, "%s", dir) >= pathlen) {
    fprintf(stderr, "vyr2tool %s: save directory name too long\n", cmd);
    return 0;
  }
  return 1;
}

// The map's directory as the maps directory, its file name as "--mapfile".
int setmap(const char* file) {
  const std::string f = file;
  const size_t slash = f.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : f.substr(0, slash));
  const std::string base = slash == std::string::npos ? f : f.substr(slash + 1);
  // snprintf returns the length it needed, so a result of pathlen or more means the name was cut.
  // This runs after setsavedir, whose setpaths call must not come later than the path set here.
  if (snprintf(mappath, pathlen, "%s", dir.c_str()) >= pathlen || base.size() >= mapfilelen) {
    fprintf(stderr, "vyr2tool newgame: map name too long\n");
    return 0;
  }
  mystrncpy(newmapfile, base.c_str(), mapfilelen);
  return 1;
}

// Both generators seeded from S, the clock they read fixed.
void seedall(long long seed) {
  setrndclock(seed);
  srand(static_cast<unsigned>(seed));
  seedrnd(static_cast<int32_t>(seed));
  clearepitetgroups();
}

int runnewgame(const newgameargs& a, int argc, char** argv, int first) {
  if (!setsavedir("newgame", a.savedir) || !setmap(a.map)) return 1;
  // Settings, game name and existing games are checked before general_init, so these refusals come
  // before any set-up.
  for (int i = first; i < argc; i++)
    if (!applysetting(argv[i])) return 1;
  comptrn = a.comptrn;
  if (!newgamename(a.game)) {
    fprintf(stderr, "vyr2tool newgame: not a valid game name: %s\n", a.game);
    return 1;
  }
  if (gameexists(a.game)) {
    fprintf(stderr, "vyr2tool newgame: a game called %s already exists\n", a.game);
    return 1;
  }
  general_init();
  hem = -1;
  for (const char* m : a.mods)
    if (!validgamename(m) || !enablemod(m)) {
      fprintf(stderr, "vyr2tool newgame: cannot enable the mod %s\n", m);
      return 1;
    }
  for (int32_t k = 0; k < maxplayers; k++) {
    const uint32_t bit = 1u << k;
    // Human wins over computer: "--nations all --human 3" gives nation 3 to a player, and a nation
    // named only in --human plays too.
    kingdom[k].controller = (a.humans & bit) ? ctl_human : (a.nations & bit) ? ctl_computer : ctl_none;
    kingdom[k].ailevel = static_cast<int16_t>(a.ai);
  }
  // Seeded directly before the creation, so numbers drawn by the set-up or the mods do not shift
  // its sequence.
  seedall(a.seed);
  const int32_t r = cng(a.game, 0);
  int nations = 0;
  for (int32_t k = 0; k < maxplayers; k++) nations += kingdom[k].controller > 0;
  // Runs before the result is looked at, so temporary files are cleaned up after a refusal too.
  cleantemp();
  if (r != ng_written) {
    fprintf(stderr, "vyr2tool newgame: %s\n", newgameerror[0] ? newgameerror : "no game was created");
    return 1;
  }
  printf("newgame %s provinces %d nations %d\n", a.game, highestland, nations);
  return 0;
}

}  // namespace

int tool_newgame(int argc, char** argv) {
  resetoptions();
  newgameargs a;
  int first = argc;
  if (!parsenewgame(argc, argv, &a, &first)) return newgameusage();
  textonly = 1;
  // With this on, a fatal stop arrives as the exception caught below; both ways out turn it off
  // again.
  setfatalcatch(1);
  try {
    const int rc = runnewgame(a, argc, argv, first);
    setfatalcatch(0);
    return rc;
  } catch (const fatal_stop&) {
    setfatalcatch(0);
    return 1;  // fatal has written its message on stderr
  }
}

// Random gods drawn for vyr2tool god before it gives up.
constexpr int32_t goddraws = 100;

int tool_god(int argc, char** argv) {
  const char* savedir = nullptr;
  const char* password = "";
  long long nat = -1, seed = -1;
  for (int i = 1; i < argc; i++) {
    const char* w = argv[i];
    // A bad seed fails the condition and falls to the last branch, which clears savedir and ends
    // the loop, so the usage is printed.
    if (!strcmp(w, "--seed") && i + 1 < argc && wholenumber(argv[i + 1], 0, INT_MAX, &seed)) i++;
    else if (!strcmp(w, "--password") && i + 1 < argc) password = argv[++i];
    else if (w[0] != '-' && !savedir) savedir = w;
    else if (w[0] != '-' && nat < 0 && wholenumber(w, 0, maxplayers - 1, &nat)) {}
    else savedir = nullptr, i = argc;
  }
  if (!savedir || nat < 0 || seed < 0 || strlen(password) >= passlen) {
    fprintf(stderr, "usage: vyr2tool god SAVEDIR NATION --seed S [--password P]\n");
    return 2;
  }
  resetoptions();
  textonly = 1;
  setfatalcatch(1);
  try {
    if (!setsavedir("god", savedir)) return setfatalcatch(0), 1;
    // Seeded once, outside the loop: seeding for each attempt would draw the same refused god
    // again.
    seedall(seed);
    const int32_t k = static_cast<int32_t>(nat);
    int32_t c = -1;
    // Random gods may overspend or take a form the legality check refuses:
    // the next one is drawn until one passes.
    for (int32_t attempt = 0; attempt < goddraws && (c < 0 || fg(k, -1)); attempt++) {
      // Each attempt starts from a reset game, so the nation has to be entered again. A negative
      // result from randgod ends the command instead of drawing another.
      resetgame(1);
      kingdom[k].nation = static_cast<int16_t>(k);
      c = randgod(k, godbudget);
      if (c < 0) {
        fprintf(stderr, "vyr2tool god: %s\n", randgoderror);
        return setfatalcatch(0), 1;
      }
    }
    // The loop also ends when its attempts run out, so the last god is tested once more before it
    // is written.
    if (fg(k, -1)) {
      fprintf(stderr, "vyr2tool god: no legal random god for nation %d\n", k);
      return setfatalcatch(0), 1;
    }
    writegodfile(goddir, k, c, k, kingdom[k].homefort, password);
    printf("god %d %s: %s, %s (%s), %d points\n", k, nation[k].name, com[c].name, vyr[k].godtitle,
           monster[unit[com[c].unr].type].name, gdp(k));
    setfatalcatch(0);
    return 0;
  } catch (const fatal_stop&) {
    setfatalcatch(0);
    return 1;
  }
}
