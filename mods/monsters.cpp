// The monster-type reader.
#include <climits>
#include <cstdio>
#include <cstring>

#include "art/trs.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "mods/backup.h"
#include "mods/mods.h"
#include "mods/modread.h"

// Reads monster types from a mod text and writes them into the monster table. modunits walks from
// one # to the next: with no entry open it accepts just the two select words, and with one open it
// looks the word up in entrytable and hands the matching entrywords row to entrycommand, until
// "end" closes the entry. That row's op picks the case, and its a and b carry a table row, flag
// bits or a kind. Abilities go into a type's six slots through setmonfx, magic into the shared
// magicskill list through setmagic and delmagic.
int32_t modhighspr;

namespace {

// What an entry keyword does.
enum monop {
  // op_end is handled in modunits itself, since it closes the entry; the other codes each have a
  // case in entrycommand.
  op_end, op_name, op_spr1, op_spr2, op_stat, op_weapon, op_armor, op_descr, op_flag, op_res, op_ab,
  op_stealthy, op_noitem, op_clearmagic, op_clearspec, op_clear, op_magicskill, op_gemprod, op_leader,
  op_shape
};

// The statistics by keyword: the field, the bounds and the error of an
// empty line; clamp set: values are clamped (below lo still ignored).
struct statrule {
  // A pointer to member, so one op_stat case can write whichever field the row names.
  int16_t monster_t::*field;
  int32_t lo, hi;
  // With clamphi a number above hi is stored as hi instead of being refused: mapmove 150 becomes
  // 100, while mapmove -1 is still ignored.
  bool clamphi;
  const char* empty;
};
// Indexed by the statrow values, so the rows must keep that enum's order. The gcost and mcost rows
// share one field, so the later of the two commands in an entry wins.
const statrule stats[] = {
    {&monster_t::ap, 2, 99, false, "bad ap for new monster"},
    {&monster_t::gcost, 0, 9999, false, "bad gcost for new monster"},
    {&monster_t::rcost, 0, 9999, false, "bad rcost for new monster"},
    {&monster_t::mapmove, 0, 100, true, "bad mapmove for new monster"},
    {&monster_t::size, 1, 6, false, "bad size for new monster"},
    {&monster_t::hp, 1, 9999, false, "bad hp for new monster"},
    {&monster_t::prot, 0, 99, false, "bad prot for new monster"},
    {&monster_t::str, 1, 99, false, "bad str for new monster"},
    {&monster_t::enc, 0, 99, false, "bad enc for new monster"},
    {&monster_t::prec, 0, 99, false, "bad prec for new monster"},
    {&monster_t::att, 0, 99, false, "bad att for new monster"},
    {&monster_t::def, 0, 99, false, "bad def for new monster"},
    {&monster_t::mr, 1, 99, false, "bad mr for new monster"},
    {&monster_t::mor, 0, 99, false, "bad mor for new monster"},
    {&monster_t::gcost, 0, 4999, false, "bad mcost for new monster"},
};
// Row numbers of stats, stored in the a member of the op_stat keywords; a new statistic needs its
// name here and its row there at the same position.
enum statrow { s_ap, s_gcost, s_rcost, s_mapmove, s_size, s_hp, s_prot, s_str, s_enc, s_prec, s_att, s_def,
               s_mr, s_mor, s_mcost };

// The abilities by keyword. fixed: the value without an argument; ignorelow:
// below lo ignored, above hi clamped; clamp: clamped into lo..hi; range:
// outside lo..hi ignored. add is added after the checks (before them with
// addfirst).
enum abmode { ab_fixedval, ab_ignorelow, ab_clampboth, ab_rangeonly };
// One row tells abilitycommand which slot kind to set and how to check the number first.
struct abrule {
  int kind;
  int mode;
  // In a fixedval row lo is the stored value itself and hi and add are not read. In the other
  // modes lo and hi bound the number.
  int32_t lo, hi, add;
  // Decides whether the bounds apply to the sum or to the number as written: fear 3 is checked as
  // 8, while restrictedgod 5 is checked as 5 and stored as 105.
  bool addfirst;
};
// Keywords refer to these rows by position, so a row put in the middle would shift the meaning of
// each op_ab number after it; add new rows at the end.
const abrule abs_[] = {
    {191, ab_fixedval, 2, 0, 0, false},           // 0 iceprot
    {189, ab_ignorelow, 0, 100, 0, false},        // 1 regeneration
    {183, ab_ignorelow, 1, 20, 5, true},          // 2 fear: n + 5 when above 0
    {190, ab_ignorelow, 1, 10, 0, false},         // 3 berserk
    {214, ab_fixedval, 1, 0, 0, false},           // 4 spy
    {213, ab_fixedval, 1, 0, 0, false},           // 5 assassin
    {188, ab_fixedval, 5, 0, 0, false},           // 6 poisonarmor
    {171, ab_fixedval, 1, 0, 0, false},           // 7 blind
    {126, ab_fixedval, 1, 0, 0, false},           // 8 eyeloss
    {127, ab_fixedval, 5, 0, 0, false},           // 9 horrormark
    {128, ab_fixedval, 1, 0, 0, false},           // 10 entangle
    {112, ab_fixedval, 999, 0, 0, false},         // 11 sailing
    {178, ab_ignorelow, -2, 1000, -2, false},     // 12 eyes: the number - 2
    {163, ab_ignorelow, 1, 100, 0, false},        // 13 fireshield
    {106, ab_ignorelow, 1, 100, 0, false},        // 14 poisoncloud
    {172, ab_ignorelow, 1, 100, 0, false},        // 15 diseasecloud
    {105, ab_ignorelow, 1, 10, 0, false},         // 16 awe
    {162, ab_ignorelow, 1, 10, 0, false},         // 17 animalawe
    {116, ab_ignorelow, 1, 10, 0, false},         // 18 douse
    {217, ab_ignorelow, 1, 25, 0, false},         // 19 ambidextrous
    {122, ab_clampboth, -10000, 10000, 0, false}, // 20 supplybonus
    {131, ab_clampboth, 0, 10000, 0, false},      // 21 pillagebonus
    {121, ab_clampboth, -25, 25, 0, false},       // 22 researchbonus
    {118, ab_clampboth, -500, 100, 0, false},     // 23 forgebonus
    {212, ab_clampboth, 0, 100, 0, false},        // 24 healer
    {103, ab_ignorelow, 1, 100, 0, false},        // 25 standard
    {243, ab_ignorelow, 10, 1000, 0, false},      // 26 pathcost
    {242, ab_ignorelow, 1, 10, 0, false},         // 27 startvyr
    {255, ab_rangeonly, 0, 16, 100, false},       // 28 restrictedgod: the nation + 100
    {182, ab_ignorelow, 0, INT_MAX, 0, false},    // 29 itemslots
    {251, ab_rangeonly, 100, 128, 0, false},      // 30 nametype
};
// Kinds that entrycommand sets outside the abs_ rules. 182 is also the kind of the itemslots row,
// so noitem and itemslots work on the same slot.
constexpr int ab_kinditemslots = 182, ab_kindstealth = 108, ab_kindshapechange = 193;
constexpr int stealthmax = 1000;

// The resistances: the immunity flag and the ability of a lesser value.
struct resrule {
  uint32_t flag;
  int kind;
};
// The position is the a member of the op_res keywords: 0 fireres, 1 coldres, 2 poisonres, 3
// shockres.
const resrule resists[] = {{mf_fireres, 198}, {mf_coldres, 201}, {mf_poisonres, 200}, {mf_shockres, 199}};
// From 100 up a resistance becomes a flag; anything lower, negative numbers included, becomes an
// ability value no smaller than -1000.
constexpr int32_t immunity = 100, minres = -1000;

// Leadership: each kind's five bits and the bit of each level (0 none).
const uint32_t leaderbits[3][6] = {
    {mf2_noleader, mf2_poorleader, 0, mf2_goodleader, mf2_expertleader, mf2_superiorleader},
    {0, mf2_poormagicleader, mf2_okmagicleader, mf2_goodmagicleader, mf2_expertmagicleader,
     mf2_superiormagicleader},
    {0, mf2_poorundeadleader, mf2_okundeadleader, mf2_goodundeadleader, mf2_expertundeadleader,
     mf2_superiorundeadleader}};

// Flag word 2 bits that "undead" and "demon" set besides their own.
constexpr uint32_t flag2_undeadleader = mf2_undeadleader;

// One entry keyword: its letters, what it does and its row or bits.
struct montest {
  const char* word;
  int op;
  // For op_stat, op_ab and op_res a row of stats, abs_ or resists; for op_flag the bits of flag
  // word 1; for op_leader the leadership kind 0..2; for op_shape the slot kind 193..196.
  uint32_t a;
  // For op_flag the bits of flag word 2, for op_leader the level 0..5, otherwise 0.
  uint32_t b;
};
// In test order; a keyword shorter than its word is compared over fewer
// letters (need..., expertlead..., superiorle..., the undead leaders).
const montest entrywords[] = {
    {"end", op_end, 0, 0}, {"nametype", op_ab, 30, 0}, {"name", op_name, 0, 0}, {"spr1", op_spr1, 0, 0},
    {"spr2", op_spr2, 0, 0}, {"ap", op_stat, s_ap, 0}, {"gcost", op_stat, s_gcost, 0},
    {"rcost", op_stat, s_rcost, 0}, {"mapmove", op_stat, s_mapmove, 0}, {"size", op_stat, s_size, 0},
    {"hp", op_stat, s_hp, 0}, {"prot", op_stat, s_prot, 0}, {"str", op_stat, s_str, 0},
    {"enc", op_stat, s_enc, 0}, {"prec", op_stat, s_prec, 0}, {"att", op_stat, s_att, 0},
    {"def", op_stat, s_def, 0}, {"mr", op_stat, s_mr, 0}, {"mor", op_stat, s_mor, 0},
    {"mcost", op_stat, s_mcost, 0}, {"weapon", op_weapon, 0, 0}, {"armor", op_armor, 0, 0},
    {"descr", op_descr, 0, 0}, {"coldblood", op_flag, mf_coldblood, 0}, {"fireres", op_res, 0, 0},
    {"coldres", op_res, 1, 0}, {"poisonres", op_res, 2, 0}, {"shockres", op_res, 3, 0},
    {"mounted", op_flag, mf_mounted, 0}, {"amphibian", op_flag, mf_amphibian, 0},
    {"aquatic", op_flag, mf_aquatic, 0}, {"pooramphibian", op_flag, mf_pooramphibian, 0},
    {"forestsurvival", op_flag, mf_forestsurvival, 0}, {"swampsurvival", op_flag, mf_swampsurvival, 0},
    {"wastesurvival", op_flag, mf_wastesurvival, 0}, {"mountainsurvival", op_flag, mf_mountainsurvival, 0},
    {"flying", op_flag, mf_flying, 0}, {"female", op_flag, mf_female, 0}, {"need", op_flag, mf_neednoteat, 0},
    {"heat", op_flag, mf_heat, 0}, {"cold", op_flag, mf_cold, 0}, {"trample", op_flag, mf_trample, 0},
    {"immobile", op_flag, mf_immobile, 0}, {"immortal", op_flag, mf_immortal, 0}, {"iceprot", op_ab, 0, 0},
    {"regeneration", op_ab, 1, 0}, {"fear", op_ab, 2, 0}, {"holy", op_flag, mf_holy, 0},
    {"berserk", op_ab, 3, 0}, {"illusion", op_flag, mf_illusion, 0}, {"ethereal", op_flag, mf_ethereal, 0},
    {"stealthy", op_stealthy, 0, 0}, {"spy", op_ab, 4, 0}, {"assassin", op_ab, 5, 0},
    {"noitem", op_noitem, 0, 0}, {"poisonarmor", op_ab, 6, 0}, {"inanimate", op_flag, mf_inanimate, 0},
    {"magicbeing", op_flag, 0, mf2_magicbeing}, {"undead", op_flag, mf_undead, flag2_undeadleader},
    {"demon", op_flag, mf_demon, flag2_undeadleader}, {"noheal", op_flag, mf_noheal, 0},
    {"blind", op_ab, 7, 0}, {"eyeloss", op_ab, 8, 0}, {"horrormark", op_ab, 9, 0}, {"entangle", op_ab, 10, 0},
    {"sailing", op_ab, 11, 0}, {"eyes", op_ab, 12, 0}, {"fireshield", op_ab, 13, 0},
    {"poisoncloud", op_ab, 14, 0}, {"diseasecloud", op_ab, 15, 0}, {"awe", op_ab, 16, 0},
    {"animalawe", op_ab, 17, 0}, {"animal", op_flag, mf_animal, 0}, {"douse", op_ab, 18, 0},
    {"ambidextrous", op_ab, 19, 0}, {"supplybonus", op_ab, 20, 0}, {"pillagebonus", op_ab, 21, 0},
    {"researchbonus", op_ab, 22, 0}, {"forgebonus", op_ab, 23, 0}, {"healer", op_ab, 24, 0},
    {"heal", op_flag, mf_heal, 0}, {"standard", op_ab, 25, 0}, {"clearmagic", op_clearmagic, 0, 0},
    {"clearspec", op_clearspec, 0, 0}, {"clear", op_clear, 0, 0}, {"magicskill", op_magicskill, 0, 0},
    {"gemprod", op_gemprod, 0, 0}, {"pathcost", op_ab, 26, 0}, {"startvyr", op_ab, 27, 0},
    {"restrictedgod", op_ab, 28, 0}, {"itemslots", op_ab, 29, 0}, {"noleader", op_leader, 0, 0},
    {"poorleader", op_leader, 0, 1}, {"okleader", op_leader, 0, 2}, {"goodleader", op_leader, 0, 3},
    {"expertlead", op_leader, 0, 4}, {"superiorle", op_leader, 0, 5}, {"nomagicleader", op_leader, 1, 0},
    {"poormagicleader", op_leader, 1, 1}, {"okmagicleader", op_leader, 1, 2},
    {"goodmagicleader", op_leader, 1, 3}, {"expertmagicleader", op_leader, 1, 4},
    {"superiormagicleader", op_leader, 1, 5}, {"noundeadleade", op_leader, 2, 0},
    {"poorundeadleade", op_leader, 2, 1}, {"okundeadleade", op_leader, 2, 2},
    {"goodundeadleade", op_leader, 2, 3}, {"expertundeadleade", op_leader, 2, 4},
    {"superiorundeadleade", op_leader, 2, 5}, {"shapechange", op_shape, 193, 0},
    {"secondshape", op_shape, 194, 0}, {"firstshape", op_shape, 195, 0}, {"secondtmpshape", op_shape, 196, 0},
};
// Words that begin with another keyword stand before it in entrywords: nametype before name,
// coldres before cold, animalawe before animal, healer before heal, clearmagic before clear. Keep
// that order when adding one, or the short word may be tested first.
constexpr int nentrywords = sizeof entrywords / sizeof entrywords[0];
// The form matchword takes, filled by the first modunits call. Each code is the row's index in
// entrywords, so a match leads straight back to op, a and b.
modword entrytable[nentrywords];

// Indexed by slot kind - 193, so kind 195 picks the #firstshape message. The order must follow the
// kinds of the op_shape keywords.
const char* const shapebad[] = {"Bad #shapechange command", "Bad #secondshape command",
                                "Bad #firstshape command", "Bad #secondtmpshape command"};

enum selcode { sel_select, sel_new };
const modword selectwords[] = {{"selectmonster", sel_select}, {"newmonster", sel_new}};
// The lowest number #newmonster accepts; lower types can be changed only through #selectmonster.
constexpr int firstnewmonster = 1500;
// The magic paths a magicskill command takes: 0..9 and 50..52.
constexpr int lastpath = 9, firstanypath = 50, lastanypath = 52;
constexpr int maxmagiclevel = 10;
// gempaths is the highest path number, not a count. The slot kind is 30 + path, so path 2 is kept
// under kind 32.
constexpr int gempaths = 7, maxgemprod = 10, ab_gemfirst = 30;

// The reader's entry: the type and the equipment set since its select.
struct monentry {
  // -1 while no entry is open; modunits chooses between the select words and the entry words by
  // this sign.
  int m = -1;
  // Both start at 0 even when the selected type already has equipment. The first weapon command
  // therefore overwrites slot 0, and slots the entry never reaches keep what they held.
  int weapons = 0, armors = 0;
};

// The monster's number of the highest valid type (below the end record).
int lastmonster() { return modmonsterend() - 1; }

// The weapon rows before the end record.
int weaponrows() { return modweaponend(); }

// The shapes, by name or number.
int monsterbyname(const char* name) { return name2mon(name); }

}  // namespace

