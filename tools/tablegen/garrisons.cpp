// tablegen: reading the garrison templates and terrain choosers.
#include "tools/tablegen/garrisons.h"

#include <cctype>

#include "tools/tablegen/tablegen.h"

// In each entry the keyword is followed by its first and last template number, both included, and
// by the number of columns a row must have. The ranges must not overlap, since a number is tied to
// a family by range alone. Numbers outside them, such as 1..5 and 17, are left to 'template' rows.
const family families[3] = {
    {"militia", 6, 16, 6, "gmilitia_t", "garrisonmilitia"},      // p, guard, com, a, b, d
    {"horse", 18, 20, 4, "ghorse_t", "garrisonhorse"},           // militia, com, light, heavy
    {"horsefoot", 21, 23, 4, "ghorse_t", "garrisonhorsefoot"},   // militia, com, heavy infantry, heavy
};

// The index is shared: 0 common, 1 uncommon, 2 rare, here, in listcap and in a chooser's list and
// listline.
const char* const listnames[3] = {"common", "uncommon", "rare"};
const int listcap[3] = {15, 9, 5};

// Keyed by row number. As these are maps, adding a row leaves the others in place, which the
// pointers held by readgarrisons depend on.
std::map<int, gtemplate> gtemplates;
std::map<int, gchooser> gchoosers;
// Where the first garrison row was seen; an empty name means none so far.
std::string gfirstfile;
int gfirstline = 0;

