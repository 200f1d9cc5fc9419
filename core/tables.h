// The compiled-in game tables: records, capacities and the global arrays.
//
// Every table is a plain writable array with a fixed capacity. The shipped
// rows fill it from index 0 (from 1 for items), an end record follows the last
// real row and the slots after it are zero. Loops stop at the end record or
// at the capacity, whichever comes first. Mods change rows in place and may
// move the end record to append rows; they copy a whole table aside first and
// copy it back to restore it, so the tables hold no pointers into each other.
//
// The rows themselves are generated at build time from the text files under
// data/ (see data/README.md); the generated header "tablerows.h" names the
// rows that rule code uses (MON_BLOOD_SLAVE and the like). The random-number
// table is declared apart, in core/randtab.h.
#pragma once

#include <cstdint>

// ---- capacities -----------------------------------------------------------
constexpr int maxmonsters = 2500;
constexpr int maxweapons = 1000;
constexpr int maxarmors = 400;
constexpr int maxitems = 400;
constexpr int maxspells = 800;
constexpr int maxnations = 75;
constexpr int reclistlen = 42;
constexpr int maxspecvyr = 48;
constexpr int maxforts = 25;
constexpr int maxsites = 465;
constexpr int maxevents = 999;
constexpr int maxdescr = 3500;
constexpr int maxspelldescr = 1500;
constexpr int maxnamelists = 29;
constexpr int namelistlen = 1000;
constexpr int maxlandnamelists = 6;
constexpr int landnamelistlen = 1000;
constexpr int maxepitets = 500;
constexpr int maxmagicskills = 1000;
constexpr int maxsamples = 89;
constexpr int maxuniquenames = 120;

// ---- rows shipped (the index of each table's end record) -------------------
constexpr int shippedmonsters = 1097;     // monster[1097] "end", spr1 0xffff
constexpr int shippedweapons = 361;       // weapon[361] "end", dmg -999
constexpr int shippedarmors = 116;        // armor[116] "end", prot -999
constexpr int shippeditems = 296;         // item[296] "end", constlevel 99
constexpr int shippedspells = 615;        // spell[615] "end", numbers -1
constexpr int shippedspecvyr = 47;        // specvyr[47] "End", points -1
constexpr int shippedsites = 464;         // site[464] "end", path 99
constexpr int shippedevents = 156;        // event[156] class 0
constexpr int shippedepitets = 421;       // epitet[421] "end"
constexpr int shippedmagicskills = 754;   // magicskill[754] mnr < 0
constexpr int shippeddescr = 2597;        // descr[2597] ":end"
constexpr int shippedspelldescr = 1127;   // spelldescr[1127] ":end"

// ---- end markers ------------------------------------------------------------
constexpr uint16_t monsterendspr = 0xffff;
constexpr int weaponenddmg = -999;
constexpr int armorendprot = -999;
constexpr int itemendlevel = 99;    // a construction level of 99 or more ends
constexpr int siteendpath = 99;     // a path of 99 or more ends

// ---- records ------------------------------------------------------------------

// A monster type (unit, commander, god or summon), index mnr.
struct monster_t {
  char name[32];
  uint16_t spr1;      // sprite number; 0xffff ends the table
  int16_t ap;         // action points per battle round
  int16_t mapmove;    // map moves per turn
  int16_t size;       // eats size - 1 supplies (at least 1)
  int16_t hp;
  int16_t prot;       // natural protection
  int16_t str;
  int16_t enc;        // encumbrance
  int16_t prec;
  int16_t att;
  int16_t def;
  int16_t mr;
  int16_t mor;        // 50 = mindless
  uint16_t speck[6];  // special-ability kinds (0 = empty)
  int32_t specv[6];   // special-ability values
  int16_t weapon[4];  // weapon numbers, 0 = none
  int16_t armor[3];   // armour numbers, 0 = none
  int16_t gcost;      // gold cost (design points for pretender forms)
  int16_t rcost;      // resource cost
  int16_t spare;      // read by no rule
  uint32_t flags;
  uint32_t flags2;
};

// The morale of a mindless type.
constexpr int mor_mindless = 50;

// Monster flags.
constexpr uint32_t mf_heal = 0x1, mf_mounted = 0x2, mf_animal = 0x4, mf_amphibian = 0x8;
constexpr uint32_t mf_wastesurvival = 0x10, mf_undead = 0x20, mf_coldres = 0x40, mf_heat = 0x80;
constexpr uint32_t mf_neednoteat = 0x100, mf_fireres = 0x200, mf_poisonres = 0x400, mf_aquatic = 0x800;
constexpr uint32_t mf_flying = 0x1000, mf_trample = 0x2000, mf_immobile = 0x4000, mf_immortal = 0x8000;
constexpr uint32_t mf_cold = 0x10000, mf_forestsurvival = 0x20000, mf_shockres = 0x40000;
constexpr uint32_t mf_swampsurvival = 0x80000, mf_demon = 0x100000, mf_holy = 0x200000;
constexpr uint32_t mf_mountainsurvival = 0x400000, mf_illusion = 0x800000, mf_noheal = 0x1000000;
constexpr uint32_t mf_ethereal = 0x2000000, mf_pooramphibian = 0x4000000, mf_stealthy = 0x8000000;
constexpr uint32_t mf_noitem = 0x10000000, mf_coldblood = 0x20000000, mf_inanimate = 0x40000000;
constexpr uint32_t mf_female = 0x80000000u;

