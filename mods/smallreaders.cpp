// The readers of spells, magic items, random names and the general
// constants.
#include <cstring>

#include "core/general.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "mods/backup.h"
#include "mods/modread.h"

namespace {

// ---- spells -------------------------------------------------------------------
enum spellcode { sp_end, sp_school, sp_researchlevel, sp_pathlevel, sp_path, sp_fatiguecost, sp_precision };
// The only select word, so selectspell leaves its code parameter unnamed and does not look at it.
const modword spellselect[] = {{"selectspell", 1}};
// "pathlevel" before "path", which would catch it.
const modword spellentry[] = {{"end", sp_end},
                              {"school", sp_school},
                              {"researchlevel", sp_researchlevel},
                              {"pathlevel", sp_pathlevel},
                              {"path", sp_path},
                              {"fatiguecost", sp_fatiguecost},
                              {"precision", sp_precision}};
// Also sizes the name buffer in selectitem.
constexpr int spellnamelen = 100;

// The spell of a name (A-Z folded) before the "end" row, -1 none.
int findspell(const char* name) {
  // Stops at the table's end, at a null name or at the "end" row, whichever comes first. If two
  // spells share a name, the lower row wins.
  for (int i = 0; i < maxspells && spell[i].name && strcmp(spell[i].name, "end") != 0; i++)
    if (mystricmp(spell[i].name, name) == 0) return i;
  return -1;
}

// Turns the quoted name into a row of the spell table, which spellcommand then receives as cur. An
// unknown name is an error and row 0 only a warning, but both give -1.
int selectspell(modtext& t, int32_t h, int, const char* args, int32_t* next) {
  char name[spellnamelen];
  argquoted(t, h, args, name, sizeof name, next);
  prepspells();
  const int s = findspell(name);
  if (s < 0) {
    dbgprint("name2spell %s\n", name);
    moderror(t, h, "name2spell: no such spell!!");
    return -1;
  }
  if (s == 0) modwarn(t, h, "spell 0 cannot be selected");
  return s == 0 ? -1 : s;
}

// Writes one field of the selected spell. A field changes only when its helper accepts the
// argument, and each range fits the narrow type it is cast to.
void spellcommand(modtext& t, int32_t h, int code, const char* args, int32_t*, int cur) {
  spell_t& s = spell[cur];
  int32_t v, two[2];
  switch (code) {
    case sp_school:
      if (rangenum(t, h, args, "school", nullptr, -2, 7, &v)) s.school = static_cast<int8_t>(v);
      return;
    case sp_researchlevel:
      if (rangenum(t, h, args, "researchlevel", nullptr, 0, 17, &v)) s.researchlevel = static_cast<int8_t>(v);
      return;
    case sp_path:
      if (!twonums(t, h, args, "path", nullptr, two)) return;
      // The first number picks one of two path slots and the second is the path, so the first test
      // also guards the array index. "1 -1" stores -1 in slot 1; "2 3" is warned about and changes
      // nothing.
      if (two[0] < 0 || two[0] > 1 || two[1] < -1 || two[1] > 9) return modwarn(t, h, "path %d %d ignored", two[0], two[1]);
      s.path[two[0]] = static_cast<int8_t>(two[1]);
      return;
    case sp_pathlevel:
      if (!twonums(t, h, args, "pathlevel", nullptr, two)) return;
      // Uses the same two slots as path, but a level of -1 is refused here.
      if (two[0] < 0 || two[0] > 1 || two[1] < 0 || two[1] > 9)
        return modwarn(t, h, "pathlevel %d %d ignored", two[0], two[1]);
      s.pathlevel[two[0]] = static_cast<int8_t>(two[1]);
      return;
    case sp_fatiguecost:
      // 32000 stays below the int16_t limit of 32767.
      if (clampnum(t, h, args, "fatiguecost", nullptr, 0, 32000, &v)) s.fatiguecost = static_cast<int16_t>(v);
      return;
    case sp_precision:
      if (clampnum(t, h, args, "precision", nullptr, -20, 100, &v)) s.precision = static_cast<int16_t>(v);
      return;
    default: return;
  }
}

// ---- magic items -----------------------------------------------------------------
enum itemcode { it_end, it_constlevel, it_mainpath, it_mainlevel, it_secondarypath, it_secondarylevel };
const modword itemselect[] = {{"selectitem", 1}};
const modword itementry[] = {{"end", it_end},
                             {"constlevel", it_constlevel},
                             {"mainpath", it_mainpath},
                             {"mainlevel", it_mainlevel},
                             {"secondarypath", it_secondarypath},
                             {"secondarylevel", it_secondarylevel}};
// Construction levels 10..12 make an item that cannot be forged.
constexpr int unforgeable = 6, firstunforgeable = 10;

// name2item answers 0 when there is no such item, so 0 is turned into the -1 that stands for no
// row. Item 0 can therefore never be selected.
int selectitem(modtext& t, int32_t h, int, const char* args, int32_t* next) {
  char name[spellnamelen];
  argquoted(t, h, args, name, sizeof name, next);
  prepitems();
  const int i = name2item(name);
  if (i == 0) modwarn(t, h, "no item %s: nothing selected", name);
  return i == 0 ? -1 : i;
}

void itemcommand(modtext& t, int32_t h, int code, const char* args, int32_t*, int cur) {
  item_t& it = item[cur];
  int32_t v;
  switch (code) {
    // Levels 0..9 are halved, rounding down: 5 gives 2 and 9 gives 4. 10, 11 and 12 all give 6, so
    // 5 is never stored.
    case it_constlevel:
      if (rangenum(t, h, args, "constlevel", nullptr, 0, 12, &v))
        it.constlevel = static_cast<int8_t>(v >= firstunforgeable ? unforgeable : v / 2);
      return;
    case it_mainpath:
      if (!rangenum(t, h, args, "mainpath", nullptr, 0, 7, &v)) return;
      it.mainpath = static_cast<int8_t>(v);
      // An item with a main path needs at least level 1. A higher level set earlier is kept, so
      // mainpath and mainlevel may come in either order.
      if (it.mainlevel < 1) it.mainlevel = 1;
      return;
    case it_mainlevel:
      if (rangenum(t, h, args, "mainlevel", nullptr, 1, 10, &v)) it.mainlevel = static_cast<int8_t>(v);
      return;
    case it_secondarypath:
      if (!rangenum(t, h, args, "secondarypath", nullptr, -1, 7, &v)) return;
      it.secpath = static_cast<int8_t>(v);
      // Path -1 means no second path, so its level is wiped, even one set just before. Other paths
      // raise a level below 1 to 1.
      if (v == -1) {
        it.seclevel = 0;
      } else if (it.seclevel < 1) {
        it.seclevel = 1;
      }
      return;
    case it_secondarylevel:
      if (rangenum(t, h, args, "secondarylevel", nullptr, 1, 10, &v)) it.seclevel = static_cast<int8_t>(v);
      return;
    default: return;
  }
}

// ---- random names ----------------------------------------------------------------
enum namecode { nm_end, nm_addname, nm_clear };
const modword nameselect[] = {{"selectnametype", 1}};
const modword nameentry[] = {{"end", nm_end}, {"addname", nm_addname}, {"clear", nm_clear}};
// Mods number the name lists from 100: "#selectnametype 103" means list 3.
constexpr int firstnametype = 100;

int selectnametype(modtext& t, int32_t h, int, const char* args, int32_t*) {
  int32_t n = -1;
  prepnames();
  // Accepts 100 up to 100 + maxnamelists - 1, so the index returned below stays inside the lists.
  if (argints(args, &n, 1) != 1 || n < firstnametype || n >= firstnametype + maxnamelists) {
    moderror(t, h, "Bad #selectnametype command");
    return -1;
  }
  return n - firstnametype;
}

void namecommand(modtext& t, int32_t h, int code, const char* args, int32_t* next, int cur) {
  // Handled before the quoted name is read, because this command has no argument.
  if (code == nm_clear) return clearnames(cur);
  char name[32];
  if (argquoted(t, h, args, name, sizeof name, next) < 1) return moderror(t, h, "#addname (name), empty name");
  dbgprint2("  #addname %d %s\n", cur, name);
  // Adds the base back, so the warning shows the number the mod wrote: list 3 is reported as 103.
  if (!addname(cur, name)) modwarn(t, h, "name list %d is full", cur + firstnametype);
}

// ---- general constants ---------------------------------------------------------------
struct generalrow {
  const char* word;
  int* value;
  int32_t lo, hi;
};
// No keyword here is the beginning of another, so the row order does not affect matching.
const generalrow generals[] = {
    {"poppergold", &poppergold, 1, 1000000},     {"resourcemult", &resourcemult, 1, 10000},
    {"supplymult", &supplymult, 1, 10000},       {"unresthalfinc", &unresthalfinc, 1, 10000},
    {"unresthalfres", &unresthalfres, 1, 10000}, {"eventisrare", &eventisrare, 0, 100},
    {"turmoilincome", &turmoilincome, 0, 100},   {"turmoilevents", &turmoilevents, 0, 25},
    {"deathincome", &deathincome, 0, 100},       {"deathsupply", &deathsupply, 0, 100},
    {"deathdeath", &deathdeath, -1000, 1000},    {"slothincome", &slothincome, 0, 100},
    {"slothresources", &slothresources, 0, 100}, {"coldincome", &coldincome, 0, 100},
    {"coldsupply", &coldsupply, 0, 100},         {"misfortune", &misfortune, 0, 100},
    {"luckevents", &luckevents, 0, 25},
};
constexpr int ngenerals = sizeof generals / sizeof generals[0];
// The keywords in the form matchword takes. Each code is the row's index in generals, which leads
// from a match back to its variable and limits.
modword generalwords[ngenerals];

}  // namespace