namespace {

// After the keyword and the kind of its text come the count rule, whether a commander must come
// before the step, and whether a range of unit types is allowed. Count rule 0 refuses a count, 1
// demands one that parsecount accepts, and 2 leaves it optional and to the lint pass, as for an
// item's chance. The null keyword ends the search.
const stepdef stepdefs[] = {
    {"gang", sc_unitcom, 1, false, true},  {"com", sc_mon, 0, false, false},
    {"eq", sc_number, 0, true, false},     {"guards", sc_unit, 1, true, false},
    {"squad", sc_unit, 1, true, false},    {"units", sc_unit, 1, true, true},
    {"item", sc_text, 2, true, false},     {"name", sc_text, 0, true, false},
    {"path", sc_path, 0, true, false},     {"order", sc_number, 0, true, false},
    {"site", sc_text, 0, false, false},    {"knownsite", sc_text, 0, false, false},
    {"roll", sc_number, 0, false, false},  {nullptr, sc_text, 0, false, false}};

// ---- counts -------------------------------------------------------------------------
// A linear form (a s + b) / c of the strength s: a number, "Ms", or "(...)"
// around a sum of those, optionally divided: "(s/2)", "((s+1)/2)".
struct parser {
  // The text without blanks; p is the next character to read, and the methods below move it
  // forward over what they accept.
  std::string s;
  size_t p = 0;
  bool num(long long& v) {
    size_t q = p;
    while (q < s.size() && std::isdigit((unsigned char)s[q])) ++q;
    // With no digit at p, neither p nor v changes; term relies on this for a bare "s".
    if (q == p) return false;
    v = std::stoll(s.substr(p, q - p));
    p = q;
    return true;
  }
  bool eat(char c) {
    if (p < s.size() && s[p] == c) return ++p, true;
    return false;
  }
  // int, "s" or "Ms"
  bool term(long long& a, long long& b) {
    // v starts at 1 so that "s" alone means 1s. In a s + b, "3s" gives a = 3, b = 0 and "3" gives
    // a = 0, b = 3.
    long long v = 1;
    bool n = num(v);
    if (eat('s')) return a = v, b = 0, true;
    if (n) return a = 0, b = v, true;
    return false;
  }
  bool sum(long long& a, long long& b) {
    if (!term(a, b)) return false;
    // Adds up like terms as it goes: "s+2s-1" ends with a = 3 and b = -1. A sign with no term
    // after it fails.
    for (;;) {
      int sign = eat('+') ? 1 : eat('-') ? -1 : 0;
      if (!sign) return true;
      long long ta, tb;
      if (!term(ta, tb)) return false;
      a += sign * ta;
      b += sign * tb;
    }
  }
  // Outside brackets just one term is taken, with the divisor c = 1. Inside, the sum may have
  // brackets of its own: "(s/2)" gives 1, 0, 2 and "((s+1)/2)" gives 1, 1, 2. A divisor of 0 is
  // refused.
  bool atom(long long& a, long long& b, long long& c) {
    c = 1;
    if (!eat('(')) return term(a, b);
    if (eat('(')) {
      if (!sum(a, b) || !eat(')')) return false;
    } else if (!sum(a, b)) {
      return false;
    }
    if (eat('/') && (!num(c) || c == 0)) return false;
    return eat(')');
  }
};

// COUNT: [K] "d" N, or K alone, then "+ A" or "- A"; K and N are linear forms.
bool parsecount(const std::string& text, gcount& n) {
  parser ps;
  for (char ch : text)
    if (ch != ' ' && ch != '\t') ps.s += ch;
  n = gcount();
  if (ps.s.empty()) return false;
  // A count that starts with 'd' has K = 1, so "d6" reads as "1d6". The 'd' itself is left for the
  // test below.
  if (ps.s[0] == 'd') {
    n.kb = 1;
  } else if (!ps.atom(n.ka, n.kb, n.kc)) {
    return false;
  }
  if (ps.eat('d') && !ps.atom(n.na, n.nb, n.nc)) return false;
  // A sign is still unread at this point because atom takes sums in brackets only: "2d6+1" gives K
  // = 2, N = 6, add = 1, and "s+3" gives K = s, add = 3.
  int sign = ps.eat('+') ? 1 : ps.eat('-') ? -1 : 0;
  if (sign) {
    if (!ps.num(n.add)) return false;
    n.add *= sign;
  }
  // Text left over makes the count bad, as in "2d6x".
  return ps.p == ps.s.size();
}

// ---- reading ------------------------------------------------------------------------
// The family of a row keyword, or nullptr.
const family* findfamily(const std::string& key) {
  for (const family& f : families)
    if (key == f.key) return &f;
  return nullptr;
}

// The words that may open a row at column 0; the family keywords come from the table above, so a
// new family is known here too.
bool isrowword(const std::string& w) { return w == "template" || w == "chooser" || findfamily(w); }

// A roll column: "N" or "LO-HI".
bool parseroll(const std::string& w, int& lo, int& hi) {
  size_t dash = w.find('-');
  long long a, b;
  if (dash == std::string::npos) {
    if (!parseint(w, a)) return false;
    b = a;
  } else if (!parseint(w.substr(0, dash), a) || !parseint(w.substr(dash + 1), b)) {
    return false;
  }
  // "3" gives 3..3 and "2-5" gives 2..5. Both are stored even when the roll is then refused, so
  // the caller must look at the result. Negative values are refused because lint takes lo >= 0 as
  // the sign that a step runs on a roll.
  lo = int(a);
  hi = int(b);
  return a >= 0 && b >= a;
}

// The template number of a row header "KEY N ..."; 0 after an error.
int templatenr(const std::string& nr, const std::string& where) {
  // 0 can stand for failure because templates are numbered from 1. The number is also refused when
  // it is taken, so the caller may fill the entry without overwriting another row.
  long long t;
  if (!parseint(nr, t) || t < 1 || t > ntemplates) {
    err(where, "garrison template '" + nr + "' outside 1.." + std::to_string(ntemplates));
    return 0;
  }
  if (gtemplates.count(int(t))) {
    const gtemplate& o = gtemplates[int(t)];
    err(where, "garrison template " + nr + " already defined at " + at(o.file, o.line));
    return 0;
  }
  return int(t);
}

// One step line of a template: [ROLL] STEP WHAT [| COUNT]; references are
// resolved by the lint pass, once every table is read.
void readstep(gtemplate& t, const std::string& s, const std::string& where, int ln) {
  gstep st;
  st.line = ln;
  std::vector<std::string> w = words(s);
  size_t k = 0;
  // A line that starts with a digit has a roll column, and the step keyword is then the second
  // word.
  if (std::isdigit((unsigned char)w[0][0])) {
    if (!parseroll(w[0], st.lo, st.hi)) {
      err(where, "bad roll '" + w[0] + "' (N or LO-HI)");
      return;
    }
    k = 1;
  }
  if (k >= w.size()) {
    err(where, "step missing");
    return;
  }
  for (const stepdef* d = stepdefs; d->key && !st.def; ++d)
    if (w[k] == d->key) st.def = d;
  if (!st.def) {
    err(where, "unknown garrison step '" + w[k] + "'");
    return;
  }
  // Looks for the keyword behind the roll column and keeps the rest of the line as written, blanks
  // inside names included. In "0-2 item Ring | 25%" the part after "item" is split at the bar into
  // the thing placed and its count.
  size_t p = s.find(w[k], k ? s.find(w[0]) + w[0].size() : 0) + w[k].size();
  std::vector<std::string> cols = split(s.substr(p), '|');
  if (cols.size() > 2) {
    err(where, "more than two columns after the step");
    return;
  }
  st.what = cols[0];
  st.count = cols.size() > 1 ? cols[1] : "";
  if (st.what.empty()) {
    err(where, std::string("'") + st.def->key + "' needs what it places");
    return;
  }
  // A wrong count is reported, but the step is still added, so the lint pass can check its other
  // parts. The errors above return and drop the step.
  if (st.def->count == 1 && st.count.empty()) err(where, std::string("'") + st.def->key + "' needs a count");
  if (st.def->count == 0 && !st.count.empty()) err(where, std::string("'") + st.def->key + "' takes no count");
  if (st.def->count == 1 && !st.count.empty() && !parsecount(st.count, st.n)) err(where, "bad count '" + st.count + "'");
  t.steps.push_back(st);
}

}  // namespace

// The first line that is neither blank nor a comment decides; a file without such a line is no
// garrison file.
bool isgarrisonfile(const std::vector<std::string>& text) {
  for (const std::string& l : text) {
    std::string s = trim(l);
    if (s.empty() || s[0] == '#') continue;
    return isrowword(words(s)[0]);
  }
  return false;
}

