// The command-line options and their settings.
#include "core/options.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/config.h"
#include "core/files.h"
#include "core/general.h"
#include "core/runtime.h"
#include "core/textutil.h"

// Turns the words of a command line into the global settings below. scanargs cuts argv into single
// words and hands them to parseswitch, which looks each up in a table, runs that row's action and
// remembers in pending the handler for a value still to come. The next word then goes to that
// handler, which stores the value if it passes its checks. Defaults are filled in during static
// initialization, and settings and parser state carry over from word to word, so a second,
// independent command line needs resetoptions first.
int fullscreen, fade, intro, fullgrx;
int16_t antialias;
// framems is the time of one frame in milliseconds. --fps X stores 1000 / X with X cut to 200, so
// 50 gives 20 and anything from 200 up gives 5.
int animback, framems, filtering, bitplanes;
int fsw, fsh, winw, winh;
float dispgamma;
// fastgrx is a counter, not a flag: -xxx leaves it at 3. Each use also zeroes filtering, animback
// and fade, so a --fade placed after it turns fading on again.
int guiopacity, guipopups, badmouse, fastgrx, textonly;
// Volumes are held on a 0..255 scale while the options take 0..100: --musicvol 50 stores 50 * 255
// / 100 = 127. A percentage outside 0..100 leaves the old volume.
int musicvol, clickvol, sounddriver;
// hostonly is 1 after --host and 2 after --finalhost; the later of the two on the command line
// wins.
int hostonly, verify, statfile, scoredump, superhost, comptrn;
// tcpmode is 1 for server and 2 for client. Choosing the server also sets musicvol and sounddriver
// to 0, so a sound option has to follow it to have an effect. --allbutermor sets newgame as well.
int newgame, allbutermor, doperftest, tcpmode;
char ipadr[ipadrlen];
int port;
char preexec[execlen], postexec[execlen];
// hostinterval counts minutes: --hours 24 stores 1440. It and the weekday hours in hosthour
// displace each other, since the options for one clear the other.
int quickhost, hostinterval;
int hosthour[7];
int pauseday[7];
// uploadtime is given in minutes but stored multiplied by 60000, so --uploadtime 5 stores 300000.
// Zero is an accepted value, which is why the default is -1.
int uploadtime, clientstart, nonationsel;
int nationctl[nations];
char newmapfile[mapfilelen];
int newresearch, newhofsize, newindepstr, newmagicsites, neweventrarity;
int newtotalvp, newrequiredvp, newrichness, newstartprov;
char newmasterpass[masterpasslen];
int newvicprov, newvicvyr, newcapitalvp, newrenaming, newnoscoregraphs, newnonationinfo;
const char* gname;

// Parser state: the handler of the option whose value the next word is,
// the weekday of a --hosttime waiting for its hour, and whether this
// command line has emptied the enabled mod list yet.
typedef void (*valuefn)(const char* word);
// Holds at most one handler, so an option with two values must chain them, the first handler
// making the second pending.
static valuefn pending;
static int hostday;
static int modsreplaced;

