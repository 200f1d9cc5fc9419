// Commanders' orders: the order code table, the intake's check of a code and
// its arguments, cancelling an order with its refund, and the order's text.
//
// A commander carries one order a turn: com_t::ordercode and the arguments
// hosta1..hosta3 (hosta4 is read only by wishes).
#pragma once

#include <cstdint>

#include "core/ordercodes.h"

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
