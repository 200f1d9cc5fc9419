// Rituals: the preaching and ritual phases (host_preach and host_c in
// host/phases.h), the casting test, one cast and the dispatch of its family.
#pragma once

#include <cstdint>

// A spell is a ritual from this effect number on; its family is the rest.
constexpr int32_t ritualfirst = 10000;

// Ritual families (effect - ritualfirst).
constexpr int32_t fam_summon = 1, fam_teleport = 19, fam_summoncom = 21, fam_blindoedipus = 22;
constexpr int32_t fam_blessing = 23, fam_wish = 25, fam_rebirth = 26, fam_dispel = 30;
constexpr int32_t fam_crossbreed = 35, fam_fararmy = 37, fam_sendhorrors = 38, fam_gift = 39;
constexpr int32_t fam_snatch = 49, fam_animals = 68, fam_tartarian = 76, fam_astraltravel = 77;
constexpr int32_t fam_stygianwalk = 78, fam_faerytrod = 79, fam_gateway = 80, fam_globalench = 81;
constexpr int32_t fam_ownench = 82, fam_ownench1 = 83, fam_ownench900 = 84;
constexpr int32_t fam_landench = 85, fam_landench900 = 87, fam_uniquelord = 89, fam_convert = 92;
constexpr int32_t fam_uniquemonster = 93, fam_cloudtrapeze = 95;

// ccls answers.
constexpr int32_t ccls_ok = 1, ccls_noritual = -1, ccls_lowlevel = -2, ccls_fewgems = -3;
constexpr int32_t ccls_onlyunderwater = -4, ccls_notunderwater = -5, ccls_immobile = -6;

// What one cast hands its family.
struct ritual {
  int32_t cnr = -1;      // caster
  int32_t spellnr = -1;  // the spell of this link of the chain
  int32_t unr = -1;      // caster's unit
  int32_t knr = -1;      // caster's nation
  int32_t lnr = 0;       // caster's province
  int32_t g = 0;         // gems of the cast: the larger of the order's and the cost
  int32_t extra = 0;     // g - gem cost
  int32_t dmg = 0;       // damage, scaled
  int32_t nreff = 0;     // number of effects, scaled
  int32_t target = 0;    // the order's hosta3
  int32_t msg = -1;      // the cast report, -1 none
};

// 1 when commander cnr can cast ritual spellnr now, else -1..-6 (why not).
int32_t ccls(int32_t cnr, int32_t spellnr);
// Casts ritual spellnr by cnr with gems (negative: no report, its own cost)
// and its chained spells. Returns 1 when the spell is a ritual.
int32_t castlabspell(int32_t cnr, int32_t spellnr, int32_t gems);
// Carries out the family of effect e = effect - 10000 for r; 0 ends the
// chain of spells at once.
int32_t ritualfamily(ritual& r, int32_t e);
// 1 when province lnr is a valid target (1..highestland).
int32_t ritualtarget(int32_t lnr);
// 1 when cnr's path levels reach both of spell s's requirements.
bool ritlevels(int32_t cnr, int32_t s);
// The gem cost of spell s: its fatigue cost div 100.
int32_t ritcost(int32_t s);

// Families: summons (host/summons*.cpp).
void summonunits(ritual& r);      // e 1
void summoncommander(ritual& r);  // e 21
void crossbreed(ritual& r);       // e 35
void fararmy(ritual& r);          // e 37
void sendhorrors(ritual& r);      // e 38
void summonanimals(ritual& r);    // e 68
void tartariangate(ritual& r);    // e 76
void uniquelord(ritual& r);       // e 89
void convertland(ritual& r);      // e 92
void uniquemonster(ritual& r);    // e 93

// Families: enchantments (host/enchant*.cpp).
void globalench(ritual& r);           // e 81
void dispelench(ritual& r);           // e 30
void landench(ritual& r, int32_t e);  // e 82..87
// 1 the ritual passes the domes of lnr, 0 a dome stopped it.
int32_t passdome(int32_t cnr, int32_t lnr, int32_t report, int32_t spellnr);

// Families: travel and personal rituals (host/ritualtravel.cpp and
// host/ritualpersonal.cpp; their tables in host/ritualtravel.h).
constexpr int32_t fam_transform = 44, fam_divination = 48, fam_fortress = 63;
constexpr int32_t fam_ravenfeast = 75, fam_realmofdeath = 90;
void teleportcaster(ritual& r);  // e 19, 95
void armytravel(ritual& r);      // e 77..80
void realmofdeath(ritual& r);    // e 90
// e 23; 0 when an undead caster was refused (the chain ends).
int32_t blesscaster(ritual& r);
void transformcaster(ritual& r);  // e 44
void giftofreason(ritual& r);     // e 39
void fateofoedipus(ritual& r);    // e 22
void sitedivination(ritual& r);   // e 48
void ravenfeast(ritual& r);       // e 75
void raisefortress(ritual& r);    // e 63
void raisehero(ritual& r);        // e 26
