// tablegen: reading block files and line files.
#include "tools/tablegen/tablegen.h"

#include <string>
#include <vector>

// Turns the text of the input files into raw tables, with the file and line of each entry kept for
// later messages. readblocks fills tables with rows whose fields are still unparsed text, and
// records the constants; readlines fills lists and flats. Both walk the text once with a pointer
// to the open row or section, which a bad header clears. Values are left for resolve.cpp, so a row
// may refer to one that is read later.
std::map<std::string, tabledata> tables;
std::map<std::string, std::map<int, linetable>> lists;  // namelist, landnamelist
std::map<std::string, linetable> flats;                 // descr, spelldescr
std::map<std::string, std::pair<std::string, int>> constants;  // name -> where
std::map<std::string, std::pair<std::string, int>> constvalue;  // name -> table,row

// Gives nullptr for an unknown name. resolve relies on that to tell a "table:name" reference from
// a name that merely contains a colon.
const tableschema* findschema(const std::string& name) {
  for (const tableschema* t = schemas; t->name; ++t)
    if (name == t->name) return t;
  return nullptr;
}

// Matches the key written in the block file, not the member name the value ends up under.
const fielddef* findfield(const tableschema* t, const std::string& key) {
  for (const fielddef* f = t->fields; f->key; ++f)
    if (key == f->key) return f;
  return nullptr;
}

// Rows of a block file: headers at column 0, indented field lines under them.
void readblocks(const std::string& file, const std::vector<std::string>& text) {
  row* cur = nullptr;
  tabledata* curtab = nullptr;
  for (size_t i = 0; i < text.size(); ++i) {
    int ln = int(i) + 1;
    const std::string& raw = text[i];
    std::string s = trim(raw);
    // Blank lines and # lines are skipped before the indentation is looked at, so they do not
    // close the row they stand in.
    if (s.empty() || s[0] == '#') continue;
    bool indented = raw[0] == ' ' || raw[0] == '\t';
    if (!indented) {
      // Cleared before the header is checked, so the fields under a rejected header are reported
      // and not added to the row before it.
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
      // The search starts past the table's name, so a digit inside that name is not taken for the
      // row number. The rest of the line keeps its inner spacing and becomes the row's name.
      size_t p = s.find(w[1], w[0].size()) + w[1].size();
      std::string rest = trim(s.substr(p));
      long long a, b;
      // Starting at 1 leaves a leading minus to the number: "-3" is one number, "10-14" a range
      // from 10 to 14.
      size_t dash = w[1].find('-', 1);
      bool range = dash != std::string::npos;
      if (range) {
        if (!parseint(w[1].substr(0, dash), a) || !parseint(w[1].substr(dash + 1), b) || b < a) {
          err(at(file, ln), "bad row range '" + w[1] + "'");
          continue;
        }
        // The word counts only after a range; on a single row it would be the row's name. One
        // placeholder is therefore written as "7-7 placeholder".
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
      // Checked for the whole range before any row is made, so a range that sticks out adds
      // nothing.
      if (a < sc->first || b >= sc->cap) {
        err(at(file, ln), "row " + std::to_string(range ? b : a) + " outside " +
                              std::to_string(sc->first) + ".." + std::to_string(sc->cap - 1));
        continue;
      }
      for (long long r = a; r <= b; ++r) {
        // The first definition stands. In a range the other rows are still added; for a single row
        // cur stays null, so its field lines are reported too.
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
          // cur is not set for a range, so placeholder rows cannot be given fields.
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
    // Handled before the field lookup, so it works in every table without being in its schema.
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
      // The constant's value is the number of the row it stands in: inside monster 12 it means 12.
      // Constants share one set of names across all tables.
      constvalue[val] = {curtab->schema->name, cur->nr};
      continue;
    }
    if (!findfield(curtab->schema, key)) {
      err(at(file, ln), std::string("unknown field '") + key + "' in " + curtab->schema->name);
      continue;
    }
    // Repeated keys pile up in file order; resolverow decides whether a repeat is allowed.
    cur->fields[key].push_back({val, ln});
  }
}



// Lines of a line file into the %lines and %list sections they stand in.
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
      // A second %lines header for the same table carries on where the first stopped, whereas a
      // repeated %list is refused.
      cur = &flats[t];
      continue;
    }
    if (s.rfind("%list ", 0) == 0) {
      std::vector<std::string> w = words(s.substr(6));
      long long n;
      // The number is bounded by the kind of list: 0..28 for namelist, 0..5 for landnamelist.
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
      // At least one title and text pair must fit, so n - 1 has to exceed the present count by 2
      // or more.
      if (!cur || !parseint(trim(s.substr(9)), n) || n - 1 < (long long)cur->lines.size() + 2) {
        err(at(file, ln), "bad %fill-to");
        continue;
      }
      int k = 0;
      // With 10 lines and n = 16 the target is 15: two pairs bring it to 14, and the single filler
      // below makes up the odd one. where grows with lines, so the two stay parallel.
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
    // Blank lines are dropped and take no line number. trim is used just for this test, so a kept
    // line retains its leading spaces.
    if (trim(t).empty()) continue;
    cur->lines.push_back(t);
    cur->where.push_back({file, ln});
  }
}
