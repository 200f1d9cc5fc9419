// vyr2tool: the project's command-line tool for fixtures, file dumps,
// battles and content reports. Each subcommand is one row of the table.
#include <cstdio>
#include <cstring>

struct toolcommand {
  const char* name;
  const char* args;  // shown in the usage text
  const char* help;
  int (*run)(int argc, char** argv);  // argv[0] is the command's name
};

static const toolcommand commands[] = {
    {nullptr, nullptr, nullptr, nullptr},  // end of the table
};

static int usage() {
  fprintf(stderr, "usage: vyr2tool <command> [args]\ncommands:\n");
  for (const toolcommand* c = commands; c->name; c++) {
    fprintf(stderr, "  %s %s\n      %s\n", c->name, c->args, c->help);
  }
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (const toolcommand* c = commands; c->name; c++) {
    if (strcmp(c->name, argv[1]) == 0) return c->run(argc - 1, argv + 1);
  }
  fprintf(stderr, "vyr2tool: unknown command: %s\n", argv[1]);
  usage();
  return 2;
}
