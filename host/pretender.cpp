#include "host/pretender.h"

#include <cstdlib>
#include <initializer_list>

#include "battle/communion.h"
#include "core/abilities.h"
#include "core/capacity.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"

namespace {

// A nation set as bits 0..16.
constexpr uint32_t nats(std::initializer_list<int> l) {
  uint32_t m = 0;
  for (int n : l) m |= 1u << n;
  return m;
}

// A per-form rule: the form only for the nations of the set, or barred to them.
enum formrulekind : uint8_t { only, barred };
struct formrule_t {
  int16_t mnr;
  formrulekind kind;
  uint32_t nations;
};

constexpr int32_t mon_sonofthesea = 961;

// Per-form rules by monster number:  monster, rule, nations.
constexpr formrule_t formrules[] = {
    {138, only, nats({10})},        // Medusa
    {812, only, nats({10})},        // Lord of the Wild
    {978, only, nats({10})},        // Great Black Bull
    {1026, only, nats({10})},       // Carrion Dragon
    {158, barred, nats({8, 11, 12})},  // Oracle
    {159, only, nats({0, 1, 2, 5, 6, 8})},  // Sphinx
    {320, only, nats({5})},         // Saurolich
    {383, barred, nats({11, 12})},  // Prince of Death
    {384, only, nats({2, 6})},      // Son of the Sun
    {600, only, nats({2, 6})},      // Titan
    {874, only, nats({2})},         // Divine Emperor
    {385, only, nats({2, 4, 5, 6, 7, 16})},  // Daughter of the Land
    {386, only, nats({0, 5, 9, 16})},  // Son of the Sun
    {387, only, nats({3, 10})},     // Mother of Lions
    {388, only, nats({5, 8})},      // Lord of the Gates
    {395, only, nats({8})},         // Lich Queen
    {401, only, nats({3, 11})},     // Bitch Queen
    {472, only, nats({1, 2, 4, 6, 8, 15})},  // Sacred Statue
    {486, only, nats({0})},         // Great Warlock
    {499, only, nats({6, 7, 15})},  // Nataraja
    {500, only, nats({12})},        // Skratti
    {501, only, nats({11})},        // Allfather
    {955, only, nats({11})},        // Asynja
    {550, only, nats({4})},         // Master Alchemist
    {245, only, nats({3})},         // Arch Druid
    {956, only, nats({3})},         // Mother of Tuathas
    {779, only, nats({3})},         // Divine Serpent
    {509, only, nats({7})},         // Arch Seraph
    {546, only, nats({13})},        // Void Lurker
    {652, only, nats({13})},        // Void Lord
    {109, only, nats({1})},         // Dagon
    {873, only, nats({1})},         // Great Seer of the Deeps
    {601, only, nats({6, 7, 9, 15})},  // Lady of Fortune
    {603, barred, nats({4, 7, 11, 12})},  // Father of Serpents
    {604, only, nats({14})},        // Lord of the Night
    {857, only, nats({14})},        // Smoking Mirror
    {958, only, nats({14})},        // Colossal Head
    {607, only, nats({9})},         // Baphomet
    {605, only, nats({7, 12})},     // Son of Niefel
    {250, barred, nats({0})},       // Frost Father
    {265, barred, nats({0})},       // Dragon
    {653, only, nats({5})},         // Serpent King
    {655, only, nats({0, 5, 16})},  // Scorpion King
    {656, barred, nats({6, 11, 12, 15})},  // Fountain of Blood
    {657, only, nats({3, 4, 10, 11, 12, 13, 14, 16})},  // Monolith
    {661, only, nats({6})},         // Shedu
    {905, only, nats({15})},        // Jade Emperor
    {957, only, nats({0, 16})},     // Lord of The Desert Sun
    {1025, only, nats({0, 16})},    // Divine Glyph
    {964, only, nats({2, 6, 10, 14, 16})},  // Lord of Fertility
    {979, only, nats({2, 3, 6, 10})},  // Great White Bull
    {215, barred, nats({5, 10})},   // Virtue
};
// Undead forms are barred to this nation.
constexpr int32_t noundeadnation = 9;

// 1 when the per-form rules leave the form to the nation.
int32_t formrulesallow(int32_t nation, int32_t m) {
  const uint32_t bit = nation >= 0 && nation < 32 ? 1u << nation : 0;
  for (const formrule_t& r : formrules) {
    if (r.mnr != m) continue;
    if (r.kind == only && !(r.nations & bit)) return 0;
    if (r.kind == barred && (r.nations & bit)) return 0;
  }
  if ((monster[m].flags & mf_undead) && nation == noundeadnation) return 0;
  return 1;
}

// 7 x (1 + 2 + ... + |s|) with the sign of s.
int32_t vyrsteps(int32_t s) {
  const int32_t a = std::abs(s);
  const int32_t c = vyrstepcost * a * (a + 1) / 2;
  return s < 0 ? -c : c;
}

const com_t& godcom(int32_t k, const char* badp, const char* badc, const char* badu) {
  fatalif(k < 0 || k >= maxkingdoms, badp);
  const int32_t c = kingdom[k].king_cnr;
  fatalif(c < 0 || c >= maxcoms, badc);
  fatalif(com[c].unr < 0 || com[c].unr >= maxunits, badu);
  return com[c];
}

int32_t nothemes(int32_t nation) {
  return nation >= 0 && nation < maxnations && (::nation[nation].flags & 1);
}

}  // namespace

