/*
 * Checks how a command line turns into settings: words go to scanargs(), and the tests then read
 * the global variables it wrote, the text it printed or the status it stopped with. Two tables
 * drive the integer settings: one names a single setting and value per row, the other the full set
 * of changes a line may make. The settings are process-wide, so a scan starts from resetoptions().
 * Lines that end the program run under a catch that turns the stop into an exception. The mod
 * tests also need real files, which their fixture makes in a temporary directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/general.h"
#include "core/options.h"
#include "core/runtime.h"

namespace {

// One row of the single-value table. The setting is kept as an address and read after the scan;
// the name is there for the failure message alone.
struct intcase {
  std::vector<const char*> words;
  int* setting;
  const char* name;
  int expected;
};

// Scans a command line (without the program's name) from default settings.
static void scanv(const std::vector<const char*>& words) {
  // Without this a row would inherit what the row before it set, and a refused value could not be
  // told from a stored one.
  resetoptions();
  // Slot 0 is the program's name, as in main(). Unlike main's array this one has no closing null
  // pointer, so the count is the one thing that bounds it.
  std::vector<char*> argv{const_cast<char*>("vyr2")};
  for (const char* w : words) argv.push_back(const_cast<char*>(w));
  scanargs((int)argv.size(), argv.data());
}
// Lets a test write its words in braces; the list becomes a vector on the way to scanv().
static void scan(std::initializer_list<const char*> words) { scanv(words); }

// Puts a space before each word, so the result follows "after" in a message directly: " --res 1024
// 768".
static std::string joined(const std::vector<const char*>& words) {
  std::string s;
  for (const char* w : words) s += std::string(" ") + w;
  return s;
}

// Expands to two initialisers, the address and the spelled name: S(fsw) gives &fsw, "fsw", which
// fill setting and name of an intcase.
#define S(var) &var, #var

// A row checks one setting, so an option that writes several has several rows, such as the four
// for --res 1024 768. Where a value is refused, the expected number is the default: --res 100 768
// leaves fsw at 800. Derived values are cut to whole numbers, so --fps 3 gives 1000 / 3 = 333 and
// --musicvol 50 gives 50 x 255 / 100 = 127. Products too large for an int stop at 2147483647:
// --hours 99999999 would be 5999999940 minutes.
static const intcase intcases[] = {
    // Display.
    {{"--window"}, S(fullscreen), 0},
    {{"--windowed"}, S(fullscreen), 0},
    {{"-w"}, S(fullscreen), 0},
    {{"-w", "--fullscreen"}, S(fullscreen), 1},
    {{"-w", "-u"}, S(fullscreen), 1},
    {{"--res", "1024", "768"}, S(fsw), 1024},
    {{"--res", "1024", "768"}, S(winw), 1024},
    {{"--res", "1024", "768"}, S(fsh), 768},
    {{"--res", "1024", "768"}, S(winh), 768},
    {{"-r", "160", "100"}, S(fsh), 100},
    {{"--res", "100", "768"}, S(fsw), 800},
    {{"--res", "100", "768"}, S(fsh), 600},
    {{"--res", "32769", "768"}, S(winw), 800},
    {{"--res", "1024", "99"}, S(fsw), 1024},
    {{"--res", "1024", "99"}, S(fsh), 600},
    {{"--res", "1024", "x"}, S(winh), 600},
    {{"--bitplanes", "0"}, S(bitplanes), -1},
    {{"--bitplanes", "16"}, S(bitplanes), 16},
    {{"--bitplanes", "999"}, S(bitplanes), 256},
    {{"--opacity", "-5"}, S(guiopacity), 0},
    {{"--opacity", "50"}, S(guiopacity), 50},
    {{"--opacity", "150"}, S(guiopacity), 100},
    {{"--fps", "0"}, S(framems), 20},
    {{"--fps", "500"}, S(framems), 5},
    {{"--fps", "3"}, S(framems), 333},
    {{"--fps", "abc"}, S(framems), 20},
    {{"--filtering", "7"}, S(filtering), 3},
    {{"--filtering", "-1"}, S(filtering), 2},
    {{"--filtering", "0"}, S(filtering), 0},
    {{"-xxx"}, S(fastgrx), 3},
    {{"--fastgrx"}, S(filtering), 0},
    {{"-x"}, S(animback), 0},
    {{"-x"}, S(fade), 0},
    {{"-a", "--animback"}, S(animback), 1},
    {{"--noanimback"}, S(animback), 0},
    {{"-a"}, S(animback), 0},
    {{"-f", "--fade"}, S(fade), 1},
    {{"--nofade"}, S(fade), 0},
    {{"-f"}, S(fade), 0},
    {{"--nopopups"}, S(guipopups), 0},
    {{"--badmouse"}, S(badmouse), 1},
    {{"--textonly"}, S(textonly), 1},
    {{"-T"}, S(textonly), 1},
    {{"-i", "--intro"}, S(intro), 1},
    {{"--nointro"}, S(intro), 0},
    {{"-i"}, S(intro), 0},
    {{"--fullgrx"}, S(fullgrx), 0},
    // Sound.
    {{"--nosound"}, S(sounddriver), 0},
    {{"-s"}, S(sounddriver), 0},
    {{"--nomusic"}, S(musicvol), 0},
    {{"-m"}, S(musicvol), 0},
    {{"--musicvol", "50"}, S(musicvol), 127},
    {{"--musicvol", "101"}, S(musicvol), 255},
    {{"--clickvol", "100"}, S(clickvol), 255},
    {{"--clickvol", "0"}, S(clickvol), 0},
    {{"-s", "--defsound"}, S(sounddriver), 1},
    {{"-s", "--arts"}, S(sounddriver), 1},
    {{"--esd"}, S(sounddriver), 2},
    {{"-e"}, S(sounddriver), 2},
    {{"--oss"}, S(sounddriver), 3},
    {{"-o"}, S(sounddriver), 3},
    {{"--directsound"}, S(sounddriver), 4},
    {{"--waveout"}, S(sounddriver), 5},
    // Program modes, hosting and network.
    {{"--host"}, S(hostonly), 1},
    {{"-g"}, S(hostonly), 1},
    {{"--finalhost"}, S(hostonly), 2},
    {{"--verify"}, S(verify), 1},
    {{"--statfile"}, S(statfile), 1},
    {{"--scoredump"}, S(scoredump), 1},
    {{"--superhost"}, S(superhost), 1},
    {{"--comptrn"}, S(comptrn), 1},
    {{"--newgame"}, S(newgame), 1},
    {{"--allbutermor"}, S(allbutermor), 1},
    {{"--allbutermor"}, S(newgame), 1},
    {{"--perftest"}, S(doperftest), 1},
    {{"-p"}, S(doperftest), 1},
    {{"-d"}, S(dbglevel), 1},
    {{"-dd"}, S(dbglevel), 2},
    {{"-d", "-d"}, S(dbglevel), 2},
    {{"--tcpserver"}, S(tcpmode), 1},
    {{"-S"}, S(musicvol), 0},
    {{"-S"}, S(sounddriver), 0},
    {{"--tcpclient"}, S(tcpmode), 2},
    {{"-C"}, S(tcpmode), 2},
    {{"--port", "4000"}, S(port), 4000},
    {{"--port", "-5"}, S(port), -5},
    {{"--port", "x12"}, S(port), 0},
    {{"--port", "99999999999"}, S(port), 2147483647},
    {{"--quickhost"}, S(quickhost), 1},
    {{"-q"}, S(quickhost), 1},
    {{"--minutes", "30"}, S(hostinterval), 30},
    {{"--minutes", "0"}, S(hostinterval), 0},
    {{"--hours", "2"}, S(hostinterval), 120},
    {{"--hours", "99999999"}, S(hostinterval), 2147483647},
    {{"--hosttime", "3", "20", "--hours", "2"}, S(hostinterval), 120},
    {{"--hosttime", "3", "20", "--hours", "2"}, &hosthour[3], "hosthour[3]", -1},
    {{"--hours", "2", "--hosttime", "3", "20"}, S(hostinterval), 0},
    {{"--hours", "2", "--hosttime", "3", "20"}, &hosthour[3], "hosthour[3]", 20},
    {{"-t", "0", "23", "-t", "6", "0"}, &hosthour[0], "hosthour[0]", 23},
    {{"-t", "0", "23", "-t", "6", "0"}, &hosthour[6], "hosthour[6]", 0},
    {{"-t", "7", "5"}, &hosthour[0], "hosthour[0]", -1},
    {{"-t", "2", "24"}, &hosthour[2], "hosthour[2]", -1},
    {{"--pauseday", "3"}, &pauseday[3], "pauseday[3]", 1},
    {{"--uploadtime", "2"}, S(uploadtime), 120000},
    {{"--uploadtime", "-1"}, S(uploadtime), -1},
    {{"--uploadtime", "0"}, S(uploadtime), 0},
    {{"--uploadtime", "99999"}, S(uploadtime), 2147483647},
    {{"--noclientstart"}, S(clientstart), 0},
    {{"--nonationsel"}, S(nonationsel), 1},
    {{"-n"}, S(nonationsel), 1},
    // New game and nation control.
    {{"--research", "2"}, S(newresearch), 2},
    {{"--research", "4"}, S(newresearch), 1},
    {{"--hofsize", "5"}, S(newhofsize), 5},
    {{"--hofsize", "16"}, S(newhofsize), 10},
    {{"--indepstr", "9"}, S(newindepstr), 9},
    {{"--indepstr", "10"}, S(newindepstr), 3},
    {{"--magicsites", "75"}, S(newmagicsites), 75},
    {{"--magicsites", "76"}, S(newmagicsites), 40},
    {{"--eventrarity", "2"}, S(neweventrarity), 2},
    {{"--eventrarity", "3"}, S(neweventrarity), -1},
    {{"--totalvp", "30"}, S(newtotalvp), 25},
    {{"--totalvp", "-2"}, S(newtotalvp), -1},
    {{"--requiredvp", "7"}, S(newrequiredvp), 7},
    {{"--requiredvp", "26"}, S(newrequiredvp), 25},
    {{"--capitalvp"}, S(newcapitalvp), 1},
    {{"--vicprov", "1"}, S(newvicprov), 2},
    {{"--vicprov", "9999"}, S(newvicprov), 9999},
    {{"--vicprov", "10000"}, S(newvicprov), 0},
    {{"--vicvyr", "5"}, S(newvicvyr), 20},
    {{"--vicvyr", "0"}, S(newvicvyr), 0},
    {{"--vicvyr", "300"}, S(newvicvyr), 300},
    {{"--richness", "3"}, S(newrichness), 3},
    {{"--richness", "0"}, S(newrichness), 2},
    {{"--startprov", "9"}, S(newstartprov), 9},
    {{"--startprov", "10"}, S(newstartprov), 1},
    {{"--renaming"}, S(newrenaming), 1},
    {{"--noscoregraphs"}, S(newnoscoregraphs), 1},
    {{"--nonationinfo"}, S(newnonationinfo), 1},
    {{"--closed", "3"}, &nationctl[3], "nationctl[3]", -3},
    {{"--easyai", "0"}, &nationctl[0], "nationctl[0]", 20},
    {{"--normai", "16"}, &nationctl[16], "nationctl[16]", 21},
    {{"--hardai", "5"}, &nationctl[5], "nationctl[5]", 22},
    {{"--impai", "5"}, &nationctl[5], "nationctl[5]", 23},
    // A pending value takes any word; "-wm" while waiting gives "-w" as the
    // value and "-m" as an option.
    {{"--port", "-wm"}, S(fullscreen), 1},
    {{"--port", "-wm"}, S(musicvol), 0},
    {{"--res", "-1", "768"}, S(fsw), 800},
    // A value-taking option at the end of the line waits without effect.
    {{"-m", "--musicvol"}, S(musicvol), 0},
};

// Goes through intcases row by row. It looks at the named setting alone; side effects on other
// settings are the business of the bounds test.
TEST(Options, EachOptionGivesItsSetting) {
  for (const intcase& c : intcases) {
    scanv(c.words);
    EXPECT_EQ(*c.setting, c.expected) << c.name << " after" << joined(c.words);
  }
  // The last row's values would otherwise still be in the globals when another test starts.
  resetoptions();
}

// ---- bounds ----------------------------------------------------------------

// Every integer setting, array slots one by one, with a name for messages.
static std::vector<std::pair<std::string, int*>> allsettings() {
  std::vector<std::pair<std::string, int*>> v;
// Stores the variable's spelling with its address. The semicolon is part of the macro, which is
// why the uses below can stand side by side.
#define ONE(x) v.push_back({#x, &x});
  // The bounds test looks at nothing outside this list. The setting of a new option has to be
  // added here, or a row that names it passes unchecked and stray writes to it go unseen.
  ONE(fullscreen) ONE(fade) ONE(intro) ONE(fullgrx) ONE(animback) ONE(framems) ONE(filtering)
  ONE(bitplanes) ONE(fsw) ONE(fsh) ONE(winw) ONE(winh) ONE(guiopacity) ONE(guipopups)
  ONE(badmouse) ONE(fastgrx) ONE(textonly) ONE(musicvol) ONE(clickvol) ONE(sounddriver)
  ONE(hostonly) ONE(verify) ONE(statfile) ONE(scoredump) ONE(superhost) ONE(comptrn)
  ONE(newgame) ONE(allbutermor) ONE(doperftest) ONE(tcpmode) ONE(port) ONE(quickhost)
  ONE(hostinterval) ONE(uploadtime) ONE(clientstart) ONE(nonationsel) ONE(newresearch)
  ONE(newhofsize) ONE(newindepstr) ONE(newmagicsites) ONE(neweventrarity) ONE(newtotalvp)
  ONE(newrequiredvp) ONE(newrichness) ONE(newstartprov) ONE(newvicprov) ONE(newvicvyr)
  ONE(newcapitalvp) ONE(newrenaming) ONE(newnoscoregraphs) ONE(newnonationinfo) ONE(dbglevel)
#undef ONE
  for (int i = 0; i < 7; i++) v.push_back({"hosthour[" + std::to_string(i) + "]", &hosthour[i]});
  // Array slots are separate entries, so a value that lands in the wrong slot is reported with
  // that slot's index.
  for (int i = 0; i < 7; i++) v.push_back({"pauseday[" + std::to_string(i) + "]", &pauseday[i]});
  for (int i = 0; i < nations; i++) v.push_back({"nationctl[" + std::to_string(i) + "]", &nationctl[i]});
  return v;
}

// Values no option writes, so that any write shows.
constexpr int untouched = -777;

// One command line for the bounds test. The words are owned strings because some are built from
// numbers. An empty changes list is a demand too: the line must leave the listed settings as they
// were.
struct boundcase {
  std::vector<std::string> words;
  std::vector<std::pair<int*, int>> changes;  // every setting the words change, and its value
};

// The cases lo - 1, lo, lo + 1, hi - 1, hi, hi + 1 of an option whose value
// in lo..hi is stored as it is and is ignored outside.
static std::vector<boundcase> plainrange(const char* opt, int* setting, int lo, int hi) {
  std::vector<boundcase> v;
  // For 1..9 this gives 0, 1, 2, 8, 9, 10. In a short range such as 1..2 some values come twice,
  // which does no harm.
  for (int x : {lo - 1, lo, lo + 1, hi - 1, hi, hi + 1}) {
    boundcase c{{opt, std::to_string(x)}, {}};
    // Outside the range changes stays empty, so the test then insists that nothing was written.
    if (x >= lo && x <= hi) c.changes.push_back({setting, x});
    v.push_back(c);
  }
  return v;
}

// One slot of an array option: the value word and the slot it must land in.
static std::vector<boundcase> slotrange(const char* opt, int* slots, int n, int mark) {
  std::vector<boundcase> v;
  // Chosen to sit around the ends of both array sizes in use: 7 weekdays and the nations.
  static const char* const words[] = {"-1", "0", "1", "5", "6", "7", "15", "16", "17"};
  for (const char* w : words) {
    const int x = atoi(w);
    // With 7 slots the word 7 is already one past the end, so 15, 16 and 17 would add nothing.
    if (n == 7 && x > 7) continue;
    boundcase c{{opt, w}, {}};
    // The word picks the slot and mark is what the option writes there: --closed 5 must put -3 in
    // nationctl[5] and nowhere else.
    if (x >= 0 && x < n) c.changes.push_back({&slots[x], mark});
    v.push_back(c);
  }
  return v;
}

// Collects the lines for the bounds test. Options that cut, scale or write several settings are
// spelled out by hand; those that store a value as it is, or mark an array slot, come from
// plainrange() and slotrange().
static std::vector<boundcase> boundcases() {
  // The order of storing and checking shows in the rows. --res keeps X as soon as it is read, so
  // 800 99 still changes fsw and winw although Y is refused. Cutting a value differs from ignoring
  // it: --opacity 101 stores 100, while --musicvol 101 stores nothing. Volumes lose their
  // fraction: 1 x 255 / 100 = 2 and 99 x 255 / 100 = 252.
  std::vector<boundcase> v = {
      // --res: X 160..32768 then Y 100..32768.
      {{"--res", "159", "600"}, {}},
      {{"--res", "160", "600"}, {{&fsw, 160}, {&winw, 160}, {&fsh, 600}, {&winh, 600}}},
      {{"--res", "161", "600"}, {{&fsw, 161}, {&winw, 161}, {&fsh, 600}, {&winh, 600}}},
      {{"--res", "32767", "600"}, {{&fsw, 32767}, {&winw, 32767}, {&fsh, 600}, {&winh, 600}}},
      {{"--res", "32768", "600"}, {{&fsw, 32768}, {&winw, 32768}, {&fsh, 600}, {&winh, 600}}},
      {{"--res", "32769", "600"}, {}},
      {{"--res", "800", "99"}, {{&fsw, 800}, {&winw, 800}}},
      {{"--res", "800", "100"}, {{&fsw, 800}, {&winw, 800}, {&fsh, 100}, {&winh, 100}}},
      {{"--res", "800", "101"}, {{&fsw, 800}, {&winw, 800}, {&fsh, 101}, {&winh, 101}}},
      {{"--res", "800", "32767"}, {{&fsw, 800}, {&winw, 800}, {&fsh, 32767}, {&winh, 32767}}},
      {{"--res", "800", "32768"}, {{&fsw, 800}, {&winw, 800}, {&fsh, 32768}, {&winh, 32768}}},
      {{"--res", "800", "32769"}, {{&fsw, 800}, {&winw, 800}}},
      // --bitplanes: above 0, cut to 256.
      {{"--bitplanes", "0"}, {}},
      {{"--bitplanes", "1"}, {{&bitplanes, 1}}},
      {{"--bitplanes", "2"}, {{&bitplanes, 2}}},
      {{"--bitplanes", "255"}, {{&bitplanes, 255}}},
      {{"--bitplanes", "256"}, {{&bitplanes, 256}}},
      {{"--bitplanes", "257"}, {{&bitplanes, 256}}},
      // --opacity: cut to 0..100, never ignored.
      {{"--opacity", "-1"}, {{&guiopacity, 0}}},
      {{"--opacity", "0"}, {{&guiopacity, 0}}},
      {{"--opacity", "1"}, {{&guiopacity, 1}}},
      {{"--opacity", "99"}, {{&guiopacity, 99}}},
      {{"--opacity", "100"}, {{&guiopacity, 100}}},
      {{"--opacity", "101"}, {{&guiopacity, 100}}},
      // --fps: above 0, cut to 200, then 1000 / X.
      {{"--fps", "0"}, {}},
      {{"--fps", "1"}, {{&framems, 1000}}},
      {{"--fps", "2"}, {{&framems, 500}}},
      {{"--fps", "199"}, {{&framems, 5}}},
      {{"--fps", "200"}, {{&framems, 5}}},
      {{"--fps", "201"}, {{&framems, 5}}},  // 1000 / 201 would be 4
      // --filtering: cut to 3, then 0 or more.
      {{"--filtering", "-1"}, {}},
      {{"--filtering", "0"}, {{&filtering, 0}}},
      {{"--filtering", "1"}, {{&filtering, 1}}},
      {{"--filtering", "2"}, {{&filtering, 2}}},
      {{"--filtering", "3"}, {{&filtering, 3}}},
      {{"--filtering", "4"}, {{&filtering, 3}}},
      // --musicvol and --clickvol: 0..100 as X x 255 / 100.
      {{"--musicvol", "-1"}, {}},
      {{"--musicvol", "0"}, {{&musicvol, 0}}},
      {{"--musicvol", "1"}, {{&musicvol, 2}}},
      {{"--musicvol", "99"}, {{&musicvol, 252}}},
      {{"--musicvol", "100"}, {{&musicvol, 255}}},
      {{"--musicvol", "101"}, {}},
      {{"--clickvol", "-1"}, {}},
      {{"--clickvol", "0"}, {{&clickvol, 0}}},
      {{"--clickvol", "1"}, {{&clickvol, 2}}},
      {{"--clickvol", "99"}, {{&clickvol, 252}}},
      {{"--clickvol", "100"}, {{&clickvol, 255}}},
      {{"--clickvol", "101"}, {}},
      // --uploadtime: 0 or more minutes.
      {{"--uploadtime", "-1"}, {}},
      {{"--uploadtime", "0"}, {{&uploadtime, 0}}},
      {{"--uploadtime", "1"}, {{&uploadtime, 60000}}},
      // --totalvp and --requiredvp: cut to 25, then 0 or more.
      {{"--totalvp", "-1"}, {}},
      {{"--totalvp", "0"}, {{&newtotalvp, 0}}},
      {{"--totalvp", "1"}, {{&newtotalvp, 1}}},
      {{"--totalvp", "24"}, {{&newtotalvp, 24}}},
      {{"--totalvp", "25"}, {{&newtotalvp, 25}}},
      {{"--totalvp", "26"}, {{&newtotalvp, 25}}},
      {{"--requiredvp", "-1"}, {}},
      {{"--requiredvp", "0"}, {{&newrequiredvp, 0}}},
      {{"--requiredvp", "1"}, {{&newrequiredvp, 1}}},
      {{"--requiredvp", "24"}, {{&newrequiredvp, 24}}},
      {{"--requiredvp", "25"}, {{&newrequiredvp, 25}}},
      {{"--requiredvp", "26"}, {{&newrequiredvp, 25}}},
      // --vicprov: 1..9999, raised to 2.
      {{"--vicprov", "0"}, {}},
      {{"--vicprov", "1"}, {{&newvicprov, 2}}},
      {{"--vicprov", "2"}, {{&newvicprov, 2}}},
      {{"--vicprov", "3"}, {{&newvicprov, 3}}},
      {{"--vicprov", "9998"}, {{&newvicprov, 9998}}},
      {{"--vicprov", "9999"}, {{&newvicprov, 9999}}},
      {{"--vicprov", "10000"}, {}},
      // --vicvyr: above 0, raised to 20.
      {{"--vicvyr", "0"}, {}},
      {{"--vicvyr", "1"}, {{&newvicvyr, 20}}},
      {{"--vicvyr", "19"}, {{&newvicvyr, 20}}},
      {{"--vicvyr", "20"}, {{&newvicvyr, 20}}},
      {{"--vicvyr", "21"}, {{&newvicvyr, 21}}},
      // --hosttime: weekday 0..6, hour 0..23; the interval is cleared at once.
      {{"--hosttime", "-1", "12"}, {{&hostinterval, 0}}},
      {{"--hosttime", "0", "12"}, {{&hostinterval, 0}, {&hosthour[0], 12}}},
      {{"--hosttime", "1", "12"}, {{&hostinterval, 0}, {&hosthour[1], 12}}},
      {{"--hosttime", "5", "12"}, {{&hostinterval, 0}, {&hosthour[5], 12}}},
      {{"--hosttime", "6", "12"}, {{&hostinterval, 0}, {&hosthour[6], 12}}},
      {{"--hosttime", "7", "12"}, {{&hostinterval, 0}}},
      {{"--hosttime", "3", "-1"}, {{&hostinterval, 0}}},
      {{"--hosttime", "3", "0"}, {{&hostinterval, 0}, {&hosthour[3], 0}}},
      {{"--hosttime", "3", "1"}, {{&hostinterval, 0}, {&hosthour[3], 1}}},
      {{"--hosttime", "3", "22"}, {{&hostinterval, 0}, {&hosthour[3], 22}}},
      {{"--hosttime", "3", "23"}, {{&hostinterval, 0}, {&hosthour[3], 23}}},
      {{"--hosttime", "3", "24"}, {{&hostinterval, 0}}},
  };
  // --minutes and --hours: above 0; both clear the weekly times first.
  for (auto [w, minutes] : {std::pair{"0", -1}, {"1", 1}, {"2", 2}}) {
    // Both options get the same word, since they differ only in the factor of 60. The -1 paired
    // with "0" means that no interval is stored.
    boundcase m{{"--minutes", w}, {}}, h{{"--hours", w}, {}};
    // Added for the refused word "0" as well: the weekly hours go back to -1 before the value is
    // looked at.
    for (int d = 0; d < 7; d++) m.changes.push_back({&hosthour[d], -1}), h.changes.push_back({&hosthour[d], -1});
    // The word "2" gives an interval of 2 for --minutes and 120 for --hours.
    if (minutes > 0) m.changes.push_back({&hostinterval, minutes}), h.changes.push_back({&hostinterval, minutes * 60});
    v.push_back(m);
    v.push_back(h);
  }
  // --closed and the four AI options write the same array, so the mark is what tells them apart:
  // -3 for closed, then 20, 21, 22 and 23.
  for (auto& r : {plainrange("--research", &newresearch, 0, 3), plainrange("--hofsize", &newhofsize, 5, 15),
                  plainrange("--indepstr", &newindepstr, 0, 9), plainrange("--magicsites", &newmagicsites, 0, 75),
                  plainrange("--eventrarity", &neweventrarity, 1, 2), plainrange("--richness", &newrichness, 1, 3),
                  plainrange("--startprov", &newstartprov, 1, 9), slotrange("--pauseday", pauseday, 7, 1),
                  slotrange("--closed", nationctl, nations, -3), slotrange("--easyai", nationctl, nations, 20),
                  slotrange("--normai", nationctl, nations, 21), slotrange("--hardai", nationctl, nations, 22),
                  slotrange("--impai", nationctl, nations, 23)})
    v.insert(v.end(), r.begin(), r.end());
  return v;
}

// Each value just below, at and just above each bound of each option: the
// settings it must change get their values, every other one is left alone
// (a value one past an array's end must not land beside it either).
TEST(Options, EveryBoundAndTheSlotAValueLandsIn) {
  // One list serves all cases, since the addresses of globals do not change between scans.
  const auto settings = allsettings();
  for (const boundcase& c : boundcases()) {
    // Clears what the list does not cover, such as the game name and an option still waiting for
    // its value. It has to come before the marking, or the defaults would overwrite the marks.
    resetoptions();
    // Defaults would hide some errors. --filtering 2 stores the default, so from default settings
    // the check would pass even if the option did nothing.
    for (auto& s : settings) *s.second = untouched;
    std::vector<char*> argv{const_cast<char*>("vyr2")};
    std::string line;
    // The pointers lead into the strings of c, which live until the loop over the cases is done,
    // well past the scan.
    for (const std::string& w : c.words) argv.push_back(const_cast<char*>(w.c_str())), line += " " + w;
    scanargs((int)argv.size(), argv.data());
    // A refused value must end the wait just as a stored one does; otherwise the option would
    // swallow the next word.
    EXPECT_EQ(switchpending(), 0) << line;
    for (auto& s : settings) {
      // Settings are matched by address. One that the case does not name has to come out still
      // marked.
      int want = untouched;
      for (auto& ch : c.changes)
        if (ch.first == s.second) want = ch.second;
      EXPECT_EQ(*s.second, want) << s.first << " after" << line;
    }
  }
  // At this point the settings hold marks, not usable values, so they must not reach another test.
  resetoptions();
}

// Pins the starting values that other tests lean on when they expect a refused option to leave its
// setting alone.
TEST(Options, DefaultsAreTheDocumentedOnes) {
  resetoptions();
  EXPECT_EQ(fullscreen, 1);
  EXPECT_EQ(antialias, 1);
  EXPECT_EQ(musicvol, 255);
  // On the stored scale of 0..255, not a percentage. --clickvol cannot give it back: 31 becomes 79
  // and 32 becomes 81.
  EXPECT_EQ(clickvol, 80);
  EXPECT_EQ(sounddriver, 1);
  // Milliseconds per frame, which by the 1000 / X rule of --fps is 50 frames a second.
  EXPECT_EQ(framems, 20);
  EXPECT_EQ(filtering, 2);
  // Lies below 0.1, the least that --gamma stores, so it can stand for no gamma given.
  EXPECT_FLOAT_EQ(dispgamma, -1.0f);
  // Must differ from 0, which --uploadtime 0 stores as a value of its own.
  EXPECT_EQ(uploadtime, -1);
  EXPECT_EQ(clientstart, 1);
  // 0 would not do as the empty mark, because it is an hour that --hosttime accepts.
  for (int i = 0; i < 7; i++) EXPECT_EQ(hosthour[i], -1);
  EXPECT_EQ(newhofsize, 10);
  EXPECT_EQ(newmagicsites, 40);
  // With no plain word read there is no name at all, rather than an empty one.
  EXPECT_EQ(gname, nullptr);
  EXPECT_EQ(switchpending(), 0);
}

// Covers the settings whose checks are not in the two tables: the antialiasing switch, and gamma,
// which is a float.
TEST(Options, AntialiasingAndGamma) {
  scan({"--noantialiasing"});
  EXPECT_EQ(antialias, 0);
  // Of two opposite options the later one wins.
  scan({"--noantialiasing", "--antialiasing"});
  EXPECT_EQ(antialias, 1);
  // Numbers are brought into 0.1..5, so 9 becomes 5 and 0 becomes 0.1. A word that is no number is
  // ignored instead: x leaves -1, where reading it as 0 would have given 0.1.
  struct {
    const char* value;
    float expected;
  } gammas[] = {{"9", 5.0f}, {"0", 0.1f}, {"0.1", 0.1f}, {"1.5", 1.5f}, {".5", 0.5f}, {"x", -1.0f}};
  for (auto& g : gammas) {
    // The reset inside scan() matters for the last row, which would otherwise find the 0.5 of the
    // row before it.
    scan({"--gamma", g.value});
    EXPECT_FLOAT_EQ(dispgamma, g.expected) << g.value;
  }
  resetoptions();
}

// Text options copy their word into a buffer of fixed size and cut what does not fit.
TEST(Options, TextValuesAreBoundedCopies) {
  // A waiting option takes the next word whatever it looks like. Read as an option, --foo would be
  // an unknown switch and end the program.
  scan({"--masterpass", "--foo"});
  EXPECT_STREQ(newmasterpass, "--foo");
  EXPECT_EQ(switchpending(), 0);

  // Longer than the largest limit checked below, 499 characters, so each of the long copies has to
  // be cut.
  std::string longword(700, 'a');
  // The short --postexec stands between overlong values, which shows that cutting its neighbours
  // leaves it whole.
  scan({"--masterpass", longword.c_str(), "--ipadr", longword.c_str(), "--preexec",
        longword.c_str(), "--postexec", "echo done", "--mapfile", longword.c_str()});
  // strlen() leaves out the closing null, so these lengths fill 50, 250 and 500 bytes.
  EXPECT_EQ(strlen(newmasterpass), 49u);
  EXPECT_EQ(strlen(ipadr), 249u);
  EXPECT_EQ(strlen(preexec), 499u);
  EXPECT_STREQ(postexec, "echo done");
  EXPECT_EQ(strlen(newmapfile), 499u);
  resetoptions();
}

// A word that is neither an option nor the value of one is the game's name, and a later one
// replaces an earlier one.
TEST(Options, GameNameIsTheLastPlainWord) {
  scan({"first", "-w", "second"});
  ASSERT_NE(gname, nullptr);
  EXPECT_STREQ(gname, "second");
  // 100 is below the least width of 160, so --res stops waiting and 768 is read as a plain word,
  // not as the height.
  scan({"--res", "100", "768"});
  ASSERT_NE(gname, nullptr);
  EXPECT_STREQ(gname, "768");
  // Here the word belongs to the waiting --port. It has no digits, so the port becomes 0, and no
  // name is set.
  scan({"--port", "game"});
  EXPECT_EQ(gname, nullptr);
  EXPECT_EQ(port, 0);
  resetoptions();
}

// Runs a command line that ends the program; returns what it printed.
static std::string stopping(std::initializer_list<const char*> words, int expectstatus) {
  // With the catch on, the end of the program arrives as a fatal_stop exception, so the test
  // process lives on and can read the status.
  setfatalcatch(1);
  testing::internal::CaptureStdout();
  // Stays -1 if the scan returns normally, which then fails the comparison with the expected
  // status.
  int status = -1;
  try {
    scan(words);
  } catch (const fatal_stop& e) {
    status = e.status;
  }
  // Fetched after the catch, so the capture is closed whether or not the scan stopped.
  std::string out = testing::internal::GetCapturedStdout();
  setfatalcatch(0);
  EXPECT_EQ(status, expectstatus);
  return out;
}

// The checks on fullscreen work because stopping() does not reset afterwards: they show how far
// the scan came before it ended.
TEST(Options, UnknownSwitchStopsAtOnce) {
  EXPECT_EQ(stopping({"--bogus", "-w"}, 1), "unknown switch: --bogus\n");
  EXPECT_EQ(fullscreen, 1);  // later words are not read
  // Letters in a group are handled one after another. The w has already taken effect when z stops
  // the scan, and the message names the failing letter alone.
  EXPECT_EQ(stopping({"-wz"}, 1), "unknown switch: -z\n");
  EXPECT_EQ(fullscreen, 0);
  // Option names are case sensitive.
  EXPECT_EQ(stopping({"--Window"}, 1), "unknown switch: --Window\n");
  resetoptions();
}

TEST(Options, HelpAndVersionEndWithStatusOne) {
  std::string help = stopping({"--help"}, 1);
  // The short and the long form must print the very same text, so the checks below need just one
  // of them.
  EXPECT_EQ(stopping({"-h"}, 1), help);
  // A search with rfind() from position 0 can match nowhere but at the start, so this is a test
  // for a prefix.
  EXPECT_EQ(help.rfind("usage: vyr2 [option(s)] [gamename]\noptions:\n", 0), 0u);
  EXPECT_NE(help.find("\n-h  --hours X       Set host interval in hours\n"), std::string::npos);
  EXPECT_NE(help.find("\n    --waveout       Use waveout for sound\n"), std::string::npos);
  // The usage text proper ends with its example; the environment follows.
  const std::string example =
      "\nExample: vyr2 -wm   Runs Zazeroved UZ in a window and without music\n";
  // The example divides the output: what comes up to its end is counted, what follows is the part
  // on the environment.
  size_t end = help.find(example);
  ASSERT_NE(end, std::string::npos);
  int lines = 0;
  // Counts line ends up to and including the example's last one, so adding or dropping a line of
  // usage text means changing the 75.
  for (size_t i = 0; i < end + example.size(); i++) lines += help[i] == '\n';
  EXPECT_EQ(lines, 75);
  std::string env = help.substr(end + example.size());
  EXPECT_EQ(env.rfind("******* Environment *******\n", 0), 0u) << env;
  // Each variable's entry (its line and the indented ones under it) names
  // its default.
  const struct {
    const char* name;
    const char* fallback;
  } vars[] = {
      {"VYR2_DATA", "(default .)"},
      {"VYR2_SAVE", "(default .)"},
      {"VYR2_MAPS", "(default $VYR2_DATA/maps)"},
      {"VYR2_MODS", "(default $VYR2_SAVE/mods)"},
      {"VYR2_TEMP", "(default a new vyrN in $TEMP, else $TMP, else /tmp)"},
      {"SDL_VIDEODRIVER", "even one that opens no window"},
  };
  for (const auto& v : vars) {
    // The newline in front ties the match to the start of a line. VYR2_DATA is also mentioned
    // inside the entry for VYR2_MAPS, and that must not count.
    size_t at = env.find(std::string("\n") + v.name + " ");
    ASSERT_NE(at, std::string::npos) << v.name;
    // Steps over the newline that was matched, on to the first character of the entry's own line.
    size_t stop = at + 1;
    // Moves to the start of the following line for as long as that line is indented. If there is
    // no further newline, npos + 1 wraps to 0, the loop ends on the heading's first character, and
    // substr() takes the rest of the text.
    do stop = env.find('\n', stop) + 1;
    while (stop < env.size() && env[stop] == ' ');
    EXPECT_NE(env.substr(at, stop - at).find(v.fallback), std::string::npos) << v.name;
  }
  EXPECT_NE(env.find("build/tools/vyr2tool"), std::string::npos);

  std::string version = stopping({"--version"}, 1);
  EXPECT_EQ(stopping({"-v"}, 1), version);
  // Stops at the opening bracket; what stands inside it is left open.
  EXPECT_EQ(version.rfind("Zazeroved UZ, version 2.14 (", 0), 0u);
  EXPECT_EQ(version.back(), '\n');
  resetoptions();
}

// Fixture for tests that enable mods by file name. It points modpath at a fresh directory holding
// three empty .vm files and starts with no mod enabled, so a name resolves or fails by what was
// created there.
class OptionMods : public testing::Test {
 protected:
  // Has to be a writable array: mkdtemp() replaces the six X's in place, and from then on this is
  // the real path.
  char dir[64] = "/tmp/vyr2_optmods_XXXXXX";
  void SetUp() override {
    ASSERT_NE(mkdtemp(dir), nullptr);
    snprintf(modpath, pathlen, "%s", dir);
    for (const char* n : {"a.vm", "b.vm", "old.vm"}) {
      std::string p = std::string(dir) + "/" + n;
      FILE* f = fopen(p.c_str(), "w");
      ASSERT_NE(f, nullptr);
      fclose(f);
    }
    // hem is the index of the last enabled mod, so -1 means none, 0 one mod and 1 two.
    hem = -1;
  }
  // The files go first because rmdir() removes only an empty directory.
  void TearDown() override {
    for (const char* n : {"a.vm", "b.vm", "old.vm"}) remove((std::string(dir) + "/" + n).c_str());
    rmdir(dir);
    hem = -1;
    resetoptions();
  }
};

TEST_F(OptionMods, CommandLineModsReplaceTheConfiguredOnes) {
  // Stands for a mod enabled before the command line is read.
  enablemod("old.vm");
  testing::internal::CaptureStdout();
  // The result holds neither old.vm nor the missing file, which costs a message but no slot. The
  // repeated a.vm is not added again and keeps its place before b.vm.
  scan({"--enablemod", "a.vm", "-M", "missing.vm", "-M", "b.vm", "-M", "a.vm"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't find mod: missing.vm\n");
  // Checked with ASSERT because the next lines read slots 0 and 1.
  ASSERT_EQ(hem, 1);
  EXPECT_STREQ(enabledmods[0], "a.vm");
  EXPECT_STREQ(enabledmods[1], "b.vm");
}

TEST_F(OptionMods, NoModOptionKeepsTheConfiguredOnes) {
  enablemod("old.vm");
  // An unrelated option must not empty the list: the replacement depends on a mod option being
  // given.
  scan({"-w"});
  ASSERT_EQ(hem, 0);
  EXPECT_STREQ(enabledmods[0], "old.vm");
}

}  // namespace
