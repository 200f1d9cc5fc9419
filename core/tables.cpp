// Queries on the compiled-in game tables.
#include "core/tables.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "core/runtime.h"

// 1 when a and b are equal with A-Z folded, else 0.
static int sameword(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return 0;
    if (!x) return 1;
  }
}

int nbrofmonsters() {
  int n = 0;
  while (n < maxmonsters && monster[n].spr1 != monsterendspr) ++n;
  return n;
}

int name2mon(const char* name) {
  for (int i = 0; i < maxmonsters && monster[i].spr1 != monsterendspr; ++i)
    if (sameword(monster[i].name, name)) return i;
  return -1;
}

int name2weapon(const char* name) {
  int found = -1;
  for (int i = 0; i < maxweapons && weapon[i].dmg != weaponenddmg; ++i)
    if (sameword(weapon[i].name, name)) {
      if (weapon[i].flags & wf_str) return i;
      if (found < 0) found = i;
    }
  return found;
}

int name2armor(const char* name) {
  for (int i = 0; i < maxarmors && armor[i].prot != armorendprot; ++i)
    if (sameword(armor[i].name, name)) return i;
  return -1;
}

int name2item(const char* name) {
  for (int i = 1; i < maxitems && item[i].constlevel < itemendlevel; ++i)
    if (item[i].name && sameword(item[i].name, name)) return i;
  return 0;
}

int name2spell(const char* name) {
  for (int i = 0; i < maxspells; ++i) {
    if (!spell[i].name) break;
    if (std::string_view(spell[i].name) == "end") {
      dbgprint("name2spell %s\n", name);
      fatal("name2spell: no such spell!!");
      return 0;
    }
    if (sameword(spell[i].name, name)) return i;
  }
  fatal("name2spell");
  return 0;
}

int name2specvyr(const char* name) {
  for (int i = 0; i < maxspecvyr && specvyr[i].name && specvyr[i].points != -1; ++i)
    if (sameword(specvyr[i].name, name)) return i;
  dbgprint("***** Warning: no specvyr %s *****\n", name);
  return 0;
}

int descrline(const char* const* lines, int cap, const char* key) {
  if (cap < 1 || !lines[0] || std::string_view(lines[0]) == ":end") return 0;
  for (int i = 0; i < cap && lines[i]; ++i) {
    if (lines[i][0] != ':') continue;
    if (std::string_view(lines[i]) == ":end") return 0;
    if (!sameword(lines[i] + 1, key)) continue;
    int t = i + 1;
    while (t < cap && lines[t] && lines[t][0] == ':' && std::string_view(lines[t]) != ":end") ++t;
    return t < cap && lines[t] && lines[t][0] != ':' ? t : 0;
  }
  return 0;
}

int getdescr(const char* format, ...) {
  char key[500];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(key, sizeof key, format, ap);
  va_end(ap);
  return descrline(descr, maxdescr, key);
}

int getspldscr(const char* format, ...) {
  char key[500];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(key, sizeof key, format, ap);
  va_end(ap);
  return descrline(spelldescr, maxspelldescr, key);
}
