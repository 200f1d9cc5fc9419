// Spell look-ups, the enchantments in force and the kingdoms' spellbooks.
//
// Every question whether an enchantment is in force goes through findench:
// a battle-wide enchantment targets the battle's land, a province one its
// land and a global one -1. Spell names compare without regard to case
// (name2spell, core/tables.h).
#pragma once

#include <cstdint>

// ---- enchantments --------------------------------------------------------
// The first enchantment in force with number nr (-1 any), target exactly lnr
// (-1 matches global ones only) and caster owner owner (-1 any); -1 none.
int32_t findench(int32_t nr, int32_t lnr, int32_t owner);
// How many match the same test.
int32_t nbrofench(int32_t nr, int32_t lnr, int32_t owner);
// A new enchantment: its slot, or -1 (logged) when the store is full. The
// owner is the caster unit's, -1 without a caster.
int32_t newench(int32_t nr, int32_t lnr, int32_t casterunr, int32_t turns);

// ---- descriptions ----------------------------------------------------------
// Line of the spell's description in spelldescr, 0 when none.
int32_t getspldscr(int32_t spellnr);
// Line of the monster type's description: key "mon<mnr>", else its name.
int32_t getmondescr(int32_t mnr);

// ---- spellbooks --------------------------------------------------------------
// The spell's index in the kingdom's book, added at the end when absent.
int32_t addtospellbook(int32_t spellnr, int32_t knr);
void addtospellbook_byname(const char* name, int32_t knr);
// The book a nation starts with.
void defspellbook(int32_t knr);
// The independents' book for a battle in lnr: the default book and the spells
// of the casters of knr standing there, by monster type.
void cispellbook(int32_t knr, int32_t lnr);
// 1 when the book holds a spell of that name.
int32_t hasspellname(int32_t knr, const char* name);
// A random ritual from the book, 0 when it holds none.
int32_t grbs(int32_t knr);
// A random spell of the whole table with first path path and first level
// level (-1 any); 0 when none.
int32_t grs(int32_t path, int32_t level);
// The book's spells whose first path is path (-1 all).
int32_t nbrofspells(int32_t knr, int32_t path);
// Fills the book with every spell that has a first path, a school and a
// research level up to level.
void fullspellbook(int32_t knr, int32_t level);
// The book's rituals (rituals set) or other spells.
int32_t nbrofbookrituals(int32_t knr, int32_t rituals);
// The spell's index in the book, -1 when absent.
int32_t spellbookindex(int32_t knr, int32_t spellnr);
