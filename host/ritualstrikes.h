// Rituals that strike from afar: armies and fortresses in a distant province
// (host/ritualstrikes.cpp) and single commanders there, most of them in a
// special battle fought in land 0 (host/ritualhunts*.cpp). Each family takes
// the cast r of host/rituals.h whose target has passed its domes.
#pragma once

#include <cstdint>

struct ritual;

// Their families (effect - ritualfirst); fam_snatch is in host/rituals.h.
constexpr int32_t fam_arrow = 40, fam_storm = 41, fam_curse = 42, fam_monsterattack = 50;
constexpr int32_t fam_nightmare = 52, fam_vengeance = 53, fam_mindhunt = 57, fam_manifest = 62;
constexpr int32_t fam_plague = 64, fam_shatter = 70, fam_bolts = 91, fam_forestlure = 94;

// The families below but the whirlwind, by effect e.
void strikefamily(ritual& r, int32_t e);

// Families: strikes on armies and forts (host/ritualstrikes.cpp).
void seekingarrow(ritual& r);  // e 40
void firestorm(ritual& r);     // e 41
void curseland(ritual& r);     // e 42
void plague(ritual& r);        // e 64
void shatterfort(ritual& r);   // e 70
void flamebolts(ritual& r);    // e 91
void forestlure(ritual& r);    // e 94

// Families: hunts of one commander (host/ritualhunts*.cpp).
void whirlwind(ritual& r);      // e 49
void monsterattack(ritual& r);  // e 50
void nightmare(ritual& r);      // e 52
void vengeance(ritual& r);      // e 53
void mindhunt(ritual& r);       // e 57
void manifestation(ritual& r);  // e 62

// The dream horrors a nightmare draws from with rnd(ndreamhorrors).
constexpr int32_t ndreamhorrors = 20;
extern const int32_t dreamhorrors[ndreamhorrors];
// A dream horror fit for land lnr: on land none aquatic, at sea only an
// aquatic or amphibian one, redrawn until one fits; -1 (logged) when no
// fitting one came in maxdreamdraws draws.
constexpr int32_t maxdreamdraws = 1000;
int32_t dreamhorror(int32_t lnr);
// The most remembered commanders of a manifestation's victim search.
constexpr int32_t maxmanifestdraws = 10;
// The manifestation's victim in lnr: a commander of any nation, none drawn
// twice, an unmarked one refused half the time; -1 when none is left or
// the search gave up (logged) after maxmanifestdraws.
int32_t manifestvictim(int32_t lnr);
