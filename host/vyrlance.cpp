// The Vyrlance spread and the scales phases.
#include "host/vyrlance.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "host/phases.h"

namespace {

constexpr int32_t slavegem = 7;      // blood slaves in the gem arrays
constexpr int32_t walkdone = 9000;   // the step counter once the walk changed a land
constexpr int32_t walkexhausted = 3000;
constexpr int32_t godchance = 100;   // the god's own attempt
constexpr int32_t vpchance = 50;     // each victory point's attempt
constexpr int32_t earlyturns = 4;    // turns in which a capital keeps its own Vyrlance
constexpr int32_t vpmask = 0x7;      // victory points in the land's byte
constexpr int32_t maxunrest = 500;
constexpr int32_t scalemin = -3, scalemax = 3;

// The god's strength and push of one kingdom, read once per phase.
struct spreader {
  int32_t s;  // getvyrstr
  int32_t f;  // feature 42
};

// 1 when kingdom knr (any index) has a god commander.
int32_t hasgod(int32_t knr) {
  return knr >= 0 && knr < maxkingdoms && kingdom[knr].king_cnr >= 0 &&
         kingdom[knr].king_cnr < maxcoms;
}

// The attempt of host_sd with the god's strength and push given.
void spread(int32_t knr, int32_t lnr, int32_t chance, const spreader& g) {
  if (rnd(100) >= chance) return;
  int32_t l = lnr, c = 0;
  while (c < sdsteps) {
    land_t& d = land[l];
    if (d.vyrowner == knr || d.vyrowner < 0) {
      if (d.vyrstrength < g.s && (d.vyrstrength == 0 || rnd(100) < (10 - d.vyrstrength) * 3)) {
        d.vyrstrength++;
        d.vyrowner = (int8_t)knr;
        c = walkdone;
      }
    } else {
      if (rnd(100) < g.f + (g.s - d.vyrstrength + 10) * 5) {
        d.vyrstrength--;
        if (d.vyrstrength < 1) {
          d.vyrstrength = 0;
          d.vyrowner = -1;
        }
      }
      c = walkdone;
    }
    c++;
    // The next land, drawn after the last step too; a slot outside the
    // map's lands is drawn again like an empty one.
    int32_t n = 0;
    for (int32_t draws = 1;; draws++) {
      n = landgeo[l].nbrs[rnd(landnbrs)];
      if (n >= 1 && n <= highestland) break;
      if (draws > sdnbrdraws) {
        dbgprint2("Vyrlance sucked into black hole at %d\n", l);
        return;
      }
    }
    l = n;
  }
  if (c < walkexhausted) dbgprint2("Vyrlance couldn't spread  start %d end %d\n", lnr, l);
}

// The kingdom's strength and push; its god must exist.
spreader spreaderof(int32_t knr) { return {getvyrstr(knr), getfeat(knr, feat_vyrpush)}; }

// The god's attempts, read once per kingdom for the phase.
struct spreaders {
  spreader k[maxkingdoms];
  int8_t read[maxkingdoms] = {};
  // host_sd with the kingdom's values read on first use.
  void sd(int32_t knr, int32_t lnr, int32_t chance) {
    if (lnr < 1 || lnr > highestland || !hasgod(knr)) return;
    if (!read[knr]) {
      k[knr] = spreaderof(knr);
      read[knr] = 1;
    }
    spread(knr, lnr, chance, k[knr]);
  }
};

// Sacrifices of blood slaves: each spreads the priest's god once; an empty
// priest in a land with a laboratory takes more from the kingdom.
void sacrifice(int32_t cnr, spreaders& sp) {
  com_t& c = com[cnr];
  const int32_t u = c.unr;
  const int32_t lnr = unit[u].lnr;
  const int32_t p = unit[u].owner;
  fatalif(p < 0 || p >= maxkingdoms, "h_sd: bad p");
  // A godless kingdom has no one to sacrifice to.
  if (!hasgod(p)) return;
  const int32_t cap = getunitfx(u, ab_sacrifice, 1) + getpathlevel(cnr, path_holy);
  const int32_t n = std::min<int32_t>(c.gems[slavegem], cap);
  const int32_t g = godvyrstr(p);
  if (lnr >= 1 && n >= 1) {
    c.gems[slavegem] = (int8_t)(c.gems[slavegem] - n);
    for (int32_t i = 0; i < n; i++) sp.sd(p, lnr, g * 10);
  }
  if (c.gems[slavegem] == 0 && lnr >= 1 && lnr < maxlands && land[lnr].lab) {
    int16_t& stock = kingdom[p].kgems[slavegem];
    const int32_t take = std::max(0, std::min<int32_t>(std::min(cap, 127), stock));
    stock = (int16_t)(stock - take);
    c.gems[slavegem] = (int8_t)take;
  }
  if (c.gems[slavegem] <= 0) c.ordercode = oc_defend;
}

// The god, the capital and the prophet of a playing kingdom spread its
// Vyrlance; an inquisitor nation's forts strengthen it and drive others out.
void kingdomspread(int32_t knr, spreaders& sp) {
  const kingdom_t& k = kingdom[knr];
  const int32_t t = nbrtemples(knr) / 5 + godvyrstr(knr);
  const int32_t spreads = knr != novyrspreadknr;
  if (hasgod(knr)) {
    const com_t& g = com[k.king_cnr];
    if (g.unr < 0 || g.unr >= maxunits) {
      char m[120];
      snprintf(m, sizeof m, "god has no unit cnr%d comname=%s unr%d\n", k.king_cnr, g.name, g.unr);
      fatal(m);
    }
    const unit_t& gu = unit[g.unr];
    if (gu.hp > 0) {
      fatalif(gu.lnr >= maxlands, "god has bad lnr");
      sp.sd(knr, gu.lnr, godchance);
      if (spreads) {
        sp.sd(knr, gu.lnr, t * 10);
        sp.sd(knr, gu.lnr, t * 10);
      }
    }
  }
  if (k.capital > 0 && k.capital < maxlands && land[k.capital].owner == knr && spreads) {
    sp.sd(knr, k.capital, t * 10);
    sp.sd(knr, k.capital, t * 10);
  }
  if (k.prophet >= 0 && k.prophet < maxcoms && spreads) {
    const int32_t u = com[k.prophet].unr;
    if (u >= 0 && u < maxunits && unit[u].hp > 0) sp.sd(knr, unit[u].lnr, t * 10);
  }
  const int32_t inq = getfeat(knr, feat_inquisition);
  if (inq <= 0) return;
  dbgprint2("  inquisition preaching for player %d\n", knr);
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    land_t& d = land[l];
    if (d.fortholder != knr) continue;
    const int32_t i = inq + (d.temple ? 1 : 0);
    if (d.vyrowner == knr) {
      if (d.vyrstrength < i && rnd(100) < i * 20) d.vyrstrength++;
    } else if (d.vyrstrength >= 1) {
      if (rnd(100) < i * 30) {
        d.vyrstrength--;
        if (d.vyrstrength <= 0) {
          d.vyrstrength = 0;
          d.vyrowner = -1;
        }
      }
    }
  }
}

