// Map keyword files: the header globals, the description, header and
// geometry passes, the keyword check, and the writer cmf.
//
// A map file comes from outside: a bad one is refused (the pass returns -1
// and maperror says why), it never stops the program.
#pragma once

#include <cstdint>

#include "core/records.h"
#include "world/maptext.h"

// Terrain, neighbour and start provinces lie in 1..maxmapprov.
constexpr int32_t maxmapprov = 498;
constexpr int32_t maxmapfile = 250000;      // bytes of one map file that are read
constexpr int32_t mapdescrlen = 5000;
constexpr int32_t maxstartlands = 100;
constexpr int32_t maxmapindep = 10, maxmapfeatures = 100;
constexpr int32_t mapversion = 175;         // written by cmf
constexpr int32_t newestmapversion = 214;   // the newest "#vyrversion" read
constexpr int32_t maperrorlen = 600;

// Header globals of the chosen map.
extern char maptitle[restoflinesize];
extern char mapdescr[mapdescrlen];
extern int32_t mapisscenario;
extern int32_t specstart[maxplayers];       // start province per nation, 0 none
extern int32_t startlands[maxstartlands];
extern int32_t highstart;                   // last entry of startlands, -1 empty
extern int32_t mapindep, mapfeatures;       // -1 none
extern int32_t nohomelandnames;

// Why the last map, image or pass was refused ("" after none).
extern char maperror[maperrorlen];
// Fills maperror (bounded) and returns -1.
int32_t maprefuse(const char* format, ...) __attribute__((format(printf, 1, 2)));

// 1 when an image or map name may be joined to the maps directory: not
// empty, no '/', '\\' or "..". Else 0.
int32_t safemapname(const char* name);

// Reads at most maxmapfile bytes of a file of the maps directory into a new
// zero-ended block (free with myfree), *len its length. Null, with maperror
// set, when the name is unsafe or the file does not open.
char* loadmaptext(const char* name, int32_t* len);

// Empties the header globals as the map list's scan does first.
void clearmapheader();

// The header scan of the chosen map, from its title position to the next
// "vyr2title" or the end (len characters, zero-ended). 1, or -1 refused
// ("too many #start").
int32_t scanmapheader(const char* text, int32_t len);

// The description pass: mapdescr and global_mappic. 1 when an "imagefile"
// line was found, else 0.
int32_t readmapdescr(const char* text, int32_t len);

// The geometry pass: "vyrversion", neighbours, terrain and no-start. 1 when
// "vyr2title" was found, else 0; -1 refused (a version too new).
int32_t readmapgeo(const char* text, int32_t len);

// Checks a whole map text against an image of nprov provinces: every '#'
// and letters is a keyword of some pass, and every province of "terrain",
// "neighbour", "nostart", "start", "specstart" and "landname" lies at most
// at nprov. 1, or -1 refused.
int32_t checkmaptext(const char* text, int32_t len, int32_t nprov);

// Reads the named map file and runs one pass: mode 3 the geometry pass,
// 0 and 2 the scenario pass (readscenario), 1 (and any other mode) the
// description pass. The pass's result, -1 refused.
int32_t loadmapfile(const char* name, int32_t mode);

// Writes the provinces 1..highestland as a map file for keeps (D2), with
// the image name. 1, or 0 with maperror set when it cannot be written.
int32_t cmf(const char* path, const char* imagename);
// cmf with a text appended after the last line (null for none).
int32_t cmfwith(const char* path, const char* imagename, const char* tail);