// The first slot that has the kind, is empty or holds 0 takes (kind,
// value); value 0 zeroes the kind's slot. The slot, or -1.
int setmonfx(int m, int kind, int32_t value) {
  // The number indexes monster directly below, so a bad one must stop here.
  fatalif(m < 0 || m >= maxmonsters, "setmonfx: bad mnr");
  monster_t& t = monster[m];
  for (int i = 0; i < 6; i++) {
    // A nonzero value may take a slot whose value is 0, so zeroing an ability frees its slot for
    // another kind. Value 0 matches only the kind's own slot; otherwise clearing an ability the
    // type lacks would write into an unrelated slot.
    if (value != 0 ? (t.speck[i] == kind || t.speck[i] == 0 || t.specv[i] == 0) : t.speck[i] == kind) {
      t.speck[i] = static_cast<uint16_t>(kind);
      t.specv[i] = value;
      return i;
    }
  }
  // With a nonzero value this means that the six slots are full; with value 0 it only means that
  // the kind was not there. Callers that warn must tell the two apart.
  return -1;
}

// Every magic entry of m removed, the later ones moved up.
void delmagic(int m) {
  // The write position never passes the read position, so the list can be packed in place. Owners
  // 5, 7, 5, 9, -1 with m = 5 become 7, 9, -1; what lies behind the new marker is left over and
  // not read.
  int to = 0;
  for (int i = 0; i < maxmagicskills; i++) {
    if (magicskill[i].mnr == m) continue;
    magicskill[to++] = magicskill[i];
    // Tested after the copy, so the end marker moves up along with the entries. Breaking before
    // the copy would leave the shortened list without its marker in the right place.
    if (magicskill[i].mnr < 0) break;
  }
}

