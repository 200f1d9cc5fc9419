// The world's records: every table of one loaded game, as fixed global
// arrays addressed by small integer indices (unr, cnr, lnr, knr).
//
// Tables that fill from the front keep an i32 highest-used index, -1 when
// empty; loops run from 0 to it and whoever fills a slot above it raises it.
// A free slot is recognised by its key field (given with each record).
// -1 means "none" in every index field.
#pragma once

#include <cstdint>

// ---- capacities and fixed numbers ------------------------------------------
// Tables of the map: units, commanders, lands and their per-land lists.
constexpr int maxunits = 32764, maxcoms = 2500;
constexpr int maxlands = 500;  // lands 1..498 are the map's, 0 is scratch
constexpr int landnbrs = 20, landsites = 4, queuelen = 50, namelen = 32;
// Kingdoms: 0..16 are nations, 24 the battle engine's special side, 25 the
// independents. A side 24 that defends or attacks takes its turns as side 23,
// so that 24 keeps exactly one turn per round, the closing one.
constexpr int maxkingdoms = 26, maxplayers = 17, specialknr = 24, indepknr = 25;
constexpr int standinknr = 23;
constexpr int maxvyr = 50, spellbooklen = 600, researchschools = 8, treasurylen = 50;
// Enchantments, messages (749 characters and the zero), letters per
// sending nation, mercenary slots and the built-in band table's rows.
constexpr int maxench = 100, maxmsgs = 700, msgtextlen = 750, maxpmsgs = 20;
constexpr int maxmercs = 5, mercbands = 100;
// Passwords, hall of fame, heroes, statistics, settings and item counts.
constexpr int passlen = 50, maxhof = 15, maxusedheroes = 50;
constexpr int statturns = 250, statseries = 8;
constexpr int maxgamemods = 50, maxinfoentries = 100, maxitemcount = 400;

// ---- unit: one body on the map or the battlefield ----------------------------
// Free when hp < 1, its commander is not in the hall of fame and ben2 bit
// 0x400 (pretender god) is clear.
constexpr uint32_t ben2_god = 0x400;
constexpr int lnr_returned = -6; // returned home from a battle
constexpr int lnr_kept = -7;     // dead, its record kept (hall of fame, pretender god)
constexpr int lnr_aside = -8;    // standing aside from a battle in its land
constexpr int lnr_away = -9;     // away fighting
constexpr int lnr_fleeing = -10;
constexpr int home_merc = -2;    // home of a mercenary band's unit

// Battle orders (unit order; a1..a3 are the order's arguments). Orders 7 and
// any other number hold as 0 does.
constexpr int bo_hold = 0;         // strike an adjacent enemy, else stay
constexpr int bo_move = 1;         // to square (a1, a2)
constexpr int bo_attack = 2;       // unit a1, or squad a2, on foot
constexpr int bo_retreat = 3;      // to the own edge and off the field
constexpr int bo_fire = 4;         // at unit a1, or a random unit of squad a2
constexpr int bo_routed = 5;       // broken: flees off the field
constexpr int bo_fly = 6;          // to square (a1, a2), then attack a3
constexpr int bo_guard = 8;        // stay near unit a1
constexpr int bo_holdfirst = 9;    // hold; cleared from round 2 on
constexpr int bo_fled = 10;        // left the battle: leaves the province (a1 the land)
constexpr int bo_fireretreat = 11; // fire; retreat from round 2 on
constexpr int bo_flyattack = 12;   // attack unit a1, or squad a2, flying when able
constexpr int bo_randomfire = 13;  // fire at random enemies in range
constexpr int bo_rear = 14;        // stay behind the own line, fire when armed

