// Rituals: the preaching and ritual phases (host_preach and host_c in
// host/phases.h), the casting test, one cast and the dispatch of its family.
#pragma once

#include <cstdint>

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
// Carries out the family of effect e = effect - 10000 for r.
void ritualfamily(ritual& r, int32_t e);
// 1 when province lnr is a valid target (1..highestland).
int32_t ritualtarget(int32_t lnr);

// Families: summons (host/summons*.cpp).
void summonunits(ritual& r);       // e 1
void summoncommander(ritual& r);   // e 21
void crossbreed(ritual& r);        // e 35
void fararmy(ritual& r);           // e 37
void sendhorrors(ritual& r);       // e 38
void summonanimals(ritual& r);     // e 68
void tartariangate(ritual& r);     // e 76
void uniquelord(ritual& r);        // e 89
void convertland(ritual& r);       // e 92
void uniquemonster(ritual& r);     // e 93

// Families: enchantments (host/enchant*.cpp).
void globalench(ritual& r);        // e 81
void dispelench(ritual& r);        // e 30
void landench(ritual& r, int32_t e);  // e 82..87
// 1 the ritual passes the domes of lnr, 0 a dome stopped it.
int32_t passdome(int32_t cnr, int32_t lnr, int32_t report, int32_t spellnr);
