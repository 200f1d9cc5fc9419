// Independent garrisons of a new world: choosers, templates and placement.
#include "world/garrison.h"

#include <algorithm>

#include "core/create.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"

namespace {

// ---- counts of the family templates ----------------------------------------------
constexpr gcount_t cnt(int ka, int kb, int kc, int na, int nb, int nc, int add) {
  return {int16_t(ka), int16_t(kb), int16_t(kc), int16_t(na), int16_t(nb), int16_t(nc), int16_t(add)};
}
constexpr gcount_t SM1D5 = cnt(1, -1, 1, 0, 5, 1, 0);  // (s-1) d5
constexpr gcount_t HD5 = cnt(1, 0, 2, 0, 5, 1, 0);     // (s/2) d5
constexpr gcount_t DH1 = cnt(0, 1, 1, 1, 0, 2, -1);    // d(s/2) - 1

constexpr int32_t priest = 240;     // the family templates' priest
constexpr int32_t horsepriest = 25;  // percent chance of the mounted families' priest

}  // namespace

// The templates and choosers are the rows of data/garrisons.txt, which
// tablegen writes into garrisons_gen.inc.
#include "garrisons_gen.inc"

static_assert(gen_garrisontemplates == garrisontemplates, "data/garrisons.txt: templates");
static_assert(gen_garrisonmilitia == gmilitiarows, "data/garrisons.txt: militia rows");
static_assert(gen_garrisonhorse == ghorserows && gen_garrisonhorsefoot == ghorserows, "data/garrisons.txt: horse rows");
static_assert(gen_garrisonchoosers == garrisonchoosers, "data/garrisons.txt: choosers");

// ---- running templates ----------------------------------------------------------------

int32_t garrisoncount(const gcount_t& c, int32_t s) {
  // Wide arithmetic: the strength comes from the world's settings.
  auto lin = [s](int64_t a, int64_t b, int64_t d) -> int64_t { return d == 0 ? 0 : (a * s + b) / d; };
  const int64_t k = std::clamp<int64_t>(lin(c.ka, c.kb, c.kc), -30000, 30000);
  if (c.nc == 0) return static_cast<int32_t>(k + c.add);
  const int64_t n = std::clamp<int64_t>(lin(c.na, c.nb, c.nc), -30000, 30000);
  const int32_t dice = k == 1 ? openroll(static_cast<int32_t>(n))
                              : openrollsum(static_cast<int32_t>(n), static_cast<int32_t>(k));
  return dice + c.add;
}

namespace {

// 1 when the gang has a living current commander to give things to.
int32_t hasgangcom() { return gangcom >= 0 && gangcom < maxcoms && com[gangcom].unr >= 0; }

// Runs a step list up to its gs_end step.
void runsteps(const gstep_t* st, int32_t lnr, int32_t s) {
  int32_t lastroll = -1;
  for (; st->op != gs_end; st++) {
    if (st->lo >= 0 && (lastroll < st->lo || lastroll > st->hi)) continue;
    int32_t type = st->mon;
    if (st->spread > 0 && (st->op == gs_gang || st->op == gs_units)) type += rnd(st->spread);
    switch (st->op) {
      case gs_gang: popgang(type, st->com, garrisoncount(st->n, s), indepknr, lnr); break;
      case gs_com: popcom(st->com, lnr); break;
      case gs_roll: lastroll = rnd(st->a); break;
      case gs_site: addfeat(lnr, st->text); break;
      case gs_knownsite: {
        const int32_t slot = addfeat(lnr, st->text);
        if (slot >= 0) land[lnr].knownfeature[slot] = 1;
        break;
      }
      default:
        // The rest belong to the current commander; none when the commander
        // table was full.
        if (!hasgangcom()) break;
        switch (st->op) {
          case gs_eq: addequip(st->a); break;
          case gs_guards: addbodyguards(type, garrisoncount(st->n, s)); break;
          case gs_squad: addgangsquad(type, garrisoncount(st->n, s)); break;
          case gs_units: addgangunits(type, garrisoncount(st->n, s)); break;
          case gs_item: additem(st->text, st->a); break;
          case gs_name: mystrncpy(com[gangcom].name, st->text, namelen); break;
          case gs_path: com[gangcom].paths[st->a] = static_cast<int8_t>(st->b); break;
          case gs_order: com[gangcom].cord = static_cast<uint8_t>(st->a); break;
          default: fatal("garrisontemplate: bad step");
        }
    }
  }
}

// With chance p a priest with equipment 1 and guards of type g, d(s/2) - 1.
void familypriest(int32_t p, int32_t g, int32_t lnr, int32_t s) {
  if (rnd(100) >= p) return;
  popcom(priest, lnr);
  if (!hasgangcom()) return;
  addequip(1);
  addbodyguards(g, garrisoncount(DH1, s));
}

// A militia template: the priest, then A, B and D under the commander.
void militia(const gmilitia_t& m, int32_t lnr, int32_t s) {
  familypriest(m.p, m.guard, lnr, s);
  popgang(m.a, m.com, garrisoncount(SM1D5, s), indepknr, lnr);
  popgang(m.b, m.com, garrisoncount(HD5, s), indepknr, lnr);
  popgang(m.d, m.com, garrisoncount(HD5, s), indepknr, lnr);
}

// A mounted template: the priest, then militia, light and heavy cavalry.
void horse(const ghorse_t& h, int32_t lnr, int32_t s) {
  familypriest(horsepriest, h.militia, lnr, s);
  popgang(h.militia, h.com, garrisoncount(SM1D5, s), indepknr, lnr);
  popgang(h.light, h.com, garrisoncount(HD5, s), indepknr, lnr);
  popgang(h.heavy, h.com, garrisoncount(HD5, s), indepknr, lnr);
}

// A foot-and-horse template: the priest, then heavy infantry and cavalry.
void horsefoot(const ghorse_t& h, int32_t lnr, int32_t s) {
  familypriest(horsepriest, h.militia, lnr, s);
  popgang(h.light, h.com, garrisoncount(HD5, s), indepknr, lnr);
  popgang(h.heavy, h.com, garrisoncount(HD5, s), indepknr, lnr);
}

}  // namespace