// Monster flags2.
constexpr uint32_t mf2_magicbeing = 0x1, mf2_undeadleader = 0x4;
constexpr uint32_t mf2_poormagicleader = 0x8, mf2_okmagicleader = 0x10, mf2_goodmagicleader = 0x20;
constexpr uint32_t mf2_expertmagicleader = 0x40, mf2_superiormagicleader = 0x80;
constexpr uint32_t mf2_poorundeadleader = 0x100, mf2_okundeadleader = 0x200, mf2_goodundeadleader = 0x400;
constexpr uint32_t mf2_expertundeadleader = 0x800, mf2_superiorundeadleader = 0x1000;
constexpr uint32_t mf2_noleader = 0x1000000, mf2_poorleader = 0x2000000, mf2_goodleader = 0x4000000;
constexpr uint32_t mf2_expertleader = 0x8000000, mf2_superiorleader = 0x10000000;
// A type of its own mind in battle (ownorder1..3; the last has no keyword):
// strikes what is near, hunts horror-marked units (and needs no leader),
// wanders at random, or acts as a berserker does.
constexpr uint32_t mf2_selfstrike = 0x100000, mf2_horrorhunt = 0x200000;
constexpr uint32_t mf2_wander = 0x400000, mf2_frenzied = 0x800000;

// A weapon, index weapon number; row 0 "Nothing".
struct weapon_t {
  char name[32];
  int32_t dmg;        // -999 ends the table
  int16_t att;
  int16_t def;
  int16_t effect;     // battle effect on a hit (2 = ordinary damage)
  int16_t len;        // weapon length
  int16_t range;      // 0 melee; above 0 missile; negative = str / |range|
  int16_t nratt;      // attacks per round
  int16_t ammo;
  int16_t hitdur;     // display: hit sprite duration
  uint32_t flags;
  int16_t hitspr;     // display: hit sprite
  int16_t flyspr;     // flight sprite (-1 none)
  int16_t flyframes;  // frames of the flight sprite
  int16_t next;       // weapon struck with this one: >0 after a hit, <0 always
  int16_t link;       // secondary effect link (-1 none)
  int16_t aoe;
  int16_t sound;
  int16_t arc;        // display: missile arc
};

constexpr uint32_t wf_str = 0x1, wf_twohanded = 0x2, wf_flail = 0x4, wf_armorpiercing = 0x40;
constexpr uint32_t wf_armornegating = 0x80, wf_nomindless = 0x20000, wf_nomagic = 0x200000;
constexpr uint32_t wf_storm = 0x800000, wf_bonus = 0x8000000, wf_charge = 0x80000000u;

// An armour, index armour number; row 0 "Nothing".
struct armor_t {
  char name[32];
  int16_t prot;       // -999 ends the table
  int16_t def;
  int16_t enc;
  int16_t type;       // 4 shield, 5 body armour, 6 helmet
};

// A magic item, index item number from 1; row 0 "No Item".
struct item_t {
  const char* name;
  int8_t constlevel;  // research level / 2; 6 cannot be forged; 99 ends
  int8_t mainpath;
  int8_t secpath;     // -1 none
  int8_t mainlevel;
  int8_t seclevel;
  int8_t type;        // 1 one-handed, 2-3 two-handed, 4 shield, 5 body, 6 helmet, 7 boots, 8 misc
  int16_t pic;
  int16_t weapon;     // 0 none
  int16_t armor;      // 0 none
  const char* spell;  // "" none
  const char* text;   // read by no rule
  int16_t speck[3];
  int32_t specv[3];
  uint32_t ben;       // blessing bits given to the bearer
  uint32_t ben2;
  uint32_t aff;       // affliction bits given to the bearer
};

// Item types (item_t::type).
constexpr int itype_onehand = 1, itype_twohand = 2, itype_twohand2 = 3, itype_shield = 4;
constexpr int itype_body = 5, itype_helmet = 6, itype_boots = 7, itype_misc = 8;

// A spell, index spellnr; row 0 "Nothing".
struct spell_t {
  const char* name;
  int8_t school;      // 0..6 research, 7 divine, -1 none, -2 national
  int8_t researchlevel;  // nation number for school -2
  int8_t path[2];     // -1 none
  int8_t pathlevel[2];
  int16_t fatiguecost;   // 100 or more: div 100 gems of the first path
  int16_t aoe;
  int16_t effect;     // <1000 battle, N*1000+e cloud, >=10000 ritual
  int16_t range;
  int16_t precision;
  int32_t damage;
  int16_t nreff;      // number of effects
  int16_t disp[5];    // display and sound
  uint32_t flags;
  int16_t next;       // spell cast together with this one, 0 none
  int16_t link;       // further link used by the caster
};

