// What the record readers check beyond a field's plain range: the real rows
// of the compiled-in tables that a file may name, lists that name an entry
// twice, and fields whose table depends on another field (order arguments,
// the owner of a global enchantment). The rules take these as table indices
// without looking again, so a value that passes here never stops them.
//
// Each check returns 1, or 0 with a refusal naming the field (serial.h).
#pragma once

#include <cstdint>

struct com_t;
struct ench_t;

// The end records are found again for the next read (mods move them);
// clearreadfail calls this.
void forgettableends();

// The number of real rows (those before the end record) of each table.
struct tableends {
  int monsters, items, spells, sites, themes;
};
const tableends& tablerows();

// v is a real monster type, or a real item row at least lo (0 is "no item").
int montype(int32_t v, const char* what);
int itemrow(int32_t v, int32_t lo, const char* what);
// v is a real spell row at least lo (battle scripts use -5..-1).
int spellrow(int32_t v, int32_t lo, const char* what);

// No value other than skip appears twice among the n.
int nodouble(const int16_t* v, int n, int32_t skip, const char* what);

// A spellbook: real spells up to its end mark, each once; past the mark
// only stale entries of the table's range.
int bookentries(const int16_t* book, int n);

// The order arguments the rules take as rows: a path to empower, a ritual
// spell, an item to forge, a fort to build, a site slot to enter.
int orderargs(const com_t& c);

// A global site's enchantment is owned by a kingdom (the gem income takes
// its owner as a kingdom); any other may have none.
int enchowner(const ench_t& e);

// After a list of commanders: the unit of every commander 0..highestcom
// that has one links back to it (no other record took its unit).
int checkcomlinks();
