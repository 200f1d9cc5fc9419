// tablegen: resolving field values to numbers.
#include "tools/tablegen/tablegen.h"

#include <cstdio>
#include <cstdlib>

// Turns the field text of a row into numbers. resolverow goes through the row's schema and hands
// each value to resolve or resolveflags; resolve in turn asks lookupname for names. Results go
// into r.ints and r.strs under the member names, which is where the lint rules look for them. All
// block files must have been read first, since a name may belong to a row in any of them.
// lookupname answers -1 when it finds no single match, and reports why unless quiet is set.
int lookupname(const std::string& table, const std::string& name, const std::string& where, bool quiet) {
  auto it = tables.find(table);
  if (it == tables.end()) {
    if (!quiet) err(where, "no table '" + table + "'");
    return -1;
  }
  int found = -1, count = 0;
  std::string f = fold(name);
  // The scan goes on after a match so that duplicates are counted; a name carried by two rows is
  // refused instead of quietly meaning the first.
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
  // A plain number is taken as it stands, without asking whether such a row exists; that is left
  // to the lint rules.
  if (parseint(tok, v)) return true;
  size_t c = tok.find(':');
  // The part before the colon counts only if it is a table's name. Otherwise the whole text goes
  // on to the steps below, so a name with a colon in it can still be found.
  if (c != std::string::npos && c > 0 && findschema(tok.substr(0, c))) {
    v = lookupname(tok.substr(0, c), trim(tok.substr(c + 1)), where);
    // lookupname has already reported the failure, so callers just drop the value.
    return v >= 0;
  }
  // Constants are tried before row names and win if both match. The spelling must be exact, and
  // the table the constant belongs to is not compared.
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

// Flag names or numbers, ORed into v: 1 when every word is known.
bool resolveflags(const std::string& val, const flagdef* names, const std::string& where, long long& v) {
  // An empty value is thus valid and means no flags.
  v = 0;
  for (const std::string& w : words(val)) {
    long long n;
    if (parseint(w, n)) {
      // Numbers let a file set bits that have no name, and mix with words: "undead 64" in a
      // monster gives 0x20 | 0x40 = 0x60.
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

// Every field of a row, by its kind, into r.ints and r.strs.
void resolverow(tabledata& t, row& r) {
  const tableschema* sc = t.schema;
  for (const fielddef* f = sc->fields; f->key; ++f) {
    auto it = r.fields.find(f->key);
    // A field left out gets no entry at all, which is how ival knows to answer with its caller's
    // default.
    if (it == r.fields.end()) continue;
    std::vector<fieldline>& lines = it->second;
    auto w = [&](const fieldline& l) { return at(r.file, l.line); };
    switch (f->kind) {
      case fk_int:
      case fk_str:
      case fk_flags:
        // Reported, yet the work goes on with the first line's value.
        if (lines.size() > 1) err(w(lines[1]), std::string("field '") + f->key + "' given twice");
        break;
      default:
        break;
    }
    const fieldline& l0 = lines[0];
    if (f->kind == fk_int) {
      long long v;
      // A single number is kept as a list of one, so ival reads it at index 0. If resolving fails
      // nothing is stored.
      if (resolve(l0.text, f->reftable, w(l0), v)) r.ints[f->cname] = {v};
    } else if (f->kind == fk_str) {
      r.strs[f->cname] = l0.text;
    } else if (f->kind == fk_floats) {
      std::string o;
      int n = 0;
      for (const std::string& tok : words(l0.text)) {
        char* e = nullptr;
        double d = std::strtod(tok.c_str(), &e);
        // Trailing text such as "0.5x" fails, and so does a number beyond the field's count.
        if (!e || *e || ++n > f->count) {
          err(w(l0), "bad number list '" + l0.text + "'");
          break;
        }
        char buf[40];
        // The # keeps the decimal point: 1 becomes "1.00000f", where a plain %g would give "1f",
        // which is not a valid C++ literal.
        std::snprintf(buf, sizeof buf, "%#gf", d);
        o += (o.empty() ? "" : ", ") + std::string(buf);
      }
      r.strs[f->cname] = o;
    } else if (f->kind == fk_flags) {
      long long v;
      if (resolveflags(l0.text, f->flags, w(l0), v)) r.ints[f->cname] = {v};
    } else if (f->kind == fk_array) {
      std::vector<long long>& out = r.ints[f->cname];
      // Lines add up to one list, so "3, 4" followed by "7" gives 3, 4, 7, and the count limits
      // the total. Splitting at commas lets a name contain spaces.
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
            // Leaves this line only; a further line with entries is reported in its turn.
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
        // No table is implied for either half, so a row must be given as a number, a constant or
        // "table:name". Both halves are resolved before anything is pushed, which keeps the two
        // lists the same length.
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
