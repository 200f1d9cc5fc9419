// Battle effect numbers: the effect of a weapon, a spell or one of the
// battle's own strikes, as hitunit and the area routine take it. Below 1000
// an effect acts at once; N x 1000 + e lies on its squares as a cloud of
// effect e for N rounds; 10000 and more is a ritual of the host.
#pragma once

#include <cstdint>

constexpr int32_t eff_summon = 1;         // a monster of type value (-1 Soulless, -2 Longdead)
constexpr int32_t eff_damage = 2;
constexpr int32_t eff_fatigue = 3;
constexpr int32_t eff_fear = 4;
constexpr int32_t eff_drain = 5;          // drain life
constexpr int32_t eff_poison = 7;
constexpr int32_t eff_reinvigorate = 8;
constexpr int32_t eff_enchant = 10;       // the value ORed into ben
constexpr int32_t eff_afflict = 11;       // the value ORed into aff
constexpr int32_t eff_heal = 13;
constexpr int32_t eff_returnhome = 15;
constexpr int32_t eff_hearten = 17;
constexpr int32_t eff_teleport = 20;
constexpr int32_t eff_summoncom = 21;     // a temporary commander of type value
constexpr int32_t eff_enchant2 = 23;      // the value ORed into ben2
constexpr int32_t eff_holyfire = 24;      // damage, tripled against undead and demons
constexpr int32_t eff_duel = 27;
constexpr int32_t eff_enslave = 28;
constexpr int32_t eff_charm = 29;
constexpr int32_t eff_horror = 31;        // a horror of type value for the special side
constexpr int32_t eff_vslarger = 32;      // damage, tripled against a larger victim
constexpr int32_t eff_vssmaller = 33;     // damage, doubled against a smaller victim
constexpr int32_t eff_edgesummon = 43;    // a monster of type value at the field's edge
constexpr int32_t eff_sizefatigue = 46;   // fatigue, less for large victims
constexpr int32_t eff_polymorph = 54;
constexpr int32_t eff_killdrain = 55;
constexpr int32_t eff_unholytouch = 56;
constexpr int32_t eff_paralyse = 66;
constexpr int32_t eff_weaken = 67;
constexpr int32_t eff_streamoflife = 72;
constexpr int32_t eff_moon = 73;          // damage, doubled against magic beings
constexpr int32_t eff_killraise = 74;     // kill and raise as Soulless
constexpr int32_t eff_battleench = 81;    // the enchantment numbered value on the land
constexpr int32_t eff_shatter = 96;       // damage to inanimate victims only
// 100..199: the victim gains ability number value with strength effect - 99.
constexpr int32_t eff_grantfirst = 100, eff_grantlast = 199;

constexpr int32_t eff_cloudstep = 1000;   // a cloud's effect + rounds x eff_cloudstep
constexpr int32_t eff_ritualfirst = 10000;

// The effect number of a cloud of effect e lasting the given rounds.
constexpr int32_t cloud(int32_t rounds, int32_t e) { return rounds * eff_cloudstep + e; }
