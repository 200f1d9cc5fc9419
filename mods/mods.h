// The mod language: the mod files of the mods directory, the enabled list
// and the one stored in a game's settings, and applying the enabled mods to
// the compiled-in tables.
//
// A mod is outside input: whatever in it the language calls fatal refuses
// the whole application instead ("FILE:LINE: error: TEXT", in moderrorline),
// every table is restored and the caller refuses its action.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/general.h"

// ---- found mods --------------------------------------------------------------
constexpr int maxfoundmods = 50;
struct modinfo_t {
  char file[modnamelen];
  char modname[50];
  char icon[100];
  char description[1000];
  uint16_t major, minor;
};
extern modinfo_t modinfo[maxfoundmods];
extern int modcount;  // highest index, -1 none

// 1 when a file name ends in ".vm" (any case) and has 4 characters or more.
int ismodfile(const char* name);
// Rescans the mods directory (names in byte order) into modinfo; a file
// without "#modname" is left out with a warning.
void findmods();
// Fills entry i from the file's header: 1, or 0 (left out) when the file is
// refused or has no "#modname".
int readmodheader(int i, const char* file);
// The modinfo index of a file name, -1.
int findmodinfo(const char* file);
// The information box's version line: "NAME, version 1.05".
std::string modversiontext(int i);

// ---- the enabled list ----------------------------------------------------------
// The index of a file name in enabledmods, -1.
int findenabledmod(const char* file);
// Removes a file name, the later ones moving up.
void disablemod(const char* file);
// The list as last applied; lasthem -1 at start and after a refusal.
extern char lastmods[maxenabledmods][modnamelen];
extern int lasthem;

// Stores the enabled list with the found mods' versions in the game's
// settings (new-game creation).
void EM2GI();
// Replaces the enabled mod list by the one stored in the game's settings; a
// stored mod whose version differs from the one found logs a warning.
void EnableGameInfoMods();
// Applies the enabled mods when the list differs from the one last
// applied: 1 applied (or nothing to do), 0 refused with moderrorline set,
// every table restored and the applied list forgotten.
int applymods();
extern char moderrorline[800];
// Restores every table, then runs every reader over every enabled mod: 1,
// or 0 with moderrorline (the tables are then left as the readers left
// them; applymods restores them).
int executemods();
// Every table back from its backup (the compiled-in rows), the mods' copies
// freed, the replacement sprites forgotten, the general constants reset.
void restoremods();

// ---- vyr2tool mod check ---------------------------------------------------------
// Applies the files (names in the mods directory) in order as the game
// does and collects every problem: per file its version line, then the
// problems by line ("FILE:LINE: error|warning: TEXT"), then "errors E
// warnings W"; with changes and no error also the changed values (see
// modchanges). Restores the tables afterwards. Returns E.
int checkmods(const std::vector<std::string>& files, int changes, std::vector<std::string>* out);
// The values that differ from the tables' backups, one line each.
void modchanges(std::vector<std::string>* out);

// ---- entry functions the readers share ----------------------------------------------
// The highest monster sprite number at the start of an application; new
// types take the even numbers above it.
extern int32_t modhighspr;
int setmonfx(int m, int kind, int32_t value);
void delmagic(int m);
void setmagic(int m, int path, int level);
int removeres(int m, uint32_t flags);
int setnatattr(int nat, uint32_t kind, int32_t value, int replace);
void delnatattr(int nat, uint32_t kind);
int addrec(int nat, int32_t marker, int32_t type);
