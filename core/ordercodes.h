// The codes of the order a commander carries (com_t::ordercode), shared by
// the readers, which check the arguments the rules take as table rows, and
// the host's order rules.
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
