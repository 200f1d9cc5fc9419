// Battle spell casting and the battle's one area routine: the casting
// checks and costs, the spell missiles scattered around the target, their
// arrival with chained spells, and the collection of an area's victims
// (one unit, a blob of squares or the whole field) with summons, lasting
// clouds and the effect on every victim.
#pragma once

#include <cstdint>

// A spell value of 1000 or more grows with level L: while v >= 1000,
// v := v - 1000 + L.
constexpr int32_t scaledfirst = 1000;
int32_t scaledvalue(int32_t v, int32_t level);

// Areas (aoe) of spells, weapons and the battle's own strikes: 0 one unit;
// 1..599 that many squares around (level-scaled from 1000 on); 600..999 keep
// their meaning through casting, 650..699 sending a single missile; the
// whole field, each unit of the land with 50, 10 or 25 percent or every unit;
// 10000 + n a single missile that strikes n squares (level-scaled) on arrival.
constexpr int32_t aoe_squareslast = 599, aoe_singlefirst = 650, aoe_singlelast = 699;
constexpr int32_t aoe_field50 = 663, aoe_field10 = 664, aoe_field25 = 665, aoe_fieldall = 666;
constexpr int32_t aoe_onarrival = 10000;

// Squares of the last area (the battle view reads them): x, y and the unit
// shown there (-1 none).
constexpr int32_t maxblastsq = 2000, maxblastvics = 1999;
struct blastsq_t {
  int16_t x, y, unr;
};
extern blastsq_t blastsq[maxblastsq];
extern int32_t nblastsq;
// Victims of the last area.
extern int16_t blastvics[maxblastvics];
extern int32_t nblastvics;

// Owner handed to the next area instead of the caster's (-1 none; the land
// override blastland is in battle/state.h). Each blastsqr takes both and
// resets them.
extern int32_t blastowner;
// Squad of the units a spell summons (-1 outside a cast).
extern int32_t summonsquad;

// Casts a battle spell for commander cnr at square (x, y) in a mode: from the
// spellbook, an item's spell, or an item's automatic spell at battle start
// (no cost, fatigue, action points or animation). 0 cast; -6 caster dead;
// -1 no action points; -2 unconscious; -3 out of range; -5 not enough gems
// (from the book); -4 path levels too low. Fatal "castspell", "castspell:
// bad unr", "castspell: bad lnr", "castspell: bad mnr".
constexpr int32_t cast_book = 0, cast_item = 1, cast_itemauto = 2;
int32_t castspell(int32_t cnr, int32_t spellnr, int32_t gems, int32_t x, int32_t y, int32_t mode,
                  int32_t sound);
// A spell missile's arrival: the spell and its chain strike (x, y); level is
// the caster's level in the first path at casting.
void spellarrive(int32_t cnr, int32_t spellnr, int32_t level, int32_t x, int32_t y);
// The area routine: the largest hitunit result over the victims (0 for none,
// summons and clouds). Fatal "blastsquare: bad unr", "blastsquare: bad land".
int32_t blastsqr(int32_t unr, int32_t x, int32_t y, int32_t dmg, int32_t aoe, int32_t effect,
                 int32_t flags, int32_t sprite, int32_t duration, int32_t pen, int32_t path);