// A magic entry set or appended before the end marker.
void setmagic(int m, int path, int level) {
  // Bad arguments are dropped without a message; the magicskill command has checked the path and
  // clamped the level before it calls.
  if (m < 0 || path < 0 || level < 1) return;
  int e = 0;
  for (; e < maxmagicskills && magicskill[e].mnr >= 0; e++) {
    // Paths below 25 occur once per type, so a second command changes the level. The paths 50..52
    // fail this test and are appended each time, which lets a type hold several of them.
    if (path < 25 && magicskill[e].mnr == m && magicskill[e].path == path) {
      magicskill[e].level = static_cast<int8_t>(level);
      return;
    }
  }
  // An append needs two cells, one for the entry and one for the marker after it. In a full list
  // the entry is dropped and the old marker stays.
  if (e >= maxmagicskills - 1) return;
  magicskill[e] = {static_cast<int16_t>(m), static_cast<uint8_t>(path), static_cast<int8_t>(level)};
  magicskill[e + 1].mnr = -1;
}

// Clears the flag-word-1 bits: 1 when any was set.
int removeres(int m, uint32_t flags) {
  fatalif(m < 0 || m >= maxmonsters, "removeres: bad mnr");
  // Read before the bits are cleared, as the result reports the state on entry.
  const int had = (monster[m].flags & flags) != 0;
  monster[m].flags &= ~flags;
  return had;
}

