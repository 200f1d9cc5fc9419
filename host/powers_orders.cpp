// comstuff: the commanders' standing orders (healing, allies, slaves, the
// raised dead, spirits, magic sites) and their summoning and scale powers.
#include <algorithm>

#include "battle/afflictions.h"
#include "battle/communion.h"
#include "battle/setup.h"
#include "battle/unitfx.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/horrors.h"
#include "host/orders.h"
#include "host/phases.h"
#include "host/powers.h"
#include "host/room.h"
#include "host/sitefx.h"

namespace {

constexpr int32_t ab_voidprogress = 205;
constexpr int32_t ab_healer = 212, ab_alliesbase = 163, ab_slaver = 197;
// Summoning abilities (the value is the monster type).
constexpr int32_t ab_vyrsummon = 107, ab_halfvyrsummon = 241, ab_minorvyrsummon = 219;
constexpr int32_t ab_chaossummon = 173, ab_summon1 = 139, ab_summon5 = 143, ab_coldsummon1 = 146;
constexpr int32_t ab_incscale = 229, ab_decscale = 230;

constexpr int32_t fullroom = 1000;  // units that must fit for a full raising
constexpr int32_t mon_lictor = 259, mon_tombwyrm = 693;
constexpr int32_t knr_mictlan = 12, knr_ermor = 8;
constexpr int32_t scalemin = -3, scalemax = 3, scalestep = 50;
// Site kinds of an entered site.
constexpr int32_t sk_summon = 18, sk_training = 22, sk_void = 57, sk_scrying = 72;
constexpr int32_t ench_scrying = 36, scryingspell = 57, scryingmight = 5;

// What every order here knows of its commander.
struct actor {
  // A snapshot that comstuff takes before the order is carried out. summonings gets the same one,
  // so changes the order makes to the Vyrlance or to the room left do not show in these fields.
  int32_t cnr, cu, lnr, p;
  int32_t unholy;   // unholy-priest level
  int32_t v;        // the land's Vyrlance strength
  int32_t ownvyr;   // the land's Vyrlance is p's
  int32_t room;     // 1000 more units fit
  int32_t sea;
};

// n units of type for the actor's first squad.
void join(const actor& a, int32_t type, int32_t n) {
  // Callers lean on this check: they pass counts such as the unholy level minus 4, which can be
  // zero or negative, and then nothing is created.
  if (n < 1 || type < 1 || type >= maxmonsters) return;
  newunitstosquad(type, a.p, n, a.lnr, com[a.cnr].squads[0]);
}

// +1 with own Vyrlance stronger than rnd(die).
int32_t vyrbonus(const actor& a, int32_t die) { return a.ownvyr && a.v > rnd(die) ? 1 : 0; }

void heal(const actor& a) {
  // The item value is a percent, rolled separately for each living unit of the owner in the land;
  // each success makes one call to cureoneaffliction.
  const int32_t h = getitemfx(a.cnr, ab_healer, 1);
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp < 1 || x.lnr != a.lnr || x.owner != a.p) continue;
    if (rnd(100) >= h || (x.aff & ua_starving) || (monster[x.type].flags & (mf_undead | mf_inanimate))) continue;
    cureoneaffliction(u);
  }
}

void allies(const actor& a) {
  // k is both the offset of the ability and the number of units: ability 166 (163 + 3) brings
  // three of the monster type held in its value.
  for (int32_t k = 1; k <= 5; k++) {
    const int32_t t = getitemfx(a.cnr, ab_alliesbase + k, 0);
    if (t < 1 || t >= maxmonsters) continue;
    dbgprint2("  %s is creating %s\n", com[a.cnr].name, monster[t].name);
    join(a, t, k);
  }
}

