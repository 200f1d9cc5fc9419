// tablegen: compiles the game's content files into C++ table definitions.
//
//   tablegen OUTDIR FILE...
//
// Reads every FILE (block files, line files and the fixed-point registry, see
// data/README.md), checks the lint rules and writes OUTDIR/tables_gen.cpp,
// OUTDIR/tablerows.h and the tables that other libraries include
// (OUTDIR/tips_gen.inc, OUTDIR/proclamations_gen.inc, OUTDIR/garrisons_gen.inc). Any broken rule prints
// "file:line: what is wrong" on standard error and exits with status 1 without
// writing anything.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/tablegen/tablegen.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tablegen OUTDIR FILE...\n");
    return 2;
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> fixedfiles;
  for (int i = 2; i < argc; ++i) {
    std::string path = argv[i];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      err(path, "cannot read");
      continue;
    }
    std::vector<std::string> text;
    std::string l;
    while (std::getline(in, l)) text.push_back(l);
    std::string base = path.substr(path.find_last_of('/') + 1);
    bool linefile = false;
    for (auto& t : text) {
      if (trim(t).empty() || t[0] == '#' || t.rfind("//", 0) == 0) continue;
      linefile = t[0] == '%';
      break;
    }
    if (base == "fixedpoints.txt" || base.rfind("fixedpoints", 0) == 0)
      fixedfiles.push_back({path, text});
    else if (isgarrisonfile(text))
      readgarrisons(path, text);
    else if (linefile)
      readlines(path, text);
    else
      readblocks(path, text);
  }
  if (nerrors) return 1;
  lintcounts();
  for (auto& [name, t] : tables)
    for (auto& [nr, r] : t.rows) resolverow(t, r);
  lintnames();
  lintrefs();
  linttexts();
  lintgarrisons();
  for (auto& [name, text] : fixedfiles) checkfixed(name, text);
  if (nerrors) return 1;
  writeout(argv[1]);
  writetexts(argv[1]);
  writegarrisons(argv[1]);
  return 0;
}