// 1 for a human or computer kingdom (any index).
int32_t plays(int32_t knr) {
  if (knr < 0 || knr >= maxkingdoms) return 0;
  const int32_t c = kingdom[knr].controller;
  return c == ctl_human || c == ctl_computer;
}

// One step of v toward target.
int32_t toward(int32_t v, int32_t target) { return v < target ? v + 1 : (v > target ? v - 1 : v); }

// The pull of neighbour n's sites on the land's scales.
void sitepull(land_t& l, int32_t n) {
  int8_t* sc = l.scales;
  int32_t v = getlandfeat(n, feat_siteheat, 1, 1);
  if (v >= 0 && sc[scale_cold] > -v && rnd(9) < std::abs(sc[scale_cold] + v)) sc[scale_cold]--;
  v = getlandfeat(n, feat_sitecold, 1, 1);
  if (v >= 0 && sc[scale_cold] < v && rnd(9) < std::abs(sc[scale_cold] - v)) sc[scale_cold]++;
  static const int32_t up[3][2] = {{feat_siteturmoil, scale_turmoil},
                                   {feat_sitesloth, scale_sloth},
                                   {feat_sitedeath, scale_death}};
  for (const auto& f : up) {
    v = getlandfeat(n, f[0], 1, 1);
    if (v >= 0 && sc[f[1]] < v && rnd(9) < std::abs(sc[f[1]] - v)) sc[f[1]]++;
  }
}

}  // namespace

int32_t godvyrstr(int32_t knr) { return hasgod(knr) ? com[kingdom[knr].king_cnr].vyrstr : 0; }

