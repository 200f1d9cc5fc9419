#include "app/turncycle.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "core/gamefile.h"
#include "core/options.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/turnfiles.h"
#include "host/host.h"
#include "mods/mods.h"

namespace {

// The game's settings from its world file, else from the first turn file
// that opens, and its mods made current.
void readgamesettings(const char* game) {
  int32_t turn = 0;
  char pass[passlen];
  FILE* f = readfileheader(game, 0, -1, 1, -1, &turn, pass);
  int read = f && getfatherinfo(f);
  if (f) fclose(f);
  for (int32_t k = 0; !f && k < maxplayers; k++) {
    f = readfileheader(game, 0, -1, 1, k, &turn, pass);
    if (f) {
      read = getturnfileinfo(f);
      fclose(f);
    }
  }
  if (!read) return;
  EnableGameInfoMods();
  if (!applymods()) fatal(moderrorline);
}

// A user command run through the shell; a failure to start it is shown and
// the turn goes on.
void runusercommand(const char* which, const char* command) {
  if (!command[0]) return;
  dbgprint("Running %s command\n", which);
  const int r = system(command);
  if (r == -1 || (WIFEXITED(r) && WEXITSTATUS(r) == 127)) msgbox("%s", "Failed to execute user command");
}

}  // namespace

void playturn(const char* game) {
  for (;;) {
    resetgame(1);
    readgamesettings(game);
    // The nation list is not built in text-only mode: nobody is counted.
    dbgprint("playturn: autohost %d readypl %d humanpl %d\n", (int)gameinfo.autohost, 0, 0);
    if (!hostonly && !superhost) fatal("Playing a game needs the game screens, which are not built yet");
    runusercommand("--preexec", preexec);
    dbgprint("Host it\n");
    host(game, 0);
    runusercommand("--postexec", postexec);
    if (hostonly) quitgame();
  }
}
