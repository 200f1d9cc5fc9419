// The check's list of changed values: every value that differs from the
// table's backup (with the application's clear step applied to it).
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/config.h"
#include "core/general.h"
#include "mods/backup.h"
#include "mods/mods.h"
#include "mods/replsprites.h"

namespace {

// A record member: its name, place, kind and count (arrays print name[i]).
enum fkind { fk_i8, fk_u8, fk_i16, fk_u16, fk_i32, fk_u32, fk_hex, fk_float, fk_chars, fk_cstr };
// Describes one member of a table row so that generic code can compare and print it from raw
// bytes. Here off is the byte offset inside the row, and count is the number of elements, above 1
// for arrays.
struct field {
  const char* name;
  size_t off;
  int kind;
  int count;
  size_t size;  // the whole member's size (fk_chars)
};

// Takes name, offset and size from the member itself, but kind and count are given by hand. They
// must match the declaration, since elemtext steps through the row by the kind's width.
// F(monster_t, speck, fk_u16, 6) reads six 2-byte values and prints them as speck[0] to speck[5].
#define F(T, m, k, n) field{#m, offsetof(T, m), k, n, sizeof(T::m)}
// The order here is the order in which a row's changes are printed. A member left out of such a
// list can differ without producing a line.
const field weaponfields[] = {
    F(weapon_t, name, fk_chars, 1), F(weapon_t, dmg, fk_i32, 1),     F(weapon_t, att, fk_i16, 1),
    F(weapon_t, def, fk_i16, 1),    F(weapon_t, effect, fk_i16, 1),  F(weapon_t, len, fk_i16, 1),
    F(weapon_t, range, fk_i16, 1),  F(weapon_t, nratt, fk_i16, 1),   F(weapon_t, ammo, fk_i16, 1),
    F(weapon_t, hitdur, fk_i16, 1), F(weapon_t, flags, fk_hex, 1),   F(weapon_t, hitspr, fk_i16, 1),
    F(weapon_t, flyspr, fk_i16, 1), F(weapon_t, flyframes, fk_i16, 1), F(weapon_t, next, fk_i16, 1),
    F(weapon_t, link, fk_i16, 1),   F(weapon_t, aoe, fk_i16, 1),     F(weapon_t, sound, fk_i16, 1),
    F(weapon_t, arc, fk_i16, 1)};
const field armorfields[] = {F(armor_t, name, fk_chars, 1), F(armor_t, prot, fk_i16, 1), F(armor_t, def, fk_i16, 1),
                             F(armor_t, enc, fk_i16, 1), F(armor_t, type, fk_i16, 1)};
const field monsterfields[] = {
    F(monster_t, name, fk_chars, 1), F(monster_t, spr1, fk_u16, 1),   F(monster_t, ap, fk_i16, 1),
    F(monster_t, mapmove, fk_i16, 1), F(monster_t, size, fk_i16, 1), F(monster_t, hp, fk_i16, 1),
    F(monster_t, prot, fk_i16, 1),   F(monster_t, str, fk_i16, 1),    F(monster_t, enc, fk_i16, 1),
    F(monster_t, prec, fk_i16, 1),   F(monster_t, att, fk_i16, 1),    F(monster_t, def, fk_i16, 1),
    F(monster_t, mr, fk_i16, 1),     F(monster_t, mor, fk_i16, 1),    F(monster_t, speck, fk_u16, 6),
    F(monster_t, specv, fk_i32, 6),  F(monster_t, weapon, fk_i16, 4), F(monster_t, armor, fk_i16, 3),
    F(monster_t, gcost, fk_i16, 1),  F(monster_t, rcost, fk_i16, 1),  F(monster_t, spare, fk_i16, 1),
    F(monster_t, flags, fk_hex, 1),  F(monster_t, flags2, fk_hex, 1)};
// The name is compared as pointed-to text, so a spell whose name pointer moved to an equal string
// doesn't count as changed.
const field spellfields[] = {
    F(spell_t, name, fk_cstr, 1),       F(spell_t, school, fk_i8, 1),     F(spell_t, researchlevel, fk_i8, 1),
    F(spell_t, path, fk_i8, 2),         F(spell_t, pathlevel, fk_i8, 2),  F(spell_t, fatiguecost, fk_i16, 1),
    F(spell_t, aoe, fk_i16, 1),         F(spell_t, effect, fk_i16, 1),    F(spell_t, range, fk_i16, 1),
    F(spell_t, precision, fk_i16, 1),   F(spell_t, damage, fk_i32, 1),    F(spell_t, nreff, fk_i16, 1),
    F(spell_t, disp, fk_i16, 5),        F(spell_t, flags, fk_hex, 1),     F(spell_t, next, fk_i16, 1),
    F(spell_t, link, fk_i16, 1)};
const field itemfields[] = {
    F(item_t, name, fk_cstr, 1),      F(item_t, constlevel, fk_i8, 1), F(item_t, mainpath, fk_i8, 1),
    F(item_t, secpath, fk_i8, 1),     F(item_t, mainlevel, fk_i8, 1),  F(item_t, seclevel, fk_i8, 1),
    F(item_t, type, fk_i8, 1),        F(item_t, pic, fk_i16, 1),       F(item_t, weapon, fk_i16, 1),
    F(item_t, armor, fk_i16, 1),      F(item_t, spell, fk_cstr, 1),    F(item_t, text, fk_cstr, 1),
    F(item_t, speck, fk_i16, 3),      F(item_t, specv, fk_i32, 3),     F(item_t, ben, fk_u32, 1),
    F(item_t, ben2, fk_u32, 1),       F(item_t, aff, fk_u32, 1)};
const field nationfields[] = {F(nation_t, name, fk_chars, 1), F(nation_t, colour, fk_float, 4),
                              F(nation_t, flags, fk_hex, 1),  F(nation_t, word2, fk_u32, 1),
                              F(nation_t, featk, fk_u32, 15), F(nation_t, featv, fk_i32, 15)};
#undef F

// Width in bytes of one element, used both to step through arrays and to compare. The default
// covers the 4-byte kinds. It also catches fk_chars, where the value has no effect: those members
// have count 1, so the step is multiplied by 0, and elemtext uses f.size for them.
size_t elemsize(int kind) {
  switch (kind) {
    case fk_i8: case fk_u8: return 1;
    case fk_i16: case fk_u16: return 2;
    case fk_cstr: return sizeof(const char*);
    default: return 4;
  }
}

// Element i of a member as text; 1 when it equals the baseline's.
int elemtext(const field& f, const void* cur, const void* base, int i, char* out, size_t n) {
  const char* c = static_cast<const char*>(cur) + f.off + elemsize(f.kind) * static_cast<size_t>(i);
  const char* b = static_cast<const char*>(base) + f.off + elemsize(f.kind) * static_cast<size_t>(i);
  // The precision bounds the read to the member's size, so a name filling its whole array without
  // a terminator still prints. strncmp stops at the terminator, so leftover bytes behind a shorter
  // name don't count as a difference.
  if (f.kind == fk_chars) {
    snprintf(out, n, "\"%.*s\"", static_cast<int>(f.size), c);
    return strncmp(c, b, f.size) == 0;
  }
  if (f.kind == fk_cstr) {
    const char* cs = *reinterpret_cast<const char* const*>(c);
    const char* bs = *reinterpret_cast<const char* const*>(b);
    snprintf(out, n, "\"%s\"", cs ? cs : "");
    // Two null pointers are equal and null differs from any string, even an empty one, although
    // both print as "".
    return (cs && bs) ? strcmp(cs, bs) == 0 : cs == bs;
  }
  const size_t es = elemsize(f.kind);
  // Numbers are compared as bytes, so floats count as different whenever their bits differ, even
  // if %g rounds both to the same text.
  const int same = memcmp(c, b, es) == 0;
  int8_t i8; uint8_t u8; int16_t i16; uint16_t u16; int32_t i32; uint32_t u32; float fl;
  // memcpy into a variable of the right type reads the value without aliasing or alignment trouble
  // and gives printf the proper sign.
  switch (f.kind) {
    case fk_i8: memcpy(&i8, c, 1); snprintf(out, n, "%d", i8); break;
    case fk_u8: memcpy(&u8, c, 1); snprintf(out, n, "%u", u8); break;
    case fk_i16: memcpy(&i16, c, 2); snprintf(out, n, "%d", i16); break;
    case fk_u16: memcpy(&u16, c, 2); snprintf(out, n, "%u", u16); break;
    case fk_i32: memcpy(&i32, c, 4); snprintf(out, n, "%d", i32); break;
    case fk_u32: memcpy(&u32, c, 4); snprintf(out, n, "%u", u32); break;
    case fk_hex: memcpy(&u32, c, 4); snprintf(out, n, "0x%x", u32); break;
    case fk_float: memcpy(&fl, c, 4); snprintf(out, n, "%g", fl); break;
    default: out[0] = 0;
  }
  return same;
}

// One line per differing value of rows 0..n-1.
template <class T, size_t N>
void tablechanges(const char* table, const T* cur, const T* base, int n, const field (&fields)[N],
                  std::vector<std::string>* out) {
  // The line buffer is 200 bytes longer than the value, which leaves room for the table name, row
  // and member name in front of it.
  char value[1200], line[1400];
  for (int r = 0; r < n; r++) {
    // Skips untouched rows cheaply. A row that differs only in padding, in bytes behind a name's
    // terminator or in pointers to equal text gets past this test, but then yields no line because
    // elemtext finds its members equal.
    if (memcmp(&cur[r], &base[r], sizeof(T)) == 0) continue;
    for (const field& f : fields)
      for (int i = 0; i < f.count; i++) {
        // The text is written even when the element is equal, and is then simply overwritten by
        // the next one.
        if (elemtext(f, &cur[r], &base[r], i, value, sizeof value)) continue;
        if (f.count > 1) {
          snprintf(line, sizeof line, "%s %d %s[%d] %s", table, r, f.name, i, value);
        } else {
          snprintf(line, sizeof line, "%s %d %s %s", table, r, f.name, value);
        }
        out->push_back(line);
      }
  }
}

// The changes of a whole table against its backup (none when the table was
// never edited), the backup taken through the clear step when the table had
// it in this application.
template <class T, size_t N, size_t F>
void changesof(const char* table, const T (&cur)[N], const T* backup, int cleared,
               std::type_identity_t<void (*)(T*)> clear, const field (&fields)[F],
               std::vector<std::string>* out) {
  if (!backup) return;
  // The backup outlives an application but the cleared flag doesn't. Without this step, each
  // default row made by the clear step would be listed as a change; with it, only later edits
  // show. After restoremods the flag is 0 and the raw backup is the right baseline.
  if (cleared && clear) {
    // Static keeps a whole table off the stack. The copy is refilled on each call, so the real
    // backup is never altered, but calls for the same table must not overlap.
    static T base[N];
    memcpy(base, backup, sizeof base);
    clear(base);
    backup = base;
  }
  tablechanges(table, cur, backup, static_cast<int>(N), fields, out);
}

// Each monster's magic rows (path, level) in table order.
std::vector<std::vector<std::pair<int, int>>> magicrows(const magicskill_t* t) {
  // Grouping by monster makes the comparison independent of where the rows sit in the table: rows
  // that shift because another monster gained one don't count, while a changed order within one
  // monster does.
  std::vector<std::vector<std::pair<int, int>>> rows(maxmonsters);
  // A negative mnr ends the table, and numbers of maxmonsters or more are skipped so that they
  // can't index outside rows.
  for (int i = 0; i < maxmagicskills && t[i].mnr >= 0; i++)
    if (t[i].mnr < maxmonsters) rows[static_cast<size_t>(t[i].mnr)].push_back({t[i].path, t[i].level});
  return rows;
}

// A list's entries up to its "end".
std::vector<std::string> listnames(const char* const* l) {
  std::vector<std::string> v;
  // Slots behind "end" are ignored. This matters after clearnames, which writes only slot 0 and
  // leaves the old entries behind it.
  for (int i = 0; i < namelistlen && l[i] && strcmp(l[i], "end") != 0; i++) v.push_back(l[i]);
  return v;
}

}  // namespace

