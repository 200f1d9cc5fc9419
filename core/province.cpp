// Province and kingdom values.
#include "core/province.h"

#include <algorithm>
#include <cstdlib>

#include "core/abilities.h"
#include "core/general.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "tablerows.h"

// Administration of the land's fort, 0 without one (type 0 or under
// construction).
static int64_t fortadmin(int32_t lnr) {
  const int32_t f = land[lnr].fort;
  if (f <= 0) return 0;
  fatalif(f >= maxforts, "fortadmin: bad fort");
  return fort[f].admin;
}

// 1 for a land with a finished fort.
static int32_t hasfort(int32_t lnr) { return land[lnr].fort > 0; }

// 1 for a sea land.
static int32_t issea(int32_t lnr) { return (landgeo[lnr].terrain & ter_sea) != 0; }

// 1 when the global enchantment nr is in force, cast by owner (-1 anyone).
static int32_t globalench(int32_t nr, int32_t owner) { return findench(nr, -1, owner) >= 0; }

// Scale sc of the land as knr feels it: the whole scale inside knr's own
// Vyrlance, else only its positive side.
static int64_t ownscale(int32_t lnr, int32_t knr, int32_t sc) {
  const int32_t s = land[lnr].scales[sc];
  if (land[lnr].vyrowner == knr) return s;
  return std::max(0, s);
}

// The theme row of kingdom knr (checked).
static const specvyr_t& theme(int32_t knr) {
  const int32_t sd = vyr[knr].specvyr;
  fatalif(sd < 0 || sd >= maxspecvyr, "getfeat: bad sd");
  return specvyr[sd];
}

// The kingdom's feature feat from its theme, else its nation row; 0 when
// absent or knr is not a nation.
int32_t getfeat(int32_t knr, int32_t feat) {
  if (knr < 0 || knr >= maxplayers) return 0;
  const specvyr_t& t = theme(knr);
  for (int32_t i = 0; i < 18; i++)
    if (t.featk[i] == feat) return t.featv[i];
  const nation_t& n = nation[knr];
  for (int32_t i = 0; i < 15; i++)
    if (static_cast<int64_t>(n.featk[i]) == feat) return n.featv[i];
  return 0;
}

// The kingdom's preferred cold scale (negative prefers heat).
int32_t getprefcold(int32_t knr) { return getfeat(knr, feat_prefcold); }

// Feature feat of a land's known sites (all with all) and its Vyrlance
// theme: summed with adding, else the largest; 0 outside the lands.
int32_t getlandfeat(int32_t lnr, int32_t feat, int32_t adding, int32_t all) {
  // Lands 0..499 exist; anything else (500 included) has no features.
  if (lnr < 0 || lnr >= maxlands) return 0;
  const land_t& l = land[lnr];
  int64_t sum = 0;
  int32_t best = 0, found = 0;
  auto take = [&](int32_t v) {
    sum += v;
    if (!found || v > best) best = v;
    found = 1;
  };
  for (int32_t i = 0; i < landsites && l.sites[i] != 0; i++) {
    if (!all && !l.knownfeature[i]) continue;
    const int32_t s = l.sites[i];
    fatalif(s < 0 || s >= maxsites, "getlandfeat: bad site");
    for (int32_t j = 0; j < 5; j++)
      if (site[s].featk[j] == feat) take(site[s].featv[j]);
  }
  if (l.vyrstrength > 0 && l.vyrowner >= 0) {
    fatalif(l.vyrowner >= maxvyr, "getfeat: bad sd");
    const specvyr_t& t = theme(l.vyrowner);
    for (int32_t i = 0; i < 18; i++)
      if (t.featk[i] == feat) take(t.featv[i]);
  }
  if (adding) return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  return best;
}

// ---- supplies -------------------------------------------------------------------

// Fort supplies reaching lnr through knr's lands: 4 x admin of a fort knr
// holds there, divided by the depth, best over the neighbours.
int32_t supline(int32_t lnr, int32_t knr, int32_t from, int32_t from2, int32_t depth,
                int32_t maxdepth) {
  fatalif(lnr < 1 || lnr >= maxlands, "supline: bad lnr");
  int64_t s = 0;
  if (hasfort(lnr) && land[lnr].fortholder == knr) s = 4 * fortadmin(lnr);
  if (depth > 1) s /= depth;
  if (depth < maxdepth) {
    for (int32_t i = 0; i < landnbrs && landgeo[lnr].nbrs[i] != 0; i++) {
      const int32_t n = landgeo[lnr].nbrs[i];
      if (n < 1 || n >= maxlands || n == from || n == from2 || land[n].owner != knr) continue;
      s = std::max<int64_t>(s, supline(n, knr, lnr, from, depth + 1, maxdepth));
    }
  }
  return static_cast<int32_t>(s);
}

