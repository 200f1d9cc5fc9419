/*
 * Designs a god for a computer nation by spending a budget of points. randgod draws a form, has
 * cgu make the commander, then settles dominion strength, scales, theme and castle, and lets
 * buypaths spend on magic before the remainder improves one scale. Choices go straight into the
 * vyr, kingdom and com tables, and later steps read what earlier ones stored there, so the order
 * matters. Random draws are limited in number and have a fallback; when no form or castle is
 * allowed, randgod returns -1 with the reason in randgoderror.
 */
#include "world/randgod.h"

#include <cstdio>

#include "core/capacity.h"
#include "core/create.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/pretender.h"
#include "world/epithets.h"

char randgoderror[200];

namespace {

// Forms made as the being's other shape:  asked, made.
constexpr int16_t othershapes[][2] = {{216, 226}, {265, 267}, {266, 268}, {401, 402}, {645, 644}};
// randformok keeps this form for nations 0 and 14, on top of the usual formok test.
constexpr int32_t mon_fountainofblood = 656;
constexpr int32_t maxcastletype = 24;

// The nation's main path and the level it is raised to first:  path, below.
struct mainpath_t {
  int8_t path, below;
};
// Indexed by nation number; later nations have no row and draw their paths at random. Row 0 means
// that nation 0 buys fire until it stands at 4.
constexpr mainpath_t mainpaths[14] = {
    {path_fire, 4},   {path_water, 4}, {path_astral, 3}, {path_nature, 3}, {path_earth, 4},
    {path_death, 3},  {path_astral, 3}, {path_air, 3},   {path_death, 4},  {path_fire, 3},
    {path_nature, 4}, {path_air, 3},   {path_death, 3},  {path_astral, 3},
};
constexpr int32_t secondwaternation = 13;

// rnd(100) gives 0 to 99, so chance(25) holds for 0 to 24, exactly 25 values.
int32_t chance(int32_t percent) { return rnd(100) < percent; }

// 1 when m may be the random god's form of nation k.
int32_t randformok(int32_t k, int32_t m) {
  if (m == mon_fountainofblood && k != 0 && k != 14) return 0;
  return formok(k, m);
}

// A random allowed form, the first allowed row after randgoddraws failed
// draws, -1 none.
int32_t drawform(int32_t k) {
  const int32_t n = nbrofmonsters();
  for (int32_t i = 0; i < randgoddraws; i++) {
    // Disallowed rows are simply drawn again, so each allowed form is equally likely. Only when
    // the draws run out does table order decide.
    const int32_t m = rnd(n);
    if (randformok(k, m)) return m;
  }
  dbgprint("*** Warning: randgod: no random form for nation %d, the first allowed one taken\n", k);
  for (int32_t m = 0; m < n; m++)
    if (randformok(k, m)) return m;
  return -1;
}

// A random allowed castle, bounded the same way; -1 none.
int32_t drawcastle(int32_t k) {
  for (int32_t i = 0; i < randgoddraws; i++) {
    // Shifts 0..23 to castle types 1..24.
    const int32_t f = rnd(maxcastletype) + 1;
    if (fortallowed(k, f)) return f;
  }
  dbgprint("*** Warning: randgod: no random castle for nation %d, the first allowed one taken\n", k);
  for (int32_t f = 1; f <= maxcastletype; f++)
    if (fortallowed(k, f)) return f;
  return -1;
}

void setscale(int32_t k, int32_t s, int32_t v) { vyr[k].scales[s] = static_cast<int8_t>(v); }

// The random scales and the nation's own leanings.
void randscales(int32_t k) {
  for (int32_t s = 0; s < 6; s++) {
    // Gives -3 to 3. Outside the cold scale a 3 is put back to 0 half of the time, so it stays in
    // about one case of 14 instead of one in 7.
    setscale(k, s, rnd(7) - 3);
    if (s != scale_cold && vyr[k].scales[s] == 3 && chance(50)) setscale(k, s, 0);
  }
  // Runs after the rolls and overwrites them. For example nation 0 ends with cold -3 and death 2
  // or 3, and nation 10 with death from -1 to -3.
  switch (k) {
    case 0: setscale(k, scale_cold, -3); setscale(k, scale_death, 2 + rnd(2)); break;
    case 4:
      if (chance(5)) setscale(k, scale_drain, -(2 + rnd(2)));
      else setscale(k, scale_drain, 3);
      break;
    case 5: setscale(k, scale_cold, -(1 + rnd(2))); break;
    case 6: setscale(k, scale_drain, -(1 + rnd(3))); break;
    case 7: setscale(k, scale_cold, 3); break;
    case 10: setscale(k, scale_death, -(1 + rnd(3))); break;
    case 11: setscale(k, scale_cold, 1 + rnd(2)); break;
    case 12: setscale(k, scale_cold, 2 + rnd(2)); break;
    case 14: setscale(k, scale_cold, -(1 + rnd(3))); break;
    case 16: setscale(k, scale_cold, -(2 + rnd(2))); break;
    default: break;
  }
}

// A nation's own themes: first and second, each with its chance.
struct owntheme_t {
  int8_t nation;
  const char* first;
  int8_t firstpct;
  const char* second;
  int8_t secondpct;
};
// A nation has at most one row here. The names are looked up through name2specvyr, and randtheme
// stops with a fatal error when the row found is below 1.
constexpr owntheme_t ownthemes[] = {
    {2, "Serpent Cult", 25, nullptr, 0},
    {3, "Last of the Tuatha", 25, nullptr, 0},
    {4, "Iron Faith", 30, "Black Forest", 15},
    {5, "Miasma", 25, "Desert Tombs", 25},
    {6, "Golden Era", 20, nullptr, 0},
    {7, "Return of the Raptors", 20, nullptr, 0},
    {8, "Ashen Empire", 50, "Soul Gate", 50},
    {9, "Fires of the Faith", 25, "Conquerors of the Sea", 10},
    {10, "New Era", 30, "Carrion Woods", 20},
    {11, "Midgård", 25, "Helheim", 25},
    {12, "Niefelheim", 25, "Utgård", 25},
    {15, "Barbarian Kings", 25, "Spring and Autumn", 25},
};
constexpr int32_t deadnation = 8;   // its themes set the four dark scales

// A general theme for a nation without one of its own (bounded draws).
int32_t generaltheme(int32_t k) {
  const int32_t sea = isseanation(k);
  // A theme that does not suit the nation causes a new draw. Sea nations may get either climate
  // theme whatever their cold preference, but not the Water Cult. Ceremonial Faith suits everyone,
  // so the loop nearly always ends early.
  for (int32_t i = 0; i < 1000; i++) {
    switch (rnd(5)) {
      case 0: if (getprefcold(k) > 0 || sea) return name2specvyr("Heart of Winter"); break;
      case 1: if (getprefcold(k) < 0 || sea) return name2specvyr("Desert Sun"); break;
      case 2: if (k != 14) return name2specvyr("Restless Worshippers"); break;
      case 3: return name2specvyr("Ceremonial Faith");
      default: if (!sea && k != deadnation) return name2specvyr("Water Cult"); break;
    }
  }
  return name2specvyr("Ceremonial Faith");
}

// The theme of step 6: stored and its scale requirements applied.
void randtheme(int32_t k) {
  // Without a special theme the nation keeps row k + 1. A nation with flag bit 1 set skips the
  // draws altogether.
  int32_t row = k + 1, got = 0;
  if (!(nation[k].flags & 1)) {
    for (const owntheme_t& t : ownthemes) {
      if (t.nation != k) continue;
      // The second theme is tried only when the first fails. Nation 4 gets Iron Faith in 30 of 100
      // cases and Black Forest in 15 percent of the other 70, about 10.
      const char* name = chance(t.firstpct) ? t.first : t.second && chance(t.secondpct) ? t.second : nullptr;
      // got stays 0 here, so a nation that missed its own themes may still draw a general one
      // below.
      if (!name) break;
      row = name2specvyr(name);
      got = 1;
      if (k == deadnation)
        for (int32_t s : {scale_turmoil, scale_sloth, scale_cold, scale_death}) setscale(k, s, 3);
    }
    // Most of these nations' chance lies here: they have no row in ownthemes, so they draw a
    // general theme at 25 percent instead of 20.
    const int32_t own = k == 0 || k == 1 || k == 13 || k == 14 || k == 16;
    if (!got && chance(own ? 25 : 20)) row = generaltheme(k);
  }
  fatalif(row < 1, "aigod: bad sd");
  // Stored before applyspecvyr, which is given only the nation number.
  vyr[k].specvyr = row;
  applyspecvyr(k);
}

// The path the pass raises: the nation's main path while low, else random.
int32_t choosepath(int32_t k, const com_t& c) {
  if (k >= 0 && k < 14) {
    const mainpath_t& mp = mainpaths[k];
    // The main path comes first until it reaches its level. Nation 13 then also takes one level of
    // water before its draws become random.
    if (c.paths[mp.path] < mp.below) return mp.path;
    if (k == secondwaternation && c.paths[path_water] < 1) return path_water;
  }
  return rnd(7);
}

// The path buying of step 9.
void buypaths(int32_t k, int32_t cnr, int32_t newpath, int32_t* left) {
  com_t& c = com[cnr];
  // The levels the form came with. Prices count from these, so inborn magic does not make further
  // levels dearer.
  int8_t own[8];
  for (int32_t p = 0; p < 8; p++) own[p] = c.paths[p];
  // Ends at the pass limit or when too little is left for even the cheapest new path.
  for (int32_t pass = 0; pass < randgodpasses && *left >= minnewpathcost; pass++) {
    const int32_t p = choosepath(k, c);
    // A held path is raised; another is opened at level 1 for newpath points. Pass 0 opens it at
    // once, later passes by chance, and dear paths open rarely: at a price of 20, 220 / 20 is 11,
    // so rolls 0 to 11 pass, 12 in 100.
    if (c.paths[p] > 0) {
      for (int32_t step = 0; step < 2; step++) {
        const int32_t lvl = c.paths[p];
        // Each level above the inborn one costs one step more: the first raise costs 1 *
        // pathstepcost, the second 2, the third 3, together 6 times pathstepcost.
        const int32_t cost = (lvl - own[p]) * pathstepcost + pathstepcost;
        if (lvl >= 9 || cost > *left) break;
        *left -= cost;
        c.paths[p]++;
        // Levels 3 and 8 are not resting places: a raise from 2 to 3 goes on to 4 in the same pass
        // if the points allow. Other raises stop after one level.
        if (c.paths[p] != 3 && c.paths[p] != 8) break;
      }
    } else if (pass == 0 || (rnd(100) <= 220 / newpath && newpath <= *left)) {
      *left -= newpath;
      c.paths[p] = 1;
    }
  }
}

}  // namespace

