// tablegen: compiles the game's content files into C++ table definitions.
//
//   tablegen OUTDIR FILE...
//
// Reads every FILE (block files, line files and the fixed-point registry, see
// data/README.md), checks the lint rules and writes OUTDIR/tables_gen.cpp and
// OUTDIR/tablerows.h. Any broken rule prints "file:line: what is wrong" on
// standard error and exits with status 1 without writing anything.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tablegen/schema.h"

namespace {

int nerrors = 0;

void err(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  if (++nerrors >= 50) {
    std::fprintf(stderr, "tablegen: too many errors\n");
    std::exit(1);
  }
}

std::string at(const std::string& file, int line) { return file + ":" + std::to_string(line); }

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string fold(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(trim(cur));
  return out;
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool parseint(const std::string& s, long long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  v = std::strtoll(s.c_str(), &end, 0);
  return errno == 0 && end && *end == 0;
}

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

std::map<std::string, tabledata> tables;
std::map<std::string, std::map<int, linetable>> lists;  // namelist, landnamelist
std::map<std::string, linetable> flats;                 // descr, spelldescr
std::map<std::string, std::pair<std::string, int>> constants;  // name -> where
std::map<std::string, std::pair<std::string, int>> constvalue;  // name -> table,row

const tableschema* findschema(const std::string& name) {
  for (const tableschema* t = schemas; t->name; ++t)
    if (name == t->name) return t;
  return nullptr;
}

const fielddef* findfield(const tableschema* t, const std::string& key) {
  for (const fielddef* f = t->fields; f->key; ++f)
    if (key == f->key) return f;
  return nullptr;
}

// ---- reading ------------------------------------------------------------------

void readblocks(const std::string& file, const std::vector<std::string>& text) {
  row* cur = nullptr;
  tabledata* curtab = nullptr;
  for (size_t i = 0; i < text.size(); ++i) {
    int ln = int(i) + 1;
    const std::string& raw = text[i];
    std::string s = trim(raw);
    if (s.empty() || s[0] == '#') continue;
    bool indented = raw[0] == ' ' || raw[0] == '\t';
    if (!indented) {
      cur = nullptr;
      std::vector<std::string> w = words(s);
      const tableschema* sc = findschema(w[0]);
      if (!sc) {
        err(at(file, ln), "unknown table '" + w[0] + "'");
        continue;
      }
      if (w.size() < 2) {
        err(at(file, ln), "row number missing");
        continue;
      }
      curtab = &tables[sc->name];
      curtab->schema = sc;
      if (curtab->firstfile.empty()) {
        curtab->firstfile = file;
        curtab->firstline = ln;
      }
      size_t p = s.find(w[1], w[0].size()) + w[1].size();
      std::string rest = trim(s.substr(p));
      long long a, b;
      size_t dash = w[1].find('-', 1);
      bool range = dash != std::string::npos;
      if (range) {
        if (!parseint(w[1].substr(0, dash), a) || !parseint(w[1].substr(dash + 1), b) || b < a) {
          err(at(file, ln), "bad row range '" + w[1] + "'");
          continue;
        }
        if (rest != "placeholder") {
          err(at(file, ln), "a row range must be 'placeholder'");
          continue;
        }
      } else {
        if (!parseint(w[1], a)) {
          err(at(file, ln), "bad row number '" + w[1] + "'");
          continue;
        }
        b = a;
      }
      if (a < sc->first || b >= sc->cap) {
        err(at(file, ln), "row " + std::to_string(range ? b : a) + " outside " +
                              std::to_string(sc->first) + ".." + std::to_string(sc->cap - 1));
        continue;
      }
      for (long long r = a; r <= b; ++r) {
        if (curtab->rows.count(int(r))) {
          const row& o = curtab->rows[int(r)];
          err(at(file, ln), std::string(sc->name) + " row " + std::to_string(r) +
                                " already defined at " + at(o.file, o.line));
          continue;
        }
        row& nr = curtab->rows[int(r)];
        nr.file = file;
        nr.line = ln;
        nr.nr = int(r);
        if (range) {
          nr.placeholder = true;
        } else {
          nr.name = rest;
          cur = &nr;
        }
      }
      continue;
    }
    if (!cur) {
      err(at(file, ln), "field line outside a row");
      continue;
    }
    size_t sp = s.find_first_of(" \t");
    std::string key = sp == std::string::npos ? s : s.substr(0, sp);
    std::string val = sp == std::string::npos ? "" : trim(s.substr(sp));
    if (key == "const") {
      if (val.empty() || val.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::string::npos) {
        err(at(file, ln), "bad constant name '" + val + "'");
        continue;
      }
      if (constants.count(val)) {
        err(at(file, ln), "constant " + val + " already defined at " + constants[val].first + ":" +
                              std::to_string(constants[val].second));
        continue;
      }
      constants[val] = {file, ln};
      constvalue[val] = {curtab->schema->name, cur->nr};
      continue;
    }
    if (!findfield(curtab->schema, key)) {
      err(at(file, ln), std::string("unknown field '") + key + "' in " + curtab->schema->name);
      continue;
    }
    cur->fields[key].push_back({val, ln});
  }
}

void readlines(const std::string& file, const std::vector<std::string>& text) {
  linetable* cur = nullptr;
  for (size_t i = 0; i < text.size(); ++i) {
    int ln = int(i) + 1;
    const std::string& s = text[i];
    if (s.rfind("//", 0) == 0) continue;
    if (s.rfind("%lines ", 0) == 0) {
      std::string t = trim(s.substr(7));
      if (t != "descr" && t != "spelldescr") {
        err(at(file, ln), "unknown line table '" + t + "'");
        cur = nullptr;
        continue;
      }
      cur = &flats[t];
      continue;
    }
    if (s.rfind("%list ", 0) == 0) {
      std::vector<std::string> w = words(s.substr(6));
      long long n;
      if (w.size() != 2 || (w[0] != "namelist" && w[0] != "landnamelist") || !parseint(w[1], n) ||
          n < 0 || n >= (w[0] == "namelist" ? 29 : 6)) {
        err(at(file, ln), "bad list header");
        cur = nullptr;
        continue;
      }
      if (lists[w[0]].count(int(n))) {
        err(at(file, ln), w[0] + " " + w[1] + " already defined");
        cur = nullptr;
        continue;
      }
      cur = &lists[w[0]][int(n)];
      continue;
    }
    if (s.rfind("%fill-to ", 0) == 0) {
      // pads with unused texts so that the next line is line n (line 0 is
      // the fall-back, so the section then holds n - 1 lines)
      long long n;
      if (!cur || !parseint(trim(s.substr(9)), n) || n - 1 < (long long)cur->lines.size() + 2) {
        err(at(file, ln), "bad %fill-to");
        continue;
      }
      int k = 0;
      while ((long long)cur->lines.size() + 2 <= n - 1) {
        cur->lines.push_back(":unused text " + std::to_string(++k));
        cur->where.push_back({file, ln});
        cur->lines.push_back("(unused)");
        cur->where.push_back({file, ln});
      }
      if ((long long)cur->lines.size() < n - 1) {
        cur->lines.push_back("(unused)");
        cur->where.push_back({file, ln});
      }
      continue;
    }
    if (!cur) {
      if (!trim(s).empty()) err(at(file, ln), "line outside a %lines or %list section");
      continue;
    }
    std::string t = s;
    while (!t.empty() && (t.back() == '\r')) t.pop_back();
    if (trim(t).empty()) continue;
    cur->lines.push_back(t);
    cur->where.push_back({file, ln});
  }
}

// ---- resolving values ---------------------------------------------------------

int lookupname(const std::string& table, const std::string& name, const std::string& where, bool quiet = false) {
  auto it = tables.find(table);
  if (it == tables.end()) {
    if (!quiet) err(where, "no table '" + table + "'");
    return -1;
  }
  int found = -1, count = 0;
  std::string f = fold(name);
  for (auto& [nr, r] : it->second.rows)
    if (!r.placeholder && fold(r.name) == f) {
      if (found < 0) found = nr;
      ++count;
    }
  if (count == 0) {
    if (!quiet) err(where, table + " '" + name + "' does not exist");
    return -1;
  }
  if (count > 1) {
    if (!quiet) err(where, table + " '" + name + "' is ambiguous (" + std::to_string(count) + " rows); give its row number");
    return -1;
  }
  return found;
}

// A value: a number, "table:name", a constant name, or a name of reftable.
bool resolve(const std::string& tok, const char* reftable, const std::string& where, long long& v) {
  if (parseint(tok, v)) return true;
  size_t c = tok.find(':');
  if (c != std::string::npos && c > 0 && findschema(tok.substr(0, c))) {
    v = lookupname(tok.substr(0, c), trim(tok.substr(c + 1)), where);
    return v >= 0;
  }
  if (constvalue.count(tok)) {
    v = constvalue[tok].second;
    return true;
  }
  if (reftable) {
    v = lookupname(reftable, tok, where);
    return v >= 0;
  }
  err(where, "'" + tok + "' is not a number");
  return false;
}

bool resolveflags(const std::string& val, const flagdef* names, const std::string& where, long long& v) {
  v = 0;
  for (const std::string& w : words(val)) {
    long long n;
    if (parseint(w, n)) {
      v |= n;
      continue;
    }
    bool ok = false;
    for (const flagdef* f = names; f && f->name; ++f)
      if (w == f->name) {
        v |= (long long)f->bits;
        ok = true;
        break;
      }
    if (!ok) {
      err(where, "unknown flag '" + w + "'");
      return false;
    }
  }
  return true;
}

void resolverow(tabledata& t, row& r) {
  const tableschema* sc = t.schema;
  for (const fielddef* f = sc->fields; f->key; ++f) {
    auto it = r.fields.find(f->key);
    if (it == r.fields.end()) continue;
    std::vector<fieldline>& lines = it->second;
    auto w = [&](const fieldline& l) { return at(r.file, l.line); };
    switch (f->kind) {
      case fk_int:
      case fk_str:
      case fk_flags:
        if (lines.size() > 1) err(w(lines[1]), std::string("field '") + f->key + "' given twice");
        break;
      default:
        break;
    }
    const fieldline& l0 = lines[0];
    if (f->kind == fk_int) {
      long long v;
      if (resolve(l0.text, f->reftable, w(l0), v)) r.ints[f->cname] = {v};
    } else if (f->kind == fk_str) {
      r.strs[f->cname] = l0.text;
    } else if (f->kind == fk_floats) {
      std::string o;
      int n = 0;
      for (const std::string& tok : words(l0.text)) {
        char* e = nullptr;
        double d = std::strtod(tok.c_str(), &e);
        if (!e || *e || ++n > f->count) {
          err(w(l0), "bad number list '" + l0.text + "'");
          break;
        }
        char buf[40];
        std::snprintf(buf, sizeof buf, "%#gf", d);
        o += (o.empty() ? "" : ", ") + std::string(buf);
      }
      r.strs[f->cname] = o;
    } else if (f->kind == fk_flags) {
      long long v;
      if (resolveflags(l0.text, f->flags, w(l0), v)) r.ints[f->cname] = {v};
    } else if (f->kind == fk_array) {
      std::vector<long long>& out = r.ints[f->cname];
      for (const fieldline& l : lines)
        for (const std::string& tok : split(l.text, ',')) {
          long long v;
          if (tok.empty()) {
            err(w(l), "empty entry");
            continue;
          }
          if (!resolve(tok, f->reftable, w(l), v)) continue;
          if ((int)out.size() >= f->count) {
            err(w(l), std::string("more than ") + std::to_string(f->count) + " entries in '" + f->key + "'");
            break;
          }
          out.push_back(v);
        }
    } else if (f->kind == fk_pair) {
      std::vector<long long>& k = r.ints[f->cname];
      std::vector<long long>& vv = r.ints[f->cname2];
      for (const fieldline& l : lines) {
        std::string s = l.text;
        size_t sp = s.find_first_of(" \t");
        if (sp == std::string::npos) {
          err(w(l), std::string("'") + f->key + "' needs a kind and a value");
          continue;
        }
        long long a, b;
        if (!resolve(trim(s.substr(0, sp)), nullptr, w(l), a)) continue;
        if (!resolve(trim(s.substr(sp)), nullptr, w(l), b)) continue;
        if ((int)k.size() >= f->count) {
          err(w(l), std::string("more than ") + std::to_string(f->count) + " '" + f->key + "' entries");
          continue;
        }
        if (a == 0) {
          err(w(l), std::string("'") + f->key + "' kind 0 is the empty slot");
          continue;
        }
        k.push_back(a);
        vv.push_back(b);
      }
    }
  }
}

// ---- lint ---------------------------------------------------------------------

long long ival(const row& r, const char* cname, size_t i = 0, long long def = 0) {
  auto it = r.ints.find(cname);
  if (it == r.ints.end() || i >= it->second.size()) return def;
  return it->second[i];
}

std::string rowat(const row& r) { return at(r.file, r.line); }

// Line of a field in a row (for messages), else the row's own line.
std::string fieldat(const row& r, const char* key) {
  auto it = r.fields.find(key);
  if (it == r.fields.end()) return rowat(r);
  return at(r.file, it->second[0].line);
}

void lintcounts() {
  for (const tableschema* sc = schemas; sc->name; ++sc) {
    auto it = tables.find(sc->name);
    if (it == tables.end()) {
      err("tablegen", std::string("table '") + sc->name + "' has no rows");
      continue;
    }
    tabledata& t = it->second;
    int expect = sc->first;
    for (auto& [nr, r] : t.rows) {
      if (nr != expect) {
        err(rowat(r), std::string(sc->name) + " rows " + std::to_string(expect) + ".." + std::to_string(nr - 1) +
                          " are missing");
      }
      expect = nr + 1;
    }
    t.end = expect;
    if (sc->hasend && t.end >= sc->cap) err(at(t.firstfile, t.firstline), std::string(sc->name) + ": no room for the end record");
  }
}

void lintnames() {
  for (const tableschema* sc = schemas; sc->name; ++sc) {
    auto it = tables.find(sc->name);
    if (it == tables.end()) continue;
    for (auto& [nr, r] : it->second.rows) {
      if (sc->namelen && (int)r.name.size() >= sc->namelen)
        err(rowat(r), "name '" + r.name + "' longer than " + std::to_string(sc->namelen - 1) + " characters");
      if (!r.placeholder && r.name.empty() && sc->needname)
        err(rowat(r), std::string(sc->name) + " row " + std::to_string(nr) + " has no name");
    }
    if (!sc->uniquenames) continue;
    std::map<std::string, const row*> seen;
    for (auto& [nr, r] : it->second.rows) {
      // separators and the nations' default themes are never looked up by name
      if (r.placeholder || r.name.empty() || r.name == "." || r.name == "Default") continue;
      std::string f = fold(r.name);
      if (seen.count(f))
        err(rowat(r), std::string(sc->name) + " name '" + r.name + "' already used at " + rowat(*seen[f]));
      else
        seen[f] = &r;
    }
  }
}

bool inrange(const std::string& table, long long v) {
  auto it = tables.find(table);
  return it != tables.end() && v >= 0 && v < it->second.end;
}

void lintrefs() {
  static const int monabil[] = {139, 143, 146, 164, 165, 166, 167, 168, 193, 194, 195, 196};
  for (auto& [nr, r] : tables["monster"].rows) {
    for (long long v : r.ints["weapon"])
      if (!inrange("weapon", v)) err(fieldat(r, "weapon"), "weapon " + std::to_string(v) + " out of range");
    for (long long v : r.ints["armor"])
      if (!inrange("armor", v)) err(fieldat(r, "armor"), "armour " + std::to_string(v) + " out of range");
    std::vector<long long>& k = r.ints["speck"];
    std::vector<long long>& v = r.ints["specv"];
    for (size_t i = 0; i < k.size(); ++i) {
      bool mon = std::find(std::begin(monabil), std::end(monabil), k[i]) != std::end(monabil);
      if (mon && !inrange("monster", v[i]))
        err(fieldat(r, "ability"), "ability " + std::to_string(k[i]) + " names monster " + std::to_string(v[i]) +
                                       ", out of range");
      if (k[i] == 100 && !inrange("spell", v[i]))
        err(fieldat(r, "ability"), "ability 100 names spell " + std::to_string(v[i]) + ", out of range");
    }
  }
  for (auto& [nr, r] : tables["item"].rows) {
    if (!inrange("weapon", ival(r, "weapon"))) err(fieldat(r, "weapon"), "weapon out of range");
    if (!inrange("armor", ival(r, "armor"))) err(fieldat(r, "armor"), "armour out of range");
    auto s = r.strs.find("spell");
    if (s != r.strs.end() && !s->second.empty()) lookupname("spell", s->second, fieldat(r, "spell"));
  }
  // spell chains: every next exists, no cycle
  tabledata& sp = tables["spell"];
  for (auto& [nr, r] : sp.rows) {
    long long n = ival(r, "next");
    if (n == 0) continue;
    if (!inrange("spell", n) || n < 0) {
      err(fieldat(r, "next"), "next spell " + std::to_string(n) + " does not exist");
      continue;
    }
    std::set<long long> seen{nr};
    long long c = n;
    while (c > 0 && sp.rows.count(int(c))) {
      if (seen.count(c)) {
        err(fieldat(r, "next"), "spell chain from " + std::to_string(nr) + " loops");
        break;
      }
      seen.insert(c);
      c = ival(sp.rows[int(c)], "next");
    }
  }
  // magic skills
  for (auto& [nr, r] : tables["magicskill"].rows) {
    if (r.placeholder) continue;
    long long p = ival(r, "path");
    if (!((p >= 0 && p <= 9) || p == 50 || p == 51 || p == 52 || p == 54))
      err(fieldat(r, "path"), "magic-skill path code " + std::to_string(p) + " not in 0..9, 50, 51, 52, 54");
    if (!inrange("monster", ival(r, "mnr", 0, -1))) err(fieldat(r, "mnr"), "monster out of range");
  }
  // recruitment lists
  std::map<int, int> counts;
  for (auto& [nr, r] : tables["nation"].rows) {
    size_t n = r.ints["units"].size() + r.ints["commanders"].size();
    counts[nr] = int(n);
    if (n > 40) err(fieldat(r, "units"), "recruitment list of row " + std::to_string(nr) + " has " + std::to_string(n) +
                                          " entries, at most 40");
    for (const char* k : {"units", "commanders"})
      for (long long v : r.ints[k])
        if (!inrange("monster", v)) err(fieldat(r, k), "recruit " + std::to_string(v) + " out of range");
  }
  for (auto& [nr, r] : tables["nation"].rows) {
    if (nr < 25) continue;
    for (int own : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 25}) {
      if (own == nr) continue;
      if (counts[own] + counts[nr] > 50) {
        err(fieldat(r, "units"), "a land of population type " + std::to_string(nr) + " held by row " + std::to_string(own) +
                                     " would list " + std::to_string(counts[own] + counts[nr]) + " recruitables, at most 50");
        break;
      }
    }
  }
  // enchantment numbers: one spell per number in each family
  std::map<std::pair<int, long long>, const row*> ench;
  for (auto& [nr, r] : sp.rows) {
    if (r.placeholder) continue;
    long long e = ival(r, "effect");
    int fam = e == 81 ? 1 : e == 10081 ? 2 : (e >= 10082 && e <= 10087) ? 3 : 0;
    if (!fam) continue;
    auto key = std::make_pair(fam, ival(r, "damage"));
    if (ench.count(key))
      err(fieldat(r, "damage"), "enchantment " + std::to_string(key.second) + " already carried by spell '" +
                                    ench[key]->name + "' at " + rowat(*ench[key]));
    else
      ench[key] = &r;
  }
}

// ---- fixed points -------------------------------------------------------------

bool rowflag(const tableschema* sc, const row& r, const std::string& flag) {
  for (const fielddef* f = sc->fields; f->key; ++f)
    if (f->kind == fk_flags)
      for (const flagdef* d = f->flags; d && d->name; ++d)
        if (flag == d->name) return (ival(r, f->cname) & (long long)d->bits) == (long long)d->bits;
  return false;
}

void checkfixed(const std::string& file, const std::vector<std::string>& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    int ln = int(i) + 1;
    std::string s = trim(text[i]);
    if (s.empty() || s[0] == '#') continue;
    std::string where = at(file, ln);
    std::vector<std::string> w = words(s);
    auto restafter = [&](size_t n) {
      size_t p = 0;
      for (size_t k = 0; k < n; ++k) {
        p = s.find_first_not_of(" \t", p);
        p = s.find_first_of(" \t", p);
      }
      return p == std::string::npos ? std::string() : trim(s.substr(p));
    };
    const std::string& cmd = w[0];
    if (cmd == "size" && w.size() == 4) {
      long long n, c;
      if (!parseint(w[2], n) || !parseint(w[3], c) || !lists.count(w[1])) {
        err(where, "bad size line");
        continue;
      }
      auto& L = lists[w[1]];
      long long have = L.count(int(n)) ? (long long)L[int(n)].lines.size() : 0;
      if (have != c) err(where, w[1] + " " + w[2] + " holds " + std::to_string(have) + " names, not " + w[3]);
      continue;
    }
    if (cmd == "first" && w.size() >= 4) {
      long long n;
      if (!parseint(w[2], n) || !lists.count(w[1])) {
        err(where, "bad first line");
        continue;
      }
      std::string want = restafter(3);
      auto& L = lists[w[1]];
      if (!L.count(int(n)) || L[int(n)].lines.empty() || L[int(n)].lines[0] != want)
        err(where, w[1] + " " + w[2] + " does not begin with '" + want + "'");
      continue;
    }
    if (cmd == "line" && w.size() >= 3) {
      long long n;
      if (!flats.count(w[1]) || !parseint(w[2], n)) {
        err(where, "bad line line");
        continue;
      }
      std::string want = restafter(3);
      auto& L = flats[w[1]].lines;
      std::string have = n == 0 ? "" : (n >= 1 && n <= (long long)L.size() ? L[n - 1] : (n == (long long)L.size() + 1 ? ":end" : ""));
      if (n == 0) have = w[1] == "descr" ? "no description available" : "No description available.";
      if (have != want) err(where, w[1] + " line " + w[2] + " is '" + have + "', not '" + want + "'");
      continue;
    }
    if (cmd == "key" && w.size() >= 3) {
      std::string want = fold(restafter(2));
      bool found = false;
      if (flats.count(w[1]))
        for (auto& l : flats[w[1]].lines)
          if (l.size() > 1 && l[0] == ':' && fold(l.substr(1)) == want) found = true;
      if (!found) err(where, w[1] + " has no key '" + restafter(2) + "'");
      continue;
    }
    if (cmd == "nonempty" && w.size() >= 2 && w[1] == "reclist") {
      // reclist rows are the nation rows' units and commanders
      long long n;
      tabledata& nat = tables["nation"];
      if (w.size() != 3 || !parseint(w[2], n) || !nat.rows.count(int(n))) {
        err(where, "reclist row '" + (w.size() > 2 ? w[2] : "") + "' does not exist");
        continue;
      }
      row& r = nat.rows[int(n)];
      if (r.ints["units"].empty() && r.ints["commanders"].empty()) err(where, "reclist " + w[2] + " is empty");
      continue;
    }
    const tableschema* sc = w.size() >= 2 ? findschema(w[1]) : nullptr;
    if (!sc || !tables.count(w[1])) {
      err(where, "unknown registry line");
      continue;
    }
    tabledata& t = tables[w[1]];
    if (cmd == "end" && w.size() == 3) {
      long long n;
      if (!parseint(w[2], n) || t.end != n) err(where, w[1] + " ends at row " + std::to_string(t.end) + ", not " + w[2]);
      continue;
    }
    if (cmd == "exists" || cmd == "unique") {
      std::string name = restafter(2);
      int c = 0;
      for (auto& [nr, r] : t.rows)
        if (!r.placeholder && fold(r.name) == fold(name)) ++c;
      if (c == 0) err(where, w[1] + " '" + name + "' does not exist");
      if (cmd == "unique" && c > 1) err(where, w[1] + " '" + name + "' is not unique");
      continue;
    }
    if (cmd == "count") {
      // count TABLE FIELD VALUE N: N real rows hold VALUE in a number field
      const fielddef* f = w.size() == 5 ? findfield(sc, w[2]) : nullptr;
      long long v, want;
      if (!f || (f->kind != fk_int && f->kind != fk_flags) || !parseint(w[4], want)) {
        err(where, "bad count line");
        continue;
      }
      if (!resolve(w[3], f->reftable, where, v)) continue;
      long long have = 0;
      for (auto& [nr, r] : t.rows)
        if (!r.placeholder && ival(r, f->cname, 0, f->def) == v) ++have;
      if (have != want)
        err(where, std::to_string(have) + " " + w[1] + " rows have " + w[2] + " " + w[3] + ", not " + w[4]);
      continue;
    }
    long long n = -1;
    if (w.size() < 3 || !(parseint(w[2], n) || (constvalue.count(w[2]) && (n = constvalue[w[2]].second) >= 0)) ||
        !t.rows.count(int(n))) {
      err(where, w[1] + " row '" + (w.size() > 2 ? w[2] : "") + "' does not exist");
      continue;
    }
    row& r = t.rows[int(n)];
    if (cmd == "row") {
      std::string name = restafter(3);
      if (r.placeholder || r.name != name)
        err(where, w[1] + " " + w[2] + " is '" + (r.placeholder ? "(placeholder)" : r.name) + "', not '" + name + "'");
    } else if (cmd == "real") {
      if (r.placeholder) err(where, w[1] + " " + w[2] + " is a placeholder");
    } else if (cmd == "flag" && w.size() >= 4) {
      for (size_t k = 3; k < w.size(); ++k)
        if (!rowflag(sc, r, w[k])) err(where, w[1] + " " + w[2] + " lacks flag " + w[k]);
    } else if (cmd == "noflag" && w.size() >= 4) {
      for (size_t k = 3; k < w.size(); ++k)
        if (rowflag(sc, r, w[k])) err(where, w[1] + " " + w[2] + " has flag " + w[k]);
    } else if (findfield(sc, cmd) && findfield(sc, cmd)->kind == fk_pair && w.size() >= 4) {
      const fielddef* f = findfield(sc, cmd);
      long long k, v = 0;
      if (!f || f->kind != fk_pair || !parseint(w[3], k) || (w.size() > 4 && !resolve(restafter(4), nullptr, where, v))) {
        err(where, "bad " + cmd + " line");
        continue;
      }
      std::vector<long long>& kk = r.ints[f->cname];
      std::vector<long long>& vv = r.ints[f->cname2];
      bool ok = false;
      for (size_t j = 0; j < kk.size(); ++j)
        if (kk[j] == k && (w.size() == 4 || vv[j] == v)) ok = true;
      if (!ok) err(where, w[1] + " " + w[2] + " lacks " + cmd + " " + restafter(3));
    } else if (cmd == "hasweapon" && w.size() >= 4 && findfield(sc, "weapon") &&
               findfield(sc, "weapon")->kind == fk_array) {
      std::string want = restafter(3);
      long long v;
      if (!resolve(want, "weapon", where, v)) continue;
      const std::vector<long long>& have = r.ints["weapon"];
      if (std::find(have.begin(), have.end(), v) == have.end())
        err(where, w[1] + " " + w[2] + " does not carry weapon " + want);
    } else if (cmd == "field" && w.size() >= 5) {
      const fielddef* f = findfield(sc, w[3]);
      if (!f) {
        err(where, "no field '" + w[3] + "'");
        continue;
      }
      std::string want = restafter(4);
      if (f->kind == fk_str) {
        auto it = r.strs.find(f->cname);
        std::string have = it == r.strs.end() ? "" : it->second;
        if (have != want) err(where, w[1] + " " + w[2] + " " + w[3] + " is '" + have + "', not '" + want + "'");
      } else if (f->kind == fk_array) {
        std::vector<long long> want2;
        for (const std::string& tok : split(want, ',')) {
          long long v;
          if (resolve(tok, f->reftable, where, v)) want2.push_back(v);
        }
        std::vector<long long> have = r.ints[f->cname];
        if (have != want2) err(where, w[1] + " " + w[2] + " " + w[3] + " differs from '" + want + "'");
      } else {
        long long v;
        if (!resolve(want, f->reftable, where, v)) continue;
        long long have = ival(r, f->cname, 0, f->def);
        if (have != v) err(where, w[1] + " " + w[2] + " " + w[3] + " is " + std::to_string(have) + ", not " + want);
      }
    } else {
      err(where, "unknown registry line");
    }
  }
}

