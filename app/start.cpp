#include "app/start.h"

#include <cstdio>

#include "app/turncycle.h"
#include "core/config.h"
#include "core/gamefile.h"
#include "core/options.h"
#include "core/runtime.h"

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

void start() {
  if (verify) verifygame();
  // The server and client (net), game creation (world) and the screens
  // (gui) are not built yet: only text-only hosting plays a game.
  if (tcpmode == 1) fatal("--tcpserver is not built yet");
  if (tcpmode == 2) fatal("--tcpclient is not built yet");
  if (newgame) fatal("--newgame is not built yet");
  if (gname && textonly) playturn(gname);
  if (gname) fatal("Playing a game needs the game screens, which are not built yet");
  if (superhost) fatal("--superhost needs a game name");
  fatal("The main menu is not built yet; give a command-line mode");
  quitgame();
}
