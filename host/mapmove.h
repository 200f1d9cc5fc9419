// Where a commander's army may go on the world map: whether the whole army
// may sneak, enter the sea, leave it or fly; its movement bits; whether a
// move order to a land is possible; boat crossings; entering magic sites.
//
// An army is a commander and the living units of its five squads. Each
// capacity test starts from the sum of one ability of the commander and
// takes away the size of every member that cannot do the thing: the
// commander's own unit first, then the squads in slot order, their units in
// table order. Results: 1 the whole army can (after any removal), 0 some
// units cannot, -1 the commander itself cannot (leaving units behind would
// not help). With remove set a unit that would make the capacity negative
// leaves its squad instead, so that the rest can go.
#pragma once

#include <cstdint>

// 1 when the whole army may sneak, else 0 (no removal). Fatal "maysneak: bad cnr".
int32_t maysneak(int32_t cnr);
// The sea: 1 for every army while Thetis' Blessing is in force.
// Fatal "watermove: bad cnr".
int32_t watermove(int32_t cnr, int32_t remove);
// Land for a sea-bound army. Fatal "landmove: bad cnr".
int32_t landmove(int32_t cnr, int32_t remove);
// Flight. Fatal "flymove: bad cnr", "flymove: bad u".
int32_t flymove(int32_t cnr, int32_t remove);

// The army's movement bits for the path finder (mb_* in host/pathfind.h).
uint32_t moveclass(int32_t cnr);

// 1 when commander cnr's army can be ordered to move to land lnr, else 0;
// it stores no order. The host and the computer players use this one: the
// menus offering to leave unable units behind are answered "cancel" and
// nothing is shown. Fatal "mapmove: bad cnr", "mapmove: bad unr",
// "mapmove: bad lnr".
int32_t mapmove(int32_t cnr, int32_t lnr);
// The same for a player giving the order: the menus go to the
// askleavebehind service (never offering removal to a mercenary).
int32_t askmapmove(int32_t cnr, int32_t lnr);

// 1 when to is a land (not sea) bordering a sea land that borders from.
// knr is not used. Fatal "boatmove: bad from", "boatmove: bad to".
int32_t boatmove(int32_t knr, int32_t from, int32_t to);

// Whether commander cnr may enter the site in slot 0..3 of its land: 1 yes,
// -1 it lacks the site's path, -2 another commander already enters it, 0
// not an enterable site. Fatal "ces: bad sitenr", "ces: bad cnr".
int32_t ces(int32_t cnr, int32_t slot);
// Commanders with a unit in land lnr whose order is Enter site at slot.
int32_t siteusers(int32_t lnr, int32_t slot);
