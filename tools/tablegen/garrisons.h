// tablegen: the garrison rows (data/garrisons.txt) as read, shared by
// garrisons.cpp (reading), garrisonlint.cpp (lint rules and the registry's
// chooser lines) and garrisonout.cpp (OUTDIR/garrisons_gen.inc).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// ---- the layout world/garrison.h expects ----------------------------------------
constexpr int ntemplates = 72;  // templates 1..72
constexpr int nchoosers = 7;
constexpr int firstpoptype = 25, lastpoptype = 74;  // population types: nation rows
constexpr int namelen = 32;                         // a commander's name, with its 0

// The family rows: templates first..last, each a row of ncols columns.
struct family {
  const char* key;
  int first, last, ncols;
  const char* ctype;
  const char* array;
};
extern const family families[3];

// A chooser's lists and their capacities (gchooser_t).
extern const char* const listnames[3];
extern const int listcap[3];

// The steps, by their keyword; the gs_* value is "gs_" and the keyword.
enum stepcols { sc_unitcom, sc_mon, sc_unit, sc_number, sc_text, sc_path };
struct stepdef {
  const char* key;
  stepcols what;  // what the WHAT column holds
  int count;      // 1 a count is required, 0 none, 2 an optional percent
  bool needcom;   // acts on the current commander
  bool range;     // the unit may be a range of types
};

// ---- what was read ----------------------------------------------------------------
struct gcount {
  long long ka = 0, kb = 0, kc = 1, na = 0, nb = 0, nc = 0, add = 0;
};

struct gstep {
  int line = 0;
  const stepdef* def = nullptr;
  int lo = -1, hi = -1;
  std::string what, count;  // the raw columns
  // resolved
  int mon = 0, spread = 0, com = 0, a = 0, b = 0;
  gcount n;
  std::string text;
};

struct gtemplate {
  std::string file;
  int line = 0;
  const family* fam = nullptr;     // nullptr: a step list
  std::vector<gstep> steps;
  std::vector<std::string> cols;   // a family row's columns
  std::vector<int> vals;           // resolved
};

struct gchooser {
  std::string file;
  int line = 0;
  std::string name;
  long long limit = 0, draw = 0;
  std::vector<std::pair<long long, long long>> list[3];  // template, population type
  int listline[3] = {0, 0, 0};
};

extern std::map<int, gtemplate> gtemplates;
extern std::map<int, gchooser> gchoosers;
extern std::string gfirstfile;  // where the first garrison row stood, for what is missing
extern int gfirstline;
