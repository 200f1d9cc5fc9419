// Global enchantments: the contest a new one fights, the announcement every
// nation reads, the thrones it names and the dispel. The casts themselves are
// the families globalench and dispelench (host/rituals.h).
#pragma once

#include <cstdint>

// A nation's throne as the announcements name it.
struct throne_t {
  int32_t knr;
  const char* name;
};
constexpr int32_t nthrones = 9;
extern const throne_t thrones[nthrones];

// The throne of kingdom knr ("throne" for one without its own), in a static
// buffer that the next call overwrites.
const char* thronename(int32_t knr);

// Writes into message msg the announcement of global enchantment n cast by
// nation caster, as recipient reads it. Fatal "GEM: bad ep" for a caster
// outside 0..25, "GEM: bad godunr" when it has no god commander.
void GEM(int32_t msg, int32_t recipient, int32_t caster, int32_t n);

// Global enchantments in force, at most this many before a contest.
constexpr int32_t maxglobalench = 5;