namespace {

// An ability command by its rule.
void abilitycommand(modtext& t, int32_t h, const char* what, const abrule& r, const char* args, int m) {
  // A fixed ability takes no number, so whatever follows the keyword is not looked at.
  if (r.mode == ab_fixedval) {
    setmonfx(m, r.kind, r.lo);
    return;
  }
  int32_t v;
  const int got = argint(t, h, args, &v);
  if (got == arg_none) modwarn(t, h, "#%s without a value: ignored", what);
  if (got != arg_read) return;
  // The sum is capped so that a huge number cannot overflow; the clamp below then brings it to hi.
  // The test relies on add not being negative in an addfirst row.
  if (r.addfirst) v = v > INT_MAX - r.add ? INT_MAX : v + r.add;
  if (r.mode == ab_clampboth) {
    v = clampwarn(t, h, what, v, r.lo, r.hi);
  } else if (r.mode == ab_rangeonly) {
    if (!inrangewarn(t, h, what, v, r.lo, r.hi)) return;
  } else {
    // The lower bound refuses and the upper one clamps, hence two steps. For fear, 18 + 5 = 23
    // passes the first and is cut to 20 by the second; -5 + 5 = 0 is below 1 and ignored.
    if (!inrangewarn(t, h, what, v, r.lo, INT_MAX)) return;
    v = clampwarn(t, h, what, v, r.lo, r.hi);
  }
  // Added after the checks, so lo and hi speak of the number in the mod text: eyes 1 is stored as
  // -1, and eyes 2 as 0, which zeroes the slot.
  if (!r.addfirst) v += r.add;
  // A result of -1 for value 0 is no loss, as there was nothing to clear; hence the second test.
  if (setmonfx(m, r.kind, v) < 0 && v != 0) modwarn(t, h, "#%s: six abilities already, dropped", what);
}

// A weapon by quoted name or number into the next of the four slots.
void weaponcommand(modtext& t, int32_t h, const char* args, int32_t* next, monentry& e) {
  monster_t& mon = monster[e.m];
  int32_t n = -1;
  char name[modargsize] = "";
  // The two forms differ in what they can report: a name is looked up, while a number may be
  // absent or unreadable, and each of these ends the command with its own message.
  if (hasquote(args)) {
    argquoted(t, h, args, name, sizeof name, next);
    n = name2weapon(name);
  } else {
    const int r = argints(args, &n, 1);
    if (r == 0) return moderror(t, h, "bad weapon for new monster");
    if (r < 0) return modwarn(t, h, "not a number: ignored");
  }
  dbgprint("  Adding weapon %s = nr %d\n", name, n);
  // Tested before the range check, which would otherwise refuse 0. It also restarts the count, so
  // the next weapon goes into slot 0.
  if (n == 0) {
    mon.weapon[0] = 0;
    e.weapons = 0;
  } else if (n < 1 || n >= weaponrows()) {
    modwarn(t, h, "weapon %d ignored", n);
  } else if (e.weapons >= 4) {
    modwarn(t, h, "a fifth weapon ignored");
  } else {
    // The count moves on only for an accepted weapon; an ignored one uses up no slot.
    mon.weapon[e.weapons++] = static_cast<int16_t>(n);
  }
}

// An armour by quoted name into the next of the three slots; "Nothing"
// (row 0) empties them.
void armorcommand(modtext& t, int32_t h, const char* args, int32_t* next, monentry& e) {
  monster_t& mon = monster[e.m];
  char name[modargsize];
  // Unlike weapons, armour is taken by quoted name only; a bare number is an error.
  if (!hasquote(args)) return moderror(t, h, "bad armor for new monster");
  argquoted(t, h, args, name, sizeof name, next);
  const int n = name2armor(name);
  dbgprint("  Adding armor %s = nr %d\n", name, n);
  // Row 0 is a valid answer that means none, so it is kept apart from the negative result for an
  // unknown name.
  if (n == 0) {
    for (int16_t& a : mon.armor) a = 0;
    e.armors = 0;
  } else if (n < 0) {
    modwarn(t, h, "no armor %s: ignored", name);
  } else if (e.armors >= 3) {
    modwarn(t, h, "a fourth armor ignored");
  } else {
    mon.armor[e.armors++] = static_cast<int16_t>(n);
  }
}

// A replacement sprite file for the type's sprites (spr1: both frames).
void spritecommand(modtext& t, int32_t h, const char* args, int32_t* next, int m, int both) {
  char file[modargsize];
  if (argquoted(t, h, args, file, sizeof file, next) < 1) {
    moderror(t, h, both ? "#spr1, no filename" : "#spr2, no filename");
    return;
  }
  dbgprint(both ? "#spr1 %s\n" : "#spr2 %s\n", file);
  // The two frames are neighbours: spr1 and spr1 + 1. This is why modunits advances modhighspr by
  // two for a new type.
  const int spr = monster[m].spr1;
  // When the first frame cannot be replaced the second is left alone, so the two do not end up
  // from different files.
  if (both && !modsprite(t, h, spr_army, spr, trs_doubleres, file)) return;
  modsprite(t, h, spr_army, spr + 1, trs_doubleres, file);
}

// One entry command on the current type.
void entrycommand(modtext& t, int32_t h, const montest& w, const char* args, int32_t* next, monentry& e) {
  const int m = e.m;
  monster_t& mon = monster[m];
  int32_t v = 0, two[2];
  switch (w.op) {
    case op_name: {
      // Sized like the field itself, so the text read is already limited to what the type can
      // hold.
      char name[sizeof mon.name];
      if (argquoted(t, h, args, name, sizeof name, next) < 1) return moderror(t, h, "#name (m), empty name");
      mystrncpy(mon.name, name, sizeof mon.name);
      dbgprint("  #name %d (%s)\n", m, mon.name);
      return;
    }
    case op_spr1: return spritecommand(t, h, args, next, m, 1);
    case op_spr2: return spritecommand(t, h, args, next, m, 0);
    case op_stat: {
      const statrule& r = stats[w.a];
      // For a clamphi row the upper limit is opened to INT_MAX here and applied by clampwarn on
      // the next line, before the value is narrowed to 16 bits.
      const int ok = r.clamphi ? rangenum(t, h, args, w.word, r.empty, r.lo, INT_MAX, &v)
                               : rangenum(t, h, args, w.word, r.empty, r.lo, r.hi, &v);
      if (ok) mon.*r.field = static_cast<int16_t>(clampwarn(t, h, w.word, v, r.lo, r.hi));
      return;
    }
    case op_weapon: return weaponcommand(t, h, args, next, e);
    case op_armor: return armorcommand(t, h, args, next, e);
    case op_descr: {
      // One static buffer for all calls: its content lasts only until the next #descr.
      static char text[modargsize];
      if (argquoted(t, h, args, text, sizeof text, next) < 1) return moderror(t, h, "bad descr for new monster");
      char key[32];
      // The description is filed under the type's number, for example ":mon1500", so renaming the
      // type does not detach it.
      snprintf(key, sizeof key, ":mon%d", m);
      adddescr(key, text);
      return;
    }
    case op_flag:
      // Bits are only added, so a repeated keyword changes nothing. "undead" and "demon" carry a
      // bit for each word, the others for one.
      mon.flags |= w.a;
      mon.flags2 |= w.b;
      return;
    case op_res: {
      const resrule& r = resists[w.a];
      const int got = argint(t, h, args, &v);
      if (got == arg_none) modwarn(t, h, "#%s without a value: ignored", w.word);
      if (got != arg_read) return;
      v = clampwarn(t, h, w.word, v, minres, INT_MAX);
      // fireres 100 sets the flag. fireres 50 stores 50 under kind 198 and clears the flag, since
      // an immunity left from before would outweigh the lesser value; fireres 0 leaves neither.
      if (v >= immunity) {
        mon.flags |= r.flag;
      } else {
        setmonfx(m, r.kind, v);
        removeres(m, r.flag);
      }
      return;
    }
    case op_ab: return abilitycommand(t, h, w.word, abs_[w.a], args, m);
    case op_stealthy:
      // A missing or bad number counts as 0 rather than ending the command: the type still gets
      // the flag, and its stealth slot, if any, is zeroed.
      if (argints(args, &v, 1) != 1 || v < 0 || v > stealthmax) v = 0;
      setmonfx(m, ab_kindstealth, v);
      mon.flags |= mf_stealthy;
      return;
    case op_noitem:
      // Value 0 clears an item slot number set earlier, so only the flag speaks for the type.
      setmonfx(m, ab_kinditemslots, 0);
      mon.flags |= mf_noitem;
      return;
    case op_clearmagic: return delmagic(m);
    case op_clearspec: return defmonster(&mon, 0, 0);
    case op_clear:
      // Magic is kept in the magicskill list and not in the type's record, so it needs its own
      // removal besides defmonster.
      delmagic(m);
      return defmonster(&mon, 1, 1);
    case op_magicskill:
      if (!twonums(t, h, args, w.word, nullptr, two)) return;
      // The gap between 9 and 50 is refused, so setmagic sees only paths it treats as single
      // (0..9) or as repeatable (50..52).
      if (!(two[0] >= 0 && two[0] <= lastpath) && !(two[0] >= firstanypath && two[0] <= lastanypath))
        return modwarn(t, h, "magicskill path %d ignored", two[0]);
      return setmagic(m, two[0], clampwarn(t, h, "magicskill level", two[1], 1, maxmagiclevel));
    case op_gemprod:
      if (!twonums(t, h, args, w.word, nullptr, two)) return;
      if (!inrangewarn(t, h, "gemprod path", two[0], 0, gempaths)) return;
      // An amount of 0 is let through and zeroes the path's slot, which lets a mod take away gem
      // production.
      setmonfx(m, ab_gemfirst + two[0], clampwarn(t, h, "gemprod", two[1], 0, maxgemprod));
      return;
    case op_leader: {
      // The levels exclude one another, so all bits of this kind are cleared before one is set.
      // Where leaderbits holds 0, as for okleader or nomagicleader, the level is expressed by
      // having none of them.
      uint32_t all = 0;
      for (uint32_t b : leaderbits[w.a]) all |= b;
      mon.flags2 = (mon.flags2 & ~all) | leaderbits[w.a][w.b];
      return;
    }
    case op_shape: {
      const int other = selectrow(t, h, args, next, monsterbyname, "unit", lastmonster(), shapebad[w.a - 193]);
      if (other < 0) return;
      // Type 0 as the other shape is value 0 for setmonfx, so it removes the link.
      setmonfx(m, static_cast<int>(w.a), other);
      // Only shapechange runs both ways: "#shapechange 1501" in type 1500 also gives 1501 a link
      // back to 1500. The other three shapes must be written in each type that needs them.
      if (w.a == ab_kindshapechange && other > 0) setmonfx(other, ab_kindshapechange, m);
      return;
    }
    default: return;
  }
}

}  // namespace