int32_t formab(int32_t mnr, int32_t fx) {
  if (mnr < 0 || mnr >= maxmonsters) return 0;
  return getmonfx(mnr, fx, -1);
}

int32_t specvyrrows() {
  int32_t n = 0;
  while (n < maxspecvyr && specvyr[n].points != -1) n++;
  return n;
}

int32_t vyrcost(int32_t k, int32_t cnr, int32_t startvyr) {
  fatalif(k < 0 || k >= maxvyr, "vyrcost: bad k");
  fatalif(cnr < 0 || cnr >= maxcoms, "vyrcost: bad cnr");
  int32_t cost = vyrsteps(com[cnr].vyrstr - startvyr);
  const vyr_t& v = vyr[k];
  for (int32_t s = 0; s < 6; s++)
    cost += s == scale_cold ? -scalestepcost * std::abs(v.scales[s]) : -scalestepcost * v.scales[s];
  if (v.specvyr >= 0 && v.specvyr < specvyrrows()) cost += specvyr[v.specvyr].points;
  return cost;
}

// Form, Vyrlance and scales, path levels above the form's own, and the castle.
int32_t gdp(int32_t k) {
  const com_t& c = godcom(k, "gdp: bad p", "gdp: bad c", "gdp: bad u");
  const int32_t unr = c.unr;
  const int32_t m = unit[unr].type;
  fatalif(m < 0 || m >= maxmonsters, "gdp: bad m");
  const int32_t f = kingdom[k].homefort;
  fatalif(f < 0 || f >= maxforts, "gdp: bad f");
  int32_t cost = monster[m].gcost;
  const int32_t sv = getunitfx(unr, ab_startvyr, 0);
  cost += vyrcost(k, kingdom[k].king_cnr, sv >= 1 ? sv : 1);
  const int32_t np = getunitfx(unr, ab_pathcost, 0);
  const int32_t newpath = np >= minnewpathcost ? np : minnewpathcost;
  for (int32_t p = 0; p < 8; p++) {
    const int32_t g = kingdom[k].godpaths[p], own = getmagicskill(m, p);
    if (g <= own) continue;
    if (own == 0) {
      cost += newpath;
      for (int32_t l = 2; l <= g; l++) cost += pathstepcost * l;
    } else {
      for (int32_t l = own + 1; l <= g; l++) cost += pathstepcost * (l - own);
    }
  }
  return cost + fort[f].points;
}

