// Commanders' one-turn personal orders: site search, prophets, blood hunts,
// forging, empowerment and the god's rebirth; the recount of magic items in
// play; and the making of a commander for a unit.
//
// The phases (host_se, host_app, host_b, host_makeitems, h_train, host_reb,
// host_upditemsinplay) are declared in host/phases.h.
#pragma once

#include <cstdint>

// ---- magic sites -----------------------------------------------------------
// Site kinds that give the land a building when revealed.
constexpr int32_t sk_lab = 15, sk_temple = 16, sk_fort = 17;

// Marks site slot slot of land lnr as known and applies its building kinds:
// a lab, a temple, a fort of the value's type when the land has none.
// Fatal "revealsite: bad lnr", "revealsite: bad slot".
void revealsite(int32_t lnr, int32_t slot);
// Raises nation knr's search record of path in land lnr to at least level
// (nations 0..16 only), then reveals every hidden site of that path whose
// search level is at most level. The number revealed. Fatal
// "searchsites: bad lnr", "searchsites: bad path".
int32_t searchsites(int32_t knr, int32_t lnr, int32_t path, int32_t level);

// ---- commanders ------------------------------------------------------------
// The commander of unit unr: the one it has, or a new Hoplite Commander
// record of its nation made for it; -1 when none can be made. Fatal
// "Commanderize: bad unr" outside 0..32763.
int32_t Commanderize(int32_t unr);
