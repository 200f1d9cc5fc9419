// The tables' backups and the copies mods make: the backups hold the
// compiled-in rows (made by the first edit of a table and kept for the whole
// run), so restoring always gives back the tables a fresh process has.
#pragma once

#include <cstdint>

#include "core/tables.h"

// Starts an application: no table has had its clear step yet.
void newapplication();

// Readies a table for an edit: makes its backup when there is none and, for
// weapons, armours and monster types, runs the clear step once per
// application (every row from the end record on becomes a default row and
// the last slot the end record). Monster types also back up the magic table.
void prepweapons();
void preparmors();
void prepmonsters();
void prepspells();
void prepitems();
void prepnations();
void preprec();
void prepnames();

// The clear steps on a copy of a table (the check compares with them).
void clearweapontable(weapon_t* w);
void cleararmortable(armor_t* a);
void clearmonstertable(monster_t* m);
// 1 when the table had its clear step in this application.
int weaponscleared();
// The row of the monster and weapon end records (cached for the
// application).
int modmonsterend();
int modweaponend();
int armorscleared();
int monsterscleared();

// The default rows.
void defweapon(weapon_t* w);
void defarmor(armor_t* a);
// Flags and abilities cleared; with stats the statistics and name too;
// with gear the weapons and armours.
void defmonster(monster_t* m, int stats, int gear);

// The backups, null when the table was never edited.
const weapon_t* weaponbackup();
const armor_t* armorbackup();
const monster_t* monsterbackup();
const magicskill_t* magicbackup();
const spell_t* spellbackup();
const item_t* itembackup();
const nation_t* nationbackup();
const int32_t (*recbackup())[reclistlen];
const char* const (*namebackup())[namelistlen];
const char* const* descrbackup();

// A description: the line equal to key, else the ":end" line (which moves
// two lines down), gets copies of the key (51 characters) and the text
// (999); nothing when that line is 3,498 or later. 1 when stored.
int adddescr(const char* key, const char* text);
// Appends a copy of a name (31 characters) before the list's "end": 1, or
// 0 when the list is full (logged).
int addname(int list, const char* name);
// Empties a list.
void clearnames(int list);
