// Special abilities and magic items.
//
// One numbering of special abilities covers the four slots of a unit, the
// six of its monster type, the three of each of a commander's eight items
// and a few values computed from the unit's state (getcalcfx). With adding
// set the sources are summed; with it clear the largest single value wins
// (a source that gives 0 holds nothing). Abilities no source holds give 0.
#pragma once

#include <cstdint>

// Ability numbers the rules read by name.
constexpr int32_t ab_pathfire = 10, ab_pathall = 22, ab_elemental = 20, ab_sorcery = 21;
constexpr int32_t ab_waterbreathing = 110, ab_seacarry = 111, ab_flying = 113;
constexpr int32_t ab_reinvig = 117, ab_fireastral = 119, ab_supply = 122, ab_goonland = 129;
constexpr int32_t ab_alchemy = 132, ab_onepath = 138, ab_attack = 150, ab_strength = 151;
constexpr int32_t ab_leader = 157, ab_magicleader = 158, ab_undeadleader = 159, ab_mr = 160;
constexpr int32_t ab_fireshield = 163, ab_stealth = 108, ab_standard = 103, ab_awe = 105;
constexpr int32_t ab_blind = 171, ab_stormpower = 174, ab_stormimmune = 175;
constexpr int32_t ab_coldpower = 176, ab_heatpower = 177, ab_eyes = 178, ab_nomagic = 180;
constexpr int32_t ab_precision = 181, ab_itemslots = 182, ab_fear = 183, ab_paralysed = 186;
constexpr int32_t ab_pathscale = 187, ab_regen = 189, ab_berserk = 190, ab_iceprot = 191;
constexpr int32_t ab_fireres = 198, ab_shockres = 199, ab_poisonres = 200, ab_coldres = 201;
constexpr int32_t ab_airshield = 208, ab_ambidextrous = 217, ab_searegen = 221;
constexpr int32_t ab_terror = 227, ab_blessfly = 240, ab_homeregen = 253, ab_restrict = 254;
// Those only the battle reads.
constexpr int32_t ab_gaze = 104, ab_poisoncloud = 106, ab_deathsave = 115, ab_eyeloss = 126;
constexpr int32_t ab_horrormark = 127, ab_entangle = 128, ab_turnspell = 133, ab_deathgem = 134;
constexpr int32_t ab_vengeance = 135, ab_penetration = 161, ab_animalawe = 162;
constexpr int32_t ab_diseasecloud = 172, ab_poisonarmor = 188, ab_shapechange = 193;
constexpr int32_t ab_secondshape = 194, ab_firstshape = 195, ab_secondtmpshape = 196;
constexpr int32_t ab_bloodvengeance = 202, ab_deathcurse = 203, ab_paralysisburst = 204;
constexpr int32_t ab_startspell = 209, ab_coldaura = 220, ab_banefire = 222, ab_blinding = 244;
constexpr int32_t ab_desiccation = 250;

// The item slot (0..7) of the item that gave the last value getitemfx
// returned, -9 when no item gave it.
extern int32_t fxitemslot;

// fx in the unit's own four slots from slot start on; 0 for unr < 0 or fx < 1.
int32_t getslotfx(int32_t unr, int32_t fx, int32_t start, int32_t adding);
// fx in the monster type's six slots (the first slot holding it), with the
// resistance flags giving 100 and sea regeneration added in a sea land lnr
// (-1 when no land applies).
int32_t getmonfx(int32_t mnr, int32_t fx, int32_t lnr);
// The values computed from the unit's state, its god and its paths.
int32_t getcalcfx(int32_t unr, int32_t fx, int32_t adding);
// A commander's value: its unit, its type, its items (two copies of one
// item in a row count once), the computed values and its hero ability.
// 0 for cnr < 0 or a commander without unit. Sets fxitemslot.
int32_t getitemfx(int32_t cnr, int32_t fx, int32_t adding);
// Any unit's value; a commander's unit is answered by getitemfx.
int32_t getunitfx(int32_t unr, int32_t fx, int32_t adding);
// The summed getunitfx over the living units in land lnr of owner (-1 all).
int32_t sumunitfx(int32_t lnr, int32_t owner, int32_t fx);

// ORs the bit words of the commander's items into its unit; a second
// eye-taking item blinds it unless it has extra eyes.
void getiba(int32_t cnr);
// Equips an item in a free fitting slot: the slot, -20 when it cannot be
// worn, -10 - s when the first fitting slot s is taken.
int32_t getitem(int32_t cnr, int32_t inr);
// Equips an item, by force when no fitting slot is free: what the first
// fitting slot held (and the next hand slot for a two-handed item) goes to
// the owner's treasury with mode 2, or with mode 1 in a land whose fort and
// laboratory the owner holds; else it is lost. The slot or -20.
int32_t getitemf(int32_t cnr, int32_t inr, int32_t mode);
// Puts an item into the kingdom's first free treasury slot: the slot, or -1
// (knr < 0, no item, or full; with overwrite a full treasury loses slot 49).
int32_t addtreasury(int32_t knr, int32_t inr, int32_t overwrite);

// The transfer dialog for item slot slot of commander cnr (0..7), or of the
// treasury of land lnr's fort holder (cnr < 0, slot 0..49): 1 when something
// changed, else 0.
int32_t giveitem(int32_t cnr, int32_t lnr, int32_t slot);
// The n-th (from 0) ritual spell the commander's items allow, 0 when none.
int32_t itemritual(int32_t cnr, int32_t n);
