// Names of new commanders: a name type from the monster type, one draw from
// that type's name list, and the fixed names of unique beings.
#include "core/names.h"

#include <cstring>

#include "core/abilities.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"

// Single monster numbers with their own name type: {first, last, type}.
struct typerange {
  int16_t first, last;
  int8_t type;
};

static const typerange singletypes[] = {
    {88, 88, 1},     {304, 306, 1},   {372, 372, 1},   {446, 446, 1},   {449, 449, 1},
    {489, 489, 1},   {492, 492, 1},   {526, 526, 1},   {632, 632, 1},   {638, 638, 1},
    {983, 992, 1},   {1025, 1025, 1},
    {54, 54, 2},     {56, 56, 2},     {58, 58, 2},     {60, 60, 2},     {64, 66, 2},
    {212, 212, 2},   {658, 658, 2},   {848, 850, 2},   {856, 856, 2},
    {151, 154, 3},   {956, 956, 3},
    {70, 70, 4},     {113, 117, 4},   {240, 240, 4},   {325, 325, 4},   {377, 378, 4},
    {738, 740, 4},   {748, 749, 4},   {1012, 1019, 4},
    {0, 0, 6},       {5, 6, 6},       {37, 37, 6},     {41, 43, 6},     {52, 52, 6},
    {296, 296, 6},   {505, 506, 6},   {662, 671, 6},   {683, 689, 6},   {736, 737, 6},
    {761, 761, 6},   {763, 763, 6},   {765, 765, 6},   {830, 830, 6},
    {13, 13, 7},     {15, 15, 7},     {46, 46, 7},     {301, 301, 7},   {311, 311, 7},
    {371, 371, 7},   {746, 747, 7},   {775, 775, 7},
    {242, 242, 8},   {435, 435, 8},   {472, 472, 8},   {600, 601, 8},   {774, 774, 8},
    {231, 232, 9},   {236, 236, 9},   {238, 238, 9},   {469, 470, 9},   {516, 516, 9},
    {561, 561, 9},   {661, 661, 9},   {709, 709, 9},   {812, 812, 9},   {961, 961, 9},
    {964, 964, 9},
    {237, 237, 10},  {359, 360, 10},  {430, 430, 10},  {562, 563, 10},  {627, 627, 10},
    {705, 705, 10},  {711, 711, 10},  {901, 901, 10},
    {202, 203, 11},  {252, 252, 11},  {418, 418, 11},  {509, 509, 11},  {556, 556, 11},
    {951, 951, 11},
    {204, 204, 12},  {557, 557, 12},
    {320, 320, 13},  {392, 392, 13},  {464, 465, 13},  {543, 543, 13},  {603, 603, 13},
    {626, 626, 13},  {690, 693, 13},
    {148, 149, 14},  {222, 225, 14},  {440, 440, 14},  {607, 607, 14},  {744, 745, 14},
    {1029, 1033, 14},
    {263, 264, 15},  {284, 284, 15},  {323, 324, 15},  {422, 422, 15},  {500, 501, 15},
    {518, 519, 15},  {541, 541, 15},  {544, 544, 15},  {605, 605, 15},  {633, 633, 15},
    {784, 784, 15},  {786, 786, 15},  {837, 842, 15},  {844, 847, 15},  {853, 853, 15},
    {948, 948, 15},  {1083, 1085, 15},
    {280, 281, 16},  {401, 402, 16},  {785, 785, 16},  {855, 855, 16},  {913, 913, 16},
    {950, 950, 16},  {955, 955, 16},
    {138, 138, 19},  {249, 249, 19},  {255, 255, 19},  {261, 261, 19},  {343, 344, 19},
    {346, 357, 19},  {363, 364, 19},  {367, 367, 19},  {370, 370, 19},  {385, 385, 19},
    {387, 387, 19},  {473, 473, 19},  {485, 485, 19},  {507, 507, 19},  {588, 588, 19},
    {592, 592, 19},  {606, 606, 19},  {610, 610, 19},
    {334, 334, 20},  {394, 394, 20},  {510, 510, 20},  {609, 609, 20},
    {902, 905, 21},  {926, 927, 21},  {940, 941, 21},
    {813, 813, 22},
    {958, 958, 23},
    {891, 891, 25},  {946, 946, 25},
    {957, 957, 26},
};

constexpr int32_t maxnametypes = 29;
constexpr int32_t maxdrawnnames = 900;
constexpr int32_t ab_nametype = 251;

// The name type from the monster's fields, flags and number.
static int32_t basetype(int32_t mnr) {
  const monster_t& m = monster[mnr];
  const uint32_t f = m.flags;
  int32_t t = 0;
  if (m.hp == 13) t = 15;
  if (f & mf_coldres) t = 11;
  if (m.size == 4) t = 15;
  if (f & mf_heal) t = 9;
  if (f & (mf_amphibian | mf_aquatic)) t = 17;
  if (f & mf_heat) t = 1;
  if (f & mf_illusion) t = 15;
  if (f & mf_coldblood) t = 13;
  if (m.size == 4 && (f & mf_coldres)) t = 15;
  if (mnr >= 720 && mnr <= 735) t = 23;
  if (mnr >= 788 && mnr <= 808) t = 21;
  if (mnr >= 876 && mnr <= 899) t = 26;
  if (f & mf_undead) t = 5;
  if (f & mf_demon) t = 1;
  if (mnr >= 1070 && mnr <= 1083) t = 7;
  if (f & mf_female) {
    switch (t) {
      case 11: t = 12; break;
      case 13: t = 20; break;
      case 15: t = 16; break;
      case 26: t = 25; break;
      default: t = 19; break;
    }
  }
  for (const typerange& r : singletypes)
    if (mnr >= r.first && mnr <= r.last) t = r.type;
  return t;
}

// The name type of a monster type: its name-type ability (100 + type) or
// the one from its fields; fatal outside 0..28.
int32_t nametype(int32_t mnr) {
  fatalif(mnr < 0 || mnr >= maxmonsters, "randomname: bad mtype");
  int32_t t = basetype(mnr);
  const int32_t v = getmonfx(mnr, ab_nametype, -1);
  if (v >= 100) t = v - 100;
  fatalif(t < 0 || t >= maxnametypes, "bad nametype");
  return t;
}

// The fixed name of a unique being, null when mnr has none.
static const char* fixedname(int32_t mnr) {
  for (int32_t i = 0; i < maxuniquenames && uniquename[i].mnr >= 0; i++)
    if (uniquename[i].mnr == mnr) return uniquename[i].name;
  return nullptr;
}

// A name drawn from the type's list into buffer ("Inge Namn" for an empty
// list), or the fixed name of a unique being.
void randomname(int32_t mnr, char* buffer) {
  const int32_t t = nametype(mnr);
  const char* const* list = namelist[t];
  int32_t count = 0;
  while (count < maxdrawnnames && count < namelistlen && list[count] &&
         strcmp(list[count], "end") != 0)
    count++;
  if (count == 0) {
    mystrncpy(buffer, "Inge Namn", namelen);
  } else {
    mystrncpy(buffer, list[rnd(count)], namelen);
  }
  if (getmonfx(mnr, ab_nametype, -1) < 100) {
    const char* fixed = fixedname(mnr);
    if (fixed) mystrncpy(buffer, fixed, namelen);
  }
}