int32_t fg(int32_t k, int32_t mode) {
  fatalif(k < 0 || k >= maxkingdoms, "fg: bad p");
  int32_t top = 0;
  for (int32_t p = 0; p < 10; p++) top += kingdom[k].godpaths[p] >= toppathlevel;
  if (top > maxtoppaths) return 1;
  if (mode >= 0) return 0;
  const com_t& c = godcom(k, "fg: bad p", "fg: bad c", "fg: bad u");
  if (!formok(k, unit[c.unr].type)) {
    const int32_t other = getunitfx(c.unr, ab_shapechange, 0);
    if (other < 1 || !formok(k, other)) return 1;
  }
  const int32_t cost = gdp(k);
  dbgprint("FG %d %d\n", k, cost);
  return cost > godbudget;
}

// The steps of formok in their order.
int32_t formok(int32_t nation, int32_t m) {
  if (m < 0 || m >= nbrofmonsters()) return 0;
  const int32_t only = formab(m, ab_godonly);
  if (!formab(m, ab_startvyr) && !formab(m, ab_pathcost) && !only) return 0;
  for (int32_t fx : {ab_shapechange, ab_firstshape, ab_secondshape}) {
    const int32_t o = formab(m, fx);
    if (o >= 1 && o < m) return 0;
  }
  if (only) return nation == only - 100;
  const int32_t barred = formab(m, ab_godnot);
  if (barred && nation == barred - 100) return 0;
  const uint32_t fl = monster[m].flags;
  if (isseanation(nation)) {
    if (!(fl & (mf_amphibian | mf_aquatic | mf_pooramphibian))) return 0;
  } else if ((fl & mf_aquatic) || m == mon_sonofthesea) {
    return 0;
  }
  return formrulesallow(nation, m);
}

// Shared by specvyrok and specvyrnation: scales tested when withscales is set.
static int32_t requirementshold(int32_t nation, int32_t v, int32_t row, int32_t withscales) {
  fatalif(row < 0 || row >= maxspecvyr, "specvyrok: bad row");
  fatalif(v < 0 || v >= maxvyr, "specvyrok: bad v");
  const specvyr_t& t = specvyr[row];
  for (int32_t i = 0; i < specvyrpairs; i++) {
    const int32_t kind = t.reqk[i], val = t.reqv[i];
    if (kind == req_nation) {
      if (nothemes(nation)) return 0;
      if (val != -1 && val != 999 && val != nation) return 0;
    }
    if (!withscales) continue;
    if (kind == req_notnation && val == nation) return 0;
    if (kind >= req_scalemin && kind < req_scalemin + 6 && vyr[v].scales[kind - req_scalemin] < val) return 0;
    if (kind >= req_scalemax && kind < req_scalemax + 6 && vyr[v].scales[kind - req_scalemax] > -val) return 0;
  }
  return 1;
}

int32_t specvyrok(int32_t nation, int32_t v, int32_t row) { return requirementshold(nation, v, row, 1); }

int32_t specvyrnation(int32_t nation, int32_t v, int32_t row) { return requirementshold(nation, v, row, 0); }

void applyspecvyr(int32_t k) {
  fatalif(k < 0 || k >= maxvyr, "applyspecvyr: bad k");
  const int32_t row = vyr[k].specvyr;
  fatalif(row < 0 || row >= maxspecvyr, "applyspecvyr: bad row");
  const specvyr_t& t = specvyr[row];
  for (int32_t i = 0; i < specvyrpairs; i++) {
    const int32_t kind = t.reqk[i], val = t.reqv[i];
    if (kind >= req_scalemin && kind < req_scalemin + 6) {
      int8_t& s = vyr[k].scales[kind - req_scalemin];
      if (s < val) s = static_cast<int8_t>(val);
    }
    if (kind >= req_scalemax && kind < req_scalemax + 6) {
      int8_t& s = vyr[k].scales[kind - req_scalemax];
      if (s > -val) s = static_cast<int8_t>(-val);
    }
  }
}