// ---- output -------------------------------------------------------------------

std::string cstr(const std::string& s) {
  std::string o = "\"";
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      o += "\\n";
      ++i;
    } else if (c == '"' || c == '\\') {
      o += '\\';
      o += c;
    } else if (c == '?') {
      o += "\\?";  // no trigraphs
    } else {
      o += c;
    }
  }
  return o + "\"";
}

std::string emitrow(const tableschema* sc, const row& r) {
  if (r.placeholder) return sc->placeholder(r.nr);
  std::string o = "{";
  bool firstf = true;
  auto add = [&](const std::string& s) {
    if (!firstf) o += ", ";
    o += s;
    firstf = false;
  };
  for (const fielddef* f = sc->fields; f->key; ++f) {
    if (f->kind == fk_name) {
      add(std::string(".") + f->cname + " = " + cstr(r.name));
      continue;
    }
    if (f->kind == fk_floats) {
      auto it = r.strs.find(f->cname);
      if (it != r.strs.end()) add(std::string(".") + f->cname + " = {" + it->second + "}");
      continue;
    }
    if (f->kind == fk_str) {
      auto it = r.strs.find(f->cname);
      if (it != r.strs.end()) add(std::string(".") + f->cname + " = " + cstr(it->second));
      else if (f->strdef) add(std::string(".") + f->cname + " = " + cstr(f->strdef));
      continue;
    }
    auto it = r.ints.find(f->cname);
    if (f->kind == fk_int || f->kind == fk_flags) {
      long long v = it == r.ints.end() || it->second.empty() ? f->def : it->second[0];
      if (v != 0) add(std::string(".") + f->cname + " = " + std::to_string(v) + (v > 2147483647LL ? "u" : ""));
      continue;
    }
    if (f->kind == fk_array && f->noemit) continue;  // written elsewhere
    std::vector<long long> vals = it == r.ints.end() ? std::vector<long long>() : it->second;
    if (f->kind == fk_array && f->def != 0)
      while ((int)vals.size() < f->count) vals.push_back(f->def);
    if (vals.empty()) continue;
    std::string a = std::string(".") + f->cname + " = {";
    for (size_t i = 0; i < vals.size(); ++i) a += (i ? ", " : "") + std::to_string(vals[i]);
    add(a + "}");
    if (f->kind == fk_pair) {
      std::vector<long long> v2 = r.ints.count(f->cname2) ? r.ints.at(f->cname2) : std::vector<long long>();
      std::string b = std::string(".") + f->cname2 + " = {";
      for (size_t i = 0; i < v2.size(); ++i) b += (i ? ", " : "") + std::to_string(v2[i]);
      add(b + "}");
    }
  }
  return o + "}";
}

