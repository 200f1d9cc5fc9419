// Recruitment lists and the intake's check of the queues.
#include "host/recruitlists.h"

#include <algorithm>

#include "battle/communion.h"
#include "core/capacity.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"

int16_t slist[slistlen];
int32_t highestslist = -1;

namespace {

// Feature kinds of themes, nations and sites.
constexpr int32_t fk_unit = 11, fk_com = 12;                // recruitable here
constexpr int32_t fk_capunit = 29, fk_capcom = 30;          // only in the capital
constexpr int32_t fk_nonational = 34;                       // the national list is not available
constexpr int32_t fk_forbidden = 51;                        // a type the theme forbids
constexpr int32_t themepairs = 18, sitefeatures = 5;

// Reclist entries: -2 parts units from commanders, -1 ends.
constexpr int32_t rl_comsnext = -2, rl_end = -1;

// The coastal recruits of nation 13 in a fortified land.
constexpr int32_t coastnation = 13;
constexpr int32_t mon_shorewarrior = 970, mon_shorespearman = 971;
constexpr int32_t mon_coastallord = 443, mon_shorecommander = 972;

// First special ability of an assassin type.
constexpr int32_t ab_assassin = 213;
// slac's chance for a scout-like commander in mode 11: rnd(100) >= this.
constexpr int32_t scoutpass = 95;

bool commode(int32_t mode) { return mode >= cm_coms; }

bool issealand(int32_t lnr) { return (landgeo[lnr].terrain & ter_sea) != 0; }

const monster_t& mon(int32_t mnr, const char* bad) {
  fatalif(mnr < 0 || mnr >= maxmonsters, bad);
  return monster[mnr];
}

void push(int32_t mnr) {
  fatalif(highestslist + 1 >= slistlen, "slist overflow");
  slist[++highestslist] = static_cast<int16_t>(mnr);
}

// The theme row of kingdom knr (checked by the caller's range).
const specvyr_t& themeof(int32_t knr, const char* bad) {
  const int32_t sd = vyr[knr].specvyr;
  fatalif(sd < 0 || sd >= maxspecvyr, bad);
  return specvyr[sd];
}

// One reclist row into the list: units in unit modes, commanders in
// commander modes; with holder >= 0 the holder's theme may forbid entries.
void walkreclist(int32_t lnr, int32_t row, int32_t mode, int32_t holder) {
  fatalif(row < 0 || row >= maxnations, "csl: bad reclist row");
  bool coms = false;
  for (int32_t i = 0; i < reclistlen; i++) {
    const int32_t m = reclist[row][i];
    if (m == rl_end) break;
    if (m == rl_comsnext) {
      coms = true;
      continue;
    }
    if (m < 0) continue;
    if (holder >= 0 && forbunit(holder, m)) continue;
    if (coms && commode(mode)) slac(lnr, m, mode);
    if (!coms && !commode(mode)) slau(lnr, m, mode);
  }
}

// Whether type mnr may be recruited in land lnr by its terrain.
bool fitsland(int32_t lnr, int32_t mnr) {
  const uint32_t f = mon(mnr, "csl: bad theme type").flags;
  if (issealand(lnr)) return (f & (mf_amphibian | mf_aquatic)) != 0;
  return (f & mf_aquatic) == 0;
}

}  // namespace

// 1 when the theme of knr has the pair (51, mnr).
int32_t forbunit(int32_t knr, int32_t mnr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "forbunit: bad player");
  const specvyr_t& t = themeof(knr, "forbunit: bad theme");
  for (int32_t i = 0; i < themepairs; i++)
    if (t.featk[i] == fk_forbidden && t.featv[i] == mnr) return 1;
  return 0;
}

// A sacred type needs a temple: listed in mode 0 with one, in mode 2
// without; any other type in mode 0 only.
void slau(int32_t lnr, int32_t mnr, int32_t mode) {
  fatalif(lnr < 0 || lnr >= maxlands, "slau: bad lnr");
  const monster_t& m = mon(mnr, "slau: bad mnr");
  const bool temple = land[lnr].temple != 0;
  if (m.flags & mf_holy) {
    if ((mode == cm_units && temple) || (mode == cm_needtemple && !temple)) push(mnr);
  } else if (mode == cm_units) {
    push(mnr);
  }
}