// Rows at column 0 (template, the family rows, chooser); indented lines are
// the steps of the template or the lists of the chooser above them.
void readgarrisons(const std::string& file, const std::vector<std::string>& text) {
  // The row that indented lines belong to: at most one of the two is set. After a family row both
  // are null, so an indented line under it is an error.
  gtemplate* cur = nullptr;
  gchooser* curch = nullptr;
  bool skip = false;  // the lines under a row that was refused
  for (size_t i = 0; i < text.size(); ++i) {
    int ln = int(i) + 1;
    const std::string& raw = text[i];
    std::string s = trim(raw);
    if (s.empty() || s[0] == '#') continue;
    std::string where = at(file, ln);
    // Tests the raw line, since trimming has taken the indent off s.
    if (raw[0] == ' ' || raw[0] == '\t') {
      // The refused row has had its message; its lines would add errors that follow from that one.
      if (skip) continue;
      if (cur) {
        readstep(*cur, s, where, ln);
      } else if (curch) {
        std::vector<std::string> w = words(s);
        int k = 0;
        while (k < 3 && w[0] != listnames[k]) ++k;
        if (k == 3) {
          err(where, "unknown chooser list '" + w[0] + "' (common, uncommon or rare)");
          continue;
        }
        // The line number doubles as the mark that the list was given, which works because lines
        // count from 1.
        if (curch->listline[k]) {
          err(where, "chooser list '" + w[0] + "' given twice");
          continue;
        }
        curch->listline[k] = ln;
        // "common 3/12, 7/14" gives the pairs 3, 12 and 7, 14. A bad entry is reported and left
        // out while the others are kept.
        for (const std::string& e : split(trim(s.substr(w[0].size())), ',')) {
          size_t sl = e.find('/');
          long long a, b;
          if (sl == std::string::npos || !parseint(trim(e.substr(0, sl)), a) || !parseint(trim(e.substr(sl + 1)), b)) {
            err(where, "bad chooser entry '" + e + "' (TEMPLATE/POPTYPE)");
            continue;
          }
          curch->list[k].push_back({a, b});
        }
      } else {
        err(where, "line outside a garrison template or chooser");
      }
      continue;
    }
    cur = nullptr;
    curch = nullptr;
    // Assumes the row is refused; it is set back to false once the row's number is accepted, so
    // each early continue below leaves its lines skipped.
    skip = true;
    std::vector<std::string> head = words(split(s, '|')[0]);
    // Noted before the row is checked, so that a refused first row still gives the lint pass a
    // place to report missing rows at.
    if (gfirstfile.empty()) {
      gfirstfile = file;
      gfirstline = ln;
    }
    if (!isrowword(head[0])) {
      err(where, "unknown garrison row '" + head[0] + "'");
      continue;
    }
    if (head.size() < 2) {
      err(where, "row number missing");
      continue;
    }
    if (head[0] == "chooser") {
      long long n;
      std::vector<std::string> cols = split(s, '|');
      if (!parseint(head[1], n) || n < 0 || n >= nchoosers) {
        err(where, "chooser '" + head[1] + "' outside 0.." + std::to_string(nchoosers - 1));
        continue;
      }
      if (gchoosers.count(int(n))) {
        err(where, "chooser " + head[1] + " already defined at " + at(gchoosers[int(n)].file, gchoosers[int(n)].line));
        continue;
      }
      // Adds the chooser once its number is known to be free. If the rest of the row is malformed,
      // the entry stays and its lists are still read.
      gchooser& c = gchoosers[int(n)];
      c.file = file;
      c.line = ln;
      c.name = head.size() == 3 ? head[2] : "";
      if (head.size() != 3 || cols.size() != 3 || !parseint(cols[1], c.limit) || !parseint(cols[2], c.draw))
        err(where, "a chooser row is 'chooser N NAME | LIMIT | DRAW'");
      curch = &c;
      skip = false;
      continue;
    }
    int t = templatenr(head[1], where);
    if (!t) continue;
    skip = false;
    gtemplate& g = gtemplates[t];
    g.file = file;
    g.line = ln;
    // Null marks a template made of steps; the lint pass uses this to choose between columns and
    // steps.
    g.fam = findfamily(head[0]);
    if (!g.fam) {
      if (head.size() > 2 || s.find('|') != std::string::npos) err(where, "a template row is 'template N'");
      cur = &g;
      continue;
    }
    std::vector<std::string> cols = split(s, '|');
    // The first column is the header "KEY N" and is dropped, so "horse 18 | A | B | C | D" leaves
    // the four columns that family asks for.
    g.cols.assign(cols.begin() + 1, cols.end());
    if (head.size() != 2 || (int)g.cols.size() != g.fam->ncols)
      err(where, std::string("a ") + g.fam->key + " row is '" + g.fam->key + " N' and " + std::to_string(g.fam->ncols) +
                     " columns");
  }
}