void modspells(modtext& t) {
  // The counts must follow the tables: spellentry has 7 rows, and a row beyond the count would not
  // be offered to the reader.
  runreader(t, {spellselect, 1, spellentry, 7, selectspell, spellcommand});
}

void moditems(modtext& t) {
  runreader(t, {itemselect, 1, itementry, 6, selectitem, itemcommand});
}

void modnames(modtext& t) {
  runreader(t, {nameselect, 1, nameentry, 3, selectnametype, namecommand});
}

// The general constants: each keyword sets one, no entry needed.
void modgeneral(modtext& t) {
  // Filled on the first call only; a static array starts zeroed, so a null first word means it is
  // still empty.
  if (!generalwords[0].word)
    for (int i = 0; i < ngenerals; i++) generalwords[i] = {generals[i].word, i};
  for (int32_t h = nexthash(t, 0); h >= 0;) {
    const char* at = t.text + h + 1;
    // Without a match the search moves on just past this hash, so commands meant for other readers
    // are skipped.
    int32_t chars = 0, next = h + 1;
    const int i = matchword(at, t.len - h - 1, generalwords, ngenerals, &chars);
    if (i >= 0) {
      // Done before the value is checked, so a known keyword with a bad argument is still marked.
      markknown(t, h);
      next = h + 1 + chars;
      int32_t v;
      // The global is written only when clampnum succeeds; otherwise it keeps its value.
      if (clampnum(t, h, at + chars, generals[i].word, nullptr, generals[i].lo, generals[i].hi, &v))
        *generals[i].value = v;
    }
    h = nexthash(t, next);
  }
}
