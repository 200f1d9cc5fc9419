// vyr2tool mod check: mod files applied in order as a game applies them,
// every problem listed by line, the tables restored afterwards.
#include "tools/vyr2tool/mods.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "mods/mods.h"

// The directory of a path ("." for none) and its file name.
static void splitmodpath(const std::string& p, std::string* dir, std::string* name) {
  const size_t slash = p.find_last_of('/');
  *dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
  *name = slash == std::string::npos ? p : p.substr(slash + 1);
}

int tool_mod(int argc, char** argv) {
  const char* usage = "usage: vyr2tool mod check FILE... [--changes]\n";
  if (argc < 3 || strcmp(argv[1], "check") != 0) return fputs(usage, stderr), 2;
  int changes = 0;
  std::string dir;
  std::vector<std::string> names;
  for (int i = 2; i < argc; i++) {
    if (strcmp(argv[i], "--changes") == 0) {
      changes = 1;
      continue;
    }
    if (argv[i][0] == '-') return fprintf(stderr, "vyr2tool mod: unexpected argument %s\n", argv[i]), 2;
    std::string d, n;
    splitmodpath(argv[i], &d, &n);
    if (!dir.empty() && d != dir) return fprintf(stderr, "vyr2tool mod: %s is not in %s\n", argv[i], dir.c_str()), 2;
    dir = d;
    names.push_back(n);
  }
  if (names.empty()) return fputs(usage, stderr), 2;
  setpaths();
  if (snprintf(modpath, pathlen, "%s", dir.c_str()) >= pathlen) return fprintf(stderr, "vyr2tool mod: path too long\n"), 2;
  std::vector<std::string> out;
  const int errors = checkmods(names, changes, &out);
  for (const std::string& l : out) printf("%s\n", l.c_str());
  return errors > 0 ? 1 : 0;
}