// Mages need a lab, priests a temple, both kinds both; a met requirement
// lists the type in modes 10 and 11, an unmet one in mode 12. A scout-like
// commander (no leader, not an assassin) is always in mode 10 and in mode
// 11 one time in twenty.
void slac(int32_t lnr, int32_t mnr, int32_t mode) {
  fatalif(lnr < 0 || lnr >= maxlands, "slac: bad lnr");
  const monster_t& m = mon(mnr, "slac: bad mnr");
  const bool mage = getmagicskill(mnr, path_sum8) > 0;
  const bool priest = getmagicskill(mnr, path_priest) > 0;
  if (mage || priest) {
    const bool met = (!mage || land[lnr].lab) && (!priest || land[lnr].temple);
    if (met ? mode != cm_needbuilding : mode == cm_needbuilding) push(mnr);
    return;
  }
  if (mode == cm_needbuilding) return;
  if ((m.flags2 & mf2_noleader) && m.speck[0] != ab_assassin) {
    if (mode == cm_coms) push(mnr);
    else if (mode == cm_aicoms && rnd(100) >= scoutpass) push(mnr);
    return;
  }
  push(mnr);
}

// The national list, nation 13's coastal troops, the theme's troops, the
// population type's list and the known sites, in that order.
void csl(int32_t lnr, int32_t mode) {
  highestslist = -1;
  fatalif(lnr < 0 || lnr >= maxlands, "csl: bad lnr");
  const land_t& l = land[lnr];
  const int32_t h = l.fortholder;
  fatalif(h < 0 || h >= maxkingdoms, "csl: bad player");
  const bool fortified = l.fort > 0;
  const bool sea = issealand(lnr);
  const bool capital = kingdom[h].capital == lnr;

  if (fortified && !getfeat(h, fk_nonational) && sea == (isseanation(h) != 0))
    walkreclist(lnr, h, mode, h);

  if (h == coastnation && fortified && lic(lnr)) {
    if (commode(mode)) {
      slac(lnr, mon_coastallord, mode);
      slac(lnr, mon_shorecommander, mode);
    } else {
      slau(lnr, mon_shorewarrior, mode);
      slau(lnr, mon_shorespearman, mode);
    }
  }

  if (fortified) {
    const specvyr_t& t = themeof(h, "csl: bad theme");
    for (int32_t i = 0; i < themepairs; i++) {
      const int32_t v = t.featv[i];
      if (v < 0) continue;
      if (t.featk[i] == fk_com && commode(mode) && fitsland(lnr, v)) slac(lnr, v, mode);
      if (t.featk[i] == fk_unit && !commode(mode) && fitsland(lnr, v)) slau(lnr, v, mode);
    }
  }

  if (!capital && l.poptype >= 0) walkreclist(lnr, l.poptype, mode, -1);

  for (int32_t s = 0; s < landsites; s++) {
    const int32_t sn = l.sites[s];
    if (sn < 0 || !l.knownfeature[s]) continue;
    fatalif(sn >= maxsites, "csl: bad site");
    for (int32_t i = 0; i < sitefeatures; i++) {
      const int32_t k = site[sn].featk[i], v = site[sn].featv[i];
      if (commode(mode) && (k == fk_com || (capital && k == fk_capcom))) slac(lnr, v, mode);
      if (!commode(mode) && (k == fk_unit || (capital && k == fk_capunit))) slau(lnr, v, mode);
    }
  }
}

namespace {

bool inslist(int32_t mnr) {
  return std::find(slist, slist + highestslist + 1, mnr) != slist + highestslist + 1;
}

}  // namespace

// The unchanged parts pass; a changed part must be on the list the world's
// land offers (mode 0 for units, 10 for commanders: neither draws).
int32_t queuesok(int32_t lnr, const land_t& was) {
  fatalif(lnr < 0 || lnr >= maxlands, "queuesok: bad lnr");
  const land_t now = land[lnr];
  if (now.qcom < 0 || now.qcom > queuelen || now.qlen < 0 || now.qlen > queuelen) return 0;
  const bool comsame = now.qcom == 0 || (now.qcom == was.qcom && now.qcomtype == was.qcomtype);
  const bool unitsame = now.qlen == 0 || (now.qlen == was.qlen &&
                                          std::equal(now.queue, now.queue + now.qlen, was.queue));
  if (comsame && unitsame) return 1;
  if (was.fortholder < 0 || was.fortholder >= maxkingdoms) return 0;
  for (int32_t i = 0; i < now.qlen; i++)
    if (now.queue[i] < 0 || now.queue[i] >= maxmonsters) return 0;
  if (now.qcom > 0 && (now.qcomtype < 0 || now.qcomtype >= maxmonsters)) return 0;
  // The lists as the world shows the land; the file's land comes back after.
  land[lnr] = was;
  bool ok = true;
  if (!comsame) {
    csl(lnr, cm_coms);
    ok = inslist(now.qcomtype);
  }
  if (ok && !unitsame) {
    csl(lnr, cm_units);
    for (int32_t i = 0; i < now.qlen && ok; i++) ok = inslist(now.queue[i]);
  }
  land[lnr] = now;
  return ok ? 1 : 0;
}