void writeout(const std::string& dir) {
  std::ostringstream c;
  c << "// Generated by tablegen from the files under data/; do not edit.\n";
  c << "#include \"core/tables.h\"\n#include \"tablerows.h\"\n\n";
  c << "// Rows name only the fields they set; the rest are zero.\n";
  c << "#pragma GCC diagnostic ignored \"-Wmissing-field-initializers\"\n\n";
  for (const tableschema* sc = schemas; sc->name; ++sc) {
    tabledata& t = tables[sc->name];
    if (sc->special) continue;
    c << sc->ctype << " " << sc->name << "[" << sc->capname << "] = {\n";
    for (int i = 0; i < sc->first; ++i) c << "  {},\n";
    for (auto& [nr, r] : t.rows) c << "  " << emitrow(sc, r) << ",  // " << nr << "\n";
    if (sc->hasend) c << "  " << sc->endrow << ",  // " << t.end << " end\n";
    c << "};\n\n";
  }
  // recruitment lists, parallel to the nation rows
  c << "int32_t reclist[maxnations][reclistlen] = {\n";
  for (auto& [nr, r] : tables["nation"].rows) {
    c << "  {";
    for (long long v : r.ints["units"]) c << v << ", ";
    c << "-2, ";
    for (long long v : r.ints["commanders"]) c << v << ", ";
    c << "-1},  // " << nr << "\n";
  }
  c << "};\n\n";
  // small string tables
  for (const tableschema* sc = schemas; sc->name; ++sc) {
    if (sc->special != 1) continue;
    c << "const char* const " << sc->name << "[" << sc->cap << "] = {\n";
    for (auto& [nr, r] : tables[sc->name].rows) c << "  " << cstr(r.name) << ",\n";
    c << "};\n\n";
  }
  {
    c << "const int32_t researchcost[12] = {";
    bool f = true;
    for (auto& [nr, r] : tables["researchcost"].rows) {
      long long v;
      parseint(r.name, v);
      c << (f ? "" : ", ") << v;
      f = false;
    }
    c << "};\n\n";
  }
  for (auto& [name, L] : flats) {
    c << "const char* " << name << "[" << (name == "descr" ? "maxdescr" : "maxspelldescr") << "] = {\n";
    c << "  " << cstr(name == "descr" ? "no description available" : "No description available.") << ",\n";
    for (auto& l : L.lines) c << "  " << cstr(l) << ",\n";
    c << "  \":end\",\n};\n\n";
  }
  for (auto& [name, byn] : lists) {
    c << "const char* " << name << "[" << (name == "namelist" ? "maxnamelists][namelistlen" : "maxlandnamelists][landnamelistlen")
      << "] = {\n";
    int n = name == "namelist" ? 29 : 6;
    for (int i = 0; i < n; ++i) {
      c << "  {  // " << i << "\n";
      if (byn.count(i))
        for (auto& l : byn[i].lines) c << "    " << cstr(l) << ",\n";
      c << "    \"end\"},\n";
    }
    c << "};\n\n";
  }

  std::ostringstream h;
  h << "// Generated by tablegen from the files under data/; do not edit.\n";
  h << "// Named rows of the compiled-in game tables.\n#pragma once\n\n";
  for (auto& [name, tv] : constvalue) h << "constexpr int " << name << " = " << tv.second << ";  // " << tv.first << "\n";
  h << "\n";
  h << "// Row counts of the generated data.\n";
  for (const tableschema* sc = schemas; sc->name; ++sc)
    if (!sc->special) h << "constexpr int gen_" << sc->name << "_rows = " << tables[sc->name].end << ";\n";

  auto put = [&](const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream old;
    old << in.rdbuf();
    if (in && old.str() == text) return;  // keep the time stamp
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "tablegen: cannot write %s\n", path.c_str());
      std::exit(1);
    }
  };
  put(dir + "/tables_gen.cpp", c.str());
  put(dir + "/tablerows.h", h.str());
}

}  // namespace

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
  for (auto& [name, text] : fixedfiles) checkfixed(name, text);
  if (nerrors) return 1;
  writeout(argv[1]);
  return 0;
}