// Supplies the land gives knr from its population, less death and cold;
// withforts adds supply lines for the owner, or the fort's own store for
// the holder of a fort in another's land.
int32_t gs(int32_t lnr, int32_t knr, int32_t withforts) {
  fatalif(lnr < 0 || lnr >= maxlands, "gs: bad lnr");
  const land_t& l = land[lnr];
  int64_t b = supplymult;
  if (knr != 0) b -= static_cast<int64_t>(l.scales[scale_death]) * deathsupply * b / 100;
  const int64_t d = std::abs(l.scales[scale_cold] - getprefcold(knr));
  b = b - d * coldsupply * b / 100;
  int64_t s;
  if (l.population < 1000)
    s = static_cast<int64_t>(l.population) * b / 1000;
  else
    s = (static_cast<int64_t>(l.population) + 1000) * b / 2000;
  if (withforts) {
    if (l.owner == knr) {
      if (hasfort(lnr) && l.fortholder != knr) s -= fortadmin(lnr) * s / 200;
      s += supline(lnr, knr, 0, 0, 1, 5);
    } else if (l.fortholder == knr && hasfort(lnr)) {
      fatalif(l.fort >= maxforts, "gs: bad fort");
      s = fort[l.fort].supply;
      if (l.siegeturns > 1) s /= l.siegeturns;
    } else {
      s = 0;
    }
  }
  return static_cast<int32_t>(s);
}

// Supplies knr's living units in the land eat, less their supply ability.
int32_t supplyusage(int32_t lnr, int32_t knr) {
  int64_t n = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp < 1 || x.lnr != lnr || x.owner != knr) continue;
    fatalif(x.type < 0 || x.type >= maxmonsters, "supplyusage: bad type");
    const monster_t& m = monster[x.type];
    if (m.flags & mf_neednoteat) continue;
    n += std::max(1, m.size - 1);
  }
  n -= sumunitfx(lnr, knr, ab_supply);
  return static_cast<int32_t>(n);
}

// ---- gold ---------------------------------------------------------------------------

// Base gold of a land from population, bonus and richness, plus sites;
// at least 0.
int32_t gbi(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "gbi: bad lnr");
  const land_t& l = land[lnr];
  const int64_t ppg = std::max(1, poppergold);  // a mod's 0 would divide by zero
  int64_t i = (static_cast<int64_t>(l.population) * 10 / (2 * ppg) + l.incbonus) * gameinfo.richness;
  i += getlandfeat(lnr, feat_gold, 1, 0);
  if (i < 1) i = 0;
  return static_cast<int32_t>(i);
}

// Gold the land gives knr: base gold raised by the fort, taxed, cut by the
// scales, global enchantments and unrest, and split between owner and
// fort holder.
int32_t gi(int32_t lnr, int32_t knr) {
  fatalif(lnr < 0 || lnr >= maxlands, "gi: bad lnr");
  const land_t& l = land[lnr];
  int64_t inc = gbi(lnr);
  if (hasfort(lnr) && l.fortholder == knr) inc += fortadmin(lnr) * inc / 200;

  const int64_t t = ownscale(lnr, knr, scale_turmoil);
  inc = (100 - t * turmoilincome) * (l.tax * inc / 100) / 100;
  if (knr != 0) inc = (100 - static_cast<int64_t>(l.scales[scale_death]) * deathincome) * inc / 100;
  const int64_t s = ownscale(lnr, knr, scale_sloth);
  inc = (100 - s * slothincome) * inc / 100;
  if (!issea(lnr))
    inc = (100 - static_cast<int64_t>(std::abs(l.scales[scale_cold] - getprefcold(knr))) * coldincome) *
          inc / 100;

  if ((landgeo[lnr].terrain & ter_freshwater) && !issea(lnr) && globalench(ench_wrathofthesea, -1))
    inc = inc * 70 / 100;
  if (!issea(lnr) && globalench(ench_perpetualstorm, -1)) inc = inc * 80 / 100;

  if (l.vyrowner >= 0 && l.vyrstrength > 0 && globalench(ench_naturesbounty, l.vyrowner))
    inc += std::min<int64_t>(l.vyrstrength, 5) * inc / 5;
  if (globalench(ench_wellofmisery, -1)) inc += inc / 10;
  if (globalench(ench_fatamorgana, knr)) inc = inc * 105 / 100;
  if (globalench(ench_utterdark, -1)) inc = inc * 10 / 100;

  int64_t f = getlandfeat(lnr, feat_income59, 1, 1);
  if (f > 0) {
    f = std::max<int64_t>(f, l.vyrstrength);
    if (l.owner == 5)
      inc = (f + 100) * inc / 100;
    else
      inc = (20 - f) * inc * 5 / 100;
  }

  const int64_t u = std::max<int64_t>(0, l.unrest);
  const int64_t den = u + unresthalfinc;
  inc = den > 0 ? unresthalfinc * inc / den : 0;
  if (inc < 1) inc = 0;

  if (l.owner == knr) {
    if (hasfort(lnr) && l.fortholder != knr) inc = (100 - fortadmin(lnr)) * inc / 100;
  } else if (hasfort(lnr) && l.fortholder == knr) {
    inc = fortadmin(lnr) * inc / 100;
  } else {
    inc = 0;
  }
  return static_cast<int32_t>(inc);
}