void slaves(const actor& a) {
  const int32_t m = getitemfx(a.cnr, ab_slaver, 0);
  if (m < 1 || m >= maxmonsters) return;
  land_t& l = land[a.lnr];
  int32_t n = openroll(4) + 1;
  // Thin lands yield less. At population 5 a roll of 6 to 9 leaves no slaves, and the second test
  // halves any others without fail, its bar lying between 10 and 29. From 29 up neither test
  // bites.
  if (l.population < rnd(10)) n = 0;
  if (l.population < rnd(20) + 10) n /= 2;
  dbgprint2("  %s is capturing %d %s\n", com[a.cnr].name, n, monster[m].name);
  if (n < 1) return;
  // The land pays one point of population for every five slaves, rounded up: 5 cost 1, 6 cost 2.
  l.population = static_cast<uint16_t>(std::max(0, l.population - (n + 4) / 5));
  join(a, m, n);
}

// The raising orders of the unholy priests, and the calling of spirits.
void raise(const actor& a, int32_t order) {
  land_t& l = land[a.lnr];
  const char* name = com[a.cnr].name;
  const int32_t u = a.unholy;
  int32_t n = 0;
  switch (order) {
    case oc_reanimghouls:
      dbgprint2("  %s raising ghoul\n", name);
      if (a.sea) return;
      n = u + 2 + vyrbonus(a, 5);
      // Without room one ghoul is still raised. The population cap comes after this line, so an
      // empty land gives none even then, and each ghoul takes one point of population.
      if (!a.room) n = 1;
      n = std::min<int32_t>(n, l.population);
      l.population = static_cast<uint16_t>(l.population - std::max(0, n));
      join(a, mon_ghoul, n);
      return;
    case oc_reanimsoulless: {
      dbgprint2("  %s raising zombies\n", name);
      n = 5 * u + vyrbonus(a, 5);
      n = std::min(n, l.corpses + l.corpses2);
      if (!a.room) n = 1;
      const int32_t chance = a.p == knr_mictlan ? 25 : 50;
      for (int32_t i = 0; i < n; i++) join(a, soullesstype(a.p, a.lnr, chance, 90, 1), 1);
      return;
    }
    case oc_reanimwarriors: {
      dbgprint2("  %s raising skeletons\n", name);
      n = u + 2 + vyrbonus(a, 5);
      if (!a.room) n = 1;
      const int32_t chance = a.p == knr_ermor ? 10 : a.p == knr_mictlan ? 25 : 75;
      for (int32_t i = 0; i < n; i++) join(a, longdeadtype(a.p, chance), 1);
      return;
    }
    case oc_reanimhorsemen:
      dbgprint2("  %s raising horses\n", name);
      join(a, mon_longdeadhorseman, u + 1 + vyrbonus(a, 5));
      return;
    case oc_reanimwight:
      dbgprint2("  %s raising wights\n", name);
      // Level 5 brings one wight, or two with the bonus; level 4 needs the bonus to get one. Below
      // that the count is zero or less and join ignores it.
      n = u - 4 + vyrbonus(a, 10);
      if (!a.sea) join(a, mon_lictor, n);
      return;
    case oc_reanimwyrm:
      dbgprint2("  %s raising snakes\n", name);
      if (!a.sea) join(a, mon_tombwyrm, u - 3);
      return;
    case oc_reanimate:
      dbgprint2("  %s animating manikins\n", name);
      n = u;
      // Without own Vyrlance the count is halved and a coin toss added, so level 5 gives 2 or 3
      // instead of 5, and level 1 gives 0 or 1.
      if (!a.ownvyr && n > 0) n = n / 2 + rnd(2);
      if (a.sea) return;
      for (int32_t i = 0; i < n; i++) join(a, forestmonster(a.p, a.lnr, 10), 1);
      return;
    case oc_callspirits:
      dbgprint2("  %s calling dis. spirits\n", name);
      n = 3 * u;
      if (!a.room) n = 1;
      // Only corpses is counted and spent here, not corpses2: level 2 asks for 6 spirits, and 4
      // corpses give 4 and leave none.
      n = std::min<int32_t>(n, l.corpses);
      l.corpses = static_cast<int16_t>(l.corpses - std::max(0, n));
      join(a, mon_dispossessedspirit, n);
      return;
    case oc_callshadows:
      dbgprint2("  %s calling shadows\n", name);
      if (!a.sea) join(a, mon_shadow, u - 1);
      return;
    case oc_callapparitions:
      dbgprint2("  %s calling apparitions\n", name);
      if (a.sea) return;
      n = std::min<int32_t>(u - 2, l.population);
      if (n < 1) return;
      // Each apparition costs ten points of population while the cap above asks for only one, so
      // the clamp is needed: level 5 in a land of 20 brings 3, and 20 - 30 becomes 0 instead of
      // wrapping in the unsigned field.
      l.population = static_cast<uint16_t>(std::max(0, l.population - 10 * n));
      join(a, mon_apparition, n);
      return;
    default:
      return;
  }
}

