// tablegen: the rows read from the content files and the passes over them.
// One source file per pass: read.cpp (block and line files), resolve.cpp
// (field values), lint.cpp (the lint rules), fixed.cpp (the fixed-point
// registry), output.cpp (tables_gen.cpp and tablerows.h), garrisons.cpp
// (the garrison templates, with garrisonlint.cpp and garrisonout.cpp) and
// texts.cpp (tips and proclamations).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/tablegen/schema.h"

// ---- text helpers (util.cpp) ----------------------------------------------------
// Prints "where: what" and counts it; stops the run after 50 errors.
void err(const std::string& where, const std::string& what);
std::string at(const std::string& file, int line);  // "file:line"
std::string trim(const std::string& s);
std::string fold(const std::string& s);  // lower case (ASCII)
std::vector<std::string> split(const std::string& s, char sep);  // trimmed parts
std::vector<std::string> words(const std::string& s);
// 1 when s is a whole number (decimal, 0x hex or 0 octal); the value in v.
bool parseint(const std::string& s, long long& v);
// A C string literal of s; "\n" in s stays a line break.
std::string cstr(const std::string& s);
// Writes text to path unless the file already holds it; stops the run when
// it cannot.
void put(const std::string& path, const std::string& text);

extern int nerrors;

// ---- rows -----------------------------------------------------------------------
// One field line of a block: the keyword's text and where it stood.
struct fieldline {
  std::string text;
  int line;
};

struct row {
  std::string file;
  int line = 0;
  int nr = 0;
  std::string name;
  bool placeholder = false;
  std::map<std::string, std::vector<fieldline>> fields;
  // resolved values, by C field name
  std::map<std::string, std::vector<long long>> ints;
  std::map<std::string, std::string> strs;
};

struct tabledata {
  const tableschema* schema = nullptr;
  std::map<int, row> rows;
  std::string firstfile;
  int firstline = 0;
  int end = -1;  // index of the end record (first free row)
};

// Line tables: flat lists (descr, spelldescr) and lists of lists.
struct linetable {
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, int>> where;
};

extern std::map<std::string, tabledata> tables;
extern std::map<std::string, std::map<int, linetable>> lists;  // namelist, landnamelist
extern std::map<std::string, linetable> flats;                 // descr, spelldescr
extern std::map<std::string, std::pair<std::string, int>> constants;   // name -> where
extern std::map<std::string, std::pair<std::string, int>> constvalue;  // name -> table,row

const tableschema* findschema(const std::string& name);
const fielddef* findfield(const tableschema* t, const std::string& key);

// ---- passes -----------------------------------------------------------------------
void readblocks(const std::string& file, const std::vector<std::string>& text);
void readlines(const std::string& file, const std::vector<std::string>& text);

// Row of table named name (case folded, placeholders skipped); -1 with an
// error (none when quiet) when there is none or more than one.
int lookupname(const std::string& table, const std::string& name, const std::string& where, bool quiet = false);
// A value: a number, "table:name", a constant name, or a name of reftable.
bool resolve(const std::string& tok, const char* reftable, const std::string& where, long long& v);
void resolverow(tabledata& t, row& r);

long long ival(const row& r, const char* cname, size_t i = 0, long long def = 0);
std::string rowat(const row& r);
std::string fieldat(const row& r, const char* key);
bool inrange(const std::string& table, long long v);
void lintcounts();
void lintnames();
void lintrefs();

void checkfixed(const std::string& file, const std::vector<std::string>& text);

void writeout(const std::string& dir);

// ---- garrisons.cpp --------------------------------------------------------------------
// 1 when the file's first row is a garrison row.
bool isgarrisonfile(const std::vector<std::string>& text);
void readgarrisons(const std::string& file, const std::vector<std::string>& text);
void lintgarrisons();
// A registry line about the garrisons ("chooser N NAME"): 1 when it was one.
bool checkgarrisonline(const std::vector<std::string>& w, const std::string& where);
void writegarrisons(const std::string& dir);

// ---- texts.cpp ------------------------------------------------------------------------
void linttexts();
void writetexts(const std::string& dir);
