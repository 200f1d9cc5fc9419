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
// Spells set them through the affliction (aff), enchantment (ben) and second
// enchantment (ben2) effects, with the bit as the effect's value. An item's
// aff, ben and ben2 words carry the same bits to its bearer.

// aff: afflictions and hostile states.
constexpr uint32_t ua_diseased = 0x1;        // permanent; the disease enchantment gives it
constexpr uint32_t ua_cursed = 0x2;          // more afflictions from hits
constexpr uint32_t ua_starving = 0x4;        // the supply phase sets and clears it
constexpr uint32_t ua_plague = 0x8;          // spreads, tires and hurts each turn
constexpr uint32_t ua_lostlimb = 0x10;       // a limb peculiar to its type (uas)
constexpr uint32_t ua_stonecurse = 0x20;     // curse of stones: dearer steps and strikes
constexpr uint32_t ua_entangled = 0x40;      // cannot act; strength breaks free
constexpr uint32_t ua_confused = 0x80;       // wanders at random
constexpr uint32_t ua_decaying = 0x100;      // tires and hurts each turn
constexpr uint32_t ua_burning = 0x200;       // hurts each turn until put out
constexpr uint32_t ua_brokenarmor = 0x400;
constexpr uint32_t ua_rusted = 0x800;        // armour may break when hit
constexpr uint32_t ua_blind = 0x1000;
constexpr uint32_t ua_horrormark = 0x2000;   // horrors hunt it
constexpr uint32_t ua_earthgrip = 0x4000;    // held by earth: cannot act; strength breaks free
constexpr uint32_t ua_itemcurse = 0x8000;    // a cursed item's mark: more afflictions from disease
constexpr uint32_t ua_firebonds = 0x10000;   // bonds of fire: cannot act; morale breaks free
constexpr uint32_t ua_fettered = 0x20000;    // cannot act; magic resistance breaks free
constexpr uint32_t ua_limp = 0x40000, ua_losteye = 0x80000, ua_weakened = 0x100000;
constexpr uint32_t ua_fright = 0x200000, ua_mute = 0x400000, ua_chestwound = 0x800000;
constexpr uint32_t ua_crippled = 0x1000000, ua_feeble = 0x2000000, ua_neverheal = 0x4000000;
constexpr uint32_t ua_slimed = 0x8000000;    // magic resistance clears it
constexpr uint32_t ua_frozen = 0x10000000;   // numb: tires each turn until it thaws
constexpr uint32_t ua_held = 0x20000000;     // cannot act; strength breaks free
constexpr uint32_t ua_lostarm = 0x40000000, ua_losthead = 0x80000000u;
// The statuses that stop a unit acting.
constexpr uint32_t ua_helpless = ua_entangled | ua_earthgrip | ua_firebonds | ua_fettered | ua_held;
// Older names of five of them, still read outside the battle.
constexpr uint32_t ua_stop40 = ua_entangled, ua_stop4000 = ua_earthgrip, ua_stop10000 = ua_firebonds;
constexpr uint32_t ua_stop20000 = ua_fettered, ua_stop20000000 = ua_held;

