// The army figures: one picture and its attack frame per monster type,
// drawn from the type's row (size, flags, weapons, armour, magic).
#pragma once

#include <cstdint>

#include "art/canvas.h"

// Body plans, chosen from the monster row.
enum bodyplan { bp_foot, bp_archer, bp_rider, bp_flyer, bp_beast, bp_giant, bp_mage, bp_count };
extern const char* const bodyplanname[bp_count];

// What the painter needs to know of a monster type.
struct figurespec {
  int plan;           // bodyplan
  int size;           // the type's size (1..6 used)
  int nation;         // the first nation that recruits or starts with it, -1 none
  rgb colour;         // the nation's colour, or a neutral one
  rgb skin;           // skin, fur or bone
  int weapon;         // a figureweapon
  int shield, helmet, bodyarmour;
  int magicpath;      // the first magic path, -1 none
  int undead, demon, animal;
  uint32_t seed;      // varies the details between types
};

// Weapons as drawn.
enum figureweapon { fw_none, fw_sword, fw_spear, fw_axe, fw_bow, fw_staff, fw_lance };

// The spec of monster type mnr.
figurespec figureof(int mnr);

// The body plan a row of flags, a largest size and missile or magic would
// give: flying, then mounted, then magic, animal, size of at least 4 and
// missile weapons.
int planof(uint32_t flags, int size, int missile, int magic);

// Pixel size of a type's sprite (drawn at double resolution).
void figuresize(const figurespec& f, int* w, int* h);

// Paints the figure (attack 1: its attack frame) on a canvas of figuresize.
void drawfigure(canvas& c, const figurespec& f, int attack);