// The commander enters the magic site of slot hosta1 and takes what its
// revealed kinds give.
void entersite(const actor& a) {
  com_t& c = com[a.cnr];
  const int32_t slot = c.hosta1;
  fatalif(slot < 0 || slot >= landsites, "comstuff: bad site slot");
  const land_t& l = land[a.lnr];
  const int32_t s = l.sites[slot];
  fatalif(s < 0 || s >= maxsites, "comstuff: bad site");
  dbgprint2("  %s is entering site (%s)\n", c.name, site[s].name);
  // An empty slot or a site not yet known ends the visit here, after the log line but before any
  // gift.
  if (s == 0 || !l.knownfeature[slot]) return;
  for (int32_t k = 0; k < 5; k++) {
    const int32_t kind = site[s].featk[k], value = site[s].featv[k];
    if (kind == sk_summon) join(a, value, 1);
    if (kind == sk_training)
      for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
        unit_t& x = unit[u];
        if (x.hp < 1 || x.lnr != a.lnr || x.owner != a.p || monster[x.type].mor == mor_mindless) continue;
        // The commander itself gains the experience; another unit must be in one of its five
        // squads. The test for a negative snr comes first, so a unit outside any squad cannot
        // match a negative entry in the list.
        if (u != a.cu && (x.snr < 0 || std::find(c.squads, c.squads + 5, x.snr) == c.squads + 5)) continue;
        x.xp = static_cast<int16_t>(x.xp + value);
      }
    if (kind == sk_void) h_vs(a.cnr);
    if (kind == sk_scrying && c.hosta2 >= 1 && c.hosta2 <= highestland) {
      const int32_t target = c.hosta2;
      const int32_t e = newench(ench_scrying, target, a.cu, value);
      if (e >= 0) {
        ench[e].eextra = scryingspell;
        ench[e].emight = scryingmight;
      }
      dbgprint2("  created land ench Scrying %d (might %d) (turnsleft %d)\n", target, scryingmight, value);
      rho(a.cnr);
    }
  }
}

