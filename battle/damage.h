// Damage and its negations, death and its last resources, and the effects
// one unit can have on another (hitunit).
#pragma once

#include <cstdint>

// Effect flag bits (flags travel as i32 words; compare as unsigned).
constexpr uint32_t ef_str = 0x1, ef_noshield = 0x4, ef_undeaddemon = 0x8, ef_magicbeing = 0x10;
constexpr uint32_t ef_fire = 0x20, ef_ap = 0x40, ef_an = 0x80, ef_cold = 0x200, ef_shock = 0x800;
constexpr uint32_t ef_mrneg = 0x1000, ef_poison = 0x2000, ef_self = 0x4000, ef_sacred = 0x8000;
constexpr uint32_t ef_nowater = 0x10000, ef_nomindless = 0x20000, ef_enemies = 0x40000;
constexpr uint32_t ef_notundead = 0x80000, ef_dodge = 0x100000, ef_physical = 0x200000;
constexpr uint32_t ef_friends = 0x400000, ef_onlyundead = 0x4000000, ef_noinanimate = 0x20000000;
constexpr uint32_t ef_mreasy = 0x1000000;
constexpr uint32_t ef_nonegate = ef_poison;

// The one way a unit loses hit points, in battle and in the host. Returns 1
// when the unit died or its blood slaves took all the harm, else 0 (also for
// a unit without hit points; a negative unit gives 0). Fatal "damage: bad
// vic", "damage: bad m" (through the unit dump); "damage: bad o" for an
// impossible owner when debugging.
int32_t damage(int32_t unr, int32_t dmg, int32_t flags);
// damage (unr, 9999, 0).
void killunit(int32_t unr);
// A falling commander drops its items into the found items and loses its
// gems. Fatal "looseallitems: bad unr"; commanders outside 0..2499 ignored.
void looseallitems(int32_t cnr);
// The Soulless type a slain unit rises as, or -1.
int32_t soullessform(int32_t unr);

// Applies one effect to one unit; att may be -1. Returns the harm done for
// the damage-like effects, the amount drained for 5 and 55, 1 for a state
// effect that took hold, else 0.
int32_t hitunit(int32_t att, int32_t vic, int32_t value, int32_t effect, int32_t flags, int32_t pen,
                int32_t path);
// addunitfx is in battle/unitfx.h.
// The attacker's commander counts a kill when the victim has no hit points.
void creditkill(int32_t att, int32_t vic);
// With flag set and a dead victim the attacker may be cursed.
void bloodcurse(int32_t att, int32_t vic, int32_t flag);
