// vyr2tool: the project's command-line tool for fixtures, file dumps,
// battles and content reports. Each subcommand is one row of the table.
#include <cstdio>
#include <cstring>

#include "tools/vyr2tool/battle.h"
#include "tools/vyr2tool/content.h"
#include "tools/vyr2tool/gamefiles.h"

struct toolcommand {
  const char* name;
  const char* args;  // shown in the usage text
  const char* help;
  int (*run)(int argc, char** argv);  // argv[0] is the command's name
};

static const toolcommand commands[] = {
    {"fixture", "SAVEDIR GAME", "writes a small complete game directory", tool_fixture},
    {"dump", "FILE", "prints a readable summary of a game file", tool_dump},
    {"crc", "FILE", "tells whether a game file's checksum holds", tool_crc},
    {"battle", "(--scenario S | --game SAVEDIR/GAME --land N) --seed N [--data DIR] [--replay]",
     "fights a battle hidden; --replay replays it and compares every round", tool_battle},
    {"content", "--placeholders | --report", "reports on the compiled-in armies", tool_content},
    {nullptr, nullptr, nullptr, nullptr},  // end of the table
};

// The command list on stderr; exit code 2.
static int usage() {
  fprintf(stderr, "usage: vyr2tool <command> [args]\ncommands:\n");
  for (const toolcommand* c = commands; c->name; c++) {
    fprintf(stderr, "  %s %s\n      %s\n", c->name, c->args, c->help);
  }
  return 2;
}

// Runs the named command with its arguments; 2 for an unknown one.
int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (const toolcommand* c = commands; c->name; c++) {
    if (strcmp(c->name, argv[1]) == 0) return c->run(argc - 1, argv + 1);
  }
  fprintf(stderr, "vyr2tool: unknown command: %s\n", argv[1]);
  usage();
  return 2;
}
