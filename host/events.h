// Random events: the event table's requirements and effects, migration and
// the lands and neighbours the events pick. The phase luck is declared in
// host/phases.h.
#pragma once

#include <cstdint>

// The effect kind that holds an event's spell id, not an effect of its own.
constexpr int32_t evf_spellid = 40;

// One event of class cls, drawn evenly among that class's rows; -1 when the
// class has none. Fatal "randomevent".
int32_t randomevent(int32_t cls);
// 1 when event evtnr may happen in land lnr, else 0. Fatal
// "validevent: bad lnr", "validevent: bad evtnr", "bad req_nation",
// "bad req_fullowner".
int32_t validevent(int32_t lnr, int32_t evtnr);
// Applies event evtnr to land lnr and tells the land's owner. Fatal
// "processevent: bad lnr", "processevent: bad evtnr".
void processevent(int32_t lnr, int32_t evtnr);
// A random neighbour of lnr, -1 for lnr < 1 or no neighbours.
int32_t randomnbor(int32_t lnr);
// percent of lnr's people leave for a neighbour: the land they went to
// (-1 none). Fatal "migrate: bad lnr".
int32_t migrate(int32_t lnr, int32_t percent);
// The first event whose first three effects give spell id id, -1 none.
int32_t spellevent(int32_t id);
// A random land owned by knr, -1 when it owns none. Fatal "randomland".
int32_t randomland(int32_t knr);
// The number of lands owned by knr.
int32_t countlands(int32_t knr);
// The percent chance of nation knr's roll roll (0..2) for a random event
// this turn. Fatal "eventchance: bad knr".
int32_t eventchance(int32_t knr, int32_t roll);
