// The nation reader: names, flags, colours, descriptions, recruitment
// lists, start forces and start sites.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "art/trs.h"
#include "core/queries.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textread.h"
#include "core/textutil.h"
#include "mods/backup.h"
#include "mods/mods.h"
#include "mods/modread.h"

namespace {

// Reads nation entries and writes names, colours, recruitment lists and start forces into the game
// tables. modnations gives runreader the two word lists with selectnation, which turns a select
// into a nation number, and natcommand, which carries out one entry command. Commands that name a
// monster type are served by the monrefs table, the rest by a switch. Many settings end up as kind
// and value pairs in the nation's 15 attribute slots, through setnatattr and delnatattr;
// recruitment goes through addrec into a list split by markers.
enum natcode {
  n_end, n_name, n_flag, n_color, n_descr, n_summary, n_brief, n_clearrec, n_addrecunit, n_addreccom,
  n_idealcold, n_nothemes, n_defcom1, n_defcom2, n_defunit1, n_defunit2, n_defmult1, n_defmult2,
  n_startcom, n_startscout, n_startunittype, n_startunitnbrs, n_clearsites, n_startsite, n_clearheroes
};
const modword natselect[] = {{"selectnation", 1}};
const modword natentry[] = {
    {"end", n_end},           {"name", n_name},
    {"flag", n_flag},         {"color", n_color},
    {"descr", n_descr},       {"summary", n_summary},
    {"brief", n_brief},       {"clearrec", n_clearrec},
    {"addrecunit", n_addrecunit}, {"addreccom", n_addreccom},
    {"idealcold", n_idealcold},   {"nothemes", n_nothemes},
    {"defcom1", n_defcom1},   {"defcom2", n_defcom2},
    {"defunit1", n_defunit1}, {"defunit2", n_defunit2},
    {"defmult1", n_defmult1}, {"defmult2", n_defmult2},
    {"startcom", n_startcom}, {"startscout", n_startscout},
    {"startunittype", n_startunittype}, {"startunitnbrs", n_startunitnbrs},
    {"clearsites", n_clearsites}, {"startsite", n_startsite},
    {"clearheroes", n_clearheroes}};
constexpr int nnatentry = sizeof natentry / sizeof natentry[0];

// The nations a mod may select; the recruitment list's markers.
constexpr int lastmodnation = 16;
// A list holds the units, then -2, then the commanders, then -1, so each marker is both the end of
// its part and the place where addrec inserts.
constexpr int32_t recunitsend = -2, reclistend = -1;
// The nation attributes the commands set.
constexpr uint32_t at_idealcold = 73, at_startsite = 52, at_startunitnbrs = 92;
constexpr uint32_t at_defmult1 = 80, at_defmult2 = 82;
// The nation flag bits.
constexpr uint32_t nf_nothemes = 0x1, nf_clearheroes = 0x2;
// A number command that counts 20 as "unset" ignores exactly that value.
constexpr int32_t unsetmult = 20;
// Inclusive; #startsite refuses a site number above this or below 0.
constexpr int32_t maxsitenr = 9999;

// The commands that name a monster type: the attribute and the messages.
struct monref {
  // natcommand compares this with the keyword's code before it reaches its switch, so a code
  // listed here needs no case there.
  int code;
  uint32_t attr;
  const char* log;  // level 2 line, null none
  const char* bad;
};
// Another command of this sort needs only a row here and its word in natentry.
const monref monrefs[] = {
    {n_defcom1, 74, "Defcom1 %d\n", "Bad #defcom1 command"},
    {n_defcom2, 75, nullptr, "Bad #defcom2 command"},
    {n_defunit1, 76, nullptr, "Bad #defunit1 command"},
    {n_defunit2, 78, nullptr, "Bad #defunit2 command"},
    {n_startcom, 90, "startcom %d\n", "Bad #startcom command"},
    {n_startscout, 93, "startscout %d\n", "Bad #startscout command"},
    {n_startunittype, 91, "startunittype %d\n", "Bad #startunittype command"},
};

int monsterbyname(const char* name) { return name2mon(name); }
int lastmonster() { return modmonsterend() - 1; }

// The select code and the argument position go unused: there is one select word, and a nation is
// chosen by number, not by quoted name.
int selectnation(modtext& t, int32_t h, int, const char* args, int32_t*) {
  int32_t n = -1;
  // Called before any nation is changed, and also when the number turns out to be bad.
  prepnations();
  if (argints(args, &n, 1) != 1 || n < 0 || n > lastmodnation) {
    moderror(t, h, "Bad #selectnation command");
    return -1;
  }
  return n;
}

// A quoted text for a description of the nation under key format.
void descrcommand(modtext& t, int32_t h, const char* args, int32_t* next, int32_t max, const char* format,
                  const char* bad, int nat) {
  // Shared by the three description commands. max is the size argquoted works with, so it must not
  // exceed modargsize.
  static char text[modargsize];
  if (argquoted(t, h, args, text, max, next) < 1) return moderror(t, h, "%s", bad);
  char key[80];
  // The key is built from the name in force now, so a #name in the same entry belongs before the
  // descriptions; otherwise they are filed under the former name.
  snprintf(key, sizeof key, format, nation[nat].name);
  adddescr(key, text);
}

// The three colour components, each clamped to 0..1; NaN is out of range.
void colorcommand(modtext& t, int32_t h, const char* args, nation_t& n) {
  char line[restoflinesize];
  float c[3];
  restofline(args, line);
  // With fewer than three numbers nothing is written, so a colour is never half changed.
  if (sscanf(line, "%f %f %f", &c[0], &c[1], &c[2]) != 3) return modwarn(t, h, "#color needs three numbers: ignored");
  // Checked for all three before the first write. A NaN is neither below 0 nor above 1, so the
  // clamp below would let it through.
  for (float f : c)
    if (std::isnan(f)) return modwarn(t, h, "#color out of range: ignored");
  for (int i = 0; i < 3; i++) {
    // "1.5 0.5 -1" gives 1, 0.5 and 0, with a warning for the first and the last.
    const float v = c[i] < 0 ? 0.0f : c[i] > 1 ? 1.0f : c[i];
    if (v != c[i]) modwarn(t, h, "color %g clamped to %g", c[i], v);
    n.colour[i] = v;
  }
}

// A number for a start-force multiplier: below 0 (or at most 0) and the
// unset value ignored, clamped to hi.
int multcommand(modtext& t, int32_t h, const char* args, const char* what, int32_t lo, int32_t hi, int32_t* v) {
  if (!rangenum(t, h, args, what, nullptr, lo, INT32_MAX, v)) return 0;
  // Compared before the clamp, on the number as written: defmult1 19 and 21 are stored, 20 leaves
  // the old setting, 250 becomes 100.
  if (*v == unsetmult) {
    modwarn(t, h, "%s %d ignored", what, *v);
    return 0;
  }
  *v = clampwarn(t, h, what, *v, lo, hi);
  return 1;
}

void natcommand(modtext& t, int32_t h, int code, const char* args, int32_t* next, int nat) {
  nation_t& n = nation[nat];
  int32_t v;
  // The monster commands are tried first; a match always returns from here, so the switch sees
  // only the other codes.
  for (const monref& r : monrefs) {
    if (r.code != code) continue;
    const int m = selectrow(t, h, args, next, monsterbyname, "unit", lastmonster(), r.bad);
    if (m < 0) return;
    if (r.log) dbgprint2(r.log, m);
    // Replaces the earlier value of this kind, so the last such command in the entry counts.
    setnatattr(nat, r.attr, m, 1);
    return;
  }
  switch (code) {
    case n_name: {
      char name[sizeof n.name];
      if (argquoted(t, h, args, name, sizeof name, next) < 1) return moderror(t, h, "#name (nation), empty name");
      dbgprint2("  #name for nation %d\n", nat);
      mystrncpy(n.name, name, sizeof n.name);
      return;
    }
    case n_flag: {
      char file[modargsize];
      if (argquoted(t, h, args, file, sizeof file, next) < 1) return moderror(t, h, "#flag, no filename");
      dbgprint2("  #flag %s\n", file);
      // Flag sprites are numbered one above the nations: nation 0 has sprite 1.
      modsprite(t, h, spr_flag, nat + 1, 0, file);
      return;
    }
    case n_color: return colorcommand(t, h, args, n);
    case n_descr: return descrcommand(t, h, args, next, modargsize, ":%s", "bad #descr for nation", nat);
    case n_summary: return descrcommand(t, h, args, next, 500, ":summary %s", "bad #summary for nation", nat);
    case n_brief: return descrcommand(t, h, args, next, 500, ":brief %s", "bad #brief for nation", nat);
    case n_clearrec:
      preprec();
      // Two bare markers are the empty list. Both are needed, since addrec can insert only where
      // it finds one.
      reclist[nat][0] = recunitsend;
      reclist[nat][1] = reclistend;
      return;
    case n_addrecunit:
    case n_addreccom: {
      const int m = selectrow(t, h, args, next, monsterbyname, "unit", lastmonster(),
                              code == n_addrecunit ? "Bad #addrecunit command" : "Bad #addreccom command");
      // An unknown type ends the command before the list is prepared or touched.
      if (m < 0) return;
      preprec();
      // A unit goes in front of -2 and a commander in front of -1, each at the end of its own
      // part.
      if (!addrec(nat, code == n_addrecunit ? recunitsend : reclistend, m))
        modwarn(t, h, "recruitment list of nation %d: no room or no marker, ignored", nat);
      return;
    }
    case n_idealcold:
      // An ideal of 0 is stored like any other, because a slot counts as free by its kind and not
      // by its value.
      if (rangenum(t, h, args, "idealcold", nullptr, -3, 3, &v)) setnatattr(nat, at_idealcold, v, 1);
      return;
    case n_nothemes: n.flags |= nf_nothemes; return;
    case n_clearheroes: n.flags |= nf_clearheroes; return;
    case n_defmult1:
    case n_defmult2:
      if (multcommand(t, h, args, code == n_defmult1 ? "defmult1" : "defmult2", 0, 100, &v))
        setnatattr(nat, code == n_defmult1 ? at_defmult1 : at_defmult2, v, 1);
      return;
    case n_startunitnbrs:
      if (multcommand(t, h, args, "startunitnbrs", 1, 150, &v)) setnatattr(nat, at_startunitnbrs, v, 1);
      return;
    // Removes every start site, so the #startsite commands after it begin a fresh set.
    case n_clearsites: return delnatattr(nat, at_startsite);
    case n_startsite: {
      char name[500];
      if (argquoted(t, h, args, name, sizeof name, next) < 1) return moderror(t, h, "bad #startsite");
      const int32_t s = sitename2nr(name);
      dbgprint2("startsite %d\n", s);
      if (s < 0 || s > maxsitenr) return moderror(t, h, "Bad #startsite command");
      // Called without replace, so each site takes a slot of its own and a nation can have
      // several.
      if (!setnatattr(nat, at_startsite, s, 0)) modwarn(t, h, "no free attribute for startsite: ignored");
      return;
    }
    default: return;
  }
}

}  // namespace

