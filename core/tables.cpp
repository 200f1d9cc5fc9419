// Queries on the compiled-in game tables.
#include "core/tables.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "core/runtime.h"
#include "core/textutil.h"

// The first row i of from..cap-1, before the first one where atend(i)
// holds, whose name (nameof(i); a null one is passed over) is key with A-Z
// folded; -1 when none.
template <class End, class Name>
static int findname(const char* key, int from, int cap, End atend, Name nameof) {
  for (int i = from; i < cap && !atend(i); ++i) {
    const char* n = nameof(i);
    if (n && mystricmp(n, key) == 0) return i;
  }
  return -1;
}

// Monster rows before the end record.
int nbrofmonsters() {
  int n = 0;
  while (n < maxmonsters && monster[n].spr1 != monsterendspr) ++n;
  return n;
}

// The monster row of a name (A-Z folded), -1 when none.
int name2mon(const char* name) {
  return findname(name, 0, maxmonsters, [](int i) { return monster[i].spr1 == monsterendspr; },
                  [](int i) { return monster[i].name; });
}

// The first weapon of the name that uses strength, else the first of it.
int name2weapon(const char* name) {
  int found = -1;
  for (int i = 0; i < maxweapons && weapon[i].dmg != weaponenddmg; ++i)
    if (mystricmp(weapon[i].name, name) == 0) {
      if (weapon[i].flags & wf_str) return i;
      if (found < 0) found = i;
    }
  return found;
}

// The armour row of a name, -1 when none.
int name2armor(const char* name) {
  return findname(name, 0, maxarmors, [](int i) { return armor[i].prot == armorendprot; },
                  [](int i) { return armor[i].name; });
}

// The item row of a name, 0 when none.
int name2item(const char* name) {
  const int i = findname(name, 1, maxitems, [](int r) { return item[r].constlevel >= itemendlevel; },
                         [](int r) { return item[r].name; });
  return i < 0 ? 0 : i;
}

// The spell row of a name; fatal when none.
int name2spell(const char* name) {
  for (int i = 0; i < maxspells; ++i) {
    if (!spell[i].name) break;
    if (std::string_view(spell[i].name) == "end") {
      dbgprint("name2spell %s\n", name);
      fatal("name2spell: no such spell!!");
      return 0;
    }
    if (mystricmp(spell[i].name, name) == 0) return i;
  }
  fatal("name2spell");
  return 0;
}

// The theme row of a name, 0 with a warning when none.
int name2specvyr(const char* name) {
  const int i = findname(name, 0, maxspecvyr,
                         [](int r) { return !specvyr[r].name || specvyr[r].points == -1; },
                         [](int r) { return specvyr[r].name; });
  if (i >= 0) return i;
  dbgprint("***** Warning: no specvyr %s *****\n", name);
  return 0;
}

// The first text line after the header ":key" (and any headers right
// after it), 0 when the key is not found or has no text.
int descrline(const char* const* lines, int cap, const char* key) {
  if (cap < 1 || !lines[0] || std::string_view(lines[0]) == ":end") return 0;
  for (int i = 0; i < cap && lines[i]; ++i) {
    if (lines[i][0] != ':') continue;
    if (std::string_view(lines[i]) == ":end") return 0;
    if (mystricmp(lines[i] + 1, key) != 0) continue;
    int t = i + 1;
    while (t < cap && lines[t] && lines[t][0] == ':' && std::string_view(lines[t]) != ":end") ++t;
    return t < cap && lines[t] && lines[t][0] != ':' ? t : 0;
  }
  return 0;
}

// descrline with the key made from format and ap.
static int vdescrline(const char* const* lines, int cap, const char* format, va_list ap) {
  char key[500];
  std::vsnprintf(key, sizeof key, format, ap);
  return descrline(lines, cap, key);
}

// descrline of a formatted key in descr (getdescr) and spelldescr.
int getdescr(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  const int d = vdescrline(descr, maxdescr, format, ap);
  va_end(ap);
  return d;
}

int getspldscr(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  const int d = vdescrline(spelldescr, maxspelldescr, format, ap);
  va_end(ap);
  return d;
}