// Every command-line setting back to its default; also run once at start.
void resetoptions() {
  fullscreen = 1;
  fade = 1;
  intro = 1;
  antialias = 1;
  fullgrx = 0;
  musicvol = 255;
  clickvol = 80;
  sounddriver = 1;
  animback = 1;
  framems = 20;
  filtering = 2;
  // A value --bitplanes cannot store, as it holds its number to 1..256, so the unset state stays
  // distinguishable.
  bitplanes = -1;
  fsw = winw = 800;
  fsh = winh = 600;
  dispgamma = -1.0f;
  guiopacity = -1;
  guipopups = 1;
  badmouse = 0;
  fastgrx = 0;
  textonly = 0;
  // This counter is declared outside the options header but reset here too, because -d adds one to
  // it each time.
  dbglevel = 0;
  hostonly = verify = statfile = scoredump = superhost = comptrn = 0;
  newgame = allbutermor = doperftest = tcpmode = 0;
  ipadr[0] = 0;
  port = 0;
  preexec[0] = postexec[0] = 0;
  quickhost = hostinterval = 0;
  for (int i = 0; i < 7; i++) {
    hosthour[i] = -1;
    pauseday[i] = 0;
  }
  uploadtime = -1;
  clientstart = 1;
  nonationsel = 0;
  for (int i = 0; i < nations; i++) nationctl[i] = 0;
  newmapfile[0] = 0;
  newresearch = 1;
  newhofsize = 10;
  newindepstr = 3;
  newmagicsites = 40;
  // The -1 in these three settings lies outside what their options store (1..2 for rarity, 0..25
  // for the two point counts), so a given 0 points differs from no option at all.
  neweventrarity = -1;
  newtotalvp = -1;
  newrequiredvp = -1;
  newrichness = 2;
  newstartprov = 1;
  newmasterpass[0] = 0;
  // Zero here means the option was not used: --vicprov raises its number to at least 2 and
  // --vicvyr to at least 20, so neither can store 0.
  newvicprov = newvicvyr = 0;
  newcapitalvp = newrenaming = newnoscoregraphs = newnonationinfo = 0;
  gname = nullptr;
  // The parser's own state is reset with the settings; a handler left pending would take the first
  // word of the next command line as its value.
  pending = nullptr;
  hostday = -1;
  modsreplaced = 0;
}

// The comma expression runs resetoptions for its effect and yields 1, so the defaults stand before
// main starts. A setting written by another static initializer that ran earlier is overwritten
// here.
static const int optionsready = (resetoptions(), 1);

// Reads a decimal integer at the start of the word (blanks and a sign
// allowed); 0 when the word does not begin with a number. Values beyond
// the i32 range are cut to it.
static int readint(const char* w, int* out) {
  // p only checks that a digit follows the blanks and the sign; the conversion starts again from
  // w. Text after the digits is ignored, so "12abc" reads as 12, while "-" or "abc" returns 0 and
  // leaves out untouched.
  const char* p = w;
  while (isspace((unsigned char)*p)) p++;
  if (*p == '+' || *p == '-') p++;
  if (!isdigit((unsigned char)*p)) return 0;
  errno = 0;
  // strtoll itself stops at the long long limits on overflow, so even a very long run of digits
  // reaches the two cuts below with the right sign: 99999999999 becomes 2147483647.
  long long v = strtoll(w, nullptr, 10);
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  *out = (int)v;
  return 1;
}

// Reads a decimal fraction at the start of the word; 0 when the word does
// not begin with a number.
static int readfloat(const char* w, double* out) {
  const char* p = w;
  while (isspace((unsigned char)*p)) p++;
  if (*p == '+' || *p == '-') p++;
  // One leading point is let through so that ".5" counts as a number. Asking for a digit next
  // keeps out words such as "inf" and "nan", which strtod would accept.
  if (*p == '.') p++;
  if (!isdigit((unsigned char)*p)) return 0;
  *out = strtod(w, nullptr);
  return 1;
}

