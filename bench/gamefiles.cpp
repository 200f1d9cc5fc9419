// Game-file benchmark: a world at full capacity (32764 units, 2500
// commanders, 498 lands, 17 nations with full spellbooks, 700 messages)
// written and read as the world file, and the 17 turn files with their
// checksums; then the same with half the units, to show the cost per unit.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/gamefile.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/turnfiles.h"

// Measures how long a complete game takes to save and load, by filling the global tables and
// passing them through the game-file functions. main points savepath and temppath at a scratch
// directory, then calls measure for the full unit count and for half of it. Each call builds the
// world once and repeats a round of world write, world read, turn file write, and turn file check
// and read. The steps share the global tables, so their order matters, and a round ends by loading
// the world again.
static double nowms() {
  using namespace std::chrono;
  // A steady clock never runs backwards, so the difference of two readings is a true duration.
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Yields 0 when stat fails, so a missing file adds nothing to a total.
static long sizeof_file(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? (long)st.st_size : 0;
}

// Fills every table to its capacity (units: nunits).
static void buildworld(int nunits) {
  resetgame(1);
  gameinfo.hofsize = 15;
  snprintf(global_mappic, mappiclen, "%s", "bigmap.tga");
  for (int l = 0; l <= 498; l++) {
    land_t& x = land[l];
    snprintf(x.name, namelen, "Province %d", l);
    x.owner = (int8_t)(l % 17);
    x.fortholder = x.owner;
    x.population = 2000;
    x.poptype = 25;
    x.qlen = 50;
    for (int i = 0; i < 50; i++) x.queue[i] = (int16_t)(1 + i);
    for (int p = 0; p < 17; p++)
      for (int s = 0; s < 10; s++) x.knowledge[p][s] = (uint8_t)(1 + (p + s + l) % 200);
    // The modulus 499 covers lands 0 to 498: land 498 gets land 0 as its first neighbour.
    for (int i = 0; i < landnbrs; i++) landgeo[l].nbrs[i] = (int16_t)((l + i + 1) % 499);
  }
  highestland = 498;
  for (int k = 0; k < 17; k++) {
    kingdom[k].controller = ctl_human;
    kingdom[k].nation = (int16_t)k;
    kingdom[k].capital = (int16_t)(k + 1);
    snprintf(kingdom[k].godname, namelen, "God of Nation %d", k);
    // 599 distinct spells and the end mark: the fullest book a reader takes.
    for (int i = 0; i < spellbooklen; i++) spellbook[k][i] = (int16_t)(i < spellbooklen - 1 ? 1 + i : -1);
    snprintf(vyr[k].godtitle, godtitlelen, "The Great Power of the Realm Number %d.", k);
    snprintf(passwords[k], passlen, "secret%d", k);
  }
  for (int u = 0; u < nunits; u++) {
    clearunit(u);
    unit[u].type = (int16_t)(1 + u % 500);
    unit[u].hp = 10;
    unit[u].lnr = (int16_t)(1 + u % 498);
    unit[u].home = unit[u].lnr;
    unit[u].owner = (int8_t)(u % 17);
    unit[u].snr = (int16_t)(u % 5);
  }
  // An index, not a count: the last unit filled, as with highestcom and highestmsg below.
  highestunit = nunits - 1;
  for (int c = 0; c < maxcoms; c++) {
    clearcom(c);
    // Spreads the commanders evenly over the units. With 32764 units and 2500 commanders the step
    // is 13, so commander 2499 leads unit 32487. nunits must be at least maxcoms, or the step is 0
    // and they all share unit 0.
    int u = c * (nunits / maxcoms);
    snprintf(com[c].name, namelen, "Commander %d", c);
    com[c].unr = (int16_t)u;
    com[c].armynr = (int16_t)(1 + c);
    for (int16_t& s : com[c].script) s = -1;
    for (int16_t& i : com[c].items) i = 0;
    // The back link to com[c].unr; the two must agree.
    unit[u].cnr = c;
  }
  highestcom = maxcoms - 1;
  for (int m = 0; m < maxmsgs; m++) {
    msg[m].recipient = (int8_t)(m % 17);
    msg[m].kind = msg_plain;
    snprintf(msg[m].text, msgtextlen,
             "Message %d: the armies of the north gathered at the river and marched "
             "on the fortress by night, and the garrison held until the dawn came.",
             m);
  }
  highestmsg = maxmsgs - 1;
  for (int i = 0; i < maxhof; i++) hof[i] = (int16_t)i;
  endstats.laststatturn = 249;
}

struct figures {
  double worldwrite, worldread, turnwrite, turnread;
  long worldbytes, turnbytes;
};

// Sorts its own copy, so the caller's samples keep their order. The list must not be empty; five
// runs give the third smallest, an even count the upper of the two middle values.
static double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

static figures measure(const std::string& dir, int nunits, int reps) {
  figures fg{};
  std::vector<double> ww, wr, tw, tr;
  buildworld(nunits);
  for (int r = 0; r < reps; r++) {
    double t0 = nowms();
    FILE* f = createfileheader("bench", 1, 10, 1, -1, "", 0);
    putfather(f);
    closegamefile(f, 0);
    double t1 = nowms();
    ww.push_back(t1 - t0);

    int turn;
    char pass[passlen];
    // Clears the built world before the clock starts, so the tables hold what the file supplied.
    resetgame(1);
    t0 = nowms();
    f = readfileheader("bench", 1, -1, 1, -1, &turn, pass);
    if (!f || !getfather(f)) fatal(std::string("bench: world file not read back: ").append(f ? readfail : "no header").c_str());
    fclose(f);
    wr.push_back(nowms() - t0);

    t0 = nowms();
    for (int p = 0; p < 17; p++) {
      // The nation p stands where the world file has -1, which gives each nation a file of its
      // own.
      f = createfileheader("bench", 1, 10, 1, p, passwords[p], 0);
      putturndata(p, f);
      closegamefile(f, 1);
    }
    tw.push_back(nowms() - t0);

    t0 = nowms();
    for (int p = 0; p < 17; p++) {
      char path[2600];
      gamefilepath(path, sizeof path, "bench", p, 1);
      if (!checkcrc(path)) fatal("bench: bad checksum");
      f = readfileheader("bench", 1, 10, 1, p, &turn, pass);
      // Clears the previous nation's data before the next is loaded. These 17 resets fall inside
      // the measured read time.
      resetgame(1);
      if (!f || !getturndata(p, f)) fatal("bench: turn file not read back");
      fclose(f);
    }
    tr.push_back(nowms() - t0);
    // The turn reads replaced the world; read it again for the next round.
    f = readfileheader("bench", 1, -1, 1, -1, &turn, pass);
    resetgame(1);
    getfather(f);
    fclose(f);
  }
  fg.worldwrite = median(ww);
  fg.worldread = median(wr);
  fg.turnwrite = median(tw);
  fg.turnread = median(tr);
  // dir must be the directory in savepath, because this path is put together by hand. The sizes
  // are those of the last round's files.
  fg.worldbytes = sizeof_file(dir + "/bench/ftherlnd");
  fg.turnbytes = 0;
  for (int p = 0; p < 17; p++) {
    char path[2600];
    gamefilepath(path, sizeof path, "bench", p, 1);
    fg.turnbytes += sizeof_file(path);
  }
  return fg;
}

int main() {
  // A writable array, since mkdtemp replaces the X characters in place.
  char tmpl[] = "/tmp/vyr2bench_XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::string dir = tmpl;
  snprintf(savepath, pathlen, "%s", tmpl);
  snprintf(temppath, pathlen, "%s", tmpl);
  const int reps = 5;
  figures full = measure(dir, maxunits, reps);
  figures half = measure(dir, maxunits / 2, reps);
  printf("game files at full capacity (median of %d runs)\n", reps);
  printf("  world file:  %8ld bytes, write %7.2f ms, read %7.2f ms  (target < 50 ms each)\n",
         full.worldbytes, full.worldwrite, full.worldread);
  printf("  17 turn files with checksums: %8ld bytes, write %7.2f ms, check and read %7.2f ms"
         "  (target < 200 ms)\n",
         full.turnbytes, full.turnwrite, full.turnread);
  printf("half the units (%d):\n", maxunits / 2);
  printf("  world file:  %8ld bytes, write %7.2f ms, read %7.2f ms\n", half.worldbytes,
         half.worldwrite, half.worldread);
  printf("  17 turn files: write %7.2f ms, check and read %7.2f ms\n", half.turnwrite,
         half.turnread);
  // A fixed cost plus a cost per unit keeps the ratio between 1 and 2: 10 ms fixed and 30 ms for
  // all units give 40 / 25 = 1.6. A step quadratic in the units would push it towards 4.
  printf("ratio full/half: world write %.2f, world read %.2f, turn write %.2f, turn read %.2f"
         "  (at most 2 means no quadratic step)\n",
         full.worldwrite / half.worldwrite, full.worldread / half.worldread,
         full.turnwrite / half.turnwrite, full.turnread / half.turnread);
  std::string cmd = "rm -rf '" + dir + "'";
  if (system(cmd.c_str()) != 0) return 1;
  return 0;
}
