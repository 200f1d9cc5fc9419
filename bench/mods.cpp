// Mod benchmark: a generated mod keeping every reader busy (weapons,
// armours, monster types with descriptions, spells, items, names, nations,
// general constants), applied at 1 MB and at 16 MB.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/config.h"
#include "core/tables.h"
#include "mods/mods.h"

// Builds mod text in memory from repeated sections, writes it to a scratch directory, enables it
// and times applymods alone. Both sizes go through the same steps, so the ratio of their times
// shows how the cost grows with the text. A negative time stands for failure and makes main return
// 1.
static double nowms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// One round of sections; i varies the rows and values.
static std::string section(int i) {
  char b[2400];
  // The remainders keep the numbers in fixed ranges: w 600 to 998, a 200 to 398, m 1500 to 2498, n
  // 0 to 16. Round 400 gives w 601, a 202, m 1900 and n 9, so long mods define the same rows
  // again.
  const int w = 600 + i % 399, a = 200 + i % 199, m = 1500 + i % 999, n = i % 17;
  // The weapon and armour come before the monster that refers to them. Spell and item names are
  // read from the tables, starting at row 1.
  snprintf(b, sizeof b,
           "#newweapon %d\n#name \"Blade %d\"\n#dmg %d\n#att 3\n#range %d\n#flyspr 10 4\n#armorpiercing\n#end\n"
           "#newarmor %d\n#name \"Plate %d\"\n#prot %d\n#type 5\n#end\n"
           "#newmonster %d\n#name \"Beast %d\"\n#hp %d #mr 12 #str 14\n#weapon %d\n#armor \"Plate %d\"\n"
           "#fireres 40\n#flying\n#magicskill %d 2\n#gemprod 3 1\n#goodleader\n#descr \"A beast, number %d.\"\n#end\n"
           "#selectmonster %d\n#regeneration 5\n#stealthy 20\n#end\n"
           "#selectspell \"%s\"\n#pathlevel 0 2\n#fatiguecost 40\n#end\n"
           "#selectitem \"%s\"\n#constlevel 6\n#mainpath 2\n#end\n"
           "#selectnametype %d\n#addname \"Name%d\"\n#end\n"
           "#selectnation %d\n#name \"Land %d\"\n#color 0.5 0.4 0.3\n#addrecunit %d\n#defmult1 30\n#end\n"
           "#poppergold %d\n#misfortune 12\n",
           w, i, 3 + i % 20, i % 3, a, i, 1 + i % 20, m, i, 10 + i % 50, w, i, i % 10, i, 5 + i % 900,
           spell[1 + i % 500].name, item[1 + i % 250].name, 100 + i % 29, i, n, i, 5 + i % 900, 100 + i % 900);
  return b;
}

// Writes a mod of about size bytes and times its application.
static double applysize(const char* dir, size_t size) {
  std::string text = "#modname \"Bench\"\n#version 1.0\n";
  // The size is tested before a whole section is added, so the text ends on a complete section, at
  // most one section over.
  for (int i = 0; text.size() < size; i++) text += section(i);
  const std::string path = std::string(dir) + "/bench.vm";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return -1;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
  hem = -1;
  enablemod("bench.vm");
  lasthem = -1;
  const double t = nowms();
  const int ok = applymods();
  const double ms = nowms() - t;
  if (!ok) fprintf(stderr, "refused: %s\n", moderrorline);
  printf("apply %.1f MB (%zu bytes): %.1f ms\n", text.size() / 1e6, text.size(), ms);
  unlink(path.c_str());
  return ok ? ms : -1;
}

int main() {
  char dir[] = "/tmp/vyr2_benchmods_XXXXXX";
  if (!mkdtemp(dir)) return 1;
  snprintf(modpath, pathlen, "%s", dir);
  const double one = applysize(dir, 1000000);
  const double sixteen = applysize(dir, 16000000);
  hem = -1;
  applymods();
  rmdir(dir);
  if (one < 0 || sixteen < 0) return 1;
  // The verdicts are only printed: 50 ms and 900 ms give 18.0x and a "no", yet the exit code stays
  // 0.
  printf("1 MB under 100 ms: %s; 16 MB at most 16 times 1 MB: %s (%.1fx)\n", one < 100 ? "yes" : "no",
         sixteen <= 16 * one ? "yes" : "no", sixteen / one);
  return 0;
}
