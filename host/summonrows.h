// The rule tables of the summoning rituals.
#pragma once

#include <cstdint>
#include <iterator>

// A unique lord class: the monster types its draw picks among.
struct lordclass {
  int32_t cls;
  int32_t n;  // types in the row; the draw is rnd(n) when n > 1
  int32_t types[6];
};
inline constexpr lordclass lordrows[] = {
    {1, 6, {821, 822, 823, 824, 825, 306}},  // Ice Devils
    {2, 5, {826, 827, 828, 829, 305}},       // Arch Devils
    {3, 4, {818, 819, 820, 492}},            // Heliophagi
    {4, 2, {469, 906}},                      // King of Mountains, King of Deeper Earth
    {5, 1, {470}},                           // Father Illearth
    {6, 3, {359, 907, 908}},                 // the queens of the waters
    {7, 3, {563, 911, 912}},                 // the queens of the air
    {8, 2, {631, 910}},                      // King of Flames, King of Magma
    {9, 1, {909}},                           // King of Banefires
    {10, 3, {446, 810, 900}},                // the demon lords
    {11, 3, {621, 980, 981}},                // the treelords
};
static_assert(std::size(lordrows) == 11);

// Extra units of a summoned type from the caster's ability.
struct summonbonus {
  int32_t type, ability;
};
inline constexpr summonbonus summonbonusrows[] = {
    {361, 101}, {362, 101},  // Vine Man, Vine Ogre
    {259, 102},              // Lictor
    {394, 169},              // Lamia
    {534, 154},              // Corpse Construct
    {982, 249}, {532, 249},  // Clockwork Horror, Mechanical Man
};
static_assert(std::size(summonbonusrows) == 7);

// One terrain's animals: the draw rnd(n) picks result[draw].
struct animalrow {
  int32_t n;
  int32_t result[12];
};
constexpr int32_t animal_swamp = 0, animal_sea = 1, animal_waste = 2, animal_mountain = 3;
constexpr int32_t animal_forest = 4, animal_other = 5;
constexpr int32_t blackhawk = 517, giantspider = 782, wolf = 284, greatlion = 628;
// Horned Serpent 403, Sea Stag 1062, Hippocampus 1058, Sea Lion 1063, Sea
// Dog 1064, Shark 816, Small Shark 815, Kraken 438, Great Bear 694, Boar
// 549, Moose 1084. The waste row's 0 and 2 depend on the land.
inline constexpr animalrow animalrows[] = {
    {3, {782, 782, 403}},
    {12, {1062, 1062, 1062, 1058, 1058, 1063, 1064, 1064, 816, 815, 815, 438}},
    {3, {giantspider, giantspider, wolf}},
    {3, {284, 517, 694}},
    {5, {549, 782, 694, 284, 1084}},
    {4, {628, 782, 517, 284}},
};
static_assert(std::size(animalrows) == 6);

// The freaks of cross breeding: common ones by rnd(10) (Foul Spawns), rare
// ones by rnd(8): Foul Beast, Cockatrice, Chimera, Ettin, Foul Spawn,
// Basilisk, Draco Lion, Grotesque.
inline constexpr int32_t commonfreakrows[] = {453, 454, 455, 456, 457, 458, 459, 460, 461, 468};
inline constexpr int32_t rarefreakrows[] = {467, 466, 487, 488, 530, 636, 637, 659};
static_assert(std::size(commonfreakrows) == 10 && std::size(rarefreakrows) == 8);

// The Tartarian gate's creatures by rnd(7).
inline constexpr int32_t tartarianrows[] = {771, 772, 773, 774, 775, 776, 777};
static_assert(std::size(tartarianrows) == 7);

// The leader of a distant army by its unit type (others lead their own
// kind): Wolf by Werewolf, Imp by Devil, Angel of the Host by Arch Angel.
struct armyleader {
  int32_t type, leader;
};
inline constexpr armyleader armyleaderrows[] = {{284, 633}, {303, 304}, {543, 465}};
static_assert(std::size(armyleaderrows) == 3);

// The converts of a province's people: madmen, fanatics and their priest.
struct convertrow {
  int32_t madman, fanatic, priest;
};
inline constexpr convertrow convertrows[] = {
    {962, 217, 963},     // on land: Madman, Flagellant, Mad Priest
    {1007, 1008, 1009},  // at sea: Mad Deep One, Fanatic Deep One, Holy Deep One
};
static_assert(std::size(convertrows) == 2);
