// The weapon and armour readers.
#include <climits>
#include <cstring>

#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "mods/backup.h"
#include "mods/modread.h"

namespace {

// ---- weapons ----------------------------------------------------------------
enum weaponcode {
  // w_select and w_new tell selectweaponrow which command it got. w_end is 2, not 0, and
  // modweapons passes it to the reader.
  w_select, w_new, w_end, w_name, w_dmg, w_att, w_def, w_len, w_range, w_nratt, w_ammo, w_aoe,
  w_nostr, w_magic, w_armorpiercing, w_armornegating, w_flail, w_bonus, w_sound, w_flyspr
};

const modword weaponselect[] = {{"selectweapon", w_select}, {"newweapon", w_new}};
// In test order.
const modword weaponentry[] = {
    {"end", w_end},     {"name", w_name},   {"dmg", w_dmg},       {"att", w_att},
    {"def", w_def},     {"len", w_len},     {"range", w_range},   {"nratt", w_nratt},
    {"ammo", w_ammo},   {"aoe", w_aoe},     {"nostr", w_nostr},   {"magic", w_magic},
    {"armorpiercing", w_armorpiercing},     {"armornegating", w_armornegating},
    {"flail", w_flail}, {"bonus", w_bonus}, {"sound", w_sound},   {"flyspr", w_flyspr}};
constexpr int nweaponentry = sizeof weaponentry / sizeof weaponentry[0];

// The first new weapon number; the flying sprites' limit; the sounds a
// weapon may not take (55..76 and 88).
constexpr int firstnewweapon = 600;
constexpr int flysprlimit = 430;
// These limits work together in w_sound: 88 bounds the argument but is itself refused, so the
// highest sound a mod can set is 87.
constexpr int maxweaponsound = 88, badsoundlo = 55, badsoundhi = 76;
// The lowest damage: one above the end record's.
constexpr int mindmg = weaponenddmg + 1;

// One entry command on weapon w.
void weaponcommand(modtext& t, int32_t h, int code, const char* args, int32_t* next, weapon_t& w, int nr) {
  int32_t v = 0, two[2];
  switch (code) {
    case w_name: {
      // Read into a local buffer first, so a missing or empty name leaves the weapon's old name in
      // place.
      char name[sizeof w.name];
      if (argquoted(t, h, args, name, sizeof name, next) < 1) {
        moderror(t, h, "#name (w), empty name");
        return;
      }
      mystrncpy(w.name, name, sizeof w.name);
      dbgprint("  #name %d\n", nr);
      return;
    }
    case w_dmg:
      // The lower limit keeps a mod from giving a weapon the damage value that the end record
      // carries.
      if (clampnum(t, h, args, "dmg", "bad dmg for new weapon", mindmg, 999, &v)) w.dmg = v;
      return;
    case w_att:
      if (clampnum(t, h, args, "att", "bad att for new weapon", -25, 25, &v)) w.att = static_cast<int16_t>(v);
      return;
    case w_def:
      if (clampnum(t, h, args, "def", "bad def for new weapon", -25, 25, &v)) w.def = static_cast<int16_t>(v);
      return;
    case w_len:
      if (clampnum(t, h, args, "len", "bad len for new weapon", 0, 7, &v)) w.len = static_cast<int16_t>(v);
      return;
    case w_range:
      // Only the lower end matters in this first check; clampwarn then brings the value to 0..100,
      // which must happen before the cast to int16_t.
      if (!rangenum(t, h, args, "range", "bad range for new weapon", 0, INT_MAX, &v)) return;
      w.range = static_cast<int16_t>(clampwarn(t, h, "range", v, 0, 100));
      // A ranged weapon has no length and needs ammunition. "#range 30" on a weapon with len 3 and
      // ammo 0 leaves len 0 and ammo 12. Ammo set earlier is kept, and a later #len or #ammo
      // overrides what is set here.
      if (w.range > 0) {
        w.len = 0;
        if (w.ammo == 0) w.ammo = 12;
      }
      return;
    case w_nratt:
      if (clampnum(t, h, args, "nratt", "bad nratt for new weapon", -3, 100, &v)) w.nratt = static_cast<int16_t>(v);
      return;
    case w_ammo:
      if (clampnum(t, h, args, "ammo", "bad ammo for new weapon", 0, 40, &v)) w.ammo = static_cast<int16_t>(v);
      return;
    case w_aoe:
      if (clampnum(t, h, args, "aoe", "bad aoe for new weapon", 0, 666, &v)) w.aoe = static_cast<int16_t>(v);
      return;
    // This flag means that strength counts, so the command clears it. #magic below likewise clears
    // a "no" flag, while the four commands after it set theirs. No command here reverses another.
    case w_nostr: w.flags &= ~wf_str; return;
    case w_magic: w.flags &= ~wf_nomagic; return;
    case w_armorpiercing: w.flags |= wf_armorpiercing; return;
    case w_armornegating: w.flags |= wf_armornegating; return;
    case w_flail: w.flags |= wf_flail; return;
    case w_bonus: w.flags |= wf_bonus; return;
    case w_sound:
      if (!clampnum(t, h, args, "sound", "bad sound for new weapon", 0, maxweaponsound, &v)) return;
      // A refused sound leaves the weapon's former one unchanged.
      if ((v >= badsoundlo && v <= badsoundhi) || v == maxweaponsound) {
        modwarn(t, h, "sound %d ignored", v);
        return;
      }
      w.sound = static_cast<int16_t>(v);
      return;
    case w_flyspr:
      if (!twonums(t, h, args, "flyspr", "bad flyspr", two)) return;
      // The first sprite plus the number of frames may reach 430 but not pass it: "425 5" is
      // taken, "425 6" ignored. Subtracting, after the first number is known to be in range,
      // avoids the overflow that adding two large numbers could cause.
      if (two[0] < 0 || two[0] >= flysprlimit || two[1] < 0 || two[1] > flysprlimit - two[0]) {
        modwarn(t, h, "flyspr %d %d ignored", two[0], two[1]);
        return;
      }
      w.flyspr = static_cast<int16_t>(two[0]);
      w.flyframes = static_cast<int16_t>(two[1]);
      return;
    default:
      return;
  }
}

// ---- armours ------------------------------------------------------------------
enum armorcode { a_select, a_new, a_end, a_name, a_type, a_prot, a_def, a_enc };

const modword armorselect[] = {{"selectarmor", a_select}, {"newarmor", a_new}};
const modword armorentry[] = {{"end", a_end},   {"name", a_name}, {"type", a_type},
                              {"prot", a_prot}, {"def", a_def},   {"enc", a_enc}};
// Taken from the table itself, so a new command row is counted without further change.
constexpr int narmorentry = sizeof armorentry / sizeof armorentry[0];
constexpr int firstnewarmor = 200;
// The only armour types a mod can set; a_type leaves the old type when the number is not accepted.
constexpr int armortype_lo = 4, armortype_hi = 6;

// One entry command on armour a.
void armorcommand(modtext& t, int32_t h, int code, const char* args, int32_t* next, armor_t& a, int nr) {
  int32_t v = 0;
  switch (code) {
    case a_name: {
      // As with weapons, the old name survives when the new one is empty.
      char name[sizeof a.name];
      if (argquoted(t, h, args, name, sizeof name, next) < 1) {
        moderror(t, h, "#name (a), empty name");
        return;
      }
      mystrncpy(a.name, name, sizeof a.name);
      dbgprint("  #name %d\n", nr);
      return;
    }
    case a_type:
      // A type is a kind and not an amount, so it goes through rangenum, while the numeric fields
      // below use clampnum.
      if (rangenum(t, h, args, "type", "bad type for new armor", armortype_lo, armortype_hi, &v))
        a.type = static_cast<int16_t>(v);
      return;
    case a_prot:
      if (clampnum(t, h, args, "prot", "bad prot for new armor", -50, 50, &v)) a.prot = static_cast<int16_t>(v);
      return;
    case a_def:
      if (clampnum(t, h, args, "def", "bad def for new armor", -20, 20, &v)) a.def = static_cast<int16_t>(v);
      return;
    case a_enc:
      if (clampnum(t, h, args, "enc", "bad enc for new armor", -50, 50, &v)) a.enc = static_cast<int16_t>(v);
      return;
    default:
      return;
  }
}

// A weapon section's select or new command: the row, or -1 with its error.
int selectweaponrow(modtext& t, int32_t h, int code, const char* args, int32_t* next) {
  prepweapons();
  // Selecting takes a name or number through selectrow and leaves the row's values as they are, so
  // a mod changes only the fields it mentions.
  if (code == w_select)
    return selectrow(t, h, args, next, name2weapon, "weapon", maxweapons - 2, "Bad #selectweapon command");
  int32_t n = -1;
  // Exactly one number from 600 to maxweapons - 2 is accepted. The last row, maxweapons - 1, is
  // out of reach for both commands.
  if (argints(args, &n, 1) != 1 || n < firstnewweapon || n > maxweapons - 2) {
    moderror(t, h, "Bad #newweapon command");
    return -1;
  }
  // Only a new weapon gets the default values, and only after its number passed the check, so a
  // bad command touches no row.
  defweapon(&weapon[n]);
  return n;
}

// An armour section's select or new command: the row, or -1 with its error.
int selectarmorrow(modtext& t, int32_t h, int code, const char* args, int32_t* next) {
  // Runs before either command reads or writes a row, as prepweapons does for weapons.
  preparmors();
  if (code == a_select)
    return selectrow(t, h, args, next, name2armor, "armor", maxarmors - 2, "Bad #selectarmor command");
  int32_t n = -1;
  // New armours start at 200, and here too the table's last row cannot be taken.
  if (argints(args, &n, 1) != 1 || n < firstnewarmor || n > maxarmors - 2) {
    moderror(t, h, "Bad #newarmor command");
    return -1;
  }
  defarmor(&armor[n]);
  return n;
}

}  // namespace

// Weapons: select or new, then entry commands up to "end".
void modweapons(modtext& t) {
  dbgprint(" Parsing Weapons %d %s\n", t.len, t.name);
  // The reader knows rows only by number. The lambda turns cur into a reference to weapon[cur] and
  // passes the number along for the log, so cur must be a row that selectweaponrow returned.
  runreader(t, {weaponselect, 2, weaponentry, nweaponentry, selectweaponrow,
                [](modtext& m, int32_t h, int code, const char* args, int32_t* next, int cur) {
                  weaponcommand(m, h, code, args, next, weapon[cur], cur);
                },
                w_end});
}

// Armours: the same frame as weapons.
void modarmors(modtext& t) {
  dbgprint(" Parsing Armors %d %s\n", t.len, t.name);
  // The end code is passed here too, since a_end is 2 and not 0.
  runreader(t, {armorselect, 2, armorentry, narmorentry, selectarmorrow,
                [](modtext& m, int32_t h, int code, const char* args, int32_t* next, int cur) {
                  armorcommand(m, h, code, args, next, armor[cur], cur);
                },
                a_end});
}
