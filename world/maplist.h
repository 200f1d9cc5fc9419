// The map list and the map choice (headless part): the map files of the
// maps directory, the scan of their titles, the allowed-entry test and
// choosemap.
//
// Each listed file is read into its own zero-ended slice of one block, so
// a scan never runs from one file into the next, and every entry records
// the file it came from.
#pragma once

#include <cstdint>

#include "core/records.h"
#include "world/mapfile.h"

constexpr int32_t maxmapnames = 100, mapnamelen = 100;
constexpr int32_t maxmapentries = 200;
constexpr int32_t maxlandplayers = 25, maxseaplayers = 5;
constexpr int32_t choosebase = 1000;   // the list's numbers: choosebase + entry

extern char mapnames[maxmapnames][mapnamelen];
extern int32_t nmaps;   // index of the last name, -1 none

// 1 when the name has at least 5 characters and ends in ".map" (any case).
int32_t ismapfile(const char* name);
// Lists the maps directory's map files into mapnames, sorted by name.
void findmaps();

// The map files read for the list: file i's text starts at start[i] in the
// block and runs len[i] characters, then a zero.
struct mapblock {
  char* text;
  int32_t start[maxmapnames];
  int32_t len[maxmapnames];
};
// Runs findmaps and reads every listed file (at most maxmapfile bytes each).
// Free with freemapblock.
void loadallmaps(mapblock* b);
void freemapblock(mapblock* b);

// One entry of the list: a map file's "vyr2title".
struct mapentry {
  int32_t file;          // index into mapnames
  int32_t title, image;  // offsets into the file's text (image -1 none)
  int32_t scenario;
  int32_t landplayers, seaplayers;   // -1 any
  int8_t computer[maxplayers];       // "computerplayer" levels, 0 none
};
struct maplist {
  mapentry entry[maxmapentries];
  int32_t count;
};

// Scans one file's text for its entries, appended to the list. 1, or -1
// refused (maperror: the old edition, no image file, a bad player count).
int32_t scanmapfile(const char* text, int32_t len, int32_t file, maplist* list);
// Clears the header globals, then scans every file of the block; a refused
// file is left out with a "*** Warning:" line.
void scanmaplist(const mapblock* b, maplist* list);

// 0 when the entry may be chosen for a game of land and sea nations (-1
// any) and the kingdoms' controllers; otherwise why not: 1 a computer
// nation is human here, 2 the underwater count, 3 the land count.
int32_t maprefusal(const mapentry& e, int32_t landn, int32_t sean);

// The choice behind the list, when a screen is present: returns the
// chosen entry's list number (choosebase + entry), 1 Cancel. Null (the
// default) asks on standard input.
extern int32_t (*mapchoicescreen)(const maplist& list, const mapblock& block, int32_t landn, int32_t sean);

// Chooses the map for a new game: by "--mapfile", else from the list (text
// only: on standard input). Fills name (mapnamelen) and image (mappiclen)
// and runs the header scan. 1 chosen, 0 cancelled or refused (a message
// says why).
int32_t choosemap(int32_t landn, int32_t sean, char* name, char* image);