// Spell flags of the casting rules (the others are effect flags of the battle):
// castable under water, only there; a ritual that may target a sea province,
// only one of its caster's own.
constexpr uint32_t sf_underwater = 0x800000, sf_onlyunderwater = 0x2000000;
constexpr uint32_t sf_seatarget = 0x10000000, sf_ownprovince = 0x40000000;

// A nation or population type; reclist is parallel to it.
struct nation_t {
  char name[32];
  float colour[4];
  uint32_t flags;     // bit 0 nothemes, bit 1 clearheroes
  uint32_t word2;
  uint32_t featk[15]; // feature kinds (getfeat numbering)
  int32_t featv[15];
};

// A special Vyrlance theme.
struct specvyr_t {
  const char* name;
  int32_t points;     // -1 ends, -2 separator row "."
  int32_t featk[18];
  int32_t featv[18];
  int32_t reqk[7];    // requirement kinds: 18/23 nation, 40-45 and 50-55 scales
  int32_t reqv[7];
  int32_t extra[2];
};

// A fort type, always below maxforts.
struct fort_t {
  const char* name;
  int16_t spr;        // sprite in misc.trs, 196 = no fort
  int16_t admin;
  int16_t def;
  int16_t supply;
  int16_t points;     // design points, 999 = not for design
  int16_t cost;       // building costs cost x 150 gold
  int16_t buildtime;
  uint16_t flags;     // 0x1 not for sea nations, 0x2 sea only, 0x4 feature-58 kind
};

// A magic site.
struct site_t {
  const char* name;
  int16_t path;       // -1..9; 99 ends
  int16_t level;      // search level, 0 = known at once
  int16_t rarity;
  int16_t featk[5];
  int32_t featv[5];
  uint32_t flags;     // terrain placement bits, 0x4000 unique
};

// A random event; the table ends at the first class 0.
struct event_t {
  int8_t cls;         // -1 good, -2 rare good, 1 bad, 2 rare bad
  int8_t reqk[5];
  int16_t reqv[5];
  int8_t effk[5];     // kind 40 holds the event's spell id
  int16_t effv[5];
  uint32_t spare;
  const char* text;
};

// A god epithet; '#' stands for the god's name.
struct epitet_t {
  int16_t condk[5];
  int16_t condv[5];
  const char* text;   // "end" ends
};

// A magic skill of a monster type; a negative mnr ends.
struct magicskill_t {
  int16_t mnr;
  uint8_t path;       // 0..9, 50 any, 51 elemental, 52 sorcery, 54 priest
  int8_t level;
};

// A sound sample.
struct sample_t {
  const char* file;   // relative to the sound directory
  int16_t bits;       // 8 or 16
  int16_t level;      // read by nothing
  int32_t rate;       // Hz
  int16_t next;       // chained sample, -1 none
};

// The fixed name of a unique being; mnr -1 ends.
struct uniquename_t {
  int16_t mnr;
  const char* name;
};

// ---- the tables -----------------------------------------------------------
extern monster_t monster[maxmonsters];
extern weapon_t weapon[maxweapons];
extern armor_t armor[maxarmors];
extern item_t item[maxitems];
extern spell_t spell[maxspells];
extern nation_t nation[maxnations];
extern int32_t reclist[maxnations][reclistlen];
extern specvyr_t specvyr[maxspecvyr];
extern fort_t fort[maxforts];
extern site_t site[maxsites];
extern event_t event[maxevents];
extern const char* descr[maxdescr];
extern const char* spelldescr[maxspelldescr];
extern const char* namelist[maxnamelists][namelistlen];
extern const char* landnamelist[maxlandnamelists][landnamelistlen];
extern epitet_t epitet[maxepitets];
extern magicskill_t magicskill[maxmagicskills];
extern sample_t sample[maxsamples];
extern uniquename_t uniquename[maxuniquenames];

extern const char* const pathname[10];
extern const char* const magetitle[10];
extern const char* const gemname[10];
extern const char* const scalename[12];
extern const char* const schoolname[8];
extern const char* const nationstem[18];
extern const int32_t researchcost[12];

// ---- queries (core/tables.cpp) ------------------------------------------------

// The number of monster rows before the end record.
int nbrofmonsters();

// Name look-ups; names compare with A-Z folded.
int name2mon(const char* name);      // mnr, -1 when none
int name2weapon(const char* name);   // a namesake with flag 0x1 is preferred; -1 none
int name2armor(const char* name);    // -1 when none
int name2item(const char* name);     // from 1, 0 when none
int name2spell(const char* name);    // fatal when none
int name2specvyr(const char* name);  // 0 and a warning when none

// The first text line under a key of a description table (lines, capacity),
// skipping further key lines that directly follow it; 0 when absent.
int descrline(const char* const* lines, int cap, const char* key);
// descrline on descr and spelldescr with a printf-made key.
int getdescr(const char* format, ...) __attribute__((format(printf, 1, 2)));
int getspldscr(const char* format, ...) __attribute__((format(printf, 1, 2)));
