// tablegen: the lint rules of the block tables.
#include "tools/tablegen/tablegen.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

// Checks the tables once they are read and resolved, reporting each breach through err and
// carrying on to the next. lintcounts has to run before lintrefs, because inrange compares against
// the end that lintcounts sets. The rules fetch numbers from r.ints by member name through ival,
// which answers def when the field or that entry is absent; fieldat instead takes the key used in
// the block file, to find the line to blame. Where a name or an enchantment number is claimed
// twice, the first row keeps it and later ones are reported against it.
long long ival(const row& r, const char* cname, size_t i, long long def) {
  auto it = r.ints.find(cname);
  if (it == r.ints.end() || i >= it->second.size()) return def;
  return it->second[i];
}

std::string rowat(const row& r) { return at(r.file, r.line); }

// Line of a field in a row (for messages), else the row's own line.
std::string fieldat(const row& r, const char* key) {
  // The key is the block file's word, such as "ability", not the member names "speck" and "specv"
  // it is stored under. A field spread over several lines is reported at its first.
  auto it = r.fields.find(key);
  if (it == r.fields.end()) return rowat(r);
  return at(r.file, it->second[0].line);
}

// Rows contiguous from the first (sparse tables excepted) and room for the
// end record; sets each table's end.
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
      // Rows 0, 1 and 4 give one message, "rows 2..3 are missing": expect then moves on to 5, so a
      // gap is reported once and not again for the rows after it.
      if (nr != expect && sc->special != 4) {
        err(rowat(r), std::string(sc->name) + " rows " + std::to_string(expect) + ".." + std::to_string(nr - 1) +
                          " are missing");
      }
      expect = nr + 1;
    }
    t.end = expect;
    // The end record takes the slot after the last row, so with a cap of 2500 the last usable row
    // is 2498; row 2499 would leave end at 2500.
    if (sc->hasend && t.end >= sc->cap) err(at(t.firstfile, t.firstline), std::string(sc->name) + ": no room for the end record");
  }
}

// Name lengths, missing names and names used twice.
void lintnames() {
  for (const tableschema* sc = schemas; sc->name; ++sc) {
    auto it = tables.find(sc->name);
    if (it == tables.end()) continue;
    for (auto& [nr, r] : it->second.rows) {
      // A name as long as namelen is already too long, since its closing 0 needs a place: 32
      // allows 31 characters.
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
      // Names are compared folded, as lookupname does, so two names that a lookup could not tell
      // apart count as the same.
      std::string f = fold(r.name);
      if (seen.count(f))
        err(rowat(r), std::string(sc->name) + " name '" + r.name + "' already used at " + rowat(*seen[f]));
      else
        seen[f] = &r;
    }
  }
}

// Tests against the table's end, not for the row itself; a number that falls in a gap passes here,
// the gap having been reported by lintcounts. Row 0 is in range when the table has rows.
bool inrange(const std::string& table, long long v) {
  auto it = tables.find(table);
  return it != tables.end() && v >= 0 && v < it->second.end;
}

// References between the tables: monster gear and abilities, item gear and
// spells, spell chains, magic skills, recruitment lists, enchantment numbers.
void lintrefs() {
  // The ability kinds whose value is a monster's row number. A new kind of that sort must be added
  // here, or its value goes unchecked.
  static const int monabil[] = {139, 143, 146, 164, 165, 166, 167, 168, 193, 194, 195, 196};
  for (auto& [nr, r] : tables["monster"].rows) {
    for (long long v : r.ints["weapon"])
      if (!inrange("weapon", v)) err(fieldat(r, "weapon"), "weapon " + std::to_string(v) + " out of range");
    for (long long v : r.ints["armor"])
      if (!inrange("armor", v)) err(fieldat(r, "armor"), "armour " + std::to_string(v) + " out of range");
    std::vector<long long>& k = r.ints["speck"];
    std::vector<long long>& v = r.ints["specv"];
    // speck and specv run in parallel: resolverow pushes to both or to neither, so v[i] exists for
    // every k[i].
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
    // The returned row is not needed; lookupname itself reports a name that is unknown or
    // ambiguous.
    if (s != r.strs.end() && !s->second.empty()) lookupname("spell", s->second, fieldat(r, "spell"));
  }
  // spell chains: every next exists, no cycle
  tabledata& sp = tables["spell"];
  for (auto& [nr, r] : sp.rows) {
    long long n = ival(r, "next");
    // 0 means no next spell, so row 0 can never be the target of a link.
    if (n == 0) continue;
    if (!inrange("spell", n) || n < 0) {
      err(fieldat(r, "next"), "next spell " + std::to_string(n) + " does not exist");
      continue;
    }
    std::set<long long> seen{nr};
    long long c = n;
    // The count test comes first because rows[...] would insert an empty row for a missing number.
    // A broken link further along just ends the walk; it is reported at the row that holds it.
    while (c > 0 && sp.rows.count(int(c))) {
      // With 5 -> 6 -> 5, the walk from 5 visits 6 and meets 5 again. A row that merely leads into
      // a loop is reported as well, since the numbers visited on the way are remembered too.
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
    // The -1 makes mnr compulsory: a row without it fails the range check instead of passing as
    // monster 0.
    if (!inrange("monster", ival(r, "mnr", 0, -1))) err(fieldat(r, "mnr"), "monster out of range");
  }
  // recruitment lists
  std::map<int, int> counts;
  for (auto& [nr, r] : tables["nation"].rows) {
    size_t n = r.ints["units"].size() + r.ints["commanders"].size();
    // Totals for all rows are gathered first, because the next pass pairs a row with others that
    // may come later in the table.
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
      // A land offers its own list and its holder's together, so 30 and 21 entries pass the limit
      // of 40 separately but fail here with 51. The break keeps it to one message per population
      // type.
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
    // The damage value is the enchantment number, unique within a family. Effects 10082 and 10085
    // with the same number clash, as both are family 3; 81 and 10081 may share one.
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