struct unit_t {
  uint32_t aff;        // afflictions and hostile states
  uint32_t ben;        // blessings and personal enchantments
  uint32_t ben2;       // further enchantments; 0x400 pretender god
  int16_t type;        // monster type mnr
  int16_t hp;          // below 1 dead
  int16_t lnr;         // land; below 0 none or one of the lnr_ markers
  int16_t snr;         // squad, -1 none
  int16_t home;        // home land; -2 mercenary band
  int16_t xp;
  int16_t abkind[4];   // own special-ability kinds
  int16_t abval[4];
  int8_t owner;        // kingdom knr
  int8_t order;        // battle order
  int32_t a1;          // battle-order arguments
  int8_t tmp;          // made for one battle
  int8_t mor;          // morale loss this battle
  int8_t atk;          // attacks made this round
  uint8_t facing;      // 0 toward the right, 1 toward the left
  int32_t a2;
  int32_t a3;
  int32_t cnr;         // back link to its commander, -1 plain unit
  int16_t ap;          // action points left
  int16_t x, y;        // battlefield square, -1 off the field
  int16_t fatigue;     // 100+ unconscious, at most 200
  int8_t am0, am1, am2, am3;  // ammunition of the four weapons
  int8_t psn;          // poison
  uint8_t acted;       // has acted in the current battle tick
  int8_t path;         // detour state: 0 none, 1 up, 2 down
  uint8_t anim;        // display only
  int16_t anim2;       // display only
};

// ---- com: a commander -------------------------------------------------------
// Target kinds (ctarg, sqtarg): what a commander or squad goes for.
constexpr int tk_any = 0;          // a random enemy, not temporary when possible
constexpr int tk_commander = 1;
constexpr int tk_archer = 2;       // its type has a missile weapon
constexpr int tk_fast = 3;         // type action points above 19, or mounted
constexpr int tk_flyer = 4;
constexpr int tk_closest = 5;
constexpr int tk_horrormarked = 6;
constexpr int tk_mage = 7;         // a mage, else a caster, else a commander
constexpr int tk_large = 8;        // size above 4
constexpr int tk_rearmost = 9;
// Order settings (cord, sqord) from the army screen, as the battle reads them
// for a squad and for a commander's own unit.
constexpr int cs_none = 0;         // squad: a default later; own unit: fire or cast freely
constexpr int cs_attack = 1, cs_fire = 2;
constexpr int cs_attackquiet = 3;  // attack, without the log line
constexpr int cs_guard = 4;        // squad: guard the commander
constexpr int cs_cast = 5;         // own unit: cast spells, then stay behind
constexpr int cs_randomfire = 6, cs_retreat = 7, cs_fireretreat = 9;
constexpr int cs_stay = 10;        // own unit: stay behind, may cast freely

// Free when unr < 0; otherwise it owns that unit and the unit's cnr points back.
struct com_t {
  char name[namelen];
  int16_t unr;         // its own unit, -1 free slot
  int16_t items[8];    // magic items, 0 none
  int16_t squads[5];   // squads it leads, -1 none
  int16_t hosta1, hosta2, hosta3, hosta4;  // this turn's order arguments
  int16_t kills;
  int16_t script[5];   // battle script entries
  int16_t heroab;      // hero ability
  int16_t hlvl;        // hero level
  int16_t armynr;      // 1..30000, unique per owner
  uint8_t cflags;
  int8_t vyrstr;       // a god's Vyrlance strength, at most 10
  int8_t paths[10];    // fire air water earth astral death nature blood holy unholy
  int8_t ordercode;    // this turn's order
  int8_t gems[8];      // carried gems fire..nature, then blood slaves
  uint8_t cspare[2];
  int8_t deaths;       // deaths survived
  uint8_t sqx[5];      // per squad formation offsets (read as signed)
  uint8_t sqy[5];
  uint8_t sqord[5];    // per squad battle order setting
  uint8_t sqtarg[5];   // per squad target kind
  uint8_t cxpos, cypos;  // own set-up position
  uint8_t cord;        // own battle order setting
  uint8_t ctarg;       // own target kind
  int16_t spellpos;    // next script entry in battle (100 done); not saved
};

// ---- land: a province ------------------------------------------------------
// poptype is a signed byte: the reset's 255 reads back as -1.
constexpr int8_t poptype_none = -1;
// Indices of a land's scales (its -3..+3 values, scalename rows 0..5).
constexpr int scale_turmoil = 0, scale_sloth = 1, scale_cold = 2, scale_death = 3;
constexpr int scale_misfortune = 4, scale_drain = 5;