// knr's gold over the lands it owns or whose fort it holds.
int32_t getkinc(int32_t knr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "getkinc: bad player");
  int64_t sum = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (land[l].owner == knr || (hasfort(l) && land[l].fortholder == knr)) sum += gi(l, knr);
  return static_cast<int32_t>(sum);
}

// ---- resources -------------------------------------------------------------------------

// Base resources of a land for knr: bonus and richness, enchantments,
// sloth and unrest, sites; cut below 100 population.
int32_t gbr(int32_t lnr, int32_t knr) {
  fatalif(lnr < 0 || lnr >= maxlands, "gbr: bad lnr");
  const land_t& l = land[lnr];
  int64_t r = static_cast<int64_t>(l.resbonus) * gameinfo.richness * resourcemult / 100;
  if (l.vyrowner >= 0 && l.vyrstrength > 0 && globalench(ench_richesfrombeneath, l.vyrowner))
    r += std::min<int64_t>(l.vyrstrength, 5) * r / 5;
  if (globalench(ench_fatamorgana, l.owner)) r = r * 120 / 100;
  if (globalench(ench_utterdark, -1)) r = r * 10 / 100;
  const int64_t s = ownscale(lnr, knr, scale_sloth);
  const int64_t den = static_cast<int64_t>(l.unrest) + unresthalfres;
  const int64_t part = (100 - s * slothresources) * r / 100;
  r = (den != 0 ? unresthalfres * part / den : 0) + getlandfeat(lnr, feat_resources, 1, 0);
  if (l.population < 100) r = r * l.population / 100;
  return static_cast<int32_t>(r);
}

// Administration of the neighbouring forts the land's owner owns and holds.
int32_t grd(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "grd: bad lnr");
  const int32_t o = land[lnr].owner;
  if (o < 0 || o >= maxplayers) return 0;
  int64_t d = 0;
  for (int32_t i = 0; i < landnbrs && landgeo[lnr].nbrs[i] != 0; i++) {
    const int32_t n = landgeo[lnr].nbrs[i];
    if (n < 0 || n >= maxlands) continue;
    if (land[n].owner == o && land[n].fortholder == o && hasfort(n)) d += fortadmin(n);
  }
  return static_cast<int32_t>(d);
}

// Resources the land gives knr: without a fort what the neighbours' forts
// leave; with one its own and a share of the fortless neighbours' for owner
// and holder, half for either alone, else 0.
int32_t gr(int32_t lnr, int32_t knr) {
  fatalif(lnr < 0 || lnr >= maxlands, "gr: bad lnr");
  const land_t& l = land[lnr];
  if (!hasfort(lnr)) {
    if (l.owner != knr) return 0;
    const int64_t d = grd(lnr);
    if (d >= 100) return 0;
    if (d >= 50) return static_cast<int32_t>((100 - d) * gbr(lnr, knr) / 100);
    return std::max(2, gbr(lnr, knr) / 2);
  }
  int64_t r = gbr(lnr, knr);
  if (l.fortholder == 4) r = r * 125 / 100;
  const int32_t own = l.owner == knr, holds = l.fortholder == knr;
  if (own && holds) {
    const int64_t admin = fortadmin(lnr);
    for (int32_t i = 0; i < landnbrs && landgeo[lnr].nbrs[i] != 0; i++) {
      const int32_t n = landgeo[lnr].nbrs[i];
      if (n < 0 || n >= maxlands || land[n].owner != knr || hasfort(n) || issea(n) != issea(lnr))
        continue;
      int64_t v = gbr(n, knr);
      const int64_t d = grd(n);
      if (d > 100) v = v * 100 / d;
      r += admin * v / 100;
    }
    return static_cast<int32_t>(std::max<int64_t>(r, 2));
  }
  if (own || holds) return static_cast<int32_t>(r / 2);
  return 0;
}

