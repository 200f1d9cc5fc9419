// Command-line options: the settings they write and the parser.
#pragma once

#include <cstdint>

// Display.
extern int fullscreen, fade, intro, fullgrx;
extern int16_t antialias;
extern int animback, framems, filtering, bitplanes;
extern int fsw, fsh, winw, winh;
// Display gamma (-1.0 leaves the display alone); the C library owns the name
// gamma, so the setting is called dispgamma.
extern float dispgamma;
extern int guiopacity, guipopups, badmouse, fastgrx, textonly;

// Sound.
extern int musicvol, clickvol, sounddriver;

// Program modes, hosting and network.
extern int hostonly, verify, statfile, scoredump, superhost, comptrn;
extern int newgame, allbutermor, doperftest, tcpmode;
constexpr int ipadrlen = 250, execlen = 500;
extern char ipadr[ipadrlen];
extern int port;
extern char preexec[execlen], postexec[execlen];
extern int quickhost, hostinterval;
extern int hosthour[7];  // hour per weekday (0 Sunday), -1 none
extern int pauseday[7];
extern int uploadtime, clientstart, nonationsel;

// New game and nation control.
constexpr int nations = 17;
extern int nationctl[nations];  // 0 as the game says, -3 closed, 20..23 computer level 1..4
constexpr int mapfilelen = 500, masterpasslen = 50;
extern char newmapfile[mapfilelen];
extern int newresearch, newhofsize, newindepstr, newmagicsites, neweventrarity;
extern int newtotalvp, newrequiredvp, newrichness, newstartprov;
extern char newmasterpass[masterpasslen];
extern int newvicprov, newvicvyr, newcapitalvp, newrenaming, newnoscoregraphs, newnonationinfo;

// The game name from the command line (null while there is none).
extern const char* gname;

// Handles one command-line word: an option, or the value an option waits for.
// --help, --version and an unknown option end the program from inside it.
void parseswitch(const char* word);

// 1 while an option waits for its value.
int switchpending();

// Scans the command-line words argv[1] .. argv[argc-1]: double-dash words go
// whole to parseswitch, single-dash words are split into one-letter options,
// a word an option waits for is its value, any other word is the game name.
void scanargs(int argc, char** argv);

// Gives every setting above its default and clears the parser's state
// (fullscreen 1, dbglevel 0, no game name); for tests and start-up.
void resetoptions();
