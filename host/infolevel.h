// What a nation may know about a land: a mask of twelve bits read by the map
// screen, the province descriptions and picker, the order texts and the
// host's battle and ritual reports.
#pragma once

#include <cstdint>

// Bits of the mask; the others (0x2, 0x10, 0x20, 0x100, 0x800) are details
// of the map screen. 0 (or exactly il_vyrlance) means nothing is known, -1
// everything.
constexpr int32_t il_name = 0x1;         // the land's name and its ruler
constexpr int32_t il_defence = 0x4;      // local defence; its battles may be watched
constexpr int32_t il_wealth = 0x8;       // wealth and resources
constexpr int32_t il_people = 0x40;      // climate, growth, unrest and population
constexpr int32_t il_vyrlance = 0x80;    // the nation's Vyrlance reaches it
constexpr int32_t il_neighbours = 0x200; // the names of the neighbouring lands
constexpr int32_t il_deathmage = 0x400;  // a death mage or unholy priest of the nation is there

// The mask of what nation knr knows about land lnr. flag 1 leaves out the
// il_deathmage test. Fatal "infolevel: bad lnr" outside 0..499.
int32_t infolevel(int32_t lnr, int32_t knr, int32_t flag);
// 2 when a living commander of knr with the spy ability stands in lnr, else
// 1 when any commander of knr stands there, else 0.
int32_t comsinland(int32_t lnr, int32_t knr);

// While one is alive, infolevel and comsinland find a land's commanders in
// a list per land made when it was made: only for spans in which no
// commander's unit, land, owner, hit points, items or paths change.
struct infolevelscope {
  infolevelscope();
  ~infolevelscope();
  infolevelscope(const infolevelscope&) = delete;
  infolevelscope& operator=(const infolevelscope&) = delete;
};