// Resource cost of the land's unit and commander queues; 0 for lnr < 0.
int32_t rq(int32_t lnr) {
  if (lnr < 0) return 0;
  fatalif(lnr >= maxlands, "rq: bad lnr");
  const land_t& l = land[lnr];
  int64_t sum = 0;
  for (int32_t i = 0; i < l.qlen && i < queuelen; i++) {
    const int32_t m = l.queue[i];
    fatalif(m < 0 || m >= maxmonsters, "rq: bad m in uque");
    sum += monster[m].rcost;
  }
  if (l.qcom > 0) {
    const int32_t m = l.qcomtype;
    fatalif(m < 0 || m >= maxmonsters, "rq: bad m in cque");
    sum += static_cast<int64_t>(l.qcom) * monster[m].rcost;
  }
  return static_cast<int32_t>(sum);
}

// ---- gems, research, Vyrlance ---------------------------------------------------

// What one global site adds to knr's income: value when the enchantment is in
// force and its caster's owner is knr. An impossible owner is fatal.
static int32_t globalsite(int32_t nr, int32_t knr, int32_t value, const char* fatalmsg) {
  const int32_t e = findench(nr, -1, -1);
  if (e < 0) return 0;
  const int32_t o = ench[e].eowner;
  fatalif(o < 0 || o >= maxkingdoms, fatalmsg);
  return o == knr ? value : 0;
}

// knr's gem income of path 0..7 from the sites of its forts and the global
// sites it owns.
int32_t visinc(int32_t knr, int32_t path) {
  fatalif(path < 0 || path > 7, "visinc: bad path");
  int64_t sum = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (hasfort(l) && land[l].fortholder == knr) sum += getlandfeat(l, path + 1, 1, 0);
  switch (path) {
    case 0: sum += globalsite(ench_eternalpyre, knr, 20, "visinc: no one owns pyre"); break;
    case 1: sum += globalsite(ench_galegate, knr, 20, "visinc: no one owns gate"); break;
    case 3: sum += globalsite(ench_earthblood, knr, 20, "visinc: no one owns well"); break;
    case 4: sum += globalsite(ench_stellarfocus, knr, 5, "visinc: no one owns focus"); break;
    case 5: sum += globalsite(ench_wellofmisery, knr, 21, "visinc: no one owns misery"); break;
    case 6: sum += globalsite(ench_motheroak, knr, 10, "visinc: no one owns oak"); break;
    default: break;
  }
  if (path != 7) {
    const int32_t v = path == 2 ? 15 : path == 4 ? 5 : path == 1 ? 3 : 1;
    sum += globalsite(ench_maelstrom, knr, v, "visinc: no one owns maelstrom");
  }
  return static_cast<int32_t>(sum);
}

// +1 for each experience threshold (15, 50, 100, 200, 400) passed.
static int32_t xpsteps(int32_t xp) {
  return (xp > 14) + (xp > 49) + (xp > 99) + (xp > 199) + (xp > 399);
}

// Research points of a commander: path levels and extra (+2 when any), at
// least its research item, then experience, items, hero ability and the
// drain scale; at least 1, or 0 for none.
int32_t getresearch(int32_t cnr, int32_t extra) {
  if (cnr < 0 || cnr >= maxcoms) return 0;
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= maxunits) return 0;
  int64_t r = extra;
  for (int32_t p = 0; p < 8; p++) r += getpathlevel(cnr, p);
  if (r > 0) r += 2;
  r = std::max<int64_t>(r, getitemfx(cnr, 248, 0));
  if (r == 0) return 0;
  const unit_t& x = unit[u];
  r += xpsteps(x.xp);
  r += getitemfx(cnr, 121, 1);
  if (com[cnr].heroab == 103) r += com[cnr].hlvl / 20;
  if (x.lnr >= 0 && x.lnr < maxlands) {
    const int32_t drain = land[x.lnr].scales[scale_drain];
    if (x.type == MON_SAGE_OF_THE_DEEP_LIBRARY)
      r -= std::min(0, drain);
    else if (land[x.lnr].vyrowner == x.owner)
      r -= drain;
    else
      r -= std::max(0, drain);
  }
  return static_cast<int32_t>(std::max<int64_t>(r, 1));
}

// Lands 1..highestland whose fort knr holds and that have a temple.
int32_t nbrtemples(int32_t knr) {
  int32_t n = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (land[l].fortholder == knr && land[l].temple) n++;
  return n;
}

// The god's Vyrlance strength, +1 for every five temples.
int32_t getvyrstr(int32_t knr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "getvyrstr: bad player");
  const int32_t g = kingdom[knr].king_cnr;
  fatalif(g < 0 || g >= maxcoms, "getvyrstr: bad god");
  return com[g].vyrstr + nbrtemples(knr) / 5;
}

// The path 0..7 of the commander's highest level (the first on ties, 0
// when none).
int32_t bestpath(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "bestpath: bad cnr");
  int32_t best = 0, bestlevel = 0;
  for (int32_t p = 0; p < 8; p++) {
    const int32_t l = getpathlevel(cnr, p);
    if (l > bestlevel) {
      bestlevel = l;
      best = p;
    }
  }
  return best;
}
