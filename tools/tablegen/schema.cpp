// tablegen: the table schemas.
#include "tools/tablegen/schema.h"

namespace {

// Describes each table as data: the words for its flag bits, the fields a row may have, the text
// of a placeholder row and, in schemas, the limits that tie these together. readblocks checks
// table names, row numbers and field keys against it, resolverow picks its parsing by a field's
// kind, and the lint rules walk schemas for their limits. The flag, field and schema lists each
// end in an entry with a null name or key, which is what stops the loops over them.
const flagdef monflags[] = {
    {"heal", 0x1}, {"mounted", 0x2}, {"animal", 0x4}, {"amphibian", 0x8},
    {"wastesurvival", 0x10}, {"undead", 0x20}, {"coldres", 0x40}, {"heat", 0x80},
    {"neednoteat", 0x100}, {"fireres", 0x200}, {"poisonres", 0x400}, {"aquatic", 0x800},
    {"flying", 0x1000}, {"trample", 0x2000}, {"immobile", 0x4000}, {"immortal", 0x8000},
    {"cold", 0x10000}, {"forestsurvival", 0x20000}, {"shockres", 0x40000}, {"swampsurvival", 0x80000},
    {"demon", 0x100000}, {"holy", 0x200000}, {"mountainsurvival", 0x400000}, {"illusion", 0x800000},
    {"noheal", 0x1000000}, {"ethereal", 0x2000000}, {"pooramphibian", 0x4000000}, {"stealthy", 0x8000000},
    {"noitem", 0x10000000}, {"coldblood", 0x20000000}, {"inanimate", 0x40000000}, {"female", 0x80000000ull},
    {nullptr, 0}};

// A second word of flags, separate from the first: the same bit means something else there, 0x1
// being "heal" in flags and "magicbeing" here. Bits without a word, such as 0x2, can still be
// given as numbers.
const flagdef monflags2[] = {
    {"magicbeing", 0x1}, {"undeadcount", 0x4},
    {"poormagicleader", 0x8}, {"okmagicleader", 0x10}, {"goodmagicleader", 0x20},
    {"expertmagicleader", 0x40}, {"superiormagicleader", 0x80},
    {"poorundeadleader", 0x100}, {"okundeadleader", 0x200}, {"goodundeadleader", 0x400},
    {"expertundeadleader", 0x800}, {"superiorundeadleader", 0x1000},
    {"ownorder1", 0x100000}, {"ownorder2", 0x200000}, {"ownorder3", 0x400000},
    {"noleader", 0x1000000}, {"poorleader", 0x2000000}, {"goodleader", 0x4000000},
    {"expertleader", 0x8000000}, {"superiorleader", 0x10000000},
    {nullptr, 0}};

// "armorpiercing" and "armornegating" have the same bits as in the spell list, but the lists
// differ elsewhere: 0x800000 is "storm" for a weapon and "underwater" for a spell.
const flagdef weaponflags[] = {
    {"str", 0x1}, {"twohanded", 0x2}, {"flail", 0x4}, {"armorpiercing", 0x40}, {"armornegating", 0x80},
    {"nomindless", 0x20000}, {"nomagic", 0x200000}, {"storm", 0x800000}, {"bonus", 0x8000000},
    {"charge", 0x80000000ull}, {nullptr, 0}};

// Words are looked up in the list of the field's own table, so a weapon's word such as "storm" is
// an unknown flag in a spell.
const flagdef spellflags[] = {
    {"armorpiercing", 0x40}, {"armornegating", 0x80}, {"mrnegates", 0x1000}, {"notundead", 0x80000},
    {"underwater", 0x800000},
    {"mrnegateseasily", 0x1000000}, {"onlyunderwater", 0x2000000}, {"seatarget", 0x10000000},
    {"ownprovince", 0x40000000}, {nullptr, 0}};

// A nation that needs both words writes them on one line, giving 0x3; a second flags line is
// reported as given twice.
const flagdef nationflags[] = {{"nothemes", 0x1}, {"clearheroes", 0x2}, {nullptr, 0}};

const flagdef fortflags[] = {{"notsea", 0x1}, {"seaonly", 0x2}, {"feature58", 0x4}, {nullptr, 0}};

// Words combine by OR, so "coast swamp" gives 0x40 | 0x80 = 0xc0.
const flagdef siteflags[] = {
    {"plain", 0x1}, {"forest", 0x2}, {"mountain", 0x4}, {"waste", 0x8}, {"sea", 0x20},
    {"coast", 0x40}, {"swamp", 0x80}, {"unique", 0x4000}, {nullptr, 0}};

// The null key ends a field list. A list without it would send findfield and resolverow past the
// end of the array.
#define END {nullptr, fk_int, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0}
// The text comes from the row's header line, where readblocks puts it in r.name; resolverow has no
// case for this kind.
#define NAME(c) {"name", fk_name, c, nullptr, 0, 0, nullptr, nullptr, nullptr, 0}
// A field left out gets no entry in r.ints, and ival does not look at d: a lint rule has to pass
// its own fallback. With no table named, the value must be a number, a constant or "table:name".
#define INT(k, c, d) {k, fk_int, c, nullptr, 1, d, nullptr, nullptr, nullptr, 0}
// Like INT but with a table to search, so a bare row name will do as the value.
#define REF(k, c, t) {k, fk_int, c, nullptr, 1, 0, t, nullptr, nullptr, 0}
// The text is kept as written, in r.strs and not r.ints.
#define STR(k, c, d) {k, fk_str, c, nullptr, 1, 0, nullptr, nullptr, d, 0}
#define FLAGS(k, c, f) {k, fk_flags, c, nullptr, 1, 0, nullptr, f, nullptr, 0}
// n limits the entries over all lines of the field together. With a table t, bare row names are
// accepted as entries.
#define ARRAY(k, c, n, d, t) {k, fk_array, c, nullptr, n, d, t, nullptr, nullptr, 0}
// One key feeds two parallel lists, kinds in c and values in c2, with at most n pairs. Kind 0 is
// refused, as it marks an empty slot.
#define PAIR(k, c, c2, n) {k, fk_pair, c, c2, n, 0, nullptr, nullptr, nullptr, 0}
// The numbers end up as text in r.strs, ready to stand in an initialiser.
#define FLOATS(k, c, n) {k, fk_floats, c, nullptr, n, 0, nullptr, nullptr, nullptr, 0}
// The key doubles as the name the list is stored under. Each list may hold 40 entries on its own,
// but lintrefs also holds a nation's two lists together to 40.
#define LIST(k, t) {k, fk_array, k, nullptr, 40, 0, t, nullptr, nullptr, 1}

// "ability" is stored as speck and specv, and lintrefs reads it by those names, so renaming either
// here means changing it there too. An ability that refers to a monster needs "monster:name",
// since a pair implies no table.
const fielddef monsterfields[] = {
    NAME("name"), INT("spr1", "spr1", 0), INT("ap", "ap", 12), INT("mapmove", "mapmove", 1),
    INT("size", "size", 2), INT("hp", "hp", 10), INT("prot", "prot", 0), INT("str", "str", 10),
    INT("enc", "enc", 1), INT("prec", "prec", 10), INT("att", "att", 10), INT("def", "def", 10),
    INT("mr", "mr", 10), INT("mor", "mor", 10), PAIR("ability", "speck", "specv", 6),
    ARRAY("weapon", "weapon", 4, 0, "weapon"), ARRAY("armor", "armor", 3, 0, "armor"),
    INT("gcost", "gcost", 10), INT("rcost", "rcost", 1), INT("spare", "spare", 0),
    FLAGS("flags", "flags", monflags), FLAGS("flags2", "flags2", monflags2), END};

// "next" may name another weapon, while "link" is a plain number with no table behind it.
const fielddef weaponfields[] = {
    NAME("name"), INT("dmg", "dmg", 0), INT("att", "att", 0), INT("def", "def", 0),
    INT("effect", "effect", 2), INT("len", "len", 1), INT("range", "range", 0), INT("nratt", "nratt", 1),
    INT("ammo", "ammo", 0), INT("hitdur", "hitdur", 0), FLAGS("flags", "flags", weaponflags),
    INT("hitspr", "hitspr", 0), INT("flyspr", "flyspr", -1), INT("flyframes", "flyframes", 0),
    REF("next", "next", "weapon"), INT("link", "link", -1), INT("aoe", "aoe", 0), INT("sound", "sound", 7),
    INT("arc", "arc", 0), END};

const fielddef armorfields[] = {
    NAME("name"), INT("prot", "prot", 0), INT("def", "def", 0), INT("enc", "enc", 0), INT("type", "type", 5), END};

// "spell" is kept as a name and not turned into a row number, unlike "weapon" and "armor";
// lintrefs looks it up purely to catch a name that is unknown or ambiguous.
const fielddef itemfields[] = {
    NAME("name"), INT("constlevel", "constlevel", 1), INT("mainpath", "mainpath", 0),
    INT("secpath", "secpath", -1), INT("mainlevel", "mainlevel", 1), INT("seclevel", "seclevel", 0),
    INT("type", "type", 8), INT("pic", "pic", 0), REF("weapon", "weapon", "weapon"),
    REF("armor", "armor", "armor"), STR("spell", "spell", ""), STR("text", "text", ""),
    PAIR("ability", "speck", "specv", 3), INT("ben", "ben", 0), INT("ben2", "ben2", 0), INT("aff", "aff", 0), END};

// "next" chains spells, with 0 for none; lintrefs follows it to find loops. For the enchantment
// effects it also reads "damage" as the enchantment's number, so such a spell's damage must be
// unique in its family.
const fielddef spellfields[] = {
    NAME("name"), INT("school", "school", -1), INT("researchlevel", "researchlevel", 0),
    ARRAY("path", "path", 2, -1, nullptr), ARRAY("pathlevel", "pathlevel", 2, 0, nullptr),
    INT("fatiguecost", "fatiguecost", 0), INT("aoe", "aoe", 0), INT("effect", "effect", 0),
    INT("range", "range", 0), INT("precision", "precision", 0), INT("damage", "damage", 0),
    INT("nreff", "nreff", 1), ARRAY("disp", "disp", 5, 0, nullptr), FLAGS("flags", "flags", spellflags),
    REF("next", "next", "spell"), INT("link", "link", 0), END};

// Rows from 25 up are population types and use the same fields, which is why their recruits are
// also counted together with those of a possible holder.
const fielddef nationfields[] = {
    NAME("name"), FLOATS("colour", "colour", 4), FLAGS("flags", "flags", nationflags),
    INT("word2", "word2", 0), PAIR("feature", "featk", "featv", 15),
    LIST("units", "monster"), LIST("commanders", "monster"), END};

// "feature" and "require" are separate sets of pairs with their own limits, 18 and 7, so entries
// of one do not use up room in the other.
const fielddef specvyrfields[] = {
    NAME("name"), INT("points", "points", 0), PAIR("feature", "featk", "featv", 18),
    PAIR("require", "reqk", "reqv", 7), ARRAY("extra", "extra", 2, 0, nullptr), END};

const fielddef fortfields[] = {
    NAME("name"), INT("spr", "spr", 196), INT("admin", "admin", 0), INT("def", "def", 0),
    INT("supply", "supply", 0), INT("points", "points", 999), INT("cost", "cost", 0),
    INT("buildtime", "buildtime", 0), FLAGS("flags", "flags", fortflags), END};

// A site's features are limited to 5 pairs, against 15 for a nation, though both are stored as
// featk and featv.
const fielddef sitefields[] = {
    NAME("name"), INT("path", "path", -1), INT("level", "level", 0), INT("rarity", "rarity", 0),
    PAIR("feature", "featk", "featv", 5), FLAGS("flags", "flags", siteflags), END};

// "class" is stored as cls because class is a C++ keyword and could not name a member. The event's
// text is what follows the number on its header line.
const fielddef eventfields[] = {
    INT("class", "cls", 0), PAIR("require", "reqk", "reqv", 5), PAIR("effect", "effk", "effv", 5),
    INT("spare", "spare", 0), NAME("text"), END};

const fielddef epitetfields[] = {PAIR("condition", "condk", "condv", 5), NAME("text"), END};

// "mnr" has to be given, as lintrefs counts a missing one as out of range; a missing "path" passes
// as 0.
const fielddef magicskillfields[] = {
    REF("mnr", "mnr", "monster"), INT("path", "path", 0), INT("level", "level", 1), END};

// "next" is a plain number here, not a reference, so another sample's file name is not accepted
// for it.
const fielddef samplefields[] = {
    NAME("file"), INT("bits", "bits", 8), INT("level", "level", 0), INT("rate", "rate", 11025),
    INT("next", "next", -1), END};

const fielddef uniquenamefields[] = {REF("mnr", "mnr", "monster"), NAME("name"), END};

// Shared by several tables whose rows are nothing but a header with a number and a name. Adding a
// field here would allow it in all of them.
const fielddef namefields[] = {NAME("name"), END};

// The header's text is the tip.
const fielddef tipfields[] = {NAME("text"), END};

// The header's text is the name of the spell that carries the enchantment.
const fielddef proclamationfields[] = {
    NAME("spell"), STR("text", "text", nullptr), STR("args", "args", nullptr), STR("exhort", "exhort", nullptr),
    STR("exargs", "exargs", nullptr), END};

// The text is a C++ initialiser for a whole row, held as a plain string: a renamed member has to
// be changed here by hand. C++ wants designated members in the order the struct declares them, so
// a new one must go in its proper place.
std::string ph_monster(int) {
  return "{.name = \"Unused\", .ap = 2, .mapmove = 0, .size = 2, .hp = 1, .str = 1, .prec = 1, .att = 1, "
         ".def = 1, .mr = 1, .mor = 1, .gcost = 999, .rcost = 999}";
}
// The flags are written as a number because the words are not resolved in this text: 0x200001 is
// "nomagic" with "str".
std::string ph_weapon(int) {
  return "{.name = \"Unused\", .effect = 2, .len = 1, .nratt = 1, .flags = 0x200001, .flyspr = -1, .link = -1, "
         ".sound = 7}";
}
std::string ph_armor(int) { return "{.name = \"Unused\", .type = 5}"; }
// The row number goes into the name, so row 12 becomes "Unused item 12" and the placeholders of
// this table stay distinct.
std::string ph_item(int n) {
  return "{.name = \"Unused item " + std::to_string(n) + "\", .constlevel = 6, .secpath = -1, .type = 8}";
}
// School and both paths are set to -1 explicitly, since members left out of an initialiser become
// 0 unless the struct says otherwise, and 0 is a valid path code.
std::string ph_spell(int n) {
  return "{.name = \"Unused spell " + std::to_string(n) + "\", .school = -1, .path = {-1, -1}}";
}
// "." is the name lintnames passes over as a separator. The points differ from the -1 of the
// table's end record, so the two can be told apart.
std::string ph_specvyr(int) { return "{.name = \".\", .points = -2}"; }
std::string ph_site(int n) {
  return "{.name = \"Unused site " + std::to_string(n) + "\", .path = -1, .level = 9, .rarity = 2}";
}
// population 32000 or more: never met
std::string ph_event(int) { return "{.cls = 1, .reqk = {3}, .reqv = {32000}, .text = \"(unused)\"}"; }
std::string ph_epitet(int) { return "{.condk = {18}, .condv = {99}, .text = \"(unused)\"}"; }
// Monster 1096 is fixed here, and lintrefs skips placeholder rows before its range check, so a
// change in the monster numbering has to be carried over by hand.
std::string ph_magicskill(int) { return "{.mnr = 1096, .path = 0, .level = 0}"; }
// For tables with no placeholder values of their own; the empty braces leave the members at their
// defaults.
std::string ph_none(int) { return "{}"; }

}  // namespace

