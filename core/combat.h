// A unit's current combat values and the small status predicates beside
// them. Each getter starts from the monster type's base value and applies
// hero ability, magic paths, experience, special abilities, weather and
// terrain, the god's blessing, Vyrlance, enchantments and afflictions in a
// fixed order (some steps halve or zero the running value).
//
// Range failures stop the program with a message naming the function.
#pragma once

#include <cstdint>

// ---- unit state bits read by the rules -------------------------------------
// aff: afflictions and hostile states.
constexpr uint32_t ua_starving = 0x4, ua_lostlimb = 0x10, ua_stop40 = 0x40;
constexpr uint32_t ua_brokenarmor = 0x400, ua_blind = 0x1000, ua_stop4000 = 0x4000;
constexpr uint32_t ua_stop10000 = 0x10000, ua_stop20000 = 0x20000, ua_limp = 0x40000;
constexpr uint32_t ua_losteye = 0x80000, ua_weakened = 0x100000, ua_fright = 0x200000;
constexpr uint32_t ua_mute = 0x400000, ua_chestwound = 0x800000, ua_crippled = 0x1000000;
constexpr uint32_t ua_feeble = 0x2000000, ua_neverheal = 0x4000000, ua_slimed = 0x8000000;
constexpr uint32_t ua_frozen = 0x10000000, ua_stop20000000 = 0x20000000;
constexpr uint32_t ua_lostarm = 0x40000000, ua_losthead = 0x80000000u;
// The statuses that stop a unit acting.
constexpr uint32_t ua_helpless = ua_stop40 | ua_stop4000 | ua_stop10000 | ua_stop20000 | ua_stop20000000;

// ben: blessings and personal enchantments.
constexpr uint32_t ub_blessed = 0x1, ub_precision = 0x4, ub_natprot10 = 0x10, ub_regen = 0x20;
constexpr uint32_t ub_armor3 = 0x40, ub_strength4 = 0x80, ub_berserk = 0x100;
constexpr uint32_t ub_fireres = 0x400, ub_shockres = 0x800, ub_coldres = 0x1000;
constexpr uint32_t ub_noburn = 0x2000, ub_morale5 = 0x8000, ub_natprot15 = 0x10000;
constexpr uint32_t ub_flying = 0x20000, ub_quickness = 0x40000, ub_poisonres = 0x1000000;
constexpr uint32_t ub_prophet = 0x2000000, ub_mrboost = 0x4000000, ub_ethereal = 0x8000000;
constexpr uint32_t ub_natprot20 = 0x10000000, ub_airshield = 0x8;

// ben2: further enchantments (0x400 pretender god is records.h's ben2_god).
constexpr uint32_t ub2_prot30 = 0x2, ub2_might = 0x8, ub2_fear = 0x10, ub2_seadef = 0x20;
constexpr uint32_t ub2_allpaths = 0x80, ub2_earthboost = 0x1000, ub2_stormboost = 0x2000;
constexpr uint32_t ub2_fireshield = 0x8000, ub2_mistform = 0x10000, ub2_hellpower = 0x20000;
constexpr uint32_t ub2_fireboost = 0x40000, ub2_waterboost = 0x80000, ub2_natureboost = 0x100000;
constexpr uint32_t ub2_frenzy = 0x2000000, ub2_regen = 0x20000000;

// ---- getters ---------------------------------------------------------------

// Armour number of the unit's n-th worn armour (from 0), 0 past the last.
int32_t getarmor(int32_t unr, int32_t n);
// Protection 0..40.
int32_t getprot(int32_t unr);
// Precision, at least 0.
int32_t getprec(int32_t unr);
// Magic resistance.
int32_t getmr(int32_t unr);
// Map moves per turn.
int32_t getmapmove(int32_t unr);
// The lowest map move of the commander's unit and the living units it leads
// in its land; 0 without a living unit.
int32_t armymapmove(int32_t cnr);
// The commander's monster flags ANDed with those of the living units it leads
// in its land; 0 without a living unit.
uint32_t armyflags(int32_t cnr);
// Action points per round, at least 2; full adds the hero, blessing and
// double-speed steps.
int32_t getmaxap(int32_t unr, int32_t full);
// Attack skill.
int32_t getatt(int32_t unr);
// Attack with melee weapon n (gmw numbering), two-weapon penalty included.
int32_t gwa(int32_t unr, int32_t n);
// Sum of the defence of the unit's worn shields.
int32_t getshlddef(int32_t unr);
// Defence skill, with the melee weapons' defence when withweapons is set;
// may be negative.
int32_t getdef(int32_t unr, int32_t withweapons);
// Encumbrance, at least 0; casting selects the spell-casting value.
int32_t getenc(int32_t unr, int32_t casting);
// Maximum hit points, at least 1.
int32_t getmaxhp(int32_t unr);
// Strength.
int32_t getstr(int32_t unr);
// Morale.
int32_t getmaxmorale(int32_t unr);
// Stealth.
int32_t getstealth(int32_t unr);

// ---- predicates (1 or 0) -----------------------------------------------------
int32_t canburn(int32_t unr);
int32_t canfreeze(int32_t unr);
int32_t cantmove(int32_t unr);
int32_t canfly(int32_t unr);
int32_t isblessed(int32_t unr);
// 1 when the unit's land is a terrain its type survives in by nature.
int32_t nativeter(int32_t unr);

// Gems of all eight kinds the commander carries, blood slaves included.
int32_t totalgems(int32_t cnr);

// Battle order and battle target of a unit: a commander's own settings, or
// those its leader holds for its squad; 0 without a leader.
int32_t ubp(int32_t unr);
int32_t ubptarg(int32_t unr);

// The lost-limb entry of the unit's type: 1 and the outs filled (the weapon
// lost, its replacement, the whole-weapon flag, a spare 0 and the text of at
// most 99 characters) when the type has one, else 0 and every out 0 or "".
// Any out may be null.
int32_t uas(int32_t unr, int32_t* lost, int32_t* replacement, int32_t* whole, int32_t* spare,
            char* text);
