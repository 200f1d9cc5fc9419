// tablegen: the fixed-point registry.
#include "tools/tablegen/tablegen.h"

#include <algorithm>

namespace {

// Tries the schema's flag fields in order and answers from the first flag definition with this
// name. A flag may stand for several bits and counts as set when they are all set: with bits 6, a
// field holding 4 does not have it.
bool rowflag(const tableschema* sc, const row& r, const std::string& flag) {
  for (const fielddef* f = sc->fields; f->key; ++f)
    if (f->kind == fk_flags)
      for (const flagdef* d = f->flags; d && d->name; ++d)
        if (flag == d->name) return (ival(r, f->cname) & (long long)d->bits) == (long long)d->bits;
  return false;
}

}  // namespace

// Checks every line of a registry file (see data/fixedpoints.txt).
void checkfixed(const std::string& file, const std::vector<std::string>& text) {
  // Each line stands alone: a failed check is reported and the loop goes on with the next line.
  // The branches down to the garrison check don't need w[1] to be a table; those after it do, so
  // their order matters.
  for (size_t i = 0; i < text.size(); ++i) {
    int ln = int(i) + 1;
    std::string s = trim(text[i]);
    if (s.empty() || s[0] == '#') continue;
    std::string where = at(file, ln);
    std::vector<std::string> w = words(s);
    // The text after the first n words, cut from the line itself rather than joined from w, so
    // runs of blanks inside a name survive. For "row monster 12 Big  Bear", restafter(3) is "Big
    // Bear" with both blanks. When the line ends with word n, p becomes npos and the result is
    // empty.
    auto restafter = [&](size_t n) {
      size_t p = 0;
      for (size_t k = 0; k < n; ++k) {
        p = s.find_first_not_of(" \t", p);
        p = s.find_first_of(" \t", p);
      }
      return p == std::string::npos ? std::string() : trim(s.substr(p));
    };
    const std::string& cmd = w[0];
    // The number of words is part of the match here: a size line with another number falls through
    // to the tests further down.
    if (cmd == "size" && w.size() == 4) {
      long long n, c;
      if (!parseint(w[2], n) || !parseint(w[3], c) || !lists.count(w[1])) {
        err(where, "bad size line");
        continue;
      }
      auto& L = lists[w[1]];
      // A number without a list counts as holding 0 names. The count test comes before [], which
      // would add an empty list under that number.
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
      // The order of the tests matters: lines[0] may be read only once the list is known to exist
      // and to have a line.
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
      // Lines are counted from 1, and the place just after the last reads ":end". With 3 lines, 3
      // is L[2], 4 is ":end" and 5 is empty.
      std::string have = n == 0 ? "" : (n >= 1 && n <= (long long)L.size() ? L[n - 1] : (n == (long long)L.size() + 1 ? ":end" : ""));
      if (n == 0) have = w[1] == "descr" ? "no description available" : "No description available.";
      if (have != want) err(where, w[1] + " line " + w[2] + " is '" + have + "', not '" + want + "'");
      continue;
    }
    if (cmd == "key" && w.size() >= 3) {
      // A key is a line that begins with ':' and has something after it. Both sides go through
      // fold before they are compared, while the message shows the key as it was written.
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
      // One of the two lists is enough; the row counts as empty when both are.
      if (r.ints["units"].empty() && r.ints["commanders"].empty()) err(where, "reclist " + w[2] + " is empty");
      continue;
    }
    // A chooser line has a number where the lines below have a table name, so it must be taken
    // before w[1] is looked up as a table. The call returns true after an error too, which keeps
    // the line from being reported twice.
    if (checkgarrisonline(w, where)) continue;
    // From here on w[1] must name a table that has a schema and has been read. The null schema for
    // a one-word line also keeps w[1] from being touched in the next test.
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
      // Counts the rows for both commands: 'exists' needs one or more, 'unique' exactly one.
      // Placeholders don't count, and names are compared after fold, unlike in 'text' below.
      for (auto& [nr, r] : t.rows)
        if (!r.placeholder && fold(r.name) == fold(name)) ++c;
      if (c == 0) err(where, w[1] + " '" + name + "' does not exist");
      if (cmd == "unique" && c > 1) err(where, w[1] + " '" + name + "' is not unique");
      continue;
    }
    if (cmd == "text") {
      // text TABLE TEXT: some row's name or text is exactly TEXT (case kept)
      std::string want = restafter(2);
      bool found = false;
      for (auto& [nr, r] : t.rows) found |= !r.placeholder && r.name == want;
      if (!found) err(where, w[1] + " has no row that reads '" + want + "'");
      continue;
    }
    if (cmd == "rows" && w.size() == 3) {
      long long n;
      if (!parseint(w[2], n) || (long long)t.rows.size() != n)
        err(where, w[1] + " holds " + std::to_string(t.rows.size()) + " rows, not " + w[2]);
      continue;
    }
    if (cmd == "count") {
      // count TABLE FIELD VALUE N: N real rows hold VALUE in a number field
      const fielddef* f = w.size() == 5 ? findfield(sc, w[2]) : nullptr;
      long long v, want;
      // f is null for a wrong number of words as well as for an unknown field, so this test covers
      // both and w[4] is read only when it is there.
      if (!f || (f->kind != fk_int && f->kind != fk_flags) || !parseint(w[4], want)) {
        err(where, "bad count line");
        continue;
      }
      // VALUE need not be a number: it is resolved with the field's reference table. Without a
      // result there is nothing to count.
      if (!resolve(w[3], f->reftable, where, v)) continue;
      long long have = 0;
      for (auto& [nr, r] : t.rows)
        if (!r.placeholder && ival(r, f->cname, 0, f->def) == v) ++have;
      if (have != want)
        err(where, std::to_string(have) + " " + w[1] + " rows have " + w[2] + " " + w[3] + ", not " + w[4]);
      continue;
    }
    long long n = -1;
    // The row is given by number or by the name of a constant whose value is not negative; in the
    // second case n is set inside the condition. The row must exist before t.rows[] below, or the
    // lookup would add an empty one.
    if (w.size() < 3 || !(parseint(w[2], n) || (constvalue.count(w[2]) && (n = constvalue[w[2]].second) >= 0)) ||
        !t.rows.count(int(n))) {
      err(where, w[1] + " row '" + (w.size() > 2 ? w[2] : "") + "' does not exist");
      continue;
    }
    row& r = t.rows[int(n)];
    // The name must match to the letter, and a placeholder fails whatever name is asked for.
    if (cmd == "row") {
      std::string name = restafter(3);
      if (r.placeholder || r.name != name)
        err(where, w[1] + " " + w[2] + " is '" + (r.placeholder ? "(placeholder)" : r.name) + "', not '" + name + "'");
    } else if (cmd == "real") {
      if (r.placeholder) err(where, w[1] + " " + w[2] + " is a placeholder");
    } else if (cmd == "flag" && w.size() >= 4) {
      // Several flags may follow, and each one the row lacks gets its own message.
      for (size_t k = 3; k < w.size(); ++k)
        if (!rowflag(sc, r, w[k])) err(where, w[1] + " " + w[2] + " lacks flag " + w[k]);
    } else if (cmd == "noflag" && w.size() >= 4) {
      for (size_t k = 3; k < w.size(); ++k)
        if (rowflag(sc, r, w[k])) err(where, w[1] + " " + w[2] + " has flag " + w[k]);
    } else if (findfield(sc, cmd) && findfield(sc, cmd)->kind == fk_pair && w.size() >= 4) {
      // Here the command word is itself the name of a pair field. Without a second value, the key
      // alone has to be present.
      const fielddef* f = findfield(sc, cmd);
      long long k, v = 0;
      if (!f || f->kind != fk_pair || !parseint(w[3], k) || (w.size() > 4 && !resolve(restafter(4), nullptr, where, v))) {
        err(where, "bad " + cmd + " line");
        continue;
      }
      std::vector<long long>& kk = r.ints[f->cname];
      std::vector<long long>& vv = r.ints[f->cname2];
      bool ok = false;
      // The pairs lie in two parallel vectors, so key and value must match at the same j and both
      // vectors must be equally long. With keys 3, 7 and values 10, 20, "7 20" is found but "7 10"
      // is not.
      for (size_t j = 0; j < kk.size(); ++j)
        if (kk[j] == k && (w.size() == 4 || vv[j] == v)) ok = true;
      if (!ok) err(where, w[1] + " " + w[2] + " lacks " + cmd + " " + restafter(3));
    } else if (cmd == "hasweapon" && w.size() >= 4 && findfield(sc, "weapon") &&
               findfield(sc, "weapon")->kind == fk_array) {
      std::string want = restafter(3);
      long long v;
      if (!resolve(want, "weapon", where, v)) continue;
      // The weapon may be at any place in the array, whereas 'field' compares an array as a whole.
      const std::vector<long long>& have = r.ints["weapon"];
      if (std::find(have.begin(), have.end(), v) == have.end())
        err(where, w[1] + " " + w[2] + " does not carry weapon " + want);
    } else if (cmd == "field" && w.size() >= 4) {
      // with no value: a text field that is empty or left out
      const fielddef* f = findfield(sc, w[3]);
      if (!f) {
        err(where, "no field '" + w[3] + "'");
        continue;
      }
      std::string want = restafter(4);
      if (f->kind == fk_str) {
        // Uses find so that the check adds no entry to the row. A field left out reads as empty
        // and so equals a line that gives no value.
        auto it = r.strs.find(f->cname);
        std::string have = it == r.strs.end() ? "" : it->second;
        if (have != want) err(where, w[1] + " " + w[2] + " " + w[3] + " is '" + have + "', not '" + want + "'");
      } else if (f->kind == fk_array) {
        // Length and order both count: "4, 9" does not match a row that holds 9, 4.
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
        // A flags field is compared as one whole number here; single flags are tested with 'flag'
        // and 'noflag'.
        long long have = ival(r, f->cname, 0, f->def);
        if (have != v) err(where, w[1] + " " + w[2] + " " + w[3] + " is " + std::to_string(have) + ", not " + want);
      }
    } else {
      // Also reached by a known command with too few words, as the word count is part of the tests
      // above.
      err(where, "unknown registry line");
    }
  }
}
