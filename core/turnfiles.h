// The bodies of the three game files: a nation's turn file, a nation's
// orders file and the world file.
//
// Writers follow a header from createfileheader; the caller finishes the
// file with closegamefile (with the checksum for turn and orders files).
// Readers return 1, or 0 when the body is damaged, with readfail (serial.h)
// naming the section; the records may then be partly overwritten, so the
// caller resets or reloads the game. A reader never stops the program on
// file content: the host refuses a bad orders file, and stops with the
// reason on a damaged world file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// The map image's file name and scale, carried by the turn and world files.
constexpr int mappiclen = 500;
extern char global_mappic[mappiclen];
extern double mapimgscale;

// File offset just past the last turn body read by getturndata: the replays
// appended to a turn file are searched from there.
extern long turnbodyend;

// Entries read in each list of the last body, in file order: lands,
// kingdoms, units, commanders, then for a turn or world body Vyrlance,
// spellbooks, mercenaries, enchantments (and messages for a turn body),
// for an orders body letters.
constexpr int maxbodylists = 10;
extern int32_t bodycount[maxbodylists];
extern int32_t bodylists;
// The indices read in each of those lists, in file order.
extern std::vector<int32_t> bodyindices[maxbodylists];

// Turn body of nation p, then p's replay files from the temporary
// directory. Writes nothing when p's controller is neither above 0 nor -2.
void putturndata(int32_t p, FILE* f);
// Reads a turn body into a reset world.
int getturndata(int32_t p, FILE* f);
// Reads only the settings of an open turn file.
int getturnfileinfo(FILE* f);

// Orders body of nation p, and its reader laid over the world.
void put2hdata(int32_t p, FILE* f);
int get2hdata(int32_t p, FILE* f);

// Writes p's whole orders file (header, body, checksum); returns the checksum.
int32_t create2hfile(int32_t p, const char* game, int32_t turn, int32_t gamenbr);

// The world body; also parks the whole state in the temporary forces file.
void putfather(FILE* f);
int getfather(FILE* f);
// Reads only the settings of an open world file.
int getfatherinfo(FILE* f);

// Sets fileversion for bodies read without a header.
void setfileversion(int32_t v);