// v held to lo..hi.
static int clampint(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// v x m cut to the i32 range, for v of 0 or more.
static int scaled(int v, long long m) {
  // The product is formed in 64 bits because it can pass the int range: 35791 * 60000 = 2147460000
  // still fits, 35792 * 60000 = 2147520000 is cut to INT_MAX. There is no lower cut, hence the
  // demand for v of 0 or more.
  long long r = (long long)v * m;
  return r > INT_MAX ? INT_MAX : (int)r;
}

// A value-taking option whose integer must lie in lo..hi.
#define INRANGE(lo, hi, stmt)                          \
  [](const char* w) {                                  \
    int x;                                             \
    if (readint(w, &x) && x >= (lo) && x <= (hi)) stmt; \
  }

// The values of --res: width 160..32768, then height 100..32768.
static void resheight(const char* w) {
  int y;
  // A refused height leaves both heights as they were, although the width before it has already
  // been stored.
  if (readint(w, &y) && y >= 100 && y <= 32768) fsh = winh = y;
}

static void reswidth(const char* w) {
  int x;
  if (readint(w, &x) && x >= 160 && x <= 32768) {
    // The full-screen and the window width are set together, so --res applies whichever mode is
    // chosen, before or after it.
    fsw = winw = x;
    // Works only because parseswitch clears pending before it calls this handler. The height is
    // awaited only after an accepted width; otherwise the next word is treated as a fresh one.
    pending = resheight;
  }
}

// The values of --hosttime: a weekday, then its hour 0..23.
static void hosthourvalue(const char* w) {
  int y;
  // The weekday's range is checked here, not when it is read, so that the hour word is consumed in
  // either case: "--hosttime 9 12" swallows both words and stores nothing. The check also guards
  // the index into hosthour.
  if (readint(w, &y) && hostday >= 0 && hostday <= 6 && y >= 0 && y <= 23) hosthour[hostday] = y;
}

static void hostdayvalue(const char* w) {
  int x;
  if (readint(w, &x)) hostday = x;
  // Set without regard to whether the day was readable, so the word after it is still taken as the
  // hour and not as an option or the game name.
  pending = hosthourvalue;
}

// No host hour on any day.
static void clearhosthours() {
  for (int i = 0; i < 7; i++) hosthour[i] = -1;
}

// A mod of the --enablemod list; the first one on a command line replaces
// the enabled mods. A missing mod is reported and skipped.
static void enablemodvalue(const char* w) {
  // Happens for the first word of the list even when that mod turns out to be missing, so naming
  // one unknown mod still drops the enabled ones. Later words, also after a second --enablemod,
  // add to the list until resetoptions clears the flag.
  if (!modsreplaced) {
    hem = -1;
    modsreplaced = 1;
  }
  if (fileexists("%s/%s", modpath, w)) {
    enablemod(w);
  } else {
    printf("Can't find mod: %s\n", w);
  }
}

// Each entry is one complete line with its own newline, and the printing loop takes the array's
// size, so lines can be added freely. The text is not derived from the options table: a new option
// needs an entry in both, and some accepted ones, such as --superhost and --badmouse, are not
// listed here.
static const char* const usagetext[] = {
    "usage: vyr2 [option(s)] [gamename]\n",
    "options:\n",
    "-i  --nointro       Disables the intro animation\n",
    "-v  --version       Print version number and exit\n",
    "-d                  Increase debug level\n",
    "-g  --host          Generate new turn and exit\n",
    "    --verify        Verify all 2h-files and exit (creates .chk files)\n",
    "    --statfile      Create a player info file after each turn (stats.txt)\n",
    "    --scoredump     Create a score file after each turn (scores.html)\n",
    "    --finalhost     Generate new turn, send out final score msg and exit\n",
    "******* Network Options *******\n",
    "-C  --tcpclient     Connect to a Duzovodoz multiplayer server\n",
    "-S  --tcpserver     Start a Duzovodoz multiplayer server\n",
    "    --ipadr XXX     Use this IP-adr when connecting to server\n",
    "    --port X        Use this port nbr\n",
    "    --preexec CMD   Execute this command before each turn generation\n",
    "    --postexec CMD  Execute this command after each turn generation\n",
    "-t  --hosttime X Y  Host on day X (0=sunday) hour Y (0-23)\n",
    "    --minutes X     Set host interval in minutes\n",
    "-h  --hours X       Set host interval in hours\n",
    "    --pauseday X    Stop timer on this day (0=sunday)\n",
    "-q  --quickhost     Host as soon as all turns are done\n",
    "-n  --nonationsel   No nation selection when resuming a network game\n",
    "    --noclientstart Clients cannot start the game during Choose Participants\n",
    "    --uploadtime X  Nbr of minutes before game is created. (default off)\n",
    "    --closed X      Nation is closed X=nation number (0-16)\n",
    "    --easyai X      Nation is ai controlled X=nation number (0-16)\n",
    "    --normai X      Nation is ai controlled X=nation number (0-16)\n",
    "    --hardai X      Nation is ai controlled X=nation number (0-16)\n",
    "    --impai X       Nation is ai controlled X=nation number (0-16)\n",
    "******* New Game Options *******\n",
    "    --mapfile XXX   Filename of map. E.g. eye.map\n",
    "    --research X    Research difficulty 0-3 (default 1)\n",
    "    --hofsize X     Size of Hall of Fame 5-15 (default 10)\n",
    "    --indepstr X    Strength of Independents 0-9 (default 3)\n",
    "    --magicsites X  Magic site frequency 0-75 (default 40)\n",
    "    --eventrarity X Random event rarity 1-2, 1=common 2=rare\n",
    "    --totalvp X     Vic. points available in the world 0-25\n",
    "    --capitalvp     One extra victory per capital\n",
    "    --requiredvp X  Vic. points required for victory (default total/2)\n",
    "    --vicprov X     Provinces required for victory\n",
    "    --vicvyr X      Vyrlance points required for victory\n",
    "    --richness X    World richness 1-3 (default 2)\n",
    "    --masterpass XX Master password. E.g. quillfernhood\n",
    "    --startprov X   Number of starting provinces (1-9)\n",
    "    --renaming      Enable commander renaming\n",
    "    --noscoregraphs Disable score graphs\n",
    "    --nonationinfo  No info at all on other nations\n",
    "-M  --enablemod XXX Enable mod XXX. E.g. rudeve.vm\n",
    "******* Video Options *******\n",
    "-w  --window        Run Zazeroved UZ in a window\n",
    "-u  --fullscreen    Use the entire screen\n",
    "    --bitplanes X   Try to use a color depth of X bits per pixel\n",
    "-T  --textonly      Use this with --tcpserver to get graphicless server\n",
    "    --gamma X       Set gamma function (brightness) 0.1 - 5.0 (default=1.0)\n",
    "    --opacity X     Set gui opacity 0 - 100\n",
    "-r  --res X Y       Set screen resolution / window size (default=800 600)\n",
    "    --animback      Use animated backgrounds\n",
    "-a  --noanimback    Don't use animated backgrounds\n",
    "    --fade          Use fade effects\n",
    "-f  --nofade        No fade effects\n",
    "    --nopopups      No helpful popups\n",
    "    --fps X         Maximum nbr of frames per second (default=50)\n",
    "    --filtering X   Quality of OpenGL filtering 0-3 (default=2)\n",
    "-x  --fastgrx       Faster graphics (use 3 times for best performance (-xxx))\n",
    "-p  --perftest      Run a performance test and exit\n",
    "******* Audio Options *******\n",
    "-s  --nosound       No sound effects\n",
    "-m  --nomusic       No music\n",
    "    --musicvol X    Set music volume, 0-100\n",
    "    --clickvol X    Set mouse click volume, 0-100\n",
    "    --defsound      Use default sound device\n",
    "    --directsound   Use direct sound\n",
    "    --waveout       Use waveout for sound\n",
    "Example: vyr2 -wm   Runs Zazeroved UZ in a window and without music\n",
    "******* Environment *******\n",
    "VYR2_DATA DIR       Graphics, battle maps and sounds (default .)\n",
    "VYR2_SAVE DIR       Game directories and vyr2config (default .)\n",
    "VYR2_MAPS DIR       World maps (default $VYR2_DATA/maps)\n",
    "VYR2_MODS DIR       Mod files (default $VYR2_SAVE/mods)\n",
    "VYR2_TEMP DIR       This run's temporary directory, taken as named\n",
    "                    (default a new vyrN in $TEMP, else $TMP, else /tmp)\n",
    "SDL_VIDEODRIVER X   Use SDL's video driver X, even one that opens no window\n",
    "A directory that starts with ~/ is under $HOME.\n",
    "The game-file tool is vyr2tool: build/tools/vyr2tool --help\n",
};

// Prints the usage text, then the environment it reads, and ends the
// program.
static void showusage() {
  for (const char* line : usagetext) fputs(line, stdout);
  quitprogram(1);
}

// Prints the version line and ends the program.
static void showversion() {
  // The date and time are those of compiling this source file, so they stay the same when only
  // other files are rebuilt.
  printf("Zazeroved UZ, version %.2f (%s %s)\n", 2.14, __DATE__, __TIME__);
  quitprogram(1);
}

// One option: its name, what the word itself does, and the handler of the
// value that follows it (null for options without a value).
struct optdef {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything and work on the
  // global settings alone.
  void (*act)();
  // Becomes pending after act has run. A row may have both: --hosttime zeroes the interval at once
  // and then waits for its day.
  valuefn value;
};

// Wraps statements in a lambda that converts to the act pointer. Several statements are joined by
// semicolons; a comma outside parentheses would split the macro argument.
#define SET(stmt) [] { stmt; }

// Names are compared whole, so there are no abbreviations and no "--name=value" form; a short form
// is a row of its own that must repeat the long form's action. Values given through INRANGE are
// ignored when outside its bounds, and the statement may cut them further: --totalvp 40 passes the
// test and stores 25.
static const optdef options[] = {
    // Display.
    {"--window", SET(fullscreen = 0), nullptr},
    {"--windowed", SET(fullscreen = 0), nullptr},
    {"-w", SET(fullscreen = 0), nullptr},
    {"--fullscreen", SET(fullscreen = 1), nullptr},
    {"-u", SET(fullscreen = 1), nullptr},
    {"--res", nullptr, reswidth},
    {"-r", nullptr, reswidth},
    {"--bitplanes", nullptr, INRANGE(1, INT_MAX, bitplanes = clampint(x, 1, 256))},
    {"--gamma", nullptr,
     [](const char* w) {
       double x;
       // Out-of-range numbers are pulled to the nearest limit, not ignored: 0 gives 0.1 and 9
       // gives 5.0. The result is thus positive and cannot collide with the -1.0 default.
       if (readfloat(w, &x)) dispgamma = x <= 0.1 ? 0.1f : (x > 5.0 ? 5.0f : (float)x);
     }},
    {"--opacity", nullptr,
     [](const char* w) {
       int x;
       // Cut to the limits, so 300 stores 100; only a word that is no number leaves the default of
       // -1.
       if (readint(w, &x)) guiopacity = clampint(x, 0, 100);
     }},
    {"--fps", nullptr, INRANGE(1, INT_MAX, framems = 1000 / clampint(x, 1, 200))},
    {"--filtering", nullptr,
     [](const char* w) {
       int x;
       // The two ends differ: 7 is lowered to 3, but a negative number is ignored and the old
       // quality stays.
       if (readint(w, &x) && (x > 3 ? 3 : x) >= 0) filtering = x > 3 ? 3 : x;
     }},
    {"--fastgrx", SET(fastgrx++; filtering = animback = fade = 0), nullptr},
    {"-x", SET(fastgrx++; filtering = animback = fade = 0), nullptr},
    {"--animback", SET(animback = 1), nullptr},
    {"--noanimback", SET(animback = 0), nullptr},
    {"-a", SET(animback = 0), nullptr},
    {"--fade", SET(fade = 1), nullptr},
    {"--nofade", SET(fade = 0), nullptr},
    {"-f", SET(fade = 0), nullptr},
    {"--nopopups", SET(guipopups = 0), nullptr},
    {"--badmouse", SET(badmouse = 1), nullptr},
    {"--textonly", SET(textonly = 1), nullptr},
    {"-T", SET(textonly = 1), nullptr},
    {"--intro", SET(intro = 1), nullptr},
    {"--nointro", SET(intro = 0), nullptr},
    {"-i", SET(intro = 0), nullptr},
    {"--antialiasing", SET(antialias = 1), nullptr},
    {"--noantialiasing", SET(antialias = 0), nullptr},
    {"--fullgrx", SET(fullgrx = 0), nullptr},
    // Sound.
    {"--nosound", SET(sounddriver = 0), nullptr},
    {"-s", SET(sounddriver = 0), nullptr},
    {"--nomusic", SET(musicvol = 0), nullptr},
    {"-m", SET(musicvol = 0), nullptr},
    {"--musicvol", nullptr, INRANGE(0, 100, musicvol = x * 255 / 100)},
    {"--clickvol", nullptr, INRANGE(0, 100, clickvol = x * 255 / 100)},
    {"--defsound", SET(sounddriver = 1), nullptr},
    {"--arts", SET(sounddriver = 1), nullptr},
    {"--esd", SET(sounddriver = 2), nullptr},
    {"-e", SET(sounddriver = 2), nullptr},
    {"--oss", SET(sounddriver = 3), nullptr},
    {"-o", SET(sounddriver = 3), nullptr},
    {"--directsound", SET(sounddriver = 4), nullptr},
    {"--waveout", SET(sounddriver = 5), nullptr},
    // Program modes, hosting and network.
    {"--host", SET(hostonly = 1), nullptr},
    {"-g", SET(hostonly = 1), nullptr},
    {"--finalhost", SET(hostonly = 2), nullptr},
    {"--verify", SET(verify = 1), nullptr},
    {"--statfile", SET(statfile = 1), nullptr},
    {"--scoredump", SET(scoredump = 1), nullptr},
    {"--superhost", SET(superhost = 1), nullptr},
    {"--comptrn", SET(comptrn = 1), nullptr},
    {"--newgame", SET(newgame = 1), nullptr},
    {"--allbutermor", SET(allbutermor = 1; newgame = 1), nullptr},
    {"--perftest", SET(doperftest = 1), nullptr},
    {"-p", SET(doperftest = 1), nullptr},
    {"-d", SET(dbglevel++), nullptr},
    {"--tcpserver", SET(tcpmode = 1; musicvol = 0; sounddriver = 0), nullptr},
    {"-S", SET(tcpmode = 1; musicvol = 0; sounddriver = 0), nullptr},
    {"--tcpclient", SET(tcpmode = 2), nullptr},
    {"-C", SET(tcpmode = 2), nullptr},
    {"--ipadr", nullptr, [](const char* w) { mystrncpy(ipadr, w, ipadrlen); }},
    {"--port", nullptr,
     [](const char* w) {
       int x;
       if (readint(w, &x)) port = x;
     }},
    {"--preexec", nullptr, [](const char* w) { mystrncpy(preexec, w, execlen); }},
    {"--postexec", nullptr, [](const char* w) { mystrncpy(postexec, w, execlen); }},
    {"--quickhost", SET(quickhost = 1), nullptr},
    {"-q", SET(quickhost = 1), nullptr},
    {"--minutes", nullptr,
     [](const char* w) {
       int x;
       // The weekday hours go before the number is looked at, so they are dropped even when the
       // value is unreadable or not positive and the interval stays as it was.
       clearhosthours();
       if (readint(w, &x) && x > 0) hostinterval = x;
     }},
    {"--hours", nullptr,
     [](const char* w) {
       int x;
       clearhosthours();
       // The test for x above 0 also meets what scaled asks of its first argument.
       if (readint(w, &x) && x > 0) hostinterval = scaled(x, 60);
     }},
    {"--hosttime", SET(hostinterval = 0), hostdayvalue},
    {"-t", SET(hostinterval = 0), hostdayvalue},
    {"--pauseday", nullptr, INRANGE(0, 6, pauseday[x] = 1)},
    {"--uploadtime", nullptr, INRANGE(0, INT_MAX, uploadtime = scaled(x, 60000))},
    {"--noclientstart", SET(clientstart = 0), nullptr},
    {"--nonationsel", SET(nonationsel = 1), nullptr},
    {"-n", SET(nonationsel = 1), nullptr},
    // New game and nation control.
    {"--mapfile", nullptr, [](const char* w) { mystrncpy(newmapfile, w, mapfilelen); }},
    {"--research", nullptr, INRANGE(0, 3, newresearch = x)},
    {"--hofsize", nullptr, INRANGE(5, 15, newhofsize = x)},
    {"--indepstr", nullptr, INRANGE(0, 9, newindepstr = x)},
    {"--magicsites", nullptr, INRANGE(0, 75, newmagicsites = x)},
    {"--eventrarity", nullptr, INRANGE(1, 2, neweventrarity = x)},
    {"--totalvp", nullptr, INRANGE(0, INT_MAX, newtotalvp = x > 25 ? 25 : x)},
    {"--requiredvp", nullptr, INRANGE(0, INT_MAX, newrequiredvp = x > 25 ? 25 : x)},
    {"--capitalvp", SET(newcapitalvp = 1), nullptr},
    {"--vicprov", nullptr, INRANGE(1, 9999, newvicprov = x < 2 ? 2 : x)},
    {"--vicvyr", nullptr, INRANGE(1, INT_MAX, newvicvyr = x < 20 ? 20 : x)},
    {"--richness", nullptr, INRANGE(1, 3, newrichness = x)},
    {"--masterpass", nullptr, [](const char* w) { mystrncpy(newmasterpass, w, masterpasslen); }},
    {"--startprov", nullptr, INRANGE(1, 9, newstartprov = x)},
    {"--renaming", SET(newrenaming = 1), nullptr},
    {"--noscoregraphs", SET(newnoscoregraphs = 1), nullptr},
    {"--nonationinfo", SET(newnonationinfo = 1), nullptr},
    {"--closed", nullptr, INRANGE(0, nations - 1, nationctl[x] = -3)},
    {"--easyai", nullptr, INRANGE(0, nations - 1, nationctl[x] = 20)},
    {"--normai", nullptr, INRANGE(0, nations - 1, nationctl[x] = 21)},
    {"--hardai", nullptr, INRANGE(0, nations - 1, nationctl[x] = 22)},
    {"--impai", nullptr, INRANGE(0, nations - 1, nationctl[x] = 23)},
    {"--enablemod", nullptr, enablemodvalue},
    {"-M", nullptr, enablemodvalue},
    // Information: these end the program.
    {"--help", showusage, nullptr},
    {"-h", showusage, nullptr},
    {"--version", showversion, nullptr},
    {"-v", showversion, nullptr},
};

// 1 when the last option still waits for its value.
int switchpending() { return pending != nullptr; }

// One word: the value of the pending option, or an option (its action run,
// its value handler made pending); an unknown option ends the program.
void parseswitch(const char* word) {
  (void)optionsready;
  // A waiting handler comes before the table, so the word is taken as a value even if it looks
  // like an option: "--mapfile" followed by "--window" stores "--window" as the map name.
  if (pending) {
    valuefn f = pending;
    // Must be cleared before the call: a handler may make a second one pending, as --res and
    // --hosttime do, and clearing afterwards would wipe it out.
    pending = nullptr;
    f(word);
    return;
  }
  for (const optdef& o : options) {
    if (strcmp(o.name, word) != 0) continue;
    // The action runs as soon as the option's name is read, before any value arrives, so its
    // effect stays even if the value is later refused or never comes.
    if (o.act) o.act();
    if (o.value) pending = o.value;
    return;
  }
  printf("unknown switch: %s\n", word);
  // The program ends here, so the settings made by earlier words are never put to use.
  quitprogram(1);
}

// The command line: long options, runs of one-letter options, values and
// the game name.
void scanargs(int argc, char** argv) {
  // Starts at 1 because argv[0] is the program's own name. An option still waiting at the end is
  // not reported here; switchpending tells the caller.
  for (int i = 1; i < argc; i++) {
    const char* w = argv[i];
    // Tested before the single dash, as otherwise "--window" would be split into letters. w[1] is
    // read only after w[0] proved to be a dash, so an empty word is not read past its terminator.
    if (w[0] == '-' && w[1] == '-') {
      parseswitch(w);
    } else if (w[0] == '-') {
      // "-wm" is handled as "-w" and then "-m". The last letter may take a value from the
      // following words: "-wr 1024 768" opens a window and sets its size. A lone "-" has no
      // letters and does nothing.
      for (const char* c = w + 1; *c; c++) {
        char piece[3] = {'-', *c, 0};
        parseswitch(piece);
      }
    } else if (pending) {
      parseswitch(w);
    } else {
      // With several such words the last one wins. Only the pointer is kept, so the argv strings
      // must live as long as gname is used.
      gname = w;
    }
  }
}