struct land_t {
  char name[namelen];
  int16_t lspare;
  int16_t sites[landsites];  // site rows, 0 none
  int16_t vyrstrength;
  int16_t unrest;            // 0..500
  int16_t qcom;              // commanders queued
  int16_t qlen;              // units queued
  int16_t incbonus;
  int16_t resbonus;
  int8_t owner;              // knr; 25 independents
  int8_t fortholder;
  int8_t siegeturns;         // 0..99
  int8_t lab;
  int8_t temple;
  int8_t fort;               // fort row, 0 none; negative while being built
  int8_t defence;            // 0..125
  int8_t vyrowner;           // -1 none
  int8_t scales[6];          // -3..+3 in the order of scalename
  int8_t poptype;            // population type, poptype_none after reset
  uint8_t knownfeature[landsites];  // 1 known, 0 hidden until searched
  uint8_t knowledge[maxplayers][10];
  int16_t qcomtype;          // monster type of the queued commander
  int16_t queue[queuelen];   // monster types of the queued units
  int16_t airesources;
  int16_t tax;               // percent, 100 normal
  int16_t lspare2[2];
  uint16_t population;       // in tens
  int16_t siegedef;
  uint16_t victorypoints;    // low 3 bits points; bit 8 replay this turn
  int16_t corpses;
  int16_t corpses2;
  uint8_t buildstate;        // fort type under construction
  uint16_t pillagetally;     // per turn; not saved
};

// ---- landgeo: a province's map geometry, parallel to land --------------------
constexpr uint32_t ter_small = 0x1, ter_large = 0x2, ter_sea = 0x4, ter_freshwater = 0x8;
constexpr uint32_t ter_mountain = 0x10, ter_swamp = 0x20, ter_waste = 0x40, ter_forest = 0x80;
constexpr uint32_t ter_farm = 0x100, ter_nostart = 0x200, ter_manysites = 0x400;
constexpr uint32_t ter_reclisttest = 0x1000;

struct landgeo_t {
  int16_t mapx, mapy;        // marker pixel on the map image
  int16_t nbrs[landnbrs];    // neighbours, 0 ends; links go both ways
  uint32_t terrain;
};

// ---- kingdom: one nation of the game or a special side -----------------------
constexpr int ctl_closed = -3, ctl_eliminatednow = -2, ctl_eliminated = -1;
constexpr int ctl_none = 0, ctl_human = 1, ctl_computer = 2, ctl_indep = 3;

struct kingdom_t {
  int32_t gold;
  int16_t king_cnr;          // the pretender god's commander, -1 none
  int16_t rebirth;
  int16_t prophet;           // -1 none
  int16_t capital;           // -1 none
  int16_t nation;            // nation table row, -1 none
  int16_t controller;        // ctl_*
  int16_t kgems[8];          // fire..nature, then blood slaves
  int16_t kspare[12];
  int16_t kspare2;
  int16_t treasury[treasurylen];  // items held, -1 empty
  int16_t homefort;
  int16_t scores[9];         // lands forts vyrlance army gems research gold vyrlands vp
  int16_t ailevel;           // 1..4
  int16_t aitarget[3];
  int16_t aispare[4];
  int16_t mapfilter;         // 989 after reset
  int16_t canwin;
  int16_t mercbid[maxmercs];
  int16_t mercbidland[maxmercs];  // -1 none
  int16_t presets[10][8];
  char godname[namelen];
  int8_t godpaths[10];
};

// ---- vyr: one nation's Vyrlance record (index knr) ----------------------------
constexpr int godtitlelen = 150;

struct vyr_t {
  int8_t scales[6];
  char godtitle[godtitlelen];
  int32_t specvyr;           // specvyr table row
};

// ---- research per kingdom -----------------------------------------------------
struct research_t {
  int16_t rlevel[researchschools];
  int16_t rpoints[researchschools];
  int16_t rshare[researchschools];  // percent
};

