// The found mods, the enabled list, the list in a game's settings, and
// applying the mods.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/textread.h"
#include "core/textutil.h"
#include "mods/backup.h"
#include "mods/mods.h"
#include "mods/modread.h"

// Finds the mod files, keeps the list of enabled ones and turns that list into changes of the
// game's tables. applymods compares the list with the one last applied and, when they differ,
// rescans the directory and calls executemods, which restores the tables, loads the enabled files
// and starts the readers only when loading recorded no error. checkmods drives the same loading
// and readers with byte marks on. hem, modcount and lasthem are highest indexes, so -1 means empty
// and loops include the last index.
modinfo_t modinfo[maxfoundmods];
int modcount = -1;
char lastmods[maxenabledmods][modnamelen];
// An empty enabled list also has hem -1, so it equals this value and applymods has nothing to do;
// after a refusal or a check that is right because the tables were just restored.
int lasthem = -1;
char moderrorline[800];

namespace {

const char nodescription[] = "This mod has no description";
// The codes must follow the order of headercode below, which scanheader compares them with.
// Matching is by prefix, so #icons is taken as icon too.
const modword headerwords[] = {{"modname", 0}, {"description", 1}, {"icon", 2}, {"version", 3}};
enum headercode { h_modname, h_description, h_icon, h_version };

// Marks the bytes from..to as read quoted text (check mode).
void markquoted(modtext& t, const char* from, const char* to) {
  if (!t.marks) return;
  for (const char* p = from; p < to && p < t.text + t.len; p++) (*t.marks)[static_cast<size_t>(p - t.text)] |= mark_quoted;
}

// The description's quoted text, which may span lines: its quotes are
// looked for to the end of the file, and once none is left no more.
void readdescription(modtext& t, int32_t h, const char* args, modinfo_t* mi, int32_t* noquote, int32_t* next) {
  // A failed search for a quote pair leaves its position in noquote, so later #description
  // commands return here instead of each scanning to the end of the file again.
  if (h >= *noquote) return;
  const char* end = t.text + t.len;
  const char* open = static_cast<const char*>(memchr(args, '"', static_cast<size_t>(end - args)));
  const char* close = open ? static_cast<const char*>(memchr(open + 1, '"', static_cast<size_t>(end - open - 1))) : nullptr;
  if (!close) *noquote = open ? static_cast<int32_t>(open - t.text) : h;
  if (!open) return;
  trimquoted(open, mi->description, sizeof mi->description);
  if (!close) modwarn(t, h, "unclosed text");
  const char* stop = close ? close + 1 : end;
  markquoted(t, open + 1, stop);
  *next = static_cast<int32_t>(stop - t.text);
  if (!mi->description[0]) mystrncpy(mi->description, nodescription, sizeof mi->description);
}

// The header commands wherever they stand: the entry's fields.
void scanheader(modtext& t, modinfo_t* mi) {
  int32_t noquote = INT32_MAX;  // no quote pair opens from here on
  for (int32_t h = nexthash(t, 0); h >= 0;) {
    const char* at = t.text + h + 1;
    int32_t chars = 0, next = h + 1;
    const int code = matchword(at, t.len - h - 1, headerwords, 4, &chars);
    if (code >= 0) {
      markknown(t, h);
      const char* args = at + chars;
      next = h + 1 + chars;
      if (code == h_modname) {
        argquoted(t, h, args, mi->modname, sizeof mi->modname, &next);
      } else if (code == h_icon) {
        argquoted(t, h, args, mi->icon, sizeof mi->icon, &next);
      } else if (code == h_description) {
        readdescription(t, h, args, mi, &noquote, &next);
      } else {
        char line[restoflinesize];
        int major = 0, minor = 0;
        restofline(args, line);
        // One number is enough: 2 gives major 2 and minor 0, while 1.05 gives 1 and 5. A rest
        // without a number leaves the version as it was.
        if (sscanf(line, "%d.%d", &major, &minor) >= 1) {
          mi->major = static_cast<uint16_t>(major);
          mi->minor = static_cast<uint16_t>(minor);
        }
      }
    }
    h = nexthash(t, next);
  }
}

// The header of a loaded text into a fresh entry.
void fillheader(modtext& t, const char* file, modinfo_t* mi) {
  *mi = modinfo_t{};
  mystrncpy(mi->file, file, sizeof mi->file);
  mystrncpy(mi->description, nodescription, sizeof mi->description);
  scanheader(t, mi);
}

// The readers in the order of an application, with their log lines.
struct readerrow {
  void (*read)(modtext&);
  const char* log;
};
// runall finishes one row over all texts before the next, so every mod's weapons are read before
// the first armor. Each log text needs one %s, filled with the file name.
const readerrow readers[] = {
    {modweapons, " Loading weapons %s\n"},    {modarmors, " Loading armors %s\n"},
    {modunits, " Loading units: %s\n"},       {modspells, " Loading spells: %s\n"},
    {moditems, " Loading magic items: %s\n"}, {modnames, " Loading names %s\n"},
    {modnations, " Loading nations %s\n"},    {modgeneral, " Loading general %s\n"},
};

// The highest monster sprite before the end record.
int32_t highestsprite() {
  int32_t best = 0;
  for (int m = 0; m < maxmonsters && monster[m].spr1 != monsterendspr; m++) best = std::max<int32_t>(best, monster[m].spr1);
  return best;
}

// Loads every enabled mod and checks its name and header; the texts that
// loaded go on. infos gets each loaded file's header.
void loadall(std::vector<modtext>* texts, std::vector<modinfo_t>* infos, std::vector<std::vector<uint8_t>>* marks) {
  // One slot per list position, kept even for a file that fails to load, so index i means the same
  // mod in all three vectors. They must not be resized afterwards, since t.marks points into
  // marks.
  texts->assign(static_cast<size_t>(hem + 1), modtext{});
  infos->assign(static_cast<size_t>(hem + 1), modinfo_t{});
  if (marks) marks->assign(static_cast<size_t>(hem + 1), {});
  for (int i = 0; i <= hem; i++) {
    modtext& t = (*texts)[static_cast<size_t>(i)];
    t.name = enabledmods[i];
    t.file = i;
    char why[maxpath + 100];
    if (!validgamename(enabledmods[i])) {
      moderror(t, -1, "not a mod file name");
      continue;
    }
    if (!loadmodtext(enabledmods[i], i, &t, why, sizeof why)) {
      moderror(t, -1, "%s", why);
      continue;
    }
    // This has to follow the load: loadmodtext resets the whole modtext, and the length is known
    // only now.
    if (marks) {
      (*marks)[static_cast<size_t>(i)].assign(static_cast<size_t>(t.len), 0);
      t.marks = &(*marks)[static_cast<size_t>(i)];
    }
    fillheader(t, enabledmods[i], &(*infos)[static_cast<size_t>(i)]);
    if (!(*infos)[static_cast<size_t>(i)].modname[0]) moderror(t, -1, "Mod has no #modname");
  }
}

// Runs every reader over every text that loaded, reader after reader.
void runall(std::vector<modtext>& texts) {
  modhighspr = highestsprite();
  for (const readerrow& r : readers)
    for (modtext& t : texts) {
      if (!t.owned) continue;
      dbgprint(r.log, t.name);
      r.read(t);
    }
}

// The problems in list order, by line, each once.
void sortproblems() {
  // Problems arrive reader by reader; sorting brings them into file order, and equal keys keep the
  // order of recording. It must come before std::unique, which compares neighbours only.
  std::stable_sort(modproblems.begin(), modproblems.end(), [](const modproblem& a, const modproblem& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  auto same = [](const modproblem& a, const modproblem& b) {
    return a.file == b.file && a.line == b.line && a.error == b.error && a.text == b.text;
  };
  modproblems.erase(std::unique(modproblems.begin(), modproblems.end(), same), modproblems.end());
}

// "FILE:LINE: error: TEXT".
std::string problemline(const modproblem& p) {
  const char* file = p.file >= 0 && p.file <= hem ? enabledmods[p.file] : "?";
  char line[900];
  snprintf(line, sizeof line, "%s:%d: %s: %s", file, p.line, p.error ? "error" : "warning", p.text.c_str());
  return line;
}

// The '#' words no reader took (check mode).
void warnunknown(modtext& t) {
  for (int32_t h = nexthash(t, 0); h >= 0; h = nexthash(t, h + 1)) {
    const uint8_t m = (*t.marks)[static_cast<size_t>(h)];
    const char c = t.text[h + 1];
    if ((m & (mark_known | mark_quoted)) || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) continue;
    int n = 0;
    while (n < 40 && ((t.text[h + 1 + n] >= 'a' && t.text[h + 1 + n] <= 'z') ||
                      (t.text[h + 1 + n] >= 'A' && t.text[h + 1 + n] <= 'Z') ||
                      (t.text[h + 1 + n] >= '0' && t.text[h + 1 + n] <= '9')))
      n++;
    modwarn(t, h, "unknown command #%.*s: ignored", n, t.text + h + 1);
  }
}

void freeall(std::vector<modtext>& texts) {
  for (modtext& t : texts) freemodtext(&t);
}

}  // namespace

int ismodfile(const char* name) {
  const size_t n = strlen(name);
  return n >= 4 && mystricmp(name + n - 3, ".vm") == 0;
}

// Entry i is overwritten as soon as the file loads, even when a missing #modname then returns 0,
// so the caller must count the entry only on 1.
int readmodheader(int i, const char* file) {
  fatalif(i < 0 || i >= maxfoundmods, "readmodheader: bad index");
  modtext t;
  char why[maxpath + 100];
  if (!loadmodtext(file, 0, &t, why, sizeof why)) {
    dbgprint("*** Warning: mod %s left out: %s\n", file, why);
    return 0;
  }
  fillheader(t, file, &modinfo[i]);
  freemodtext(&t);
  if (!modinfo[i].modname[0]) {
    dbgprint("*** Warning: mod %s left out: Mod has no #modname\n", file);
    return 0;
  }
  return 1;
}

void findmods() {
  modcount = -1;
  const int32_t d = myopendir(modpath);
  if (!d) return;
  std::vector<std::string> names;
  while (const char* n = myreaddir(d))
    if (ismodfile(n) && strlen(n) < static_cast<size_t>(modnamelen)) names.push_back(n);
  myclosedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    if (modcount >= maxfoundmods - 1) break;
    // A file left out does not raise modcount, so the next one reuses its slot and the array has
    // no gaps.
    if (readmodheader(modcount + 1, n.c_str())) modcount++;
  }
}

int findmodinfo(const char* file) {
  for (int i = 0; i <= modcount; i++)
    if (strcmp(modinfo[i].file, file) == 0) return i;
  return -1;
}

std::string modversiontext(int i) {
  fatalif(i < 0 || i > modcount, "modversiontext: bad index");
  const modinfo_t& m = modinfo[i];
  char text[120];
  // A one-digit minor gets a leading zero: 1 and 5 print as 1.05, 1 and 12 as 1.12, 1 and 0 as
  // 1.0.
  snprintf(text, sizeof text, m.minor >= 1 && m.minor <= 9 ? "%s, version %d.0%d" : "%s, version %d.%d", m.modname,
           m.major, m.minor);
  return text;
}

int findenabledmod(const char* file) {
  for (int i = 0; i <= hem; i++)
    if (strcmp(enabledmods[i], file) == 0) return i;
  return -1;
}

void disablemod(const char* file) {
  const int i = findenabledmod(file);
  if (i < 0) return;
  // With three mods and the first removed, entries 1 and 2 move to 0 and 1, slot 2 is cleared and
  // hem drops from 2 to 1.
  for (int j = i; j < hem; j++) memcpy(enabledmods[j], enabledmods[j + 1], sizeof enabledmods[j]);
  enabledmods[hem][0] = 0;
  hem--;
}

void EM2GI() {
  findmods();
  dbgprint("EM2GI hem %d\n", hem);
  gameinfo.modcount = static_cast<int16_t>(hem);
  for (int i = 0; i <= hem; i++) {
    mystrncpy(gameinfo.modnames[i], enabledmods[i], modfilelen);
    const int f = findmodinfo(enabledmods[i]);
    // A mod not found keeps its place with version 0.0. The cast stores a major of 40000 as
    // -25536, and EnableGameInfoMods casts back before comparing.
    gameinfo.modmajor[i] = f >= 0 ? static_cast<int16_t>(modinfo[f].major) : 0;
    gameinfo.modminor[i] = f >= 0 ? static_cast<int16_t>(modinfo[f].minor) : 0;
    dbgprint("EM2GI %d %s\n", i, enabledmods[i]);
  }
}

void EnableGameInfoMods() {
  dbgprint("EnableGameInfoMods %d\n", gameinfo.modcount);
  // This must stand before the loops, which index modnames up to modcount; -1 passes and empties
  // the enabled list.
  fatalif(gameinfo.modcount >= maxgamemods, "EGIM: bad hghmod");
  hem = -1;
  for (int i = 0; i <= gameinfo.modcount; i++)
    if (gameinfo.modnames[i][0]) enablemod(gameinfo.modnames[i]);
  if (gameinfo.modcount < 0) return;
  findmods();
  for (int i = 0; i <= gameinfo.modcount; i++) {
    const int f = findmodinfo(gameinfo.modnames[i]);
    if (f < 0) continue;
    if (modinfo[f].major != static_cast<uint16_t>(gameinfo.modmajor[i]) ||
        modinfo[f].minor != static_cast<uint16_t>(gameinfo.modminor[i]))
      dbgprint("*** Warning: mod %s is version %d.%d, the game's is %d.%d\n", gameinfo.modnames[i], modinfo[f].major,
               modinfo[f].minor, gameinfo.modmajor[i], gameinfo.modminor[i]);
  }
}

int executemods() {
  dbgprint("Executing all mods (hem %d)\n", hem);
  dbgprint(" Restoring old values\n");
  // Readers change the tables in place, so without this the mods would be applied on top of the
  // previous application's values.
  restoremods();
  clearmodproblems();
  moderrorline[0] = 0;
  std::vector<modtext> texts;
  std::vector<modinfo_t> infos;
  loadall(&texts, &infos, nullptr);
  if (!moderrors()) runall(texts);
  // The texts can go before the problems are printed, because each modproblem has its own string
  // and problemline takes the name from enabledmods.
  freeall(texts);
  if (!moderrors()) return 1;
  sortproblems();
  for (const modproblem& p : modproblems)
    if (p.error) {
      mystrncpy(moderrorline, problemline(p).c_str(), sizeof moderrorline);
      break;
    }
  return 0;
}

int applymods() {
  int same = hem == lasthem;
  // Names are compared position by position, so the same mods in another order are applied again;
  // a file's content plays no part in the test.
  for (int i = 0; same && i <= hem; i++) same = strcmp(enabledmods[i], lastmods[i]) == 0;
  if (same) return 1;
  findmods();
  const int ok = executemods();
  if (!ok) {
    dbgprint("%s\n", moderrorline);
    // Readers may have changed tables before an error turned up. Restoring them and forgetting the
    // applied list makes the next call try a non-empty list again.
    restoremods();
    lasthem = -1;
    return 0;
  }
  memcpy(lastmods, enabledmods, sizeof lastmods);
  lasthem = hem;
  return 1;
}

int checkmods(const std::vector<std::string>& files, int changes, std::vector<std::string>* out) {
  char savedmods[maxenabledmods][modnamelen];
  // loadall and problemline work on enabledmods and hem, so the check fills those with its own
  // files and keeps the real list here.
  memcpy(savedmods, enabledmods, sizeof savedmods);
  const int savedhem = hem;
  hem = -1;
  int refused = 0;
  for (const std::string& f : files) {
    if (f.size() >= static_cast<size_t>(modnamelen) || hem + 1 >= maxenabledmods) {
      out->push_back(f + ":0: error: not a mod file name");
      refused++;
      continue;
    }
    hem++;
    mystrncpy(enabledmods[hem], f.c_str(), modnamelen);
  }
  modcheckmode = 1;
  restoremods();
  clearmodproblems();
  std::vector<modtext> texts;
  std::vector<modinfo_t> infos;
  std::vector<std::vector<uint8_t>> marks;
  loadall(&texts, &infos, &marks);
  for (int i = 0; i <= hem; i++) {
    if (!texts[static_cast<size_t>(i)].owned) continue;
    // modversiontext reads modinfo, so each header is lent to entry 0. This overwrites the found
    // list, and modcount is set to -1 below; findmods must run before the list is used again.
    modinfo[0] = infos[static_cast<size_t>(i)];
    modcount = 0;
    out->push_back(modversiontext(0));
  }
  modcount = -1;
  runall(texts);
  // Only after all readers have run is a '#' without the known mark one that none of them took.
  for (modtext& t : texts)
    if (t.owned) warnunknown(t);
  sortproblems();
  int errors = refused, warnings = 0;
  for (const modproblem& p : modproblems) {
    out->push_back(problemline(p));
    (p.error ? errors : warnings)++;
  }
  char last[80];
  snprintf(last, sizeof last, "errors %d warnings %d", errors, warnings);
  out->push_back(last);
  // The changed values exist only until restoremods, so they are listed before it; any error
  // leaves them out.
  if (changes && errors == 0) modchanges(out);
  freeall(texts);
  restoremods();
  modcheckmode = 0;
  clearmodproblems();
  memcpy(enabledmods, savedmods, sizeof savedmods);
  hem = savedhem;
  lasthem = -1;
  return errors;
}