// Appends to out without emptying it first. Tables and lists are compared with their backups,
// general constants with their reset values, and replacement sprites are listed whenever they are
// in use. The general constants are briefly reset during the call, so nothing else may read them
// meanwhile.
void modchanges(std::vector<std::string>* out) {
  char line[1400];
  changesof("weapon", weapon, weaponbackup(), weaponscleared(), clearweapontable, weaponfields, out);
  changesof("armor", armor, armorbackup(), armorscleared(), cleararmortable, armorfields, out);
  changesof("monster", monster, monsterbackup(), monsterscleared(), clearmonstertable, monsterfields, out);
  if (const magicskill_t* b = magicbackup()) {
    const auto now = magicrows(magicskill), was = magicrows(b);
    for (int m = 0; m < maxmonsters; m++) {
      if (now[static_cast<size_t>(m)] == was[static_cast<size_t>(m)]) continue;
      // One differing row is enough to list all of the monster's current rows, not just the new
      // ones.
      for (const auto& [path, level] : now[static_cast<size_t>(m)]) {
        snprintf(line, sizeof line, "magic %d %d %d", m, path, level);
        out->push_back(line);
      }
    }
  }
  // Spells, items and nations have no clear step, so the backup is compared as it stands.
  changesof("spell", spell, spellbackup(), 0, nullptr, spellfields, out);
  changesof("item", item, itembackup(), 0, nullptr, itemfields, out);
  if (const auto* b = namebackup())
    for (int l = 0; l < maxnamelists; l++) {
      const auto now = listnames(namelist[l]);
      // A changed list is printed whole, with each entry's index, including entries that stayed
      // the same.
      if (now == listnames(b[l])) continue;
      for (size_t i = 0; i < now.size(); i++) {
        snprintf(line, sizeof line, "namelist %d %zu \"%s\"", l, i, now[i].c_str());
        out->push_back(line);
      }
    }
  changesof("nation", nation, nationbackup(), 0, nullptr, nationfields, out);
  if (const auto* b = recbackup())
    for (int n = 0; n < maxnations; n++) {
      // The comparison covers the full row, while the line below prints only the entries before
      // the first -1.
      if (memcmp(reclist[n], b[n], sizeof reclist[n]) == 0) continue;
      std::string s = "reclist " + std::to_string(n);
      for (int i = 0; i < reclistlen && reclist[n][i] != -1; i++) s += " " + std::to_string(reclist[n][i]);
      out->push_back(s);
    }
  if (const char* const* b = descrbackup())
    for (int i = 0; i < maxdescr; i++) {
      const char* c = descr[i];
      // The pointer comparison is reached only when at least one side is null, so it is true just
      // when both are. An entry added at end line i can show up as lines i, i+1 and i+2, the last
      // being the moved ":end".
      if ((c && b[i]) ? strcmp(c, b[i]) == 0 : c == b[i]) continue;
      std::string s = "descr " + std::to_string(i) + " \"" + (c ? c : "") + "\"";
      out->push_back(s);
    }
  // The pointer serves both to read the current value and to write it back after the reset.
  struct gen {
    const char* name;
    int* v;
  };
  const gen gens[] = {{"poppergold", &poppergold},       {"resourcemult", &resourcemult},
                      {"supplymult", &supplymult},       {"unresthalfinc", &unresthalfinc},
                      {"unresthalfres", &unresthalfres}, {"eventisrare", &eventisrare},
                      {"turmoilincome", &turmoilincome}, {"turmoilevents", &turmoilevents},
                      {"deathincome", &deathincome},     {"deathsupply", &deathsupply},
                      {"deathdeath", &deathdeath},       {"slothincome", &slothincome},
                      {"slothresources", &slothresources}, {"coldincome", &coldincome},
                      {"coldsupply", &coldsupply},       {"misfortune", &misfortune},
                      {"luckevents", &luckevents}};
  // All values are saved before resetgeneral runs, since it overwrites them together. It is the
  // source of the defaults, so no second list of them is kept here. A constant newly added to
  // resetgeneral also needs a row in gens, or this call would leave it reset.
  int now[sizeof gens / sizeof gens[0]];
  for (size_t i = 0; i < sizeof gens / sizeof gens[0]; i++) now[i] = *gens[i].v;
  resetgeneral();
  for (size_t i = 0; i < sizeof gens / sizeof gens[0]; i++) {
    // The default is read first, then the saved value is put back before the comparison, so that
    // the continue can't skip the restore.
    const int def = *gens[i].v;
    *gens[i].v = now[i];
    if (now[i] == def) continue;
    snprintf(line, sizeof line, "general %s %d", gens[i].name, now[i]);
    out->push_back(line);
  }
  const size_t dirlen = strlen(modpath);
  // highestRS gives the last index, not a count, hence the inclusive bound. Entries with a
  // negative file are passed over.
  for (int e = 0; e <= highestRS(); e++) {
    int file, sprite;
    RSsprite(e, &file, &sprite);
    if (file < 0) continue;
    const char* p = RSpath(e);
    // Makes the path relative to the mod directory. The slash test keeps a longer sibling name
    // intact: with modpath "mods/a", "mods/a/x.tga" becomes "x.tga" but "mods/ab/x.tga" stays
    // whole. The prefix match comes first, which guarantees that p[dirlen] lies within the string
    // or on its terminator.
    if (strncmp(p, modpath, dirlen) == 0 && p[dirlen] == '/') p += dirlen + 1;
    snprintf(line, sizeof line, "sprite %d %d \"%s\"", file, sprite, p);
    out->push_back(line);
  }
}
