// A side's action phase: every unit acts through its battle order, steps on
// the grid with its action-point and fatigue costs, detours around
// obstacles, flies, strikes, fires, guards, retreats or flees.
#pragma once

#include <cstdint>

// ---- the turn and the orders (battle/orders.cpp) --------------------------------

// The side's action phase (side -1: every side's units).
void sideturn(int32_t side);
// One action of the unit by its state and order: nonzero when it did
// something. Fatal "exeord: bad unr".
int32_t exeord(int32_t unr);
// Behaviours beyond a commander's control (ord_s kinds): strike what is near,
// hunt horror-marked units, wander, act as a berserker, or confusion.
constexpr int32_t os_strike = 1, os_hunt = 2, os_wander = 3, os_berserk = 4, os_confused = 5;
// One uncontrolled action: 1 when something happened. Fatal "ord_s: bad
// unr", "ord_s: bad lnr".
int32_t ord_s(int32_t unr, int32_t kind);
// A melee attack on square (x, y); it spends the unit's turn. The attack's
// result. Fatal "strike: bad unr".
int32_t strike(int32_t unr, int32_t x, int32_t y);
// Takes a retreating or fleeing unit off the field. Fatal "leavefield: bad
// unr".
void leavefield(int32_t unr);

// The order handlers (battle orders in core/records.h): nonzero when the
// unit did something. Each is fatal "<name>: bad unr" for a bad unit.
int32_t ord_n(int32_t unr);
int32_t ord_m(int32_t unr, int32_t x, int32_t y);
int32_t ord_a(int32_t unr, int32_t target, int32_t squad);
int32_t ord_r(int32_t unr);
int32_t ord_b(int32_t unr);
int32_t ord_g(int32_t unr, int32_t guarded);
int32_t ord_fly(int32_t unr, int32_t x, int32_t y);
int32_t ord_flyatt(int32_t unr, int32_t target, int32_t squad);
int32_t order_fire(int32_t unr, int32_t target, int32_t squad);
int32_t o_fat(int32_t unr);
int32_t ord_rear(int32_t unr);

// The stay-behind order's front line: whether the unit's owner has fighting
// units on the field that are not commanders, the furthest left or right of
// them (-1 none), and whether a side's unit stands in columns x0..x1.
int32_t hasfrontline(int32_t unr);
int32_t leftmostfriend(int32_t unr);
int32_t rightmostfriend(int32_t unr);
int32_t sidebetween(int32_t side, int32_t x0, int32_t x1);

// ---- steps and flights (battle/movement.cpp) ------------------------------------

// One step: 1 moved; 2 struck; -1 off the field; -2 refused; -3 no action
// points; -4 exhausted; -5 obstacle; -6 cannot move. Fatal "move: bad unr".
int32_t move(int32_t unr, int32_t dx, int32_t dy, int32_t strikefull);
// Strikes the first enemy beside the unit (1), or the first horror-marked,
// else occupied, neighbour square (automelee2); 0 when it struck none.
int32_t automeele(int32_t unr);
int32_t automelee2(int32_t unr);
// One step toward (x, y), round what blocks: true when the unit stepped or
// struck. Fatal "oneautomove: bad unr" and for a dead or absent unit.
int32_t oneautomove(int32_t unr, int32_t x, int32_t y, int32_t strikefull);
// The next detour step toward (x, y) in *dx, *dy: 0 none, 1 a detour step,
// 2 the direct step; and the probe of a detour side (1 when it arrives).
int32_t fbp(int32_t unr, int32_t x, int32_t y, int32_t* dx, int32_t* dy);
int32_t pathclear(int32_t steps, int32_t x, int32_t y, int32_t tx, int32_t ty, int32_t mode);
// Flies the unit to (x, y): 1 when it flew. Fatal "flyunit: bad unr",
// "flyunit: bad dest" and for a dead or absent unit.
int32_t flyunit(int32_t unr, int32_t x, int32_t y);
