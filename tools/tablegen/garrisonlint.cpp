// tablegen: the lint rules of the garrison templates and choosers, and the
// registry's chooser lines.
#include "tools/tablegen/garrisons.h"

#include "tools/tablegen/tablegen.h"

namespace {

// A monster reference: "N NAME", "N", "NAME", or (range) "FIRST-LAST NAME"
// for a type drawn from FIRST..LAST, its name that of FIRST. 1 when it holds.
bool resolvemon(const std::string& text, bool range, const std::string& where, int& mon, int& spread) {
  std::vector<std::string> w = words(text);
  // Cleared before any return, so a caller finds 0 after a failure. mon is left as it was by the
  // failures below, except that a failed name lookup stores its negative result there.
  spread = 0;
  if (w.empty()) {
    err(where, "monster missing");
    return false;
  }
  long long a, b;
  // The search starts at the second character so that a leading minus is not taken for a range.
  // "12-15" gives a = 12 and b = 15; a hyphenated name fails parseint and stays a name.
  size_t dash = w[0].find('-', 1);
  bool isrange = dash != std::string::npos && parseint(w[0].substr(0, dash), a) && parseint(w[0].substr(dash + 1), b);
  // A first word that is no number means the whole text is a name, its later words included.
  if (!isrange && !parseint(w[0], a)) {
    long long v = lookupname("monster", text, where);
    mon = int(v);
    return v >= 0;
  }
  // A single number becomes a range of one, so the loop below serves both forms.
  if (!isrange) b = a;
  if (isrange && !range) {
    err(where, "a range of unit types only in 'gang' and 'units' steps");
    return false;
  }
  // A range needs at least two types: "7-7" is refused as well as "9-7".
  if (b <= a && isrange) {
    err(where, "bad monster range '" + w[0] + "'");
    return false;
  }
  tabledata& m = tables["monster"];
  // Tests the types between the ends too: "30-33" needs 30, 31, 32 and 33 to be real rows. The
  // count test comes first, as [] would add a missing row.
  for (long long n = a; n <= b; ++n) {
    if (!m.rows.count(int(n)) || !inrange("monster", n)) {
      err(where, "monster " + std::to_string(n) + " does not exist");
      return false;
    }
    if (m.rows[int(n)].placeholder) {
      err(where, "monster " + std::to_string(n) + " is a placeholder");
      return false;
    }
  }
  std::string name = trim(text.substr(text.find(w[0]) + w[0].size()));
  const std::string& have = m.rows[int(a)].name;
  // A wrong name is reported, but the number still decides: mon and spread are set and the
  // reference counts as resolved.
  if (!name.empty() && name != have) err(where, "monster " + std::to_string(a) + " is '" + have + "', not '" + name + "'");
  mon = int(a);
  // The number of types to draw from: "30-33" gives 4, and a single type gives 0.
  spread = isrange ? int(b - a + 1) : 0;
  return true;
}

// A name of an item or site row other than row 0 (the empty one).
void checkname(const char* table, const std::string& name, const std::string& where) {
  int v = lookupname(table, name, where);
  // Tests for 0 alone; a negative result from the lookup gets no further message here.
  if (v == 0) err(where, std::string(table) + " '" + name + "' is row 0, the empty one");
}

// A whole number in lo..hi into v: 1 when it is one.
bool number(const std::string& text, long long lo, long long hi, const std::string& where, int& v) {
  long long n;
  // The limits are tested on the long long, before the cast, so a huge number can't wrap into the
  // range. On failure v keeps its old value.
  if (!parseint(text, n) || n < lo || n > hi) {
    err(where, "'" + text + "' is not a number in " + std::to_string(lo) + ".." + std::to_string(hi));
    return false;
  }
  v = int(n);
  return true;
}

// Resolves one step's references and values; lastroll is the n of the roll
// before it (-1 none), hascom whether a commander was made before it.
void lintstep(gtemplate& t, gstep& st, int lastroll, bool hascom) {
  const std::string where = at(t.file, st.line);
  const stepdef& d = *st.def;
  if (st.lo >= 0 && lastroll < 0) err(where, "the step runs on a roll, but no roll comes before it");
  // A roll of n yields 0..n-1, so hi must stay below n: after "roll 6", "0-5" passes and "3-6" is
  // reported.
  if (st.lo >= 0 && lastroll > 0 && st.hi >= lastroll)
    err(where, "roll " + std::to_string(st.lo) + "-" + std::to_string(st.hi) + " outside 0.." +
                   std::to_string(lastroll - 1));
  if (d.needcom && !hascom) err(where, std::string("'") + d.key + "' comes before any commander");
  switch (d.what) {
    case sc_unitcom: {
      // The added blanks let "under" match at either end of the text, where the empty half is then
      // reported as a missing monster. The blank in front also shifts positions by one, so p is
      // the index of the 'u' in what itself: in "5 under 9" p is 2, and the commander starts at p
      // + 5.
      size_t p = (" " + st.what + " ").find(" under ");  // where "under" begins in what
      if (p == std::string::npos) {
        err(where, "'gang' needs 'UNIT under COMMANDER'");
        break;
      }
      int sp;
      resolvemon(trim(st.what.substr(0, p)), true, where, st.mon, st.spread);
      resolvemon(trim(st.what.substr(p + 5)), false, where, st.com, sp);
      break;
    }
    case sc_mon: {
      int sp;
      // A commander goes into com, not mon, and can't be a range, so its spread is dropped.
      resolvemon(st.what, false, where, st.com, sp);
      break;
    }
    case sc_unit:
      resolvemon(st.what, d.range, where, st.mon, st.spread);
      break;
    case sc_number: {
      // an equipment level, a battle order (a byte) or a roll of rnd (n)
      const std::string k = d.key;
      // The upper limit depends on the step: 32767 for a roll, which must also be at least 1, 255
      // for an order and 127 for eq. The result in st.a is what linttemplate reads back after a
      // roll.
      number(st.what, k == "roll" ? 1 : 0, k == "roll" ? 32767 : k == "order" ? 255 : 127, where, st.a);
      break;
    }
    case sc_path: {
      // With exactly two words allowed, a path given by name must be a single word. The path ends
      // up in a and its level in b.
      std::vector<std::string> w = words(st.what);
      long long pth;
      if (w.size() != 2) {
        err(where, "'path' needs 'PATH LEVEL'");
        break;
      }
      if (!parseint(w[0], pth)) pth = lookupname("pathname", w[0], where);
      if (pth < 0 || pth > 9) {
        if (pth > 9) err(where, "path " + w[0] + " outside 0..9");
        break;
      }
      st.a = int(pth);
      number(w[1], 0, 127, where, st.b);
      break;
    }
    case sc_text:
      st.text = st.what;
      if (std::string(d.key) == "item") {
        checkname("item", st.text, where);
        std::string c = st.count;
        // Without a count the chance is 100. "25%" loses its last character and gives 25, while a
        // bare "25" is refused.
        st.a = 100;
        if (!c.empty() && (c.back() != '%' || !number(trim(c.substr(0, c.size() - 1)), 1, 100, where, st.a)))
          err(where, "an item's chance is 'N%' (1..100)");
      } else if (std::string(d.key) == "name") {
        // The longest name allowed is one character shorter than namelen.
        if ((int)st.text.size() >= namelen)
          err(where, "name '" + st.text + "' longer than " + std::to_string(namelen - 1) + " characters");
      } else {
        checkname("site", st.text, where);
      }
      break;
  }
}

// A family row's range and columns, or a step list's steps.
void linttemplate(int nr, gtemplate& t) {
  const std::string where = at(t.file, t.line);
  if (t.fam) {
    // A family row must lie within its family's numbers. Outside them its columns are not looked
    // at, so there is one message for the row.
    if (nr < t.fam->first || nr > t.fam->last) {
      err(where, std::string(t.fam->key) + " rows are templates " + std::to_string(t.fam->first) + ".." +
                     std::to_string(t.fam->last));
      return;
    }
    // vals runs parallel to cols: the number resolved from column i goes to vals[i].
    t.vals.assign(t.cols.size(), 0);
    for (size_t i = 0; i < t.cols.size(); ++i) {
      int sp;
      // a militia row begins with the priest's chance
      if (i == 0 && std::string(t.fam->key) == "militia")
        number(t.cols[0], 0, 100, where, t.vals[0]);
      else
        resolvemon(t.cols[i], false, where, t.vals[i], sp);
    }
    return;
  }
  // The reverse of the test above: a step list may not take a number that belongs to a family, so
  // "template 18" is reported as one of the horse rows, 18..20.
  for (const family& f : families)
    if (nr >= f.first && nr <= f.last)
      err(where, "template " + std::to_string(nr) + " is one of the " + f.key + " rows (" + std::to_string(f.first) +
                     ".." + std::to_string(f.last) + ")");
  if (t.steps.empty()) err(where, "template " + std::to_string(nr) + " has no steps");
  // What the steps so far have set up, carried from one step to the next; -1 means no roll yet.
  int lastroll = -1;
  bool hascom = false;
  for (gstep& st : t.steps) {
    lintstep(t, st, lastroll, hascom);
    // Must follow lintstep, which fills st.a for a roll. A later roll replaces the earlier one for
    // the steps after it.
    if (std::string(st.def->key) == "roll") lastroll = st.a;
    if (std::string(st.def->key) == "gang" || std::string(st.def->key) == "com") hascom = true;
  }
}

// A chooser's limit, lists and draw.
void lintchooser(int nr, gchooser& c) {
  const std::string where = at(c.file, c.line);
  if (c.limit < 0 || c.limit > 100) err(where, "chooser " + std::to_string(nr) + ": common limit outside 0..100");
  for (int k = 0; k < 3; ++k) {
    // Errors in a list point to its own line. A listline of 0 means the list was not given, and
    // the chooser's row is named instead.
    std::string lw = c.listline[k] ? at(c.file, c.listline[k]) : where;
    const auto& l = c.list[k];
    if (l.empty()) err(lw, "chooser " + std::to_string(nr) + ": no " + listnames[k] + " entries");
    if ((int)l.size() > listcap[k])
      err(lw, "chooser " + std::to_string(nr) + ": more than " + std::to_string(listcap[k]) + " " + listnames[k] +
                  " entries");
    for (auto [t, p] : l) {
      if (t < 1 || t > ntemplates) err(lw, "template " + std::to_string(t) + " outside 1.." + std::to_string(ntemplates));
      if (p < firstpoptype || p > lastpoptype || !tables["nation"].rows.count(int(p)))
        err(lw, "population type " + std::to_string(p) + " is not a nation row " + std::to_string(firstpoptype) + ".." +
                    std::to_string(lastpoptype));
    }
  }
  // The draw is bound by the uncommon list, index 1: with 4 entries it may be 1..4, and with none
  // no draw passes.
  if (c.draw < 1 || c.draw > (long long)c.list[1].size())
    err(where, "chooser " + std::to_string(nr) + ": draw " + std::to_string(c.draw) + " outside 1.." +
                   std::to_string(c.list[1].size()) + " (the uncommon entries)");
}

}  // namespace

