// The program's directories and its configuration file "vyr2config".
#pragma once

constexpr int pathlen = 2000;  // every directory path, including the end
extern char datapath[pathlen];  // graphics, battle maps, the model file, sounds
extern char savepath[pathlen];  // game directories, the configuration file
extern char temppath[pathlen];  // this run's own temporary directory
extern char mappath[pathlen];   // world maps
extern char modpath[pathlen];   // mod files

// 1 when temppath ends in "/vyr%d" with a number (not given exactly by
// "VYR2_TEMP"); the number and the expanded directory it lies in.
extern int tempnumbered;
extern int tempnumber;
extern char tempbase[pathlen];

// Configuration fields that no option sets.
extern int mainmusic;    // 1 medieval main music, 0 none
extern int battlemusic;  // 1 medieval, 2 metal, 0 none
extern int configspare;  // kept and written back
extern int gfxdetail;    // -1 until the first-start measurement stored one

constexpr int configversion = 207;

// Fills the five directory paths from the defaults and the environment.
// A value that does not fit (pathlen) is refused: fatal "path too long:
// ..." with the start of the value, never cut.
void setpaths();

// Without "VYR2_DATA", and when datapath holds no battle maps: the data
// directory the build writes beside the programs (the first of EXEDIR,
// EXEDIR/.. and EXEDIR/../.. with a "gamedata" that holds them).
void usebuiltdata();

// Replaces a leading "~/" by the value of "HOME" (unchanged without HOME);
// fatal "path too long: ..." when the result does not fit.
void expandhome(char* path);

// Reads "%s/vyr2config" of savepath when it is a regular file that opens;
// a file of another version is removed. Damaged or short files never stop
// the program.
void readconfig();

// Writes "%s/vyr2config" of savepath from the current settings, for keeps
// (openforkeeps). Fatal "cannot create config file PATH: REASON".
void writeconfig();

// Creates modpath with its parents when it is not a directory yet.
void createmoddir();

// Gives the configuration-only fields above their defaults (for tests).
void resetconfig();
