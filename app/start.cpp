#include "app/start.h"

#include "core/gamefile.h"
#include "core/options.h"
#include "core/runtime.h"

void start() {
  if (verify) {
    if (!gname) fatal("--verify needs a game name");
    if (!checkgamefiles(gname)) fatal("--verify: not a valid game name");
    quitgame();
  }
  // The server and client (net), the super host and --host (host), game
  // creation (world) and the screens (gui) are not built yet.
  if (tcpmode == 1) fatal("--tcpserver is not built yet");
  if (tcpmode == 2) fatal("--tcpclient is not built yet");
  if (superhost) fatal("--superhost is not built yet");
  if (newgame) fatal("--newgame is not built yet");
  if (gname && hostonly) fatal("--host is not built yet");
  if (gname) fatal("Playing a game needs the game screens, which are not built yet");
  fatal("The main menu is not built yet; give a command-line mode");
  quitgame();
}
