// Commanders' orders: the order code table, the intake's check of a code and
// its arguments, cancelling an order with its refund, and the order's text.
//
// A commander carries one order a turn: com_t::ordercode and the arguments
// hosta1..hosta3 (hosta4 is read only by wishes).
#pragma once

#include <cstdint>

// ---- order codes ----------------------------------------------------------------
// Codes stored in a commander.
constexpr int32_t oc_defend = 0;        // "Siege" in an own land whose fort another holds
constexpr int32_t oc_move = 1;          // a1 target land
constexpr int32_t oc_sneak = 2;         // a1 target land, 0 stay hidden
constexpr int32_t oc_patrol = 3;
constexpr int32_t oc_research = 4;      // a2 cleared
constexpr int32_t oc_empower = 5;       // a1 path
constexpr int32_t oc_preach = 6;        // in an own or besieged land
constexpr int32_t oc_search = 7;
constexpr int32_t oc_bloodhunt = 8;
constexpr int32_t oc_cast = 9;          // a1 spell, a2 gems, a3 target
constexpr int32_t oc_prophet = 10;
constexpr int32_t oc_forge = 11;        // a1 item, a2 and a3 gems of its two paths
constexpr int32_t oc_recruit = 12;      // named only
constexpr int32_t oc_callgod = 14;
constexpr int32_t oc_dispel = 15;       // a2 astral pearls; named only
constexpr int32_t oc_heal = 16;
constexpr int32_t oc_summonallies = 17;
constexpr int32_t oc_buildlab = 18;     // a1 the home fort type
constexpr int32_t oc_buildtemple = 19;  // a1 the home fort type
constexpr int32_t oc_buildfort = 20;    // a1 fort type
constexpr int32_t oc_reanimghouls = 21, oc_reanimsoulless = 22, oc_reanimwarriors = 23;
constexpr int32_t oc_reanimhorsemen = 24, oc_reanimwight = 25, oc_reanimwyrm = 26;
constexpr int32_t oc_reanimate = 27;    // nation 10's, without choice
constexpr int32_t oc_pillage = 30;
constexpr int32_t oc_stormcastle = 31;
constexpr int32_t oc_breaksiege = 32;
constexpr int32_t oc_sacrifice = 33;    // a1 blood slaves
constexpr int32_t oc_uprising = 34;
constexpr int32_t oc_minorfort = 35;    // named only
constexpr int32_t oc_preachabroad = 43; // in a foreign land
constexpr int32_t oc_demolishfort = 44;
constexpr int32_t oc_demolishlab = 45;
constexpr int32_t oc_movepatrol = 46;   // a1 target land
constexpr int32_t oc_attack = 47;       // a1 the commander's land
constexpr int32_t oc_assassinate = 48;
constexpr int32_t oc_deathmatch = 49;
constexpr int32_t oc_entersite = 50;    // a1 site slot, a2 target land of a scrying site
constexpr int32_t oc_captureslaves = 51;
constexpr int32_t oc_callspirits = 54, oc_callshadows = 55, oc_callapparitions = 56;
constexpr int32_t oc_seduce = 57;
constexpr int32_t oc_corrupt = 58;
constexpr int32_t oc_castmonthly = 60;  // as oc_cast, renewed every turn
constexpr int32_t oc_lure = 61;
// Action codes: given like orders, they start an action instead of being
// stored (site slot n is oc_entersite0 + n, item ritual n oc_itemritual0 + n).
constexpr int32_t oc_entersite0 = -20, oc_entersite3 = -17;
constexpr int32_t oc_alchemy = -5, oc_changeshape = -4, oc_construct = -2;
constexpr int32_t oc_itemritual0 = 36, oc_itemritual6 = 42;
constexpr int32_t oc_handslaves = 59;

// ---- the order table ----------------------------------------------------------------
// What an argument holds, and so which values the intake lets through.
constexpr uint8_t ak_unused = 0;   // read by no rule: any value
constexpr uint8_t ak_zero = 1;     // always 0
constexpr uint8_t ak_land = 2;     // a land 1..highestland
constexpr uint8_t ak_land0 = 3;    // 0 (none) or a land
constexpr uint8_t ak_path = 4;     // a gem path 0..7
constexpr uint8_t ak_ritual = 5;   // a ritual spell row of no path or a gem path
constexpr uint8_t ak_gems = 6;     // a count of gems, 0 or more
constexpr uint8_t ak_item = 7;     // an item row from 1
constexpr uint8_t ak_fort = 8;     // a fort type 1..maxforts - 1
constexpr uint8_t ak_siteslot = 9; // a site slot 0..3
constexpr uint8_t ak_slaves = 10;  // blood slaves a commander can carry, 0..127
constexpr uint8_t ak_target = 11;  // a ritual's target (land, unit, slot or wish), 0 or more

struct ordercode_t {
  int8_t code;
  const char* text;  // the order's text; a format for oc_cast, oc_forge, oc_castmonthly
  uint8_t arg[3];    // kinds of a1, a2, a3
};

constexpr int32_t nordercodes = 49;
extern const ordercode_t ordercodes[nordercodes];

// ---- orders.cpp -------------------------------------------------------------------------
// The table's row of a stored code, nullptr for any other code.
const ordercode_t* findordercode(int32_t code);
// The intake's check of an order read from a file: 1 when cnr is a commander
// slot, code a stored code and a1..a3 within their kinds (a forge order puts
// gems only into paths the item has), else 0. Never stops the program.
int32_t orderok(int32_t cnr, int32_t code, int32_t a1, int32_t a2, int32_t a3);
// Cancels commander cnr's order, refunding what it cost to the owner (or the
// commander): 1 cancelled, 0 refused (no commander or unit; a computer
// nation's fort under way; the arena champion). The order becomes Defend; a1
// survives as the target of a move, sneak or move-and-patrol.
int32_t rho(int32_t cnr);

// ---- ordertext.cpp --------------------------------------------------------------------
// A buffer of this size holds every order text.
constexpr int32_t ordertextlen = 100;
// The text of commander cnr's order, written into buf (size bytes, cut to
// fit); returns buf. Fatal "hostordertext: bad cnr" outside 0..highestcom.
char* hostordertext(int32_t cnr, char* buf, int32_t size);