// The numbers after the three names are the cap, the first row and the name length, where 0 means
// no length limit. Rows must stay below the cap, and an end record takes one more slot: weapon,
// with cap 1000, can use rows 0..998, while nation has no end record and can fill 0..74. The last
// column marks special tables; the value 4 lets proclamation have gaps between its rows, which
// lintcounts refuses elsewhere. A table listed here must have rows in the input, or lintcounts
// reports it.
const tableschema schemas[] = {
    {"monster", "monster_t", "maxmonsters", 2500, 0, 32, true, false, true,
     "{.name = \"end\", .spr1 = 0xffff}", ph_monster, monsterfields, 0},
    {"weapon", "weapon_t", "maxweapons", 1000, 0, 32, true, false, true, "{.name = \"end\", .dmg = -999}", ph_weapon,
     weaponfields, 0},
    {"armor", "armor_t", "maxarmors", 400, 0, 32, true, false, true, "{.name = \"end\", .prot = -999}", ph_armor,
     armorfields, 0},
    {"item", "item_t", "maxitems", 400, 0, 0, true, true, true, "{.name = \"end\", .constlevel = 99}", ph_item,
     itemfields, 0},
    {"spell", "spell_t", "maxspells", 800, 0, 0, true, true, true,
     "{.name = \"end\", .school = -1, .researchlevel = -1, .path = {-1, -1}, .pathlevel = {-1, -1}, "
     ".fatiguecost = -1, .aoe = -1, .effect = -1, .range = -1, .precision = -1, .damage = -1, .nreff = -1, "
     ".disp = {-1, -1, -1, -1, -1}, .flags = 0xffffffffu, .next = -1, .link = -1}",
     ph_spell, spellfields, 0},
    {"nation", "nation_t", "maxnations", 75, 0, 32, false, false, false, nullptr, ph_none, nationfields, 0},
    {"specvyr", "specvyr_t", "maxspecvyr", 48, 0, 0, true, true, true, "{.name = \"End\", .points = -1}", ph_specvyr,
     specvyrfields, 0},
    {"fort", "fort_t", "maxforts", 25, 0, 0, false, false, false, nullptr, ph_none, fortfields, 0},
    {"site", "site_t", "maxsites", 465, 0, 0, true, true, true, "{.name = \"end\", .path = 99}", ph_site, sitefields,
     0},
    {"event", "event_t", "maxevents", 999, 0, 0, true, false, true, "{}", ph_event, eventfields, 0},
    {"epitet", "epitet_t", "maxepitets", 500, 0, 0, true, false, true, "{.text = \"end\"}", ph_epitet, epitetfields,
     0},
    {"magicskill", "magicskill_t", "maxmagicskills", 1000, 0, 0, false, false, true, "{.mnr = -1}", ph_magicskill,
     magicskillfields, 0},
    {"sample", "sample_t", "maxsamples", 89, 0, 0, true, false, false, nullptr, ph_none, samplefields, 0},
    {"uniquename", "uniquename_t", "maxuniquenames", 120, 0, 0, true, false, true, "{.mnr = -1}", ph_none,
     uniquenamefields, 0},
    {"pathname", "", "", 10, 0, 0, true, false, false, nullptr, ph_none, namefields, 1},
    {"magetitle", "", "", 10, 0, 0, true, false, false, nullptr, ph_none, namefields, 1},
    {"gemname", "", "", 10, 0, 0, true, false, false, nullptr, ph_none, namefields, 1},
    {"scalename", "", "", 12, 0, 0, true, false, false, nullptr, ph_none, namefields, 1},
    {"schoolname", "", "", 8, 0, 0, true, false, false, nullptr, ph_none, namefields, 1},
    {"nationstem", "", "", 18, 0, 0, true, false, false, nullptr, ph_none, namefields, 1},
    {"researchcost", "", "", 12, 0, 0, true, false, false, nullptr, ph_none, namefields, 2},
    // host/tips.h: nkeyboardtips, nplaytips and the closing "end"; a tip is
    // copied into a buffer of 2000 characters
    {"keyboardtip", "", "", 11, 0, 2001, true, true, true, nullptr, ph_none, tipfields, 3},
    {"playtip", "", "", 89, 0, 2001, true, true, true, nullptr, ph_none, tipfields, 3},
    // host/proclamations.h: rows by enchantment number
    {"proclamation", "", "", 1000, 0, 0, true, false, false, nullptr, ph_none, proclamationfields, 4},
    {nullptr, nullptr, nullptr, 0, 0, 0, false, false, false, nullptr, nullptr, nullptr, 0}};
