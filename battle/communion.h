// Monster magic paths, the kinds of raised dead, the communion of mages
// (a communion master drawing on communion slaves) and the gem boost of a
// ritual (its headless form).
#pragma once

#include <cstdint>

// The communion states are core/combat.h's ub_commaster and ub_comslave.

// The type's level in a path from the magic skill table, 0 none. Path 53:
// 1 when it has any non-priest path; 54: 1 when it has a priest path.
int32_t getmagicskill(int32_t mnr, int32_t path);

// The type of a raised Soulless in a land (the caller passes a valid land);
// used corpses are taken from the counter the kind came from.
int32_t soullesstype(int32_t nation, int32_t lnr, int32_t nationchance, int32_t soldierchance,
                     int32_t used);
// The type of a raised Longdead.
int32_t longdeadtype(int32_t nation, int32_t nationchance);
// 1 when the type is a Soulless raised from a corpse of the people (not a
// soldier's): removed after a battle, it gives its corpse back.
int32_t soullesscorpse(int32_t mnr);

// Other living communion masters in the commander's land (any owner); 0
// without unit. Fatal "commasters: bad cnr".
int32_t commasters(int32_t cnr);
// Members of a communion master's communion; 0 for a commander without unit
// or not a master. Fatal "commbrs: bad cnr".
int32_t commbrs(int32_t cnr);
// Level bonus of the commander's communion in path: 0..6.
int32_t commbonus(int32_t cnr, int32_t path);
// Puts a spell's fatigue on the caster and its communion; the member count.
// Fatal "draincommunion: bad cnr", "draincommunion: bad unr".
int32_t draincommunion(int32_t cnr, int32_t path, int32_t fatigue);

// The gems put into a spell (own 0: from the kingdom's treasury, which pays
// them; else the commander's own), 0 for a holy spell, -1 when lacking or
// cancelled. Without a display the boost dialog accepts the cost as it is.
// Fatal "choosevis: bad cnr", "choosevis: bad unr".
int32_t choosevis(int32_t cnr, int32_t spellnr, int32_t own);