void host_sd(int32_t knr, int32_t lnr, int32_t chance) {
  if (lnr < 1 || lnr > highestland || !hasgod(knr)) return;
  spread(knr, lnr, chance, spreaderof(knr));
}

// The spread phase: sacrifices, the kingdoms' gods, capitals, prophets and
// inquisitors, temples, victory points, spreading units, and the first
// turns' capitals.
void h_sd() {
  dbgprint2("host: spreadvyr\n");
  spreaders sp;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].hp < 1 || com[c].ordercode != oc_sacrifice) continue;
    sacrifice(c, sp);
  }
  for (int32_t k = 0; k < maxkingdoms; k++)
    if (plays(k)) kingdomspread(k, sp);
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    const int32_t k = land[l].fortholder;
    if (land[l].temple && plays(k) && k != novyrspreadknr) sp.sd(k, l, godvyrstr(k) * 10);
  }
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    const int32_t k = land[l].fortholder;
    if (!plays(k)) continue;
    for (int32_t i = 0; i < (land[l].victorypoints & vpmask); i++) sp.sd(k, l, vpchance);
  }
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp < 1 || x.owner >= maxplayers) continue;
    fatalif(x.owner < 0, "fx_vyri.: bad p");
    const int32_t a = getunitfx(u, ab_vyrspread, 1);
    if (x.lnr <= 0 || a <= 0 || !hasgod(x.owner)) continue;
    const int32_t g = godvyrstr(x.owner);
    for (int32_t i = 0; i < a; i++) sp.sd(x.owner, x.lnr, g * 10);
  }
  if (turnnbr >= earlyturns) return;
  for (int32_t k = 0; k < maxplayers; k++) {
    const kingdom_t& kd = kingdom[k];
    if (kd.controller <= 0 || kd.capital <= 0 || kd.capital >= maxlands) continue;
    land_t& c = land[kd.capital];
    c.vyrstrength = std::max<int16_t>(c.vyrstrength, 1);
    c.vyrowner = (int8_t)k;
  }
}

// The scales phase: the season, the ruling Vyrlance, the global
// enchantments and the neighbours' sites move every land's scales.
void host_scales() {
  dbgprint2("host: scales\n");
  const int32_t secondsun = findench(ench_secondsun, -1, -1);
  const int32_t mirethorn = findench(ench_mirethorn, -1, -1);
  const int32_t fata = findench(ench_fatamorgana, -1, -1);
  const int32_t season = getseason();
  const int32_t coldtarget = season <= 1 ? -1 : 1;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    land_t& d = land[l];
    int8_t* sc = d.scales;
    if (rnd(20) < 2 * std::abs(sc[scale_cold] - coldtarget) + 2)
      sc[scale_cold] = (int8_t)toward(sc[scale_cold], coldtarget);
    int32_t ruler = -1;
    // A Vyrlance with no owner (a world file may hold one) rules nothing.
    if (d.vyrstrength > 0 && d.vyrowner >= 0) {
      const int32_t p = d.vyrowner;
      fatalif(p >= maxkingdoms, "host_scales: bad p");
      for (int32_t i = 0; i < 6; i++)
        if (rnd(20) < d.vyrstrength + 2 * std::abs(sc[i] - vyr[p].scales[i]))
          sc[i] = (int8_t)toward(sc[i], vyr[p].scales[i]);
      if (fata >= 0 && ench[fata].eowner == d.owner) d.unrest = (int16_t)(d.unrest - 10);
      ruler = p;
    }
    if (secondsun >= 0 && rnd(100) < 75) sc[scale_cold]--;
    if (mirethorn >= 0 && rnd(100) < 50) {
      sc[scale_cold]++;
      d.unrest = (int16_t)std::min<int32_t>(d.unrest + openroll(5), 32767);
    }
    for (int32_t i = 0; i < landnbrs && landgeo[l].nbrs[i] != 0; i++) {
      const int32_t n = landgeo[l].nbrs[i];
      if (n < 0 || n >= maxlands || land[n].vyrowner == ruler) continue;
      sitepull(d, n);
    }
    for (int32_t i = 0; i < 6; i++) sc[i] = (int8_t)std::clamp<int32_t>(sc[i], scalemin, scalemax);
    d.unrest = (int16_t)std::clamp<int32_t>(d.unrest, 0, maxunrest);
  }
}