// Monster types: select or new, then entry commands up to "end".
void modunits(modtext& t) {
  dbgprint(" Parsing Units %d %s\n", t.len, t.name);
  // The empty first word shows that the table has not been built yet; later mods reuse it.
  if (!entrytable[0].word)
    for (int i = 0; i < nentrywords; i++) entrytable[i] = {entrywords[i].word, i};
  monentry e;
  // The # of the select that opened the current entry, kept so that the final warning can point at
  // it.
  int32_t openat = -1;
  for (int32_t h = nexthash(t, 0); h >= 0;) {
    const char* at = t.text + h + 1;
    const int32_t left = t.len - h - 1;
    // By default the search goes on right after this #; a matched command moves next past its
    // keyword and its handler may move it further.
    int32_t chars = 0, next = h + 1;
    if (e.m < 0) {
      const int code = matchword(at, left, selectwords, 2, &chars);
      if (code >= 0) {
        markknown(t, h);
        next = h + 1 + chars;
        // Runs before anything in the table is written, by the select itself or by the commands
        // after it.
        prepmonsters();
        e = monentry{};
        if (code == sel_select) {
          // A failed select leaves the number negative, so the entry commands that follow are
          // passed over until the next select.
          e.m = selectrow(t, h, at + chars, &next, monsterbyname, "unit", lastmonster(), "Bad #selectmonster command");
        } else {
          int32_t n = -1;
          // The new type would use sprites modhighspr + 2 and + 3, and both must lie below
          // monsterendspr. The type number must also leave the last rows of the table free.
          if (argints(at + chars, &n, 1) != 1 || n < firstnewmonster || n > maxmonsters - 2 ||
              modhighspr + 2 >= monsterendspr - 1) {
            moderror(t, h, "Bad #newmonster command");
          } else {
            defmonster(&monster[n], 1, 1);
            // Each type gets a pair: from 600 the new type takes 602 and 603, and the next one
            // starts at 604. The number is stored after defmonster so that the defaults cannot
            // replace it.
            modhighspr += 2;
            monster[n].spr1 = static_cast<uint16_t>(modhighspr);
            e.m = n;
          }
        }
        if (e.m >= 0) openat = h;
      }
    } else {
      const int i = matchword(at, left, entrytable, nentrywords, &chars);
      if (i >= 0) {
        markknown(t, h);
        next = h + 1 + chars;
        // Closes the entry; from here only the select words are recognised again.
        if (entrywords[i].op == op_end) {
          e.m = -1;
        } else {
          entrycommand(t, h, entrywords[i], at + chars, &next, e);
        }
      } else {
        // Select words are not in entrytable, so a select inside an open entry comes here and does
        // not start a new one.
        checkmissingend(t, h, at, left);
      }
    }
    // Continues from next rather than h + 1, so a # inside an argument that a handler has consumed
    // is not read as a command.
    h = nexthash(t, next);
  }
  // The text ran out before "end"; what the entry has set so far stays in force.
  if (e.m >= 0) warnopenentry(t, openat);
}
