#include "app/start.h"

#include <cstdio>

#include "app/turncycle.h"
#include "core/config.h"
#include "core/gamefile.h"
#include "core/options.h"
#include "core/records.h"
#include "core/runtime.h"
#include "world/newgame.h"

// The computer players of --newgame, and the nation it leaves out.
constexpr int16_t newgameailevel = 2;
constexpr int32_t newgameleftout = 8;

// --verify: a report beside every game file of gname, then one line with
// how many were checked; fatal when the game has no files at all.
[[noreturn]] static void verifygame() {
  if (!gname) fatal("--verify needs a game name");
  if (!checkgamefiles(gname)) fatal("--verify: not a valid game name");
  if (verifiedfiles == 0) {
    char msg[pathlen + 300];
    snprintf(msg, sizeof msg, "no game files for %s in %s", gname, savepath);
    fatal(msg);
  }
  printf("verified %d file%s of %s", verifiedfiles, verifiedfiles == 1 ? "" : "s", gname);
  if (refusedfiles > 0) printf(", %d refused (see the .chk reports)", refusedfiles);
  printf("\n");
  quitgame();
}

// --newgame with --allbutermor: every nation but Rirar played by the
// computer at level 2; the game is then played (hosted) as any named game.
static void newgamemode() {
  if (!allbutermor || !gname) fatal("This combination of switches is not supported\n");
  resetgame(1);
  for (int32_t k = 0; k < maxplayers; k++) {
    kingdom[k].controller = ctl_computer;
    kingdom[k].ailevel = newgameailevel;
  }
  kingdom[newgameleftout].controller = ctl_none;
  const int32_t r = cng(gname, 0);
  if (r != ng_written) fatal(newgameerror[0] ? newgameerror : "no game was created");
}

void start() {
  if (verify) verifygame();
  // The server and client (net) and the screens (gui) are not built yet:
  // only text-only creation and hosting play a game.
  if (tcpmode == 1) fatal("--tcpserver is not built yet");
  if (tcpmode == 2) fatal("--tcpclient is not built yet");
  if (newgame) newgamemode();
  if (gname && textonly) playturn(gname);
  if (gname) fatal("Playing a game needs the game screens, which are not built yet");
  if (superhost) fatal("--superhost needs a game name");
  fatal("The main menu is not built yet; give a command-line mode");
  quitgame();
}
