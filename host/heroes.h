// Conscription, national heroes and the scratch land 0 that single combats
// are fought in. The phases host_conscription and host_heroes are declared
// in host/phases.h; nbrdefenders is in host/sieges.h.
#pragma once

#include <cstdint>

// Makes land 0 a copy of land lnr for one battle: emptied, named
// "<name> (special)", with lnr's terrain, Vyrlance, owner and scales, no
// fort, no defence, fort holder lnr's owner. Fatal "rep.land: bad lnr".
void repland(int32_t lnr);
// Moves commander cnr's unit from land from to land to, when it is alive
// there; with withsquads set its squads on guard (battle order 4) in from
// come along, at most 5 + its item ability 152 units. Fatal
// "movetoland: bad unr".
void movetoland(int32_t cnr, int32_t from, int32_t to, int32_t withsquads);

// 1 when monster type mnr is in usedheroes, else 0.
int32_t isusedhero(int32_t mnr);
// A national hero's monster type for kingdom knr, -1 when none (knr outside
// 0..16, a nation without heroes, or kingdom 5's empty fifth draw).
int32_t randomhero(int32_t knr);