// warmatrix values
constexpr int war_peace = 0, war_declared = 10, war_allied = -1;

// ---- ench: an enchantment in force (free when espell < 1) --------------------
// Enchantment numbers (espell) the rules test: battle enchantments lie on one
// land, global ones (eland -1) on the whole world.
constexpr int ench_storm = 1, ench_friendlycurrents = 2, ench_astraltempest = 3;
constexpr int ench_rigormortis = 4, ench_souldrain = 5, ench_heatfromhell = 6, ench_rain = 7;
constexpr int ench_gripofwinter = 9, ench_foulair = 10, ench_acidstorm = 11;
constexpr int ench_wailingwinds = 12, ench_growingfury = 13, ench_perpetualstorm = 16;
constexpr int ench_solarbrilliance = 21, ench_firestorm = 25, ench_darkskies = 32;
constexpr int ench_wrathfulskies = 34, ench_foulvapors = 45, ench_mechanicalmilitia = 51;
constexpr int ench_guardiansofthedeep = 52, ench_fatamorgana = 53, ench_hauntedforest = 55;
constexpr int ench_astralcorruption = 57, ench_ark = 58, ench_bloodrain = 68;
constexpr int ench_mistsofdeception = 71, ench_sharks = 78;
// The global ones the economy and the forge read, and the light and mist of a land.
constexpr int ench_eternalpyre = 17, ench_wrathofthesea = 18, ench_forgeofancients = 20;
constexpr int ench_naturesbounty = 27, ench_wellofmisery = 33, ench_richesfrombeneath = 35;
constexpr int ench_astralboost = 40;  // on a land: +1 astral
constexpr int ench_motheroak = 46, ench_maelstrom = 47, ench_earthblood = 48, ench_galegate = 49;
constexpr int ench_stellarfocus = 54, ench_utterdark = 56, ench_thetis = 59, ench_mist = 70, ench_darkness = 77;

struct ench_t {
  int16_t espell;   // spell or effect; above 0 marks the slot used
  int16_t eextra;
  int16_t ecaster;  // caster unr
  int16_t eowner;   // caster's owner
  int16_t eland;    // target land, -1 battle-wide or global
  int16_t eturns;   // turns left
  int16_t emight;
};

// ---- msg: an event message to one player (free when kind is 255) ---------------
constexpr int msg_plain = 0, msg_land = 1, msg_com = 2, msg_battle = 4;
constexpr int msg_scout = 5, msg_other = 6, msg_free = 255;

struct msg_t {
  uint32_t mvalue;     // the subject
  uint32_t mquality;   // a scout report's quality, or the battle's land
  uint32_t mthird;
  int8_t sender;       // not saved
  int8_t recipient;    // 0..16
  uint8_t kind;
  char text[msgtextlen];
};

// ---- pmsg: a letter or gift waiting for delivery (free when precipient -1) -----
constexpr int pmsg_none = -1, pmsg_allhumans = -2;

struct pmsg_t {
  int8_t precipient;   // -1 none, -2 all human nations
  int8_t pkind;        // 0 letter, 1 gold, 2 item, 10..16 gems, 17 blood slaves
  char ptext[msgtextlen];
  uint32_t pamount;    // gold, item number or gem count
};

// ---- merc: a mercenary band for hire (free when mcnr -1) -------------------------
constexpr int mercnamelen = 100;

struct merc_t {
  char mname[mercnamelen];
  int16_t mcnr;        // the band's commander, -1 free
  int16_t mowner;      // the nation that hired it, -1 none
  int16_t mprice;      // minimum bid
  int16_t mfavkingdom;
  int16_t mfavpercent;
  int16_t mturns;      // months left on the contract
  int16_t mbreakup;    // break-up size
};

// ---- gameinfo: the game's settings ----------------------------------------------
constexpr uint32_t gf_noinfo = 0x1, gf_nographs = 0x2, gf_nonamefilter = 0x4;
constexpr uint32_t gf_capitalvp = 0x8, gf_renaming = 0x10, gf_nocheatcheck = 0x20;
constexpr int modfilelen = 100;
constexpr int infotextlen = 500;

