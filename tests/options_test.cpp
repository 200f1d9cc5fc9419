#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/general.h"
#include "core/options.h"
#include "core/runtime.h"

namespace {

struct intcase {
  std::vector<const char*> words;
  int* setting;
  const char* name;
  int expected;
};

// Scans a command line (without the program's name) from default settings.
static void scanv(const std::vector<const char*>& words) {
  resetoptions();
  std::vector<char*> argv{const_cast<char*>("vyr2")};
  for (const char* w : words) argv.push_back(const_cast<char*>(w));
  scanargs((int)argv.size(), argv.data());
}
static void scan(std::initializer_list<const char*> words) { scanv(words); }

static std::string joined(const std::vector<const char*>& words) {
  std::string s;
  for (const char* w : words) s += std::string(" ") + w;
  return s;
}

#define S(var) &var, #var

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
    {{"--pauseday", "7"}, &pauseday[0], "pauseday[0]", 0},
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
    {{"--closed", "17"}, &nationctl[16], "nationctl[16]", 0},
    // A pending value takes any word; "-wm" while waiting gives "-w" as the
    // value and "-m" as an option.
    {{"--port", "-wm"}, S(fullscreen), 1},
    {{"--port", "-wm"}, S(musicvol), 0},
    {{"--res", "-1", "768"}, S(fsw), 800},
    // A value-taking option at the end of the line waits without effect.
    {{"-m", "--musicvol"}, S(musicvol), 0},
};

TEST(Options, EachOptionGivesItsSetting) {
  for (const intcase& c : intcases) {
    scanv(c.words);
    EXPECT_EQ(*c.setting, c.expected) << c.name << " after" << joined(c.words);
  }
  resetoptions();
}

TEST(Options, DefaultsAreTheDocumentedOnes) {
  resetoptions();
  EXPECT_EQ(fullscreen, 1);
  EXPECT_EQ(antialias, 1);
  EXPECT_EQ(musicvol, 255);
  EXPECT_EQ(clickvol, 80);
  EXPECT_EQ(sounddriver, 1);
  EXPECT_EQ(framems, 20);
  EXPECT_EQ(filtering, 2);
  EXPECT_FLOAT_EQ(dispgamma, -1.0f);
  EXPECT_EQ(uploadtime, -1);
  EXPECT_EQ(clientstart, 1);
  for (int i = 0; i < 7; i++) EXPECT_EQ(hosthour[i], -1);
  EXPECT_EQ(newhofsize, 10);
  EXPECT_EQ(newmagicsites, 40);
  EXPECT_EQ(gname, nullptr);
  EXPECT_EQ(switchpending(), 0);
}

TEST(Options, AntialiasingAndGamma) {
  scan({"--noantialiasing"});
  EXPECT_EQ(antialias, 0);
  scan({"--noantialiasing", "--antialiasing"});
  EXPECT_EQ(antialias, 1);
  struct {
    const char* value;
    float expected;
  } gammas[] = {{"9", 5.0f}, {"0", 0.1f}, {"0.1", 0.1f}, {"1.5", 1.5f}, {".5", 0.5f}, {"x", -1.0f}};
  for (auto& g : gammas) {
    scan({"--gamma", g.value});
    EXPECT_FLOAT_EQ(dispgamma, g.expected) << g.value;
  }
  resetoptions();
}

TEST(Options, TextValuesAreBoundedCopies) {
  scan({"--masterpass", "--foo"});
  EXPECT_STREQ(newmasterpass, "--foo");
  EXPECT_EQ(switchpending(), 0);

  std::string longword(700, 'a');
  scan({"--masterpass", longword.c_str(), "--ipadr", longword.c_str(), "--preexec",
        longword.c_str(), "--postexec", "echo done", "--mapfile", longword.c_str()});
  EXPECT_EQ(strlen(newmasterpass), 49u);
  EXPECT_EQ(strlen(ipadr), 249u);
  EXPECT_EQ(strlen(preexec), 499u);
  EXPECT_STREQ(postexec, "echo done");
  EXPECT_EQ(strlen(newmapfile), 499u);
  resetoptions();
}

TEST(Options, GameNameIsTheLastPlainWord) {
  scan({"first", "-w", "second"});
  ASSERT_NE(gname, nullptr);
  EXPECT_STREQ(gname, "second");
  scan({"--res", "100", "768"});
  ASSERT_NE(gname, nullptr);
  EXPECT_STREQ(gname, "768");
  scan({"--port", "game"});
  EXPECT_EQ(gname, nullptr);
  EXPECT_EQ(port, 0);
  resetoptions();
}

// Runs a command line that ends the program; returns what it printed.
static std::string stopping(std::initializer_list<const char*> words, int expectstatus) {
  setfatalcatch(1);
  testing::internal::CaptureStdout();
  int status = -1;
  try {
    scan(words);
  } catch (const fatal_stop& e) {
    status = e.status;
  }
  std::string out = testing::internal::GetCapturedStdout();
  setfatalcatch(0);
  EXPECT_EQ(status, expectstatus);
  return out;
}

TEST(Options, UnknownSwitchStopsAtOnce) {
  EXPECT_EQ(stopping({"--bogus", "-w"}, 1), "unknown switch: --bogus\n");
  EXPECT_EQ(fullscreen, 1);  // later words are not read
  EXPECT_EQ(stopping({"-wz"}, 1), "unknown switch: -z\n");
  EXPECT_EQ(fullscreen, 0);
  EXPECT_EQ(stopping({"--Window"}, 1), "unknown switch: --Window\n");
  resetoptions();
}

TEST(Options, HelpAndVersionEndWithStatusOne) {
  std::string help = stopping({"--help"}, 1);
  EXPECT_EQ(stopping({"-h"}, 1), help);
  EXPECT_EQ(help.rfind("usage: vyr2 [option(s)] [gamename]\noptions:\n", 0), 0u);
  EXPECT_NE(help.find("\n-h  --hours X       Set host interval in hours\n"), std::string::npos);
  EXPECT_NE(help.find("\n    --waveout       Use waveout for sound\n"), std::string::npos);
  int lines = 0;
  for (char c : help) lines += c == '\n';
  EXPECT_EQ(lines, 75);

  std::string version = stopping({"--version"}, 1);
  EXPECT_EQ(stopping({"-v"}, 1), version);
  EXPECT_EQ(version.rfind("Zazeroved UZ, version 2.14 (", 0), 0u);
  EXPECT_EQ(version.back(), '\n');
  resetoptions();
}

class OptionMods : public testing::Test {
 protected:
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
    hem = -1;
  }
  void TearDown() override {
    for (const char* n : {"a.vm", "b.vm", "old.vm"}) remove((std::string(dir) + "/" + n).c_str());
    rmdir(dir);
    hem = -1;
    resetoptions();
  }
};

TEST_F(OptionMods, CommandLineModsReplaceTheConfiguredOnes) {
  enablemod("old.vm");
  testing::internal::CaptureStdout();
  scan({"--enablemod", "a.vm", "-M", "missing.vm", "-M", "b.vm", "-M", "a.vm"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't find mod: missing.vm\n");
  ASSERT_EQ(hem, 1);
  EXPECT_STREQ(enabledmods[0], "a.vm");
  EXPECT_STREQ(enabledmods[1], "b.vm");
}

TEST_F(OptionMods, NoModOptionKeepsTheConfiguredOnes) {
  enablemod("old.vm");
  scan({"-w"});
  ASSERT_EQ(hem, 0);
  EXPECT_STREQ(enabledmods[0], "old.vm");
}

}  // namespace