// ben: blessings and personal enchantments (named by what they do where the
// spell's name says less).
constexpr uint32_t ub_blessed = 0x1, ub_luck = 0x2;
constexpr uint32_t ub_precision = 0x4;       // aim
constexpr uint32_t ub_airshield = 0x8;       // arrow shield
constexpr uint32_t ub_natprot10 = 0x10;      // protection
constexpr uint32_t ub_regen = 0x20;
constexpr uint32_t ub_armor3 = 0x40;         // steel
constexpr uint32_t ub_strength4 = 0x80;      // strength
constexpr uint32_t ub_berserk = 0x100;       // berserk: beyond its commander's control
constexpr uint32_t ub_paintransfer = 0x200;
constexpr uint32_t ub_fireres = 0x400, ub_shockres = 0x800, ub_coldres = 0x1000;  // the wards
constexpr uint32_t ub_noburn = 0x2000;       // breath of winter
constexpr uint32_t ub_morale5 = 0x8000;
constexpr uint32_t ub_natprot15 = 0x10000;   // stoneskin
constexpr uint32_t ub_flying = 0x20000, ub_quickness = 0x40000, ub_sharpness = 0x80000;
constexpr uint32_t ub_astralweapon = 0x100000, ub_lifeafterdeath = 0x200000;
constexpr uint32_t ub_avenger = 0x400000;    // Holy Avenger
constexpr uint32_t ub_flamingarrows = 0x800000;
constexpr uint32_t ub_poisonres = 0x1000000; // poison ward
constexpr uint32_t ub_prophet = 0x2000000;   // sacred: counts as blessed
constexpr uint32_t ub_mrboost = 0x4000000;   // antimagic
constexpr uint32_t ub_ethereal = 0x8000000;  // body ethereal
constexpr uint32_t ub_natprot20 = 0x10000000;  // ironskin
// Communion states; Theurg Communicants count as slaves without the state.
constexpr uint32_t ub_commaster = 0x20000000, ub_comslave = 0x40000000;

// ben2: further enchantments (0x400 pretender god is records.h's ben2_god).
constexpr uint32_t ub2_twistfate = 0x1;      // one saved hit
constexpr uint32_t ub2_prot30 = 0x2;         // invulnerability
constexpr uint32_t ub2_haste = 0x4;          // every step costs 1
constexpr uint32_t ub2_might = 0x8, ub2_fear = 0x10;
constexpr uint32_t ub2_seadef = 0x20;        // water shield
constexpr uint32_t ub2_tramples = 0x40;
constexpr uint32_t ub2_allpaths = 0x80;      // power of the spheres
constexpr uint32_t ub2_barbs = 0x100;        // poison barbs
constexpr uint32_t ub2_neverlost = 0x200;    // an item's mark: never lost when its bearer falls
constexpr uint32_t ub2_drainaura = 0x800;    // life-draining aura
constexpr uint32_t ub2_earthboost = 0x1000, ub2_stormboost = 0x2000;
constexpr uint32_t ub2_charged = 0x4000;     // charged body
constexpr uint32_t ub2_fireshield = 0x8000, ub2_mistform = 0x10000, ub2_hellpower = 0x20000;
constexpr uint32_t ub2_fireboost = 0x40000;  // phoenix power
constexpr uint32_t ub2_waterboost = 0x80000;
constexpr uint32_t ub2_natureboost = 0x100000;  // strength of Gaia
constexpr uint32_t ub2_hascharged = 0x200000;   // made its one charge of the battle
constexpr uint32_t ub2_twiceborn = 0x400000;
constexpr uint32_t ub2_autoreturn = 0x800000;   // returns home when hurt
constexpr uint32_t ub2_mirror = 0x1000000;      // mirror image
constexpr uint32_t ub2_frenzy = 0x2000000;      // unholy power
constexpr uint32_t ub2_innersun = 0x4000000;    // death blast
constexpr uint32_t ub2_pyre = 0x8000000;        // phoenix pyre
constexpr uint32_t ub2_astralshield = 0x10000000;
constexpr uint32_t ub2_regen = 0x20000000;      // regrowth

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
// Both in one walk of the led units: *mapmove as armymapmove, *flags as
// armyflags.
void armymove(int32_t cnr, int32_t* mapmove, uint32_t* flags);
// The walks of the led units above look up the earlier commanders in
// tables made by ledtablesstart, until ledtablesstop; meanwhile no squad
// slot or commander's unit may change (the squad index must be on for
// them to be used).
void ledtablesstart();
void ledtablesstop();
// While the tables are on and usable, the first commander with a unit that
// lists squad snr, -1 none; -2 when they cannot answer.
int32_t ledtableslister(int32_t snr);
// Tests set it: each start compares the tables with a fill from scratch and
// findsquadcom each answer from them with a walk ("leader tables out of step").
extern int32_t ledtablescheck;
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
