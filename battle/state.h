// The battle's global state: the sides, the round counter, the display
// switches, the weather, the rout bookkeeping and the lists the aftermath
// reads. One battle at a time; initbtl sets it up, battleaftermath closes it.
#pragma once

#include <cstdint>

constexpr int32_t btlsides = 26;      // owner numbers 0..25
constexpr int32_t maxbtlshapes = 100;
constexpr int32_t maxfounditems = 50;
// The newsquadnr range of the squads a battle makes (numbers from 19000).
constexpr int32_t battlesquadside = 19;
constexpr int32_t lastcheckround = 75;  // rounds with a stored checksum: 0..74
constexpr int32_t finalround = 75;      // from it on every side but the defender dies

// Sides and flags of the battle being fought.
extern int32_t btlland;          // -1 outside a battle
extern int32_t btldefender, btlattacker;
extern int32_t laststand_def, laststand_att;
extern int32_t btlfort;          // fort type in a castle battle, else 0
extern int32_t btlround;         // 0 at set-up, +1 after side 24's turn
extern int32_t btltick;          // tick of the current side turn
extern int32_t btlspeed;         // 100 normal, 300 fast (display pacing)

// Display switches: shown, abortable, abort asked, shown again from round.
extern int32_t showbattle, btlabortable, btlabort, showfromround;

// Weather: under water (btlsnow and btlrain live with the weather tests).
extern int32_t btlwater;

// Deployment lines of the two sides.
extern int32_t deployleft, deployright;

// 1 for a side that overwhelms its enemies (only the two sides are set).
extern int16_t overkill[btlsides];

// Routs: the side whose army routed (-1 none), broken squads plus killed
// units and pending Holy Avenger strikes, index 0 the attacker, 1 the
// defender.
extern int32_t routedside;
extern int32_t brokencount[2];
extern int32_t avengerstrikes[2];
extern int32_t sharkround;
// Land handed to the next area effect instead of the caster's (-1 none).
extern int32_t blastland;

// Units that changed shape in this battle.
extern int32_t btlshapes[maxbtlshapes];
extern int32_t highestbtlshape;  // -1 empty

// Magic items dropped on the field and who may pick them up (-1 anyone).
extern int16_t founditems[maxfounditems];
extern int16_t foundowner[maxfounditems];
extern int16_t highestfounditem;  // -1 empty

// Index 0 for the attacker, 1 for the defender; -1 for any other side.
int32_t sideindex(int32_t side);

// A unit's acted flag is set only through setacted, which lists the unit,
// so clearacted walks the list instead of the table. actedunknown (at a
// battle's start) makes the next clearacted walk the table once.
void setacted(int32_t unr);
// acted = 0 for the units 0..highestunit.
void clearacted();
void actedunknown();
