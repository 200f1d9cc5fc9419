// vyr2tool: the project's command-line tool for fixtures, file dumps,
// battles and content reports.
#include <cstdio>
#include <cstring>

static int usage() {
  fprintf(stderr, "usage: vyr2tool <command> [args]\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  fprintf(stderr, "vyr2tool: unknown command: %s\n", argv[1]);
  return 2;
}