void garrisontemplate(int32_t t, int32_t lnr, int32_t s) {
  fatalif(t < 1 || t >= garrisontemplates, "garrisontemplate: bad template");
  fatalif(lnr < 1 || lnr >= maxlands, "garrisontemplate: bad lnr");
  if (t >= gmilitiafirst && t < gmilitiafirst + gmilitiarows) {
    militia(garrisonmilitia[t - gmilitiafirst], lnr, s);
  } else if (t >= ghorsefirst && t < ghorsefirst + ghorserows) {
    horse(garrisonhorse[t - ghorsefirst], lnr, s);
  } else if (t >= ghorsefootfirst && t < ghorsefootfirst + ghorserows) {
    horsefoot(garrisonhorsefoot[t - ghorsefootfirst], lnr, s);
  } else {
    fatalif(garrisonsteps[t] == nullptr, "garrisontemplate: bad template");
    runsteps(garrisonsteps[t], lnr, s);
  }
}

// ---- choosers --------------------------------------------------------------------------

namespace {

// Offers a roll of 1000 to the data-defined table: 1 when it placed a row.
int32_t tabledgarrison(int32_t lnr, int32_t s) {
  const int32_t row = pickgarrison(rnd(1000), 1);
  if (row < 0 || s < 1) return 0;
  popgarrison(lnr, s, row);
  return 1;
}

// Runs a drawn chooser entry and stores its population type.
void useentry(const gentry_t& e, int32_t lnr, int32_t s) {
  if (e.tmpl == gdeadtemplate) land[lnr].population = static_cast<uint16_t>(land[lnr].population / 4);
  if (s > 0) garrisontemplate(e.tmpl, lnr, s);
  land[lnr].poptype = e.poptype;
}

}  // namespace

void choosegarrison(int32_t chooser, int32_t lnr, int32_t s) {
  fatalif(chooser < 0 || chooser >= garrisonchoosers, "choosegarrison: bad chooser");
  fatalif(lnr < 1 || lnr >= maxlands, "choosegarrison: bad lnr");
  const gchooser_t& c = garrisonchooser[chooser];
  if (rnd(100) < c.commonlimit) {
    if (tabledgarrison(lnr, s)) return;
    useentry(c.common[rnd(c.ncommon)], lnr, s);
  } else if (rnd(100) >= 98) {
    useentry(c.rare[rnd(c.nrare)], lnr, s);
  } else {
    useentry(c.uncommon[rnd(c.uncommondraw)], lnr, s);
  }
}

void coastgarrison(int32_t lnr, int32_t s) {
  fatalif(lnr < 1 || lnr >= maxlands, "coastgarrison: bad lnr");
  rnd(100);
  if (tabledgarrison(lnr, s)) return;
  rnd(1);
  useentry({int8_t(gcoasttemplate), int8_t(gcoastpoptype)}, lnr, s);
}

void placegarrison(int32_t lnr, int32_t s) {
  fatalif(lnr < 1 || lnr >= maxlands, "placegarrison: bad lnr");
  const uint32_t t = landgeo[lnr].terrain;
  if (t & ter_sea) return choosegarrison(gch_sea, lnr, s);
  if (lic(lnr) && rnd(100) < 5) return coastgarrison(lnr, s);
  if (t & ter_farm) return choosegarrison(gch_farm, lnr, s);
  if (t & ter_forest) return choosegarrison(gch_forest, lnr, s);
  if (t & ter_mountain) return choosegarrison(gch_mountain, lnr, s);
  if (t & ter_swamp) return choosegarrison(gch_swamp, lnr, s);
  if (t & ter_waste) return choosegarrison(gch_waste, lnr, s);
  choosegarrison(gch_plain, lnr, s);
}
