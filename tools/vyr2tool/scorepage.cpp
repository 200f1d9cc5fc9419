// vyr2tool scorepage: writes a game's score page from its world file.
#include "tools/vyr2tool/scorepage.h"

#include <cstdio>
#include <string>

#include "core/config.h"
#include "core/gamefile.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/turnfiles.h"
#include "host/scorepage.h"
#include "tools/vyr2tool/gametools.h"

// vyr2tool scorepage: 0 written, 1 when the world file does not read or the
// page cannot be written, 2 for usage.
int tool_scorepage(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: vyr2tool scorepage SAVEDIR/GAME\n");
    return 2;
  }
  std::string game;
  if (!setgamedir("scorepage", argv[1], &game)) return 1;
  resetgame(1);
  int turn = 0;
  char pass[passlen];
  FILE* f = readfileheader(game.c_str(), 0, -1, 0, -1, &turn, pass);
  if (!f) {
    fprintf(stderr, "vyr2tool scorepage: %s: no world file\n", argv[1]);
    return 1;
  }
  const int ok = getfather(f);
  fclose(f);
  if (!ok) {
    fprintf(stderr, "vyr2tool scorepage: %s: damaged world file: %s\n", argv[1], readfail);
    return 1;
  }
  if (!putscorepage(game.c_str(), endstats.laststatturn)) {
    fprintf(stderr, "vyr2tool scorepage: %s/%s/scores.html: cannot be written\n", savepath,
            game.c_str());
    return 1;
  }
  printf("%s/%s/scores.html\n", savepath, game.c_str());
  return 0;
}