struct gameinfo_t {
  uint8_t gametype;      // 1 hot seat, 2 e-mail or network
  uint8_t replays;
  uint8_t autohost;
  uint8_t indepstr;      // 0..9
  uint8_t sitefreq;      // 0..75
  uint8_t richness;      // 1..3
  uint8_t eventrarity;   // 1 common, 2 rare
  uint8_t hofsize;       // 5..15
  uint8_t researchdiff;  // 0..3
  uint8_t wraparound;
  uint8_t winner;        // 255 none
  uint8_t startprov;     // 1..9
  int16_t ginfocount;    // extra entries minus one
  int16_t victorykind;   // 0 standard, 1 points, 2 Vyrlance, 3 provinces, 4 research
  int16_t victoryvalue;
  int16_t ginfopairs[2 * maxinfoentries];
  uint32_t gflags;       // gf_*
  uint32_t ginfowords[4 * maxinfoentries];
  char ginfotexts[maxinfoentries][infotextlen];
  int16_t modcount;      // mods minus one, -1 none
  int16_t modmajor[maxgamemods];
  int16_t modminor[maxgamemods];
  char modnames[maxgamemods][modfilelen];
  uint32_t modcrc[maxgamemods];
  uint32_t modspec[maxgamemods];
};

// ---- endstats: the statistics history --------------------------------------------
// Series order of endstats_t::series.
constexpr int st_provinces = 0, st_forts = 1, st_income = 2, st_gemincome = 3;
constexpr int st_research = 4, st_vyrlance = 5, st_army = 6, st_victorypoints = 7;

struct endstats_t {
  int16_t laststatturn;  // last recorded turn index, -1 none
  uint16_t series[statseries][statturns][maxplayers];
};

// ---- the tables ---------------------------------------------------------------
extern unit_t unit[maxunits];
extern com_t com[maxcoms];
extern land_t land[maxlands];
extern landgeo_t landgeo[maxlands];
extern kingdom_t kingdom[maxkingdoms];
extern vyr_t vyr[maxvyr];
extern int16_t spellbook[maxkingdoms][spellbooklen];  // -1 ends the list
extern research_t research[maxkingdoms];
extern int8_t warmatrix[maxplayers][maxplayers];
extern ench_t ench[maxench];
extern msg_t msg[maxmsgs];
extern pmsg_t pmsg[maxplayers][maxpmsgs];
extern merc_t merc[maxmercs];
extern uint8_t mercsused[mercbands];
extern gameinfo_t gameinfo;
extern char passwords[maxkingdoms][passlen];
extern char masterpass[passlen];
extern char filemasterpass[passlen];
extern char typedpass[maxplayers][passlen];
extern endstats_t endstats;
extern int16_t hof[maxhof];            // best first, -1 empty
extern int16_t usedheroes[maxusedheroes];
extern int32_t highestusedhero;        // -1 none
extern uint8_t itemsinplay[maxitemcount];

extern int32_t highestunit, highestcom, highestland, highestench, highestmsg;

// The battle effect list's highest index; the world reset empties it too.
extern int32_t highestbattlespr;

// Highest index of each province name list (the entry before "end").
extern int32_t highestlandname[6];

// ---- record helpers -------------------------------------------------------------

// Puts one unit into its free state: every field 0, except lnr, snr, home,
// cnr and owner -1. Fatal "clearunit: bad unr".
void clearunit(int32_t unr);

// Frees one commander slot: unr -1, empty name, spellpos 0, squads -1,
// squad formation settings 0; the other fields keep their values.
// Fatal "clearcom: bad cnr".
void clearcom(int32_t cnr);

// Empties every land record: no name, owner and fort holder 25, poptype 255,
// tax 100, every counter, queue and knowledge value 0.
void initlands();

// Returns every table to the empty state; with withmessages set also the
// message store and the letters.
void resetgame(int32_t withmessages);