int32_t cgu(int32_t m, int32_t* newpathcost) {
  fatalif(m < 1 || m >= maxmonsters, "cgu: bad type");
  // No made shape is itself listed as an asked one, so a form is exchanged at most once. The costs
  // below are read from the new shape.
  for (const auto& s : othershapes)
    if (m == s[0]) m = s[1];
  const int32_t c = newcom(m, 0);
  fatalif(c < 0, "bad godunit");
  com[c].cflags = 0;
  const int32_t np = formab(m, ab_pathcost);
  // The lower limit keeps the price above zero, as buypaths divides by it. Callers without
  // interest in the price may pass null.
  if (newpathcost) *newpathcost = np >= minnewpathcost ? np : minnewpathcost;
  const int32_t sv = formab(m, ab_startvyr);
  com[c].vyrstr = static_cast<int8_t>(sv >= 1 ? sv : 1);
  return c;
}

int32_t randgod(int32_t k, int32_t points) {
  randgoderror[0] = 0;
  dbgprint("randgod %d %d\n", k, points);
  fatalif(k < 0 || k >= maxplayers, "randgod: bad k");
  const int32_t m = drawform(k);
  if (m < 0) {
    snprintf(randgoderror, sizeof randgoderror, "no god form is open to %s", nation[k].name);
    return -1;
  }
  int32_t newpath = minnewpathcost;
  const int32_t c = cgu(m, &newpath);
  fatalif(c < 0, "randgod: failed to created god unit");
  kingdom[k].king_cnr = static_cast<int16_t>(c);
  unit[com[c].unr].owner = static_cast<int8_t>(k);
  // Reads the type back from the unit, since cgu may have made another shape than m.
  int32_t left = points - monster[unit[com[c].unr].type].gcost;
  // Kept from before the raise, because vyrcost needs the strength the form had at the start.
  const int32_t startvyr = com[c].vyrstr;
  int32_t add = openroll(4);
  if (add > 6) add = 6;
  // Total strength stays within 10: a form starting at 6 that rolls 5 gains only 4.
  if (add > 10 - com[c].vyrstr) add = 10 - com[c].vyrstr;
  com[c].vyrstr = static_cast<int8_t>(com[c].vyrstr + add);

  randscales(k);
  int8_t* sc = vyr[k].scales;
  // With points to spare, two bad scales become opposite extremes: one goes to -3 and the other to
  // 3. Such a pair matches neither test of the next block.
  if (left > 500 && sc[scale_turmoil] > 0 && sc[scale_misfortune] > 0) {
    const int32_t order = chance(50);
    setscale(k, scale_turmoil, order ? -3 : 3);
    setscale(k, scale_misfortune, order ? 3 : -3);
  }
  if (left >= 500) {
    // Breaks up a pair leaning the same way: misfortune is redrawn as 0 to -3 when both are high,
    // or as 0 to 3 when both are at -3.
    if (sc[scale_turmoil] >= 2 && sc[scale_misfortune] >= 2) setscale(k, scale_misfortune, -rnd(4));
    else if (sc[scale_turmoil] == -3 && sc[scale_misfortune] == -3) setscale(k, scale_misfortune, rnd(4));
  }
  randtheme(k);
  // Follows randtheme because a theme can change the scales; the cost is taken on the final ones.
  left -= vyrcost(k, c, startvyr);

  const int32_t f = drawcastle(k);
  if (f < 0) {
    snprintf(randgoderror, sizeof randgoderror, "no castle is open to %s", nation[k].name);
    return -1;
  }
  kingdom[k].homefort = static_cast<int16_t>(f);
  left -= fort[f].points;

  buypaths(k, c, newpath, &left);
  for (int32_t p = 0; p < 8; p++) kingdom[k].godpaths[p] = com[c].paths[p];
  // Leftover points lower misfortune, 50 a step, down to -3. With 130 left and the scale at 0, it
  // ends at -2 with 30 unspent.
  while (left >= 50 && sc[scale_misfortune] > -3) {
    sc[scale_misfortune]--;
    left -= 50;
  }
  ge(k, c);
  dbgprint2("Epitet: %s\n", vyr[k].godtitle);
  dbgprint2("randgod design points: %d", gdp(k));
  return c;
}