// The first slot holding the kind (with replace) or the first empty slot
// takes the pair: 1, or 0 when none is free.
int setnatattr(int nat, uint32_t kind, int32_t value, int replace) {
  fatalif(nat < 0 || nat >= maxnations, "setnatattr: bad nation");
  nation_t& n = nation[nat];
  for (int i = 0; i < 15; i++) {
    // Kind 0 marks a free slot and so cannot itself be stored as an attribute.
    if ((replace && n.featk[i] == kind) || n.featk[i] == 0) {
      n.featk[i] = kind;
      n.featv[i] = value;
      return 1;
    }
  }
  return 0;
}

// Every attribute of the kind removed.
void delnatattr(int nat, uint32_t kind) {
  fatalif(nat < 0 || nat >= maxnations, "delnatattr: bad nation");
  // Runs through all slots, as a kind may occur more than once. Later pairs stay where they are,
  // and the gaps are filled by later setnatattr calls.
  for (int i = 0; i < 15; i++)
    if (nation[nat].featk[i] == kind) nation[nat].featk[i] = 0, nation[nat].featv[i] = 0;
}

// The type put where the marker was, the rest moved up (the last entry
// falls off, the list still ends with -1): 1, or 0 without the marker or
// room.
int addrec(int nat, int32_t marker, int32_t type) {
  fatalif(nat < 0 || nat >= maxnations, "addrec: bad nation");
  int32_t* l = reclist[nat];
  int i = 0;
  while (i < reclistlen && l[i] != marker) i++;
  // One test for two cases: i equals reclistlen when the marker is missing, and is one less when
  // it sits in the last cell and cannot move up.
  if (i >= reclistlen - 1) return 0;
  // The marker moves up too: 12, 15, -2, 40, -1 with type 18 at marker -2 becomes 12, 15, 18, -2,
  // 40, -1. memmove is needed because the ranges overlap.
  memmove(&l[i + 1], &l[i], sizeof l[0] * static_cast<size_t>(reclistlen - 1 - i));
  l[i] = type;
  // Written each time, because in a full list the shift pushes the old end marker out.
  l[reclistlen - 1] = reclistend;
  return 1;
}

void modnations(modtext& t) {
  runreader(t, {natselect, 1, natentry, nnatentry, selectnation, natcommand});
}
