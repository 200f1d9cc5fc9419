// The general game constants that mods may change, and the enabled mod list.
#pragma once

// Each constant is set by the mod keyword of the same name.
extern int poppergold, resourcemult, supplymult, unresthalfinc, unresthalfres;
extern int eventisrare, turmoilincome, turmoilevents, deathincome, deathsupply;
extern int deathdeath, slothincome, slothresources, coldincome, coldsupply;
extern int misfortune, luckevents;

// Gives every general constant its default.
void resetgeneral();

// The enabled mod list: file names, highest used index hem (-1 for none).
constexpr int maxenabledmods = 50;
constexpr int modnamelen = 100;  // including the terminating zero
extern char enabledmods[maxenabledmods][modnamelen];
extern int hem;

// Appends a mod file name unless it is already listed or the list is full.
// A name longer than 99 characters is not a file the list can hold: refused.
// Returns 1 when appended, else 0.
int enablemod(const char* name);