// Every template and chooser defined once, then each of them.
void lintgarrisons() {
  // A missing row has no line of its own, so the message points to the first garrison row that was
  // read. Templates count from 1, choosers from 0.
  for (int t = 1; t <= ntemplates; ++t)
    if (!gtemplates.count(t)) err(at(gfirstfile, gfirstline), "garrison template " + std::to_string(t) + " is missing");
  for (int c = 0; c < nchoosers; ++c)
    if (!gchoosers.count(c)) err(at(gfirstfile, gfirstline), "garrison chooser " + std::to_string(c) + " is missing");
  std::map<std::string, int> names;
  for (auto& [nr, c] : gchoosers) {
    if (names.count(c.name))
      err(at(c.file, c.line), "chooser name '" + c.name + "' already used by chooser " + std::to_string(names[c.name]));
    // The later chooser takes over the name, so a third with the same name is reported against the
    // second.
    names[c.name] = nr;
  }
  // This pass also writes to the templates: the numbers behind the step texts and family columns
  // are filled in here.
  for (auto& [nr, t] : gtemplates) linttemplate(nr, t);
  for (auto& [nr, c] : gchoosers) lintchooser(nr, c);
}

// Handles "chooser N NAME" from the registry. False means the line is of another kind and the
// caller goes on with it; true means it was dealt with, even if an error was reported. w must hold
// at least one word.
bool checkgarrisonline(const std::vector<std::string>& w, const std::string& where) {
  if (w[0] != "chooser") return false;
  long long n;
  if (w.size() != 3 || !parseint(w[1], n) || !gchoosers.count(int(n))) {
    err(where, "chooser '" + (w.size() > 1 ? w[1] : "") + "' does not exist");
    return true;
  }
  if (gchoosers[int(n)].name != w[2]) err(where, "chooser " + w[1] + " is '" + gchoosers[int(n)].name + "', not '" + w[2] + "'");
  return true;
}