// The summoning and scale powers every commander's items have, whatever
// its order.
void summonings(const actor& a) {
  land_t& l = land[a.lnr];
  const int32_t c = a.cnr;
  int32_t t = getitemfx(c, ab_vyrsummon, 0);
  if (t > 0 && a.ownvyr) {
    dbgprint2(" fx_vyrsummon\n");
    join(a, t, openroll(a.v));
  }
  t = getitemfx(c, ab_halfvyrsummon, 0);
  if (t > 0 && a.ownvyr) {
    dbgprint2(" fx_halfvyrsummon\n");
    // Half the strength rounded up: strength 5 gives roll(3), strength 4 roll(2). The full
    // summoning above puts the whole strength into an openroll.
    join(a, t, roll((a.v + 1) / 2));
  }
  t = getitemfx(c, ab_minorvyrsummon, 0);
  if (t > 0 && a.ownvyr && rnd(100) < 5 * a.v) {
    dbgprint2(" fx_minorvyrsummon\n");
    join(a, t, 1);
  }
  t = getitemfx(c, ab_chaossummon, 0);
  if (t > 0) {
    dbgprint2(" fx_chaossummon\n");
    // Each point of turmoil shifts the argument by three: turmoil 0 rolls with 5, turmoil 2 with
    // 11.
    join(a, t, openroll(3 * l.scales[scale_turmoil] + 5));
  }
  t = getitemfx(c, ab_summon1, 0);
  if (t > 0) {
    dbgprint2(" fx_summon1\n");
    join(a, t, 1);
  }
  t = getitemfx(c, ab_summon5, 0);
  if (t > 0) {
    dbgprint2(" fx_summon5\n");
    join(a, t, 5);
  }
  t = getitemfx(c, ab_coldsummon1, 0);
  if (t > 0 && l.scales[scale_cold] > 0) {
    dbgprint2(" fx_coldsummon1\n");
    join(a, t, 1);
  }
  t = getitemfx(c, ab_incscale, 0);
  // For this ability and the next the value is the index of a scale, not a monster. Zero means no
  // such ability, so scales 1 to 5 can be moved, one point at a time and with even odds.
  if (t > 0 && t < 6 && rnd(100) < scalestep) {
    dbgprint2(" fx_incscale\n");
    dbgprint2("  fx_incscale in lnr %d\n", a.lnr);
    l.scales[t] = static_cast<int8_t>(std::min(scalemax, l.scales[t] + 1));
  }
  t = getitemfx(c, ab_decscale, 0);
  if (t > 0 && t < 6 && rnd(100) < scalestep) {
    dbgprint2(" fx_decscale\n");
    dbgprint2("  fx_decscale in lnr %d\n", a.lnr);
    l.scales[t] = static_cast<int8_t>(std::max(scalemin, l.scales[t] - 1));
  }
}

// The commander's unit when it lives in a land 1..499, else -1.
int32_t onmap(int32_t c) {
  const int32_t u = com[c].unr;
  if (u < 0 || u >= maxunits || unit[u].hp < 1 || unit[u].lnr < 1 || unit[u].lnr >= maxlands) return -1;
  return u;
}

}  // namespace

// Void progress fades away from a temple's site; then every commander's
// standing order and its items' powers.
void comstuff() {
  dbgprint2("host: comstuff\n");
  // Adding -v takes the whole progress away at once; only a commander ordered to enter a site in a
  // land with a temple keeps it. The loop is finished before the first order runs, so progress
  // that an order adds this turn is not wiped.
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = onmap(c);
    if (u < 0) continue;
    const int32_t v = getslotfx(u, ab_voidprogress, 0, 1);
    if (v == 0) continue;
    if (land[unit[u].lnr].temple && com[c].ordercode == oc_entersite) continue;
    addunitfx(u, ab_voidprogress, -v, 1);
  }
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = onmap(c);
    if (u < 0) continue;
    fatalif(unit[u].type < 0 || unit[u].type >= maxmonsters, "comstuff: bad mtype");
    fatalif(unit[u].owner < 0, "comstuff: bad player");
    const int32_t lnr = unit[u].lnr;
    const land_t& l = land[lnr];
    const actor a{c, u, lnr, unit[u].owner, getpathlevel(c, path_unholy), l.vyrstrength,
                  l.vyrowner == unit[u].owner, roomforunits(fullroom), (landgeo[lnr].terrain & ter_sea) != 0};
    switch (com[c].ordercode) {
      case oc_heal: heal(a); break;
      case oc_summonallies: allies(a); break;
      case oc_captureslaves: slaves(a); break;
      case oc_entersite: entersite(a); break;
      // Every other order code lands here. raise ignores those it does not know, so commanders
      // with unrelated orders simply go on to their items' powers.
      default: raise(a, com[c].ordercode); break;
    }
    // The order may have changed the commander's unit, so its place on the map is tested again;
    // the actor itself is not rebuilt.
    if (onmap(c) >= 0) summonings(a);
  }
}
